#pragma once

#include <easel/Export.h>
#include <easel/canvas/EaselElementList.h>
#include <easel/guides/EaselRulerGuideline.h>
#include <platform/Weak.h>

#include <QColor>
#include <QPainterPath>

#include <optional>

class QMenu;

namespace qz {

class EaselControlPoint;
class QZCustomScaleEditor;
class QZCustomScaleEditorTarget;
class TextView;
class UndoManager;

/// What ended the pen tool.
enum class QZQuitPenToolEventType { escapeKey = 0, returnKey, clickedFirstPathPoint, doubleClicked };

/// The host's document as the canvas sees it. The canvas keeps no copy of anything and asks again whenever it needs
/// an answer, so answers should be cheap. Points and sizes are canvas points.
class EASEL_EXPORT EaselViewDataSource : public virtual Trackable
{
public:
    virtual QSizeF canvasSize() const = 0;
    /// The display unit, with a leading space if one is to be shown.
    virtual QString unitLabel() const = 0;
    /// Canvas points per display unit.
    virtual double unitRatio() const = 0;
    /// The magnification that the toolbar calls 100 %.
    virtual double actualSizeMagnification() const = 0;
    /// Front to back, without null entries. Return a stored list, which is shared and not copied.
    virtual EaselElementList canvasElements() const = 0;
    /// None is black.
    virtual std::optional<QColor> canvasBackgroundColor() const = 0;
    virtual UndoManager *undoManager() const = 0;

    virtual EaselRulerGuidelineList rulerGuidelines() const = 0;
    virtual QColor rulerGuidelineColor() const = 0;
    /// Hidden ruler guidelines are not drawn, hit, snapped to or created.
    virtual bool rulerGuidelinesVisible() const = 0;
    /// Guidelines that the user cannot move.
    virtual EaselRulerGuidelineList fixedRulerGuidelines() const = 0;

    virtual bool customScaleEditingEnabled() const = 0;

    /// The elements are covered with overlayColor() inside this path, or everywhere if there is none.
    virtual std::optional<QPainterPath> overlayClippingPath() const = 0;
    virtual std::optional<QColor> overlayColor() const = 0;

    /// A secondary click asks for one of these five menus; null shows none. The canvas pops the menu up and never
    /// deletes it: give a menu that is made for one showing the attribute Qt::WA_DeleteOnClose.
    /// An element that was not selected has become the whole selection by the time of this call.
    virtual QMenu *contextMenuForElement(const EaselElementPtr &element, std::optional<QPointF> at) = 0;
    /// At least one of the two is given.
    virtual QMenu *contextMenuForGuidelines(const EaselRulerGuidelinePtr &horizontalGuideline,
                                            const EaselRulerGuidelinePtr &verticalGuideline) = 0;
    virtual QMenu *contextMenuForControlPoint(const EaselControlPoint &point) = 0;
    virtual QMenu *penToolContextMenu() = 0;
    virtual QMenu *contextMenu(std::optional<QPointF> at) = 0;

    virtual void removeElement(const EaselElementPtr &element) = 0;
    virtual void removeElements(const EaselElementList &elements) = 0;

    /// The view that edits the element's text in place, with its frame set in canvas points; null declines. The canvas
    /// only borrows it, and has unparented it again by the time of textEditingDidEnd().
    virtual TextView *textEditingView(const EaselElementPtr &element) = 0;
    /// The moment to save or discard the text. Also follows a declined request.
    virtual void textEditingDidEnd(const EaselElementPtr &element) = 0;

    /// Adds a new element to the document for the shape or pen tool; null creates nothing.
    virtual EaselElementPtr createElement(QPointF at) = 0;

    /// The editor to open on the target, which the host lists among canvasElements() until
    /// customScaleEditingDidEnd(); null opens none.
    virtual std::shared_ptr<QZCustomScaleEditor>
    customScaleEditor(const std::shared_ptr<QZCustomScaleEditorTarget> &target) = 0;
    virtual void customScaleEditingDidEnd(const std::shared_ptr<QZCustomScaleEditorTarget> &target) = 0;

    /// Asked whenever the pen tool ends. The element is null if no path was begun.
    virtual bool shouldClosePath(const EaselElementPtr &element, QZQuitPenToolEventType quitEvent) = 0;
    virtual void penToolElementDidFinish(const EaselElementPtr &element) = 0;
    /// Puts an element back into the document, when drawing it with the pen tool is redone.
    virtual void addElement(const EaselElementPtr &element) = 0;
};

} // namespace qz
