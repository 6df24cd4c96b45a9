/*
 * Writes short videos and broken files into a temporary folder and checks the images that
 * stillFrame() and imageWithPreviewOfFile() give for them. The fixture turns bytes into a file
 * URL, and each test then looks at size, colours or nullness. Which frame was chosen is read from
 * its brightness, since the written videos drift from black to white.
 */
#include <outside/stillframe/StillFrame.h>
#include <testing/Testing.h>
#include <testing/WrittenMedia.h>

#include <QFile>
#include <QTemporaryDir>

namespace qz {
namespace {

using test::isNear;

struct StillFrameTest : testing::Test
{
    QUrl write(const QString &name, const QByteArray &bytes) const
    {
        const QUrl url = test::written::file(folder.filePath(name), bytes);
        EXPECT_FALSE(url.isEmpty());
        return url;
    }

    static QByteArray video()
    {
        QFile file(test::sourcePath("testing/data/red-blue.mp4"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // Each test gets its own folder, deleted with its files when the fixture goes, so names may
    // repeat between tests.
    QTemporaryDir folder;
};

TEST_F(StillFrameTest, AFrameHasExactlyTheSizeAskedFor)
{
    // In a URL, # and ? would start a fragment and a query, and %d can be read as an image
    // sequence pattern; the name must still reach the decoder as a plain file.
    const QImage frame = stillFrame(write("take: #1 %d?.mp4", video()), {101, 7});
    ASSERT_EQ(frame.size(), QSize(101, 7));
    EXPECT_FALSE(frame.hasAlphaChannel());
    // Opposite corners show that the whole picture was stretched, not cropped.
    EXPECT_TRUE(isNear(frame.pixelColor(0, 0), Qt::red, 0.05));
    EXPECT_TRUE(isNear(frame.pixelColor(100, 6), Qt::blue, 0.05));
}

TEST_F(StillFrameTest, AStillIsTheFrameShownAtItsTimeAndTheLastBeyondTheEnd)
{
    // Frames of 1/25 s, from black in the first to white in the last. After a key frame come B- and P-frames, which the
    // decoder gives back in another order than it takes them; a later key frame is decoded before the frames shown
    // just before it.
    struct Case
    {
        AVCodecID codec;
        int frames;
        int keyFrameInterval;
        double seconds;
        // Index of the expected frame, counted from 0 in display order: 0.13 s lies in frame 3,
        // which lasts from 0.12 to 0.16 s.
        int shown;
    };
    const Case cases[] = {
        {AV_CODEC_ID_H264, 1, 0, 0, 0},      {AV_CODEC_ID_H264, 1, 0, 3, 0},    {AV_CODEC_ID_MPEG4, 1, 0, 0, 0},
        {AV_CODEC_ID_MPEG4, 1, 0, 3, 0},     {AV_CODEC_ID_H264, 2, 0, 3, 1},    {AV_CODEC_ID_MPEG4, 2, 0, 3, 1},
        {AV_CODEC_ID_H264, 5, 0, 0, 0},      {AV_CODEC_ID_H264, 5, 0, 0.09, 2}, {AV_CODEC_ID_H264, 5, 0, 3, 4},
        {AV_CODEC_ID_MPEG4, 5, 0, 0.09, 2},  {AV_CODEC_ID_MPEG4, 5, 0, 3, 4},   {AV_CODEC_ID_H264, 10, 5, 0.13, 3},
        {AV_CODEC_ID_MPEG4, 10, 5, 0.25, 6},
    };
    for (const Case &row : cases) {
        const QString name =
            QString("%1 of %2 frames at %3 s.mp4").arg(avcodec_get_name(row.codec)).arg(row.frames).arg(row.seconds);
        SCOPED_TRACE(qPrintable(name));
        const QString path = folder.filePath(name);
        ASSERT_TRUE(test::written::driftingVideo(path, {64, 48}, row.frames, row.codec, row.keyFrameInterval));
        const QImage still = stillFrame(QUrl::fromLocalFile(path), {32, 24}, row.seconds);
        EXPECT_EQ(still.size(), QSize(32, 24));
        // A null image has already failed the size check, and its sum of zero would pass for a
        // black frame.
        if (still.isNull())
            continue;
        double grey = 0;
        for (int y = 0; y < still.height(); ++y) {
            for (int x = 0; x < still.width(); ++x)
                grey += qGray(still.pixel(x, y));
        }
        // Frame 3 of 10 should average 255 * 3 / 9 = 85. Its neighbours are about 28 away, so a
        // tolerance of 8 tells them apart. The max() avoids dividing by zero for a single frame,
        // which is black.
        EXPECT_NEAR(grey / (32 * 24), 255.0 * row.shown / std::max(row.frames - 1, 1), 8);
    }
}

TEST_F(StillFrameTest, AFileWithoutAFrameFallsBackToTheIcon)
{
    // The list below names this decodable file, so its null result cannot come from a missing
    // target.
    write("real.mp4", video());
    for (const QUrl &url : {write("cut.mp4", video().left(60)), write("empty.mp4", {}),
                            write("list.mp4", "ffconcat version 1.0\nfile real.mp4\n")}) {
        SCOPED_TRACE(qPrintable(url.fileName()));
        EXPECT_TRUE(imageWithPreviewOfFile(url, {64, 32}, false).isNull());
        EXPECT_EQ(imageWithPreviewOfFile(url, {64, 32}, true).size(), QSize(64, 32));
    }
}

TEST_F(StillFrameTest, NothingComesOfAMissingOrRemoteFileOrAnImpossibleSize)
{
    const QUrl url = write("real.mp4", video());
    EXPECT_TRUE(imageWithPreviewOfFile(QUrl::fromLocalFile(folder.filePath("gone.mp4")), {64, 32}, true).isNull());
    // The path exists locally, so only the remote address can make this null.
    EXPECT_TRUE(imageWithPreviewOfFile(QUrl("http://localhost" + url.path()), {64, 32}, true).isNull());
    EXPECT_TRUE(imageWithPreviewOfFile(url, {0, 32}, true).isNull());
    EXPECT_TRUE(imageWithPreviewOfFile(url, {1 << 30, 1 << 30}, true).isNull());
}

} // namespace
} // namespace qz
