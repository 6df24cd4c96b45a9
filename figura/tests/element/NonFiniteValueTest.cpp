/*
 * Checks that NaN and the infinities get neither into an element nor out of it. The reader must
 * throw on them, a setter given one must leave the written message as it was, and edits of
 * elements that already hold extreme but finite numbers must still write messages that can be
 * read. The tests take their sources mostly from the fixture's elements(), alter single numbers in
 * copies of the written messages and read those back. writesAndReadsBack() is the shared check
 * after edits, undos and redos. Where undo matters, the target gets its owner, the shared
 * `history` is cleared and settle() follows the edit before anything is compared.
 */
#include <easel/element/QZCustomScaleEditor.h>
#include <figura/media/QZDisplayMode.h>
#include <figura/media/QZMediaAudioChannel.h>
#include <figura/media/QZMediaFillAudioFileProperties.h>
#include <figura/media/QZMediaFillAudioProperties.h>
#include <figura/media/QZMediaFillImageProperties.h>
#include <figura/media/QZMediaFillVideoProperties.h>
#include <figura/path/QZBezierPoint.h>
#include <figura/tests/element/ElementFixture.h>
#include <outside/wireform/ProtobufSerializableError.h>
#include <outside/wireform/basic.pb.h>
#include <outside/wireform/graphics.pb.h>
#include <outside/wireform/media.pb.h>
#include <platform/Rect.h>

#include <limits>
#include <random>
#include <set>
#include <string_view>

namespace qz::test {
namespace {

using Message = wire::Graphics_Element;

// Adds to the common fixture the two source elements that the tests spoil. The star comes first
// and the video second, an order that the tables below rely on when they index by `onVideo`.
class NonFiniteValue : public ElementFixture
{
protected:
    /// A star with a gradient, and a rectangle with a video that has one audio channel: between them every double that
    /// an element's message carries.
    std::pair<ElementPtr, ElementPtr> elements()
    {
        const ElementPtr video = QZGraphicElement::create(QZShapeType::rectangle, frame, this);
        // Keeps the set-up out of the history. It is still in force when decoratedStar() is called
        // in the return statement.
        const UndoDisabler disabler(&history);
        video->fill()->setType(QZGraphicFillType::media);
        video->fill()->mediaData()->setMediaFill(QZMediaFill::create(QZMediaFillType::video));
        // Fetched back from the element after being set, so that the properties changed below are
        // those of the fill the element really has. The type has to be media before the fill is
        // given.
        const std::shared_ptr<QZMediaFill> media = video->fill()->mediaData()->mediaFill();
        // One channel must exist, because the table of fields spoils the volume of channel 0.
        media->audioProperties()->setAllAudioChannels({std::make_shared<QZMediaAudioChannel>(0)});
        media->imageProperties()->setCustomImageBounds({110, 90, 150, 120});
        return {decoratedStar(), video};
    }
};

// The mutable accessors create whatever is absent, so calling this on the star's message would add
// a media fill to it instead of failing. It belongs on messages of the video element.
wire::Media_VideoTypeProperties &video(Message &message)
{
    return *message.mutable_fill()->mutable_media()->mutable_video();
}

/// Whether what `target` writes has only finite numbers, and reads back as the same message.
testing::AssertionResult writesAndReadsBack(const QZGraphicElement &target)
{
    const Message written = target.protoData();
    // Looked at before reading back, since the reader refuses such a number anyway and the name of
    // the field tells more than a general refusal.
    if (const std::string field = firstNonFinite(written); !field.empty())
        return testing::AssertionFailure() << field << " is not finite in " << written.ShortDebugString();
    // A refusal by the reader becomes a failed assertion with its message, so the calling test can
    // go on to its next case. Exceptions of other types still pass through.
    try {
        const Message again = QZGraphicElement::fromProtoData(written)->protoData();
        // Compared as bytes, which also catches a number that reads back finite but slightly
        // different.
        if (again.SerializeAsString() != written.SerializeAsString())
            return testing::AssertionFailure() << "read back as " << again.ShortDebugString();
    } catch (const ProtobufSerializableError &error) {
        return testing::AssertionFailure() << error.what();
    }
    return testing::AssertionSuccess();
}

wire::Graphics_Rect &customImageBounds(Message &message)
{
    return *video(message).mutable_drawing()->mutable_custom_image_bounds();
}

// Runs two tables against NaN and both infinities: one writes the value into a message and expects
// a refusal, the other hands it to a setter and expects no trace of it. Anyone adding a numeric
// property should add a row to both.
TEST_F(NonFiniteValue, IsRefusedByTheReaderAndLeftUnstoredByEverySetter)
{
    struct Field
    {
        // The name under which the refusal is expected. It is the property's name, not the message
        // field's, so set_blend_point goes with "blendPoint"; two different fields share "volume".
        const char *property;
        // Doubles as an index into `originals`: false is 0, the star, and true is 1, the video.
        bool onVideo;
        // A plain function pointer, so these lambdas cannot capture anything. The setters below
        // need captures and use std::function instead.
        void (*spoil)(Message &, double);
    };
    const Field fields[] = {
        {"rotation", false, [](Message &m, double v) { m.set_rotation(v); }},
        {"opacity", false, [](Message &m, double v) { m.set_opacity(v); }},
        {"width", false, [](Message &m, double v) { m.mutable_stroke()->set_width(v); }},
        {"angle", false, [](Message &m, double v) { m.mutable_fill()->mutable_gradient()->set_angle(v); }},
        {"length", false, [](Message &m, double v) { m.mutable_fill()->mutable_gradient()->set_length(v); }},
        {"position", false,
         [](Message &m, double v) { m.mutable_fill()->mutable_gradient()->mutable_stops(1)->set_position(v); }},
        {"blendPoint", false,
         [](Message &m, double v) { m.mutable_fill()->mutable_gradient()->mutable_stops(1)->set_blend_point(v); }},
        {"customImageRotation", true,
         [](Message &m, double v) { video(m).mutable_drawing()->set_custom_image_rotation(v); }},
        {"playRate", true, [](Message &m, double v) { video(m).mutable_transport()->set_play_rate(v); }},
        {"inPoint", true, [](Message &m, double v) { video(m).mutable_transport()->set_in_point(v); }},
        {"outPoint", true, [](Message &m, double v) { video(m).mutable_transport()->set_out_point(v); }},
        {"startRampTime", true, [](Message &m, double v) { video(m).mutable_transport()->set_start_ramp_time(v); }},
        {"endRampTime", true, [](Message &m, double v) { video(m).mutable_transport()->set_end_ramp_time(v); }},
        {"fadeStartPosition", true,
         [](Message &m, double v) { video(m).mutable_transport()->set_fade_start_position(v); }},
        {"fadeInDuration", true, [](Message &m, double v) { video(m).mutable_transport()->set_fade_in_duration(v); }},
        {"fadeOutDuration", true, [](Message &m, double v) { video(m).mutable_transport()->set_fade_out_duration(v); }},
        {"endPoint", true, [](Message &m, double v) { video(m).mutable_transport()->set_end_point(v); }},
        {"frameRate", true, [](Message &m, double v) { video(m).mutable_video()->set_frame_rate(v); }},
        {"thumbnailPosition", true, [](Message &m, double v) { video(m).mutable_video()->set_thumbnail_position(v); }},
        {"volume", true, [](Message &m, double v) { video(m).mutable_audio()->set_volume(v); }},
        {"volume", true, [](Message &m, double v) { video(m).mutable_audio()->mutable_channels(0)->set_volume(v); }},
    };

    using Edit = std::function<void(QZGraphicElement &, double)>;
    const auto image = [](QZGraphicElement &e) { return e.fill()->imageProperties(); };
    const auto media = [](QZGraphicElement &e) { return e.fill()->mediaData()->mediaFill(); };
    const auto transport = [=](QZGraphicElement &e) { return media(e)->audioFileProperties(); };
    const auto firstPoint = [](QZGraphicElement &e) { return e.path()->pathPoints().front(); };
    // Makes a new editor at each call. A row that sets something on the editor before its edit has
    // to keep one in a variable, as the locked row does.
    const auto editor = [](QZGraphicElement &e) { return std::make_shared<QZCustomScaleEditor>(retainElement(&e)); };
    // The lock is no part of the edit: it is set and cleared with nothing to undo.
    const auto withAspectRatioLocked = [this](QZGraphicElement &e, const std::function<void()> &edit) {
        // The disabler lives only for this one call, so the edit between locking and unlocking can
        // still register a step, which is what the test looks for.
        const auto lock = [&](bool locked) {
            const UndoDisabler disabler(&history);
            e.setIsAspectRatioLocked(locked);
        };
        lock(true);
        edit();
        // Unlocked again before the messages are compared, so that the comparison sees only what
        // the edit did.
        lock(false);
    };
    struct Setter
    {
        const char *name;
        bool onVideo;
        Edit edit;
    };
    // Most rows pass the value on in one place and leave the other arguments ordinary. Three rows
    // ignore it and pass something else that has to be refused: the two colour setters get an
    // invalid QColor, and setMediaFill gets null.
    const Setter setters[] = {
        {"setOpacity", false, [](QZGraphicElement &e, double v) { e.setOpacity(v); }},
        {"setRotation", false, [](QZGraphicElement &e, double v) { e.setRotation(v); }},
        {"setBounds", false,
         [](QZGraphicElement &e, double v) {
             // Only y is spoilt. A setter that stored the good parts and dropped the bad one would
             // leave 10, 20 and 30 in the frame and fail the comparison.
             e.setBounds({10, v, 20, 30});
         }},
        {"setBoundsOriginX", false, [](QZGraphicElement &e, double v) { e.setBoundsOriginX(v); }},
        {"setBoundsOriginY", false, [](QZGraphicElement &e, double v) { e.setBoundsOriginY(v); }},
        {"setBoundsSizeWidth", false, [](QZGraphicElement &e, double v) { e.setBoundsSizeWidth(v); }},
        {"setBoundsSizeHeight", false, [](QZGraphicElement &e, double v) { e.setBoundsSizeHeight(v); }},
        {"locked setBoundsSizeWidth", false,
         [=](QZGraphicElement &e, double v) { withAspectRatioLocked(e, [&] { e.setBoundsSizeWidth(v); }); }},
        {"locked setBoundsSizeHeight", false,
         [=](QZGraphicElement &e, double v) { withAspectRatioLocked(e, [&] { e.setBoundsSizeHeight(v); }); }},
        {"stroke setWidth", false, [](QZGraphicElement &e, double v) { e.stroke()->setWidth(v); }},
        {"gradient setAngle", false, [](QZGraphicElement &e, double v) { e.fill()->gradientData()->setAngle(v); }},
        {"gradient setFirstColor", false,
         [](QZGraphicElement &e, double) { e.fill()->gradientData()->setFirstColor(QColor()); }},
        {"gradient setSecondColor", false,
         [](QZGraphicElement &e, double) { e.fill()->gradientData()->setSecondColor(QColor()); }},
        {"gradient setLength", false,
         [](QZGraphicElement &e, double v) { e.fill()->gradientData()->gradient()->setLength(v); }},
        {"shadow setRadius", false, [](QZGraphicElement &e, double v) { e.shadow()->setRadius(v); }},
        {"setFeatherRadius", false, [](QZGraphicElement &e, double v) { e.setFeatherRadius(v); }},
        {"point setPoint", false,
         [=](QZGraphicElement &e, double v) {
             firstPoint(e)->setPoint({v, 0});
         }},
        {"point setQ0", false,
         [=](QZGraphicElement &e, double v) {
             firstPoint(e)->setQ0({0, v});
         }},
        {"point setGeometry", false,
         [=](QZGraphicElement &e, double v) {
             // The bad number sits in the second of three points, so checking just the first would
             // not be enough.
             firstPoint(e)->setGeometry({{0, 0}, {v, 0}, {0, 0}});
         }},
        {"shadow setAngle", false, [](QZGraphicElement &e, double v) { e.shadow()->setAngle(v); }},
        {"shadow setOffset", false, [](QZGraphicElement &e, double v) { e.shadow()->setOffset(v); }},
        {"shadow setOpacity", false, [](QZGraphicElement &e, double v) { e.shadow()->setOpacity(v); }},
        {"point setQ1", false,
         [=](QZGraphicElement &e, double v) {
             firstPoint(e)->setQ1({v, v});
         }},
        {"star handle drag", false,
         [](QZGraphicElement &e, double v) {
             const QList<EaselControlPoint> points = e.controlPoints();
             // Searched by type, because the place of the shape's handle in the list is not fixed
             // here.
             const auto handle =
                 std::ranges::find(points, EaselControlPointType::shapeHandle, &EaselControlPoint::type);
             // Inside a lambda an ASSERT leaves just the lambda, so the remaining setters are
             // still tried after a failure.
             ASSERT_NE(handle, points.end());
             e.startControlPointDrag({*handle});
             e.continueControlPointDrag(handle->point(), {v, v}, {});
             e.endControlPointDrag();
         }},
        {"setSourceBounds", true,
         [](QZGraphicElement &e, double v) {
             e.setSourceBounds({v, 0, 10, 10});
         }},
        {"setSourceRotation", true, [](QZGraphicElement &e, double v) { e.setSourceRotation(v); }},
        {"editor setBoundsOriginX", true, [=](QZGraphicElement &e, double v) { editor(e)->setBoundsOriginX(v); }},
        {"editor setBoundsOriginY", true, [=](QZGraphicElement &e, double v) { editor(e)->setBoundsOriginY(v); }},
        {"editor setBoundsSizeWidth", true, [=](QZGraphicElement &e, double v) { editor(e)->setBoundsSizeWidth(v); }},
        {"editor setBoundsSizeHeight", true, [=](QZGraphicElement &e, double v) { editor(e)->setBoundsSizeHeight(v); }},
        {"editor locked setBoundsSizeWidth", true,
         [=](QZGraphicElement &e, double v) {
             // The lock is set on this very editor, so the same one has to take the width. It is
             // cleared afterwards, as in withAspectRatioLocked.
             const auto scaleEditor = editor(e);
             scaleEditor->setIsAspectRatioLocked(true);
             scaleEditor->setBoundsSizeWidth(v);
             scaleEditor->setIsAspectRatioLocked(false);
         }},
        {"setNaturalSize", true,
         [=](QZGraphicElement &e, double v) {
             image(e)->setNaturalSize({v, 10});
         }},
        {"setMediaFill", true, [](QZGraphicElement &e, double) { e.fill()->mediaData()->setMediaFill(nullptr); }},
        {"setCustomImageRotation", true, [=](QZGraphicElement &e, double v) { image(e)->setCustomImageRotation(v); }},
        {"setCustomImageBoundsOriginX", true,
         [=](QZGraphicElement &e, double v) { image(e)->setCustomImageBoundsOriginX(v); }},
        {"setCustomImageBoundsHeight", true,
         [=](QZGraphicElement &e, double v) { image(e)->setCustomImageBoundsHeight(v); }},
        {"setCustomImageBoundsLeft", true,
         [=](QZGraphicElement &e, double v) { image(e)->setCustomImageBoundsLeft(v); }},
        {"setCustomImageBoundsBottom", true,
         [=](QZGraphicElement &e, double v) { image(e)->setCustomImageBoundsBottom(v); }},
        {"setPlayRate", true, [=](QZGraphicElement &e, double v) { transport(e)->setPlayRate(v); }},
        {"setInPointAndEndPoint", true,
         [=](QZGraphicElement &e, double v) { transport(e)->setInPointAndEndPoint(v, -v); }},
        {"setEndPoint", true, [=](QZGraphicElement &e, double v) { transport(e)->setEndPoint(v); }},
        {"setAudioRampTimes", true, [=](QZGraphicElement &e, double v) { transport(e)->setAudioRampTimes(v, v); }},
        {"setAudioFade", true, [=](QZGraphicElement &e, double v) { transport(e)->setAudioFade(v, v); }},
        {"setFadeOutDuration", true, [=](QZGraphicElement &e, double v) { transport(e)->setFadeOutDuration(v); }},
        {"setFrameRate", true, [=](QZGraphicElement &e, double v) { media(e)->videoProperties()->setFrameRate(v); }},
        {"setThumbnailPosition", true,
         [=](QZGraphicElement &e, double v) { media(e)->videoProperties()->setThumbnailPosition(v); }},
        {"audio setVolume", true, [=](QZGraphicElement &e, double v) { media(e)->audioProperties()->setVolume(v); }},
        {"channel setVolume", true,
         [=](QZGraphicElement &e, double v) { media(e)->audioProperties()->audioChannels()[0]->setVolume(v); }},
    };

    // A shape's handle drag registers its step whether or not the shape changes.
    const std::set<std::string_view> registersWhatever = {"star handle drag"};
    const auto [star, rectangle] = elements();
    // Copies taken once. Each row starts from one of them, so no row sees what an earlier one did.
    const Message originals[] = {star->protoData(), rectangle->protoData()};
    constexpr double infinity = std::numeric_limits<double>::infinity();
    for (const double value : {qQNaN(), infinity, -infinity}) {
        SCOPED_TRACE(testing::Message() << "value " << value);
        for (const Field &field : fields) {
            Message message = originals[field.onVideo];
            field.spoil(message, value);
            // The property's name goes along, so the refusal is tied to the field that was spoilt.
            refusalOf(message, field.property);
        }
        for (const Setter &setter : setters) {
            // A fresh target for each setter and each value, so a setter that does store something
            // cannot make the rows after it fail too.
            const ElementPtr target = QZGraphicElement::fromProtoData(originals[setter.onVideo]);
            target->setOwner(this);
            history.removeAllActions();
            setter.edit(*target, value);
            settle();
            // Compared as text, so that a failure shows which field changed and to what.
            EXPECT_EQ(target->protoData().DebugString(), originals[setter.onVideo].DebugString()) << setter.name;
            // For setOpacity the set holds no such name, so canUndo() must be false; for the
            // star's handle drag either outcome passes.
            EXPECT_TRUE(registersWhatever.contains(setter.name) || !history.canUndo()) << setter.name;
        }
    }

    // The display mode is no part of an element, so it is tested on its own: NaN for the reader
    // and infinity for the setter.
    wire::DisplayMode mode = QZDisplayMode(QSizeF(1920, 1080)).protoData();
    // Copied before the refresh rate is spoilt, as the setter needs a mode that can be read.
    const wire::DisplayMode valid = mode;
    mode.set_refresh_rate(qQNaN());
    EXPECT_THROW(QZDisplayMode::fromProtoData(mode), ProtobufSerializableError);
    const QZDisplayModePtr display = QZDisplayMode::fromProtoData(valid);
    display->setRefreshRate(infinity);
    EXPECT_EQ(display->protoData().DebugString(), valid.DebugString());
}

// Here the values handed in are finite, but the coordinates they lead to are not. Such an edit
// must be refused as a whole, before it registers an undo step.
TEST_F(NonFiniteValue, AnEditThatWouldReachBeyondTheLargestDoubleIsRefusedAndLeavesNothingToUndo)
{
    // The frame below is 5e307 wide and its outline reaches 1.5e308, which still fits under about
    // 1.8e308. An origin of 1e308 would take the outline to 2.5e308, and a width of 1e308 would
    // take it to 3e308.
    constexpr double far = 1e308;
    const struct
    {
        const char *name;
        bool locked;
        void (*edit)(QZGraphicElement &);
    } edits[] = {
        {"setBoundsOriginX", false, [](QZGraphicElement &e) { e.setBoundsOriginX(far); }},
        {"setBoundsOriginY", false, [](QZGraphicElement &e) { e.setBoundsOriginY(far); }},
        {"setBoundsSizeWidth", false, [](QZGraphicElement &e) { e.setBoundsSizeWidth(far); }},
        {"setBoundsSizeHeight", false, [](QZGraphicElement &e) { e.setBoundsSizeHeight(far); }},
        {"locked setBoundsSizeWidth", true, [](QZGraphicElement &e) { e.setBoundsSizeWidth(far); }},
        {"setSourceRotation", false, [](QZGraphicElement &e) { e.setSourceRotation(far); }},
        {"undoSourceBounds", false,
         [](QZGraphicElement &e) {
             // Both numbers fit, but the right edge, 1e308 + 1e308, does not.
             e.undoSourceBounds({far, 0, far, 10});
         }},
    };
    for (const auto &[name, locked, edit] : edits) {
        SCOPED_TRACE(name);
        // Its outline reaches three frames out, which the frame takes near the largest double.
        const ElementPtr target = QZGraphicElement::create(QZShapeType::custom, {0, 0, 5e307, 5e307}, this);
        {
            // Confined to the inner block: were it still alive at the edit below, the check that
            // nothing can be undone would pass whatever the edit did.
            const UndoDisabler disabler(&history);
            QList<QZBezierPointPtr> corners;
            // Corners in fractions of the frame, so 3 means three widths or heights from its
            // origin.
            for (const QPointF point : {QPointF(0, 0), {3, 0}, {3, 3}, {0, 3}})
                corners.append(std::make_shared<QZBezierPoint>(point));
            target->path()->setAll(corners);
            target->setIsAspectRatioLocked(locked);
            // From here to the 1e308 that the source rotation is given there is a gap of 2e308,
            // more than a double can hold.
            target->setRotation(-far);
            fillWithPicture(*target).setCustomImageBounds({10, 10, 100, 100});
        }
        // Written after the whole set-up, picture included, so any difference later comes from the
        // edit.
        const Message before = target->protoData();
        history.removeAllActions();
        edit(*target);
        settle();
        EXPECT_EQ(target->protoData().DebugString(), before.DebugString());
        EXPECT_FALSE(history.canUndo());
    }
}

// A parameter this large is finite and so can be read. What follows it, the popover, a drag, its
// undo and a resize, must not turn it into something that cannot.
TEST_F(NonFiniteValue, AShapeParameterNearTheLargestDoubleStaysReadableThroughEveryEdit)
{
    constexpr double far = 1e308;
    const struct
    {
        QZShapeType type;
        void (*spoil)(wire::Graphics_Path_Shape &);
    } cases[] = {
        {QZShapeType::star, [](wire::Graphics_Path_Shape &s) { s.mutable_star()->set_inner_radius(far); }},
        {QZShapeType::star, [](wire::Graphics_Path_Shape &s) { s.mutable_star()->set_inner_radius(-far); }},
        {QZShapeType::rightArrow,
         [](wire::Graphics_Path_Shape &s) { s.mutable_arrow()->mutable_corner()->set_x(far); }},
        {QZShapeType::doubleArrow,
         [](wire::Graphics_Path_Shape &s) { s.mutable_arrow()->mutable_corner()->set_y(-far); }},
    };
    for (const auto &[type, spoil] : cases) {
        Message message = QZGraphicElement::create(type, frame)->protoData();
        spoil(*message.mutable_path()->mutable_shape());
        // The shape's type and spoilt parameter label each failure, which also tells the two star
        // cases apart.
        SCOPED_TRACE(message.path().shape().ShortDebugString());
        const ElementPtr target = QZGraphicElement::fromProtoData(message);
        target->setOwner(this);
        history.removeAllActions();

        // Taken by value, because its value is replaced before it is sent back. Each parameter
        // that the popover offers gets the same 6, whatever it stands for.
        for (EaselElementParameter parameter : target->popoverParameters()) {
            parameter.value = 6;
            target->popoverParameterChanged(parameter);
        }
        EXPECT_TRUE(writesAndReadsBack(*target)) << "after the popover";
        // Asked for after the popover's changes, which may have moved the points.
        const EaselControlPoint handle = target->controlPoints().first();
        target->startControlPointDrag({handle});
        target->continueControlPointDrag(handle.point(), handle.point() + QPointF(3, 2), {});
        target->endControlPointDrag();
        settle();
        EXPECT_TRUE(writesAndReadsBack(*target)) << "after the drag";
        history.undo();
        EXPECT_TRUE(writesAndReadsBack(*target)) << "after its undo";
        target->setBoundsSizeWidth(350);
        // An exact 350 shows that the resize was carried out. Refusing it would also leave a
        // readable message, so the check after it would not notice.
        EXPECT_EQ(target->bounds().width(), 350) << "a resize is not refused";
        EXPECT_TRUE(writesAndReadsBack(*target)) << "after a resize";
    }
}

/// The full names of the double fields of `type` and of every message it can hold, at any depth.
void doubleFields(const google::protobuf::Descriptor *type, std::set<std::string> &names,
                  std::set<const google::protobuf::Descriptor *> &seen)
{
    using Field = google::protobuf::FieldDescriptor;
    // A type already seen is not walked again, which ends the recursion for messages that contain
    // themselves. Nothing is lost by it: a field's full name depends on the type that declares it,
    // not on the way there.
    if (!seen.insert(type).second)
        return;
    for (int i = 0; i < type->field_count(); ++i) {
        const Field *field = type->field(i);
        // Only doubles are gathered. Fields of other number types, float included, fall through
        // both branches.
        if (field->cpp_type() == Field::CPPTYPE_DOUBLE)
            names.insert(field->full_name());
        else if (field->cpp_type() == Field::CPPTYPE_MESSAGE)
            doubleFields(field->message_type(), names, seen);
    }
}

// The table above names the properties; this finds every double the schema has, so that none added later is missed.
TEST_F(NonFiniteValue, IsRefusedInEveryDoubleThatTheSchemaGivesAnElement)
{
    // Tries the doubles that four elements carry, one at a time, and then compares the names it
    // tried with those the schema declares.
    const auto [star, video] = elements();
    // These two shapes add parameters of their own, which the star and the plain rectangle do not
    // bring.
    const ElementPtr rounded = QZGraphicElement::create(QZShapeType::roundedRectangle, frame, this);
    const ElementPtr arrow = QZGraphicElement::create(QZShapeType::rightArrow, frame, this);
    std::set<std::string> reached;
    for (const ElementPtr &source : {star, video, rounded, arrow}) {
        const Message original = source->protoData();
        // Used for counting alone. Its entries belong to this copy, and setting them would not
        // touch the messages made in the loop.
        Message counted = original;
        const std::size_t count = numbersIn(counted).size();
        // Each on a fresh copy, so that only one double is spoilt at a time.
        for (std::size_t i = 0; i < count; ++i) {
            Message message = original;
            // Gathered anew from each copy, since an entry writes into the message it was taken
            // from. With i at 2, the third double of this copy becomes NaN and the others stay as
            // they were.
            const std::vector<MessageNumber> doubles = numbersIn(message);
            const std::string &name = doubles[i].name;
            doubles[i].set(qQNaN());
            // Noted before the reading, so a double that the reader wrongly accepts is reported by
            // the expectation below and not a second time as missed.
            reached.insert(name);
            EXPECT_THROW(QZGraphicElement::fromProtoData(message), ProtobufSerializableError) << name;
        }
    }

    std::set<std::string> all;
    std::set<const google::protobuf::Descriptor *> seen;
    doubleFields(Message::descriptor(), all, seen);
    std::vector<std::string> missed;
    // Both sets are sorted in the same way, as set_difference requires. What remains are schema
    // doubles that none of the four elements carries; a new field shows up here until one of the
    // sources sets it.
    std::ranges::set_difference(all, reached, std::back_inserter(missed));
    EXPECT_TRUE(missed.empty()) << testing::PrintToString(missed);
}

// A height below the normal range of doubles makes division risky: 1 / 3e-315 is beyond the
// largest double. The refit has to give the frame a usable height without such a quotient reaching
// the message.
TEST_F(NonFiniteValue, ARefitOfAFrameOfSubnormalHeightKeepsItFinite)
{
    // A rectangle whose frame is 3e-315 high.
    const QByteArray bytes = QByteArray::fromHex(
        "1a280a120900000000000069401100000000000069401212090000000000c0724011683d31240000000029000000000000f03f426f0a0"
        "60a0012001a000a210a0909000000000000f03f120909000000000000f03f1a0909000000000000f03f0a3c0a1209000000000000f03"
        "f11000000000000f03f121209000000000000f03f11000000000000f03f1a1209000000000000f03f11000000000000f03f10011a02080"
        "1");
    Message message;
    // Stops here if the bytes do not parse, as the rest would test an empty or partial element.
    ASSERT_TRUE(message.ParseFromArray(bytes.data(), int(bytes.size())));
    const ElementPtr rectangle = QZGraphicElement::fromProtoData(message);
    rectangle->setOwner(this);

    // Called directly, with no edit before it, so what is checked next is the work of the refit
    // alone.
    rectangle->updateBounds();
    settle();
    EXPECT_TRUE(writesAndReadsBack(*rectangle));
    // Flat, it is one point thick about where it was.
    EXPECT_TRUE(isNear(rectangle->bounds(), {200, 199.5, 300, 1}));

    // A refit is no step of its own, so the edits after it are what undo and redo play.
    const std::string refitted = rectangle->protoData().SerializeAsString();
    for (const auto &edit : std::initializer_list<std::function<void()>>{[&] { rectangle->setBoundsSizeWidth(400); },
                                                                         [&] { rectangle->setBoundsOriginY(250); },
                                                                         [&] { rectangle->setRotation(30); }}) {
        edit();
        settle();
        const std::string edited = rectangle->protoData().SerializeAsString();
        EXPECT_TRUE(writesAndReadsBack(*rectangle));
        // Goes back to the refitted state and not to the message as it was read, which is why
        // `refitted` was written after the refit.
        history.undo();
        EXPECT_TRUE(writesAndReadsBack(*rectangle));
        EXPECT_EQ(rectangle->protoData().SerializeAsString(), refitted);
        history.redo();
        EXPECT_TRUE(writesAndReadsBack(*rectangle));
        EXPECT_EQ(rectangle->protoData().SerializeAsString(), edited);
        // Leaves the element refitted for the next edit. Without this undo, the rotation would
        // start from a moved frame and its own undo would not match `refitted`.
        history.undo();
    }
}

// Puts each extreme number in each place of a message and runs the whole list of edits on whatever
// the reader accepts. The edits build on each other on one target, so an awkward result of one is
// the input of the next.
TEST_F(NonFiniteValue, NoEditOfAnElementThatWasReadLeavesANumberThatIsNotFinite)
{
    constexpr double largest = std::numeric_limits<double>::max();
    // From 3e-315, whose reciprocal overflows, up to the largest double itself, with both signs
    // and several steps just below the limit, where a sum or a product of two finite numbers may
    // no longer fit.
    const double extremes[] = {3e-315, -3e-315, 1e-300,      1e-9,        5e3,      -1e6,   1e15,
                               1e150,  -1e200,  1e300,       1e304,       -1e305,   1e306,  4e306,
                               8e307,  1e308,   largest / 3, largest / 2, -largest, largest};
    using Spoil = void (*)(Message &, double);
    const std::pair<const char *, Spoil> places[] = {
        {"frame x", [](Message &m, double v) { m.mutable_bounds()->mutable_origin()->set_x(v); }},
        {"frame y", [](Message &m, double v) { m.mutable_bounds()->mutable_origin()->set_y(v); }},
        {"frame width", [](Message &m, double v) { m.mutable_bounds()->mutable_size()->set_width(v); }},
        {"frame height", [](Message &m, double v) { m.mutable_bounds()->mutable_size()->set_height(v); }},
        {"anchor x", [](Message &m, double v) { m.mutable_path()->mutable_points(1)->mutable_point()->set_x(v); }},
        {"anchor y", [](Message &m, double v) { m.mutable_path()->mutable_points(2)->mutable_point()->set_y(v); }},
        {"handle x", [](Message &m, double v) { m.mutable_path()->mutable_points(0)->mutable_q1()->set_x(v); }},
        {"handle y", [](Message &m, double v) { m.mutable_path()->mutable_points(3)->mutable_q0()->set_y(v); }},
        // A curve's handles shape its outline, and so its refit.
        {"curved handle x",
         [](Message &m, double v) {
             // Set along with the handle, since on a straight segment the handle would not bear on
             // the outline.
             m.mutable_path()->mutable_points(0)->set_curved(true);
             m.mutable_path()->mutable_points(0)->mutable_q1()->set_x(v);
         }},
        {"curved handle y",
         [](Message &m, double v) {
             m.mutable_path()->mutable_points(3)->set_curved(true);
             m.mutable_path()->mutable_points(3)->mutable_q0()->set_y(v);
         }},
        // Two at once, each within reach alone.
        {"frame x, and width near the largest",
         [](Message &m, double v) {
             m.mutable_bounds()->mutable_origin()->set_x(v);
             // About 9e307 wide: with x at 1e308 the right edge would be near 1.9e308, beyond the
             // largest double, though each number fits on its own.
             m.mutable_bounds()->mutable_size()->set_width(largest / 2);
         }},
        {"frame y, and height near the largest",
         [](Message &m, double v) {
             // The sign is turned, so a negative extreme gives a large positive y. With the value
             // at minus the largest double, y is the largest and any such height leads past it.
             m.mutable_bounds()->mutable_origin()->set_y(-v);
             m.mutable_bounds()->mutable_size()->set_height(largest / 3);
         }},
        {"custom image x", [](Message &m, double v) { customImageBounds(m).mutable_origin()->set_x(v); }},
        {"custom image width", [](Message &m, double v) { customImageBounds(m).mutable_size()->set_width(v); }},
        {"rotation", [](Message &m, double v) { m.set_rotation(v); }},
    };
    std::vector<ElementEdit> edits = commonEdits();
    // Has to stay first: the comparison of anchors below picks out edits[0], and it expects the
    // outline as it was read.
    edits.insert(edits.begin(), {"refit", [](QZGraphicElement &e) { e.updateBounds(); }});
    edits.insert(edits.end(), {
                                  {"move the media",
                                   [](QZGraphicElement &e) { e.setSourceBounds(e.sourceBounds().translated(3, 4)); }},
                                  {"flip",
                                   [](QZGraphicElement &e) {
                                       const QRectF frame = e.bounds();
                                       // The same area given from its opposite corner: {200, 100,
                                       // 50, 40} becomes {250, 140, -50, -40}.
                                       e.setBounds({frame.right(), frame.bottom(), -frame.width(), -frame.height()});
                                   }},
                                  {"resize with the aspect ratio locked",
                                   [](QZGraphicElement &e) {
                                       // Not cleared afterwards, so the edits that come later in
                                       // the list run with the lock on.
                                       e.setIsAspectRatioLocked(true);
                                       // The added 1 makes sure that even a height of zero
                                       // changes.
                                       e.setBoundsSizeHeight(e.bounds().height() * 3 + 1);
                                   }},
                                  {"drag a point far",
                                   [](QZGraphicElement &e) {
                                       const QList<EaselControlPoint> points = e.controlPoints();
                                       e.startControlPointDrag({points[1]});
                                       // The target is an absolute position and not an offset, so
                                       // from an extreme anchor this is a very long way.
                                       e.continueControlPointDrag(points[1].point(), {1e6, -1e6}, {});
                                       e.endControlPointDrag();
                                   }},
                                  {"make a corner a curve",
                                   [](QZGraphicElement &e) {
                                       // Toggles each point of the path, leaving out the handles
                                       // and other kinds of control point.
                                       for (const EaselControlPoint &point : e.controlPoints())
                                           if (point.type() == EaselControlPointType::pathPoint)
                                               e.togglePathPoint(point.uuid());
                                   }},
                                  {"widen the media",
                                   [](QZGraphicElement &e) {
                                       QZMediaFillImageProperties &media = *e.fill()->imageProperties();
                                       // A width of 150 becomes 301. The next line then takes
                                       // 1e300 from the right edge, which swamps an ordinary
                                       // coordinate altogether.
                                       media.setCustomImageBoundsWidth(media.customImageBoundsWidth() * 2 + 1);
                                       media.setCustomImageBoundsRight(media.customImageBoundsRight() - 1e300);
                                   }},
                              });

    // A free outline, whose points can be dragged.
    Message original = elements().second->protoData();
    original.mutable_path()->mutable_shape()->set_type(wire::Graphics_Path_Shape::TYPE_CUSTOM);
    for (const auto &[place, spoil] : places) {
        for (const double value : extremes) {
            Message message = original;
            spoil(message, value);
            SCOPED_TRACE(testing::Message() << place << " " << value);
            // Declared outside the try block, so that only the reading is covered by the catch and
            // an exception from an edit still fails the test.
            ElementPtr target;
            try {
                target = QZGraphicElement::fromProtoData(message);
            } catch (const ProtobufSerializableError &error) {
                // Only what lies beyond the largest double on the canvas, by the coordinate that takes it there.
                EXPECT_GT(std::abs(value), 1e300);
                // The error must blame a coordinate or a size. A finite rotation, however large,
                // may not be refused.
                EXPECT_TRUE(QStringList({"x", "y", "width", "height"}).contains(error.property())) << error.what();
                continue;
            }
            target->setOwner(this);
            history.removeAllActions();
            // Reads the control points afresh at each call, so it can be used both before and
            // after the refit.
            const auto anchors = [&] {
                QList<QPointF> found;
                for (const EaselControlPoint &point : target->controlPoints())
                    if (point.type() == EaselControlPointType::pathPoint)
                        found.append(point.point());
                return found;
            };
            const QList<QPointF> before = anchors();
            for (const auto &[name, edit] : edits) {
                edit(*target);
                // A refit leaves the outline where it was on the canvas.
                for (qsizetype i = 0; edit == edits[0].second && i < before.size(); ++i) {
                    // Relative to the anchor, with a floor: 1e-9 near the origin, 5e-6 at 5000 and
                    // 1e291 at 1e300. A fixed tolerance would fail on rounding alone far out.
                    const double tolerance = 1e-9 * std::max({1.0, std::abs(before[i].x()), std::abs(before[i].y())});
                    // value() gives (0, 0) for an index past the end, so a lost anchor shows up as
                    // a wrong position and does not end the run.
                    EXPECT_TRUE(isNear(anchors().value(i), before[i], tolerance)) << "anchor " << i << " after refit";
                }
                settle();
                EXPECT_TRUE(writesAndReadsBack(*target)) << "after " << name;
            }
            // Plays back the whole chain, whose length depends on which of the edits registered a
            // step for this value.
            while (history.canUndo())
                history.undo();
            EXPECT_TRUE(writesAndReadsBack(*target)) << "after undoing everything";
            while (history.canRedo())
                history.redo();
            EXPECT_TRUE(writesAndReadsBack(*target)) << "after redoing everything";
        }
    }
}

// Beside the largest double a frame cannot come back to the last bit, and a redone drag must not take the outline off
// the canvas from the frame it finds.
TEST_F(NonFiniteValue, ADragBesideTheLargestDoubleIsUndoneAndRedoneOnTheCanvas)
{
    Message message = elements().second->protoData();
    message.mutable_path()->mutable_shape()->set_type(wire::Graphics_Path_Shape::TYPE_CUSTOM);
    // Neighbouring doubles up here are about 2e292 apart, so adding an ordinary width to x does
    // not change it.
    message.mutable_bounds()->mutable_origin()->set_x(std::numeric_limits<double>::max());
    message.mutable_path()->mutable_points(0)->set_curved(true);
    // Combines the far origin with a point of subnormal height and a curved first point, so the
    // refit has to cope with all three at once.
    message.mutable_path()->mutable_points(2)->mutable_point()->set_y(3e-315);
    const ElementPtr target = QZGraphicElement::fromProtoData(message);
    target->setOwner(this);

    const EaselControlPoint corner = target->controlPoints()[1];
    target->startControlPointDrag({corner});
    target->continueControlPointDrag(corner.point(), {1e6, -1e6}, {});
    target->endControlPointDrag();
    settle();
    // Asks for a finite message that reads back, here and after undo and redo, and does not
    // compare with the state before the drag.
    EXPECT_TRUE(writesAndReadsBack(*target));
    history.undo();
    EXPECT_TRUE(writesAndReadsBack(*target)) << "after undo";
    history.redo();
    EXPECT_TRUE(writesAndReadsBack(*target)) << "after redo";
}

TEST_F(NonFiniteValue, AShapeHandleDraggedToAPointThatIsNotFiniteLeavesTheShapeAsItWas)
{
    for (const QZShapeType type : {QZShapeType::roundedRectangle, QZShapeType::star, QZShapeType::rightArrow}) {
        // One element serves all three values, which works only as long as each drag leaves it
        // untouched. `before` is therefore taken once.
        const ElementPtr shape = QZGraphicElement::create(type, frame, this);
        const std::string before = shape->protoData().SerializeAsString();
        for (const double value : {qQNaN(), qInf(), -qInf()}) {
            SCOPED_TRACE(testing::Message() << int(type) << " to " << value);
            const QList<EaselControlPoint> points = shape->controlPoints();
            const auto handle = std::ranges::find(points, EaselControlPointType::shapeHandle, &EaselControlPoint::type);
            ASSERT_NE(handle, points.end());
            shape->startControlPointDrag({*handle});
            // Only x is bad; the y of 150 is ordinary. The drag must not move the handle along y
            // either.
            shape->continueControlPointDrag(handle->point(), {value, 150}, {});
            shape->endControlPointDrag();
            EXPECT_EQ(shape->protoData().SerializeAsString(), before);
        }
    }
}

// A shape's outline fills its frame whichever way that was flipped, so a flip must leave room below the largest double
// for the whole extent.
TEST_F(NonFiniteValue, AShapeGivenToAFlippedFrameBesideTheLargestDoubleStaysOnTheCanvas)
{
    Message message = elements().second->protoData();
    // A star's lowest points lie above the frame's bottom edge.
    *message.mutable_path() = elements().first->protoData().path();
    // Slightly over half of the largest double. The frame itself fits, but a second height added
    // below its bottom edge would come to about 1.04 times the largest.
    message.mutable_bounds()->mutable_size()->set_height(std::numeric_limits<double>::max() * 0.52);
    const ElementPtr target = QZGraphicElement::fromProtoData(message);
    target->setOwner(this);

    const QRectF frame = target->bounds();
    // The same area, now measured upwards from the bottom edge with a negative height.
    target->setBounds({frame.x(), frame.bottom(), frame.width(), -frame.height()});
    // The new shape's outline fills the full extent of the frame, which the star's did not, so
    // room that was enough for the star may not be enough here.
    target->path()->setShapeType(QZShapeType::roundedRectangle);
    settle();
    const Message written = target->protoData();
    // An empty name means that no number in the message failed the check. After that the message
    // must only be readable; equal bytes are not asked for here.
    EXPECT_EQ(firstNonFinite(written), "");
    EXPECT_NO_THROW(QZGraphicElement::fromProtoData(written));
}

} // namespace
} // namespace qz::test
