/*
 * Brings a canvas's display options from a settings store into its controller. Missing keys are
 * first written with their defaults, then the values are read, converted and handed to the
 * controller's setters. The converters turn unreadable input into false, 0 or no colour, so a
 * damaged entry does not stop the rest from loading.
 */
#include <easel/canvas/EaselUserDefaults.h>
#include <easel/canvas/EaselViewController.h>

#include <QSettings>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qz::EaselUserDefaults {
namespace {

// Only absent keys are written. A key that holds an unreadable value is left to the converters.
void fillInDefaults(QSettings &store)
{
    const std::pair<const char *, QVariant> defaults[] = {
        {TemplateGuideColor, QColor(Qt::yellow)},
        {TemplateGuideShow, true},
        {LastUserZoomLevel, 1.0},
        {ZoomToFit, true},
        {LastUserScrollPointX, 0.0},
        {LastUserScrollPointY, 0.0},
        {DynamicGuideColor, QColor(Qt::yellow)},
        {DynamicGuideSpacingEnable, true},
        {DynamicGuideSizingEnable, true},
        {DynamicGuideCenterEnable, true},
        {DynamicGuideEdgeEnable, true},
        {RulersAreVisible, true},
        {IsShowingGrid, false},
        {GridColor, CanvasDisplayOptions().gridColor},
        {MajorGridSpacing, 50.0},
        {MinorGridDivsions, 4},
    };
    for (const auto &[key, value] : defaults) {
        if (!store.contains(key))
            store.setValue(key, value);
    }
}

/// 0 for anything but a number within ±`limit`.
double toNumber(const QVariant &value, double limit = std::numeric_limits<double>::max())
{
    const double number = value.toDouble();
    // A comparison with NaN is false and infinity exceeds the limit, so both become 0, as does
    // text that is no number.
    return std::abs(number) <= limit ? number : 0.0;
}

// QVariant::toBool() takes nearly any text for true.
bool toFlag(const QVariant &value)
{
    // "Yes", "TRUE" and "2" count as true; "no", "false" and "0" are no nonzero number and count
    // as false.
    const QString text = value.toString().toLower();
    return text == u"true" || text == u"yes" || toNumber(value) != 0;
}

qint64 toInteger(const QVariant &value)
{
    // Just below the largest qint64, about 9.22e18, because converting a double outside the range
    // is undefined. So 1e300 becomes 9e18, and 4.7 is cut to 4.
    constexpr double limit = 9e18;
    return qint64(std::clamp(toNumber(value), -limit, limit));
}

} // namespace

void load(QSettings &store, EaselViewController &canvas)
{
    fillInDefaults(store);

    const auto flag = [&](const char *key) { return toFlag(store.value(key)); };
    const auto number = [&](const char *key) { return toNumber(store.value(key)); };
    const auto loadColor = [&](const char *key, void (EaselViewController::*setter)(const QColor &)) {
        if (const auto color = store.value(key).value<QColor>(); color.isValid())
            (canvas.*setter)(color);
    };

    loadColor(TemplateGuideColor, &EaselViewController::setFixedGuidelineColor);
    loadColor(DynamicGuideColor, &EaselViewController::setDynamicGuidelineColor);
    // The setters also write to the store the controller holds. When that is this same store, an
    // unreadable flag or number is replaced there by the false or 0 it was read as.
    canvas.setShowRelativeSpacing(flag(DynamicGuideSpacingEnable));
    canvas.setShowRelativeSizing(flag(DynamicGuideSizingEnable));
    canvas.setShowObjectCenterGuides(flag(DynamicGuideCenterEnable));
    canvas.setShowObjectEdgeGuides(flag(DynamicGuideEdgeEnable));
    canvas.setAlwaysShowFixedGuidelines(flag(TemplateGuideShow));
    // A number too large for a float becomes 0 before the cast, and restoreZoom() takes 0 to mean
    // that no zoom is remembered.
    canvas.setLastUserZoomMagnificationFactor(
        float(toNumber(store.value(LastUserZoomLevel), std::numeric_limits<float>::max())));
    canvas.setUserZoomToFit(flag(ZoomToFit));
    canvas.setLastUserScrollLocation({number(LastUserScrollPointX), number(LastUserScrollPointY)});
    canvas.setRulersAreVisible(flag(RulersAreVisible));
    canvas.setIsGridShowing(flag(IsShowingGrid));
    loadColor(GridColor, &EaselViewController::setGridColor);
    canvas.setMajorGridSpacing(number(MajorGridSpacing));
    canvas.setMinorGridDivisions(toInteger(store.value(MinorGridDivsions)));
}

} // namespace qz::EaselUserDefaults
