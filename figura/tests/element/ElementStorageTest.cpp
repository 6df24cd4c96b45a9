/*
 * Checks that an element survives being written to a protobuf message and read back, through the
 * clipboard or directly, and that bad payloads are refused. The early tests compare messages and
 * pictures of known elements; the later ones damage known payloads at random from a printed seed.
 * What the reader accepts is drawn, given the fixture as its owner, and passed to
 * editUndoAndRedoAll(), which shares the fixture's undo history and empties it before it starts.
 * Output is captured around reading and drawing in the random tests, so their checks wait until
 * the capture has ended.
 */
#include <figura/shapes/QZShape.h>
#include <figura/tests/element/ElementFixture.h>
#include <outside/wireform/Conversions.h>
#include <outside/wireform/ProtobufSerializableError.h>
#include <outside/wireform/graphics.pb.h>
#include <platform/Rect.h>
#include <testing/MessageTexts.h>

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>

#include <google/protobuf/stubs/logging.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace qz::test {
namespace {

using ElementStorage = ElementFixture;
using Message = wire::Graphics_Element;

/// Sets a popover parameter of `target` as the canvas does, with a step that sets the old value back.
void changeParameter(UndoManager &history, QZGraphicElement &target, const EaselElementParameter &from,
                     const EaselElementParameter &to)
{
    // Nothing here reads the old value from the element, so `from` must be what the parameter held
    // before the call.
    target.popoverParameterChanged(to);
    // The step calls this function again with the two values swapped. Undoing a change from 3 to 7
    // therefore changes 7 to 3 and registers the opposite step, which is what redo then plays. The
    // values are captured by copy but the history by reference, so the history must outlive its
    // steps.
    history.registerUndo(
        &target, [&history, from, to](QZGraphicElement &element) { changeParameter(history, element, to, from); });
}

/// Whether the points of `target` are those that its shape makes for its frame.
bool pointsAreTheShapes(const QZGraphicElement &target)
{
    // An outline without a shape has nothing that could make its points anew, so the answer is no.
    const std::shared_ptr<QZShape> shape = target.path()->shape();
    if (!shape)
        return false;
    // The shape is asked for the present bounds, so the answer can change whenever the frame does.
    const QZBezierPointList made = shape->points(target.bounds());
    const QZBezierPointList &held = target.path()->pathPoints();
    // The comparison is exact, with no tolerance, and lists of different lengths are unequal. One
    // point moved by the last bit is enough for a no.
    return std::ranges::equal(made, held, [](const QZBezierPointPtr &a, const QZBezierPointPtr &b) {
        return a->geometry() == b->geometry() && a->isCurved() == b->isCurved();
    });
}

/// Edits a payload that has been read in every way that the canvas and the inspector edit its frame and shape, then
/// undoes all and redoes all. After every step what it writes must read back; and an element whose points were those
/// of its shape must come back to its first message.
void editUndoAndRedoAll(UndoManager &history, QZGraphicElement &target)
{
    // Two checks, since either can fail alone: the message holds no infinite or NaN number, and
    // the reader takes it without throwing. `after` names the step in a failure.
    const auto expectWrittenBack = [&](const std::string &after) {
        const Message written = target.protoData();
        EXPECT_EQ(firstNonFinite(written), "") << after;
        EXPECT_NO_THROW(QZGraphicElement::fromProtoData(written)) << after;
    };
    // Earlier steps would otherwise be undone as well, and the undo loop would run past the state
    // held in `first`.
    history.removeAllActions();
    const Message first = target.protoData();
    // This has to be asked before the first edit, because the edits change both the frame and the
    // points.
    const bool comesBack = pointsAreTheShapes(target);
    // The added 1 makes the resize a change even for a width of 0, and takes 120 to 241. The last
    // entry borrows the final edit of commonEdits(), so its name holds only while dragging a
    // handle comes last there.
    const std::vector<ElementEdit> edits = {
        {"resize", [](QZGraphicElement &e) { e.setBoundsSizeWidth(e.bounds().width() * 2 + 1); }},
        {"locked resize",
         [](QZGraphicElement &e) {
             e.setIsAspectRatioLocked(true);
             e.setBoundsSizeHeight(e.bounds().height() / 7);
         }},
        {"rotate", [](QZGraphicElement &e) { e.setRotation(e.rotation() + 30); }},
        {"drag a handle", commonEdits().back().second},
    };
    for (const auto &[name, edit] : edits) {
        edit(target);
        settle();
        expectWrittenBack(name);
    }
    // The list is fetched once, before any parameter changes, and each entry serves as the old
    // value for its own undo step.
    for (const EaselElementParameter &parameter : target.popoverParameters()) {
        EaselElementParameter changed = parameter;
        // The new value must differ from the old one, or the step would test nothing: 3 becomes 7,
        // and 7 becomes 8.
        changed.value = parameter.value == 7 ? 8 : 7;
        changeParameter(history, target, parameter, changed);
        settle();
        expectWrittenBack("parameter " + parameter.key.toStdString());
    }
    // Taken while every edit is in place, as the state that redoing all has to reach again.
    const Message last = target.protoData();
    // The loop runs for as long as the history has steps, not once per edit, since one edit may
    // register more than one. `step` only labels failures.
    for (int step = 0; history.canUndo(); ++step) {
        history.undo();
        expectWrittenBack("undo " + std::to_string(step));
    }
    // Points that the shape would not make need not return, so for such an element only the checks
    // after each step count.
    if (comesBack) {
        EXPECT_EQ(target.protoData().DebugString(), first.DebugString()) << "after undoing all";
    }
    for (int step = 0; history.canRedo(); ++step) {
        history.redo();
        expectWrittenBack("redo " + std::to_string(step));
    }
    if (comesBack) {
        EXPECT_EQ(target.protoData().DebugString(), last.DebugString()) << "after redoing all";
    }
}

TEST_F(ElementStorage, AnElementComesBackFromTheClipboardAsItWent)
{
    const ElementPtr star = decoratedStar();
    // Both flags are set so that the comparison of messages below covers them with values other
    // than false.
    star->setLocked(true);
    star->setIsAspectRatioLocked(true);
    fillWithPicture(*element).setCustomImageRotation(30);
    for (const ElementPtr &source : {star, element}) {
        // Painted before the trip, so that the pasted element is held against the look of its
        // source at that time.
        const QImage look = painted(*source);
        // The clipboard takes ownership of the data, hence the release().
        QGuiApplication::clipboard()->setMimeData(source->mimeData().release());
        const ElementPtr pasted = QZGraphicElement::fromMimeData(QGuiApplication::clipboard()->mimeData());
        ASSERT_TRUE(pasted);
        // Pasting keeps the identity of the source but gives no owner. A copy() does the reverse:
        // a new identity, and the same owner.
        EXPECT_EQ(pasted->uuid(), source->uuid());
        EXPECT_EQ(pasted->owner(), nullptr);
        EXPECT_EQ(pasted->protoData().DebugString(), source->protoData().DebugString());
        EXPECT_TRUE(painted(*pasted) == look);
    }
    EXPECT_EQ(int(star->protoData().fill().gradient().type()), 1);
    EXPECT_TRUE(star->protoData().aspect_ratio_locked());
    // The element with the picture reports a locked ratio although its message says false. The
    // getter thus answers for more than the stored flag, and writing must not turn that answer
    // into a stored true.
    EXPECT_TRUE(element->isAspectRatioLocked());
    EXPECT_FALSE(element->protoData().aspect_ratio_locked());
}

TEST_F(ElementStorage, ANameKeepsEveryCharacter)
{
    for (const auto &[what, text] : messageTexts()) {
        SCOPED_TRACE(what);
        element->setName(text);
        // The temporary MIME data lives until the end of this statement, which is long enough for
        // reading from its bare pointer.
        const ElementPtr pasted = QZGraphicElement::fromMimeData(element->mimeData().get());
        ASSERT_TRUE(pasted);
        EXPECT_EQ(pasted->name(), text);
        EXPECT_EQ(pasted->protoData().SerializeAsString(), element->protoData().SerializeAsString());
    }
}

TEST_F(ElementStorage, OtherTypesAndPayloadsGiveNothing)
{
    const QString type = QZGraphicElement::pasteboardType();
    const QByteArray bytes = *element->pasteboardPropertyList(type);
    EXPECT_FALSE(element->pasteboardPropertyList("text/plain"));
    EXPECT_FALSE(QZGraphicElement::fromPasteboardPropertyList(bytes, "text/plain"));
    // Latin-1 maps each byte to one character, so the content is the same and only the type of the
    // value is wrong.
    EXPECT_FALSE(QZGraphicElement::fromPasteboardPropertyList(QString::fromLatin1(bytes), type));
    // Without its last byte the message ends in the middle of a field and cannot be parsed.
    EXPECT_FALSE(QZGraphicElement::fromPasteboardPropertyList(bytes.chopped(1), type));
    const QMimeData nothing;
    EXPECT_FALSE(QZGraphicElement::fromMimeData(&nothing));
    EXPECT_FALSE(QZGraphicElement::fromMimeData(nullptr));
}

TEST_F(ElementStorage, AnUnknownCaseIsRefusedByName)
{
    const std::pair<QString, void (*)(Message &)> faults[] = {
        {"strokeType", [](Message &m) { m.mutable_stroke()->set_type(wire::Graphics_Stroke_TypeEnum(7)); }},
        {"shadowType", [](Message &m) { m.mutable_shadow()->set_type(wire::Graphics_Shadow_TypeEnum(7)); }},
        {"featherType", [](Message &m) { m.mutable_feather()->set_type(wire::Graphics_Feather_TypeEnum(7)); }},
        {"gradientType",
         [](Message &m) { m.mutable_fill()->mutable_gradient()->set_type(wire::Graphics_Gradient_TypeEnum(7)); }},
    };
    // Each fault goes into a fresh message, so the property named in the refusal can only be the
    // one just spoiled. The refusal is looked into only if there is one, which keeps a failure
    // from becoming a null access.
    for (const auto &[property, spoil] : faults) {
        Message message = element->protoData();
        spoil(message);
        if (const auto refusal = refusalOf(message, property)) {
            EXPECT_EQ(refusal->value().toInt(), 7);
        }
    }
}

TEST_F(ElementStorage, ANonFiniteSettingIsRefusedByName)
{
    // The name "radius" stands twice: once for the shadow's and once for the feather's. The
    // refusal gives the property's own name without its parent.
    const std::pair<QString, void (*)(Message &, double)> faults[] = {
        {"angle", [](Message &m, double value) { m.mutable_shadow()->set_angle(value); }},
        {"offset", [](Message &m, double value) { m.mutable_shadow()->set_offset(value); }},
        {"radius", [](Message &m, double value) { m.mutable_shadow()->set_radius(value); }},
        {"opacity", [](Message &m, double value) { m.mutable_shadow()->set_opacity(value); }},
        {"radius", [](Message &m, double value) { m.mutable_feather()->set_radius(value); }},
    };
    for (const auto &[property, spoil] : faults) {
        for (const double value : {qQNaN(), qInf()}) {
            Message message = decoratedStar()->protoData();
            spoil(message, value);
            refusalOf(message, property);
        }
    }
}

TEST_F(ElementStorage, ReadersNeitherClampNorFillInDefaults)
{
    // An opacity that is absent must stay absent, and a stop at 1.7, beyond the usual 0 to 1, must
    // not be pulled back to 1. Comparing the texts of both messages shows either change.
    Message message = decoratedStar()->protoData();
    message.clear_opacity();
    message.mutable_shadow()->set_angle(400);
    message.mutable_feather()->set_radius(3);
    message.mutable_fill()->mutable_gradient()->mutable_stops(0)->set_position(1.7);
    EXPECT_EQ(QZGraphicElement::fromProtoData(message)->protoData().DebugString(), message.DebugString());

    // With the whole fill gone the reader yields a fill of type none without colour data, not some
    // default colour.
    message.clear_fill();
    const auto fill = QZGraphicElement::fromProtoData(message)->fill();
    EXPECT_EQ(fill->type(), QZGraphicFillType::none);
    EXPECT_FALSE(fill->colorData());
}

/// Points that the shape would not make, in a frame of other proportions than the one they were made for.
TEST_F(ElementStorage, EveryShapeKeepsTheStoredPoints)
{
    // A custom outline is left out because this test is about points that a shape could make anew.
    for (const QZShapeType type : allShapeTypes) {
        if (type == QZShapeType::custom)
            continue;
        SCOPED_TRACE(int(type));
        // The points are made for 300 by 100 and then put into a frame of 120 by 200. A reader
        // that refitted the shape would write other points.
        Message message = QZGraphicElement::create(type, {10, 20, 300, 100}, this)->protoData();
        *message.mutable_bounds() = wire::toProto(QRectF(10, 20, 120, 200));
        // The next line changes the point at index 2, so there must be at least three.
        ASSERT_GE(message.path().points_size(), 3);
        message.mutable_path()->mutable_points(2)->mutable_point()->set_y(0.1234);
        const ElementPtr read = QZGraphicElement::fromProtoData(message);
        EXPECT_EQ(read->protoData().SerializeAsString(), message.SerializeAsString());
        // Getting an owner must not refit the points either, so the same comparison is made again.
        read->setOwner(this);
        EXPECT_EQ(read->protoData().SerializeAsString(), message.SerializeAsString());
    }
}

TEST_F(ElementStorage, TheRefusalOfALargePayloadNamesThePropertyAndItsValueAlone)
{
    // The shape is cleared and made custom so that the outline may hold any number of points.
    // Clearing also removes its options, which the first fault below relies on.
    Message large = element->protoData();
    wire::Graphics_Path &path = *large.mutable_path();
    path.mutable_shape()->Clear();
    path.mutable_shape()->set_type(wire::Graphics_Path_Shape_TypeEnum_TYPE_CUSTOM);
    // A megabyte of points; each takes a few bytes more than its fields.
    const auto points = int(1'000'000 / path.points(0).ByteSizeLong());
    // Repeats the first four points in turn. If a point took 20 bytes, 50,000 would be added, and
    // the tag and length stored with each carry the total past a million.
    for (int i = 0; i < points; ++i)
        *path.add_points() = path.points(i % 4);
    ASSERT_GT(path.ByteSizeLong(), 1'000'000u);

    // Changing the type to star alone is a fault, since the cleared shape holds no options for a
    // star.
    const std::pair<QString, void (*)(Message &)> faults[] = {
        {"shapeOptions",
         [](Message &m) { m.mutable_path()->mutable_shape()->set_type(wire::Graphics_Path_Shape_TypeEnum_TYPE_STAR); }},
        {"rotation", [](Message &m) { m.set_rotation(qQNaN()); }},
        {"opacity", [](Message &m) { m.set_opacity(qInf()); }},
    };
    for (const auto &[property, spoil] : faults) {
        Message message = large;
        spoil(message);
        if (const auto refusal = refusalOf(message, property)) {
            EXPECT_LT(std::strlen(refusal->what()), 200u) << refusal->what();
        }
        // The pasteboard reader returns nothing instead of throwing, and what it prints must stay
        // short too, whatever the size of the payload.
        testing::internal::CaptureStdout();
        EXPECT_FALSE(QZGraphicElement::fromPasteboardPropertyList(
            QByteArray::fromStdString(message.SerializeAsString()), QZGraphicElement::pasteboardType()));
        EXPECT_LT(testing::internal::GetCapturedStdout().size(), 200u);
    }
}

TEST_F(ElementStorage, ACopyIsDeepHasItsOwnIdentityAndRegistersNothing)
{
    const ElementPtr star = decoratedStar();
    // The picture is set first and the gradient chosen after it, so the star holds picture data
    // that its current fill type does not use. The copy must carry that as well.
    fillWithPicture(*star).setCustomImageBounds({1, 2, 300, 400});
    star->fill()->setType(QZGraphicFillType::gradient);
    star->setIsAspectRatioLocked(true);
    // From here on a step in the history can only come from copying.
    history.removeAllActions();

    const auto copy = std::dynamic_pointer_cast<QZGraphicElement>(star->copy());
    // The results are dropped on purpose: copying a part by itself must not register a step
    // either.
    star->fill()->colorData()->copy();
    star->fill()->gradientData()->copy();
    star->fill()->mediaData()->copy();
    settle();
    EXPECT_FALSE(history.canUndo());
    EXPECT_NE(copy->uuid(), star->uuid());
    EXPECT_EQ(copy->owner(), this);
    EXPECT_EQ(copy->fill()->imageProperties()->customImageBounds(), QRectF(1, 2, 300, 400));

    const Message original = star->protoData();
    // The copy may differ from the star in two fields only: its ratio lock is off and its uuid is
    // its own.
    Message expected = original;
    expected.set_aspect_ratio_locked(false);
    *expected.mutable_uuid() = copy->protoData().uuid();
    EXPECT_EQ(copy->protoData().DebugString(), expected.DebugString());

    // One change goes to each part of the copy. If any part were shared, the star's message would
    // change with it.
    copy->fill()->gradientData()->setFirstColor(Qt::black);
    copy->stroke()->setWidth(50);
    copy->shadow()->setRadius(1);
    copy->setFeatherRadius(1);
    copy->path()->setIsClosed(false);
    EXPECT_EQ(star->protoData().DebugString(), original.DebugString());
}

TEST_F(ElementStorage, ACorruptPayloadGivesNothingOrAnElementThatCanBeDrawn)
{
    const google::protobuf::LogSilencer silencer;

    const ElementPtr rounded = decoratedStar();
    rounded->path()->setShapeType(QZShapeType::roundedRectangle);
    rounded->feather()->setType(QZGraphicFeatherType::outside);
    fillWithPicture(*rounded).setScaleBehavior(QZScaleBehavior::customScale);
    rounded->setSourceBounds(frame);
    const Message valid[] = {element->protoData(), decoratedStar()->protoData(), rounded->protoData()};
    constexpr double largest = std::numeric_limits<double>::max();
    // Zero, negatives, tiny and huge numbers, both infinities and NaN. Near the largest double,
    // adding or multiplying two accepted values can overflow.
    const double extremes[] = {0,     -1,     1e-300,  1e-9,     1e4,    -1e6,    9e7,     3e9, 1e300,
                               1e306, -1e306, largest, -largest, qInf(), -qInf(), qQNaN(), 1e5, 4e5};

    constexpr unsigned seed = 2;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    // Also for a sanitizer's abort, which prints no failure.
    std::fprintf(stderr, "corrupt payloads from seed %u\n", seed);
    std::mt19937 random(seed);
    int accepted = 0;
    constexpr int rounds = 3000;
    for (int round = 0; round < rounds; ++round) {
        // Rounds take the three valid messages in turn, always as a fresh copy, so damage does not
        // add up.
        Message message = valid[round % std::size(valid)];
        // The outline's many numbers would otherwise take nearly all the hits.
        const std::unique_ptr<wire::Graphics_Path> spared(random() % 3 ? message.release_path() : nullptr);
        // Collected after the path may have been released, so that the hits fall on what is left
        // in the message; the path returns once they are done.
        const std::vector<MessageNumber> numbers = numbersIn(message, true);
        for (auto count = random() % 4; count > 0; --count)
            numbers[random() % numbers.size()].set(extremes[random() % std::size(extremes)]);
        if (spared)
            *message.mutable_path() = *spared;

        QByteArray bytes = QByteArray::fromStdString(message.SerializeAsString());
        // Overwrites up to two bytes of the serialized form, which can break tags and lengths and
        // not just values.
        for (auto count = random() % 3; count > 0; --count)
            bytes[qsizetype(random() % bytes.size())] = char(random());
        if (random() % 10 == 0)
            bytes.truncate(qsizetype(random() % bytes.size()));

        SCOPED_TRACE(testing::Message() << "round " << round);
        // Failures print to the captured output too, so nothing is checked until it is given back.
        testing::internal::CaptureStdout();
        const ElementPtr pasted =
            QZGraphicElement::fromPasteboardPropertyList(bytes, QZGraphicElement::pasteboardType());
        qint64 drawing = 0;
        // A refused payload leaves the time at 0, so the limit below holds for it without a
        // special case.
        if (pasted) {
            QElapsedTimer clock;
            clock.start();
            painted(*pasted);
            drawing = clock.elapsed();
        }
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_LT(drawing, 1000) << "milliseconds to draw";
        // A refusal must print exactly one line: silence would hide the reason, and more would
        // flood the output.
        if (!pasted) {
            EXPECT_EQ(std::ranges::count(printed, '\n'), 1) << printed;
            continue;
        }
        ++accepted;
        EXPECT_TRUE(isFinite(pasted->drawingBounds(true)));
        pasted->contentsUnderPoint(frame.center());
        pasted->pathUnderPoint(frame.topLeft(), 4);
        pasted->copy();
        EXPECT_TRUE(QZGraphicElement::fromProtoData(pasted->protoData()));
        pasted->setOwner(this);
        editUndoAndRedoAll(history, *pasted);
    }
    // Both bounds guard the test itself. With 3000 rounds more than 750 must be accepted, or the
    // edits would hardly be tried, and at least one must be refused.
    EXPECT_GT(accepted, rounds / 4);
    EXPECT_LT(accepted, rounds);
}

/// The payload in hand, in hex, for a sanitizer's abort, which prints no failure of the test's own.
std::string payloadInHand;

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's callback takes no arguments, which is why the payload is kept in a variable of
// the namespace.
void printPayloadInHand()
{
    std::fprintf(stderr, "payload in hand: %s\n", payloadInHand.c_str());
}
#endif

TEST_F(ElementStorage, AModeratePayloadStaysFiniteReadsBackAndDrawsInTime)
{
    const google::protobuf::LogSilencer silencer;

    const ElementPtr rounded = decoratedStar();
    rounded->path()->setShapeType(QZShapeType::roundedRectangle);
    fillWithPicture(*rounded).setScaleBehavior(QZScaleBehavior::customScale);
    rounded->setSourceBounds(frame);
    const Message valid[] = {element->protoData(), decoratedStar()->protoData(), rounded->protoData()};
    // All below 1e4, and the tiniest among them below the smallest normal double.
    const double moderate[] = {0, -1, 1, 0.5, 2, 1e-9, 1e-300, 3e-315, 5e-324, 100, 5000, -9999, 9999.5};
    const std::vector<ElementEdit> edits = commonEdits();

    // Another seed, or more rounds, can be tried without a rebuild.
    const unsigned seed =
        qEnvironmentVariableIsSet("QZ_RANDOM_SEED") ? unsigned(qEnvironmentVariableIntValue("QZ_RANDOM_SEED")) : 3;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    // Also for a sanitizer's abort, which prints no failure.
    std::fprintf(stderr, "moderate payloads from seed %u\n", seed);
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(printPayloadInHand);
#endif
    std::mt19937 random(seed);
    // Draws from the same generator as the other choices, so the seed alone settles the whole
    // sequence.
    const auto uniform = [&](double low, double high) { return std::uniform_real_distribution(low, high)(random); };
    int accepted = 0;
    const int rounds =
        qEnvironmentVariableIsSet("QZ_RANDOM_ROUNDS") ? qEnvironmentVariableIntValue("QZ_RANDOM_ROUNDS") : 300;
    for (int round = 0; round < rounds; ++round) {
        Message message = valid[round % std::size(valid)];
        const std::vector<MessageNumber> numbers = numbersIn(message, true);
        // Up to three numbers are hit, each about half the time with a listed value and otherwise
        // with one between -10,000 and 10,000.
        for (auto count = random() % 4; count > 0; --count)
            numbers[random() % numbers.size()].set(random() % 2 ? moderate[random() % std::size(moderate)]
                                                                : uniform(-1e4, 1e4));
        // Anchors and handles far outside the frame, which a free outline keeps.
        wire::Graphics_Path &path = *message.mutable_path();
        if (random() % 2) {
            path.mutable_shape()->Clear();
            path.mutable_shape()->set_type(wire::Graphics_Path_Shape_TypeEnum_TYPE_CUSTOM);
        }
        // Two times in three the anchor moves, otherwise the handle `q1`, and only along one axis.
        // Coordinates are in units of the frame, so an x of 500 in a frame 300 wide lies 150,000
        // points away.
        for (auto count = 1 + random() % 2; count > 0; --count) {
            wire::Graphics_Path_BezierPoint &corner = *path.mutable_points(int(random() % path.points_size()));
            wire::Graphics_Point &point = random() % 3 ? *corner.mutable_point() : *corner.mutable_q1();
            const double far = uniform(-1000, 1000);
            random() % 2 ? point.set_x(far) : point.set_y(far);
        }
        // A frame side of the tiniest sizes, which a refit must keep finite.
        if (random() % 4 == 0) {
            // The last two are subnormal, and 1 divided by either is already infinite. Dividing by
            // 1e-300 gives 1e300, which a further factor of 1e9 makes overflow.
            const double tiny[] = {1e-300, 3e-315, 5e-324};
            wire::Graphics_Size &size = *message.mutable_bounds()->mutable_size();
            const double side = tiny[random() % std::size(tiny)];
            random() % 2 ? size.set_width(side) : size.set_height(side);
        }
        // Set after the random hits, so these fields end up within their ranges whatever was
        // written to them before.
        message.mutable_feather()->set_type(wire::Graphics_Feather_TypeEnum(random() % 4));
        message.mutable_feather()->set_radius(uniform(0, 1));
        message.mutable_shadow()->set_type(wire::Graphics_Shadow_TypeEnum(random() % 2));
        message.mutable_shadow()->set_radius(uniform(0, 100));
        message.mutable_shadow()->set_offset(uniform(0, 100));

        const QByteArray bytes = QByteArray::fromStdString(message.SerializeAsString());
        // Must be stored before the payload is read, since reading or drawing may be what aborts.
        payloadInHand = bytes.toHex().toStdString();
        SCOPED_TRACE(testing::Message() << "round " << round << ", payload " << payloadInHand);
        testing::internal::CaptureStdout();
        const ElementPtr pasted =
            QZGraphicElement::fromPasteboardPropertyList(bytes, QZGraphicElement::pasteboardType());
        // Processor time, not time on the clock, so that a busy machine does not fail the limit.
        const double drawing = pasted ? processorSeconds([&] { painted(*pasted); }) : 0;
        // Ends the capture and drops the text. A refusal is no failure here; the count at the end
        // limits how many there may be.
        testing::internal::GetCapturedStdout();
        if (!pasted)
            continue;
        ++accepted;
        EXPECT_LT(drawing, 1.0) << "seconds of processor time to draw";
        const auto expectWrittenBack = [&](const char *after) {
            const Message written = pasted->protoData();
            EXPECT_EQ(firstNonFinite(written), "") << after;
            EXPECT_NO_THROW(QZGraphicElement::fromProtoData(written)) << after;
        };
        expectWrittenBack("reading");
        pasted->setOwner(this);
        // Taking an owner and refitting are not among the steps to be played, so the history
        // starts empty before the refit.
        history.removeAllActions();
        pasted->updateBounds();
        settle();
        expectWrittenBack("updateBounds()");
        // A refit is no step of its own, so the edits after it are what undo and redo play.
        for (const auto &[name, edit] : edits) {
            // Each edit is undone and redone at once and so stays in place, which means later
            // edits meet the sum of the earlier ones.
            edit(*pasted);
            settle();
            expectWrittenBack(name);
            history.undo();
            expectWrittenBack(name);
            history.redo();
            expectWrittenBack(name);
        }
        // The first element has been edited by now, so the same bytes are read again for a fresh
        // start. They were accepted above, hence no check for null.
        const ElementPtr again =
            QZGraphicElement::fromPasteboardPropertyList(bytes, QZGraphicElement::pasteboardType());
        again->setOwner(this);
        // This empties the history first, so the steps of the first element, which is still alive,
        // are not undone along with those of the second.
        editUndoAndRedoAll(history, *again);
    }
#if defined(__SANITIZE_ADDRESS__)
    // Later tests have no payload in hand, and an abort in one of them would otherwise print the
    // last one from here.
    __sanitizer_set_death_callback(nullptr);
#endif
    // With the default 300 rounds more than 150 must be accepted, so that the checks above see
    // enough elements.
    EXPECT_GT(accepted, rounds / 2);
}

} // namespace
} // namespace qz::test
