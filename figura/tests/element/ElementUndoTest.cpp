/*
 * Checks that undo and redo restore a graphic element's written message byte for byte. Each test
 * builds a wire message, mostly with numbers altered by hand, reads it into a fresh element and
 * edits that element or a copy of it. The tests that go through the fixture's shared `history`
 * give the element that was read its owner first, then clear the history, edit, call settle() and
 * only then undo and redo. Comparisons are made between what an element writes before and after,
 * not with the message it was read from. The helpers at the top and in the middle supply a path
 * message, a drag and canvas-like edits that register their own undo.
 */
#include <figura/tests/element/ElementFixture.h>
#include <outside/wireform/Conversions.h>

namespace qz::test {
namespace {

using ElementUndo = ElementFixture;
using Message = wire::Graphics_Element;

void setPoint(wire::Graphics_Point &message, QPointF point)
{
    message.set_x(point.x());
    message.set_y(point.y());
}

/// A pen path of a curve whose last point lies below its frame, as another program may leave it.
Message penPathBeyondItsFrame(const QZGraphicElement &template_)
{
    // Starting from the template's whole message keeps its other fields as that element wrote
    // them; just the frame and the path are replaced below.
    Message message = template_.protoData();
    *message.mutable_bounds() = wire::toProto(QRectF(10, 20, 200, 300));
    wire::Graphics_Path &path = *message.mutable_path();
    path.clear_points();
    // Clearing the shape drops the parameters that came with the template's shape, so that the
    // custom type set next stands alone.
    path.mutable_shape()->Clear();
    path.mutable_shape()->set_type(wire::Graphics_Path_Shape::TYPE_CUSTOM);
    const struct
    {
        // Points are fractions of the frame. The last one, y 1.3 in a frame that starts at 20 and
        // is 300 high, lies at 20 + 1.3 * 300 = 410, while the frame ends at 320.
        QPointF point, q0, q1;
        bool curved;
    } points[] = {
        {{0, 0}, {0, 0}, {0, 0}, false},
        {{1, 0.5}, {0.9, 0.2}, {1.1, 0.8}, true},
        {{0.5, 1.3}, {0.2, 1.3}, {0.5, 1.3}, true},
    };
    // The binding follows the order of the struct's members, so reordering those would swap
    // handles and anchors without a compile error.
    for (const auto &[point, q0, q1, curved] : points) {
        wire::Graphics_Path_BezierPoint &stored = *path.add_points();
        setPoint(*stored.mutable_point(), point);
        setPoint(*stored.mutable_q0(), q0);
        setPoint(*stored.mutable_q1(), q1);
        stored.set_curved(curved);
    }
    return message;
}

// Drags the first control point by 5 to the right and 7 down in a single move, as start, continue
// and end. Which point comes first is up to the element's shape, so the same helper serves shapes
// and pen paths alike.
void dragFirst(QZGraphicElement &target, Qt::KeyboardModifiers modifiers = {})
{
    // Held by value, so that the start position handed to the drag stays fixed however the
    // element's own points change during it.
    const EaselControlPoint point = target.controlPoints().front();
    target.startControlPointDrag({point});
    target.continueControlPointDrag(point.point(), point.point() + QPointF(5, 7), modifiers);
    target.endControlPointDrag();
}

/// Each message is read, edited once and undone: what it writes then must be what it wrote before, byte for byte.
/// Redo must give back the edit likewise.
TEST_F(ElementUndo, UndoGivesBackTheMessageThatWasRead)
{
    Message star = QZGraphicElement::create(QZShapeType::star, {80, 60, 160, 140}, this)->protoData();
    // 1e308 is not far below the largest double, about 1.8e308, so arithmetic on this radius can
    // overflow or round. The undo has to bring back the stored number and the stored outline.
    star.mutable_path()->mutable_shape()->mutable_star()->set_inner_radius(1e308);
    Message arrow = QZGraphicElement::create(QZShapeType::rightArrow, {80, 60, 160, 140}, this)->protoData();
    // Moves one stored point while the shape's type and parameters stay as they were. An undo that
    // merely worked the outline out anew from those parameters would lose the 0.1234.
    arrow.mutable_path()->mutable_points(2)->mutable_point()->set_y(0.1234);
    Message effects = decoratedStar()->protoData();
    // These stored numbers include ones that the cases below treat as out of range, such as an
    // angle of 500 or a negative radius. An undo that passed them through a limit would write
    // something else than was read.
    effects.mutable_feather()->set_radius(15.2);
    effects.mutable_shadow()->set_offset(-48.4);
    effects.mutable_shadow()->set_radius(-1368);
    effects.mutable_shadow()->set_angle(500);
    effects.mutable_shadow()->set_opacity(1.7);
    // Taken before the picture and the rotation are put on the same element, so the pen message
    // has neither of them. Moving this line down would change what the pen cases test.
    const Message pen = penPathBeyondItsFrame(*element);
    fillWithPicture(*element).setCustomImageRotation(0.1);
    element->fill()->imageProperties()->setCustomImageBounds({90.1, 80.3, 250.7, 130.9});
    element->setRotation(20);
    // Taken last, once the picture, its turn of 0.1, its placement and the element's rotation of
    // 20 are all in place.
    const Message media = element->protoData();

    // The rows refer to the messages above by reference, so those must outlive the table. Each
    // edit finds its points through the element it is given, because the target is only read
    // inside the loop.
    const struct
    {
        const char *what;
        const Message &message;
        std::function<void(QZGraphicElement &)> edit;
    } cases[] = {
        {"a star's handle dragged", star, [](QZGraphicElement &e) { dragFirst(e); }},
        {"an arrow's corner dragged", arrow, [](QZGraphicElement &e) { dragFirst(e); }},
        {"a feather's radius", effects, [](QZGraphicElement &e) { e.feather()->setRadius(0.5); }},
        {"a shadow's offset", effects, [](QZGraphicElement &e) { e.shadow()->setOffset(5); }},
        {"a shadow's radius", effects, [](QZGraphicElement &e) { e.shadow()->setRadius(3); }},
        {"a shadow's angle", effects, [](QZGraphicElement &e) { e.shadow()->setAngle(45); }},
        {"a shadow's opacity", effects, [](QZGraphicElement &e) { e.shadow()->setOpacity(0.5); }},
        {"a shadow's offset below its range", effects, [](QZGraphicElement &e) { e.shadow()->setOffset(-5); }},
        {"a shadow's radius below its range", effects, [](QZGraphicElement &e) { e.shadow()->setRadius(-2); }},
        {"a shadow's angle beyond its range", effects, [](QZGraphicElement &e) { e.shadow()->setAngle(500); }},
        {"a shadow's opacity beyond its range", effects, [](QZGraphicElement &e) { e.shadow()->setOpacity(1.5); }},
        {"a feather's radius beyond its range", effects, [](QZGraphicElement &e) { e.feather()->setRadius(7); }},
        {"a point dragged", pen, [](QZGraphicElement &e) { dragFirst(e); }},
        {"a handle dragged", pen,
         [](QZGraphicElement &e) {
             // Takes a handle that belongs to the second control point, not the point itself, and
             // drags it with Alt held down.
             const QList<EaselControlPoint> handles = e.relatedPoints(e.controlPoints().at(1));
             e.startControlPointDrag({handles.front()});
             e.continueControlPointDrag(handles.front().point(), handles.front().point() + QPointF(3, -9),
                                        Qt::AltModifier);
             e.endControlPointDrag();
         }},
        {"a point removed", pen, [](QZGraphicElement &e) { e.removePathPoint(e.controlPoints().at(1).uuid()); }},
        {"a point toggled", pen, [](QZGraphicElement &e) { e.togglePathPoint(e.controlPoints().at(2).uuid()); }},
        {"a point added on a segment", pen, [](QZGraphicElement &e) { e.addPathPoint(e.controlPoints().at(3)); }},
        {"a point added with the pen", pen,
         [](QZGraphicElement &e) {
             // The new point gets an id of its own and lies at (400, 500), outside the pen's
             // frame, which spans 10 to 210 across and 20 to 320 down. The edit therefore concerns
             // the frame as well as the list of points.
             e.addPathPoint({QUuid::createUuid(), {400, 500}, EaselControlPointType::pathPoint, &e});
         }},
        {"the path closed", pen, [](QZGraphicElement &e) { e.closePath(); }},
        {"the shape changed", star, [](QZGraphicElement &e) { e.path()->setShapeType(QZShapeType::custom); }},
        {"a resize", pen, [](QZGraphicElement &e) { e.setBoundsSizeWidth(333.3); }},
        {"a turn", pen, [](QZGraphicElement &e) { e.setRotation(31.7); }},
        {"a turn with media", media, [](QZGraphicElement &e) { e.setRotation(31.7); }},
        {"the media turned", media, [](QZGraphicElement &e) { e.setSourceRotation(45); }},
        {"the media placed", media,
         [](QZGraphicElement &e) {
             e.undoSourceBounds({1, 2, 30, 40});
         }},
        {"a resize with media", media, [](QZGraphicElement &e) { e.setBoundsSizeHeight(77.7); }},
        {"a move with media", media, [](QZGraphicElement &e) { e.setBoundsOriginX(-13.3); }},
        {"the media's scaling", media,
         [](QZGraphicElement &e) { e.fill()->imageProperties()->setScaleBehavior(QZScaleBehavior::stretchToFill); }},
        {"the fill's kind", effects, [](QZGraphicElement &e) { e.fill()->setType(QZGraphicFillType::color); }},
        {"the gradient's angle", effects, [](QZGraphicElement &e) { e.fill()->gradientData()->setAngle(12.5); }},
        {"the stroke's width", effects, [](QZGraphicElement &e) { e.stroke()->setWidth(7.5); }},
        {"the media cropped", media,
         [](QZGraphicElement &e) { e.fill()->imageProperties()->setCustomImageBoundsLeft(3); }},
    };
    for (const auto &[what, message, edit] : cases) {
        SCOPED_TRACE(what);
        const ElementPtr target = QZGraphicElement::fromProtoData(message);
        target->setOwner(this);
        // With the history emptied here, the check of canUndo() below can only be met by the edit
        // itself.
        history.removeAllActions();
        // Written by the target after reading, so that any difference between the message and its
        // first writing is not mistaken for a fault of the undo.
        const Message before = target->protoData();
        edit(*target);
        settle();
        const Message after = target->protoData();
        // Without a registered step the rounds below would prove nothing. An ASSERT leaves the
        // whole test, so the cases after a failing one are not run.
        ASSERT_TRUE(history.canUndo());
        // The second round plays the undo that the first redo left behind, which may be a
        // different action from the one the edit registered.
        for (int round = 0; round < 2; ++round) {
            history.undo();
            EXPECT_EQ(target->protoData().SerializeAsString(), before.SerializeAsString())
                << "undo " << round << "\n"
                << target->protoData().ShortDebugString() << "\nnot\n"
                << before.ShortDebugString();
            history.redo();
            EXPECT_EQ(target->protoData().SerializeAsString(), after.SerializeAsString()) << "redo " << round;
        }
    }
}

/// A duplicate keeps what was read as the original does.
TEST_F(ElementUndo, ACopyOfARoundedRectangleThatWasReadGetsItsPointsBackFromTheUndoOfAResize)
{
    Message rounded = QZGraphicElement::create(QZShapeType::roundedRectangle, {80, 60, 160, 140}, this)->protoData();
    // As in the test above, one point is set to a place that the rounded rectangle's parameters
    // say nothing about, so it survives only if the read outline is kept.
    rounded.mutable_path()->mutable_points(2)->mutable_point()->set_y(0.1234);
    const ElementPtr read = QZGraphicElement::fromProtoData(rounded);
    read->setOwner(this);
    // copy() hands back a more general pointer, hence the cast. The copy gets no setOwner() call
    // here, yet the undo below can work only if its edits reach the same `history`.
    const auto copy = std::dynamic_pointer_cast<QZGraphicElement>(read->copy());
    ASSERT_TRUE(copy);
    history.removeAllActions();
    // Just the path is compared in this test; a difference in the copy's frame or fill after the
    // undo would go unnoticed.
    const std::string before = copy->path()->protoData().SerializeAsString();
    copy->setBoundsSizeWidth(333.3);
    settle();
    // Makes sure the resize did change the written path. Otherwise the comparison after the undo
    // would hold even if the undo did nothing.
    ASSERT_NE(copy->path()->protoData().SerializeAsString(), before);
    history.undo();
    EXPECT_EQ(copy->path()->protoData().SerializeAsString(), before);
}

/// The canvas undoes a change of a shape's parameter by setting the value back, and redoes it by setting it again:
/// back at its value, the path must be the one that was read, byte for byte.
TEST_F(ElementUndo, SettingAShapesParameterBackGivesBackTheMessageThatWasRead)
{
    Message star = QZGraphicElement::create(QZShapeType::star, {80, 60, 160, 140}, this)->protoData();
    star.mutable_path()->mutable_shape()->mutable_star()->set_inner_radius(1e308);
    Message polygon = QZGraphicElement::create(QZShapeType::polygon, {80, 60, 160, 140}, this)->protoData();
    polygon.mutable_path()->mutable_points(2)->mutable_point()->set_y(0.1234);
    // The pairs hold copies of the two messages, and `message` refers into that list, which lives
    // as long as the loop.
    for (const auto &[what, message] : {std::pair{"a star", star}, std::pair{"a polygon", polygon}}) {
        SCOPED_TRACE(what);
        const ElementPtr target = QZGraphicElement::fromProtoData(message);
        target->setOwner(this);
        const std::string before = target->protoData().SerializeAsString();
        // Not const, because the same parameter is sent again with other values in the rounds
        // below.
        EaselElementParameter parameter = target->popoverParameters().front();
        const int read = parameter.value;
        // A slider's steps, then undo and redo twice over.
        for (const int step : {read + 1, read + 2})
            target->popoverParameterChanged({.key = parameter.key, .value = step});
        const std::string after = target->protoData().SerializeAsString();
        for (int round = 0; round < 2; ++round) {
            // No history takes part here. The value goes back through the same call that a slider
            // uses, so the element itself has to recognise that it is at the value it was read
            // with.
            parameter.value = read;
            target->popoverParameterChanged(parameter);
            EXPECT_EQ(target->protoData().SerializeAsString(), before) << "undo " << round;
            parameter.value = read + 2;
            target->popoverParameterChanged(parameter);
            EXPECT_EQ(target->protoData().SerializeAsString(), after) << "redo " << round;
        }
    }
}

/// As the canvas does it: the undo sets the value back, and registers the redo that sets it again.
void changeParameter(QZGraphicElement &target, const QString &key, int from, int to)
{
    target.popoverParameterChanged({.key = key, .value = to});
    // The action runs long after this call has returned, so key and values are captured by copy.
    // Its swapped arguments make each run register its own opposite: after 5 to 6, the undo sets 5
    // and registers 5 to 6 again.
    target.undoManager()->registerUndo(
        &target, [key, from, to](QZGraphicElement &element) { changeParameter(element, key, to, from); });
}

/// As the canvas does it: the frame goes through each of `steps`, and the undo puts back the one before the first.
void placeInSteps(QZGraphicElement &target, const QList<QRectF> &steps)
{
    // Read before the first step is applied, since the undo must skip the frames in between.
    const QRectF start = target.bounds();
    for (const QRectF &step : steps)
        target.setBounds(step);
    // The undo is itself a placement with one step. If a drag went from S through A and B to C,
    // undoing puts back S and registers C, so the redo jumps straight to C without passing A and
    // B.
    target.undoManager()->registerUndo(&target, [start](QZGraphicElement &element) { placeInSteps(element, {start}); });
}

// Raises the first popover parameter by one from whatever it is when the edit runs. Used twice in
// one sequence, it therefore starts the second time from the value it finds then, not from the one
// that was read.
void changeFirstParameter(QZGraphicElement &target)
{
    const EaselElementParameter parameter = target.popoverParameters().front();
    changeParameter(target, parameter.key, parameter.value, parameter.value + 1);
}

/// Edits one after another, each in an undo step of its own: undoing them all must give back the message that was read,
/// byte for byte, and redoing them all the message that the edits made. An undo that puts back a copy of what an
/// earlier step knows by identity leaves that step's undo inexact.
TEST_F(ElementUndo, UndoingASequenceOfEditsGivesBackTheMessageThatWasRead)
{
    Message star = QZGraphicElement::create(QZShapeType::star, {80, 60, 160, 140}, this)->protoData();
    star.mutable_path()->mutable_shape()->mutable_star()->set_inner_radius(1e308);
    Message rounded = QZGraphicElement::create(QZShapeType::roundedRectangle, {80, 60, 160, 140}, this)->protoData();
    rounded.mutable_path()->mutable_points(2)->mutable_point()->set_y(0.1234);
    // This rectangle keeps the outline it was created with, unlike `rounded`, whose third point
    // was moved.
    const Message plainRounded =
        QZGraphicElement::create(QZShapeType::roundedRectangle, {80, 60, 160, 140}, this)->protoData();
    const Message polygon = QZGraphicElement::create(QZShapeType::polygon, {80, 60, 160, 140}, this)->protoData();

    using Edit = std::function<void(QZGraphicElement &)>;
    const Edit drag = [](QZGraphicElement &e) { dragFirst(e); };
    const Edit close = [](QZGraphicElement &e) { e.closePath(); };
    const Edit parameter = changeFirstParameter;
    const Edit widen = [](QZGraphicElement &e) { e.setBoundsSizeWidth(333.3); };
    const Edit move = [](QZGraphicElement &e) { e.setBoundsOriginX(-13.3); };
    // For a frame of {80, 60, 160, 140} the three steps are 167 by 141, then 190 by 136, then 225
    // by 131 with the left edge at 75. The last one moves the origin too, so the undo has to
    // restore more than a size.
    const Edit resizeDrag = [](QZGraphicElement &e) {
        const QRectF start = e.bounds();
        placeInSteps(e, {start.adjusted(0, 0, 7, 1), start.adjusted(0, 0, 30, -4), start.adjusted(-5, 0, 60, -9)});
    };
    const struct
    {
        const char *what;
        const Message &message;
        // The order is part of the case: the same two edits appear in both orders for the star,
        // since each undo has to find what the steps before it left.
        std::vector<Edit> edits;
    } cases[] = {
        {"a star's count, then its handle", star, {parameter, drag}},
        {"a star's handle, then its count", star, {drag, parameter}},
        {"a star closed, then its handle", star, {close, drag}},
        {"a star's count, then closed, then its handle", star, {parameter, close, drag}},
        {"a star closed, then made a polygon",
         star,
         {close, [](QZGraphicElement &e) { e.path()->setShapeType(QZShapeType::polygon); }}},
        {"a polygon's count, then closed", polygon, {parameter, close, parameter}},
        {"a rounded rectangle moved", rounded, {move}},
        {"a rounded rectangle widened", rounded, {widen}},
        {"a rounded rectangle resized by a drag", rounded, {resizeDrag}},
        {"a rounded rectangle resized by a drag, then widened", rounded, {resizeDrag, widen}},
        {"a rounded rectangle closed, then widened", plainRounded, {close, widen}},
        {"a rounded rectangle's handle, then widened", rounded, {drag, widen, drag}},
    };
    for (const auto &[what, message, edits] : cases) {
        SCOPED_TRACE(what);
        const ElementPtr target = QZGraphicElement::fromProtoData(message);
        target->setOwner(this);
        history.removeAllActions();
        const std::string before = target->protoData().SerializeAsString();
        // settle() runs after each edit, not once at the end, because the loops below count on one
        // undo step per edit.
        for (const Edit &edit : edits) {
            edit(*target);
            settle();
        }
        const std::string after = target->protoData().SerializeAsString();
        for (int round = 0; round < 2; ++round) {
            for (std::size_t i = 0; i < edits.size(); ++i)
                history.undo();
            // Catches an edit that registered more than one step: the undos counted above would
            // then leave some over.
            EXPECT_FALSE(history.canUndo());
            EXPECT_EQ(target->protoData().SerializeAsString(), before) << "undo " << round;
            for (std::size_t i = 0; i < edits.size(); ++i)
                history.redo();
            EXPECT_EQ(target->protoData().SerializeAsString(), after) << "redo " << round;
        }
    }
}

} // namespace
} // namespace qz::test
