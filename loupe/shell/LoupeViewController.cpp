/*
 * Joins an outline of items to the page of the selected one and passes the panels' requests on to
 * the host's delegate. A selection travels through itemSelected() and showPageOf() to place(),
 * which swaps the page in the content area; the delegate hears of it last. Media pages are built
 * on first use, one for each content type, and then kept. Controllers that change later are
 * therefore both stored for pages still to come and handed to the pages that exist.
 */
#include <figura/media/QZMediaFill.h>
#include <loupe/outline/LoupeOutlineViewController.h>
#include <loupe/pages/InspectorInvalidMediaViewController.h>
#include <loupe/pages/LoupeMediaContentViewController.h>
#include <loupe/panels/LoupeMediaPlayingPropertiesViewController.h>
#include <loupe/preview/LoupeMediaPreviewViewController.h>
#include <loupe/shell/LoupeContentViewController.h>
#include <loupe/shell/LoupeEffectsPresetDataController.h>
#include <loupe/shell/LoupeMediaFillObserver.h>
#include <loupe/shell/LoupeMediaItems.h>
#include <loupe/shell/LoupeViewController.h>
#include <loupe/shell/QZAutoLayoutSplitView.h>
#include <outside/flourish/QZEffectsController.h>
#include <platform/NotificationCenter.h>
#include <platform/controls/Theme.h>

#include <QHBoxLayout>

#include <algorithm>

namespace qz {

namespace {

constexpr double maxOutlineWidth = 500;
constexpr double minDetailWidth = 400;
constexpr double maxDetailWidth = 5000;
constexpr int minHeight = 400;

// Searches the whole tree, depth first, and compares fills by address. A null `mediaFill` would
// match any item without a fill, so callers must rule it out.
bool itemsContainMediaFill(const LoupeItems &items, const QObject *mediaFill)
{
    return std::ranges::any_of(items, [mediaFill](const LoupeItemPtr &item) {
        return item
               && (mediaFillOf(item.get()).get() == mediaFill || itemsContainMediaFill(item->childItems(), mediaFill));
    });
}

/// Null unless the item is of the class that its content type calls for.
QZObservedEffectsReceiving *effectsReceiverOf(LoupeItem *item)
{
    switch (item->contentType()) {
    case LoupeItemContentType::image:
        return dynamic_cast<LoupeImageItem *>(item);
    case LoupeItemContentType::video:
        return dynamic_cast<LoupeVideoItem *>(item);
    case LoupeItemContentType::liveVideo:
        return dynamic_cast<LoupeLiveVideoItem *>(item);
    // Audio and custom items have no receiver. showPageOf() has to tell that null apart from the
    // null of a failed cast.
    default:
        return nullptr;
    }
}

} // namespace

// Calls one method of the delegate, or returns an empty result when there is none: a null pointer,
// an empty list, a null QImage, or nothing for void. Parameters and arguments are deduced
// separately, so that an argument may still convert to the parameter's type.
template<typename Result, typename... Parameters, typename... Arguments>
Result LoupeViewController::relay(Result (LoupeViewControllerDelegate::*operation)(Parameters...),
                                  Arguments &&...arguments)
{
    return m_delegate ? (m_delegate.get()->*operation)(std::forward<Arguments>(arguments)...) : Result();
}

LoupeViewController::LoupeViewController(QWidget *parent)
    : Controller(parent)
    , m_outline(new LoupeOutlineViewController(this))
    , m_content(new LoupeContentViewController(this))
{
    m_outline->setDelegate(this);
    m_outline->setScrollBarInset(QZAutoLayoutSplitView::grabWidth / 2);
}

LoupeViewController::~LoupeViewController()
{
    // Comes first, so that nothing that runs during the rest of the teardown reaches this object
    // through a weak reference.
    expireWeakReferences();
    m_notifications.clear();
    // Takes the page out while the members that own pages still exist. A lent custom page goes
    // back without a parent and is not deleted with the widget tree.
    m_content->replace(nullptr);
}

void LoupeViewController::loadView()
{
    // The outline and the tabs are dark wherever a host embeds them, so their text has to be light.
    applyDarkTheme(this);
    // A child widget does not fill its background by default, and the host's own colour would show
    // behind the light text.
    setAutoFillBackground(true);

    auto *splitView = m_splitView = new QZAutoLayoutSplitView;
    splitView->setIdentifier(QStringLiteral("InspectorViewControllerSplitView"));
    // Narrower than that, the names would be cut to their first letters.
    splitView->setViews({m_outline, m_outline->readableWidth(), maxOutlineWidth},
                        {m_content, minDetailWidth, maxDetailWidth});
    splitView->ensureLoaded();

    // A strut, since an explicit minimum would hide the greater one of a tall page.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins({});
    row->setSpacing(0);
    row->addWidget(splitView);
    row->addStrut(minHeight);
}

void LoupeViewController::viewDidLoad()
{
    Controller::viewDidLoad();
    NotificationCenter &center = NotificationCenter::instance();
    m_notifications.push_back(center.observe(LoupeMediaPlayingPropertiesViewController::playRateChangedNotification,
                                             std::bind_front(&LoupeViewController::playRateDidChange, this)));
    // This arrives for any fill in the program; refreshInspectorView() picks out those that belong
    // to the items here.
    m_notifications.push_back(center.observe(QZMediaFill::urlChangedNotification,
                                             std::bind_front(&LoupeViewController::refreshInspectorView, this)));
    m_outline->ensureLoaded();

    // Room for the widest page, that of a video, is kept from the start, so that no selection moves the divider.
    LoupeMediaContentViewController &widest = mediaPage(LoupeItemContentType::video);
    // Both the page and its preview are loaded before the size hint is read, since the hint
    // depends on the widgets in them.
    widest.ensureLoaded();
    widest.previewViewController()->ensureLoaded();
    m_splitView->setTrailingReserve(widest.minimumSizeHint().width());
}

void LoupeViewController::setDelegate(LoupeViewControllerDelegate *delegate)
{
    // Worked out before m_delegate is overwritten. After prepareForClose() the outline has no
    // delegate, so even the same host counts as new here and is told of the selection again.
    const bool isUnchanged = delegate == m_delegate && m_outline->delegate();
    m_delegate = delegate;
    // For a null delegate relay() yields null, so the pages also let go of the former host's three
    // controllers.
    setEffectsController(relay(&LoupeViewControllerDelegate::effectsController));
    setEffectsPresetDataController(relay(&LoupeViewControllerDelegate::effectsPresetDataController));
    setTransitionController(relay(&LoupeViewControllerDelegate::transitionController));
    // The outline and the pages stay linked to this object, which goes on answering them with
    // empty results.
    if (!delegate)
        return;

    // Through null, so that the panels drop what they fetched from an earlier host or from none.
    prepareForClose();
    m_outline->setDelegate(this);
    for (const auto &[kind, page] : m_mediaPages)
        setPageDelegates(*page, kind, this);

    if (!isViewLoaded())
        return;
    if (isUnchanged)
        m_outline->itemsChanged();
    else
        m_outline->reloadAndReportSelection();
}

void LoupeViewController::prepareForClose()
{
    // The missing delegate is also the mark by which setDelegate() sees that a full reload is due.
    m_outline->setDelegate(nullptr);
    for (const auto &[kind, page] : m_mediaPages)
        setPageDelegates(*page, kind, nullptr);
}

// Stored for the pages that mediaPage() has yet to build, and handed to those already built. The
// two setters below work the same way.
void LoupeViewController::setEffectsController(std::shared_ptr<QZEffectsController> controller)
{
    m_effectsController = std::move(controller);
    for (const auto &[kind, page] : m_mediaPages)
        page->setEffectsController(m_effectsController);
}

void LoupeViewController::setEffectsPresetDataController(std::shared_ptr<LoupeEffectsPresetDataController> controller)
{
    m_presetController = std::move(controller);
    for (const auto &[kind, page] : m_mediaPages)
        page->setEffectsPresetDataController(m_presetController);
}

void LoupeViewController::setTransitionController(std::shared_ptr<QZTransitionController> controller)
{
    m_transitionController = std::move(controller);
    for (const auto &[kind, page] : m_mediaPages)
        page->setTransitionController(m_transitionController);
}

void LoupeViewController::setItems(const LoupeItems &items)
{
    // Stored before the outline is told, because items() answers from this list.
    m_items = items;
    if (isViewLoaded())
        m_outline->itemsChanged();
}

void LoupeViewController::addItems(const LoupeItems &items)
{
    // Appends without looking for duplicates.
    setItems(m_items + items);
}

void LoupeViewController::removeAllItems()
{
    setItems({});
}

LoupeItemPtr LoupeViewController::selectedInspectorItem() const
{
    return m_outline->selectedInspectorItem();
}

void LoupeViewController::setSelectedInspectorItem(const LoupeItemPtr &item)
{
    m_outline->setSelectedInspectorItem(item);
}

Controller *LoupeViewController::currentPage() const
{
    return m_content->contentViewController();
}

void LoupeViewController::itemSelected(const LoupeItemPtr &item)
{
    // Selections reported in the middle of a reload are dropped.
    if (m_outline->isReloading())
        return;

    // Panels talk to the host as they bind. A selection that it makes in answer waits until the page is whole.
    m_nextSelection = item;
    // A nested call only leaves its item for the loop below. If B and then C are selected while
    // the page of A is being bound, both calls return here, C overwrites B, and the loop goes on
    // from A straight to C.
    if (std::exchange(m_isShowingPage, true))
        return;
    LoupeItemPtr selected;
    bool isShown = false;
    while (m_nextSelection) {
        // Emptied before the page is shown, so that a selection made meanwhile counts as a new
        // one. The optional is needed because a null item is a selection too.
        selected = *std::exchange(m_nextSelection, std::nullopt);
        isShown = showPageOf(selected);
    }
    // Cleared before the delegate is told, so that a selection it makes in reply is carried out at
    // once instead of being left waiting with no loop to take it.
    m_isShowingPage = false;

    // Reports the last selection alone, and only if it was accepted. The local copy keeps the item
    // alive during the call.
    if (isShown)
        relay(&LoupeViewControllerDelegate::inspectorItemSelected, selected);
}

// Custom items are tested before validity, so they bring their own page even when invalid.
// Validity is tested before the class, so an invalid item of another type gets the notice whatever
// class it has. False leaves the former page in place.
bool LoupeViewController::showPageOf(const LoupeItemPtr &item)
{
    if (!item) {
        place(nullptr);
    } else if (item->contentType() == LoupeItemContentType::custom) {
        auto *custom = dynamic_cast<LoupeCustomItem *>(item.get());
        if (!custom)
            return false;
        // A custom item receives no effects, so the controllers let go of the item before it.
        pointEffectsAt(nullptr, nullptr);
        // Held weakly because the host may delete the page while it is being told of it; place()
        // then gets null and leaves the area empty.
        const Weak<Controller> page = custom->viewController();
        if (page)
            relay(&LoupeViewControllerDelegate::willShowCustomViewController, page.get());
        place(page);
    } else if (!item->isValid()) {
        showInvalidMediaPage(item);
    } else {
        QZObservedEffectsReceiving *effectsReceiver = effectsReceiverOf(item.get());
        // Only audio may go on without a receiver. For the other types, null means that the item
        // is of the wrong class.
        if (!effectsReceiver && item->contentType() != LoupeItemContentType::audio)
            return false;
        showMediaPage(item, effectsReceiver);
    }
    return true;
}

void LoupeViewController::showMediaPage(const LoupeItemPtr &item, QZObservedEffectsReceiving *effectsReceiver)
{
    LoupeMediaContentViewController &page = mediaPage(item->contentType());
    page.setRepresentedObject(item);
    // mediaPage() sets no delegates on a new page, and prepareForClose() may have taken them from
    // an old one.
    setPageDelegates(page, item->contentType(), this);
    // An audio item leaves the effects controllers pointing at whatever they observed before.
    if (effectsReceiver)
        pointEffectsAt(item, effectsReceiver);
    // replace() clears the represented object even of a page that it puts back. Going from one
    // video to another therefore has to leave the shared page where it is, or the item set above
    // would be lost.
    if (currentPage() != &page)
        place(&page);
}

void LoupeViewController::showInvalidMediaPage(const LoupeItemPtr &item)
{
    auto page = std::make_unique<InspectorInvalidMediaViewController>();
    page->setInspectorItem(item);
    // Placed before it is stored, because place() disposes of the notice in m_invalidMediaPage,
    // which must still be the previous one.
    place(page.get());
    m_invalidMediaPage = std::move(page);
}

void LoupeViewController::place(Controller *page)
{
    // The old page leaves the slot first, so a notice is out of the area before its deletion is
    // scheduled.
    m_content->replace(page);
    // Relinking replaces the notice from inside one of its own signals.
    if (m_invalidMediaPage)
        m_invalidMediaPage.release()->deleteLater();
}

LoupeMediaContentViewController &LoupeViewController::mediaPage(LoupeItemContentType kind)
{
    // The lookup inserts an empty pointer for a new kind, which is filled at once. Entries are
    // never removed while the controller lives, so the returned reference stays valid.
    auto &page = m_mediaPages[kind];
    if (!page) {
        page = std::make_unique<LoupeMediaContentViewController>(kind);
        page->setEffectsController(m_effectsController);
        page->setEffectsPresetDataController(m_presetController);
        page->setTransitionController(m_transitionController);
    }
    return *page;
}

// Links the page to `self` in up to three roles, or cuts it off when `self` is null.
void LoupeViewController::setPageDelegates(LoupeMediaContentViewController &page, LoupeItemContentType kind,
                                           LoupeViewController *self)
{
    page.setPreviewDelegate(self);
    page.setAudioDelegate(self);
    // Audio has neither thumbnail nor input device to ask for.
    if (kind != LoupeItemContentType::audio)
        page.setIdDelegate(self);
}

// Moves both controllers together, so that presets and effects refer to the same item.
// `effectsReceiver` is that item seen through another base class, passed as a bare pointer; both
// are null for a custom item.
void LoupeViewController::pointEffectsAt(const LoupeItemPtr &item, QZObservedEffectsReceiving *effectsReceiver)
{
    if (m_effectsController)
        m_effectsController->setObservedEffectsReceiver(effectsReceiver);
    if (m_presetController)
        m_presetController->setObservedItem(item);
}

void LoupeViewController::refreshInspectorView(const Notification &notification)
{
    // The cast also turns away a null sender. Reporting the selection again brings up the right
    // page if the new URL has changed whether the item is valid.
    if (qobject_cast<QZMediaFill *>(notification.sender) && itemsContainMediaFill(m_items, notification.sender))
        m_outline->reloadAndReportSelection();
}

void LoupeViewController::playRateDidChange(const Notification &notification)
{
    bool isNumber = false;
    const double rate =
        notification.userInfo.value(LoupeMediaPlayingPropertiesViewController::playRateKey).toDouble(&isNumber);
    if (isNumber)
        relay(&LoupeViewControllerDelegate::playRateChanged, rate);
}

void LoupeViewController::logicalAudioChannelNameChanged()
{
    for (const auto &[kind, page] : m_mediaPages)
        page->logicalAudioChannelNameChanged();
}

void LoupeViewController::logicalAudioChannelCountChanged()
{
    for (const auto &[kind, page] : m_mediaPages)
        page->logicalAudioChannelCountChanged();
}

void LoupeViewController::setPlaying(bool playing)
{
    // Stored before the signals, so that their handlers read the new state. They go out even if
    // the value is the same as before.
    m_isPlaying = playing;
    Q_EMIT isPlayingChanged();
    Q_EMIT transportStateChanged();
}

void LoupeViewController::setTransportEnabled(bool enabled)
{
    m_isTransportEnabled = enabled;
    Q_EMIT isTransportEnabledChanged();
    Q_EMIT transportStateChanged();
}

void LoupeViewController::setTimeElapsed(double seconds)
{
    // Doubles as the playhead: getCurrentTime() returns it without asking the delegate, so it
    // reads 0 until the host sets it.
    m_timeElapsed = seconds;
    Q_EMIT timeElapsedChanged();
}

void LoupeViewController::setTimeRemaining(double seconds)
{
    m_timeRemaining = seconds;
    Q_EMIT timeRemainingChanged();
}

QMetaObject::Connection LoupeViewController::onTransportStateChanged(QObject *context, std::function<void()> handler)
{
    // The connection ends when either this object or `context` is destroyed, so a handler may use
    // what `context` owns.
    return connect(this, &LoupeViewController::transportStateChanged, context, std::move(handler));
}

void LoupeViewController::videoInputDeviceChanged()
{
    // Goes round itemSelected(), so the delegate is told while the page stays as it is.
    relay(&LoupeViewControllerDelegate::inspectorItemSelected, selectedInspectorItem());
}

LoupeItems LoupeViewController::sorted(const LoupeItems &children, const LoupeItemPtr &parent)
{
    // Not relayed, since an empty answer would leave the outline without rows. With no delegate
    // the children keep their order.
    return m_delegate ? m_delegate->sorted(children, parent) : children;
}

QImage LoupeViewController::image(const LoupeItemPtr &item)
{
    // Serves thumbnailForInspectorItem() as well, so the outline and the identity panel get the
    // same picture.
    return relay(&LoupeViewControllerDelegate::image, item);
}

std::optional<QColor> LoupeViewController::barColor(const LoupeItemPtr &item)
{
    return relay(&LoupeViewControllerDelegate::barColor, item);
}

QWidget *LoupeViewController::contentPreviewView()
{
    return relay(&LoupeViewControllerDelegate::contentPreviewView);
}

Controller *LoupeViewController::previewAccessoryViewController(LoupeItemContentType type, const LoupeItemPtr &item)
{
    return relay(&LoupeViewControllerDelegate::previewAccessoryViewController, type, item);
}

void LoupeViewController::goToStart(double offset)
{
    relay(&LoupeViewControllerDelegate::goToStart, offset);
}

void LoupeViewController::goToEnd(double offset)
{
    relay(&LoupeViewControllerDelegate::goToEnd, offset);
}

void LoupeViewController::skipBackward(double offset)
{
    relay(&LoupeViewControllerDelegate::skipBackward, offset);
}

void LoupeViewController::skipForward(double offset)
{
    relay(&LoupeViewControllerDelegate::skipForward, offset);
}

void LoupeViewController::rewind()
{
    relay(&LoupeViewControllerDelegate::rewind);
}

void LoupeViewController::fastForward()
{
    relay(&LoupeViewControllerDelegate::fastForward);
}

void LoupeViewController::stepBackward()
{
    relay(&LoupeViewControllerDelegate::stepBackward);
}

void LoupeViewController::stepForward()
{
    relay(&LoupeViewControllerDelegate::stepForward);
}

void LoupeViewController::play()
{
    // Leaves m_isPlaying alone, as pause() does. The state changes only when setPlaying() is
    // called.
    relay(&LoupeViewControllerDelegate::play);
}

void LoupeViewController::pause()
{
    relay(&LoupeViewControllerDelegate::pause);
}

void LoupeViewController::goToPoint(double seconds)
{
    // Does not move m_timeElapsed; the new position comes back through setTimeElapsed().
    relay(&LoupeViewControllerDelegate::goToPoint, seconds);
}

void LoupeViewController::setInPoint(double seconds)
{
    // The point is already in the media fill, so without a delegate only the notice is lost.
    relay(&LoupeViewControllerDelegate::setInPoint, seconds);
}

void LoupeViewController::setOutPoint(double seconds)
{
    relay(&LoupeViewControllerDelegate::setOutPoint, seconds);
}

void LoupeViewController::setScaleMode(QZScaleBehavior mode, QZScaleAlignment alignment)
{
    relay(&LoupeViewControllerDelegate::setScaleMode, mode, alignment);
}

void LoupeViewController::setFlipped(bool horizontally, bool vertically)
{
    relay(&LoupeViewControllerDelegate::setFlipped, horizontally, vertically);
}

void LoupeViewController::setNativeRotation(NativeRotation rotation)
{
    relay(&LoupeViewControllerDelegate::setNativeRotation, rotation);
}

std::vector<std::shared_ptr<QZVideoInputDevice>> LoupeViewController::liveVideoSources()
{
    // Asks again on every call and stores nothing, as devices may come and go.
    return relay(&LoupeViewControllerDelegate::liveVideoSources);
}

LoupeAudioOutputs LoupeViewController::availableAudioOutputs()
{
    return relay(&LoupeViewControllerDelegate::availableAudioOutputs);
}

void LoupeViewController::updateAudioChannelInfo(const std::shared_ptr<QZMediaFill> &mediaFill)
{
    // Passes on the same shared fill, not a copy, so the host reads its current state.
    relay(&LoupeViewControllerDelegate::updateAudioChannelInfo, mediaFill);
}

} // namespace qz
