#pragma once

#include <easel/canvas/EaselElementHit.h>
#include <easel/element/EaselControlPoint.h>
#include <easel/element/QZElementHandle.h>

#include <optional>

namespace qz {

class QZCustomScaleEditor;

/// How near to an outline a point has to be, in screen points.
inline constexpr double pathHitTolerance = 12.0;

/// The first selected element with a handle under the point. A scale editor that is cropping stands for its target.
std::optional<EaselElementHit> hitSelectionHandle(QPointF point, const EaselElementList &elements,
                                                  const QList<int> &selection, double magnification);

/// The front-most element under the point. The target of `scaleEditor` leaves its source rectangle to the editor.
std::optional<EaselElementHit> hitElement(QPointF point, const EaselElementList &elements, const QList<int> &selection,
                                          const QZCustomScaleEditor *scaleEditor, bool usePathTolerance,
                                          double magnification);

/// The first control point under the point that is not part of an outline.
std::optional<EaselControlPoint> hitCustomControlPoint(QPointF point, const EaselElementList &selectedElements,
                                                       double magnification);

/// The first control point of the edited element under the point, or curve handle of a selected one.
std::optional<EaselControlPoint> hitEditedControlPoint(QPointF point, EaselElement &editingElement,
                                                       const QList<EaselControlPoint> &selectedPoints,
                                                       double magnification);

} // namespace qz
