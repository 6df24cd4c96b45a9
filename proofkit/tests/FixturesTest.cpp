/*
 * Checks which sample a raw enum value yields, the order of the variables in the sample transition
 * and effect, and that new samples and copies share neither identity nor state.
 */
#include <proofkit/Fixtures.h>
#include <testing/Testing.h>

namespace qz {
namespace {

QStringList variableNames(const QZEffectTransitionCommon &effect)
{
    QStringList names;
    for (const auto &variable : effect.variables())
        names.append(variable->name());
    return names;
}

TEST(Fixtures, RawValuesChooseTheKindAndAnyOtherIsAnInteger)
{
    // The index is the raw value: 1 gives floatVar, while 5 is no kind and falls back to intVar.
    const QStringList names{"intVar", "floatVar", "colorVar", "dirVar", "doubleVar", "intVar"};
    for (int raw = 0; raw < names.size(); ++raw)
        EXPECT_EQ(testVariable(QZEffectVariableType(raw))->name(), names[raw]);

    const auto direction =
        std::dynamic_pointer_cast<QZEffectDirectionVariable>(testVariable(QZEffectVariableType::direction));
    QList<int> raw{int(direction->direction()), int(direction->defaultDirection())};
    for (const auto valid : direction->validDirections())
        raw.append(int(valid));
    EXPECT_EQ(raw, (QList{256, 4, 256, 4, 16, 8}));
}

TEST(Fixtures, EverySampleIsNewAndACopyIsIndependent)
{
    const auto transition = testTransition();
    EXPECT_TRUE(transition->isValid());
    EXPECT_NE(transition->uuid(), testTransition()->uuid());
    EXPECT_NE(transition->favoriteUUID(), transition->uuid());
    EXPECT_EQ(variableNames(*transition), (QStringList{"intVar", "dirVar"}));

    const auto effect = testEffect();
    EXPECT_EQ(variableNames(*effect), (QStringList{"intVar", "colorVar", "floatVar", "dirVar", "doubleVar"}));
    const auto copy = effect->copy();
    EXPECT_TRUE(*copy == *effect);
    // The last variable is doubleVar, whose value and default differ (45.392 and 10.392). If the
    // copy shared its variables, the reset would change both effects and they would still be
    // equal.
    copy->variables().back()->resetToDefault();
    EXPECT_FALSE(*copy == *effect);
}

} // namespace
} // namespace qz
