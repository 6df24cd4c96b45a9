#pragma once

#include <outside/flourish/QZTransitionController.h>
#include <platform/Observation.h>
#include <platform/controls/Controller.h>

#include <QVariantAnimation>

namespace qz {

/// A 16:9 sketch of its represented transition, standing halfway until it is played.
class FLOURISH_EXPORT QZTransitionPreviewViewController : public Controller, public QZTransitionControllerClient
{
    Q_OBJECT

public:
    explicit QZTransitionPreviewViewController(QWidget *parent = nullptr);

    /// Whether a click or the space bar plays it.
    bool isPlayable() const { return focusPolicy() != Qt::NoFocus; }
    void setPlayable(bool playable);

    /// Plays the next transition that arrives, and is cleared by that.
    bool shouldPlayOnTransitionChange() const { return m_shouldPlayOnChange; }
    void setShouldPlayOnTransitionChange(bool shouldPlay) { m_shouldPlayOnChange = shouldPlay; }

    bool isPlaying() const;
    void play();

    void setRepresentedObject(std::shared_ptr<QObject> object) override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QVariantAnimation m_animation;
    Observation m_transitionObservation;
    bool m_shouldPlayOnChange = false;
};

} // namespace qz
