/*
 * Sorts a press by editing mode first and then by what lies under the pointer: a guideline wins
 * over a control point, that over an element, and that over the bare canvas. An element press
 * first closes editing that belongs to other elements, then goes to the double press, the handle,
 * the interactive element or the body, in that order. Selection and editing state are settled
 * before beginDrag(), which constructs and begins the drag at once. Some presses start no drag,
 * such as one handed to the delegate.
 */
#include <easel/canvas/CanvasInternals.h>
#include <easel/canvas/CanvasScaleEditing.h>
#include <easel/canvas/EaselDocumentView.h>
#include <easel/canvas/EaselViewController.h>
#include <easel/canvas/SelectionGeometry.h>
#include <easel/element/QZCustomScaleEditor.h>
#include <easel/element/QZInteractiveElement.h>
#include <easel/interaction/CanvasInteraction.h>
#include <easel/interaction/CanvasPress.h>
#include <easel/interaction/ControlPointDrag.h>
#include <easel/interaction/GuidelineDrag.h>
#include <easel/interaction/MarqueeDrag.h>
#include <easel/interaction/MoveDrag.h>
#include <easel/interaction/PanDrag.h>
#include <easel/interaction/ResizeDrag.h>
#include <easel/interaction/RotateDrag.h>
#include <platform/text/TextView.h>

#include <QMouseEvent>

namespace qz {

// The event is kept by reference, so the object must not outlive its handling. Qt delivers a
// double click as press, release, double click, so the first half has already been dispatched as a
// single press.
CanvasPress::CanvasPress(EaselViewController &canvas, const QMouseEvent &event, const PointerState &pointer)
    : m_canvas(canvas)
    , m_interaction(CanvasInternals::interaction(canvas))
    , m_event(event)
    , m_pointer(pointer)
    , m_isDouble(event.type() == QEvent::MouseButtonDblClick)
    , m_isExtending(pointer.shift() || pointer.command())
{}

void CanvasPress::dispatch()
{
    switch (m_canvas.editingMode()) {
    case EaselEditingMode::Pen:
        m_interaction.penTool().press(m_pointer, m_isDouble);
        break;
    case EaselEditingMode::Shape:
        createShape();
        break;
    case EaselEditingMode::Selecting:
    case EaselEditingMode::EditingPath:
        select();
        m_canvas.updateToolbarSizeProperties();
        break;
    }
}

void CanvasPress::createShape()
{
    // Without a data source, or when it makes no element, the press does nothing.
    EaselViewDataSource *source = m_canvas.dataSource();
    if (const EaselElementPtr shape = source ? source->createElement(m_pointer.point) : nullptr) {
        m_interaction.beginDrag<ResizeDrag>(m_pointer, shape, QZElementHandle::bottomRight,
                                            ResizeDrag::Purpose::sizingNewElement);
    }
}

void CanvasPress::select()
{
    const QPointF point = m_pointer.point;
    if (const EaselRulerGuidelinePair guidelines = m_canvas.guidelinesUnderPoint(point); !guidelines.isEmpty()) {
        m_interaction.beginDrag<GuidelineDrag>(m_pointer, guidelines);
        return;
    }
    if (const std::optional<EaselControlPoint> controlPoint = m_canvas.customControlPoint(point)) {
        pressControlPoint(*controlPoint);
        return;
    }

    const std::optional<EaselElementHit> hit = m_canvas.elementUnderPoint(point, m_isDouble);
    // Command pans over an element's body as well as over bare canvas. Over a handle it is left to
    // pressHandle(), where it can mean rotation.
    if (m_pointer.command() && (!hit || m_canvas.handleUnder(point, *hit->element).isNone()))
        m_interaction.beginDrag<PanDrag>(m_pointer);
    else if (hit)
        pressElement(*hit);
    else
        beginMarquee(true);
}

void CanvasPress::pressControlPoint(const EaselControlPoint &point)
{
    using enum EaselControlPointType;
    // Holds the owner through the calls below, which may change the path and the selection.
    const EaselElementPtr owner = retainElement(point.element());
    if (!owner)
        return;

    m_canvas.markForDisplay(owner);
    // A midpoint is not yet part of the path. It is added first, and the new point takes its place
    // in the selection.
    const std::optional<EaselControlPoint> chosen = point.type() == midPoint ? owner->addPathPoint(point) : point;
    if (!chosen)
        return;
    const bool isOnOutline = point.type() == pathPoint || point.type() == midPoint;
    const QList<EaselControlPoint> selected = m_canvas.selectedControlPoints();
    // Pressing a selected point keeps the whole selection, so that the group can be dragged. With
    // A and B selected, a press on A keeps both, a plain press on C leaves only C, and a Shift
    // press on C gives A, B and C. A curve handle leaves the selection as it was.
    if (!point.isCurveHandle() && !selected.contains(*chosen))
        m_canvas.setSelectedControlPoints(isOnOutline && m_isExtending ? selected + QList{*chosen} : QList{*chosen});
    m_canvas.markForDisplay(owner);

    // A double press on a curve handle or a shape's handle falls through and drags like a single
    // one.
    if (m_isDouble && isOnOutline)
        toggleSelectedPathPoints();
    else if (const EaselElementPtr edited = m_canvas.editingElement(); edited && !point.isCurveHandle())
        m_interaction.beginDrag<ControlPointDrag>(m_pointer, edited, m_canvas.selectedControlPoints());
    else
        m_interaction.beginDrag<ControlPointDrag>(m_pointer, owner, QList{point});
}

void CanvasPress::toggleSelectedPathPoints()
{
    const EaselElementPtr path = m_canvas.editingElement();
    if (!path || !m_canvas.isEditingPathMode())
        return;
    for (const EaselControlPoint &point : m_canvas.selectedControlPoints()) {
        // The selection can hold other kinds of points, which have nothing to toggle here.
        if (point.type() == EaselControlPointType::pathPoint)
            path->togglePathPoint(point.uuid());
    }
    m_canvas.markForDisplay(path);
}

void CanvasPress::pressElement(const EaselElementHit &hit)
{
    endEditingOtherThan(*hit.element);
    if (m_isDouble) {
        doublePress(hit.element);
    } else if (!hit.handle.isNone()) {
        pressHandle(hit);
    } else if (isAcceptedBy(hit.element)) {
        m_canvas.dismissCanvasToolbarPopovers();
        handToDelegate(hit.element);
    } else {
        pressBody(hit.element);
    }
}

void CanvasPress::endEditingOtherThan(const EaselElement &element)
{
    // Null counts as not other, so each check below also covers the case where nothing is being
    // edited.
    const auto isOther = [&](const EaselElementPtr &edited) { return edited && edited->uuid() != element.uuid(); };
    if (m_canvas.isEditingPathMode() && isOther(m_canvas.editingElement()))
        m_canvas.setEditingElement(nullptr);
    if (isOther(m_canvas.textEditingElement()))
        m_canvas.endTextEditing();
    // The editor and its target are a pair: a press on either keeps the editor open.
    if (const auto editor = m_canvas.customScaleEditor(); isOther(editor) && isOther(editor->editingTarget()))
        m_canvas.teardownCustomScaleEditor();
}

void CanvasPress::pressHandle(const EaselElementHit &hit)
{
    // A locked element can't be resized or rotated, so its handle acts like bare canvas. Command
    // on an element that doesn't allow rotation falls through to resizing.
    if (hit.element->locked())
        beginMarquee(true);
    else if (m_pointer.command() && hit.element->allowsRotation())
        m_interaction.beginDrag<RotateDrag>(m_pointer, hit.element, hit.handle);
    else
        m_interaction.beginDrag<ResizeDrag>(m_pointer, hit.element, hit.handle, ResizeDrag::Purpose::resizing);
}

void CanvasPress::pressBody(const EaselElementPtr &element)
{
    // A press on the rectangle that is not being edited, clear of the one that is, changes over to it.
    if (const auto editor = m_canvas.customScaleEditor()) {
        EaselElementPtr active = editor, passive = editor->editingTarget();
        // In the crop state the target is the active one and the editor the passive one; otherwise
        // it is the other way round.
        if (editor->selectionState() == QZCustomScaleEditor::Selection::crop)
            std::swap(active, passive);
        if (element == passive && !active->contentsUnderPoint(m_pointer.point))
            CanvasInternals::scaleEditing(m_canvas).switchState();
    }

    // The editing that has just ended may have changed the host's list, and with it the index of the hit.
    const int index = indexOfElement(m_canvas.canvasElements(), element.get());
    if (index < 0)
        return;
    QList<int> selection = m_canvas.selectedIndexes();
    if (m_isExtending && !m_canvas.customScaleEditor()) {
        // Toggles: with 1 and 3 selected, an extending press on 3 leaves 1, and one on 5 gives 1,
        // 3 and 5.
        if (!selection.removeOne(index))
            selection.append(index);
        m_interaction.setSelection(selection);
    } else if (!selection.contains(index)) {
        // A plain press on a selected element skips this, so that the whole selection can be moved
        // together.
        m_interaction.setSelection({index});
    }

    if (m_canvas.textEditingElement()) {
        if (TextView *editor = m_canvas.fieldEditor())
            editor->setFocus(Qt::MouseFocusReason);
    } else if (element->locked()) {
        // Passes false, since clearing would undo the selection of the locked element made just
        // above.
        beginMarquee(false);
    } else if (m_canvas.selectedIndexes().contains(index)) {
        // The selection is read afresh, so a press that has just deselected the element starts no
        // move. Locked members of a mixed selection stay behind.
        m_interaction.beginDrag<MoveDrag>(m_pointer, unlockedElements(m_canvas.selectedElements()),
                                          m_interaction.moveLastSnappedAngle());
    }
}

void CanvasPress::doublePress(const EaselElementPtr &element)
{
    if (const auto editor = m_canvas.customScaleEditor()) {
        if (element == editor || element == editor->editingTarget())
            CanvasInternals::scaleEditing(m_canvas).switchState();
        else
            m_canvas.teardownCustomScaleEditor();
        return;
    }

    const EaselViewDataSource *source = m_canvas.dataSource();
    const auto target = std::dynamic_pointer_cast<QZCustomScaleEditorTarget>(element);
    const bool allowsScaleEditing =
        source && source->customScaleEditingEnabled() && target && target->allowsCustomScaleEditing();
    // The order matters: path editing needs the pointer on the path itself, so a double press
    // elsewhere on the element can still open scale or text editing. Dividing by the magnification
    // keeps the tolerance constant on screen; at a factor of 2 it spans half as many canvas
    // points.
    if (isAcceptedBy(element))
        handToDelegate(element);
    else if (!element->locked() && element->isEditable() && !m_canvas.editingElement()
             && element->pathUnderPoint(m_pointer.point, pathHitTolerance / m_canvas.magnificationFactor()))
        m_canvas.setEditingElement(element);
    else if (!element->locked() && allowsScaleEditing)
        CanvasInternals::scaleEditing(m_canvas).openFor(target);
    else
        m_canvas.startTextEditing(element);
}

bool CanvasPress::isAcceptedBy(const EaselElementPtr &element) const
{
    auto *interactive = dynamic_cast<QZInteractiveElement *>(element.get());
    return interactive && interactive->acceptsMouseDown(m_event, m_pointer.point);
}

void CanvasPress::handToDelegate(const EaselElementPtr &element)
{
    // The press ends here even without a delegate; no drag or selection change follows.
    if (EaselViewDelegate *delegate = m_canvas.delegate())
        delegate->interactiveElementMouseDown(element, m_pointer.point, m_event, m_canvas.canvasView());
}

void CanvasPress::beginMarquee(bool clearingSelection)
{
    if (m_canvas.textEditingElement())
        m_canvas.endTextEditing();
    if (m_canvas.customScaleEditor())
        m_canvas.teardownCustomScaleEditor();
    // An extending press keeps the selection, so that the marquee can start from it.
    if (clearingSelection && !m_isExtending)
        m_interaction.setSelection({});
    m_interaction.beginDrag<MarqueeDrag>(m_pointer);
}

} // namespace qz
