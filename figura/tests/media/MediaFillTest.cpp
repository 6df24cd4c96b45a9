/*
 * Checks that media fills survive copying, saving, relinking and probing, and that bad messages
 * are refused with a short, precise error. A fill is built by the factory, by kind or from a
 * message, optionally handed to the fixture's owner, changed, then compared as an object or
 * through its protobuf form. The fixture's base folder decides how file addresses are stored and
 * resolved, and its undo stack shows which changes are recorded. Both are shared within a test, so
 * base has to be set before the address that depends on it is read, and setup edits are cleared
 * from undo before counting steps.
 */
#include <figura/fill/QZGraphicFill.h>
#include <figura/media/QZDisplayMode.h>
#include <figura/tests/media/MediaFixture.h>
#include <outside/wireform/ProtobufSerializable.h>
#include <outside/wireform/graphics.pb.h>
#include <outside/wireform/media.pb.h>
#include <testing/MessageTexts.h>

#include <google/protobuf/unknown_field_set.h>

#include <cstring>
#include <string>

namespace qz {
namespace {

using namespace test;
using MediaFillTest = MediaTest;
using Type = QZMediaFillType;

// Checked at compile time, so a type that stops meeting the protobuf contract breaks the build
// here rather than failing in a test below.
static_assert(ProtobufSerializable<QZMediaFillImageProperties> && ProtobufSerializable<QZMediaAudioChannel>);

// Goes through real bytes instead of handing over the message object, so what counts is what the
// wire format keeps. The result has no owner yet, which is why a relative path in it stays
// unresolved until the test passes it to owned().
std::shared_ptr<QZMediaFill> reloaded(QZMediaFill &fill)
{
    wire::Media message;
    // A failed parse is recorded without stopping, so the fill is then built from whatever the
    // message holds.
    EXPECT_TRUE(message.ParseFromString(fill.protoData().SerializeAsString()));
    return QZMediaFill::fromProtoData(message);
}

/// One letter for each property object that is present and owned by the fill.
std::string aspectsOf(const QZMediaFill &fill)
{
    // Presence alone is not enough. A copy whose property objects still pointed at the original
    // fill would yield an empty string here and fail the comparison.
    const auto letter = [&](const auto &properties, const char *name) {
        return std::string(properties && properties->owner() == &fill ? name : "");
    };
    // The letters come in this fixed order, so a video fill reads "IATV" and a live one "IAL". The
    // expected strings in the table must follow the same order.
    return letter(fill.imageProperties(), "I") + letter(fill.audioProperties(), "A")
           + letter(fill.audioFileProperties(), "T") + letter(fill.videoProperties(), "V")
           + letter(fill.liveVideoProperties(), "L");
}

TEST_F(MediaFillTest, EveryKindKeepsItsPropertyObjectsThroughCopyAndMessage)
{
    const std::pair<Type, const char *> cases[] = {{Type::none, ""},         {Type::image, "I"},
                                                   {Type::video, "IATV"},    {Type::audio, "AT"},
                                                   {Type::liveVideo, "IAL"}, {Type::webContent, "I"}};
    for (const auto &[type, aspects] : cases) {
        const auto fill = QZMediaFill::create(type);
        // The escaped space shows whether a step decodes the address or encodes it a second time.
        fill->setUrl(QUrl("https://example.org/a%20b"));
        // The same three checks run on the fill itself, on its copy and on a round trip through
        // bytes.
        for (const auto &each : {fill, fill->copy(), reloaded(*fill)}) {
            EXPECT_EQ(each->type(), type);
            EXPECT_EQ(aspectsOf(*each), aspects);
            EXPECT_EQ(each->url(), fill->url());
        }
        // A message carries the identity along, while a copy is a new fill with a uuid of its own.
        EXPECT_EQ(reloaded(*fill)->uuid(), fill->uuid());
        EXPECT_NE(fill->copy()->uuid(), fill->uuid());
    }
    // The table above has six kinds; 6 and -1 lie outside the raw values and must give a result
    // that tests as false.
    EXPECT_FALSE(mediaFillTypeFromRawValue(6) || mediaFillTypeFromRawValue(-1));
}

TEST_F(MediaFillTest, TheFactoryGoesByExtension)
{
    // No sender is given, unlike in the relinking test, so posts made while the factory is still
    // building the fill are counted too. One call accounts for two of them.
    const NotificationCount posts(QZMediaFill::urlChangedNotification);
    // Just the last suffix counts and its case does not matter: "a.b.PNG" is an image.
    EXPECT_EQ(QZMediaFill::mediaFill(QUrl::fromLocalFile("/show/a.b.PNG"))->type(), Type::image);
    EXPECT_EQ(posts.value, 2);
    EXPECT_EQ(QZMediaFill::mediaFill(QUrl::fromLocalFile("/show/a.wav"))->type(), Type::audio);
    EXPECT_EQ(QZMediaFill::mediaFill(QUrl::fromLocalFile("/show/a.mp4"))->type(), Type::video);

    // The warning has to be announced before the call that logs it. The dot sits in the folder
    // name, so "notes" has no extension and the factory returns null.
    expectWarning("Unable to create QZMediaFill for url: file:///show.png/notes");
    EXPECT_FALSE(QZMediaFill::mediaFill(QUrl::fromLocalFile("/show.png/notes")));
}

TEST_F(MediaFillTest, RelinkingIsUndoneAndAnnounced)
{
    const QUrl first = QUrl::fromLocalFile("/show/a.png");
    const QUrl second = QUrl::fromLocalFile(sourcePath("testing/data/red-blue.mp4"));
    const auto fill = owned(QZMediaFill::mediaFill(first));
    // Bound after the factory call, so posts from building the fill stay out of the count. The
    // three expected at the end are the change, its undo and its redo.
    const NotificationCount posts(QZMediaFill::urlChangedNotification, fill.get());

    fill->setUrl(second);
    // The second address points at a test data file that must be present, whereas the first must
    // not exist on the machine running the test.
    EXPECT_TRUE(fill->sourceExists());
    EXPECT_EQ(undo.undoActionName(), "Change Media Source");
    undo.undo();
    EXPECT_EQ(fill->url(), first);
    EXPECT_FALSE(fill->sourceExists());
    undo.redo();
    EXPECT_EQ(fill->url(), second);
    EXPECT_EQ(posts.value, 3);
}

TEST_F(MediaFillTest, RelativeAddressesFollowAMovedDocument)
{
    // Each row gives the original path, the stored relative path and the path after the move. The
    // stored text is a plain path, not a URL, so "#", "?" and "%" stay unescaped and a leading
    // colon is not read as a scheme separator. In the second row "../library/a.png" climbs out of
    // /old/show and lands in /new/library.
    const std::tuple<const char *, const char *, const char *> cases[] = {
        {"/old/show/media/take #1? 50%.png", "media/take #1? 50%.png", "/new/place/media/take #1? 50%.png"},
        {"/old/library/a.png", "../library/a.png", "/new/library/a.png"},
        {"/old/show/:a.png", ":a.png", "/new/place/:a.png"}};
    for (const auto &[before, stored, after] : cases) {
        // Set again on each pass because the end of the loop body leaves base at the new place.
        // The two folders differ in their trailing slash, which must make no difference.
        base = QUrl::fromLocalFile("/old/show");
        const auto fill = owned(QZMediaFill::mediaFill(QUrl::fromLocalFile(before)));
        EXPECT_EQ(fill->protoData().url().relative_path(), stored);

        // Saved once more on the way, while nothing resolves the path.
        const auto read = reloaded(*reloaded(*fill));
        // Without an owner there is no base, so the address is empty, yet the relative path has
        // already survived a second save.
        EXPECT_TRUE(read->url().isEmpty());
        base = QUrl::fromLocalFile("/new/place/");
        // Taking ownership is what lets the pending path resolve, now against the new folder.
        EXPECT_EQ(owned(read)->url().toLocalFile(), after);
    }
}

TEST_F(MediaFillTest, TheStoredFormFollowsTheOwnersBase)
{
    base = QUrl::fromLocalFile("/show");
    const auto fill = owned(QZMediaFill::mediaFill(QUrl::fromLocalFile("/show/a.png")));
    // Fixes the relative path while base is still /show. Worked out afresh from /elsewhere, the
    // path would climb with "..", yet the next check still expects "a.png".
    fill->updateRelativeURLs();
    base = QUrl::fromLocalFile("/elsewhere");
    EXPECT_EQ(fill->protoData().url().relative_path(), "a.png");
    // With no base at all the stored form falls back to the absolute address, even though a
    // relative path was written a moment ago.
    base.clear();
    EXPECT_EQ(fill->protoData().url().absolute_string(), "file:///show/a.png");

    base = QUrl::fromLocalFile("/show");
    // A web address is stored whole although its path also begins with /show, because the base is
    // a local folder.
    fill->setUrl(QUrl("https://example.org/show/a.png"));
    EXPECT_EQ(fill->protoData().url().absolute_string(), "https://example.org/show/a.png");
}

TEST_F(MediaFillTest, UndoingTheFirstAddressBringsThePendingPathBack)
{
    wire::Media message;
    // The fill starts with a path that has nothing to resolve against, so its state before the
    // edit is more than an empty address.
    message.mutable_url()->set_relative_path("a.png");
    const auto fill = owned(QZMediaFill::fromProtoData(message));
    fill->setUrl(QUrl::fromLocalFile("/other/b.png"));
    // Undo has to restore the pending relative path, not just clear the address. Base is set
    // afterwards, so the path must still be there to resolve to /show/a.png.
    undo.undo();
    base = QUrl::fromLocalFile("/show");
    EXPECT_EQ(fill->url().toLocalFile(), "/show/a.png");
}

TEST_F(MediaFillTest, AProbeTakesTheFileAsItIsWithoutUndo)
{
    const auto fill = owned(Type::video);
    const NotificationCount rotations(QZMediaFillImageProperties::rotationChangedNotification);
    // The first probe settles the two channels, so the second one below meets an unchanged channel
    // count and has no routing to alter.
    fill->silentlyUpdateMetadata({.audioChannels = makeChannels(2)});
    fill->audioFileProperties()->setInPoint(2);
    undo.removeAllActions();

    // Values are positional: format, artist, natural size, rotation, channels, duration and frame
    // rate.
    fill->silentlyUpdateMetadata({"MPEG-4", "", {64, 32}, NativeRotation::rotation90, makeChannels(2), 12.5, 25});
    EXPECT_EQ(fill->imageProperties()->nativeRotation(), NativeRotation::rotation90);
    EXPECT_EQ(fill->audioFileProperties()->duration(), 12.5);
    EXPECT_EQ(fill->audioFileProperties()->endPoint(), 12.5);
    // The in point of 2 set above is dropped, and the end point follows the new duration of 12.5.
    EXPECT_EQ(fill->audioFileProperties()->inPoint(), 0);
    EXPECT_EQ(fill->videoProperties()->frameRate(), 25);
    // The empty artist is held as a present but empty value; after a round trip it is absent, as
    // the next check shows.
    EXPECT_EQ(fill->artist(), QString());
    EXPECT_FALSE(reloaded(*fill)->artist());
    // Neither an undo step nor a raised metadata flag may remain after the probe.
    EXPECT_FALSE(undo.canUndo() || fill->isSettingMetadata());
    // The rotation did change to 90 degrees, but a probe is silent, so nothing is posted.
    EXPECT_EQ(rotations.value, 0);
}

TEST_F(MediaFillTest, AProbeKeepsTheRoutingOfEveryChannelThatRemains)
{
    const auto fill = owned(Type::video);
    // Asks the fill afresh on each call, since a probe can replace the list and a stored copy
    // would hide that.
    const auto channels = [&] { return fill->audioProperties()->audioChannels(); };
    // A fill that has never been probed has no settings to lose.
    fill->silentlyUpdateMetadata({.audioChannels = makeChannels(6)});
    EXPECT_FALSE(undo.canUndo());
    fill->audioProperties()->setCustomMapping(true);
    const QZMediaAudioChannelPtr first = channels().first();
    first->appendAudioOutput(std::make_shared<QZMediaAudioOutput>(makeUuid(), 3));
    first->setMuted(true);
    channels()[1]->setVolume(-6);
    // Holds the channel pointers, so comparing with it later tests that the very same objects are
    // kept, not merely equal settings.
    const QZMediaAudioChannels six = channels();
    // Clears the steps left by the routing edits, so that canUndo() speaks for the probes alone.
    undo.removeAllActions();

    // The same file again.
    const QString name = first->displayName();
    fill->silentlyUpdateMetadata({.audioChannels = makeChannels(6)});
    // An identical layout leaves the channel objects in place and records nothing.
    EXPECT_EQ(channels(), six);
    EXPECT_FALSE(undo.canUndo());

    // Only renamed: one step, whose undo puts the names back.
    QZMediaAudioChannels renamed = makeChannels(6);
    renamed[0]->setDisplayName("Left");
    fill->silentlyUpdateMetadata({.audioChannels = renamed});
    // The new name is carried over to the existing object; the probe's own channel object is not
    // swapped in.
    EXPECT_EQ(channels(), six);
    EXPECT_EQ(first->displayName(), "Left");
    EXPECT_EQ(undo.undoActionName(), "Change Media Source");
    undo.undo();
    EXPECT_EQ(first->displayName(), name);
    undo.redo();
    EXPECT_EQ(first->displayName(), "Left");
    undo.removeAllActions();

    // Shrinks six channels to two. The survivors keep their outputs, mute and volume, and take
    // just the name from the probe.
    QZMediaAudioChannels stereo = makeChannels(2);
    stereo[1]->setDisplayName("Right");
    fill->silentlyUpdateMetadata({.audioChannels = stereo});
    // Stops the test on a mismatch, because the lines below index the second channel.
    ASSERT_EQ(channels(), six.first(2));
    EXPECT_EQ(first->audioOutputs().size(), 1);
    EXPECT_TRUE(first->isMuted());
    EXPECT_EQ(channels()[1]->volume(), -6);
    EXPECT_EQ(channels()[1]->displayName(), "Right");
    EXPECT_TRUE(fill->audioProperties()->isCustomMapping());
    EXPECT_EQ(undo.undoActionName(), "Change Media Source");

    // Ends the current group so that the next probe becomes a step of its own; the paired undo and
    // redo calls below count on two separate steps.
    undo.closeEventGroup();
    const QZMediaAudioChannels eight = makeChannels(8);
    fill->silentlyUpdateMetadata({.audioChannels = eight});
    // Growing from two to eight keeps the two old objects and appends the probe's channels 2 to 7,
    // which makes 2 + 6. The four dropped earlier do not return.
    EXPECT_EQ(channels(), six.first(2) + eight.sliced(2));

    // The second round runs on steps that were rebuilt by redo, which shows that undo and redo
    // restore the same objects repeatedly. After two undos the stack must be empty, so each probe
    // made exactly one step.
    for (int round = 0; round < 2; ++round) {
        undo.undo();
        EXPECT_EQ(channels(), six.first(2));
        undo.undo();
        EXPECT_EQ(channels(), six);
        EXPECT_FALSE(undo.canUndo());
        undo.redo();
        undo.redo();
        EXPECT_EQ(channels(), six.first(2) + eight.sliced(2));
    }

    // A probe that finds no audio says nothing about it.
    fill->silentlyUpdateMetadata({});
    EXPECT_EQ(channels().size(), 8);
}

TEST_F(MediaFillTest, ADuplicateAndAReloadLoseNothing)
{
    // Every stored field differs from its default and from its neighbours.
    const QUuid route = makeUuid();
    const auto fill = owned(QZMediaFill::mediaFill(QUrl::fromLocalFile("/show/a.mp4")));
    fill->silentlyUpdateMetadata(
        {"MPEG-4", "The Band", {64, 32}, NativeRotation::rotation270, makeChannels(2), 60, 25});
    fill->setManufactureName("Studio");
    fill->setManufactureURL(QUrl("https://example.org"));
    fill->setInformation("Opening");
    const auto image = fill->imageProperties();
    image->setScaleBehavior(QZScaleBehavior::customScale);
    image->setScaleAlignment(QZScaleAlignment::middleLeft);
    image->setFlippedVertically(true);
    image->setCustomImageBounds({1, 2, 3, 4});
    image->setCustomImageRotation(5);
    image->setCustomImageAspectLocked(true);
    image->setAlphaInverted(true);
    const auto transport = fill->audioFileProperties();
    transport->setPlayRate(2);
    transport->setInPointAndEndPoint(3, 4);
    transport->setAudioRampTimes(5, 6);
    transport->setAudioFade(7, 8);
    transport->setFadeOutDuration(9);
    transport->setShouldFadeOut(true);
    fill->videoProperties()->setFieldType(QZMediaFillFieldType::type2);
    fill->videoProperties()->setThumbnailPosition(10);
    fill->audioProperties()->setVolume(0.5);
    fill->audioProperties()->setCustomMapping(true);
    // Channel index 7 at list position 1 tells index and position apart. The first output selects
    // channel 0 and the second selects none, so a zero that was lost or mistaken for "unset" would
    // show.
    fill->audioProperties()->replaceAudioChannel(
        1, std::make_shared<QZMediaAudioChannel>(7,
                                                 QZMediaAudioOutputs{std::make_shared<QZMediaAudioOutput>(route, 0),
                                                                     std::make_shared<QZMediaAudioOutput>()},
                                                 true, -6, true, "Voice"));

    const auto target = owned(Type::video);
    undo.removeAllActions();
    // Copies into an existing owned fill, which must not become an undoable change.
    target->copyProperties(*fill);
    EXPECT_FALSE(undo.canUndo());

    for (const auto &each : {target, reloaded(*fill)}) {
        // The uuid is the one field allowed to differ, as the target keeps its own. It is levelled
        // out here so that the rest can be compared as text, which also gives a readable
        // difference on failure.
        wire::Media expected = fill->protoData();
        *expected.mutable_uuid() = each->protoData().uuid();
        EXPECT_EQ(each->protoData().DebugString(), expected.DebugString());

        EXPECT_EQ(each->artist(), "The Band");
        EXPECT_EQ(each->manufactureURL().host(), "example.org");
        EXPECT_TRUE(each->audioProperties()->isCustomMapping());
        const auto channel = each->audioProperties()->audioChannels().last();
        EXPECT_TRUE(channel->isMuted() && channel->isNormalized() && channel->volume() == -6);
        // The message does not carry the channel name: after a reload it is derived from index 7
        // as "Audio Channel 8", while a direct copy keeps "Voice".
        EXPECT_EQ(channel->displayName(), each == target ? "Voice" : "Audio Channel 8");
        EXPECT_EQ(channel->audioOutputs().first()->uuid(), route);
        EXPECT_FALSE(channel->audioOutputs().last()->selectedOutputChannelIndex());
        // Changes the output in the duplicate. The source is read again after the loop and must
        // still say 0, which proves that output objects are not shared.
        channel->audioOutputs().first()->setSelectedOutputChannelIndex(3);
    }

    const wire::Media_VideoTypeProperties stored = fill->protoData().video();
    EXPECT_EQ(stored.audio().channels(1).outputs(0).channel_index(), 0);
    EXPECT_EQ(stored.drawing().scale_behavior(), wire::Media::SCALE_BEHAVIOR_CUSTOM);
    EXPECT_EQ(stored.drawing().scale_alignment(), wire::Media::SCALE_ALIGNMENT_MIDDLE_LEFT);
    EXPECT_EQ(stored.drawing().native_rotation(), wire::Media_DrawingProperties::ROTATION_270);
    // Neighbouring values differ, so two swapped fields would be caught. The out point is the 4
    // set by hand, while the end point is the probed duration of 60.
    EXPECT_EQ(stored.transport().ShortDebugString(),
              "play_rate: 2 in_point: 3 out_point: 4 start_ramp_time: 5 end_ramp_time: 6 fade_start_position: 7 "
              "fade_in_duration: 8 fade_out_duration: 9 should_fade_out: true end_point: 60");
}

TEST_F(MediaFillTest, FactsAddressesAndDeviceNamesKeepEveryCharacter)
{
    base = QUrl::fromLocalFile("/show/");
    for (const auto &[what, text] : messageTexts()) {
        SCOPED_TRACE(what);
        const std::string bytes = text.toUtf8().toStdString();
        // Starts from a valid live message and overwrites its text fields, so kind, uuid and the
        // other fields are already in place.
        wire::Media message = QZMediaFill::create(Type::liveVideo)->protoData();
        wire::Media_Metadata &metadata = *message.mutable_metadata();
        for (std::string *fact : {metadata.mutable_manufacture_name(), metadata.mutable_information(),
                                  metadata.mutable_artist(), metadata.mutable_format()})
            *fact = bytes;
        message.mutable_url()->set_relative_path(bytes);
        wire::Media_LiveVideoProperties &live = *message.mutable_live_video()->mutable_live_video();
        for (std::string *name :
             {live.mutable_video_device()->mutable_name(), live.mutable_video_device()->mutable_unique_id(),
              live.mutable_video_device()->mutable_model_id(), live.mutable_audio_device()->mutable_name(),
              live.mutable_audio_device()->mutable_unique_id(), live.mutable_audio_device()->mutable_model_id()})
            *name = bytes;

        const auto fill = QZMediaFill::fromProtoData(message);
        // Compared before the fill has an owner, so the relative path must be written back
        // untouched, byte for byte.
        EXPECT_EQ(fill->protoData().SerializeAsString(), message.SerializeAsString());
        EXPECT_EQ(fill->manufactureName(), text);
        EXPECT_EQ(fill->information(), text);
        EXPECT_EQ(fill->artist(), text);
        EXPECT_EQ(fill->format(), text);
        const auto devices = fill->liveVideoProperties();
        EXPECT_EQ(devices->videoInputDevice()->name(), text);
        EXPECT_EQ(devices->videoInputDevice()->uniqueID(), text);
        EXPECT_EQ(devices->audioInputDevice()->modelID(), text);

        owned(fill);
        EXPECT_EQ(fill->url().toLocalFile(), "/show/" + text);
        // By now the path has been resolved against /show/, and making it relative again must give
        // back the original bytes.
        EXPECT_EQ(fill->protoData().url().relative_path(), bytes);

        // Display mode names are held to the same rule, both as read text and as written bytes.
        wire::DisplayMode mode;
        mode.set_name(bytes);
        EXPECT_EQ(QZDisplayMode::fromProtoData(mode)->name(), text);
        EXPECT_EQ(QZDisplayMode::fromProtoData(mode)->protoData().name(), bytes);
    }
}

TEST_F(MediaFillTest, MissingPropertiesAreWrittenAsDefaultsButReadersSubstituteNone)
{
    const auto fill = QZMediaFill::create(Type::none);
    // Created as none, the fill has no property objects, and changing the kind must not make
    // saving fail: the video section is written with defaults and reads back 30.
    fill->setType(Type::video);
    EXPECT_EQ(reloaded(*fill)->videoProperties()->frameRate(), 30);

    wire::Media message;
    // An empty section in a message is a different matter: the reader takes protobuf's zero, so
    // the play rate is 0 and no friendlier default is filled in.
    message.mutable_video();
    EXPECT_EQ(QZMediaFill::fromProtoData(message)->audioFileProperties()->playRate(), 0);
}

TEST_F(MediaFillTest, ABadMessageNamesItsProperty)
{
    using Media = wire::Media;
    // Static, so the table's lambdas can use it without capturing; a lambda with captures would
    // not convert to the plain function pointer stored there.
    static const auto drawing = [](Media &m) { return m.mutable_image()->mutable_drawing(); };
    // Each row breaks one field and gives the property and value the error must report. An address
    // with neither form set reports "nil", which differs from one that is set but empty. The casts
    // produce enum numbers that the reader has to reject itself.
    const std::tuple<const char *, const char *, void (*)(Media &)> cases[] = {
        {"storage", "nil", [](Media &m) { m.mutable_url(); }},
        {"absoluteString", "", [](Media &m) { m.mutable_url()->set_absolute_string(""); }},
        {"scalebehavior", "4", [](Media &m) { drawing(m)->set_scale_behavior(Media::ScaleBehavior(4)); }},
        {"scaleAlignment", "-1", [](Media &m) { drawing(m)->set_scale_alignment(Media::ScaleAlignment(-1)); }},
        {"NativeRotationType", "90",
         [](Media &m) { drawing(m)->set_native_rotation(wire::Media_DrawingProperties_NativeRotationType(90)); }},
        {"mediaFieldType", "4",
         [](Media &m) {
             m.mutable_video()->mutable_video()->set_field_type(wire::Media_VideoProperties_FieldType(4));
         }},
        {"videoInputDeviceType", "7",
         [](Media &m) {
             m.mutable_live_video()->mutable_live_video()->mutable_video_device()->set_type(
                 wire::Media_VideoDevice_TypeEnum(7));
         }},
        {"uuid", "x",
         [](Media &m) {
             // The bad uuid sits inside an output of a channel, yet the error names just the
             // innermost property.
             m.mutable_audio()->mutable_audio()->add_channels()->add_outputs()->mutable_uuid()->set_text("x");
         }},
    };
    for (const auto &[property, value, spoil] : cases) {
        Media message;
        spoil(message);
        // Caught by hand because the error's contents are checked too; reaching the line after the
        // call means that nothing was thrown.
        try {
            QZMediaFill::fromProtoData(message);
            ADD_FAILURE() << property;
        } catch (const ProtobufSerializableError &error) {
            EXPECT_EQ(error.property(), property);
            EXPECT_EQ(error.value().toString(), value);
        }
    }
}

/// `message` with a megabyte that no reader knows, as a mutated or a later payload may carry.
template<typename Message>
Message *bulky(Message *message)
{
    // Unknown fields are kept by protobuf and appear when a message is printed, so an error that
    // quoted its whole message would drag 1,048,576 bytes along. The message is returned so that a
    // setter can be chained onto it.
    message->GetReflection()->MutableUnknownFields(message)->AddLengthDelimited(1000, std::string(1 << 20, 'x'));
    return message;
}

TEST_F(MediaFillTest, TheRefusalOfALargePayloadNamesThePropertyAndItsValueInAFewWords)
{
    using Fill = wire::Graphics_Fill;
    static const auto gradient = [](Fill &f) { return f.mutable_gradient(); };
    static const auto stop = [](Fill &f) { return f.mutable_gradient()->add_stops(); };
    static const auto video = [](Fill &f) { return f.mutable_media()->mutable_video(); };
    static const auto drawing = [](Fill &f) { return f.mutable_media()->mutable_image()->mutable_drawing(); };
    static const std::string longText(1 << 20, 'x');
    const std::pair<const char *, void (*)(Fill &)> cases[] = {
        {"gradientType", [](Fill &f) { bulky(gradient(f))->set_type(wire::Graphics_Gradient_TypeEnum(7)); }},
        {"angle",
         [](Fill &f) {
             // Here the bulk is made of ordinary, valid stops instead of an unknown field, and the
             // faulty angle lies next to them.
             for (int i = 0; i < 100'000; ++i)
                 stop(f)->set_position(0.5);
             gradient(f)->set_angle(qQNaN());
         }},
        {"length", [](Fill &f) { bulky(gradient(f))->set_length(qInf()); }},
        {"position", [](Fill &f) { bulky(stop(f))->set_position(qQNaN()); }},
        {"red", [](Fill &f) { bulky(stop(f)->mutable_color())->set_red(2); }},
        {"alpha", [](Fill &f) { bulky(f.mutable_color())->set_alpha(-1); }},
        {"storage", [](Fill &f) { bulky(f.mutable_media())->mutable_url(); }},
        {"absoluteString",
         [](Fill &f) { f.mutable_media()->mutable_url()->set_absolute_string("http://[" + longText); }},
        {"uuid", [](Fill &f) { f.mutable_media()->mutable_uuid()->set_text(longText); }},
        {"volume", [](Fill &f) { bulky(video(f)->mutable_audio())->set_volume(qQNaN()); }},
        {"volume", [](Fill &f) { bulky(video(f)->mutable_audio()->add_channels())->set_volume(qInf()); }},
        {"inPoint", [](Fill &f) { bulky(video(f)->mutable_transport())->set_in_point(-qInf()); }},
        {"frameRate", [](Fill &f) { bulky(video(f)->mutable_video())->set_frame_rate(qQNaN()); }},
        {"mediaFieldType",
         [](Fill &f) { bulky(video(f)->mutable_video())->set_field_type(wire::Media_VideoProperties_FieldType(9)); }},
        {"customImageRotation", [](Fill &f) { bulky(drawing(f))->set_custom_image_rotation(qQNaN()); }},
        {"width",
         [](Fill &f) {
             // Each number is finite, but 1e308 + 1e308 exceeds the largest double, so the far
             // edge becomes infinite. The width is blamed for it.
             wire::Graphics_Rect &bounds = *bulky(drawing(f)->mutable_custom_image_bounds());
             bounds.mutable_origin()->set_x(1e308);
             bounds.mutable_size()->set_width(1e308);
         }},
        {"height", [](Fill &f) { bulky(drawing(f)->mutable_natural_size())->set_height(qQNaN()); }},
    };
    const auto expectShort = [](const ProtobufSerializableError &error, const char *property) {
        // Cuts the text to 300 characters, so a failing check does not itself print a megabyte
        // into the log.
        const std::string opening = std::string(error.what()).substr(0, 300);
        EXPECT_EQ(error.property(), property);
        // The whole text is measured, not the shortened opening.
        EXPECT_LT(std::strlen(error.what()), 256u) << opening;
        EXPECT_TRUE(opening.find(property) != std::string::npos) << opening;
    };
    for (const auto &[property, spoil] : cases) {
        SCOPED_TRACE(property);
        Fill message;
        spoil(message);
        // Guards the test itself: with a small message a short error would prove nothing.
        ASSERT_GT(message.ByteSizeLong(), 1'000'000u);
        try {
            // Reading starts at the graphic fill, so media errors must come up through the outer
            // reader with their property name intact.
            QZGraphicFill::fromProtoData(message);
            ADD_FAILURE() << "read";
        } catch (const ProtobufSerializableError &error) {
            expectShort(error, property);
        }
    }

    // Built from a valid mode, so the refresh rate is the one value that can be refused.
    wire::DisplayMode mode = QZDisplayMode(QSizeF(1920, 1080)).protoData();
    bulky(&mode)->set_refresh_rate(qQNaN());
    try {
        QZDisplayMode::fromProtoData(mode);
        ADD_FAILURE() << "read";
    } catch (const ProtobufSerializableError &error) {
        expectShort(error, "refreshRate");
    }
}

} // namespace
} // namespace qz
