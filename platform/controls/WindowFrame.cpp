#include <platform/controls/WindowFrame.h>

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cmath>
#include <limits>

namespace qz {

namespace {

std::int64_t squaredDistance(const QRect &area, QPoint point)
{
    const std::int64_t dx = std::max({area.left() - point.x(), 0, point.x() - area.right()});
    const std::int64_t dy = std::max({area.top() - point.y(), 0, point.y() - area.bottom()});
    return dx * dx + dy * dy;
}

QMargins frameMargins(const QWidget &window)
{
    const QRect frame = window.frameGeometry();
    const QRect inside = window.geometry();
    // At a fractional scale each margin is rounded to whole points, and together they may fall short of the border by
    // a device pixel.
    const double ratio = window.devicePixelRatioF();
    const int slack = ratio != std::floor(ratio) ? 1 : 0;
    const auto side = [slack](int margin) { return margin > 0 ? margin + slack : margin; };
    return {side(inside.left() - frame.left()), side(inside.top() - frame.top()), side(frame.right() - inside.right()),
            side(frame.bottom() - inside.bottom())};
}

void keepOnScreen(QWidget &window)
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    const QMargins margins = frameMargins(window);
    const QRect inside = window.geometry();
    const QRect placed = insideOnScreens(inside, margins, areas, window.minimumSize());
    if (placed == inside)
        return;
    window.resize(placed.size());
    window.move(placed.topLeft() - QPoint(margins.left(), margins.top()));
}

/// Looks at the frame when the window is shown, and again when it first appears on screen, by which time the window
/// manager has framed it.
class FrameKeeper : public QObject
{
public:
    explicit FrameKeeper(QWidget &window)
        : QObject(&window)
        , m_window(window)
    {
        setObjectName(QStringLiteral("qz_FrameKeeper"));
        window.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_window && event->type() == QEvent::Show) {
            keepOnScreen(m_window);
            if (QWindow *handle = m_window.windowHandle(); handle && handle != m_handle) {
                m_handle = handle;
                handle->installEventFilter(this);
            }
            m_awaitsExposure = true;
        } else if (watched == m_handle && event->type() == QEvent::Expose && m_awaitsExposure
                   && m_handle->isExposed()) {
            m_awaitsExposure = false;
            keepOnScreen(m_window);
        }
        return false;
    }

private:
    QWidget &m_window;
    QPointer<QWindow> m_handle;
    bool m_awaitsExposure = false;
};

} // namespace

QRect frameOnScreens(const QRect &frame, const QList<QRect> &availableAreas)
{
    QRegion shown;
    for (const QRect &area : availableAreas)
        shown += area;
    if (availableAreas.isEmpty() || QRegion(frame).subtracted(shown).isEmpty())
        return frame;

    QRect nearest;
    std::int64_t shortest = std::numeric_limits<std::int64_t>::max();
    for (const QRect &area : availableAreas) {
        if (const std::int64_t distance = squaredDistance(area, frame.center()); distance < shortest) {
            shortest = distance;
            nearest = area;
        }
    }
    const QSize size = frame.size().boundedTo(nearest.size());
    const int x = std::clamp(frame.x(), nearest.left(), nearest.right() + 1 - size.width());
    const int y = std::clamp(frame.y(), nearest.top(), nearest.bottom() + 1 - size.height());
    return {QPoint(x, y), size};
}

QRect insideOnScreens(const QRect &inside, const QMargins &margins, const QList<QRect> &availableAreas,
                      QSize minimumInside)
{
    const QRect frame = inside.marginsAdded(margins);
    const QRect placed = frameOnScreens(frame, availableAreas);
    if (placed == frame)
        return inside;
    const QSize size = (placed.size() - QSize(margins.left() + margins.right(), margins.top() + margins.bottom()))
                           .expandedTo(minimumInside)
                           .expandedTo({0, 0});
    // Placed frames start at the leading and top edges of their room, so one that the minimum keeps too large does.
    return {placed.topLeft() + QPoint(margins.left(), margins.top()), size};
}

void keepWindowOnScreen(QWidget &window)
{
    if (!window.findChild<FrameKeeper *>(QStringLiteral("qz_FrameKeeper"), Qt::FindDirectChildrenOnly))
        new FrameKeeper(window);
    if (window.isVisible())
        keepOnScreen(window);
}

bool restoreWindowFrame(QWidget &window, const QByteArray &saved)
{
    if (!window.restoreGeometry(saved))
        return false;
    keepWindowOnScreen(window);
    return true;
}

} // namespace qz
