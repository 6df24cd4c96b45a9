/*
 * Shows one child page under a segmented control, where segment i belongs to child i. Inserting
 * and removing shift the control's enabled flags along with the children and call
 * updateSegmentedControl, which relabels the segments and reselects from the page shown. The
 * control's activated signal and the select methods meet in selectViewControllerAt. The
 * constructor makes the layout before it calls the two setters, since both place their widget in
 * it.
 */
#include <folio/PageArea.h>
#include <folio/QZSegmentedBarViewController.h>
#include <platform/controls/SegmentedControl.h>

#include <QBoxLayout>
#include <QPainter>

namespace qz {

QZSegmentedBarViewController::QZSegmentedBarViewController(QWidget *parent)
    : QZContainerViewController(parent)
    , m_pages(new PageArea)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    setSegmentedControl(new SegmentedControl);
    setContentContainerView(new QWidget);
}

QWidget *QZSegmentedBarViewController::contentContainerView() const
{
    return m_pages->parentWidget();
}

void QZSegmentedBarViewController::setContentContainerView(QWidget *view)
{
    QWidget *replaced = contentContainerView();
    if (!view || view == replaced)
        return;
    auto *fill = new QVBoxLayout(view);
    fill->setContentsMargins({});
    // Moves the pages out of the old view, which can then be deleted without taking them along.
    fill->addWidget(m_pages);
    static_cast<QBoxLayout *>(layout())->addWidget(view, 1);
    delete replaced;
}

void QZSegmentedBarViewController::setSegmentedControl(SegmentedControl *control)
{
    if (!control || control == m_segmentedControl)
        return;
    delete std::exchange(m_segmentedControl, control);
    static_cast<QBoxLayout *>(layout())->insertWidget(0, control, 0, Qt::AlignHCenter);
    connect(control, &SegmentedControl::activated, this, &QZSegmentedBarViewController::selectViewControllerAt);
    updateSegmentedControl();
}

void QZSegmentedBarViewController::setContentFrameFillColor(std::optional<QColor> color)
{
    m_fillColor = color;
    update();
}

void QZSegmentedBarViewController::setContentFrameBorderColor(std::optional<QColor> color)
{
    m_borderColor = color;
    update();
}

void QZSegmentedBarViewController::addChildViewController(Controller *child)
{
    insertChildViewController(child, int(childViewControllers().size()));
}

void QZSegmentedBarViewController::insertChildViewController(Controller *child, int index)
{
    takeFromItsContainer(child);
    // Counted after the child was taken out, which may have shortened this list. Once the child is
    // in, this is the index of the last segment.
    const auto last = int(childViewControllers().size());
    index = std::clamp(index, 0, last);
    enlist(child, index);
    m_pages->addPage(child);
    updateSegmentedControl();

    // Runs downwards so that each flag is read before it is overwritten. Inserting at 1 into on,
    // off, on copies 2 to 3 and 1 to 2, then enables 1: on, on, off, on.
    for (int segment = last; segment > index; --segment)
        m_segmentedControl->setSegmentEnabled(segment, m_segmentedControl->isSegmentEnabled(segment - 1));
    m_segmentedControl->setSegmentEnabled(index, true);
}

void QZSegmentedBarViewController::childWasRemoved(int index, Controller *child)
{
    if (child)
        m_pages->removePage(child);
    // The list is already one shorter but the control is not yet relabelled, so segment + 1 still
    // exists. Removing child 0 from on, off, on leaves off, on.
    for (int segment = index; segment < childViewControllers().size(); ++segment)
        m_segmentedControl->setSegmentEnabled(segment, m_segmentedControl->isSegmentEnabled(segment + 1));
    updateSegmentedControl();
}

void QZSegmentedBarViewController::removeAllChildViewControllers()
{
    for (auto index = int(childViewControllers().size()); index-- > 0;)
        removeChildViewControllerAt(index);
}

void QZSegmentedBarViewController::setChildViewControllers(const QList<Controller *> &children, int selectingIndex)
{
    // An empty list is refused too, since no index fits it.
    if (selectingIndex < 0 || selectingIndex >= children.size())
        return;
    const QList<Controller *> replacements = children; // may be our own list
    // Kept as controllers, because positions change and adding enables each segment anew.
    QList<Controller *> disabled;
    for (int index = 0; index < childViewControllers().size(); ++index) {
        if (!m_segmentedControl->isSegmentEnabled(index))
            disabled.append(childViewControllers()[index]);
    }

    removeAllChildViewControllers();
    for (Controller *child : replacements) {
        addChildViewController(child);
        // The position is looked up because a child given twice moves to the end: A, B, A ends as
        // B, A, with A at 1.
        m_segmentedControl->setSegmentEnabled(int(childViewControllers().indexOf(child)), !disabled.contains(child));
    }
    selectViewControllerAt(selectingIndex);
}

int QZSegmentedBarViewController::selectedIndex() const
{
    return m_segmentedControl->selectedSegment();
}

void QZSegmentedBarViewController::selectViewControllerAt(int index)
{
    if (Controller *child = childViewControllers().value(index)) {
        // Set before showPage, which can run code that selects another child; that later choice
        // then stands.
        m_segmentedControl->setSelectedSegment(index);
        m_pages->showPage(child);
    }
}

void QZSegmentedBarViewController::selectViewControllerWithTitle(const QString &title)
{
    // Matches the labels as last set, so a title changed since then is found only after
    // updateSegmentedControl. The first of equal labels wins.
    for (int index = 0; index < m_segmentedControl->segmentCount(); ++index) {
        if (m_segmentedControl->label(index) == title)
            return selectViewControllerAt(index);
    }
}

void QZSegmentedBarViewController::updateSegmentedControl()
{
    QStringList labels;
    for (const Controller *child : childViewControllers())
        labels.append(child->title().value_or(QString()));
    m_segmentedControl->setLabels(labels);
    m_segmentedControl->setSelectedSegment(int(childViewControllers().indexOf(m_pages->currentPage())));
}

void QZSegmentedBarViewController::paintEvent(QPaintEvent *)
{
    constexpr double cornerRadius = 4;
    // The top edge runs through the control's middle, and the halves put a one-pixel line on pixel
    // centres. A control at 0 that is 24 high has its centre at 11, so the frame starts at 11.5.
    const QRectF frame = QRectF(rect()).adjusted(0.5, m_segmentedControl->geometry().center().y() + 0.5, -0.5, -0.5);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(m_borderColor ? QPen(*m_borderColor) : QPen(Qt::NoPen));
    painter.setBrush(m_fillColor ? QBrush(*m_fillColor) : QBrush());
    painter.drawRoundedRect(frame, cornerRadius, cornerRadius);
}

} // namespace qz
