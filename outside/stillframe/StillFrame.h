#pragma once

#include <outside/stillframe/Export.h>

#include <QImage>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace qz {

/// The frame that a local video file shows after `seconds` (its last, beyond the end), opaque or with the video's own
/// alpha, stretched to exactly `size`. A decoder that can skip the finest detail, such as that of JPEG, decodes no
/// more of it than `size` needs, so a small frame of a large video is quick.
/// Null for a remote address, for a file that holds no decodable picture, and for a size that is empty or beyond
/// QImageReader::allocationLimit(). A file that only points at other files, such as a playlist, is not followed.
/// `decodedSize`, where given, is set to the size at which the decoder gave the frame, before it was scaled, and left
/// as it is where there is none: a decoder that can reduce gives less than the video's own size.
STILLFRAME_EXPORT QImage stillFrame(const QUrl &url, QSize size, double seconds = 0, QSize *decodedSize = nullptr);

/// stillFrame(), or with `fallbackToIcon` the film icon for a file that exists but gives no frame.
STILLFRAME_EXPORT QImage imageWithPreviewOfFile(const QUrl &url, QSize size, bool fallbackToIcon);

/// A strip of film on a dark ground, of `size`; null for a size that stillFrame() refuses.
STILLFRAME_EXPORT QImage filmIcon(QSize size);

/// What a video or audio file says of its main picture and sound streams; zero or empty for what it lacks.
struct RecordingFacts
{
    QStringList codecs;
    QString artist;
    QSize frameSize{0, 0};
    double frameRate = 0;
    /// In seconds: as the header states it, unless the file's packets end sooner, as those of a file cut short do; zero
    /// where none of them is left.
    double duration = 0;
    int channelCount = 0;
};

/// None for a remote address and for a file that holds neither picture nor sound.
STILLFRAME_EXPORT std::optional<RecordingFacts> recordingFacts(const QUrl &url);

/// The main streams of a recording.
enum class RecordingStream { picture, sound };

/// Whether the main stream of that kind in a local file decodes: to a frame for a picture stream, to samples for a
/// sound stream. Only the first packets of the stream are decoded, so a long or large film costs about one frame. False
/// without such a stream.
STILLFRAME_EXPORT bool streamDecodes(const QUrl &url, RecordingStream stream);

} // namespace qz
