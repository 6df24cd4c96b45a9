/*
 * Connects a slide to the canvas that edits it, as the canvas's data source, delegate and
 * selection controller. The canvas works on m_canvasElements, a list made from the slide's
 * elements plus a scale editor while one is open, and the selection is a list of indexes into it.
 * Changes to the slide come back through followSlide, which rebuilds the list and finds the
 * selection again. Edits are named for the undo menu here, and stateChanged tells the actions to
 * update.
 */
#include <easel/canvas/EaselScrollView.h>
#include <easel/element/QZCustomScaleEditor.h>
#include <showcase/CanvasActions.h>
#include <showcase/CanvasHost.h>
#include <showcase/ElementStyles.h>
#include <showcase/RulerGuide.h>

namespace qz::showcase {
namespace {

// Gives null for a null pointer and for an element of another class, so a caller that may meet
// either has to test the result.
SlideElementPtr asSlideElement(const EaselElementPtr &element)
{
    return std::dynamic_pointer_cast<QZSlideElement>(element);
}

} // namespace

CanvasHost::CanvasHost(Slide &slide, EaselViewController &canvas)
    : m_slide(slide)
    , m_canvas(canvas)
    , m_textEditor(slide)
    , m_actions(new CanvasActions(*this))
{
    // Fills the list before the canvas gets its data source below, so that there is something to
    // show from the first request.
    listElements();
    canvas.setStandardUserDefaults(&m_settings);
    canvas.setSelectionController(this);
    canvas.setDelegate(this);
    canvas.setDataSource(this);
    setUnit(units().first());

    // Editing ends before the reset, while the elements being edited are still on the slide.
    connect(&slide, &Slide::aboutToReset, this, &CanvasHost::finishEditing);
    connect(&slide, &Slide::didReset, this, [this] { m_canvas.reloadCanvas(); });
    connect(&slide, &Slide::elementsChanged, this, &CanvasHost::followSlide);
    connect(&slide, &Slide::lockChanged, &canvas, &EaselViewController::elementNeedsLockDisplay);
    // The canvas repaints what it edits itself. This covers the host's edits, such as those from a menu.
    connect(&slide, &Slide::guidesChanged, this, &CanvasHost::repaintCanvas);
    connect(undoManager(), &UndoManager::didCloseGroup, this, &CanvasHost::repaintCanvas);
    connect(undoManager(), &UndoManager::didUndo, this, [this] {
        // The free path has become a shape again.
        if (const EaselElementPtr edited = m_canvas.editingElement(); edited && !edited->isEditable())
            m_canvas.setEditingElement(nullptr);
    });
    connect(&m_textEditor, &SlideTextEditor::escapePressed, &canvas, &EaselViewController::endTextEditing);
    // The canvas redraws the text it edits; only the size in the toolbar is the host's to bring up to date.
    connect(&m_textEditor, &TextView::textChanged, &canvas, &EaselViewController::updateToolbarSizeProperties);
}

CanvasHost::~CanvasHost()
{
    // Whoever listens may be half destroyed.
    blockSignals(true);
    // The canvas is not owned here and would otherwise go on asking this object for its elements.
    m_canvas.setDataSource(nullptr);
}

SlideElements CanvasHost::selection() const
{
    return slideElementsAmong(m_canvas.selectedElements());
}

void CanvasHost::select(const SlideElements &elements)
{
    // Closing the scale editor rebuilds the list and moves indexes, so it has to happen before the
    // indexes are worked out. With the editor at index 1, an element at index 3 moves to 2.
    m_canvas.teardownCustomScaleEditor();
    m_canvas.selectedIndexesWillChange();
    setSelectedIndexes(indexesOf({elements.begin(), elements.end()}));
    m_canvas.selectedIndexesDidChange();
}

void CanvasHost::finishEditing()
{
    // Ending the text comes first, so that the typing becomes a step before the undo group is
    // closed at the end. Whatever is edited next then starts a group of its own.
    m_canvas.endTextEditing();
    // Left to itself, a closing editor selects its target, whatever a secondary click has selected since.
    if (m_scaleEditor)
        select(selection());
    m_canvas.setEditingMode(EaselEditingMode::Selecting);
    undoManager()->closeEventGroup();
}

QList<CanvasHost::Unit> CanvasHost::units()
{
    // The number is the size of one unit on the slide: an inch is 72, so a centimeter is 72 /
    // 2.54, about 28.35. The constructor starts with the first entry.
    return {{tr("Pixels"), tr(" px"), 1}, {tr("Centimeters"), tr(" cm"), 72 / 2.54}, {tr("Inches"), tr(" in"), 72}};
}

void CanvasHost::setUnit(const Unit &unit)
{
    m_unit = unit;
    m_canvas.updateUnitScaling(EaselRulerInfo{unit.name, {2, 2.5, 2}, {0.5, 0.2}});
}

void CanvasHost::setGuidesVisible(bool visible)
{
    m_guidesVisible = visible;
    repaintCanvas();
}

void CanvasHost::setSafeAreaVisible(bool visible)
{
    using enum QZRulerGuidelineOrientation;
    // Emptying the list first keeps a second call from doubling the lines. On a slide 1000 wide
    // the vertical ones stand at 50 and 950. They are not among the slide's guides, so Delete All
    // Guidelines leaves them alone.
    m_safeArea.clear();
    if (visible) {
        for (const double share : {0.05, 0.95}) {
            m_safeArea << std::make_shared<RulerGuide>(vertical, share * Slide::size.width())
                       << std::make_shared<RulerGuide>(horizontal, share * Slide::size.height());
        }
    }
    repaintCanvas();
}

std::optional<QColor> CanvasHost::canvasBackgroundColor() const
{
    return colors::night;
}

QColor CanvasHost::rulerGuidelineColor() const
{
    return colors::teal;
}

QMenu *CanvasHost::contextMenuForElement(const EaselElementPtr &, std::optional<QPointF>)
{
    return m_actions->elementMenu();
}

QMenu *CanvasHost::contextMenuForGuidelines(const EaselRulerGuidelinePtr &horizontalGuideline,
                                            const EaselRulerGuidelinePtr &verticalGuideline)
{
    return m_actions->guideMenu({horizontalGuideline, verticalGuideline});
}

QMenu *CanvasHost::contextMenuForControlPoint(const EaselControlPoint &point)
{
    // A point that is not part of a path gets the menu of the whole element.
    return point.type() == EaselControlPointType::pathPoint ? m_actions->pointMenu(point) : m_actions->elementMenu();
}

QMenu *CanvasHost::penToolContextMenu()
{
    return m_actions->penMenu();
}

QMenu *CanvasHost::contextMenu(std::optional<QPointF>)
{
    return m_actions->slideMenu();
}

EaselElementPtr CanvasHost::createElement(QPointF at)
{
    if (m_canvas.isPenToolMode()) {
        // The canvas registers the undo, and expects the path at index 0.
        const SlideElementPtr path = makePath(at);
        m_slide.putInFront({path});
        return path;
    }
    // The shape starts as a 1 by 1 square at the given point. It is put on the slide before it is
    // selected, because select skips elements that are not in the list.
    const SlideElementPtr shape = makeShape(m_shapeType, {at, QSizeF(1, 1)});
    m_slide.putInFront({shape});
    nameEdit(tr("Add Shape"));
    select({shape});
    return shape;
}

void CanvasHost::addElement(const EaselElementPtr &element)
{
    m_slide.putInFront({asSlideElement(element)});
}

void CanvasHost::removeElement(const EaselElementPtr &element)
{
    // A pen path that is given up at its first point is nothing to bring back.
    const UndoDisabler disabler(m_canvas.isPenToolMode() ? undoManager() : nullptr);
    removeElements({element});
}

void CanvasHost::removeElements(const EaselElementList &elements)
{
    // An open scale editor among the elements counts as its target, so deleting the editor deletes
    // the element being scaled.
    m_slide.remove(slideElementsAmong(elements));
    nameEdit(tr("Delete"));
}

bool CanvasHost::shouldClosePath(const EaselElementPtr &, QZQuitPenToolEventType quitEvent)
{
    return quitEvent == QZQuitPenToolEventType::clickedFirstPathPoint;
}

void CanvasHost::penToolElementDidFinish(const EaselElementPtr &element)
{
    // The color comes with finishing the path and is not to be a step of its own. An open path
    // gets no fill.
    const UndoDisabler disabler(undoManager());
    if (const SlideElementPtr path = asSlideElement(element); path && path->isClosed())
        fillWithColor(*path, colors::blue);
}

TextView *CanvasHost::textEditingView(const EaselElementPtr &element)
{
    const SlideElementPtr edited = asSlideElement(element);
    // Null refuses the editing: locked elements and open paths take no text.
    if (!edited || edited->locked() || !edited->isClosed())
        return nullptr;
    m_textEditor.begin(edited);
    Q_EMIT stateChanged();
    return &m_textEditor;
}

void CanvasHost::textEditingDidEnd(const EaselElementPtr &)
{
    m_textEditor.end();
    Q_EMIT stateChanged();
}

std::shared_ptr<QZCustomScaleEditor>
CanvasHost::customScaleEditor(const std::shared_ptr<QZCustomScaleEditorTarget> &target)
{
    // The editor must be set before the list is rebuilt, as listElements puts it just in front of
    // its target. Elements A, B and C with B being scaled become A, editor, B, C.
    m_scaleEditor = std::make_shared<QZCustomScaleEditor>(target);
    listElements();
    return m_scaleEditor;
}

void CanvasHost::customScaleEditingDidEnd(const std::shared_ptr<QZCustomScaleEditorTarget> &)
{
    // Reset first, so that the rebuilt list leaves the editor out.
    m_scaleEditor.reset();
    listElements();
}

QList<int> CanvasHost::duplicateElements(const EaselElementList &elements)
{
    // The copies are made while the scale editor is still open, since an editor in the list can be
    // traced to its target only until the teardown. The indexes are looked up last, when the
    // copies are in the list.
    const SlideElements copies = copiesOf(slideElementsAmong(elements));
    m_canvas.teardownCustomScaleEditor();
    m_slide.putInFront(copies);
    nameEdit(tr("Duplicate"));
    return indexesOf({copies.begin(), copies.end()});
}

EaselRulerGuidelinePtr CanvasHost::createRulerGuideline(QZRulerGuidelineOrientation orientation, double location)
{
    const EaselRulerGuidelinePtr guide = std::make_shared<RulerGuide>(orientation, location);
    m_slide.setGuides(m_slide.guides() + EaselRulerGuidelineList{guide});
    return guide;
}

void CanvasHost::removeRulerGuideline(const EaselRulerGuidelinePtr &guideline)
{
    EaselRulerGuidelineList guides = m_slide.guides();
    // Takes nothing out if the guide is not in the list.
    guides.removeOne(guideline);
    m_slide.setGuides(guides);
    nameEdit(tr("Delete Guideline"));
}

void CanvasHost::editingModeDidChange()
{
    // Drawing starts with nothing selected.
    if (m_canvas.isPenToolMode() || m_canvas.editingMode() == EaselEditingMode::Shape)
        select({});
    Q_EMIT stateChanged();
}

void CanvasHost::setSelectedIndexes(const QList<int> &indexes)
{
    // Each change of the selection made in this code passes through here, so the signal that
    // updates the menus is not missed.
    m_selectedIndexes = indexes;
    Q_EMIT stateChanged();
}

void CanvasHost::followSlide()
{
    // Asks the slide and not the canvas's list, which still holds the old elements at this point.
    // Null counts as not having left.
    const auto hasLeft = [this](const EaselElementPtr &element) {
        return element && !m_slide.elements().contains(asSlideElement(element));
    };
    // The scale editor and the path editing are closed first if undo or a deletion has taken their
    // element away; otherwise the canvas would go on editing something no longer on the slide.
    if (m_scaleEditor && hasLeft(m_scaleEditor->editingTarget()))
        m_canvas.teardownCustomScaleEditor();
    if (m_canvas.isEditingPathMode() && hasLeft(m_canvas.editingElement()))
        m_canvas.setEditingElement(nullptr);

    m_canvas.selectedIndexesWillChange();
    listElements();
    m_canvas.selectedIndexesDidChange();
    m_canvas.updateScrollViewForElementBoundsChange();
    repaintCanvas();
}

/// The selection is kept as indexes, so it has to be found again in the new list.
void CanvasHost::listElements()
{
    // Read before the list is cleared, while the old indexes still lead to the right elements. If
    // B is selected in A, B and A is removed, its index goes from 1 to 0.
    const EaselElementList selected = m_canvas.selectedElements();
    m_canvasElements.clear();
    for (const SlideElementPtr &element : m_slide.elements()) {
        if (m_scaleEditor && m_scaleEditor->editingTarget() == element)
            m_canvasElements.append(m_scaleEditor);
        m_canvasElements.append(element);
    }
    setSelectedIndexes(indexesOf(selected));
}

QList<int> CanvasHost::indexesOf(const EaselElementList &elements) const
{
    QList<int> indexes;
    for (const EaselElementPtr &element : elements) {
        // An element that is no longer listed is skipped, which is how a deleted one drops out of
        // the selection.
        if (const qsizetype index = m_canvasElements.indexOf(element); index >= 0)
            indexes.append(int(index));
    }
    return indexes;
}

SlideElements CanvasHost::slideElementsAmong(const EaselElementList &elements) const
{
    const bool hasScaleEditor = m_scaleEditor && elements.contains(m_scaleEditor);
    // Filtering the slide's own list gives the result in slide order, whatever the order of the
    // argument. An element appears once even if both it and its scale editor were passed.
    SlideElements found = m_slide.elements();
    found.removeIf([&](const SlideElementPtr &element) {
        return !elements.contains(element) && !(hasScaleEditor && m_scaleEditor->editingTarget() == element);
    });
    return found;
}

/// The canvas also removes things as a step of its own undo, which has a name already.
void CanvasHost::nameEdit(const QString &name)
{
    if (!undoManager()->isUndoing() && !undoManager()->isRedoing())
        undoManager()->setActionName(name);
}

void CanvasHost::repaintCanvas()
{
    m_canvas.scrollView()->setDocumentNeedsDisplay();
    // An edit made by the host may have changed the size shown in the toolbar, so it is refreshed
    // with the drawing.
    m_canvas.updateToolbarSizeProperties();
}

} // namespace qz::showcase
