#pragma once

#include <easel/guides/GuidelineMarks.h>
#include <easel/guides/Snapping.h>

#include <QColor>
#include <QCursor>

#include <optional>

class QPainter;

namespace qz {

class EaselViewController;

/// Ties the guides to one canvas: reads what can be snapped to from its document, and shows the guidelines.
class CanvasGuides
{
public:
    explicit CanvasGuides(EaselViewController &canvas);
    Q_DISABLE_COPY_MOVE(CanvasGuides)

    GuideOptions options() const;
    /// In canvas points at the present zoom.
    double snapDistance() const;
    /// A scale editor that moves with a lone dragged element counts as dragged too.
    SnapTargets snapTargets(const EaselElementList &dragged) const;

    /// Lets go of what the drag that has ended read from the document.
    void dragEnded() { m_elementTargets.reset(); }

    /// What the running drag has matched. Set them after the elements have taken their new places.
    const EaselGuidelineList &dynamicGuidelines() const { return m_dynamicGuidelines; }
    void setDynamicGuidelines(EaselGuidelineList guidelines);

    EaselRulerGuidelineList rulerGuidelines(QZRulerGuidelineOrientation orientation) const;
    /// The ruler guidelines, or none while the host hides them.
    EaselRulerGuidelineList visibleRulerGuidelines() const;
    EaselRulerGuidelinePair guidelinesUnderPoint(QPointF point) const;
    /// The area that a ruler guideline may cover.
    QRectF rectForGuideline(const EaselRulerGuideline &guideline) const;
    /// For hovering over or dragging the guidelines; none for an empty pair.
    static std::optional<QCursor> cursorFor(const EaselRulerGuidelinePair &guidelines);

    /// Shows the extent of what is being dragged on both rulers.
    void setRulerEchoSelectionBounds(const std::optional<QRectF> &rect);

    /// Ruler guidelines, then fixed ones, then the dynamic ones on top.
    void draw(QPainter &painter, const QRectF &dirtyRect) const;

private:
    double lineWidth() const;
    GuidelineMarks dynamicMarks() const;
    void updateMarks();
    /// Adds what the elements offer, which stays the same from one step of a drag to the next unless the canvas finds
    /// one of those that stay put changed.
    void addElementTargets(SnapTargets &targets, const EaselElementList &elements, const EaselElementList &dragged,
                           const QSet<QUuid> &excluded) const;

    /// What the elements offered at a step of the running drag, and how the canvas stood then.
    struct ElementTargets
    {
        EaselElementList dragged;
        GuideOptions options;
        quint64 epoch = 0;
        quint64 redraws = 0;
        EaselGuidelineList candidates;
        std::vector<QZMatchingElement> spacingElements;
        std::shared_ptr<const GuidelineIndex> index;
    };

    EaselViewController &m_canvas;
    EaselGuidelineList m_dynamicGuidelines;
    /// Kept rather than worked out for each paint, so that what is erased is what was drawn, whatever is selected by
    /// then.
    GuidelineMarks m_marks;
    /// How the marks were stroked.
    struct MarksStyle
    {
        double width = 0;
        QColor fixed;
        QColor dynamic;
        bool operator==(const MarksStyle &) const = default;
    };
    MarksStyle m_marksStyle;
    mutable SpacingIndexCache m_spacingIndexes;
    mutable std::optional<ElementTargets> m_elementTargets;
};

} // namespace qz
