#include <outside/sundry/WindowFrame.h>

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <limits>

namespace qz {

namespace {

std::int64_t squaredDistance(const QRect &area, QPoint point)
{
    const std::int64_t dx = std::max({area.left() - point.x(), 0, point.x() - area.right()});
    const std::int64_t dy = std::max({area.top() - point.y(), 0, point.y() - area.bottom()});
    return dx * dx + dy * dy;
}

QRect nearestAvailableArea(const QRect &frame)
{
    QRect nearest;
    std::int64_t shortest = std::numeric_limits<std::int64_t>::max();
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        if (const std::int64_t distance = squaredDistance(area, frame.center()); distance < shortest) {
            shortest = distance;
            nearest = area;
        }
    }
    return nearest;
}

void keepOnScreen(QWidget &window)
{
    const QRect frame = window.frameGeometry();
    const QRect area = nearestAvailableArea(frame);
    if (area.isEmpty() || area.contains(frame))
        return;

    const QSize margins = frame.size() - window.size();
    const QSize size = window.size().boundedTo(area.size() - margins).expandedTo(window.minimumSize());
    window.resize(size);
    const QSize frameSize = size + margins;
    window.move(std::clamp(frame.x(), area.left(), std::max(area.left(), area.right() + 1 - frameSize.width())),
                std::clamp(frame.y(), area.top(), std::max(area.top(), area.bottom() + 1 - frameSize.height())));
}

/// The frame's margins are known once the window is shown.
class KeepOnScreenWhenShown : public QObject
{
public:
    explicit KeepOnScreenWhenShown(QWidget &window)
        : QObject(&window)
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent()) {
            keepOnScreen(*static_cast<QWidget *>(watched));
            deleteLater();
        }
        return false;
    }
};

} // namespace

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
