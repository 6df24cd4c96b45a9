/*
 * Supplies the outlines that need no stored parameters, as constant corner lists in the unit
 * square. The frame scales them, so a rectangle's points serve for a square too, and only the
 * read-out looks at the frame's real size. The ellipse is derived from the rhombus instead of
 * having a list of its own.
 */
#include <figura/path/OutlineGeometry.h>
#include <figura/shapes/FixedShapes.h>

namespace qz {

QZBezierPointList QZShapeRectangle::points(const QRectF &)
{
    return cornerPoints({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
}

std::optional<QString> QZShapeRectangle::popoverText(const QRectF &frame, const QString &unitLabel) const
{
    return equalSidesText(u"Square", frame, unitLabel);
}

QZBezierPointList QZShapeEllipse::points(const QRectF &frame)
{
    // A rhombus with every corner smoothed, just as the user would get by toggling them.
    const QZBezierPointList points = QZShapeRhombus().points(frame);
    const qsizetype count = points.size();
    // The outline is a ring, so the neighbours wrap round: for i = 0 they are points 3 and 1.
    // Adding the count first keeps the index from going negative.
    for (qsizetype i = 0; i < count; ++i) {
        points[i]->setGeometry(
            smoothed(points[(i + count - 1) % count]->point(), points[i]->point(), points[(i + 1) % count]->point()));
        points[i]->setIsCurved(true);
    }
    return points;
}

std::optional<QString> QZShapeEllipse::popoverText(const QRectF &frame, const QString &unitLabel) const
{
    return equalSidesText(u"Circle", frame, unitLabel);
}

QZBezierPointList QZShapeRhombus::points(const QRectF &)
{
    return cornerPoints({{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}});
}

QZBezierPointList QZShapeRightTriangle::points(const QRectF &)
{
    return cornerPoints({{0, 0}, {1, 1}, {0, 1}});
}

QZBezierPointList QZShapeIsoscelesTriangle::points(const QRectF &)
{
    return cornerPoints({{0, 1}, {0.5, 0}, {1, 1}});
}

} // namespace qz
