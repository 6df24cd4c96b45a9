/*
 * Checks that a LineIndex updated after an edit answers as one built anew from the edited lines.
 * Each case replaces some of the same nine lines and shifts those below, then answers() puts the
 * same questions to both indexes and the two lists must be equal.
 */
#include <platform/text/TextLine.h>
#include <testing/Testing.h>

namespace qz {
namespace {

std::vector<TextLine> linesOf(std::initializer_list<std::pair<double, double>> tops)
{
    std::vector<TextLine> lines;
    for (const auto &[top, height] : tops)
        lines.push_back({0, QRectF(0, top, 100, height), {}});
    return lines;
}

/// Everything that the index answers, over heights from above the first line to below the last.
std::vector<std::size_t> answers(const LineIndex &index)
{
    std::vector<std::size_t> result;
    // Steps of 2.5 are exact in a double, so the queries also fall right on the edges of lines.
    // The span covers the highest line of any case, at -20, and the lowest bottom, 90 + 20 = 110.
    for (double top = -30; top < 130; top += 2.5) {
        result.push_back(index.countWithin(top));
        result.push_back(index.firstReachingBelow(top));
        // A height of zero asks about a single level rather than a band.
        for (const double height : {0.0, 4.0, 25.0}) {
            const auto [first, last] = index.within(top, top + height);
            result.push_back(first);
            result.push_back(last);
        }
    }
    return result;
}

TEST(LineIndex, AnUpdateAfterAnEditAnswersAsARebuildDoes)
{
    constexpr double reach = 3;
    // Lines that overlap, as a negative line spacing makes them, and one much taller than its neighbours.
    const std::vector<TextLine> before =
        linesOf({{0, 10}, {8, 10}, {16, 40}, {24, 10}, {32, 10}, {40, 10}, {60, 10}, {70, 10}, {80, 10}});
    const struct
    {
        const char *edit;
        std::size_t first, removed;
        std::vector<TextLine> added;
        // Applies only to the lines after the removed ones; the added lines already stand at their
        // final tops. Where the line at 24 grows from 10 to 15, the one at 32 moves to 37.
        double shift;
    } cases[] = {
        {"a line changed in place", 4, 1, linesOf({{32, 8}}), 0},
        {"the tall line made short", 2, 1, linesOf({{16, 10}}), 0},
        {"a short line made taller than those below it", 5, 1, linesOf({{40, 45}}), 0},
        {"a line that grows, moving those below", 3, 1, linesOf({{24, 15}}), 5},
        {"lines added", 1, 1, linesOf({{8, 10}, {18, 10}, {28, 10}}), 20},
        {"lines removed", 3, 3, linesOf({{24, 6}}), -24},
        {"the first line reaching above the rest", 0, 1, linesOf({{-20, 30}}), 0},
        {"a line reaching above those before it", 6, 1, linesOf({{-10, 80}}), 0},
        {"the last line", 8, 1, linesOf({{80, 2.5}, {82.5, 10}}), 0},
        {"a line removed whole", 4, 1, {}, -7.5},
    };
    for (const auto &[edit, first, removed, added, shift] : cases) {
        SCOPED_TRACE(edit);
        std::vector<TextLine> after(before.begin(), before.begin() + std::ptrdiff_t(first));
        after.insert(after.end(), added.begin(), added.end());
        // Counted in the old lines, so it steps over the removed ones whatever number was added.
        for (auto line = before.begin() + std::ptrdiff_t(first + removed); line != before.end(); ++line)
            after.push_back({0, line->rect.translated(0, shift), {}});

        LineIndex updated;
        updated.rebuild(before, reach);
        // The index still describes the old lines here, while the list passed in is the new one,
        // so the counts and the shift have to tell how the two correspond.
        updated.update(after, reach, first, removed, added.size(), shift);
        LineIndex rebuilt;
        rebuilt.rebuild(after, reach);
        EXPECT_EQ(answers(updated), answers(rebuilt));
    }
}

} // namespace
} // namespace qz
