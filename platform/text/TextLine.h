#pragma once

#include <platform/text/TextAttributes.h>

#include <QGlyphRun>
#include <QPainterPath>

#include <optional>
#include <span>
#include <vector>

class QPainter;

namespace qz {

/// The glyphs of one line that share their attributes. Internal to the text classes; all geometry is in points.
class GlyphSpan
{
public:
    /// The glyph runs are in layout units, relative to @p origin.
    GlyphSpan(TextAttributes attributes, QList<QGlyphRun> glyphRuns, QPointF origin, double unitsPerPoint);

    const TextAttributes &attributes() const { return m_attributes; }
    void setUnderline(const QRectF &underline) { m_underline = underline; }

    double strokeWidthInPoints() const;
    /// What the glyphs and the underline cover, without the stroke.
    QRectF inkBounds() const { return ink().bounds; }
    void draw(QPainter &painter, bool withStroke) const;

private:
    struct Ink
    {
        QPainterPath outlines;
        QList<QGlyphRun> pictures; ///< Glyphs that have no outline, such as emoji.
        QRectF bounds;
    };
    const Ink &ink() const;

    TextAttributes m_attributes;
    QList<QGlyphRun> m_glyphRuns;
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
