#pragma once

#include <folio/QZScrollStackViewController.h>

namespace qz {

class LoupeEffectsPresetDataController;
class LoupeEffectsPresetViewController;
class QZEffectsController;
class QZEffectsStackViewController;

/// The Effects tab. It never sees the selected item: the inspector points the host's two controllers at that.
class LoupeEffectsViewController : public QZScrollStackViewController
{
    Q_OBJECT

public:
    explicit LoupeEffectsViewController(QWidget *parent = nullptr);
    ~LoupeEffectsViewController() override;

    LoupeEffectsPresetViewController *effectsPresetVC() const { return m_effectsPreset.get(); }
    QZEffectsStackViewController *effectsStackVC() const { return m_effectsStack.get(); }

    void setEffectsController(std::shared_ptr<QZEffectsController> controller);
    void setEffectsPresetDataController(std::shared_ptr<LoupeEffectsPresetDataController> controller);

protected:
    void viewDidLoad() override;

private:
    std::unique_ptr<LoupeEffectsPresetViewController> m_effectsPreset;
    std::unique_ptr<QZEffectsStackViewController> m_effectsStack;
};

} // namespace qz
