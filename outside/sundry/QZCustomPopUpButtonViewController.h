#pragma once

#include <outside/sundry/Export.h>
#include <platform/controls/Controller.h>

class QAbstractButton;
class QMenu;

namespace qz {

/// A button that looks like a combo box, and whose title and popup a subclass supplies.
class SUNDRY_EXPORT QZCustomPopUpButtonViewController : public Controller
{
    Q_OBJECT

public:
    explicit QZCustomPopUpButtonViewController(QWidget *parent = nullptr);

    QAbstractButton *customPopUpButton() const { return m_button; }
    QString buttonTitle() const;

    /// Stops observing, stores the object, starts observing and updates the button.
    void setRepresentedObject(std::shared_ptr<QObject> object) override;

    virtual void updatePopUpButton() = 0;

protected:
    /// Shown as shownLine() gives it, and elided to the button's width.
    void setButtonTitle(const QString &title);

    /// A new menu, which the caller deletes; null for none.
    virtual QMenu *popUpMenu();
    /// Opens popUpMenu(). Not called for the second click of a double click.
    virtual void popUpButtonClicked();
    virtual void startObservingRepresentedObject() {}
    virtual void stopObservingRepresentedObject() {}

    void viewDidLoad() override;

private:
    QAbstractButton *m_button;
};

} // namespace qz
