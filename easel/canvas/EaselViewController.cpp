/*
 * Runs the canvas: it creates the scroll view, the document view, the toolbar and the helpers for
 * text, scale, parameters, guides and mouse work, and carries requests between them and the host.
 * Elements, guidelines and the undo manager come from the data source and the selection from the
 * selection controller; either may be null, and the getters then give empty results. Display
 * options are kept in m_options and copied to the host's store when there is one. The area marked
 * for repainting depends on whether an element is selected or edited at that moment, so a change
 * of selection is marked both before and after it.
 */
#include <easel/canvas/CanvasInternals.h>
#include <easel/canvas/CanvasParameterEditing.h>
#include <easel/canvas/CanvasScaleEditing.h>
#include <easel/canvas/CanvasTextEditing.h>
#include <easel/canvas/EaselDocumentView.h>
#include <easel/canvas/EaselRulerView.h>
#include <easel/canvas/EaselScrollView.h>
#include <easel/canvas/EaselUserDefaults.h>
#include <easel/canvas/EaselViewController.h>
#include <easel/canvas/SelectionGeometry.h>
#include <easel/canvas/UnitRatio.h>
#include <easel/chrome/EaselPenToolViewController.h>
#include <easel/chrome/EaselToolbarViewController.h>
#include <easel/chrome/EaselZoomControl.h>
#include <easel/chrome/QZEditorGridSettingsViewController.h>
#include <easel/element/EaselColor.h>
#include <easel/element/QZCustomScaleEditor.h>
#include <easel/guides/CanvasGuides.h>
#include <easel/interaction/CanvasFeedback.h>
#include <easel/interaction/CanvasInteraction.h>
#include <outside/sundry/Collections.h>
#include <outside/sundry/Geometry.h>
#include <platform/Rect.h>
#include <platform/UndoManager.h>
#include <platform/controls/Controls.h>

#include <QGridLayout>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QSettings>

namespace qz {
namespace {

namespace Key = EaselUserDefaults;

/// Beyond this many, rectangles are marked as one: keeping a region of them all costs more than it saves.
constexpr int maxSeparateDirtyRects = 16;

// Only ever counts up, so the scroll view of a later controller does not repeat the object name of
// an earlier one, even after that one is gone.
qint64 instanceCount = 0;

// Starts from no rectangle rather than an empty one, which would pull the origin into the union.
// An empty list gives a null rectangle.
template<typename RectOf>
QRectF unionOver(const EaselElementList &elements, RectOf rectOf)
{
    std::optional<QRectF> total;
    for (const EaselElementPtr &element : elements)
        unite(total, rectOf(*element));
    return total.value_or(QRectF());
}

// Grows the rectangle to whole canvas points, so that from (1.2, 2.7) to (4.1, 5) becomes from (1,
// 2) to (5, 5). Nothing at a fractional edge is left out of a repaint.
QRectF roundedOutward(const QRectF &rect)
{
    return {QPointF(std::floor(rect.left()), std::floor(rect.top())),
            QPointF(std::ceil(rect.right()), std::ceil(rect.bottom()))};
}

QSet<QUuid> uuidsOf(const EaselElementList &elements)
{
    QSet<QUuid> uuids;
    for (const EaselElementPtr &element : elements)
        uuids.insert(element->uuid());
    return uuids;
}

} // namespace

EaselViewController::EaselViewController(QWidget *parent)
    : Controller(parent)
    , m_canvasView(new EaselDocumentView(*this))
    , m_scrollView(new EaselScrollView(*this, m_canvasView))
    , m_textEditing(std::make_unique<CanvasTextEditing>(*this))
    , m_scaleEditing(std::make_unique<CanvasScaleEditing>(*this))
    , m_parameterEditing(std::make_unique<CanvasParameterEditing>(*this))
    , m_guides(std::make_unique<CanvasGuides>(*this))
    , m_feedback(std::make_unique<CanvasFeedback>(*this))
    , m_interaction(std::make_unique<CanvasInteraction>(*this))
{
    m_scrollView->setObjectName(QStringLiteral("Canvas Scroll View %1").arg(++instanceCount));
    // Not makeRulersVisible(), which would write to the application's settings merely because a
    // canvas was created.
    m_scrollView->setRulersVisible(m_options.rulersAreVisible);
    m_toolbar = new EaselToolbarViewController(*this);
    m_toolbar->syncButtonStates();
    setFocusProxy(m_canvasView);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_scrollView, 0, 0);
    // Shares the scroll view's grid cell, so the toolbar floats over the bottom of the canvas
    // instead of taking height from it.
    layout->addWidget(m_toolbar, 0, 0, Qt::AlignBottom);

    connect(m_scrollView, &EaselScrollView::magnificationChanged, this,
            &EaselViewController::magnificationFactorChanged);
    connect(m_scrollView, &EaselScrollView::viewTransformChanged, this, [this] {
        m_textEditing->followViewTransform();
        m_parameterEditing->followElement();
    });
    // Zooming to fit is a lasting mode, so the fit is worked out again for each new size.
    connect(m_scrollView, &EaselScrollView::resized, this, [this] {
        if (userZoomToFit())
            fitToSize();
        m_parameterEditing->followElement();
    });
    connect(m_scrollView, &EaselScrollView::didEndLiveMagnify, this, &EaselViewController::scrollViewDidEndLiveMagnify);
    connect(m_scrollView, &EaselScrollView::didEndLiveScroll, this, &EaselViewController::scrollViewDidEndLiveScroll);
    // The combined switch is derived from these five, so a change of one of them announces it as
    // well.
    for (const auto guideSwitchChanged :
         {&EaselViewController::alwaysShowFixedGuidelinesChanged, &EaselViewController::showRelativeSpacingChanged,
          &EaselViewController::showRelativeSizingChanged, &EaselViewController::showObjectCenterGuidesChanged,
          &EaselViewController::showObjectEdgeGuidesChanged})
        connect(this, guideSwitchChanged, this, &EaselViewController::anyGuideEnabledChanged);
}

EaselViewController::~EaselViewController()
{
    // The views refer to this controller, so they must not outlast it as ordinary children would.
    m_interaction->shutDown();
    // Taking the views down can still set off their signals, whose handlers use the editing
    // helpers that are reset below.
    m_scrollView->disconnect(this);
    EaselViewController::teardownToolbarBindings();
    // The preview view is the host's. Qt deletes children together with their parent, so it is
    // taken out of this widget first.
    EaselViewController::setLivePreviewView(nullptr);
    m_parameterEditing.reset();
    m_textEditing.reset();
    delete m_toolbar;
    delete m_scrollView;
}

void EaselViewController::viewDidLoad()
{
    Controller::viewDidLoad();
    m_scrollView->makeRulersVisible(rulersAreVisible());
    // The zoom is left alone here because viewWillAppear() restores it.
    reloadCanvas(false);
    updateAppearanceColors();
    setupToolbarBindings();
}

void EaselViewController::viewWillAppear()
{
    Controller::viewWillAppear();
    // Ends the scrollers above the toolbar, which covers the bottom of the scroll view.
    m_scrollView->setScrollerInsets({0, 0, 0, m_toolbar->sizeHint().height()});
    restoreZoom();
    // Comes after the zoom, since a change of magnification can shift what is visible. While
    // zooming to fit, the fit decides the position and the remembered location is not used.
    if (!userZoomToFit())
        m_scrollView->scrollToPoint(lastUserScrollLocation());
}

// A preview counts as running while its completion is pending or its view is a child of this
// widget; without one the press goes to the base class. A left press off the toolbar is passed on
// to the canvas as a click, and any other press only ends the preview.
void EaselViewController::mousePressEvent(QMouseEvent *event)
{
    // A press that the live preview has no use for arrives here instead of on the canvas beneath it.
    if (!m_stopLivePreviewCompletion && !(m_livePreviewView && m_livePreviewView->parentWidget() == this))
        Controller::mousePressEvent(event);
    else if (event->button() == Qt::LeftButton && !m_toolbar->geometry().contains(event->pos()))
        m_interaction->clickThrough(*event);
    else
        hideLivePreview();
}

// The host

EaselViewDataSource *EaselViewController::dataSource() const
{
    return m_dataSource;
}

void EaselViewController::setDataSource(EaselViewDataSource *dataSource)
{
    // What is being edited belongs to the old source, which has to hear how it ended.
    m_interaction->interruptGesture();
    endTextEditing();
    teardownCustomScaleEditor();
    hideParameterPopover();

    m_dataSource = dataSource;
    reloadCanvas(false);
    if (this->dataSource()) {
        // The limits are relative to actual size: if that is a magnification of 2, they run from
        // 0.002 to 128. Without a source the former limits stay.
        m_scrollView->setMagnificationLimits(EaselScrollView::defaultMinMagnification * actualSizeMagnification(),
                                             EaselScrollView::defaultMaxMagnification * actualSizeMagnification());
    }
    m_toolbar->zoomControl()->reloadZoomControls();
}

EaselViewDelegate *EaselViewController::delegate() const
{
    return m_delegate;
}

void EaselViewController::setDelegate(EaselViewDelegate *delegate)
{
    m_delegate = delegate;
}

EaselViewSelectionController *EaselViewController::selectionController() const
{
    return m_selectionController;
}

void EaselViewController::setSelectionController(EaselViewSelectionController *selectionController)
{
    m_selectionController = selectionController;
}

QSettings *EaselViewController::standardUserDefaults() const
{
    return m_store;
}

void EaselViewController::setStandardUserDefaults(QSettings *store)
{
    // Set before loading, because the setters that load() calls write to this store and would
    // otherwise alter the previous one. With null the current options stay and are no longer
    // saved.
    m_store = store;
    if (QSettings *attached = standardUserDefaults())
        EaselUserDefaults::load(*attached, *this);
}

// Zero, negative, infinite and NaN answers count as 1, because the result multiplies the zoom
// limits and serves as a magnification itself.
double EaselViewController::actualSizeMagnification() const
{
    const EaselViewDataSource *source = dataSource();
    const double actualSize = source ? source->actualSizeMagnification() : 1.0;
    return actualSize > 0 && std::isfinite(actualSize) ? actualSize : 1.0;
}

EaselElementList EaselViewController::canvasElements() const
{
    const EaselViewDataSource *source = dataSource();
    return source ? source->canvasElements() : EaselElementList();
}

UndoManager *EaselViewController::undoManager() const
{
    const EaselViewDataSource *source = dataSource();
    return source ? source->undoManager() : nullptr;
}

std::optional<QPainterPath> EaselViewController::overlayClippingPath() const
{
    const EaselViewDataSource *source = dataSource();
    return source ? source->overlayClippingPath() : std::nullopt;
}

std::optional<QColor> EaselViewController::overlayColor() const
{
    const EaselViewDataSource *source = dataSource();
    return source ? source->overlayColor() : std::nullopt;
}

// Brings the views in line with the source after its contents changed as a whole. Editing of text
// and scale ends and the selection is emptied. Without a source the document keeps its former
// size, while the content area shrinks to nothing.
void EaselViewController::reloadCanvas(bool restoringZoom)
{
    if (const EaselViewDataSource *source = dataSource())
        m_scrollView->setDocumentSize(source->canvasSize());
    updateScrollViewForElementBoundsChange();
    followUndoManager();

    endTextEditing();
    teardownCustomScaleEditor();
    // Path editing survives a reload as long as the same element is still on the canvas.
    if (const EaselElementPtr edited = editingElement(); edited && !canvasElements().contains(edited))
        setEditingElement(nullptr);
    // Last, because closing the scale editor selects its target.
    if (EaselViewSelectionController *selection = selectionController())
        selection->removeAllSelectionIndexes();
    hideParameterPopover();

    if (restoringZoom)
        restoreZoom();
    m_toolbar->syncButtonStates();
}

// The undo manager belongs to the data source, which may exchange it without notice, so it is
// asked for again on reloads and selection changes. Calls that find the same manager return at
// once and do not connect twice.
void EaselViewController::followUndoManager()
{
    // A host may get here from its own handler of an undo, and a connection made then would miss that undo.
    UndoManager *manager = undoManager();
    if (manager == m_followedUndoManager)
        return;
    m_followedUndoManager = manager;
    // The list holds the connections to one manager, so it is emptied before those to the next are
    // added.
    m_undoObservations.clear();
    if (!manager)
        return;
    // A drag or nudge under way ends as if cut short, so that what it did is a step of its own that the undo takes
    // back, rather than one that registers afterwards and throws the redo away. The pen's group for one point ends
    // with it too.
    m_undoObservations.emplace_back(
        connect(manager, &UndoManager::aboutToPlay, this, [this] { m_interaction->interruptGesture(); }));
    // An undo step may change any element without a word to the canvas.
    for (const auto signal : {&UndoManager::didUndo, &UndoManager::didRedo}) {
        // Whatever depends on the elements is therefore refreshed as a whole: the picture, the
        // content area, the sizes in the toolbar, the pen's hint and the place of the parameter
        // popover.
        m_undoObservations.emplace_back(connect(manager, signal, this, [this] {
            m_canvasView->update();
            updateScrollViewForElementBoundsChange();
            updateToolbarSizeProperties();
            m_interaction->penTool().updateHint();
            m_parameterEditing->followElement();
        }));
    }
}

// Views

QWidget *EaselViewController::positioningView() const
{
    return m_canvasView;
}

bool EaselViewController::isCanvasViewFirstResponderOf(const QWidget *window) const
{
    // focusWidget() names the window's focus child even while the window is inactive, so this does
    // not tell whether keys arrive right now. A null window fails the first comparison and is not
    // dereferenced.
    return window == m_canvasView->window() && window->focusWidget() == m_canvasView;
}

QRectF EaselViewController::documentFrameRelativeToScrollView() const
{
    // documentToView() gives viewport coordinates, and adding the viewport's position turns them
    // into the scroll view's. With the viewport at (20, 20), a document corner at (5, 5) in it
    // comes out at (25, 25).
    return m_scrollView->documentToView().mapRect(m_scrollView->documentRect()).translated(m_canvasView->pos());
}

QList<QWidget *> EaselViewController::additionalToolbarItems() const
{
    return m_toolbar->additionalItems();
}

void EaselViewController::setAdditionalToolbarItems(const QList<QWidget *> &items)
{
    m_toolbar->setAdditionalItems(items);
}

void EaselViewController::dismissCanvasToolbarPopovers()
{
    m_toolbar->closeGridSettingsPopover();
    if (EaselViewDelegate *host = delegate())
        host->dismissPopovers();
}

void EaselViewController::setupToolbarBindings()
{
    m_toolbar->zoomControl()->bindTitle();
    m_toolbar->editorGridSettingsViewController()->bind();
}

void EaselViewController::teardownToolbarBindings()
{
    m_toolbar->zoomControl()->unbindTitle();
    m_toolbar->editorGridSettingsViewController()->unbind();
}

// A marquee being dragged takes precedence over the selection. With neither, the bounds are null
// and the toolbar gets 0 by 0.
void EaselViewController::updateToolbarSizeProperties()
{
    const std::optional<QRectF> marquee = marqueeSelectionBounds();
    const QRectF bounds = marquee ? *marquee : selectedBoundingRect();
    m_toolbar->setSelectionWidth(bounds.width());
    m_toolbar->setSelectionHeight(bounds.height());
}

void EaselViewController::setRulerEchoCursorLocation(std::optional<QPointF> globalPoint)
{
    setRulerEchoViewLocation(globalPoint ? std::optional(m_canvasView->mapFromGlobal(*globalPoint)) : std::nullopt);
}

// A missing point, or one outside the canvas view, leaves both coordinates empty, which clears the
// toolbar's position and the marks on the rulers. Otherwise they are given in document points.
void EaselViewController::setRulerEchoViewLocation(std::optional<QPointF> viewPoint)
{
    std::optional<double> x;
    std::optional<double> y;
    if (viewPoint && containsPoint(m_canvasView->rect(), *viewPoint)) {
        // The canvas view is the scroll view's viewport, so the point is mapped from the screen once.
        const QPointF point = m_scrollView->mapToDocument(*viewPoint);
        x = point.x();
        y = point.y();
    }
    m_toolbar->setXPosition(x);
    m_toolbar->setYPosition(y);
    CanvasInternals::horizontalRulerView(*m_scrollView)->setEchoCursor(x);
    CanvasInternals::verticalRulerView(*m_scrollView)->setEchoCursor(y);
}

EaselPenToolViewController *EaselViewController::penToolHelperViewController()
{
    if (!m_penToolHelper)
        m_penToolHelper = new EaselPenToolViewController(this);
    return m_penToolHelper;
}

QWidget *EaselViewController::livePreviewView() const
{
    return m_livePreviewView;
}

// Takes a former view out of this widget but does not show the new one; showLivePreview() does
// that.
void EaselViewController::setLivePreviewView(QWidget *view)
{
    if (m_livePreviewView && m_livePreviewView->parentWidget() == this)
        detachWidget(m_livePreviewView);
    m_livePreviewView = view;
}

void EaselViewController::showLivePreview(std::function<void(QWidget *)> stopCompletion)
{
    QWidget *view = livePreviewView();
    if (!view)
        return;
    // Stored only once there is a view to show, so a call without one leaves no completion
    // pending, which mousePressEvent() would take for a running preview.
    m_stopLivePreviewCompletion = std::move(stopCompletion);
    // A view already in the layout is not added twice, so a repeated call just restacks and shows
    // it.
    if (layout()->indexOf(view) < 0)
        attachWidget(layout(), view, [&] { static_cast<QGridLayout *>(layout())->addWidget(view, 0, 0); });
    // The preview covers the canvas, while the toolbar stays above it and can still be used.
    view->stackUnder(m_toolbar);
    view->show();
}

void EaselViewController::hideLivePreview()
{
    QWidget *view = livePreviewView();
    if (view && view->parentWidget() == this)
        detachWidget(view);
    // The member is emptied before the call, so a completion that comes back here is not run
    // twice, and one that starts another preview does not lose the new completion.
    if (const auto completion = std::exchange(m_stopLivePreviewCompletion, {}))
        completion(view);
}

// Display options

void EaselViewController::persist(const char *key, const QVariant &value)
{
    // Without a store the option lasts only as long as this controller.
    if (QSettings *store = standardUserDefaults())
        store->setValue(key, value);
}

void EaselViewController::fixedGuidelinesNeedDisplay()
{
    const EaselViewDataSource *source = dataSource();
    if (!source)
        return;
    // The width is measured on the screen, so it is divided by the zoom: a width of 2 at
    // magnification 4 reaches 0.5 document points to either side. The strips cover only the
    // visible stretch of each guideline.
    const double reach = alignmentGuideWidth() / magnificationFactor();
    const QRectF view = visibleArea();
    for (const EaselRulerGuidelinePtr &guideline : source->fixedRulerGuidelines()) {
        const double start = guideline->location() - reach;
        m_scrollView->setDocumentNeedsDisplay(guideline->orientation() == QZRulerGuidelineOrientation::vertical
                                                  ? QRectF(start, view.top(), 2 * reach, view.height())
                                                  : QRectF(view.left(), start, view.width(), 2 * reach));
    }
}

void EaselViewController::setFixedGuidelineColor(const QColor &color)
{
    // The assignment is also the argument, so memory and store receive the same value in one step.
    // The other option setters work the same way.
    persist(Key::TemplateGuideColor, m_options.fixedGuidelineColor = color);
    fixedGuidelinesNeedDisplay();
    Q_EMIT fixedGuidelineColorChanged();
}

void EaselViewController::setDynamicGuidelineColor(const QColor &color)
{
    persist(Key::DynamicGuideColor, m_options.dynamicGuidelineColor = color);
    Q_EMIT dynamicGuidelineColorChanged();
}

void EaselViewController::setShowRelativeSpacing(bool show)
{
    persist(Key::DynamicGuideSpacingEnable, m_options.showRelativeSpacing = show);
    Q_EMIT showRelativeSpacingChanged();
}

void EaselViewController::setShowRelativeSizing(bool show)
{
    persist(Key::DynamicGuideSizingEnable, m_options.showRelativeSizing = show);
    Q_EMIT showRelativeSizingChanged();
}

void EaselViewController::setShowObjectCenterGuides(bool show)
{
    persist(Key::DynamicGuideCenterEnable, m_options.showObjectCenterGuides = show);
    Q_EMIT showObjectCenterGuidesChanged();
}

void EaselViewController::setShowObjectEdgeGuides(bool show)
{
    persist(Key::DynamicGuideEdgeEnable, m_options.showObjectEdgeGuides = show);
    Q_EMIT showObjectEdgeGuidesChanged();
}

void EaselViewController::setAlwaysShowFixedGuidelines(bool show)
{
    persist(Key::TemplateGuideShow, m_options.alwaysShowFixedGuidelines = show);
    fixedGuidelinesNeedDisplay();
    Q_EMIT alwaysShowFixedGuidelinesChanged();
}

// True as soon as one of the five is on, whereas setting it switches all five. Turning it on with
// only the edge guides active therefore enables the other four too.
bool EaselViewController::anyGuideEnabled() const
{
    return alwaysShowFixedGuidelines() || showRelativeSpacing() || showRelativeSizing() || showObjectCenterGuides()
           || showObjectEdgeGuides();
}

// Goes through the single setters, so each switch is saved under its own key and
// anyGuideEnabledChanged is emitted five times, before the last of them with the switches still
// partly changed.
void EaselViewController::setAnyGuideEnabled(bool enabled)
{
    setAlwaysShowFixedGuidelines(enabled);
    setShowRelativeSpacing(enabled);
    setShowRelativeSizing(enabled);
    setShowObjectCenterGuides(enabled);
    setShowObjectEdgeGuides(enabled);
}

double EaselViewController::alignmentGuideWidth() const
{
    return m_options.alignmentGuideWidth;
}

// Neither this width nor the snap distance is written to the store. The width alters guides that
// are already drawn, hence the repaint; the distance changes nothing on screen.
void EaselViewController::setAlignmentGuideWidth(double width)
{
    m_options.alignmentGuideWidth = width;
    m_canvasView->update();
}

double EaselViewController::alignmentGuideSnapDistance() const
{
    return m_options.alignmentGuideSnapDistance;
}

void EaselViewController::setAlignmentGuideSnapDistance(double distance)
{
    m_options.alignmentGuideSnapDistance = distance;
}

void EaselViewController::setIsGridShowing(bool showing)
{
    persist(Key::IsShowingGrid, m_options.isGridShowing = showing);
    m_canvasView->update();
    m_toolbar->syncButtonStates();
    Q_EMIT isGridShowingChanged();
}

void EaselViewController::setGridColor(const QColor &color)
{
    persist(Key::GridColor, m_options.gridColor = color);
    m_canvasView->refreshGrid();
    Q_EMIT gridColorChanged();
}

void EaselViewController::setMajorGridSpacing(double spacing)
{
    persist(Key::MajorGridSpacing, m_options.majorGridSpacing = spacing);
    m_canvasView->refreshGrid();
    Q_EMIT majorGridSpacingChanged();
}

void EaselViewController::setMinorGridDivisions(qint64 divisions)
{
    persist(Key::MinorGridDivsions, m_options.minorGridDivisions = divisions);
    m_canvasView->refreshGrid();
    Q_EMIT minorGridDivisionsChanged();
}

bool EaselViewController::rulersAreVisible() const
{
    return m_options.rulersAreVisible;
}

// The choice lands in two places: under the canvas's key in the host's store, and through
// makeRulersVisible() in the application's own settings.
void EaselViewController::setRulersAreVisible(bool visible)
{
    persist(Key::RulersAreVisible, m_options.rulersAreVisible = visible);
    m_toolbar->syncButtonStates();
    m_scrollView->makeRulersVisible(visible);
}

void EaselViewController::toggleRulers()
{
    setRulersAreVisible(!rulersAreVisible());
}

void EaselViewController::toggleRulersAction()
{
    toggleRulers();
}

QString EaselViewController::rulerTitle() const
{
    return CanvasInternals::rulerUnit(*m_scrollView).title;
}

// The unit is copied, changed and set as a whole, because setting it is what updates both rulers
// and the corner label. The abbreviation is handled likewise.
void EaselViewController::setRulerTitle(const QString &title)
{
    RulerUnit unit = CanvasInternals::rulerUnit(*m_scrollView);
    unit.title = title;
    CanvasInternals::setRulerUnit(*m_scrollView, unit);
}

QString EaselViewController::rulerAbbreviation() const
{
    return CanvasInternals::rulerUnit(*m_scrollView).abbreviation;
}

void EaselViewController::setRulerAbbreviation(const QString &abbreviation)
{
    RulerUnit unit = CanvasInternals::rulerUnit(*m_scrollView);
    unit.abbreviation = abbreviation;
    CanvasInternals::setRulerUnit(*m_scrollView, unit);
}

void EaselViewController::updateUnitScaling(const std::optional<EaselRulerInfo> &rulerInfo)
{
    const EaselViewDataSource *source = dataSource();
    const QString label = source ? source->unitLabel() : QStringLiteral(" pt");
    const double ratio = source ? usableUnitRatio(source->unitRatio()) : 1.0;
    m_toolbar->setUnitLabel(label);
    m_toolbar->setUnitRatio(ratio);

    // Starts from the default unit and not the current one, so without ruler info the title and
    // the step cycles fall back to those of pixels instead of staying from an earlier unit.
    RulerUnit unit = CanvasInternals::defaultRulerUnit();
    unit.conversionFactor = ratio;
    // An empty label reaches the toolbar as it is, but the rulers keep the default abbreviation.
    if (!label.isEmpty())
        unit.abbreviation = label;
    if (rulerInfo) {
        unit.title = rulerInfo->fullTitle;
        unit.stepUpCycle = rulerInfo->stepUpCycle;
        unit.stepDownCycle = rulerInfo->stepDownCycle;
    }
    CanvasInternals::setRulerUnit(*m_scrollView, unit);
}

bool EaselViewController::isDarkAppearance() const
{
    return m_isDarkAppearance;
}

void EaselViewController::setIsDarkAppearance(bool dark)
{
    m_isDarkAppearance = dark;
    updateAppearanceColors();
}

void EaselViewController::updateAppearanceColors()
{
    m_scrollView->setContentViewBackgroundColor(isDarkAppearance() ? EaselColor::Dark::background
                                                                   : EaselColor::Light::background);
}

// Zoom and scroll

double EaselViewController::magnificationFactor() const
{
    return m_scrollView->magnification();
}

void EaselViewController::setMagnificationFactor(double factor)
{
    // A zoom chosen by hand ends the fit; otherwise the next resize would replace it.
    setUserZoomToFit(false);
    setLastUserZoomMagnificationFactor(factor);
    const double before = magnificationFactor();
    m_scrollView->setMagnification(factor);
    // The scroll view's own signal is forwarded when the magnification changes. Setting 2 on a
    // canvas already at 2 changes nothing, so the signal is sent from here and callers hear of it
    // in that case too.
    if (magnificationFactor() == before)
        Q_EMIT magnificationFactorChanged();
}

double EaselViewController::lastUserZoomMagnificationFactor() const
{
    return m_options.lastUserZoomMagnificationFactor;
}

void EaselViewController::setLastUserZoomMagnificationFactor(double factor)
{
    m_options.lastUserZoomMagnificationFactor = factor;
    // Stored at float precision, which is also what load() reduces the value to, so it reads back
    // as it was written. The option in memory keeps the full double.
    persist(Key::LastUserZoomLevel, double(float(factor)));
    // The notice is part of an optional interface. A null delegate, or one without that interface,
    // gives null here and is passed over.
    if (auto *host = dynamic_cast<EaselViewContextualDelegate *>(delegate()))
        host->userZoomMagnificationFactorDidChange(factor);
}

bool EaselViewController::userZoomToFit() const
{
    return m_options.userZoomToFit;
}

// Turning the mode on fits at once, while turning it off leaves the current zoom as it stands.
void EaselViewController::setUserZoomToFit(bool fit)
{
    persist(Key::ZoomToFit, m_options.userZoomToFit = fit);
    if (fit)
        fitToSize();
    m_toolbar->syncButtonStates();
}

QPointF EaselViewController::lastUserScrollLocation() const
{
    return m_options.lastUserScrollLocation;
}

void EaselViewController::setLastUserScrollLocation(QPointF location)
{
    m_options.lastUserScrollLocation = location;
    persist(Key::LastUserScrollPointX, location.x());
    persist(Key::LastUserScrollPointY, location.y());
}

// A pinch changes the scroll view directly and bypasses setMagnificationFactor(), so the end of
// the fit and the remembered factor are taken care of here, once per gesture.
void EaselViewController::scrollViewDidEndLiveMagnify()
{
    setUserZoomToFit(false);
    setLastUserZoomMagnificationFactor(magnificationFactor());
}

void EaselViewController::scrollViewDidEndLiveScroll()
{
    setLastUserScrollLocation(m_scrollView->scrollOrigin());
}

// Works on the scroll view directly, so restoring neither ends the fit nor writes to the store.
void EaselViewController::restoreZoom()
{
    if (userZoomToFit()) {
        fitToSize();
        return;
    }
    // A damaged store reads as 0, which would shrink the canvas to a dot.
    const double remembered = lastUserZoomMagnificationFactor();
    // The comparison is also false for NaN, which then gives the actual size like 0 and negative
    // values.
    m_scrollView->setMagnification(remembered > 0 ? remembered : actualSizeMagnification());
    m_toolbar->zoomControl()->restoreLastCustomZoomLevel();
}

void EaselViewController::fitToSize()
{
    // With this option the fit is to the content area, which follows the drawing bounds of the
    // elements and may reach past the document. Otherwise the document's own size decides.
    if (autosizeBehavior() == QZScrollViewAutoSize::all)
        m_scrollView->zoomToFitContent(false);
    else
        m_scrollView->zoomToFitDocument();
}

// Returning false makes the scroll view hand the gesture to its base class.
bool EaselViewController::handleSmartMagnify(QNativeGestureEvent *)
{
    return false;
}

QRectF EaselViewController::visibleArea() const
{
    return m_scrollView->visibleRect();
}

QZScrollViewAutoSizeOptions EaselViewController::autosizeBehavior() const
{
    return m_scrollView->autosizeOptions();
}

void EaselViewController::setAutosizeBehavior(QZScrollViewAutoSizeOptions behavior)
{
    m_scrollView->setAutosizeOptions(behavior);
}

QMarginsF EaselViewController::documentEdgeInsets() const
{
    return m_scrollView->overlayInsets();
}

void EaselViewController::setDocumentEdgeInsets(const QMarginsF &insets)
{
    m_scrollView->setOverlayInsets(insets);
}

void EaselViewController::updateScrollViewForElementBoundsChange()
{
    // Many changes lead here without moving an edge, and those leave the scroll view alone. The
    // comparison is exact because QRectF's own == is fuzzy and could pass over a tiny change.
    if (const QRectF area = combinedElementDrawingBounds(); !exactlyEqual(area, m_scrollView->contentArea()))
        m_scrollView->setContentArea(area);
}

// Editing modes

void EaselViewController::setEditingMode(EaselEditingMode mode)
{
    using enum EaselEditingMode;

    // Starting the pen afresh would drop the path being drawn without finishing it.
    if (mode == Pen && m_editingMode == Pen)
        return;
    m_interaction->penTool().endPress();
    if (mode == Pen) {
        m_interaction->interruptGesture();
        // If a path was being edited, this call switches to Selecting on the way, and the host is
        // told of that step too.
        setEditingElement(nullptr);
        // Marked while still selected, so that the area of the grab handles is repainted as well.
        markForDisplay(selectedElements());
        if (EaselViewSelectionController *selection = selectionController())
            selection->removeAllSelectionIndexes();
    }
    // Read only now because the calls above may have changed the mode: going from EditingPath to
    // Pen, previous is Selecting. The new mode is in place before the calls below, which look at
    // it.
    const EaselEditingMode previous = std::exchange(m_editingMode, mode);
    if (mode == Pen || previous == Pen) {
        m_interaction->penTool().updateHint();
        penToolHelperViewController()->setVisible(mode == Pen);
        m_canvasView->update();
    }

    // EditingPath is left out because it goes on with the element, for instance when the pen hands
    // over its path. The mode is already set, so dropping the element does not lead back into this
    // method.
    if (mode != previous && (mode == Selecting || mode == Shape) && editingElement()) {
        if (previous == Pen)
            m_interaction->penTool().quit(QZQuitPenToolEventType::escapeKey);
        setEditingElement(nullptr);
    }
    // Told even when the mode stays the same, except for Pen on Pen, which returned above.
    if (EaselViewDelegate *host = delegate())
        host->editingModeDidChange();
}

// Passing false leaves only path editing and does nothing in the other modes, so
// setEditingElement(nullptr) can call it while Shape or Pen is active. setIsPenToolMode() follows
// the same rule for the pen.
void EaselViewController::setIsEditingPathMode(bool editingPath)
{
    if (editingPath)
        setEditingMode(EaselEditingMode::EditingPath);
    else if (isEditingPathMode())
        setEditingMode(EaselEditingMode::Selecting);
}

bool EaselViewController::isPenToolMode() const
{
    return m_editingMode == EaselEditingMode::Pen;
}

void EaselViewController::setIsPenToolMode(bool penTool)
{
    if (penTool)
        setEditingMode(EaselEditingMode::Pen);
    else if (m_editingMode == EaselEditingMode::Pen)
        setEditingMode(EaselEditingMode::Selecting);
}

bool EaselViewController::isDraggingPenTool() const
{
    return m_interaction->mouseDragOperation() == MouseDragOperation::penTool;
}

void EaselViewController::quitPenTool(bool withClosePath)
{
    m_interaction->penTool().quit(withClosePath);
}

EaselElementPtr EaselViewController::editingElement() const
{
    return m_editingElement;
}

void EaselViewController::setEditingElement(const EaselElementPtr &element)
{
    hideParameterPopover();
    // The handles of the whole selection come and go with an editing element.
    if (element || m_editingElement)
        m_canvasView->update();

    // Assigned before the mode changes, because setEditingMode() asks for the editing element.
    m_editingElement = element;
    // The selected points belong to the former element and would mean nothing on the new one.
    setSelectedControlPoints({});
    m_interaction->penTool().updateHint();
    // The mode follows the element: none ends path editing, and one starts it, unless the pen is
    // active and drawing that element itself.
    if (!m_editingElement)
        setIsEditingPathMode(false);
    else if (!isPenToolMode())
        setEditingMode(EaselEditingMode::EditingPath);
}

QList<EaselControlPoint> EaselViewController::selectedControlPoints() const
{
    return m_selectedControlPoints;
}

void EaselViewController::setSelectedControlPoints(const QList<EaselControlPoint> &points)
{
    // Marked once for the old points and once for the new, since the curve handles that show
    // depend on which points are selected.
    controlPointsNeedDisplay();
    m_selectedControlPoints = points;
    controlPointsNeedDisplay();
}

void EaselViewController::controlPointsNeedDisplay()
{
    // The points are snapshots, so the element is asked where they and their curve handles are now.
    QSet<EaselElement *> elements;
    for (const EaselControlPoint &point : std::as_const(m_selectedControlPoints))
        elements.insert(point.element());
    // A point may no longer have an element. The set also lets an element with several selected
    // points be measured once.
    elements.remove(nullptr);
    for (EaselElement *element : std::as_const(elements))
        m_scrollView->setDocumentNeedsDisplay(
            editedElementArea(*element, m_selectedControlPoints, magnificationFactor()));
}

EaselElementPtr EaselViewController::textEditingElement() const
{
    return m_textEditing->element();
}

TextView *EaselViewController::fieldEditor() const
{
    return m_textEditing->fieldEditor();
}

// Null ends the editing, which is how endTextEditing() works. The whole view is repainted because
// the grab handles are hidden while a field editor is open.
void EaselViewController::startTextEditing(const EaselElementPtr &element)
{
    m_canvasView->update();
    m_textEditing->setElement(element);
}

void EaselViewController::endTextEditing()
{
    startTextEditing(nullptr);
}

std::shared_ptr<QZCustomScaleEditor> EaselViewController::customScaleEditor() const
{
    return m_scaleEditing->editor();
}

void EaselViewController::setupScaleEditor(const std::shared_ptr<QZCustomScaleEditor> &editor)
{
    m_scaleEditing->open(editor);
}

void EaselViewController::teardownCustomScaleEditor()
{
    m_scaleEditing->close();
}

void EaselViewController::updatePopover()
{
    m_parameterEditing->update();
}

void EaselViewController::hideParameterPopover()
{
    m_parameterEditing->hide();
}

// Edits

void EaselViewController::moveElements(const EaselElementList &elements, QPointF by, bool duplicating)
{
    m_interaction->keys().nudge(elements, by, duplicating);
}

void EaselViewController::handleDeleteKey()
{
    m_interaction->keys().handleDeleteKey();
}

void EaselViewController::removeCanvasElements(const EaselElementList &elements)
{
    if (EaselViewDataSource *source = dataSource()) {
        // Marked before the removal, while the elements still count as selected or edited and
        // their handles are part of the area.
        markForDisplay(elements);
        source->removeElements(elements);
    }
}

// Guides

EaselGuidelineList EaselViewController::canvasGuidelines() const
{
    const EaselViewDataSource *source = dataSource();
    return source ? guidelinesForRect({QPointF(), source->canvasSize()}, m_guides->options()) : EaselGuidelineList();
}

EaselGuidelineList EaselViewController::dynamicGuidelines() const
{
    return m_guides->dynamicGuidelines();
}

void EaselViewController::setDynamicGuidelines(const EaselGuidelineList &guidelines)
{
    m_guides->setDynamicGuidelines(guidelines);
}

EaselRulerGuidelineList EaselViewController::horizontalRulerGuidelines() const
{
    return m_guides->rulerGuidelines(QZRulerGuidelineOrientation::horizontal);
}

EaselRulerGuidelineList EaselViewController::verticalRulerGuidelines() const
{
    return m_guides->rulerGuidelines(QZRulerGuidelineOrientation::vertical);
}

EaselRulerGuidelinePair EaselViewController::guidelinesUnderPoint(QPointF point) const
{
    return m_guides->guidelinesUnderPoint(point);
}

// Changes that the host reports

void EaselViewController::guidelineNeedsDisplay(const EaselRulerGuidelinePtr &guideline)
{
    m_scrollView->setDocumentNeedsDisplay(m_guides->rectForGuideline(*guideline));
}

void EaselViewController::updateMouseLocation(const QMouseEvent &event)
{
    setRulerEchoCursorLocation(event.globalPosition());
}

// The host has to call this before it changes the selection and selectedIndexesDidChange() after
// it. The first call marks the handles about to vanish and ends text editing while the old
// selection still holds; the second marks the new handles.
void EaselViewController::selectedIndexesWillChange()
{
    selectedElementsNeedDisplay();
    endTextEditing();
}

void EaselViewController::selectedIndexesDidChange()
{
    setSelectedControlPoints({});
    selectedElementsNeedDisplay();
    updatePopover();
    updateToolbarSizeProperties();
    // A selection change is a regular occasion to notice that the data source has switched to
    // another undo manager.
    followUndoManager();
}

void EaselViewController::selectedElementsNeedDisplay()
{
    m_canvasView->update();
    const EaselElementList elements = selectedElements();
    if (elements.isEmpty())
        return;
    {
        // While the set is filled, isSelected() answers from it instead of fetching the elements
        // and the selection again, and elementNeedsDisplay() leaves out the content area. A
        // selection of 100 elements thus costs one pass over the canvas for the area instead of
        // 100. The block's end restores the former state.
        const QScopedValueRollback batch(m_batchSelection, std::optional(uuidsOf(elements)));
        for (const EaselElementPtr &element : elements)
            elementNeedsDisplay(element);
    }
    updateScrollViewForElementBoundsChange();
}

void EaselViewController::elementNeedsDisplay(const EaselElementPtr &element)
{
    markForDisplay(element);
    // The scale editor is drawn for its target, so the two are repainted together.
    if (m_scaleEditing->isTarget(element.get()))
        markForDisplay(m_scaleEditing->editor());
    if (!m_batchSelection)
        updateScrollViewForElementBoundsChange();
}

void EaselViewController::elementNeedsLockDisplay(const EaselElementPtr &element)
{
    markForDisplay(element);
    updatePopover();
    const EaselElementPtr edited = editingElement();
    // An element that becomes locked cannot stay in path editing. Elements are matched by UUID, so
    // another object standing for the same element counts too.
    if (element->locked() && edited && edited->uuid() == element->uuid())
        setEditingElement(nullptr);
}

// Null is ignored, so callers can pass an element that may not exist.
void EaselViewController::markForDisplay(const EaselElementPtr &element)
{
    if (element)
        m_scrollView->setDocumentNeedsDisplay(drawingBoundsWithHandles(element));
}

void EaselViewController::markForDisplay(const EaselElementList &elements)
{
    const QList<QRectF> rects = drawingBoundsWithHandles(elements);
    // 16 elements are marked one by one, while 17 are marked as a single rectangle around them
    // all.
    if (rects.size() > maxSeparateDirtyRects) {
        m_scrollView->setDocumentNeedsDisplay(unionOf(rects));
        return;
    }
    for (const QRectF &rect : rects)
        m_scrollView->setDocumentNeedsDisplay(rect);
}

// Geometry

QList<int> EaselViewController::selectedIndexes() const
{
    const EaselViewSelectionController *selection = selectionController();
    return selection ? selection->selectedIndexes() : QList<int>();
}

EaselElementList EaselViewController::selectedElements() const
{
    return objectsAt(canvasElements(), selectedIndexes());
}

bool EaselViewController::isSelected(const EaselElement &element) const
{
    const QUuid uuid = element.uuid();
    // During a batch the prepared set replaces the lookup, so it has to hold exactly the selected
    // elements.
    if (m_batchSelection)
        return m_batchSelection->contains(uuid);
    const EaselElementList elements = canvasElements();
    const QList<int> selection = selectedIndexes();
    // Indexes may lag behind a list that has become shorter, so those out of range are skipped.
    return std::ranges::any_of(
        selection, [&](int index) { return isValidIndex(elements, index) && elements[index]->uuid() == uuid; });
}

QRectF EaselViewController::selectedBoundingRect() const
{
    return unionOver(selectedElements(), [](const auto &element) { return element.drawingBoundsNoShadow(true); });
}

QRectF EaselViewController::selectedAlignentRect() const
{
    return unionOver(selectedElements(), [](const auto &element) { return element.alignmentBounds(); });
}

QRectF EaselViewController::selectedDrawingBounds() const
{
    return unionOf(drawingBoundsWithHandles(selectedElements())).value_or(QRectF());
}

QRectF EaselViewController::combinedElementDrawingBounds() const
{
    return unionOver(canvasElements(), [](const auto &element) { return element.drawingBounds(true); });
}

// The indexes come out in ascending order. The test uses bounds without the shadow, so touching
// only a shadow does not count.
QList<int> EaselViewController::indexesOfElementsIntersecting(const QRectF &rect) const
{
    const EaselElementList elements = canvasElements();
    QList<int> indexes;
    for (int index = 0; index < elements.size(); ++index) {
        if (intersects(elements[index]->drawingBoundsNoShadow(true), rect))
            indexes.append(index);
    }
    return indexes;
}

bool EaselViewController::validateNewElementBounds(const QRectF &)
{
    return true;
}

// The area to repaint for an element in its present state. Being edited outranks being selected,
// and the magnification is needed because handles keep their size on the screen and so cover more
// canvas points when zoomed out.
QRectF EaselViewController::drawingBoundsWithHandles(const EaselElementPtr &element) const
{
    if (const EaselElementPtr edited = editingElement(); edited && edited->uuid() == element->uuid()) {
        // The pen tool's preview may reach anywhere.
        if (m_editingMode == EaselEditingMode::Pen)
            return visibleArea();
        return roundedOutward(editedElementArea(*element, selectedControlPoints(), magnificationFactor()));
    }
    if (isSelected(*element))
        return roundedOutward(selectedElementArea(*element, grabHandles(*element), magnificationFactor()));
    return roundedOutward(elementArea(*element));
}

QList<QRectF> EaselViewController::drawingBoundsWithHandles(const EaselElementList &elements) const
{
    // Spares a lookup of the selection for each element. The rollback puts back the former value,
    // so this also works inside the batch of selectedElementsNeedDisplay().
    const QScopedValueRollback batch(m_batchSelection, std::optional(uuidsOf(selectedElements())));
    QList<QRectF> rects;
    rects.reserve(elements.size());
    for (const EaselElementPtr &element : elements)
        rects.append(drawingBoundsWithHandles(element));
    return rects;
}

QRectF EaselViewController::rectForControlPoint(const EaselControlPoint &point) const
{
    return controlPointRect(point, magnificationFactor());
}

QList<QZElementHandle> EaselViewController::grabHandles(const EaselElement &element) const
{
    // While text is edited an element has no handles, neither for repainting nor for hits;
    // handleUnder() and elementUnderPoint() keep to the same rule. The qz:: prefix is needed
    // because this method hides the free function of the same name.
    return fieldEditor() ? QList<QZElementHandle>() : qz::grabHandles(element, magnificationFactor());
}

QZElementHandle EaselViewController::handleUnder(QPointF point, const EaselElement &element) const
{
    return fieldEditor() ? QZElementHandle() : qz::handleUnder(point, element, magnificationFactor());
}

std::optional<EaselElementHit> EaselViewController::elementUnderPoint(QPointF point, bool usePathTolerance) const
{
    const EaselElementList elements = canvasElements();
    const QList<int> selection = selectedIndexes();
    // Handles of selected elements are tried first, because they can stick out over neighbouring
    // elements and must still be within reach there.
    if (!fieldEditor()) {
        if (auto hit = hitSelectionHandle(point, elements, selection, magnificationFactor()))
            return hit;
    }
    return hitElement(point, elements, selection, m_scaleEditing->editor().get(), usePathTolerance,
                      magnificationFactor());
}

std::optional<EaselControlPoint> EaselViewController::customControlPoint(QPointF under) const
{
    // While an element is edited only its own points can be hit, even if other elements are
    // selected.
    if (const EaselElementPtr edited = editingElement())
        return hitEditedControlPoint(under, *edited, selectedControlPoints(), magnificationFactor());
    return hitCustomControlPoint(under, selectedElements(), magnificationFactor());
}

std::optional<QRectF> EaselViewController::marqueeSelectionBounds() const
{
    return m_interaction->marqueeSelectionBounds();
}

// Looks for a widget lying over this one at the given point and returns the lowest such sibling,
// or null if there is none. A window has no siblings to look through, and past that test the
// parent is known to exist.
QWidget *EaselViewController::firstSiblingContaining(QPointF locationInWindow) const
{
    if (isWindow())
        return nullptr;
    // Children are listed from the bottom of the stack upwards.
    const QObjectList &siblings = parentWidget()->children();
    for (QObject *object : siblings.mid(siblings.indexOf(this) + 1)) {
        auto *sibling = qobject_cast<QWidget *>(object);
        // Skips child objects that are no widgets as well as separate windows, hidden widgets and
        // those that let the mouse through.
        if (sibling && !sibling->isWindow() && sibling->isVisible()
            && !sibling->testAttribute(Qt::WA_TransparentForMouseEvents)) {
            const QPointF point = sibling->mapFrom(window(), locationInWindow);
            // An empty mask means that the widget has none, so its whole rectangle counts.
            // Otherwise a point in a masked-out part belongs to whatever lies beneath.
            if (containsPoint(sibling->rect(), point)
                && (sibling->mask().isEmpty() || sibling->mask().contains(point.toPoint())))
                return sibling;
        }
    }
    return nullptr;
}

} // namespace qz
