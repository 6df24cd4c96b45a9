#include <showcase/SlideTextEditor.h>

#include <QKeyEvent>

namespace qz::showcase {

SlideTextEditor::SlideTextEditor(Slide &slide)
    : m_slide(slide)
{
    connect(this, &TextView::textChanged, this, [this] {
        if (!m_element)
            return;
        m_isTyped = true;
        const UndoDisabler disabler(m_slide.undoManager());
        // The element makes the same edits of its own text, which is then the same as the view's, unless it scales
        // its fonts to fit.
        if (const std::optional<QList<TextEdit>> &edits = lastEdits()) {
            m_slide.editText(m_element, *edits, measures());
            showElement(m_element->text()->scaleBehavior() == QZTextScaleBehavior::shrinkToFit);
            return;
        }
        m_slide.setText(m_element, text());
        showElement();
    });
    m_preparing.setSingleShot(true);
    m_preparing.setInterval(0);
    connect(this, &TextView::caretMoved, &m_preparing, qOverload<>(&QTimer::start));
    connect(&m_preparing, &QTimer::timeout, this, [this] {
        if (m_element)
            m_element->text()->prepareEditOf(selectedRange());
    });
}

void SlideTextEditor::begin(const SlideElementPtr &element)
{
    constexpr Qt::Alignment alignments[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};

    m_element = element;
    const QZSlideElementText &box = *element->text();
    m_originalText = box.textStorageOriginalCopy();
    m_isTyped = false;
    setTypingAttributes(box.textAttributes());
    setAllCaps(box.isAllCaps());
    setVerticalAlignment(alignments[int(box.verticalAlignment())]);
    showElement();
    selectAll();
}

void SlideTextEditor::end()
{
    const SlideElementPtr element = std::exchange(m_element, nullptr);
    m_preparing.stop();
    if (!element)
        return;
    // The view's own undo history goes with its text, and the element no longer has its measures.
    setText({});
    element->text()->layOutEdits();
    // The element already holds and shows what was typed, laid out: only its undo step is left to make.
    if (!std::exchange(m_isTyped, false) || element->text()->textStorageOriginalCopy() == m_originalText)
        return;
    m_slide.registerTextUndo(element, m_originalText);
    m_slide.undoManager()->setActionName(tr("Typing"));
    // The click that ends the typing may begin an edit of its own.
    m_slide.undoManager()->closeEventGroup();
}

void SlideTextEditor::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        Q_EMIT escapePressed();
    else
        TextView::keyPressEvent(event);
}

void SlideTextEditor::showElement(bool withText)
{
    setFrame(m_element->pathBounds(false));
    if (withText)
        setText(m_element->text()->textStorage());
}

} // namespace qz::showcase
