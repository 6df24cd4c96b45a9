/*
 * Selects by a rectangle drawn from the press point to the pointer. A changed rectangle refreshes
 * the lists of what it catches, and each update then derives the selection from those lists and
 * the Shift key. Because the caught lists are kept apart from the initial selection, pressing or
 * releasing Shift takes effect without the rectangle changing. Until the rectangle first changes,
 * the selection is left alone.
 */
#include <easel/canvas/CanvasInternals.h>
#include <easel/canvas/EaselScrollView.h>
#include <easel/canvas/EaselViewController.h>
#include <easel/element/EaselElement.h>
#include <easel/interaction/CanvasInteraction.h>
#include <easel/interaction/MarqueeDrag.h>
#include <easel/interaction/PenTool.h>
#include <platform/Rect.h>

#include <algorithm>

namespace qz {
namespace {

/// In screen points.
constexpr double marqueeDirtyMargin = 2.0;

/// What is in only one of the lists: first from `caught`, then from `initial`.
template<typename Item, typename Identity>
QList<Item> toggled(const QList<Item> &caught, const QList<Item> &initial, Identity identity)
{
    // With 2, 3, 5 caught and 3, 7 selected at first, the result is 2, 5, 7. Items are compared by
    // what `identity` returns, which for control points is their uuid.
    QList<Item> result;
    const auto appendUnlessIn = [&](const QList<Item> &items, const QList<Item> &others) {
        QSet<std::decay_t<std::invoke_result_t<Identity, const Item &>>> known;
        for (const Item &other : others)
            known.insert(std::invoke(identity, other));
        for (const Item &item : items) {
            if (!known.contains(std::invoke(identity, item)))
                result.append(item);
        }
    };
    appendUnlessIn(caught, initial);
    appendUnlessIn(initial, caught);
    return result;
}

} // namespace

MarqueeDrag::MarqueeDrag(EaselViewController &canvas, const PointerState &press)
    : Drag(canvas, MouseDragOperation::marquee)
    , m_startPoint(press.point)
    , m_rect(press.point, QSizeF(0, 0))
{
    // Without Shift at the press both lists stay empty, so pressing it later toggles against
    // nothing and gives just what is caught.
    if (press.shift()) {
        m_initialSelection = canvas.selectedIndexes();
        m_initialPoints = canvas.selectedControlPoints();
    }
}

void MarqueeDrag::update(const PointerState &pointer)
{
    if (const QRectF rect = spanning(m_startPoint, pointer.point); !exactlyEqual(rect, m_rect))
        setRect(rect);
    // Until then, what the press selected stands.
    if (!m_hasOpened)
        return;

    const QList<int> indexes =
        pointer.shift() ? toggled(m_caughtElements, m_initialSelection, std::identity()) : m_caughtElements;
    // Sets the selection only when it differs, order included.
    if (!std::ranges::equal(indexes, m_canvas.selectedIndexes()))
        CanvasInternals::interaction(m_canvas).setSelection(indexes);

    if (editedPath()) {
        const QList<EaselControlPoint> points =
            pointer.shift() ? toggled(m_caughtPoints, m_initialPoints, &EaselControlPoint::uuid) : m_caughtPoints;
        if (points != m_canvas.selectedControlPoints())
            m_canvas.setSelectedControlPoints(points);
    }
}

void MarqueeDrag::modifiersChanged(const PointerState &pointer)
{
    // The canvas point is mapped again from the view point, since scrolling changes what lies
    // under a resting pointer.
    update({m_canvas.scrollView()->mapToDocument(pointer.viewPoint), pointer.viewPoint, pointer.modifiers});
}

void MarqueeDrag::finish()
{
    markRect();
    // A rectangle without width and height means that the pointer ended where it was pressed,
    // which closes the element being edited unless the pen tool is active.
    if (m_rect.isNull() && !m_canvas.isPenToolMode())
        m_canvas.setEditingElement(nullptr);
}

EaselElement *MarqueeDrag::editedPath() const
{
    return m_canvas.isEditingPathMode() ? m_canvas.editingElement().get() : nullptr;
}

void MarqueeDrag::setRect(const QRectF &rect)
{
    // Marks the old area before the rectangle is replaced; the second call marks the new one.
    markRect();
    m_rect = rect;
    m_hasOpened = true;
    markRect();

    m_caughtElements = m_canvas.indexesOfElementsIntersecting(rect);
    if (EaselElement *path = editedPath()) {
        // Starts from all points of the path and drops those whose drawn rectangle misses the
        // marquee.
        m_caughtPoints = pathPoints(*path);
        m_caughtPoints.removeIf(
            [&](const EaselControlPoint &point) { return !intersects(m_canvas.rectForControlPoint(point), rect); });
    }
}

void MarqueeDrag::markRect()
{
    // The margin is constant on screen: at a magnification of 4 it is 0.5 canvas points.
    m_canvas.scrollView()->setDocumentNeedsDisplay(outset(m_rect, marqueeDirtyMargin / m_canvas.magnificationFactor()));
}

} // namespace qz
