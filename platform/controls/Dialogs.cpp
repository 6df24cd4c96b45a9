/*
 * Asks the user through three replaceable hooks: runAlert(), chooseFile() and revealFile() only
 * call the function that their hook holds. Each hook is a static made on first use and handed out
 * by reference, so assigning to it changes all later calls. By default an alert blocks in a nested
 * event loop and returns its answer, while the file chooser returns at once and reports through
 * its completion.
 */
#include <platform/controls/Controls.h>
#include <platform/controls/Dialogs.h>
#include <platform/controls/PlainText.h>
#include <platform/controls/Theme.h>
#include <platform/controls/WindowFrame.h>

#include <QCheckBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace qz {
namespace {

AlertResponse runMessageBox(const Alert &alert, QWidget *parent)
{
    // With three buttons and no choice given this is 2; a lone button is both default and cancel.
    const int cancel = alert.cancelButton.value_or(int(alert.buttons.size()) - 1);

    // The parent, and the box with it, may go while the box runs.
    const QPointer box = new QMessageBox(parent ? parent->window() : nullptr);
    applyDarkTheme(box);
    box->setIcon(QMessageBox::Warning);
    box->setTextFormat(Qt::PlainText);
    box->setText(alert.message);
    box->setInformativeText(shownAsPlainText(alert.informativeText));
    if (!alert.suppressionText.isEmpty())
        box->setCheckBox(new QCheckBox(withoutMnemonic(alert.suppressionText)));

    QList<QPushButton *> buttons;
    for (const QString &title : alert.buttons) {
        const auto role = buttons.size() == cancel ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
        buttons.append(box->addButton(withoutMnemonic(title), role));
    }
    box->setDefaultButton(buttons.value(0));
    box->setEscapeButton(buttons.value(cancel));
    keepWindowOnScreen(*box);

    box->exec();
    // The box went with its parent; the buttons are gone too, and the answer counts as a cancel.
    if (!box)
        return {cancel};
    const auto clicked = int(buttons.indexOf(box->clickedButton()));
    // A clicked button that is not in the list gives -1, which also becomes a cancel. The check
    // box is read before the box is deleted.
    const AlertResponse response{clicked < 0 ? cancel : clicked, box->checkBox() && box->checkBox()->isChecked()};
    delete box;
    return response;
}

void openFileDialog(const FileRequest &request, FileCompletion chosen)
{
    auto *dialog = new QFileDialog(nullptr, request.title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // An open chooser does not keep the application running once its other windows are closed.
    dialog->setAttribute(Qt::WA_QuitOnClose, false);
    dialog->setWindowFlag(Qt::WindowStaysOnTopHint);
    dialog->setFileMode(QFileDialog::ExistingFile);
    if (!request.extensions.isEmpty())
        dialog->setNameFilter("*." + request.extensions.join(" *."));
    if (request.startLocation.isLocalFile()) {
        const QFileInfo start(request.startLocation.toLocalFile());
        if (const QDir folder = start.isDir() ? QDir(start.filePath()) : start.dir(); folder.exists())
            dialog->setDirectory(folder);
    }
    // Not urlSelected, which only a native dialog sends.
    QObject::connect(dialog, &QDialog::accepted, dialog,
                     [dialog, chosen = std::move(chosen)] { chosen(dialog->selectedUrls().value(0)); });
    keepWindowOnScreen(*dialog);
    dialog->show();
}

bool openFolderOf(const QUrl &file)
{
    if (!file.isLocalFile())
        return false;
    // Worked out from the path alone, so a file that has been deleted still leads to its folder.
    const QDir folder = QFileInfo(file.toLocalFile()).absoluteDir();
    return folder.exists() && QDesktopServices::openUrl(QUrl::fromLocalFile(folder.path()));
}

} // namespace

AlertResponse runAlert(const Alert &alert, QWidget *parent)
{
    return alertRunner()(alert, parent);
}

std::function<AlertResponse(const Alert &, QWidget *)> &alertRunner()
{
    // The type is deduced from runMessageBox(), whose signature must therefore match the return
    // type exactly.
    static std::function hook = runMessageBox;
    return hook;
}

void chooseFile(const FileRequest &request, FileCompletion chosen)
{
    fileChooser()(request, std::move(chosen));
}

std::function<void(const FileRequest &, FileCompletion)> &fileChooser()
{
    static std::function hook = openFileDialog;
    return hook;
}

bool revealFile(const QUrl &file)
{
    return fileRevealer()(file);
}

std::function<bool(const QUrl &)> &fileRevealer()
{
    static std::function hook = openFolderOf;
    return hook;
}

} // namespace qz
