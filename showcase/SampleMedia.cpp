/*
 * Unpacks the compiled-in sample media to real files and builds media fills that refer to them.
 * The enum value of a sample is its index into one table, which supplies both the file name and
 * the metadata. Making a fill first fetches the address, so the file is written, if need be,
 * before the fill refers to it.
 */
#include <figura/media/QZMediaFill.h>
#include <showcase/SampleMedia.h>

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

namespace qz::showcase {
namespace {

// Zeros stand for what a sample lacks: the picture has no duration, the sound no size.
struct Sample
{
    const char *fileName;
    const char *format;
    QSizeF naturalSize{0, 0};
    double duration = 0;
    double frameRate = 0;
    quint64 channelCount = 0;
};

/// In the order of SampleMedia.
constexpr Sample samples[] = {
    {.fileName = "Dusk.jpg", .format = "JPEG", .naturalSize = {1600, 1000}},
    {.fileName = "Waves.webm",
     .format = "VP8, Vorbis",
     .naturalSize = {640, 360},
     .duration = 6,
     .frameRate = 25,
     .channelCount = 2},
    {.fileName = "Chimes.ogg", .format = "Vorbis", .duration = 6, .channelCount = 2},
};

// Gives an empty array for a file that cannot be opened, so a sample not yet unpacked differs from
// its non-empty resource and gets written.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QUrl sampleMediaUrl(SampleMedia sample)
{
    const QString fileName = samples[int(sample)].fileName;
    const QDir folder(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/media");
    const QString path = folder.filePath(fileName);

    const QByteArray contents = contentsOf(":/org.qzframeworks/showcase/media/" + fileName);
    if (contentsOf(path) != contents) {
        folder.mkpath(".");
        // Writes to a temporary file that replaces the old one only on commit(), so a failed write
        // leaves the earlier file in place.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() || !file.commit())
            qWarning("Cannot unpack %s: %s", qPrintable(path), qPrintable(file.errorString()));
    }
    return QUrl::fromLocalFile(path);
}

std::shared_ptr<QZMediaFill> makeSampleMediaFill(SampleMedia sample)
{
    const Sample &facts = samples[int(sample)];
    QZMediaAudioChannels channels;
    for (quint64 index = 0; index < facts.channelCount; ++index)
        channels.append(std::make_shared<QZMediaAudioChannel>(index));

    const auto fill = QZMediaFill::mediaFill(sampleMediaUrl(sample));
    fill->silentlyUpdateMetadata({.format = facts.format,
                                  .artist = "QZ Showcase",
                                  .naturalSize = facts.naturalSize,
                                  .audioChannels = channels,
                                  .duration = facts.duration,
                                  .frameRate = facts.frameRate});
    return fill;
}

} // namespace qz::showcase
