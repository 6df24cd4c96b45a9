#include <platform/drawing/PathGeometry.h>
#include <platform/text/TextLine.h>

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qz {

GlyphSpan::GlyphSpan(TextAttributes attributes, QList<QGlyphRun> glyphRuns, QPointF origin, double unitsPerPoint)
    : m_attributes(std::move(attributes))
    , m_glyphRuns(std::move(glyphRuns))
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
    QPainterPath outlines;
    outlines.setFillRule(Qt::WindingFill);
    for (const QGlyphRun &run : m_glyphRuns) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        const int elementsBefore = outlines.elementCount();
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            outlines.addPath(font.pathForGlyph(glyphs[i]).translated(positions[i]));
        if (outlines.elementCount() == elementsBefore) {
            ink.pictures.append(run);
            ink.bounds |= m_toPoints.mapRect(run.boundingRect());
        }
    }
    ink.outlines = m_toPoints.map(outlines);
    ink.bounds |= ink.outlines.controlPointRect() | m_underline;
    return ink;
}

void GlyphSpan::draw(QPainter &painter, bool withStroke) const
{
    const QColor color = m_attributes.effectiveColor();
    const double strokeWidth = withStroke ? strokeWidthInPoints() : 0;
    const bool isHollow = strokeWidth > 0 && *m_attributes.strokeWidth > 0;

    if (!isHollow)
        painter.fillPath(ink().outlines, color);
    if (strokeWidth > 0) {
        const QColor strokeColor = m_attributes.strokeColor.value_or(color);
        painter.strokePath(ink().outlines, QPen(strokeColor, strokeWidth, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    }
    if (!ink().pictures.isEmpty() && color.alpha() > 0) {
        painter.save();
        painter.setTransform(m_toPoints, true);
        painter.setPen(color);
        for (const QGlyphRun &run : ink().pictures)
            painter.drawGlyphRun({}, run);
        painter.restore();
    }
    if (!m_underline.isEmpty())
        painter.fillRect(m_underline, m_attributes.underlineColor.value_or(color));
}

std::span<const TextLine> linesWithin(std::span<const TextLine> lines, double height)
{
    // A box that was sized to its text must hold it whatever rounding its height went through.
    constexpr double slack = 1e-4;
    const auto fits = [height](const TextLine &line) { return line.rect.bottom() <= height + slack; };
    return {lines.begin(), std::find_if_not(lines.begin(), lines.end(), fits)};
}

} // namespace qz
