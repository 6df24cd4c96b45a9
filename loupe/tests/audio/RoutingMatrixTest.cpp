/*
 * Tests the popover that routes media channels, the rows, to host outputs, the columns. The
 * fixture opens it for each test, and the helpers click cells or trigger menu entries and read the
 * result back as text. A click goes from the matrix through the routing controller into the item's
 * audio model, which notifies the host and refreshes the cells. Later tests close, replace or
 * reopen the popover from inside that chain, where the matrix must outlive its own click. Input
 * after closing must change nothing.
 */
#include <loupe/audio/RoutingGrid.h>
#include <loupe/tests/audio/AudioFixture.h>
#include <outside/sundry/MatrixView.h>
#include <platform/controls/Popover.h>

#include <QMenu>
#include <QScreen>
#include <QScrollBar>

namespace qz {
namespace {

using namespace test;

// Opens the popover once the base fixture is ready, so each test starts with a visible matrix.
struct RoutingMatrixTest : AudioTest
{
    RoutingMatrixTest() { press(tab, "Channel Routing:"); }

    // Null once the popover has closed. grid() and matrix() dereference it, so they may be called
    // only while it is open; as they look it up anew each time, they reach the current popover
    // after a reopening.
    LoupeAudioChannelRoutingViewController *routing() const { return page().channelRoutingViewController(); }
    RoutingGrid &grid() const { return *routing()->grid(); }
    MatrixView &matrix() const { return *grid().matrix(); }

    void click(int row, int column) const
    {
        QTest::mouseClick(&matrix(), Qt::LeftButton, {}, matrix().cellRect(row, column).center());
    }

    // Triggers the entry without opening the menu. A title that matches no entry does nothing, so
    // a misspelt one shows up only in the checks that follow.
    void chooseFromMap(const QString &title) const
    {
        for (QAction *action : control<QPushButton>(*routing(), "Map")->menu()->actions()) {
            if (action->text() == title)
                action->trigger();
        }
    }

    /// Row by row, as in "x.|.x".
    QString cells() const
    {
        QStringList rows(matrix().numberOfRows());
        for (int row = 0; row < rows.size(); ++row) {
            for (int column = 0; column < matrix().numberOfColumns(); ++column)
                rows[row] += matrix().itemState(row, column) == ItemState::on ? u'x' : u'.';
        }
        return rows.join(u'|');
    }

    // Joins the header texts as displayed, shortened where the header shortens them.
    static QString titles(const auto &headers)
    {
        QStringList texts;
        for (const auto *header : headers)
            texts.append(header->titleField()->text());
        return texts.join(u'|');
    }
};

TEST_F(RoutingMatrixTest, ClicksTurnTheAutomaticRoutingIntoACustomOne)
{
    // In automatic mode the row number wraps round the number of columns: with two outputs, row 2
    // goes back to column 0.
    EXPECT_EQ(cells(), "x.|.x|x.");
    // Two columns and three rows of 36 pixel cells make 72 by 108.
    EXPECT_EQ(matrix().size(), QSize(72, 108));
    QString lastReported;
    QObject::connect(&host, &TestHost::told, &tab,
                     [&] { lastReported = audio()->isCustomMapping() ? entries() : "automatic"; });

    // The first click writes the automatic routing into all three channels before it adds its own
    // route, so that rows 1 and 2 keep what they showed. That is why it brings eight reports, and
    // the next click, already in custom mode, only two.
    click(0, 1);
    EXPECT_EQ(lastReported, "01|1|0");
    EXPECT_EQ(takeReports(), 2 * 3 + 2);
    click(1, 1);
    EXPECT_EQ(lastReported, "01||0");
    EXPECT_EQ(takeReports(), 2);
    EXPECT_EQ(cells(), "xx|..|x.");
    EXPECT_EQ(listedOutputs(), "Output 1+Output 2||Output 1");

    chooseFromMap("Clear Map");
    EXPECT_EQ(lastReported, "||");
    EXPECT_EQ(cells(), "..|..|..");
    EXPECT_EQ(takeReports(), 3 + 1);
    chooseFromMap("Auto Map");
    EXPECT_EQ(lastReported, "automatic");
    EXPECT_EQ(cells(), "x.|.x|x.");
    EXPECT_EQ(listedOutputs(), "Output 1|Output 2|Output 1");
    EXPECT_FALSE(host.undo.canUndo());
}

TEST_F(RoutingMatrixTest, OutputsThatShareAnIndexLightOnlyTheFirstOfTheirColumns)
{
    // The outputs now have the indexes 0, 1 and 0, so columns 0 and 2 stand for the same index.
    addOutput("Output 1 again", 0);
    page().logicalAudioChannelCountChanged();
    audio()->audioChannels()[0]->appendAudioOutput(std::make_shared<QZMediaAudioOutput>(makeUuid(), 0));
    audio()->setCustomMapping(true);
    EXPECT_EQ(cells(), "x..|...|...");
    takeReports();

    const struct
    {
        int row, column;
        const char *cells, *entries;
        // Says whether the click may reach the host at all. Clicks in column 2 change no entry,
        // with index 0 already routed (row 0) or not (row 1), and so must stay silent.
        bool isReported;
    } clicks[] = {{0, 2, "x..|...|...", "0||", false},
                  {0, 0, "...|...|...", "||", true},
                  {1, 2, "...|...|...", "||", false},
                  {1, 0, "...|x..|...", "|0|", true}};
    for (const auto &[row, column, shown, stored, isReported] : clicks) {
        click(row, column);
        EXPECT_EQ(cells(), shown) << row << ", " << column;
        EXPECT_EQ(entries(), stored) << row << ", " << column;
        EXPECT_EQ(takeReports() > 0, isReported) << row << ", " << column;
    }
}

TEST_F(RoutingMatrixTest, EditsThatChangeNothingKeepTheMode)
{
    // There are rows 0 to 2 and columns 0 and 1, so both calls are out of range and write nothing.
    routing()->setMapping(3, 0, true);
    routing()->setMapping(0, 2, true);
    EXPECT_EQ(entries(), "||");
    // This route is already part of the automatic routing. The entries are filled in from that
    // routing, but since the result is the same, the mode stays automatic.
    routing()->setMapping(0, 0, true);
    EXPECT_EQ(entries(), "0|1|0");
    EXPECT_FALSE(audio()->isCustomMapping());

    // Without a delegate there are no outputs to ask for, and the grid falls back to one column.
    // Unsetting a route and Auto Map then leave the entries alone, while Clear Map still empties
    // them.
    LoupeAudioChannelRoutingViewController alone(nullptr, item);
    alone.ensureLoaded();
    EXPECT_EQ(alone.grid()->matrix()->numberOfColumns(), 1);
    alone.setMapping(0, 0, false);
    alone.autoMapAction();
    EXPECT_EQ(entries(), "0|1|0");
    alone.clearMapAction();
    EXPECT_EQ(entries(), "||");
}

TEST_F(RoutingMatrixTest, TheCellsAlwaysShowTheModel)
{
    audio()->insertAudioChannel(makeChannel(0, {0, 0}), 1);
    // The new row pushes the later ones down, and automatic routing follows the row: rows 0 to 3
    // light columns 0, 1, 0 and 1, whatever index the inserted channel has.
    EXPECT_EQ(cells(), "x.|.x|x.|.x");
    audio()->setCustomMapping(true);
    EXPECT_EQ(cells(), "..|x.|..|..");
    // The channel holds output 0 twice, and one click does not darken its cell.
    click(1, 0);
    EXPECT_EQ(cells(), "..|x.|..|..");

    audio()->audioChannels()[1]->setDisplayName("A rather long channel name");
    audio()->removeAudioChannel(0);
    EXPECT_EQ(cells(), "x.|..|..");
    // A long name is shortened in the middle, so that its beginning and end both stay readable.
    EXPECT_EQ(titles(grid().mediaChannelHeaders()), "A rather…el name|Audio Channel 2|Audio Channel 3");
    audio()->audioChannels()[2]->appendAudioOutput(std::make_shared<QZMediaAudioOutput>(makeUuid(), 1));
    EXPECT_EQ(cells(), "x.|..|.x");

    const auto old = audio();
    item->setFill(nullptr);
    // The old audio no longer belongs to the item, so changing it must not disturb the matrix,
    // which now shows a single dark row that ignores clicks.
    old->removeAudioChannel(0);
    click(0, 0);
    EXPECT_EQ(cells(), "..");
    EXPECT_EQ(titles(grid().mediaChannelHeaders()), "");
    item->setFill(makeVideoItem()->fill());
    EXPECT_EQ(cells(), "x.|.x");
}

TEST_F(RoutingMatrixTest, ColumnsFollowTheHostsOutputsWhicheverNoticeComes)
{
    addOutput("Stage Monitor Left", 5);
    page().logicalAudioChannelNameChanged();
    EXPECT_EQ(titles(grid().outputChannelHeaders()), "Output 1|Output 2|Stage …r Left");
    EXPECT_EQ(cells(), "x..|.x.|..x");

    click(0, 2);
    // Row 0 was routed to 0 and 5. With output 0 gone its first entry is emptied, "-5", and index
    // 5 is now found in column 1.
    host.outputs.erase(host.outputs.begin());
    page().logicalAudioChannelCountChanged();
    EXPECT_EQ(cells(), ".x|x.|.x");
    EXPECT_EQ(entries(), "-5|1|5");

    // The host gives no notice here; Auto Map has to ask for the outputs again to find the third
    // column. The click below does the same and finds none, which leaves three rows without cells.
    addOutput("Unannounced", 6);
    chooseFromMap("Auto Map");
    EXPECT_EQ(cells(), "x..|.x.|..x");

    host.outputs.clear();
    click(0, 0);
    EXPECT_EQ(cells(), "||");
}

TEST_F(RoutingMatrixTest, ThePopoverClosesWithItsButtonWithEscapeAndWithTheItem)
{
    // Each closer starts with an open popover, and the loop opens a new one after it. Some replace
    // the item from the host's callback, in the middle of a click or menu command. The closer that
    // removes the delegate comes last, because the button opens nothing afterwards.
    const std::function<void()> closers[] = {
        [&] { page().channelRoutingAction(); },
        [&] { QTest::keyClick(routing(), Qt::Key_Escape); },
        [&] {
            QObject::connect(
                &host, &TestHost::told, &tab, [&] { tab.setRepresentedObject(makeAudioItem()); },
                Qt::SingleShotConnection);
            click(0, 1);
        },
        // A host that lets deferred deletions run inside its callbacks, while the matrix is still in its click.
        [&] {
            host.meanwhile = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };
            QObject::connect(
                &host, &TestHost::told, &tab, [&] { tab.setRepresentedObject(makeAudioItem()); },
                Qt::SingleShotConnection);
            click(1, 0);
        },
        [&] {
            QObject::connect(
                &host, &TestHost::told, &tab, [&] { tab.setRepresentedObject(makeAudioItem()); },
                Qt::SingleShotConnection);
            chooseFromMap("Clear Map");
        },
        [&] { tab.setAudioDelegate(nullptr); },
    };
    for (const auto &close : closers) {
        const QPointer<QWidget> shown = routing();
        ASSERT_TRUE(shown && shown->isVisible());
        close();
        settle();
        EXPECT_FALSE(routing());
        EXPECT_FALSE(shown && shown->isVisible());
        tab.setRepresentedObject(item);
        press(tab, "Channel Routing:");
        // The old popover must be deleted by now, not merely hidden.
        EXPECT_FALSE(shown);
    }
    EXPECT_FALSE(routing());
}

TEST_F(RoutingMatrixTest, AHostMayReopenThePopoverInsideTheMatrixsClick)
{
    // The clicked popover closes, and the one that replaces it closes and opens again, all while the first matrix is
    // still in its click; the host lets deferred deletions run, and spins the event loop, meanwhile.
    host.meanwhile = [] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    };
    QObject::connect(
        &host, &TestHost::told, &tab,
        [&] {
            // Each call toggles the popover: the first and third close it, the second and fourth
            // open it, so one is open at the end.
            for (int time = 0; time < 4; ++time) {
                page().channelRoutingAction();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        },
        Qt::SingleShotConnection);
    const QPointer<QWidget> clicked = routing();
    click(0, 1);
    settle();
    EXPECT_FALSE(clicked);
    ASSERT_TRUE(routing() && routing()->isVisible());
    click(1, 1);
    EXPECT_EQ(listedOutputs(), "Output 1+Output 2||Output 1");
}

TEST_F(RoutingMatrixTest, InputThatReachesAClosedMatrixIsIgnored)
{
    // As the second click of a double click does, delivered before the event loop has run again. The closed popover
    // waits for its deletion, which a host that lets deferred deletions run inside its calls would bring about.
    int questions = 0;
    host.meanwhile = [&] {
        ++questions;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const QPointer<LoupeAudioChannelRoutingViewController> closed = routing();
    // Fetched before closing, because matrix() cannot reach the popover afterwards.
    MatrixView *cells = &matrix();
    QTest::keyClick(closed, Qt::Key_Escape);
    ASSERT_TRUE(closed && !closed->isVisible());
    // Closing may itself question the host; only what the late input causes is counted.
    questions = 0;

    QTest::mouseClick(cells, Qt::LeftButton, {}, cells->cellRect(0, 1).center());
    QTest::keyClick(cells, Qt::Key_Space);
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(entries(), "||");
    EXPECT_EQ(host.takeCalls(), QStringList());
    settle();
    EXPECT_FALSE(closed);
}

TEST_F(RoutingMatrixTest, ADetachedMatrixGoesOnWorkingWhileItsItemIsShown)
{
    auto *popover = qobject_cast<Popover *>(routing()->window());
    popover->detach();
    // Setting the item that is already shown must not close a detached popover.
    tab.setRepresentedObject(item);
    settle();
    ASSERT_TRUE(routing() && routing()->isVisible());
    click(0, 1);
    EXPECT_EQ(listedOutputs(), "Output 1+Output 2|Output 2|Output 1");

    popover->close();
    EXPECT_FALSE(routing());
}

TEST_F(RoutingMatrixTest, ALargeMatrixFitsTheScreenAndScrollsUnderItsHeaders)
{
    QZMediaAudioChannels channels;
    for (int index = 0; index < 64; ++index)
        channels.append(makeChannel(index));
    host.outputs = makeAudioOutputs(64);
    audio()->setAllAudioChannels(channels);
    settle();
    EXPECT_TRUE(tab.screen()->availableGeometry().contains(routing()->window()->geometry()));

    grid().horizontalScrollBar()->triggerAction(QScrollBar::SliderToMaximum);
    grid().verticalScrollBar()->triggerAction(QScrollBar::SliderToMaximum);
    // The last cell's corner is the reference: the row header must share its y and the column
    // header its x, or the headers have not scrolled with the cells.
    const QPoint corner = matrix().mapToGlobal(matrix().cellRect(63, 63).topLeft());
    EXPECT_TRUE(matrix().visibleRegion().contains(matrix().cellRect(63, 63)));
    EXPECT_EQ(grid().mediaChannelHeaders().last()->mapToGlobal(QPoint()).y(), corner.y());
    EXPECT_EQ(grid().outputChannelHeaders().last()->mapToGlobal(QPoint()).x(), corner.x());

    // Row 63 is routed automatically to column 63, Output 64. The click adds column 62, and both
    // must be listed.
    click(63, 62);
    EXPECT_TRUE(listedOutputs().endsWith("|Output 63+Output 64"));
}

} // namespace
} // namespace qz
