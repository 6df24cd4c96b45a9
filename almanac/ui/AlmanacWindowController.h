#pragma once

#include <almanac/Export.h>
#include <platform/controls/Controller.h>

namespace qz {

class AlmanacController;
class AlmanacViewController;
class UndoManager;

/// The calendar window: dark, of a fixed size, and with an undo history of its own, which it lends to the controller
/// and its calendar for as long as it lives. It builds its contents when first shown. Closing only hides it, and never
/// ends the application.
class ALMANAC_EXPORT AlmanacWindowController : public Controller
{
    Q_OBJECT

public:
    explicit AlmanacWindowController(std::shared_ptr<AlmanacController> controller, QWidget *parent = nullptr);
    ~AlmanacWindowController() override;

    const std::shared_ptr<AlmanacController> &calendarController() const { return m_controller; }
    UndoManager *undoManager() const { return m_undoManager.get(); }

    bool isWindowLoaded() const { return isViewLoaded(); }

    /// Hiding the window finishes the edit in progress, as closing it does.
    void setVisible(bool visible) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear() override;
    void closeEvent(QCloseEvent *event) override;

private:
    friend class AlmanacWindowInternals;

    /// Made on first use.
    AlmanacViewController *calendarViewController();
    void saveFrame() const;

    std::shared_ptr<AlmanacController> m_controller;
    std::unique_ptr<UndoManager> m_undoManager;
    std::unique_ptr<AlmanacViewController> m_viewController;
};

} // namespace qz
