#pragma once

#include <platform/drawing/ImageCache.h>

#include <QPainterPath>
#include <QTransform>

namespace qz {

class DrawingContext;

/// Paints the bitmap of one media fill, from a reduced copy where it appears much smaller than it is.
class MediaPainter
{
public:
    struct Placement
    {
        QRectF rect;
        /// Applied to the rectangle and the picture in it, but not to the outline.
        QTransform rotation;
    };

    /// Only what lies inside the outline.
    void draw(DrawingContext &context, const QImage &bitmap, const Placement &placement, const QPainterPath &outline);
    /// The whole picture, dimmed outside the outline.
    void drawForEditing(DrawingContext &context, const QImage &bitmap, const Placement &placement,
                        const QPainterPath &outline);

    void clear() { m_reduced.clear(); }

private:
    void drawWhole(DrawingContext &context, const QImage &bitmap, const Placement &placement);
    QImage reduced(const QImage &bitmap, const QSizeF &devicePixels);

    ImageCache m_reduced;
};

} // namespace qz
