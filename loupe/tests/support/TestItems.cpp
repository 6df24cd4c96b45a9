/*
 * Builds items from fixed sample data, with no file or device behind them. The makers for images,
 * videos and audio share one template that joins an item to a fill with ready metadata. The live
 * maker puts a camera into its fill instead, and the custom one sets children and no fill. Each
 * item begins with the property values that defineProperties() lays down.
 */
#include <loupe/tests/support/TestItems.h>

#include <QColor>

namespace qz::test {

namespace {

constexpr QSizeF fullHD{1920, 1080};

QZMediaAudioChannels stereo()
{
    return {std::make_shared<QZMediaAudioChannel>(0), std::make_shared<QZMediaAudioChannel>(1)};
}

template<typename Item>
std::shared_ptr<Item> makeFileItem(LoupeItemContentType type, const QString &name, const QString &fileName,
                                   const QZMediaFill::Metadata &metadata)
{
    const auto item = std::make_shared<Item>(type, name);
    const auto fill = QZMediaFill::mediaFill(QUrl::fromLocalFile("/media/" + fileName));
    // The metadata goes in before setFill(), so whoever learns of the new fill through the item's
    // property finds it filled in.
    fill->silentlyUpdateMetadata(metadata);
    item->setFill(fill);
    return item;
}

} // namespace

void ItemTraits::defineProperties(QObject &item)
{
    using enum LoupeItemMediaProperty;
    // A null pointer inside a valid QVariant. An invalid QVariant would make setProperty() remove
    // the dynamic property instead of creating it with no value.
    const QVariant none = QVariant::fromValue(nullptr);
    const std::tuple<LoupeItemMediaProperty, const char *, QVariant> properties[] = {
        {name, "name", QString()},
        {delayTime, "delayTime", 0.0},
        {playbackBehavior, "playbackBehavior", int(stopTag)},
        {playRate, "playRate", 1.0},
        {endBehavior, "endBehavior", 0},
        {duration, "duration", 10.0},
        {endBehaviorLoopTime, "endBehaviorLoopTime", 30.0},
        {endBehaviorTimesToLoop, "endBehaviorTimesToLoop", 1},
        {softLoop, "softLoop", false},
        {transition, "transition", none},
        {displayColor, "displayColor", QColor(Qt::blue)},
        {mediaFill, "mediaFill", none},
    };
    // One pass writes both the key path and the value, so the two agree on the property's name:
    // duration gets the key path "duration", and the property "duration" gets 10.0.
    for (const auto &[property, key, value] : properties) {
        keyPaths[property] = key;
        item.setProperty(key, value);
    }
}

std::shared_ptr<TestImageItem> makeImageItem(const QString &name)
{
    return makeFileItem<TestImageItem>(LoupeItemContentType::image, name, "still.png", {.naturalSize = fullHD});
}

std::shared_ptr<TestVideoItem> makeVideoItem(const QString &name)
{
    return makeFileItem<TestVideoItem>(
        LoupeItemContentType::video, name, "clip.mov",
        {.format = "H.264", .naturalSize = fullHD, .audioChannels = stereo(), .duration = 10, .frameRate = 25});
}

std::shared_ptr<TestAudioItem> makeAudioItem(const QString &name)
{
    return makeFileItem<TestAudioItem>(LoupeItemContentType::audio, name, "song.wav",
                                       {.audioChannels = stereo(), .duration = 90});
}

std::shared_ptr<TestLiveVideoItem> makeLiveVideoItem(const QString &name)
{
    const auto item = std::make_shared<TestLiveVideoItem>(LoupeItemContentType::liveVideo, name);
    // There is no URL to make this fill from, so it is created by type and given its device before
    // the item receives it.
    const auto fill = QZMediaFill::create(QZMediaFillType::liveVideo);
    fill->liveVideoProperties()->setVideoInputDevice(makeCamera());
    item->setFill(fill);
    return item;
}

std::shared_ptr<TestCustomItem> makeCustomItem(const QString &name, const LoupeItems &children)
{
    const auto item = std::make_shared<TestCustomItem>(name);
    item->subitems = children;
    return item;
}

std::shared_ptr<QZVideoInputDevice> makeCamera(const QString &name, const QString &uniqueID)
{
    const QZDisplayModes formats{std::make_shared<QZDisplayMode>(QString("1080p59.94"), 1920, 1080, 59.94, false),
                                 std::make_shared<QZDisplayMode>(QString("720p50"), 1280, 720, 50, false)};
    return std::make_shared<QZVideoInputDevice>(QZVideoInputDeviceType::generic, name, uniqueID, "Studio Cam", formats,
                                                0);
}

} // namespace qz::test
