#pragma once

#include <loupe/preview/LoupeMediaPreviewScaleView.h>
#include <platform/Observation.h>

#include <memory>

namespace qz {

class QZMediaFill;
class QZMediaFillImageProperties;

/// Edits a media fill's custom image bounds over a preview, whose whole area stands for the whole picture.
///
/// It shows only while the fill's scale behaviour is the custom one. Every step of a drag is written to the fill at
/// once, and the whole drag is one undo step. While the picture's size is unknown, nothing is converted either way.
class LoupeCustomScaleOverlay : public LoupeMediaPreviewScaleView, public LoupeMediaPreviewScaleViewDelegate
{
    Q_OBJECT

public:
    /// Becomes a sibling of `previewContainer`, and stays on top of it.
    explicit LoupeCustomScaleOverlay(QWidget *previewContainer);
    ~LoupeCustomScaleOverlay() override;

    /// May be null.
    void setMediaFill(std::shared_ptr<QZMediaFill> mediaFill);

    void didChangeCustomScalingRect(const QRectF &rect) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct BoundsSnapshot
    {
        std::shared_ptr<QZMediaFillImageProperties> properties;
        QRectF bounds;
    };

    std::shared_ptr<QZMediaFillImageProperties> imageProperties() const;
    std::optional<QTransform> pictureToPreview() const;
    void cover(const QWidget &previewContainer);
    void refreshCustomScalingRect();
    void refreshVisibility();
    void registerUndoOfDrag();

    std::shared_ptr<QZMediaFill> m_mediaFill;
    Observations m_observations;
    std::optional<BoundsSnapshot> m_beforeDrag;
};

} // namespace qz
