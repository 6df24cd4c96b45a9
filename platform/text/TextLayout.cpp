/*
 * Lays a text out once, in shared data, and presents it as a number of leading lines that fit a
 * height. Construction and revision both end in withHeight(), which sets that number; measuring
 * and drawing then look at no line beyond it. Copies share the document, the measures and the
 * shadow cache, so a layout is changed in place only when a single owner is left. Spans are made
 * on demand, which is why drawing requests them before it walks the lines.
 */
#include <platform/Rect.h>
#include <platform/drawing/DrawingContext.h>
#include <platform/drawing/ImageCache.h>
#include <platform/drawing/PathGeometry.h>
#include <platform/text/TextDocumentLayout.h>
#include <platform/text/TextLayout.h>
#include <platform/text/TextView.h>

#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qz {

// What all copies of a layout share, whatever their heights. The line count stays outside, in each
// TextLayout, so anything here that depends on it has to be keyed by it, as the measures are.
struct TextLayout::Data
{
    static constexpr int cachedShadowLimit = 256;
    static inline size_t lastSerial = 0;

    struct Measures
    {
        int lineCount;
        QRectF used;
        std::optional<QRectF> glyphs;
        std::optional<QRectF> painted;
    };

    Data(const TextContainer &container, bool allCaps)
        : document(std::make_unique<QTextDocument>())
        , container(container)
        , allCaps(allCaps)
    {
        document->setUndoRedoEnabled(false);
        layout = new TextDocumentLayout(document.get(), container);
        layout->setSpansOnDemand(true);
        // Its bounds are asked for at once, and take every line's glyphs.
        layout->setKeepsGlyphs(true);
    }

    const TextLines &lines() const { return layout->lines(); }

    /// Those of the leading @p lineCount lines, worked out once.
    Measures &measures(int lineCount)
    {
        // The reference returned lasts only until the next call, which may erase an entry or
        // reallocate the vector.
        const auto found = std::ranges::find(measured, lineCount, &Measures::lineCount);
        if (found != measured.end())
            return *found;
        const std::optional<QRectF> used = layout->linesRect(lineCount);
        // Layouts are mostly asked about one or two heights: the box's and the unlimited one.
        constexpr std::size_t keptCount = 4;
        // Entries stand in the order they were added, so a fifth line count drops the oldest one,
        // even if it was asked for a moment ago.
        if (measured.size() == keptCount)
            measured.erase(measured.begin());
        return measured.emplace_back(Measures{lineCount, used.value_or(QRectF()), {}, {}});
    }

    std::unique_ptr<QTextDocument> document;
    TextDocumentLayout *layout; ///< Owned by the document.
    TextContainer container;
    bool allCaps;
    AttributedText text;
    size_t serial = ++lastSerial;
    ImageCache shadows{cachedShadowLimit};
    std::vector<Measures> measured;
};

TextLayout::TextLayout(const AttributedText &text, const TextContainer &container, bool allCaps)
{
    // Without data the line count stays 0, and isEmpty() then keeps the other methods from
    // reaching for the data.
    if (text.isEmpty())
        return;
    m_data = std::make_shared<Data>(container, allCaps);
    m_data->layout->setText(text, {}, allCaps);
    m_data->text = text;
    *this = withHeight(container.size.height());
}

TextLayout TextLayout::revised(TextLayout &&previous, const AttributedText &text, const TextContainer &container,
                               bool allCaps, std::optional<SharedEnds> shared)
{
    std::shared_ptr<Data> data = std::move(previous.m_data);
    // Moving takes the pointer but leaves the line count, and a count above 0 without data would
    // pass the isEmpty() checks.
    previous = {};
    // The height is not compared, since withHeight() merely counts the lines again at the end.
    const bool isReusable = data && data.use_count() == 1 && data->allCaps == allCaps
                            && data->container.size.width() == container.size.width()
                            && data->container.wrapMode == container.wrapMode;
    if (!isReusable || text.isEmpty() || !data->layout->revise(data->text, text, allCaps, shared)) {
        // The layout of a long text, replaced at once, takes longer to destroy than a keystroke may.
        if (data.use_count() == 1)
            releaseLater(std::move(data));
        return TextLayout(text, container, allCaps);
    }

    // What the layout drew and measured before belongs to the text that it had then.
    data->container = container;
    // Replaced only now, because revise() needs the old text to compare with the new one.
    data->text = text;
    // A new serial changes contentKey(), so keys taken before the revision no longer match.
    data->serial = ++Data::lastSerial;
    // Shadows are keyed by the addresses of spans, which a revision may replace with others at the
    // same address.
    data->shadows.clear();
    data->measured.clear();
    TextLayout result;
    result.m_data = std::move(data);
    return result.withHeight(container.size.height());
}

TextLayout TextLayout::withHeight(double height) const
{
    // The copy keeps the data even if no line fits, so a greater height later brings the lines
    // back.
    TextLayout result = *this;
    if (m_data)
        result.m_lineCount = int(m_data->layout->lineCountWithin(height));
    return result;
}

TextRange TextLayout::laidOutRange() const
{
    if (isEmpty())
        return {};
    const TextLines &lines = m_data->lines();
    // With 3 of 5 lines fitting, the range ends where the line at index 3 starts; with all 5, it
    // ends with the text.
    return {0, std::size_t(m_lineCount) < lines.size() ? lines.start(std::size_t(m_lineCount)) : m_data->text.length()};
}

QRectF TextLayout::usedRect() const
{
    return isEmpty() ? QRectF() : m_data->measures(m_lineCount).used;
}

QRectF TextLayout::glyphBoundingRect() const
{
    if (isEmpty())
        return {};
    Data::Measures &measures = m_data->measures(m_lineCount);
    if (!measures.glyphs)
        measures.glyphs = m_data->layout->enclose(measures.used, m_lineCount, TextDocumentLayout::Reach::glyphs);
    return *measures.glyphs;
}

QRectF TextLayout::paintedRect() const
{
    if (isEmpty())
        return {};
    Data::Measures &measures = m_data->measures(m_lineCount);
    if (!measures.painted)
        measures.painted = m_data->layout->enclose(measures.used, m_lineCount, TextDocumentLayout::Reach::painted);
    return *measures.painted;
}

void TextLayout::takeMeasuresOf(const TextView &editor) const
{
    if (m_data && editor.m_layout)
        m_data->layout->takeMeasuresOf(*editor.m_layout);
}

size_t TextLayout::contentKey() const
{
    // Two layouts made separately from the same text get different serials, so equal keys are to
    // be expected only among copies with the same line count.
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
    // The determinant is the scale of areas, so its root is that of lengths: at twice the size it
    // is 4, and a device pixel is 0.5 points. A determinant of 0 gives infinity here, hence the
    // test before it is used.
    const double devicePixel = 1 / std::sqrt(std::abs(toDevice.determinant()));
    const QRectF visible = outset(context.visibleRect(), isDrawable(devicePixel) ? devicePixel : 0);
    auto [first, last] = m_data->layout->linesReaching(visible.top(), visible.bottom());
    last = std::min(last, std::size_t(m_lineCount));
    first = std::min(first, last);
    m_data->layout->makeSpans(first, last);
    auto line = m_data->lines().at(first);
    for (std::size_t index = first; index < last; ++index, ++line) {
        for (const GlyphSpan &span : (*line).spans) {
            if (!intersects(span.paintedBounds(), visible))
                continue;
            const auto paint = [&](DrawingContext &target) {
                span.draw(target, target.visibleRect(), strokes == Strokes::drawn);
            };
            if (const auto &shadow = span.attributes().shadow) {
                context.setShadow({shadow->offset, shadow->blurRadius, shadow->color});
                const DrawingContext::Reuse reuse{&m_data->shadows, qHashMulti(0, &span, int(strokes))};
                context.drawLayer({.bounds = span.strokedBounds(), .shadowReuse = reuse}, paint);
            } else {
                paint(context);
            }
        }
    }
}

} // namespace qz
