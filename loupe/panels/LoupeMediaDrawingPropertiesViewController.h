#pragma once

#include <loupe/panels/LoupeMediaPropertyViewController.h>

#include <array>

class QCheckBox;
class QComboBox;

namespace qz {

class Field;
class QZCustomNumberFormatter;
class QZMediaFillImageProperties;
class Stepper;

/// Edits how an item's media is drawn: scale behaviour, custom insets, alignment, flips and, for video, the native
/// rotation. Edits land in the fill's image properties; all but the insets are also reported to the preview delegate.
class LoupeMediaDrawingPropertiesViewController : public LoupeMediaPropertyViewController
{
    Q_OBJECT

public:
    explicit LoupeMediaDrawingPropertiesViewController(QWidget *parent = nullptr);

protected:
    void loadView() override;
    void setupMediaFillBindings() override;
    void teardownMediaFillBindings() override;

private:
    struct Inset
    {
        std::shared_ptr<QZCustomNumberFormatter> formatter;
        Field *field = nullptr;
        Stepper *stepper = nullptr;
    };

    QWidget *makeCustomScaleView();
    std::shared_ptr<QZMediaFillImageProperties> imageProperties() const;
    void scaleBehaviorChanged();
    void naturalSizeChanged();
    void seedCustomImageBounds();
    void reportScaleMode();
    void reportFlips();
    void reportNativeRotation();

    QComboBox *m_scaleBehaviorPopUp = nullptr;
    QWidget *m_customScaleView = nullptr;
    /// Top, left, right, bottom.
    std::array<Inset, 4> m_insets;
    QComboBox *m_scaleAlignmentPopUp = nullptr;
    QWidget *m_scaleAlignmentView = nullptr;
    QCheckBox *m_flipHorizontally = nullptr;
    QCheckBox *m_flipVertically = nullptr;
    QComboBox *m_nativeRotationPopUp = nullptr;
    QWidget *m_nativeRotationView = nullptr;
    Observations m_bindings;
};

} // namespace qz
