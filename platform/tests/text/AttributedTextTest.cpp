/*
 * Checks a text whose attributes are kept in runs: edits split, shift and join the runs, ranges
 * that pass the ends are cut, and copies keep their content when another copy is edited. The tests
 * of knownSharedEnds() ask how many characters at the head and tail two related texts are known to
 * have in common. A table gives the expected counts for single edits, and random edits are checked
 * through holds(), which compares the characters and attributes one by one. The last test covers
 * list markers.
 */
#include <platform/text/AttributedText.h>
#include <testing/Testing.h>

#include <climits>
#include <functional>
#include <random>

namespace qz {

// GoogleTest finds this through the namespace of its argument when it prints a failed comparison,
// so it has to stay outside the unnamed namespace below.
void PrintTo(const SharedEnds &ends, std::ostream *out)
{
    *out << "head " << ends.head << ", tail " << ends.tail;
}

namespace {

const TextAttributes red{.foregroundColor = Qt::red};
const TextAttributes blue{.foregroundColor = Qt::blue};

TEST(AttributedText, SplitsRunsForAChangeAndJoinsThemOnceEqual)
{
    const AttributedText plain("abcde", red);
    AttributedText text = plain;
    // A range is a location and a length: {1, 2} covers "bc", which cuts the single run into
    // three.
    text.addAttributes({.kerning = 2}, {1, 2});
    const TextAttributes spaced{.foregroundColor = Qt::red, .kerning = 2};
    EXPECT_EQ(text.runs(), (QList<AttributedText::Run>{{{0, 1}, red}, {{1, 2}, spaced}, {{3, 2}, red}}));
    EXPECT_EQ(text.attributesAt(2), spaced);
    EXPECT_EQ(text.attributesAt(3), red);
    EXPECT_EQ(plain.runs().size(), 1);

    // No run has a shadow, so that key has nothing to remove. Without the kerning all three runs
    // are plain red again.
    text.removeAttributes(TextAttributeKey::kerning | TextAttributeKey::shadow, text.fullRange());
    EXPECT_EQ(text, plain);
}

TEST(AttributedText, LimitsRangesToTheText)
{
    AttributedText text("abc", red);
    // Both ranges miss the three characters: the first starts at 7, the second ends at -3.
    text.addAttributes(blue, {7, 3});
    text.addAttributes(blue, {-5, 2});
    EXPECT_EQ(text, AttributedText("abc", red));

    // Location plus length exceeds what an int holds, so the end of the range cannot be had by
    // simply adding the two. Only "c" is left of it.
    text.addAttributes(blue, {2, INT_MAX});
    EXPECT_EQ(text.runs(), (QList<AttributedText::Run>{{{0, 2}, red}, {{2, 1}, blue}}));
    // An index past the end reads the last character's attributes; an empty text has none to read
    // and gives the defaults.
    EXPECT_EQ(text.attributesAt(99), blue);
    EXPECT_EQ(AttributedText().attributesAt(0), TextAttributes());
}

TEST(AttributedText, NewCharactersTakeTheAttributesOfWhatTheyReplaceOrFollow)
{
    AttributedText text("ab", red);
    text.append("cd", blue);
    // Inserted between red "b" and blue "c", the X follows the character before it.
    text.replace({2, 0}, "X");
    EXPECT_EQ(text.attributesAt(2), red);

    // The two characters replaced are the red X and the blue "c"; all three new ones take the
    // attributes of the first, so only "d" stays blue.
    text.replace({2, 2}, "123");
    EXPECT_EQ(text.string(), "ab123d");
    EXPECT_EQ(text.runs(), (QList<AttributedText::Run>{{{0, 5}, red}, {{5, 1}, blue}}));
}

TEST(AttributedText, SpliceKeepsTheAttributesOfEitherSideAndJoinsRunsAtTheSeams)
{
    AttributedText text("ab", red);
    text.append("cd", blue);
    // Held through the whole test, so that the edits further down start from a shared text.
    const AttributedText original = text;
    AttributedText replacement("X", blue);
    replacement.append("Y", red);
    using Runs = QList<AttributedText::Run>;
    // The replacement is blue then red, against red then blue in the text, so the place of the
    // splice decides which seams join. At {0, 0} the red Y joins "ab" into a run of three; at {3,
    // 99}, cut to one character, the blue X joins "c"; at {1, 2} neither seam joins and four runs
    // are left.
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
    // An empty replacement is a deletion: "b" goes, and the blue run moves from 2 to 1.
    text.splice({1, 1}, AttributedText());
    EXPECT_EQ(text.runs(), (Runs{{{0, 1}, red}, {{1, 2}, blue}}));
    EXPECT_EQ(original.string(), "abcd") << "a copy that shared the text keeps it";
    EXPECT_EQ(original.runs(), (Runs{{{0, 2}, red}, {{2, 2}, blue}}));
}

TEST(AttributedText, ASplicedCopyOfALongTextLeavesRoomForTheKeystrokesAfterIt)
{
    // The copy that an edit of a shared text makes, such as the first keystroke after a paste, is not moved whole
    // again by the next keystroke, which a string of exactly its length would have to grow for.
    const AttributedText shared(QString(100'000, u'a'), red);
    // The first round inserts one character into a copy of the long text; the second splices the
    // whole long text into an empty one.
    for (const TextRange first : {TextRange{50'000, 0}, TextRange{0, 0}}) {
        AttributedText text = first.location > 0 ? shared : AttributedText();
        text.splice(first, first.location > 0 ? AttributedText("x", blue) : shared);
        EXPECT_GE(text.string().capacity(), text.length() + 100) << "into " << (first.location > 0 ? "a copy" : "none");
        // Reading through constData() does not detach the string, so the address can be compared
        // after the loop: if it is the same, the 100 insertions went into this buffer.
        const QChar *const copied = text.string().constData();
        for (int i = 0; i < 100; ++i)
            text.splice({50'000, 0}, AttributedText("y", blue));
        EXPECT_EQ(text.string().constData(), copied);
    }
}

/// Whether two texts share what @p ends says, character by character with its attributes.
bool holds(const SharedEnds &ends, const AttributedText &a, const AttributedText &b)
{
    const auto same = [&](int i, int j) {
        return a.string()[i] == b.string()[j] && a.attributesAt(i) == b.attributesAt(j);
    };
    // Head and tail may not overlap in the shorter text. Between "aa" and "aaa", a head of 2 and a
    // tail of 2 would each match alone, yet count the same characters twice. The limit also keeps
    // the indexes below in range.
    if (ends.head < 0 || ends.tail < 0 || ends.head + ends.tail > std::min(a.length(), b.length()))
        return false;
    for (int i = 0; i < ends.head; ++i) {
        if (!same(i, i))
            return false;
    }
    // Counted back from each text's own end, as the same tail lies at different indexes once the
    // lengths differ.
    for (int i = 1; i <= ends.tail; ++i) {
        if (!same(a.length() - i, b.length() - i))
            return false;
    }
    return true;
}

TEST(AttributedText, KnowsWhatAnEditLeftAsItWasWithoutComparing)
{
    AttributedText base("abcdef", red);
    base.append("ghij", blue);
    const auto replaced = [](TextRange range, const char *string) {
        return [=](AttributedText &text) { text.replace(range, string); };
    };
    // Capturing by value copies the attributes, although they come in by reference: the change
    // runs after the temporary passed here is gone.
    const auto restyled = [](TextRange range, const TextAttributes &attributes) {
        return [=](AttributedText &text) { text.addAttributes(attributes, range); };
    };
    const struct
    {
        const char *edit;
        std::function<void(AttributedText &)> change;
        // For one edit these are the characters before and after its range in the ten of the base:
        // replacing {2, 5} leaves 2 and 10 - 7 = 3. Restyling {1, 2} in the red it already has
        // still gives {1, 7}, because nothing is compared.
        SharedEnds known;
    } cases[] = {
        {"typed at the start", replaced({0, 0}, "X"), {0, 10}},
        {"typed in the middle", replaced({4, 0}, "X"), {4, 6}},
        {"typed at the end", [](AttributedText &text) { text.append("X", red); }, {10, 0}},
        {"replaced", replaced({2, 5}, "XY"), {2, 3}},
        {"deleted", replaced({3, 4}, ""), {3, 3}},
        {"everything replaced", replaced({0, 10}, "new"), {0, 0}},
        {"emptied", replaced({0, 10}, ""), {0, 0}},
        {"spliced",
         [](AttributedText &text) {
             text.splice({5, 1}, AttributedText("XYZ", blue));
         },
         {5, 4}},
        {"restyled", restyled({4, 3}, {.kerning = 2}), {4, 3}},
        {"restyled as it was", restyled({1, 2}, red), {1, 7}},
        {"two edits",
         [](AttributedText &text) {
             // This edit leaves 7 and 2, the next one 2 and 8; the smaller of each remains, {2,
             // 2}.
             text.replace({7, 1}, "X");
             text.replace({2, 0}, "Y");
         },
         {2, 2}},
        {"an edit and its reverse",
         [](AttributedText &text) {
             text.replace({4, 0}, "X");
             text.replace({4, 1}, {});
         },
         {4, 6}},
    };
    for (const auto &[edit, change, known] : cases) {
        AttributedText edited = base;
        change(edited);
        EXPECT_EQ(edited.knownSharedEnds(base), known) << edit;
        EXPECT_EQ(base.knownSharedEnds(edited), known) << edit << ", asked the other way";
        // Tests the table itself: the expected counts must also be true of the two texts.
        EXPECT_TRUE(holds(known, base, edited)) << edit;
    }
}

TEST(AttributedText, KnowsOnlyWhatHoldsOfRecentRelatives)
{
    const AttributedText base("abcdefghij", red);
    EXPECT_EQ(base.knownSharedEnds(base), (SharedEnds{10, 0}));
    // No value means that nothing is known, which differs from a known {0, 0}.
    EXPECT_EQ(AttributedText("abcdefghij", red).knownSharedEnds(base), std::nullopt)
        << "an equal text made apart is no relative";
    EXPECT_EQ(AttributedText("abcdefghij", red), base);

    AttributedText left = base, right = base;
    // Against the base this edit leaves {2, 7} and the next {6, 2}, so the two siblings share the
    // smaller of each.
    left.replace({2, 1}, "X");
    right.replace({6, 2}, "YZ");
    EXPECT_EQ(left.knownSharedEnds(right), (SharedEnds{2, 2})) << "two edits of one text";

    AttributedText moved = base;
    // The text moved from must give up its history along with its characters, while the new owner
    // still counts as the base's equal.
    const AttributedText taken = std::move(moved);
    EXPECT_TRUE(moved.isEmpty());
    EXPECT_EQ(moved, AttributedText());
    EXPECT_EQ(moved.knownSharedEnds(base), std::nullopt);
    EXPECT_EQ(taken.knownSharedEnds(base), (SharedEnds{10, 0}));

    AttributedText far = base;
    for (int i = 0; i < 8; ++i)
        far.replace({5, 0}, "X");
    EXPECT_EQ(far.knownSharedEnds(base), std::nullopt) << "a text forgets all but its last few changes";
}

TEST(AttributedText, WhatIsKnownToBeSharedIsSharedAfterAnyEdits)
{
    // A fixed seed repeats the same edits from run to run, so a failure can be looked into.
    std::mt19937 random(38);
    const auto below = [&](int limit) { return int(random() % unsigned(std::max(limit, 1))); };
    const TextAttributes styles[] = {red, blue, {.kerning = 2}};
    for (int round = 0; round < 200; ++round) {
        std::vector<AttributedText> states{AttributedText("abcdefghijklmnop", red)};
        for (int step = 0; step < 8; ++step) {
            // Starting from any earlier state makes a tree of texts, so the pairs below include
            // siblings and distant relatives as well as parent and child.
            AttributedText next = states[below(int(states.size()))];
            // The location may be the very end and the length may run past it, so insertions,
            // appends and cut ranges all occur.
            const TextRange range{below(next.length() + 1), below(5)};
            switch (below(4)) {
            case 0:
                next.replace(range, QString(below(4), u'x'));
                break;
            case 1:
                next.splice(range, AttributedText(QString(below(4), u'y'), styles[below(3)]));
                break;
            case 2:
                next.addAttributes(styles[below(3)], range);
                break;
            default:
                next.append(QStringLiteral("z"), styles[below(3)]);
                break;
            }
            states.push_back(std::move(next));
        }
        for (const AttributedText &a : states) {
            for (const AttributedText &b : states) {
                const std::optional<SharedEnds> known = a.knownSharedEnds(b);
                // Knowing nothing is a permitted answer; only a claim that is made has to be true.
                if (!known)
                    continue;
                ASSERT_TRUE(holds(*known, a, b)) << a.string().toStdString() << " and " << b.string().toStdString();
            }
        }
    }
}

TEST(TextList, WritesMarkers)
{
    // Letters run on after z as in 26 = z, 27 = aa, 28 = ab. Zero has no letter and 4000 no Roman
    // numeral here, so both fall back to decimal digits. A name in braces that is not known stays
    // as written.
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
