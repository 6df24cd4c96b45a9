/*
 * Edits one fade of a media fill through a check box, a slider and a field. The key paths given at
 * construction decide which fade that is, and setRepresentedObject() binds the controls to them on
 * the new fill. Slider and field share the duration's key path, and differ only in the slider's
 * scale.
 */
#include <figura/media/QZMediaFill.h>
#include <loupe/audio/AudioSection.h>
#include <loupe/audio/LoupeAudioFadeViewController.h>
#include <loupe/panels/LoupeBindings.h>
#include <loupe/panels/LoupeForm.h>
#include <outside/sundry/NumberFormatters.h>
#include <platform/controls/Controls.h>
#include <platform/controls/Field.h>

#include <QCheckBox>
#include <QSlider>

namespace qz {

namespace {

// The slider's 0 to 5 seconds become positions 0 to 500.
constexpr double stepsPerSecond = 100;

std::shared_ptr<const Formatter> durationFormatter()
{
    auto formatter = std::make_shared<QZCustomNumberFormatter>(QStringLiteral("s"));
    formatter->minimum = LoupeAudioFadeViewController::minimumFade;
    formatter->maximum = LoupeAudioFadeViewController::maxFade;
    formatter->roundingIncrement = 0.05;
    // Both digit counts are 2, so that half a second reads 0.50 and the decimals do not come and
    // go during a drag.
    formatter->minimumFractionDigits = 2;
    formatter->maximumFractionDigits = 2;
    return formatter;
}

} // namespace

LoupeAudioFadeViewController::LoupeAudioFadeViewController(const QString &title, const QString &shouldFadeKeyPath,
                                                           const QString &fadeDurationKeyPath, QWidget *parent)
    : Controller(parent)
    , m_shouldFadeKeyPath(shouldFadeKeyPath)
    , m_fadeDurationKeyPath(fadeDurationKeyPath)
    , m_checkBox(makeCheckBox(title))
    , m_slider(makeLevelSlider(minimumFade, maxFade, stepsPerSecond, title))
    , m_inputTextField(makeLevelField(durationFormatter(), maxFade, title))
{
    setTitle(title);

    // A drag is written when it ends, as one undo step; until then only the field follows it.
    m_slider->setTracking(false);
    // Sent only while the user drags. The scale is a double, so position 250 gives 2.5 rather than
    // a whole number.
    connect(m_slider, &QSlider::sliderMoved, this,
            [this](int position) { m_inputTextField->setValue(position / stepsPerSecond); });

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(defaultSiblingSpacing, 0, defaultSiblingSpacing, 0);
    layout->setSpacing(defaultSiblingSpacing);
    layout->addWidget(m_checkBox);
    layout->addWidget(m_slider, 1);
    layout->addWidget(m_inputTextField);
}

void LoupeAudioFadeViewController::setRepresentedObject(std::shared_ptr<QObject> object)
{
    // The bindings refer to the old fill by a bare pointer, so they end before the base call can
    // release it. An object that is no fill leaves the controls unbound.
    m_bindings.clear();
    Controller::setRepresentedObject(std::move(object));
    if (QZMediaFill *fill = represented<QZMediaFill>().get()) {
        m_bindings.push_back(bindChecked(m_checkBox, {fill, m_shouldFadeKeyPath}));
        m_bindings.push_back(bindValue(m_slider, {fill, m_fadeDurationKeyPath}, stepsPerSecond));
        m_bindings.push_back(bindValue(m_inputTextField, {fill, m_fadeDurationKeyPath}));
    }
}

} // namespace qz
