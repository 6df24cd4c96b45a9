#include <outside/wireform/ProtobufSerializableError.h>
#include <showcase/Document.h>
#include <showcase/SampleSlide.h>
#include <showcase/SlideMessage.h>
#include <showcase/document.pb.h>

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSaveFile>

namespace qz::showcase {
namespace {

constexpr char signature[] = "QZSHOW1\n";
constexpr auto digestAlgorithm = QCryptographicHash::Sha256;

QByteArray digestOf(const QByteArray &payload)
{
    return QCryptographicHash::hash(payload, digestAlgorithm);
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    if (file.read(qstrlen(signature)) != signature)
        return tr("It is not a Showcase document.");

    const QByteArray digest = file.read(QCryptographicHash::hashLength(digestAlgorithm));
    const QByteArray payload = file.readAll();
    stored::Document message;
    if (digest != digestOf(payload) || !message.ParseFromString(payload.toStdString()))
        return tr("The file is damaged or incomplete.");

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

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(signature + digestOf(payload) + payload) < 0 || !file.commit())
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
