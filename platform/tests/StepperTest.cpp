/*
 * Clicks the upper or lower part of a stepper and compares the values that it reports with those
 * expected.
 */
#include <platform/controls/Stepper.h>
#include <testing/Testing.h>

#include <QTest>

namespace qz {
namespace {

TEST(Stepper, StepsIntoItsRangeAndStopsAtTheEnds)
{
    const struct
    {
        std::optional<double> from;
        bool up;
        QList<double> steps;
    } cases[] = {
        {5, true, {7}},
        {9, true, {10}},
        {10, true, {}},
        {1, false, {}},
        {-20, true, {1}},
        {-20, false, {}},
        {std::nullopt, false, {1}},
    };
    // With range 1 to 10 and increment 2, 9 goes up to 10 instead of 11, and -20 goes up to 1. A
    // step that would lead away from the range reports nothing, and an absent value starts at 1.
    for (const auto &each : cases) {
        Stepper stepper;
        stepper.setRange(1, 10);
        stepper.setIncrement(2);
        stepper.setValue(each.from);
        QList<double> steps;
        QObject::connect(&stepper, &Stepper::stepped, [&](double value) { steps.append(value); });
        stepper.show();

        QTest::mouseClick(stepper.childAt(5, each.up ? 2 : stepper.height() - 2), Qt::LeftButton);
        EXPECT_EQ(steps, each.steps) << each.from.value_or(0);
    }
}

} // namespace
} // namespace qz
