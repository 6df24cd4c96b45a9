/*
 * Shows the player's position as a slider and a time text, and turns slider movements into seeks.
 * Each seek comes back as stateChanged(), which refreshes both.
 */
#include <platform/controls/Controls.h>
#include <showcase/inspector/Player.h>
#include <showcase/inspector/PlayheadView.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QTime>

namespace qz::showcase {
namespace {

constexpr int sliderWidth = 160;
// The slider counts hundredths of a second, so 2.5 s is 250.
constexpr int stepsPerSecond = 100;

QString timeText(double seconds)
{
    // Dropping the last digit leaves hundredths, cut and not rounded: 83.456 s reads 0:01:23.45.
    return QTime(0, 0).addMSecs(qRound(seconds * 1000)).toString("h:mm:ss.zzz").chopped(1);
}

} // namespace

PlayheadView::PlayheadView(Player &player)
{
    auto *slider = new QSlider(Qt::Horizontal);
    slider->setAccessibleName(tr("Playhead"));
    slider->setFixedWidth(sliderWidth);
    slider->setPageStep(stepsPerSecond);
    // The window's Left and Right keys move the playhead already, and by whole frames.
    slider->setFocusPolicy(Qt::NoFocus);
    QLabel *time = makeLabel();

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins({});
    row->setSpacing(defaultSiblingSpacing);
    row->addWidget(slider);
    row->addWidget(time);

    connect(slider, &QSlider::valueChanged, &player,
            [&player](int value) { player.seek(double(value) / stepsPerSecond); });
    connect(&player, &Player::stateChanged, this, [=, &player] {
        // Otherwise a refresh would count as a movement and seek the player again.
        const QSignalBlocker blocker(slider);
        slider->setEnabled(player.hasTimeline());
        slider->setMaximum(qRound(player.length() * stepsPerSecond));
        // A handle being dragged stays with the mouse.
        if (!slider->isSliderDown())
            slider->setValue(qRound(player.position() * stepsPerSecond));
        time->setText(timeText(player.position()));
    });
}

} // namespace qz::showcase
