#include <easel/canvas/CanvasTextEditing.h>
#include <easel/canvas/EaselDocumentView.h>
#include <easel/canvas/EaselScrollView.h>
#include <easel/canvas/EaselViewController.h>
#include <easel/canvas/SelectionGeometry.h>
#include <easel/element/EaselElement.h>
#include <platform/Rect.h>
#include <platform/text/TextView.h>

namespace qz {

CanvasTextEditing::CanvasTextEditing(EaselViewController &canvas)
    : m_canvas(canvas)
{}

CanvasTextEditing::~CanvasTextEditing()
{
    if (m_fieldEditor)
        m_fieldEditor->setParent(nullptr);
}

TextView *CanvasTextEditing::fieldEditor() const
{
    return m_fieldEditor;
}

void CanvasTextEditing::setElement(const EaselElementPtr &element)
{
    const EaselElementPtr previous = std::exchange(m_element, element);
    if (previous == m_element || (previous && m_element && previous->uuid() == m_element->uuid()))
        return;

    if (previous) {
        removeFieldEditor();
        if (EaselViewDataSource *dataSource = m_canvas.dataSource())
            dataSource->textEditingDidEnd(previous);
    }
    // The host may have ended this editing, or begun another, from within that call.
    if (m_element && !m_fieldEditor)
        setupFieldEditor();
    m_canvas.canvasView()->update();
}

void CanvasTextEditing::removeFieldEditor()
{
    TextView *editor = std::exchange(m_fieldEditor, nullptr);
    QObject::disconnect(std::exchange(m_textChange, {}));
    m_measuring = std::make_unique<QObject>();
    m_isMeasurePending = false;
    if (!editor)
        return;
    // Left to itself, the focus would go to the next widget in the tab order.
    if (editor->window()->focusWidget() == editor)
        m_canvas.canvasView()->setFocus();
    editor->setParent(nullptr);
}

void CanvasTextEditing::setupFieldEditor()
{
    const EaselElementPtr element = m_element;
    EaselViewDataSource *dataSource = m_canvas.dataSource();
    TextView *editor = dataSource ? dataSource->textEditingView(element) : nullptr;
    if (m_element != element)
        return;
    if (!editor) {
        setElement(nullptr);
        return;
    }
    m_fieldEditor = editor;
    editor->setParent(m_canvas.canvasView());
    followViewTransform();
    editor->show();
    editor->setFocus();
    m_shownTextArea = textArea();
    // Connected after the host's own handlers, which bring the element up to date with the text first.
    m_textChange = QObject::connect(editor, &TextView::textChanged, m_canvas.canvasView(), [this] { textDidChange(); });
}

QRectF CanvasTextEditing::textArea() const
{
    // The selection's border runs along the turned frame, which may reach beyond all that the element draws; and while
    // its text is edited the element shows upright, with its shadow where the upright one's falls.
    QRectF area = m_element ? unitedSkippingZero(elementArea(*m_element), m_element->drawingBounds(false)) : QRectF();
    if (m_fieldEditor) {
        const QRectF shown = m_fieldEditor->geometry();
        const QRectF inCanvas(m_canvas.scrollView()->mapToDocument(shown.topLeft()),
                              m_canvas.scrollView()->mapToDocument(shown.bottomRight()));
        area = area.isEmpty() ? inCanvas : area.united(inCanvas);
    }
    return area;
}

void CanvasTextEditing::textDidChange()
{
    m_canvas.scrollView()->setDocumentNeedsDisplay(m_shownTextArea);
    showTextArea();
    // A host may fit the element to its text in a handler that runs after this one: the area is taken again once
    // the event that changed the text has been handled, so that a box that grew is shown whole.
    if (std::exchange(m_isMeasurePending, true))
        return;
    QMetaObject::invokeMethod(
        m_measuring.get(),
        [this] {
            m_isMeasurePending = false;
            m_canvas.scrollView()->setDocumentNeedsDisplay(m_shownTextArea);
            showTextArea();
        },
        Qt::QueuedConnection);
}

void CanvasTextEditing::showTextArea()
{
    m_shownTextArea = textArea();
    m_canvas.scrollView()->setDocumentNeedsDisplay(m_shownTextArea);
}

void CanvasTextEditing::followViewTransform()
{
    if (m_fieldEditor)
        m_fieldEditor->setCanvasTransform(m_canvas.scrollView()->documentToView());
}

} // namespace qz
