/*
 * Finds how far a dragged rectangle or resize handle should shift to meet a nearby guide, and
 * which guidelines to show for it. SnapTargets gathers the lines and spacing frames, for which its
 * options must already be set; the cache then attaches spacing indexes that fit those frames, so
 * it has to run after they are filled in. Moving and resizing only read the targets. Both treat
 * the two axes separately, let line and spacing matches compete by offset, and append the winners'
 * guidelines to one Snap.
 */
#include <easel/canvas/SelectionGeometry.h>
#include <easel/element/EaselElement.h>
#include <easel/guides/GuidelineMatching.h>
#include <easel/guides/Snapping.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace qz {
namespace {

using Orientation = QZMatchingOrientation;
using Type = EaselGuidelineType;

GuidelineMatch matchSpacing(const QRectF &rect, Orientation orientation, QZMatchingDirections direction,
                            const SnapTargets &targets, double distance)
{
    if (!targets.options.spacing)
        return {};
    // Orientation doubles as the array position: horizontal is 0, vertical is 1. An empty slot
    // falls through to the slower search, which starts from the plain list of elements.
    if (const auto &index = targets.spacingIndexes[size_t(orientation)])
        return matchRelationalSpacing(rect, index, direction, targets.spacingElements, distance);
    return matchRelationalSpacing(rect, orientation, direction, targets.spacingElements, distance);
}

/// Appends the axis's guidelines to `shown` and returns its shift.
double snapMoveAxis(const QRectF &rect, Orientation axis, const SnapTargets &targets, double distance,
                    EaselGuidelineList &shown)
{
    GuidelineMatch line;
    for (const EaselGuideline &own : guidelinesForRect(rect, targets.options)) {
        // Vertical lines settle x, so they count for the horizontal axis; the others settle y. The
        // same `line` goes into each call, so the calls compete for one result.
        if (own.type.isVerticalLine() == (axis == Orientation::horizontal))
            matchGuideline(own, targets.candidates, distance, line, targets.candidateIndex.get());
    }

    // A gap further away than the line cannot win, and the search is the cheaper for knowing it.
    const double reach = std::min(distance, std::abs(line.offset));
    const GuidelineMatch spacing = matchSpacing(rect, axis, QZMatchingDirection::All, targets, reach);
    // The comparison is strict, which gives the line a tie. With a line at 4 and a gap at -2.5 the
    // shift is -2.5; with a gap at -4 it stays 4.
    const double offset = std::abs(spacing.offset) < std::abs(line.offset) ? spacing.offset : line.offset;
    if (offset == GuidelineMatch::noOffset || std::abs(offset) > distance)
        return 0;
    // Signed offsets are compared, so both sets are shown only if the one shift satisfies both. A
    // line at 4 and a gap at -4 are equally near, but only the line's guidelines appear.
    for (const GuidelineMatch *match : {&std::as_const(line), &spacing}) {
        if (match->offset == offset)
            shown += match->guidelines;
    }
    return offset;
}

// Matches only what the handle changes on this axis: the moving edge, the centre, the size and the
// gap on the moving side. Returns the travel of the handle, which can differ from the offset of
// the match, or 0 if nothing is near enough.
double snapResizeAxis(const QUuid &element, const QRectF &rect, Orientation axis, bool movesLeadingEdge,
                      const SnapTargets &targets, double distance, EaselGuidelineList &shown)
{
    const bool alongX = axis == Orientation::horizontal;
    const auto match = [&](Type::Kind kind, QPointF through, double within) {
        GuidelineMatch best;
        matchGuideline({kind, alongX ? through.x() : through.y(), rect, element}, targets.candidates, within, best,
                       targets.candidateIndex.get());
        return best;
    };
    const Type::Kind lineKind = alongX ? Type::vertical : Type::horizontal;

    // Converts an offset into handle travel. With the opposite edge fixed, moving the centre by 3
    // takes 6 of the handle, hence the factor 2 and the halved search distance. Growing by 5 from
    // the leading edge means moving that edge by -5, hence the factor -1.
    struct Rival
    {
        GuidelineMatch match;
        double handleTravel; ///< Per point of the match's offset.

        double shift() const { return match.offset * handleTravel; }
    };
    // In order of precedence. The centre competes with its own offset, though the handle has to travel twice as far.
    const std::array<Rival, 4> rivals{{
        {match(lineKind, movesLeadingEdge ? rect.topLeft() : rect.bottomRight(), distance), 1},
        {match(lineKind, rect.center(), distance / 2), 2},
        {targets.options.sizing ? match(alongX ? Type::equalWidth : Type::equalHeight, {}, distance) : GuidelineMatch(),
         movesLeadingEdge ? -1.0 : 1.0},
        {matchSpacing(rect, axis, movesLeadingEdge ? QZMatchingDirection::Leading : QZMatchingDirection::Trailing,
                      targets, distance),
         1},
    }};
    const Rival &spacing = rivals.back();

    // Of equal offsets the first in the array wins, so the order of `rivals` matters.
    const auto winner = std::ranges::min_element(rivals, {}, [](const Rival &r) { return std::abs(r.match.offset); });
    if (winner->match.guidelines.isEmpty() || std::abs(winner->match.offset) > distance)
        return 0;
    shown += winner->match.guidelines;
    // Starts after the winner and wraps round: from place 1 it visits 2, 3 and 0. Shifts are
    // compared, not offsets: a centre offset of 2 and an edge offset of 4 both move the handle by
    // 4, so both are shown. A winning gap is shown alone.
    for (size_t step = 1; step < rivals.size() && &*winner != &spacing; ++step) {
        const Rival &rival = rivals[(winner - rivals.begin() + step) % rivals.size()];
        if (std::abs(rival.shift() - winner->shift()) < guidelineTieTolerance)
            shown += rival.match.guidelines;
    }
    return winner->shift();
}

} // namespace

void SnapTargets::addElements(const EaselElementList &elements, const QSet<QUuid> &dragged)
{
    constexpr qsizetype mostGuidelinesPerElement = 8;
    candidates.reserve(candidates.size() + elements.size() * mostGuidelinesPerElement);
    for (const auto &element : elements) {
        const bool isDragged = dragged.contains(element->uuid());
        if (!isDragged)
            appendElementGuidelines(candidates, *element, options);
        // Dragged elements stay in this list, marked, so that the others keep their places in it
        // from step to step.
        if (options.spacing)
            spacingElements.push_back({element->drawingBoundsNoShadow(true), isDragged, {}, element->uuid()});
    }
}

void SpacingIndexCache::attach(SnapTargets &targets)
{
    if (!targets.options.spacing)
        return;
    // The two indexes are built together from the same elements, so checking the first answers for
    // both.
    if (!m_indexes.front() || !m_indexes.front()->describes(targets.spacingElements)) {
        // The offset of 1 puts the element at place 0 at position 1, which leaves position 0 of a
        // graph free for a rectangle that is not in the list.
        for (const Orientation orientation : {Orientation::horizontal, Orientation::vertical})
            m_indexes[size_t(orientation)] = std::make_shared<SpacingIndex>(targets.spacingElements, orientation, 1);
    }
    targets.spacingIndexes = m_indexes;
}

Snap snapMove(const QRectF &rect, const SnapTargets &targets, double distance)
{
    Snap snap;
    snap.delta.setY(snapMoveAxis(rect, Orientation::vertical, targets, distance, snap.guidelines));
    snap.delta.setX(snapMoveAxis(rect, Orientation::horizontal, targets, distance, snap.guidelines));
    return snap;
}

Snap snapResize(const QUuid &element, const QRectF &proposed, double angle, const QZElementHandle &handle,
                const SnapTargets &targets, double distance)
{
    // Guides lie on screen axes, so the turned element is matched by its upright bounding box, and
    // the handle is turned with it to tell which side of that box moves.
    const QRectF rect = transformForBounds(proposed, angle).mapRect(proposed);
    const QZElementHandle turned = handle.rotatedHandleByDegrees(angle);

    const auto isOwn = [&](const EaselGuideline &guideline) { return guideline.elementUUID == element; };
    const auto isOwnFrame = [&](const QZMatchingElement &frame) {
        // Without the null check, a null `element` would claim every frame that has no identifier.
        return !frame.isDragged && !element.isNull() && frame.uuid == element;
    };
    // The targets are copied only if the element's own guides or frame are among them; otherwise
    // the caller's are used as they are.
    std::optional<SnapTargets> others;
    if (std::ranges::any_of(targets.candidates, isOwn)) {
        others = targets;
        others->candidates.removeIf(isOwn);
        // The index was made for the list before the removal.
        others->candidateIndex = {};
    }
    if (targets.options.spacing && std::ranges::any_of(targets.spacingElements, isOwnFrame)) {
        if (!others)
            others = targets;
        // Marked as dragged, it stands for no gap; the indexes, made of it, no longer apply.
        for (QZMatchingElement &frame : others->spacingElements)
            frame.isDragged = frame.isDragged || isOwnFrame(frame);
        others->spacingIndexes = {};
    }

    Snap snap;
    const auto snapAxis = [&](Orientation axis, bool movesLeadingEdge) {
        return snapResizeAxis(element, rect, axis, movesLeadingEdge, others ? *others : targets, distance,
                              snap.guidelines);
    };
    if (turned.verticalHandle())
        snap.delta.setX(snapAxis(Orientation::horizontal, turned.leftSideHandle()));
    if (turned.horizontalHandle())
        snap.delta.setY(snapAxis(Orientation::vertical, turned.topSideHandle()));
    return snap;
}

} // namespace qz
