#pragma once

#include <easel/canvas/EaselDocumentView.h>
#include <easel/canvas/EaselScrollView.h>
#include <easel/canvas/EaselViewController.h>
#include <easel/tests/support/TestElement.h>
#include <easel/tests/support/TestHost.h>
#include <testing/Testing.h>

namespace qz::test {

/// An active window with a canvas of 800 × 600 points at actual size: white, without a grid, and wholly in view. Its
/// origin lies on a whole view point away from the view's corner, so that a test notices a missing conversion.
class CanvasFixture : public testing::Test
{
protected:
    CanvasFixture();

    /// Appends to the host's list: behind all elements so far.
    template<typename Element = TestElement>
    std::shared_ptr<Element> add(const QRectF &frame)
    {
        const auto element = std::make_shared<Element>();
        element->setBounds(frame);
        host.elements.append(element);
        canvas.markForDisplay(element);
        return element;
    }

    /// As a host does it, with both notifications.
    void select(const QList<int> &indexes);

    EaselDocumentView *view() const { return canvas.canvasView(); }
    /// The nearest whole point of view() to a canvas point.
    QPoint inView(QPointF point) const;
    /// The colour at a canvas point after a full repaint.
    QColor colorAt(QPointF point) const;
    /// Whether the window, once it has redrawn what was marked, shows the same as a full repaint.
    testing::AssertionResult isScreenUpToDate();

    TestHost host;
    EaselViewController canvas;
};

} // namespace qz::test
