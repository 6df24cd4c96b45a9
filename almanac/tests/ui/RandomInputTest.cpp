#include <almanac/tests/support/CalendarWindow.h>
#include <testing/RandomInput.h>

#include <QCoreApplication>
#include <QEvent>

namespace qz::test {
namespace {

using RandomCalendarInput = CalendarWindow;

// Time passes now and then, so that occurrences fire while the list and the editor are in use, and the host lets
// deferred deletions run inside each action it is handed.
TEST_F(RandomCalendarInput, TheCalendarSurvivesThousandsOfEvents)
{
    host.items = {{.title = "Go", .actionType = 1},
                  AlmanacActionPopupMenuItemData::separator(),
                  {.title = "Stop", .actionType = 2, .indentLevel = 1}};
    host.onTrigger = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };
    open({makeEvent("2024-03-03 09:00", Days::allDays, "Daily", 1), makeEvent("2024-03-04 08:30", {}, "Once", 2),
          makeEvent("2024-03-01 12:00", Days::monday | Days::friday, "Weekly", 1)});

    for (const unsigned seed : {1, 2, 3}) {
        RandomInput input(*window, seed);
        SCOPED_TRACE(testing::Message() << "seed " << input.seed() << " (QZ_RANDOM_SEED replays it)");
        for (int event = 0; event < 1000 && !HasFatalFailure(); ++event) {
            if (input.chance(2))
                clock.advanceTo(clock.time.addingSeconds(input.pick(4 * secondsPerHour)));
            input.act();
            if (input.chance(20))
                settle();
            if (!window->isVisible())
                showAndActivate(*window);
        }
    }
    settle();
}

} // namespace
} // namespace qz::test
