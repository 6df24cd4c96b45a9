#pragma once

#include <easel/Export.h>
#include <easel/canvas/CanvasDisplayOptions.h>
#include <easel/canvas/EaselEditingMode.h>
#include <easel/canvas/EaselElementHit.h>
#include <easel/canvas/EaselViewDataSource.h>
#include <easel/canvas/EaselViewDelegate.h>
#include <easel/canvas/EaselViewSelectionController.h>
#include <easel/element/EaselControlPoint.h>
#include <easel/guides/EaselGuideline.h>
#include <outside/sundry/QZAutosizingScrollView.h>
#include <platform/Observation.h>
#include <platform/controls/Controller.h>

#include <QPointer>
#include <QSet>

#include <functional>

class QSettings;

namespace qz {

class CanvasFeedback;
class CanvasGuides;
class CanvasInteraction;
class CanvasParameterEditing;
class CanvasScaleEditing;
class CanvasTextEditing;
class EaselDocumentView;
class EaselPenToolViewController;
class EaselScrollView;
class EaselToolbarViewController;

/// How the rulers name and divide the host's unit.
struct EaselRulerInfo
{
    QString fullTitle;
    QList<double> stepUpCycle;   ///< Factors above 1, used in turn to space the marks further apart.
    QList<double> stepDownCycle; ///< Factors below 1, used in turn to subdivide them.
};

/// The canvas editor: a zoomable view of the host's elements, with rulers and a toolbar.
///
/// The host assigns a data source, a selection controller, a delegate and a settings store, in any order. All four are
/// held weakly, and one that has gone counts as never set. Points and rectangles are in canvas points throughout.
/// Setters take effect, store and signal even when the value is the same. The virtual members are those that the
/// library itself calls.
class EASEL_EXPORT EaselViewController : public Controller
{
    Q_OBJECT
    Q_PROPERTY(QColor fixedGuidelineColor READ fixedGuidelineColor WRITE setFixedGuidelineColor NOTIFY
                   fixedGuidelineColorChanged)
    Q_PROPERTY(QColor dynamicGuidelineColor READ dynamicGuidelineColor WRITE setDynamicGuidelineColor NOTIFY
                   dynamicGuidelineColorChanged)
    Q_PROPERTY(bool showRelativeSpacing READ showRelativeSpacing WRITE setShowRelativeSpacing NOTIFY
                   showRelativeSpacingChanged)
    Q_PROPERTY(
        bool showRelativeSizing READ showRelativeSizing WRITE setShowRelativeSizing NOTIFY showRelativeSizingChanged)
    Q_PROPERTY(bool showObjectCenterGuides READ showObjectCenterGuides WRITE setShowObjectCenterGuides NOTIFY
                   showObjectCenterGuidesChanged)
    Q_PROPERTY(bool showObjectEdgeGuides READ showObjectEdgeGuides WRITE setShowObjectEdgeGuides NOTIFY
                   showObjectEdgeGuidesChanged)
    Q_PROPERTY(bool alwaysShowFixedGuidelines READ alwaysShowFixedGuidelines WRITE setAlwaysShowFixedGuidelines NOTIFY
                   alwaysShowFixedGuidelinesChanged)
    Q_PROPERTY(bool anyGuideEnabled READ anyGuideEnabled WRITE setAnyGuideEnabled NOTIFY anyGuideEnabledChanged)
    Q_PROPERTY(bool isGridShowing READ isGridShowing WRITE setIsGridShowing NOTIFY isGridShowingChanged)
    Q_PROPERTY(QColor gridColor READ gridColor WRITE setGridColor NOTIFY gridColorChanged)
    Q_PROPERTY(double majorGridSpacing READ majorGridSpacing WRITE setMajorGridSpacing NOTIFY majorGridSpacingChanged)
    Q_PROPERTY(
        qint64 minorGridDivisions READ minorGridDivisions WRITE setMinorGridDivisions NOTIFY minorGridDivisionsChanged)
    Q_PROPERTY(double magnificationFactor READ magnificationFactor WRITE setMagnificationFactor NOTIFY
                   magnificationFactorChanged)

public:
    explicit EaselViewController(QWidget *parent = nullptr);
    ~EaselViewController() override;

    // The host

    virtual EaselViewDataSource *dataSource() const;
    /// Ends text and scale editing with the old source, reloads the canvas and sets the limits of the zoom.
    virtual void setDataSource(EaselViewDataSource *dataSource);
    virtual EaselViewDelegate *delegate() const;
    virtual void setDelegate(EaselViewDelegate *delegate);
    virtual EaselViewSelectionController *selectionController() const;
    virtual void setSelectionController(EaselViewSelectionController *selectionController);
    virtual QSettings *standardUserDefaults() const;
    /// Gives missing keys their defaults and loads the display options. Every later change is written through.
    virtual void setStandardUserDefaults(QSettings *store);

    /// The data source's; 1 without one, or if its answer is not a positive number.
    double actualSizeMagnification() const;
    /// The data source's answers; empty without one.
    EaselElementList canvasElements() const;
    /// The data source's. An undo or redo on it while a drag or nudge is under way ends that first, as if cut short,
    /// so that its step is the one taken back and can be redone. This includes the one explicit group that the canvas
    /// holds open across events: the pen's, from the press that adds a point to the release.
    UndoManager *undoManager() const;
    std::optional<QPainterPath> overlayClippingPath() const;
    std::optional<QColor> overlayColor() const;

    /// Reads the document anew, ends text and scale editing and empties the selection.
    virtual void reloadCanvas(bool restoringZoom = false);

    // Views

    EaselScrollView *scrollView() const { return m_scrollView; }
    EaselDocumentView *canvasView() const { return m_canvasView; }
    /// The widget to place things over the canvas by; scrollView() maps canvas points into it.
    QWidget *positioningView() const;
    bool isCanvasViewFirstResponderOf(const QWidget *window) const;
    QRectF documentFrameRelativeToScrollView() const;

    /// Shown before the toolbar's own buttons, 16 points high. They remain the host's.
    QList<QWidget *> additionalToolbarItems() const;
    void setAdditionalToolbarItems(const QList<QWidget *> &items);
    /// Closes the grid's popover, and asks the delegate to close the host's.
    virtual void dismissCanvasToolbarPopovers();
    /// Ties the zoom title and the grid's popover to the controller. Called when the view loads.
    virtual void setupToolbarBindings();
    /// The destructor calls this class's version; a subclass that binds more undoes that in its own destructor.
    virtual void teardownToolbarBindings();

    /// A widget of the host that showLivePreview() lays over the canvas. It remains the host's.
    virtual QWidget *livePreviewView() const;
    virtual void setLivePreviewView(QWidget *view);
    /// `stopCompletion` is called once, by hideLivePreview(), which any press on the canvas calls.
    void showLivePreview(std::function<void(QWidget *)> stopCompletion);
    virtual void hideLivePreview();

    // Display options

    QColor fixedGuidelineColor() const { return m_options.fixedGuidelineColor; }
    void setFixedGuidelineColor(const QColor &color);
    QColor dynamicGuidelineColor() const { return m_options.dynamicGuidelineColor; }
    void setDynamicGuidelineColor(const QColor &color);
    bool showRelativeSpacing() const { return m_options.showRelativeSpacing; }
    void setShowRelativeSpacing(bool show);
    bool showRelativeSizing() const { return m_options.showRelativeSizing; }
    void setShowRelativeSizing(bool show);
    bool showObjectCenterGuides() const { return m_options.showObjectCenterGuides; }
    void setShowObjectCenterGuides(bool show);
    bool showObjectEdgeGuides() const { return m_options.showObjectEdgeGuides; }
    void setShowObjectEdgeGuides(bool show);
    bool alwaysShowFixedGuidelines() const { return m_options.alwaysShowFixedGuidelines; }
    void setAlwaysShowFixedGuidelines(bool show);
    /// Whether one of the five switches above is on. The setter sets them all.
    bool anyGuideEnabled() const;
    void setAnyGuideEnabled(bool enabled);
    /// In screen points, and not stored.
    virtual double alignmentGuideWidth() const;
    virtual void setAlignmentGuideWidth(double width);
    virtual double alignmentGuideSnapDistance() const;
    virtual void setAlignmentGuideSnapDistance(double distance);

    bool isGridShowing() const { return m_options.isGridShowing; }
    void setIsGridShowing(bool showing);
    QColor gridColor() const { return m_options.gridColor; }
    void setGridColor(const QColor &color);
    /// Less than 5 is drawn as 5.
    double majorGridSpacing() const { return m_options.majorGridSpacing; }
    void setMajorGridSpacing(double spacing);
    qint64 minorGridDivisions() const { return m_options.minorGridDivisions; }
    void setMinorGridDivisions(qint64 divisions);

    virtual bool rulersAreVisible() const;
    virtual void setRulersAreVisible(bool visible);
    virtual void toggleRulers();
    QString rulerTitle() const;
    void setRulerTitle(const QString &title);
    QString rulerAbbreviation() const;
    void setRulerAbbreviation(const QString &abbreviation);
    /// Hands the data source's unit to the rulers and the toolbar. The host calls it whenever that unit changes.
    void updateUnitScaling(const std::optional<EaselRulerInfo> &rulerInfo = std::nullopt);

    virtual bool isDarkAppearance() const;
    virtual void setIsDarkAppearance(bool dark);

    // Zoom and scroll

    /// Screen points per canvas point.
    double magnificationFactor() const;
    /// Stops fitting, and remembers the value as given even where the view has to limit it.
    void setMagnificationFactor(double factor);
    virtual double lastUserZoomMagnificationFactor() const;
    virtual void setLastUserZoomMagnificationFactor(double factor);
    /// While true, the canvas is fitted whenever it appears or is resized.
    virtual bool userZoomToFit() const;
    virtual void setUserZoomToFit(bool fit);
    /// The canvas point in the view's top-left corner. Restored, like the zoom, when the canvas appears.
    virtual QPointF lastUserScrollLocation() const;
    virtual void setLastUserScrollLocation(QPointF location);
    /// Fits the canvas into the view, or the elements if autosizeBehavior() is `all`.
    virtual void fitToSize();
    /// True keeps the scroll view from acting on the gesture.
    virtual bool handleSmartMagnify(QNativeGestureEvent *event);

    QRectF visibleArea() const;
    QZScrollViewAutoSizeOptions autosizeBehavior() const;
    void setAutosizeBehavior(QZScrollViewAutoSizeOptions behavior);
    /// Strips along the view's edges, in screen points, that fitting and centring keep clear.
    QMarginsF documentEdgeInsets() const;
    void setDocumentEdgeInsets(const QMarginsF &insets);
    /// Keeps elements that lie outside the canvas within reach of the scrollers.
    virtual void updateScrollViewForElementBoundsChange();

    // Editing modes

    EaselEditingMode editingMode() const { return m_editingMode; }
    /// Tells the delegate after every assignment but one: choosing `Pen` while it is already chosen does nothing at
    /// all, and keeps the path being drawn.
    void setEditingMode(EaselEditingMode mode);
    bool isEditingPathMode() const { return m_editingMode == EaselEditingMode::EditingPath; }
    void setIsEditingPathMode(bool editingPath);
    virtual bool isPenToolMode() const;
    /// Leaving the tool ends a path in progress as Escape does.
    virtual void setIsPenToolMode(bool penTool);
    /// Whether the press that placed the latest point is still held.
    virtual bool isDraggingPenTool() const;
    /// Leaves the pen tool. A path of fewer than two points is removed; any other is selected at index 0, where the
    /// host has to keep it, and can be taken back with one undo.
    void quitPenTool(bool withClosePath);

    /// The element whose points are edited, or drawn with the pen tool. Assigning one starts path editing.
    virtual EaselElementPtr editingElement() const;
    virtual void setEditingElement(const EaselElementPtr &element);
    virtual QList<EaselControlPoint> selectedControlPoints() const;
    virtual void setSelectedControlPoints(const QList<EaselControlPoint> &points);

    EaselElementPtr textEditingElement() const;
    TextView *fieldEditor() const;
    void startTextEditing(const EaselElementPtr &element);
    void endTextEditing();

    std::shared_ptr<QZCustomScaleEditor> customScaleEditor() const;
    /// Opens an editor that the host has listed among its elements. One that is open is replaced silently.
    void setupScaleEditor(const std::shared_ptr<QZCustomScaleEditor> &editor);
    void teardownCustomScaleEditor();

    /// Shows, keeps or closes the popover with the parameters of the one selected element.
    virtual void updatePopover();

    // Edits

    /// Shifts the unlocked elements, or copies of them, as the arrow keys do. Each call is an undo step of its own,
    /// "Move", registered when the call returns, apart from any other edit made in the same event; only an explicit
    /// undo group that is open takes it in. A drag under way ends first, as a step of its own.
    virtual void moveElements(const EaselElementList &elements, QPointF by, bool duplicating = false);
    /// Removes the last point of a pen path, the selected points of an edited path, or the unlocked selection.
    void handleDeleteKey();
    /// Asks the data source to remove the elements, and redraws where they were. The selection is the host's to mend.
    void removeCanvasElements(const EaselElementList &elements);

    // Guides

    /// The lines of the canvas itself that dragged elements snap to.
    virtual EaselGuidelineList canvasGuidelines() const;
    /// What the running move or resize has snapped to.
    EaselGuidelineList dynamicGuidelines() const;
    void setDynamicGuidelines(const EaselGuidelineList &guidelines);
    EaselRulerGuidelineList horizontalRulerGuidelines() const;
    EaselRulerGuidelineList verticalRulerGuidelines() const;
    /// Within 3 screen points; none while the host hides them.
    EaselRulerGuidelinePair guidelinesUnderPoint(QPointF point) const;

    // Changes that the host reports

    /// Call it before and after changing a ruler guideline.
    void guidelineNeedsDisplay(const EaselRulerGuidelinePtr &guideline);
    /// Echoes the pointer of an event that another widget received on the rulers and in the toolbar.
    void updateMouseLocation(const QMouseEvent &event);
    void selectedIndexesWillChange();
    void selectedIndexesDidChange();
    /// Call it before and after changing an element's geometry or look.
    virtual void elementNeedsDisplay(const EaselElementPtr &element);
    /// Call it after locking or unlocking an element.
    void elementNeedsLockDisplay(const EaselElementPtr &element);

    // Geometry. The union of no rectangles is the zero rectangle.

    QList<int> selectedIndexes() const;
    /// In the order of the selection.
    EaselElementList selectedElements() const;
    /// Around what the selected elements draw, without their shadows.
    QRectF selectedBoundingRect() const;
    /// Around the alignment bounds of the selected elements.
    QRectF selectedAlignentRect() const;
    /// Around the selected elements with their shadows and handles.
    QRectF selectedDrawingBounds() const;
    QRectF combinedElementDrawingBounds() const;
    /// Ascending; locked elements included.
    QList<int> indexesOfElementsIntersecting(const QRectF &rect) const;
    /// False refuses a step of a move.
    virtual bool validateNewElementBounds(const QRectF &bounds);

    /// The area to redraw for an element: its drawing, and the handles or control points that it shows.
    QRectF drawingBoundsWithHandles(const EaselElementPtr &element) const;
    QRectF rectForControlPoint(const EaselControlPoint &point) const;
    /// None while text is being edited.
    QList<QZElementHandle> grabHandles(const EaselElement &element) const;
    QZElementHandle handleUnder(QPointF point, const EaselElement &element) const;
    /// Handles of the selection first, then the elements from the front. An open outline is always hit along its line,
    /// a closed one only with `usePathTolerance`.
    std::optional<EaselElementHit> elementUnderPoint(QPointF point, bool usePathTolerance) const;
    std::optional<EaselControlPoint> customControlPoint(QPointF under) const;
    /// None unless a marquee is being dragged.
    std::optional<QRectF> marqueeSelectionBounds() const;
    /// The lowest widget beside this one that covers it at that point of the window.
    QWidget *firstSiblingContaining(QPointF locationInWindow) const;

    // For the canvas's own views and tools

    void hideParameterPopover();
    /// Marks drawingBoundsWithHandles() for redrawing, and does nothing else. The list's form takes linear time.
    void markForDisplay(const EaselElementPtr &element);
    void markForDisplay(const EaselElementList &elements);
    void updateToolbarSizeProperties();
    /// Echoes a point on the screen on the rulers and in the toolbar, if it lies over the canvas.
    void setRulerEchoCursorLocation(std::optional<QPointF> globalPoint);
    /// The same for a point of the canvas view, which a pointer event has already mapped from the screen.
    void setRulerEchoViewLocation(std::optional<QPointF> viewPoint);

public Q_SLOTS:
    void toggleRulersAction();
    /// Stops fitting, and remembers the present zoom as the user's.
    void scrollViewDidEndLiveMagnify();
    /// Remembers the present scroll position as the user's.
    void scrollViewDidEndLiveScroll();

Q_SIGNALS:
    void fixedGuidelineColorChanged();
    void dynamicGuidelineColorChanged();
    void showRelativeSpacingChanged();
    void showRelativeSizingChanged();
    void showObjectCenterGuidesChanged();
    void showObjectEdgeGuidesChanged();
    void alwaysShowFixedGuidelinesChanged();
    void anyGuideEnabledChanged();
    void isGridShowingChanged();
    void gridColorChanged();
    void majorGridSpacingChanged();
    void minorGridDivisionsChanged();
    void magnificationFactorChanged();

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    friend class CanvasInternals;

    EaselToolbarViewController *toolbarViewController() const { return m_toolbar; }
    /// Shown exactly while the mode is Pen.
    EaselPenToolViewController *penToolHelperViewController();
    CanvasGuides &guides() const { return *m_guides; }
    CanvasFeedback &feedback() const { return *m_feedback; }
    CanvasInteraction &interaction() const { return *m_interaction; }
    CanvasScaleEditing &scaleEditing() const { return *m_scaleEditing; }
    CanvasParameterEditing &parameterEditing() const { return *m_parameterEditing; }

    void persist(const char *key, const QVariant &value);
    void restoreZoom();
    void updateAppearanceColors();
    void fixedGuidelinesNeedDisplay();
    void selectedElementsNeedDisplay();
    void controlPointsNeedDisplay();
    void followUndoManager();
    bool isSelected(const EaselElement &element) const;
    QList<QRectF> drawingBoundsWithHandles(const EaselElementList &elements) const;

    Weak<EaselViewDataSource> m_dataSource;
    Weak<EaselViewDelegate> m_delegate;
    Weak<EaselViewSelectionController> m_selectionController;
    QPointer<QSettings> m_store;

    CanvasDisplayOptions m_options;
    bool m_isDarkAppearance = false;

    EaselDocumentView *m_canvasView;
    EaselScrollView *m_scrollView;
    EaselToolbarViewController *m_toolbar = nullptr;
    EaselPenToolViewController *m_penToolHelper = nullptr;
    QPointer<QWidget> m_livePreviewView;
    std::function<void(QWidget *)> m_stopLivePreviewCompletion;

    EaselEditingMode m_editingMode = EaselEditingMode::Selecting;
    EaselElementPtr m_editingElement;
    QList<EaselControlPoint> m_selectedControlPoints;
    std::unique_ptr<CanvasTextEditing> m_textEditing;
    std::unique_ptr<CanvasScaleEditing> m_scaleEditing;
    std::unique_ptr<CanvasParameterEditing> m_parameterEditing;
    std::unique_ptr<CanvasGuides> m_guides;
    std::unique_ptr<CanvasFeedback> m_feedback;
    std::unique_ptr<CanvasInteraction> m_interaction;

    /// Set while many elements are being marked, so that the selection is read only once.
    mutable std::optional<QSet<QUuid>> m_batchSelection;
    Weak<UndoManager> m_followedUndoManager;
    Observations m_undoObservations;
};

} // namespace qz
