#include <platform/Rect.h>
#include <platform/drawing/DrawingContext.h>
#include <platform/drawing/PathGeometry.h>
#include <platform/text/TextLine.h>

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace qz {
namespace {

/// How far the pixels of a glyph from Qt's cache reach beyond its outline's bounds.
constexpr double glyphReachInPixels = 2;

/// Qt draws the underline, overline or strike-out of a glyph run, that text an input method composes may take from its
/// formats, at the point that the run is drawn from, where the layout that it comes from lies, and not at its glyphs: a
/// span draws its own underline.
QList<QGlyphRun> withoutDecorations(QList<QGlyphRun> runs)
{
    for (QGlyphRun &run : runs) {
        if (run.underline() || run.overline() || run.strikeOut()) {
            run.setUnderline(false);
            run.setOverline(false);
            run.setStrikeOut(false);
        }
    }
    return runs;
}

} // namespace

GlyphSpan::GlyphSpan(TextAttributes attributes, QList<QGlyphRun> glyphRuns, QPointF origin, double unitsPerPoint,
                     std::shared_ptr<GlyphOutlines> outlines)
    : m_attributes(std::move(attributes))
    , m_glyphRuns(withoutDecorations(std::move(glyphRuns)))
    , m_outlines(std::move(outlines))
    , m_toPoints(QTransform::fromScale(1 / unitsPerPoint, 1 / unitsPerPoint).translate(origin.x(), origin.y()))
{}

double GlyphSpan::strokeWidthInPoints() const
{
    const double percent = std::abs(m_attributes.strokeWidth.value_or(0));
    return percent > 0 && isDrawable(percent) ? percent / 100 * fontSize(m_attributes.effectiveFont()) : 0;
}

const GlyphOutline &GlyphSpan::outline(QHash<quint32, GlyphOutline> &ofFont, const QRawFont &font, quint32 index)
{
    auto found = ofFont.find(index);
    if (found == ofFont.end()) {
        QPainterPath path = font.pathForGlyph(index);
        path.setFillRule(Qt::WindingFill);
        const QRectF bounds = path.isEmpty() ? QRectF() : path.controlPointRect();
        found = ofFont.insert(index, {path, bounds});
    }
    return *found;
}

const GlyphSpan::Ink &GlyphSpan::ink() const
{
    if (m_ink)
        return *m_ink;

    Ink &ink = m_ink.emplace();
    ink.runs.reserve(m_glyphRuns.size());
    for (const QGlyphRun &run : m_glyphRuns) {
        const QRawFont font = run.rawFont();
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        QHash<quint32, GlyphOutline> &ofFont = (*m_outlines)[font];
        QRectF covered;
        bool hasOutlines = false;
        for (qsizetype i = 0; i < indexes.size(); ++i) {
            const GlyphOutline &glyph = outline(ofFont, font, indexes[i]);
            if (glyph.path.isEmpty())
                continue;
            covered |= glyph.bounds.translated(positions[i]);
            hasOutlines = true;
        }
        if (!hasOutlines)
            covered = run.boundingRect();
        ink.runs.push_back(covered);
        ink.bounds |= covered;
    }
    ink.bounds = m_toPoints.mapRect(ink.bounds) | m_underline;
    return ink;
}

const std::vector<std::vector<GlyphSpan::Glyph>> &GlyphSpan::glyphs() const
{
    if (m_glyphs)
        return *m_glyphs;

    auto &runs = m_glyphs.emplace();
    runs.reserve(m_glyphRuns.size());
    for (const QGlyphRun &run : m_glyphRuns) {
        const QRawFont font = run.rawFont();
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        QHash<quint32, GlyphOutline> &ofFont = (*m_outlines)[font];
        std::vector<Glyph> &glyphs = runs.emplace_back();
        for (qsizetype i = 0; i < indexes.size(); ++i) {
            const GlyphOutline &glyph = outline(ofFont, font, indexes[i]);
            if (!glyph.path.isEmpty())
                glyphs.push_back({glyph.path, positions[i], glyph.bounds.translated(positions[i])});
        }
    }
    return runs;
}

QRectF GlyphSpan::strokedBounds() const
{
    return outset(inkBounds(), strokeWidthInPoints() / 2);
}

QRectF GlyphSpan::paintedBounds() const
{
    const QRectF bounds = strokedBounds();
    const auto &shadow = m_attributes.shadow;
    return shadow ? united(bounds, outset(bounds.translated(shadow->offset), shadow->blurRadius)) : bounds;
}

void GlyphSpan::moveDown(double distance)
{
    const double inUnits = distance / m_toPoints.m22();
    m_toPoints.translate(0, inUnits);
    if (!m_underline.isEmpty())
        m_underline.translate(0, distance);
    if (m_ink)
        m_ink->bounds = m_ink->bounds.translated(0, distance);
}

void GlyphSpan::draw(DrawingContext &context, const QRectF &visible, bool withStroke) const
{
    const bool isStroked = withStroke && strokeWidthInPoints() > 0;
    const QRectF visibleInUnits = m_toPoints.inverted().mapRect(visible);

    QPainter &painter = context.painter();
    painter.save();
    painter.setTransform(m_toPoints, true);
    if (!isStroked || *m_attributes.strokeWidth < 0)
        fill(context, visibleInUnits);
    if (isStroked)
        stroke(context, visibleInUnits);
    painter.restore();

    if (!m_underline.isEmpty() && intersects(m_underline, visible)) {
        QPainterPath underline;
        underline.addRect(m_underline);
        context.fillPath(underline, m_attributes.underlineColor.value_or(m_attributes.effectiveColor()));
    }
}

// Both go glyph by glyph: the time that Qt takes to rasterise a path grows with the square of its edges on a scan line.

void GlyphSpan::fill(DrawingContext &context, const QRectF &visible) const
{
    const QColor color = m_attributes.effectiveColor();
    if (color.alpha() == 0)
        return;
    QPainter &painter = context.painter();
    painter.setPen(color);
    painter.setRenderHint(QPainter::VerticalSubpixelPositioning);

    // Up to this size Qt keeps rendered glyphs, which is many times faster than filling their outlines.
    constexpr double largestCachedGlyph = 60;
    const double deviceScale = std::sqrt(std::abs(painter.deviceTransform().determinant()));
    const double reach = glyphReachInPixels / deviceScale;
    const QRectF reachable = isDrawable(reach) ? outset(visible, reach) : visible;
    for (qsizetype i = 0; i < m_glyphRuns.size(); ++i) {
        // A run's glyphs from Qt's cache may reach beyond their outlines, and so beyond the run's ink.
        if (!intersects(ink().runs[i], reachable))
            continue;
        if (m_glyphRuns[i].rawFont().pixelSize() * deviceScale <= largestCachedGlyph || glyphs()[i].empty()) {
            drawFromGlyphCache(painter, m_glyphRuns[i]);
            continue;
        }
        for (const Glyph &glyph : glyphs()[i]) {
            if (intersects(glyph.bounds, visible))
                context.fillPath(glyph.outline.translated(glyph.position), color);
        }
    }
}

void GlyphSpan::drawFromGlyphCache(QPainter &painter, const QGlyphRun &run)
{
    const QTransform &toDevice = painter.deviceTransform();
    const QList<QPointF> positions = run.positions();
    const auto isBehindCorner = [&](QPointF position) {
        const QPointF onDevice = toDevice.map(position);
        return onDevice.x() < 0 || onDevice.y() < 0;
    };
    if (painter.paintEngine()->type() != QPaintEngine::Raster || std::ranges::none_of(positions, isBehindCorner)) {
        painter.drawGlyphRun({}, run);
        return;
    }

    // Qt places a cached glyph whose origin lies left of or above the device's corner otherwise than the same glyph a
    // whole number of pixels further in, by up to a pixel. An image for part of a repaint may begin inside a line of
    // text, so such glyphs are drawn into an image of their own that holds their origins, and copied.
    const QList<quint32> indexes = run.glyphIndexes();
    const QRawFont font = run.rawFont();
    QList<quint32> inside, behind;
    QList<QPointF> insidePositions, behindPositions;
    QRectF behindBounds;
    for (qsizetype i = 0; i < indexes.size(); ++i) {
        if (!isBehindCorner(positions[i])) {
            inside.append(indexes[i]);
            insidePositions.append(positions[i]);
            continue;
        }
        // A glyph cut by the corner still reaches into the device; one wholly beyond it shows nothing.
        const QRectF glyph = toDevice.mapRect(font.boundingRect(indexes[i]).translated(positions[i]));
        if (glyph.right() + glyphReachInPixels < 0 || glyph.bottom() + glyphReachInPixels < 0)
            continue;
        behind.append(indexes[i]);
        behindPositions.append(positions[i]);
        behindBounds |= glyph | QRectF(toDevice.map(positions[i]), QSizeF());
    }
    QGlyphRun part = run;
    if (!inside.isEmpty()) {
        part.setGlyphIndexes(inside);
        part.setPositions(insidePositions);
        painter.drawGlyphRun({}, part);
    }
    // Its far sides may cut the glyphs, as the device's do.
    const QPaintDevice *device = painter.paintEngine()->paintDevice();
    const QSize deviceSize = device && device->devType() == QInternal::Image
                                 ? static_cast<const QImage *>(device)->size()
                                 : QSize(INT_MAX / 2, INT_MAX / 2);
    const QRect area = outset(behindBounds, glyphReachInPixels).toAlignedRect()
                       & QRect(QPoint(INT_MIN / 2, INT_MIN / 2), QPoint(deviceSize.width(), deviceSize.height()));
    if (behind.isEmpty() || area.isEmpty() || !isDrawable(QRectF(area)))
        return;
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return;
    image.fill(Qt::transparent);
    {
        QPainter onImage(&image);
        onImage.setRenderHints(painter.renderHints());
        onImage.setPen(painter.pen());
        onImage.setWorldTransform(toDevice * QTransform::fromTranslate(-area.x(), -area.y()));
        part.setGlyphIndexes(behind);
        part.setPositions(behindPositions);
        onImage.drawGlyphRun({}, part);
    }
    painter.save();
    painter.setWorldTransform({});
    painter.setWorldTransform(painter.deviceTransform().inverted());
    painter.drawImage(area.topLeft(), image);
    painter.restore();
}

void GlyphSpan::stroke(DrawingContext &context, const QRectF &visible) const
{
    const QColor color = m_attributes.strokeColor.value_or(m_attributes.effectiveColor());
    const QPen pen(color, strokeWidthInPoints() / m_toPoints.m11(), Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
    const double reach = pen.widthF() / 2;
    // Filled as the outline of the stroke: Qt strokes a line thinner than a pixel by a route of its own, whose
    // antialiasing reaches a pixel beyond the stroke, into what a repaint that leaves the glyph out shows.
    QPainterPathStroker stroker(pen);
    for (qsizetype i = 0; i < m_glyphRuns.size(); ++i) {
        if (!intersects(outset(ink().runs[i], reach), visible))
            continue;
        for (const Glyph &glyph : glyphs()[i]) {
            if (intersects(outset(glyph.bounds, reach), visible))
                context.fillPath(stroker.createStroke(glyph.outline.translated(glyph.position)), color);
        }
    }
}

namespace {

/// Lines to a chunk as they are written, and at most after edits: few enough that an edit rewrites a chunk's lines in
/// less time than it takes to find them, and many enough that the chunks of a long paragraph are few.
constexpr std::size_t chunkLines = 256;
constexpr std::size_t mostChunkLines = 2 * chunkLines;
/// A chunk that edits left shorter joins its neighbour.
constexpr std::size_t leastChunkLines = chunkLines / 4;

/// How far a height that a chunk's notes give may lie from that of the line it stands for, which rounding differs in.
double slackOf(double height, double distance)
{
    return 1e-9 * (1 + std::abs(height) + std::abs(distance));
}

} // namespace

TextLines::Iterator &TextLines::Iterator::operator++()
{
    if (++m_offset == m_lines->m_chunks[m_chunk].lines.size()) {
        ++m_chunk;
        m_offset = 0;
    }
    return *this;
}

void TextLines::assign(std::vector<TextLine> lines, bool haveSpans)
{
    m_chunks.clear();
    m_size = lines.size();
    m_chunks.reserve((lines.size() + chunkLines - 1) / chunkLines);
    for (std::size_t first = 0; first < lines.size(); first += chunkLines) {
        const std::size_t last = std::min(lines.size(), first + chunkLines);
        Chunk &chunk = m_chunks.emplace_back();
        chunk.lines.assign(std::make_move_iterator(lines.begin() + std::ptrdiff_t(first)),
                           std::make_move_iterator(lines.begin() + std::ptrdiff_t(last)));
        chunk.hasSpans.assign(last - first, haveSpans);
        summarize(chunk);
    }
    renumber();
}

std::vector<std::shared_ptr<void>> TextLines::takeInParts(std::size_t lineCount)
{
    std::vector<std::shared_ptr<void>> parts;
    std::shared_ptr<std::vector<Chunk>> part;
    std::size_t inPart = 0;
    for (Chunk &chunk : m_chunks) {
        if (!part || inPart >= lineCount) {
            part = std::make_shared<std::vector<Chunk>>();
            parts.push_back(part);
            inPart = 0;
        }
        // A line's spans hold each glyph's outline, and weigh as much as many lines.
        inPart += chunk.lines.size() + chunk.spanned * chunkLines;
        part->push_back(std::move(chunk));
    }
    m_chunks.clear();
    m_firstLines.clear();
    m_size = 0;
    return parts;
}

void TextLines::replace(std::size_t at, std::size_t removed, std::vector<TextLine> added)
{
    if (m_chunks.empty()) {
        assign(std::move(added), false);
        return;
    }
    // The lines go in where the line at @p at stands, or after the last one.
    auto [first, offset] = at < m_size ? locate(at) : std::pair(m_chunks.size() - 1, m_chunks.back().lines.size());
    std::size_t end = first;
    for (std::size_t left = removed, from = offset; left > 0; ++end, from = 0) {
        Chunk &chunk = m_chunks[end];
        const std::size_t count = std::min(left, chunk.lines.size() - from);
        const auto begin = std::ptrdiff_t(from), until = std::ptrdiff_t(from + count);
        chunk.lines.erase(chunk.lines.begin() + begin, chunk.lines.begin() + until);
        chunk.hasSpans.erase(chunk.hasSpans.begin() + begin, chunk.hasSpans.begin() + until);
        left -= count;
    }
    end = std::max(end, first + 1);

    const std::size_t addedCount = added.size();
    Chunk &chunk = m_chunks[first];
    settle(chunk);
    const auto into = std::ptrdiff_t(offset);
    chunk.hasSpans.insert(chunk.hasSpans.begin() + into, added.size(), false);
    chunk.lines.insert(chunk.lines.begin() + into, std::make_move_iterator(added.begin()),
                       std::make_move_iterator(added.end()));

    // The chunks that the edit touched: the first may now be too long, the others too short or empty.
    std::vector<Chunk> touched;
    for (std::size_t i = first; i < end; ++i) {
        Chunk &next = m_chunks[i];
        if (next.lines.empty())
            continue;
        if (!touched.empty() && (touched.back().lines.size() < leastChunkLines || next.lines.size() < leastChunkLines)
            && touched.back().lines.size() + next.lines.size() <= mostChunkLines) {
            join(touched.back(), next);
            continue;
        }
        touched.push_back(std::move(next));
    }
    // A short chunk left at the end of those touched joins the one after them.
    if (!touched.empty() && touched.back().lines.size() < leastChunkLines && end < m_chunks.size()
        && touched.back().lines.size() + m_chunks[end].lines.size() <= mostChunkLines) {
        join(touched.back(), m_chunks[end++]);
    }
    std::vector<Chunk> replacement;
    for (Chunk &of : touched) {
        if (of.lines.size() <= mostChunkLines) {
            summarize(of);
            replacement.push_back(std::move(of));
            continue;
        }
        settle(of);
        for (std::size_t from = 0; from < of.lines.size(); from += chunkLines) {
            const std::size_t until = std::min(of.lines.size(), from + chunkLines);
            Chunk &part = replacement.emplace_back();
            part.lines.assign(std::make_move_iterator(of.lines.begin() + std::ptrdiff_t(from)),
                              std::make_move_iterator(of.lines.begin() + std::ptrdiff_t(until)));
            part.hasSpans.assign(of.hasSpans.begin() + std::ptrdiff_t(from),
                                 of.hasSpans.begin() + std::ptrdiff_t(until));
            summarize(part);
        }
    }
    const auto replaced = m_chunks.begin() + std::ptrdiff_t(first);
    if (replacement.size() <= end - first) {
        std::move(replacement.begin(), replacement.end(), replaced);
        m_chunks.erase(replaced + std::ptrdiff_t(replacement.size()), replaced + std::ptrdiff_t(end - first));
    } else {
        std::move(replacement.begin(), replacement.begin() + std::ptrdiff_t(end - first), replaced);
        m_chunks.insert(replaced + std::ptrdiff_t(end - first),
                        std::make_move_iterator(replacement.begin() + std::ptrdiff_t(end - first)),
                        std::make_move_iterator(replacement.end()));
    }
    m_size = m_size - removed + addedCount;
    renumber();
}

void TextLines::shiftStarts(std::size_t first, std::size_t last, int shift)
{
    last = std::min(last, m_size);
    if (shift == 0 || first >= last)
        return;
    auto [chunk, offset] = locate(first);
    for (std::size_t left = last - first; left > 0; ++chunk, offset = 0) {
        Chunk &of = m_chunks[chunk];
        const std::size_t count = std::min(left, of.lines.size() - offset);
        if (count == of.lines.size()) {
            of.startShift += shift;
        } else {
            for (std::size_t i = offset; i < offset + count; ++i)
                of.lines[i].start += shift;
        }
        left -= count;
    }
}

void TextLines::moveDown(std::size_t first, double distance)
{
    if (distance == 0 || first >= m_size)
        return;
    const auto [chunk, offset] = locate(first);
    for (std::size_t i = chunk; i < m_chunks.size(); ++i) {
        Chunk &of = m_chunks[i];
        const std::size_t from = i == chunk ? offset : 0;
        if (from > 0) {
            for (std::size_t line = from; line < of.lines.size(); ++line)
                of.lines[line].rect.translate(0, distance);
            summarize(of);
        } else {
            of.distance += distance;
        }
        if (of.spanned == 0)
            continue;
        for (std::size_t line = from; line < of.lines.size(); ++line) {
            for (GlyphSpan &span : of.lines[line].spans)
                span.moveDown(distance);
        }
    }
}

void TextLines::setSpans(std::size_t index, std::vector<GlyphSpan> spans)
{
    const auto [chunk, offset] = locate(index);
    Chunk &of = m_chunks[chunk];
    std::vector<GlyphSpan> &kept = of.lines[offset].spans;
    of.spanned += std::size_t(!spans.empty()) - std::size_t(!kept.empty());
    kept = std::move(spans);
    of.hasSpans[offset] = true;
}

TextLines::Line TextLines::operator[](std::size_t index) const
{
    const auto [chunk, offset] = locate(index);
    return lineAt(chunk, offset);
}

TextLines::Iterator TextLines::at(std::size_t index) const
{
    if (index >= m_size)
        return end();
    const auto [chunk, offset] = locate(index);
    return {this, chunk, offset};
}

bool TextLines::hasSpans(std::size_t index) const
{
    const auto [chunk, offset] = locate(index);
    return m_chunks[chunk].hasSpans[offset];
}

TextLines::Line TextLines::lineAt(std::size_t chunk, std::size_t offset) const
{
    const Chunk &of = m_chunks[chunk];
    const TextLine &line = of.lines[offset];
    return {line.start + of.startShift, line.rect.translated(0, of.distance), line.spans};
}

std::pair<std::size_t, std::size_t> TextLines::locate(std::size_t index) const
{
    const auto chunk =
        std::size_t(std::upper_bound(m_firstLines.begin(), m_firstLines.end(), index) - m_firstLines.begin()) - 1;
    return {chunk, index - m_firstLines[chunk]};
}

void TextLines::join(Chunk &joined, Chunk &next)
{
    settle(joined);
    settle(next);
    joined.lines.insert(joined.lines.end(), std::make_move_iterator(next.lines.begin()),
                        std::make_move_iterator(next.lines.end()));
    joined.hasSpans.insert(joined.hasSpans.end(), next.hasSpans.begin(), next.hasSpans.end());
}

void TextLines::settle(Chunk &chunk)
{
    if (chunk.startShift == 0 && chunk.distance == 0)
        return;
    for (TextLine &line : chunk.lines) {
        line.start += chunk.startShift;
        line.rect.translate(0, chunk.distance);
    }
    chunk.lowestBottom += chunk.distance;
    chunk.highestTop += chunk.distance;
    chunk.startShift = 0;
    chunk.distance = 0;
}

void TextLines::summarize(Chunk &chunk)
{
    chunk.lowestBottom = -std::numeric_limits<double>::infinity();
    chunk.highestTop = std::numeric_limits<double>::infinity();
    chunk.spanned = 0;
    for (const TextLine &line : chunk.lines) {
        chunk.lowestBottom = std::max(chunk.lowestBottom, line.rect.bottom());
        chunk.highestTop = std::min(chunk.highestTop, line.rect.top());
        chunk.spanned += line.spans.empty() ? 0 : 1;
    }
}

void TextLines::renumber()
{
    m_firstLines.resize(m_chunks.size());
    std::size_t line = 0;
    for (std::size_t i = 0; i < m_chunks.size(); ++i) {
        m_firstLines[i] = line;
        line += m_chunks[i].lines.size();
    }
}

template<typename Reaches>
std::size_t TextLines::firstWhoseBottom(const Reaches &reaches) const
{
    for (std::size_t i = 0; i < m_chunks.size(); ++i) {
        const Chunk &chunk = m_chunks[i];
        if (!reaches(chunk.lowestBottom + chunk.distance + slackOf(chunk.lowestBottom, chunk.distance)))
            continue;
        for (std::size_t line = 0; line < chunk.lines.size(); ++line) {
            if (reaches(chunk.lines[line].rect.translated(0, chunk.distance).bottom()))
                return m_firstLines[i] + line;
        }
    }
    return m_size;
}

template<typename Reaches>
std::size_t TextLines::endOfThoseWhoseTop(const Reaches &reaches) const
{
    for (std::size_t i = m_chunks.size(); i-- > 0;) {
        const Chunk &chunk = m_chunks[i];
        if (!reaches(chunk.highestTop + chunk.distance - slackOf(chunk.highestTop, chunk.distance)))
            continue;
        for (std::size_t line = chunk.lines.size(); line-- > 0;) {
            if (reaches(chunk.lines[line].rect.translated(0, chunk.distance).top()))
                return m_firstLines[i] + line + 1;
        }
    }
    return 0;
}

std::pair<std::size_t, std::size_t> TextLines::within(double top, double bottom) const
{
    // A line may show where it, or one before it, reaches below the band's top, and one after it above its bottom.
    const std::size_t first = firstWhoseBottom([&](double lineBottom) { return lineBottom + m_reach >= top; });
    const std::size_t last = endOfThoseWhoseTop([&](double lineTop) { return lineTop - m_reach <= bottom; });
    return {first, std::max(first, last)};
}

std::size_t TextLines::countWithin(double height) const
{
    // The first line that does not fit is the first whose bottom is lower than those of all before it.
    const double limit = height + lineFitSlack;
    return firstWhoseBottom([limit](double bottom) { return bottom > limit; });
}

std::size_t TextLines::firstReachingBelow(double height) const
{
    // Bottoms are kept in points, which may differ from the layout's units in the last digits.
    const double limit = height - 1e-9 * std::max(1.0, std::abs(height));
    return firstWhoseBottom([limit](double bottom) { return bottom >= limit; });
}

} // namespace qz
