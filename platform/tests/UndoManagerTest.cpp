/*
 * Drives an undo manager through a dial whose setter records its own undo step, and reads the dial
 * after undo and redo to see which edits went together. Edits of one event share a group that
 * closes once the event is over, so `test::settle()` between two edits puts them into separate
 * steps. Explicit groups and gestures stretch a group over several events, and a disabler keeps
 * edits out of the history. Steps whose target has died or been removed are skipped.
 */
#include <platform/UndoManager.h>
#include <testing/Testing.h>

#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <optional>

namespace qz {
namespace {

struct Dial : Trackable
{
    explicit Dial(UndoManager &manager)
        : manager(manager)
    {}

    UndoManager *undoManager() const { return &manager; }
    void setValue(int newValue)
    {
        // `std::exchange` stores the new value and hands the old one to `recordUndo`. Undoing
        // calls `setValue` with it, which records the opposite step, and that is how redo comes
        // about.
        recordUndo(this, &Dial::setValue, std::exchange(value, newValue), QStringLiteral("Turn"));
    }

    UndoManager &manager;
    int value = 0;
};

struct UndoManagerTest : testing::Test
{
    UndoManager manager;
    Dial dial{manager};
};

TEST_F(UndoManagerTest, EditsOfOneEventUndoAndRedoAsOne)
{
    dial.setValue(1);
    // Closes the group of the first edit. The edits to 2 and 3 then share the next one, so undo
    // goes from 3 straight to 1.
    test::settle();
    dial.setValue(2);
    dial.setValue(3);

    manager.undo();
    EXPECT_EQ(dial.value, 1);
    EXPECT_EQ(manager.redoActionName(), "Turn");
    manager.redo();
    EXPECT_EQ(dial.value, 3);
    manager.undo();
    manager.undo();
    EXPECT_EQ(dial.value, 0);
    EXPECT_FALSE(manager.canUndo());
}

TEST_F(UndoManagerTest, WhatASlotRegistersAsAGroupOpensBelongsToIt)
{
    Dial first{manager};
    std::vector<std::string> heard;
    QObject::connect(&manager, &UndoManager::willOpenGroup, [&](const void *target) {
        heard.push_back(target == UndoManager::identityOf(&first) ? "open first" : "open");
        // The condition ends the recursion: `setValue` stores 7 before it records, so the signal
        // that this step sends in turn finds a value other than 0.
        if (first.value == 0)
            first.setValue(7);
    });
    QObject::connect(&manager, &UndoManager::willUndo, [&] { heard.push_back("undo " + std::to_string(dial.value)); });
    QObject::connect(&manager, &UndoManager::willRedo, [&] { heard.push_back("redo " + std::to_string(dial.value)); });

    dial.setValue(1);
    dial.setValue(2);
    test::settle();
    manager.undo();
    EXPECT_EQ(std::tuple(dial.value, first.value), std::tuple(0, 0));
    manager.redo();
    EXPECT_EQ(std::tuple(dial.value, first.value), std::tuple(2, 7));
    // Once for the group, once more for the step that its slot registered, each with its target; none while the
    // history plays.
    EXPECT_EQ(heard, (std::vector<std::string>{"open", "open first", "undo 2", "redo 0"}));
}

TEST_F(UndoManagerTest, NextInputEventStartsANewGroup)
{
    struct Window : QWindow
    {
        void keyPressEvent(QKeyEvent *) override { dial->setValue(dial->value + 1); }
        Dial *dial;
    } window;
    // The pointer has no initial value and must be set before the first key arrives.
    window.dial = &dial;

    for (int press = 0; press < 2; ++press) {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
        // Both keys are sent without returning to an event loop, so the second key event itself
        // has to close the group of the first. Undo then takes 2 back to 1 only.
        QCoreApplication::sendEvent(&window, &event);
    }
    manager.undo();
    EXPECT_EQ(dial.value, 1);
}

TEST_F(UndoManagerTest, NestedLoopOfADialogDoesNotSplitTheEvent)
{
    // Stands in for a modal dialog: it runs a loop of its own in the middle of the event that
    // makes the edits.
    const auto spin = [] {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    };
    int closedGroups = 0;
    QEventLoop outer;
    // The outer loop runs until a group closes. Had the nested loop closed it between the edits,
    // undo would stop at 1 instead of 0.
    QObject::connect(&manager, &UndoManager::didCloseGroup, [&] {
        ++closedGroups;
        outer.quit();
    });
    QTimer::singleShot(0, [&] {
        dial.setValue(1);
        spin();
        dial.setValue(2);
    });
    outer.exec();

    EXPECT_EQ(closedGroups, 1);
    manager.undo();
    EXPECT_EQ(dial.value, 0);
}

TEST_F(UndoManagerTest, EditBeforeTheApplicationRunsDoesNotSwallowLaterOnes)
{
    // No event loop is running yet, so this group has to close before the timer's edit. Otherwise
    // a single undo would take both edits back to 0.
    dial.setValue(1);
    QEventLoop application;
    QTimer::singleShot(5, [&] {
        dial.setValue(2);
        application.quit();
    });
    application.exec();

    manager.undo();
    EXPECT_EQ(dial.value, 1);
}

TEST_F(UndoManagerTest, ExplicitGroupSpansEventsRefusesUndoAndIsNamedAfterClosing)
{
    manager.beginUndoGrouping();
    dial.setValue(1);
    test::settle();
    dial.setValue(2);
    // Refused while the explicit group is open, so the dial keeps its 2.
    manager.undo();
    EXPECT_EQ(dial.value, 2);
    manager.endUndoGrouping();
    // The name goes to the group just closed and replaces the "Turn" that its edits gave it.
    manager.setActionName("Drag");
    test::settle();

    EXPECT_EQ(manager.undoActionName(), "Drag");
    manager.undo();
    EXPECT_EQ(dial.value, 0);
}

TEST_F(UndoManagerTest, GestureOffersUndoAndEndsBeforeItPlays)
{
    int changes = 0;
    QObject::connect(&manager, &UndoManager::changed, [&] { ++changes; });
    // Held in an optional so that the slot of `aboutToPlay` below can end the gesture while `undo`
    // is under way.
    std::optional<UndoGesture> gesture(std::in_place, &manager, UndoManager::GestureGrouping::grouped);
    EXPECT_GT(std::exchange(changes, 0), 0);
    EXPECT_TRUE(manager.canUndo()) << "on an empty history, inside the gesture's own group";
    dial.setValue(1);
    test::settle();
    dial.setValue(2);
    {
        const UndoGroup other(&manager);
        EXPECT_FALSE(manager.canUndo()) << "a group that no gesture holds";
        manager.undo();
        EXPECT_EQ(dial.value, 2);
    }

    // Ending the gesture closes its group in time for `undo` to play it. Both edits lie in that
    // group despite the `settle` between them, so the dial goes from 2 to 0.
    QObject::connect(&manager, &UndoManager::aboutToPlay, [&] { gesture.reset(); });
    EXPECT_TRUE(manager.canUndo());
    manager.undo();
    EXPECT_FALSE(gesture);
    EXPECT_EQ(dial.value, 0);
    EXPECT_FALSE(manager.canUndo());
    EXPECT_GT(changes, 0);
    manager.redo();
    EXPECT_EQ(dial.value, 2);
}

TEST_F(UndoManagerTest, GestureThatDoesNotEndLeavesNothingToPlay)
{
    const UndoGesture gesture(&manager);
    EXPECT_TRUE(manager.canUndo());
    // `canUndo` is true merely because a gesture is active. It goes on, and the history is empty,
    // so nothing is played and nothing becomes available to redo.
    manager.undo();
    EXPECT_FALSE(manager.canRedo());
    {
        const UndoGesture grouped(&manager, UndoManager::GestureGrouping::grouped);
        dial.setValue(1);
        manager.undo();
        EXPECT_EQ(dial.value, 1) << "the gesture's group is still open";
    }
    manager.undo();
    EXPECT_EQ(dial.value, 0);
}

TEST_F(UndoManagerTest, EmptyGroupsAndDisabledEditsLeaveTheHistoryAlone)
{
    dial.setValue(1);
    test::settle();
    dial.setValue(2);
    // Leaves one step to redo, which the empty group below must not discard.
    manager.undo();
    {
        const UndoGroup group(&manager);
        manager.setActionName("Nothing");
        const UndoDisabler disabler(&manager);
        // Changes the dial without recording, so the group stays empty and its name does not
        // replace "Turn". The edit to 8 is recorded, and that one clears the redo step.
        dial.setValue(7);
    }
    test::settle();

    EXPECT_TRUE(manager.canRedo());
    EXPECT_EQ(manager.undoActionName(), "Turn");
    dial.setValue(8);
    EXPECT_FALSE(manager.canRedo());
}

TEST_F(UndoManagerTest, ASkippedStepMayOwnTheTargetOfTheNext)
{
    auto part = std::make_shared<Dial>(manager);
    part->setValue(1);
    test::settle();
    {
        Dial owner(manager);
        // The closure now holds the only reference to `part`. When undo drops this step because
        // `owner` is gone, `part` dies too, and the step beneath it loses its target in the middle
        // of the same undo.
        manager.registerUndo(&owner, [part = std::move(part)](Dial &) {});
        test::settle();
    }

    manager.undo();
    EXPECT_FALSE(manager.canUndo());
    EXPECT_FALSE(manager.canRedo());
}

TEST_F(UndoManagerTest, StepsOfGoneOrRemovedTargetsAreSkipped)
{
    dial.setValue(1);
    test::settle();
    // The temporary dial dies at the end of this statement, while its step stays in the history.
    Dial(manager).setValue(5);
    test::settle();
    Dial removed(manager);
    removed.setValue(6);
    test::settle();
    manager.removeAllActions(&removed);

    // Passes over both later steps and reaches the first edit in one call. `removed` is still
    // alive but keeps its 6, since its step was taken out.
    manager.undo();
    EXPECT_EQ(dial.value, 0);
    EXPECT_EQ(removed.value, 6);
    EXPECT_FALSE(manager.canUndo());
}

} // namespace
} // namespace qz
