/*
 * Shows a fade-in and a fade-out row and points both at the media fill of the represented item.
 * The rows get the fill, not the item, through an observer, so that they can follow when the
 * item's fill is replaced.
 */
#include <figura/media/QZMediaFill.h>
#include <loupe/LoupeBundle.h>
#include <loupe/audio/AudioSection.h>
#include <loupe/audio/LoupeAudioFadeViewController.h>
#include <loupe/audio/LoupeAudioTransitionsViewController.h>
#include <loupe/shell/LoupeMediaFillObserver.h>
#include <platform/controls/Controls.h>

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>

namespace qz {

// The rows are made here rather than in loadView(), because an item may be set before the view
// loads and its fill needs somewhere to go.
LoupeAudioTransitionsViewController::LoupeAudioTransitionsViewController(QWidget *parent)
    : Controller(parent)
    , m_fadeIn(new LoupeAudioFadeViewController(loupeBundle().text("QZ_AUDIO_FADE_IN"),
                                                QStringLiteral("audioFileProperties.shouldFadeIn"),
                                                QStringLiteral("audioFileProperties.fadeInDuration"), this))
    , m_fadeOut(new LoupeAudioFadeViewController(loupeBundle().text("QZ_AUDIO_FADE_OUT"),
                                                 QStringLiteral("audioFileProperties.shouldFadeOut"),
                                                 QStringLiteral("audioFileProperties.fadeOutDuration"), this))
{}

void LoupeAudioTransitionsViewController::setRepresentedObject(std::shared_ptr<QObject> object)
{
    // Ended first, so that the previous item can no longer hand its fill to the rows.
    m_fillReplacements.reset();
    Controller::setRepresentedObject(std::move(object));

    const auto item = itemWithSound(*this);
    // No item and live video are treated alike: the observer below gets null for both.
    const bool hasTimeLine = item && item->contentType() != LoupeItemContentType::liveVideo;
    m_fillReplacements = observeMediaFill(hasTimeLine ? item.get() : nullptr, [this](const auto &fill) {
        m_fadeIn->setRepresentedObject(fill);
        m_fadeOut->setRepresentedObject(fill);
    });
}

void LoupeAudioTransitionsViewController::loadView()
{
    Controller::loadView();
    QVBoxLayout *rows =
        layOutSection(this, makeLabel(loupeBundle().text("QZ_AUDIO_TRANSITION_BEHAVIOR")), Qt::AlignLeading);
    rows->setContentsMargins(0, defaultSiblingSpacing, 0, defaultSiblingSpacing);
    rows->setSpacing(defaultSiblingSpacing);

    // Both check boxes get the wider one's width, so that the two sliders start at the same place.
    // Widths of 70 and 82 both become 82.
    const int titleWidth =
        std::max(m_fadeIn->checkBox()->sizeHint().width(), m_fadeOut->checkBox()->sizeHint().width());
    for (LoupeAudioFadeViewController *row : {m_fadeIn, m_fadeOut}) {
        row->checkBox()->setMinimumWidth(titleWidth);
        rows->addWidget(row);
    }
}

} // namespace qz
