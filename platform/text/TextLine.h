#pragma once

#include <platform/text/TextAttributes.h>

#include <QGlyphRun>
#include <QHash>
#include <QPainterPath>

#include <memory>
#include <optional>
#include <span>
#include <vector>

class QPainter;

namespace qz {

/// Outlines by font and glyph index. Loading one is slow, so the spans of a layout share them.
using GlyphOutlines = QHash<std::pair<QRawFont, quint32>, QPainterPath>;

/// The glyphs of one line that share their attributes. Internal to the text classes; all geometry is in points.
class GlyphSpan
{
public:
    /// The glyph runs are in layout units, relative to @p origin.
    GlyphSpan(TextAttributes attributes, QList<QGlyphRun> glyphRuns, QPointF origin, double unitsPerPoint,
              std::shared_ptr<GlyphOutlines> outlines);

    const TextAttributes &attributes() const { return m_attributes; }
    void setUnderline(const QRectF &underline) { m_underline = underline; }

    double strokeWidthInPoints() const;
    /// What the glyphs and the underline cover, without the stroke.
    QRectF inkBounds() const { return ink().bounds; }
    /// Leaves out glyphs that lie outside @p visible.
    void draw(QPainter &painter, const QRectF &visible, bool withStroke) const;

private:
    /// In layout units.
    struct Glyph
    {
        QPainterPath outline;
        QPointF position;
        QRectF bounds;
    };
    struct Ink
    {
        std::vector<std::vector<Glyph>>
            runs; ///< One list for each glyph run; empty for blanks, or pictures such as emoji.
        QRectF bounds;
    };

    const Ink &ink() const;
    void fill(QPainter &painter, const QRectF &visible) const;
    static void drawFromGlyphCache(QPainter &painter, const QGlyphRun &run);
    void stroke(QPainter &painter, const QRectF &visible) const;

    TextAttributes m_attributes;
    QList<QGlyphRun> m_glyphRuns;
    std::shared_ptr<GlyphOutlines> m_outlines;
    QTransform m_toPoints;
    QRectF m_underline;
    mutable std::optional<Ink> m_ink; // Made on demand: most layouts are only measured.
};

struct TextLine
{
    int start = 0; ///< Index of the first character.
    QRectF rect;   ///< As wide as the text and as high as the line.
    std::vector<GlyphSpan> spans;
};

/// The leading lines that lie wholly above @p height.
std::span<const TextLine> linesWithin(std::span<const TextLine> lines, double height);

} // namespace qz
