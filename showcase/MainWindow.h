#pragma once

#include <showcase/CanvasHost.h>
#include <showcase/Document.h>

#include <QMainWindow>

namespace qz::showcase {

class InspectorHost;

/// The document window, from which the other windows are opened.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    MainWindow();
    ~MainWindow() override;

    Document &document() { return m_document; }
    CanvasHost &canvasHost() { return m_canvasHost; }
    /// Made on first use, since starting a media player takes a moment.
    InspectorHost &inspectorHost();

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
    std::unique_ptr<InspectorHost> m_inspectorHost;
};

} // namespace qz::showcase
