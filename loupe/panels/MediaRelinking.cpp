/*
 * Finds the file extensions that suit a kind of fill, offers them in a chooser and writes the
 * chosen address to the fill from the chooser's callback.
 */
#include <figura/media/QZMediaFill.h>
#include <loupe/panels/MediaRelinking.h>
#include <outside/sundry/QZFileTypes.h>
#include <platform/controls/Dialogs.h>

namespace qz {

namespace {

QStringList extensionsOf(QZMediaFillType kind)
{
    switch (kind) {
    case QZMediaFillType::image:
        return QZFileTypes::imageFileTypes();
    case QZMediaFillType::video:
        return QZFileTypes::videoFileTypes();
    case QZMediaFillType::audio:
        return QZFileTypes::audioFileTypes();
    default:
        // The empty list tells chooseReplacementFile() to open no chooser for this kind.
        return {};
    }
}

} // namespace

void chooseReplacementFile(const std::shared_ptr<QZMediaFill> &mediaFill, QZMediaFillType kind,
                           const QUrl &startLocation)
{
    const QStringList extensions = extensionsOf(kind);
    if (mediaFill && !extensions.isEmpty())
        chooseFile({extensions, startLocation, {}}, [mediaFill](const QUrl &file) { mediaFill->setUrl(file); });
}

} // namespace qz
