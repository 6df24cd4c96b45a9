#include <showcase/SlideMessage.h>
#include <showcase/document.pb.h>
#include <showcase/tests/support/WindowFixture.h>

#include <QCryptographicHash>
#include <QTemporaryDir>

namespace qz::test {
namespace {

namespace stored = showcase::stored;

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray fileOf(const stored::Document &message)
{
    const QByteArray payload = QByteArray::fromStdString(message.SerializeAsString());
    return "QZSHOW1\n" + QCryptographicHash::hash(payload, QCryptographicHash::Sha256) + payload;
}

class DocumentTest : public WindowFixture
{
protected:
    void edit() { drag(centerOf("rhombus"), centerOf("rhombus") - QPointF(0, 80)); }
    stored::Document message()
    {
        stored::Document message;
        *message.mutable_slide() = showcase::toMessage(slide.contents());
        *message.mutable_calendar() = window.document().calendar().storedCalendar();
        return message;
    }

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
    ASSERT_TRUE(window.saveFile(path));

    pullGuideline(780);
    doubleClick(centerOf("Kicker"));
    type("Still typing");
    press(QKeySequence::Save);
    EXPECT_FALSE(window.isWindowModified());

    showcase::MainWindow other;
    ASSERT_TRUE(other.openFile(path));
    const showcase::Slide &read = other.document().slide();
    ASSERT_EQ(read.elements().size(), elements().size());
    EXPECT_EQ(read.elements().first()->text()->textStorage().string(), "Still typing");
    EXPECT_TRUE(read.elements().first()->isTextElement());
    EXPECT_TRUE(read.elements().last()->isFromTemplate() && read.elements().last()->isHidden());
    ASSERT_EQ(read.guides().size(), 1);
    EXPECT_EQ(read.guides().first()->location(), slide.guides().first()->location());
    EXPECT_EQ(other.document().calendar().storedCalendar().events(0).name(), "Doors Shut");
    EXPECT_FALSE(read.undoManager()->canUndo());

    showAndActivate(other);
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
    press(Qt::Key_P);
    click({200, 700});
    click({400, 700});
    ASSERT_TRUE(window.openFile(path));
    settle();
    EXPECT_EQ(canvas.canvasElements().size(), count);
    EXPECT_EQ(canvas.editingMode(), EaselEditingMode::Selecting);
    EXPECT_FALSE(slide.undoManager()->canUndo());
    EXPECT_FALSE(window.isWindowModified());

    edit();
    EXPECT_TRUE(window.isWindowModified());
}

TEST_F(DocumentTest, DamagedFileIsReportedAndChangesNothing)
{
    const QByteArray sound = fileOf(message());
    QByteArray flipped = sound;
    flipped[flipped.size() / 2] ^= 1;
    stored::Document badSlide = message();
    badSlide.clear_calendar();
    badSlide.mutable_slide()->add_guides()->set_orientation(7);
    stored::Document badCalendar = message();
    badCalendar.clear_slide();
    badCalendar.mutable_calendar()->mutable_events(0)->mutable_uuid()->set_text("none");

    edit();
    const std::string before = message().SerializeAsString();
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
        const Alert alert = alerts.takeFirst();
        EXPECT_EQ(alert.message, "“Show.qzshow” could not be opened.");
        EXPECT_TRUE(alert.informativeText.contains(reason)) << alert.informativeText.toStdString();
        EXPECT_TRUE(message().SerializeAsString() == before);
    }
    EXPECT_FALSE(window.openFile(folder.filePath("Missing.qzshow")));
    EXPECT_EQ(undoTitle(), "Undo Move");
    EXPECT_TRUE(window.isWindowModified());
    EXPECT_TRUE(window.document().path().isEmpty());
}

TEST_F(DocumentTest, FailedSaveIsReportedAndKeepsTheEditsUnsaved)
{
    ASSERT_TRUE(window.saveFile(path));
    edit();
    ASSERT_TRUE(folder.remove());
    press(QKeySequence::Save);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().message, "“Show.qzshow” could not be saved.");
    EXPECT_TRUE(window.isWindowModified());

    const Replacement firstButton(alertRunner(), [](const Alert &, QWidget *) { return AlertResponse{0}; });
    EXPECT_FALSE(window.close());
}

TEST_F(DocumentTest, ClosingAsksOnlyAboutUnsavedEdits)
{
    click(centerOf("Picture"));
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(alerts.isEmpty());

    showAndActivate(window);
    ASSERT_TRUE(window.saveFile(path));
    const QByteArray saved = contentsOf(path);
    doubleClick(centerOf("Title"));
    type("Changed");
    answer = "Cancel";
    EXPECT_FALSE(window.close());
    answer = "Don't Save";
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(contentsOf(path) == saved);

    showAndActivate(window);
    answer = "Save";
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(contentsOf(path).contains("Changed"));

    Q_EMIT window.document().calendar().changed();
    EXPECT_TRUE(window.isWindowModified());
}

} // namespace
} // namespace qz::test
