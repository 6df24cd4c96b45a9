#pragma once

#include <showcase/CanvasHost.h>
#include <showcase/Document.h>

#include <QMainWindow>

namespace qz::showcase {

/// The document window, from which the other windows are opened.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    MainWindow();

    Document &document() { return m_document; }
    CanvasHost &canvasHost() { return m_canvasHost; }

    /// Replaces the document without asking. A failure is shown to the user.
    bool openFile(const QString &path);
    bool saveFile(const QString &path);

    /// Shows every window of the application and returns each with a name for its picture.
    QList<std::pair<QString, QWidget *>> showAllWindows();

Q_SIGNALS:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void addMenus();
    void updateTitle();
    QString documentName() const;

    void open();
    bool save();
    bool saveAs();
    /// Asks what to do with unsaved edits. False if the user cancels, or saving them fails.
    bool mayDiscardDocument();
    /// Empty if the user cancels.
    QString chooseFile(bool forSaving);

    Document m_document;
    EaselViewController *m_canvas;
    CanvasHost m_canvasHost;
};

} // namespace qz::showcase
