// The canvas on a thousand shapes, and on a slide of text, photographs and shapes, against QGraphicsView on the same.

#include <benchmarks/CanvasWindow.h>
#include <benchmarks/Comparison.h>
#include <easel/canvas/EaselDocumentView.h>
#include <easel/canvas/EaselScrollView.h>
#include <figura/effects/QZGraphicFeather.h>
#include <figura/effects/QZGraphicStroke.h>
#include <figura/fill/QZGraphicFill.h>
#include <figura/fill/QZGraphicFillDataColor.h>
#include <figura/fill/QZGraphicFillDataMedia.h>
#include <figura/media/QZMediaFill.h>
#include <figura/path/BezierGeometry.h>
#include <figura/path/QZBezierPoint.h>
#include <figura/path/QZGraphicPath.h>
#include <showcase/CanvasHost.h>
#include <showcase/ElementStyles.h>

#include <QApplication>
#include <QFont>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsPathItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsTextItem>
#include <QPixmapCache>
#include <QRandomGenerator>
#include <QScreen>
#include <QTest>

#include <algorithm>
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

/// The offscreen screen of that device pixel ratio, which the benchmarks' main() sets up.
QScreen *screenAt(double devicePixelRatio)
{
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen->devicePixelRatio() == devicePixelRatio)
            return screen;
    }
    return nullptr;
}

/// Puts a window that is yet to be shown on the screen of that ratio.
void placeOnScreen(QWidget &window, double devicePixelRatio)
{
    if (QScreen *screen = screenAt(devicePixelRatio)) {
        window.setScreen(screen);
        window.move(screen->geometry().topLeft());
    }
}

/// The showcase's host and a canvas whose viewport shows exactly the slide, with every kind of guide on.
struct Ours
{
    explicit Ours(const showcase::SlideElements &elements, double devicePixelRatio = 1)
    {
        slide.reset({.elements = elements});
        host.createRulerGuideline(QZRulerGuidelineOrientation::vertical, 300);
        host.createRulerGuideline(QZRulerGuidelineOrientation::horizontal, 300);
        host.setSafeAreaVisible(true);
        canvas.setAnyGuideEnabled(true);
        placeOnScreen(canvas, devicePixelRatio);
        showCanvasAtNoZoom(canvas, viewSize);
    }

    showcase::Slide slide;
    EaselViewController canvas;
    showcase::CanvasHost host{slide, canvas};
    QWidget *view = canvas.canvasView();
};

/// Room in Qt's pixmap cache for what the peer's items and effects keep while it lives: the budget that the canvas's
/// own image caches share. Qt's own 10 MB holds neither the slide's items at 2× nor the pixels of a thousand shadowed
/// shapes, which are then drawn anew at each repaint.
class PixmapCacheRoom
{
public:
    PixmapCacheRoom() { QPixmapCache::setCacheLimit(128 * 1024); }
    ~PixmapCacheRoom()
    {
        QPixmapCache::clear();
        QPixmapCache::setCacheLimit(m_limit);
    }
    Q_DISABLE_COPY_MOVE(PixmapCacheRoom)

private:
    const int m_limit = QPixmapCache::cacheLimit();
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
                effect->setBlurRadius(shadow.radius());
                effect->setOffset(shadow.offsetSize().width(), -shadow.offsetSize().height());
                QColor shade = shadow.color();
                shade.setAlphaF(shade.alphaF() * float(std::clamp(shadow.opacity(), 0.0, 1.0)));
                effect->setColor(shade);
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

    PixmapCacheRoom room;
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

/// Where the `step`th step of a drag lies from its start: to and fro, further than the snapping distance.
QPoint dragOffset(int step, int verticalReach)
{
    const double phase = 0.1 * step;
    return QPoint(int(150 * std::asin(std::sin(phase))), int(verticalReach * std::cos(phase)));
}

/// One step of a drag: the mouse's move to `to`, and what it makes the window repaint. Never inlined, so that a
/// profiler can count one step alone.
[[gnu::noinline]] void dragStep(QWindow *window, QPoint to)
{
    QTest::mouseMove(window, to);
    QApplication::processEvents();
}

/// Presses at `start` and takes the drag's first step untimed, then times a step for each of the state's iterations.
/// Answers the number of steps taken. The first step starts the move and, on the canvas, shows the read-out, which
/// makes its window once; the steps timed are those of a drag under way.
int timeDragSteps(benchmark::State &state, QWindow *window, QPoint start, int verticalReach)
{
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    QTest::mouseMove(window, start + dragOffset(-1, verticalReach));
    QApplication::processEvents();
    int step = 0;
    for (auto _ : state)
        dragStep(window, start + dragOffset(++step, verticalReach));
    return step;
}

/// Drags the first `count` elements to and fro by the first. A step lasts from the mouse event to the finished repaint.
void drag(benchmark::State &state, const showcase::SlideElements &elements, qsizetype count, int verticalReach,
          double devicePixelRatio = 1)
{
    Ours ours(elements, devicePixelRatio);
    if (ours.view->devicePixelRatio() != devicePixelRatio)
        state.SkipWithError("The canvas is not on a screen of that device pixel ratio.");
    ours.host.select(elements.first(count));
    QWindow *window = ours.canvas.windowHandle();
    const QRectF frame = elements.first()->bounds();
    // Clear of the handles of other selected elements, which would be resized.
    QPoint grip = frame.center().toPoint();
    while (!ours.canvas.elementUnderPoint(grip, false)->handle.isNone() || ours.canvas.customControlPoint(grip))
        ++grip.rx();
    const QPoint start = ours.view->mapTo(&ours.canvas, grip);
    timeDragSteps(state, window, start, verticalReach);
    QTest::mouseMove(window, start + QPoint(100, 0));
    QTest::mouseRelease(window, Qt::LeftButton, {}, start + QPoint(100, 0));
    if (elements.first()->bounds() == frame || ours.canvas.selectedIndexes().size() != count)
        state.SkipWithError("The drag did not move the selection.");
}

/// What a presenter puts on a slide: a title, a body of twelve lines, two photographs, a feathered shape and twenty
/// stroked shapes, front to back. The first of the shapes lies in the middle, among the others, and is dragged.
showcase::SlideElements presentation()
{
    using namespace showcase::colors;
    const auto left = [](double size, QFont::Weight weight, const QColor &color) {
        return showcase::textStyle(size, weight, color, Qt::AlignLeft);
    };
    QStringList lines;
    for (int i = 1; i <= 12; ++i)
        lines.append(QString("Point %1: what the quarter brought, in a line").arg(i));

    QRandomGenerator random(5);
    showcase::SlideElements elements;
    while (elements.size() < 20) {
        const QRectF frame = elements.isEmpty() ? QRectF(925, 505, 70, 70)
                                                : QRectF(random.bounded(1800.0), random.bounded(960.0),
                                                         40 + random.bounded(80.0), 40 + random.bounded(80.0));
        const QZShapeType types[] = {QZShapeType::roundedRectangle, QZShapeType::ellipse, QZShapeType::star};
        const showcase::SlideElementPtr shape = showcase::makeShape(types[elements.size() % 3], frame);
        showcase::fillWithColor(*shape, QColor::fromHsv(int(elements.size()) * 37 % 360, 160, 230));
        shape->stroke()->setEnabled(true);
        shape->stroke()->setWidth(strokeWidth);
        shape->stroke()->setColor(Qt::white);
        elements.append(shape);
    }
    elements.append(showcase::makeText({120, 60, 1300, 130}, "The quarter in review", left(96, QFont::Bold, cream)));
    elements.append(showcase::makeText({120, 240, 820, 780}, lines.join('\n'), left(36, QFont::Normal, mist)));
    for (const QRectF &frame : {QRectF(1000, 200, 400, 300), QRectF(1440, 200, 400, 300)}) {
        const showcase::SlideElementPtr photo = showcase::makeShape(QZShapeType::rectangle, frame);
        showcase::fillWithMedia(*photo, showcase::SampleMedia::picture);
        elements.append(photo);
    }
    const showcase::SlideElementPtr glow = showcase::makeShape(QZShapeType::ellipse, {1100, 580, 560, 380});
    showcase::fillWithColor(*glow, violet);
    glow->feather()->setType(QZGraphicFeatherType::outside);
    glow->feather()->setRadius(0.5);
    elements.append(glow);
    return elements;
}

/// QGraphicsView on the same slide, with the text in text items, the photographs in pixmap items and the shapes in
/// path items, in the same pens and brushes. The feathered shape fades out in a radial gradient. It repaints only what
/// a move exposes.
struct PresentationPeer
{
    explicit PresentationPeer(double devicePixelRatio)
        : scene(QRect({}, viewSize))
        , view(&scene)
    {
        const showcase::SlideElements elements = presentation();
        for (const showcase::SlideElementPtr &element : elements | std::views::reverse) {
            const QRectF frame = element->bounds();
            QGraphicsItem *item = nullptr;
            if (!element->text()->textStorage().isEmpty()) {
                const AttributedText &text = element->text()->textStorage();
                const TextAttributes style = text.attributesAt(0);
                // A point of the slide is a pixel of the view at 1×, where Qt's text takes a point as the screen's
                // logical inch over 72.
                QFont font = style.effectiveFont();
                font.setPointSizeF(font.pointSizeF() * 72 / QGuiApplication::primaryScreen()->logicalDotsPerInchY());
                auto *textItem = scene.addText(text.string(), font);
                textItem->setDefaultTextColor(style.effectiveColor());
                textItem->setTextWidth(frame.width());
                textItem->setPos(frame.topLeft());
                item = textItem;
            } else if (element->fill()->type() == QZGraphicFillType::media) {
                const QImage photo(element->fill()->mediaData()->mediaFill()->url().toLocalFile());
                const QImage filled = photo.scaled(frame.size().toSize() * devicePixelRatio,
                                                   Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
                QPixmap pixmap =
                    QPixmap::fromImage(filled.copy(QRect(QPoint(), frame.size().toSize() * devicePixelRatio)));
                pixmap.setDevicePixelRatio(devicePixelRatio);
                auto *pixmapItem = scene.addPixmap(pixmap);
                pixmapItem->setTransformationMode(Qt::SmoothTransformation);
                pixmapItem->setPos(frame.topLeft());
                item = pixmapItem;
            } else if (element->feather()->fades(frame)) {
                QRadialGradient fade(0.5, 0.5, 0.5);
                fade.setCoordinateMode(QGradient::ObjectMode);
                const QColor color = element->fill()->colorData()->color();
                fade.setStops({{0.7, color}, {1, Qt::transparent}});
                item = scene.addPath(*element->pathFor(frame.adjusted(-40, -40, 40, 40)), Qt::NoPen, fade);
            } else {
                QPen pen(element->stroke()->color(), element->stroke()->width(), Qt::SolidLine, Qt::FlatCap,
                         Qt::SvgMiterJoin);
                pen.setMiterLimit(10);
                item = scene.addPath(*element->pathFor(frame), pen, element->fill()->colorData()->color());
            }
            if (element == elements.first()) {
                dragged = item;
                dragged->setFlag(QGraphicsItem::ItemIsMovable);
            } else if (keepsPixels(devicePixelRatio)) {
                item->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
            }
        }
        scene.setBackgroundBrush(Qt::black);
        view.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        view.setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
        // Each item sets all the state that it paints with.
        view.setOptimizationFlag(QGraphicsView::DontSavePainterState);
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.resize(viewSize);
        placeOnScreen(view, devicePixelRatio);
        view.show();
        QApplication::processEvents();
    }

    /// Whether the items that stay put keep their pixels at that ratio: at a ratio between whole numbers, the pixels
    /// that they keep are not those that they paint, and much of the slide shows wrong.
    static bool keepsPixels(double devicePixelRatio) { return devicePixelRatio == std::round(devicePixelRatio); }

    PixmapCacheRoom room;
    QGraphicsScene scene;
    QGraphicsView view;
    QGraphicsItem *dragged = nullptr;
};

template<int tenths>
void dragSlideOurs(benchmark::State &state)
{
    drag(state, presentation(), 1, 100, tenths / 10.0);
}

/// Drags `dragged` to and fro by the mouse as `drag` drags ours, through the view's own moving of movable items. It
/// repaints only what the move exposes.
void dragPeer(benchmark::State &state, QGraphicsView &view, QGraphicsItem *dragged, int verticalReach)
{
    QWindow *window = view.windowHandle();
    const QPointF frame = dragged->sceneBoundingRect().center();
    const QPoint start = view.mapFromScene(frame);
    const int step = timeDragSteps(state, window, start, verticalReach);
    QTest::mouseRelease(window, Qt::LeftButton, {}, start + dragOffset(step, verticalReach));
    if (dragged->sceneBoundingRect().center() == frame)
        state.SkipWithError("The drag did not move the item.");
}

/// The same drag of the same shape, by the mouse, as the view moves a movable item.
template<int tenths>
void dragSlidePeer(benchmark::State &state)
{
    PresentationPeer peer(tenths / 10.0);
    if (peer.view.devicePixelRatio() != tenths / 10.0)
        state.SkipWithError("The view is not on a screen of that device pixel ratio.");
    dragPeer(state, peer.view, peer.dragged, 100);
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
    {"drag-slide", dragSlideOurs<10>, dragSlidePeer<10>},
    {"drag-slide-1.5x", dragSlideOurs<15>, dragSlidePeer<15>},
    {"drag-slide-2x", dragSlideOurs<20>, dragSlidePeer<20>},
};

} // namespace
} // namespace qz
