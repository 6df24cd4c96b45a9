/*
 * Keeps the frames of top-level windows on the screens' available areas. The geometry functions
 * work on plain rectangles, margins and scales, while keepOnScreen() reads those from a live
 * window and applies the result. It first places the frame in whole points against all the areas,
 * then adjusts it to the device pixels of the one screen that holds it. An event filter owned by
 * the window repeats this on each show and on the first exposure that follows.
 */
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

// Zero for a point inside. QRect::right() and bottom() are the last points inside, so from an area
// of x 0 to 99 a point at x 103 is 4 away, which gives 16. The squares need 64 bits, as that of
// 50,000 already overflows an int.
std::int64_t squaredDistance(const QRect &area, QPoint point)
{
    const std::int64_t dx = std::max({area.left() - point.x(), 0, point.x() - area.right()});
    const std::int64_t dy = std::max({area.top() - point.y(), 0, point.y() - area.bottom()});
    return dx * dx + dy * dy;
}

/// The fewest and the most device pixels that a screen rounds to `points`, as Qt does: halves away from zero.
int fewestDevicePixels(int points, double scale)
{
    // At a scale of 1.25, 2 points may stand for 2 or 3 pixels, as 1.6 and 2.4 both round to 2;
    // this gives ceil(1.875) = 2.
    return int(std::ceil((points - 0.5) * scale));
}

int mostDevicePixels(int points, double scale)
{
    // One below the first count that rounds to the next point: at a scale of 2, 10 points give
    // ceil(21) - 1 = 20, as 21 pixels are 10.5 points and round to 11.
    return int(std::ceil((points + 0.5) * scale)) - 1;
}

/// One axis of insideOnDevicePixels(): a start and a length in points, with the room and margins along it.
struct Span
{
    int start;
    int length;
};

Span spanOnDevicePixels(Span inside, int leadingMargin, int trailingMargin, Span available, int origin, double scale,
                        int minimum)
{
    // Only the distance from the screen's origin is scaled: with origin 1920 and scale 1.5, a
    // start of 1930 lies at pixel 1935.
    const auto deviceStart = [=](int start) { return origin + qRound((start - origin) * scale); };
    // Rounded apart from the start, so an end can land a pixel past its own point: at 1.25 from
    // origin 0, start 10 and length 10 end at 13 + 13 = 26, though point 20 lies at 25.
    const auto deviceLength = [=](int length) { return qRound(length * scale); };
    // At a whole scale an area is taken to be its points times the scale, as a window is, though a margin may be less.
    const int areaStart = available.start - origin;
    const bool isWhole = scale == std::round(scale);
    const int areaFirst = isWhole ? deviceStart(available.start) : origin + mostDevicePixels(areaStart, scale);
    const int areaEnd = isWhole ? deviceStart(available.start + available.length)
                                : origin + std::max(0, fewestDevicePixels(areaStart, scale))
                                      + fewestDevicePixels(available.length, scale);
    const int first = areaFirst + mostDevicePixels(leadingMargin, scale);
    const int end = areaEnd - mostDevicePixels(trailingMargin, scale);
    const auto fits = [&](Span span) {
        return deviceStart(span.start) >= first && deviceStart(span.start) + deviceLength(span.length) <= end;
    };
    if (fits(inside))
        return inside;

    // One point more than the division gives, as rounding may still let it fit; the loop then
    // takes points off until the rounded length does. It stops at the minimum even when the
    // margins leave no room.
    int length = std::min(inside.length, int((end - first) / scale) + 1);
    while (length > minimum && deviceLength(length) > end - first)
        --length;
    length = std::max(length, minimum);
    // Both bounds start from a guess just outside and step inwards until the rounded pixels fit.
    // With origin 0, scale 1.25, no margins and pixels 0 to 125, a length of 80 takes 100 pixels,
    // so highest drops from 21 (26 + 100) to 20 (25 + 100).
    int lowest = origin + int(std::floor((first - origin) / scale)) - 1;
    while (deviceStart(lowest) < first)
        ++lowest;
    int highest = origin + int(std::ceil((end - deviceLength(length) - origin) / scale)) + 1;
    while (deviceStart(highest) + deviceLength(length) > end)
        --highest;
    // The lower bound is applied last so that the leading edge wins: a length that the minimum
    // keeps too large can leave highest below lowest, which std::clamp does not allow.
    return {std::max(lowest, std::min(inside.start, highest)), length};
}

/// The title bar and border as Qt knows them, in whole points.
QMargins frameMargins(const QWidget &window)
{
    const QRect frame = window.frameGeometry();
    const QRect inside = window.geometry();
    return {inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
            frame.bottom() - inside.bottom()};
}

void keepOnScreen(QWidget &window)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    QList<QRect> areas;
    for (const QScreen *screen : screens)
        areas.append(screen->availableGeometry());
    const QMargins margins = frameMargins(window);
    const QRect inside = window.geometry();
    QRect placed = insideOnScreens(inside, margins, areas, window.minimumSize());
    // A frame across two screens is left where it is.
    for (qsizetype i = 0; i < screens.size(); ++i) {
        // A frame that the minimum size keeps larger than its area is not contained either, and
        // keeps its place from the first step.
        if (areas[i].contains(placed.marginsAdded(margins))) {
            placed = insideOnDevicePixels(placed, margins, areas[i], deviceScaleOf(*screens[i]), window.minimumSize());
            break;
        }
    }
    if (placed == inside)
        return;
    window.resize(placed.size());
    // Qt adds the margins that it knows to a window's position.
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
            // The native window can be replaced between shows, and the filter has to follow it.
            // The QPointer clears when the old one is deleted, so its address is never mistaken
            // for a new one.
            if (QWindow *handle = m_window.windowHandle(); handle && handle != m_handle) {
                m_handle = handle;
                handle->installEventFilter(this);
            }
            // Set by each show and cleared by the first exposure, so that later exposures do not
            // pull back a window that has since been moved.
            m_awaitsExposure = true;
        } else if (watched == m_handle && event->type() == QEvent::Expose && m_awaitsExposure
                   && m_handle->isExposed()) {
            m_awaitsExposure = false;
            keepOnScreen(m_window);
        }
        // Events are only observed; true would keep them from their receiver.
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
        // Strictly nearer, so the first area listed wins a tie.
        if (const std::int64_t distance = squaredDistance(area, frame.center()); distance < shortest) {
            shortest = distance;
            nearest = area;
        }
    }
    // Shrinking comes first, so that neither clamp below gets an upper bound under its lower one.
    // In an area of x 0 to 1919, a frame at 1800 that is 400 wide moves to 1919 + 1 - 400 = 1520.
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
    // Margins larger than the placed frame would give a negative size, which the default minimum
    // of QSize(-1, -1) does not prevent, hence the separate floor of zero.
    const QSize size = (placed.size() - QSize(margins.left() + margins.right(), margins.top() + margins.bottom()))
                           .expandedTo(minimumInside)
                           .expandedTo({0, 0});
    // Placed frames start at the leading and top edges of their room, so one that the minimum keeps too large does.
    return {placed.topLeft() + QPoint(margins.left(), margins.top()), size};
}

QRect insideOnDevicePixels(const QRect &inside, const QMargins &margins, const QRect &available, DeviceScale screen,
                           QSize minimumInside)
{
    const Span x =
        spanOnDevicePixels({inside.x(), inside.width()}, margins.left(), margins.right(),
                           {available.x(), available.width()}, screen.origin.x(), screen.scale, minimumInside.width());
    const Span y = spanOnDevicePixels({inside.y(), inside.height()}, margins.top(), margins.bottom(),
                                      {available.y(), available.height()}, screen.origin.y(), screen.scale,
                                      minimumInside.height());
    return {x.start, y.start, x.length, y.length};
}

QScreen *screenNearest(QPointF position)
{
    // Floored, as truncation would turn -0.4 into 0, which may belong to the neighbouring screen.
    const QPoint point(int(std::floor(position.x())), int(std::floor(position.y())));
    QScreen *nearest = nullptr;
    std::int64_t shortest = std::numeric_limits<std::int64_t>::max();
    for (QScreen *screen : QGuiApplication::screens()) {
        // Measured to the whole screen, not its available area, so a point over a task bar still
        // belongs to its screen.
        if (const std::int64_t distance = squaredDistance(screen->geometry(), point); distance < shortest) {
            nearest = screen;
            shortest = distance;
        }
    }
    return nearest;
}

DeviceScale deviceScaleOf(const QScreen &screen)
{
    return {screen.geometry().topLeft(), screen.devicePixelRatio()};
}

void keepWindowOnScreen(QWidget &window)
{
    // FrameKeeper declares no meta-object of its own, so the name is what tells it from other
    // child objects. It must match the one set in the constructor, or repeated calls would add
    // more filters.
    if (!window.findChild<FrameKeeper *>(QStringLiteral("qz_FrameKeeper"), Qt::FindDirectChildrenOnly))
        new FrameKeeper(window);
    // A window that is already visible gets no show event now, so it is placed at once.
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
