#pragma once

#include <platform/Observation.h>

#include <QImage>
#include <QWidget>

namespace qz {
class QZMediaFillImageProperties;
} // namespace qz

namespace qz::showcase {

/// Paints the player's frames as a screen would show them. It is a plain widget, not a video surface, so that the
/// inspector's scale rectangle can lie above it.
class PreviewView : public QWidget
{
public:
    void setFrame(const QImage &frame);
    /// The scaling, alignment, flips and rotation to follow. Null is for sound alone.
    void setImageProperties(std::shared_ptr<QZMediaFillImageProperties> properties);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_frame;
    std::shared_ptr<QZMediaFillImageProperties> m_properties;
    Observations m_observations;
};

} // namespace qz::showcase
