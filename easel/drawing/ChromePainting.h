#pragma once

#include <easel/element/EaselControlPoint.h>
#include <easel/element/QZElementHandle.h>

#include <QPen>

class QPainter;

// The marks that editing lays over the elements. The painter works in canvas points, and `magnification` keeps the
// marks at their size on screen. Each function sets the pen and brush that it uses, and leaves them set.
namespace qz {

class QZCustomScaleEditor;

/// A solid pen with flat caps and mitred joins whose width is given in screen points.
QPen chromePen(const QColor &color, double screenWidth, double magnification);

void drawSelectionBorder(QPainter &painter, const EaselElement &element, double magnification);
/// Squares, or crosses for a locked element. `scaleEditor` is the open one, if any.
void drawSelectionHandles(QPainter &painter, const EaselElement &element, const QList<QZElementHandle> &handles,
                          const QZCustomScaleEditor *scaleEditor, double magnification);
/// The points of an outline that is being edited, and the curve handles of the selected ones.
void drawPathHandles(QPainter &painter, EaselElement &element, const QList<EaselControlPoint> &selectedPoints,
                     bool showsMidPoints, double magnification);
/// The handles of shape parameters, and the quadrilateral of corner pins.
void drawCustomHandles(QPainter &painter, EaselElement &element, double magnification);

/// The curve that the next click of the pen tool at `pointer` would add to the path.
void drawPenToolRubberBand(QPainter &painter, EaselElement &path, QPointF pointer, double magnification);
/// The curve handles that are being dragged out of the path's last point.
void drawPenToolHandles(QPainter &painter, EaselElement &path, double magnification);
void drawMarquee(QPainter &painter, const QRectF &marquee, const QRectF &dirtyRect, bool isDarkAppearance,
                 double magnification);

} // namespace qz
