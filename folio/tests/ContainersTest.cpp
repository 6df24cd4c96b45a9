/*
 * Checks how the containers treat their child panels: separators, Tab order, selection and the
 * handing on of the represented object. Each test starts from a fresh ContainerTest with one
 * container and four panels, changes the container through its public calls, and then looks at the
 * panels and widgets themselves. Some tests call test::settle() between a change and the check on
 * its outcome.
 */
#include <folio/Folio.h>
#include <folio/QZScrollStackViewController.h>
#include <folio/QZSegmentedBarViewController.h>
#include <folio/QZStackSubViewController.h>
#include <folio/QZStackViewController.h>
#include <platform/controls/Controls.h>
#include <platform/controls/SegmentedControl.h>
#include <testing/Testing.h>

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace qz {
namespace {

// A child with a known minimum height and one control that can take the focus, enough for the
// geometry and Tab checks.
struct Panel : Controller, QZStackSubViewController
{
    explicit Panel(std::optional<QString> title = {})
    {
        setTitle(std::move(title));
        setMinimumHeight(100);
        (new QVBoxLayout(this))->addWidget(field);
    }

    // Initialised before the constructor body runs, so it exists when the layout takes it in. The
    // layout makes it a child of the panel, which then deletes it.
    QLineEdit *field = new QLineEdit;
};

// isVisible() is also false while an ancestor is hidden, so the container must be shown before the
// answer means anything.
QList<bool> visibleSeparators(const QWidget &stack)
{
    QList<bool> visible;
    for (const Separator *separator : stack.findChildren<Separator *>())
        visible.append(separator->isVisible());
    return visible;
}

// The panels go first, as the members of a subclass would.
template<typename Container>
struct ContainerTest : testing::Test
{
    // Members are destroyed in reverse order, so each panel leaves its Qt parent before the
    // container goes. The other way round, the container would delete widgets that are members
    // here.
    Container container;
    Panel a{"A"}, b{"B & b"}, c{"C"}, untitled;
    const std::shared_ptr<QObject> object = std::make_shared<QObject>();
};

using Stack = ContainerTest<QZStackViewController>;
using ScrollStack = ContainerTest<QZScrollStackViewController>;
using SegmentedBar = ContainerTest<QZSegmentedBarViewController>;
using TabBar = ContainerTest<Folio>;

TEST_F(Stack, SeparatorsFollowTheirPanels)
{
    container.setChildViewControllers({&a, &b, &c});
    container.show();
    a.hide();
    c.hide();
    // Three panels have two separators, each going with the panel below it: the first with b,
    // which is visible, the second with c, which is hidden. Hiding a affects neither.
    EXPECT_EQ(visibleSeparators(container), (QList{true, false}));

    container.setShowSeparators(false);
    // Showing a panel while separators are off must not bring its separator back.
    c.show();
    EXPECT_EQ(visibleSeparators(container), (QList{false, false}));

    container.setShowSeparators(true);
    container.removeChildViewController(&a);
    test::settle();
    ASSERT_EQ(visibleSeparators(container), (QList{true}));
    // With a gone, b is the topmost panel and needs no separator; the one left sits directly above
    // c. bottom() is the last row inside the rectangle, hence the + 1.
    EXPECT_EQ(container.findChild<Separator *>()->geometry().bottom() + 1, c.y());
}

TEST_F(Stack, APanelHiddenBeforeItIsAddedHasNoSeparatorShown)
{
    // An explicit hide() outlasts the showing of the parent, so b and the separator above it stay
    // hidden once the container is visible.
    b.hide();
    container.setChildViewControllers({&a, &b, &c});
    container.show();
    EXPECT_EQ(visibleSeparators(container), (QList{false, true}));
    b.show();
    EXPECT_EQ(visibleSeparators(container), (QList{true, true}));
}

TEST_F(Stack, RemovalRelinksTheRingAndARemovedPanelCanComeBack)
{
    container.setRepresentedObject(object);
    container.setChildViewControllers({&a, &b, &c});
    container.show();
    // The last panel leads back to the first, which closes the ring.
    EXPECT_EQ(c.nextView(), &a);

    container.removeChildViewController(&b);
    EXPECT_EQ(a.nextView(), &c);
    EXPECT_EQ(b.parent(), nullptr);
    EXPECT_EQ(b.representedObject(), nullptr);
    // Index 1 is c now that b is gone. A panel left alone must not link to itself.
    container.removeChildViewControllerAt(1);
    EXPECT_EQ(a.nextView(), nullptr);

    // b lost its object on removal and has to get the container's again just by being added.
    container.addChildViewController(&b);
    test::settle();
    EXPECT_TRUE(b.isVisible());
    EXPECT_EQ(b.representedObject(), object);
}

TEST_F(Stack, PassingOffHoldsBackChangesButNotAdds)
{
    container.setPassRepresentedObject(false);
    container.addChildViewController(&a);
    // a is already a child, so this change is held back from it. b is added afterwards and gets
    // the object the container has by then, while c opts out through the second argument.
    container.setRepresentedObject(object);
    container.addChildViewController(&b);
    container.addChildViewController(&c, false);

    EXPECT_EQ(a.representedObject(), nullptr);
    EXPECT_EQ(b.representedObject(), object);
    EXPECT_EQ(c.representedObject(), nullptr);
}

TEST_F(Stack, APanelThatMovesToAnotherContainerLeavesNothingBehind)
{
    container.setChildViewControllers({&a, &b});
    container.show();
    // A local, so it is destroyed before the fixture's members. By then b has moved back and is no
    // longer its child.
    QZSegmentedBarViewController bar;
    bar.addChildViewController(&b);
    EXPECT_EQ(container.childViewControllers(), (QList<Controller *>{&a}));
    EXPECT_EQ(visibleSeparators(container), QList<bool>());

    container.addChildViewController(&b);
    test::settle();
    EXPECT_EQ(bar.segmentedControl()->segmentCount(), 0);
    EXPECT_TRUE(b.isVisible());
}

TEST_F(Stack, AnotherLayoutTakesOverThePanels)
{
    container.addChildViewController(&a);
    auto *layout = new QVBoxLayout;
    layout->setSpacing(10);
    container.setStackView(layout);
    container.addChildViewController(&b);
    container.resize(200, 600);
    container.show();
    // The height of a is 100, then come the spacing of 10, the separator's single pixel and the
    // spacing again, 121 in all. The container is 600 high, so a must not be stretched to fill it.
    EXPECT_EQ(b.y() - a.y(), 100 + 10 + 1 + 10);
}

TEST_F(ScrollStack, PassesItsObjectOnceLoadedScrollsAndTabsThroughLateControls)
{
    container.setChildViewControllers({&a, &b, &c});
    container.setRepresentedObject(object);
    EXPECT_EQ(a.representedObject(), nullptr);

    // Three panels of at least 100 each do not fit into 150, so tabbing to c.field has to scroll.
    container.resize(200, 150);
    test::showAndActivate(container);
    EXPECT_EQ(a.representedObject(), object);

    // Added after the view has loaded, so a Tab order fixed at loading would miss it. It belongs
    // between a's own field and b's.
    auto *late = new QLineEdit;
    a.layout()->addWidget(late);
    test::settle();
    a.field->setFocus();
    for (QWidget *next : {late, b.field, c.field}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
    EXPECT_GT(container.scrollView()->verticalScrollBar()->value(), 0);
}

TEST_F(SegmentedBar, ClickShowsAndLoadsOnePage)
{
    container.addChildViewController(&a);
    container.addChildViewController(&b);
    container.show();
    // Adding children one by one selects none of them here.
    EXPECT_EQ(container.selectedIndex(), -1);

    QTest::mouseClick(container.segmentedControl()->segment(1), Qt::LeftButton);
    EXPECT_TRUE(b.isVisible());
    EXPECT_FALSE(a.isViewLoaded());

    container.selectViewControllerWithTitle("A");
    // Two children have the indices 0 and 1, so 2 is out of range and must leave A selected.
    container.selectViewControllerAt(2);
    EXPECT_TRUE(a.isVisible());
    EXPECT_FALSE(b.isVisible());
}

TEST_F(SegmentedBar, SelectionAndEnablingStayWithTheirChildren)
{
    container.setChildViewControllers({&a, &b}, 1);
    // A list of one has no index 1. The checks below still find a and b in place, so this call
    // must not have replaced them.
    container.setChildViewControllers({&c}, 1);
    container.segmentedControl()->setSegmentEnabled(0, false);
    container.show();

    // c goes in front, which moves a from 0 to 1 and b from 1 to 2. The disabled state has to move
    // with a and the selection with b.
    container.insertChildViewController(&c, 0);
    EXPECT_EQ(container.selectedIndex(), 2);
    EXPECT_TRUE(container.segmentedControl()->isSegmentEnabled(0));
    EXPECT_FALSE(container.segmentedControl()->isSegmentEnabled(1));

    container.removeChildViewController(&b);
    EXPECT_EQ(container.selectedIndex(), -1);
    EXPECT_FALSE(b.isVisible());

    // a moves from index 1 back to 0 and is still disabled, although the list was set anew.
    container.setChildViewControllers({&a, &b}, 1);
    EXPECT_FALSE(container.segmentedControl()->isSegmentEnabled(0));
    EXPECT_TRUE(container.segmentedControl()->isSegmentEnabled(1));
}

TEST_F(SegmentedBar, WorksWithTheCallersControlAndContentArea)
{
    container.setChildViewControllers({&a, &b});
    container.show();
    auto *control = new SegmentedControl;
    auto *area = new QWidget;
    container.setSegmentedControl(control);
    container.setContentContainerView(area);
    test::settle();
    // a is visible without a select call: setting the children as a list chose the first one. It
    // must now live in the new area, below the new control.
    EXPECT_TRUE(a.isVisible() && area->isAncestorOf(&a) && control->y() < area->y());

    QTest::mouseClick(control->segment(1), Qt::LeftButton);
    EXPECT_TRUE(b.isVisible());
}

TEST_F(TabBar, TabsKeepTheirPositionsAroundUntitledChildren)
{
    container.addChildViewController(&a);
    container.addChildViewController(&b);
    container.insertChildViewController(&untitled, 0);
    container.insertChildViewController(&c, 0);
    container.show();
    // The order is now c, untitled, a, b. a was added first and got selected, and the two
    // insertions in front moved it from 0 to 2.
    EXPECT_TRUE(a.isVisible());
    EXPECT_EQ(container.selectedIndex(), 2);

    // findChildren() follows the order of the child list, not the layout: the last button is that
    // of c, the last one inserted, although c comes first.
    QTest::mouseClick(container.buttonStackView()->findChildren<QAbstractButton *>().last(), Qt::LeftButton);
    EXPECT_TRUE(c.isVisible());
    EXPECT_EQ(container.selectedIndex(), 0);

    // Removing a leaves c, untitled and b, so b has index 2. Its title must match as given,
    // although an ampersand marks a mnemonic in the text of a Qt button.
    container.removeChildViewControllerAt(2);
    container.selectViewControllerWithTitle("B & b");
    EXPECT_EQ(container.selectedIndex(), 2);
}

TEST_F(TabBar, PlaceholderStandsInForARemovedTabAndCannotBeRemoved)
{
    // Fetched before any panel is added, when the container already holds this child of its own.
    Controller *placeholder = container.childViewControllers().last();
    container.setRepresentedObject(object);
    for (Panel *panel : {&a, &untitled, &b})
        container.addChildViewController(panel);
    container.show();

    container.removeChildViewController(&a);
    // Has no effect: the placeholder stays visible, and no tab counts as selected.
    container.removeChildViewController(placeholder);
    EXPECT_TRUE(placeholder->isVisible());
    EXPECT_EQ(container.selectedIndex(), Folio::notFound);

    container.removeAllChildViewControllers();
    // The untitled child survives along with the placeholder; the titled b is removed, and the
    // represented object is cleared.
    EXPECT_EQ(container.childViewControllers(), (QList<Controller *>{&untitled, placeholder}));
    EXPECT_EQ(container.representedObject(), nullptr);
    // A tab added while the placeholder is showing does not take over the selection.
    container.addChildViewController(&c);
    EXPECT_TRUE(placeholder->isVisible());
}

} // namespace
} // namespace qz
