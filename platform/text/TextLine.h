#pragma once

#include <platform/text/TextAttributes.h>

#include <QGlyphRun>
#include <QHash>
#include <QPainterPath>

#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QPainter;

namespace qz {
class DrawingContext;
}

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
    /// Leaves out glyph runs, and large glyphs, that lie outside @p visible. Strokes, large glyphs and the underline
    /// are filled by the context, whose pixels are the same wherever a repaint cuts them.
    void draw(DrawingContext &context, const QRectF &visible, bool withStroke) const;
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
    void fill(DrawingContext &context, const QRectF &visible) const;
    static void drawFromGlyphCache(QPainter &painter, const QGlyphRun &run);
    void stroke(DrawingContext &context, const QRectF &visible) const;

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

/// How far below a height the bottom of a line may lie and still count as above it: a box that was sized to its text
/// must hold it whatever rounding its height went through.
inline constexpr double lineFitSlack = 1e-4;

/// The lines of a text, kept in runs of a few hundred that each note how far their lines have moved down, and how far
/// their starts have shifted, since they were written: an edit moves the lines below it, of which a long paragraph has
/// hundreds of thousands, by changing a few of these notes rather than every line. Readers see each line where it now
/// lies. Spans, of which few lines have any, move with their lines at once.
///
/// Also finds the lines that may show in a band of heights, or that fit a height, visiting only the runs that may hold
/// them, whatever order their rects come in (a negative line spacing makes lines overlap).
class TextLines
{
public:
    /// A line where it now lies.
    struct Line
    {
        int start; ///< Index of the first character.
        QRectF rect;
        const std::vector<GlyphSpan> &spans;
    };
    class Iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Line;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Line;

        Line operator*() const { return m_lines->lineAt(m_chunk, m_offset); }
        Iterator &operator++();
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator &other) const = default;

    private:
        friend TextLines;
        Iterator(const TextLines *lines, std::size_t chunk, std::size_t offset)
            : m_lines(lines)
            , m_chunk(chunk)
            , m_offset(offset)
        {}

        const TextLines *m_lines = nullptr;
        std::size_t m_chunk = 0;
        std::size_t m_offset = 0;
    };

    /// @p haveSpans says whether @p lines count as having their spans, whether or not they hold any.
    void assign(std::vector<TextLine> lines, bool haveSpans);
    /// Replaces the @p removed lines from @p at on with @p added, which count as having no spans yet.
    void replace(std::size_t at, std::size_t removed, std::vector<TextLine> added);
    /// Adds @p shift to the starts of the lines from @p first up to, but not including, @p last.
    void shiftStarts(std::size_t first, std::size_t last, int shift);
    /// Moves the lines from @p first on, and their spans, down by @p distance points.
    void moveDown(std::size_t first, double distance);
    /// Gives the line at @p index its spans, which are placed where it now lies.
    void setSpans(std::size_t index, std::vector<GlyphSpan> spans);
    /// Hands over all the lines, in parts of about @p lineCount lines or of about as many spans, each of which frees
    /// them as it goes, and is left empty: the lines of a long text take longer to free at once than a frame lasts.
    std::vector<std::shared_ptr<void>> takeInParts(std::size_t lineCount);

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    Line operator[](std::size_t index) const;
    Line front() const { return (*this)[0]; }
    Line back() const { return (*this)[m_size - 1]; }
    Iterator begin() const { return {this, 0, 0}; }
    Iterator end() const { return {this, m_chunks.size(), 0}; }
    /// The iterator at @p index, which is found once rather than for each line after it.
    Iterator at(std::size_t index) const;
    int start(std::size_t index) const { return (*this)[index].start; }
    QRectF rect(std::size_t index) const { return (*this)[index].rect; }
    /// Whether the line at @p index has been given its spans, or came with them.
    bool hasSpans(std::size_t index) const;

    /// How far the drawing of a line may reach above and below its rect, which within() counts in.
    void setReach(double reach) { m_reach = reach; }
    /// The indexes [first, last) beyond which no line reaches the heights from @p top to @p bottom.
    std::pair<std::size_t, std::size_t> within(double top, double bottom) const;
    /// How many of the leading lines lie wholly above @p height, give or take lineFitSlack.
    std::size_t countWithin(double height) const;
    /// The index of the first line whose bottom, or that of one before it, may lie below @p height.
    std::size_t firstReachingBelow(double height) const;

private:
    struct Chunk
    {
        std::vector<TextLine> lines; ///< As they were written.
        std::vector<char> hasSpans;  ///< Bytes, which move faster than bits.
        int startShift = 0;          ///< Added to the start of each line since.
        double distance = 0;         ///< How far its lines have moved down since, in points.
        std::size_t spanned = 0;     ///< How many of its lines hold spans.
        double lowestBottom = 0;     ///< The greatest of the bottoms of its lines, as they were written.
        double highestTop = 0;       ///< The least of their tops.
    };

    Line lineAt(std::size_t chunk, std::size_t offset) const;
    /// The chunk that holds the line at @p index, and where the line lies in it.
    std::pair<std::size_t, std::size_t> locate(std::size_t index) const;
    /// Writes what the chunk's lines moved and shifted by into them.
    static void settle(Chunk &chunk);
    static void summarize(Chunk &chunk);
    /// Moves the lines of @p next to the end of @p joined, each written where it now lies.
    static void join(Chunk &joined, Chunk &next);
    void renumber();
    /// The index of the first line whose bottom @p reaches, a test that holds for every bottom below one that passes
    /// it; the count of lines where none does.
    template<typename Reaches>
    std::size_t firstWhoseBottom(const Reaches &reaches) const;
    /// One past the index of the last line whose top @p reaches, a test that holds for every top above one that passes
    /// it; 0 where none does.
    template<typename Reaches>
    std::size_t endOfThoseWhoseTop(const Reaches &reaches) const;

    std::vector<Chunk> m_chunks;
    std::vector<std::size_t> m_firstLines; ///< The index of the first line of each chunk.
    std::size_t m_size = 0;
    double m_reach = 0;
};

} // namespace qz
