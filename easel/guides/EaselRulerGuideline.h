#pragma once

#include <easel/Export.h>

#include <QList>
#include <QUuid>

#include <any>
#include <memory>
#include <optional>

namespace qz {

enum class QZRulerGuidelineOrientation : quint64 {
    horizontal = 0, ///< Runs across the canvas; its location is a y coordinate.
    vertical = 1,   ///< Runs down the canvas; its location is an x coordinate.
};

/// The orientation that a stored number stands for, if any.
constexpr std::optional<QZRulerGuidelineOrientation> rulerGuidelineOrientationFromRawValue(quint64 rawValue)
{
    if (rawValue > quint64(QZRulerGuidelineOrientation::vertical))
        return std::nullopt;
    return QZRulerGuidelineOrientation(rawValue);
}

/// A ruler guideline or a fixed guideline, implemented and owned by the host.
///
/// The canvas shares a guideline for the length of a drag, and so does an undo step that moves or removes it.
class EASEL_EXPORT EaselRulerGuideline
{
public:
    virtual ~EaselRulerGuideline() = default;

    /// An identity for the host's own use.
    virtual QUuid uuid() const = 0;
    virtual QZRulerGuidelineOrientation orientation() const = 0;

    /// The position in canvas points. The canvas writes it during a drag and registers the undo of that itself.
    virtual double location() const = 0;
    virtual void setLocation(double location) = 0;

    /// Storage for the host; the canvas neither reads nor writes it.
    const std::any &trackingArea() const { return m_trackingArea; }
    void setTrackingArea(std::any trackingArea) { m_trackingArea = std::move(trackingArea); }

private:
    std::any m_trackingArea;
};

using EaselRulerGuidelinePtr = std::shared_ptr<EaselRulerGuideline>;
using EaselRulerGuidelineList = QList<EaselRulerGuidelinePtr>;

/// At most one ruler guideline of each orientation, such as those under the pointer.
struct EaselRulerGuidelinePair
{
    EaselRulerGuidelinePtr horizontal;
    EaselRulerGuidelinePtr vertical;

    bool isEmpty() const { return !horizontal && !vertical; }
};

} // namespace qz
