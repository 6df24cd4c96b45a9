/*
 * Turns rectangles, elements and ruler guidelines into flat lists of guidelines that a drag can be
 * matched against, and picks the ruler guidelines closest to a point. Rectangles and elements go
 * through one helper, so the same options yield the same kinds of line for both; elements can add
 * their sizes. No state is kept between calls.
 */
#include <easel/element/EaselElement.h>
#include <easel/guides/GuidelineSources.h>

#include <cmath>

namespace qz {
namespace {

using Type = EaselGuidelineType;

void appendLines(EaselGuidelineList &list, const QRectF &source, const QUuid &identity, const GuideOptions &options)
{
    // A rectangle of negative size would swap its edges: x 10 with width -4 gives left 6 and right
    // 10 here. The guideline still carries `source` as it came.
    const QRectF rect = source.normalized();
    const auto append = [&](Type::Kind kind, double location) { list.append({kind, location, source, identity}); };
    if (options.edges) {
        append(Type::horizontal, rect.top());
        append(Type::horizontal, rect.bottom());
        append(Type::vertical, rect.left());
        append(Type::vertical, rect.right());
    }
    if (options.centers) {
        append(Type::horizontal, rect.center().y());
        append(Type::vertical, rect.center().x());
    }
}

} // namespace

EaselGuidelineList guidelinesForRect(const QRectF &rect, const GuideOptions &options)
{
    EaselGuidelineList list;
    // The edges and the centre lines: a drag makes them at every step.
    list.reserve(6);
    appendLines(list, rect, {}, options);
    // Replaces the null identity passed above, since these lines belong to no element.
    for (EaselGuideline &guideline : list)
        guideline.elementUUID = anonymousGuidelineIdentity();
    return list;
}

void appendElementGuidelines(EaselGuidelineList &list, const EaselElement &element, const GuideOptions &options)
{
    const QRectF rect = element.alignmentBounds();
    const QUuid identity = element.uuid();
    appendLines(list, rect, identity, options);
    if (options.sizing) {
        // The location of a size stays 0 because matching reads the height or width from the
        // rectangle instead.
        list.append({Type::equalHeight, 0, rect, identity});
        list.append({Type::equalWidth, 0, rect, identity});
    }
}

EaselGuidelineList staticGuidelines(const EaselRulerGuidelineList &fixed, const EaselRulerGuidelineList &ruler,
                                    const QRectF &span)
{
    EaselGuidelineList list;
    const auto append = [&](const EaselRulerGuidelineList &guidelines, Type::Kind horizontal, Type::Kind vertical) {
        for (const EaselRulerGuidelinePtr &guideline : guidelines) {
            const bool isVertical = guideline->orientation() == QZRulerGuidelineOrientation::vertical;
            list.append(
                {isVertical ? vertical : horizontal, guideline->location(), span, anonymousGuidelineIdentity()});
        }
    };
    // Matches at one location are listed in list order, so fixed guidelines come before ruler
    // ones.
    append(fixed, Type::fixedRulerHorizontal, Type::fixedRulerVertical);
    append(ruler, Type::rulerHorizontal, Type::rulerVertical);
    return list;
}

EaselRulerGuidelinePair rulerGuidelinesNear(const EaselRulerGuidelineList &guidelines, QPointF point, double tolerance)
{
    const auto nearest = [&](QZRulerGuidelineOrientation orientation, double coordinate) {
        EaselRulerGuidelinePtr found;
        double best = tolerance;
        for (const EaselRulerGuidelinePtr &guideline : guidelines) {
            const double distance = std::abs(guideline->location() - coordinate);
            // The comparison is strict: a guideline exactly `tolerance` away is not found, and of
            // two equally near, such as 97 and 103 around 100, the earlier in the list wins.
            if (guideline->orientation() == orientation && distance < best) {
                found = guideline;
                best = distance;
            }
        }
        return found;
    };
    // A horizontal guideline is placed by its y, a vertical one by its x.
    return {nearest(QZRulerGuidelineOrientation::horizontal, point.y()),
            nearest(QZRulerGuidelineOrientation::vertical, point.x())};
}

} // namespace qz
