/*
 * Paints a sketch of the represented transition and animates it on request. The animation only
 * supplies a progress from 0 to 1 and asks for repaints; paintEvent() reads that progress while it
 * runs and uses the resting one otherwise. A change to the transition repaints the sketch too.
 */
#include <outside/flourish/FlourishBundle.h>
#include <outside/flourish/QZTransitionPreviewViewController.h>
#include <outside/flourish/TransitionSketch.h>
#include <platform/controls/Theme.h>

#include <QKeyEvent>
#include <QPainter>

namespace qz {

QZTransitionPreviewViewController::QZTransitionPreviewViewController(QWidget *parent)
    : Controller(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    m_animation.setKeyValues({{0, 0.0}, {1, 1.0}});
    m_animation.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    // The last value arrives while the animation still counts as running, so one more repaint is
    // needed to return to the resting picture and its badge.
    connect(&m_animation, &QVariantAnimation::finished, this, qOverload<>(&QWidget::update));
}

void QZTransitionPreviewViewController::setPlayable(bool playable)
{
    // The focus policy is itself the stored state that isPlayable() reads, so changing it
    // elsewhere changes whether a click plays.
    setFocusPolicy(playable ? Qt::TabFocus : Qt::NoFocus);
    setToolTip(playable ? flourishBundle().text("QZ_PLAY_PREVIEW") : QString());
    setAccessibleName(toolTip());
    update();
}

bool QZTransitionPreviewViewController::isPlaying() const
{
    return m_animation.state() == QAbstractAnimation::Running;
}

void QZTransitionPreviewViewController::play()
{
    // Starting a running animation has no effect, so it is stopped first to play again from the
    // beginning.
    m_animation.stop();
    if (const auto transition = represented<QZTransition>()) {
        constexpr double shortest = 0.2;
        constexpr double longest = 10;
        // Seconds are limited and turned into milliseconds: 0.05 plays for 200, 1.5 for 1500 and
        // 30 for 10000.
        m_animation.setDuration(qRound(1000 * qBound(shortest, transition->duration(), longest)));
        m_animation.start();
    }
}

void QZTransitionPreviewViewController::setRepresentedObject(std::shared_ptr<QObject> object)
{
    m_animation.stop();
    m_transitionObservation.reset();
    Controller::setRepresentedObject(std::move(object));
    if (const auto transition = represented<QZTransition>())
        m_transitionObservation =
            connect(transition.get(), &QZTransition::changed, this, qOverload<>(&QWidget::update));
    // The flag is cleared even if the new object is null, in which case play() starts nothing.
    if (std::exchange(m_shouldPlayOnChange, false))
        play();
    update();
}

QSize QZTransitionPreviewViewController::sizeHint() const
{
    return {160, 90};
}

QSize QZTransitionPreviewViewController::minimumSizeHint() const
{
    return {64, 36};
}

int QZTransitionPreviewViewController::heightForWidth(int width) const
{
    return qRound(width * 9.0 / 16);
}

void QZTransitionPreviewViewController::paintEvent(QPaintEvent *)
{
    const auto transition = represented<QZTransition>();
    // Height follows from the width, 160 giving 90, so a taller widget stays empty below the
    // picture.
    const QRectF picture(0, 0, width(), heightForWidth(width()));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintTransitionSketch(painter, picture, transition.get(),
                          isPlaying() ? m_animation.currentValue().toDouble() : restingSketchProgress);
    // The badge appears only at rest, when a click would start something.
    if (!transition || !isPlayable() || isPlaying())
        return;

    // Its centre is 11 from the left and bottom edges; with a radius of 8 that leaves a margin of
    // 3.
    const QPointF badge = picture.bottomLeft() + QPointF(11, -11);
    painter.setPen(Qt::NoPen);
    painter.setBrush(hasFocus() ? palette().color(QPalette::Highlight) : grey(0, 0.55));
    painter.drawEllipse(badge, 8, 8);
    painter.setBrush(Qt::white);
    painter.drawPolygon(QPolygonF({{-2.5, -4}, {4.5, 0}, {-2.5, 4}}).translated(badge));
}

void QZTransitionPreviewViewController::mousePressEvent(QMouseEvent *event)
{
    if (isPlayable() && event->button() == Qt::LeftButton)
        play();
    else
        Controller::mousePressEvent(event);
}

void QZTransitionPreviewViewController::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space)
        play();
    else
        Controller::keyPressEvent(event);
}

} // namespace qz
