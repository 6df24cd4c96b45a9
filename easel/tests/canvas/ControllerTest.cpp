/*
 * Checks how an EaselViewController deals with its host: which callbacks the host hears and how
 * often, what stays selected or in editing, and what gets repainted. The tests act on the
 * fixture's canvas directly or through simulated clicks and keys, then compare the canvas with the
 * state and the call list of the test host. That list grows through a test, so some tests clear it
 * once their set-up is done. Further hosts, canvases and elements are derived locally where a test
 * needs special behaviour.
 */
#include <easel/canvas/CanvasInternals.h>
#include <easel/canvas/CanvasScaleEditing.h>
#include <easel/canvas/SelectionGeometry.h>
#include <easel/chrome/EaselPenToolViewController.h>
#include <easel/tests/support/CanvasFixture.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace qz::test {
namespace {

using Mode = EaselEditingMode;

// Adds nothing to the fixture; the class, like the next two, gives its tests a suite name of their
// own.
class ControllerTest : public CanvasFixture
{
};

class EditingModeTest : public CanvasFixture
{
};

class TextEditingTest : public CanvasFixture
{
};

class ScaleEditingTest : public CanvasFixture
{
protected:
    template<typename Target = MediaElement>
    std::shared_ptr<Target> openEditor()
    {
        // The target goes in before a second element, so it has index 0 and is not alone in the
        // document. The editor itself is reached through the canvas.
        const auto target = add<Target>({50, 50, 100, 100});
        add({300, 300, 100, 100});
        CanvasInternals::scaleEditing(canvas).openFor(target);
        return target;
    }
};

// Counts calls to three virtual methods and passes each on to the base class, so the canvas
// behaves as usual while a test sees how often it calls itself.
class CountingCanvas : public EaselViewController
{
public:
    void reloadCanvas(bool restoringZoom) override
    {
        ++reloads;
        EaselViewController::reloadCanvas(restoringZoom);
    }
    void elementNeedsDisplay(const EaselElementPtr &element) override
    {
        ++redisplays;
        EaselViewController::elementNeedsDisplay(element);
    }
    void updateScrollViewForElementBoundsChange() override
    {
        ++contentUpdates;
        EaselViewController::updateScrollViewForElementBoundsChange();
    }

    int reloads = 0;
    int redisplays = 0;
    int contentUpdates = 0;
};

TEST_F(ControllerTest, SubclassHearsOfEveryReloadAndOfEachSelectedElementButMeasuresTheContentOnce)
{
    CountingCanvas counting;
    counting.setDataSource(&host);
    counting.setDataSource(&host);
    counting.setSelectionController(&host);
    counting.ensureLoaded();
    // The four calls above, one of them a repeated data source, make three reloads.
    EXPECT_EQ(counting.reloads, 3);
    EXPECT_NE(counting.scrollView()->objectName(), canvas.scrollView()->objectName());

    for (int i = 0; i < 5; ++i)
        add({i * 10.0, 0, 5, 5});
    host.selection = {0, 1, 2, 3, 4};
    // Only this counter is reset. The redisplays are counted from construction on, so the expected
    // five also show that the set-up redisplayed no element.
    counting.contentUpdates = 0;
    counting.selectedIndexesDidChange();
    EXPECT_EQ(counting.redisplays, 5);
    EXPECT_EQ(counting.contentUpdates, 1);
}

TEST_F(ControllerTest, ReloadEndsAllEditingAndLeavesNothingSelected)
{
    const auto target = add<MediaElement>({50, 50, 100, 100});
    const auto text = add({300, 300, 100, 100});
    CanvasInternals::scaleEditing(canvas).openFor(target);
    canvas.startTextEditing(text);
    host.size = {400, 300};

    canvas.reloadCanvas();
    EXPECT_TRUE(host.selection.isEmpty());
    EXPECT_FALSE(canvas.textEditingElement() || canvas.customScaleEditor());
    // The new document of 400 x 300 has its centre at (510, 400) in the scroll view.
    EXPECT_EQ(canvas.documentFrameRelativeToScrollView(), QRectF(310, 250, 400, 300));
}

TEST_F(ControllerTest, ReloadKeepsTheEditingElementOnlyWhileItIsInTheDocument)
{
    const auto element = add({50, 50, 100, 100});
    canvas.setEditingElement(element);
    canvas.reloadCanvas();
    EXPECT_EQ(canvas.editingElement(), element);

    // The host drops the element without telling the canvas, so it is the reload that has to
    // notice and end the editing.
    host.elements.clear();
    canvas.reloadCanvas();
    EXPECT_EQ(canvas.editingElement(), nullptr);
    EXPECT_EQ(canvas.editingMode(), Mode::Selecting);
}

TEST_F(ControllerTest, OldDataSourceHearsTheEndOfItsEditing)
{
    const auto target = add<MediaElement>({50, 50, 100, 100});
    CanvasInternals::scaleEditing(canvas).openFor(target);
    canvas.startTextEditing(target);
    host.calls.clear();

    TestHost other;
    // The host is replaced with both kinds of editing open. Their ends must go to the old host,
    // text editing first, and not to the new one.
    canvas.setDataSource(&other);
    EXPECT_EQ(host.calls, (QStringList{"textEditingDidEnd", "customScaleEditingDidEnd"}));
    EXPECT_TRUE(other.calls.isEmpty());
}

TEST_F(ControllerTest, HostThatHasGoneCountsAsNeverSet)
{
    const auto element = std::make_shared<TestElement>();
    {
        // This host is destroyed at the end of the block while it is still data source, delegate
        // and selection controller, and with text editing started. The element lives on through
        // the pointer outside.
        TestHost gone;
        gone.elements = {element};
        canvas.setDataSource(&gone);
        canvas.setDelegate(&gone);
        canvas.setSelectionController(&gone);
        gone.selection = {0};
        canvas.startTextEditing(element);
    }
    // From here on the canvas has to draw, hit-test, offer a menu, change mode and reload with no
    // host at all.
    EXPECT_EQ(colorAt({50, 50}), QColor(Qt::black));
    EXPECT_FALSE(canvas.elementUnderPoint({50, 50}, true));
    EXPECT_EQ(canvas.scrollView()->menuAt({50, 50}), nullptr);
    canvas.setEditingMode(Mode::Pen);
    canvas.reloadCanvas(true);
    EXPECT_EQ(canvas.textEditingElement(), nullptr);
    EXPECT_EQ(canvas.scrollView()->documentSize(), QSizeF(800, 600));
}

TEST_F(ControllerTest, HostThatIsTheWindowAroundTheCanvasIsNotCalledWhileItGoes)
{
    // Bases are destroyed in reverse order, so the TestHost part is gone before the QWidget part
    // emits destroyed() and deletes the canvas as its child. In between, the canvas is alive
    // without its host and must hand out null pointers.
    struct HostWindow : QWidget, TestHost
    {
    };
    auto window = std::make_unique<HostWindow>();
    auto *inner = new EaselViewController(window.get());
    inner->setDataSource(window.get());
    inner->setDelegate(window.get());
    inner->setSelectionController(window.get());
    window->resize(inner->sizeHint());
    showAndActivate(*window);
    // The click in Pen mode makes the window go while the tool is in use.
    inner->setEditingMode(Mode::Pen);
    QTest::mouseClick(inner->canvasView(), Qt::LeftButton);

    // Starts as true, so the test also fails if the handler never runs.
    bool hadHost = true;
    QObject::connect(window.get(), &QObject::destroyed,
                     [&] { hadHost = inner->dataSource() || inner->delegate() || inner->selectionController(); });
    window.reset();
    EXPECT_FALSE(hadHost);
}

TEST_F(ControllerTest, UndoIsFollowedEvenIfTheHostReportsASelectionFromItsOwnHandler)
{
    const auto element = add({0, 0, 50, 50});
    // Reports a selection from inside the undo notification, which must not keep the canvas from
    // following the undo itself.
    QObject::connect(&host.history, &UndoManager::didUndo, &canvas, [this] { select({}); });
    select({});
    // The undo moves the element far to the left of the document, so the content area reaches -900
    // only if it was measured after the change.
    host.history.registerUndo(element.get(), [](TestElement &target) { target.setBounds({-900, 0, 50, 50}); });
    host.history.undo();
    EXPECT_EQ(canvas.scrollView()->contentArea().left(), -900);
}

TEST_F(ControllerTest, LivePreviewCoversTheCanvasUntilAPressAndCompletesOnce)
{
    QList<QWidget *> completions;
    const auto complete = [&](QWidget *view) { completions.append(view); };
    // No preview view is set yet, so showing and hiding must not call the completion.
    canvas.showLivePreview(complete);
    canvas.hideLivePreview();
    EXPECT_TRUE(completions.isEmpty());

    QLabel preview;
    canvas.setLivePreviewView(&preview);
    canvas.showLivePreview(complete);
    settle();
    EXPECT_EQ(preview.geometry(), canvas.rect());
    EXPECT_EQ(canvas.childAt(500, 400), &preview);
    EXPECT_NE(canvas.childAt(500, 795), &preview) << "the toolbar stays on top";

    // The press hides the preview and completes. The explicit hide after it must not complete
    // again, which is why the list holds exactly one entry.
    QTest::mouseClick(&preview, Qt::LeftButton);
    EXPECT_FALSE(preview.isVisible());
    canvas.hideLivePreview();
    EXPECT_EQ(completions, QList<QWidget *>{&preview});
    EXPECT_EQ(canvas.livePreviewView(), &preview);
}

TEST_F(ControllerTest, LentWidgetsOutliveTheCanvas)
{
    QLabel preview;
    QLabel item;
    {
        // A QWidget deletes its remaining children, which would be fatal for labels on the stack.
        // The canvas therefore has to release the preview, the toolbar item and the host's text
        // view before it goes.
        EaselViewController borrower;
        borrower.setDataSource(&host);
        borrower.setAdditionalToolbarItems({&item});
        borrower.setLivePreviewView(&preview);
        borrower.show();
        borrower.showLivePreview({});
        borrower.startTextEditing(add({0, 0, 10, 10}));
    }
    EXPECT_FALSE(preview.parent() || item.parent() || host.textView.parent());
}

TEST_F(EditingModeTest, EditingElementAndModeFollowEachOther)
{
    const auto element = add({50, 50, 100, 100});
    canvas.setEditingElement(element);
    EXPECT_TRUE(canvas.isEditingPathMode());
    // A selected control point is there to show that leaving path editing clears the point
    // selection too.
    canvas.setSelectedControlPoints({element->addPoint({50, 50}, EaselControlPointType::pathPoint)});
    canvas.setIsEditingPathMode(false);
    EXPECT_EQ(canvas.editingElement(), nullptr);
    EXPECT_TRUE(canvas.selectedControlPoints().isEmpty());

    // In Shape mode there is no path editing to leave, so neither clearing the element nor
    // switching path editing off may change the mode.
    canvas.setEditingMode(Mode::Shape);
    canvas.setEditingElement(nullptr);
    canvas.setIsEditingPathMode(false);
    EXPECT_EQ(canvas.editingMode(), Mode::Shape);
    canvas.setEditingMode(Mode::Shape);
    EXPECT_EQ(host.calls.count("editingModeDidChange"), 4);
}

TEST_F(EditingModeTest, LockingTheEditedElementEndsItsEditing)
{
    const auto edited = add({50, 50, 100, 100});
    const auto other = add({250, 50, 100, 100});
    canvas.setEditingElement(edited);
    // Locking another element, or redisplaying the edited one while it is unlocked, must not end
    // the editing. Only the edited element's own lock does.
    other->setLocked(true);
    canvas.elementNeedsLockDisplay(other);
    canvas.elementNeedsLockDisplay(edited);
    EXPECT_EQ(canvas.editingElement(), edited);

    edited->setLocked(true);
    canvas.elementNeedsLockDisplay(edited);
    EXPECT_EQ(canvas.editingMode(), Mode::Selecting);
}

TEST_F(EditingModeTest, PenStartsAfreshAndItsHintLeavesWithIt)
{
    canvas.setEditingElement(add({50, 50, 100, 100}));
    host.selection = {0};
    // Setting the editing element has already reported a mode change, which must not enter the
    // count below.
    host.calls.clear();
    canvas.setEditingMode(Mode::Pen);
    EXPECT_EQ(host.calls.count("editingModeDidChange"), 2) << "once for leaving path editing";
    EXPECT_TRUE(host.selection.isEmpty() && !canvas.editingElement());

    for (const Mode next : {Mode::Selecting, Mode::EditingPath, Mode::Shape}) {
        canvas.setEditingMode(Mode::Pen);
        EXPECT_TRUE(CanvasInternals::penToolHelperViewController(canvas)->isVisible());
        canvas.setEditingMode(next);
        EXPECT_FALSE(CanvasInternals::penToolHelperViewController(canvas)->isVisible());
    }
}

TEST_F(TextEditingTest, TypingGoesToTheHostsViewWhichFollowsTheZoom)
{
    const auto element = add({300, 250, 200, 100});
    select({0});
    canvas.startTextEditing(element);
    canvas.setMagnificationFactor(2);
    // At magnification 2 the box of 200 x 100 takes 400 x 200 in the view. The text view must
    // cover that, and the bound of 450 keeps it from being much wider.
    EXPECT_TRUE(host.textView.geometry().contains(QRect(inView({300, 250}), QSize(400, 200))));
    EXPECT_LT(host.textView.width(), 450);
    // While text is edited the element shows no grab handles, so its corner hits the element and
    // not a handle.
    EXPECT_TRUE(canvas.grabHandles(*element).isEmpty());
    EXPECT_TRUE(canvas.elementUnderPoint({300, 250}, false)->handle.isNone());
    QTest::keyClicks(QApplication::focusWidget(), "Hello");

    // Clearing the selection ends the editing. The typed text stays in the host's view, which is
    // hidden and given back without a parent, and the focus returns to the canvas.
    select({});
    EXPECT_EQ(host.calls, (QStringList{"textEditingView", "textEditingDidEnd"}));
    EXPECT_EQ(host.textView.text().string(), "Hello");
    EXPECT_FALSE(host.textView.parent() || host.textView.isVisible());
    EXPECT_TRUE(canvas.isCanvasViewFirstResponderOf(&canvas));
}

/// Collects what a widget is asked to paint.
class PaintedArea : public QObject
{
public:
    explicit PaintedArea(QWidget *widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent *>(event)->region();
        // Returning false lets the widget paint as usual; the filter only listens and adds up the
        // regions.
        return false;
    }
    QRegion region;
};

TEST_F(TextEditingTest, TheEditorAloneDrawsTheGlyphsAndAKeyRepaintsOnlyTheText)
{
    const auto edited = add({300, 250, 200, 100});
    const auto other = add({600, 250, 100, 100});
    canvas.startTextEditing(edited);
    QTest::keyClicks(QApplication::focusWidget(), "Hello");
    // Pending paints have to run before the hints of the last drawing can be read.
    QApplication::processEvents();
    EXPECT_TRUE(
        edited->drawnHints.testFlags(EaselElementDrawingHint::withoutText | EaselElementDrawingHint::isBeingEdited));
    EXPECT_FALSE(other->drawnHints.testFlag(EaselElementDrawingHint::withoutText));

    // The host fits the box to the text, which here takes a line more, in a handler that runs after the canvas's.
    QObject::connect(&host.textView, &TextView::textChanged, [&] { edited->setBounds({300, 250, 200, 140}); });
    // Installed after the first paints, so it collects only what the next key causes.
    const PaintedArea painted(view());
    const int otherDraws = other->drawCount;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
    QApplication::processEvents();
    QApplication::processEvents(); // The area after the change is taken, and painted, a pass later.
    // The box grows from 100 to 140 in height and so ends at 390. A QRect made from two corners
    // includes the second one, hence the subtracted pixel.
    const QRect grown(inView({300, 250}), inView({500, 390}) - QPoint(1, 1));
    EXPECT_TRUE(QRegion(grown).subtracted(painted.region).isEmpty());
    // The grown box must be painted in full, yet some of the view must stay untouched, including
    // the other element's box, whose draw count does not change either.
    EXPECT_FALSE(QRegion(view()->rect()).subtracted(painted.region).isEmpty());
    EXPECT_FALSE(painted.region.intersects(QRect(inView({600, 250}), inView({700, 350}))));
    EXPECT_EQ(other->drawCount, otherDraws);

    canvas.endTextEditing();
    QApplication::processEvents();
    EXPECT_FALSE(edited->drawnHints.testFlag(EaselElementDrawingHint::withoutText));
}

TEST_F(TextEditingTest, ABoxThatShrinksToItsTextLeavesNoneOfTheBorderOfItsTurnedFrameBehind)
{
    // Its text covers less than its turned frame, along which the selection's border runs.
    struct TextBox : TestElement
    {
        using TestElement::TestElement;
        // For the frame of 300 x 200 at (300, 250) the text covers 150 x 30 from (310, 260), well
        // inside the border. Repainting these bounds alone would leave parts of the border on the
        // screen.
        QRectF drawingBounds(bool rotated) const override
        {
            const QRectF text(bounds().topLeft() + QPointF(10, 10), QSizeF(bounds().width() / 2, 30));
            return rotated ? rotationTransform(*this).mapRect(text) : text;
        }
    };
    const auto edited = add<TextBox>({300, 250, 300, 200});
    edited->setRotation(30);
    edited->borderAlpha = 1;
    select({0});
    canvas.startTextEditing(edited);
    // Asserted first, so that a stale screen at the end can come only from the key press.
    ASSERT_TRUE(isScreenUpToDate());

    // The host fits the box to the text in a handler that runs after the canvas's.
    QObject::connect(&host.textView, &TextView::textChanged, [&] { edited->setBounds({300, 250, 300, 50}); });
    // The key changes the text and thereby shrinks the box from 200 to 50 in height, so the border
    // along the old frame has to be wiped.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
    EXPECT_TRUE(isScreenUpToDate());
}

TEST_F(TextEditingTest, OneElementAtATime)
{
    const auto first = add({0, 0, 100, 100});
    canvas.startTextEditing(first);
    // Starting again on the same element makes no call. Starting on another one ends the first
    // before the view is asked for again.
    canvas.startTextEditing(first);
    canvas.startTextEditing(add({200, 0, 100, 100}));
    EXPECT_EQ(host.calls, (QStringList{"textEditingView", "textEditingDidEnd", "textEditingView"}));
    EXPECT_TRUE(host.textView.isVisible());
}

TEST_F(TextEditingTest, DeclinedEditEndsAtOnce)
{
    // The host offers no view for editing, yet it still hears the end, so its two calls stay
    // paired.
    host.editsText = false;
    canvas.startTextEditing(add({0, 0, 100, 100}));
    EXPECT_EQ(host.calls, (QStringList{"textEditingView", "textEditingDidEnd"}));
    EXPECT_FALSE(canvas.textEditingElement() || canvas.fieldEditor());
}

TEST_F(ScaleEditingTest, SelectionFollowsTheStateAndEndsOnTheTarget)
{
    const auto target = openEditor();
    const EaselElementPtr editor = canvas.customScaleEditor();
    EXPECT_EQ(canvas.selectedElements(), EaselElementList{editor});
    // Each switch moves the selection between the editor and its target, and back.
    CanvasInternals::scaleEditing(canvas).switchState();
    EXPECT_EQ(canvas.selectedElements(), EaselElementList{target});
    EXPECT_TRUE(isScreenUpToDate());
    CanvasInternals::scaleEditing(canvas).switchState();
    EXPECT_EQ(canvas.selectedElements(), EaselElementList{editor});

    canvas.teardownCustomScaleEditor();
    EXPECT_EQ(host.selection, QList{0}) << "the target's index once the editor is out of the list";
    EXPECT_EQ(target->scaleEditor(), nullptr);
    EXPECT_TRUE(isScreenUpToDate());
    // A second teardown finds no editor and must not report another end.
    canvas.teardownCustomScaleEditor();
    EXPECT_EQ(host.calls.count("customScaleEditingDidEnd"), 1);
}

TEST_F(ScaleEditingTest, OpeningWipesTheHandlesOfTheOldSelection)
{
    const auto target = add<MediaElement>({50, 50, 100, 100});
    add({300, 300, 100, 100});
    select({0, 1});
    // The handles of both elements have to be painted first, or there would be nothing stale to
    // wipe.
    settle();
    CanvasInternals::scaleEditing(canvas).openFor(target);
    EXPECT_TRUE(isScreenUpToDate());
}

TEST_F(ScaleEditingTest, TargetThatCannotBeCroppedClosesOnSwitchingAndLeavesNoStaleIndex)
{
    struct FixedFrame : MediaElement
    {
        // Refusing changes to the target's bounds leaves no state to switch to, so switching
        // closes the editor.
        bool allowsEditingTargetBounds() const override { return false; }
    };
    openEditor<FixedFrame>();
    CanvasInternals::scaleEditing(canvas).switchState();
    EXPECT_EQ(canvas.customScaleEditor(), nullptr);
    EXPECT_TRUE(host.selection.isEmpty());

    openEditor<FixedFrame>();
    // With the selection already cleared, closing the editor must not select the target.
    select({});
    canvas.teardownCustomScaleEditor();
    EXPECT_TRUE(host.selection.isEmpty());
}

TEST_F(ScaleEditingTest, SelectionThatTheHostMakesOnClosingStands)
{
    struct SelectingHost : TestHost
    {
        void customScaleEditingDidEnd(const std::shared_ptr<QZCustomScaleEditorTarget> &target) override
        {
            TestHost::customScaleEditingDidEnd(target);
            // Runs during the closing. The canvas must not replace this empty selection with the
            // target afterwards.
            selection = {};
        }
    } selecting;
    const auto target = std::make_shared<MediaElement>();
    selecting.elements = {target};
    canvas.setDataSource(&selecting);
    canvas.setSelectionController(&selecting);
    CanvasInternals::scaleEditing(canvas).openFor(target);
    canvas.teardownCustomScaleEditor();
    EXPECT_TRUE(selecting.selection.isEmpty());
}

TEST_F(ScaleEditingTest, SecondEditorReplacesTheFirstSilently)
{
    const auto first = openEditor();
    const auto editor = std::make_shared<QZCustomScaleEditor>(add<MediaElement>({400, 50, 50, 50}));
    // The editor is made by hand here, so the test itself puts it into the host's list before
    // setting it up.
    host.elements.append(editor);
    canvas.setupScaleEditor(editor);
    EXPECT_EQ(canvas.selectedElements(), EaselElementList{editor});
    // The first target loses its editor although the host hears of no end.
    EXPECT_EQ(first->scaleEditor(), nullptr);
    EXPECT_FALSE(host.calls.contains("customScaleEditingDidEnd"));
}

} // namespace
} // namespace qz::test
