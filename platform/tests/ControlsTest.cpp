/*
 * Drives controls, dialogs and themes through simulated keys, clicks and drags, then checks what
 * they report, show or paint. A dialog left open is found among the application's top-level
 * windows, and one that blocks its caller is answered by a timer queued beforehand. The handler
 * for file addresses belongs to the whole process, so the test that replaces it also removes it
 * again.
 */
#include <platform/controls/Controller.h>
#include <platform/controls/Dialogs.h>
#include <platform/controls/Field.h>
#include <platform/controls/Popover.h>
#include <platform/controls/SegmentedControl.h>
#include <platform/controls/Theme.h>
#include <testing/Testing.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace qz {
namespace {

struct Tenths : Formatter
{
    QString text(double value) const override { return fixedPoint(value, 1); }
    std::optional<double> value(const QString &text) const override
    {
        bool parsed = false;
        const double number = text.toDouble(&parsed);
        return parsed ? std::optional(number) : std::nullopt;
    }
};

TEST(Field, CommitsOnlyGoodTextThatWasEditedAndNotCancelled)
{
    // 1.25 shows as "1.2", so committing text that nobody edited would quietly change the value.
    // The rows that type nothing catch that.
    const struct
    {
        QString typed;
        Qt::Key ending;
        QList<double> committed;
        QString shown;
    } cases[] = {
        {"", Qt::Key_Tab, {}, "1.2"},     {"", Qt::Key_Return, {}, "1.2"},   {"7", Qt::Key_Escape, {}, "1.2"},
        {"x", Qt::Key_Return, {}, "1.2"}, {"7", Qt::Key_Return, {7}, "7.0"}, {"7", Qt::Key_Tab, {7}, "7.0"},
    };
    for (const auto &each : cases) {
        QWidget window;
        auto *field = new Field(std::make_shared<Tenths>(), &window);
        // Gives Tab another field to move the focus to.
        new Field(&window);
        QList<double> committed;
        QObject::connect(field, &Field::valueCommitted, [&](double value) { committed.append(value); });
        field->setValue(1.25);
        test::showAndActivate(window);

        field->setFocus();
        // Typing then replaces the text: "7" gives 7, not a digit added to "1.2".
        field->selectAll();
        QTest::keyClicks(field, each.typed);
        field->setValue(1.25); // a refresh that changes nothing must not disturb the typing
        QTest::keyClick(field, each.ending);

        EXPECT_EQ(committed, each.committed);
        EXPECT_EQ(field->text(), each.shown);
    }
}

TEST(SegmentedControl, ClicksSelectOneOrToggleAnyButNotADisabledSegment)
{
    for (const auto tracking : {SegmentedControl::Tracking::selectOne, SegmentedControl::Tracking::selectAny}) {
        SegmentedControl control(tracking);
        control.setLabels({"A", "B & C", "D"});
        control.setSegmentEnabled(2, false);
        control.show();
        for (const int index : {0, 1, 1, 2})
            QTest::mouseClick(control.segment(index), Qt::LeftButton);

        // The second click on segment 1 tells the modes apart: with `selectOne` it stays selected,
        // with `selectAny` it goes off again and leaves only segment 0.
        EXPECT_EQ(control.selectedSegment(), tracking == SegmentedControl::Tracking::selectOne ? 1 : 0);
        EXPECT_FALSE(control.isSelected(2));
        EXPECT_EQ(control.label(1), "B & C");
    }
}

TEST(Popover, FlipsToTheSideWithRoomAndHandsItsContentBack)
{
    Controller content;
    content.setFixedSize(100, 80);
    QWidget canvas;
    canvas.resize(300, 200);
    canvas.show();
    {
        Popover popover(Popover::Behavior::embedded, &canvas);
        popover.setContent(&content);
        // Only 20 of the canvas's 200 rows lie below this rectangle, too few for content 80 high,
        // so the popover must go above row 160. Centred on it, content 100 wide would also pass
        // the right edge at 300.
        popover.showRelativeTo(QRect(270, 160, 20, 20), &canvas, Qt::BottomEdge);

        EXPECT_TRUE(content.isViewLoaded());
        EXPECT_LT(popover.geometry().bottom(), 160);
        EXPECT_TRUE(canvas.rect().contains(popover.geometry()));
    }
    // `content` lives on the stack and outlasts the popover, which must let go of it rather than
    // delete it.
    EXPECT_EQ(content.parent(), nullptr);
}

TEST(Theme, ReachesAMenuMadeLater)
{
    QWidget window;
    applyDarkTheme(&window);
    window.show();
    // The menu's parent is created after the theme was applied, so the theme has to reach widgets
    // added later.
    QMenu menu(new QWidget(&window));
    menu.parentWidget()->show();
    menu.ensurePolished();

    EXPECT_EQ(menu.palette().window(), darkPalette().window());
    EXPECT_EQ(menu.style(), window.style());

    QComboBox popUp(&window);
    popUp.addItems({"One", "Two"});
    popUp.show();
    popUp.showPopup();
    // Looks at painted pixels near the list's lower right corner, since a dark palette alone does
    // not prove a dark list.
    const QImage list = popUp.view()->grab().toImage();
    EXPECT_LT(list.pixelColor(list.width() - 3, list.height() - 3).lightnessF(), 0.3);
}

TEST(FileChooser, StartsBesideAMissingFileAndReportsTheChosenOne)
{
    const auto url = [](const QString &name) { return QUrl::fromLocalFile(test::sourcePath("testing/data/" + name)); };
    QList<QUrl> chosen;
    chooseFile({{"mp4"}, url("gone.mp4"), {}}, [&](const QUrl &file) { chosen << file; });

    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QFileDialog *>(window)) {
            // A bare name resolves against the dialog's folder, so the expected address comes out
            // only if the dialog opened where the missing file would be.
            dialog->findChild<QLineEdit *>()->setText("red-blue.mp4");
            // `accept` is protected in `QFileDialog` but public in `QDialog`; the virtual call
            // still runs the file dialog's own.
            static_cast<QDialog *>(dialog)->accept();
        }
    }
    EXPECT_EQ(chosen, QList{url("red-blue.mp4")});
}

TEST(FileRevealer, FailsWhenThereIsNoFolderToShow)
{
    EXPECT_FALSE(revealFile(QUrl("qrc:/media/a.mov")));
    EXPECT_FALSE(revealFile(QUrl::fromLocalFile(test::sourcePath("testing/data/gone/red-blue.mp4"))));
}

/// Stands for the desktop's file manager, and takes every address it is asked to open.
class FileManager : public QObject
{
    Q_OBJECT

public:
    QStringList opened;

public Q_SLOTS:
    // Called by its name, so it must remain a slot. Cleaning the path makes a trailing slash
    // irrelevant.
    void open(const QUrl &address) { opened << QDir::cleanPath(address.toLocalFile()); }
};

TEST(FileRevealer, OpensTheFolderAndFailsWhenNothingOpensIt)
{
    const QUrl file = QUrl::fromLocalFile(test::sourcePath("testing/data/red-blue.mp4"));
    // The offscreen platform has no file manager: its opener fails.
    if (QGuiApplication::platformName() == QStringLiteral("offscreen")) {
        EXPECT_FALSE(revealFile(file));
    }

    FileManager manager;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &manager, "open");
    // Declared after `manager`, so the handler is removed before the object it points to is
    // destroyed.
    const auto restore = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); });
    EXPECT_TRUE(revealFile(file));
    EXPECT_EQ(manager.opened, QStringList{QDir::cleanPath(test::sourcePath("testing/data"))});
}

TEST(Alert, AnswersByThePositionOfTheButtonWhereverTheStylePutsIt)
{
    const Alert alert{"Delete?", {}, {"This", "All", "Cancel"}, {}, "Do not ask again"};
    const auto answer = [&](const std::function<void(QMessageBox *)> &act) {
        // Queued before `runAlert` blocks, and run by the event loop of the open box.
        QTimer::singleShot(0, [&] { act(qobject_cast<QMessageBox *>(QApplication::activeModalWidget())); });
        return runAlert(alert, nullptr);
    };

    const AlertResponse all = answer([](QMessageBox *box) {
        box->checkBox()->click();
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == "All")
                button->click();
        }
    });
    EXPECT_EQ(all.button, 1);
    EXPECT_TRUE(all.suppressed);
    // Closing the box counts as "Cancel", at position 2.
    EXPECT_EQ(answer([](QMessageBox *box) { box->close(); }).button, 2);
}

TEST(DarkTheme, AScrollBarsKnobTravelsItsWholeLength)
{
    QScrollBar bar(Qt::Vertical);
    applyDarkTheme(&bar);
    bar.setRange(0, 300);
    bar.setPageStep(100);
    bar.resize(bar.sizeHint().width(), 200);
    bar.show();

    // The knob takes 100 / (300 + 100) of the 200 pixels, which is 50, and travels the other 150.
    // Dragging it 75 pixels is half the way: 150 of 300.
    QTest::mousePress(&bar, Qt::LeftButton, {}, {5, 2});
    QTest::mouseMove(&bar, {5, 77});
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, {5, 77});
    EXPECT_EQ(bar.value(), 150);
    // The knob now ends near 125, so this click lies below it and adds one page step of 100.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, {5, 198});
    EXPECT_EQ(bar.value(), 250);
}

} // namespace
} // namespace qz

#include "ControlsTest.moc"
