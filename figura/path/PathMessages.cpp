// Paths, their points and their shapes to and from messages. One file, because the generated header is costly.

#include <figura/path/PathLimits.h>
#include <figura/path/QZBezierMidPoint.h>
#include <figura/path/QZGraphicPath.h>
#include <figura/shapes/ArrowShapes.h>
#include <figura/shapes/QZShapePolygon.h>
#include <figura/shapes/QZShapeRoundedRectangle.h>
#include <figura/shapes/QZShapeStar.h>
#include <outside/wireform/Conversions.h>
#include <outside/wireform/ProtobufSerializable.h>
#include <outside/wireform/ProtobufSerializableError.h>
#include <outside/wireform/graphics.pb.h>

#include <algorithm>

namespace qz {

static_assert(ProtobufSerializable<QZGraphicPath> && ProtobufSerializable<QZBezierPoint>);

namespace {

using ShapeMessage = wire::Graphics_Path_Shape;

constexpr quint32 largestCount = largestShapeCount;
/// A star's inner radius, and an arrow's corner, within which the outline stays in its frame, as every other shape's
/// does. Beyond it no handle goes, and the outline made again after an edit could leave the largest double on the
/// canvas, where the element could not be read again; so a stored value beyond is brought back to it. The stored
/// points are kept as they are.
constexpr double largestUnitReach = 1;

static_assert(ShapeMessage::TYPE_CUSTOM == int(QZShapeType::custom) + 1
              && ShapeMessage::TypeEnum_MAX == allShapeTypes.size());

void writeParameters(const QZShape *shape, ShapeMessage &message)
{
    if (const auto *rounded = dynamic_cast<const QZShapeRoundedRectangle *>(shape)) {
        message.mutable_rounded_rectangle()->set_roundness(rounded->roundness());
    } else if (const auto *polygon = dynamic_cast<const QZShapePolygon *>(shape)) {
        message.mutable_polygon()->set_number_of_sides(polygon->numberOfSides);
    } else if (const auto *star = dynamic_cast<const QZShapeStar *>(shape)) {
        message.mutable_star()->set_inner_radius(star->innerRadius);
        message.mutable_star()->set_number_of_points(star->numberOfPoints);
    } else if (const auto *arrow = dynamic_cast<const ArrowShape *>(shape)) {
        *message.mutable_arrow()->mutable_corner() = wire::toProto(arrow->corner);
    }
}

/// False if the message lacks the shape's parameters or they are unusable.
bool readParameters(const ShapeMessage &message, QZShape *shape)
{
    if (auto *rounded = dynamic_cast<QZShapeRoundedRectangle *>(shape)) {
        if (!message.has_rounded_rectangle() || !std::isfinite(message.rounded_rectangle().roundness()))
            return false;
        rounded->setRoundness(message.rounded_rectangle().roundness());
    } else if (auto *polygon = dynamic_cast<QZShapePolygon *>(shape)) {
        if (!message.has_polygon() || message.polygon().number_of_sides() > largestCount)
            return false;
        polygon->numberOfSides = int(message.polygon().number_of_sides());
    } else if (auto *star = dynamic_cast<QZShapeStar *>(shape)) {
        if (!message.has_star() || message.star().number_of_points() > largestCount
            || !std::isfinite(message.star().inner_radius()))
            return false;
        star->numberOfPoints = int(message.star().number_of_points());
        star->innerRadius = std::clamp(message.star().inner_radius(), -largestUnitReach, largestUnitReach);
    } else if (auto *arrow = dynamic_cast<ArrowShape *>(shape)) {
        const QPointF corner(message.arrow().corner().x(), message.arrow().corner().y());
        if (!message.has_arrow() || !isFinite(corner))
            return false;
        arrow->corner = {std::clamp(corner.x(), 0.0, largestUnitReach), std::clamp(corner.y(), 0.0, largestUnitReach)};
    }
    return true;
}

ProtobufSerializableError rejection(const google::protobuf::Message &message, const QString &property,
                                    std::source_location location = std::source_location::current())
{
    return {message, property, ProtobufSerializableError::describe(message), location};
}

/// Names the path by its type alone and gives its shape as the value: the points may run to megabytes of text.
ProtobufSerializableError shapeRejection(const wire::Graphics_Path &message,
                                         std::source_location location = std::source_location::current())
{
    return {wire::fromProtoText(message.GetTypeName()), QStringLiteral("shapeOptions"),
            ProtobufSerializableError::describe(message.shape()), location};
}

} // namespace

wire::Graphics_Path_Shape_TypeEnum protoData(QZShapeType type)
{
    return ShapeMessage::TypeEnum(int(type) + 1);
}

QZShapeType shapeTypeFromProtoData(wire::Graphics_Path_Shape_TypeEnum value)
{
    if (value < 1 || value > ShapeMessage::TypeEnum_MAX)
        throw ProtobufSerializableError::unknownCase(QStringLiteral("shapeType"), value);
    return QZShapeType(value - 1);
}

QZBezierPointPtr QZBezierPoint::fromProtoData(const wire::Graphics_Path_BezierPoint &message)
{
    return std::make_shared<QZBezierPoint>(
        BezierGeometry{wire::fromProto(message.point()), wire::fromProto(message.q0()), wire::fromProto(message.q1())},
        message.curved());
}

wire::Graphics_Path_BezierPoint QZBezierPoint::protoData() const
{
    wire::Graphics_Path_BezierPoint message;
    *message.mutable_point() = wire::toProto(point());
    *message.mutable_q0() = wire::toProto(q0());
    *message.mutable_q1() = wire::toProto(q1());
    message.set_curved(m_isCurved);
    return message;
}

QZBezierPointPtr QZBezierMidPoint::fromProtoData(const wire::Graphics_Path_BezierPoint &message)
{
    throw rejection(message, QStringLiteral("shoudn't be serialized"));
}

std::shared_ptr<QZGraphicPath> QZGraphicPath::fromProtoData(const wire::Graphics_Path &message)
{
    std::shared_ptr<QZShape> shape = makeShape(shapeTypeFromProtoData(message.shape().type()));
    if (!readParameters(message.shape(), shape.get()))
        throw shapeRejection(message);

    QZBezierPointList points;
    points.reserve(message.points_size());
    for (const wire::Graphics_Path_BezierPoint &point : message.points())
        points.append(QZBezierPoint::fromProtoData(point));
    auto path = std::make_shared<QZGraphicPath>(std::move(shape), std::move(points), message.closed());
    path->m_pointsWereRead = true;
    return path;
}

wire::Graphics_Path QZGraphicPath::protoData() const
{
    wire::Graphics_Path message;
    message.set_closed(m_isClosed);
    message.mutable_points()->Reserve(int(m_points.size()));
    for (const QZBezierPointPtr &point : m_points)
        *message.add_points() = point->protoData();
    message.mutable_shape()->set_type(qz::protoData(shapeType()));
    writeParameters(m_shape.get(), *message.mutable_shape());
    return message;
}

} // namespace qz
