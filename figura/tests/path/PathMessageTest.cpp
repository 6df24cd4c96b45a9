/*
 * Writes paths to protobuf messages and reads them back, to check what survives, which stored
 * values are adjusted and which messages are refused. Changed messages start from a path in its
 * default state, with one field altered, so a different result can be traced to that field.
 * Refusals are compared by the property that the reading error names.
 */
#include <figura/path/QZBezierMidPoint.h>
#include <figura/tests/path/PathFixture.h>
#include <outside/wireform/Conversions.h>
#include <outside/wireform/ProtobufSerializableError.h>
#include <outside/wireform/graphics.pb.h>

#include <limits>

namespace qz::test {
namespace {

using PathMessages = PathFixture;
using Message = wire::Graphics_Path;
using Shape = wire::Graphics_Path_Shape;

Message messageOf(QZShapeType type)
{
    return QZGraphicPath(type).protoData();
}

/// The property that reading names in its error; none if it succeeds.
template<typename Reader, typename Data>
std::optional<QString> rejectedProperty(const Data &data)
{
    // Only the serialization error counts as a refusal; another exception escapes and fails the
    // test.
    try {
        Reader::fromProtoData(data);
        return std::nullopt;
    } catch (const ProtobufSerializableError &error) {
        return error.property();
    }
}

TEST_F(PathMessages, EveryKindSurvivesWithItsParameters)
{
    for (const QZShapeType type : allShapeTypes) {
        SCOPED_TRACE(rawValue(type).toStdString());
        use(type);
        // A free path starts without points, and the checks below read index 1 for each kind.
        // Toggling that point also puts a curve into the message.
        if (type == QZShapeType::custom) {
            for (const QPointF click : {QPointF(5, 5), QPointF(80, 5), QPointF(33, 70)})
                pen(click);
            path->togglePathPointAtIndex(1);
        }
        // Some kinds may offer no control point to drag.
        if (!path->controlPoints().isEmpty())
            drag({control(0)}, {7, -6});
        for (EaselElementParameter parameter : path->popoverParameters()) {
            parameter.value = 7;
            path->popoverParameterChanged(parameter);
        }
        // Keeps the original alive for comparison, since the member is about to refer to the path
        // read back.
        const auto source = path;
        const QList<QPointF> drawn = figure();
        const QString readOut = path->popoverTextForOperation(EaselElementOperationType::controlPointDrag, {}, 1);

        use(QZGraphicPath::fromProtoData(source->protoData()));

        EXPECT_EQ(path->shapeType(), type);
        // A tolerance of 0: coordinates must come back exactly, not just closely.
        EXPECT_TRUE(areNear(figure(), drawn, 0));
        EXPECT_EQ(path->isClosed(), source->isClosed());
        EXPECT_EQ(path->pathPoints()[1]->isCurved(), source->pathPoints()[1]->isCurved());
        // Uuids are not carried over, so the points read back count as new ones.
        EXPECT_NE(path->pathPoints()[1]->pointUUID(), source->pathPoints()[1]->pointUUID());
        EXPECT_EQ(path->popoverParameters(), source->popoverParameters());
        EXPECT_EQ(path->popoverTextForOperation(EaselElementOperationType::controlPointDrag, {}, 1), readOut);
        if (!source->controlPoints().isEmpty()) {
            EXPECT_EQ(control(0).point(), source->controlPoints().first().point());
        }
    }
    // These numbers are what a stored message holds. Renumbering a kind would make existing
    // messages read as another one.
    EXPECT_EQ(int(messageOf(QZShapeType::custom).shape().type()), 8);
    EXPECT_EQ(int(messageOf(QZShapeType::roundedRectangle).shape().type()), 11);
}

TEST_F(PathMessages, StoredValuesAreTakenAsTheyAreButForRoundnessAndAReachBeyondTheFrame)
{
    Message star = messageOf(QZShapeType::star);
    // A star of no points is kept, and so is the open outline; the stored points are used and not
    // built anew from the shape, so the bytes match.
    star.mutable_shape()->mutable_star()->set_number_of_points(0);
    star.set_closed(false);
    use(QZGraphicPath::fromProtoData(star));
    EXPECT_EQ(path->protoData().SerializeAsString(), star.SerializeAsString());

    // Roundness is brought into 0 to 0.5, and values inside that range stay exact.
    for (const auto &[stored, read] : {std::pair(0.8, 0.5), std::pair(-0.1, 0.0), std::pair(0.3, 0.3)}) {
        Message rounded = messageOf(QZShapeType::roundedRectangle);
        rounded.mutable_shape()->mutable_rounded_rectangle()->set_roundness(stored);
        EXPECT_EQ(QZGraphicPath::fromProtoData(rounded)->protoData().shape().rounded_rectangle().roundness(), read);
    }

    // Values that no handle gives are kept while the outline stays in its frame.
    constexpr double far = std::numeric_limits<double>::max();
    // The inner radius is limited to -1 to 1, so 1.5 becomes 1 while -0.3 passes, although it is
    // negative.
    for (const auto &[stored, read] : {std::pair(far, 1.0), {-1e308, -1.0}, {1.5, 1.0}, {-0.3, -0.3}, {0.5, 0.5}}) {
        Message message = messageOf(QZShapeType::star);
        message.mutable_shape()->mutable_star()->set_inner_radius(stored);
        const Message written = QZGraphicPath::fromProtoData(message)->protoData();
        EXPECT_EQ(written.shape().star().inner_radius(), read);
        EXPECT_EQ(written.points(1).point().x(), message.points(1).point().x()) << "the stored points stay";
    }
    // Each coordinate of the arrow's corner is limited to 0 to 1 by itself: (-3, 7) becomes (0,
    // 1), and a good coordinate beside a bad one is kept.
    const std::pair<QPointF, QPointF> corners[] = {
        {{far, 0.25}, {1, 0.25}}, {{0.75, -1e308}, {0.75, 0}}, {{-3, 7}, {0, 1}}, {{0.3, 0.7}, {0.3, 0.7}}};
    for (const QZShapeType type : {QZShapeType::rightArrow, QZShapeType::doubleArrow}) {
        for (const auto &[stored, read] : corners) {
            Message message = messageOf(type);
            *message.mutable_shape()->mutable_arrow()->mutable_corner() = wire::toProto(stored);
            EXPECT_EQ(wire::fromProto(QZGraphicPath::fromProtoData(message)->protoData().shape().arrow().corner()),
                      read);
        }
    }
}

TEST_F(PathMessages, BadMessagesAreRejectedByName)
{
    using enum QZShapeType;
    // A kind that takes options needs its own: a polygon given a star's is refused, while a
    // rectangle, which takes none, ignores them. Counts are accepted up to 10 000. Infinite or NaN
    // values are refused, unlike huge finite ones, which are limited on reading.
    const struct
    {
        QZShapeType type;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        void (*spoil)(Shape &);
        std::optional<QString> property;
    } cases[] = {
        {rectangle, [](Shape &shape) { shape.clear_type(); }, "shapeType"},
        {rectangle, [](Shape &shape) { shape.set_type(Shape::TypeEnum(12)); }, "shapeType"},
        {rectangle, [](Shape &shape) { shape.set_type(Shape::TypeEnum(-1)); }, "shapeType"},
        {rectangle, [](Shape &shape) { shape.mutable_star(); }, std::nullopt},
        {polygon, [](Shape &shape) { shape.mutable_star(); }, "shapeOptions"},
        {polygon, [](Shape &shape) { shape.mutable_polygon()->set_number_of_sides(10'000); }, std::nullopt},
        {polygon, [](Shape &shape) { shape.mutable_polygon()->set_number_of_sides(10'001); }, "shapeOptions"},
        {star, [](Shape &shape) { shape.mutable_star()->set_number_of_points(0xffffffff); }, "shapeOptions"},
        {star, [](Shape &shape) { shape.mutable_star()->set_inner_radius(qInf()); }, "shapeOptions"},
        {star, [](Shape &shape) { shape.clear_star(); }, "shapeOptions"},
        {roundedRectangle, [](Shape &shape) { shape.mutable_rounded_rectangle()->set_roundness(qQNaN()); },
         "shapeOptions"},
        {roundedRectangle, [](Shape &shape) { shape.mutable_arrow(); }, "shapeOptions"},
        {rightArrow, [](Shape &shape) { shape.clear_arrow(); }, "shapeOptions"},
        {doubleArrow, [](Shape &shape) { shape.mutable_arrow()->mutable_corner()->set_y(qQNaN()); }, "shapeOptions"},
    };
    for (const auto &[type, spoil, property] : cases) {
        Message message = messageOf(type);
        spoil(*message.mutable_shape());
        EXPECT_EQ(rejectedProperty<QZGraphicPath>(message), property) << message.shape().ShortDebugString();
    }

    Message message = messageOf(rectangle);
    // Midpoints follow from their neighbours and cannot be read from a message, not even from a
    // valid point; the error carries this text in place of a property name.
    EXPECT_EQ(rejectedProperty<QZBezierMidPoint>(message.points(0)), QStringLiteral("shoudn't be serialized"));
    message.mutable_points(2)->mutable_q1()->set_x(qQNaN());
    // One NaN in a single handle is enough to refuse the whole path. Which property is named is
    // left open here.
    EXPECT_TRUE(rejectedProperty<QZGraphicPath>(message));
}

} // namespace
} // namespace qz::test
