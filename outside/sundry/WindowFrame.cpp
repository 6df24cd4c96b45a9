/*
 * Restores a saved window frame and brings it back where the screens now in use can show it.
 * frameOnScreens() is pure geometry, and keepOnScreen() applies its result to a window. A visible
 * window is corrected at once, a hidden one by an event filter when it is first shown.
 */
#include <outside/sundry/WindowFrame.h>

#include <QEvent>
#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <QWidget>

#include <limits>

namespace qz {

namespace {

// Zero inside the area, otherwise measured to its nearest edge or corner: 30 to the right and 40
// below give 900 + 1600 = 2500. The squares are 64-bit because those of large coordinates overflow
// an int.
std::int64_t squaredDistance(const QRect &area, QPoint point)
{
    const std::int64_t dx = std::max({area.left() - point.x(), 0, point.x() - area.right()});
    const std::int64_t dy = std::max({area.top() - point.y(), 0, point.y() - area.bottom()});
    return dx * dx + dy * dy;
}

void keepOnScreen(QWidget &window)
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    const QRect frame = window.frameGeometry();
    const QRect placed = frameOnScreens(frame, areas);
    if (placed == frame)
        return;

    // The minimum size wins over the screen; the frame then starts at the area's leading edge.
    const QSize margins = frame.size() - window.size();
    // QWidget::resize() takes the size without the window's frame, while move() takes the frame's
    // corner, so the margins come off the size only.
    window.resize((placed.size() - margins).expandedTo(window.minimumSize()));
    window.move(placed.topLeft());
}

/// The frame's margins are known once the window is shown.
class KeepOnScreenWhenShown : public QObject
{
public:
    // The window owns the filter, which therefore goes with it if it is never shown.
    explicit KeepOnScreenWhenShown(QWidget &window)
        : QObject(&window)
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent()) {
            keepOnScreen(*static_cast<QWidget *>(watched));
            // Works for one showing only. Deletion is deferred because this object is still
            // handling the event.
            deleteLater();
        }
        return false;
    }
};

} // namespace

QRect frameOnScreens(const QRect &frame, const QList<QRect> &availableAreas)
{
    QRegion shown;
    for (const QRect &area : availableAreas)
        shown += area;
    // Testing against the united region accepts a frame that spans two adjoining screens, though
    // neither holds it alone.
    if (availableAreas.isEmpty() || QRegion(frame).subtracted(shown).isEmpty())
        return frame;

    QRect nearest;
    std::int64_t shortest = std::numeric_limits<std::int64_t>::max();
    for (const QRect &area : availableAreas) {
        // The strict comparison lets the first of several equally near areas win.
        if (const std::int64_t distance = squaredDistance(area, frame.center()); distance < shortest) {
            shortest = distance;
            nearest = area;
        }
    }
    // The size is bounded first, because std::clamp needs an upper limit no lower than the lower
    // one.
    const QSize size = frame.size().boundedTo(nearest.size());
    // QRect::right() is the last column inside, hence the 1: in an area from 0 to 1919, a frame
    // 800 wide at 1500 moves to 1120.
    const int x = std::clamp(frame.x(), nearest.left(), nearest.right() + 1 - size.width());
    const int y = std::clamp(frame.y(), nearest.top(), nearest.bottom() + 1 - size.height());
    return {QPoint(x, y), size};
}

bool restoreWindowFrame(QWidget &window, const QByteArray &saved)
{
    if (!window.restoreGeometry(saved))
        return false;
    if (window.isVisible())
        keepOnScreen(window);
    else
        new KeepOnScreenWhenShown(window);
    return true;
}

} // namespace qz
