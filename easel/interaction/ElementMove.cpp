/*
 * Carries a group of elements through a move and registers its undo at the end. The frames and
 * carried places recorded at the start serve both as the base for placeAt() and as the state that
 * finish() hands to the undo. Duplicating replaces the elements and both records with those of the
 * copies, so later steps act on the copies alone. Both ways of moving go through place().
 */
#include <easel/canvas/CanvasInternals.h>
#include <easel/canvas/EaselViewController.h>
#include <easel/element/QZCustomScaleEditor.h>
#include <easel/interaction/CanvasInteraction.h>
#include <easel/interaction/ElementFrames.h>
#include <easel/interaction/ElementMove.h>
#include <easel/interaction/UndoNames.h>
#include <outside/sundry/Collections.h>
#include <platform/Rect.h>

namespace qz {
namespace {

QList<QRectF> framesOf(const EaselElementList &elements)
{
    QList<QRectF> frames;
    frames.reserve(elements.size());
    for (const EaselElementPtr &element : elements)
        frames.append(element->bounds());
    return frames;
}

QList<EaselElement::CarriedPlace> carriedPlacesOf(const EaselElementList &elements)
{
    QList<EaselElement::CarriedPlace> places;
    places.reserve(elements.size());
    for (const EaselElementPtr &element : elements)
        places.append(element->carriedPlace());
    return places;
}

} // namespace

// Null entries are dropped too, and of several entries with one uuid the first is kept.
EaselElementList unlockedElements(const EaselElementList &elements)
{
    EaselElementList unlocked;
    QSet<QUuid> seen;
    for (const EaselElementPtr &element : elements) {
        if (element && !element->locked() && !seen.contains(element->uuid())) {
            seen.insert(element->uuid());
            unlocked.append(element);
        }
    }
    return unlocked;
}

// The frames and places are read from the member, as the argument has been moved from by then.
// This relies on m_elements being declared before them.
ElementMove::ElementMove(EaselViewController &canvas, EaselElementList elements)
    : m_canvas(canvas)
    , m_elements(std::move(elements))
    , m_originalFrames(framesOf(m_elements))
    , m_originalCarried(carriedPlacesOf(m_elements))
{}

void ElementMove::duplicate()
{
    EaselViewDelegate *delegate = m_canvas.delegate();
    if (!delegate || m_elements.isEmpty())
        return;
    // Makes finish() register nothing for the copies.
    m_didDuplicate = true;
    const QList<int> indexes = delegate->duplicateElements(m_elements);
    CanvasInternals::interaction(m_canvas).setSelection(indexes);
    m_elements = objectsAt(m_canvas.canvasElements(), indexes);
    // The copies' own frames become the base from which placeAt() measures.
    m_originalFrames = framesOf(m_elements);
    m_originalCarried = carriedPlacesOf(m_elements);
}

// `delta` is the total travel since the start, so repeated calls do not add up: 10 and then 15
// leaves the elements at 15.
void ElementMove::placeAt(QPointF delta)
{
    place(m_originalFrames, delta);
}

// Starts from the current frames, so calls do add up: 10 and then 15 moves the elements by 25.
void ElementMove::shiftBy(QPointF offset)
{
    place(framesOf(m_elements), offset);
}

void ElementMove::finish()
{
    // The emptiness check must come first, because first() needs an element. A move that ends
    // exactly where it began leaves no undo step.
    if (!m_elements.isEmpty() && !m_didDuplicate
        && !exactlyEqual(m_elements.first()->bounds(), m_originalFrames.first()))
        registerFrameUndo(m_canvas, m_elements, m_originalFrames, m_originalCarried, canvasUndoNames::moveElement);
}

void ElementMove::place(const QList<QRectF> &frames, QPointF delta)
{
    // Marked here with the old frames and again after the loop with the new ones.
    CanvasInternals::interaction(m_canvas).markDraggedElements(m_elements);
    for (qsizetype i = 0; i < m_elements.size(); ++i) {
        const EaselElementPtr &element = m_elements.at(i);
        const QRectF frame = frames[i].translated(delta);
        // A scale editor may settle on another frame than the one asked for.
        const auto *editor = dynamic_cast<const QZCustomScaleEditor *>(element.get());
        placeElement(m_canvas, element, editor ? editor->validateMoveBounds(frame) : frame);
    }
    CanvasInternals::interaction(m_canvas).markDraggedElements(m_elements);
}

} // namespace qz
