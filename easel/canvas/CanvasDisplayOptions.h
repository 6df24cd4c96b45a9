#pragma once

#include <QColor>
#include <QPointF>

namespace qz {

/// The display options of a canvas, with the values that they have until a settings store is attached.
struct CanvasDisplayOptions
{
    QColor fixedGuidelineColor = Qt::green;
    QColor dynamicGuidelineColor = Qt::yellow;
    bool showRelativeSpacing = true;
    bool showRelativeSizing = true;
    bool showObjectCenterGuides = true;
    bool showObjectEdgeGuides = true;
    bool alwaysShowFixedGuidelines = true;
    bool rulersAreVisible = true;
    bool isGridShowing = true;
    QColor gridColor{170, 170, 170};
    double majorGridSpacing = 100.0;
    qint64 minorGridDivisions = 4;
    double lastUserZoomMagnificationFactor = 1.0;
    bool userZoomToFit = false;
    QPointF lastUserScrollLocation;
    double alignmentGuideWidth = 2.0;
    double alignmentGuideSnapDistance = 6.0;
};

} // namespace qz
