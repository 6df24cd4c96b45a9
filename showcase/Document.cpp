#include <outside/wireform/ProtobufSerializableError.h>
#include <showcase/Document.h>
#include <showcase/SampleSlide.h>
#include <showcase/SlideMessage.h>
#include <showcase/document.pb.h>

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSaveFile>

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

#include <limits>

namespace qz::showcase {
namespace {

constexpr char signature[] = "QZSHOW1\n";
constexpr auto digestAlgorithm = QCryptographicHash::Sha256;

/// What the streams below read or write at a time.
constexpr int blockSize = 1 << 16;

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
bool writeWhole(QIODevice &file, QByteArrayView bytes)
{
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 part = file.write(bytes.data() + written, bytes.size() - written);
        if (part <= 0)
            return false;
        written += part;
    }
    return true;
}

/// The rest of a file, block by block, hashed as it is read: a message is parsed from it without a copy of the file.
class HashingFileInput : public google::protobuf::io::CopyingInputStream
{
public:
    explicit HashingFileInput(QIODevice &file)
        : m_file(file)
    {}

    int Read(void *buffer, int size) override
    {
        const qint64 read = m_file.read(static_cast<char *>(buffer), size);
        if (read < 0)
            m_failed = true;
        else
            m_hash.addData(QByteArrayView(static_cast<const char *>(buffer), read));
        m_read += std::max<qint64>(read, 0);
        return int(read);
    }

    /// Of all that was read, provided that nothing failed.
    std::optional<QByteArray> digest() const { return m_failed ? std::nullopt : std::optional(m_hash.result()); }
    qint64 bytesRead() const { return m_read; }

private:
    QIODevice &m_file;
    QCryptographicHash m_hash{digestAlgorithm};
    qint64 m_read = 0;
    bool m_failed = false;
};

/// Hashes what is written to it, and keeps nothing.
class HashingOutput : public google::protobuf::io::CopyingOutputStream
{
public:
    bool Write(const void *buffer, int size) override
    {
        m_hash.addData(QByteArrayView(static_cast<const char *>(buffer), size));
        return true;
    }
    QByteArray digest() const { return m_hash.result(); }

private:
    QCryptographicHash m_hash{digestAlgorithm};
};

class FileOutput : public google::protobuf::io::CopyingOutputStream
{
public:
    explicit FileOutput(QIODevice &file)
        : m_file(file)
    {}
    bool Write(const void *buffer, int size) override
    {
        return writeWhole(m_file, QByteArrayView(static_cast<const char *>(buffer), size));
    }

private:
    QIODevice &m_file;
};

/// The same bytes on every call for the same message.
bool serialize(const google::protobuf::MessageLite &message, google::protobuf::io::CopyingOutputStream &output)
{
    google::protobuf::io::CopyingOutputStreamAdaptor adaptor(&output, blockSize);
    {
        google::protobuf::io::CodedOutputStream coded(&adaptor);
        coded.SetSerializationDeterministic(true);
        if (!message.SerializeToCodedStream(&coded))
            return false;
    }
    return adaptor.Flush();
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

    // Parsed as it is read, so that the document is held once, and checked before anything of it is used.
    stored::Document message;
    HashingFileInput input(file);
    {
        google::protobuf::io::CopyingInputStreamAdaptor stream(&input, blockSize);
        if (!message.ParseFromZeroCopyStream(&stream))
            return damaged;
    }
    if (input.bytesRead() != size || input.digest() != digest)
        return damaged;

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
    // The message is written twice, once to be hashed and once to the file, rather than held a second time as bytes.
    HashingOutput hashing;
    serialize(message, hashing);

    // Unbuffered, so that a write that the disk cuts short shows as one here rather than as a flush at commit.
    QSaveFile file(path);
    FileOutput output(file);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
        || !writeWhole(file, QByteArrayView(signature, qstrlen(signature))) || !writeWhole(file, hashing.digest())
        || !serialize(message, output) || !file.commit())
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
