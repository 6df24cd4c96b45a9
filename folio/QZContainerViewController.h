#pragma once

#include <folio/Export.h>
#include <platform/controls/Controller.h>

namespace qz {

/// What the containers share: an ordered list of child controllers.
///
/// A child is a Qt child for as long as it is listed, and goes with its container. Removal unparents it and hands it
/// back to the caller. A child that is deleted, or added to another container, leaves the list by itself.
class FOLIO_EXPORT QZContainerViewController : public Controller
{
    Q_OBJECT

public:
    ~QZContainerViewController() override;

    const QList<Controller *> &childViewControllers() const { return m_children; }

    virtual void addChildViewController(Controller *child) = 0;
    /// An index that names no child is ignored.
    virtual void removeChildViewControllerAt(int index);
    /// A controller that is not a child is ignored.
    virtual void removeChildViewController(Controller *child);

protected:
    explicit QZContainerViewController(QWidget *parent);

    /// Removes the child from the container that lists it, this one included. Every add begins with this.
    static void takeFromItsContainer(Controller *child);
    /// Lists the child. The subclass gives it its parent.
    void enlist(Controller *child, int index);
    /// The child at `index` has left the list. `child` is null if that is because it is being deleted.
    virtual void childWasRemoved(int index, Controller *child) = 0;

private:
    QList<Controller *> m_children;
};

} // namespace qz
