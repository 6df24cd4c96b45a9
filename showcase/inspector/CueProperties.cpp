/*
 * Answers the inspector's questions about a property or a content type from fixed rules: the key
 * path to edit, the choices to offer and the icon to fall back on. The paths start at the "cue"
 * property that a CueItem sets on itself, and then run through the properties of Cue and its fill.
 * No state is kept but the icon bundle.
 */
#include <platform/Bundle.h>
#include <showcase/inspector/Cue.h>
#include <showcase/inspector/CueProperties.h>

#include <QPixmap>
#include <QVariant>

namespace qz::showcase {

using Property = LoupeItemMediaProperty;

Cue *cueOf(const LoupeItemPtr &item)
{
    // An item without the property gives an invalid QVariant, which converts to a null pointer.
    return item ? item->property("cue").value<Cue *>() : nullptr;
}

std::optional<QString> cueKeyPath(LoupeItemContentType type, Property property)
{
    const bool isRecording = type == LoupeItemContentType::video || type == LoupeItemContentType::audio;
    const auto onlyIf = [](bool exists, const QString &path) { return exists ? std::optional(path) : std::nullopt; };

    switch (property) {
    case Property::name:
        return "cue.name";
    case Property::displayColor:
        return "cue.color";
    case Property::mediaFill:
        return "cue.fill";
    case Property::delayTime:
        return "cue.delay";
    case Property::duration:
        // A recording's length belongs to its file, while a picture or a live source stays for the
        // time that the cue itself holds.
        return isRecording ? "cue.fill.audioFileProperties.duration" : "cue.holdTime";
    case Property::playRate:
        return onlyIf(isRecording, "cue.fill.audioFileProperties.playRate");
    case Property::playbackBehavior:
        return onlyIf(isRecording, "cue.playback");
    case Property::endBehavior:
        return onlyIf(isRecording, "cue.ending");
    case Property::endBehaviorLoopTime:
        return onlyIf(isRecording, "cue.loopTime");
    case Property::endBehaviorTimesToLoop:
        return onlyIf(isRecording, "cue.loopCount");
    case Property::softLoop:
        return onlyIf(isRecording, "cue.softLoop");
    case Property::transition:
        // Sound alone has nothing to blend, so audio gets no transition.
        return onlyIf(type != LoupeItemContentType::audio, "cue.transition");
    case Property::transitionDuration:
        break;
    }
    return std::nullopt;
}

std::vector<LoupeItemOption> cueOptions(Property property)
{
    // Each value is what the cue stores in its playback, so it must match the enumerators that
    // CueItem returns as its loop tags and tests to choose the rows.
    if (property == Property::playbackBehavior) {
        return {{Cue::tr("Play Once"), Cue::PlayOnce},
                {Cue::tr("Loop"), Cue::LoopForever},
                {Cue::tr("Loop for Count"), Cue::LoopForCount},
                {Cue::tr("Loop for Time"), Cue::LoopForTime}};
    }
    if (property == Property::endBehavior)
        return {{Cue::tr("Stay at End"), Cue::StayAtEnd}, {Cue::tr("Return to Start"), Cue::ReturnToStart}};
    return {};
}

QIcon defaultThumbnailIcon(LoupeItemContentType type)
{
    // Made at the first call and shared by all later ones.
    static const Bundle bundle("showcase");
    if (type != LoupeItemContentType::audio && type != LoupeItemContentType::custom)
        return {};
    return bundle.icon(type == LoupeItemContentType::audio ? "AudioThumbnail" : "GroupThumbnail");
}

QImage defaultThumbnailFor(LoupeItemContentType type)
{
    // An empty icon gives a null pixmap and so a null image. The ratio of 1 keeps the result
    // within 320 by 180 real pixels on a high-density screen too. QPixmap ties this to the GUI
    // thread.
    return defaultThumbnailIcon(type).pixmap(QSize(320, 180), 1).toImage();
}

} // namespace qz::showcase
