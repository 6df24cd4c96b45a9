#include <easel/EaselBundle.h>
#include <easel/element/EaselCursor.h>
#include <easel/element/EaselImageName.h>

#include <QGuiApplication>

#include <array>
#include <map>

namespace qz {

namespace {

namespace Name = EaselImageName::Cursor;

/// In the order of EaselCursor.
constexpr std::array<const char *, std::size_t(EaselCursor::penToolClose) + 1> imageNames{
    Name::scaleUpDown,      Name::scaleLeftRight, Name::scaleDiagRight, Name::scaleDiagLeft,     Name::rotateTopLeft,
    Name::rotateTop,        Name::rotateTopRight, Name::rotateRight,    Name::rotateBottomRight, Name::rotateBottom,
    Name::rotateBottomLeft, Name::rotateLeft,     Name::penTool,        Name::penToolClose};

/// The closing pen's nib stands this far left of its image's centre, to leave room for the ring beside it.
constexpr double closingPenOffset = 7.0;

QCursor makeCursor(EaselCursor cursor, double devicePixelRatio)
{
    const bool isPen = cursor == EaselCursor::penTool || cursor == EaselCursor::penToolClose;
    const QString name = QString::fromLatin1(imageNames[std::size_t(cursor)]);
    const QSizeF size = easelBundle().imageSize(name);
    if (size.isEmpty())
        return isPen ? Qt::CrossCursor : Qt::SizeVerCursor;

    QPointF hotSpot(size.width() * 0.5, isPen ? 0.0 : size.height() * 0.5);
    if (cursor == EaselCursor::penToolClose)
        hotSpot.rx() -= closingPenOffset;
    return easelBundle().cursor(name, hotSpot, devicePixelRatio);
}

} // namespace

QCursor easelCursor(EaselCursor cursor)
{
    static std::map<std::pair<EaselCursor, double>, QCursor> cache;
    if (cache.empty())
        qAddPostRoutine([] { cache.clear(); }); // A cursor must not outlive the application.

    const std::pair key(cursor, qGuiApp->devicePixelRatio());
    auto entry = cache.find(key);
    if (entry == cache.end())
        entry = cache.emplace(key, makeCursor(cursor, key.second)).first;
    return entry->second;
}

} // namespace qz
