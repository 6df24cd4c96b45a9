/*
 * Keeps at most one scale editor open and steers the canvas selection between that editor and its
 * target. Opening attaches the editor and selects it, switching flips its state and selects the
 * matching element, and closing tells the data source, detaches the editor and repairs the
 * selected indexes. The data source is called in the middle of closing, so the code there works
 * from local copies and checks the shared editor again afterwards.
 */
#include <easel/canvas/CanvasScaleEditing.h>
#include <easel/canvas/EaselDocumentView.h>
#include <easel/canvas/EaselViewController.h>
#include <easel/canvas/SelectionGeometry.h>
#include <easel/element/QZCustomScaleEditor.h>
#include <easel/element/QZCustomScaleEditorTarget.h>

#include <QScopedValueRollback>

namespace qz {

using Selection = QZCustomScaleEditor::Selection;

CanvasScaleEditing::CanvasScaleEditing(EaselViewController &canvas)
    : m_canvas(canvas)
{}

bool CanvasScaleEditing::isTarget(const EaselElement *element) const
{
    return m_editor && m_editor->editingTarget().get() == element;
}

void CanvasScaleEditing::open(std::shared_ptr<QZCustomScaleEditor> editor)
{
    // Marks the outgoing editor and its target while they are still known; the call at the end
    // marks the new pair.
    redraw();
    if (m_editor && m_editor != editor)
        m_editor->detach();
    m_editor = std::move(editor);
    if (!m_editor)
        return;
    m_editor->attach();
    select(m_editor.get());
    redraw();
}

void CanvasScaleEditing::openFor(const std::shared_ptr<QZCustomScaleEditorTarget> &target)
{
    EaselViewDataSource *dataSource = m_canvas.dataSource();
    open(dataSource ? dataSource->customScaleEditor(target) : nullptr);
}

void CanvasScaleEditing::switchState()
{
    if (!m_editor || !m_editor->editingTarget()->allowsEditingTargetBounds()) {
        close();
        return;
    }
    const bool crops = m_editor->selectionState() == Selection::source;
    m_editor->setSelectionState(crops ? Selection::crop : Selection::source);
    if (crops)
        select(m_editor->editingTarget().get());
    else
        select(m_editor.get());
    redraw();
}

void CanvasScaleEditing::close()
{
    // The flag makes a nested call, as from the data source's handler below, return at once.
    if (!m_editor || m_isClosing)
        return;
    const QScopedValueRollback guard(m_isClosing, true);
    // Held here because the data source may open another editor during its call: this one must
    // live until it is detached, and only it may be cleared from the member.
    const std::shared_ptr<QZCustomScaleEditor> editor = m_editor;
    const std::shared_ptr<QZCustomScaleEditorTarget> target = editor->editingTarget();

    if (target->allowsEditingTargetBounds())
        select(target.get());
    redraw();

    const QList<int> indexesBefore = m_canvas.selectedIndexes();
    const EaselElementList selectedBefore = m_canvas.selectedElements();
    if (EaselViewDataSource *dataSource = m_canvas.dataSource())
        dataSource->customScaleEditingDidEnd(target);
    editor->detach();
    if (m_editor == editor)
        m_editor.reset();

    // Taking the editor out of the list has moved the elements behind it. Unless the host has seen to the selection,
    // its indexes now name other elements.
    EaselViewSelectionController *selection = m_canvas.selectionController();
    if (!selection || indexesBefore.isEmpty() || selection->selectedIndexes() != indexesBefore)
        return;
    const EaselElementList elements = m_canvas.canvasElements();
    QList<int> indexes;
    for (const EaselElementPtr &element : selectedBefore) {
        // With A, editor, B listed and B selected, the indexes are {2}; once the editor leaves the
        // list, B is found at 1 and {1} is set. The editor itself is dropped from the selection
        // even if still listed.
        if (const int index = indexOfElement(elements, element.get()); index >= 0 && element != editor)
            indexes.append(index);
    }
    if (indexes != indexesBefore)
        selection->setSelectedIndexes(indexes);
}

void CanvasScaleEditing::select(const EaselElement *element)
{
    EaselViewSelectionController *selection = m_canvas.selectionController();
    const int index = indexOfElement(m_canvas.canvasElements(), element);
    // An element that the host has not listed leaves the selection as it was.
    if (!selection || index < 0)
        return;
    // Once the host has listed the editor, the old indexes no longer say which elements show handles.
    m_canvas.canvasView()->update();
    selection->setSelectedIndexes({index});
}

void CanvasScaleEditing::redraw()
{
    if (m_editor)
        m_canvas.markForDisplay(EaselElementList{m_editor, m_editor->editingTarget()});
}

} // namespace qz
