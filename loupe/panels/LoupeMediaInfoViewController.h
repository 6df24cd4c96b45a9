#pragma once

#include <loupe/panels/LoupeMediaPropertyViewController.h>

namespace qz {

class LoupeMediaInfoBox;

/// Lists the type, duration, format, size and frame rate of an item's media, as far as its kind has them.
///
/// The facts are read when the fill, its address, its input device or that device's format changes.
class LoupeMediaInfoViewController : public LoupeMediaPropertyViewController
{
    Q_OBJECT

public:
    explicit LoupeMediaInfoViewController(QWidget *parent = nullptr);

protected:
    void loadView() override;
    void configureView(LoupeItemContentType itemType) override;
    void setupMediaFillBindings() override;
    void teardownMediaFillBindings() override;

private:
    void fillMediaInfo();
    void fillImageInfo(QZMediaFill &fill);
    void fillVideoInfo(const QZMediaFill &fill);
    void fillAudioInfo(const QZMediaFill &fill);
    void fillLiveVideoInfo(const QZMediaFill &fill);

    LoupeMediaInfoBox *m_box = nullptr;
    Observations m_observations;
};

} // namespace qz
