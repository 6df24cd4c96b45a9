/*
 * Keeps the five values of a video format, converts them to and from a message and passes on each
 * edit. A setter stores its value first and then tells the owner, if there is one; those of name,
 * width and height go on to record an undo step with the old value and to emit their signal. The
 * undo manager is the owner's, so a mode without an owner has none.
 */
#include <figura/FiguraBundle.h>
#include <figura/media/MessageCases.h>
#include <figura/media/QZDisplayMode.h>
#include <figura/media/SameText.h>
#include <outside/wireform/basic.pb.h>
#include <platform/KeyPath.h>
#include <platform/UndoManager.h>
#include <platform/controls/Formatter.h>

#include <cmath>

namespace qz {

namespace {

namespace undoNames {
constexpr LocalizedText name{figuraBundle, "UNDO_SET_DISPLAY_MODE_NAME"};
constexpr LocalizedText size{figuraBundle, "UNDO_RESIZE_DISPLAY_MODE"};
} // namespace undoNames

quint32 wholePixels(double extent)
{
    // The cap comes before the cast, since converting a double beyond the target's range is
    // undefined. Zero, negative and NaN extents fail the comparison and give 0; 1279.9 gives 1279.
    return extent > 0 ? quint32(std::min<double>(extent, std::numeric_limits<quint32>::max())) : 0;
}

double refreshRateOf(quint32 rateN, quint32 rateD, bool interlaced)
{
    // An interlaced rate counts fields, two to a frame: 30000 / 1001 gives about 59.94 interlaced
    // and 29.97 progressive. The cast keeps the fraction that an integer division would drop.
    return rateD == 0 ? 0 : double(rateN) / rateD * (interlaced ? 2 : 1);
}

QString nameOf(quint32 height, double rate, bool interlaced)
{
    const int decimals = rate == std::floor(rate) ? 0 : 2;
    return QString::number(height) + QLatin1String(interlaced ? "i " : "p ") + fixedPoint(rate, decimals);
}

} // namespace

const QZDisplayModes &QZDisplayMode::commonSizeModes()
{
    // Built once, at the first call. The modes are shared objects, so a value set on one changes
    // it for every caller; copy() gives one to edit.
    static const QZDisplayModes modes = [] {
        QZDisplayModes modes;
        for (const QSizeF &size : {QSizeF(640, 480), {768, 576}, {1280, 720}, {1920, 1080}, {3840, 2160}})
            modes.append(std::make_shared<QZDisplayMode>(size));
        return modes;
    }();
    return modes;
}

QZDisplayMode::QZDisplayMode()
    : QZDisplayMode(QSizeF(defaultWidth, defaultHeight))
{}

QZDisplayMode::QZDisplayMode(const QString &name, quint32 width, quint32 height, double refreshRate, bool interlaced)
    : m_name(name)
    , m_width(width)
    , m_height(height)
    , m_refreshRate(refreshRate)
    , m_interlaced(interlaced)
{
    // The other constructors delegate here, so this runs once for each mode, however it is made.
    registerKeyPathLink<QZDisplayMode>();
}

QZDisplayMode::QZDisplayMode(quint32 width, quint32 height, quint32 rateN, quint32 rateD, bool interlaced)
    : QZDisplayMode(QString(), width, height, refreshRateOf(rateN, rateD, interlaced), interlaced)
{
    // Set after the delegation because the name is made from the rate stored there.
    m_name = nameOf(height, m_refreshRate, interlaced);
}

QZDisplayMode::QZDisplayMode(const QSizeF &size)
    : QZDisplayMode(QString(), wholePixels(size.width()), wholePixels(size.height()), defaultRefreshRate,
                    defaultInterlaced)
{}

QZDisplayModePtr QZDisplayMode::fromProtoData(const wire::DisplayMode &message)
{
    // NaN or infinity as the rate throws before a mode is made.
    return std::make_shared<QZDisplayMode>(wire::fromProtoText(message.name()), message.width(), message.height(),
                                           readFinite(message, "refreshRate", message.refresh_rate()),
                                           message.interlaced());
}

wire::DisplayMode QZDisplayMode::protoData() const
{
    wire::DisplayMode message;
    message.set_name(wire::toProtoText(m_name));
    message.set_width(m_width);
    message.set_height(m_height);
    message.set_refresh_rate(refreshRate());
    message.set_interlaced(interlaced());
    return message;
}

QZDisplayModePtr QZDisplayMode::copy() const
{
    // Rate and scan type come from the virtual getters, so an override's values are copied, but
    // the result is a plain QZDisplayMode even for a subclass.
    return std::make_shared<QZDisplayMode>(m_name, m_width, m_height, refreshRate(), interlaced());
}

bool QZDisplayMode::isEqual(const QObject *other) const
{
    const auto *mode = qobject_cast<const QZDisplayMode *>(other);
    // The cast gives null for a null `other` or another class, so both compare unequal. The rates
    // must match exactly.
    return mode && isSameText(m_name, mode->m_name) && m_width == mode->m_width && m_height == mode->m_height
           && refreshRate() == mode->refreshRate() && interlaced() == mode->interlaced();
}

UndoManager *QZDisplayMode::undoManager() const
{
    return owner() ? owner()->undoManager() : nullptr;
}

void QZDisplayMode::setName(const QString &name)
{
    // The old value is kept for the undo step, while the owner already sees the new one when told.
    // Equal values are not filtered out: setting the same name again still tells the owner and
    // emits.
    const auto oldValue = std::exchange(m_name, name);
    tellOwner();
    recordUndo(this, &QZDisplayMode::setName, oldValue, undoNames::name);
    Q_EMIT nameChanged();
}

void QZDisplayMode::setWidth(quint32 pixels)
{
    const auto oldValue = std::exchange(m_width, pixels);
    tellOwner();
    recordUndo(this, &QZDisplayMode::setWidth, oldValue, undoNames::size);
    Q_EMIT widthChanged();
}

void QZDisplayMode::setHeight(quint32 pixels)
{
    const auto oldValue = std::exchange(m_height, pixels);
    tellOwner();
    recordUndo(this, &QZDisplayMode::setHeight, oldValue, undoNames::size);
    Q_EMIT heightChanged();
}

void QZDisplayMode::setRefreshRate(double hertz)
{
    // A value that is not finite is left unstored.
    if (!std::isfinite(hertz))
        return;
    m_refreshRate = hertz;
    tellOwner();
}

void QZDisplayMode::setInterlaced(bool interlaced)
{
    m_interlaced = interlaced;
    tellOwner();
}

void QZDisplayMode::tellOwner()
{
    if (owner())
        owner()->displayModeDidChange(*this);
}

} // namespace qz
