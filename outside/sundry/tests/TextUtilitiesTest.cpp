/*
 * Checks that font scaling starts from the original sizes and can be taken off again, that texts
 * compare by chosen attributes within a tolerance, and that a layout's content key changes just
 * when the layout must.
 */
#include <outside/sundry/QZLayoutManager.h>
#include <outside/sundry/TextUtilities.h>
#include <testing/Testing.h>

#include <QSet>

namespace qz {
namespace {

// The text is "bigsmall": the first size covers positions 0 to 2, the second 3 to 7.
AttributedText twoSizes(double first, double second)
{
    AttributedText text("big", {.font = systemFontOfSize(first)});
    text.append("small", {.font = systemFontOfSize(second)});
    return text;
}

TEST(TextUtilities, ScalingDoesNotCompoundAndComesOffExactly)
{
    AttributedText text = twoSizes(42, 17);
    scaleFontSizeFromOriginal(text, 0.3);
    scaleFontSizeFromOriginal(text, 0.5005);
    // The second factor replaces the first: 42 becomes 21.021, not 42 * 0.3 * 0.5005, about 6.306.
    EXPECT_DOUBLE_EQ(fontSize(*text.attributesAt(0).font), 42 * 0.5005);
    EXPECT_EQ(latestScaleFactor(text), 0.5005);
    EXPECT_EQ(originalCopy(text), twoSizes(42, 17));
    EXPECT_EQ(latestScaleFactor(originalCopy(text)), 1);
}

TEST(TextUtilities, AFontResizedAfterScalingKeepsItsNewSize)
{
    AttributedText text = twoSizes(42, 17);
    scaleFontSizeFromOriginal(text, 0.5);
    TextAttributes attributes = text.attributesAt(0);
    // The new size counts as an original one, so taking the scale off gives 30 and not 60.
    attributes.font->setPointSizeF(30);
    text.addAttributes(attributes, {0, 3});
    EXPECT_EQ(originalCopy(text), twoSizes(30, 17));
}

TEST(TextUtilities, ComparesOnlyTheNamedAttributes)
{
    AttributedText text = twoSizes(42.005, 17);
    text.addAttributes({.kerning = 1}, {4, 1});
    EXPECT_TRUE(isEqual(twoSizes(42, 17), text, TextAttributeKey::font, 0.01));
    EXPECT_FALSE(isEqual(twoSizes(42, 17.1), text, TextAttributeKey::font, 0.01));
    EXPECT_FALSE(isEqual(twoSizes(42, 17), text, TextAttributeKey::font | TextAttributeKey::kerning, 0.01));
}

TEST(QZLayoutManager, LaysOutAgainOnlyForAnotherTextWidthOrCapitals)
{
    QZLayoutManager manager;
    const auto key = [&](double size, QSizeF box) { return manager.layout(twoSizes(size, 17), {box}).contentKey(); };
    const size_t first = key(42, {500, 100});
    // A width that differs by rounding alone, or another height, must give the same key.
    EXPECT_EQ(key(42, {500 + 1e-10, 300}), first);

    QSet<size_t> keys{first, key(42, {400, 100}), key(43, {400, 100})};
    manager.setUseAllCaps(true);
    keys << key(43, {400, 100});
    EXPECT_EQ(keys.size(), 4);
}

} // namespace
} // namespace qz
