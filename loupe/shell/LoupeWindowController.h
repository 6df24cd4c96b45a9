#pragma once

#include <loupe/shell/Inspector.h>
#include <loupe/shell/LoupeWindowControllerDelegate.h>
#include <platform/DeferredSettings.h>
#include <platform/controls/Controller.h>

#include <QSet>

namespace qz {

class LoupeViewController;

/// The dark window around a LoupeViewController.
///
///     window.setDelegate(host);
///     window.inspectorViewController()->setItems(items);
///     window.showWindow();
///
/// Left and Right step the host's playhead, and Undo and Redo go to the host's undo manager. Hiding the window closes
/// it, which takes the view controller's delegate away: give it one again before the window is shown again.
class LOUPE_EXPORT LoupeWindowController : public Controller
{
    Q_OBJECT

public:
    static constexpr int titleBarHeightSpacing = Inspector::titleBarHeightSpacing;
    /// The key of the window's frame in the application's settings.
    static constexpr QLatin1StringView windowAutosaveName{"LoupeWindow"};

    explicit LoupeWindowController(QWidget *parent = nullptr);

    /// The view controller is handed the delegate that is set when the window is built, and no later one.
    LoupeWindowControllerDelegate *delegate() const { return m_delegate; }
    void setDelegate(LoupeWindowControllerDelegate *delegate) { m_delegate = delegate; }

    bool isWindowLoaded() const { return isViewLoaded(); }
    /// Builds the window if need be.
    LoupeViewController *inspectorViewController();

    /// Shows the window and brings it to the front.
    void showWindow();
    void setVisible(bool visible) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *button, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void windowWillClose();
    void saveFrame();

    Weak<LoupeWindowControllerDelegate> m_delegate;
    LoupeViewController *m_inspector = nullptr;
    DeferredSettings m_settings;
    bool m_isOpen = false;
    /// The arrow keys that are down and that no control wanted.
    QSet<int> m_stepKeys;
};

} // namespace qz
