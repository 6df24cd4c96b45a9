#include <showcase/inspector/MediaProbe.h>
#include <testing/Testing.h>

#include <QImageWriter>
#include <QTemporaryDir>

namespace qz::showcase {
namespace {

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
    const auto picture = [&](QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = folder.filePath(QString("%1x%2.png").arg(size.width()).arg(size.height()));
        EXPECT_TRUE(QImageWriter(path).write(image));
        return QUrl::fromLocalFile(path);
    };

    // The thumbnail is 480 × 240 for each. A picture is never decoded larger than the file, nor larger than twice the
    // thumbnail when the file is; a frame is asked for at the thumbnail's size.
    const std::tuple<QUrl, QSize, QSize> cases[] = {
        {picture({4000, 2000}), {480, 240}, {960, 480}},
        {picture({100, 50}), {100, 50}, {100, 50}},
        {QUrl::fromLocalFile(test::sourcePath("testing/data/red-blue.mp4")), {480, 240}, {480, 240}},
    };
    for (const auto &[url, smallest, largest] : cases) {
        SCOPED_TRACE(qPrintable(url.fileName()));
        const auto fill = probedFill(url);
        const QSize decoded = thumbnailPicture(*fill).size();
        EXPECT_TRUE(decoded.width() >= smallest.width() && decoded.height() >= smallest.height()) << decoded.width();
        EXPECT_TRUE(decoded.width() <= largest.width() && decoded.height() <= largest.height()) << decoded.width();
        EXPECT_EQ(makeThumbnail(*fill).size(), QSize(480, 240));
    }
}

} // namespace
} // namespace qz::showcase
