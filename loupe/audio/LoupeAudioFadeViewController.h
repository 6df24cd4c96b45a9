#pragma once

#include <platform/Observation.h>
#include <platform/controls/Controller.h>

class QCheckBox;
class QSlider;

namespace qz {

class Field;

/// One fade of the represented QZMediaFill: a check box, and a slider and a field for its duration.
class LoupeAudioFadeViewController : public Controller
{
    Q_OBJECT

public:
    static constexpr double minimumFade = 0;
    static constexpr double maxFade = 5;

    /// The key paths start at the media fill.
    LoupeAudioFadeViewController(const QString &title, const QString &shouldFadeKeyPath,
                                 const QString &fadeDurationKeyPath, QWidget *parent = nullptr);

    QCheckBox *checkBox() const { return m_checkBox; }

    void setRepresentedObject(std::shared_ptr<QObject> object) override;

private:
    QString m_shouldFadeKeyPath;
    QString m_fadeDurationKeyPath;
    QCheckBox *m_checkBox;
    QSlider *m_slider;
    Field *m_inputTextField;
    Observations m_bindings;
};

} // namespace qz
