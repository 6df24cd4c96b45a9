/*
 * Draws a still of one slide giving way to another, in layers: slide A fills the rectangle, then
 * slide B goes over it, either clipped to a growing area or at partial opacity. The transition's
 * variables are searched by type, and whether a direction is found decides between the two. A
 * colour, if found, is laid on last. Without a transition, slide A stands alone.
 */
#include <outside/flourish/QZTransition.h>
#include <outside/flourish/TransitionSketch.h>
#include <platform/controls/Controls.h>

#include <QPainter>

#include <bit>

namespace qz {
namespace {

// Null if no variable has that type; with several, the first in list order wins. The caller gets a
// borrowed pointer.
template<typename Variable>
const Variable *firstVariable(const QZTransition &transition)
{
    for (const auto &variable : transition.variables()) {
        if (const auto *match = dynamic_cast<const Variable *>(variable.get()))
            return match;
    }
    return nullptr;
}

void paintSlide(QPainter &painter, const QRectF &rect, const QString &letter, const QColor &color)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setStops({{0, color.lighter(120)}, {1, color.darker(150)}});
    painter.fillRect(rect, gradient);

    QFont font = systemFont(ControlSize::regular, QFont::Bold);
    // QFont takes only pixel sizes above zero, hence the floor of 1 for a tiny rectangle.
    font.setPixelSize(std::max(1, qRound(rect.height() * 0.55)));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(rect, Qt::AlignCenter, letter);
}

QRectF wipedArea(const QRectF &rect, QZEffectDirectionVariableType direction, double progress)
{
    // The lowest set bit, 0 to 8, picks a cell of a 3 by 3 grid, row by row; no bit set counts as
    // 32 and ends at 8, the bottom right. Bit 3 gives column 0, row 1: at progress 0.72 a 100 by
    // 50 rectangle yields a 72 by 50 area at its left edge.
    const int cell = std::min(std::countr_zero(unsigned(direction)), 8);
    const int column = cell % 3;
    const int row = cell / 3;
    // From the middle of a side the wipe spans that whole side.
    const QSizeF size(rect.width() * (column == 1 && row != 1 ? 1 : progress),
                      rect.height() * (row == 1 && column != 1 ? 1 : progress));
    return {rect.topLeft()
                + QPointF((rect.width() - size.width()) * column / 2, (rect.height() - size.height()) * row / 2),
            size};
}

} // namespace

void paintTransitionSketch(QPainter &painter, const QRectF &rect, const QZTransition *transition, double progress)
{
    painter.save();
    paintSlide(painter, rect, "A", QColor(0x2f, 0x6f, 0xc4));
    if (transition) {
        if (const auto *direction = firstVariable<QZEffectDirectionVariable>(*transition))
            painter.setClipRect(wipedArea(rect, direction->direction(), progress), Qt::IntersectClip);
        else
            painter.setOpacity(progress);
        // Painted at full size, so that the wipe uncovers slide B without moving or squeezing it.
        paintSlide(painter, rect, "B", QColor(0xd9, 0x77, 0x2b));

        if (const auto *color = firstVariable<QZEffectColorVariable>(*transition)) {
            // Peaks at 1 halfway and is 0 at both ends; 0.72 gives 0.56. This replaces the fade's
            // opacity, while a wipe's clip still confines the colour.
            painter.setOpacity(1 - std::abs(2 * progress - 1));
            painter.fillRect(rect, color->color());
        }
    }
    painter.restore();
}

} // namespace qz
