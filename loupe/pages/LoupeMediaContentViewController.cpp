/*
 * Lays out a preview beside a bar of tabs, both chosen by the content type given at construction.
 * The represented object is handed on to the preview and to the tabs that need it once the view is
 * loaded, and the audio tab is enabled or disabled to match. The remaining setters pass delegates
 * and controllers to the child concerned, and do nothing if this kind of content lacks that tab.
 */
#include <figura/media/QZMediaFill.h>
#include <folio/QZSegmentedBarViewController.h>
#include <loupe/audio/LoupeAudioChannelStackViewController.h>
#include <loupe/audio/LoupeAudioTabViewController.h>
#include <loupe/effects/LoupeEffectsViewController.h>
#include <loupe/effects/LoupeTransitionsViewController.h>
#include <loupe/pages/LoupeInfoViewController.h>
#include <loupe/pages/LoupeMediaContentViewController.h>
#include <loupe/pages/LoupeMediaPropertiesViewController.h>
#include <loupe/panels/LoupeMediaIdViewController.h>
#include <loupe/preview/LoupeImagePreviewViewController.h>
#include <loupe/preview/LoupeVideoPreviewViewController.h>
#include <loupe/shell/Inspector.h>
#include <loupe/shell/LoupeMediaFillObserver.h>
#include <platform/controls/Controls.h>
#include <platform/controls/SegmentedControl.h>
#include <platform/controls/Theme.h>

#include <QHBoxLayout>

namespace qz {

namespace {

constexpr int tabBarWidth = 286;
constexpr int tabBarBottomMargin = 20;

// Live video and custom items get the plain base preview through the default case.
LoupeMediaPreviewViewController *makePreview(LoupeItemContentType kind)
{
    switch (kind) {
    case LoupeItemContentType::image:
        return new LoupeImagePreviewViewController;
    case LoupeItemContentType::audio:
        return new LoupePlaybackPreviewViewController;
    case LoupeItemContentType::video:
        return new LoupeVideoPreviewViewController;
    default:
        return new LoupeMediaPreviewViewController;
    }
}

// Images and custom items are ruled out without looking at their fill. For the rest, a missing
// fill, missing audio properties and an empty channel list all count as no audio.
bool hasAudioChannels(const LoupeItem *item)
{
    if (!item || item->contentType() == LoupeItemContentType::image
        || item->contentType() == LoupeItemContentType::custom)
        return false;
    const auto fill = mediaFillOf(item);
    return fill && fill->audioProperties() && !fill->audioProperties()->audioChannels().isEmpty();
}

} // namespace

// Appends the tab to m_tabBar, so the order of calls is the order of the segments. The constructor
// calls it from member initialisers, which run in order of declaration: m_tabBar must be declared
// before m_info and m_properties.
template<typename Tab>
Tab *LoupeMediaContentViewController::addTab(const char *titleKey)
{
    auto *tab = new Tab;
    tab->setTitle(Inspector::bundle().text(titleKey));
    m_tabBar->addChildViewController(tab);
    return tab;
}

LoupeMediaContentViewController::LoupeMediaContentViewController(LoupeItemContentType kind, QWidget *parent)
    : Controller(parent)
    , m_preview(makePreview(kind))
    , m_tabBar(new QZSegmentedBarViewController)
    , m_info(addTab<LoupeInfoViewController>("QZ_INSPECTOR_PROPERTY_TAB_NAME_INFO"))
    , m_properties(addTab<LoupeMediaPropertiesViewController>("QZ_INSPECTOR_PROPERTY_TAB_NAME_PROPERTIES"))
{
    // Info and Properties take positions 0 and 1. Audio then comes at 3 for video but at 2 for
    // audio content, which has no Effects tab, so its position must be looked up and not assumed.
    if (kind != LoupeItemContentType::audio)
        m_effects = addTab<LoupeEffectsViewController>("QZ_INSPECTOR_PROPERTY_TAB_NAME_EFFECTS");
    if (kind != LoupeItemContentType::image)
        m_audio = addTab<LoupeAudioTabViewController>("QZ_INSPECTOR_PROPERTY_TAB_NAME_AUDIO");

    m_tabBar->setContentFrameFillColor(grey(0.07));
    m_tabBar->setContentFrameBorderColor(grey(0.03));
    m_tabBar->setFixedWidth(tabBarWidth);

    auto *columns = new QHBoxLayout(this);
    columns->setContentsMargins(0, defaultChildSpacing, defaultChildSpacing, 0);
    columns->setSpacing(0);
    // The stretch gives the preview all the width that the fixed tab bar leaves over.
    columns->addWidget(m_preview, 1);
    auto *tabColumn = new QVBoxLayout;
    columns->addLayout(tabColumn);
    tabColumn->setContentsMargins(0, 0, 0, tabBarBottomMargin);
    tabColumn->addWidget(m_tabBar);
}

void LoupeMediaContentViewController::viewDidLoad()
{
    Controller::viewDidLoad();
    // Objects set before loading were only stored, so they are passed on here, before the first
    // tab is shown.
    setChildViewControllerRepresentedObjects();
    m_tabBar->selectViewControllerAt(0);
}

void LoupeMediaContentViewController::setRepresentedObject(std::shared_ptr<QObject> object)
{
    Controller::setRepresentedObject(std::move(object));
    // Before loading, the object is kept by the base class alone, and viewDidLoad passes it on.
    if (isViewLoaded())
        setChildViewControllerRepresentedObjects();
}

// The effects tab is left out; it gets its controllers through setters of its own. The audio
// segment is updated here because the new object may have no channels.
void LoupeMediaContentViewController::setChildViewControllerRepresentedObjects()
{
    m_preview->setRepresentedObject(representedObject());
    m_properties->setRepresentedObject(representedObject());
    m_info->setRepresentedObject(representedObject());
    if (m_audio) {
        m_audio->setRepresentedObject(representedObject());
        updateAudioTabBarItemEnabled();
    }
}

// Needs m_audio to be set, as its caller checks; otherwise there would be no segment to find.
void LoupeMediaContentViewController::updateAudioTabBarItemEnabled()
{
    const auto index = int(m_tabBar->childViewControllers().indexOf(m_audio));
    const bool isEnabled = hasAudioChannels(represented<LoupeItem>().get());
    m_tabBar->segmentedControl()->setSegmentEnabled(index, isEnabled);
    // A disabled tab must not stay open, so the bar goes back to Info.
    if (!isEnabled && m_tabBar->selectedIndex() == index)
        m_tabBar->selectViewControllerAt(0);
}

// Two children share this delegate, and both have to be told of a new one.
void LoupeMediaContentViewController::setPreviewDelegate(LoupeMediaPreviewViewControllerDelegate *delegate)
{
    m_properties->setPreviewDelegate(delegate);
    m_preview->setDelegate(delegate);
}

void LoupeMediaContentViewController::setIdDelegate(LoupeMediaIdDelegate *delegate)
{
    m_info->mediaIdVC()->setDelegate(delegate);
}

void LoupeMediaContentViewController::setAudioDelegate(LoupeAudioDelegate *delegate)
{
    if (m_audio)
        m_audio->setAudioDelegate(delegate);
}

void LoupeMediaContentViewController::setEffectsController(const std::shared_ptr<QZEffectsController> &controller)
{
    if (m_effects)
        m_effects->setEffectsController(controller);
}

void LoupeMediaContentViewController::setEffectsPresetDataController(
    const std::shared_ptr<LoupeEffectsPresetDataController> &controller)
{
    if (m_effects)
        m_effects->setEffectsPresetDataController(controller);
}

// Transitions belong to the Properties tab, which is there for every kind of content, so no check
// is needed.
void LoupeMediaContentViewController::setTransitionController(const std::shared_ptr<QZTransitionController> &controller)
{
    m_properties->transitionVC()->setTransitionController(controller);
}

// Does nothing for images, which get no audio tab; otherwise the routing view inside that tab is
// told.
void LoupeMediaContentViewController::logicalAudioChannelNameChanged()
{
    if (m_audio)
        m_audio->channelRoutingViewController()->logicalAudioChannelNameChanged();
}

void LoupeMediaContentViewController::logicalAudioChannelCountChanged()
{
    if (m_audio)
        m_audio->channelRoutingViewController()->logicalAudioChannelCountChanged();
}

} // namespace qz
