#pragma once

#include <platform/Observation.h>
#include <platform/controls/Controller.h>

class QPushButton;
class QVBoxLayout;

namespace qz {

class LoupeAudioChannelRoutingViewController;
class LoupeAudioChannelStackViewItem;
class LoupeAudioDelegate;
class Popover;
class QZMediaAudioChannel;
class QZMediaFill;
class QZMediaFillAudioProperties;

/// A strip for each audio channel of the represented item, under a button that opens the routing matrix. Tells the host
/// whenever a channel's mute or solo is set. The host may change the channels, or the item, while it is being told.
class LoupeAudioChannelStackViewController : public Controller
{
    Q_OBJECT

public:
    explicit LoupeAudioChannelStackViewController(QWidget *parent = nullptr);
    ~LoupeAudioChannelStackViewController() override;

    LoupeAudioDelegate *audioDelegate() const { return m_audioDelegate; }
    void setAudioDelegate(LoupeAudioDelegate *delegate);

    void setRepresentedObject(std::shared_ptr<QObject> object) override;

    /// In channel order; empty until the view has loaded.
    QList<LoupeAudioChannelStackViewItem *> configuredViewControllers() const;
    /// The matrix while it is open, otherwise null.
    LoupeAudioChannelRoutingViewController *channelRoutingViewController() const { return m_routing; }

    /// True also where there are no audio properties.
    bool mediaIsCustomMapping() const;
    void updateAudioChannelInfo();

    void logicalAudioChannelNameChanged();
    void logicalAudioChannelCountChanged();

    /// Opens the matrix, or closes it.
    void channelRoutingAction();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    struct Strip
    {
        std::shared_ptr<QZMediaAudioChannel> channel;
        LoupeAudioChannelStackViewItem *view;
    };

    std::shared_ptr<QZMediaFillAudioProperties> audioProperties() const;
    void follow(const std::shared_ptr<QZMediaFill> &fill);
    void channelsChanged();
    void configureStackView();
    void showOutputs();
    void closeRouting();

    Weak<LoupeAudioDelegate> m_audioDelegate;
    std::shared_ptr<QZMediaFill> m_fill;
    QPushButton *m_channelRoutingButton = nullptr;
    QVBoxLayout *m_stackView = nullptr;
    QList<Strip> m_strips;
    /// Hidden, and without a channel.
    QList<LoupeAudioChannelStackViewItem *> m_spareStrips;
    Popover *m_popover = nullptr;
    LoupeAudioChannelRoutingViewController *m_routing = nullptr;

    Observation m_fillReplacements;
    Observation m_channelListChanges;
    Observation m_mappingChanges;
    Observations m_channelChanges;
};

} // namespace qz
