#pragma once

#include <easel/canvas/EaselDocumentView.h>
#include <easel/canvas/EaselScrollView.h>
#include <easel/canvas/EaselViewController.h>

#include <QApplication>

namespace qz {

/// Shows `canvas` with a view of `viewSize` pixels at no zoom, its document's corner at the view's, and waits for it.
inline void showCanvasAtNoZoom(EaselViewController &canvas, QSize viewSize)
{
    canvas.show();
    canvas.resize(canvas.size() + viewSize - canvas.canvasView()->size());
    QApplication::processEvents();
    canvas.setMagnificationFactor(1);
    canvas.scrollView()->pinDocumentPoint({}, {});
    QApplication::processEvents();
}

} // namespace qz
