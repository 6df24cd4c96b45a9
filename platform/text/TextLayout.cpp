#include <platform/Rect.h>
#include <platform/drawing/DrawingContext.h>
#include <platform/drawing/ImageCache.h>
#include <platform/drawing/PathGeometry.h>
#include <platform/text/TextDocumentLayout.h>
#include <platform/text/TextLayout.h>

#include <QTextDocument>

#include <cmath>

namespace qz {
namespace {

QRectF strokedBounds(const GlyphSpan &span)
{
    return outset(span.inkBounds(), span.strokeWidthInPoints() / 2);
}

QRectF paintedBounds(const GlyphSpan &span)
{
    const QRectF bounds = strokedBounds(span);
    const auto &shadow = span.attributes().shadow;
    return shadow ? united(bounds, outset(bounds.translated(shadow->offset), shadow->blurRadius)) : bounds;
}

} // namespace

struct TextLayout::Data
{
    static constexpr int cachedShadowLimit = 256;
    static inline size_t lastSerial = 0;

    std::span<const TextLine> first(int lineCount) const { return std::span(lines).first(lineCount); }

    template<typename Measure>
    QRectF enclose(QRectF rect, int lineCount, Measure measure) const
    {
        for (const TextLine &line : first(lineCount)) {
            for (const GlyphSpan &span : line.spans) {
                if (!span.inkBounds().isNull())
                    rect = united(rect, std::invoke(measure, span));
            }
        }
        return rect;
    }

    std::vector<TextLine> lines;
    int textLength = 0;
    size_t serial = ++lastSerial;
    ImageCache shadows{cachedShadowLimit};
};

TextLayout::TextLayout(const AttributedText &text, const TextContainer &container, bool allCaps)
{
    if (text.isEmpty())
        return;
    QTextDocument document;
    document.setUndoRedoEnabled(false);
    auto *layout = new TextDocumentLayout(&document, container);
    layout->setText(text, {}, allCaps);

    m_data = std::make_shared<Data>();
    m_data->lines = layout->lines();
    m_data->textLength = text.length();
    *this = withHeight(container.size.height());
}

TextLayout TextLayout::withHeight(double height) const
{
    TextLayout result = *this;
    if (m_data)
        result.m_lineCount = int(linesWithin(m_data->lines, height).size());
    return result;
}

TextRange TextLayout::laidOutRange() const
{
    if (isEmpty())
        return {};
    return {0, m_lineCount < std::ssize(m_data->lines) ? m_data->lines[m_lineCount].start : m_data->textLength};
}

QRectF TextLayout::usedRect() const
{
    if (isEmpty())
        return {};
    std::optional<QRectF> used;
    for (const TextLine &line : m_data->first(m_lineCount))
        unite(used, line.rect);
    return *used;
}

QRectF TextLayout::glyphBoundingRect() const
{
    return isEmpty() ? QRectF() : m_data->enclose(usedRect(), m_lineCount, &GlyphSpan::inkBounds);
}

QRectF TextLayout::paintedRect() const
{
    return isEmpty() ? QRectF() : m_data->enclose(usedRect(), m_lineCount, paintedBounds);
}

size_t TextLayout::contentKey() const
{
    return isEmpty() ? 0 : qHashMulti(0, m_data->serial, m_lineCount);
}

void TextLayout::draw(DrawingContext &context, QPointF origin, Strokes strokes) const
{
    if (isEmpty())
        return;
    const DrawingContext::SavedState saved(context);
    context.painter().translate(origin);
    // Qt draws small glyphs from its cache of rendered ones, placed to the nearest of its steps of a pixel, so their
    // ink may reach up to a device pixel past their outlines: a span just outside what shows may still touch it.
    const QTransform &toDevice = context.painter().deviceTransform();
    const double devicePixel = 1 / std::sqrt(std::abs(toDevice.determinant()));
    const QRectF visible = outset(context.visibleRect(), isDrawable(devicePixel) ? devicePixel : 0);
    for (const TextLine &line : m_data->first(m_lineCount)) {
        for (const GlyphSpan &span : line.spans) {
            if (!intersects(paintedBounds(span), visible))
                continue;
            const auto paint = [&](DrawingContext &target) {
                span.draw(target.painter(), target.visibleRect(), strokes == Strokes::drawn);
            };
            if (const auto &shadow = span.attributes().shadow) {
                context.setShadow({shadow->offset, shadow->blurRadius, shadow->color});
                const DrawingContext::Reuse reuse{&m_data->shadows, qHashMulti(0, &span, int(strokes))};
                context.drawLayer({.bounds = strokedBounds(span), .shadowReuse = reuse}, paint);
            } else {
                paint(context);
            }
        }
    }
}

} // namespace qz
