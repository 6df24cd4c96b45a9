#pragma once

#include <platform/Export.h>
#include <platform/Replacement.h>

#include <QStringList>
#include <QUrl>

#include <optional>

class QWidget;

/// Everything that opens a window of its own to ask the user, each behind a hook that a Replacement can take over.
namespace qz {

struct Alert
{
    QString message;
    QString informativeText;
    /// The first is the default button.
    QStringList buttons;
    /// The button that Escape and closing stand for; by default the last.
    std::optional<int> cancelButton;
    /// The label of a "do not ask again" check box; empty for none.
    QString suppressionText;
};

struct AlertResponse
{
    /// An index into Alert::buttons.
    int button = 0;
    bool suppressed = false;
};

/// Runs a modal warning in the dark theme. Timers and queued calls go on meanwhile.
PLATFORM_EXPORT AlertResponse runAlert(const Alert &alert, QWidget *parent);
PLATFORM_EXPORT std::function<AlertResponse(const Alert &, QWidget *)> &alertRunner();

struct FileRequest
{
    /// Without the dot. Empty allows any file.
    QStringList extensions;
    /// The folder, or a file in the folder, to start at.
    QUrl startLocation;
    QString title;
};

using FileCompletion = std::function<void(const QUrl &)>;

/// Opens a modeless chooser for one existing file. It belongs to no widget; `chosen` is not called if it is cancelled.
PLATFORM_EXPORT void chooseFile(const FileRequest &request, FileCompletion chosen);
PLATFORM_EXPORT std::function<void(const FileRequest &, FileCompletion)> &fileChooser();

/// Shows the folder of a local file in the desktop's file manager. The file itself is never opened. False when the
/// folder could not be shown: the file is not local, its folder is gone, or no file manager took it. Saying so to the
/// user is the caller's task.
PLATFORM_EXPORT bool revealFile(const QUrl &file);
PLATFORM_EXPORT std::function<bool(const QUrl &)> &fileRevealer();

} // namespace qz
