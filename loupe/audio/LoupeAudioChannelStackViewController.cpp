/*
 * Keeps one strip for each audio channel of the represented item and opens the routing matrix in a
 * popover. A new item or a replaced fill arrives in follow(), which observes it and goes on
 * through channelsChanged() to configureStackView(), where strips are matched to channels. Calls
 * to the host may come back into this class before they return, so state is updated before such
 * calls and checked again after them. m_popover and m_routing are set and cleared together.
 */
#include <figura/media/QZMediaFill.h>
#include <loupe/LoupeBundle.h>
#include <loupe/audio/AudioOutputTable.h>
#include <loupe/audio/AudioSection.h>
#include <loupe/audio/LoupeAudioChannelRoutingViewController.h>
#include <loupe/audio/LoupeAudioChannelStackViewController.h>
#include <loupe/audio/LoupeAudioChannelStackViewItem.h>
#include <loupe/shell/LoupeMediaFillObserver.h>
#include <platform/KeyPath.h>
#include <platform/controls/Popover.h>

#include <QBoxLayout>
#include <QPushButton>

namespace qz {

namespace {

/// Neighbouring strips share a border.
constexpr int stripSpacing = -1;

} // namespace

LoupeAudioChannelStackViewController::LoupeAudioChannelStackViewController(QWidget *parent)
    : Controller(parent)
{}

LoupeAudioChannelStackViewController::~LoupeAudioChannelStackViewController()
{
    expireWeakReferences();
    // The popover is a child of this widget, and the base class would delete it only after the
    // members that closeRouting() works with are gone.
    closeRouting();
}

void LoupeAudioChannelStackViewController::setAudioDelegate(LoupeAudioDelegate *delegate)
{
    if (delegate == m_audioDelegate.get())
        return;
    m_audioDelegate = delegate;
    // The open matrix was built with the old delegate and has no way to change it.
    closeRouting();
    for (const Strip &strip : std::as_const(m_strips))
        strip.view->setAudioDelegate(delegate);
    // The item arrives before the delegate does.
    if (delegate)
        showOutputs();
}

void LoupeAudioChannelStackViewController::setRepresentedObject(std::shared_ptr<QObject> object)
{
    if (object != representedObject())
        closeRouting();
    m_fillReplacements.reset();
    // Releases the strips of the old item before the new one is in place, so none of them stays
    // tied to an old channel.
    follow(nullptr);
    Controller::setRepresentedObject(object);

    // Kept in a local because the callback can lead back here. If item A makes the host set item
    // B, the inner call has stored the observation for B; the outer one then finds B represented
    // and drops its own instead of overwriting it.
    Observation replacements = observeMediaFill(itemWithSound(*this).get(), [this](const auto &fill) { follow(fill); });
    // The host has heard of the new strips by now, and may have answered with yet another item.
    if (representedObject() == object)
        m_fillReplacements = std::move(replacements);
}

QList<LoupeAudioChannelStackViewItem *> LoupeAudioChannelStackViewController::configuredViewControllers() const
{
    QList<LoupeAudioChannelStackViewItem *> views;
    for (const Strip &strip : m_strips)
        views.append(strip.view);
    return views;
}

bool LoupeAudioChannelStackViewController::mediaIsCustomMapping() const
{
    const auto audio = audioProperties();
    // Without audio the answer is true, as if the routing were custom.
    return !audio || audio->isCustomMapping();
}

void LoupeAudioChannelStackViewController::updateAudioChannelInfo()
{
    // The copy keeps the fill alive during the call, even if the host's answer makes m_fill point
    // elsewhere.
    if (const auto fill = m_fill; fill && m_audioDelegate)
        m_audioDelegate->updateAudioChannelInfo(fill);
}

void LoupeAudioChannelStackViewController::logicalAudioChannelNameChanged()
{
    if (m_routing)
        m_routing->refreshColumnHeaders();
    // One table for all strips, so the host is asked once here. The open matrix builds its own.
    const AudioOutputTable outputs(m_audioDelegate);
    for (const Strip &strip : std::as_const(m_strips))
        strip.view->renameOutputs(outputs);
}

void LoupeAudioChannelStackViewController::logicalAudioChannelCountChanged()
{
    if (m_routing)
        m_routing->logicalAudioChannelCountChanged();
    const AudioOutputTable outputs(m_audioDelegate);
    for (const Strip &strip : std::as_const(m_strips))
        strip.view->dropMissingOutputs(outputs);
}

void LoupeAudioChannelStackViewController::channelRoutingAction()
{
    // The button toggles: a second press closes the popover.
    if (m_popover) {
        closeRouting();
        return;
    }
    // The popover is placed relative to the button, which loadView() creates.
    ensureLoaded();
    if (!m_audioDelegate || !audioProperties())
        return;

    m_routing = new LoupeAudioChannelRoutingViewController(m_audioDelegate, representedObject());
    m_popover = new Popover(Popover::Behavior::transient, this);
    m_popover->setContent(m_routing);
    m_popover->setDetachable(true);
    m_popover->setWindowTitle(loupeBundle().text("QZ_CHANNEL_ROUTING_TITLE"));
    connect(m_popover, &Popover::closed, this, &LoupeAudioChannelStackViewController::closeRouting);
    // The matrix is made without a parent and goes when its popover does. No context object is
    // given, so the connection survives the disconnect(this) in closeRouting().
    connect(m_popover, &QObject::destroyed, [routing = m_routing] { delete routing; });
    m_popover->showRelativeTo(m_channelRoutingButton);
}

void LoupeAudioChannelStackViewController::loadView()
{
    Controller::loadView();
    m_channelRoutingButton = makeSmallButton(loupeBundle().text("QZ_CHANNEL_ROUTING"));
    connect(m_channelRoutingButton, &QPushButton::clicked, this,
            &LoupeAudioChannelStackViewController::channelRoutingAction);
    m_stackView = layOutSection(this, m_channelRoutingButton, Qt::AlignHCenter);
    // Leaves the gaps to configureStackView(), which inserts the negative spacing between strips
    // itself.
    m_stackView->setSpacing(0);
}

void LoupeAudioChannelStackViewController::viewDidLoad()
{
    Controller::viewDidLoad();
    configureStackView();
}

std::shared_ptr<QZMediaFillAudioProperties> LoupeAudioChannelStackViewController::audioProperties() const
{
    return m_fill ? m_fill->audioProperties() : nullptr;
}

// A null fill is allowed: it leaves no channels, and so no strips in use.
void LoupeAudioChannelStackViewController::follow(const std::shared_ptr<QZMediaFill> &fill)
{
    m_mappingChanges =
        observeKeyPath(fill.get(), QStringLiteral("audioProperties.isCustomMapping"), [this] { showOutputs(); });
    m_channelListChanges =
        observeKeyPath(fill.get(), QStringLiteral("audioProperties.audioChannels"), [this] { channelsChanged(); });
    m_fill = fill;
    channelsChanged();
}

void LoupeAudioChannelStackViewController::channelsChanged()
{
    m_channelChanges.clear();
    if (const auto audio = audioProperties()) {
        for (const QZMediaAudioChannelPtr &channel : audio->audioChannels()) {
            // Muting or soloing a channel is reported to the host. A channel that appears twice in
            // the list is connected once, so one change makes one report.
            for (const auto signal : {&QZMediaAudioChannel::isMutedChanged, &QZMediaAudioChannel::isSoloEnabledChanged})
                m_channelChanges.emplace_back(connect(channel.get(), signal, this,
                                                      &LoupeAudioChannelStackViewController::updateAudioChannelInfo,
                                                      Qt::UniqueConnection));
        }
    }
    configureStackView();
}

// Rebuilds the row of strips in channel order, reusing a strip whose channel is still there. Going
// from channels A, B to B, C keeps the strip of B, takes a spare or new one for C and sets that of
// A aside. Strips not yet given a channel get it at the very end.
void LoupeAudioChannelStackViewController::configureStackView()
{
    if (!isViewLoaded())
        return;
    // Deletes the layout's items, not the widgets in them, which the strips still use.
    while (const QLayoutItem *item = m_stackView->takeAt(0))
        delete item;

    // m_strips is refilled from empty; whatever is left in `unused` after the loop has lost its
    // channel.
    QList<Strip> unused = std::exchange(m_strips, {});
    const auto audio = audioProperties();
    for (const QZMediaAudioChannelPtr &channel : audio ? audio->audioChannels() : QZMediaAudioChannels()) {
        if (!m_strips.isEmpty())
            m_stackView->addSpacing(stripSpacing);
        if (const auto kept = std::ranges::find(unused, channel, &Strip::channel); kept != unused.end()) {
            m_strips.append(unused.takeAt(kept - unused.begin()));
            m_strips.last().view->showName();
        } else {
            // Strips retired below join the spares only after this loop, so a strip released in
            // this run is first used again in a later one.
            auto *view = m_spareStrips.isEmpty() ? new LoupeAudioChannelStackViewItem : m_spareStrips.takeLast();
            m_strips.append({channel, view});
            view->setParentChannelStackViewController(this);
            view->setAudioDelegate(m_audioDelegate);
        }
        m_stackView->addWidget(m_strips.last().view);
        m_strips.last().view->show();
    }

    // A strip that stays reads as a new one would.
    showOutputs();

    // One of these may be in the middle of its own click, and a host may let deferred deletions run inside the calls
    // that the click makes: they wait, hidden, to be used again.
    for (const Strip &strip : std::as_const(unused)) {
        strip.view->setParentChannelStackViewController(nullptr);
        strip.view->setRepresentedObject(nullptr);
        strip.view->hide();
        m_spareStrips.append(strip.view);
    }
    // Last, because a strip reports when it gets its channel, and the host's answer may bring us here again.
    for (const Strip &strip : QList(m_strips)) {
        // A nested run may have changed things while the loop goes through its copy. A strip
        // without a parent has been retired meanwhile, and one with an object already has its
        // channel; both are skipped.
        if (strip.view->parentChannelStackViewController() && !strip.view->representedObject())
            strip.view->setRepresentedObject(strip.channel);
    }
}

void LoupeAudioChannelStackViewController::showOutputs()
{
    if (m_strips.isEmpty())
        return;
    const AudioOutputTable outputs(m_audioDelegate);
    for (const Strip &strip : std::as_const(m_strips))
        strip.view->showOutputs(outputs);
}

void LoupeAudioChannelStackViewController::closeRouting()
{
    // Clearing the pointer first makes a repeated call return at once.
    Popover *popover = std::exchange(m_popover, nullptr);
    if (!popover)
        return;
    LoupeAudioChannelRoutingViewController *routing = std::exchange(m_routing, nullptr);
    // Lets go of the item now, since the matrix may live on for a while until its handler returns.
    routing->setRepresentedObject(nullptr);
    // Comes before hide(), so that the closed signal does not lead back here. Once hidden, the
    // matrix ignores further input.
    popover->disconnect(this);
    popover->hide();
    // The matrix may be in the middle of its own click, and a host may run deferred deletions or the event loop inside
    // the calls that the click makes: the popover is deleted only once no handler of its own is running.
    if (routing->isHandlingInput())
        connect(routing, &LoupeAudioChannelRoutingViewController::inputHandled, popover, &QObject::deleteLater,
                Qt::SingleShotConnection);
    else
        popover->deleteLater();
}

} // namespace qz
