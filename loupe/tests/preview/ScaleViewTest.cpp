/*
 * Tests the view that draws and drags the custom scale rectangle, without a model behind it. The
 * fixture is itself the delegate and collects each reported rectangle. Rectangles are given
 * relative to the limits, whereas mouse positions are in view coordinates, so the outset is added
 * on the way in.
 */
#include <loupe/preview/LoupeMediaPreviewScaleView.h>
#include <loupe/tests/support/PanelInput.h>
#include <testing/Testing.h>

namespace qz::test {
namespace {

constexpr QPointF outset(LoupeMediaPreviewScaleView::viewOutset, LoupeMediaPreviewScaleView::viewOutset);

/// A view whose limits are 400 × 200. Tests measure from the corner of the limits, as the delegate does.
class ScaleView : public testing::Test, public LoupeMediaPreviewScaleViewDelegate
{
protected:
    ScaleView()
    {
        view.resize(406, 206);
        view.setDelegate(this);
    }

    void didChangeCustomScalingRect(const QRectF &rect) override { reports.append(rect); }

    // Clears the reports last, so that only those caused by the following drag are counted.
    void place(const QRectF &rect)
    {
        view.setCustomScalingRect(rect.translated(outset));
        reports.clear();
    }

    LoupeMediaPreviewScaleView view;
    QList<QRectF> reports;
};

TEST_F(ScaleView, DragsMoveAndResizeTheRectangleWithinItsLimits)
{
    const QRectF start(100, 50, 80, 40);
    const struct
    {
        const char *what;
        QRectF start;
        QPointF from;
        QPointF to;
        Qt::KeyboardModifiers modifiers;
        QRectF expected;
    } cases[] = {
        {"move", start, {120, 60}, {130, 80}, {}, {110, 70, 80, 40}},
        {"move beyond the limits", start, {120, 60}, {900, -90}, {}, {320, 0, 80, 40}},
        {"corner, gripped off centre", start, {181, 91}, {201, 101}, {}, {100, 50, 100, 50}},
        {"edge onto the opposite edge", start, {100, 70}, {180, 70}, {}, {180, 50, 1, 40}},
        {"edge across the opposite edge", start, {140, 50}, {0, 120}, {}, {100, 90, 80, 30}},
        {"about the centre", start, {180, 70}, {190, 70}, Qt::AltModifier, {90, 50, 100, 40}},
        {"edge keeping the aspect", start, {180, 70}, {220, 70}, Qt::ShiftModifier, {100, 40, 120, 60}},
        {"corner takes the smaller change", start, {180, 90}, {260, 90}, Qt::ShiftModifier, {100, 50, 80, 40}},
        {"mirrored corner keeping the aspect", start, {100, 50}, {240, 130}, Qt::ShiftModifier, {180, 90, 60, 30}},
        {"resize beyond the limits", start, {100, 50}, {-50, -50}, {}, {0, 0, 180, 90}},
        {"across edges that lie on the limits", {0, 0, 80, 40}, {80, 40}, {-30, -30}, {}, {0, 0, 1, 1}},
        {"from outside the limits", {-90, 50, 88, 40}, {-2, 70}, {-20, 70}, {}, {0, 50, 1, 40}},
    };
    for (const auto &each : cases) {
        place(each.start);
        // The detour through (200, 100) shows that each position is measured from the start of the
        // drag and does not add up. A press reports once and each of the two moves once more,
        // hence three.
        drag(&view, each.from + outset, {QPointF(200, 100), each.to + outset}, each.modifiers);
        ASSERT_EQ(reports.size(), 3) << each.what;
        EXPECT_TRUE(isNear(reports.last(), each.expected)) << each.what;
    }
}

TEST_F(ScaleView, AClickReportsOnceAndPressesElsewhereNothing)
{
    place({100, 50, 80, 150});
    drag(&view, QPointF(100, 50) + outset, {});
    EXPECT_EQ(reports, QList{QRectF(100, 50, 80, 150)});

    reports.clear();
    drag(&view, QPointF(180, 100) + outset, {{10, 10}}); // The right edge lies outside.
    drag(&view, {120, 193}, {{10, 10}});                 // The bottom band.
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(ScaleView, EdgeHandlesNeedRoomAndTheOutsideIsVeiled)
{
    // A width of exactly 16 leaves just the corners. Anything above it adds the top and bottom
    // handles, while the height of 16 still rules out the side ones.
    place({10, 10, 16, 16});
    EXPECT_EQ(view.handles().size(), 4u);
    place({10, 10, 16.5, 16});
    ASSERT_EQ(view.handles().size(), 6u);
    EXPECT_EQ(view.handles().back().position(), QZElementHandle::bottom);

    place({100, 50, 80, 40});
    QImage picture(view.size(), QImage::Format_RGB32);
    picture.fill(Qt::blue);
    view.render(&picture, {}, {}, {});
    EXPECT_TRUE(isNear(picture.pixelColor(140, 70), Qt::blue));
    // Half white over blue. The pixel at (1, 1) lies in the margin around the limits, which stays
    // unveiled.
    EXPECT_TRUE(isNear(picture.pixelColor(20, 20), QColor(128, 128, 255)));
    EXPECT_TRUE(isNear(picture.pixelColor(1, 1), Qt::blue));
    EXPECT_TRUE(isNear(picture.pixelColor(103, 53), Qt::black));
}

} // namespace
} // namespace qz::test
