#include <easel/canvas/EaselRulerView.h>
#include <easel/drawing/PixelCopy.h>
#include <outside/sundry/QZAutosizingScrollView.h>

#include <QEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <array>
#include <cmath>

namespace qz {
namespace {

constexpr std::array markLengths{13, 6, 4, 2};
constexpr int labelSize = 9;
constexpr int labelGap = 3;

/// The device pixels that `part` touches, on a device that `toDevice` scales and moves by whole pixels.
QRect devicePixels(const QRect &part, const QTransform &toDevice)
{
    const QRectF onDevice = toDevice.mapRect(QRectF(part));
    return QRect(QPoint(int(std::floor(onDevice.left())), int(std::floor(onDevice.top()))),
                 QPoint(int(std::ceil(onDevice.right())) - 1, int(std::ceil(onDevice.bottom())) - 1));
}

/// Whether `toDevice` scales by `scale` on both axes and moves by whole pixels, so that a picture of `scale` pixels
/// to a point lies on the device pixel for pixel.
bool liesOnWholePixels(const QTransform &toDevice, double scale)
{
    return toDevice.type() <= QTransform::TxScale && toDevice.m11() == scale && toDevice.m22() == scale
           && toDevice.dx() == std::round(toDevice.dx()) && toDevice.dy() == std::round(toDevice.dy());
}

} // namespace

EaselRulerView::EaselRulerView(QZAutosizingScrollView *scrollView, Qt::Orientation orientation)
    : QWidget(scrollView)
    , m_scrollView(scrollView)
    , m_orientation(orientation)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    QFont labelFont = font();
    labelFont.setPixelSize(labelSize);
    setFont(labelFont);
    connect(scrollView, &QZAutosizingScrollView::viewTransformChanged, this, qOverload<>(&QWidget::update));
}

void EaselRulerView::setUnit(const RulerUnit &unit)
{
    m_unit = unit;
    m_marksKey.reset();
    update();
}

void EaselRulerView::setEchoCursor(std::optional<double> location)
{
    for (const std::optional<double> line : {std::exchange(m_echoCursor, location), location}) {
        if (line)
            update(echoLine(*line));
    }
}

void EaselRulerView::setEchoSelection(std::optional<std::pair<double, double>> extent)
{
    const std::optional<std::pair<double, double>> previous = std::exchange(m_echoSelection, extent);
    if (previous == extent)
        return;
    for (const std::optional<std::pair<double, double>> &lines : {previous, extent}) {
        if (lines) {
            update(echoLine(lines->first));
            update(echoLine(lines->second));
        }
    }
}

double EaselRulerView::along(QPointF point) const
{
    return m_orientation == Qt::Horizontal ? point.x() : point.y();
}

double EaselRulerView::toRuler(double location) const
{
    // The slack keeps a location that was made from a whole view point from falling back to the point before.
    return std::floor(along(m_scrollView->mapFromDocument({location, location})) + 1e-6);
}

QRect EaselRulerView::echoLine(double location) const
{
    const double position = toRuler(location);
    if (!(position >= 0 && position < along(QPointF(width(), height()))))
        return {};
    const QRect line(int(position), 0, 1, ruleThickness);
    return m_orientation == Qt::Horizontal ? line : QRect(line.topLeft().transposed(), line.size().transposed());
}

EaselRulerView::MarksKey EaselRulerView::marksKey() const
{
    return {size(),
            devicePixelRatioF(),
            m_scrollView->mapToDocument({}),
            m_scrollView->magnification(),
            m_scrollView->scrollerInsets(),
            palette().cacheKey()};
}

void EaselRulerView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange
        || event->type() == QEvent::StyleChange)
        m_marksKey.reset();
    QWidget::changeEvent(event);
}

void EaselRulerView::paintEvent(QPaintEvent *event)
{
    if (const MarksKey key = marksKey(); key != m_marksKey) {
        m_marks = QPixmap(size() * key.devicePixelRatio);
        m_marks.setDevicePixelRatio(key.devicePixelRatio);
        QPainter marksPainter(&m_marks);
        paintMarks(marksPainter);
        m_marksKey = key;
        m_marksImage = {};
    }

    QPainter painter(this);
    // Copied part by part where the picture lies on the device pixel for pixel. As one, the few thin strips of a drag
    // step make enough spans for Qt to share the copy out among threads, which costs more than the copy.
    const QTransform toDevice = painter.deviceTransform();
    if (liesOnWholePixels(toDevice, m_marksKey->devicePixelRatio)) {
        // Each pixel once, as the parts of a region at a fractional scale may share one.
        QRegion pixels;
        for (const QRect &part : event->region())
            pixels += devicePixels(part, toDevice);
        const QPoint corner(int(toDevice.dx()), int(toDevice.dy()));
        if (!copyMarks(painter, pixels, corner)) {
            painter.save();
            painter.setWorldTransform(toDevice.inverted());
            for (const QRect &part : pixels)
                painter.drawPixmap(part, m_marks, part.translated(-corner));
            painter.restore();
        }
    } else {
        painter.drawPixmap(QPoint(), m_marks);
    }
    const auto fillLine = [&](const QRect &line, const QBrush &brush) {
        if (!fillOnPixels(painter, line, brush))
            painter.fillRect(line, brush);
    };
    if (m_echoSelection) {
        fillLine(echoLine(m_echoSelection->first), palette().highlight());
        fillLine(echoLine(m_echoSelection->second), palette().highlight());
    }
    if (m_echoCursor)
        fillLine(echoLine(*m_echoCursor), QBrush(palette().color(QPalette::WindowText)));
}

bool EaselRulerView::fillOnPixels(QPainter &painter, const QRect &line, const QBrush &brush) const
{
    // At a whole scale the line covers whole pixels, and in one opaque colour it leaves them that colour: set straight,
    // they cost a fraction of a fill through the spans of the clip.
    const QTransform toDevice = painter.deviceTransform();
    const double scale = toDevice.m11();
    QPaintDevice *device = painter.paintEngine()->paintDevice();
    if (line.isEmpty() || scale != std::round(scale) || !liesOnWholePixels(toDevice, scale) || !device
        || device->devType() != QInternal::Image || painter.hasClipping()
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver || brush.style() != Qt::SolidPattern
        || !brush.isOpaque())
        return false;
    return fillPixels(*static_cast<QImage *>(device), devicePixels(line, toDevice), painter.paintEngine()->systemClip(),
                      brush.color().rgba());
}

bool EaselRulerView::copyMarks(QPainter &painter, const QRegion &pixels, QPoint corner)
{
    // The marks lie on the window's colour, and where that is opaque, a copy of their pixels is what drawing them
    // leaves: each pixel as it is.
    QPaintDevice *device = painter.paintEngine()->paintDevice();
    if (!device || device->devType() != QInternal::Image || painter.hasClipping() || !palette().window().isOpaque())
        return false;
    QImage &image = *static_cast<QImage *>(device);
    if (m_marksImage.format() != image.format())
        m_marksImage = m_marks.toImage().convertToFormat(image.format());
    const QRegion clip = painter.paintEngine()->systemClip();
    return copyPixels(m_marksImage, image, clip.isEmpty() ? pixels : pixels & clip, corner);
}

void EaselRulerView::paintMarks(QPainter &painter) const
{
    const bool isHorizontal = m_orientation == Qt::Horizontal;
    const auto oriented = [&](const QRectF &rect) {
        return isHorizontal ? rect : QRectF(rect.topLeft().transposed(), rect.size().transposed());
    };
    const QColor textColor = palette().color(QPalette::WindowText);
    QColor markColor = textColor;
    markColor.setAlphaF(0.45f);

    painter.fillRect(rect(), palette().window());
    painter.fillRect(oriented({0, ruleThickness - 1, along(QPointF(width(), height())), 1}), markColor);
    painter.setPen(textColor);
    painter.setFont(font());

    // The scroll view's far end may lie under a bar of its own, which would cut a label that ran into it.
    const QMargins covered = m_scrollView->scrollerInsets();
    const double shownEnd = along(QPointF(width(), height())) - (isHorizontal ? covered.right() : covered.bottom());

    const QRectF whole = rect();
    const double start = along(m_scrollView->mapToDocument(whole.topLeft()));
    const double end = along(m_scrollView->mapToDocument(whole.bottomRight()));
    const QFontMetrics metrics = fontMetrics();
    for (const RulerMark &mark : rulerMarks(m_unit, m_scrollView->magnification(), start, end)) {
        const double position = toRuler(mark.position);
        const double length = markLengths[mark.depth];
        painter.fillRect(oriented({position, ruleThickness - 1 - length, 1, length}), markColor);
        // The corner box lies before the start, and would hide the head of a label that began there.
        if (mark.label.isEmpty() || position + labelGap < 0)
            continue;
        const int advance = metrics.horizontalAdvance(mark.label);
        if (position + labelGap + advance > shownEnd)
            continue;
        if (isHorizontal) {
            painter.drawText(QPointF(position + labelGap, labelSize + 1), mark.label);
        } else {
            painter.setTransform(QTransform::fromTranslate(labelSize + 1, position + labelGap + advance).rotate(-90));
            painter.drawText(QPointF(), mark.label);
            painter.resetTransform();
        }
    }
}

} // namespace qz
