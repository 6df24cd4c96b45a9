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

/// A glyph's outline, in the font's units, and the box of its control points; both empty for a blank.
struct GlyphOutline
{
    QPainterPath path;
    QRectF bounds;
};

/// Outlines by font and then glyph index. Loading one is slow, so the spans of a layout share them; a run finds its
/// font's once, rather than copy the font into a key for each of its glyphs.
using GlyphOutlines = QHash<QRawFont, QHash<quint32, GlyphOutline>>;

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
    /// The same with the stroke.
    QRectF strokedBounds() const;
    /// All that drawing the span can touch: the stroke and the shadow among its attributes too.
    QRectF paintedBounds() const;
    /// Leaves out glyph runs, and large glyphs, that lie outside @p visible.
    void draw(QPainter &painter, const QRectF &visible, bool withStroke) const;
    /// Moves everything down by @p distance points.
    void moveDown(double distance);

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
        std::vector<QRectF> runs; ///< What each glyph run covers, in layout units.
        QRectF bounds;
    };

    /// Each glyph's box comes from the outlines that the layout shares: only large glyphs and strokes need glyphs().
    const Ink &ink() const;
    /// One list for each glyph run; empty for blanks, or pictures such as emoji.
    const std::vector<std::vector<Glyph>> &glyphs() const;
    /// Valid until the next outline is loaded for @p font.
    static const GlyphOutline &outline(QHash<quint32, GlyphOutline> &ofFont, const QRawFont &font, quint32 index);
    void fill(QPainter &painter, const QRectF &visible) const;
    static void drawFromGlyphCache(QPainter &painter, const QGlyphRun &run);
    void stroke(QPainter &painter, const QRectF &visible) const;

    TextAttributes m_attributes;
    QList<QGlyphRun> m_glyphRuns;
    std::shared_ptr<GlyphOutlines> m_outlines;
    QTransform m_toPoints;
    QRectF m_underline;
    mutable std::optional<Ink> m_ink; // Made on demand: most layouts are only measured.
    mutable std::optional<std::vector<std::vector<Glyph>>> m_glyphs;
};

struct TextLine
{
    int start = 0; ///< Index of the first character.
    QRectF rect;   ///< As wide as the text and as high as the line.
    std::vector<GlyphSpan> spans;
};

/// Gives @p values room for @p size elements and an eighth more, where it has less than a sixteenth more: the lines of
/// a long text grow a few at a time as it is edited, and each growth beyond the room would move all of them.
template<typename Values>
void keepRoom(Values &values, std::size_t size)
{
    if (values.capacity() < size + size / 16)
        values.reserve(size + size / 8);
}

/// How far below a height the bottom of a line may lie and still count as above it: a box that was sized to its text
/// must hold it whatever rounding its height went through.
inline constexpr double lineFitSlack = 1e-4;

/// Finds the lines that may show in a band of heights, or that fit a height, without visiting the others, whatever
/// order their rects come in (a negative line spacing makes lines overlap).
class LineIndex
{
public:
    /// @p reach is how far the drawing of a line may reach above and below its rect.
    void rebuild(std::span<const TextLine> lines, double reach);
    /// The same as rebuild(), after the @p removed lines from @p first on have given way to the @p added lines of
    /// @p lines from there, and those below have moved down by @p shift: only the lines whose neighbours changed are
    /// visited, so that an edit of one paragraph in a long text costs about what that paragraph does.
    void update(std::span<const TextLine> lines, double reach, std::size_t first, std::size_t removed,
                std::size_t added, double shift);
    /// The indexes [first, last) beyond which no line reaches the heights from @p top to @p bottom.
    std::pair<std::size_t, std::size_t> within(double top, double bottom) const;
    /// How many of the leading lines lie wholly above @p height, give or take lineFitSlack.
    std::size_t countWithin(double height) const;
    /// The index of the first line whose bottom, or that of one before it, may lie below @p height.
    std::size_t firstReachingBelow(double height) const;

private:
    std::vector<double> m_greatestBottom; ///< Among the lines up to each one, reach included.
    std::vector<double> m_leastTop;       ///< Among the lines from each one on, reach included.
    std::vector<double> m_lowestBottom;   ///< Among the lines up to each one.
    double m_reach = 0;
};

} // namespace qz
