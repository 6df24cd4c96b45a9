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

TEST(AttributedText, SpliceKeepsTheAttributesOfEitherSideAndJoinsRunsAtTheSeams)
{
    AttributedText text("ab", red);
    text.append("cd", blue);
    const AttributedText original = text;
    AttributedText replacement("X", blue);
    replacement.append("Y", red);
    using Runs = QList<AttributedText::Run>;
    const struct
    {
        TextRange range;
        const char *string;
        Runs runs;
    } cases[] = {
        {{1, 2}, "aXYd", Runs{{{0, 1}, red}, {{1, 1}, blue}, {{2, 1}, red}, {{3, 1}, blue}}},
        {{0, 0}, "XYabcd", Runs{{{0, 1}, blue}, {{1, 3}, red}, {{4, 2}, blue}}},
        {{2, 0}, "abXYcd", Runs{{{0, 2}, red}, {{2, 1}, blue}, {{3, 1}, red}, {{4, 2}, blue}}},
        {{3, 99}, "abcXY", Runs{{{0, 2}, red}, {{2, 2}, blue}, {{4, 1}, red}}},
        {{0, 4}, "XY", Runs{{{0, 1}, blue}, {{1, 1}, red}}},
    };
    for (const auto &[range, string, runs] : cases) {
        AttributedText spliced = text;
        spliced.splice(range, replacement);
        EXPECT_EQ(spliced.string(), string);
        EXPECT_EQ(spliced.runs(), runs) << string;
    }
    AttributedText alone("abcd", red);
    alone.splice({1, 2}, replacement);
    EXPECT_EQ(alone.string(), "aXYd") << "a text that shares nothing is changed in place";
    EXPECT_EQ(alone.runs(), (Runs{{{0, 1}, red}, {{1, 1}, blue}, {{2, 2}, red}}));
    text.splice({1, 1}, AttributedText());
    EXPECT_EQ(text.runs(), (Runs{{{0, 1}, red}, {{1, 2}, blue}}));
    EXPECT_EQ(original.string(), "abcd") << "a copy that shared the text keeps it";
    EXPECT_EQ(original.runs(), (Runs{{{0, 2}, red}, {{2, 2}, blue}}));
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
