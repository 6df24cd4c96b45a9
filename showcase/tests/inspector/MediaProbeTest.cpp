/*
 * Probes media files written on the spot or taken from the test data, and checks what is accepted,
 * which size or duration is reported and how large the thumbnail comes out. Most tests make a
 * file, wrap its URL in a fill and pass that to the probe, whose empty result means that the file
 * is refused. Thumbnails are expected to fit a box of 480 × 270 in the fill's proportions. A read
 * counter attached to a fill tells how often and how large its media was decoded, so it has to be
 * attached before the reads it should count.
 */
#include <figura/media/MediaPictureReader.h>
#include <outside/stillframe/StillFrame.h>
#include <showcase/inspector/Cue.h>
#include <showcase/inspector/MediaProbe.h>
#include <testing/Testing.h>
#include <testing/WrittenMedia.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

namespace qz::showcase {
namespace {

using test::isNear;

// A refused file still yields its fill, only without the probe's metadata, so a test that needs
// the metadata has to check for it.
std::shared_ptr<QZMediaFill> probedFill(const QUrl &url)
{
    const auto fill = QZMediaFill::mediaFill(url);
    if (const auto metadata = probe(*fill))
        fill->silentlyUpdateMetadata(*metadata);
    return fill;
}

TEST(MediaProbe, AThumbnailDecodesNoMoreThanItShows)
{
    QTemporaryDir folder;
    // Names each file by its size, as in "4000x2000.png", so that cases do not overwrite each
    // other and the trace tells them apart.
    const auto picture = [&](QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = folder.filePath(QString("%1x%2.png").arg(size.width()).arg(size.height()));
        // The lambda returns a value, which rules out the ASSERT macros here.
        EXPECT_TRUE(QImageWriter(path).write(image));
        return QUrl::fromLocalFile(path);
    };

    const QString film = folder.filePath("film.mkv");
    ASSERT_TRUE(test::written::halvesVideo(film, {4096, 2048}, 1));

    // The thumbnail is 480 × 240 for each. A picture or a frame is never decoded larger than the file, nor larger than
    // twice the thumbnail when the file is; a frame is then scaled to the thumbnail's size.
    const std::tuple<QUrl, QSize, QSize> cases[] = {
        {picture({4000, 2000}), {480, 240}, {960, 480}},
        {picture({100, 50}), {100, 50}, {100, 50}},
        {QUrl::fromLocalFile(film), {480, 240}, {960, 480}},
        {QUrl::fromLocalFile(test::sourcePath("testing/data/red-blue.mp4")), {64, 32}, {64, 32}},
    };
    for (const auto &[url, smallest, largest] : cases) {
        SCOPED_TRACE(qPrintable(url.fileName()));
        const auto fill = probedFill(url);
        // Attached after the probe, so that the last decoded size is the thumbnail's and not the
        // probe's.
        const auto reads = std::make_shared<MediaReadCounter>();
        fill->setReadCounter(reads);
        const QImage shown = thumbnailPicture(*fill);
        const bool isFrame = fill->type() == QZMediaFillType::video;
        // Only a frame is really checked here, as a picture is compared with itself. Its size is
        // bounded below instead.
        EXPECT_EQ(shown.size(), isFrame ? QSize(480, 240) : shown.size());
        // A frame comes back already scaled, so its decoded size is known only to the counter. A
        // picture comes back as it was decoded.
        const QSize decoded = isFrame ? reads->lastDecodedSize() : shown.size();
        EXPECT_TRUE(decoded.width() >= smallest.width() && decoded.height() >= smallest.height()) << decoded.width();
        EXPECT_TRUE(decoded.width() <= largest.width() && decoded.height() <= largest.height()) << decoded.width();
        // The finished thumbnail fills the box even from a small file: 100 × 50 grows by 4.8, the
        // lesser of 480 / 100 and 270 / 50.
        EXPECT_EQ(makeThumbnail(*fill).size(), QSize(480, 240));
    }
}

TEST(MediaProbe, APictureOfAHugeDeclaredSizeGetsItsThumbnail)
{
    QTemporaryDir folder;
    const QUrl url =
        test::written::file(folder.filePath("huge.svg"),
                            R"(<svg xmlns="http://www.w3.org/2000/svg" width="2000000000" height="2000000000">)"
                            R"(<rect width="2000000000" height="2000000000" fill="red"/></svg>)");
    ASSERT_FALSE(url.isEmpty());

    const auto fill = probedFill(url);
    EXPECT_EQ(fill->imageProperties()->naturalSize(), QSizeF(2e9, 2e9));
    const QImage thumbnail = makeThumbnail(*fill);
    // A square is limited by the box's height. The assertion stops the test before a pixel outside
    // a wrongly sized image is read.
    ASSERT_EQ(thumbnail.size(), QSize(270, 270));
    EXPECT_EQ(thumbnail.pixelColor(135, 135), Qt::red);
}

TEST(MediaProbe, AVideoGetsItsThumbnailWhateverSizeItIsSaidToHave)
{
    // The file's frames are 64 × 32; a thumbnail keeps the proportions that the fill states where it can.
    const auto fill = QZMediaFill::mediaFill(QUrl::fromLocalFile(test::sourcePath("testing/data/red-blue.mp4")));
    // 3e9 is beyond a 32-bit int, yet its proportions are plain. At 1e300 to 2, a width of 480
    // would leave no height, and 0 by 0 has no proportions, so both get the full box. 640 × 360
    // scales by 0.75 to the same size.
    const std::tuple<QSizeF, QSize> cases[] = {
        {{3e9, 3e9}, {270, 270}},
        {{1e300, 2}, {480, 270}},
        {{0, 0}, {480, 270}},
        {{640, 360}, {480, 270}},
    };
    for (const auto &[stated, thumbnail] : cases) {
        SCOPED_TRACE(stated.width());
        // The size is stated by hand, without a probe, and each case replaces that of the one
        // before on the same fill.
        fill->silentlyUpdateMetadata({.naturalSize = stated});
        const QImage shown = makeThumbnail(*fill);
        ASSERT_EQ(shown.size(), thumbnail);
        // Red at the left edge and blue at the right show that the frame's whole width is there.
        // The tolerance allows for lossy coding.
        EXPECT_TRUE(isNear(shown.pixelColor(0, 0), Qt::red, 0.05));
        EXPECT_TRUE(isNear(shown.pixelColor(thumbnail.width() - 1, 0), Qt::blue, 0.05));
    }
}

TEST(MediaProbe, ACutRecordingLastsOnlyAsLongAsWhatItHolds)
{
    QTemporaryDir folder;
    const std::pair<QString, AVCodecID> recordings[] = {
        {"tone.mp3", AV_CODEC_ID_MP3},
        {"tone.flac", AV_CODEC_ID_FLAC},
        {"tone.opus", AV_CODEC_ID_OPUS},
    };
    for (const auto &[name, codec] : recordings) {
        SCOPED_TRACE(qPrintable(name));
        const QString path = folder.filePath(name);
        ASSERT_TRUE(test::written::sound(path, codec, 3));
        // Half of the bytes hold about 1.5 of the 3 seconds, so the upper bound of 1.6 rules out a
        // duration taken from what the file said before the cut.
        QFile::resize(path, QFileInfo(path).size() / 2);
        const std::optional<QZMediaFill::Metadata> metadata = probe(*QZMediaFill::mediaFill(QUrl::fromLocalFile(path)));
        ASSERT_TRUE(metadata);
        EXPECT_GT(metadata->duration, 0.5);
        EXPECT_LT(metadata->duration, 1.6);
    }
}

TEST(MediaProbe, AFileIsTakenOnlyIfWhatItsFillShowsDecodes)
{
    using namespace test::written;
    QTemporaryDir folder;
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "JPEG"));
    QFile filmFile(test::sourcePath("testing/data/red-blue.mp4"));
    ASSERT_TRUE(filmFile.open(QIODevice::ReadOnly));
    const QByteArray film = filmFile.readAll();

    // Each damaged file has a header that describes its picture or its streams whole.
    const std::tuple<QString, QByteArray, std::optional<QSizeF>> cases[] = {
        {"whole.png", blackPng({320, 240}), QSizeF(320, 240)},
        {"whole.jpg", jpeg, QSizeF(320, 240)},
        {"top down.bmp", bmp(picture, true), QSizeF(320, 240)},
        {"one row top down.bmp", bmp(picture.copy(0, 0, 320, 1), true), QSizeF(320, 1)},
        {"whole.mp4", film, QSizeF(64, 32)},
        {"whole.wav", silentWave(), QSizeF(0, 0)},
        {"cut after its header.png", blackPng({320, 240}).left(60), std::nullopt},
        {"cut.bmp", bmp(picture).left(20'000), std::nullopt},
        {"cut.jpg", jpeg.left(jpeg.size() / 2), std::nullopt},
        {"blank frames.mp4", withBlankFrames(film), std::nullopt},
        {"many channels.wav", silentWave(65535, 0.0001), std::nullopt},
        {"header only.wav", silentWave().left(44), std::nullopt},
    };
    for (const auto &[name, bytes, naturalSize] : cases) {
        SCOPED_TRACE(qPrintable(name));
        const QUrl url = test::written::file(folder.filePath(name), bytes);
        ASSERT_FALSE(url.isEmpty());
        // Announced before the probe, which is what makes the decoder warn.
        if (name == "cut.jpg")
            test::expectWarning("premature end of data segment");
        const auto fill = QZMediaFill::mediaFill(url);
        const std::optional<QZMediaFill::Metadata> metadata = probe(*fill);
        // Once both are known to agree, metadata implies an expected size, so dereferencing it
        // below is valid.
        ASSERT_EQ(metadata.has_value(), naturalSize.has_value());
        if (metadata) {
            EXPECT_EQ(metadata->naturalSize, *naturalSize);
        }
    }
}

TEST(MediaProbe, ACuePicturesItsFileOffTheGuiThreadAndDecodesAPictureOnce)
{
    QTemporaryDir folder;
    // Beyond what its decoder reads at a reduced size within Qt's limit, so that it is decoded whole.
    const QUrl url = test::written::file(folder.filePath("photo.png"), test::written::blackPng({8000, 6000}));
    ASSERT_FALSE(url.isEmpty());

    const auto reads = std::make_shared<MediaReadCounter>();
    const auto fill = QZMediaFill::mediaFill(url);
    // Attached before the cue exists, so that the reads of its check and of its thumbnail both
    // count.
    fill->setReadCounter(reads);
    Cue cue("Photo", Qt::black, fill);
    EXPECT_TRUE(cue.isUsable());
    // The cue is usable and knows its natural size while the check of its file is still running.
    EXPECT_TRUE(cue.isCheckingFile());
    EXPECT_EQ(cue.fill()->imageProperties()->naturalSize(), QSizeF(8000, 6000));
    // Waiting handles events, so results from another thread can arrive. Both flags have to clear,
    // as the check and the thumbnail need not end together.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !cue.isCheckingFile() && !cue.isReadingThumbnail(); }, 30'000));
    EXPECT_TRUE(cue.isUsable());
    // One read for both: the check and the thumbnail share a single decoding.
    EXPECT_EQ(reads->reads(), 1u);
    // The height limits it: 270 / 6000 = 0.045, and 8000 × 0.045 = 360.
    EXPECT_EQ(cue.thumbnail().size(), QSize(360, 270));
    EXPECT_EQ(cue.thumbnail().pixel(180, 135), qRgb(0, 0, 0));
}

TEST(MediaProbe, AGifCutShortIsNotTaken)
{
    QTemporaryDir folder;
    const QByteArray whole = test::written::gif({320, 240});
    // The cut half still begins with a valid header, so its refusal has to come from the data
    // after it.
    for (const auto &[name, bytes, usable] :
         {std::tuple("whole.gif", whole, true), std::tuple("cut.gif", whole.left(whole.size() / 2), false)}) {
        SCOPED_TRACE(name);
        const QUrl url = test::written::file(folder.filePath(name), bytes);
        ASSERT_FALSE(url.isEmpty());
        const auto fill = QZMediaFill::mediaFill(url);
        EXPECT_EQ(probe(*fill).has_value(), usable);
    }
}

} // namespace
} // namespace qz::showcase
