#pragma once

#include <loupe/preview/LoupeMediaPreviewViewController.h>

#include <array>

class QPushButton;

namespace qz {

class Formatter;
class QZMediaFill;
class QZMediaFillAudioFileProperties;
class TransportControlsViewController;

/// The preview of an audio item, and the base of a video's: transport buttons between the in and the out point.
///
/// A point is written to the media fill, as it is given, and then reported to the delegate. Nothing is reported for a
/// change that comes from elsewhere.
class LoupePlaybackPreviewViewController : public LoupeMediaPreviewViewController
{
    Q_OBJECT

public:
    explicit LoupePlaybackPreviewViewController(QWidget *parent = nullptr);
    ~LoupePlaybackPreviewViewController() override;

    void setDelegate(LoupeMediaPreviewViewControllerDelegate *delegate) override;

    /// The fill of the represented item, if that is an audio or video item.
    std::shared_ptr<QZMediaFill> mediaFill() const { return m_mediaFill; }

    Field *inPointField() const { return m_controls[In].field; }
    Field *outPointField() const { return m_controls[Out].field; }
    QPushButton *setInButton() const { return m_controls[In].setButton; }
    QPushButton *setOutButton() const { return m_controls[Out].setButton; }
    QPushButton *resetInButton() const { return m_controls[In].resetButton; }
    QPushButton *resetOutButton() const { return m_controls[Out].resetButton; }

protected:
    void setupRepresentedObject() override;
    void teardownRepresentedObject() override;

    /// After and before each change of mediaFill(), which may be null in both. Overrides call the base first.
    virtual void setupMediaFillBindings();
    virtual void teardownMediaFillBindings();

    /// How points read in the fields; null while they cannot be shown. Call refreshFields() when this changes.
    virtual std::unique_ptr<Formatter> pointFormatter() const;
    void refreshFields();

private:
    enum Point { In, Out };

    struct PointControls
    {
        Field *field = nullptr;
        QPushButton *setButton = nullptr;
        QPushButton *resetButton = nullptr;
        bool hasReportedEdit = false;
    };

    void makeControls(Point point);
    void arrangeControls();
    void setMediaFill(const std::shared_ptr<QZMediaFill> &mediaFill);
    std::shared_ptr<QZMediaFillAudioFileProperties> transport() const;

    std::optional<double> storedSeconds(Point point) const;
    void refreshField(Point point);
    void updateDataValue(Point point, const QString &text);
    void store(Point point, double seconds);
    void report(Point point);

    TransportControlsViewController *m_transportControls;
    std::array<PointControls, 2> m_controls;
    std::shared_ptr<QZMediaFill> m_mediaFill;
    Observation m_mediaFillObservation;
    Observations m_pointObservations;
};

} // namespace qz
