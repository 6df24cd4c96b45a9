/*
 * Surrounds the canvas with rulers, zooms it on Alt and the wheel, and opens the host's context
 * menus over it. Events come in through viewportEvent() and wheelEvent(): menus are chosen from
 * the state of the controller, and wheel zooming goes through the controller too, so that the zoom
 * it remembers matches the one on screen. The rulers lie in margins that setRulersVisible()
 * reserves beside the viewport, and layOutRulers() places them again whenever the viewport moves
 * or changes size. Both rulers hold the same unit, so reading it from one of them is enough.
 */
#include <easel/EaselBundle.h>
#include <easel/canvas/EaselDocumentView.h>
#include <easel/canvas/EaselRulerView.h>
#include <easel/canvas/EaselScrollView.h>
#include <easel/canvas/EaselViewController.h>

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QSettings>

#include <algorithm>

namespace qz {
namespace {

constexpr char rulersVisibleKey[] = "rulersVisible";

// The share of the current magnification gained for a pixel of wheel travel: 100 pixels give 0.15,
// which takes a canvas from 2 to 2.3.
constexpr double zoomPerPixel = 0.0015;
constexpr double zoomPerLine = 0.015;

// Some window systems report the wheel on the horizontal axis while Alt is held.
int wheelAxis(QPoint delta)
{
    return delta.y() != 0 ? delta.y() : delta.x();
}

bool isMenuClick(const QMouseEvent &press)
{
    // Qt reports the Control key of macOS as Meta, so this is the Control-click that asks for a
    // menu there. A second modifier out of these four rules the click out, while other flags, such
    // as the keypad's, are masked away.
    constexpr auto keys = Qt::MetaModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier;
    return press.button() == Qt::LeftButton && (press.modifiers() & keys) == Qt::MetaModifier;
}

} // namespace

RulerUnit EaselScrollView::defaultRulerUnit()
{
    return {easelBundle().text("QZ_PIXELS"), easelBundle().text("QZ_PIXELS_ABBREVIATION"), 1.0, {10}, {0.2}};
}

EaselScrollView::EaselScrollView(EaselViewController &controller, EaselDocumentView *documentView)
    : QZAutosizingScrollView(documentView, &controller)
    , m_controller(controller)
    , m_horizontalRuler(new EaselRulerView(this, Qt::Horizontal))
    , m_verticalRuler(new EaselRulerView(this, Qt::Vertical))
    , m_rulerCorner(new QLabel(this))
{
    m_rulerCorner->setFont(m_horizontalRuler->font());
    m_rulerCorner->setTextFormat(Qt::PlainText);
    m_rulerCorner->setAlignment(Qt::AlignCenter);
    m_rulerCorner->setAutoFillBackground(true);

    setMagnificationLimits(defaultMinMagnification, defaultMaxMagnification);
    setRulerUnit(defaultRulerUnit());
    // Child widgets appear together with their parent, so the rulers and the corner have to be
    // hidden explicitly.
    setRulersVisible(false);

    // With the document view as the context object, the connection ends when that view is
    // destroyed and the captured pointer is not used afterwards.
    connect(this, &EaselScrollView::willStartLiveMagnify, documentView,
            [documentView] { documentView->setScrollViewIsMagnifying(true); });
    connect(this, &EaselScrollView::didEndLiveMagnify, documentView,
            [documentView] { documentView->setScrollViewIsMagnifying(false); });
}

void EaselScrollView::setRulersVisible(bool visible)
{
    // Left and top margins have the same thickness, so one number serves both axes.
    const int before = viewportMargins().left();
    const int thickness = visible ? EaselRulerView::ruleThickness : 0;
    // Has to be read before the margins change, because they move the viewport.
    const QPointF corner = scrollOrigin();

    m_rulersVisible = visible;
    m_horizontalRuler->setVisible(visible);
    m_verticalRuler->setVisible(visible);
    m_rulerCorner->setVisible(visible);
    setViewportMargins(thickness, thickness, 0, 0);
    // Showing rulers of thickness t moves the viewport right and down by t, so the old corner
    // belongs at (-t, -t) in it to stay put on the screen. Hiding them gives (t, t), and an
    // unchanged state gives (0, 0).
    pinDocumentPoint(corner, QPointF(before - thickness, before - thickness));
}

void EaselScrollView::makeRulersVisible(bool visible)
{
    setRulersVisible(visible);
    QSettings().setValue(rulersVisibleKey, visible);
}

const RulerUnit &EaselScrollView::rulerUnit() const
{
    return m_horizontalRuler->unit();
}

void EaselScrollView::setRulerUnit(const RulerUnit &unit)
{
    m_horizontalRuler->setUnit(unit);
    m_verticalRuler->setUnit(unit);
    // An abbreviation such as " pt" brings a leading space that would push the text off centre.
    m_rulerCorner->setText(unit.abbreviation.trimmed());
    m_rulerCorner->setToolTip(unit.title);
}

void EaselScrollView::layOutRulers()
{
    constexpr int thickness = EaselRulerView::ruleThickness;
    const QRect view = viewport()->geometry();
    m_horizontalRuler->setGeometry(view.x(), view.y() - thickness, view.width(), thickness);
    m_verticalRuler->setGeometry(view.x() - thickness, view.y(), thickness, view.height());
    m_rulerCorner->setGeometry(view.x() - thickness, view.y() - thickness, thickness, thickness);
}

// The first match decides: the pen tool, then a guideline, a control point, an element and last
// the bare canvas. The result is null without a data source, and the point is in canvas
// coordinates.
QMenu *EaselScrollView::menuAt(QPointF point)
{
    EaselViewDataSource *dataSource = m_controller.dataSource();
    if (!dataSource)
        return nullptr;
    if (m_controller.isPenToolMode())
        return dataSource->penToolContextMenu();
    if (const EaselRulerGuidelinePair guidelines = m_controller.guidelinesUnderPoint(point); !guidelines.isEmpty())
        return dataSource->contextMenuForGuidelines(guidelines.horizontal, guidelines.vertical);
    if (const auto controlPoint = m_controller.customControlPoint(point))
        return dataSource->contextMenuForControlPoint(*controlPoint);

    const auto hit = m_controller.elementUnderPoint(point, false);
    if (!hit)
        return dataSource->contextMenu(point);
    // A selected element keeps the whole selection, so the menu can act on several elements.
    // Otherwise the old selection is marked while it still counts as selected and the new element
    // once it does, because the marked area includes the grab handles only for selected elements.
    if (EaselViewSelectionController *selection = m_controller.selectionController(); selection && !hit->selected) {
        m_controller.markForDisplay(m_controller.selectedElements());
        selection->removeAllSelectionIndexes();
        selection->setSelectedIndexes({hit->index});
        m_controller.markForDisplay(hit->element);
        m_controller.updateToolbarSizeProperties();
    }
    return dataSource->contextMenuForElement(hit->element, point);
}

// Returns whether a menu was opened, so that a press without one can go on as an ordinary press.
bool EaselScrollView::popUpMenu(QPointF viewPoint)
{
    QMenu *menu = menuAt(mapToDocument(viewPoint));
    if (menu)
        menu->popup(viewport()->mapToGlobal(viewPoint).toPoint());
    return menu != nullptr;
}

bool EaselScrollView::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        layOutRulers();
        break;
    case QEvent::ContextMenu:
        // A menu in the middle of a drag would take the release away from it.
        if (!QGuiApplication::mouseButtons().testFlag(Qt::LeftButton))
            popUpMenu(static_cast<QContextMenuEvent *>(event)->pos());
        event->accept();
        return true;
    case QEvent::MouseButtonPress:
    // Qt sends the second press of a quick pair as a double click instead of a press, so both have
    // to be tested.
    case QEvent::MouseButtonDblClick:
        if (auto *press = static_cast<QMouseEvent *>(event); isMenuClick(*press) && popUpMenu(press->position())) {
            event->accept();
            return true;
        }
        break;
    default:
        break;
    }
    return QZAutosizingScrollView::viewportEvent(event);
}

void EaselScrollView::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers().testFlag(Qt::AltModifier))
        scrollWheelZoom(event);
    else
        QZAutosizingScrollView::wheelEvent(event);
}

void EaselScrollView::scrollWheelZoom(QWheelEvent *event)
{
    event->accept();
    // Devices without pixel deltas report angles, 120 to a wheel step: one step gives 0.015 and
    // takes the canvas from 1 to 1.015. Scrolling the other way makes the growth negative.
    const double growth = event->pixelDelta().isNull()
                              ? zoomPerLine * wheelAxis(event->angleDelta()) / int(QWheelEvent::DefaultDeltasPerStep)
                              : zoomPerPixel * wheelAxis(event->pixelDelta());
    if (growth == 0)
        return;

    // The event may be a scroller's.
    const QPointF pointer = viewport()->mapFromGlobal(event->globalPosition());
    // Taken at the old magnification. Pinning the same document point under the pointer afterwards
    // makes the zoom centre on the pointer.
    const QPointF anchor = mapToDocument(pointer);
    // Clamped here because the controller remembers the factor just as it is passed. A large
    // backward delta can even make the product negative, which then becomes the minimum.
    m_controller.setMagnificationFactor(
        std::clamp(magnification() * (1 + growth), minMagnification(), maxMagnification()));
    pinDocumentPoint(anchor, pointer);
    // Pinning moves the scroll origin, and this signal is what makes the controller record the new
    // location.
    Q_EMIT didEndLiveScroll();
}

void EaselScrollView::smartMagnify(QNativeGestureEvent *event)
{
    if (!m_controller.handleSmartMagnify(event))
        QZAutosizingScrollView::smartMagnify(event);
}

} // namespace qz
