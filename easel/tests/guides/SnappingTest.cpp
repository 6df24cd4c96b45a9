/*
 * Checks how guidelines are matched, turned into a snap and finally drawn. matchGuideline compares
 * one guideline of the moving element with the candidates and updates a running best match;
 * snapMove and snapResize return the resulting shift together with the guidelines to show.
 * GuidelineMarks turns such guidelines into lines and arrows, and changedAreas compares two sets
 * of marks to find what needs redrawing. GuidelineIndex and SpacingIndexCache are shortcuts for
 * the search, so their tests run random input with and without them and demand equal results.
 */
#include <easel/guides/GuidelineMarks.h>
#include <easel/guides/GuidelineMatching.h>
#include <easel/guides/Snapping.h>
#include <testing/Testing.h>

#include <QUuid>

#include <random>
#include <tuple>

namespace qz {
namespace {

using Type = EaselGuidelineType;
using Kinds = QList<Type::Kind>;
using Handle = QZElementHandle;

// Each call gives the guideline an identity of its own, so two calls with the same arguments
// compare unequal. Tests that expect a certain guideline back must reuse the same object, or
// compare kinds only.
EaselGuideline line(Type::Kind kind, double location, QRectF source = {})
{
    return {kind, location, source, anonymousGuidelineIdentity()};
}

// A size guideline carries its size in the source rectangle; its location stays 0.
EaselGuideline width(double width)
{
    return line(Type::equalWidth, 0, {0, 0, width, 10});
}

Kinds kindsOf(const EaselGuidelineList &guidelines)
{
    Kinds kinds;
    for (const EaselGuideline &guideline : guidelines)
        kinds.append(guideline.type.kind);
    return kinds;
}

// A copy keeps the identity and so starts out equal; a location that differs by 0.00001 is enough
// to break that. The two rectangles of a spacing type are not interchangeable: the same one in the
// other place makes another type.
TEST(Guideline, EqualityIsExact)
{
    const EaselGuideline guideline = line(Type::horizontal, 10);
    EaselGuideline shifted = guideline;
    EXPECT_EQ(shifted, guideline);
    shifted.location += 0.00001;
    EXPECT_NE(shifted, guideline);
    EXPECT_NE(line(Type::horizontal, 10), guideline);

    const QRectF rect(1, 2, 3, 4);
    EXPECT_EQ(Type(Type::equalVerticalSpacing, {}, rect), Type(Type::equalVerticalSpacing, {}, rect));
    EXPECT_NE(Type(Type::equalVerticalSpacing, {}, rect), Type(Type::equalVerticalSpacing, rect, {}));
}

TEST(GuidelineMatching, TakesTheLowestInReachAndKeepsTheSmallestShift)
{
    const EaselGuidelineList candidates{
        line(Type::rulerHorizontal, 101), line(Type::horizontal, 96),  line(Type::vertical, 95),
        line(Type::horizontal, 204),      line(Type::horizontal, 405), line(Type::fixedRulerHorizontal, 301),
        line(Type::horizontal, 301),
    };
    // Carried through all the calls below, so each expectation depends on the ones before it.
    GuidelineMatch best;
    const auto expectAfter = [&](double location, double offset, const EaselGuidelineList &shown) {
        matchGuideline(line(Type::horizontal, location), candidates, 6, best);
        EXPECT_EQ(best.offset, offset) << location;
        EXPECT_EQ(best.guidelines, shown) << location;
    };
    // 96 is 6.001 away, just out of reach; the vertical line at 95 is nearer but runs the other
    // way. From 90 the distance is exactly 6, which still counts.
    expectAfter(89.999, GuidelineMatch::noOffset, {});
    expectAfter(90, 6, {candidates[1]});
    // Both 96 and 101 are in reach, and the lower one is taken although 101 is nearer. Its shift
    // of -4 is smaller than the 6 found before and replaces it.
    expectAfter(100, -4, {candidates[1]});
    // 204 asks for +4, as large as the -4 already held: the offset keeps its sign, and the new
    // line is shown beside the old one.
    expectAfter(200, -4, {candidates[1], candidates[3]});
    // Two lines share the location 301, so both are shown. The last call finds only 405, whose
    // shift of 5 is larger than 1 and changes nothing.
    expectAfter(300, 1, {candidates[5], candidates[6]});
    expectAfter(400, 1, {candidates[5], candidates[6]});
}

TEST(GuidelineMatching, AnIndexOfTheElementsGuidelinesGivesWhatAWalkThroughThemGives)
{
    // The fixed seed repeats the same cases in every run, so a failing round can be found again by
    // its number.
    std::mt19937 random(11);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    // Values on a coarse grid, so that many tie, lie just apart or just within reach; now and then one of no number.
    const auto someValue = [&] {
        const double value = pick(40) * 1.5 + std::array{0.0, 0.00005, -0.00005, 0.0002, 1e-12}[size_t(pick(5))];
        return pick(50) ? value : std::nan("");
    };
    const Type::Kind kinds[] = {Type::horizontal,           Type::vertical,           Type::equalHeight,
                                Type::equalWidth,           Type::rulerHorizontal,    Type::rulerVertical,
                                Type::fixedRulerHorizontal, Type::fixedRulerVertical, Type::equalHorizontalSpacing};
    const auto someGuideline = [&] {
        const Type::Kind kind = kinds[pick(std::size(kinds))];
        const double value = someValue();
        if (kind == Type::equalWidth || kind == Type::equalHeight)
            return line(kind, 0, {0, 0, kind == Type::equalWidth ? value : 10, kind == Type::equalHeight ? value : 10});
        return line(kind, value);
    };
    for (int round = 0; round < 400; ++round) {
        EaselGuidelineList before, indexed, after;
        for (EaselGuidelineList *part : {&before, &indexed, &after}) {
            for (int i = pick(part == &indexed ? 60 : 6); i > 0; --i)
                part->append(someGuideline());
        }
        // Covers only the middle part of the candidates and is told at which position that part
        // starts. Matches among the guidelines before and after it must still be found.
        const GuidelineIndex index(indexed, before.size());
        const EaselGuidelineList candidates = before + indexed + after;
        // Half of the rounds start with a shift already found, so that ties with an earlier result
        // and defeats by it are tried as well.
        GuidelineMatch walked =
            pick(2) ? GuidelineMatch{} : GuidelineMatch{std::array{2.0, -3.0, 6.0}[size_t(pick(3))]};
        GuidelineMatch looked = walked;
        for (int i = 0; i < 6; ++i) {
            const EaselGuideline own = someGuideline();
            const double distance = std::array{6.0, 3.0, 0.0, 1.5}[size_t(pick(4))];
            matchGuideline(own, candidates, distance, walked);
            matchGuideline(own, candidates, distance, looked, &index);
            // Stops at the first difference, since both matches carry over to the next call and
            // later differences would only follow from this one.
            ASSERT_EQ(looked.offset, walked.offset) << round;
            ASSERT_EQ(looked.guidelines, walked.guidelines) << round;
        }
    }
}

TEST(GuidelineMatching, ShowsTheOwnSizeBesideTheMatchedOne)
{
    // The widths 103 and 97 are both 3 away, and the lower one is taken. Its shift of -3 beats the
    // earlier 5, so the width of 105 is dropped, while the height guideline stays because it
    // belongs to the other axis. The element's own width is shown ahead of the one it matches.
    const EaselGuideline own = width(100), narrower = width(97), height = line(Type::equalHeight, 0);
    GuidelineMatch best{5, {height, width(105)}};
    matchGuideline(own, {width(103), narrower}, 6, best);
    EXPECT_EQ(best.offset, -3);
    EXPECT_EQ(best.guidelines, (EaselGuidelineList{height, own, narrower}));
}

TEST(MoveSnap, ACentreLineBeatsAFartherEdge)
{
    // The rectangle gives lines at 100, 125 and 150. The moving top at 103 is 3 away from the
    // first, the centre at 123 only 2 from the second, and the bottom at 143 is 7 from the last
    // and out of reach.
    const SnapTargets targets{{}, guidelinesForRect({200, 100, 100, 50}, {})};
    const Snap snap = snapMove({50, 103, 80, 40}, targets, 6);
    EXPECT_EQ(snap.delta, QPointF(0, 2));
    ASSERT_EQ(snap.guidelines.size(), 1);
    EXPECT_EQ(snap.guidelines[0].location, 125);
}

TEST(MoveSnap, ALineWinsATieWithAGap)
{
    const Kinds gaps(2, Type::equalHorizontalSpacing);
    // The left edge at 196 is 4 short of the line at 200. The two elements lie 38 apart and the
    // second ends at gapOffset + 158, so repeating their gap puts the left edge at gapOffset +
    // 196: the gap asks for a shift of just gapOffset. At 4 both agree and are shown; at -4 they
    // pull apart and the line wins. In the last row the line is switched off, so the longer shift
    // of -5 stands.
    const struct
    {
        double gapOffset;
        GuideOptions options;
        double shift;
        Kinds shown;
    } cases[] = {
        {3, {}, 3, gaps},
        {4, {}, 4, Kinds{Type::vertical} + gaps},
        {-4, {}, 4, {Type::vertical}},
        {3, {.spacing = false}, 4, {Type::vertical}},
        {-5, {.edges = false, .centers = false}, -5, gaps},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(&c - cases);
        const SnapTargets targets{
            c.options, {line(Type::vertical, 200)}, {{{c.gapOffset, 300, 60, 40}}, {{c.gapOffset + 98, 300, 60, 40}}}};
        const Snap snap = snapMove({196, 300, 80, 40}, targets, 6);
        EXPECT_EQ(snap.delta, QPointF(c.shift, 0));
        EXPECT_EQ(kindsOf(snap.guidelines), c.shown);
    }
}

TEST(MoveSnap, AKeptSpacingIndexGivesWhatAFreshSearchGives)
{
    std::mt19937 random(5);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    // Lives through all the rounds, so that it meets elements that changed after it built an
    // index.
    SpacingIndexCache cache;
    SnapTargets targets{{.edges = false, .centers = false}};
    for (int round = 0; round < 300; ++round) {
        // Now and then an element that should stay put has moved after all, and the index must follow it.
        if (targets.spacingElements.empty() || pick(4) == 0) {
            targets.spacingElements.resize(size_t(1 + pick(30)));
            for (QZMatchingElement &element : targets.spacingElements)
                element = {QRectF(pick(50) * 4, pick(50) * 4, 4 + pick(4) * 4, 4 + pick(4) * 4), pick(8) == 0};
        } else {
            targets.spacingElements[size_t(pick(int(targets.spacingElements.size())))].bounds.translate(4, 0);
        }
        // The indexes are attached to a copy, which leaves `targets` without them for the fresh
        // search.
        SnapTargets kept = targets;
        cache.attach(kept);
        // Without both indexes the comparison below could pit the plain search against itself.
        ASSERT_TRUE(kept.spacingIndexes[0] && kept.spacingIndexes[1]);

        const QRectF rect(pick(200) + 0.5, pick(200), 12, 12);
        const Snap fresh = snapMove(rect, targets, 6), fromIndex = snapMove(rect, kept, 6);
        ASSERT_EQ(fromIndex.delta, fresh.delta) << "round " << round;
        ASSERT_EQ(fromIndex.guidelines.size(), fresh.guidelines.size()) << "round " << round;
        for (qsizetype i = 0; i < fresh.guidelines.size(); ++i)
            ASSERT_EQ(fromIndex.guidelines[i].type, fresh.guidelines[i].type) << "round " << round;
    }
}

TEST(ResizeSnap, WeighsEdgeCentreAndSize)
{
    const QRectF proposed(100, 100, 200, 100);
    const auto edge = [](double x) { return line(Type::rulerVertical, x); };
    const auto centre = [](double x) { return line(Type::vertical, x); };
    const struct
    {
        Handle handle;
        EaselGuidelineList candidates;
        QPointF delta;
        Kinds shown;
        double angle = 0;
    } cases[] = {
        {Handle::right, {edge(304)}, {4, 0}, {Type::rulerVertical}},
        {Handle::top, {edge(304)}, {}, {}},
        {Handle::left, {width(203)}, {-3, 0}, {Type::equalWidth, Type::equalWidth}},
        {Handle::right, {centre(202.5)}, {5, 0}, {Type::vertical}},
        {Handle::right, {centre(203.5)}, {}, {}},
        {Handle::right, {edge(303), centre(202)}, {4, 0}, {Type::vertical}},
        {Handle::right, {edge(304), centre(202)}, {4, 0}, {Type::vertical, Type::rulerVertical}},
        {Handle::right, {edge(298), width(202)}, {-2, 0}, {Type::rulerVertical}},
        {Handle::topRight, {line(Type::horizontal, 94), edge(301)}, {1, -6}, {Type::rulerVertical, Type::horizontal}},
        {Handle::right, {line(Type::horizontal, 253), edge(304)}, {0, 3}, {Type::horizontal}, 90},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(&c - cases);
        const Snap snap = snapResize(QUuid::createUuid(), proposed, c.angle, c.handle, {{}, c.candidates}, 6);
        EXPECT_EQ(snap.delta, c.delta);
        EXPECT_EQ(kindsOf(snap.guidelines), c.shown);
    }
}

TEST(ResizeSnap, LeavesOutTheElementsOwnGuides)
{
    const QUuid element = QUuid::createUuid();
    // The element's own centre line and width are nearer, 2 and 1 away, than the ruler line at
    // 305. They would hold the element to its present place if their elementUUID did not rule them
    // out.
    EaselGuideline own = line(Type::vertical, 302, {100, 100, 202, 100});
    own.elementUUID = element;
    EaselGuideline ownWidth = width(201);
    ownWidth.elementUUID = element;
    const EaselGuidelineList candidates{own, ownWidth, line(Type::rulerVertical, 305)};

    const Snap snap = snapResize(element, {100, 100, 200, 100}, 0, Handle::right, {{}, candidates}, 6);
    EXPECT_EQ(snap.delta, QPointF(5, 0));
    EXPECT_EQ(kindsOf(snap.guidelines), Kinds{Type::rulerVertical});

    // Its own frame, listed among those that stay put, is no neighbour whose gap of 50 the far side may copy.
    for (const bool listedAsItself : {false, true}) {
        SCOPED_TRACE(listedAsItself);
        const QUuid listed = listedAsItself ? element : QUuid::createUuid();
        SpacingIndexCache cache;
        SnapTargets targets{{.edges = false, .centers = false},
                            {},
                            {{{0, 0, 100, 100}}, {{200, 0, 100, 100}, false, {}, listed}, {{450, 0, 100, 100}}}};
        cache.attach(targets);
        // The right side at 398 leaves 52 before the element at 450. The gap on the left is 350 -
        // 300 = 50, so a shift of 2 evens them out, provided the frame that ends at 300 belongs to
        // another element.
        const Snap spaced = snapResize(element, {350, 0, 48, 100}, 0, Handle::right, targets, 6);
        EXPECT_EQ(spaced.delta, listedAsItself ? QPointF() : QPointF(2, 0));
        EXPECT_EQ(spaced.guidelines.isEmpty(), listedAsItself);
    }
}

TEST(GuidelineMarks, PlacesLinesAndArrows)
{
    const EaselGuideline sized = width(200);
    // The lookup knows only the element of `sized`, so the width of 30 has no rectangle to be
    // drawn beside and leaves no mark.
    GuidelineMarks::Context context{{150, 20, 100, 50}, 2, false, [&](const QUuid &uuid) {
                                        return uuid == sized.elementUUID ? std::optional(QRectF(10, 40, 200, 100))
                                                                         : std::nullopt;
                                    }};
    const QRectF neighbour(0, 0, 100, 50);
    const EaselGuideline gap{{Type::equalHorizontalSpacing, neighbour}, 0, {}, {}};
    // The repeated gap is drawn once. The vertical gap gives nothing, because the neighbour, 0 to
    // 50, and the moving rectangle, 20 to 70, overlap in height. The ruler line at 150 adds no
    // line either.
    const EaselGuidelineList guidelines{
        gap,
        gap,
        {{Type::equalVerticalSpacing, neighbour}, 0, {}, {}},
        sized,
        width(30),
        line(Type::horizontal, 20, neighbour),
        line(Type::rulerVertical, 150, neighbour),
        line(Type::fixedRulerVertical, 250, {0, -10, 500, 400}),
    };

    const GuidelineMarks marks(guidelines, context);
    EXPECT_EQ(marks.fixed, QList{QLineF(250, -10, 250, 390)});
    EXPECT_EQ(marks.dynamic.size(), 1 + 2 * 7) << "one line and two arrows";
    // The matched line runs from the neighbour's left edge to the far side of the moving
    // rectangle. The gap's arrow lies at y = 35, halfway through the 20 to 50 that the two
    // rectangles share.
    for (const QLineF &expected : {QLineF(0, 20, 250, 20), QLineF(10, 32.5, 210, 32.5), QLineF(100, 35, 150, 35),
                                   QLineF(100, 32, 100, 38), QLineF(150, 35, 148, 37)})
        EXPECT_TRUE(marks.dynamic.contains(expected)) << expected.x1() << ", " << expected.y1();

    context.fixedGuidelinesAreShown = true;
    EXPECT_TRUE(GuidelineMarks(guidelines, context).fixed.isEmpty());
}

TEST(GuidelineMarks, ManyMarksAlongARowAndAColumnRedrawLittleElse)
{
    // Equal gaps all along one row and one column, as on a grid; what lies between them needs no redrawing.
    GuidelineMarks::Context context{{960, 520, 32, 24}, 1, false, [](const QUuid &) { return std::nullopt; }};
    EaselGuidelineList guidelines;
    // Gaps in the row are 16 wide and those in the column 19 high. The column has 25 different
    // gaps, so the last 15 rounds repeat some of them.
    for (int i = 0; i < 40; ++i) {
        const QRectF left(8 + 48 * i, 520, 32, 24), right(56 + 48 * i, 520, 32, 24);
        guidelines.append({{Type::equalHorizontalSpacing, left, right}, 0, {}, {}});
        const QRectF above(960, 10 + 43 * (i % 25), 32, 24), below(960, 53 + 43 * (i % 25), 32, 24);
        guidelines.append({{Type::equalVerticalSpacing, above, below}, 0, {}, {}});
    }
    const GuidelineMarks marks(guidelines, context);
    const QList<QRectF> areas = changedAreas({}, marks);
    ASSERT_FALSE(areas.isEmpty());
    // Each line must lie within a single area. The slack of 0.01 lets areas without width or
    // height, and ends right on a border, count as containing it.
    for (const QLineF &line : marks.dynamic) {
        EXPECT_TRUE(std::ranges::any_of(areas, [&](const QRectF &area) {
            return area.adjusted(-0.01, -0.01, 0.01, 0.01).contains(line.p1())
                   && area.adjusted(-0.01, -0.01, 0.01, 0.01).contains(line.p2());
        }));
    }
    // Areas that overlap are counted twice, which only makes the limit stricter. One box around
    // the whole cross would measure about 1888 x 1051, more than nine times the limit.
    double covered = 0;
    for (const QRectF &area : areas)
        covered += area.width() * area.height();
    EXPECT_LT(covered, 0.1 * 1920 * 1080);
}

TEST(GuidelineMarks, ChangeOnlyWhereTheirLinesDo)
{
    const auto marks = [](QList<QLineF> dynamic, QList<QLineF> fixed = {}) {
        GuidelineMarks made;
        // Put in order of start, then end point, so a case may list its lines in any order.
        std::ranges::sort(dynamic, {}, [](const QLineF &l) { return std::tuple(l.x1(), l.y1(), l.x2(), l.y2()); });
        made.dynamic = made.lines = dynamic;
        made.fixed = fixed;
        return made;
    };
    const auto arrow = [](const QRectF &area) {
        GuidelineMarks made;
        made.arrows = {area};
        return made;
    };
    const QLineF level(100, 50, 900, 50);
    const QLineF upright(300, 20, 300, 700);
    const QLineF diagonal(10, 10, 14, 14);
    struct Case
    {
        const char *what;
        GuidelineMarks from, to;
        QList<QRectF> changed;
    };
    // Only what differs between two level or two upright lines on the same track is redrawn: a
    // line from 20 to 700 that becomes 40 to 690 changes at 20 to 40 and 690 to 700. An end that
    // stays put still yields an empty rectangle, and direction does not matter. A line that leaves
    // its track is redrawn in full at both places, and so is an arrow that changes at all.
    const Case cases[] = {
        {"the same lines", marks({level, upright, diagonal}), marks({level, upright, diagonal}), {}},
        {"a level line that grows at its right end",
         marks({level}),
         marks({QLineF(100, 50, 940, 50)}),
         {QRectF(100, 50, 0, 0), QRectF(900, 50, 40, 0)}},
        {"an upright line that moves along itself",
         marks({upright}),
         marks({QLineF(300, 40, 300, 690)}),
         {QRectF(300, 20, 0, 20), QRectF(300, 690, 0, 10)}},
        {"a level line drawn the other way",
         marks({level}),
         marks({QLineF(900, 50, 100, 50)}),
         {QRectF(100, 50, 0, 0), QRectF(900, 50, 0, 0)}},
        {"a line that moves across itself",
         marks({level}),
         marks({level.translated(0, 1)}),
         {QRectF(100, 50, 800, 0), QRectF(100, 51, 800, 0)}},
        {"a line that appears", marks({}), marks({upright}), {QRectF(300, 20, 0, 680)}},
        {"a line that goes", marks({diagonal}), marks({}), {QRectF(10, 10, 4, 4)}},
        {"an arrow that moves",
         arrow({10, 20, 50, 12}),
         arrow({10, 20, 51, 12}),
         {QRectF(10, 20, 50, 12), QRectF(10, 20, 51, 12)}},
        {"an arrow that stays", arrow({10, 20, 50, 12}), arrow({10, 20, 50, 12}), {}},
        {"a fixed line where a dynamic one was, in another colour",
         marks({level}),
         marks({}, {level}),
         {QRectF(100, 50, 800, 0), QRectF(100, 50, 800, 0)}},
    };
    for (const Case &test : cases) {
        QList<QRectF> changed = changedAreas(test.from, test.to);
        const auto key = [](const QRectF &r) { return std::tuple(r.x(), r.y(), r.width(), r.height()); };
        // Both lists are sorted because the order of the areas is not part of what is checked; how
        // often an area occurs is.
        std::ranges::sort(changed, {}, key);
        QList<QRectF> expected = test.changed;
        std::ranges::sort(expected, {}, key);
        EXPECT_EQ(changed, expected) << test.what;
    }
}

} // namespace
} // namespace qz
