#include <platform/Rect.h>
#include <platform/drawing/PathGeometry.h>
#include <platform/text/TextLine.h>

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>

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

const GlyphSpan::Ink &GlyphSpan::ink() const
{
    if (m_ink)
        return *m_ink;

    Ink &ink = m_ink.emplace();
    for (const QGlyphRun &run : m_glyphRuns) {
        const QRawFont font = run.rawFont();
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        std::vector<Glyph> &glyphs = ink.runs.emplace_back();
        for (qsizetype i = 0; i < indexes.size(); ++i) {
            auto outline = m_outlines->find({font, indexes[i]});
            if (outline == m_outlines->end()) {
                outline = m_outlines->insert({font, indexes[i]}, font.pathForGlyph(indexes[i]));
                outline->setFillRule(Qt::WindingFill);
            }
            if (outline->isEmpty())
                continue;
            glyphs.push_back({*outline, positions[i], outline->controlPointRect().translated(positions[i])});
            ink.bounds |= glyphs.back().bounds;
        }
        if (glyphs.empty())
            ink.bounds |= run.boundingRect();
    }
    ink.bounds = m_toPoints.mapRect(ink.bounds) | m_underline;
    return ink;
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

    if (!m_underline.isEmpty())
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
    for (qsizetype i = 0; i < m_glyphRuns.size(); ++i) {
        const std::vector<Glyph> &glyphs = ink().runs[i];
        if (glyphs.empty() || m_glyphRuns[i].rawFont().pixelSize() * deviceScale <= largestCachedGlyph) {
            drawFromGlyphCache(painter, m_glyphRuns[i]);
            continue;
        }
        for (const Glyph &glyph : glyphs) {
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
    for (const std::vector<Glyph> &glyphs : ink().runs) {
        for (const Glyph &glyph : glyphs) {
            if (intersects(outset(glyph.bounds, pen.widthF() / 2), visible))
                painter.strokePath(glyph.outline.translated(glyph.position), pen);
        }
    }
}

std::span<const TextLine> linesWithin(std::span<const TextLine> lines, double height)
{
    // A box that was sized to its text must hold it whatever rounding its height went through.
    constexpr double slack = 1e-4;
    const auto fits = [height](const TextLine &line) { return line.rect.bottom() <= height + slack; };
    return {lines.begin(), std::find_if_not(lines.begin(), lines.end(), fits)};
}

} // namespace qz
