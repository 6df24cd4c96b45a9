/*
 * Creates the editing commands once as actions and puts them into the menu bar's menus and into
 * short-lived context menus. A command works on the host's selection, usually without its locked
 * elements, in a fixed order: finish what is being edited, change the slide, then name the undo
 * step. When the host's state or the undo history changes, updateActions brings texts and enabled
 * states up to date. Toggles read their state when their menu opens.
 */
#include <figura/effects/QZGraphicFeather.h>
#include <figura/effects/QZGraphicStroke.h>
#include <figura/fill/QZGraphicFill.h>
#include <figura/path/QZGraphicPath.h>
#include <showcase/CanvasActions.h>
#include <showcase/CanvasHost.h>
#include <showcase/ElementStyles.h>
#include <showcase/SlideClipboard.h>

#include <QActionGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

namespace qz::showcase {
namespace {

// Without a shift, a copy would lie exactly on top of its original.
constexpr QPointF duplicateOffset(30, 30);

/// A check item that reads its state whenever the menu opens.
QAction *addToggle(QMenu *menu, const QString &text, std::function<bool()> isOn, std::function<void(bool)> turn)
{
    // The slot receives the new state from triggered. Bringing the tick up to date with setChecked
    // emits toggled but not triggered, so opening the menu does not run turn.
    QAction *action = menu->addAction(text, menu, std::move(turn));
    action->setCheckable(true);
    QObject::connect(menu, &QMenu::aboutToShow, action, [action, isOn] { action->setChecked(isOn()); });
    return action;
}

} // namespace

CanvasActions::CanvasActions(CanvasHost &host)
    : QObject(&host)
    , m_host(host)
{
    // Typing becomes an undo step only when it ends.
    m_undo = makeAction(tr("Undo"), QKeySequence::Undo, [&host] {
        host.canvas().endTextEditing();
        host.undoManager()->undo();
    });
    m_redo = makeAction(tr("Redo"), tr("Ctrl+Shift+Z"), [&host] {
        host.canvas().endTextEditing();
        host.undoManager()->redo();
    });
    // Copying and removing use the same unlocked elements, so a locked one is neither put on the
    // clipboard nor taken off the slide.
    m_cut = makeAction(tr("Cu&t"), QKeySequence::Cut, [this] {
        copyToClipboard(unlockedSelection());
        removeSelection(tr("Cut"));
    });
    m_copy = makeAction(tr("&Copy"), QKeySequence::Copy, [&host] { copyToClipboard(host.selection()); });
    m_paste = makeAction(tr("&Paste"), QKeySequence::Paste, [this] { insert(tr("Paste"), elementsFromClipboard()); });
    m_duplicate = makeAction(tr("D&uplicate"), tr("Ctrl+D"), [this] { duplicate(); });
    // The key is left to the canvas, which also deletes points with it.
    m_delete = makeAction(tr("&Delete"), {}, [this] { removeSelection(tr("Delete")); });
    m_selectAll = makeAction(tr("Select &All"), QKeySequence::SelectAll, [&host] {
        host.finishEditing();
        host.select(host.slide().elements());
    });
    m_bringToFront = makeAction(tr("Bring to &Front"), tr("Ctrl+Shift+F"), [this] {
        m_host.slide().putInFront(unlockedSelection());
        setActionName(tr("Bring to Front"));
    });
    m_sendToBack = makeAction(tr("Send to &Back"), tr("Ctrl+Shift+B"), [this] {
        m_host.slide().putAtBack(unlockedSelection());
        setActionName(tr("Send to Back"));
    });
    m_lock = makeAction(tr("&Lock"), tr("Ctrl+L"), [this] { toggleLock(); });
    m_editPoints = makeAction(tr("Edit &Points"), tr("Ctrl+E"), [this] { editPoints(); });

    // Nothing here sets the first enabled states, apart from Paste. They come with the first
    // stateChanged, which the CanvasHost constructor emits through listElements after it has
    // created this object.
    connect(&host, &CanvasHost::stateChanged, this, &CanvasActions::updateActions);
    connect(host.undoManager(), &UndoManager::changed, this, &CanvasActions::updateActions);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            [this] { m_paste->setEnabled(clipboardHasElements()); });
    // The signal reports later changes only, so what the clipboard holds at the start is asked for
    // here.
    m_paste->setEnabled(clipboardHasElements());
}

void CanvasActions::fillEditMenu(QMenu *menu) const
{
    // These are the same action objects that the context menus use, so a new text or enabled state
    // shows in both places.
    menu->addActions({m_undo, m_redo});
    menu->addSeparator();
    menu->addActions({m_cut, m_copy, m_paste, m_duplicate, m_delete});
    menu->addSeparator();
    menu->addAction(m_selectAll);
}

void CanvasActions::fillElementMenu(QMenu *menu)
{
    addFillMenu(menu);
    addEffect(
        menu, tr("Stroke"), [](const QZSlideElement &element) { return element.stroke()->enabled(); },
        [](QZSlideElement &element, bool on) { element.stroke()->setEnabled(on); });
    addEffect(
        menu, tr("Shadow"), [](const QZSlideElement &element) { return element.shadow()->enabled(); },
        [](QZSlideElement &element, bool on) { element.shadow()->setEnabled(on); });
    // A feather has no separate switch, so its type serves as one: none is off. Switching it off
    // and on again gives inside, whatever the type was before.
    addEffect(
        menu, tr("Feather"),
        [](const QZSlideElement &element) { return element.feather()->type() != QZGraphicFeatherType::none; },
        [](QZSlideElement &element, bool on) {
            element.feather()->setType(on ? QZGraphicFeatherType::inside : QZGraphicFeatherType::none);
        });
    menu->addSeparator();
    menu->addActions({m_bringToFront, m_sendToBack});
    menu->addSeparator();
    menu->addActions({m_editPoints, m_lock});
}

void CanvasActions::fillViewMenu(QMenu *menu)
{
    EaselViewController &canvas = m_host.canvas();
    // The two factors used below are reciprocals, so one step in and one step out cancel: 2
    // becomes 2.5 and then 2 again.
    const auto zoomBy = [&canvas](double factor) {
        canvas.setMagnificationFactor(canvas.magnificationFactor() * factor);
    };
    // Many keyboards have the plus sign only with Shift.
    menu->addAction(tr("Zoom &In"), this, [zoomBy] { zoomBy(1.25); })->setShortcuts({tr("Ctrl++"), tr("Ctrl+=")});
    menu->addAction(tr("Zoom &Out"), QKeySequence::ZoomOut, this, [zoomBy] { zoomBy(0.8); });
    menu->addAction(tr("&Actual Size"), tr("Ctrl+1"), this, [&canvas] { canvas.setMagnificationFactor(1); });
    menu->addAction(tr("Zoom to &Fit"), tr("Ctrl+0"), this, [&canvas] { canvas.setUserZoomToFit(true); });
    menu->addSeparator();
    // The new state is ignored because the canvas is told to flip, not to show or hide. This
    // agrees with the tick because the tick was read from the canvas when the menu opened.
    addToggle(
        menu, tr("&Rulers"), [&canvas] { return canvas.rulersAreVisible(); },
        [&canvas](bool) { canvas.toggleRulers(); });
    addToggle(
        menu, tr("&Grid"), [&canvas] { return canvas.isGridShowing(); },
        [&canvas](bool on) { canvas.setIsGridShowing(on); });
    addToggle(
        menu, tr("G&uidelines"), [this] { return m_host.rulerGuidelinesVisible(); },
        [this](bool on) { m_host.setGuidesVisible(on); });
    // There is no flag for this one: an empty list of fixed guidelines means off.
    addToggle(
        menu, tr("&Safe Area"), [this] { return !m_host.fixedRulerGuidelines().isEmpty(); },
        [this](bool on) { m_host.setSafeAreaVisible(on); });

    QMenu *units = menu->addMenu(tr("U&nit"));
    auto *group = new QActionGroup(units);
    // The lambdas copy the unit, since the list that units() returns is gone after the loop. The
    // label identifies the current unit, so labels must differ from one another.
    for (const CanvasHost::Unit &unit : CanvasHost::units()) {
        group->addAction(addToggle(
            units, unit.name, [this, unit] { return m_host.unitLabel() == unit.label; },
            [this, unit](bool) { m_host.setUnit(unit); }));
    }
}

void CanvasActions::addText()
{
    // A quarter of the width is left free on both sides: on a slide 1000 wide, the text starts at
    // 250 and is 500 wide.
    const QRectF bounds(Slide::size.width() / 4, Slide::size.height() / 2, Slide::size.width() / 2, 0);
    const SlideElementPtr text =
        makeText(bounds, tr("Text"), textStyle(64, QFont::Normal, colors::cream, Qt::AlignHCenter));
    // This has to come before the typing starts, because insert calls finishEditing, which would
    // end the typing at once.
    insert(tr("Add Text"), {text});
    m_host.canvas().startTextEditing(text);
}

QMenu *CanvasActions::elementMenu()
{
    // The shared actions belong to this object and outlive the menu. The fill and effect items are
    // made for this one menu and go with it.
    QMenu *menu = makeContextMenu();
    menu->addActions({m_cut, m_copy, m_duplicate, m_delete});
    menu->addSeparator();
    fillElementMenu(menu);
    return menu;
}

QMenu *CanvasActions::guideMenu(const EaselRulerGuidelineList &guides)
{
    QMenu *menu = makeContextMenu();
    // The list is captured by value because the item runs after this method has returned.
    menu->addAction(tr("Delete Guideline"), this, [this, guides] {
        for (const EaselRulerGuidelinePtr &guide : guides)
            m_host.removeRulerGuideline(guide);
    });
    menu->addAction(tr("Delete All Guidelines"), this, [this] {
        m_host.slide().setGuides({});
        setActionName(tr("Delete All Guidelines"));
    });
    return menu;
}

QMenu *CanvasActions::pointMenu(const EaselControlPoint &point)
{
    QMenu *menu = makeContextMenu();
    // The point is captured by value, and its element is asked for at the click, when there may be
    // none.
    menu->addAction(tr("Switch Corner and Curve"), this, [point] {
        if (EaselElement *element = point.element())
            element->togglePathPoint(point.uuid());
    });
    // The canvas deletes whichever points are selected, so this point is made the whole selection
    // first. Otherwise the points selected before would go in its place.
    menu->addAction(tr("Delete Point"), this, [this, point] {
        m_host.canvas().setSelectedControlPoints({point});
        m_host.canvas().handleDeleteKey();
    });
    return menu;
}

QMenu *CanvasActions::penMenu()
{
    QMenu *menu = makeContextMenu();
    // The argument says whether to close the path. Closing needs a path that has been started, so
    // that item is disabled while the canvas has no element being edited.
    menu->addAction(tr("Finish Path"), this, [this] { m_host.canvas().quitPenTool(false); });
    menu->addAction(tr("Close Path"), this, [this] { m_host.canvas().quitPenTool(true); })
        ->setEnabled(m_host.canvas().editingElement() != nullptr);
    return menu;
}

QMenu *CanvasActions::slideMenu()
{
    QMenu *menu = makeContextMenu();
    menu->addActions({m_paste, m_selectAll});
    menu->addSeparator();
    // The toggles listen to the submenu they are added to, so their ticks are read when the
    // submenu opens, not when the context menu does.
    fillViewMenu(menu->addMenu(tr("&View")));
    return menu;
}

QAction *CanvasActions::makeAction(const QString &text, const QKeySequence &shortcut, std::function<void()> run)
{
    // As a child of this object the action is deleted with it, so no menu has to own it.
    auto *action = new QAction(text, this);
    action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, std::move(run));
    return action;
}

QMenu *CanvasActions::makeContextMenu() const
{
    // The canvas as parent also deletes a menu that is never shown and so never closes.
    auto *menu = new QMenu(&m_host.canvas());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    return menu;
}

void CanvasActions::addFillMenu(QMenu *menu)
{
    const std::pair<QString, Edit> fills[] = {
        {tr("None"), [](QZSlideElement &element) { element.fill()->setType(QZGraphicFillType::none); }},
        {tr("Color"), [](QZSlideElement &element) { fillWithColor(element, colors::blue); }},
        {tr("Gradient"), [](QZSlideElement &element) { fillWithGradient(element, colors::coral, colors::violet); }},
        {tr("Picture"), [](QZSlideElement &element) { fillWithMedia(element, SampleMedia::picture); }},
        {tr("Video"), [](QZSlideElement &element) { fillWithMedia(element, SampleMedia::video); }},
    };
    QMenu *submenu = menu->addMenu(tr("Fill"));
    // The edit is copied into the lambda because the array is a local and is gone by the time of a
    // click.
    for (const auto &[name, fill] : fills)
        submenu->addAction(name, this, [this, fill = fill] { editSelection(tr("Fill"), fill); });
    // Delete is enabled when at least one selected element is unlocked, which is also what
    // editSelection needs to have something to change. Reusing its state keeps the two in step.
    connect(menu, &QMenu::aboutToShow, submenu, [this, submenu] { submenu->setEnabled(m_delete->isEnabled()); });
}

void CanvasActions::addEffect(QMenu *menu, const QString &name, std::function<bool(const QZSlideElement &)> isOn,
                              std::function<void(QZSlideElement &, bool)> turn)
{
    // The tick shows the state of the first selected element, and a click gives the opposite state
    // to the unlocked part of the selection. With the shadow off on the first of three unlocked
    // elements and on for the others, the item is unticked and a click turns it on for all three.
    QAction *action = addToggle(
        menu, name,
        [this, isOn] {
            const SlideElements selection = m_host.selection();
            return !selection.isEmpty() && isOn(*selection.first());
        },
        [this, name, turn](bool on) { editSelection(name, [&](QZSlideElement &element) { turn(element, on); }); });
    connect(menu, &QMenu::aboutToShow, action, [this, action] { action->setEnabled(m_delete->isEnabled()); });
}

void CanvasActions::updateActions()
{
    const UndoManager &history = *m_host.undoManager();
    const auto title = [](const QString &verb, const QString &name) {
        return name.isEmpty() ? verb : verb + ' ' + name;
    };
    // An undo step named Paste gives "Undo Paste"; without a name the verb stands alone.
    m_undo->setText(title(tr("Undo"), history.undoActionName()));
    // Typing is not yet a step in the history, so canUndo may be false. The action ends the typing
    // first and then has something to undo.
    m_undo->setEnabled(history.canUndo() || m_host.canvas().textEditingElement());
    m_redo->setText(title(tr("Redo"), history.redoActionName()));
    m_redo->setEnabled(history.canRedo());

    // With three elements selected and one of them locked, the counts are 3 and 2: Copy and Delete
    // are enabled, Edit Points is not, and the lock item reads Lock. It reads Unlock when the
    // whole selection is locked, the same test that toggleLock makes.
    const qsizetype selected = m_host.selection().size();
    const qsizetype unlocked = unlockedSelection().size();
    for (QAction *action : {m_copy, m_duplicate, m_lock})
        action->setEnabled(selected > 0);
    for (QAction *action : {m_cut, m_delete, m_bringToFront, m_sendToBack})
        action->setEnabled(unlocked > 0);
    m_editPoints->setEnabled(selected == 1 && unlocked == 1);
    m_lock->setText(selected > 0 && unlocked == 0 ? tr("Un&lock") : tr("&Lock"));
}

SlideElements CanvasActions::unlockedSelection() const
{
    SlideElements elements = m_host.selection();
    // This changes a list of its own, not the selection, and is worked out afresh at every call.
    elements.removeIf([](const SlideElementPtr &element) { return element->locked(); });
    return elements;
}

void CanvasActions::editSelection(const QString &name, const Edit &edit)
{
    // Finishing first closes the undo group that is open, so typing or an earlier change does not
    // end up in the step named below.
    m_host.finishEditing();
    for (const SlideElementPtr &element : unlockedSelection())
        edit(*element);
    setActionName(name);
}

void CanvasActions::removeSelection(const QString &name)
{
    m_host.finishEditing();
    m_host.slide().remove(unlockedSelection());
    setActionName(name);
}

void CanvasActions::insert(const QString &name, const SlideElements &elements)
{
    // An empty list, as from a clipboard without elements, must not end the current editing or
    // name a step.
    if (elements.isEmpty())
        return;
    m_host.finishEditing();
    // The host finds the elements to select by their place in its list and skips those it does not
    // find, so they must be on the slide before select is called.
    m_host.slide().putInFront(elements);
    m_host.select(elements);
    setActionName(name);
}

void CanvasActions::duplicate()
{
    // Takes locked elements too, as the originals stay unchanged. The copies are moved before they
    // are on the slide: bounds at (100, 50) become bounds at (130, 80).
    const SlideElements copies = copiesOf(m_host.selection());
    for (const SlideElementPtr &copy : copies)
        copy->setBounds(copy->bounds().translated(duplicateOffset));
    insert(tr("Duplicate"), copies);
}

void CanvasActions::toggleLock()
{
    m_host.finishEditing();
    // One unlocked element is enough to lock the whole selection; only a fully locked one is
    // unlocked. The choice is made before the loop, which changes the very state it depends on.
    const bool lock = !unlockedSelection().isEmpty();
    for (const SlideElementPtr &element : m_host.selection())
        m_host.slide().setLocked(element, lock);
    setActionName(lock ? tr("Lock") : tr("Unlock"));
}

void CanvasActions::editPoints()
{
    // The shape becomes a free path before its points are edited. The order also matters because
    // editSelection calls finishEditing, which puts the canvas back into selecting mode.
    editSelection(tr("Make Free Path"),
                  [](QZSlideElement &element) { element.path()->setShapeType(QZShapeType::custom); });
    // value(0) gives null for an empty selection, where first() would require an element.
    m_host.canvas().setEditingElement(m_host.selection().value(0));
}

void CanvasActions::setActionName(const QString &name)
{
    m_host.undoManager()->setActionName(name);
}

} // namespace qz::showcase
