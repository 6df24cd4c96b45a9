/*
 * Keeps the magnification and the origin of a document view and turns input into changes of the
 * two. Each change ends in setView(), which stores both, brings the scroll bars into line, then
 * asks for a repaint and emits the signals. Its callers decide whether the origin is constrained
 * first: scrollToPoint() and setMagnification() do so, while magnifyAbout(), zoomToFit() and
 * pinDocumentPoint() do not. Wheel and gestures come in through viewportEvent(); a dragged knob
 * goes through the hidden bar of its direction to scrollContentsBy(). While syncScrollers() runs,
 * m_isSyncingScrollers keeps the bars from answering back.
 */
#include <outside/sundry/QZAutosizingDocumentView.h>
#include <outside/sundry/QZAutosizingScrollView.h>
#include <platform/Rect.h>

#include <QApplication>
#include <QNativeGestureEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace qz {
namespace {

// In view points.
constexpr double documentMargin = 20.0;
constexpr int scrollerThickness = 11;
constexpr int lineStep = 20;

constexpr double smartMagnifyFactor = 2.0;

// One side may be zero, so a level line of 100 by 0 still counts as content that can be reached
// and fitted.
bool isUsable(const QRectF &rect)
{
    return isFinite(rect) && (rect.width() > 0 || rect.height() > 0);
}

int toScrollerUnits(double viewPoints)
{
    // Keeps the rounding within an int, and the distance between two such values, at most 2e9, as
    // well.
    constexpr double limit = 1e9;
    return qRound(std::clamp(viewPoints, -limit, limit));
}

/// Cached, because a knob is redrawn with whatever lies under it, and Qt hands a translucent outline to its thread
/// pool piece by piece and waits for each.
QPixmap knobPixmap(QSize size, bool isActive, double devicePixelRatio)
{
    // The ratio belongs in the key: the same size in points needs other pixels on a screen of
    // another scale.
    const QString key =
        QString::asprintf("qz knob %d %d %d %g", size.width(), size.height(), isActive, devicePixelRatio);
    QPixmap pixmap;
    if (size.isEmpty() || QPixmapCache::find(key, &pixmap))
        return pixmap;

    // Allocated in device pixels but painted in points: 11 by 40 at a ratio of 2 gives 22 by 80
    // pixels.
    pixmap = QPixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(255, 255, 255, 90));
    painter.setBrush(QColor(70, 70, 70, isActive ? 230 : 160));
    // Half of what the insets leave of the thickness, 11 - 5 = 6, so a radius of 3 makes the ends
    // half circles.
    const double radius = scrollerThickness / 2.0 - 2.5;
    painter.drawRoundedRect(QRectF({}, size).adjusted(2.5, 2.5, -2.5, -2.5), radius, radius);
    painter.end();
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

/// A bare knob that floats over the document, with the range and the value of the scroll area's own bar.
class Scroller : public QScrollBar
{
public:
    Scroller(QScrollBar *model, QWidget *parent)
        : QScrollBar(model->orientation(), parent)
    {
        // The knob is translucent and the rest of the bar is bare, so Qt has to paint what lies
        // beneath first.
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        setAttribute(Qt::WA_Hover);
        setContextMenuPolicy(Qt::PreventContextMenu);
        setCursor(Qt::ArrowCursor);
        // Hidden explicitly, so that showing the parent does not show it too; syncScrollers() does
        // that once there is somewhere to scroll.
        hide();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // A drag beneath the bar repaints the parts of it that the canvas repaints, which mostly miss the knob.
        const QRect knob = knobRect();
        if (!event->region().intersects(knob))
            return;
        const QPixmap pixmap = knobPixmap(knob.size(), isSliderDown() || underMouse(), devicePixelRatio());
        // Drawn pixel for pixel on whole device pixels. At a fractional scale its corner may fall inside a pixel, and
        // its pixmap, rounded to whole pixels, is a little larger than its size in points, which Qt scales; under a
        // clip of several parts, as a drag beneath repaints, Qt then placed it a pixel apart from a whole repaint.
        QPainter painter(this);
        const QPointF corner = painter.deviceTransform().map(QPointF(knob.topLeft()));
        painter.resetTransform();
        painter.setWorldTransform(painter.deviceTransform().inverted());
        painter.drawPixmap(
            QRect(QPoint(int(std::floor(corner.x() + 0.5)), int(std::floor(corner.y() + 0.5))), pixmap.size()), pixmap,
            pixmap.rect());
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        // A press on the knob keeps the pointer's place on it, so nothing jumps; a press beside it
        // centres the knob on the pointer. With a knob of 40 points at 100, a press at 110 grabs
        // at 10, and one at 200 grabs at 20 and moves the knob to 180.
        const QRect knob = knobRect();
        m_grabOffset = knob.contains(event->pos()) ? along(event->pos() - knob.topLeft()) : knobLength() / 2;
        // Has to come before the move, which does nothing unless the slider is down.
        setSliderDown(true);
        mouseMoveEvent(event);
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (isSliderDown())
            setValue(QStyle::sliderValueFromPosition(minimum(), maximum(), along(event->pos()) - m_grabOffset,
                                                     length() - knobLength()));
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Emits sliderReleased() with the slider already up, so the syncScrollers() connected to
        // it is no longer held back.
        if (event->button() == Qt::LeftButton)
            setSliderDown(false);
        update();
    }

    void wheelEvent(QWheelEvent *event) override { QApplication::sendEvent(scrollArea()->viewport(), event); }

private:
    // The cast relies on addScroller(), which passes the scroll area as the parent.
    QAbstractScrollArea *scrollArea() const { return static_cast<QAbstractScrollArea *>(parentWidget()); }
    int along(QPoint point) const { return orientation() == Qt::Horizontal ? point.x() : point.y(); }
    int length() const { return along({width(), height()}); }

    int knobLength() const
    {
        // The page's share of the whole, but at least 33 points and never longer than the bar: a
        // range of 0 to 300 with a page of 100 on a bar of 200 gives 200 * 100 / 400 = 50. Summed
        // as doubles, since the range alone can come close to the limit of an int.
        const double total = double(maximum()) - minimum() + pageStep();
        return std::min(length(), std::max(3 * scrollerThickness, int(length() * (pageStep() / std::max(total, 1.0)))));
    }

    QRect knobRect() const
    {
        // The inverse of the mapping in mouseMoveEvent(). Both must use the same travel, length()
        // - knobLength(), or the knob would drift from the pointer.
        const int start = QStyle::sliderPositionFromValue(minimum(), maximum(), value(), length() - knobLength());
        return orientation() == Qt::Horizontal ? QRect(start, 0, knobLength(), height())
                                               : QRect(0, start, width(), knobLength());
    }

    int m_grabOffset = 0;
};

} // namespace

QZAutosizingScrollView::QZAutosizingScrollView(QZAutosizingDocumentView *documentView, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_backgroundColor(palette().color(QPalette::Dark))
{
    setFrameShape(NoFrame);
    setLayoutDirection(Qt::LeftToRight);
    // Qt's own bars stay out of sight but keep range and value: they are the models of the
    // floating scrollers, and their changes arrive in scrollContentsBy().
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    setViewport(documentView);
    // setViewport() makes the scroll area the focus proxy of its viewport. That has to be undone
    // before the document view becomes the proxy of the scroll area, or each would refer to the
    // other.
    documentView->setFocusProxy(nullptr);
    setFocusPolicy(Qt::NoFocus);
    setFocusProxy(documentView);

    // Created after the viewport is set, because a later sibling is stacked above an earlier one.
    m_horizontalScroller = addScroller(horizontalScrollBar());
    m_verticalScroller = addScroller(verticalScrollBar());
}

QScrollBar *QZAutosizingScrollView::addScroller(QScrollBar *model)
{
    auto *scroller = new Scroller(model, this);
    connect(scroller, &QScrollBar::valueChanged, model, [this, model](int value) {
        if (!m_isSyncingScrollers)
            model->setValue(value);
    });
    // Syncing was suspended during the drag, so the range catches up here, before listeners hear
    // of the end.
    connect(scroller, &QScrollBar::sliderReleased, this, [this] {
        syncScrollers();
        Q_EMIT didEndLiveScroll();
    });
    // The page keys act on the model, and tell of it before the value follows.
    connect(model, &QScrollBar::actionTriggered, this, [this, model] {
        model->setValue(model->sliderPosition());
        Q_EMIT didEndLiveScroll();
    });
    return scroller;
}

void QZAutosizingScrollView::setDocumentSize(QSizeF size)
{
    // A size that is not finite counts as empty, and a negative side as zero: -5 by 10 becomes 0
    // by 10.
    size = isFinite(size) ? size.expandedTo({0, 0}) : QSizeF(0, 0);
    if (std::exchange(m_documentSize, size) == size)
        return;
    // Looks like a scroll to the same place, but constrains the origin anew for the new size and
    // updates the bars even if it stays. The other setters below use it likewise.
    scrollToPoint(m_origin);
    setDocumentNeedsDisplay();
}

void QZAutosizingScrollView::setContentArea(const QRectF &area)
{
    m_contentArea = area;
    syncScrollers();
}

void QZAutosizingScrollView::setAutosizeOptions(QZScrollViewAutoSizeOptions options)
{
    m_autosizeOptions = options;
    scrollToPoint(m_origin);
}

void QZAutosizingScrollView::setOverlayInsets(const QMarginsF &insets)
{
    m_overlayInsets = insets;
    scrollToPoint(m_origin);
}

void QZAutosizingScrollView::setScrollerInsets(const QMargins &insets)
{
    m_scrollerInsets = insets;
    layOutScrollers();
    scrollToPoint(m_origin);
}

void QZAutosizingScrollView::setContentViewBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    setDocumentNeedsDisplay();
}

double QZAutosizingScrollView::limited(double magnification) const
{
    // Not a number keeps the current magnification; infinities end at the limits. The clamp needs
    // limits in order, which setMagnificationLimits() sees to.
    return std::isnan(magnification) ? m_magnification
                                     : std::clamp(magnification, m_minMagnification, m_maxMagnification);
}

void QZAutosizingScrollView::setMagnification(double magnification)
{
    magnification = limited(magnification);
    const QPointF middle = clearViewRect().center();
    // Solves for the origin that puts the same document point in the middle again. From origin (0,
    // 0) at 1, with the middle at (400, 300), going to 2 gives (400 - 200, 300 - 150) = (200,
    // 150), which the constraint may still shift.
    setView({magnification, constrainedOrigin({magnification, mapToDocument(middle) - middle / magnification})});
}

void QZAutosizingScrollView::magnifyAbout(double magnification, QPointF viewPoint)
{
    magnification = limited(magnification);
    // Left unconstrained, so that the point under the fingers stays there even near the edge of
    // the document. The next scrollToPoint(), after a resize for instance, brings the origin back
    // within bounds.
    setView({magnification, mapToDocument(viewPoint) - viewPoint / magnification});
}

void QZAutosizingScrollView::setMagnificationLimits(double minimum, double maximum)
{
    // Written as a negation because comparisons with NaN are false, so NaN is turned away too.
    if (!(minimum > 0 && minimum <= maximum && std::isfinite(maximum)))
        return;
    m_minMagnification = minimum;
    m_maxMagnification = maximum;
    if (limited(m_magnification) != m_magnification)
        setMagnification(m_magnification);
}

void QZAutosizingScrollView::zoomToFitDocument()
{
    zoomToFit(documentRect());
}

void QZAutosizingScrollView::zoomToFitContent(bool includingDocumentFrame)
{
    if (!isUsable(m_contentArea))
        zoomToFitDocument();
    else
        zoomToFit(includingDocumentFrame ? m_contentArea.united(documentRect()) : m_contentArea);
}

void QZAutosizingScrollView::zoomToFit(const QRectF &rect)
{
    const QRectF room = clearViewRect().adjusted(documentMargin, documentMargin, -documentMargin, -documentMargin);
    if (!isUsable(rect) || room.isEmpty())
        return;
    // A rectangle without width or height makes one ratio infinite, and the minimum then takes the
    // other. For a document of 1000 by 1000 in a clear view of 800 by 600, the room is 760 by 560
    // and the result 0.56. The corner becomes (-120, -20), which puts the document at (120, 20) in
    // the view.
    const double magnification = limited(std::min(room.width() / rect.width(), room.height() / rect.height()));
    // Whole view points keep the document's edges sharp.
    const QPointF corner = rect.center() * magnification - room.center();
    setView({magnification, QPointF(std::round(corner.x()), std::round(corner.y())) / magnification});
}

QTransform QZAutosizingScrollView::documentToView() const
{
    // The translation applies first, although it is called last, so this agrees with
    // mapFromDocument().
    return QTransform::fromScale(m_magnification, m_magnification).translate(-m_origin.x(), -m_origin.y());
}

QPointF QZAutosizingScrollView::mapToDocument(QPointF viewPoint) const
{
    return m_origin + viewPoint / m_magnification;
}

QPointF QZAutosizingScrollView::mapFromDocument(QPointF documentPoint) const
{
    return (documentPoint - m_origin) * m_magnification;
}

QPointF QZAutosizingScrollView::mapGlobalToDocument(QPointF globalPoint) const
{
    return mapToDocument(viewport()->mapFromGlobal(globalPoint));
}

QRectF QZAutosizingScrollView::visibleRect() const
{
    return {m_origin, QSizeF(viewport()->size()) / m_magnification};
}

QRectF QZAutosizingScrollView::clearViewRect() const
{
    return QRectF(viewport()->rect()) - m_overlayInsets - m_scrollerInsets;
}

QRectF QZAutosizingScrollView::paddedContentRect(double magnification) const
{
    QRectF rect = documentRect();
    if (isUsable(m_contentArea)) {
        if (m_autosizeOptions.testFlag(QZScrollViewAutoSize::contentWidth)) {
            rect.setLeft(std::min(rect.left(), m_contentArea.left()));
            rect.setRight(std::max(rect.right(), m_contentArea.right()));
        }
        if (m_autosizeOptions.testFlag(QZScrollViewAutoSize::contentHeight)) {
            rect.setTop(std::min(rect.top(), m_contentArea.top()));
            rect.setBottom(std::max(rect.bottom(), m_contentArea.bottom()));
        }
    }
    // Margins and insets are view points, and the division below turns them into document points:
    // 20 stay 20 on screen, and are 10 in the document at a magnification of 2. With slack, a
    // clear view of 800 by 600 raises the margin to 400 by 300.
    QSizeF margin(documentMargin, documentMargin);
    if (m_autosizeOptions.testFlag(QZScrollViewAutoSize::slack))
        margin = margin.expandedTo(clearViewRect().size() / 2);
    const QMarginsF margins(margin.width(), margin.height(), margin.width(), margin.height());
    return rect + (margins + m_overlayInsets + m_scrollerInsets) / magnification;
}

QRectF QZAutosizingScrollView::scrollableRect() const
{
    // The union admits a view that was pinned or magnified beyond the padded content; without it
    // the bars could not represent that position.
    return paddedContentRect(m_magnification).united(visibleRect());
}

QPointF QZAutosizingScrollView::constrainedOrigin(const View &view) const
{
    // Uses the magnification passed in, since setMagnification() asks before the new one is
    // stored.
    const auto constrain = [&](double origin, double start, double extent, int viewExtent) {
        const double range = extent - viewExtent / view.magnification;
        if (range <= 0)
            return std::round((start + range / 2) * view.magnification) / view.magnification;
        // std::clamp would hand NaN on, and setView() would then drop the whole change.
        return std::isnan(origin) ? start : std::clamp(origin, start, start + range);
    };
    const QRectF area = paddedContentRect(view.magnification);
    return {constrain(view.origin.x(), area.left(), area.width(), viewport()->width()),
            constrain(view.origin.y(), area.top(), area.height(), viewport()->height())};
}

void QZAutosizingScrollView::scrollToPoint(QPointF origin)
{
    setView({m_magnification, constrainedOrigin({m_magnification, origin})});
}

void QZAutosizingScrollView::scrollBy(QPointF distance)
{
    // Limits the step rather than the origin, so a view that lies beyond the padded content does
    // not snap back at the first scroll. Rounding may make the room slightly negative; the lambda
    // raises it to zero to keep the bounds in order.
    const QRectF area = scrollableRect();
    const QRectF visible = visibleRect();
    const auto limit = [](double step, double roomBefore, double roomAfter) {
        return std::clamp(step, -std::max(roomBefore, 0.0), std::max(roomAfter, 0.0));
    };
    const QPointF step(limit(distance.x(), visible.left() - area.left(), area.right() - visible.right()),
                       limit(distance.y(), visible.top() - area.top(), area.bottom() - visible.bottom()));
    setView({m_magnification, m_origin + step});
}

void QZAutosizingScrollView::pinDocumentPoint(QPointF documentPoint, QPointF viewPoint)
{
    setView({m_magnification, documentPoint - viewPoint / m_magnification});
}

bool QZAutosizingScrollView::autoscroll(QPointF viewPoint)
{
    const QPointF inside(std::clamp<double>(viewPoint.x(), 0, viewport()->width()),
                         std::clamp<double>(viewPoint.y(), 0, viewport()->height()));
    const QPointF before = m_origin;
    // Only the excess counts: a point at 830 in a view 800 wide is 30 outside, which at a
    // magnification of 2 scrolls by 15 document points. A point inside gives a step of zero.
    scrollBy((viewPoint - inside) / m_magnification);
    return m_origin != before;
}

void QZAutosizingScrollView::setView(const View &view)
{
    // Refuses the view as a whole, before the magnification is stored, so the two never come from
    // different requests.
    if (!isFinite(view.origin))
        return;
    const bool isMagnified = std::exchange(m_magnification, view.magnification) != view.magnification;
    // QPointF compares fuzzily: an origin that moves by less than that tells, as a scroll against the far end leaves
    // after rounding, is kept as it was, or the document would slip under the view with nothing repainted.
    const bool isMoved = m_origin != view.origin;
    if (isMoved)
        m_origin = view.origin;
    // Runs even when neither has changed, because callers also come here after the document size,
    // options or insets have altered the range.
    syncScrollers();
    if (isMagnified || isMoved) {
        viewport()->update();
        Q_EMIT viewTransformChanged();
    }
    if (isMagnified) {
        // A magnification from elsewhere makes the remembered view stale, so the next double tap
        // magnifies again.
        m_viewBeforeSmartMagnify.reset();
        Q_EMIT magnificationChanged();
    }
}

void QZAutosizingScrollView::setDocumentNeedsDisplay(const std::optional<QRectF> &rect)
{
    if (!rect) {
        viewport()->update();
        return;
    }
    // One point more for antialiasing; cut to size before anything becomes an integer.
    const QRectF inView = documentToView().mapRect(*rect).adjusted(-1, -1, 1, 1);
    if (isUsable(inView))
        viewport()->update(inView.intersected(viewport()->rect()).toAlignedRect());
}

void QZAutosizingScrollView::layOutScrollers()
{
    // The geometry, not the rect, because the scrollers are siblings of the viewport. Each stops
    // short of the corner: in an area of 800 by 600 the horizontal one is 789 wide at y = 589.
    const QRect area = viewport()->geometry() - m_scrollerInsets;
    m_horizontalScroller->setGeometry(area.x(), area.y() + area.height() - scrollerThickness,
                                      area.width() - scrollerThickness, scrollerThickness);
    m_verticalScroller->setGeometry(area.x() + area.width() - scrollerThickness, area.y(), scrollerThickness,
                                    area.height() - scrollerThickness);
}

void QZAutosizingScrollView::syncScrollers()
{
    // The range follows the position, and must not do so under a knob that is being dragged.
    if (m_horizontalScroller->isSliderDown() || m_verticalScroller->isSliderDown())
        return;

    // Setting a bar calls scrollContentsBy(), which would take the rounded value for the origin:
    // 10.4 would come back as 10.
    const QScopedValueRollback guard(m_isSyncingScrollers, true);
    const auto sync = [this](QScrollBar *model, QScrollBar *scroller, double start, double end, double at, int page) {
        for (QScrollBar *bar : {model, scroller}) {
            // The value is where the view starts, so the maximum lies one page before the end: an
            // area from -20 to 1020 in a view of 800 gives -20 to 220. The range goes first, or
            // the value would be cut to the old one.
            bar->setRange(toScrollerUnits(start * m_magnification), toScrollerUnits(end * m_magnification - page));
            bar->setValue(toScrollerUnits(at * m_magnification));
            bar->setPageStep(page);
            bar->setSingleStep(lineStep);
        }
        // Centring on whole points may leave one over.
        scroller->setVisible(qint64(scroller->maximum()) - scroller->minimum() > 1);
    };
    const QRectF area = scrollableRect();
    sync(horizontalScrollBar(), m_horizontalScroller, area.left(), area.right(), m_origin.x(), viewport()->width());
    sync(verticalScrollBar(), m_verticalScroller, area.top(), area.bottom(), m_origin.y(), viewport()->height());
}

void QZAutosizingScrollView::scrollContentsBy(int dx, int dy)
{
    if (m_isSyncingScrollers)
        return;
    // Reads only the bar that moved, so the other direction keeps its fraction of a point.
    setView({m_magnification,
             {dx ? horizontalScrollBar()->value() / m_magnification : m_origin.x(),
              dy ? verticalScrollBar()->value() / m_magnification : m_origin.y()}});
}

QSize QZAutosizingScrollView::sizeHint() const
{
    return {640, 480};
}

bool QZAutosizingScrollView::event(QEvent *event)
{
    // The base class lays out the viewport, whose new size the constraint below needs.
    const bool result = QAbstractScrollArea::event(event);
    if (event->type() == QEvent::Resize) {
        scrollToPoint(m_origin);
        Q_EMIT resized();
    }
    return result;
}

bool QZAutosizingScrollView::viewportEvent(QEvent *event)
{
    // False lets the document view handle the event itself; true ends it here. The base class is
    // left out, as it would route painting and mouse events to the scroll area.
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        layOutScrollers();
        syncScrollers();
        return false;
    case QEvent::Wheel:
        wheelEvent(static_cast<QWheelEvent *>(event));
        return true;
    case QEvent::NativeGesture:
        handleGesture(static_cast<QNativeGestureEvent *>(event));
        return true;
    default:
        return false;
    }
}

void QZAutosizingScrollView::wheelEvent(QWheelEvent *event)
{
    QPointF distance = event->pixelDelta();
    if (distance.isNull()) {
        // For wheels that report only angles: one notch at three lines is 120 / 120 * 3 * 20 = 60
        // view points. Shift turns it sideways, unless it already has a horizontal part.
        distance = QPointF(event->angleDelta()) / QWheelEvent::DefaultDeltasPerStep * QApplication::wheelScrollLines()
                   * lineStep;
        if (event->modifiers().testFlag(Qt::ShiftModifier) && distance.x() == 0)
            distance = distance.transposed();
    }
    scrollBy(-distance / m_magnification);
    event->accept();
    // Without phases every event is a complete scroll; with them, only the last one tells of the
    // end.
    if (event->phase() == Qt::NoScrollPhase || event->phase() == Qt::ScrollEnd)
        Q_EMIT didEndLiveScroll();
}

void QZAutosizingScrollView::handleGesture(QNativeGestureEvent *event)
{
    switch (event->gestureType()) {
    case Qt::ZoomNativeGesture:
        // The first zoom event opens the live phase. The end event closes it only if one was
        // opened, so the signals stay paired when a gesture did not zoom.
        if (!std::exchange(m_isMagnifyingLive, true))
            Q_EMIT willStartLiveMagnify();
        // The value is the change since the last event: 0.1 takes 1.0 to 1.1.
        magnifyAbout(m_magnification * (1 + event->value()), event->position());
        break;
    case Qt::EndNativeGesture:
        if (std::exchange(m_isMagnifyingLive, false)) {
            Q_EMIT didEndLiveMagnify();
            Q_EMIT didEndLiveScroll();
        }
        break;
    case Qt::SmartZoomNativeGesture:
        smartMagnify(event);
        break;
    default:
        break;
    }
}

void QZAutosizingScrollView::smartMagnify(QNativeGestureEvent *event)
{
    Q_EMIT willStartLiveMagnify();
    if (const auto before = std::exchange(m_viewBeforeSmartMagnify, std::nullopt)) {
        // The limits may have changed since the view was remembered.
        setView({limited(before->magnification), before->origin});
    } else {
        const View current{m_magnification, m_origin};
        magnifyAbout(m_magnification * smartMagnifyFactor, event->position());
        // Has to follow magnifyAbout(), whose setView() clears the memory. From 1.5 the first
        // double tap goes to 3 and the second back to 1.5 at the old origin.
        m_viewBeforeSmartMagnify = current;
    }
    Q_EMIT didEndLiveMagnify();
    Q_EMIT didEndLiveScroll();
}

} // namespace qz
