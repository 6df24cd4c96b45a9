/*
 * Sends wheel, pinch, scroll bar, mouse and menu events to a live canvas and compares what the
 * canvas, its rulers and its settings then say with numbers worked out by hand. The fixture
 * supplies the canvas, and a host object that serves as data source and records what is reported
 * to it. Most tests change the zoom or the scroll position first, then read the visible area back
 * in document points. The ruler tests go down to pixels and so take the device scale into account.
 * Settings are kept in a temporary file, and a restart is played by a second controller that reads
 * a copy of it.
 */
#include <easel/canvas/CanvasInternals.h>
#include <easel/canvas/EaselRulerView.h>
#include <easel/tests/support/CanvasFixture.h>

#include <QApplication>
#include <QBackingStore>
#include <QMetaProperty>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace qz::test {
namespace {

class ViewportTest : public CanvasFixture
{
protected:
    // Sends the view a wheel event at the fixed pointer. Trackpads fill in `pixels` and plain
    // wheels just `angle`, so a test can choose which of the two the canvas has to go by.
    void wheel(QPoint pixels, QPoint angle, Qt::KeyboardModifiers modifiers = {})
    {
        QWheelEvent event(pointer, view()->mapToGlobal(pointer), pixels, angle, {}, modifiers, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(view(), &event);
    }

    // Takes the widget as an argument, where `wheel` uses the fixture's view, so that a test can
    // also send gestures to a controller of its own. For a zoom gesture `value` is the change, not
    // the new factor.
    static void gesture(QWidget *view, Qt::NativeGestureType type, double value = 0)
    {
        QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, pointer, pointer,
                                  view->mapToGlobal(pointer), value, {});
        QApplication::sendEvent(view, &event);
    }

    // Taken before and after a zoom, this tells whether the zoom kept the document's point under
    // the pointer in place.
    QPointF pointUnderPointer() const { return canvas.scrollView()->mapToDocument(pointer); }

    static constexpr QPointF pointer{300, 200};
};

// The order of the two members matters: the store's path comes from the folder, so the folder must
// be made first. They go in reverse, so the store writes its last changes while the folder still
// exists.
class SettingsTest : public ViewportTest
{
protected:
    QTemporaryDir folder;
    QSettings store{folder.filePath("canvas.ini"), QSettings::IniFormat};
};

class ContextMenuTest : public CanvasFixture
{
protected:
    /// What the menu that comes up was asked for with.
    QString rightClick(QPointF point)
    {
        QContextMenuEvent event(QContextMenuEvent::Mouse, inView(point), view()->mapToGlobal(inView(point)));
        QApplication::sendEvent(view(), &event);
        return takeMenu();
    }

    // The text of the menu's first action names the host's call that built it. An empty string
    // means that no menu is up. The text is read before closing, and closing leaves the menu
    // hidden, so the next call can't mistake this menu for a new one.
    QString takeMenu()
    {
        const QString call = host.menu.isVisible() ? host.menu.actions().first()->text() : QString();
        host.menu.close();
        return call;
    }
};

TEST_F(ViewportTest, VisibleAreaIsWhatShowsAndTheCanvasStaysPutWhenRulersGo)
{
    // At 50 the document is far larger than the window, so the visible area is the view's own
    // size: 1000 × 800 less 20 each way for the rulers, divided by 50.
    canvas.setMagnificationFactor(50);
    EXPECT_TRUE(isNear(canvas.visibleArea().size(), QSizeF(980, 780) / 50));
    const QRectF frame = canvas.documentFrameRelativeToScrollView();

    canvas.toggleRulers();
    EXPECT_FALSE(CanvasInternals::horizontalRulerView(*canvas.scrollView())->isVisible());
    EXPECT_TRUE(isNear(canvas.visibleArea().size(), QSizeF(1000, 800) / 50));
    // The view grows by 20 points at its left and top, yet the document must not shift on the
    // screen, so the scroll position has to make up for the rulers' room.
    EXPECT_TRUE(isNear(canvas.documentFrameRelativeToScrollView(), frame));
    EXPECT_EQ(QSettings().value("rulersVisible"), QVariant(false));

    canvas.toggleRulersAction();
    EXPECT_EQ(CanvasInternals::verticalRulerView(*canvas.scrollView())->geometry(), QRect(0, 20, 20, 780));
    EXPECT_TRUE(isNear(canvas.documentFrameRelativeToScrollView(), frame));
}

TEST_F(ViewportTest, FittingFollowsTheWindowAndKeepsTheInsetsClear)
{
    canvas.setDocumentEdgeInsets({200, 0, 0, 0});
    canvas.setUserZoomToFit(true);
    canvas.resize(660, 800);
    settle();
    // Of the width of 660, the inset takes 200, the ruler 20, and 40 more stay free, which leaves
    // 400 points. The document is 800 wide, hence 0.5.
    EXPECT_DOUBLE_EQ(canvas.magnificationFactor(), 0.5);
    EXPECT_EQ(inView({0, 0}).x(), 220);

    add({100, 100, 100, 50});
    canvas.setAutosizeBehavior(QZScrollViewAutoSize::all);
    canvas.reloadCanvas(true);
    // The fit now goes by the element: its 100 points in the same 400 give 4, and its left edge
    // lands where the document's was.
    EXPECT_DOUBLE_EQ(canvas.magnificationFactor(), 4);
    EXPECT_EQ(inView({100, 100}).x(), 220);
}

TEST_F(ViewportTest, ZoomIsLimitedByTheActualSizeButRememberedAsAsked)
{
    host.actualSize = 2;
    canvas.setDataSource(&host);
    canvas.setUserZoomToFit(true);
    canvas.setMagnificationFactor(500);
    // The limits move with the actual size: the lowest zoom is 0.002 here and 0.001 in the wheel
    // test, which leaves that size alone. The host is told the 500 asked for, not the 128 that
    // came of it.
    EXPECT_EQ(canvas.magnificationFactor(), 128);
    EXPECT_EQ(host.reportedZoom, 500);
    EXPECT_FALSE(canvas.userZoomToFit());
    canvas.setMagnificationFactor(0);
    EXPECT_EQ(canvas.magnificationFactor(), 0.002);
}

TEST_F(ViewportTest, AltWheelZoomsAboutThePointer)
{
    // An angle of 1200 adds 0.15, so 120 adds 0.015; the first case gives just that, so its pixel
    // delta adds nothing on top. The third turns sideways, as Qt may report a wheel while Alt is
    // held. The last would come to 1 - 1.05, below zero, and stops at the lowest zoom.
    const struct
    {
        QPoint pixels;
        QPoint angle;
        double expected;
    } cases[] = {
        {{0, 10}, {0, 120}, 1.015},
        {{}, {0, 1200}, 1.15},
        {{}, {-1200, 0}, 0.85},
        {{}, {0, -120 * 70}, 0.001},
    };
    for (const auto &[pixels, angle, expected] : cases) {
        canvas.setMagnificationFactor(1);
        const QPointF anchor = pointUnderPointer();
        wheel(pixels, angle, Qt::AltModifier);
        EXPECT_NEAR(canvas.magnificationFactor(), expected, 1e-9);
        EXPECT_NEAR(host.reportedZoom.value(), expected, 1e-9);
        // This holds for the last case too, so the anchor must be kept with the limited factor,
        // not with the one asked for.
        EXPECT_TRUE(isNear(pointUnderPointer(), anchor));
    }
}

TEST_F(ViewportTest, AltWheelOverAScrollerZoomsAboutThePointerToo)
{
    canvas.setMagnificationFactor(4);
    // The canvas is 1000 points wide, so x = 995 falls on the scroll bar at its right edge. The
    // event goes to the bar itself, whose own coordinates differ from the view's; that is why the
    // anchor is compared by its global position.
    auto *scroller = qobject_cast<QScrollBar *>(canvas.childAt(995, 200));
    ASSERT_TRUE(scroller);
    const QPointF global = canvas.mapToGlobal(QPointF(995, 200));
    const QPointF anchor = canvas.scrollView()->mapGlobalToDocument(global);
    QWheelEvent event(scroller->mapFromGlobal(global), global, {}, {0, 1200}, {}, Qt::AltModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(scroller, &event);
    // The wheel's step multiplies the zoom: 4 × 1.15 is 4.6, where adding would give 4.15.
    EXPECT_DOUBLE_EQ(canvas.magnificationFactor(), 4.6);
    EXPECT_TRUE(isNear(canvas.scrollView()->mapGlobalToDocument(global), anchor));
}

TEST_F(ViewportTest, PinchDropsTheShadowAndIsRememberedAtItsEnd)
{
    canvas.setUserZoomToFit(true);
    const double fitted = canvas.magnificationFactor();
    const QPointF anchor = pointUnderPointer();
    gesture(view(), Qt::BeginNativeGesture);
    // The value is relative, so 0.5 means 1.5 times the fitted zoom. Until the gesture ends,
    // fitting still counts as the user's choice, although the canvas already shows another zoom.
    gesture(view(), Qt::ZoomNativeGesture, 0.5);
    EXPECT_FALSE(view()->isDrawingShadow());
    EXPECT_TRUE(canvas.userZoomToFit());

    gesture(view(), Qt::EndNativeGesture);
    EXPECT_TRUE(view()->isDrawingShadow());
    EXPECT_FALSE(canvas.userZoomToFit());
    EXPECT_DOUBLE_EQ(canvas.lastUserZoomMagnificationFactor(), fitted * 1.5);
    EXPECT_TRUE(isNear(pointUnderPointer(), anchor));
}

TEST_F(ViewportTest, SmartZoomGoesThereAndBackUnlessASubclassTakesIt)
{
    const QRectF before = canvas.visibleArea();
    gesture(view(), Qt::SmartZoomNativeGesture);
    EXPECT_EQ(canvas.magnificationFactor(), 2);
    gesture(view(), Qt::SmartZoomNativeGesture);
    // Compared exactly: the way back restores the area remembered from before, so rounding must
    // not creep in.
    EXPECT_EQ(canvas.visibleArea(), before);

    // Returning true from the override claims the gesture, and the controller then has to leave
    // its zoom at 1.
    struct Taker : EaselViewController
    {
        bool handleSmartMagnify(QNativeGestureEvent *) override { return true; }
    } taker;
    gesture(taker.canvasView(), Qt::SmartZoomNativeGesture);
    EXPECT_EQ(taker.magnificationFactor(), 1);
}

TEST_F(ViewportTest, OnlyTheUsersScrollingIsRemembered)
{
    canvas.setMagnificationFactor(4);
    // Scrolling by code moves the view but must leave the user's remembered location at its
    // initial origin.
    canvas.scrollView()->scrollToPoint({100, 100});
    EXPECT_EQ(canvas.lastUserScrollLocation(), QPointF());

    // Pixels are turned into document points by the zoom: 40 / 4 and 80 / 4 move the view from
    // 100, 100 to 110, 120. The angle sent along has no part in it.
    wheel({-40, -80}, {0, -120});
    EXPECT_EQ(canvas.lastUserScrollLocation(), QPointF(110, 120));

    auto *scroller = qobject_cast<QScrollBar *>(canvas.childAt(995, 200));
    ASSERT_TRUE(scroller);
    // A press near the bar's lower end already scrolls, but the location is remembered at the
    // release, so the value checked in between is still that of the wheel.
    QTest::mousePress(scroller, Qt::LeftButton, {}, {5, scroller->height() - 1});
    EXPECT_EQ(canvas.lastUserScrollLocation(), QPointF(110, 120));
    QTest::mouseRelease(scroller, Qt::LeftButton);
    EXPECT_EQ(canvas.lastUserScrollLocation(), canvas.visibleArea().topLeft());
    EXPECT_GT(canvas.visibleArea().bottom(), 600);
    EXPECT_EQ(canvas.visibleArea().left(), 110);
}

TEST_F(ViewportTest, ElementOffTheCanvasComesWithinReachWithoutMovingTheView)
{
    const QRectF before = canvas.visibleArea();
    // The point lies 30 to the left of the view and within its height. Nothing is out there yet,
    // so there is nowhere to scroll to and the answer is false.
    EXPECT_FALSE(canvas.scrollView()->autoscroll({-30, 100}));

    canvas.elementNeedsDisplay(add({-2000, 0, 100, 100}));
    EXPECT_EQ(canvas.visibleArea(), before);
    EXPECT_TRUE(canvas.scrollView()->autoscroll({-30, 100}));
    EXPECT_EQ(canvas.visibleArea(), before.translated(-30, 0));
    canvas.scrollView()->scrollBy({-1e6, 0});
    // However far the scroll asks to go, it stops 20 points beyond the element's left edge at
    // -2000.
    EXPECT_EQ(canvas.visibleArea().left(), -2020);
}

TEST_F(ViewportTest, RulersFollowTheHostsUnit)
{
    host.label = " mm";
    host.ratio = 2.5;
    canvas.updateUnitScaling(EaselRulerInfo{"Millimetres", {2, 5}, {0.5}});
    const auto labels = [&] {
        QStringList texts;
        // The range deliberately starts and ends off the labelled steps, to show where the marks
        // begin and stop.
        for (const RulerMark &mark :
             rulerMarks(CanvasInternals::verticalRulerView(*canvas.scrollView())->unit(), 1, -10, 110)) {
            if (mark.depth == 0)
                texts.append(QString("%1@%2").arg(mark.label).arg(mark.position));
        }
        return texts;
    };
    // With 2.5 points to a unit, a step of 20 units is 50 points. The marks begin with the
    // labelled one before the range, at -50 for a start of -10, and end with the last one inside
    // it, at 100.
    EXPECT_EQ(labels(), (QStringList{"-20@-50", "0@0", "20@50", "40@100"}));
    EXPECT_EQ(canvas.rulerTitle() + canvas.rulerAbbreviation(), "Millimetres mm");

    host.label = "";
    host.ratio = 1;
    // Without an argument the ruler goes back to pixels. The host's empty label then yields the
    // abbreviation "px".
    canvas.updateUnitScaling();
    EXPECT_EQ(labels(), (QStringList{"-100@-100", "0@0", "100@100"}));
    EXPECT_EQ(canvas.rulerTitle() + canvas.rulerAbbreviation(), "Pixelspx");
}

TEST_F(ViewportTest, ALabelThatTheCornerWouldCutIsLeftOut)
{
    constexpr double magnification = 4;
    canvas.setMagnificationFactor(magnification);
    EaselScrollView &scrollView = *canvas.scrollView();
    const QPointF middle = scrollView.scrollOrigin();

    for (EaselRulerView *ruler :
         {CanvasInternals::horizontalRulerView(scrollView), CanvasInternals::verticalRulerView(scrollView)}) {
        const bool isHorizontal = ruler->orientation() == Qt::Horizontal;
        const auto isLabelled = [](const RulerMark &mark) { return !mark.label.isEmpty(); };
        const QList<RulerMark> marks = rulerMarks(ruler->unit(), magnification, 0, 1000);
        const double labelled = std::find_if(marks.begin(), marks.end(), isLabelled)->position;
        const QColor background = ruler->palette().window().color();

        // The label starts 3 points after its mark.
        for (const auto &[markAt, shows] : {std::pair(1, true), {-3, true}, {-4, false}, {-10, false}}) {
            // Scrolls so that the mark stands `markAt` view points from the ruler's start. At -3
            // the label begins exactly at the edge and shows; at -4 it would lose its first point,
            // so it is left out whole.
            const double origin = labelled - markAt / magnification;
            scrollView.scrollToPoint(isHorizontal ? QPointF(origin, middle.y()) : QPointF(middle.x(), origin));
            // Its pixels, read at any device scale over the same points.
            const QImage picture = ruler->grab().toImage();
            const double ratio = picture.devicePixelRatio();
            bool showsLabel = false;
            // Just the outer half of the ruler's thickness is read. Ticks have to stay out of it
            // within these first 10 points, or they would count as a label where none is expected.
            for (int along = 0; along < qRound(10 * ratio); ++along) {
                for (int across = 0; across < qRound(EaselRulerView::ruleThickness / 2 * ratio); ++across)
                    showsLabel |=
                        picture.pixelColor(isHorizontal ? QPoint(along, across) : QPoint(across, along)) != background;
            }
            EXPECT_EQ(showsLabel, shows) << markAt << (isHorizontal ? " across" : " down");
        }
    }
}

TEST_F(ViewportTest, APartOfARulerRepaintedAloneEqualsThatPartOfAWholeRepaint)
{
    canvas.setMagnificationFactor(4);
    EaselScrollView &scrollView = *canvas.scrollView();
    for (EaselRulerView *ruler :
         {CanvasInternals::horizontalRulerView(scrollView), CanvasInternals::verticalRulerView(scrollView)}) {
        const bool isHorizontal = ruler->orientation() == Qt::Horizontal;
        const auto oriented = [&](const QRect &rect) {
            return isHorizontal ? rect : QRect(rect.topLeft().transposed(), rect.size().transposed());
        };
        const double start = isHorizontal ? scrollView.mapToDocument({}).x() : scrollView.mapToDocument({}).y();
        const QList<RulerMark> marks = rulerMarks(ruler->unit(), 4, start, start + 1000);
        // The 10 document points are 40 view points at this zoom. They keep the mark well inside
        // the ruler and `at` positive, which the whole-number rounding below relies on.
        const auto labelled = std::find_if(marks.begin(), marks.end(), [&](const RulerMark &mark) {
            return !mark.label.isEmpty() && mark.position > start + 10;
        });
        ASSERT_NE(labelled, marks.end());
        const int at = int(std::floor(isHorizontal ? scrollView.mapFromDocument({labelled->position, 0}).x()
                                                   : scrollView.mapFromDocument({0, labelled->position}).y()));
        // On multiples of 4 points, which lie on whole pixels at 1.25, 1.5, 2 and 3 pixels to a point: from just past
        // the mark into its label, and strips beside it as thin as a drag's echo lines, more than Qt copies in one go.
        const int from = (at + 5) / 4 * 4;
        QRegion parts = oriented(QRect(from, 0, 12, EaselRulerView::ruleThickness));
        for (int strip = 0; strip < 8; ++strip)
            parts += oriented(QRect(from + 20 + 8 * strip, 0, 4, EaselRulerView::ruleThickness));

        // At 1 pixel to a point and at the ruler's own scale, where its marks lie on the device pixel for pixel, in
        // place and moved by a few points.
        for (const double scale : {1.0, ruler->devicePixelRatioF()}) {
            const auto paint = [&](const QRegion &region, QPoint shift) {
                // The 8 spare points each way make room for the largest shift, 4 across and 8
                // down.
                QImage image((ruler->size() + QSize(8, 8)) * scale, QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(scale);
                // A colour that stays wherever the ruler paints nothing, so a part that was
                // skipped differs from the whole picture.
                image.fill(Qt::magenta);
                // The region's corner goes to the offset given.
                ruler->render(&image, region.boundingRect().topLeft() + shift, region);
                return image;
            };
            const auto expectSame = [&](const QImage &repainted, QPoint shift, const QImage &whole) {
                const auto pixelsOf = [&](const QImage &image, const QRect &part) {
                    return image.copy(
                        QRect(QPoint(qRound(part.x() * scale), qRound(part.y() * scale)), part.size() * scale));
                };
                for (const QRect &part : parts)
                    EXPECT_EQ(pixelsOf(repainted, part.translated(shift)), pixelsOf(whole, part))
                        << (isHorizontal ? "across" : "down") << " at " << scale << ", moved by " << shift.x();
            };
            const QImage whole = paint(ruler->rect(), {});
            // Set twice on purpose. At a zoom of 4 the selection starts 6 and then 9 view points
            // past the mark, both within the first part. The repaint must therefore show the
            // second line and no trace of the first.
            ruler->setEchoSelection(std::pair(labelled->position + 6 / 4.0, labelled->position + 20));
            ruler->setEchoSelection(std::pair(labelled->position + 9 / 4.0, labelled->position + 20));
            const QImage echoed = paint(ruler->rect(), {});
            // Guards the comparisons that follow: if the echo changed no pixel, they would pass
            // without testing it.
            EXPECT_NE(echoed, whole);
            for (const QPoint shift : {QPoint(), QPoint(4, 8)}) {
                expectSame(paint(parts, shift), shift, echoed);
                expectSame(paint(ruler->rect(), shift), shift, echoed);
            }
            // With the echo gone, the parts must again equal the picture taken before it was set,
            // so no echo may be left behind in anything the ruler keeps.
            ruler->setEchoSelection(std::nullopt);
            expectSame(paint(parts, {}), {}, whole);
        }
    }
}

// The window's pixels are copied straight from the ruler's picture of its marks; a grab draws that picture.
TEST_F(ViewportTest, ARulerShowsInTheWindowWhatItsGrabShows)
{
    canvas.setMagnificationFactor(1.37);
    settle();
    EaselScrollView &scrollView = *canvas.scrollView();
    for (EaselRulerView *ruler :
         {CanvasInternals::horizontalRulerView(scrollView), CanvasInternals::verticalRulerView(scrollView)}) {
        // The second selection is near the first, so the second round changes an echo already on
        // the screen instead of drawing one on a bare ruler. The uneven zoom and the fractions put
        // the edges between pixels.
        for (const std::optional<std::pair<double, double>> &echo :
             {std::optional(std::pair(120.3, 310.8)), std::optional(std::pair(121.9, 330.1))}) {
            ruler->setEchoSelection(echo);
            ruler->setEchoCursor(echo->first + 40);
            settle();
            // The cast holds for a raster window, whose backing store paints on a QImage. The
            // events must have been settled before, or the store would still hold the former echo.
            const QImage &store = *static_cast<QImage *>(canvas.backingStore()->paintDevice());
            const double scale = store.devicePixelRatio();
            // Clear of the toolbar and the scrollers, which lie over the rulers' far ends.
            const QRect shown(QPoint(), ruler->size().boundedTo(QSize(400, 400)));
            // Images in different formats don't compare equal, so the grab is converted to the
            // store's.
            const QImage grabbed = ruler->grab(shown).toImage().convertToFormat(store.format());
            const QPoint corner = ruler->mapTo(&canvas, QPoint()) * scale;
            EXPECT_EQ(store.copy(QRect(corner, grabbed.size())), grabbed) << ruler->orientation();
        }
    }
}

TEST_F(ViewportTest, ALabelThatTheBarBelowWouldCutIsLeftOut)
{
    canvas.setMagnificationFactor(4);
    EaselScrollView &scrollView = *canvas.scrollView();
    EaselRulerView &ruler = *CanvasInternals::verticalRulerView(scrollView);
    const int bar = scrollView.scrollerInsets().bottom();
    ASSERT_GT(bar, 0);
    const QPointF middle = scrollView.scrollOrigin();
    const QColor background = ruler.palette().window().color();

    // Over a few label steps of scrolling, whether label ink shows under the bar, and in the stretch just above it.
    // Marks reach no nearer the ruler's edge than 6 points; labels do.
    bool underTheBar = false;
    // Without this one the test would prove nothing: a ruler that drew no labels at all would also
    // keep the bar's stretch clear.
    bool justAbove = false;
    // At a zoom of 4 the hundred steps move the ruler by 400 view points, 4 at a time, so labels
    // meet the bar's edge at many different heights.
    for (int step = 0; step < 100; ++step) {
        scrollView.scrollToPoint({middle.x(), middle.y() + step});
        // Its pixels, read at any device scale over the same points.
        const QImage picture = ruler.grab().toImage();
        const double ratio = picture.devicePixelRatio();
        const int barTop = picture.height() - qRound(bar * ratio);
        for (int down = barTop - qRound(30 * ratio); down < picture.height(); ++down) {
            for (int across = 0; across < qRound(6 * ratio); ++across) {
                if (picture.pixelColor(across, down) != background)
                    (down >= barTop ? underTheBar : justAbove) = true;
            }
        }
    }
    EXPECT_FALSE(underTheBar);
    EXPECT_TRUE(justAbove);
}

TEST(RulerScaleTest, UnusableUnitMeasuresByTheDefaults)
{
    const qsizetype expected = rulerMarks(CanvasInternals::defaultRulerUnit(), 1, 0, 1000).size();
    // A bad factor is tried as the unit's size and then as one entry in lists that are otherwise
    // usable. Either way the number of marks has to match that of the default unit.
    for (const double factor : {0.0, -1.0, qQNaN(), qInf()}) {
        EXPECT_EQ(rulerMarks({{}, {}, factor, {}, {}}, 1, 0, 1000).size(), expected);
        EXPECT_EQ(rulerMarks({{}, {}, 1, {1, factor}, {1, factor}}, 1, 0, 1000).size(), expected);
    }
    // These factors are finite and positive, so they are not replaced by the default. The number
    // of marks must still stay bounded, since the range covers just 2000 view points at this zoom.
    for (const double factor : {1e-300, 1e300})
        EXPECT_LT(rulerMarks({{}, {}, factor, {10}, {0.2}}, 0.001, -1e6, 1e6).size(), 1000);
}

TEST_F(SettingsTest, EmptyStoreGetsTheDefaultsAndTheCanvasAppearsFitted)
{
    EaselViewController fresh;
    fresh.setStandardUserDefaults(&store);
    fresh.setDataSource(&host);
    fresh.resize(1660, 1400);
    fresh.show();

    EXPECT_EQ(store.allKeys().size(), 16);
    // Keys are matched letter for letter, so this spelling is part of the stored format: another
    // one would not find the values already saved.
    EXPECT_EQ(store.value("CanvasMinorGridDivsions").toInt(), 4);
    EXPECT_EQ(fresh.fixedGuidelineColor(), QColor(Qt::yellow));
    EXPECT_FALSE(fresh.isGridShowing());
    EXPECT_EQ(fresh.majorGridSpacing(), 50);
    // Fitting takes 60 points off the width, as in the window of 660 above: 1600 / 800 is 2.
    EXPECT_DOUBLE_EQ(fresh.magnificationFactor(), 2);
}

TEST_F(SettingsTest, OptionsZoomAndScrollReturnAfterARestart)
{
    canvas.setStandardUserDefaults(&store);
    canvas.setIsGridShowing(true);
    canvas.setGridColor(QColor(10, 20, 30, 40));
    canvas.setMajorGridSpacing(2.5);
    canvas.setMinorGridDivisions(7);
    canvas.setFixedGuidelineColor(Qt::red);
    canvas.setDynamicGuidelineColor(Qt::blue);
    canvas.setAnyGuideEnabled(false);
    canvas.setShowRelativeSizing(true);
    canvas.setRulersAreVisible(false);
    canvas.setMagnificationFactor(3.1);
    wheel({-31, -62}, {0, -120});
    store.sync();

    // From a copy, since QSettings would answer for the same file from memory.
    ASSERT_TRUE(QFile::copy(store.fileName(), folder.filePath("copy.ini")));
    QSettings reread(folder.filePath("copy.ini"), QSettings::IniFormat);
    EaselViewController restarted;
    restarted.setDataSource(&host);
    // The store is set after the data source here and before it in the test above, so either order
    // has to work as long as both come before the canvas is shown.
    restarted.setStandardUserDefaults(&reread);
    restarted.resize(canvas.size());
    restarted.show();

    // Starting at the offset skips the properties inherited from the widget classes. An option
    // declared as a property later is compared here without a change to the test.
    const QMetaObject &options = EaselViewController::staticMetaObject;
    for (int i = options.propertyOffset(); i < options.propertyCount(); ++i) {
        const QMetaProperty option = options.property(i);
        if (option.name() != QByteArray("magnificationFactor")) {
            EXPECT_EQ(option.read(&restarted), option.read(&canvas)) << option.name();
        }
    }
    // The zoom is stored in single precision, so 3.1 comes back as about 3.0999999. That is why
    // the loop leaves it out and the visible area is compared with a tolerance.
    EXPECT_EQ(restarted.magnificationFactor(), double(3.1f));
    EXPECT_FALSE(restarted.scrollView()->rulersVisible());
    EXPECT_TRUE(isNear(restarted.visibleArea(), canvas.visibleArea(), 1e-3));
}

TEST_F(SettingsTest, GarbageReadsAsNothingAndLeavesAUsableCanvas)
{
    canvas.setStandardUserDefaults(&store);
    // "nan" and "-inf" matter most: Qt converts them to numbers without reporting an error, so
    // checking that a conversion succeeded would not keep them out.
    for (const char *garbage : {"rubbish", "nan", "-inf", ""}) {
        for (const QString &key : store.allKeys())
            store.setValue(key, garbage);
        canvas.setStandardUserDefaults(&store);
        // Hiding and showing makes the canvas appear anew, with the bad zoom and scroll location
        // in the store.
        canvas.hide();
        canvas.show();
        EXPECT_FALSE(canvas.anyGuideEnabled() || canvas.userZoomToFit());
        EXPECT_EQ(canvas.majorGridSpacing(), 0);
        EXPECT_EQ(canvas.fixedGuidelineColor(), QColor(Qt::yellow));
        // The default colour is used without being written back, so what the store held stays as
        // it was.
        EXPECT_EQ(store.value("CanvasTemplateGuideColor"), garbage);
        EXPECT_TRUE(canvas.visibleArea().contains(QRectF(0, 0, 800, 600)));
        EXPECT_EQ(canvas.magnificationFactor(), 1);
    }

    // Fitting is switched off so that the enormous zoom and scroll location are not simply passed
    // over. The document's last corner must still be in view and painted.
    for (const QString &key : store.allKeys())
        store.setValue(key, key == "CanvasZoomToFit" ? 0 : 1e30);
    canvas.setStandardUserDefaults(&store);
    canvas.hide();
    canvas.show();
    EXPECT_TRUE(canvas.visibleArea().contains(QPointF(799, 599)));
    EXPECT_EQ(colorAt({799, 599}), QColor(Qt::white));
}

TEST_F(SettingsTest, EachGuideSwitchIsHeardThroughTheCombinedOne)
{
    const QSignalSpy changes(&canvas, &EaselViewController::anyGuideEnabledChanged);
    canvas.setAnyGuideEnabled(false);
    // One call switches five guides, and each switch reports through the combined signal.
    EXPECT_EQ(changes.size(), 5);
    EXPECT_FALSE(canvas.anyGuideEnabled());
    canvas.setShowObjectEdgeGuides(true);
    EXPECT_TRUE(canvas.anyGuideEnabled());
}

TEST_F(ContextMenuTest, ElementIsSelectedFirstAndReportedInCanvasPoints)
{
    add({0, 0, 100, 100});
    const auto element = add({380, 280, 40, 40});
    select({-1, 0});
    canvas.setMagnificationFactor(2);
    settle();
    EXPECT_EQ(rightClick({400, 300}), "contextMenuForElement");
    EXPECT_EQ(host.selection, QList{1});
    EXPECT_EQ(host.reportedElement, element);
    // The event carries whole view points, and at a zoom of 2 one of them is half a canvas point,
    // hence the tolerance.
    EXPECT_TRUE(isNear(host.reportedPoint.value(), {400, 300}, 0.5));
    EXPECT_TRUE(isScreenUpToDate());

    // The element clicked is already among those selected, so the selection stays whole instead of
    // shrinking to that one.
    host.selection = {0, 1};
    rightClick({400, 300});
    EXPECT_EQ(host.selection, (QList{0, 1}));
}

TEST_F(ContextMenuTest, PenToolAndControlPointsComeBeforeElements)
{
    add({100, 100, 100, 100})->addPoint({150, 150}, EaselControlPointType::shapeHandle);
    select({0});
    EXPECT_EQ(rightClick({400, 400}), "contextMenu");
    // The point lies in both the element and its control point, and the control point wins. In pen
    // mode the same click goes to the pen's menu before either is considered.
    EXPECT_EQ(rightClick({150, 150}), "contextMenuForControlPoint");
    canvas.setEditingMode(EaselEditingMode::Pen);
    EXPECT_EQ(rightClick({150, 150}), "penToolContextMenu");
}

TEST_F(ContextMenuTest, MetaAloneTurnsAClickIntoTheMenu)
{
    // With Shift held as well, the click must stay an ordinary one, so no menu comes up and the
    // text is empty.
    QTest::mouseClick(view(), Qt::LeftButton, Qt::MetaModifier | Qt::ShiftModifier, inView({10, 10}));
    EXPECT_EQ(takeMenu(), "");
    QTest::mouseClick(view(), Qt::LeftButton, Qt::MetaModifier, inView({10, 10}));
    EXPECT_EQ(takeMenu(), "contextMenu");
}

} // namespace
} // namespace qz::test
