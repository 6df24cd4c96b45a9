/*
 * Asks for a name in a form that stays open until the name is accepted or the user cancels. Both
 * buttons go through the virtual accept() and reject(), which leave the decision to the delegate
 * while there is one and end the dialog themselves otherwise. When the delegate refuses a name by
 * throwing, the dialog shows the reason and waits for another try.
 */
#include <outside/sundry/QZDialogWindowController.h>
#include <outside/sundry/ShownNames.h>
#include <outside/sundry/SundryBundle.h>
#include <platform/controls/Controls.h>
#include <platform/controls/WindowFrame.h>

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace qz {

QZDialogWindowController::QZDialogWindowController(const QString &title, const QString &name, QWidget *parent)
    : QDialog(parent)
    , m_nameField(new QLineEdit(name))
    , m_errorLabel(makeLabel())
{
    setWindowTitle(title);
    m_nameField->setMinimumWidth(220);
    m_nameField->selectAll();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto *form = new QFormLayout(this);
    // The window follows the layout's size, so it grows when an error appears.
    form->setSizeConstraint(QLayout::SetFixedSize);
    form->addRow(sundryBundle().text("QZ_DIALOG_NAME"), m_nameField);
    form->addRow(QString(), m_errorLabel);
    form->addRow(buttons);

    connect(m_nameField, &QLineEdit::textEdited, m_errorLabel, &QLabel::clear);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    keepWindowOnScreen(*this);
}

// `parent` is also the context of the `named` connection, so it must not be null, or `named` would
// never run.
void QZDialogWindowController::askForName(const QString &title, const QString &name,
                                          Weak<QZDialogWindowControllerDelegate> delegate, QWidget *parent,
                                          std::function<void(const QString &)> named)
{
    auto *dialog = new QZDialogWindowController(title, name, parent);
    dialog->setDelegate(std::move(delegate));
    connect(dialog, &QDialog::accepted, parent, [dialog, named = std::move(named)] { named(dialog->name()); });
    // Deletion waits for the event loop, so `dialog` still exists when `named` reads its name.
    connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    dialog->open();
}

QString QZDialogWindowController::name() const
{
    return cleanedName(m_nameField->text());
}

void QZDialogWindowController::accept()
{
    if (!m_delegate)
        return QDialog::accept();
    try {
        // The delegate must not end the dialog with accept(), which would lead back here; done(1)
        // closes it and still sends accepted().
        m_delegate->validate(name(), *this);
    } catch (QZDialogWindowControllerError error) {
        const bool isDuplicate = error == QZDialogWindowControllerError::duplicateName;
        m_errorLabel->setText(sundryBundle().text(isDuplicate ? "QZ_DIALOG_DUPLICATE_NAME" : "QZ_DIALOG_INVALID_NAME"));
        m_nameField->setFocus();
        m_nameField->selectAll();
    }
}

void QZDialogWindowController::reject()
{
    if (m_delegate)
        m_delegate->cancelNewItemWindowController(*this);
    else
        QDialog::reject();
}

} // namespace qz
