#include <outside/wireform/ProtobufSerializableError.h>
#include <showcase/Document.h>
#include <showcase/SampleSlide.h>
#include <showcase/SlideMessage.h>
#include <showcase/document.pb.h>

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSaveFile>

#include <limits>

namespace qz::showcase {
namespace {

constexpr char signature[] = "QZSHOW1\n";
constexpr auto digestAlgorithm = QCryptographicHash::Sha256;

QByteArray digestOf(const QByteArray &payload)
{
    return QCryptographicHash::hash(payload, digestAlgorithm);
}

/// The most bytes that a message can be parsed from.
constexpr qint64 largestPayload = std::numeric_limits<int>::max();

std::optional<quint64> readVarint(QIODevice &file)
{
    quint64 value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        char byte = 0;
        if (!file.getChar(&byte))
            return std::nullopt;
        value |= quint64(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            return value;
    }
    return std::nullopt;
}

/// Whether the fields at the top of a message fill the file from where it stands to its end exactly. Only the tags
/// and lengths are read, so that a file whose sizes cannot add up is refused before its contents are read.
bool fieldsFillTheRest(QFileDevice &file)
{
    enum WireType { varint = 0, fixed64 = 1, delimited = 2, fixed32 = 5 };
    const qint64 end = file.size();
    while (file.pos() < end) {
        const std::optional<quint64> tag = readVarint(file);
        if (!tag || *tag >> 3 == 0)
            return false;
        quint64 length = 0;
        switch (*tag & 7) {
        case varint:
            if (!readVarint(file))
                return false;
            continue;
        case fixed64:
            length = 8;
            break;
        case fixed32:
            length = 4;
            break;
        case delimited:
            if (const std::optional<quint64> stated = readVarint(file))
                length = *stated;
            else
                return false;
            break;
        default:
            return false;
        }
        if (length > quint64(end - file.pos()) || !file.seek(file.pos() + qint64(length)))
            return false;
    }
    return file.pos() == end;
}

/// Writes all of `bytes`; a write that the system cuts short fails, with its reason, on the next that it refuses.
bool writeWhole(QIODevice &file, const QByteArray &bytes)
{
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 part = file.write(bytes.constData() + written, bytes.size() - written);
        if (part <= 0)
            return false;
        written += part;
    }
    return true;
}

} // namespace

Document::Document()
{
    m_slide.reset(sampleSlide());
    for (const auto signal : {&UndoManager::didCloseGroup, &UndoManager::didUndo, &UndoManager::didRedo})
        connect(m_slide.undoManager(), signal, this, &Document::markModified);
    connect(&m_calendar, &CalendarHost::changed, this, &Document::markModified);
}

std::optional<QString> Document::open(const QString &path)
{
    if (QFileInfo(path).isDir())
        return tr("It is a folder, not a Showcase document.");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    if (file.read(qstrlen(signature)) != signature)
        return tr("It is not a Showcase document.");

    const QString damaged = tr("The file is damaged or incomplete.");
    const QByteArray digest = file.read(QCryptographicHash::hashLength(digestAlgorithm));
    const qint64 start = file.pos();
    const qint64 size = file.size() - start;
    if (digest.size() != QCryptographicHash::hashLength(digestAlgorithm) || size > largestPayload
        || !fieldsFillTheRest(file) || !file.seek(start))
        return damaged;

    // Read once into a buffer of its size, and parsed from there.
    QByteArray payload(size, Qt::Uninitialized);
    stored::Document message;
    if (file.read(payload.data(), size) != size || digest != digestOf(payload)
        || !message.ParseFromArray(payload.constData(), int(size)))
        return damaged;
    payload.clear();

    try {
        // What can fail comes first, and the calendar is replaced whole or not at all.
        const Slide::Contents contents = fromMessage(message.slide());
        m_calendar.setStoredCalendar(message.calendar());
        m_slide.reset(contents);
    } catch (const ProtobufSerializableError &error) {
        return tr("The file is damaged: it holds an invalid value for “%1”.").arg(error.property());
    }
    markSaved(path);
    return std::nullopt;
}

std::optional<QString> Document::save(const QString &path)
{
    stored::Document message;
    *message.mutable_slide() = toMessage(m_slide.contents());
    *message.mutable_calendar() = m_calendar.storedCalendar();
    const QByteArray payload = QByteArray::fromStdString(message.SerializeAsString());

    // Unbuffered, so that a write that the disk cuts short shows as one here rather than as a flush at commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
        || !writeWhole(file, signature + digestOf(payload) + payload) || !file.commit())
        return file.errorString();
    markSaved(path);
    return std::nullopt;
}

void Document::markModified()
{
    m_isModified = true;
    Q_EMIT stateChanged();
}

void Document::markSaved(const QString &path)
{
    m_path = QFileInfo(path).absoluteFilePath();
    m_isModified = false;
    Q_EMIT stateChanged();
}

} // namespace qz::showcase
