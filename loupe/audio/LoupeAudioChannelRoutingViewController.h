#pragma once

#include <platform/Observation.h>
#include <platform/controls/Controller.h>

namespace qz {

class AudioOutputTable;
class LoupeAudioDelegate;
class QZMediaFill;
class QZMediaFillAudioProperties;
class RoutingGrid;

/// The routing of the represented item as a matrix: a row for each media channel, a column for each of the host's
/// outputs, and a lit cell where the one plays on the other. The cells are always worked out afresh from the model.
///
/// With automatic routing, row r plays on column r modulo the number of columns. With custom routing, a channel plays
/// on every output whose channel index one of its entries holds. No edit registers undo; each ends by telling the host.
class LoupeAudioChannelRoutingViewController : public Controller
{
    Q_OBJECT

public:
    /// The delegate is held weakly.
    LoupeAudioChannelRoutingViewController(LoupeAudioDelegate *audioDelegate,
                                           std::shared_ptr<QObject> representedObject, QWidget *parent = nullptr);

    /// Null until the view has loaded.
    RoutingGrid *grid() const { return m_grid; }

    void setRepresentedObject(std::shared_ptr<QObject> object) override;

    /// Each of these brings the number of rows or columns, and the cells, up to date as well.
    void refreshRowHeaders();
    void refreshColumnHeaders();
    void logicalAudioChannelCountChanged() { refreshColumnHeaders(); }

    /// Routes or unroutes one cell. An automatic routing becomes a custom one that starts from what it showed.
    void setMapping(int row, int column, bool state);
    /// Needs the delegate.
    void autoMapAction();
    /// A custom routing in which every channel is silent.
    void clearMapAction();

    /// Whether a click on the matrix or a choice from its menu is being handled. The handler may call the host, and
    /// the view must outlive it. Input that reaches the matrix while it is hidden is ignored.
    bool isHandlingInput() const { return m_handlersRunning > 0; }

Q_SIGNALS:
    /// The last handler of a click or a choice has returned.
    void inputHandled();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear() override;

private:
    std::shared_ptr<QZMediaFillAudioProperties> audioProperties() const;
    void setupObjectObservers();
    void startObserving(const std::shared_ptr<QZMediaFill> &fill);
    void channelsChanged();
    void refreshCells();
    void displayMapping(const AudioOutputTable &outputs);
    void removeAllEntries(bool isCustomMapping);
    void edit(const std::function<bool(QZMediaFillAudioProperties &)> &change);
    void handleInput(const std::function<void()> &handler);

    Weak<LoupeAudioDelegate> m_audioDelegate;
    RoutingGrid *m_grid = nullptr;
    /// The cells are left alone until the edit is complete.
    bool m_isSettingMapping = false;
    int m_handlersRunning = 0;

    Observation m_fillReplacements;
    Observation m_channelListChanges;
    Observation m_mappingChanges;
    Observations m_entryChanges;
};

} // namespace qz
