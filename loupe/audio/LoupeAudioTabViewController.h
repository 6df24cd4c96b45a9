#pragma once

#include <folio/QZStackViewController.h>

namespace qz {

class LoupeAudioChannelStackViewController;
class LoupeAudioDelegate;
class LoupeAudioTransitionsViewController;
class QZScrollStackViewController;

/// The Audio tab of the represented item: its fades, unless it is live video, above its channels.
class LoupeAudioTabViewController : public QZStackViewController
{
    Q_OBJECT

public:
    explicit LoupeAudioTabViewController(QWidget *parent = nullptr);

    LoupeAudioTransitionsViewController *audioTransitionViewController() const { return m_fades; }
    /// The channel page, which is told of changes among the host's outputs.
    LoupeAudioChannelStackViewController *channelRoutingViewController() const { return m_channels; }

    /// Held weakly.
    LoupeAudioDelegate *audioDelegate() const;
    void setAudioDelegate(LoupeAudioDelegate *delegate);

    void setRepresentedObject(std::shared_ptr<QObject> object) override;

protected:
    void viewDidLoad() override;

private:
    void showOrHideFades();

    QZScrollStackViewController *m_column;
    LoupeAudioTransitionsViewController *m_fades;
    LoupeAudioChannelStackViewController *m_channels;
};

} // namespace qz
