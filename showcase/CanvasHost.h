#pragma once

#include <easel/canvas/EaselViewController.h>
#include <showcase/Slide.h>
#include <showcase/SlideTextEditor.h>

#include <QSettings>

namespace qz::showcase {

class CanvasActions;

/// Shows a slide on a canvas: everything that a host has to implement for Easel. Slide and canvas must outlive it.
class CanvasHost : public QObject,
                   public EaselViewDataSource,
                   public EaselViewDelegate,
                   public EaselViewSelectionController
{
    Q_OBJECT

public:
    struct Unit
    {
        QString name;
        QString label;
        double points;
    };

    CanvasHost(Slide &slide, EaselViewController &canvas);
    ~CanvasHost() override;

    Slide &slide() const { return m_slide; }
    EaselViewController &canvas() const { return m_canvas; }
    CanvasActions &actions() const { return *m_actions; }

    /// Front to back. An open scale editor stands for its target.
    SlideElements selection() const;
    void select(const SlideElements &elements);
    /// Ends typing, cropping and drawing, keeping what has been done, and returns to selecting.
    void finishEditing();

    /// What a drag in the shape mode makes.
    QZShapeType shapeType() const { return m_shapeType; }
    void setShapeType(QZShapeType type) { m_shapeType = type; }
    static QList<Unit> units();
    void setUnit(const Unit &unit);
    void setGuidesVisible(bool visible);
    void setSafeAreaVisible(bool visible);

    // EaselViewDataSource

    QSizeF canvasSize() const override { return Slide::size; }
    QString unitLabel() const override { return m_unit.label; }
    double unitRatio() const override { return m_unit.points; }
    EaselElementList canvasElements() const override { return m_canvasElements; }
    std::optional<QColor> canvasBackgroundColor() const override;
    UndoManager *undoManager() const override { return m_slide.undoManager(); }

    EaselRulerGuidelineList rulerGuidelines() const override { return m_slide.guides(); }
    QColor rulerGuidelineColor() const override;
    bool rulerGuidelinesVisible() const override { return m_guidesVisible; }
    EaselRulerGuidelineList fixedRulerGuidelines() const override { return m_safeArea; }

    QMenu *contextMenuForElement(const EaselElementPtr &element, std::optional<QPointF> at) override;
    QMenu *contextMenuForGuidelines(const EaselRulerGuidelinePtr &horizontalGuideline,
                                    const EaselRulerGuidelinePtr &verticalGuideline) override;
    QMenu *contextMenuForControlPoint(const EaselControlPoint &point) override;
    QMenu *penToolContextMenu() override;
    QMenu *contextMenu(std::optional<QPointF> at) override;

    EaselElementPtr createElement(QPointF at) override;
    void addElement(const EaselElementPtr &element) override;
    void removeElement(const EaselElementPtr &element) override;
    void removeElements(const EaselElementList &elements) override;
    bool shouldClosePath(const EaselElementPtr &element, QZQuitPenToolEventType quitEvent) override;
    void penToolElementDidFinish(const EaselElementPtr &element) override;

    TextView *textEditingView(const EaselElementPtr &element) override;
    void textEditingDidEnd(const EaselElementPtr &element) override;

    bool customScaleEditingEnabled() const override { return true; }
    std::shared_ptr<QZCustomScaleEditor>
    customScaleEditor(const std::shared_ptr<QZCustomScaleEditorTarget> &target) override;
    void customScaleEditingDidEnd(const std::shared_ptr<QZCustomScaleEditorTarget> &target) override;

    // EaselViewDelegate

    QList<int> duplicateElements(const EaselElementList &elements) override;
    EaselRulerGuidelinePtr createRulerGuideline(QZRulerGuidelineOrientation orientation, double location) override;
    void removeRulerGuideline(const EaselRulerGuidelinePtr &guideline) override;
    void editingModeDidChange() override;
    /// A slide has no interactive elements, and this host no popovers.
    void interactiveElementMouseDown(const EaselElementPtr &, QPointF, const QMouseEvent &, QWidget *) override {}
    void dismissPopovers() override {}

    // EaselViewSelectionController

    QList<int> selectedIndexes() const override { return m_selectedIndexes; }
    void setSelectedIndexes(const QList<int> &indexes) override;

Q_SIGNALS:
    /// The selection has changed, or what is being edited and how.
    void stateChanged();

private:
    void followSlide();
    void listElements();
    QList<int> indexesOf(const EaselElementList &elements) const;
    SlideElements slideElementsAmong(const EaselElementList &elements) const;
    void nameEdit(const QString &name);
    void repaintCanvas();

    Slide &m_slide;
    EaselViewController &m_canvas;
    QSettings m_settings;
    SlideTextEditor m_textEditor;
    std::shared_ptr<QZCustomScaleEditor> m_scaleEditor;

    /// The slide's elements, with the scale editor in front of its target.
    EaselElementList m_canvasElements;
    QList<int> m_selectedIndexes;

    QZShapeType m_shapeType = QZShapeType::roundedRectangle;
    Unit m_unit;
    bool m_guidesVisible = true;
    EaselRulerGuidelineList m_safeArea;
    CanvasActions *m_actions;
};

} // namespace qz::showcase
