/*
 * Places elements and makes their frame changes undoable. Each saved frame swaps its contents with
 * the element's current state, so the same record serves undo and redo in turn. Registration takes
 * the old frames after the elements have moved, since the new ones are read only when the undo
 * runs.
 */
#include <easel/canvas/EaselViewController.h>
#include <easel/element/QZCustomScaleEditor.h>
#include <easel/element/ScaleEditorSnapshot.h>
#include <easel/interaction/ElementFrames.h>
#include <platform/UndoManager.h>
#include <platform/text/TextView.h>

#include <algorithm>
#include <vector>

namespace qz {
namespace {

// Holds either the element or, for a scale editor, the target being edited; the other pointer
// stays null, and swap() chooses its path by that.
class SavedFrame
{
public:
    SavedFrame(const EaselElementPtr &element, const QRectF &frame, EaselElement::CarriedPlace carried)
        : m_frame(frame)
        , m_carried(std::move(carried))
        , m_snapshot(*element)
    {
        if (const auto *editor = dynamic_cast<const QZCustomScaleEditor *>(element.get()))
            m_sourceOwner = editor->editingTarget();
        else
            m_element = element;
    }

    /// Restores the frame with what the element carries along, and saves the ones that they replace.
    void swap()
    {
        if (m_sourceOwner) {
            m_sourceOwner->setSourceBounds(std::exchange(m_frame, m_sourceOwner->sourceBounds()));
            return;
        }
        // Both current values are read before anything is set, because they become the record for
        // the opposite step.
        const EaselElement::CarriedPlace carried = std::exchange(m_carried, m_element->carriedPlace());
        const QRectF frame = std::exchange(m_frame, m_element->bounds());
        m_snapshot.play(*m_element, [&] {
            // The frame goes first, then the carried place, which may be empty.
            m_element->setBounds(frame);
            if (carried)
                carried(*m_element);
        });
    }

private:
    EaselElementPtr m_element;
    std::shared_ptr<QZCustomScaleEditorTarget> m_sourceOwner;
    QRectF m_frame;
    EaselElement::CarriedPlace m_carried;
    ScaleEditorSnapshot m_snapshot;
};

void registerFrames(EaselViewController &canvas, std::vector<SavedFrame> frames, const LocalizedText &name)
{
    UndoManager *manager = canvas.undoManager();
    if (!manager)
        return;
    manager->registerUndo(&canvas, [frames = std::move(frames), name](EaselViewController &target) mutable {
        // Undoes the last element first. The reversed list is registered again, so a redo reverses
        // it once more and runs in the first order.
        std::ranges::reverse(frames);
        std::ranges::for_each(frames, &SavedFrame::swap);
        registerFrames(target, std::move(frames), name);
    });
    manager->setActionName(name);
}

} // namespace

void placeElement(EaselViewController &canvas, const EaselElementPtr &element, const QRectF &frame)
{
    element->setBounds(frame);
    // Only the element whose text is being edited has an editor to take along.
    if (TextView *editor = canvas.fieldEditor(); editor && element == canvas.textEditingElement())
        editor->setFrame(frame);
}

void registerFrameUndo(EaselViewController &canvas, const EaselElementList &elements, const QList<QRectF> &frames,
                       const QList<EaselElement::CarriedPlace> &carried, const LocalizedText &name)
{
    // The three lists run in parallel: frames and carried need an entry for each element.
    std::vector<SavedFrame> saved;
    for (qsizetype i = 0; i < elements.size(); ++i)
        saved.emplace_back(elements[i], frames[i], carried[i]);
    registerFrames(canvas, std::move(saved), name);
}

} // namespace qz
