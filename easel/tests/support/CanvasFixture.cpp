/*
 * Sets up the canvas with the host as data source, delegate and selection controller, and gives
 * tests ways to select, convert points and look at pixels. The screen check compares what partial
 * redraws left in the window with a repaint of all its widgets.
 */
#include <easel/tests/support/CanvasFixture.h>

#include <QBackingStore>

#include <cmath>

namespace qz::test {

CanvasFixture::CanvasFixture()
{
    canvas.setDataSource(&host);
    canvas.setDelegate(&host);
    canvas.setSelectionController(&host);
    canvas.setIsGridShowing(false);
    canvas.resize(1000, 800);
    showAndActivate(canvas);
    canvas.setFocus();
    settle();
    // Showing the window may already have called the host, so a test's counts start only after
    // everything has settled.
    host.calls.clear();
    host.selectionWrites = 0;
}

void CanvasFixture::select(const QList<int> &indexes)
{
    canvas.selectedIndexesWillChange();
    host.selection = indexes;
    canvas.selectedIndexesDidChange();
}

QPoint CanvasFixture::inView(QPointF point) const
{
    return canvas.scrollView()->mapFromDocument(point).toPoint();
}

QColor CanvasFixture::colorAt(QPointF point) const
{
    const QPointF pixel = canvas.scrollView()->mapFromDocument(point) * view()->devicePixelRatio();
    // Rounds down to the pixel that contains the point: 20.6 reads pixel 20, where rounding would
    // read its neighbour.
    return view()->grab().toImage().pixelColor(int(std::floor(pixel.x())), int(std::floor(pixel.y())));
}

testing::AssertionResult CanvasFixture::isScreenUpToDate()
{
    constexpr int tolerance = 6;
    const auto screen = [this] {
        settle();
        // A copy, since the second repaint draws into the same image. The cast relies on a raster
        // backing store.
        return static_cast<QImage *>(canvas.backingStore()->paintDevice())->copy();
    };
    const QImage shown = screen();
    // Updating a parent leaves its opaque children alone.
    for (QWidget *child : canvas.findChildren<QWidget *>())
        child->update();
    const QImage expected = screen();
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) != expected.pixel(x, y)
                && !isNear(shown.pixelColor(x, y), expected.pixelColor(x, y), tolerance / 255.0))
                return testing::AssertionFailure() << "stale pixel at " << x << ", " << y << " of the window";
        }
    }
    return testing::AssertionSuccess();
}

} // namespace qz::test
