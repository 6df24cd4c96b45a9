/*
 * Exercises saving and opening of Showcase documents through the main window, and checks the
 * alerts, the modified flag, the undo state and the bytes on disk that result. A test either lets
 * the window write the file or assembles its bytes here from the live slide and calendar, which
 * allows damage to be placed precisely. Later tests put pressure on the process itself: they limit
 * file sizes, count bytes read and measure peak memory. The alerts gather in a list on the
 * fixture, so loops take out the one they expect before the next round.
 */
#include <showcase/SlideMessage.h>
#include <showcase/document.pb.h>
#include <showcase/tests/support/WindowFixture.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <csignal>
#include <cstring>

namespace qz::test {
namespace {

namespace stored = showcase::stored;

// An unreadable file gives the same empty result as an empty one, so comparisons are made against
// saved bytes that are not empty.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening with WriteOnly truncates, so nothing of a longer earlier file remains. A failed
// assertion here leaves this function but does not stop the calling test.
void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Builds the file layout independently of the window's own saving: 8 bytes of signature, 32 bytes
// of SHA-256 over the payload, then the payload. The first 40 bytes are thus the header, which the
// tests below cut by number. Because the digest is computed here, a message with bad contents
// still gets a matching one.
QByteArray fileOf(const stored::Document &message)
{
    const QByteArray payload = QByteArray::fromStdString(message.SerializeAsString());
    return "QZSHOW1\n" + QCryptographicHash::hash(payload, QCryptographicHash::Sha256) + payload;
}

class DocumentTest : public WindowFixture
{
protected:
    void edit() { drag(centerOf("rhombus"), centerOf("rhombus") - QPointF(0, 80)); }
    // Takes the state from the live slide and calendar, not from the disk, so two calls on either
    // side of an operation tell whether it changed the document.
    stored::Document message()
    {
        stored::Document message;
        *message.mutable_slide() = showcase::toMessage(slide.contents());
        *message.mutable_calendar() = window.document().calendar().storedCalendar();
        return message;
    }

    // Must be declared before the path, whose initializer asks this folder for its location.
    QTemporaryDir folder;
    const QString path = folder.filePath("Show.qzshow");
};

TEST_F(DocumentTest, KeepsSlideTextFlagsGuidesAndCalendar)
{
    wire::Calendar calendar = message().calendar();
    calendar.mutable_events(0)->set_name("Doors Shut");
    window.document().calendar().setStoredCalendar(calendar);
    element("Glow")->setIsFromTemplate(true);
    element("Glow")->setIsHidden(true);
    // Gives the document its path, so that the Save key further down writes there.
    ASSERT_TRUE(window.saveFile(path));

    // The guide and the text come after the first save, so the second window can find them only if
    // the key press saved again. The text is still being typed at that moment, and saving has to
    // include it.
    pullGuideline(780);
    doubleClick(centerOf("Kicker"));
    type("Still typing");
    press(QKeySequence::Save);
    EXPECT_FALSE(window.isWindowModified());

    showcase::MainWindow other;
    ASSERT_TRUE(other.openFile(path));
    const showcase::Slide &read = other.document().slide();
    // Fatal, because the first and last elements are taken from this list next.
    ASSERT_EQ(read.elements().size(), elements().size());
    EXPECT_EQ(read.elements().first()->text()->textStorage().string(), "Still typing");
    EXPECT_TRUE(read.elements().first()->isTextElement());
    // The flags were set on "Glow", which has to come back as the last element, so this also
    // checks the order.
    EXPECT_TRUE(read.elements().last()->isFromTemplate() && read.elements().last()->isHidden());
    ASSERT_EQ(read.guides().size(), 1);
    EXPECT_EQ(read.guides().first()->location(), slide.guides().first()->location());
    EXPECT_EQ(other.document().calendar().storedCalendar().events(0).name(), "Doors Shut");
    EXPECT_FALSE(read.undoManager()->canUndo());

    // Pictures can be equal only if both canvases have the same size, and clearing the selection
    // in both keeps a difference in selection out of the comparison.
    showAtOneSize(other);
    const auto picture = [](showcase::MainWindow &shown) {
        shown.canvasHost().select({});
        return shown.canvasHost().canvas().positioningView()->grab().toImage();
    };
    EXPECT_TRUE(picture(other) == picture(window));
    EXPECT_FALSE(other.isWindowModified());
}

TEST_F(DocumentTest, OpeningReplacesWhateverWasBeingEdited)
{
    ASSERT_TRUE(window.saveFile(path));
    const qsizetype count = elements().size();
    // Leaves an edit under way. Opening must drop it, along with its mode and its undo steps,
    // instead of letting it finish on the new contents.
    press(Qt::Key_P);
    click({200, 700});
    click({400, 700});
    ASSERT_TRUE(window.openFile(path));
    settle();
    EXPECT_EQ(canvas.canvasElements().size(), count);
    EXPECT_EQ(canvas.editingMode(), EaselEditingMode::Selecting);
    EXPECT_FALSE(slide.undoManager()->canUndo());
    EXPECT_FALSE(window.isWindowModified());

    // Edits made after the replacement must still reach the modified flag.
    edit();
    EXPECT_TRUE(window.isWindowModified());
}

TEST_F(DocumentTest, DamagedFileIsReportedAndChangesNothing)
{
    // The sound file is made before the edit below, so opening it by mistake would also show as a
    // change of the document.
    const QByteArray sound = fileOf(message());
    QByteArray flipped = sound;
    // Changes a single bit and keeps the length, so the digest is what gives it away.
    flipped[flipped.size() / 2] ^= 1;
    stored::Document badSlide = message();
    // With the calendar cleared, the reason reported can come only from the slide; the other bad
    // message does the reverse.
    badSlide.clear_calendar();
    badSlide.mutable_slide()->add_guides()->set_orientation(7);
    stored::Document badCalendar = message();
    badCalendar.clear_slide();
    badCalendar.mutable_calendar()->mutable_events(0)->mutable_uuid()->set_text("none");

    edit();
    // Recorded after the edit, so that a refused file must preserve unsaved work too.
    const std::string before = message().SerializeAsString();
    // The cases go steadily deeper: no signature, a signature with nothing after it, a payload
    // that does not match its digest, and finally a matching digest over values that cannot be
    // accepted.
    const std::pair<QByteArray, QString> cases[] = {
        {"", "not a Showcase document"},
        {"<html></html>", "not a Showcase document"},
        {sound.first(8), "damaged"},
        {sound.chopped(1), "damaged"},
        {flipped, "damaged"},
        {fileOf(badSlide), "orientation"},
        {fileOf(badCalendar), "invalid value"},
    };
    for (const auto &[bytes, reason] : cases) {
        write(path, bytes);
        EXPECT_FALSE(window.openFile(path));
        ASSERT_EQ(alerts.size(), 1);
        // Taking the alert out lets the next round again expect exactly one.
        const Alert alert = alerts.takeFirst();
        EXPECT_EQ(alert.message, "“Show.qzshow” could not be opened.");
        EXPECT_TRUE(alert.informativeText.contains(reason)) << alert.informativeText.toStdString();
        EXPECT_TRUE(message().SerializeAsString() == before);
    }
    EXPECT_FALSE(window.openFile(folder.filePath("Missing.qzshow")));
    // After eight refusals, counting the missing file, the undo step and the modified flag from
    // the edit are still there, and the document has not adopted the path of a file it failed to
    // open.
    EXPECT_EQ(undoTitle(), "Undo Move");
    EXPECT_TRUE(window.isWindowModified());
    EXPECT_TRUE(window.document().path().isEmpty());
}

TEST_F(DocumentTest, FailedSaveIsReportedAndKeepsTheEditsUnsaved)
{
    ASSERT_TRUE(window.saveFile(path));
    edit();
    // With its folder gone, the known path can no longer be written.
    ASSERT_TRUE(folder.remove());
    press(QKeySequence::Save);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().message, "“Show.qzshow” could not be saved.");
    EXPECT_TRUE(window.isWindowModified());

    // Answers alerts with the first button while it is in scope. The edits cannot be written, so
    // the window must refuse to close and lose them.
    const Replacement firstButton(alertRunner(), [](const Alert &, QWidget *) { return AlertResponse{0}; });
    EXPECT_FALSE(window.close());
}

/// Files written while it exists end at `bytes`, and a write beyond fails with EFBIG rather than a signal.
class FileSizeLimit
{
public:
    // The signal is ignored before the limit takes effect, since its default action ends the
    // process. Only the soft limit is lowered; the hard one stays, so an unprivileged process can
    // raise the soft limit again. Both settings are process-wide, so the object should live just
    // as long as the write under test.
    explicit FileSizeLimit(rlim_t bytes)
        : m_handler(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &m_limit);
        const rlimit limit{bytes, m_limit.rlim_max};
        m_applied = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        // Restored in reverse order: the limit goes first, so no write can meet it with the former
        // signal handling back in place.
        setrlimit(RLIMIT_FSIZE, &m_limit);
        std::signal(SIGXFSZ, m_handler);
    }
    bool applied() const { return m_applied; }

private:
    rlimit m_limit{};
    void (*m_handler)(int);
    bool m_applied = false;
};

TEST_F(DocumentTest, ASaveCutShortFailsWithTheReasonAndKeepsTheOldFile)
{
    ASSERT_TRUE(window.saveFile(path));
    const QByteArray saved = contentsOf(path);
    edit();
    const qsizetype whole = fileOf(message()).size();
    // Keeps the three cuts apart and in rising order. For a file of 10000 bytes they would fall at
    // 4096, 5904 and 9999.
    ASSERT_GT(whole, 2 * 4096);

    // Cut at the first block, within the last, and one byte short of the whole.
    for (const qsizetype room : {qsizetype(4096), whole - 4096, whole - 1}) {
        SCOPED_TRACE(room);
        {
            // The inner block lifts the limit before the results are examined and before the final
            // save.
            const FileSizeLimit limit(room);
            ASSERT_TRUE(limit.applied());
            EXPECT_FALSE(window.saveFile(path));
        }
        ASSERT_EQ(alerts.size(), 1);
        const Alert alert = alerts.takeFirst();
        EXPECT_EQ(alert.message, "“Show.qzshow” could not be saved.");
        EXPECT_EQ(alert.informativeText, QString::fromLocal8Bit(std::strerror(EFBIG)))
            << alert.informativeText.toStdString();
        EXPECT_TRUE(contentsOf(path) == saved);
        EXPECT_TRUE(window.isWindowModified());
        // A failed save may not leave a partial or temporary file beside the old one.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"Show.qzshow"});
    }
    // The same save succeeds once there is room, which shows that the limit caused the failures.
    EXPECT_TRUE(window.saveFile(path));
    EXPECT_TRUE(contentsOf(path) == fileOf(message()));
}

/// The bytes that this process has read from files so far; none where the system does not say.
std::optional<qint64> bytesReadSoFar()
{
    // The rchar figure counts what read calls return, including data served from the page cache,
    // and covers the whole process. It is therefore useful as a difference between two readings.
    QFile io("/proc/self/io");
    if (!io.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.sliced(6).trimmed().toLongLong();
    }
    return std::nullopt;
}

TEST_F(DocumentTest, WhatCannotBeADocumentIsRefusedBeforeItIsRead)
{
    const QByteArray sound = fileOf(message());
    const QByteArray header = sound.first(40);
    constexpr qint64 gigabyte = qint64(1) << 30;
    // One field that claims three gigabytes, more than a message can hold, and has them.
    const QByteArray hugeField = header + QByteArray::fromHex("0a808080800c");
    const std::pair<QByteArray, qint64> cases[] = {
        // A sound header, then nothing.
        {header, 2 * gigabyte},
        {header, 40 * gigabyte},
        // A sound document, then nothing.
        {sound, gigabyte},
        {hugeField, hugeField.size() + 3 * gigabyte},
    };
    for (const auto &[start, size] : cases) {
        SCOPED_TRACE(size);
        {
            // Sparse: the file takes no room.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(start);
            // Extends the file with zeros that are never written out, so its stated size is huge
            // at no cost in time.
            ASSERT_TRUE(file.resize(size));
        }
        // Read after the file is made, so the difference covers just the attempt to open it.
        const std::optional<qint64> before = bytesReadSoFar();
        EXPECT_FALSE(window.openFile(path));
        if (const std::optional<qint64> after = bytesReadSoFar(); before && after) {
            // One megabyte leaves room for incidental reads, yet is far below the gigabyte that
            // the smallest case would need if read whole.
            EXPECT_LT(*after - *before, 1 << 20);
        }
        ASSERT_EQ(alerts.size(), 1);
        EXPECT_EQ(alerts.takeFirst().informativeText, "The file is damaged or incomplete.");
    }
    EXPECT_TRUE(window.document().path().isEmpty());

    // The same path opens once it holds a sound document, so the refusals leave nothing behind.
    write(path, sound);
    EXPECT_TRUE(window.openFile(path));
}

/// In kilobytes, from the system's account of this process: "VmRSS" what it holds now, "VmHWM" the most since the
/// peak was last reset; none where the system does not say.
std::optional<qint64> memoryFigure(QByteArrayView key)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The colon must follow the key at once, so a longer name that begins alike does not
        // match. From "VmRSS:  5120 kB" the rest is trimmed, split at the space and read as 5120.
        if (line.startsWith(key) && line.sliced(key.size()).startsWith(':'))
            return line.sliced(key.size() + 1).trimmed().split(' ').first().toLongLong();
    }
    return std::nullopt;
}

/// Resets the peak.
bool resetMemoryPeak()
{
    // Lowers the peak to what the process holds at present, so a later reading reflects what
    // happened after this call.
    QFile clear("/proc/self/clear_refs");
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

/// What the process's peak may hold for @p bytes that the code holds: under the address sanitizer, each byte touched
/// also maps an eighth of a byte of shadow, and freed memory waits a while before it is used again.
constexpr qint64 allowingForTheSanitizer(qint64 bytes)
{
#if defined(__SANITIZE_ADDRESS__)
    return bytes * 9 / 8;
#else
    return bytes;
#endif
}

/// A document of 96 MB whose bulk lies in fields that a later version may add, which are read but not used: opening it
/// must not hold the file's bytes beside the message read from them.
TEST_F(DocumentTest, OpeningALargeDocumentHoldsItAboutOnce)
{
    constexpr int parts = 96;
    constexpr int partSize = 1 << 20;
    {
        // This block ends before the measurement, so the copies needed to build the file are
        // destroyed by then and do not count.
        std::string payload = message().SerializeAsString();
        const std::string part(partSize, 'x');
        for (int i = 0; i < parts; ++i) {
            // Field 1000, delimited, of one megabyte.
            payload += std::string("\xc2\x3e\x80\x80\x40", 5) + part;
        }
        const QByteArray bytes = QByteArray::fromStdString(payload);
        write(path, "QZSHOW1\n" + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256) + bytes);
    }
    // Also guards the unchecked dereferences below.
    ASSERT_TRUE(resetMemoryPeak() && memoryFigure("VmRSS")) << "The system does not tell what the process holds.";
    const qint64 before = *memoryFigure("VmRSS");
    EXPECT_TRUE(window.openFile(path));
    const qint64 held = *memoryFigure("VmHWM") - before;
    // In kilobytes, 96 parts make 98304. The upper bound is 147456, or 165888 under the sanitizer,
    // while two full copies would take 196608. The lower bound of 49152 catches a peak that was
    // never really reset or read.
    EXPECT_LT(held, allowingForTheSanitizer(qint64(parts) * partSize / 1024 * 3 / 2)) << held << " kB";
    EXPECT_GT(held, qint64(parts) * partSize / 1024 / 2) << "the peak was not measured";
}

/// A document of 64 MB, most of it an element's name: saving it must not hold its bytes beside the message made of it.
TEST_F(DocumentTest, SavingALargeDocumentHoldsItAboutOnce)
{
    constexpr qint64 nameSize = 64 << 20;
    element("Glow")->setName(QString(nameSize, u'x'));
    // Measured after the name is set, so the string's own storage, two bytes a character, is
    // already in the starting figure.
    ASSERT_TRUE(resetMemoryPeak() && memoryFigure("VmRSS")) << "The system does not tell what the process holds.";
    const qint64 before = *memoryFigure("VmRSS");
    EXPECT_TRUE(window.saveFile(path));
    const qint64 held = *memoryFigure("VmHWM") - before;
    // The message, and the name's bytes once more while the message is made.
    EXPECT_LT(held, allowingForTheSanitizer(nameSize / 1024 * 5 / 2)) << held << " kB";
    EXPECT_GT(QFileInfo(path).size(), nameSize);
}

TEST_F(DocumentTest, AFolderIsRefusedInASentence)
{
    // Opening a folder has to give its own explanation, not the one for damaged files.
    EXPECT_FALSE(window.openFile(folder.path()));
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().informativeText, "It is a folder, not a Showcase document.");
}

TEST_F(DocumentTest, ClosingAsksOnlyAboutUnsavedEdits)
{
    // Selecting is not an edit, so closing asks nothing.
    click(centerOf("Picture"));
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(alerts.isEmpty());

    showAtOneSize(window);
    ASSERT_TRUE(window.saveFile(path));
    const QByteArray saved = contentsOf(path);
    doubleClick(centerOf("Title"));
    type("Changed");
    // Names the button with which the fixture answers the next alert.
    answer = "Cancel";
    EXPECT_FALSE(window.close());
    answer = "Don't Save";
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(contentsOf(path) == saved);

    // The window object outlives its closing and still holds the edit that was not saved, so
    // showing it again lets the third answer be tried on the same change.
    showAtOneSize(window);
    answer = "Save";
    EXPECT_TRUE(window.close());
    // The text can be searched for directly because the payload stores it uncompressed.
    EXPECT_TRUE(contentsOf(path).contains("Changed"));

    // The save has just cleared the flag, so the calendar's signal alone must set it again.
    Q_EMIT window.document().calendar().changed();
    EXPECT_TRUE(window.isWindowModified());
}

} // namespace
} // namespace qz::test
