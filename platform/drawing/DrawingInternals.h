#pragma once

#include <platform/drawing/DrawingContext.h>

#include <atomic>

namespace qz {

/// Counts the pixels of the images that the contexts it is given to, and those of their layers, make for layers,
/// shadows and masks: what a drawing through them costs beyond painting straight on its device. Only their drawing
/// counts, so drawing elsewhere at the same time does not mislead the one who reads it.
class RenderedPixelCounter
{
public:
    quint64 pixels() const { return m_pixels; }
    void add(quint64 pixels) { m_pixels += pixels; }

private:
    std::atomic<quint64> m_pixels = 0;
};

/// What drawing does behind the context's public face, for the tests of what is drawn through it.
class DrawingInternals
{
public:
    /// Counts what `context` renders into `counter`, which must outlive it; none stops counting.
    static void setRenderedPixelCounter(DrawingContext &context, RenderedPixelCounter *counter)
    {
        context.m_pixelCounter = counter;
    }
    /// Whether Qt's SVG generator writes clips. Where it does not, content drawn inside an outline goes to an SVG image
    /// as one image cut by the outline.
    static bool svgKeepsClips();
};

} // namespace qz
