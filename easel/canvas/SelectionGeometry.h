#pragma once

#include <easel/canvas/EaselElementList.h>
#include <easel/element/EaselControlPoint.h>
#include <easel/element/QZElementHandle.h>

#include <QRectF>
#include <QTransform>

// Rectangles and points are in canvas points. `magnification` turns the sizes that are fixed on screen into those.
namespace qz {

/// By identity, not by uuid; -1 if the element is not listed.
int indexOfElement(const EaselElementList &elements, const EaselElement *element);

/// Turns a rectangle about its centre, clockwise on screen.
QTransform transformForBounds(const QRectF &bounds, double degrees);
/// From the element's unturned frame to where it shows.
QTransform rotationTransform(const EaselElement &element);

/// The handles that a selected element shows, on its unturned frame: corners first, then top, bottom, left and right.
/// A frame that is too small on screen is grown, and loses the handles in the middle of its short sides.
QList<QZElementHandle> grabHandles(const EaselElement &element, double magnification);
/// The upright box around the square of a handle of the element, turned with it.
QRectF rotatedHandleRect(const QZElementHandle &handle, const QTransform &rotation, double magnification);
/// The first handle near the point, named by the direction in which it points on screen.
QZElementHandle handleUnder(QPointF point, const EaselElement &element, double magnification);

/// The upright box around the mark of a control point; the zero rectangle once its element has gone.
QRectF controlPointRect(const EaselControlPoint &point, double magnification);
/// Whether the point is shown on an element that is merely selected.
bool isCustomHandle(const EaselControlPoint &point);

/// Around the turned frame and all that the element draws.
QRectF elementArea(const EaselElement &element);
/// Also around the frame handles and custom handles that it shows when selected.
QRectF selectedElementArea(EaselElement &element, const QList<QZElementHandle> &handles, double magnification);
/// Also around its control points, and the curve handles of those in `pointsWithHandles`.
QRectF editedElementArea(EaselElement &element, const QList<EaselControlPoint> &pointsWithHandles,
                         double magnification);

} // namespace qz
