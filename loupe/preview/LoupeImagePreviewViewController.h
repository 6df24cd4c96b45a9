#pragma once

#include <loupe/preview/LoupeMediaPreviewViewController.h>

namespace qz {

class LoupeCustomScaleOverlay;

/// The preview of an image item, with the custom scale rectangle over it.
class LoupeImagePreviewViewController : public LoupeMediaPreviewViewController
{
    Q_OBJECT

public:
    explicit LoupeImagePreviewViewController(QWidget *parent = nullptr);

    LoupeCustomScaleOverlay *customScaleView() const { return m_customScaleView; }

protected:
    void setupRepresentedObject() override;
    void teardownRepresentedObject() override;

private:
    LoupeCustomScaleOverlay *m_customScaleView;
    Observation m_mediaFillObservation;
};

} // namespace qz
