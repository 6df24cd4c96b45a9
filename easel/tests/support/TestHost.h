/*
 * Declares an in-memory document that is data source, contextual delegate and selection controller
 * for a canvas at once, with a plain guideline class to go with it. Its public fields serve two
 * purposes: some are set by a test to steer what the canvas is told, others are read to see what
 * the canvas did. The inline getters hand out fields without logging, while the delegate calls
 * defined in the source file log themselves and edit the same lists that the getters return. A
 * change made by the canvas is therefore visible at its next query.
 */
#pragma once

#include <easel/canvas/EaselViewDataSource.h>
#include <easel/canvas/EaselViewDelegate.h>
#include <easel/canvas/EaselViewSelectionController.h>
#include <platform/UndoManager.h>
#include <platform/text/TextView.h>

#include <QMenu>

#include <functional>

namespace qz::test {

// A guideline that lives only in memory. Moving it changes the location alone: it records no undo
// step and notifies nobody.
class TestGuideline : public EaselRulerGuideline
{
public:
    TestGuideline(QZRulerGuidelineOrientation orientation, double location)
        : m_orientation(orientation)
        , m_location(location)
    {}

    QUuid uuid() const override { return m_uuid; }
    QZRulerGuidelineOrientation orientation() const override { return m_orientation; }
    double location() const override { return m_location; }
    void setLocation(double location) override { m_location = location; }

private:
    // Made afresh for each object, so two guidelines with equal orientation and location still
    // have different identities.
    QUuid m_uuid = QUuid::createUuid();
    QZRulerGuidelineOrientation m_orientation;
    double m_location;
};

/// A document that does what the canvas asks, and lists each request and report by name in `calls`.
class TestHost : public EaselViewDataSource, public EaselViewContextualDelegate, public EaselViewSelectionController
{
public:
    QSizeF canvasSize() const override { return size; }
    QString unitLabel() const override { return label; }
    double unitRatio() const override { return ratio; }
    double actualSizeMagnification() const override { return actualSize; }
    EaselElementList canvasElements() const override { return elements; }
    std::optional<QColor> canvasBackgroundColor() const override { return background; }
    UndoManager *undoManager() const override { return &history; }
    EaselRulerGuidelineList rulerGuidelines() const override { return guidelines; }
    QColor rulerGuidelineColor() const override { return Qt::cyan; }
    // Does not affect rulerGuidelines(), which returns the full list even while this is false.
    bool rulerGuidelinesVisible() const override { return showsGuidelines; }
    EaselRulerGuidelineList fixedRulerGuidelines() const override { return fixedGuidelines; }
    bool customScaleEditingEnabled() const override { return allowsScaleEditing; }
    std::optional<QPainterPath> overlayClippingPath() const override { return overlayPath; }
    std::optional<QColor> overlayColor() const override { return overlay; }

    QMenu *contextMenuForElement(const EaselElementPtr &element, std::optional<QPointF> at) override;
    QMenu *contextMenuForGuidelines(const EaselRulerGuidelinePtr &, const EaselRulerGuidelinePtr &) override;
    QMenu *contextMenuForControlPoint(const EaselControlPoint &) override;
    QMenu *penToolContextMenu() override;
    QMenu *contextMenu(std::optional<QPointF> at) override;

    void removeElement(const EaselElementPtr &element) override;
    void removeElements(const EaselElementList &removed) override;
    // Moves the shared text view to the element's bounds before it answers, also when editsText is
    // off and the answer is null.
    TextView *textEditingView(const EaselElementPtr &element) override;
    void textEditingDidEnd(const EaselElementPtr &element) override;
    EaselElementPtr createElement(QPointF at) override;
    /// Lists the editor in front of all elements.
    std::shared_ptr<QZCustomScaleEditor>
    customScaleEditor(const std::shared_ptr<QZCustomScaleEditorTarget> &target) override;
    /// Takes the editor out of the list, and leaves the selection alone.
    void customScaleEditingDidEnd(const std::shared_ptr<QZCustomScaleEditorTarget> &target) override;
    // Keeps the quit event for the test and answers with closesPaths, whatever the element is.
    bool shouldClosePath(const EaselElementPtr &element, QZQuitPenToolEventType quitEvent) override;
    void penToolElementDidFinish(const EaselElementPtr &element) override;
    void addElement(const EaselElementPtr &element) override;

    /// Appends the copies to the list.
    QList<int> duplicateElements(const EaselElementList &originals) override;
    EaselRulerGuidelinePtr createRulerGuideline(QZRulerGuidelineOrientation orientation, double location) override;
    void removeRulerGuideline(const EaselRulerGuidelinePtr &guideline) override;
    void editingModeDidChange() override;
    void interactiveElementMouseDown(const EaselElementPtr &element, QPointF at, const QMouseEvent &,
                                     QWidget *) override;
    void dismissPopovers() override;
    // Not listed in `calls`; reportedZoom is the only trace of it.
    void userZoomMagnificationFactorDidChange(double magnificationFactor) override
    {
        reportedZoom = magnificationFactor;
    }

    QList<int> selectedIndexes() const override { return selection; }
    void setSelectedIndexes(const QList<int> &indexes) override;

    QSizeF size{800, 600};
    QString label = " pt";
    double ratio = 1;
    double actualSize = 1;
    // Created and added elements go to the front, duplicates to the end, so positions shift on
    // creation but not on duplication.
    EaselElementList elements;
    // Stays as last set. Adding or removing elements does not adjust these indexes; whoever
    // changes the list has to write a new selection.
    QList<int> selection;
    std::optional<QColor> background = Qt::white;
    std::optional<QColor> overlay;
    std::optional<QPainterPath> overlayPath;
    EaselRulerGuidelineList guidelines;
    // Filled by the test alone: createRulerGuideline() and removeRulerGuideline() work on
    // `guidelines`.
    EaselRulerGuidelineList fixedGuidelines;
    bool showsGuidelines = true;
    // Only answers customScaleEditingEnabled(). customScaleEditor() makes an editor whether this
    // is on or off.
    bool allowsScaleEditing = true;
    bool editsText = true;
    bool closesPaths = false;
    // When off, the menu requests are still logged but answered with null.
    bool offersMenus = true;
    /// What createElement() puts in front of all elements; by default a TestElement without extent.
    std::function<EaselElementPtr(QPointF)> makeElement;

    // Mutable because undoManager() is const, yet hands out a pointer through which steps are
    // recorded.
    mutable UndoManager history;
    // Owned by the host and shared by all menu requests, so callers must not delete it, and its
    // content lasts until the next request.
    QMenu menu;
    // Shared by all elements: asking to edit a second one moves the same view to that element's
    // bounds.
    TextView textView;

    // Holds bare method names in call order, such as "createElement". The host never empties it,
    // so a test that cares only about later calls has to clear it first.
    QStringList calls;
    /// From the last call that named one.
    EaselElementPtr reportedElement;
    // Calls that carry no point leave this as it was, so it may be older than the last entry in
    // `calls`.
    std::optional<QPointF> reportedPoint;
    std::optional<QZQuitPenToolEventType> reportedQuitEvent;
    // Empty until the first zoom report, which tells "not reported" apart from any factor.
    std::optional<double> reportedZoom;
    // Tells a test whether the selection was written at all, which `selection` cannot show when
    // the same indexes are set again.
    int selectionWrites = 0;

private:
    // The defaults stand for "nothing to report" and leave the earlier element and point
    // untouched.
    void record(const char *call, const EaselElementPtr &element = {}, std::optional<QPointF> point = {});
    QMenu *offerMenu(const char *call, const EaselElementPtr &element = {}, std::optional<QPointF> point = {});
};

} // namespace qz::test
