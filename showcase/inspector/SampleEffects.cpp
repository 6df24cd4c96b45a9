/*
 * Builds the transitions, effects and presets that the showcase offers. Small helpers make the
 * variables, two more wrap them into a transition or an effect, and the public functions assemble
 * lists from these. No object is kept between calls, so a caller may change the values of what it
 * gets without touching another list.
 */
#include <platform/Identity.h>
#include <proofkit/Fixtures.h>
#include <showcase/inspector/SampleEffects.h>

namespace qz::showcase {
namespace {

using enum QZEffectDirectionVariableType;

constexpr QRgb warmShade = qRgb(0xff, 0xb0, 0x60);

// The one number fills both value arguments, and it has to lie between 0 and 100, the range that
// follows it.
std::shared_ptr<QZEffectVariable> percentage(const QString &name, int value)
{
    return std::make_shared<QZEffectIntVariable>(name, "In percent", value, value, 0, 100);
}

std::shared_ptr<QZEffectVariable> color(const QColor &value)
{
    return std::make_shared<QZEffectColorVariable>("Color", "The color that is mixed in", value, value);
}

// The first choice is also the one set at the start, so the list must not be empty: Wipe starts
// from left, Corner from topLeft.
std::shared_ptr<QZEffectVariable> origin(const QList<QZEffectDirectionVariableType> &choices)
{
    return std::make_shared<QZEffectDirectionVariable>("From", "Where the next picture comes in", choices.first(),
                                                       choices.first(), choices);
}

// The identifier comes from the name, as "showcase.Wipe" for Wipe, so two transitions with one
// name would share it. The UUID is new at each call and tells apart two copies of the same
// transition.
std::shared_ptr<QZTransition> transition(const QString &name, const QString &category, const QString &description,
                                         const QZEffectVariables &variables)
{
    return std::make_shared<QZTransition>(name, makeUuid(), true, description, "showcase." + name, variables, category,
                                          1.0);
}

// Follows the same scheme as transition(), without a duration at the end. Renaming an effect here
// changes its identifier too.
std::shared_ptr<QZEffect> effect(const QString &name, const QString &category, const QString &description,
                                 const QZEffectVariables &variables)
{
    return std::make_shared<QZEffect>(name, makeUuid(), true, description, "showcase." + name, variables, category);
}

/// Proofkit's samples have a control of every kind for tests to drive, and no look at all: they are offered apart,
/// under a name that says what they are.
template<typename Sample>
std::shared_ptr<Sample> testFixture(std::shared_ptr<Sample> sample)
{
    // Changes the object it was given and hands the same one back, so no copy is made.
    sample->setCategory(QStringLiteral("Test Fixtures"));
    return sample;
}

// The radius has to stay within 0 to 50. The sample list uses 8 and the "Behind Text" preset 24,
// while the second number is 8 for both.
std::shared_ptr<QZEffect> blur(double radius)
{
    return effect("Blur", "Focus", "Softens the picture",
                  {std::make_shared<QZEffectDoubleVariable>("Radius", "In pixels", radius, 8.0, 0.0, 50.0)});
}

std::shared_ptr<QZEffect> vignette()
{
    return effect("Vignette", "Focus", "Darkens the corners", {percentage("Size", 60), percentage("Softness", 40)});
}

std::shared_ptr<QZEffect> tint(const QColor &shade)
{
    return effect("Tint", "Color", "Washes the picture in one color", {color(shade), percentage("Amount", 35)});
}

} // namespace

QZTransitions sampleTransitions()
{
    return {
        transition("Dissolve", "Fades", "Blends into the next picture", {}),
        transition("Dip", "Fades", "Passes through a color", {color(Qt::black)}),
        transition("Flash", "Fades", "Passes through a burst of light", {color(Qt::white), percentage("Glow", 70)}),
        transition("Wipe", "Wipes", "Uncovers from a side",
                   {origin({left, right, top, bottom}), percentage("Edge", 10)}),
        transition("Corner", "Wipes", "Uncovers from a corner", {origin({topLeft, topRight, bottomLeft, bottomRight})}),
        transition("Box", "Wipes", "Opens from the middle", {origin({center})}),
        testFixture(testTransition()),
    };
}

// Both this list and the one for the image build their own vignette and tint, equal in values but
// separate as objects.
QZEffects sampleEffects()
{
    return {blur(8), vignette(), tint(warmShade), effect("Invert", "Color", "Makes a negative", {}),
            testFixture(testEffect())};
}

QZEffects sampleImageEffects()
{
    return {vignette(), tint(warmShade)};
}

// Each preset gets effects of its own. "Moonlight" reuses tint() with a blue shade in place of the
// warm one.
std::vector<std::shared_ptr<QZEffectPreset>> sampleEffectPresets()
{
    return {std::make_shared<QZEffectPreset>(makeUuid(), "Behind Text", QZEffects{blur(24), vignette()}),
            std::make_shared<QZEffectPreset>(makeUuid(), "Moonlight", QZEffects{tint(QColor(0x50, 0x78, 0xd8))})};
}

} // namespace qz::showcase
