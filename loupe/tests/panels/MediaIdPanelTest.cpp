/*
 * Tests the panel that holds an item's name, color, file path, thumbnail and live video menus. The
 * fixture puts it on screen with a Host as delegate, which supplies cameras and pictures and
 * records calls, and both the video and the live item use that host's undo stack. Tests act on the
 * controls and read back the model, the controls or the host, with replacements standing in for
 * the file chooser, the file revealer and alerts. Notifications posted from another thread need
 * test::settle() before their effect can be read.
 */
#include <loupe/panels/LoupeMediaIdViewController.h>
#include <loupe/panels/LoupeThumbnailView.h>
#include <loupe/tests/support/PanelInput.h>
#include <loupe/tests/support/TestHost.h>
#include <loupe/tests/support/TestItems.h>
#include <outside/sundry/QZFileTypes.h>
#include <outside/tincture/QZSegmentedColorWell.h>
#include <platform/NotificationCenter.h>
#include <platform/controls/Dialogs.h>
#include <platform/controls/Field.h>
#include <testing/Testing.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QTest>
#include <QTextEdit>

#include <thread>

namespace qz {
namespace {

// One plain color fills the picture, so a single pixel is enough to tell which one is on display.
QImage picture(const QColor &color)
{
    QImage image(320, 180, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Keeps the row order and repeated titles, since two cameras may have the same name.
QStringList entries(const QComboBox *popUp)
{
    QStringList titles;
    for (int row = 0; row < popUp->count(); ++row)
        titles << popUp->itemText(row);
    return titles;
}

class MediaIdPanel : public testing::Test
{
protected:
    struct Host : test::TestHost
    {
        // Counts the requests, so that a test can tell how often the panel asks for the hardware.
        std::vector<std::shared_ptr<QZVideoInputDevice>> liveVideoSources() override
        {
            ++enumerations;
            return sources;
        }
        int enumerations = 0;
    };

    MediaIdPanel()
    {
        video->undo = live->undo = &host.undo;
        // The second and third cameras are both called "Camera" and differ in their ID, so a
        // lookup by name alone cannot tell them apart. The list is filled before the panel gets
        // its delegate.
        host.sources = {test::makeCamera("Desk", "desk"), test::makeCamera(), test::makeCamera("Camera", "camera-2")};
        panel.setDelegate(&host);
        test::showAndActivate(panel);
    }

    // Grabs the view as it is drawn, so this tests what is on screen and not what the host holds.
    QColor shownThumbnail() { return panel.thumbnailView()->grab().toImage().pixelColor(60, 45); }
    // Looked up afresh on each call, because choosing from the menu puts another device object
    // into the fill.
    std::shared_ptr<QZVideoInputDevice> device() { return live->fill()->liveVideoProperties()->videoInputDevice(); }

    // Declared first and so destroyed last: the items point to its undo stack and the panel has it
    // as delegate.
    Host host;
    std::shared_ptr<test::TestVideoItem> video = test::makeVideoItem();
    std::shared_ptr<test::TestLiveVideoItem> live = test::makeLiveVideoItem("Camera");
    LoupeMediaIdViewController panel;
};

TEST_F(MediaIdPanel, ShowsTheRowsOfEachKind)
{
    // The order of the rows matters. The same live item is expected with a thumbnail right after
    // the image and without one right after the audio item.
    const std::tuple<LoupeItemPtr, bool, bool, bool> cases[] = {
        // item, live rows in place of the file path, thumbnail, Set Thumbnail
        {test::makeImageItem(), false, true, false},
        {live, true, true, false},
        {test::makeAudioItem(), false, false, false},
        {live, true, false, false},
        {video, false, true, true},
    };
    for (const auto &[item, isLive, hasThumbnail, setsThumbnail] : cases) {
        SCOPED_TRACE(item->name().toStdString());
        panel.setRepresentedObject(item);
        EXPECT_EQ(panel.filePathField()->isVisible(), !isLive);
        EXPECT_EQ(panel.inputDevicePopUp()->isVisible(), isLive);
        EXPECT_EQ(panel.displayColorWell()->isVisible(), isLive);
        EXPECT_EQ(panel.thumbnailView()->isVisible(), hasThumbnail);
        EXPECT_EQ(panel.setThumbnailButton()->isEnabled(), setsThumbnail);
    }
    // The live item stands in two rows, which makes two. Setting the delegate in the constructor,
    // when no item was shown, adds none.
    EXPECT_EQ(host.enumerations, 2) << "hardware is enumerated once for each live item, and for no other";
}

TEST_F(MediaIdPanel, TabSkipsTheColorWellAndTheThumbnail)
{
    const auto tabRing = [&](const LoupeItemPtr &item) {
        panel.setRepresentedObject(item);
        panel.actionNameField()->setFocus();
        QWidgetList ring;
        // Collects each stop after the name field until focus comes back to it, so the name field
        // itself is not in the ring. The limit of 9 ends the loop if focus does not return.
        for (QTest::keyClick(panel.focusWidget(), Qt::Key_Tab); !panel.actionNameField()->hasFocus() && ring.size() < 9;
             QTest::keyClick(panel.focusWidget(), Qt::Key_Tab))
            ring << panel.focusWidget();
        return ring;
    };
    // Set Thumbnail is enabled for a video, yet it is no tab stop either.
    EXPECT_EQ(tabRing(video),
              (QWidgetList{panel.filePathField(), panel.filePathRevealButton(), panel.filePathChangeButton()}));
    EXPECT_EQ(tabRing(live), (QWidgetList{panel.inputDevicePopUp(), panel.videoFormatPopUp()}));
}

TEST_F(MediaIdPanel, EditsNameAndColorOfTheShownItemOnly)
{
    live->setProperty("displayColor", QColor(Qt::red));
    panel.setRepresentedObject(live);
    EXPECT_EQ(panel.displayColorWell()->color(), Qt::red);
    panel.displayColorWell()->pickColor(Qt::blue);
    test::typeInto(panel.actionNameField(), "Stage");

    panel.setRepresentedObject(video);
    // This has to reach the video. If the well still wrote to the live item, the blue expected
    // below would be green.
    panel.displayColorWell()->pickColor(Qt::green);
    EXPECT_EQ(panel.actionNameField()->text(), "Video");
    EXPECT_EQ(live->name(), "Stage");
    EXPECT_EQ(live->property("displayColor").value<QColor>(), Qt::blue);
}

TEST_F(MediaIdPanel, RevealsAndReplacesTheFileOfTheFillAtTheClick)
{
    QList<QUrl> revealed;
    QList<FileRequest> requests;
    FileCompletion complete;
    // The replacements are named variables so that they stay in force until the test ends.
    const Replacement revealer(fileRevealer(), [&](const QUrl &file) {
        revealed << file;
        return true;
    });
    const Replacement chooser(fileChooser(), [&](const FileRequest &request, FileCompletion completion) {
        requests << request;
        complete = std::move(completion);
    });
    const auto clickBoth = [&] {
        QTest::mouseClick(panel.filePathRevealButton(), Qt::LeftButton);
        QTest::mouseClick(panel.filePathChangeButton(), Qt::LeftButton);
    };

    // The tag would vanish if the field read the path as rich text, and the part from "#" would be
    // lost if it were parsed as a URL string.
    const QUrl original = QUrl::fromLocalFile("/media/<b>a #1.mov");
    panel.setRepresentedObject(video);
    // Set after the video is shown, so both buttons must use the fill's URL at the click and not
    // one kept from before.
    video->fill()->setUrl(original);
    EXPECT_EQ(panel.filePathField()->toPlainText(), "/media/<b>a #1.mov");
    clickBoth();

    const auto other = test::makeImageItem();
    other->setFill(nullptr);
    panel.setRepresentedObject(other);
    EXPECT_EQ(panel.filePathField()->toPlainText(), "File Path");
    clickBoth();
    // Web content has no file to reveal or replace, so these clicks, like those without a fill,
    // add nothing to either list.
    other->setFill(QZMediaFill::create(QZMediaFillType::webContent));
    clickBoth();

    EXPECT_EQ(revealed, QList{original});
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().extensions, QZFileTypes::videoFileTypes());
    EXPECT_EQ(requests.first().startLocation, original);
    // Another item is on display by now. The answer still belongs to the video whose button was
    // clicked.
    complete(QUrl::fromLocalFile("/media/b.mov"));
    EXPECT_EQ(video->fill()->url().toLocalFile(), "/media/b.mov");
}

TEST_F(MediaIdPanel, SaysSoWhenTheFolderCannotBeShown)
{
    QList<Alert> alerts;
    const Replacement recorder(alertRunner(), [&](const Alert &alert, QWidget *parent) {
        alerts << alert;
        EXPECT_EQ(parent, &panel);
        return AlertResponse{};
    });
    bool shown = true;
    // Captures the flag by reference, so the one replacement reports success first and failure
    // later.
    const Replacement revealer(fileRevealer(), [&](const QUrl &) { return shown; });

    panel.setRepresentedObject(video);
    video->fill()->setUrl(QUrl::fromLocalFile("/media/Shows/a.mov"));
    QTest::mouseClick(panel.filePathRevealButton(), Qt::LeftButton);
    EXPECT_TRUE(alerts.isEmpty());

    shown = false;
    QTest::mouseClick(panel.filePathRevealButton(), Qt::LeftButton);
    ASSERT_EQ(alerts.size(), 1);
    // The message names the folder that holds the file, "Shows" for /media/Shows/a.mov, and the
    // informative text gives its whole path.
    EXPECT_EQ(alerts[0].message, "The folder \u201CShows\u201D could not be shown.");
    EXPECT_EQ(alerts[0].informativeText, QDir::toNativeSeparators("/media/Shows"));
    EXPECT_EQ(alerts[0].buttons, QStringList{"OK"});
}

TEST_F(MediaIdPanel, SetsTheThumbnailFromThePlayheadAndShowsTheHostsNewPicture)
{
    host.thumbnails[video.get()] = picture(Qt::red);
    panel.setRepresentedObject(video);
    // The first click stores 4.5. The second finds no playhead and must leave the stored position
    // as it is.
    for (const std::optional<double> playhead : {std::optional(4.5), std::optional<double>()}) {
        host.currentTime = playhead;
        QTest::mouseClick(panel.setThumbnailButton(), Qt::LeftButton);
        EXPECT_EQ(video->fill()->videoProperties()->thumbnailPosition(), 4.5);
    }
    EXPECT_EQ(shownThumbnail(), Qt::red);

    const auto postFromAnotherThread = [&] {
        // The temporary thread is joined when it is destroyed at the end of this statement, so the
        // notification has been posted by the time the lambda returns.
        std::jthread([&] { NotificationCenter::instance().post(LoupeItem::thumbnailDidChangeNotification, video); });
    };
    // The host needs its new picture before the notification, which is what makes the panel fetch
    // it.
    host.thumbnails[video.get()] = picture(Qt::green);
    postFromAnotherThread();
    test::settle();
    EXPECT_EQ(shownThumbnail(), Qt::green);

    host.thumbnails[live.get()] = picture(Qt::blue);
    // Posted for the video, but the live item is shown before the panel gets to handle it. The
    // late notification must not put the video's green over the live item's blue.
    postFromAnotherThread();
    panel.setRepresentedObject(live);
    test::settle();
    EXPECT_EQ(shownThumbnail(), Qt::blue);
}

TEST_F(MediaIdPanel, ADelegateThatComesAfterTheItemFillsThumbnailAndMenusSilently)
{
    host.thumbnails[live.get()] = picture(Qt::red);
    // Takes back the delegate set by the constructor. Without one there is nobody to list devices,
    // so the menu stays empty.
    panel.setDelegate(nullptr);
    panel.setRepresentedObject(live);
    EXPECT_EQ(panel.inputDevicePopUp()->count(), 0);

    panel.setDelegate(&host);
    EXPECT_EQ(shownThumbnail(), Qt::red);
    EXPECT_EQ(entries(panel.inputDevicePopUp()), (QStringList{"Desk", "Camera", "Camera"}));
    // Filling the menus is not a choice by the user, so the host hears nothing.
    EXPECT_EQ(host.takeCalls(), QStringList());
}

TEST_F(MediaIdPanel, MenusShowTheStoredDeviceWithTheHostsFormats)
{
    // The ID decides first: "Renamed" with ID "desk" selects row 0. With an unknown ID the name
    // decides and the first match wins, so "Camera" gives row 1, while "camera" differs in case
    // and gives -1. Format index 7 lies past the two formats, so no format row is selected.
    const struct
    {
        const char *name;
        const char *uniqueID;
        quint64 formatIndex;
        int deviceRow, formatCount, formatRow;
    } cases[] = {
        {"Camera", "camera-2", 1, 2, 2, 1},
        {"Renamed", "desk", 7, 0, 2, -1},
        {"Camera", "unplugged", 0, 1, 0, -1},
        {"camera", "unplugged", 0, -1, 0, -1},
    };
    panel.setRepresentedObject(live);
    for (const auto &c : cases) {
        // The reference points into the array, so the difference is the number of the case.
        SCOPED_TRACE(&c - cases);
        // The stored device carries no formats of its own, so the two in the menu must come from
        // the host's device with that ID. An unplugged device has none there, which empties and
        // disables the menu.
        live->fill()->liveVideoProperties()->setVideoInputDevice(std::make_shared<QZVideoInputDevice>(
            QZVideoInputDeviceType::generic, c.name, c.uniqueID, "", QZDisplayModes(), c.formatIndex));
        EXPECT_EQ(panel.inputDevicePopUp()->currentIndex(), c.deviceRow);
        EXPECT_EQ(panel.videoFormatPopUp()->count(), c.formatCount);
        EXPECT_EQ(panel.videoFormatPopUp()->currentIndex(), c.formatRow);
        EXPECT_EQ(panel.videoFormatPopUp()->isEnabled(), c.formatCount > 0);
    }
}

TEST_F(MediaIdPanel, MenusShowEachNameThatTheDeviceGivesOnOneShortLine)
{
    const QString longName(10'000, u'x');
    // The names hold a line break, a text direction override, a bell and a tab, and one is far too
    // long for a menu.
    const QZDisplayModes formats{
        std::make_shared<QZDisplayMode>(QString("1080p\n59.94"), 1920, 1080, 59.94, false),
        std::make_shared<QZDisplayMode>(QString::fromUtf16(u"\u202E\u0007720p50\t"), 1280, 720, 50, false),
        std::make_shared<QZDisplayMode>(longName, 640, 480, 30, false)};
    // Replaced before the live item is shown, because that is when the panel asks for devices.
    host.sources = {std::make_shared<QZVideoInputDevice>(QZVideoInputDeviceType::generic, "Desk\r\nCam", "desk",
                                                         "Studio Cam", formats, 0),
                    std::make_shared<QZVideoInputDevice>(QZVideoInputDeviceType::generic, longName, "long",
                                                         "Studio Cam", formats, 0)};
    panel.setRepresentedObject(live);
    // A stored device that is not plugged in is found by its whole name, not by what the menu shows of it.
    live->fill()->liveVideoProperties()->setVideoInputDevice(
        std::make_shared<QZVideoInputDevice>(QZVideoInputDeviceType::generic, longName, "unplugged", "", formats, 0));
    EXPECT_EQ(panel.inputDevicePopUp()->currentIndex(), 1);
    test::choose(panel.inputDevicePopUp(), panel.inputDevicePopUp()->itemText(0));
    // The menu shows "Desk Cam", but the choice must lead to the host's own device object, whose
    // name keeps its line break.
    EXPECT_EQ(device(), host.sources[0]);

    for (QComboBox *popUp : {panel.inputDevicePopUp(), panel.videoFormatPopUp()}) {
        const QStringList shown = entries(popUp);
        SCOPED_TRACE(qPrintable(shown.join('|')));
        ASSERT_EQ(shown.size(), popUp == panel.videoFormatPopUp() ? 3 : 2);
        // A line break inside a name becomes one space, even when it is the pair "\r\n".
        EXPECT_EQ(shown.front(), popUp == panel.videoFormatPopUp() ? "1080p 59.94" : "Desk Cam");
        // The limit is 40 average characters in the menu's own font, so it is a width and not a
        // number of letters.
        const int widest = 40 * popUp->fontMetrics().averageCharWidth();
        for (const QString &entry : shown) {
            EXPECT_LE(popUp->fontMetrics().horizontalAdvance(entry), widest);
            // Direction overrides belong to Other_Format, so a check for control characters alone
            // would miss them.
            EXPECT_FALSE(std::ranges::any_of(entry, [](QChar c) {
                return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
            }));
        }
    }
    // The override and the bell leave no space behind, and the tab at the end is trimmed.
    EXPECT_EQ(entries(panel.videoFormatPopUp()).at(1), "720p50");
}

TEST_F(MediaIdPanel, ChoosingADeviceOrFormatTellsTheHostAndRenamesAnItemNamedAfterItsDevice)
{
    panel.setRepresentedObject(live);
    EXPECT_EQ(host.takeCalls(), QStringList{"videoInputDeviceChanged"});

    test::choose(panel.inputDevicePopUp(), "Desk");
    EXPECT_EQ(device(), host.sources[0]);
    // The item was called "Camera" like its device, so its name follows the new choice.
    EXPECT_EQ(live->name(), "Desk");
    EXPECT_EQ(host.takeCalls().size(), 2);
    test::settle();

    test::choose(panel.videoFormatPopUp(), panel.videoFormatPopUp()->itemText(1));
    EXPECT_EQ(device()->formatIndex(), 1u);
    EXPECT_EQ(host.takeCalls().size(), 1);
    // Takes back the format alone and leaves the device. The host is told of this just as of the
    // choice itself.
    host.undo.undo();
    EXPECT_EQ(panel.videoFormatPopUp()->currentIndex(), 0);
    EXPECT_EQ(host.takeCalls().size(), 1);

    // The name no longer matches the device, so the next choice must leave it alone.
    live->setProperty("name", "Stage");
    test::choose(panel.inputDevicePopUp(), "Camera");
    EXPECT_EQ(live->name(), "Stage");

    panel.setRepresentedObject(video);
    host.takeCalls();
    // The live item is not on display now. Its device goes back to Desk, but the host gets no
    // call, since its preview is not of that item.
    host.undo.undo();
    EXPECT_EQ(device(), host.sources[0]);
    EXPECT_EQ(host.takeCalls(), QStringList());
}

} // namespace
} // namespace qz
