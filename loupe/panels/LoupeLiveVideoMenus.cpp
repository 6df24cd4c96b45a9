#include <figura/media/QZMediaFill.h>
#include <loupe/panels/LoupeLiveVideoMenus.h>
#include <loupe/shell/LoupeMediaItems.h>
#include <outside/sundry/ShownNames.h>
#include <platform/KeyPath.h>
#include <platform/UndoManager.h>

#include <QComboBox>

#include <algorithm>

namespace qz {

namespace {

/// An item that is still named after its device follows it; one that the user has named does not.
void renameAfterDevice(LoupeItem &item, const QZVideoInputDevice *previous, const QZVideoInputDevice &chosen)
{
    const auto keyPath = item.keyPath(LoupeItemMediaProperty::name);
    if (keyPath && valueForKeyPath(&item, *keyPath).toString() == (previous ? previous->name() : QString()))
        setValueForKeyPath(&item, *keyPath, chosen.name());
}

} // namespace

LoupeLiveVideoMenus::LoupeLiveVideoMenus(QComboBox *devicePopUp, QComboBox *formatPopUp)
    : m_devicePopUp(devicePopUp)
    , m_formatPopUp(formatPopUp)
{
    connect(devicePopUp, &QComboBox::activated, this, &LoupeLiveVideoMenus::chooseDevice);
    connect(formatPopUp, &QComboBox::activated, this, &LoupeLiveVideoMenus::chooseFormat);
}

void LoupeLiveVideoMenus::setDelegate(LoupeMediaIdDelegate *delegate)
{
    m_delegate = delegate;
    if (delegate)
        setupDeviceMenu();
}

void LoupeLiveVideoMenus::bind(LoupeItemPtr item, std::shared_ptr<QZMediaFill> mediaFill)
{
    m_observations.clear();
    m_item = std::move(item);
    m_mediaFill = std::move(mediaFill);
    setupDeviceMenu();
    if (!m_mediaFill || m_mediaFill->type() != QZMediaFillType::liveVideo)
        return;

    const auto observe = [this](const char *keyPath, void (LoupeLiveVideoMenus::*rebuild)()) {
        m_observations.push_back(observeKeyPath(m_mediaFill.get(), QLatin1StringView(keyPath), [this, rebuild] {
            (this->*rebuild)();
            report();
        }));
    };
    observe("liveVideoProperties.videoInputDevice", &LoupeLiveVideoMenus::setupDeviceMenu);
    observe("liveVideoProperties.videoInputDevice.formatIndex", &LoupeLiveVideoMenus::setupFormatMenu);
    report();
}

std::shared_ptr<QZVideoInputDevice> LoupeLiveVideoMenus::currentDevice() const
{
    const auto properties = m_mediaFill ? m_mediaFill->liveVideoProperties() : nullptr;
    return properties ? properties->videoInputDevice() : nullptr;
}

void LoupeLiveVideoMenus::setupDeviceMenu()
{
    m_sources.clear();
    if (m_delegate && m_item && m_item->contentType() == LoupeItemContentType::liveVideo)
        m_sources = m_delegate->liveVideoSources();
    std::erase(m_sources, nullptr);

    m_devicePopUp->clear();
    for (const auto &source : m_sources)
        m_devicePopUp->addItem(shownName(source->name(), m_devicePopUp->fontMetrics()));

    int row = -1;
    if (const auto device = currentDevice()) {
        const auto source = std::ranges::find(m_sources, device->uniqueID(), &QZVideoInputDevice::uniqueID);
        if (source != m_sources.end()) {
            device->setFormats((*source)->formats());
            row = int(source - m_sources.begin());
        } else if (const auto named = std::ranges::find(m_sources, device->name(), &QZVideoInputDevice::name);
                   named != m_sources.end()) {
            row = int(named - m_sources.begin());
        }
    }
    m_devicePopUp->setCurrentIndex(row);
    setupFormatMenu();
}

void LoupeLiveVideoMenus::setupFormatMenu()
{
    m_formatPopUp->clear();
    const auto device = currentDevice();
    if (!device)
        return;
    const QZDisplayModes formats = device->formats();
    for (const auto &format : formats)
        m_formatPopUp->addItem(shownName(format->name(), m_formatPopUp->fontMetrics()));
    m_formatPopUp->setEnabled(!formats.empty());
    m_formatPopUp->setCurrentIndex(device->currentFormat() ? int(device->formatIndex()) : -1);
}

void LoupeLiveVideoMenus::chooseDevice(int row)
{
    const auto properties = m_mediaFill ? m_mediaFill->liveVideoProperties() : nullptr;
    if (!properties) {
        m_devicePopUp->setCurrentIndex(-1);
        return;
    }
    // Held here because the menu is rebuilt, and the host may select another item, before the setter returns.
    const auto item = std::dynamic_pointer_cast<LoupeLiveVideoItem>(m_item);
    const auto previous = properties->videoInputDevice();
    const auto chosen = m_sources.at(row);

    const UndoGroup deviceAndName(properties->undoManager());
    properties->setVideoInputDevice(chosen);
    if (item)
        renameAfterDevice(*item, previous.get(), *chosen);
}

void LoupeLiveVideoMenus::chooseFormat(int row)
{
    if (const auto device = currentDevice())
        device->setFormatIndex(row);
}

void LoupeLiveVideoMenus::report()
{
    if (m_delegate)
        m_delegate->videoInputDeviceChanged();
}

} // namespace qz
