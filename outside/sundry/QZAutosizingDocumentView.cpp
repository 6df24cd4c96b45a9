#include <outside/sundry/QZAutosizingDocumentView.h>
#include <outside/sundry/QZAutosizingScrollView.h>

#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qz {
namespace {

// Beyond this, testing every part of the region costs more than drawing a few things too many.
constexpr int maxDirtyRects = 32;

/// How far a shadow reaches to either side of its edge, in device pixels.
int shadowReach(double blur)
{
    return std::max(1, int(std::ceil(blur * 1.5)));
}

/// The blurred corners and edges of a rectangle, in device pixels, with one pixel between them that repeats along
/// each edge.
QPixmap shadowPatch(const QZAutosizingDocumentView::Shadow &shadow, double scale)
{
    const double blur = shadow.blur * scale;
    const int reach = shadowReach(blur);
    const int side = 4 * reach + 1;
    const double sigma = std::max(blur / 2, 0.01);
    const auto coverage = [&](int i) {
        const double inside = std::min(i, side - 1 - i) + 0.5 - reach;
        return std::erfc(-inside / (sigma * std::numbers::sqrt2)) / 2;
    };

    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    QColor color = shadow.color;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            color.setAlphaF(float(shadow.color.alphaF() * coverage(x) * coverage(y)));
            image.setPixelColor(x, y, color);
        }
    }
    return QPixmap::fromImage(image);
}

} // namespace

QZAutosizingDocumentView::QZAutosizingDocumentView()
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QZAutosizingScrollView *QZAutosizingDocumentView::enclosingScrollView() const
{
    return qobject_cast<QZAutosizingScrollView *>(parentWidget());
}

QRectF QZAutosizingDocumentView::backgroundRect() const
{
    const QZAutosizingScrollView *scrollView = enclosingScrollView();
    return scrollView ? scrollView->documentRect() : QRectF();
}

QColor QZAutosizingDocumentView::backgroundColor() const
{
    return m_backgroundColor;
}

void QZAutosizingDocumentView::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    update();
}

void QZAutosizingDocumentView::setShadow(const Shadow &shadow)
{
    m_shadow = shadow;
    m_shadowPatch = {};
    update();
}

void QZAutosizingDocumentView::setShouldDrawShadow(bool shouldDraw)
{
    m_shouldDrawShadow = shouldDraw;
    update();
}

bool QZAutosizingDocumentView::isDrawingShadow() const
{
    return m_shouldDrawShadow;
}

std::optional<QPainterPath> QZAutosizingDocumentView::overlayClippingPath() const
{
    return std::nullopt;
}

void QZAutosizingDocumentView::drawBackground(QPainter &painter, const QRectF &)
{
    // The whole rectangle, which the repaint cuts: an edge worked out from a part of it may land on the other side of
    // a pixel's centre.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(backgroundRect(), backgroundColor());
}

void QZAutosizingDocumentView::drawContent(QPainter &, const QRectF &) {}

void QZAutosizingDocumentView::drawOverlay(QPainter &, const QRectF &) {}

void QZAutosizingDocumentView::drawPostOverlayShadow(QPainter &, const QRectF &) {}

bool QZAutosizingDocumentView::needsToDraw(const QRectF &rect) const
{
    // Closed intervals, so that a level line counts.
    return std::ranges::any_of(m_dirtyRects, [&](const QRectF &dirty) {
        return rect.left() <= dirty.right() && dirty.left() <= rect.right() && rect.top() <= dirty.bottom()
               && dirty.top() <= rect.bottom();
    });
}

QRectF QZAutosizingDocumentView::setDirtyRegion(const QRegion &region)
{
    const QZAutosizingScrollView *scrollView = enclosingScrollView();
    // Antialiased edges spill into the next point.
    const auto inDocument = [scrollView](const QRect &rect) {
        const QRectF grown = QRectF(rect).adjusted(-1, -1, 1, 1);
        return QRectF(scrollView->mapToDocument(grown.topLeft()), scrollView->mapToDocument(grown.bottomRight()));
    };
    const QRectF dirtyRect = inDocument(region.boundingRect());
    m_dirtyRects.clear();
    if (region.rectCount() > maxDirtyRects)
        m_dirtyRects.append(dirtyRect);
    else
        std::ranges::transform(region, std::back_inserter(m_dirtyRects), inDocument);
    return dirtyRect;
}

void QZAutosizingDocumentView::runPass(QPainter &painter, Pass pass, const QRectF &dirtyRect,
                                       const std::optional<QPainterPath> &clip)
{
    painter.save();
    painter.setTransform(enclosingScrollView()->documentToView());
    painter.setRenderHint(QPainter::Antialiasing);
    if (clip)
        painter.setClipPath(*clip);
    (this->*pass)(painter, dirtyRect);
    painter.restore();
}

void QZAutosizingDocumentView::paintBelowOverlay(QPainter &painter, const QRegion &region)
{
    const QZAutosizingScrollView *scrollView = enclosingScrollView();
    const QRectF dirtyRect = setDirtyRegion(region);
    const QRectF documentInView = scrollView->documentToView().mapRect(backgroundRect());
    QRegion surround = region.boundingRect();
    if (backgroundColor().alpha() == 255)
        surround -= documentInView.intersected(rect()).toAlignedRect().adjusted(2, 2, -2, -2);
    for (const QRect &part : surround)
        painter.fillRect(part, scrollView->contentViewBackgroundColor());

    runPass(painter, &QZAutosizingDocumentView::drawBackground, dirtyRect);
    runPass(painter, &QZAutosizingDocumentView::drawContent, dirtyRect);
}

void QZAutosizingDocumentView::paintEvent(QPaintEvent *event)
{
    const QZAutosizingScrollView *scrollView = enclosingScrollView();
    if (!scrollView)
        return;

    QPainter painter(this);
    // A grab of an empty rectangle still sends a paint event, onto a picture that nothing can paint on.
    if (!painter.isActive())
        return;
    paintBelowOverlay(painter, event->region());
    const QRectF dirtyRect = setDirtyRegion(event->region());
    runPass(painter, &QZAutosizingDocumentView::drawOverlay, dirtyRect, overlayClippingPath());
    if (isDrawingShadow())
        drawShadow(painter, scrollView->documentToView().mapRect(backgroundRect()));
    runPass(painter, &QZAutosizingDocumentView::drawPostOverlayShadow, dirtyRect);
}

void QZAutosizingDocumentView::drawShadow(QPainter &painter, const QRectF &documentInView)
{
    // Drawn in whole device pixels, one pixel of the patch to one of the device and nothing scaled, so that each
    // pixel comes out the same however the repaint is cut: at a fractional scale, pieces drawn in view points meet
    // inside a pixel, and which of them covers it depends on the clip. A widget's device transform only scales and
    // moves.
    const QTransform toDevice = painter.deviceTransform();
    const double scale = toDevice.m11();
    if (m_shadowPatch.isNull() || m_shadowPatchScale != scale) {
        m_shadowPatch = shadowPatch(m_shadow, scale);
        m_shadowPatchScale = scale;
    }
    const int reach = shadowReach(m_shadow.blur * scale);
    const QMargins spread(reach, reach, reach, reach);
    // The pixels that the page covers, as a fill without antialiasing rounds its edges. Edges that lie far outside
    // the view are brought near, where they are still out of sight.
    const QRectF page =
        toDevice.mapRect(documentInView).intersected(toDevice.mapRect(QRectF(rect())).toAlignedRect() + spread * 4);
    const QRect document(QPoint(qRound(page.left()), qRound(page.top())),
                         QPoint(qRound(page.right()) - 1, qRound(page.bottom()) - 1));
    if (document.isEmpty())
        return;

    const QPoint offset(qRound(m_shadow.size.width() * scale), -qRound(m_shadow.size.height() * scale));
    const QRect target = document.translated(offset) + spread;
    const int side = m_shadowPatch.width();
    // A small target takes what fits of each corner.
    const int cornerWidth = std::min(2 * reach, target.width() / 2);
    const int cornerHeight = std::min(2 * reach, target.height() / 2);
    const int middleWidth = target.width() - 2 * cornerWidth, middleHeight = target.height() - 2 * cornerHeight;
    const int right = target.right() + 1 - cornerWidth, bottom = target.bottom() + 1 - cornerHeight;
    const int patchRight = side - cornerWidth, patchBottom = side - cornerHeight;

    // A repaint that the shadow does not reach, as most of a drag's steps are, draws nothing of it.
    const QRegion shadowArea = QRegion(target) - document;
    if (const QRegion painted = painter.paintEngine()->systemClip();
        !painted.isEmpty() && !painted.intersects(shadowArea))
        return;

    painter.save();
    painter.setWorldTransform(toDevice.inverted() * painter.worldTransform());
    painter.setClipRegion(shadowArea);
    const QSize corner(cornerWidth, cornerHeight);
    painter.drawPixmap(target.topLeft(), m_shadowPatch, QRect(QPoint(0, 0), corner));
    painter.drawPixmap(QPoint(right, target.top()), m_shadowPatch, QRect(QPoint(patchRight, 0), corner));
    painter.drawPixmap(QPoint(target.left(), bottom), m_shadowPatch, QRect(QPoint(0, patchBottom), corner));
    painter.drawPixmap(QPoint(right, bottom), m_shadowPatch, QRect(QPoint(patchRight, patchBottom), corner));
    const auto repeat = [&](const QRect &where, const QRect &fromPatch) {
        if (!where.isEmpty())
            painter.drawTiledPixmap(where, m_shadowPatch.copy(fromPatch));
    };
    const int middle = 2 * reach;
    const int top = target.top() + cornerHeight, left = target.left() + cornerWidth;
    repeat({left, target.top(), middleWidth, cornerHeight}, {middle, 0, 1, cornerHeight});
    repeat({left, bottom, middleWidth, cornerHeight}, {middle, patchBottom, 1, cornerHeight});
    repeat({target.left(), top, cornerWidth, middleHeight}, {0, middle, cornerWidth, 1});
    repeat({right, top, cornerWidth, middleHeight}, {patchRight, middle, cornerWidth, 1});
    painter.restore();
}

} // namespace qz
