#pragma once

#include <figura/media/QZMediaFill.h>

namespace qz::showcase {

/// The facts of the fill's file; none without a file, or for one from which what the fill shows cannot be read: a
/// picture that does not decode, a film that gives no frame, a recording that gives no samples. Only the start of a
/// film or a recording is decoded, and a picture at no more than the thumbnail's size where its decoder can reduce.
std::optional<QZMediaFill::Metadata> probe(const QZMediaFill &fill);

/// A small picture of an image, of a video at its thumbnail position, or of a live source. Where there is nothing to
/// read it is a plain ground for the inspector's warning badge. Null for audio.
QImage makeThumbnail(QZMediaFill &fill);
/// What makeThumbnail() scales to its size. A picture is decoded at no more than it needs for that, so that a huge
/// photo costs little; a frame is read at the thumbnail's size.
QImage thumbnailPicture(QZMediaFill &fill);

} // namespace qz::showcase
