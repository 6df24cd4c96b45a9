#include <easel/canvas/CanvasInternals.h>
#include <easel/canvas/CanvasScaleEditing.h>
#include <easel/canvas/EaselDocumentView.h>
#include <easel/canvas/EaselScrollView.h>
#include <easel/canvas/EaselViewController.h>
#include <easel/canvas/SelectionGeometry.h>
#include <easel/drawing/ChromePainting.h>
#include <easel/drawing/QZGrid.h>
#include <easel/element/EaselColor.h>
#include <easel/element/QZInteractiveElement.h>
#include <easel/guides/CanvasGuides.h>
#include <easel/interaction/CanvasInteraction.h>
#include <outside/sundry/Collections.h>
#include <platform/Rect.h>
#include <platform/drawing/DrawingContext.h>

#include <QPainter>

namespace qz {
namespace {

constexpr double overlayBleed = 5.0;
/// How far the handles of the smallest, turned element reach beyond its frame, in screen points.
constexpr double handleReach = 14.0;

} // namespace

EaselDocumentView::EaselDocumentView(EaselViewController &controller)
    : m_controller(controller)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setShadow({.size = {0, -1}, .blur = 7, .color = EaselColor::Light::documentShadow});
}

void EaselDocumentView::setInteraction(CanvasInteraction *interaction)
{
    m_interaction = interaction;
}

void EaselDocumentView::refreshGrid()
{
    if (m_controller.isGridShowing())
        update();
}

void EaselDocumentView::setScrollViewIsMagnifying(bool magnifying)
{
    m_scrollViewIsMagnifying = magnifying;
    update();
}

bool EaselDocumentView::isDrawingShadow() const
{
    return QZAutosizingDocumentView::isDrawingShadow() && !m_scrollViewIsMagnifying;
}

std::optional<QPainterPath> EaselDocumentView::overlayClippingPath() const
{
    return m_controller.overlayClippingPath();
}

bool EaselDocumentView::event(QEvent *event)
{
    return (m_interaction && m_interaction->handleViewEvent(event)) || QZAutosizingDocumentView::event(event);
}

QColor EaselDocumentView::backgroundColor() const
{
    const EaselViewDataSource *dataSource = m_controller.dataSource();
    const std::optional<QColor> color = dataSource ? dataSource->canvasBackgroundColor() : std::nullopt;
    return color.value_or(Qt::black);
}

void EaselDocumentView::drawContent(QPainter &painter, const QRectF &dirtyRect)
{
    if (m_controller.isGridShowing()) {
        const QZGrid grid(m_controller.majorGridSpacing(), m_controller.minorGridDivisions());
        grid.draw(painter, dirtyRect, m_controller.magnificationFactor(), m_controller.gridColor());
    }
    drawElements(painter);
}

void EaselDocumentView::drawElements(QPainter &painter)
{
    using Hint = EaselElementDrawingHint;

    const EaselElementList elements = m_controller.canvasElements();
    const EaselElementPtr textEditingElement = m_controller.textEditingElement();
    const double magnification = m_controller.magnificationFactor();
    const EaselElementDrawingHints screenHints = devicePixelRatio() == 2.0 ? Hint::screenScaleFactor2x : Hint::none;

    DrawingContext context(painter);
    for (auto next = elements.crbegin(); next != elements.crend(); ++next) {
        EaselElement *element = next->get();
        if (!needsToDraw(element->drawingBounds(true)))
            continue;

        EaselElementDrawingHints hints = screenHints;
        // The editor draws the glyphs of the text it edits; drawn beneath too, they would look bold.
        const bool isTextEdited = element == textEditingElement.get() && m_controller.fieldEditor();
        hints.setFlag(Hint::isBeingEdited, element == textEditingElement.get());
        hints.setFlag(Hint::withoutText, isTextEdited);
        hints.setFlag(Hint::isBeingCustomScaleEdited, CanvasInternals::scaleEditing(m_controller).isTarget(element));
        {
            const DrawingContext::SavedState saved(context);
            element->draw(context, true, hints, magnification);
        }
        if (auto *interactive = dynamic_cast<QZInteractiveElement *>(element); interactive && isVisible()) {
            const DrawingContext::SavedState saved(context);
            interactive->drawMouseOver(context, m_controller.scrollView()->mapGlobalToDocument(QCursor::pos()), true,
                                       hints);
        }
    }
}

void EaselDocumentView::drawOverlay(QPainter &painter, const QRectF &dirtyRect)
{
    if (const std::optional<QColor> color = m_controller.overlayColor())
        painter.fillRect(outset(dirtyRect, overlayBleed), *color);
}

void EaselDocumentView::drawPostOverlayShadow(QPainter &painter, const QRectF &dirtyRect)
{
    CanvasInternals::interaction(m_controller).drawPenTool(painter);
    drawHandles(painter);
    if (const std::optional<QRectF> marquee = m_controller.marqueeSelectionBounds())
        drawMarquee(painter, *marquee, dirtyRect, m_controller.isDarkAppearance(), m_controller.magnificationFactor());
    CanvasInternals::guides(m_controller).draw(painter, dirtyRect);
}

void EaselDocumentView::drawHandles(QPainter &painter)
{
    const EaselElementList elements = m_controller.canvasElements();
    const QList<int> selection = m_controller.selectedIndexes();
    const double magnification = m_controller.magnificationFactor();

    if (const EaselElementPtr edited = m_controller.editingElement()) {
        drawPathHandles(painter, *edited, m_controller.selectedControlPoints(), !m_controller.isPenToolMode(),
                        magnification);
    } else {
        for (const EaselElementPtr &element : objectsAt(elements, selection)) {
            const QRectF frame = rotationTransform(*element).mapRect(element->bounds());
            if (!needsToDraw(outset(frame, handleReach / magnification)))
                continue;
            drawSelectionBorder(painter, *element, magnification);
            drawSelectionHandles(painter, *element, m_controller.grabHandles(*element),
                                 CanvasInternals::scaleEditing(m_controller).editor().get(), magnification);
        }
    }
    for (const EaselElementPtr &element : objectsAt(elements, sortedIndexes(selection)))
        drawCustomHandles(painter, *element, magnification);
}

} // namespace qz
