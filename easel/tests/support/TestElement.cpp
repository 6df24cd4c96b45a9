/*
 * Implements a rectangle whose bounds, hit tests and drawing all go through the same rotation
 * transform, so that they agree at any angle. Hit tests turn the point back instead of turning the
 * rectangle. Points, curve handles and parameters are plain lists that a test fills and the canvas
 * reads.
 */
#include <easel/canvas/SelectionGeometry.h>
#include <easel/tests/support/TestElement.h>
#include <platform/Rect.h>

namespace qz::test {

TestElement::TestElement(const QRectF &frame, const QColor &color)
    : color(color)
{
    MinimalElement::setBounds(frame);
}

QRectF TestElement::drawingBoundsNoShadow(bool rotated) const
{
    return rotated ? rotationTransform(*this).mapRect(bounds()) : bounds();
}

QRectF TestElement::drawingBounds(bool rotated) const
{
    return outset(drawingBoundsNoShadow(rotated), shadowReach);
}

bool TestElement::contentsUnderPoint(QPointF point) const
{
    // The inverse brings the point into the unturned frame, where a plain rectangle test is
    // enough.
    return containsPoint(bounds(), rotationTransform(*this).inverted().map(point));
}

bool TestElement::pathUnderPoint(QPointF point, double withinDistance) const
{
    point = rotationTransform(*this).inverted().map(point);
    // The path is a band around the edge: for a 100 by 100 frame and a distance of 5, inside 110
    // by 110 but outside 90 by 90. Once the distance uses up half a side, the inner rectangle
    // isn't valid and the whole outer one counts.
    const QRectF inner = outset(bounds(), -withinDistance);
    return containsPoint(outset(bounds(), withinDistance), point) && !(inner.isValid() && containsPoint(inner, point));
}

std::shared_ptr<EaselElement> TestElement::copy() const
{
    // Takes over frame and colour only; the copy starts unrotated and with a uuid of its own.
    return std::make_shared<TestElement>(bounds(), color);
}

void TestElement::draw(DrawingContext &context, bool withRotation, EaselElementDrawingHints hints, double)
{
    ++drawCount;
    drawnHints = hints;
    // Left set on purpose: the canvas has to shield the next element from it.
    if (withRotation)
        context.painter().setTransform(rotationTransform(*this), true);
    context.painter().fillRect(bounds(), color);
}

QList<EaselControlPoint> TestElement::relatedPoints(const EaselControlPoint &point)
{
    // An unknown anchor gives an empty list and adds no entry.
    return curveHandles.value(point.uuid());
}

EaselControlPoint TestElement::addPoint(QPointF point, EaselControlPointType type, const QUuid &uuid)
{
    return points.emplace_back(uuid, point, type, this);
}

EaselControlPoint TestElement::addCurveHandle(const EaselControlPoint &anchor, QPointF point,
                                              EaselControlPointType type)
{
    return curveHandles[anchor.uuid()].emplace_back(QUuid::createUuid(), point, type, this);
}

void TestElement::popoverParameterChanged(const EaselElementParameter &parameter)
{
    // The key must be among the parameters, as the result of the search is used unchecked.
    std::ranges::find(parameters, parameter.key, &EaselElementParameter::key)->value = parameter.value;
}

} // namespace qz::test
