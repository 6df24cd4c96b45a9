/*
 * Builds sample variables, a transition and an effect from literal values. The transition and the
 * effect fill their variable lists through testVariable, so changing one sample variable changes
 * them too. No object is kept between calls, and QUuid::createUuid runs anew whenever an identity
 * is needed.
 */
#include <proofkit/Fixtures.h>

namespace qz {

using enum QZEffectVariableType;

std::shared_ptr<QZEffectVariable> testVariable(QZEffectVariableType type)
{
    using enum QZEffectDirectionVariableType;

    switch (type) {
    case singlePrecision:
        return std::make_shared<QZEffectFloatVariable>("floatVar", "a float", 2.3F, 93.2F, -39.4F, 392.0F);
    case color:
        return std::make_shared<QZEffectColorVariable>("colorVar", "a color", QColor(Qt::cyan), QColor(Qt::green));
    case direction:
        return std::make_shared<QZEffectDirectionVariable>("dirVar", "a direction", bottomRight, topRight,
                                                           QList{bottomRight, topRight, center, left});
    case doublePrecision:
        return std::make_shared<QZEffectDoubleVariable>("doubleVar", "a double", 45.392, 10.392, 0.853, 100.094);
    case integer:
        // Leaving the switch here reaches the same return as a number outside the enum, such as 5
        // cast to the type, so the caller gets an integer variable and not null.
        break;
    }
    return std::make_shared<QZEffectIntVariable>("intVar", "an int", 43, 30, 9, 99);
}

std::shared_ptr<QZTransition> testTransition()
{
    const QZEffectVariables variables{testVariable(integer), testVariable(direction)};
    return std::make_shared<QZTransition>("testTransition", QUuid::createUuid(), true, "transition behavior",
                                          "aUniqueIdentifier", variables, "testing", 1.4, QUuid::createUuid());
}

std::shared_ptr<QZEffect> testEffect()
{
    // The tests compare this order name by name, and they expect the double variable to be last.
    const QZEffectVariables variables{testVariable(integer), testVariable(color), testVariable(singlePrecision),
                                      testVariable(direction), testVariable(doublePrecision)};
    return std::make_shared<QZEffect>("testEffect", QUuid::createUuid(), true, "a descriptive string",
                                      "does not need to be real", variables, "testing");
}

} // namespace qz
