#pragma once

#include <platform/Export.h>

#include <QColor>
#include <QPainter>
#include <QPainterPath>

#include <functional>
#include <optional>

namespace qz {

class ImageCache;
class RenderedPixelCounter;

/// A painter with what QPainter lacks: layers, drop shadows and soft masks, all at the resolution of the device.
///
/// Making one is cheap. It turns antialiasing and smooth image scaling on, and leaves the painter as it found it.
/// Lengths are in the painter's current coordinates, so they follow zoom and device pixel ratio by themselves.
class PLATFORM_EXPORT DrawingContext
{
public:
    /// Draws the content of a layer, into the context that it is given and no other.
    using Painting = std::function<void(DrawingContext &)>;

    struct Shadow
    {
        QPointF offset;
        double blur = 0; ///< How far beyond an edge the shadow has faded out.
        QColor color;
    };

    /// Where a blurred image is kept between drawings.
    struct Reuse
    {
        ImageCache *cache = nullptr;
        /// Differs whenever the shape or translucency of the content differs, and stays the same when it only moves.
        /// The context adds size, scale, rotation and blur.
        size_t contentKey = 0;
    };

    struct Layer
    {
        /// Holds everything that the layer's painting touches. Absent: all that is visible.
        std::optional<QRectF> bounds = {};
        /// The painting calls `mask()`, so it needs an image of its own even when it is opaque.
        bool isMasked = false;
        Reuse shadowReuse = {};
    };

    /// Puts the painter's state and the pending shadow back when it goes out of scope.
    class PLATFORM_EXPORT SavedState
    {
    public:
        [[nodiscard]] explicit SavedState(DrawingContext &context);
        ~SavedState();
        Q_DISABLE_COPY_MOVE(SavedState)

    private:
        DrawingContext &m_context;
        std::optional<Shadow> m_deviceShadow;
    };

    /// `painter` must be active and outlive the context.
    explicit DrawingContext(QPainter &painter);
    ~DrawingContext();
    Q_DISABLE_COPY_MOVE(DrawingContext)

    QPainter &painter() const { return m_painter; }

    /// Device pixels to one unit of the current coordinates: the zoom times the device pixel ratio.
    double deviceScale() const;
    /// Holds all that drawing can change (the clip, the region being repainted, the device), in current coordinates.
    QRectF visibleRect() const;

    /// Fills by the non-zero winding rule, whatever the path's own.
    void fillPath(const QPainterPath &path, const QBrush &brush);
    /// Strokes with `solidPen()`; nothing unless `width` is positive and the stroke no wider on the device than can be
    /// drawn there. Of a path that reaches beyond what can be drawn, it draws what shows.
    void strokePath(const QPainterPath &path, const QBrush &brush, double width);

    /// Draws what `paint` puts inside `path`, by the path's own fill rule. Unlike a clip, this has a smooth edge.
    ///
    /// On a device that keeps outlines (any engine but Qt's raster engine: a PDF, a printer, an SVG image, a
    /// recording), the content is drawn as it is, under a clip of `path` within the current clip, whose edge the device
    /// draws; while the painter's opacity is below 1, or where the device keeps no clip, it is drawn as one image
    /// instead, cut by `path`, so that the opacity applies once to the whole and nothing shows outside the path.
    void drawInside(const QPainterPath &path, const Painting &paint);

    /// Sets the shadow that the next layer casts. Paints nothing; a later change of the transform does not affect it.
    void setShadow(const Shadow &shadow);
    bool hasShadow() const { return m_deviceShadow.has_value(); }

    /// Whether drawLayer() would now use the layer's bounds, which a caller may otherwise spare itself working out.
    bool needsBounds(const Layer &layer) const;

    /// Draws `paint` as one piece: it casts one shadow if one is pending, which it uses up, and the painter's opacity
    /// applies once to the piece and its shadow together. Inside, the opacity is 1 and no shadow is pending.
    ///
    /// An opaque, unmasked layer without a shadow is painted straight on the device, so `paint` must leave the
    /// painter's state as it found it. On pixels, one with a shadow is always painted through an image of its own,
    /// whether the shadow is blurred now or reused, so that both give the same pixels. On a device that keeps outlines,
    /// an opaque, unmasked layer with a shadow is painted straight on the device over the shadow's image, which is the
    /// only image that it adds; a translucent or masked layer is painted through an image there too. `paint` may be
    /// left out when the layer is not visible, and is called a second time only for a shadow that is not blurred whole
    /// at full resolution: one too large, or one whose content reaches far beyond what shows.
    void drawLayer(const Layer &layer, const Painting &paint);

    /// Keeps of what this layer holds so far only the part inside `path`, whose edge fades over `blur` to each side.
    /// Does nothing unless the context is that of a layer with an image of its own (`Layer::isMasked`), which is one of
    /// pixels on every device, so a masked layer reaches a device that keeps outlines as an image.
    void mask(const QPainterPath &path, double blur, const Reuse &reuse);

private:
    friend class DrawingInternals;
    struct DeviceImage;

    QRect visibleDeviceRect() const;
    /// The area of the device that the drawing finally lands on, in this context's pixels, where it has one. Outlines
    /// that reach far beyond it are cut or simplified a margin beyond it, so that a layer's image, which is cut to
    /// what is visible, holds at each of its pixels what the image of the whole layer does.
    std::optional<QRectF> finalDeviceArea() const;
    /// Fills only what is near the visible pixels, if the path reaches far beyond them; otherwise answers false.
    bool fillClipped(const QPainterPath &path, const QBrush &brush, Qt::FillRule rule);
    /// Fills by the non-zero rule through a rasteriser whose pixels depend on the device's pixel grid alone, and whose
    /// cost follows what the path covers. Answers false where it does not serve: where the device keeps outlines or
    /// Qt's raster engine does not paint its pixels, under a projective transform, and where the path reaches beyond
    /// what can be drawn on the device. With a `strokeWidth`, fills the outline of a stroke of that width along `path`,
    /// which a large path's is worked out for on several threads at once; the brush must then be solid.
    bool fillCovered(const QPainterPath &path, const QBrush &brush, double strokeWidth = 0);
    QRect deviceRect(const std::optional<QRectF> &bounds) const;
    /// What an image for `area` covers: `area` cut on its far sides at the visible pixels, and on its near sides in
    /// whole blocks counted from its own corner, so that the image for part of a repaint lies on the grid of the one
    /// for the whole.
    QRect visiblePart(const QRect &area) const;
    /// With a `shift`, the content lands that many device pixels away in the image, whose area is then in those
    /// shifted pixels too.
    DeviceImage render(const QRect &area, double reduction, const Painting &paint, QPointF shift = {}) const;
    DeviceImage blurred(const QRectF &content, const Shadow &deviceShadow, const Reuse &reuse,
                        const Painting &paint) const;
    void composite(const DeviceImage &source, QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver);

    QPainter &m_painter;
    QPainter::RenderHints m_addedHints;
    std::optional<Shadow> m_deviceShadow; ///< Offset and blur in device pixels.
    bool m_isLayer = false;
    std::optional<QRectF> m_finalDeviceArea; ///< A layer's `finalDeviceArea()`.
    RenderedPixelCounter *m_pixelCounter = nullptr;
};

} // namespace qz
