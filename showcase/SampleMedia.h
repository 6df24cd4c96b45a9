#pragma once

#include <QUrl>

#include <memory>

namespace qz {
class QZMediaFill;
} // namespace qz

namespace qz::showcase {

/// The media that are compiled into the showcase.
enum class SampleMedia { picture, video, audio };

/// A media fill needs a real file, so the sample is unpacked into the user's cache folder, under the same address at
/// every launch. A failure is logged, and leaves an address without a file.
QUrl sampleMediaUrl(SampleMedia sample);

/// A new fill for the sample, with the metadata that a host would find by probing the file.
std::shared_ptr<QZMediaFill> makeSampleMediaFill(SampleMedia sample);

} // namespace qz::showcase
