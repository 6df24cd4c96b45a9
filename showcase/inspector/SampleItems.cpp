/*
 * Builds the sample show: five items over their cues, gathered in two groups. Each item is made
 * from a name, a color and a media fill, then all five cues are given the caller's undo manager
 * before the groups are put together.
 */
#include <platform/UndoManager.h>
#include <showcase/SampleMedia.h>
#include <showcase/inspector/GroupItem.h>
#include <showcase/inspector/SampleEffects.h>
#include <showcase/inspector/SampleItems.h>
#include <showcase/inspector/TestPatterns.h>
#include <showcase/inspector/VisualCueItem.h>

namespace qz::showcase {
namespace {

// The item takes sole ownership of its new cue. The color is written without alpha, since QColor
// ignores that byte of a QRgb and makes the color opaque.
template<typename Item>
std::shared_ptr<Item> makeItem(const QString &name, QRgb color, std::shared_ptr<QZMediaFill> fill)
{
    return std::make_shared<Item>(std::make_unique<Cue>(name, QColor(color), std::move(fill)));
}

// A live fill starts from its type rather than a file, so its device and its two audio channels, 0
// and 1, are set by hand.
std::shared_ptr<QZMediaFill> makeLiveFill(const std::shared_ptr<QZVideoInputDevice> &source)
{
    const auto fill = QZMediaFill::create(QZMediaFillType::liveVideo);
    fill->liveVideoProperties()->setVideoInputDevice(source);
    fill->audioProperties()->setAllAudioChannels(
        {std::make_shared<QZMediaAudioChannel>(0), std::make_shared<QZMediaAudioChannel>(1)});
    return fill;
}

} // namespace

LoupeItems makeSampleItems(UndoManager &undoManager)
{
    const QUrl videoFile = sampleMediaUrl(SampleMedia::video);
    // The first test source serves both as the live item's device and as the origin of its name,
    // so the two agree.
    const auto source = testPatternSources().front();

    const auto image =
        makeItem<ImageItem>("Dusk", 0xe08a3c, QZMediaFill::mediaFill(sampleMediaUrl(SampleMedia::picture)));
    const auto video = makeItem<VideoItem>("Waves", 0x48d0d0, QZMediaFill::mediaFill(videoFile));
    const auto audio =
        makeItem<AudioItem>("Chimes", 0xa06ee0, QZMediaFill::mediaFill(sampleMediaUrl(SampleMedia::audio)));
    const auto live = makeItem<LiveVideoItem>(source->name(), 0x4cb868, makeLiveFill(source));
    // Beside the samples, so that relinking starts in a folder with a video in it.
    const auto missing =
        makeItem<VideoItem>("Finale", 0xd85050, QZMediaFill::mediaFill(videoFile.resolved(QUrl("Finale.webm"))));

    // The image gets its effects before its cue knows the undo manager, so there is none yet to
    // record this as a step.
    image->setAllEffects(sampleImageEffects());
    // The cues are handed the manager's address, so it has to outlive their use of it.
    for (const LoupeItemPtr &item : LoupeItems{image, video, audio, live, missing})
        cueOf(item)->setUndoManager(&undoManager);

    return {std::make_shared<GroupItem>(GroupItem::tr("Walk-in"),
                                        GroupItem::tr("Runs from doors open until the welcome."),
                                        LoupeItems{image, video, audio}),
            std::make_shared<GroupItem>(GroupItem::tr("Show"),
                                        GroupItem::tr("The closing film has gone missing: relink it before the start."),
                                        LoupeItems{live, missing})};
}

} // namespace qz::showcase
