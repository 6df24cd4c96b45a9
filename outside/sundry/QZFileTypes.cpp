/*
 * Each list is built on the first call for it and shared by later calls, so the returned
 * references stay valid until static objects are destroyed.
 */
#include <outside/sundry/QZFileTypes.h>

namespace qz::QZFileTypes {

const QStringList &imageFileTypes()
{
    static const QStringList types{"bmp", "gif", "jpeg", "jpg", "png", "svg", "tga", "tif", "tiff", "webp"};
    return types;
}

const QStringList &videoFileTypes()
{
    static const QStringList types{"avi", "m4v", "mkv", "mov", "mp4", "mpeg", "mpg", "ogv", "webm", "wmv"};
    return types;
}

const QStringList &audioFileTypes()
{
    static const QStringList types{"aac", "aif", "aiff", "flac", "m4a", "mp3", "oga", "ogg", "opus", "wav"};
    return types;
}

} // namespace qz::QZFileTypes
