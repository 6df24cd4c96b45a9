#pragma once

#include <loupe/shell/LoupeMediaIdDelegate.h>
#include <platform/Observation.h>

class QComboBox;

namespace qz {

class QZMediaFill;

/// Runs the identity panel's two pop-ups for a live video: the input device among the host's sources, and its format.
///
/// The delegate is told when a live-video fill is bound and after each change of its device or format, whoever made it.
class LoupeLiveVideoMenus : public QObject
{
public:
    LoupeLiveVideoMenus(QComboBox *devicePopUp, QComboBox *formatPopUp);

    /// Rebuilds the menus and reports nothing.
    void setDelegate(LoupeMediaIdDelegate *delegate);
    /// Either may be null. The host is asked for its sources only for a live-video item.
    void bind(LoupeItemPtr item, std::shared_ptr<QZMediaFill> mediaFill);

private:
    std::shared_ptr<QZVideoInputDevice> currentDevice() const;
    void setupDeviceMenu();
    void setupFormatMenu();
    void chooseDevice(int row);
    void chooseFormat(int row);
    void report();

    QComboBox *m_devicePopUp;
    QComboBox *m_formatPopUp;
    Weak<LoupeMediaIdDelegate> m_delegate;
    LoupeItemPtr m_item;
    std::shared_ptr<QZMediaFill> m_mediaFill;
    std::vector<std::shared_ptr<QZVideoInputDevice>> m_sources; ///< One for each row of the device menu.
    Observations m_observations;
};

} // namespace qz
