#pragma once

#include <outside/sundry/Export.h>
#include <platform/Weak.h>

#include <QDialog>

class QLabel;
class QLineEdit;

namespace qz {

class QZDialogWindowController;

/// Thrown by a delegate to refuse a name; the dialog catches it and says why.
enum class QZDialogWindowControllerError { invalidName, duplicateName };

class SUNDRY_EXPORT QZDialogWindowControllerDelegate : public virtual Trackable
{
public:
    /// The user confirmed `name`. Either throws QZDialogWindowControllerError or ends the dialog with code 1.
    virtual void validate(const QString &name, QZDialogWindowController &dialog) = 0;
    /// The user cancelled. Ends the dialog with code 0.
    virtual void cancelNewItemWindowController(QZDialogWindowController &dialog) = 0;
};

/// Asks for a name. Without a delegate it accepts any.
class SUNDRY_EXPORT QZDialogWindowController : public QDialog
{
    Q_OBJECT

public:
    QZDialogWindowController(const QString &title, const QString &name, QWidget *parent);

    /// Opens a window-modal dialog that deletes itself, and calls `named` if it ends with a name and `parent` still
    /// exists.
    static void askForName(const QString &title, const QString &name, Weak<QZDialogWindowControllerDelegate> delegate,
                           QWidget *parent, std::function<void(const QString &)> named);

    /// The name typed or pasted, as cleanedName() gives it: what the delegate validates and `named` gets.
    QString name() const;
    void setDelegate(Weak<QZDialogWindowControllerDelegate> delegate) { m_delegate = std::move(delegate); }

    void accept() override;
    void reject() override;

private:
    QLineEdit *m_nameField;
    QLabel *m_errorLabel;
    Weak<QZDialogWindowControllerDelegate> m_delegate;
};

} // namespace qz
