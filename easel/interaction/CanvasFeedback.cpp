/*
 * Puts the pointer's cursor and a floating text read-out on screen for the canvas. The element and
 * selection variants fetch their text from the element and end in showReadOut, which creates its
 * window on first use and hides it when there is nothing to show.
 */
#include <easel/canvas/EaselDocumentView.h>
#include <easel/canvas/EaselScrollView.h>
#include <easel/canvas/EaselViewController.h>
#include <easel/canvas/UnitRatio.h>
#include <easel/chrome/EaselMouseDragWindowController.h>
#include <easel/element/EaselElement.h>
#include <easel/interaction/CanvasFeedback.h>

namespace qz {

CanvasFeedback::CanvasFeedback(EaselViewController &canvas)
    : m_canvas(canvas)
{}

void CanvasFeedback::setCursor(const QCursor &cursor)
{
    // Either entry may be null and is skipped. Comparing first avoids setting an equal cursor
    // again at each movement.
    for (QWidget *widget : std::initializer_list<QWidget *>{m_canvas.canvasView(), m_grabbingRuler}) {
        if (widget && widget->cursor() != cursor)
            widget->setCursor(cursor);
    }
}

void CanvasFeedback::setGrabbingRuler(QWidget *ruler)
{
    // The ruler being let go falls back to its inherited cursor; a repeated null call does
    // nothing.
    if (QWidget *previous = std::exchange(m_grabbingRuler, ruler))
        previous->unsetCursor();
}

CanvasFeedback::Unit CanvasFeedback::unit() const
{
    const EaselViewDataSource *source = m_canvas.dataSource();
    // Without a data source, lengths read in points at a ratio of 1.
    return source ? Unit{source->unitLabel(), usableUnitRatio(source->unitRatio())} : Unit{QStringLiteral(" pt"), 1.0};
}

void CanvasFeedback::showReadOut(const QString &text, QPointF at)
{
    if (text.isEmpty() || !m_canvas.isVisible()) {
        hideReadOut();
        return;
    }
    if (!m_readOut)
        m_readOut = new EaselMouseDragWindowController(&m_canvas);
    // The point goes from document to view to screen.
    m_readOut->showText(text, m_canvas.canvasView()->mapToGlobal(m_canvas.scrollView()->mapFromDocument(at)));
}

void CanvasFeedback::showElementReadOut(const EaselElement &element, EaselElementOperationType operation, QPointF at)
{
    const Unit shown = unit();
    showReadOut(element.popoverTextForOperation(operation, shown.label, shown.ratio, at), at);
}

void CanvasFeedback::showSelectionReadOut(EaselElementOperationType operation, QPointF at)
{
    if (const EaselElementList selected = m_canvas.selectedElements(); selected.size() == 1)
        showElementReadOut(*selected.first(), operation, at);
}

void CanvasFeedback::hideReadOut()
{
    if (m_readOut)
        m_readOut->hide();
}

QString CanvasFeedback::readOutText() const
{
    return m_readOut && m_readOut->isVisible() ? m_readOut->mouseDragView()->text() : QString();
}

} // namespace qz
