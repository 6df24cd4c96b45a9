/*
 * Feeds a pop-up two titles that would not fit one short line as they stand, then checks the text
 * shown, the preselected item and the action reported on choosing.
 */
#include <almanac/model/QZEventAction.h>
#include <almanac/ui/ActionPopUp.h>
#include <outside/sundry/ShownNames.h>
#include <testing/Testing.h>

namespace qz {
namespace {

TEST(ActionPopUp, ShowsEachOfTheHostsTitlesOnOneShortLineAndChoosesItsAction)
{
    const QUuid loop = QUuid::createUuid();
    const QUuid announcements = QUuid::createUuid();
    const QString longTitle = "Play " + QString(10'000, u'x');
    const auto play = QZEventActionType(1);
    ActionPopUp popUp;
    popUp.setItems({{.title = "Play\nWelcome\tLoop", .actionType = play, .actionUUID = loop},
                    {.title = longTitle, .actionType = play, .actionUUID = announcements}},
                   *QZEventAction::create(play, announcements));
    ASSERT_EQ(popUp.count(), 2);
    EXPECT_EQ(popUp.itemText(0), "Play Welcome Loop");
    // Both items have the same type, so the second can be told apart by its UUID alone.
    EXPECT_EQ(popUp.currentIndex(), 1);
    EXPECT_LE(popUp.fontMetrics().horizontalAdvance(popUp.itemText(1)),
              longestShownName * popUp.fontMetrics().averageCharWidth());
    EXPECT_TRUE(popUp.itemText(1).startsWith("Play "));

    QZEventActionPtr chosen;
    QObject::connect(&popUp, &ActionPopUp::actionChosen, [&](const QZEventActionPtr &action) { chosen = action; });
    // Emitting activated() stands for a user's choice of the first item, although the second is
    // current.
    Q_EMIT popUp.activated(0);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->actionUUID(), loop);
}

} // namespace
} // namespace qz
