#include <platform/Rect.h>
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

} // namespace

GlyphSpan::GlyphSpan(TextAttributes attributes, QList<QGlyphRun> glyphRuns, QPointF origin, double unitsPerPoint,
                     std::shared_ptr<GlyphOutlines> outlines)
    : m_attributes(std::move(attributes))
    , m_glyphRuns(std::move(glyphRuns))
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

void GlyphSpan::draw(QPainter &painter, const QRectF &visible, bool withStroke) const
{
    const bool isStroked = withStroke && strokeWidthInPoints() > 0;
    const QRectF visibleInUnits = m_toPoints.inverted().mapRect(visible);

    painter.save();
    painter.setTransform(m_toPoints, true);
    if (!isStroked || *m_attributes.strokeWidth < 0)
        fill(painter, visibleInUnits);
    if (isStroked)
        stroke(painter, visibleInUnits);
    painter.restore();

    if (!m_underline.isEmpty() && intersects(m_underline, visible))
        painter.fillRect(m_underline, m_attributes.underlineColor.value_or(m_attributes.effectiveColor()));
}

// Both go glyph by glyph: the time that Qt takes to rasterise a path grows with the square of its edges on a scan line.

void GlyphSpan::fill(QPainter &painter, const QRectF &visible) const
{
    const QColor color = m_attributes.effectiveColor();
    if (color.alpha() == 0)
        return;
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
                painter.fillPath(glyph.outline.translated(glyph.position), color);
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

void GlyphSpan::stroke(QPainter &painter, const QRectF &visible) const
{
    const QPen pen(m_attributes.strokeColor.value_or(m_attributes.effectiveColor()),
                   strokeWidthInPoints() / m_toPoints.m11(), Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
    const double reach = pen.widthF() / 2;
    for (qsizetype i = 0; i < m_glyphRuns.size(); ++i) {
        if (!intersects(outset(ink().runs[i], reach), visible))
            continue;
        for (const Glyph &glyph : glyphs()[i]) {
            if (intersects(outset(glyph.bounds, reach), visible))
                painter.strokePath(glyph.outline.translated(glyph.position), pen);
        }
    }
}

void LineIndex::rebuild(std::span<const TextLine> lines, double reach)
{
    m_reach = reach;
    for (std::vector<double> *values : {&m_greatestBottom, &m_leastTop, &m_lowestBottom}) {
        keepRoom(*values, lines.size());
        values->resize(lines.size());
    }
    double lowest = -std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        lowest = std::max(lowest, lines[i].rect.bottom());
        m_lowestBottom[i] = lowest;
        m_greatestBottom[i] = lowest + reach;
    }
    double top = std::numeric_limits<double>::infinity();
    for (std::size_t i = lines.size(); i-- > 0;)
        m_leastTop[i] = top = std::min(top, lines[i].rect.top() - reach);
}

void LineIndex::update(std::span<const TextLine> lines, double reach, std::size_t first, std::size_t removed,
                       std::size_t added, double shift)
{
    if (reach != m_reach || first + removed > m_lowestBottom.size()
        || m_lowestBottom.size() - removed + added != lines.size())
        return rebuild(lines, reach);

    const auto makeRoom = [&](std::vector<double> &values) {
        if (added == removed)
            return;
        const auto at = values.begin() + std::ptrdiff_t(first);
        if (added < removed) {
            values.erase(at, at + std::ptrdiff_t(removed - added));
        } else {
            keepRoom(values, lines.size());
            values.insert(values.begin() + std::ptrdiff_t(first), added - removed, 0);
        }
    };
    makeRoom(m_greatestBottom);
    makeRoom(m_leastTop);
    makeRoom(m_lowestBottom);
    const std::size_t below = first + added;

    // The lowest bottoms are worked out again until one below the change is its own line's, which it was before the
    // change too: from there on they are those of the lines below alone, which only moved.
    const auto isNearlyEqual = [](double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(a)); };
    double lowest = first > 0 ? m_lowestBottom[first - 1] : -std::numeric_limits<double>::infinity();
    std::size_t i = first;
    for (; i < lines.size(); ++i) {
        const double bottom = lines[i].rect.bottom();
        if (i >= below && bottom >= lowest && isNearlyEqual(m_lowestBottom[i] + shift, bottom))
            break;
        lowest = std::max(lowest, bottom);
        m_lowestBottom[i] = lowest;
        m_greatestBottom[i] = lowest + reach;
    }
    if (shift != 0) {
        // One pass over what lies below the change, which in a long text is most of it.
        for (std::size_t j = below; j < i; ++j)
            m_leastTop[j] += shift;
        for (; i < lines.size(); ++i) {
            m_lowestBottom[i] += shift;
            m_greatestBottom[i] += shift;
            m_leastTop[i] += shift;
        }
    }

    // The least tops above the change are worked out again until one comes out as it was.
    double top = below < lines.size() ? m_leastTop[below] : std::numeric_limits<double>::infinity();
    for (std::size_t j = below; j-- > 0;) {
        const double least = std::min(top, lines[j].rect.top() - reach);
        if (j < first && least == m_leastTop[j])
            break;
        m_leastTop[j] = top = least;
    }
}

std::size_t LineIndex::countWithin(double height) const
{
    // The first line that does not fit is the first whose bottom is lower than those of all before it.
    const auto firstOver = std::ranges::partition_point(
        m_lowestBottom, [height](double bottom) { return bottom <= height + lineFitSlack; });
    return std::size_t(firstOver - m_lowestBottom.begin());
}

std::size_t LineIndex::firstReachingBelow(double height) const
{
    // Bottoms are kept in points, which may differ from the layout's units in the last digits.
    const double slack = 1e-9 * std::max(1.0, std::abs(height));
    const auto first =
        std::ranges::partition_point(m_lowestBottom, [&](double bottom) { return bottom < height - slack; });
    return std::size_t(first - m_lowestBottom.begin());
}

std::pair<std::size_t, std::size_t> LineIndex::within(double top, double bottom) const
{
    const auto first = std::partition_point(m_greatestBottom.begin(), m_greatestBottom.end(),
                                            [top](double greatest) { return greatest < top; });
    const auto last =
        std::partition_point(m_leastTop.begin(), m_leastTop.end(), [bottom](double least) { return least <= bottom; });
    const auto firstIndex = std::size_t(first - m_greatestBottom.begin());
    return {firstIndex, std::max(firstIndex, std::size_t(last - m_leastTop.begin()))};
}

} // namespace qz
