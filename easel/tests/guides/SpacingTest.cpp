#include <easel/guides/GuidelineMatching.h>
#include <testing/Testing.h>

#include <gtest/gtest.h>

#include <algorithm>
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

EaselGuidelineType gap(std::optional<QRectF> leading, std::optional<QRectF> trailing)
{
    return {EaselGuidelineType::equalHorizontalSpacing, leading, trailing};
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
    EXPECT_FALSE(linked(column(-20, 0), column(20, 30)));
    EXPECT_TRUE(linked(column(20, 30), column(-20, 0)));
}

TEST(EqualSpacing, RepeatsTheGapOfARow)
{
    const QRectF a = column(0, 100), b = column(150, 250);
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
    const auto moved = matchRelationalSpacing(rect, horizontal, Direction::All, {{a}, {b}}, 10);
    EXPECT_EQ(moved.offset, 10);
    EXPECT_EQ(typesOf(moved), (Types{gap(a, {}), gap({}, b)}));
    EXPECT_EQ(matchRelationalSpacing(rect, horizontal, Direction::Trailing, {{a}, {b}}, 20).offset, 20);
}

TEST(EqualSpacing, TheDraggedElementJoinsRowsButOffersNoGap)
{
    const QRectF a = column(0, 100, 0, 20), b = column(300, 400, 30, 50), rect = column(148, 248);
    EXPECT_TRUE(matchRelationalSpacing(rect, horizontal, Direction::All, {{a}, {b}}, 6).guidelines.isEmpty());
    EXPECT_EQ(matchRelationalSpacing(rect, horizontal, Direction::All, {{a}, {b}, {column(146, 246), true}}, 6).offset,
              2);

    // One quick step has carried a thin element clear of where it was.
    const Elements thin{{column(0, 100)}, {column(120, 122), true}};
    EXPECT_TRUE(matchRelationalSpacing(column(143, 145), horizontal, Direction::All, thin, 6).guidelines.isEmpty());
}

/// Forms every pair of gaps, which is too slow for a drag but plainly right.
GuidelineMatch matchExhaustively(const QRectF &rect, QZMatchingDirections direction, Elements elements, double distance)
{
    elements.insert(elements.begin(), {rect});
    const SpacingGraph graph(elements, horizontal);
    const auto isDirect = [](const Gap &gap) { return gap.leadingElement == 0 || gap.trailingElement == 0; };
    const auto reachesOtherGaps = [&](int element) {
        return !std::ranges::all_of(graph.leadingRelationships(element), isDirect)
               || !std::ranges::all_of(graph.trailingRelationships(element), isDirect);
    };
    std::vector<Gap> direct[2], others[2];
    for (const int side : {0, 1}) {
        for (const Gap &gap : side == 0 ? graph.leadingRelationships(0) : graph.trailingRelationships(0)) {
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
                const double share = direction == Direction::All && isDirect(b) ? 0.5 : 1;
                const double diff = (side == 0 ? b.distance - a.distance : a.distance - b.distance) * share;
                if (direction.testFlag(side == 0 ? Direction::Leading : Direction::Trailing)
                    && std::abs(diff) <= distance && std::abs(diff) < std::abs(match.offset))
                    match.offset = diff;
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
            match.guidelines.append({gap(rectOf(shown.leadingElement), rectOf(shown.trailingElement)), 0, {}, {}});
    }
    return match;
}

TEST(EqualSpacing, AgreesWithAnExhaustiveSearch)
{
    std::mt19937 random(7);
    const auto randomRect = [&] {
        return QRectF(int(random() % 60) * 2 - 20, random() % 30, 1 + random() % 12, 5 + random() % 20);
    };
    int matches = 0;
    for (int round = 0; round < 1500; ++round) {
        Elements elements(random() % 10);
        std::ranges::generate(elements, [&] { return QZMatchingElement{randomRect(), random() % 8 == 0}; });
        const QRectF rect = randomRect();
        const auto direction = QZMatchingDirections::fromInt(1 + random() % 3);

        const GuidelineMatch expected = matchExhaustively(rect, direction, elements, 6);
        const GuidelineMatch actual = matchRelationalSpacing(rect, horizontal, direction, elements, 6);
        ASSERT_EQ(actual.offset, expected.offset) << "round " << round;
        ASSERT_EQ(typesOf(actual), typesOf(expected)) << "round " << round;
        matches += !actual.guidelines.isEmpty();
    }
    EXPECT_GT(matches, 300);
}

} // namespace
} // namespace qz
