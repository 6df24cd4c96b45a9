/*
 * Tracks child controllers in an ordered list and tells the subclass through childWasRemoved when
 * one has left it. That happens after an explicit removal and after a child's deletion, which the
 * destroyed connection made in enlist reports.
 */
#include <folio/QZContainerViewController.h>

namespace qz {

QZContainerViewController::QZContainerViewController(QWidget *parent)
    : Controller(parent)
{}

QZContainerViewController::~QZContainerViewController()
{
    // QWidget's destructor deletes the children when the subclass has already gone.
    for (Controller *child : std::as_const(m_children))
        disconnect(child, &QObject::destroyed, this, nullptr);
}

void QZContainerViewController::takeFromItsContainer(Controller *child)
{
    // Pages can sit in helper widgets, so the container may be several parents up.
    for (QWidget *ancestor = child->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto *container = qobject_cast<QZContainerViewController *>(ancestor))
            return container->removeChildViewController(child);
    }
}

void QZContainerViewController::enlist(Controller *child, int index)
{
    m_children.insert(index, child);
    connect(child, &QObject::destroyed, this, [this, child] {
        const auto position = int(m_children.indexOf(child));
        m_children.removeAt(position);
        childWasRemoved(position, nullptr);
    });
}

void QZContainerViewController::removeChildViewControllerAt(int index)
{
    if (index < 0 || index >= m_children.size())
        return;
    Controller *child = m_children.takeAt(index);
    // The caller may delete the child later, and the handler would then search for one that is no
    // longer listed.
    disconnect(child, &QObject::destroyed, this, nullptr);
    childWasRemoved(index, child);
}

void QZContainerViewController::removeChildViewController(Controller *child)
{
    if (const auto index = int(m_children.indexOf(child)); index >= 0)
        removeChildViewControllerAt(index);
}

} // namespace qz
