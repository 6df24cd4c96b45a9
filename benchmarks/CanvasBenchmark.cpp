// The canvas on a thousand shapes, against QGraphicsView on the same ones.

#include <benchmarks/Comparison.h>
#include <easel/canvas/EaselDocumentView.h>
#include <easel/canvas/EaselScrollView.h>
#include <figura/effects/QZGraphicStroke.h>
#include <figura/fill/QZGraphicFill.h>
#include <figura/fill/QZGraphicFillDataColor.h>
#include <figura/path/BezierGeometry.h>
#include <figura/path/QZBezierPoint.h>
#include <figura/path/QZGraphicPath.h>
#include <showcase/CanvasHost.h>

#include <QApplication>
#include <QFont>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsPathItem>
#include <QRandomGenerator>
#include <QTest>

#include <functional>
#include <ranges>

namespace qz {
namespace {

constexpr QSize viewSize(1920, 1080);
constexpr double strokeWidth = 3;
constexpr double shadowRadius = 16;

enum class Shadows { off, on };

showcase::SlideElementPtr makeElement(int number, const QRectF &frame, Shadows shadows)
{
    const auto element =
        QZSlideElement::create(number % 2 ? QZShapeType::roundedRectangle : QZShapeType::ellipse, frame);
    element->fill()->colorData()->setColor(QColor::fromHsv(number * 37 % 360, 160, 230));
    element->stroke()->setEnabled(true);
    element->stroke()->setWidth(strokeWidth);
    element->stroke()->setColor(Qt::white);
    element->shadow()->setEnabled(shadows == Shadows::on);
    element->shadow()->setRadius(shadowRadius);
    return element;
}

/// The first lies in the middle, so that dragging it never scrolls the view.
showcase::SlideElements scattered(Shadows shadows = Shadows::off, qsizetype count = 1000)
{
    QRandomGenerator random(1);
    showcase::SlideElements elements{makeElement(0, {925, 505, 70, 70}, shadows)};
    while (elements.size() < count) {
        const double width = 20 + random.bounded(100.0);
        const double height = 20 + random.bounded(100.0);
        const double x = random.bounded(viewSize.width() - width);
        const double y = random.bounded(viewSize.height() - height);
        elements.append(makeElement(int(elements.size()), {x, y, width, height}, shadows));
    }
    return elements;
}

/// A thousand shapes on whole points in rows and columns of equal gaps, where thousands of gaps tie. The first, in the
/// middle, is dragged.
showcase::SlideElements grid()
{
    constexpr int columns = 40, rows = 25;
    const auto cell = [](int number, int column, int row) {
        return makeElement(number, QRectF(8 + 48 * column, 10 + 43 * row, 32, 24), Shadows::off);
    };
    showcase::SlideElements elements{cell(0, columns / 2, rows / 2)};
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (column != columns / 2 || row != rows / 2)
                elements.append(cell(int(elements.size()), column, row));
        }
    }
    return elements;
}

/// The thousand, and at the back a star whose stroke reaches far beyond the slide, as a pasted element may.
showcase::SlideElements withOversizedStroke()
{
    showcase::SlideElements elements = scattered();
    const showcase::SlideElementPtr star = makeElement(1, {800, 400, 300, 300}, Shadows::off);
    star->path()->setShapeType(QZShapeType::star);
    star->stroke()->setWidth(1e5);
    elements.append(star);
    return elements;
}

/// Fifty evenly spaced elements, and in front of them one more to drag along the row.
showcase::SlideElements row()
{
    showcase::SlideElements elements{makeElement(0, {948, 528, 24, 24}, Shadows::off)};
    for (int i = 0; i < 50; ++i)
        elements.append(makeElement(i, {17.0 + 38 * i, 528, 24, 24}, Shadows::off));
    return elements;
}

/// An element of the outline that `points` (in points) trace, on its frame.
showcase::SlideElementPtr outlineElement(const QList<QZBezierPointPtr> &points, bool isClosed)
{
    QRectF frame;
    for (const QZBezierPointPtr &point : points)
        frame |= QRectF(point->point(), QSizeF(1e-3, 1e-3)) | QRectF(point->q0(), QSizeF(1e-3, 1e-3))
                 | QRectF(point->q1(), QSizeF(1e-3, 1e-3));
    const auto toUnit = [&](QPointF point) {
        return QPointF((point.x() - frame.x()) / frame.width(), (point.y() - frame.y()) / frame.height());
    };
    QList<QZBezierPointPtr> unit;
    for (const QZBezierPointPtr &point : points) {
        const bool isCorner = point->q0() == point->point() && point->q1() == point->point();
        unit.append(isCorner ? std::make_shared<QZBezierPoint>(toUnit(point->point()))
                             : std::make_shared<QZBezierPoint>(toUnit(point->point()), toUnit(point->q0()),
                                                               toUnit(point->q1())));
    }
    const auto element = QZSlideElement::create(QZShapeType::custom, frame);
    element->path()->setAll(unit);
    element->path()->setIsClosed(isClosed);
    element->fill()->setType(QZGraphicFillType::none);
    return element;
}

/// Each contour of the letters of `text`, as the points of an outline.
QList<QList<QZBezierPointPtr>> letterContours(const QString &text)
{
    QFont font("DejaVu Sans");
    font.setPixelSize(120);
    QPainterPath letters;
    letters.addText(0, 0, font, text);
    QList<QList<QZBezierPointPtr>> contours;
    QList<BezierGeometry> corners;
    const auto endContour = [&] {
        if (corners.size() > 1 && corners.first().point == corners.last().point) {
            corners.first().q0 = corners.last().q0;
            corners.removeLast();
        }
        if (corners.size() > 2) {
            QList<QZBezierPointPtr> contour;
            for (const BezierGeometry &corner : corners)
                contour.append(std::make_shared<QZBezierPoint>(corner.point, corner.q0, corner.q1));
            contours.append(contour);
        }
        corners.clear();
    };
    for (int i = 0; i < letters.elementCount(); ++i) {
        const QPainterPath::Element element = letters.elementAt(i);
        if (element.isMoveTo())
            endContour();
        if (element.isCurveTo()) {
            corners.last().q1 = element;
            const QPointF end = letters.elementAt(i + 2);
            corners.append({end, letters.elementAt(i + 1), end});
            i += 2;
        } else {
            corners.append({element, element, element});
        }
    }
    endContour();
    return contours;
}

/// A thousand outlines of the kinds whose strokes cost most: stars of 20 points, letters of outlined text and pen
/// curves, with strokes from 0.5 to 4 points, a third of them translucent. Only the stars are filled.
showcase::SlideElements strokedOutlines()
{
    QRandomGenerator random(4);
    const QList<QList<QZBezierPointPtr>> letters = letterContours("Outlined letters, stroked");
    const auto somewhere = [&](double reach) {
        return QPointF(random.bounded(viewSize.width() - reach), random.bounded(viewSize.height() - reach));
    };
    showcase::SlideElements elements;
    while (elements.size() < 1000) {
        const int kind = int(elements.size() % 3);
        QList<QZBezierPointPtr> points;
        if (kind == 0) {
            const double radius = 20 + random.bounded(100.0);
            const QPointF centre = somewhere(2 * radius) + QPointF(radius, radius);
            for (int i = 0; i < 40; ++i) {
                const double angle = M_PI * i / 20;
                const QPointF corner = centre + radius * (i % 2 ? 0.2 : 1) * QPointF(std::sin(angle), -std::cos(angle));
                points.append(std::make_shared<QZBezierPoint>(corner));
            }
        } else if (kind == 1) {
            const QPointF at = somewhere(120) + QPointF(0, 110);
            for (const QZBezierPointPtr &corner : letters[elements.size() % letters.size()])
                points.append(
                    std::make_shared<QZBezierPoint>(corner->point() + at, corner->q0() + at, corner->q1() + at));
        } else {
            const QPointF start = somewhere(400);
            for (int i = 0; i < 6; ++i) {
                const QPointF point = start + QPointF(70 * i, random.bounded(400.0));
                const QPointF handle(25, random.bounded(160.0) - 80);
                points.append(std::make_shared<QZBezierPoint>(point, point - handle, point + handle));
            }
        }
        const showcase::SlideElementPtr element = outlineElement(points, kind != 2);
        if (kind == 0) {
            element->fill()->setType(QZGraphicFillType::color);
            element->fill()->colorData()->setColor(QColor::fromHsv(int(elements.size()) * 37 % 360, 160, 230));
        }
        constexpr double widths[] = {0.5, 1, 1.5, 2, 3, 4};
        element->stroke()->setEnabled(true);
        element->stroke()->setWidth(widths[random.bounded(6)]);
        element->stroke()->setColor(
            QColor::fromHsv(int(elements.size()) * 53 % 360, 200, 250, elements.size() / 3 % 3 == 1 ? 140 : 255));
        elements.append(element);
    }
    return elements;
}

/// The showcase's host and a canvas whose viewport shows exactly the slide, with every kind of guide on.
struct Ours
{
    explicit Ours(const showcase::SlideElements &elements)
    {
        slide.reset({.elements = elements});
        host.createRulerGuideline(QZRulerGuidelineOrientation::vertical, 300);
        host.createRulerGuideline(QZRulerGuidelineOrientation::horizontal, 300);
        host.setSafeAreaVisible(true);
        canvas.setAnyGuideEnabled(true);
        canvas.show();
        canvas.resize(canvas.size() + viewSize - view->size());
        QApplication::processEvents();
        canvas.setMagnificationFactor(1);
        canvas.scrollView()->pinDocumentPoint({}, {});
        QApplication::processEvents();
    }

    showcase::Slide slide;
    EaselViewController canvas;
    showcase::CanvasHost host{slide, canvas};
    QWidget *view = canvas.canvasView();
};

struct Peer
{
    explicit Peer(const showcase::SlideElements &elements)
        : scene(QRect({}, viewSize))
        , view(&scene)
    {
        for (const showcase::SlideElementPtr &element : elements | std::views::reverse) {
            QPen pen(element->stroke()->color(), element->stroke()->width(), Qt::SolidLine, Qt::FlatCap,
                     Qt::SvgMiterJoin);
            pen.setMiterLimit(10);
            const QZGraphicFill &fill = *element->fill();
            const QBrush brush = fill.type() == QZGraphicFillType::none ? QBrush() : fill.colorData()->color();
            QGraphicsItem *item = scene.addPath(*element->pathFor(element->bounds()), pen, brush);
            if (const QZGraphicShadow &shadow = *element->shadow(); shadow.enabled()) {
                auto *effect = new QGraphicsDropShadowEffect;
                effect->setBlurRadius(shadowRadius);
                effect->setOffset(shadow.offsetSize().width(), -shadow.offsetSize().height());
                effect->setColor(QColor(0, 0, 0, 128));
                item->setGraphicsEffect(effect);
            }
        }
        scene.setBackgroundBrush(Qt::black);
        view.setRenderHint(QPainter::Antialiasing);
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.resize(viewSize);
        view.show();
        QApplication::processEvents();
    }

    QGraphicsScene scene;
    QGraphicsView view;
};

void repaint(benchmark::State &state, QWidget &view)
{
    if (view.size() != viewSize || !view.window()->windowHandle()->isExposed())
        state.SkipWithError("The view does not show the whole slide.");
    for (auto _ : state)
        view.repaint();
}

template<Shadows shadows>
void repaintOurs(benchmark::State &state)
{
    const Ours ours(scattered(shadows));
    repaint(state, *ours.view);
}

template<Shadows shadows>
void repaintPeer(benchmark::State &state)
{
    const Peer peer(scattered(shadows));
    repaint(state, *peer.view.viewport());
}

void repaintPeerOf(benchmark::State &state, const showcase::SlideElements &elements)
{
    const Peer peer(elements);
    repaint(state, *peer.view.viewport());
}

/// Every shape drawn anew on an image of `scale` device pixels to a point, as on a screen of that scale.
template<int scale>
void repaintStrokes(benchmark::State &state, QWidget &view, const std::function<void()> &beforeEach = {})
{
    if (view.size() != viewSize)
        state.SkipWithError("The view does not show the whole slide.");
    QImage screen(viewSize * scale, QImage::Format_RGB32);
    screen.setDevicePixelRatio(scale);
    for (auto _ : state) {
        if (beforeEach)
            beforeEach();
        view.render(&screen);
    }
}

template<int scale>
void repaintStrokesOurs(benchmark::State &state)
{
    Ours ours(strokedOutlines());
    // Each step moves the view by a point, so that nothing that was painted before can be reused.
    double step = 1;
    repaintStrokes<scale>(state, *ours.view, [&] {
        ours.canvas.scrollView()->scrollBy({step, 0});
        step = -step;
    });
}

template<int scale>
void repaintStrokesPeer(benchmark::State &state)
{
    Peer peer(strokedOutlines());
    repaintStrokes<scale>(state, *peer.view.viewport());
}

template<typename Test>
void hitTest(benchmark::State &state, Test test)
{
    QRandomGenerator random(2);
    for (auto _ : state) {
        const int x = random.bounded(viewSize.width());
        benchmark::DoNotOptimize(test(QPoint(x, random.bounded(viewSize.height()))));
    }
}

/// Drags the first `count` elements to and fro by the first. A step lasts from the mouse event to the finished repaint.
void drag(benchmark::State &state, const showcase::SlideElements &elements, qsizetype count, int verticalReach)
{
    Ours ours(elements);
    ours.host.select(elements.first(count));
    QWindow *window = ours.canvas.windowHandle();
    const QRectF frame = elements.first()->bounds();
    // Clear of the handles of other selected elements, which would be resized.
    QPoint grip = frame.center().toPoint();
    while (!ours.canvas.elementUnderPoint(grip, false)->handle.isNone() || ours.canvas.customControlPoint(grip))
        ++grip.rx();
    const QPoint start = ours.view->mapTo(&ours.canvas, grip);
    QTest::mousePress(window, Qt::LeftButton, {}, start);

    // Each step is longer than the snapping distance, so that it really moves something.
    double phase = 0;
    for (auto _ : state) {
        phase += 0.1;
        const double sweep = std::asin(std::sin(phase));
        QTest::mouseMove(window, start + QPoint(int(150 * sweep), int(verticalReach * std::cos(phase))));
        QApplication::processEvents();
    }

    QTest::mouseMove(window, start + QPoint(100, 0));
    QTest::mouseRelease(window, Qt::LeftButton, {}, start + QPoint(100, 0));
    if (elements.first()->bounds() == frame || ours.canvas.selectedIndexes().size() != count)
        state.SkipWithError("The drag did not move the selection.");
}

const Comparison cases[] = {
    {"repaint", repaintOurs<Shadows::off>, repaintPeer<Shadows::off>},
    {"repaint-shadows", repaintOurs<Shadows::on>, repaintPeer<Shadows::on>},
    {"repaint-oversized",
     [](benchmark::State &state) {
         const Ours ours(withOversizedStroke());
         repaint(state, *ours.view);
     },
     [](benchmark::State &state) {
         const Peer peer(withOversizedStroke());
         repaint(state, *peer.view.viewport());
     }},
    {"repaint-anew",
     [](benchmark::State &state) {
         Ours ours(scattered());
         if (ours.view->size() != viewSize)
             state.SkipWithError("The view does not show the whole slide.");
         // Each step moves the view by a point, so that nothing that was painted before can be reused.
         double step = 1;
         for (auto _ : state) {
             ours.canvas.scrollView()->scrollBy({step, 0});
             step = -step;
             ours.view->repaint();
         }
     },
     repaintPeer<Shadows::off>},
    {"repaint-strokes", repaintStrokesOurs<1>, repaintStrokesPeer<1>},
    {"repaint-strokes-2x", repaintStrokesOurs<2>, repaintStrokesPeer<2>},
    {"hit-test",
     [](benchmark::State &state) {
         const Ours ours(scattered());
         hitTest(state, [&](QPoint point) { return ours.canvas.elementUnderPoint(point, false).has_value(); });
     },
     [](benchmark::State &state) {
         const Peer peer(scattered());
         hitTest(state, [&](QPoint point) { return peer.view.itemAt(point); });
     }},
    {"drag-scattered", [](benchmark::State &state) { drag(state, scattered(), 1, 100); }, repaintPeer<Shadows::off>},
    {"drag-row", [](benchmark::State &state) { drag(state, row(), 1, 0); }, repaintPeer<Shadows::off>},
    {"drag-all", [](benchmark::State &state) { drag(state, scattered(), 1000, 100); }, repaintPeer<Shadows::off>},
    {"drag-scattered-5000", [](benchmark::State &state) { drag(state, scattered(Shadows::off, 5000), 1, 100); },
     [](benchmark::State &state) { repaintPeerOf(state, scattered(Shadows::off, 5000)); }},
    {"drag-grid", [](benchmark::State &state) { drag(state, grid(), 1, 100); },
     [](benchmark::State &state) { repaintPeerOf(state, grid()); }},
};

} // namespace
} // namespace qz
