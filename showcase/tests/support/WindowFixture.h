#pragma once

#include <platform/Replacement.h>
#include <platform/controls/Dialogs.h>
#include <showcase/MainWindow.h>
#include <testing/Testing.h>

class QMenu;

namespace qz::test {

/// The active main window on the sample slide. Input arrives as from the window system; points are canvas points.
class WindowFixture : public testing::Test
{
protected:
    WindowFixture();

    const showcase::SlideElements &elements() { return slide.elements(); }
    /// The frontmost element of that name.
    showcase::SlideElementPtr element(const QString &name);
    QPointF centerOf(const QString &name) { return element(name)->bounds().center(); }
    QString undoTitle();

    void click(QPointF point, Qt::KeyboardModifiers modifiers = {});
    void doubleClick(QPointF point);
    void drag(QPointF from, QPointF to, Qt::KeyboardModifiers modifiers = {});
    /// The parts of a drag, for what happens in the middle of one.
    void mouseDown(QPointF point, Qt::KeyboardModifiers modifiers = {});
    void mouseMove(QPointF point, Qt::KeyboardModifiers modifiers = {});
    void mouseUp(QPointF point, Qt::KeyboardModifiers modifiers = {});
    /// Pulls a guideline out of the top ruler.
    void pullGuideline(double y);
    void press(const QKeySequence &keys);
    void type(const QString &text);
    /// Picks an item of the context menu at that point.
    void choose(QPointF point, const QString &title);
    /// What the window holds of `widget` once pending events are handled: the pixels that lie wholly inside it, since
    /// at a fractional scale those at its edges are shared with its neighbours.
    QImage shownOf(const QWidget &widget);
    /// Shows and activates `shown` at one size in points at every device scale, the size that the test screen gives it
    /// at a scale of 1. That screen is a number of pixels, so its points grow fewer as the scale grows; a window kept
    /// to them would show the canvas smaller, so that a point of input would span more canvas points and what reaches a
    /// number of view points, such as snapping and handles, would reach further on the canvas.
    static void showAtOneSize(QWidget &shown);

    /// Every alert so far, each answered with the button `answer`.
    QList<Alert> alerts;
    QString answer = "OK";

    showcase::MainWindow window;
    showcase::Slide &slide = window.document().slide();
    showcase::CanvasHost &host = window.canvasHost();
    EaselViewController &canvas = host.canvas();

private:
    QPoint inWindow(QPointF point) const;
    void dragInWindow(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers);

    Replacement<AlertResponse(const Alert &, QWidget *)> m_alertRunner;
};

} // namespace qz::test
