#pragma once

#include <folio/Export.h>
#include <platform/controls/Controller.h>

class QScrollArea;

namespace qz {

class QZStackViewController;

/// A QZStackViewController that scrolls when it is taller than its room. The children are the inner stack's.
///
/// The represented object reaches the inner stack only once this controller has loaded.
class FOLIO_EXPORT QZScrollStackViewController : public Controller
{
    Q_OBJECT

public:
    explicit QZScrollStackViewController(QWidget *parent = nullptr);
    ~QZScrollStackViewController() override;

    QScrollArea *scrollView() const { return m_scrollView; }
    QZStackViewController *stackViewController() const { return m_stack; }

    bool showSeparators() const;
    void setShowSeparators(bool show);
    bool passRepresentedObject() const;
    void setPassRepresentedObject(bool pass);

    const QList<Controller *> &childViewControllers() const;
    void setChildViewControllers(const QList<Controller *> &children);
    void addChildViewController(Controller *child);
    virtual void addChildViewController(Controller *child, bool passingRepresentedObject);
    void removeChildViewControllerAt(int index);
    virtual void removeChildViewController(Controller *child);

    void setRepresentedObject(std::shared_ptr<QObject> object) override;

protected:
    void viewDidLoad() override;

private:
    QScrollArea *m_scrollView;
    QZStackViewController *m_stack;
};

} // namespace qz
