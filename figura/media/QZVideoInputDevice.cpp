/*
 * Describes a capture device by kind, name and identifiers, along with its modes and the index of
 * the chosen one. The identity is set at construction; the index and the modes can change later,
 * and only the index is undoable. Storage keeps the index but not the modes, so a device that was
 * read needs setFormats() before currentFormat() can find anything. Undo managers are borrowed
 * from a weakly held source.
 */
#include <figura/FiguraBundle.h>
#include <figura/media/MessageCases.h>
#include <figura/media/QZVideoInputDevice.h>
#include <figura/media/SameText.h>
#include <outside/wireform/media.pb.h>
#include <platform/KeyPath.h>
#include <platform/UndoManager.h>

namespace qz {

namespace {

namespace undoNames {
constexpr LocalizedText formatIndex{figuraBundle, "UNDO_SET_MODE"};
} // namespace undoNames

using enum QZVideoInputDeviceType;
constexpr std::array deviceTypes{generic, directShow, blackmagic, aja, av, syphon, ndi};

/// By raw value.
constexpr const char *caseNames[] = {"generic", "directShow", "blackmagic", "aja", "av", "syphon", "ndi"};

} // namespace

std::optional<QZVideoInputDeviceType> videoInputDeviceTypeFromRawValue(int rawValue)
{
    return caseWithRawValue(deviceTypes, rawValue);
}

QString stringValue(QZVideoInputDeviceType type)
{
    // The key is the case name in capitals: directShow becomes VIDEOINPUT_TYPE_DIRECTSHOW.
    const QByteArray key = "VIDEOINPUT_TYPE_" + QByteArray(caseNames[int(type)]).toUpper();
    return figuraBundle().text(key.constData());
}

wire::Media_VideoDevice_TypeEnum protoData(QZVideoInputDeviceType type)
{
    return writeCase<wire::Media_VideoDevice_TypeEnum>(deviceTypes, type);
}

QZVideoInputDeviceType fromProtoData(wire::Media_VideoDevice_TypeEnum value)
{
    return readCase(deviceTypes, value, "videoInputDeviceType");
}

QZVideoInputDevice::QZVideoInputDevice(QZVideoInputDeviceType type, const QString &name, const QString &uniqueID,
                                       const QString &modelID, const QZDisplayModes &formats, quint64 formatIndex)
    : m_type(type)
    , m_name(name)
    , m_uniqueID(uniqueID)
    , m_modelID(modelID)
    , m_formatIndex(formatIndex)
    , m_formats(formats)
{
    registerKeyPathLink<QZVideoInputDevice>();
}

std::shared_ptr<QZVideoInputDevice> QZVideoInputDevice::fromProtoData(const wire::Media_VideoDevice &message)
{
    // The stored index is taken over although the list of modes is empty, so the choice takes
    // effect once the modes are supplied.
    return std::make_shared<QZVideoInputDevice>(qz::fromProtoData(message.type()), wire::fromProtoText(message.name()),
                                                wire::fromProtoText(message.unique_id()),
                                                wire::fromProtoText(message.model_id()), QZDisplayModes(),
                                                message.format_index());
}

wire::Media_VideoDevice QZVideoInputDevice::protoData() const
{
    wire::Media_VideoDevice message;
    message.set_type(qz::protoData(m_type));
    message.set_name(wire::toProtoText(m_name));
    message.set_unique_id(wire::toProtoText(m_uniqueID));
    message.set_model_id(wire::toProtoText(m_modelID));
    // The index has 64 bits in memory, hence the conversion before it is stored.
    message.set_format_index(saturatedTo32Bits(m_formatIndex));
    return message;
}

std::shared_ptr<QZVideoInputDevice> QZVideoInputDevice::copy() const
{
    QZDisplayModes formats;
    // The modes are held by pointer. Copying the list alone would leave both devices sharing the
    // same mode objects.
    for (const QZDisplayModePtr &format : m_formats)
        formats.append(format->copy());
    return std::make_shared<QZVideoInputDevice>(m_type, m_name, m_uniqueID, m_modelID, formats, m_formatIndex);
}

bool QZVideoInputDevice::operator==(const QZVideoInputDevice &other) const
{
    // Text is compared in composed form, so an accented letter written as one character equals the
    // same letter followed by a combining accent.
    return m_type == other.m_type && isSameText(m_name, other.m_name) && isSameText(m_uniqueID, other.m_uniqueID)
           && isSameText(m_modelID, other.m_modelID);
}

void QZVideoInputDevice::setFormatIndex(quint64 index)
{
    // Stores the new index and passes the previous one on for undo. The index is accepted whatever
    // the modes are, which lets it be set before they arrive.
    recordUndo(this, &QZVideoInputDevice::setFormatIndex, std::exchange(m_formatIndex, index), undoNames::formatIndex);
    Q_EMIT formatIndexChanged();
}

void QZVideoInputDevice::setFormats(const QZDisplayModes &formats)
{
    // The chosen index stays as it is, so currentFormat() may now give another mode or null
    // without formatIndexChanged() being emitted.
    m_formats = formats;
    Q_EMIT formatsChanged();
}

QZDisplayModePtr QZVideoInputDevice::currentFormat() const
{
    // Compares the unsigned index with the signed size by value, without a conversion that could
    // distort either. With three modes, index 2 gives the last one and index 3 gives null, as does
    // any index on an empty list.
    return std::cmp_less(m_formatIndex, m_formats.size()) ? m_formats[qsizetype(m_formatIndex)] : nullptr;
}

UndoManager *QZVideoInputDevice::undoManager() const
{
    // Null both when no source was set and when the weakly held one is gone.
    return undoSource() ? undoSource()->undoManager() : nullptr;
}

QString QZVideoInputDevice::debugDescription() const
{
    // The texts go to a single arg() call, so a percent sign and digit inside a device name are
    // not taken for a placeholder.
    return QStringLiteral("<QZInputDevice:\n\tname: %1\n\ttype: %2\n\tmodelID: %3\n\tuniqueID: %4\n\tformatIndex: %5>")
        .arg(m_name, QLatin1String(caseNames[int(m_type)]), m_modelID, m_uniqueID, QString::number(m_formatIndex));
}

} // namespace qz
