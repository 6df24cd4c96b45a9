#pragma once

#include <loupe/preview/LoupePlaybackPreviewViewController.h>

namespace qz {

class LoupeCustomScaleOverlay;

/// The preview of a video item: its points read as time codes, and the custom scale rectangle lies over the picture.
class LoupeVideoPreviewViewController : public LoupePlaybackPreviewViewController
{
    Q_OBJECT

public:
    explicit LoupeVideoPreviewViewController(QWidget *parent = nullptr);

    LoupeCustomScaleOverlay *customScaleView() const { return m_customScaleView; }

protected:
    void setupMediaFillBindings() override;
    void teardownMediaFillBindings() override;
    std::unique_ptr<Formatter> pointFormatter() const override;

private:
    LoupeCustomScaleOverlay *m_customScaleView;
    Observation m_frameRateObservation;
};

} // namespace qz
