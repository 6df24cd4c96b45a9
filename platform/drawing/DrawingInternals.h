#pragma once

#include <platform/drawing/DrawingContext.h>

namespace qz {

/// What drawing does behind the context's public face, for the tests of what is drawn through it.
class DrawingInternals
{
public:
    /// Pixels of all the images that contexts have made for layers, shadows and masks on this thread since it started:
    /// what a drawing on this thread costs beyond painting straight on its device.
    static quint64 renderedPixels() { return DrawingContext::renderedPixels(); }
    /// Whether Qt's SVG generator writes clips. Where it does not, content drawn inside an outline goes to an SVG image
    /// as one image cut by the outline.
    static bool svgKeepsClips();
};

} // namespace qz
