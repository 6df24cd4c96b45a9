#pragma once

#include <folio/QZContainerViewController.h>

#include <QColor>

namespace qz {

class PageArea;
class SegmentedControl;

/// Shows one child at a time in a frame, on whose top edge sits a segmented control with the children's titles.
///
/// Adding a child shows nothing by itself, and a child loads when it is first shown.
class FOLIO_EXPORT QZSegmentedBarViewController : public QZContainerViewController
{
    Q_OBJECT

public:
    explicit QZSegmentedBarViewController(QWidget *parent = nullptr);

    /// The area that the shown child fills.
    QWidget *contentContainerView() const;
    /// Takes over a widget without a layout, and deletes the one that it replaces.
    void setContentContainerView(QWidget *view);

    /// Segment i stands for child i. A segment that the caller disables stays disabled with its child.
    SegmentedControl *segmentedControl() const { return m_segmentedControl; }
    /// Takes over and labels the control, and deletes the one that it replaces.
    void setSegmentedControl(SegmentedControl *control);

    std::optional<QColor> contentFrameFillColor() const { return m_fillColor; }
    void setContentFrameFillColor(std::optional<QColor> color);
    std::optional<QColor> contentFrameBorderColor() const { return m_borderColor; }
    void setContentFrameBorderColor(std::optional<QColor> color);

    void addChildViewController(Controller *child) override;
    virtual void insertChildViewController(Controller *child, int index);
    virtual void removeAllChildViewControllers();
    /// Replaces the children and shows the one at the index. Does nothing at all if there is none at that index.
    virtual void setChildViewControllers(const QList<Controller *> &children, int selectingIndex = 0);

    /// −1 when no child is shown.
    virtual int selectedIndex() const;
    /// These ignore an index or title that no segment has.
    virtual void selectViewControllerAt(int index);
    virtual void selectViewControllerWithTitle(const QString &title);

    /// Labels the segments with the children's present titles.
    virtual void updateSegmentedControl();

protected:
    void childWasRemoved(int index, Controller *child) override;
    void paintEvent(QPaintEvent *event) override;

private:
    SegmentedControl *m_segmentedControl = nullptr;
    PageArea *m_pages;
    std::optional<QColor> m_fillColor;
    std::optional<QColor> m_borderColor;
};

} // namespace qz
