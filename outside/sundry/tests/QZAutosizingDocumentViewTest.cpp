#include <outside/sundry/QZAutosizingDocumentView.h>
#include <outside/sundry/QZAutosizingScrollView.h>

#include <QImage>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace qz {
namespace {

/// Opaque, and made by no drawing here.
constexpr QRgb spoilColor = qRgb(1, 254, 3);

/// A page that casts a shadow, shown on its own so that only the base draws.
struct DocumentShadowTest : testing::Test
{
    DocumentShadowTest()
    {
        scrollView.resize(320, 240);
        scrollView.setContentViewBackgroundColor(QColor(110, 120, 130));
        scrollView.setAutosizeOptions(QZScrollViewAutoSize::all);
        scrollView.setDocumentSize({600, 340});
        view->setShadow({.size = {0, -1}, .blur = 7, .color = QColor(0, 0, 0, 160)});
    }

    /// The view as it paints `region` of itself, at a device scale, over a picture of it: pixels that lie wholly
    /// inside the region are spoilt first, so that each shows what the repaint drew there.
    QImage painted(double scale, const QImage &over = {}, const QRect &region = {})
    {
        QImage image = over;
        if (image.isNull()) {
            image = QImage((QSizeF(view->size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(scale);
            image.fill(spoilColor);
        }
        const QRect inPixels(QPoint(int(std::ceil(region.left() * scale)), int(std::ceil(region.top() * scale))),
                             QPoint(int(std::floor((region.right() + 1) * scale)) - 1,
                                    int(std::floor((region.bottom() + 1) * scale)) - 1));
        for (int y = inPixels.top(); y <= inPixels.bottom(); ++y)
            std::fill_n(reinterpret_cast<QRgb *>(image.scanLine(y)) + inPixels.left(), inPixels.width(), spoilColor);
        view->render(&image, region.topLeft(), region.isNull() ? QRegion(view->rect()) : QRegion(region),
                     QWidget::DrawChildren);
        return image;
    }

    QZAutosizingDocumentView *view = new QZAutosizingDocumentView;
    QZAutosizingScrollView scrollView{view};
};

/// The pixels in which two pictures differ, and the first of them.
struct Differing
{
    int count = 0;
    QPoint first;
};

/// Compares the pixels that `area`, in view points, touches, and a pixel around them.
Differing differing(const QImage &first, const QImage &second, const QRect &area)
{
    const double scale = first.devicePixelRatio();
    const QRect pixels = QRectF(QRectF(area).topLeft() * scale, QRectF(area).size() * scale)
                             .toAlignedRect()
                             .adjusted(-1, -1, 1, 1)
                             .intersected(first.rect());
    Differing found;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(first.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(second.constScanLine(y));
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            if (a[x] != b[x] && found.count++ == 0)
                found.first = {x, y};
        }
    }
    return found;
}

TEST_F(DocumentShadowTest, ARectangleRepaintedAloneShowsThePagesShadowAsAWholeRepaintDoes)
{
    for (const double scale : {1.25, 1.5, 3.0}) {
        // The page's edges at several fractions of a view point, so that they fall on and between device pixels:
        // the whole page in sight, and one whose far corner alone is.
        for (int i = 0; i < 12; ++i) {
            const bool whole = i % 2 == 0;
            const QPointF corner =
                whole ? QPointF(40 + i * 0.37, 40 + i * 0.29) : QPointF(-80.55 - i * 0.37, -51.86 - i * 0.29);
            scrollView.setMagnification(whole ? 0.35 : 0.5);
            scrollView.pinDocumentPoint({0, 0}, corner);
            const QImage afresh = painted(scale);
            const QRectF page = scrollView.documentToView().mapRect(view->backgroundRect());
            ASSERT_LT(page.right(), view->width() - 30);
            ASSERT_LT(page.bottom(), view->height() - 30);
            // Rectangles that cut the shadow alone, across the joins of its corners and edges, and others that cut
            // the page's edges too.
            const int left = int(page.left()), top = int(page.top()), right = int(page.right()),
                      bottom = int(page.bottom());
            for (int k = 0; k < 10; ++k) {
                const QRect rects[] = {QRect(right - 24 + k, bottom - 4, 16, 10 + k % 7),
                                       QRect(right - 4, bottom - 24 + k, 10 + k % 7, 16),
                                       QRect(right - 24 + 2 * k, bottom + 2, 20, 6 + k % 5),
                                       QRect(right + 2, bottom - 24 + 2 * k, 8 + k % 5, 20),
                                       QRect(left - 10 + 2 * k, bottom + 2, 20, 6 + k % 5),
                                       QRect(right + 2, top - 10 + 2 * k, 6 + k % 5, 20),
                                       QRect(right - 30 + 2 * k, bottom - 5, 46 - k, 19 + k % 3),
                                       QRect(right - 6 + k, top - 12, 9 + 2 * k, 52),
                                       QRect(left - 14, bottom - 9 + 2 * k, 19 + k, 21 - k / 2)};
                for (const QRect &rect : rects) {
                    if (!view->rect().contains(rect))
                        continue;
                    const Differing found = differing(painted(scale, afresh, rect), afresh, rect);
                    EXPECT_EQ(found.count, 0)
                        << "at scale " << scale << " with the page's corner at " << corner.x() << ", " << corner.y()
                        << ", the rectangle " << rect.x() << ", " << rect.y() << ", " << rect.width() << " x "
                        << rect.height() << " differs first at " << found.first.x() << ", " << found.first.y();
                }
            }
        }
    }
}

/// The view shows the document where it lies only if every move of it is told, since that is what repaints the view:
/// an origin moved by less than QPointF's comparison can tell, as a scroll against the far end leaves after rounding,
/// must not slip by unshown. Where the next repaint of the page's edge or its shadow would land on the other side of a
/// pixel's centre, it left that pixel as it was.
TEST_F(DocumentShadowTest, TheDocumentMovesOnlyWithARepaint)
{
    scrollView.scrollToPoint({100.25, 40.5});
    const QPointF origin = scrollView.mapToDocument({});
    ASSERT_EQ(origin, QPointF(100.25, 40.5)) << "a place that the scroll view keeps as it is asked";
    for (const QPointF nudge : {QPointF(1e-13, 0), QPointF(0, -1e-13), QPointF(3e-14, 3e-14), QPointF(1e-9, 0)}) {
        const QTransform before = scrollView.documentToView();
        const QSignalSpy moves(&scrollView, &QZAutosizingScrollView::viewTransformChanged);
        scrollView.scrollToPoint(scrollView.mapToDocument({}) + nudge);
        const QTransform after = scrollView.documentToView();
        const bool isMoved = after.dx() != before.dx() || after.dy() != before.dy();
        EXPECT_FALSE(isMoved && moves.isEmpty())
            << "moved by " << nudge.x() << ", " << nudge.y() << " with nothing told";
    }
}

} // namespace
} // namespace qz
