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

#include <limits>

namespace qz::test {
namespace {

using Message = wire::Graphics_Element;

class NonFiniteValue : public ElementFixture
{
protected:
    /// A star with a gradient, and a rectangle with a video that has one audio channel: between them every double that
    /// an element's message carries.
    std::pair<ElementPtr, ElementPtr> elements()
    {
        const ElementPtr video = QZGraphicElement::create(QZShapeType::rectangle, frame, this);
        const UndoDisabler disabler(&history);
        video->fill()->setType(QZGraphicFillType::media);
        video->fill()->mediaData()->setMediaFill(QZMediaFill::create(QZMediaFillType::video));
        const std::shared_ptr<QZMediaFill> media = video->fill()->mediaData()->mediaFill();
        media->audioProperties()->setAllAudioChannels({std::make_shared<QZMediaAudioChannel>(0)});
        media->imageProperties()->setCustomImageBounds({110, 90, 150, 120});
        return {decoratedStar(), video};
    }
};

wire::Media_VideoTypeProperties &video(Message &message)
{
    return *message.mutable_fill()->mutable_media()->mutable_video();
}

TEST_F(NonFiniteValue, IsRefusedByTheReaderAndLeftUnstoredByEverySetter)
{
    struct Field
    {
        const char *property;
        bool onVideo;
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
    struct Setter
    {
        const char *name;
        bool onVideo;
        Edit edit;
    };
    const Setter setters[] = {
        {"setOpacity", false, [](QZGraphicElement &e, double v) { e.setOpacity(v); }},
        {"setRotation", false, [](QZGraphicElement &e, double v) { e.setRotation(v); }},
        {"setBounds", false,
         [](QZGraphicElement &e, double v) {
             e.setBounds({10, v, 20, 30});
         }},
        {"setBoundsOriginX", false, [](QZGraphicElement &e, double v) { e.setBoundsOriginX(v); }},
        {"setBoundsOriginY", false, [](QZGraphicElement &e, double v) { e.setBoundsOriginY(v); }},
        {"setBoundsSizeWidth", false, [](QZGraphicElement &e, double v) { e.setBoundsSizeWidth(v); }},
        {"setBoundsSizeHeight", false, [](QZGraphicElement &e, double v) { e.setBoundsSizeHeight(v); }},
        {"stroke setWidth", false, [](QZGraphicElement &e, double v) { e.stroke()->setWidth(v); }},
        {"gradient setAngle", false, [](QZGraphicElement &e, double v) { e.fill()->gradientData()->setAngle(v); }},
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
        {"point setQ1", false,
         [=](QZGraphicElement &e, double v) {
             firstPoint(e)->setQ1({v, v});
         }},
        {"setSourceBounds", true,
         [](QZGraphicElement &e, double v) {
             e.setSourceBounds({v, 0, 10, 10});
         }},
        {"setSourceRotation", true, [](QZGraphicElement &e, double v) { e.setSourceRotation(v); }},
        {"setNaturalSize", true,
         [=](QZGraphicElement &e, double v) {
             image(e)->setNaturalSize({v, 10});
         }},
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

    const auto [star, rectangle] = elements();
    const Message originals[] = {star->protoData(), rectangle->protoData()};
    constexpr double infinity = std::numeric_limits<double>::infinity();
    for (const double value : {qQNaN(), infinity, -infinity}) {
        SCOPED_TRACE(testing::Message() << "value " << value);
        for (const Field &field : fields) {
            Message message = originals[field.onVideo];
            field.spoil(message, value);
            try {
                QZGraphicElement::fromProtoData(message);
                ADD_FAILURE() << field.property << " was read";
            } catch (const ProtobufSerializableError &error) {
                EXPECT_EQ(error.property(), field.property);
            }
        }
        for (const Setter &setter : setters) {
            const ElementPtr target = QZGraphicElement::fromProtoData(originals[setter.onVideo]);
            target->setOwner(this);
            setter.edit(*target, value);
            EXPECT_EQ(target->protoData().DebugString(), originals[setter.onVideo].DebugString()) << setter.name;
        }
    }

    wire::DisplayMode mode = QZDisplayMode(QSizeF(1920, 1080)).protoData();
    const wire::DisplayMode valid = mode;
    mode.set_refresh_rate(qQNaN());
    EXPECT_THROW(QZDisplayMode::fromProtoData(mode), ProtobufSerializableError);
    const QZDisplayModePtr display = QZDisplayMode::fromProtoData(valid);
    display->setRefreshRate(infinity);
    EXPECT_EQ(display->protoData().DebugString(), valid.DebugString());
}

} // namespace
} // namespace qz::test
