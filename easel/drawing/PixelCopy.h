#pragma once

#include <QImage>
#include <QLineF>
#include <QPoint>
#include <QRegion>
#include <QTransform>

class QColor;
class QPainter;

namespace qz {

/// Copies into each of `pixels` of `to` the pixel `offset` before it in `from`, an image of the same format, as far as
/// both images reach, and answers false, having copied nothing, where it cannot write to `to` without parting it from a
/// painter that paints on it. A painter that draws `from` there, opaque, one pixel to one, leaves the same pixels, and
/// for a few small parts costs several times as much: it goes through every span of each part on its own.
bool copyPixels(const QImage &from, QImage &to, const QRegion &pixels, QPoint offset = {});

/// Sets each of `pixels` of `to` to `opaque`, a colour without transparency, as far as the image reaches, and answers
/// false, having set nothing, for an image of another format than 32-bit RGB or one that it cannot write to without
/// parting it from a painter that paints on it. A fill of that colour without antialiasing over whole pixels leaves the
/// same pixels.
bool fillPixels(QImage &to, const QRegion &pixels, QRgb opaque);

/// Sets the pixels of `pixels` that lie within `within`, or all of them where `within` is empty, as the other
/// fillPixels() sets a region's, without making a region of them: a thin line repainted at every step of a drag cost
/// more in regions than in pixels.
bool fillPixels(QImage &to, const QRect &pixels, const QRegion &within, QRgb opaque);

/// Whether fillUprightOnPixels() and strokeUprightOnPixels() can draw with `painter` as it stands.
bool paintsUprightOnPixels(QPainter &painter);

/// Fills `rect`, an upright rectangle in the painter's coordinates, with `color`, pixel for pixel as the painter's own
/// antialiased fillRect() does, straight into the 32-bit RGB image that it paints on, and answers false, having drawn
/// nothing, where the painter clips, composes otherwise than over, is translucent, draws without antialiasing, turns,
/// shears, flips or scales unevenly, or paints on something else. Where the rectangle reaches past the pixels that the
/// painter may paint, or past the image, it draws those of them as the painter's fill of the whole rectangle covers
/// them on a device that it does not reach past: the painter cuts it at its clip, and so covers the last row or column
/// before it otherwise than a repaint of a larger area does. Through the painter, each row of a small rectangle costs
/// three spans, each blended on its own, which for the handles and borders of a selection costs several times the
/// blending itself.
bool fillUprightOnPixels(QPainter &painter, const QRectF &rect, const QColor &color);

/// Strokes `line`, level or plumb in the painter's coordinates, with `color` and `width` as the painter's strokePath()
/// of it with a solid pen with flat caps does, pixel for pixel, straight into the image that it paints on, and answers
/// false, having drawn nothing, where fillUprightOnPixels() would, where the line is neither level nor plumb on the
/// device and where it is no more than a device pixel wide. Where it reaches past the pixels that the painter may
/// paint, or past the image, it draws those of them as the painter's stroke of the whole line covers them on a device
/// that it does not reach past: the painter cuts the line at its clip, and so covers the last row or column before it
/// otherwise than a repaint of a larger area does.
bool strokeUprightOnPixels(QPainter &painter, const QLineF &line, const QColor &color, double width);

/// Whether strokeUprightOnPixels() would stroke `line` of `width` with `painter` as it stands, drawing nothing.
bool strokesUprightOnPixels(QPainter &painter, const QLineF &line, double width);

/// Fills and strokes as fillUprightOnPixels(), strokeUprightOnPixels() and strokesUprightOnPixels() do, with a painter
/// that it looks at once for all that it draws: a handle's fill costs hardly more than looking at the painter. The
/// painter's device, clip, transform and other state must stay as they were while it draws.
class UprightOnPixels
{
public:
    explicit UprightOnPixels(QPainter &painter);

    /// Whether it can draw with the painter at all.
    bool paints() const { return m_image != nullptr; }
    bool fill(const QRectF &rect, const QColor &color) const;
    bool stroke(const QLineF &line, const QColor &color, double width) const;
    bool strokes(const QLineF &line, double width) const;
    /// Lays `image`, of premultiplied pixels, over the device's pixels from device pixel `at` on, one to one, pixel for
    /// pixel as the painter's drawImage() there does, within what the painter may paint.
    bool blend(const QImage &image, QPoint at) const;

private:
    bool strokeLine(const QLineF &line, const QColor &color, double width, bool drawsNothing) const;

    QImage *m_image = nullptr;
    QRegion m_clip;
    QRect m_clipRect;
    QTransform m_toDevice;
};

} // namespace qz
