#include <outside/stillframe/StillFrame.h>
#include <testing/Testing.h>

#include <QFile>
#include <QTemporaryDir>

namespace qz {
namespace {

using test::isNear;

struct StillFrameTest : testing::Test
{
    QUrl write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return QUrl::fromLocalFile(file.fileName());
    }

    static QByteArray video()
    {
        QFile file(test::sourcePath("testing/data/red-blue.mp4"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QTemporaryDir folder;
};

TEST_F(StillFrameTest, AFrameHasExactlyTheSizeAskedFor)
{
    const QImage frame = stillFrame(write("take: #1 %d?.mp4", video()), {101, 7});
    ASSERT_EQ(frame.size(), QSize(101, 7));
    EXPECT_FALSE(frame.hasAlphaChannel());
    EXPECT_TRUE(isNear(frame.pixelColor(0, 0), Qt::red, 0.05));
    EXPECT_TRUE(isNear(frame.pixelColor(100, 6), Qt::blue, 0.05));
}

TEST_F(StillFrameTest, AFileWithoutAFrameFallsBackToTheIcon)
{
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
    EXPECT_TRUE(imageWithPreviewOfFile(QUrl("http://localhost" + url.path()), {64, 32}, true).isNull());
    EXPECT_TRUE(imageWithPreviewOfFile(url, {0, 32}, true).isNull());
    EXPECT_TRUE(imageWithPreviewOfFile(url, {1 << 30, 1 << 30}, true).isNull());
}

} // namespace
} // namespace qz
