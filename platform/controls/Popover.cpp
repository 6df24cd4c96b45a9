/*
 * Places a framed panel beside an anchor rectangle and runs it as a popup, as a child widget or,
 * once dragged away, as a tool window. Showing it stores the anchor rectangle and the edge, and
 * place() works out the geometry from them, then and at later layout requests. A press on the
 * background sets m_grip, moves shift the window, and the release calls detach(), which hides the
 * popover, changes its window type and shows it again. m_detaching keeps that hide from being
 * reported as closed().
 */
#include <platform/controls/Controller.h>
#include <platform/controls/Controls.h>
#include <platform/controls/Popover.h>
#include <platform/controls/WindowFrame.h>

#include <QApplication>
#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScreen>

namespace qz {
namespace {

constexpr int gap = 6;

/// The start of a span of `length` before or after [low, high), preferably within [min, max).
int beside(int low, int high, int length, bool preferAfter, int min, int max)
{
    // With low 100, high 120 and length 50, before is 44 and after is 126. In a room from 0 to 150
    // the latter would end at 176, so 44 is returned whatever the preference. The preference
    // decides if both sides fit or neither does; in the second case place() pushes the frame back
    // into the room.
    const int before = low - gap - length;
    const int after = high + gap;
    const bool fitsBefore = before >= min;
    const bool fitsAfter = after + length <= max;
    return (fitsBefore == fitsAfter ? preferAfter : fitsAfter) ? after : before;
}

} // namespace

Popover::Popover(Behavior behavior, QWidget *parent)
    : QWidget(parent, behavior == Behavior::transient ? Qt::Popup : Qt::Widget)
    , m_behavior(behavior)
{
    // The click outside that closes the popup is not passed on to the widget under it.
    setAttribute(Qt::WA_NoMouseReplay);
    // Clicks on an embedded popover would otherwise travel on to the parent that it covers.
    setAttribute(Qt::WA_NoMousePropagation);
    // A window does not take over its parent's palette without this.
    setAttribute(Qt::WA_WindowPropagation);
    setAttribute(Qt::WA_QuitOnClose, false);
    setCursor(Qt::ArrowCursor);
    (new QVBoxLayout(this))->setContentsMargins(1, 1, 1, 1);
    // A child hidden explicitly stays hidden when its parent is shown.
    hide();
}

Popover::~Popover()
{
    // The content has to leave before QWidget's destructor deletes the children that are left.
    setContent(nullptr);
}

void Popover::setContent(QWidget *content)
{
    if (m_content == content)
        return;
    // Content that has been given another parent in the meantime is left alone there. If it was
    // deleted, the QPointer is null.
    if (m_content && m_content->parentWidget() == this)
        detachWidget(m_content);
    m_content = content;
    if (content)
        attachWidget(layout(), content);
}

void Popover::showRelativeTo(QWidget *anchor, Qt::Edge preferredEdge)
{
    showRelativeTo(anchor->rect(), anchor, preferredEdge);
}

void Popover::showRelativeTo(const QRect &rect, QWidget *anchor, Qt::Edge preferredEdge)
{
    // A detached popover that was closed starts again as a popup at its anchor. One that is still
    // visible remains a tool window in its place.
    if (isDetached() && !isVisible())
        setWindowFlags(Qt::Popup);
    // This comes before place(), which takes the size from the content.
    if (auto *controller = qobject_cast<Controller *>(m_content))
        controller->ensureLoaded();

    const QPoint global = anchor->mapToGlobal(rect.topLeft());
    // These are the coordinates that setGeometry() expects: global for a window, the parent's for
    // a child.
    m_anchorRect = QRect(isWindow() ? global : parentWidget()->mapFromGlobal(global), rect.size());
    m_edge = preferredEdge;
    place();
    show();
    raise();
    m_shownAt.start();
}

void Popover::place()
{
    // The user has chosen where a detached one is, and perhaps its size: it only grows with its content.
    if (isDetached())
        return resize(size().expandedTo(sizeHint().boundedTo(screen()->availableSize())));
    const QScreen *anchorScreen = QGuiApplication::screenAt(m_anchorRect.center());
    const QScreen &roomScreen = anchorScreen ? *anchorScreen : *screen();
    const QRect room = isWindow() ? roomScreen.availableGeometry() : parentWidget()->rect();

    // The size hint is read below, possibly before the first show, so style and layout have to be
    // up to date by now.
    ensurePolished();
    layout()->activate();
    // The minimum size is applied last and wins over a room that is too small.
    QRect frame(QPoint(), sizeHint().boundedTo(room.size()).expandedTo(minimumSizeHint()));
    // This centres the frame on the anchor in both directions; the branch below then replaces the
    // coordinate across the chosen edge.
    frame.moveCenter(m_anchorRect.center());
    if (m_edge == Qt::TopEdge || m_edge == Qt::BottomEdge) {
        frame.moveTop(beside(m_anchorRect.top(), m_anchorRect.bottom() + 1, frame.height(), m_edge == Qt::BottomEdge,
                             room.top(), room.bottom() + 1));
    } else {
        frame.moveLeft(beside(m_anchorRect.left(), m_anchorRect.right() + 1, frame.width(), m_edge == Qt::RightEdge,
                              room.left(), room.right() + 1));
    }
    // The outer max() favours the left and top edges: a frame 320 wide in a room from 0 to 300
    // gets min(left, −20), then 0, and overhangs on the right.
    frame.moveTo(std::max(room.left(), std::min(frame.left(), room.right() + 1 - frame.width())),
                 std::max(room.top(), std::min(frame.top(), room.bottom() + 1 - frame.height())));
    // A window's position and size are rounded to device pixels apart, which may carry it a pixel past the screen.
    if (isWindow())
        frame = insideOnDevicePixels(frame, {}, room, deviceScaleOf(roomScreen), minimumSizeHint());
    setGeometry(frame);
}

void Popover::detach()
{
    if (m_behavior != Behavior::transient || isDetached())
        return;
    const QScopedValueRollback detaching(m_detaching, true);
    // Changing the flags makes a new window, so the geometry is saved first and put back after.
    const QRect frame = geometry();
    hide();
    setWindowFlags(Qt::Tool);
    setGeometry(frame);
    // Now the window manager adds a title bar, which must not push the frame off the screen.
    keepWindowOnScreen(*this);
    show();
}

bool Popover::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    // Content that changes its size moves the popover along. During a drag this has to wait, since
    // place() would snap a popup back to its anchor.
    if (event->type() == QEvent::LayoutRequest && isVisible() && !m_grip)
        place();
    return handled;
}

void Popover::paintEvent(QPaintEvent *)
{
    // Without a compositor a window cannot have round corners.
    const double radius = isWindow() ? 0 : 6;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette().color(QPalette::Mid));
    painter.setBrush(palette().window());
    // The inset of half a pixel centres the thin pen on the outermost pixels, which the layout's
    // margin of 1 keeps clear of content.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

void Popover::hideEvent(QHideEvent *event)
{
    m_grip.reset();
    // isHidden() is false when merely the parent was hidden, and a spontaneous event comes from
    // the window system; neither means that the popover was closed.
    if (!event->spontaneous() && !m_detaching && isHidden())
        Q_EMIT closed();
}

void Popover::mousePressEvent(QMouseEvent *event)
{
    // The second click of a double click on what opened the popover leaves it open.
    const bool isSecondClickOnAnchor = windowType() == Qt::Popup && !rect().contains(event->pos())
                                       && m_anchorRect.contains(event->globalPosition().toPoint())
                                       && m_shownAt.isValid()
                                       && m_shownAt.elapsed() < QApplication::doubleClickInterval();
    // QWidget's own handler closes a popup on a press outside it, so this press must not get
    // there.
    if (isSecondClickOnAnchor)
        event->accept();
    else if (m_detachable && windowType() == Qt::Popup && event->button() == Qt::LeftButton
             && rect().contains(event->pos()))
        m_grip = event->globalPosition().toPoint();
    else
        QWidget::mousePressEvent(event);
}

void Popover::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_grip)
        return;
    const QPoint pointer = event->globalPosition().toPoint();
    const QPoint travel = pointer - *m_grip;
    // Until the drag distance is reached, m_grip stays at the point of the press, so that small
    // moves add up. With a distance of 10, a travel of (4, 3) does nothing and one of (6, 5)
    // starts the drag. From then on m_dragged lets even single pixels through.
    if (travel.manhattanLength() < QApplication::startDragDistance() && !m_dragged)
        return;
    m_dragged = true;
    m_grip = pointer;
    move(pos() + travel);
}

void Popover::mouseReleaseEvent(QMouseEvent *)
{
    m_grip.reset();
    // A click without a drag leaves the popup as it is.
    if (std::exchange(m_dragged, false))
        detach();
}

} // namespace qz
