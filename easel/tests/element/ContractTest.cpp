/*
 * Pins down what elements, control points, handles and cursors promise to the code that uses them.
 * It covers the behaviour an element has without adding its own, how control points are told
 * apart, how handles turn and mirror, and which cursor goes with which handle. No canvas is
 * involved: each test builds its objects directly and compares values or pixels.
 */
#include <easel/EaselBundle.h>
#include <easel/element/EaselCursor.h>
#include <easel/element/EaselImageName.h>
#include <easel/element/QZElementHandle.h>
#include <easel/tests/support/TestElements.h>
#include <testing/Testing.h>

#include <QPixmap>
#include <QSet>

namespace qz::test {
namespace {

using Handle = QZElementHandle;

TEST(ElementContract, AMinimalElementIsDrawnHitAndAlignedByItsUnrotatedFrame)
{
    MinimalElement element;
    element.setBounds({10, 20, 50, 40});
    // The rotation is there to be ignored: bounds, hits and alignment below all go by the
    // unrotated frame.
    element.setRotation(30);

    EXPECT_EQ(element.drawingBounds(true), element.bounds());
    EXPECT_EQ(element.alignmentBounds(), element.bounds());
    // The frame spans x 10 to 60 and y 20 to 60. Its top left corner is inside, but points on its
    // right and bottom edges are not.
    EXPECT_TRUE(element.contentsUnderPoint({10, 20}));
    EXPECT_FALSE(element.contentsUnderPoint({60, 30}));
    EXPECT_FALSE(element.contentsUnderPoint({30, 60}));
    EXPECT_FALSE(element.pathUnderPoint({10, 20}, 100));
    EXPECT_TRUE(element.allowsRotation());
    EXPECT_EQ(element.enabledSelectionHandles().toInt(), 255);

    const QImage image = picture([&](DrawingContext &context) { element.draw(context, true, {}); });
    EXPECT_EQ(image.pixelColor(30, 30), QColor(Qt::blue));
    EXPECT_EQ(element.drawnMagnification, 1.0);
}

TEST(ElementContract, AControlPointKeepsItsIdentityButNotItsElement)
{
    auto element = std::make_shared<MinimalElement>();
    // Same index, place, type and element, yet not equal: each new point gets an identity of its
    // own.
    const EaselControlPoint first(0, {1, 2}, EaselControlPointType::shapeHandle, element.get());
    const EaselControlPoint second(0, {1, 2}, EaselControlPointType::shapeHandle, element.get());
    EXPECT_FALSE(first == second);
    EXPECT_EQ(first.index(), 0);

    // Only the identity is taken over; place, type and element all differ, and the points are
    // still equal. Made this way, a point has no index.
    const EaselControlPoint moved(first.uuid(), {9, 9}, EaselControlPointType::pathPoint, nullptr);
    EXPECT_TRUE(moved == first);
    EXPECT_FALSE(moved.index());

    EXPECT_EQ(retainElement(first.element()), element);
    // This drops the last owner, as the pointer retained above lived only for its own statement.
    // The control point must then yield null, not a dangling pointer.
    element.reset();
    EXPECT_EQ(first.element(), nullptr);

    // Five entries, with the top left one twice, make four: each corner has an identity of its own
    // and gives the same one at every call.
    const QSet corners{EaselControlPoint::topLeftUUID(), EaselControlPoint::topRightUUID(),
                       EaselControlPoint::bottomLeftUUID(), EaselControlPoint::bottomRightUUID(),
                       EaselControlPoint::topLeftUUID()};
    EXPECT_EQ(corners.size(), 4);
}

TEST(ElementHandle, TurnsToTheNearestPositionAndKeepsItsPoint)
{
    // Angles go to the nearest multiple of 45 and halves away from zero: 22.4 stays, 22.5 turns
    // one position on and -22.5 one back. Whole turns drop out, so 405 acts as 45 and -359 as 1.
    // Angles that are not finite turn nothing.
    const struct
    {
        Handle::Position from;
        double degrees;
        Handle::Position to;
    } cases[] = {
        {Handle::topLeft, 90, Handle::topRight}, {Handle::topLeft, -90, Handle::bottomLeft},
        {Handle::top, 405, Handle::topRight},    {Handle::top, 22.4, Handle::top},
        {Handle::top, 22.5, Handle::topRight},   {Handle::top, -22.5, Handle::topLeft},
        {Handle::left, 45, Handle::topLeft},     {Handle::left, -359, Handle::left},
        {Handle::right, qQNaN(), Handle::right}, {Handle::right, qInf(), Handle::right},
    };
    for (const auto &[from, degrees, to] : cases) {
        const Handle turned = Handle(from, {3, 4}).rotatedHandleByDegrees(degrees);
        EXPECT_EQ(turned.position(), to) << degrees;
        EXPECT_EQ(turned.point(), QPointF(3, 4));
    }
    // The smallest int has no positive counterpart, so negating it would overflow. It is also a
    // multiple of eight, and so a whole number of turns when counted in eighths.
    EXPECT_EQ(Handle::handle(Handle::right, std::numeric_limits<int>::min()).position(), Handle::right);
    EXPECT_TRUE(Handle().rotatedHandleByDegrees(90).isNone());
}

TEST(ElementHandle, MirrorsAcrossItsFrame)
{
    // Centred on the origin, so that mirroring only changes the sign of one coordinate: the top
    // right at (10, -20) flips vertically to (10, 20), the bottom right.
    const QRectF frame(-10, -20, 20, 40);
    for (const Handle::Position position : Handle::positions) {
        const Handle handle = Handle::onFrame(position, frame);
        const QPointF point = handle.point();
        EXPECT_EQ(Handle::onFrame(handle.verticalFlippedHandle().position(), frame).point(),
                  QPointF(point.x(), -point.y()));
        EXPECT_EQ(Handle::onFrame(handle.horizontalFlippedHandle().position(), frame).point(),
                  QPointF(-point.x(), point.y()));
        EXPECT_EQ(handle.verticalHandle(), position != Handle::top && position != Handle::bottom);
    }
    // A square of side 6 centred on the corner (10, -20) starts 3 before it on both axes, at (7,
    // -23).
    EXPECT_EQ(Handle::onFrame(Handle::topRight, frame).rectWith(6), QRectF(7, -23, 6, 6));
    EXPECT_EQ(Handle(Handle::bottomLeft).selectionHandleType(), QZSelectionHandleType::bottomLeft);

    Handle none;
    // A handle that stands for none ignores the point it is given.
    none.setPoint({5, 5});
    EXPECT_EQ(none.point(), QPointF());
    EXPECT_EQ(none.rectWith(6), QRectF());
}

TEST(Cursors, EachHasItsOwnDrawingAndHotSpot)
{
    QList<QImage> drawings;
    // Relies on the cursors being numbered from 0 without gaps, with penToolClose as the last.
    for (int i = 0; i <= int(EaselCursor::penToolClose); ++i) {
        const QCursor cursor = easelCursor(EaselCursor(i));
        // Ends the test at once, since a cursor of another shape has no pixmap to compare.
        ASSERT_EQ(cursor.shape(), Qt::BitmapCursor) << i;
        EXPECT_FALSE(drawings.contains(cursor.pixmap().toImage())) << i;
        drawings.append(cursor.pixmap().toImage());
    }
    EXPECT_EQ(easelCursor(EaselCursor::rotateTop).hotSpot(), QPoint(12, 12));
    // The nib does not jump when the ring appears beside it.
    EXPECT_EQ(easelCursor(EaselCursor::penTool).hotSpot(), QPoint(8, 0));
    EXPECT_EQ(easelCursor(EaselCursor::penToolClose).hotSpot(), QPoint(8, 0));

    for (const char *icon :
         {EaselImageName::gridButtonIcon, EaselImageName::rulerButtonIcon, EaselImageName::magnificationIcon})
        EXPECT_TRUE(easelBundle().hasImage(QString::fromLatin1(icon))) << icon;
}

// Qt takes two bitmap cursors as equal only if they share the same pixmap, not merely the same
// pixels, so these checks also need easelCursor() to hand out one drawing again and again. Without
// a handle the plain arrow remains.
TEST(Cursors, FollowTheHandle)
{
    EXPECT_EQ(Handle(Handle::bottomRight).cursorForScaling(), easelCursor(EaselCursor::scaleDiagLeft));
    EXPECT_EQ(Handle(Handle::topRight).cursorForScaling(), easelCursor(EaselCursor::scaleDiagRight));
    EXPECT_EQ(Handle(Handle::left).cursorForScaling(), easelCursor(EaselCursor::scaleLeftRight));
    EXPECT_EQ(Handle(Handle::bottomLeft).cursorForRotation(), easelCursor(EaselCursor::rotateBottomLeft));
    EXPECT_EQ(Handle().cursorForRotation().shape(), Qt::ArrowCursor);
}

} // namespace
} // namespace qz::test
