/*
 * Clicks through a colour well as a user would and checks what it reports. A swatch counts as a
 * choice and an assignment does not, and a popover around the well gives way to the dialog.
 */
#include <outside/tincture/QZSegmentedColorWell.h>
#include <platform/controls/Popover.h>
#include <testing/Testing.h>

#include <QApplication>
#include <QColorDialog>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace qz {
namespace {

TEST(ColorWell, ReportsASwatchButNotAnAssignment)
{
    QZSegmentedColorWell well;
    const QSignalSpy picked(&well, &QZSegmentedColorWell::colorPicked);
    well.show();
    well.setColor(Qt::red);
    // The first tool button opens the swatches, the last one the dialog.
    well.findChildren<QToolButton *>().first()->click();
    QApplication::activePopupWidget()->findChild<QToolButton *>()->click();

    EXPECT_EQ(picked.size(), 1);
    EXPECT_EQ(well.color(), Qt::white);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST(ColorWell, PopoverAroundTheWellMakesWayForTheDialogAndComesBack)
{
    QWidget window;
    QZSegmentedColorWell well;
    test::showAndActivate(window);
    Popover popover(Popover::Behavior::transient, &window);
    popover.setContent(&well);
    popover.showRelativeTo(&window);
    well.findChildren<QToolButton *>().last()->click();
    EXPECT_FALSE(popover.isVisible());

    auto *dialog = window.findChild<QColorDialog *>();
    ASSERT_TRUE(dialog && dialog->isVisible());
    test::showAndActivate(*dialog);
    dialog->setCurrentColor(Qt::green);
    dialog->accept();
    EXPECT_EQ(well.color(), Qt::green);
    // The return may take some turns of the event loop, hence the wait. The second look catches a
    // popover that closes again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return popover.isVisible(); }));
    test::settle();
    EXPECT_TRUE(popover.isVisible()) << "and stays";
}

} // namespace
} // namespace qz
