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

    QList<QLineF> fixed;   ///< Fixed guidelines that show only while they are matched.
    QList<QLineF> dynamic; ///< Edges, centre lines and arrows.
    QList<QRectF> areas;   ///< Together they hold every line, without its width.
};

} // namespace qz
