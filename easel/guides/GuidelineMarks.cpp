#include <easel/guides/GuidelineMarks.h>
#include <easel/guides/QZAlignmentArrow.h>
#include <outside/sundry/Geometry.h>
#include <platform/Rect.h>

#include <algorithm>
#include <iterator>
#include <tuple>
#include <utility>
#include <vector>

namespace qz {
namespace {

using Type = EaselGuidelineType;

/// With more areas than this, fewer and larger ones are cheaper to redraw than each on its own.
constexpr qsizetype mostSeparateAreas = 32;
/// How much more than the marks themselves a merged area may cover.
constexpr double mostWaste = 4;

/// Counts a level or upright line as one point thick.
double weightOf(const QRectF &rect)
{
    return (rect.width() + 1) * (rect.height() + 1);
}

/// Merges the areas of the marks along each row and each column, as far as that covers little else. Marks run along
/// rows and columns of elements, and a box around all of them would often cover the whole canvas.
QList<QRectF> coalesced(const QList<QRectF> &areas)
{
    if (areas.size() <= mostSeparateAreas)
        return areas;
    QList<QRectF> wide, tall;
    for (const QRectF &area : areas)
        (area.width() >= area.height() ? wide : tall).append(area);
    std::ranges::sort(wide, {}, [](const QRectF &r) { return std::tuple(r.top(), r.bottom(), r.left()); });
    std::ranges::sort(tall, {}, [](const QRectF &r) { return std::tuple(r.left(), r.right(), r.top()); });

    QList<QRectF> merged;
    for (const QList<QRectF> *group : {&wide, &tall}) {
        std::optional<QRectF> current;
        double covered = 0;
        for (const QRectF &area : *group) {
            if (current) {
                const QRectF both = united(*current, area);
                if (weightOf(both) <= mostWaste * (covered + weightOf(area))) {
                    current = both;
                    covered += weightOf(area);
                    continue;
                }
                merged.append(*current);
            }
            current = area;
            covered = weightOf(area);
        }
        if (current)
            merged.append(*current);
    }
    return merged.size() > mostSeparateAreas ? QList{*unionOf(merged)} : merged;
}

QLineF lineAcross(bool isHorizontal, double location, const QRectF &span)
{
    return isHorizontal ? QLineF(span.left(), location, span.right(), location)
                        : QLineF(location, span.top(), location, span.bottom());
}

// Objects rather than functions, so that sorting calls them inline.
constexpr auto lineKey = [](const QLineF &line) { return std::tuple(line.x1(), line.y1(), line.x2(), line.y2()); };
constexpr auto rectKey = [](const QRectF &rect) { return std::tuple(rect.x(), rect.y(), rect.width(), rect.height()); };

void removeRepeats(QList<QLineF> &lines)
{
    lines.removeIf([](const QLineF &line) { return !isFinite(line.p1()) || !isFinite(line.p2()); });
    std::ranges::sort(lines, {}, lineKey);
    lines.erase(std::ranges::unique(lines, {}, lineKey).begin(), lines.end());
}

/// A line as the direction that it runs in, where it lies across that direction, and where it starts and ends along it.
struct Stretch
{
    /// Level, upright, or neither: a slanted line or a point, which pairs with no other.
    enum Direction { level, upright, other };

    Stretch(const QLineF &line)
        : line(line)
        , direction(line.y1() == line.y2() && line.x1() != line.x2()   ? level
                    : line.x1() == line.x2() && line.y1() != line.y2() ? upright
                                                                       : other)
    {
        // By value: the two-argument std::minmax would keep references to the temporaries that x1() and the others
        // return.
        const auto [low, high] =
            direction == level ? std::minmax({line.x1(), line.x2()}) : std::minmax({line.y1(), line.y2()});
        start = low;
        end = high;
    }

    bool isAlone() const { return direction == other; }
    std::pair<int, double> place() const { return {direction, direction == level ? line.y1() : line.x1()}; }
    std::tuple<int, double, double> order() const { return {direction, place().second, start}; }
    QRectF whole() const { return spanning(line.p1(), line.p2()); }
    QPointF pointAt(double along) const
    {
        return direction == level ? QPointF(along, line.y1()) : QPointF(line.x1(), along);
    }

    QLineF line;
    Direction direction;
    double start = 0;
    double end = 0;
};

/// Across the gap, in the middle of what the two rectangles have in common.
std::optional<QLineF> spacingShaft(const Type &type, const QRectF &selection)
{
    const QRectF a = type.leading.value_or(selection);
    const QRectF b = type.trailing.value_or(selection);
    if (type.kind == Type::equalHorizontalSpacing) {
        const auto common = intersection({0, a.y(), 1, a.height()}, {0, b.y(), 1, b.height()});
        return common ? std::optional(QLineF(a.right(), common->center().y(), b.left(), common->center().y()))
                      : std::nullopt;
    }
    const auto common = intersection({a.x(), 0, a.width(), 1}, {b.x(), 0, b.width(), 1});
    return common ? std::optional(QLineF(common->center().x(), a.bottom(), common->center().x(), b.top()))
                  : std::nullopt;
}

/// Above the element for its width, left of it for its height.
std::optional<QLineF> sizeShaft(const EaselGuideline &guideline, const GuidelineMarks::Context &context)
{
    const std::optional<QRectF> bounds = context.boundsOfElement(guideline.elementUUID);
    if (!bounds)
        return std::nullopt;
    const bool isWidth = guideline.type.kind == Type::equalWidth;
    const double offset = EaselGuidelineEqualLineOffset / context.magnification;
    return lineAcross(isWidth, (isWidth ? bounds->top() : bounds->left()) - offset, *bounds);
}

} // namespace

QLineF lineAcross(const EaselRulerGuideline &guideline, const QRectF &span)
{
    return lineAcross(guideline.orientation() == QZRulerGuidelineOrientation::horizontal, guideline.location(), span);
}

GuidelineMarks::GuidelineMarks(const EaselGuidelineList &guidelines, const Context &context)
{
    QList<QLineF> shafts;
    for (const EaselGuideline &guideline : guidelines) {
        const Type &type = guideline.type;
        const auto line = [&] {
            return lineAcross(type.isHorizontalLine(), guideline.location,
                              united(guideline.elementRect, context.selection));
        };
        if (type.isSize() || type.isSpacing()) {
            if (const auto shaft =
                    type.isSize() ? sizeShaft(guideline, context) : spacingShaft(type, context.selection))
                shafts.append(*shaft);
        } else if (type.kind == Type::horizontal || type.kind == Type::vertical) {
            dynamic.append(line());
        } else if (type.kind == Type::fixedRulerHorizontal || type.kind == Type::fixedRulerVertical) {
            if (!context.fixedGuidelinesAreShown)
                fixed.append(line());
        }
    }
    for (QList<QLineF> *lines : {&fixed, &dynamic, &shafts})
        removeRepeats(*lines);

    lines = dynamic;
    for (const QLineF &shaft : std::as_const(shafts)) {
        arrows.append(
            outset(spanning(shaft.p1(), shaft.p2()), EaselGuidelineEqualLineEndpointWidth / 2 / context.magnification));
        for (const QLineF &segment : QZAlignmentArrow{shaft.p1(), shaft.p2()}.segments(context.magnification))
            dynamic.append(segment);
    }
    removeRepeats(dynamic);
    // Merged once here, for the step that draws them and the one after it that erases them alike.
    arrows = coalesced(arrows);
    std::ranges::sort(arrows, {}, rectKey);
    arrows.erase(std::ranges::unique(arrows, {}, rectKey).begin(), arrows.end());
}

QList<QRectF> changedAreas(const GuidelineMarks &from, const GuidelineMarks &to)
{
    QList<QRectF> areas;
    std::ranges::set_symmetric_difference(from.arrows, to.arrows, std::back_inserter(areas), {}, rectKey, rectKey);
    std::vector<Stretch> gone, come;
    for (const auto &[before, after] : {std::pair(&from.fixed, &to.fixed), std::pair(&from.lines, &to.lines)}) {
        // Both lists are sorted, so the lines that both have are found side by side.
        gone.clear();
        come.clear();
        std::ranges::set_difference(*before, *after, std::back_inserter(gone), {}, lineKey, lineKey);
        std::ranges::set_difference(*after, *before, std::back_inserter(come), {}, lineKey, lineKey);
        // A line that only changes its length pairs with one of the other side at the same height or place, found in
        // both sorted by where they lie. Any pairing holds what the two sets of strokes differ in, since each stroke's
        // ends bound what it adds.
        std::ranges::sort(gone, {}, &Stretch::order);
        std::ranges::sort(come, {}, &Stretch::order);
        auto is = come.cbegin();
        for (auto was = gone.cbegin(); was != gone.cend();) {
            if (is == come.cend() || was->isAlone() || was->place() < is->place()) {
                areas.append(was->whole());
                ++was;
            } else if (is->isAlone() || is->place() < was->place()) {
                areas.append(is->whole());
                ++is;
            } else {
                for (const auto &[low, high] : {std::minmax(was->start, is->start), std::minmax(was->end, is->end)})
                    areas.append(spanning(was->pointAt(low), was->pointAt(high)));
                ++was;
                ++is;
            }
        }
        for (; is != come.cend(); ++is)
            areas.append(is->whole());
    }
    return coalesced(areas);
}

} // namespace qz
