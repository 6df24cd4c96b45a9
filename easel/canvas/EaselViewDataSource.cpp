/*
 * Answers for a host that overrides only the pure virtual members: empty lists and optionals, null
 * pointers, fixed values and notifications that do nothing. Two bodies do more: removing one
 * element is forwarded to the list version, and whether a path closes is decided by the event that
 * ended the pen tool. No state is read or kept here.
 */
#include <easel/canvas/EaselViewDataSource.h>

namespace qz {

void EaselViewDataSource::removeElement(const EaselElementPtr &element)
{
    // Wrapped as a list of one, so the host's removeElements() also does the work for a single
    // element.
    removeElements({element});
}

QString EaselViewDataSource::unitLabel() const
{
    return QStringLiteral(" pt");
}

double EaselViewDataSource::unitRatio() const
{
    // Goes with the " pt" label: 72 canvas points read as 72 pt. A host that overrides one of the
    // two has to match the other.
    return 1;
}

double EaselViewDataSource::actualSizeMagnification() const
{
    return 1;
}

std::optional<QColor> EaselViewDataSource::canvasBackgroundColor() const
{
    return {};
}

EaselRulerGuidelineList EaselViewDataSource::rulerGuidelines() const
{
    return {};
}

QColor EaselViewDataSource::rulerGuidelineColor() const
{
    return Qt::cyan;
}

bool EaselViewDataSource::rulerGuidelinesVisible() const
{
    // A host that returns guidelines from rulerGuidelines() has to override this too, or they stay
    // hidden.
    return false;
}

EaselRulerGuidelineList EaselViewDataSource::fixedRulerGuidelines() const
{
    return {};
}

std::optional<QPainterPath> EaselViewDataSource::overlayClippingPath() const
{
    return {};
}

std::optional<QColor> EaselViewDataSource::overlayColor() const
{
    return {};
}

QMenu *EaselViewDataSource::contextMenuForElement(const EaselElementPtr &, std::optional<QPointF>)
{
    return nullptr;
}

QMenu *EaselViewDataSource::contextMenuForGuidelines(const EaselRulerGuidelinePtr &, const EaselRulerGuidelinePtr &)
{
    return nullptr;
}

QMenu *EaselViewDataSource::contextMenuForControlPoint(const EaselControlPoint &)
{
    return nullptr;
}

QMenu *EaselViewDataSource::penToolContextMenu()
{
    return nullptr;
}

QMenu *EaselViewDataSource::contextMenu(std::optional<QPointF>)
{
    return nullptr;
}

TextView *EaselViewDataSource::textEditingView(const EaselElementPtr &)
{
    return nullptr;
}

void EaselViewDataSource::textEditingDidEnd(const EaselElementPtr &) {}

bool EaselViewDataSource::customScaleEditingEnabled() const
{
    return false;
}

std::shared_ptr<QZCustomScaleEditor>
EaselViewDataSource::customScaleEditor(const std::shared_ptr<QZCustomScaleEditorTarget> &)
{
    return nullptr;
}

void EaselViewDataSource::customScaleEditingDidEnd(const std::shared_ptr<QZCustomScaleEditorTarget> &) {}

EaselElementPtr EaselViewDataSource::createElement(QPointF)
{
    return nullptr;
}

bool EaselViewDataSource::shouldClosePath(const EaselElementPtr &, QZQuitPenToolEventType quitEvent)
{
    // Escape, Return and a double click leave the path open. The element is not looked at, so it
    // may be null.
    return quitEvent == QZQuitPenToolEventType::clickedFirstPathPoint;
}

void EaselViewDataSource::penToolElementDidFinish(const EaselElementPtr &) {}

void EaselViewDataSource::addElement(const EaselElementPtr &) {}

} // namespace qz
