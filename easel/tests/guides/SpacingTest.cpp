/*
 * Tests how gaps between rectangles are linked and how a rectangle snaps so that its gap equals
 * another one. Small layouts with worked numbers pin down the rules; seeded random layouts are
 * then checked against slow reference versions kept here. walkEveryPair follows gaps by testing
 * pairs, matchExhaustively builds on it to compare gaps with each other, and
 * compareWithExhaustiveSearch runs both matchers on the same layouts. The order in which gaps are
 * visited carries through to the order of guidelines, so the reference code must keep that order
 * too.
 */
#include <easel/guides/GuidelineMatching.h>
#include <testing/Testing.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <random>

namespace qz {
namespace {

using Direction = QZMatchingDirection;
using Elements = std::vector<QZMatchingElement>;
using Gap = QZMatchingRelationship;
using Types = QList<EaselGuidelineType>;
constexpr auto horizontal = QZMatchingOrientation::horizontal;
constexpr auto vertical = QZMatchingOrientation::vertical;

QRectF column(double left, double right, double top = 0, double bottom = 50)
{
    return {QPointF(left, top), QPointF(right, bottom)};
}

// An empty optional stands for the rectangle being matched, as it does for element 0 in rectOf of
// matchExhaustively.
EaselGuidelineType gap(std::optional<QRectF> leading, std::optional<QRectF> trailing,
                       QZMatchingOrientation orientation = horizontal)
{
    return {orientation == horizontal ? EaselGuidelineType::equalHorizontalSpacing
                                      : EaselGuidelineType::equalVerticalSpacing,
            leading, trailing};
}

Types typesOf(const GuidelineMatch &match)
{
    Types types;
    for (const EaselGuideline &guideline : match.guidelines)
        types.append(guideline.type);
    return types;
}

TEST(SpacingGraph, WalksEveryGapOfARowOnce)
{
    const SpacingGraph graph(
        {{column(0, 10), false, "A"}, {column(22, 30), false, "B"}, {column(40.5, 50), false, "C"}}, horizontal);
    const Gap ab{0, 1, 12}, ac{0, 2, 30.5}, bc{1, 2, 10.5};
    // From C the walk takes A first (ac), which has nothing before it, then B (bc), and from B it
    // goes on to A (ab). A is reached twice, but each gap is listed once.
    EXPECT_EQ(graph.leadingRelationships(2), (std::vector{ac, bc, ab}));
    EXPECT_EQ(graph.trailingRelationships(0), (std::vector{ac, ab, bc}));
    EXPECT_EQ(graph.description(ab), "leading:A trailing:B distance: 12.0");
}

TEST(SpacingGraph, LinksOnlyWhatFacesAcrossAGap)
{
    const auto linked = [](QRectF first, QRectF second, QZMatchingOrientation orientation = horizontal) {
        const SpacingGraph graph({{first}, {second}}, orientation);
        return graph.areLinked(0, 1) || graph.areLinked(1, 0);
    };
    EXPECT_TRUE(linked(column(0, 10), column(20, 30)));
    EXPECT_TRUE(linked(column(0, 10), column(20, 30, 25, 25))) << "a level line";
    EXPECT_FALSE(linked(column(0, 10), column(20, 30), vertical));
    EXPECT_FALSE(linked(column(0, 10), column(10, 30)));
    EXPECT_FALSE(linked(column(0, 10), column(20, 30, 50, 90)));
    // A leading element whose far edge is at 0 or below links only if its index is the higher one.
    // The same two rectangles are therefore unlinked here and linked on the next line, where the
    // one ending at 0 has index 1.
    EXPECT_FALSE(linked(column(-20, 0), column(20, 30)));
    EXPECT_TRUE(linked(column(20, 30), column(-20, 0)));
}

/// The walk of one element by testing every pair, as plain as it can be.
std::vector<Gap> walkEveryPair(const Elements &elements, QZMatchingOrientation orientation, int start, bool leading)
{
    const bool alongX = orientation == horizontal;
    const auto along = [&](int i) {
        const QRectF r = elements[i].bounds.normalized();
        return alongX ? std::pair(r.left(), r.right()) : std::pair(r.top(), r.bottom());
    };
    const auto across = [&](int i) {
        const QRectF r = elements[i].bounds.normalized();
        return alongX ? std::pair(r.top(), r.bottom()) : std::pair(r.left(), r.right());
    };
    // The comparisons are strict, so touching edges make no link, and a NaN edge fails whichever
    // comparison it enters. numeric_limits<double>::min() is the smallest positive normal value,
    // not the most negative one, so the last condition asks for a far edge above zero unless first
    // has the higher index.
    const auto leads = [&](int first, int second) {
        return along(first).second < along(second).first && across(first).first < across(second).second
               && across(second).first < across(first).second
               && (along(first).second > std::numeric_limits<double>::min() || first > second);
    };
    const int count = int(elements.size());
    std::vector<Gap> gaps;
    std::vector<bool> expanded(count);
    // Depth first: an element is marked before its neighbours are visited and is expanded at most
    // once, so the recursion ends and no gap is listed twice.
    const auto expand = [&](const auto &self, int from) -> void {
        expanded[from] = true;
        std::vector<int> order;
        // Neighbours are tried from the last index down to from + 1, then from 0 up to from - 1.
        // With five elements and from = 2 that is 4, 3, 0, 1. Results are compared as ordered
        // lists, so this order is part of what is checked.
        for (int other = count - 1; other > from; --other)
            order.push_back(other);
        for (int other = 0; other < from; ++other)
            order.push_back(other);
        for (const int other : order) {
            const int first = leading ? other : from, second = leading ? from : other;
            if (!leads(first, second))
                continue;
            gaps.push_back({first, second, along(second).first - along(first).second});
            if (!expanded[other])
                self(self, other);
        }
    };
    expand(expand, start);
    return gaps;
}

TEST(SpacingGraph, FindsEveryNeighbourThatAPlainSearchFinds)
{
    std::mt19937 random(11);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    // Few distinct values, so that edges meet exactly, rectangles overlap and some are flat; now and then one is huge,
    // lies at or before 0, is not a number or reaches to infinity.
    const auto coordinate = [&] {
        switch (pick(40)) {
        case 0:
            return -1e300;
        case 1:
            return std::numeric_limits<double>::infinity();
        case 2:
            return std::numeric_limits<double>::quiet_NaN();
        default:
            return pick(16) * 8.0 - 16;
        }
    };
    for (int round = 0; round < 400; ++round) {
        Elements elements(1 + pick(40));
        for (QZMatchingElement &element : elements) {
            const QPointF corner(coordinate(), coordinate());
            // A turned element takes part with its bounding box, which may be far wider than most.
            const double reach = pick(10) == 0 ? 400 : pick(3) * 8.0;
            // The dragged flag is drawn although walkEveryPair ignores it, so the graph has to
            // link dragged elements like the others.
            element = {QRectF(corner, QPointF(corner.x() + pick(4) * 8.0, corner.y() + reach)), pick(6) == 0};
        }
        for (const auto orientation : {horizontal, vertical}) {
            const SpacingGraph graph(elements, orientation);
            for (int start = 0; start < int(elements.size()); ++start) {
                ASSERT_EQ(graph.leadingRelationships(start), walkEveryPair(elements, orientation, start, true))
                    << "round " << round << ", element " << start;
                ASSERT_EQ(graph.trailingRelationships(start), walkEveryPair(elements, orientation, start, false))
                    << "round " << round << ", element " << start;
            }
        }
    }
}

TEST(EqualSpacing, RepeatsTheGapOfARow)
{
    const QRectF a = column(0, 100), b = column(150, 250);
    // The gap from a to b is 50 and the one from b to the rectangle is 297 - 250 = 47, so the
    // offset is 3. At 307 below, the gap is 57, and the offset of -7 would exceed the distance of
    // 6.
    const auto match = matchRelationalSpacing(column(297, 397), horizontal, Direction::All, {{a}, {b}}, 6);
    EXPECT_EQ(match.offset, 3);
    EXPECT_EQ(typesOf(match), (Types{gap(b, {}), gap(a, b)}));

    const auto miss = matchRelationalSpacing(column(307, 407), horizontal, Direction::All, {{a}, {b}}, 6);
    EXPECT_EQ(miss.offset, GuidelineMatch::noOffset);
    EXPECT_TRUE(miss.guidelines.isEmpty());
}

TEST(EqualSpacing, CentresAMoveButNotAResize)
{
    const QRectF a = column(0, 100), b = column(300, 400), rect = column(140, 240);
    // The gaps on the two sides are 40 and 60. A move changes both at once, so 10 makes them 50
    // each; moving just the trailing edge has to close the whole difference of 20. Both offsets
    // equal the distance passed in, so the limit is inclusive.
    const auto moved = matchRelationalSpacing(rect, horizontal, Direction::All, {{a}, {b}}, 10);
    EXPECT_EQ(moved.offset, 10);
    EXPECT_EQ(typesOf(moved), (Types{gap(a, {}), gap({}, b)}));
    EXPECT_EQ(matchRelationalSpacing(rect, horizontal, Direction::Trailing, {{a}, {b}}, 20).offset, 20);
}

TEST(EqualSpacing, TheDraggedElementJoinsRowsButOffersNoGap)
{
    const QRectF a = column(0, 100, 0, 20), b = column(300, 400, 30, 50), rect = column(148, 248);
    // a and b share no vertical range, so neither has a gap that does without the rectangle. The
    // dragged element faces both and supplies such gaps, after which the side gaps of 48 and 52
    // centre with an offset of 2.
    EXPECT_TRUE(matchRelationalSpacing(rect, horizontal, Direction::All, {{a}, {b}}, 6).guidelines.isEmpty());
    EXPECT_EQ(matchRelationalSpacing(rect, horizontal, Direction::All, {{a}, {b}, {column(146, 246), true}}, 6).offset,
              2);

    // One quick step has carried a thin element clear of where it was.
    const Elements thin{{column(0, 100)}, {column(120, 122), true}};
    // The gap of 20 before the dragged element and the 21 after it differ by just 1, yet both
    // touch the dragged element and so do not count.
    EXPECT_TRUE(matchRelationalSpacing(column(143, 145), horizontal, Direction::All, thin, 6).guidelines.isEmpty());
}

/// Forms every pair of gaps, which is too slow for a drag but plainly right.
GuidelineMatch matchExhaustively(const QRectF &rect, QZMatchingOrientation orientation, QZMatchingDirections direction,
                                 Elements elements, double distance)
{
    // The rectangle becomes element 0 and the others move up by one, which isDirect and rectOf
    // depend on.
    elements.insert(elements.begin(), {rect});
    const auto view = [&](int element, bool leading) { return walkEveryPair(elements, orientation, element, leading); };
    const auto isDirect = [](const Gap &gap) { return gap.leadingElement == 0 || gap.trailingElement == 0; };
    std::map<int, bool> reaches;
    // Tells whether walks from an element, in either direction, meet a gap that does not touch
    // element 0. Without one, a direct gap to that element is left out below. Answers are cached
    // because each can take two full walks.
    const auto reachesOtherGaps = [&](int element) {
        if (!reaches.contains(element)) {
            reaches[element] = !std::ranges::all_of(view(element, true), isDirect)
                               || !std::ranges::all_of(view(element, false), isDirect);
        }
        return reaches[element];
    };
    // Index 0 is the leading side and 1 the trailing side. Direct gaps change with the rectangle;
    // the others are fixed and serve only as partners.
    std::vector<Gap> direct[2], others[2];
    for (const int side : {0, 1}) {
        for (const Gap &gap : view(0, side == 0)) {
            if (reachesOtherGaps(side == 0 ? gap.leadingElement : gap.trailingElement)
                && !elements[gap.leadingElement].isDragged && !elements[gap.trailingElement].isDragged)
                (isDirect(gap) ? direct : others)[side].push_back(gap);
        }
    }

    GuidelineMatch match;
    std::vector<std::tuple<Gap, Gap, double>> diffs;
    for (const int side : {0, 1}) {
        std::vector<Gap> partners = direct[1 - side];
        partners.insert(partners.end(), others[side].begin(), others[side].end());
        for (const Gap &a : direct[side]) {
            for (const Gap &b : partners) {
                // An offset changes the two direct gaps in opposite senses, so a move needs half
                // their difference. Against a fixed gap, or when one edge is resized, it needs all
                // of it.
                const double share = direction == Direction::All && isDirect(b) ? 0.5 : 1;
                // Positive offsets widen a leading gap and narrow a trailing one. Leading 40
                // against trailing 60 gives (60 - 40) * 0.5 = 10 from either side.
                const double diff = (side == 0 ? b.distance - a.distance : a.distance - b.distance) * share;
                // The strict second comparison keeps the first of several offsets of equal size,
                // so if -3 is found before 3 the result is -3.
                if (direction.testFlag(side == 0 ? Direction::Leading : Direction::Trailing)
                    && std::abs(diff) <= distance && std::abs(diff) < std::abs(match.offset))
                    match.offset = diff;
                // Two opposite direct gaps meet once from each side with the same diff; looking
                // for the pair with its gaps swapped drops the second meeting.
                if (std::ranges::find(diffs, std::tuple(b, a, diff)) == diffs.end())
                    diffs.emplace_back(a, b, diff);
            }
        }
    }
    const auto rectOf = [&](int element) { return element ? std::optional(elements[element].bounds) : std::nullopt; };
    for (const auto &[a, b, diff] : diffs) {
        if (diff != match.offset)
            continue;
        for (const Gap &shown : {a, b})
            match.guidelines.append(
                {gap(rectOf(shown.leadingElement), rectOf(shown.trailingElement), orientation), 0, {}, {}});
    }
    return match;
}

struct SearchCase
{
    Elements elements;
    QRectF rect;
};

/// Runs the cases that `makeCase` draws from `random` through the search and through the exhaustive one, along both
/// axes, and returns how many found a match. Stops at the first round where the two differ.
int compareWithExhaustiveSearch(std::mt19937 &random, int rounds, const std::function<SearchCase()> &makeCase,
                                double distance = 6)
{
    int matches = 0;
    for (int round = 0; round < rounds; ++round) {
        const SearchCase search = makeCase();
        const auto direction = QZMatchingDirections::fromInt(1 + random() % 3);
        for (const auto orientation : {horizontal, vertical}) {
            const GuidelineMatch expected =
                matchExhaustively(search.rect, orientation, direction, search.elements, distance);
            const GuidelineMatch actual =
                matchRelationalSpacing(search.rect, orientation, direction, search.elements, distance);
            EXPECT_EQ(actual.offset, expected.offset) << "round " << round;
            EXPECT_EQ(typesOf(actual), typesOf(expected)) << "round " << round;
            // The EXPECT macros carry on after a mismatch, and ASSERT cannot be used in a function
            // that returns a value, so the failure is looked up here.
            if (testing::Test::HasFailure())
                return matches;
            matches += !actual.guidelines.isEmpty();
        }
    }
    return matches;
}

TEST(EqualSpacing, AgreesWithAnExhaustiveSearch)
{
    std::mt19937 random(7);
    const auto randomRect = [&] {
        // The cast to int comes before the subtraction because random() is unsigned, and 0 - 20
        // would wrap to a huge value.
        return QRectF(int(random() % 60) * 2 - 20, random() % 30, 1 + random() % 12, 5 + random() % 20);
    };
    const int matches = compareWithExhaustiveSearch(random, 1500, [&] {
        Elements elements(random() % 10);
        std::ranges::generate(elements, [&] { return QZMatchingElement{randomRect(), random() % 8 == 0}; });
        const QRectF rect = randomRect();
        return SearchCase{elements, rect};
    });
    EXPECT_GT(matches, 300);
}

/// A tall rectangle faces most of the others directly, so that many gaps of its own, on quarter points and spread
/// widely, are matched against each gap further out.
TEST(EqualSpacing, AgreesWithAnExhaustiveSearchAmongManyDirectGaps)
{
    std::mt19937 random(11);
    const int matches = compareWithExhaustiveSearch(random, 300, [&] {
        Elements elements(12 + random() % 12);
        std::ranges::generate(elements, [&] {
            // Quarters are exact in binary, so equal gaps compare equal. Tops lie in 0 to 79 and
            // heights in 5 to 24, inside the -10 to 110 that the tall rectangle covers, so no
            // element misses it vertically.
            const QRectF bounds((int(random() % 1600) - 800) / 4.0, random() % 80, 1 + random() % 40 / 4.0,
                                5 + random() % 20);
            return QZMatchingElement{bounds, random() % 10 == 0};
        });
        const QRectF rect((int(random() % 200) - 100) / 4.0, -10, 1 + random() % 20 / 4.0, 120);
        return SearchCase{elements, rect};
    });
    EXPECT_GT(matches, 100);
}

/// Rows and columns on whole points with equal pitches, a few cells left out, taller or shifted, so that views chain
/// through many elements and a great many gaps tie: their order decides which guidelines are shown.
TEST(EqualSpacing, AgreesWithAnExhaustiveSearchAmongTiedGaps)
{
    std::mt19937 random(13);
    const int matches = compareWithExhaustiveSearch(random, 150, [&] {
        const int columns = 4 + random() % 5, rows = 3 + random() % 4;
        // Cells are 12 by 10, so regular neighbours are 8, 12 or 16 apart across and 6, 10 or 14
        // down.
        const double pitchX = 20 + random() % 3 * 4, pitchY = 16 + random() % 3 * 4;
        Elements elements;
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                if (random() % 6 == 0)
                    continue;
                QRectF cell(column * pitchX, row * pitchY, 12, 10);
                if (random() % 8 == 0)
                    cell.setHeight(cell.height() + pitchY);
                if (random() % 8 == 0)
                    cell.translate(int(random() % 5) - 2, int(random() % 5) - 2);
                elements.push_back({cell, random() % 12 == 0});
            }
        }
        const QRectF rect(int(random() % (columns * int(pitchX))), int(random() % (rows * int(pitchY))), 12, 10);
        return SearchCase{elements, rect};
    });
    EXPECT_GT(matches, 80);
}

/// Tenths far from the origin do not add up exactly, so that many diffs lie a rounding away from the snap distance on
/// either side of it.
TEST(EqualSpacing, AgreesWithAnExhaustiveSearchAtTheSnapDistance)
{
    std::mt19937 random(17);
    // Offsets are compared with EXPECT_EQ, which allows no rounding difference, so both searches
    // have to arrive at the same double.
    const double origin = 1e5;
    const auto tenths = [&](int most) { return int(random() % most) / 10.0; };
    const int matches = compareWithExhaustiveSearch(
        random, 400,
        [&] {
            Elements elements(6 + random() % 14);
            std::ranges::generate(elements, [&] {
                return QZMatchingElement{
                    QRectF(origin + tenths(600), origin + tenths(200), 0.1 + tenths(40), 0.1 + tenths(80)),
                    random() % 10 == 0};
            });
            const bool tall = random() % 2;
            return SearchCase{elements, QRectF(origin + tenths(600), origin + tenths(200), tall ? tenths(40) : 25,
                                               tall ? 25 : tenths(80))};
        },
        0.3);
    EXPECT_GT(matches, 100);
}

} // namespace
} // namespace qz
