#pragma once

#include <loupe/panels/LoupeMediaPropertyViewController.h>

#include <map>

class QCheckBox;
class QComboBox;
class QSlider;

namespace qz {

class Field;
class Stepper;

/// Edits how an item plays: playback and end behaviour, loops, duration, delay and play rate. The values are the
/// item's own, not its fill's, and each row shows only if the item gives a key path for it.
class LoupeMediaPlayingPropertiesViewController : public LoupeMediaPropertyViewController
{
    Q_OBJECT

public:
    /// Posted while the user moves the slider, with the rate, a double, under `playRateKey`.
    static constexpr QLatin1StringView playRateChangedNotification{"inspectorPlayRateChanged"};
    static constexpr QLatin1StringView playRateKey{"playRate"};

    explicit LoupeMediaPlayingPropertiesViewController(QWidget *parent = nullptr);

protected:
    void loadView() override;
    void configureView(LoupeItemContentType itemType) override;
    void setupNextKeyViews() override;
    void setupBindings() override;
    void teardownBindings() override;

private:
    void makeControls();
    void setBehaviorVisibility();
    void focusFieldOfPlaybackBehavior();
    void announcePlayRate(int sliderPosition);

    QComboBox *m_playbackBehaviorPopUp = nullptr;
    Field *m_timesToLoopField = nullptr;
    Stepper *m_timesToLoopStepper = nullptr;
    Field *m_loopTimeField = nullptr;
    QCheckBox *m_softLoopCheckBox = nullptr;
    QComboBox *m_endBehaviorPopUp = nullptr;
    Field *m_durationField = nullptr;
    Field *m_delayTimeField = nullptr;
    QSlider *m_playRateSlider = nullptr;
    Field *m_playRateField = nullptr;
    std::map<LoupeItemMediaProperty, QWidget *> m_rows;
    Observations m_bindings;
};

} // namespace qz
