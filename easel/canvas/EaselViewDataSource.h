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
/// an answer, so answers should be cheap. Colours, guidelines and the overlay are asked for at each redraw, which the
/// host has to cause when they change. Points and sizes are canvas points.
///
/// Four members make an editable canvas. The others answer for a host that does without the feature in question.
class EASEL_EXPORT EaselViewDataSource : public virtual Trackable
{
public:
    /// A host that is a widget is let go of here, before it closes and deletes a canvas among its children.
    ~EaselViewDataSource() override { expireWeakReferences(); }

    /// A new size takes effect at the controller's next reloadCanvas().
    virtual QSizeF canvasSize() const = 0;
    /// Front to back, without null entries. Return a stored list, which is shared and not copied.
    virtual EaselElementList canvasElements() const = 0;
    /// Where the canvas registers its own steps: moves, resizes, guidelines. May be null.
    virtual UndoManager *undoManager() const = 0;
    /// The user deleted them. The host registers the undo, and mends the selection.
    virtual void removeElements(const EaselElementList &elements) = 0;
    /// Takes back a path of the pen tool: one that ended with fewer than two points, or whose drawing is undone.
    virtual void removeElement(const EaselElementPtr &element);

    /// The display unit, with a leading space if one is to be shown. The rulers and the toolbar take the unit and its
    /// ratio from the controller's updateUnitScaling() on.
    virtual QString unitLabel() const;
    /// Canvas points per display unit.
    virtual double unitRatio() const;
    /// The magnification that the toolbar calls 100 %. The limits of the zoom are set from it when the source is
    /// assigned.
    virtual double actualSizeMagnification() const;
    /// None is black.
    virtual std::optional<QColor> canvasBackgroundColor() const;

    /// The guidelines that the user pulled from the rulers; the delegate creates and removes them.
    virtual EaselRulerGuidelineList rulerGuidelines() const;
    virtual QColor rulerGuidelineColor() const;
    /// Hidden ruler guidelines are not drawn, hit, snapped to or created.
    virtual bool rulerGuidelinesVisible() const;
    /// Guidelines that the user cannot move.
    virtual EaselRulerGuidelineList fixedRulerGuidelines() const;

    /// The elements are covered with overlayColor() inside this path, or everywhere if there is none.
    virtual std::optional<QPainterPath> overlayClippingPath() const;
    virtual std::optional<QColor> overlayColor() const;

    /// A secondary click asks for one of these five menus; null shows none. The canvas pops the menu up and never
    /// deletes it: give a menu that is made for one showing the attribute Qt::WA_DeleteOnClose.
    /// An element that was not selected has become the whole selection by the time of this call.
    virtual QMenu *contextMenuForElement(const EaselElementPtr &element, std::optional<QPointF> at);
    /// At least one of the two is given.
    virtual QMenu *contextMenuForGuidelines(const EaselRulerGuidelinePtr &horizontalGuideline,
                                            const EaselRulerGuidelinePtr &verticalGuideline);
    /// For a point of the edited path, or a shape handle of a selected element.
    virtual QMenu *contextMenuForControlPoint(const EaselControlPoint &point);
    /// While the pen tool is active, whatever lies under the pointer.
    virtual QMenu *penToolContextMenu();
    /// For a click on none of the above.
    virtual QMenu *contextMenu(std::optional<QPointF> at);

    /// The view that edits the element's text in place, with its frame set in canvas points; null declines. The canvas
    /// only borrows it, and has unparented it again by the time of textEditingDidEnd().
    virtual TextView *textEditingView(const EaselElementPtr &element);
    /// The moment to save or discard the text. Also follows a declined request.
    virtual void textEditingDidEnd(const EaselElementPtr &element);

    /// Whether a double click on an element that holds media asks for customScaleEditor().
    virtual bool customScaleEditingEnabled() const;
    /// The editor to open on the target, which the host lists among canvasElements() until
    /// customScaleEditingDidEnd(); null opens none.
    virtual std::shared_ptr<QZCustomScaleEditor>
    customScaleEditor(const std::shared_ptr<QZCustomScaleEditorTarget> &target);
    /// The host takes the editor out of its list. If it leaves the selection alone, the canvas mends the indexes.
    virtual void customScaleEditingDidEnd(const std::shared_ptr<QZCustomScaleEditorTarget> &target);

    /// Adds a new element to the document; null creates nothing. For the shape tool the host also selects it. For the
    /// pen tool it is a path that already holds its first point, and goes to index 0.
    virtual EaselElementPtr createElement(QPointF at);
    /// Asked whenever the pen tool ends. The element is null if no path was begun.
    virtual bool shouldClosePath(const EaselElementPtr &element, QZQuitPenToolEventType quitEvent);
    /// The pen tool has ended and its path stays in the document.
    virtual void penToolElementDidFinish(const EaselElementPtr &element);
    /// Puts an element back into the document, when drawing it with the pen tool is redone.
    virtual void addElement(const EaselElementPtr &element);
};

} // namespace qz
