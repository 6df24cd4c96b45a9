#pragma once

#include <platform/Export.h>
#include <platform/text/AttributedText.h>
#include <platform/text/TextContainer.h>

#include <QRectF>

#include <memory>

namespace qz {

class DrawingContext;
class TextDocumentLayout;
class TextView;

/// What a layout of a text, all of whose lines fit, measures of it, in points from its container's top left corner: as
/// TextLayout measures them, for a text laid out elsewhere in the same way.
struct TextMeasures
{
    /// The container's width and wrapping, and whether every letter shows as a capital.
    double width = 0;
    QTextOption::WrapMode wrapMode = QTextOption::WrapAtWordBoundaryOrAnywhere;
    bool allCaps = false;
    QRectF usedRect;
    QRectF glyphBoundingRect;
    /// The editor that measured them and the text that it laid out, for the length of the call that the measures are
    /// handed to alone: a layout of the same text in the same lines takes what its lines cover from it.
    const TextView *measuredBy = nullptr;
    const AttributedText *measuredText = nullptr;
};

/// Text set in a container: the whole lines that fit, measured in points from the container's top left corner.
///
/// The result does not depend on the screen or the zoom. It is immutable, and copies share their data. The glyphs of
/// a line are made when it is first drawn or measured, and the measures are kept.
class PLATFORM_EXPORT TextLayout
{
public:
    enum class Strokes { drawn, omitted };

    TextLayout() = default;
    /// @p allCaps shows every letter as a capital.
    explicit TextLayout(const AttributedText &text, const TextContainer &container = {}, bool allCaps = false);

    /// The same as TextLayout(text, container, allCaps), made by changing @p previous where nothing else shares it:
    /// then only the paragraphs that differ are laid out again, and @p previous is left empty. Given @p shared, what
    /// the text of @p previous and @p text have in common at either end, the two are not compared.
    static TextLayout revised(TextLayout &&previous, const AttributedText &text, const TextContainer &container = {},
                              bool allCaps = false, std::optional<SharedEnds> shared = std::nullopt);

    /// The same text in a container of another height. Lays nothing out.
    TextLayout withHeight(double height) const;

    /// There is no text, or not even its first line fits.
    bool isEmpty() const { return m_lineCount == 0; }
    int lineCount() const { return m_lineCount; }
    /// The characters in the lines that fit.
    TextRange laidOutRange() const;

    /// From the container's top to the bottom of the last line, and as wide as the lines reach.
    QRectF usedRect() const;
    /// usedRect() and whatever glyphs and underlines stick out of it.
    QRectF glyphBoundingRect() const;
    /// All that draw() can touch, which includes strokes and the shadows among the attributes.
    QRectF paintedRect() const;

    /// Takes what the lines of @p editor cover, which lays out the same text, where it lays it out in the same lines,
    /// for the paragraphs that have not been measured here: a layout of a text that an editor has measured then need
    /// not measure it again.
    void takeMeasuresOf(const TextView &editor) const;

    /// The same for two layouts only if they draw the same.
    size_t contentKey() const;

    void draw(DrawingContext &context, QPointF origin, Strokes strokes = Strokes::drawn) const;

private:
    struct Data;

    std::shared_ptr<Data> m_data;
    int m_lineCount = 0;
};

} // namespace qz
