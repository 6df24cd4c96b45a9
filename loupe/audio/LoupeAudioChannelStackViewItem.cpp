/*
 * Shows one audio channel as a strip and has the page report when it changes. Setting the channel
 * binds the controls to its properties and connects its signals: a routing change rebuilds the
 * output titles and then reports, a volume change only reports. The delegate and the page belong
 * in place before the channel, because the first output list is built from both at once. The
 * titles are kept with their channel indexes, so outputs can be renamed without reading the
 * routing again.
 */
#include <figura/media/QZMediaAudioChannel.h>
#include <loupe/LoupeBundle.h>
#include <loupe/audio/AudioOutputTable.h>
#include <loupe/audio/AudioSection.h>
#include <loupe/audio/LoupeAudioChannelStackViewController.h>
#include <loupe/audio/LoupeAudioChannelStackViewItem.h>
#include <loupe/panels/LoupeBindings.h>
#include <outside/sundry/NumberFormatters.h>
#include <platform/controls/Controls.h>
#include <platform/controls/Field.h>

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace qz {

namespace {

constexpr double minimumVolume = -60;
constexpr double maximumVolume = 6;
constexpr double widestVolume = -58.88;
// A QSlider counts in whole steps, so this sets the finest volume that it can pick: 0.1 dB.
constexpr double stepsPerDecibel = 10;
constexpr int captionIndent = 15;

constexpr LocalizedText volumeCaption{loupeBundle, "QZ_VOLUME"};

// The limits are the slider's too, so that both controls cover the same range.
std::shared_ptr<const Formatter> volumeFormatter()
{
    auto formatter = std::make_shared<QZCustomNumberFormatter>(QStringLiteral("dB"), true);
    formatter->minimum = minimumVolume;
    formatter->maximum = maximumVolume;
    return formatter;
}

QPushButton *makeToggle(const char *key)
{
    QPushButton *button = makeSmallButton(loupeBundle().text(key));
    button->setCheckable(true);
    return button;
}

/// For texts of the host's, which must not widen the inspector.
QLabel *makeYieldingLabel(const QString &text = {})
{
    QLabel *label = makeLabel(text);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

/// The channel indexes of the outputs that `channel` plays on, ascending.
QList<quint32> routesOf(const QZMediaAudioChannel &channel, bool isCustomMapping, int outputCount)
{
    QList<quint32> routes;
    // Entries without a selected output are skipped. Two entries on the same output both stay, and
    // its title then shows twice.
    if (isCustomMapping) {
        for (const QZMediaAudioOutputPtr &entry : channel.audioOutputs()) {
            if (const auto index = entry->selectedOutputChannelIndex())
                routes.append(*index);
        }
        std::sort(routes.begin(), routes.end());
    } else if (outputCount > 0) {
        // Without a custom mapping the channels wrap around the outputs: with two outputs, channel
        // 3 plays on 3 % 2 = 1. The check above keeps a count of zero out of the division.
        routes.append(quint32(channel.index() % outputCount));
    }
    return routes;
}

} // namespace

LoupeAudioChannelStackViewItem::LoupeAudioChannelStackViewItem(QWidget *parent)
    : Controller(parent)
    , m_channelLabel(makeYieldingLabel(QStringLiteral("Channel")))
    , m_muteButton(makeToggle("QZ_MUTE"))
    , m_soloButton(makeToggle("QZ_SOLO"))
    , m_volumeSlider(makeLevelSlider(minimumVolume, maximumVolume, stepsPerDecibel, volumeCaption))
    , m_volumeInputTextField(makeLevelField(volumeFormatter(), widestVolume, volumeCaption))
    , m_outputList(makeYieldingLabel())
{
    // The translated words differ in length; both buttons take the larger width so that they
    // match.
    const int toggleWidth = std::max(m_muteButton->minimumWidth(), m_soloButton->minimumWidth());
    m_muteButton->setFixedWidth(toggleWidth);
    m_soloButton->setFixedWidth(toggleWidth);

    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(QMargins() + defaultSiblingSpacing);
    rows->setSpacing(defaultSiblingSpacing);
    // The widgets are made without a parent, and being laid out here makes the strip their owner.
    // Only `stretching` takes up spare width.
    const auto addRow = [rows](int indent, const QWidgetList &widgets, QWidget *stretching) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(indent, 0, 0, 0);
        rows->addLayout(row);
        for (QWidget *widget : widgets)
            row->addWidget(widget, widget == stretching ? 1 : 0);
    };

    QLabel *outputCaption = makeLabel(loupeBundle().text("QZ_AUDIO_OUTPUTS"));
    outputCaption->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    // The list can run over several lines; aligned to the top, the caption stays beside the first
    // title.
    m_outputList->setAlignment(outputCaption->alignment());
    addRow(0, {m_channelLabel, m_muteButton, m_soloButton}, m_channelLabel);
    addRow(captionIndent, {makeLabel(volumeCaption), m_volumeSlider, m_volumeInputTextField}, m_volumeSlider);
    addRow(captionIndent, {outputCaption, m_outputList}, m_outputList);
}

// Does not refresh the output list; configureStackView() does that.
void LoupeAudioChannelStackViewItem::setAudioDelegate(LoupeAudioDelegate *delegate)
{
    m_audioDelegate = delegate;
}

void LoupeAudioChannelStackViewItem::setParentChannelStackViewController(LoupeAudioChannelStackViewController *page)
{
    m_page = page;
}

void LoupeAudioChannelStackViewItem::setRepresentedObject(std::shared_ptr<QObject> object)
{
    // The bindings hold the old channel by a bare pointer, and the base call may release it, so
    // they have to end first.
    m_observations.clear();
    Controller::setRepresentedObject(std::move(object));
    QZMediaAudioChannel *channel = represented<QZMediaAudioChannel>().get();
    if (!channel)
        return;

    showName();
    m_observations.push_back(bindValue(m_volumeSlider, {channel, QStringLiteral("volume")}, stepsPerDecibel));
    m_observations.push_back(bindValue(m_volumeInputTextField, {channel, QStringLiteral("volume")}));
    m_observations.push_back(bindChecked(m_muteButton, {channel, QStringLiteral("isMuted")}));
    m_observations.push_back(bindChecked(m_soloButton, {channel, QStringLiteral("isSoloEnabled")}));

    const auto routingChanged = [this] {
        configureStackView();
        report();
    };
    m_observations.emplace_back(connect(channel, &QZMediaAudioChannel::audioOutputsChanged, this, routingChanged));
    m_observations.emplace_back(connect(channel, &QZMediaAudioChannel::volumeChanged, this, [this] { report(); }));
    // The signals tell only of later changes, so the first list and report are made by hand. This
    // stays last: the host may change the channels while it is being told, and `channel` may then
    // no longer be the strip's.
    routingChanged();
}

void LoupeAudioChannelStackViewItem::configureStackView()
{
    showOutputs(AudioOutputTable(m_audioDelegate));
}

void LoupeAudioChannelStackViewItem::logicalAudioChannelCountChanged()
{
    dropMissingOutputs(AudioOutputTable(m_audioDelegate));
}

void LoupeAudioChannelStackViewItem::paintEvent(QPaintEvent *)
{
    paintRoundedFrame(this, Qt::transparent, Qt::white, 1);
}

void LoupeAudioChannelStackViewItem::showName()
{
    // The name is not bound as the volume and the toggles are; it is read only when this runs.
    if (const auto channel = represented<QZMediaAudioChannel>())
        m_channelLabel->setText(channel->displayName());
}

void LoupeAudioChannelStackViewItem::showOutputs(const AudioOutputTable &outputs)
{
    // Cleared before the channel is looked up, so without a channel the list ends up empty. Routes
    // to outputs that the host does not list are left out.
    m_outputLabels.clear();
    if (const auto channel = represented<QZMediaAudioChannel>()) {
        for (const quint32 index : routesOf(*channel, !m_page || m_page->mediaIsCustomMapping(), outputs.count())) {
            if (const LoupeAudioOutput *output = outputs.find(index))
                m_outputLabels.append({output->title(), index});
        }
    }
    showOutputLabels();
}

void LoupeAudioChannelStackViewItem::renameOutputs(const AudioOutputTable &outputs)
{
    // Adds and removes nothing: a label whose output is not found keeps its last title.
    for (OutputLabel &label : m_outputLabels) {
        if (const LoupeAudioOutput *output = outputs.find(label.outputChannelIndex))
            label.title = output->title();
    }
    showOutputLabels();
}

void LoupeAudioChannelStackViewItem::dropMissingOutputs(const AudioOutputTable &outputs)
{
    showOutputs(outputs);

    // A closed inspector knows of no outputs either, and this cannot be undone.
    const auto channel = represented<QZMediaAudioChannel>();
    if (!channel || outputs.count() == 0)
        return;
    // The entry itself stays and only loses its selection. With outputs 0 and 1 left, an entry on
    // 3 is cleared and one on 1 is kept, whether or not the mapping is custom.
    for (const QZMediaAudioOutputPtr &entry : channel->audioOutputs()) {
        if (const auto index = entry->selectedOutputChannelIndex(); index && !outputs.find(*index))
            entry->setSelectedOutputChannelIndex({});
    }
}

void LoupeAudioChannelStackViewItem::showOutputLabels()
{
    QStringList titles;
    for (const OutputLabel &label : std::as_const(m_outputLabels))
        titles.append(label.title);
    m_outputList->setText(titles.join(u'\n'));
}

void LoupeAudioChannelStackViewItem::report()
{
    if (m_page)
        m_page->updateAudioChannelInfo();
}

} // namespace qz
