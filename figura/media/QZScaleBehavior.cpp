/*
 * Computes where content lands in a container and supplies the names, icons and wire values of the
 * scaling behaviors. Fit and fill share one helper and differ in which of two ratios they pick;
 * the other two behaviors return the container. Names and icons are looked up by raw value, while
 * the wire conversions use an order of their own.
 */
#include <figura/FiguraBundle.h>
#include <figura/media/FiguraImageName.h>
#include <figura/media/MessageCases.h>
#include <figura/media/QZScaleBehavior.h>
#include <platform/Rect.h>

namespace qz {

namespace {

// The text key and icon name of one behavior. The table below is indexed with the enum's value, so
// its rows must stay in step with the enum.
struct Appearance
{
    const char *key;
    const char *icon;
};

/// By raw value.
constexpr Appearance appearances[] = {
    {"QZ_MEDIA_FILL_SCALE_BEHAVIOR_SCALE_TO_FIT", FiguraImageName::scaleToFit},
    {"QZ_MEDIA_FILL_SCALE_BEHAVIOR_SCALE_TO_FILL", FiguraImageName::scaleToFill},
    {"QZ_MEDIA_FILL_SCALE_BEHAVIOR_CUSTOM_SCALE", FiguraImageName::scaleToCustom},
    {"QZ_MEDIA_FILL_SCALE_BEHAVIOR_STRETCH_TO_FILL", FiguraImageName::stretchToFill},
};

// Differs from the raw values: stretchToFill is third here but has raw value 3, and customScale is
// last but has raw value 2.
constexpr std::array messageOrder{QZScaleBehavior::scaleToFit, QZScaleBehavior::scaleToFill,
                                  QZScaleBehavior::stretchToFill, QZScaleBehavior::customScale};

/// `pick` chooses between the horizontal and the vertical ratio.
QRectF centerAndScale(const QSizeF &size, const QRectF &container, auto pick)
{
    // Turns a negative width or height into a positive one over the same area, so the ratios below
    // do not change sign with the container's direction.
    const QRectF frame = container.normalized();
    const bool hasExtent = size.width() != 0 && size.height() != 0;
    // Content of 200 by 100 in a 100 by 100 container has the ratios 0.5 and 1. The smaller gives
    // 100 by 50, the larger 200 by 100. The extent is tested first because a zero side would be a
    // divisor here.
    const double factor = hasExtent ? pick(frame.width() / size.width(), frame.height() / size.height()) : 0;
    return centeredOn(frame.center(), size * factor);
}

} // namespace

std::optional<QZScaleBehavior> scaleBehaviorFromRawValue(int rawValue)
{
    return caseWithRawValue(allScaleBehaviors, rawValue);
}

QString displayName(QZScaleBehavior behavior)
{
    return figuraBundle().text(appearances[int(behavior)].key);
}

QIcon displayIcon(QZScaleBehavior behavior)
{
    return figuraBundle().icon(QString::fromLatin1(appearances[int(behavior)].icon));
}

QRectF scaledRect(QZScaleBehavior behavior, const QSizeF &size, const QRectF &container)
{
    if (behavior == QZScaleBehavior::scaleToFit)
        return centerAndScaleToFit(size, container);
    if (behavior == QZScaleBehavior::scaleToFill)
        return centerAndScaleToFill(size, container);
    return container;
}

QRectF scaledRect(QZScaleBehavior behavior, const QRectF &rect, const QRectF &container)
{
    return scaledRect(behavior, rect.size(), container);
}

QRectF centerAndScaleToFit(const QSizeF &size, const QRectF &container)
{
    // The smaller ratio keeps content within the container on both axes, leaving a margin on one
    // of them where the proportions differ.
    return centerAndScale(size, container, std::ranges::min);
}

QRectF centerAndScaleToFill(const QSizeF &size, const QRectF &container)
{
    // The larger ratio covers the container on both axes, so content reaches past it on one of
    // them where the proportions differ.
    return centerAndScale(size, container, std::ranges::max);
}

wire::Media_ScaleBehavior protoData(QZScaleBehavior behavior)
{
    return writeCase<wire::Media_ScaleBehavior>(messageOrder, behavior);
}

QZScaleBehavior fromProtoData(wire::Media_ScaleBehavior value)
{
    return readCase(messageOrder, value, "scalebehavior");
}

} // namespace qz
