/*
 * Compares the info panel's visible rows, joined into one line of text, for media files, images,
 * live devices and items without a fill. Because the line is built from the rows on display, it
 * catches a row too many as well as a wrong value. Most tests then change the model under the
 * shown item and read the line or single fields again.
 */
#include <loupe/panels/LoupeMediaInfoViewController.h>
#include <loupe/tests/panels/PanelFixture.h>

#include <QTemporaryDir>

namespace qz::test {
namespace {

class InfoPanel : public PanelFixture<LoupeMediaInfoViewController>
{
protected:
    // A hidden row is missing from the result, while a visible row without a value still appears,
    // as in "Size=".
    QString facts() const
    {
        QStringList shown;
        for (const QString &key : rows())
            shown.append(key + '=' + field(key)->text());
        return shown.join(", ");
    }
};

TEST_F(InfoPanel, ListsTheFactsOfEachKindOfFile)
{
    const auto video = makeVideoItem();
    const auto audio = makeAudioItem();
    video->fill()->audioFileProperties()->setInPoint(4);
    audio->fill()->audioFileProperties()->setInPoint(4);

    show(audio);
    EXPECT_EQ(facts(), "Type=WAV, Duration=0:01:26.00");
    show(video);
    EXPECT_EQ(facts(), "Type=MOV, Duration=0:00:10;00, Format=H.264, Size=1920 x 1080, FPS=25");

    video->fill()->videoProperties()->setFrameRate(23.976);
    video->fill()->imageProperties()->setNaturalSize({1280.7, 720.2});
    // The new rate and size do not show by themselves; the URL change below makes the panel read
    // everything again.
    EXPECT_EQ(field("FPS")->text(), "25");
    video->fill()->setUrl(QUrl::fromLocalFile("/media/take.2.mp4"));
    // The type comes from what follows the last dot, so "take.2.mp4" gives MP4.
    EXPECT_EQ(field("Type")->text(), "MP4");
    EXPECT_EQ(field("FPS")->text(), "23.98");
    // Fractions of a pixel are cut off, 1280.7 to 1280, whereas the rate 23.976 is rounded to
    // 23.98.
    EXPECT_EQ(field("Size")->toolTip(), "1280 x 720");
}

TEST_F(InfoPanel, ReadsAnImageWhoseSizeIsUnknown)
{
    const QTemporaryDir folder;
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(folder.filePath("photo.png")));

    const auto item = makeImageItem();
    item->setFill(QZMediaFill::mediaFill(QUrl::fromLocalFile(folder.filePath("photo.png"))));
    show(item);
    // The fill was made from a URL alone, so the size comes from the picture file. Filling it in
    // must not become an undo step.
    EXPECT_EQ(facts(), "Type=PNG, Size=64 x 48");
    EXPECT_FALSE(host.undo.canUndo());
}

TEST_F(InfoPanel, FollowsTheLiveDeviceAndItsFormat)
{
    const auto live = show(makeLiveVideoItem())->fill()->liveVideoProperties();
    const auto device = live->videoInputDevice();
    EXPECT_EQ(facts(), "Type=Studio Cam, Size=1920 x 1080, FPS=59.94");
    device->setFormatIndex(1);
    EXPECT_EQ(facts(), "Type=Studio Cam, Size=1280 x 720, FPS=50");

    device->setFormats({std::make_shared<QZDisplayMode>(QString(), 0, 1080, 60.0, false),
                        std::make_shared<QZDisplayMode>(QString(), 640, 480, 0.0, false)});
    // Index 1 is still chosen and its mode has rate 0, so the FPS row goes. Mode 0 has width 0 and
    // loses the Size row instead.
    EXPECT_EQ(facts(), "Type=Studio Cam, Size=640 x 480");
    device->setFormatIndex(0);
    EXPECT_EQ(facts(), "Type=Studio Cam, FPS=60");
    // Past the two formats there is no mode to describe, and both rows return blank.
    device->setFormatIndex(7);
    EXPECT_EQ(facts(), "Type=Studio Cam, Size=, FPS=");
    live->setVideoInputDevice(nullptr);
    EXPECT_EQ(facts(), "Type=, Size=, FPS=");
}

TEST_F(InfoPanel, AnItemWithoutAFillShowsBlanks)
{
    show(makeVideoItem());
    const auto bare = makeImageItem();
    bare->keyPaths.erase(LoupeItemMediaProperty::mediaFill);
    show(bare);
    // The rows are those of an image; none remain from the video shown before.
    EXPECT_EQ(facts(), "Type=, Size=");
}

} // namespace
} // namespace qz::test
