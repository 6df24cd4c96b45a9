/*
 * Stacks child controllers in a vertical layout that ends in a stretch, with one separator fewer
 * than there are children. Adding and removing keep the child list, m_separators, the layout and
 * the nextView links in step. The represented object can reach the children on adding, on loading
 * and on a later change. Tab order is separate from the links: chainKeyViews sets it on adding and
 * again in focusNextPrevChild. An event filter lets each separator follow the visibility of the
 * child below it.
 */
#include <folio/QZStackSubViewController.h>
#include <folio/QZStackViewController.h>
#include <platform/controls/Controls.h>
#include <platform/controls/TabOrder.h>

#include <QBoxLayout>
#include <QEvent>

namespace qz {
namespace {

QZStackSubViewController *ringMember(Controller *child)
{
    // Gives null for a null child too, which linkToPredecessor relies on for index 0.
    return dynamic_cast<QZStackSubViewController *>(child);
}

void chainKeyViews(const QList<Controller *> &children)
{
    QWidgetList stops;
    for (Controller *child : children) {
        const auto *member = ringMember(child);
        stops += member && !member->keyViews().isEmpty() ? member->keyViews() : tabStops(child);
    }
    chainTabOrder(stops);
}

} // namespace

QZStackViewController::QZStackViewController(QWidget *parent)
    : QZContainerViewController(parent)
    , m_stackView(new QVBoxLayout(this))
{
    m_stackView->setContentsMargins({});
    m_stackView->setSpacing(0);
    m_stackView->addStretch(1);
}

QZStackViewController::~QZStackViewController()
{
    updateChildViewControllers(nullptr);
}

void QZStackViewController::setStackView(QVBoxLayout *layout)
{
    if (!layout || layout == m_stackView)
        return;
    while (m_stackView->count() > 0) {
        // The box layout keeps the stretch apart from the item, so it is read before takeAt drops
        // it.
        const int stretch = m_stackView->stretch(0);
        layout->addItem(m_stackView->takeAt(0));
        layout->setStretch(layout->count() - 1, stretch);
    }
    // A widget accepts a layout only when it has none, so the old one is deleted first.
    delete std::exchange(m_stackView, layout);
    setLayout(layout);
}

void QZStackViewController::setShowSeparators(bool show)
{
    m_showSeparators = show;
    for (int index = 0; index < m_separators.size(); ++index)
        updateSeparator(index);
}

void QZStackViewController::setSeparatorColor(std::optional<QColor> color)
{
    m_separatorColor = color;
    for (Separator *separator : std::as_const(m_separators))
        separator->setColor(color.value_or(QColor()));
}

void QZStackViewController::setRepresentedObject(std::shared_ptr<QObject> object)
{
    Controller::setRepresentedObject(std::move(object));
    updateChildViewControllers(representedObject());
}

void QZStackViewController::setChildViewControllers(const QList<Controller *> &children)
{
    const QList<Controller *> replacements = children; // may be our own list
    for (auto index = int(childViewControllers().size()); index-- > 0;)
        removeChildViewControllerAt(index);
    for (Controller *child : replacements)
        addChildViewController(child);
}

void QZStackViewController::addChildViewController(Controller *child)
{
    addChildViewController(child, true);
}

void QZStackViewController::addChildViewController(Controller *child, bool passingRepresentedObject)
{
    takeFromItsContainer(child);
    const auto index = int(childViewControllers().size());
    // Inserts just in front of the closing stretch.
    const auto append = [this](QWidget *widget) { m_stackView->insertWidget(m_stackView->count() - 1, widget); };

    // In place before it loads, so that a child that shows itself then does not become a window.
    if (index > 0) {
        m_separators.append(new Separator(m_separatorColor.value_or(QColor())));
        append(m_separators.last());
        m_separators.last()->setVisible(m_showSeparators);
    }
    attachWidget(m_stackView, child, [&] { append(child); });
    enlist(child, index);
    // Has to follow enlist, because separator index - 1 looks at child index in the list.
    if (index > 0)
        updateSeparator(index - 1);

    // Decides only about the object at this moment; a later change reaches the child whenever
    // m_passRepresentedObject is set.
    if (passingRepresentedObject)
        child->setRepresentedObject(representedObject());
    child->installEventFilter(this);
    child->ensureLoaded();
    linkToPredecessor(index);
    chainKeyViews(childViewControllers());
}

void QZStackViewController::childWasRemoved(int index, Controller *child)
{
    // The separator above the child goes, or for the first child the one below it. When A leaves
    // A, B, C, the line above C remains and becomes separator 0.
    if (!m_separators.isEmpty())
        delete m_separators.takeAt(std::max(index - 1, 0));
    if (child) {
        child->removeEventFilter(this);
        child->setRepresentedObject(nullptr);
        if (auto *member = ringMember(child))
            member->setNextView(nullptr);
        detachWidget(child);
    }

    // Cleared first, because linkToPredecessor only sets links: a sole remaining child would
    // otherwise keep its old one.
    for (Controller *remaining : childViewControllers()) {
        if (auto *member = ringMember(remaining))
            member->setNextView(nullptr);
    }
    for (int position = 0; position < childViewControllers().size(); ++position)
        linkToPredecessor(position);
}

void QZStackViewController::viewDidLoad()
{
    Controller::viewDidLoad();
    updateChildViewControllers(representedObject());
}

bool QZStackViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) {
        // Leaves out index 0, as the first child has no line above it, and -1 for an object that
        // is not listed.
        if (const auto index = int(childViewControllers().indexOf(watched)); index > 0)
            updateSeparator(index - 1);
    }
    return false;
}

bool QZStackViewController::focusNextPrevChild(bool next)
{
    // Children add and replace controls as their object changes, and Qt puts new ones last in the window.
    chainKeyViews(childViewControllers());
    return Controller::focusNextPrevChild(next);
}

void QZStackViewController::updateChildViewControllers(const std::shared_ptr<QObject> &representedObject)
{
    if (!m_passRepresentedObject)
        return;
    // Loops over a copy, as a child may react by changing the list.
    for (Controller *child : QList(childViewControllers()))
        child->setRepresentedObject(representedObject);
}

void QZStackViewController::linkToPredecessor(int index)
{
    const QList<Controller *> &children = childViewControllers();
    auto *predecessor = ringMember(children.value(index - 1));
    if (!predecessor)
        return;
    // Each call closes the ring at the first child, and the call for the next index moves the
    // closing link on. For A, B, C the first gives A to B and B to A, the second B to C and C to
    // A. Relinking therefore has to go through the positions in ascending order.
    predecessor->setNextView(children[index]);
    if (auto *member = ringMember(children[index]))
        member->setNextView(children.first());
}

void QZStackViewController::updateSeparator(int index)
{
    m_separators[index]->setVisible(m_showSeparators && !isExplicitlyHidden(childViewControllers()[index + 1]));
}

} // namespace qz
