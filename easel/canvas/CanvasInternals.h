#pragma once

#include <easel/canvas/EaselDocumentView.h>
#include <easel/canvas/EaselScrollView.h>
#include <easel/canvas/EaselViewController.h>
#include <easel/canvas/RulerScale.h>

namespace qz {

/// The machinery of the canvas, which its public classes keep from hosts: the canvas's own views, tools and tests come
/// to it here.
class CanvasInternals
{
public:
    // The controller's parts

    static EaselToolbarViewController *toolbarViewController(const EaselViewController &canvas)
    {
        return canvas.toolbarViewController();
    }
    /// Made on first use. Shown exactly while the mode is Pen.
    static EaselPenToolViewController *penToolHelperViewController(EaselViewController &canvas)
    {
        return canvas.penToolHelperViewController();
    }
    static CanvasGuides &guides(const EaselViewController &canvas) { return canvas.guides(); }
    static CanvasFeedback &feedback(const EaselViewController &canvas) { return canvas.feedback(); }
    static CanvasInteraction &interaction(const EaselViewController &canvas) { return canvas.interaction(); }
    static CanvasScaleEditing &scaleEditing(const EaselViewController &canvas) { return canvas.scaleEditing(); }
    static CanvasParameterEditing &parameterEditing(const EaselViewController &canvas)
    {
        return canvas.parameterEditing();
    }

    // The scroll view's rulers

    /// Pixels, one to the canvas point.
    static RulerUnit defaultRulerUnit() { return EaselScrollView::defaultRulerUnit(); }
    static EaselRulerView *horizontalRulerView(const EaselScrollView &view) { return view.horizontalRulerView(); }
    static EaselRulerView *verticalRulerView(const EaselScrollView &view) { return view.verticalRulerView(); }
    static const RulerUnit &rulerUnit(const EaselScrollView &view) { return view.rulerUnit(); }
    static void setRulerUnit(EaselScrollView &view, const RulerUnit &unit) { view.setRulerUnit(unit); }

    // The document view

    /// What receives the view's input events; may be null.
    static void setInteraction(EaselDocumentView &view, CanvasInteraction *interaction)
    {
        view.setInteraction(interaction);
    }
};

} // namespace qz
