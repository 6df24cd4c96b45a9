/*
 * Drives the inspector inside its sample host as a user would, by selecting items, playing,
 * relinking files, editing effects and undoing, and checks what the pages, cues and media fills
 * then show. File checks and thumbnails are finished on other threads, so tests wait for a cue to
 * become quiet before comparing pictures. Undo steps are separated by letting the event loop run,
 * which makes the placing of the settle calls part of what is tested. File dialogs are replaced by
 * a stored callback that the test completes itself.
 */
#include <figura/media/MediaPictureReader.h>
#include <folio/QZSegmentedBarViewController.h>
#include <loupe/effects/LoupeEffectsViewController.h>
#include <loupe/pages/InspectorInvalidMediaViewController.h>
#include <loupe/pages/LoupeMediaContentViewController.h>
#include <loupe/shell/Inspector.h>
#include <loupe/shell/LoupeViewController.h>
#include <outside/flourish/QZEffectDetailViewController.h>
#include <outside/flourish/QZEffectPreset.h>
#include <outside/flourish/QZEffectsController.h>
#include <platform/NotificationCenter.h>
#include <platform/controls/Dialogs.h>
#include <platform/drawing/DrawingContext.h>
#include <showcase/SampleMedia.h>
#include <showcase/inspector/Cue.h>
#include <showcase/inspector/CueProperties.h>
#include <showcase/inspector/EffectPresetStore.h>
#include <showcase/inspector/InspectorHost.h>
#include <showcase/inspector/MediaProbe.h>
#include <testing/Testing.h>
#include <testing/WrittenMedia.h>

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace qz::showcase {
namespace {

using enum LoupeItemContentType;
using test::settle;

/// Only bounds the wait for something that has gone wrong.
constexpr int patience = 30'000;

// Starts with the host's window shown and active, since key presses and popups depend on that. The
// undo manager is a reference into the host and must stay declared after it.
class InspectorHostTest : public testing::Test
{
protected:
    InspectorHostTest()
    {
        host.showWindow();
        test::showAndActivate(host.window());
    }

    LoupeViewController &inspector() { return *host.window().inspectorViewController(); }

    /// With its thumbnail read.
    Cue &select(LoupeItemContentType type)
    {
        // The cue is looked up from the selection, so the returned reference belongs to the item
        // that the host has just selected. Waiting here keeps a thumbnail left over from selecting
        // out of later counts and comparisons.
        host.select(type);
        Cue &cue = *cueOf(inspector().selectedInspectorItem());
        awaitThumbnail(cue);
        return cue;
    }

    static void awaitThumbnail(const Cue &cue)
    {
        // The wait runs the event loop, which lets the finished picture be delivered. A timeout is
        // recorded as a failure but does not end the test.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !cue.isReadingThumbnail(); }, patience));
    }

    bool playsToTheEnd()
    {
        // Checks that playing began before waiting for it to stop; otherwise a player that never
        // started would pass as one that finished. False means either that or a timeout.
        inspector().play();
        return inspector().isPlaying() && QTest::qWaitFor([&] { return !inspector().isPlaying(); }, patience);
    }

    InspectorHost host;
    UndoManager &undo = *host.undoManager();
};

TEST_F(InspectorHostTest, ShowsEveryKindInThePreviewAndRegistersNoUndo)
{
    for (const auto type : {image, video, audio, liveVideo}) {
        select(type);
        settle();
        EXPECT_TRUE(inspector().currentPage()->isAncestorOf(host.contentPreviewView()));
        EXPECT_EQ(inspector().isTransportEnabled(), type == video || type == audio);
    }
    // Visiting all four kinds must leave nothing to undo, so filling a page with values may not
    // count as an edit.
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(InspectorHostTest, ShowsAVideosFrameBeforeItPlaysAndWhenItIsSelectedAgain)
{
    QImage frame;
    const Observation watching =
        QObject::connect(&host.player(), &Player::frameChanged, [&](const QImage &shown) { frame = shown; });
    for (int visit = 0; visit < 2; ++visit) {
        // Going to the image first makes selecting the video a real change on both visits.
        select(image);
        select(video);
        EXPECT_TRUE(QTest::qWaitFor([&] { return frame.size() == QSize(640, 360); }, patience));
    }
}

TEST_F(InspectorHostTest, PlaysBetweenThePointsAsOftenAsAsked)
{
    for (const auto type : {video, audio}) {
        Cue &cue = select(type);
        // A passage of 0.4 seconds keeps the looped playback short.
        cue.fill()->audioFileProperties()->setInPointAndEndPoint(1, 1.4);
        cue.setPlayback(Cue::LoopForCount);
        cue.setLoopCount(2);
        // A pass begins where the playhead jumps to the in point.
        int passes = 0;
        // Exchange stores the new position and returns the last, so repeated state changes at the
        // in point count once. The positions 0, 1, 1.4, 1, 1.4, 1, 1.4 give three passes.
        const Observation counting = QObject::connect(&host.player(), &Player::stateChanged, [&, last = 0.0]() mutable {
            const double position = host.player().position();
            passes += std::exchange(last, position) != position && position == 1;
        });

        ASSERT_TRUE(playsToTheEnd());
        EXPECT_DOUBLE_EQ(inspector().timeElapsed(), 1.4);
        // The loop count gives the repeats after the first pass: 1 + 2 = 3.
        EXPECT_EQ(passes, 3);
    }
}

TEST_F(InspectorHostTest, PlaysAgainAfterTheEndOfTheFile)
{
    Cue &cue = select(video);
    cue.setEnding(Cue::ReturnToStart);
    // Close to the end of a file of about six seconds, with the out point untouched, so playback
    // runs into the end of the file itself.
    cue.fill()->audioFileProperties()->setInPoint(5.6);
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(playsToTheEnd());
        // With this ending the playhead goes back to the in point, and the second pass must be
        // able to start from there.
        EXPECT_DOUBLE_EQ(inspector().timeElapsed(), 5.6);
    }
}

TEST_F(InspectorHostTest, StepsByFramesAndWorksAgainAfterReopening)
{
    select(video);
    // Closes the window in the middle of playing, which must stop the player.
    inspector().play();
    host.window().close();
    EXPECT_FALSE(host.player().isPlaying());

    host.showWindow();
    test::showAndActivate(host.window());
    // Three steps forward and one back leave two frames, at 25 frames a second 0.08 seconds. The
    // sum works out only if the playhead stands at 0 after reopening.
    for (const auto key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left})
        QTest::keyClick(&host.window(), key);
    EXPECT_DOUBLE_EQ(inspector().timeElapsed(), 2 / 25.0);
}

TEST_F(InspectorHostTest, ProbesARelinkedFileAndUndoBringsBackTheTrim)
{
    const LoupeItemPtr missing = inspector().items().last()->childItems().last();
    inspector().setSelectedInspectorItem(missing);
    ASSERT_FALSE(missing->isValid());
    const auto fill = cueOf(missing)->fill();
    const auto transport = fill->audioFileProperties();

    // The properties are checked without running the event loop, so the file has to be probed
    // before this call returns.
    fill->setUrl(sampleMediaUrl(SampleMedia::video));
    EXPECT_TRUE(inspector().isTransportEnabled());
    EXPECT_EQ(fill->imageProperties()->naturalSize(), QSizeF(640, 360));
    EXPECT_EQ(fill->videoProperties()->frameRate(), 25);
    EXPECT_EQ(fill->audioProperties()->audioChannels().size(), 2);
    EXPECT_EQ(fill->artist(), "QZ Showcase");
    EXPECT_NEAR(transport->outPoint(), 6, 0.01);

    transport->setInPointAndEndPoint(2, 3);
    // Ends the undo step, which holds both the first link and the trim. The next link becomes a
    // step of its own.
    settle();
    fill->setUrl(QUrl::fromLocalFile(test::sourcePath("testing/data/red-blue.mp4")));
    EXPECT_EQ(fill->imageProperties()->naturalSize(), QSizeF(64, 32));
    // A newly linked file starts untrimmed; the old in point of 2 is not carried over.
    EXPECT_EQ(transport->inPoint(), 0);

    // Takes back the second link alone, and with it the trim that the link had reset. The next
    // undo takes back the trim and the first link together, which leaves the item invalid again.
    undo.undo();
    EXPECT_EQ(fill->imageProperties()->customImageBounds(), QRectF(0, 0, 640, 360));
    EXPECT_EQ(std::pair(transport->inPoint(), transport->outPoint()), std::pair(2.0, 3.0));
    undo.undo();
    EXPECT_FALSE(missing->isValid());
    EXPECT_FALSE(inspector().isTransportEnabled());
}

/// What the canvas would show of the fill: nothing at all leaves the picture clear.
QImage drawn(QZMediaFill &fill)
{
    QImage picture(160, 90, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    DrawingContext context(painter);
    QPainterPath outline;
    outline.addRect(picture.rect());
    fill.draw(context, outline, {}, picture.size(), 0, picture.rect());
    return picture;
}

// Compares the pixels with the top left one. A null image has no rows, so it counts as plain.
bool isPlain(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != image.pixel(0, 0))
                return false;
        }
    }
    return true;
}

TEST_F(InspectorHostTest, AFileThatCannotBeReadMakesTheItemInvalidUntilAGoodOneIsLinked)
{
    QTemporaryDir folder;
    // Holds the completion of the latest file request, so the test decides when a file is chosen
    // and which one.
    FileCompletion choose;
    const Replacement<void(const FileRequest &, FileCompletion)> chooser(
        fileChooser(), [&](const FileRequest &, FileCompletion chosen) { choose = std::move(chosen); });
    // Clears the stored completion first, so the result tells whether this very click asked for a
    // file. A null button is accepted and gives false, which lets callers try one button and then
    // another.
    const auto press = [&](QAbstractButton *button) {
        choose = nullptr;
        if (button)
            button->click();
        return bool(choose);
    };
    // Found by its tooltip on the current page; null where the page has no such button, as when
    // the item is invalid.
    const auto replaceButton = [&] {
        for (auto *button : inspector().currentPage()->findChildren<QAbstractButton *>()) {
            if (button->toolTip() == Inspector::bundle().text("REPLACE_FILE_TOOLTIP"))
                return button;
        }
        return static_cast<QAbstractButton *>(nullptr);
    };

    // The beginning of the file, so that nothing of it can be read but its first bytes.
    for (const auto &[type, kept] : {std::pair(video, 100), std::pair(audio, 60)}) {
        SCOPED_TRACE(int(type));
        Cue &cue = select(type);
        const LoupeItemPtr item = inspector().selectedInspectorItem();
        const auto fill = cue.fill();
        const QUrl good = fill->url();
        const QString format = fill->format();
        const double end = fill->audioFileProperties()->outPoint();
        const QImage thumbnail = host.image(item);
        const QImage canvas = drawn(*fill);
        // Muted so that the channel carries a setting whose survival can be checked after the
        // channels have gone and come back.
        fill->audioProperties()->audioChannels().front()->setMuted(true);

        QFile original(good.toLocalFile());
        QFile cut(folder.filePath(good.fileName()));
        ASSERT_TRUE(original.open(QIODevice::ReadOnly) && cut.open(QIODevice::WriteOnly));
        cut.write(original.read(kept));
        // Closing flushes the buffered bytes, so the inspector finds them when the file is linked.
        cut.close();

        ASSERT_TRUE(press(replaceButton()));
        choose(QUrl::fromLocalFile(cut.fileName()));
        settle();
        EXPECT_FALSE(item->isValid());
        EXPECT_TRUE(qobject_cast<InspectorInvalidMediaViewController *>(inspector().currentPage()));
        EXPECT_EQ(fill->format(), "");
        // The fill may have no image or video properties, so their absence is treated like an
        // empty size or a rate of zero.
        EXPECT_EQ(fill->imageProperties() ? fill->imageProperties()->naturalSize() : QSizeF(0, 0), QSizeF(0, 0));
        EXPECT_EQ(fill->audioProperties()->audioChannels().size(), 0);
        EXPECT_EQ(fill->audioFileProperties()->outPoint(), 0);
        EXPECT_EQ(fill->videoProperties() ? fill->videoProperties()->frameRate() : 0, 0);
        EXPECT_TRUE(host.image(item).isNull() || isPlain(host.image(item)));
        // Audio is exempt, since its drawing need not depend on the file; for the video the former
        // frame must be gone.
        EXPECT_TRUE(fill->type() == QZMediaFillType::audio || drawn(*fill) != canvas);

        // The page for invalid media offers its own button for choosing a file, which is the way
        // back from this state.
        ASSERT_TRUE(press(inspector().currentPage()->findChild<QPushButton *>()));
        choose(good);
        settle();
        awaitThumbnail(cue);
        EXPECT_TRUE(item->isValid());
        EXPECT_TRUE(qobject_cast<LoupeMediaContentViewController *>(inspector().currentPage()));
        EXPECT_EQ(fill->format(), format);
        EXPECT_EQ(fill->audioFileProperties()->outPoint(), end);
        // The list was empty while the bad file was linked, yet both channels return with the mute
        // still set.
        ASSERT_EQ(fill->audioProperties()->audioChannels().size(), 2);
        EXPECT_TRUE(fill->audioProperties()->audioChannels().front()->isMuted());
        EXPECT_EQ(host.image(item), thumbnail);
        EXPECT_EQ(drawn(*fill), canvas);

        // The two links are separate steps: the first undo returns to the unreadable file, the
        // second to the original.
        undo.undo();
        EXPECT_FALSE(item->isValid());
        EXPECT_EQ(fill->audioProperties()->audioChannels().size(), 0);
        undo.undo();
        EXPECT_TRUE(item->isValid());
        EXPECT_EQ(fill->url(), good);
        ASSERT_EQ(fill->audioProperties()->audioChannels().size(), 2);
        EXPECT_TRUE(fill->audioProperties()->audioChannels().front()->isMuted());
    }

    // Whole headers, so that only decoding tells; it is done on another thread, once for a version of a file, and a
    // picture is decoded once for that and for its thumbnail.
    const QString grain = folder.filePath("grain.mp4");
    ASSERT_TRUE(test::written::driftingVideo(grain, {320, 240}, 3));
    QFile grainFile(grain);
    ASSERT_TRUE(grainFile.open(QIODevice::ReadOnly));
    const QByteArray film = grainFile.readAll();
    const QByteArray photo = test::written::blackPng({4000, 3000});
    const std::tuple<LoupeItemContentType, QString, QByteArray, QByteArray> damaged[] = {
        {image, "photo.png", photo, photo.left(photo.size() / 2)},
        {video, "grain.mp4", film, test::written::withDamagedFrames(film)},
    };
    for (const auto &[type, name, whole, broken] : damaged) {
        SCOPED_TRACE(int(type));
        Cue &cue = select(type);
        const LoupeItemPtr item = inspector().selectedInspectorItem();
        // Writes the bytes under a name, links the file and waits for the verdict. Directly after
        // the choice the item still counts as valid, with the check under way, because the header
        // can be read; a damaged file is found out later.
        const auto link = [&](const QString &fileName, const QByteArray &bytes) {
            QFile file(folder.filePath(fileName));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
            file.close();
            // A valid item offers the replace button, an invalid one the button on its own page,
            // so the second is tried if the first opens no request.
            EXPECT_TRUE(press(replaceButton()) || press(inspector().currentPage()->findChild<QPushButton *>()));
            choose(QUrl::fromLocalFile(file.fileName()));
            EXPECT_TRUE(item->isValid());
            EXPECT_TRUE(cue.isCheckingFile());
            EXPECT_TRUE(QTest::qWaitFor([&] { return !cue.isCheckingFile() && !cue.isReadingThumbnail(); }, patience));
            settle();
        };

        // The prefixes give the whole and the damaged bytes separate files, so linking one does
        // not overwrite the other.
        link("whole " + name, whole);
        EXPECT_TRUE(item->isValid());
        EXPECT_TRUE(qobject_cast<LoupeMediaContentViewController *>(inspector().currentPage()));
        EXPECT_EQ(host.image(item), makeThumbnail(*cue.fill()));

        link("damaged " + name, broken);
        EXPECT_FALSE(item->isValid());
        EXPECT_TRUE(qobject_cast<InspectorInvalidMediaViewController *>(inspector().currentPage()));
        EXPECT_TRUE(isPlain(host.image(item)));
        EXPECT_EQ(cue.fill()->format(), "");

        // Redo returns to a file already judged. Its verdict must apply at once, with no new
        // check.
        undo.undo();
        settle();
        undo.redo();
        EXPECT_FALSE(cue.isCheckingFile());
        EXPECT_FALSE(item->isValid());
        // Takes back the damaged and the whole file, then waits, so that the next kind starts from
        // its sample with no reading left over.
        undo.undo();
        undo.undo();
        awaitThumbnail(cue);
    }
}

TEST_F(InspectorHostTest, TakesTheThumbnailFromItsPositionWhileTheWindowGoesOnAnswering)
{
    Cue &cue = select(video);
    const auto fill = cue.fill();
    const auto properties = fill->videoProperties();
    const LoupeItemPtr item = inspector().selectedInspectorItem();
    const QImage before = host.image(item);
    // Counts the announcements over both rounds below, which are compared with the thumbnails that
    // arrived.
    QSignalSpy announced(&cue, &Cue::appearanceChanged);

    // Between two key frames, and beyond the end. The frame is read on another thread, and the thumbnail of the
    // position before stands in for it until it comes.
    for (const double position : {3.2, 60.0}) {
        properties->setThumbnailPosition(position);
        EXPECT_TRUE(cue.isReadingThumbnail());
        EXPECT_EQ(host.image(item), before);
        awaitThumbnail(cue);
        EXPECT_EQ(host.image(item), makeThumbnail(*fill));
        EXPECT_NE(host.image(item), before);
        // Two distant pixels must differ, so a plain picture cannot pass for a frame.
        EXPECT_NE(host.image(item).pixel(0, 0), host.image(item).pixel(200, 260));
        undo.undo();
        awaitThumbnail(cue);
        EXPECT_EQ(host.image(item), before);
    }
    // Two positions, each announced once when set and once when undone.
    EXPECT_EQ(announced.size(), 4);

    // A frame asked for later takes the place of one still on its way: of a burst of changes, the one read first runs
    // to its end, and then only the last.
    const auto reads = std::make_shared<MediaReadCounter>();
    fill->setReadCounter(reads);
    // Set without running the event loop in between. The read for 0.5 may already have begun,
    // those for 1.0 to 2.5 are replaced while they wait, and 3.2 is read last: two reads at most.
    for (const double position : {0.5, 1.0, 1.5, 2.0, 2.5, 3.2})
        properties->setThumbnailPosition(position);
    awaitThumbnail(cue);
    settle();
    EXPECT_LE(reads->reads(), 2u);
    EXPECT_FALSE(cue.isReadingThumbnail());
    EXPECT_EQ(host.image(item), makeThumbnail(*fill));
}

TEST_F(InspectorHostTest, UndoesAnEditedVariableAndAPreset)
{
    Cue &cue = select(image);
    // Looked up afresh on each call, because undo and presets may put other effect objects in
    // place of those seen before.
    const auto variable = [&] {
        return std::static_pointer_cast<QZEffectIntVariable>(cue.effects()[0]->variables()[0]);
    };
    const int original = variable()->value();
    variable()->setValue(original + 1);
    // The value is set directly here, so the notice that editing has ended is posted by hand.
    // Together with the settle it completes the undo step before the preset is chosen.
    NotificationCenter::instance().post(QZEffectDetailViewController::didEndEditingValue, cue.effects()[0].get());
    settle();

    const auto presets = host.effectsPresetDataController();
    presets->selectEffectsPreset(presets->effectPresets().front());
    EXPECT_TRUE(presets->selectedEffectPreset()->matches(host.effectsController()->effects()));

    // The first undo removes the preset but must keep the edited value; the second takes back the
    // edit, and redo restores it.
    undo.undo();
    EXPECT_FALSE(presets->selectedPresetUUID());
    EXPECT_EQ(variable()->value(), original + 1);
    undo.undo();
    EXPECT_EQ(variable()->value(), original);
    undo.redo();
    EXPECT_EQ(variable()->value(), original + 1);
}

TEST_F(InspectorHostTest, KeepsTheTestFixtureApartFromTheSampleLooks)
{
    QStringList carried;
    for (const auto &effect : select(image).effects())
        carried << effect->name();
    // The sample image carries two effects, and the test fixture is not among them although the
    // menu further down offers it.
    EXPECT_EQ(carried.join(", "), "Vignette, Tint");

    auto *page = dynamic_cast<LoupeMediaContentViewController *>(inspector().currentPage());
    ASSERT_TRUE(page);
    QZSegmentedBarViewController &tabs = *page->tabBarViewController();
    // The button for adding is clicked with the mouse, so its tab has to be in front first.
    tabs.selectViewControllerAt(int(tabs.childViewControllers().indexOf(page->effectsViewController())));
    settle();
    const auto buttons = page->effectsViewController()->findChildren<QPushButton *>();
    const auto add = std::ranges::find(buttons, QStringLiteral("Add an Effect"), &QPushButton::text);
    ASSERT_NE(add, buttons.end());
    QTest::mouseClick(*add, Qt::LeftButton);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    QStringList entries;
    for (const QAction *action : menu->actions())
        entries << (action->isSeparator() ? "[" + action->text() + "]" : action->text());
    EXPECT_EQ(entries.join(", "), "[Focus], Blur, Vignette, [Color], Tint, Invert, [Test Fixtures], testEffect");
    menu->close();
}

TEST_F(InspectorHostTest, ReportsRoutingByTheOutputsPresentNames)
{
    const auto fill = select(audio).fill();
    auto *list = host.outputsWindow().findChild<QListWidget *>();
    // Renames the second output and then removes the first, so one channel's destination
    // disappears while the other's changes its name.
    list->item(1)->setText("Balcony");
    list->setCurrentRow(0);
    for (QPushButton *button : host.outputsWindow().findChildren<QPushButton *>()) {
        if (button->text() == "Remove")
            button->click();
    }
    ASSERT_EQ(host.availableAudioOutputs().size(), 7);

    // Attached after the changes to the outputs, so the last entry comes from the update requested
    // next. The report must use the present name and say "none" for the removed output.
    QSignalSpy reports(&host, &InspectorHost::reported);
    inspector().updateAudioChannelInfo(fill);
    EXPECT_EQ(reports.last().first().toString(),
              "Routing (not mixed): Audio Channel 1 → none (0 dB); Audio Channel 2 → Balcony (0 dB)");
}

} // namespace
} // namespace qz::showcase
