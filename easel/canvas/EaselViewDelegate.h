#pragma once

#include <easel/Export.h>
#include <easel/canvas/EaselElementList.h>
#include <easel/guides/EaselRulerGuideline.h>
#include <platform/Weak.h>

#include <QPointF>

class QMouseEvent;
class QWidget;

namespace qz {

/// What the canvas asks the host to do, and tells it about.
class EASEL_EXPORT EaselViewDelegate : public virtual Trackable
{
public:
    ~EaselViewDelegate() override { expireWeakReferences(); }

    /// Asked at the first step of a move that duplicates. Adds copies to the document and answers their indexes; they
    /// become the selection and are moved instead.
    virtual QList<int> duplicateElements(const EaselElementList &elements) = 0;
    /// Adds a guideline that is being pulled out of a ruler; null creates none.
    virtual EaselRulerGuidelinePtr createRulerGuideline(QZRulerGuidelineOrientation orientation, double location) = 0;
    /// The guideline was dragged out of view, or its insertion is being undone. The host registers the step that
    /// brings it back.
    virtual void removeRulerGuideline(const EaselRulerGuidelinePtr &guideline) = 0;
    /// Follows every assignment of the editing mode, also of the same one.
    virtual void editingModeDidChange() = 0;
    /// A press that a QZInteractiveElement has accepted, at a canvas point.
    virtual void interactiveElementMouseDown(const EaselElementPtr &element, QPointF at, const QMouseEvent &event,
                                             QWidget *canvasView) = 0;
    /// The host should close the popovers of its own toolbar items.
    virtual void dismissPopovers() = 0;
};

/// A delegate that also follows the zoom. The canvas recognises one by its type.
class EASEL_EXPORT EaselViewContextualDelegate : public EaselViewDelegate
{
public:
    /// Follows every assignment of the controller's lastUserZoomMagnificationFactor().
    virtual void userZoomMagnificationFactorDidChange(double magnificationFactor) = 0;
};

} // namespace qz
