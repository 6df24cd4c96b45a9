#pragma once

#include <easel/guides/EaselGuideline.h>
#include <easel/guides/EaselRulerGuideline.h>

#include <QLineF>

#include <functional>

namespace qz {

/// The stretch of a ruler or fixed guideline that crosses `span`.
QLineF lineAcross(const EaselRulerGuideline &guideline, const QRectF &span);

/// What the matched guidelines of a drag look like, as lines in canvas points. No line is listed twice.
struct GuidelineMarks
{
    struct Context
    {
        QRectF selection; ///< Around what is being dragged.
        double magnification = 1;
        bool fixedGuidelinesAreShown = false;
        /// The area that an element covers now, if it is still on the canvas.
        std::function<std::optional<QRectF>(const QUuid &)> boundsOfElement;
    };

    GuidelineMarks() = default;
    GuidelineMarks(const EaselGuidelineList &guidelines, const Context &context);

    QList<QLineF> fixed;   ///< Fixed guidelines that show only while they are matched, sorted, none twice.
    QList<QLineF> dynamic; ///< Edges, centre lines and arrows, sorted, none twice.
    QList<QLineF> lines;   ///< Of those, the edges and centre lines, sorted, none twice.
    QList<QRectF> arrows;  ///< Around the arrows, those along a row or a column merged, sorted, none twice.
};

/// Where the marks of `to`, stroked as wide as those of `from`, can differ from them, as areas that hold those parts of
/// the lines without their width: the whole of a line or an arrow that only one of them has, and where a level or
/// upright line that both have at the same height or place grows or shrinks, its ends. Between the ends both strokes
/// cover a pixel alike. Areas along a row or a column are merged where that covers little else.
QList<QRectF> changedAreas(const GuidelineMarks &from, const GuidelineMarks &to);

} // namespace qz
