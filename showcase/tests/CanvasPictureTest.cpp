#include <easel/canvas/EaselDocumentView.h>
#include <easel/canvas/EaselScrollView.h>
#include <figura/effects/QZGraphicFeather.h>
#include <figura/effects/QZGraphicShadow.h>
#include <figura/effects/QZGraphicStroke.h>
#include <figura/fill/QZGraphicFill.h>
#include <figura/fill/QZGraphicFillDataColor.h>
#include <figura/path/QZGraphicPath.h>
#include <showcase/tests/support/WindowFixture.h>

#include <QBackingStore>
#include <QRandomGenerator>
#include <QTest>

#include <functional>
#include <iostream>

namespace qz::test {
namespace {

using showcase::SlideElementPtr;
using showcase::SlideElements;

/// Around the pixels in which two images of the same size differ.
QRect differingArea(const QImage &first, const QImage &second)
{
    if (first.size() != second.size())
        return first.rect() | second.rect();
    QRect area;
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x) {
            if (first.pixel(x, y) != second.pixel(x, y))
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

/// The canvas keeps a picture of its elements. What it shows from it must be what it would paint afresh.
class CanvasPictureTest : public WindowFixture
{
protected:
    EaselDocumentView &view() { return *canvas.canvasView(); }

    /// What the window holds of the canvas.
    QImage shown()
    {
        settle();
        const QImage &store = *static_cast<QImage *>(window.backingStore()->paintDevice());
        const double ratio = store.devicePixelRatio();
        const QPointF corner = QPointF(view().mapTo(&window, QPoint())) * ratio;
        return store.copy(QRect(corner.toPoint(), (QSizeF(view().size()) * ratio).toSize()));
    }
    QImage paintedAfresh()
    {
        view().setKeepsPicture(false);
        const QImage image = shown();
        view().setKeepsPicture(true);
        return image;
    }
    /// A redraw of everything, which copies all from the picture, against one that paints all anew. Edits made
    /// straight on the model tell the canvas nothing, as a host may do before it calls update().
    void expectFresh(const QString &what)
    {
        shown();
        view().update();
        const QImage fromPicture = shown();
        EXPECT_EQ(differingArea(fromPicture, paintedAfresh()), QRect()) << "after " << what.toStdString();
    }

    /// Shapes, which offer a drawing revision; the text and the media in front of them offer none.
    SlideElements shapes()
    {
        SlideElements found;
        for (const SlideElementPtr &element : elements()) {
            if (element->drawingRevision())
                found.append(element);
        }
        return found;
    }
};

TEST_F(CanvasPictureTest, ServesTheDeviceThatItPaintsAndChangesWithEachKindOfElement)
{
    ASSERT_FALSE(shapes().isEmpty());
    EXPECT_FALSE(element("Hint")->drawingRevision()) << "text";
    EXPECT_FALSE(element("Picture")->drawingRevision()) << "media";

    const SlideElements candidates = shapes();
    const SlideElementPtr shape = *std::ranges::find(
        candidates, QZGraphicFillType::color, [](const SlideElementPtr &found) { return found->fill()->type(); });
    const std::optional<size_t> revision = shape->drawingRevision();
    shape->stroke()->setWidth(shape->stroke()->width() + 1);
    EXPECT_NE(shape->drawingRevision(), revision);
    shape->stroke()->setWidth(shape->stroke()->width() - 1);
    EXPECT_EQ(shape->drawingRevision(), revision) << "the same drawing, the same revision";

    const QImage before = shown();
    EXPECT_TRUE(before == paintedAfresh());
    shape->fill()->colorData()->setColor(Qt::magenta);
    view().update();
    EXPECT_FALSE(shown() == before) << "a change that only an update() reports";
    expectFresh("a fill");
}

TEST_F(CanvasPictureTest, EditsThatKeepTheBoundsStillShow)
{
    const SlideElementPtr shape = shapes().front();
    shape->stroke()->setEnabled(true);
    shape->stroke()->setWidth(4);
    shape->shadow()->setEnabled(true);
    shape->path()->setShape(nullptr);
    expectFresh("the set-up");
    const struct
    {
        const char *edit;
        std::function<void()> change;
    } cases[] = {
        {"a stroke colour", [&] { shape->stroke()->setColor(Qt::magenta); }},
        {"a shadow colour", [&] { shape->shadow()->setColor(Qt::green); }},
        {"a point moved inside the box",
         [&] {
             const QZBezierPointPtr &point = shape->path()->pathPoints().at(1);
             point->setPoint((point->point() + QPointF(0.5, 0.5)) / 2);
         }},
    };
    for (const auto &[edit, change] : cases) {
        const QRectF bounds = shape->drawingBounds(true);
        const QImage before = shown();
        change();
        EXPECT_EQ(shape->drawingBounds(true), bounds) << edit;
        view().update();
        EXPECT_FALSE(shown() == before) << edit;
        expectFresh(edit);
    }
}

/// Each seed is one that found a level's difference between the picture and a fresh paint at some device scale.
class RandomCanvasEditsTest : public CanvasPictureTest, public testing::WithParamInterface<quint32>
{
};

TEST_P(RandomCanvasEditsTest, LeaveNothingStale)
{
    const quint32 seed =
        qEnvironmentVariableIsSet("QZ_RANDOM_SEED") ? qEnvironmentVariable("QZ_RANDOM_SEED").toUInt() : GetParam();
    std::cout << "Seed " << seed << " (QZ_RANDOM_SEED replays it)" << std::endl;
    QRandomGenerator random(seed);
    // A shape that takes a feather offers no drawing revision until the feather goes, and stays a shape to edit.
    SlideElements pool = shapes();
    const auto presentShapes = [&] {
        SlideElements present;
        for (const SlideElementPtr &element : elements()) {
            if (pool.contains(element))
                present.append(element);
        }
        return present;
    };
    const auto anyShape = [&]() -> SlideElementPtr {
        const SlideElements found = presentShapes();
        return found.isEmpty() ? nullptr : found.at(random.bounded(int(found.size())));
    };
    const auto anyElement = [&] { return elements().at(random.bounded(int(elements().size()))); };
    const auto anyColor = [&] { return QColor::fromHsv(random.bounded(360), 200, 220, 128 + random.bounded(128)); };

    const std::vector<std::pair<QString, std::function<void()>>> edits = {
        {"a move",
         [&] {
             if (const SlideElementPtr shape = anyShape())
                 shape->setBounds(shape->bounds().translated(random.bounded(200.0) - 100, random.bounded(200.0) - 100));
         }},
        {"a fill colour",
         [&] {
             if (const SlideElementPtr shape = anyShape())
                 shape->fill()->colorData()->setColor(anyColor());
         }},
        {"a stroke",
         [&] {
             if (const SlideElementPtr shape = anyShape())
                 shape->stroke()->setWidth(random.bounded(12.0));
         }},
        {"a shadow",
         [&] {
             if (const SlideElementPtr shape = anyShape()) {
                 shape->shadow()->setEnabled(!shape->shadow()->enabled());
                 shape->shadow()->setRadius(random.bounded(30.0));
             }
         }},
        {"a feather",
         [&] {
             if (const SlideElementPtr shape = anyShape())
                 shape->feather()->setType(random.bounded(2) ? QZGraphicFeatherType::outside
                                                             : QZGraphicFeatherType::none);
         }},
        {"an opacity",
         [&] {
             if (const SlideElementPtr shape = anyShape())
                 shape->setOpacity(random.bounded(1.0));
         }},
        {"a rotation",
         [&] {
             if (const SlideElementPtr shape = anyShape())
                 shape->setRotation(random.bounded(360.0));
         }},
        {"a shape",
         [&] {
             if (const SlideElementPtr shape = anyShape())
                 shape->path()->setShapeType(random.bounded(2) ? QZShapeType::star : QZShapeType::ellipse);
         }},
        {"an undo", [&] { slide.undoManager()->undo(); }},
        {"a redo", [&] { slide.undoManager()->redo(); }},
        {"a zoom", [&] { canvas.setMagnificationFactor(0.25 + random.bounded(1.5)); }},
        {"a scroll",
         [&] {
             canvas.scrollView()->scrollBy({random.bounded(300.0) - 150, random.bounded(300.0) - 150});
         }},
        {"a selection", [&] { host.select({anyElement()}); }},
        {"the grid",
         [&] {
             canvas.setIsGridShowing(!canvas.isGridShowing());
             canvas.setGridColor(anyColor());
         }},
        {"the appearance", [&] { canvas.setIsDarkAppearance(!canvas.isDarkAppearance()); }},
        {"an element brought to the front", [&] { slide.putInFront({anyElement()}); }},
        {"an element sent to the back", [&] { slide.putAtBack({anyElement()}); }},
        {"an element removed",
         [&] {
             if (presentShapes().size() > 1)
                 slide.remove({anyShape()});
         }},
        {"an element added",
         [&] {
             if (const SlideElementPtr shape = anyShape()) {
                 const SlideElements copies = showcase::copiesOf({shape});
                 pool += copies;
                 slide.setElements(elements() + copies);
             }
         }},
        {"a text", [&] { slide.setText(element("Hint"), AttributedText(QString::number(random.generate()))); }},
        {"a resize", [&] { window.resize(window.size() + QSize(random.bounded(81) - 40, random.bounded(81) - 40)); }},
        {"a hover",
         [&] {
             const QPoint inView(random.bounded(view().width()), random.bounded(view().height()));
             QTest::mouseMove(window.windowHandle(), view().mapTo(&window, inView));
         }},
    };

    constexpr int steps = 60;
    for (int step = 0; step < steps && !HasFailure(); ++step) {
        const auto &[what, edit] = edits.at(random.bounded(int(edits.size())));
        edit();
        expectFresh(QString("%1 (step %2)").arg(what).arg(step));
    }
}

// The names begin alike, so that one filter runs all the picture's tests at another device scale.
INSTANTIATE_TEST_SUITE_P(CanvasPicture, RandomCanvasEditsTest, testing::Values(870773575u, 1082u));

} // namespace
} // namespace qz::test
