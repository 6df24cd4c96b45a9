/*
 * Drives a main window with synthetic mouse and key events and reads back what it painted. Canvas
 * points are converted to window points, the events go to the native window so that Qt finds the
 * widget under them as it does for real input, and pending events are handled before the caller
 * goes on. Alerts never wait for a user: each is recorded and answered with the button the test
 * has named beforehand.
 */
#include <easel/canvas/CanvasInternals.h>
#include <easel/canvas/EaselDocumentView.h>
#include <easel/canvas/EaselRulerView.h>
#include <easel/canvas/EaselScrollView.h>
#include <showcase/CanvasActions.h>
#include <showcase/tests/support/WindowFixture.h>

#include <QApplication>
#include <QBackingStore>
#include <QMenu>
#include <QTest>

#include <cmath>

namespace qz::test {

// The alert replacement is declared last, so it is made after the members its lambda uses and
// destroyed before them.
WindowFixture::WindowFixture()
    : m_alertRunner(alertRunner(), [this](const Alert &alert, QWidget *) {
        alerts.append(alert);
        EXPECT_TRUE(alert.buttons.contains(answer)) << alert.message.toStdString();
        // The response is the button's index: with "Cancel" and "OK", the answer "OK" gives 1. A
        // missing button gives -1, after the expectation has already failed.
        return AlertResponse{int(alert.buttons.indexOf(answer))};
    })
{
    showAtOneSize(window);
}

void WindowFixture::showAtOneSize(QWidget &shown)
{
    // What the test screen of 800 × 800 pixels leaves inside a window's frame at a scale of 1.
    constexpr QSize size(796, 796);
    // A window keeps itself on the screen as it is shown and as it first appears, but never below its minimum size.
    const QSize minimum = shown.minimumSize();
    // The raised minimum holds the size while the window appears. Each dimension takes the larger
    // value, so a minimum of 900 × 600 gives 900 × 796.
    shown.setMinimumSize(size.expandedTo(minimum));
    shown.resize(size.expandedTo(minimum));
    showAndActivate(shown);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&shown));
    // Put back once the window is exposed, so that a test can still make it smaller.
    shown.setMinimumSize(minimum);
    EXPECT_EQ(shown.size(), size.expandedTo(minimum));
}

showcase::SlideElementPtr WindowFixture::element(const QString &name)
{
    const auto found = std::ranges::find(elements(), name, &QZSlideElement::name);
    if (found == elements().end())
        throw std::out_of_range("No element is named " + name.toStdString());
    return *found;
}

QString WindowFixture::undoTitle()
{
    return host.actions().undoAction()->text();
}

void WindowFixture::click(QPointF point, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, modifiers, inWindow(point));
    settle();
}

void WindowFixture::doubleClick(QPointF point)
{
    QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, inWindow(point));
    settle();
}

void WindowFixture::drag(QPointF from, QPointF to, Qt::KeyboardModifiers modifiers)
{
    dragInWindow(inWindow(from), inWindow(to), modifiers);
}

// The button stays down until mouseUp(), so each call needs its counterpart.
void WindowFixture::mouseDown(QPointF point, Qt::KeyboardModifiers modifiers)
{
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, modifiers, inWindow(point));
    settle();
}

void WindowFixture::mouseMove(QPointF point, Qt::KeyboardModifiers modifiers)
{
    // QTest::mouseMove() takes no modifiers, hence the general call. A move presses no button of
    // its own.
    QTest::mouseEvent(QTest::MouseMove, window.windowHandle(), Qt::NoButton, modifiers, inWindow(point));
    settle();
}

void WindowFixture::mouseUp(QPointF point, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, modifiers, inWindow(point));
    settle();
}

void WindowFixture::pullGuideline(double y)
{
    const QWidget *ruler = CanvasInternals::horizontalRulerView(*canvas.scrollView());
    dragInWindow(ruler->mapTo(&window, ruler->rect().center()), inWindow({100, y}), {});
}

void WindowFixture::press(const QKeySequence &keys)
{
    QTest::keySequence(window.windowHandle(), keys);
    settle();
}

void WindowFixture::type(const QString &text)
{
    // Typing goes to the window's focus widget, so an earlier click or key has to have put the
    // focus in place.
    QTest::keyClicks(window.focusWidget(), text);
    settle();
}

void WindowFixture::choose(QPointF point, const QString &title)
{
    QTest::mouseClick(window.windowHandle(), Qt::RightButton, {}, inWindow(point));
    // Looked up as soon as the click returns, so the menu must open without an event loop of its
    // own. A failed assertion leaves only this function, and the calling test goes on.
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    const QList<QAction *> items = menu->actions();
    // The icon text lacks the mnemonic's ampersand and the dots, so "&Delete..." is found as
    // "Delete".
    const auto item = std::ranges::find(items, title, &QAction::iconText);
    ASSERT_NE(item, items.end());
    // By the keys, since a menu taller than the screen's room takes more columns than fit, and some items lie beyond
    // it.
    menu->setActiveAction(*item);
    QTest::keyClick(menu, Qt::Key_Return);
    settle();
    showAndActivate(window);
}

QPoint WindowFixture::inWindow(QPointF point) const
{
    return canvas.canvasView()->mapTo(&window, canvas.scrollView()->mapFromDocument(point).toPoint());
}

void WindowFixture::dragInWindow(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers)
{
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, modifiers, from);
    // Two moves, so that one can start the drag and the other carry it on: from (0, 0) to (100,
    // 40) it passes (50, 20). Events are handled before each, so the press has taken effect by the
    // first.
    for (const QPoint point : {(from + to) / 2, to}) {
        settle();
        QTest::mouseEvent(QTest::MouseMove, window.windowHandle(), Qt::NoButton, modifiers, point);
    }
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, modifiers, to);
    settle();
}

QImage WindowFixture::shownOf(const QWidget &widget)
{
    settle();
    // The cast relies on a backing store that paints into a QImage.
    const QImage &store = *static_cast<QImage *>(window.backingStore()->paintDevice());
    const double ratio = store.devicePixelRatio();
    const QRectF onDevice(QPointF(widget.mapTo(&window, QPoint())) * ratio, QSizeF(widget.size()) * ratio);
    // At a ratio of 1.5, a widget at 101 with a width of 51 spans 151.5 to 228 on the device,
    // which gives pixels 152 to 227. The 1 is taken off because QRect's bottom right corner is
    // inclusive.
    return store.copy(QRect(QPoint(int(std::ceil(onDevice.left())), int(std::ceil(onDevice.top()))),
                            QPoint(int(std::floor(onDevice.right())) - 1, int(std::floor(onDevice.bottom())) - 1)));
}

} // namespace qz::test
