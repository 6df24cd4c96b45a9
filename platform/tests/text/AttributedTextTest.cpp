#include <platform/text/AttributedText.h>
#include <testing/Testing.h>

#include <climits>

namespace qz {
namespace {

const TextAttributes red{.foregroundColor = Qt::red};
const TextAttributes blue{.foregroundColor = Qt::blue};

TEST(AttributedText, SplitsRunsForAChangeAndJoinsThemOnceEqual)
{
    const AttributedText plain("abcde", red);
    AttributedText text = plain;
    text.addAttributes({.kerning = 2}, {1, 2});
    const TextAttributes spaced{.foregroundColor = Qt::red, .kerning = 2};
    EXPECT_EQ(text.runs(), (QList<AttributedText::Run>{{{0, 1}, red}, {{1, 2}, spaced}, {{3, 2}, red}}));
    EXPECT_EQ(text.attributesAt(2), spaced);
    EXPECT_EQ(text.attributesAt(3), red);
    EXPECT_EQ(plain.runs().size(), 1);

    text.removeAttributes(TextAttributeKey::kerning | TextAttributeKey::shadow, text.fullRange());
    EXPECT_EQ(text, plain);
}

TEST(AttributedText, LimitsRangesToTheText)
{
    AttributedText text("abc", red);
    text.addAttributes(blue, {7, 3});
    text.addAttributes(blue, {-5, 2});
    EXPECT_EQ(text, AttributedText("abc", red));

    text.addAttributes(blue, {2, INT_MAX});
    EXPECT_EQ(text.runs(), (QList<AttributedText::Run>{{{0, 2}, red}, {{2, 1}, blue}}));
    EXPECT_EQ(text.attributesAt(99), blue);
    EXPECT_EQ(AttributedText().attributesAt(0), TextAttributes());
}

TEST(AttributedText, NewCharactersTakeTheAttributesOfWhatTheyReplaceOrFollow)
{
    AttributedText text("ab", red);
    text.append("cd", blue);
    text.replace({2, 0}, "X");
    EXPECT_EQ(text.attributesAt(2), red);

    text.replace({2, 2}, "123");
    EXPECT_EQ(text.string(), "ab123d");
    EXPECT_EQ(text.runs(), (QList<AttributedText::Run>{{{0, 5}, red}, {{5, 1}, blue}}));
}

TEST(TextList, WritesMarkers)
{
    const std::tuple<const char *, int, const char *> cases[] = {
        {"({decimal})", 12, "(12)"},     {"{octal}", 8, "10"},
        {"{lower-alpha}.", 26, "z."},    {"{upper-alpha})", 28, "AB)"},
        {"{lower-alpha}", 0, "0"},       {"{upper-roman}", 1994, "MCMXCIV"},
        {"{lower-roman}", 4000, "4000"}, {"{disc}", 3, "\u2022"},
        {"{unknown}", 1, "{unknown}"},   {"->", 1, "->"}};
    for (const auto &[format, number, marker] : cases)
        EXPECT_EQ(TextList(format).marker(number), marker) << format;
}

} // namespace
} // namespace qz
