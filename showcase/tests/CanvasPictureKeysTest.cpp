/*
 * Checks that a canvas view painting from its kept picture shows what it would show when painted
 * from nothing. Most of the tests change a slide or the view, take one image with the picture in
 * use and one with it turned off, and compare them pixel by pixel. Others read the elements'
 * drawing revisions and the area last repainted, to see that an edit costs no more repainting than
 * it must. A test of an edit paints once beforehand, as otherwise the picture would hold nothing
 * that could go stale. Random choices come from seeded generators, so that a failing run can be
 * repeated.
 */
#include <easel/canvas/EaselDocumentView.h>
#include <easel/canvas/EaselScrollView.h>
#include <figura/effects/QZGraphicFeather.h>
#include <figura/effects/QZGraphicShadow.h>
#include <figura/effects/QZGraphicStroke.h>
#include <figura/fill/QZGraphicFill.h>
#include <figura/fill/QZGraphicFillDataColor.h>
#include <figura/fill/QZGraphicFillDataGradient.h>
#include <figura/fill/QZGraphicFillDataMedia.h>
#include <figura/media/QZMediaFill.h>
#include <figura/media/QZMediaFillImageProperties.h>
#include <outside/sundry/QZImageFilter.h>
#include <platform/tests/Levels.h>
#include <showcase/ElementStyles.h>
#include <showcase/SampleSlide.h>
#include <showcase/tests/support/WindowFixture.h>

#include <QRandomGenerator>

#include <functional>
#include <iostream>

namespace qz::test {
namespace {

using showcase::SlideElementPtr;

/// Two images may differ by this many levels in any channel: a gradient or a blur that is cut elsewhere comes out a
/// level or two apart.
constexpr int tolerance = 2;
// At 1.25 and 1.5 a whole point can fall inside a device pixel, which is where a repaint cut at
// the wrong pixel shows. The whole scales keep points on the grid.
constexpr double scales[] = {1, 1.25, 1.5, 2, 3};

// The two fields answer different questions. An empty `area` means that the images agree within
// the tolerance, while `worst` is 0 only if they agree exactly.
struct Difference
{
    // Counts differences within the tolerance too, so it may be 1 or 2 while `area` is still
    // empty.
    int worst = 0;
    QRect area;
};

/// Where and by how much two images differ within `pixels`.
Difference difference(const QImage &first, const QImage &second, const QRect &pixels)
{
    // The right and bottom of a QRect are its last column and row, hence the `<=` in both loops.
    // For an empty rectangle they lie before the left and top, so the loops don't run and no
    // difference is found.
    Difference found;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QRgb a = first.pixel(x, y);
            const QRgb b = second.pixel(x, y);
            // Most pixels are equal, and skipping them early keeps the many comparisons of whole
            // views quick.
            if (a == b)
                continue;
            const int level = test::channelDifference(a, b);
            if (level > tolerance)
                found.area |= QRect(x, y, 1, 1);
            found.worst = std::max(found.worst, level);
        }
    }
    return found;
}

std::ostream &operator<<(std::ostream &out, const Difference &found)
{
    const QRect &area = found.area;
    return out << "up to " << found.worst << " levels apart, beyond " << tolerance << " within " << area.x() << ", "
               << area.y() << ", " << area.width() << " x " << area.height() << " device pixels";
}

/// The canvas keeps a picture of what its elements draw, text, pictures and feathers included, and repaints in it only
/// what has changed. Here it paints onto images as onto a screen of some scale, with the view lying a few points from
/// the image's corner, as a widget lies in its window. The window itself stays hidden, so that it never takes the
/// picture for its own screen in between.
class CanvasPictureKeysTest : public WindowFixture
{
protected:
    // Hidden before any test body runs, so the paints asked for by painted() are the ones that
    // fill and use the picture.
    CanvasPictureKeysTest() { window.hide(); }

    EaselDocumentView &view() { return *canvas.canvasView(); }

    /// The whole view as it shows after painting `region`, from the picture or all afresh. What lies outside `region`
    /// is left magenta.
    QImage painted(double scale, bool fromPicture, const QRegion &region = {})
    {
        settle();
        // An empty region stands for the whole view, so a caller that wants a small part must make
        // sure that the part isn't empty.
        const QRegion area = region.isEmpty() ? QRegion(view().rect()) : region;
        // The image has room for the offset as well as the view. With a view 700 points wide at
        // 1.25, that is (700 + 3) * 1.25 = 878.75, rounded to 879 pixels.
        QImage image((QSizeF(view().size() + QSize(offset.x(), offset.y())) * scale).toSize(),
                     QImage::Format_ARGB32_Premultiplied);
        // From here on the painter counts in points, so the offset and the region below need no
        // scaling.
        image.setDevicePixelRatio(scale);
        image.fill(Qt::magenta);
        // The switch is set just for this paint and put back on below, so that a fresh paint
        // doesn't leave the next one without its picture.
        view().setKeepsPicture(fromPicture);
        // render() puts the top left of the region's bounds at the given target point. Adding that
        // corner to the offset leaves a part where a whole paint has it: one at 100, 50 lands at
        // 103, 55. Without it, images of a part and of the whole couldn't be compared pixel for
        // pixel.
        view().render(&image, offset + area.boundingRect().topLeft(), area);
        view().setKeepsPicture(true);
        return image;
    }

    /// The device pixels that lie wholly inside `rect` of the view.
    QRect pixelsInside(const QRect &rect, double scale) const
    {
        // Pixels that `rect` covers in part are left out, since the magenta around it may show
        // through them. At 1.25, columns 0 to 100 of the view run from 3.75 to 128.75 on the
        // device, which gives pixels 4 to 127. A single column at 2 runs from 6.25 to 7.5 and
        // holds no whole pixel; the result is then empty and nothing is compared.
        const QRectF onDevice(QPointF(rect.topLeft() + offset) * scale, QSizeF(rect.size()) * scale);
        return QRect(QPoint(int(std::ceil(onDevice.left())), int(std::ceil(onDevice.top()))),
                     QPoint(int(std::floor(onDevice.right())) - 1, int(std::floor(onDevice.bottom())) - 1));
    }

    /// After painting all from the picture, what the view shows is what it would paint afresh.
    void expectFresh(double scale, const std::string &what)
    {
        // The picture is asked for right after the paint that should have filled it. If the view
        // held none, both images would be painted afresh and would agree without proving anything.
        // The ASSERT leaves this helper alone, not the test that calls it, so callers look at
        // HasFailure() to stop.
        const QImage kept = painted(scale, true);
        ASSERT_TRUE(view().holdsPicture()) << what << " at " << scale;
        const Difference found = difference(kept, painted(scale, false), pixelsInside(view().rect(), scale));
        EXPECT_TRUE(found.area.isEmpty()) << what << " at " << scale << ": " << found;
    }

    /// Elements of every kind that the sample slide holds, and what in each one a key must follow.
    SlideElementPtr title() { return element("Title"); }
    SlideElementPtr picture() { return element("Picture"); }
    SlideElementPtr glow() { return element("Glow"); }

    /// So many points from the image's corner, which at 1.25 puts the view a quarter of a pixel off the grid.
    QPoint offset{3, 5};
};

// Notes the revisions of six elements before any paint, then compares them after a first paint and
// again after an edit of a seventh, the star. The last part checks that the repaint stayed near
// the star.
TEST_F(CanvasPictureKeysTest, TextPicturesAndFeathersHaveKeysThatOtherEditsLeaveAlone)
{
    for (const double scale : scales) {
        slide.reset(showcase::sampleSlide());
        const SlideElementPtr moved = element("star");
        const std::vector<SlideElementPtr> kept{title(),   element("Hint"),  element("Badge"),
                                                picture(), element("Video"), glow()};
        // A picture has its key before it is first drawn, and keeps it: the first repaint after a change is the last.
        std::vector<std::optional<size_t>> before;
        for (const SlideElementPtr &element : kept) {
            // An element without a revision has to fail here. Two empty optionals are equal, so
            // the comparisons below would pass for it.
            ASSERT_TRUE(element->drawingRevision()) << element->name().toStdString() << " at " << scale;
            before.push_back(element->drawingRevision());
        }
        painted(scale, true);
        for (size_t i = 0; i < kept.size(); ++i)
            EXPECT_EQ(kept[i]->drawingRevision(), before[i]) << kept[i]->name().toStdString() << " at " << scale;
        // Both a move and a wider stroke, so the star changes where it draws as well as how.
        moved->setBounds(moved->bounds().translated(30, -20));
        moved->stroke()->setWidth(9);
        painted(scale, true);
        for (size_t i = 0; i < kept.size(); ++i)
            EXPECT_EQ(kept[i]->drawingRevision(), before[i]) << kept[i]->name().toStdString() << " at " << scale;

        // The repaint takes in the shape's area and none of the text's or the pictures' beyond it.
        const QRegion repainted = view().repaintedArea();
        EXPECT_FALSE(repainted.isEmpty()) << scale;
        const QTransform toView = canvas.scrollView()->documentToView();
        // The bounds are those after the edit, but the repaint also has to clear the place that
        // the star left. The margin of 40 points on each side makes room for that.
        const QRect shapeArea = toView.mapRect(moved->drawingBounds(true)).toAlignedRect().adjusted(-40, -40, 40, 40);
        EXPECT_TRUE((repainted - shapeArea).isEmpty())
            << "repainted " << repainted.boundingRect().x() << ", " << repainted.boundingRect().y() << ", "
            << repainted.boundingRect().width() << " x " << repainted.boundingRect().height() << " at " << scale;
    }
}

// Three paints for each case: the first fills the picture, the second must repaint something
// because of the edit, and the third, with no edit before it, must repaint nothing. A key that
// changed at each paint would fail at the third.
TEST_F(CanvasPictureKeysTest, AnEditOfAPictureRepaintsItOnceAndThenNoMore)
{
    // Looked up anew at each call, because the slide is reset for each case and an object kept
    // from an earlier one would belong to a slide no longer shown.
    const auto image = [this] { return picture()->fill()->mediaData()->mediaFill()->imageProperties(); };
    const struct
    {
        const char *edit;
        std::function<void()> change;
    } cases[] = {
        {"another picture",
         [&] {
             picture()->fill()->mediaData()->setMediaFill(
                 showcase::makeSampleMediaFill(showcase::SampleMedia::picture));
         }},
        {"an inverted alpha", [&] { image()->setAlphaInverted(true); }},
        {"a fitted picture", [&] { image()->setScaleBehavior(QZScaleBehavior::scaleToFit); }},
        {"no address", [&] { picture()->fill()->mediaData()->mediaFill()->setUrl({}); }},
    };
    for (const double scale : {1.0, 2.0}) {
        for (const auto &[edit, change] : cases) {
            slide.reset(showcase::sampleSlide());
            // Without this paint the next one would have to draw everything anyway, and would say
            // nothing about the edit.
            painted(scale, true);
            change();
            painted(scale, true);
            EXPECT_FALSE(view().repaintedArea().isEmpty()) << edit << " at " << scale;
            painted(scale, true);
            EXPECT_TRUE(view().repaintedArea().isEmpty()) << edit << " at " << scale;
        }
    }
}

// Reads the box straight after the edit, before anything is painted, then checks that the first
// paint leaves it alone and already looks like a second one painted afresh.
TEST_F(CanvasPictureKeysTest, ATextElementEmptiedShowsItsPromptInTheBoxThatFollowsItAtTheFirstPaint)
{
    // The box follows the prompt when the text changes, not while the canvas paints it, so that the first paint after
    // the edit is the one that every later paint gives, with the picture or without.
    for (const double scale : {1.0, 3.0}) {
        for (const bool fromPicture : {true, false}) {
            // Reset for each way of painting, so that both start from a picture that still shows
            // the full text.
            slide.reset(showcase::sampleSlide());
            painted(scale, true);
            const SlideElementPtr hint = element("Hint");
            const QRectF before = hint->bounds();
            // The new text is empty but carries the old attributes, so that nothing but the
            // characters changes.
            slide.setText(hint, AttributedText(QString(), hint->text()->textAttributes()));
            const QRectF box = hint->bounds();
            // Shows that the edit really changed the box. If it had stayed the same, the
            // comparison of bounds after the paint would hold for no reason.
            EXPECT_LT(box.height(), before.height()) << "the prompt is shorter than the text";
            const QImage first = painted(scale, fromPicture);
            EXPECT_EQ(hint->bounds(), box) << "a paint changes nothing of the model";
            const Difference found = difference(first, painted(scale, false), pixelsInside(view().rect(), scale));
            EXPECT_TRUE(found.area.isEmpty())
                << (fromPicture ? "from the picture" : "afresh") << " at " << scale << ": " << found;
        }
    }
}

// Paints the whole view afresh once for each zoom, then paints small rectangles from the picture
// one at a time and compares each with the same place in that whole image.
TEST_F(CanvasPictureKeysTest, ThePagesShadowShowsInARectanglePaintedAloneAsInAWholePaint)
{
    // Small rectangles across the joins of the shadow's corners and edges, with the page's edges at several fractions
    // of a point, at scales where a device pixel holds parts of two points.
    slide.reset({});
    // No elements, so that what the rectangles cut is the page and its shadow.
    canvas.setIsDarkAppearance(false);
    int compared = 0;
    for (const double scale : {1.25, 1.5}) {
        // HasFailure() stays true once anything has failed, so the first bad position ends this
        // loop at both scales instead of filling the log with reports of the same fault.
        for (int position = 0; position < 12 && !HasFailure(); ++position) {
            // The page is centred in the view, so its edges move with the zoom.
            canvas.setMagnificationFactor(0.35 + position * 0.0013);
            const QRectF page = QRectF(canvas.scrollView()->mapFromDocument({0, 0}),
                                       canvas.scrollView()->mapFromDocument(
                                           QPointF(showcase::Slide::size.width(), showcase::Slide::size.height())));
            const QImage afresh = painted(scale, false);
            // The edges are cut to whole points because a widget is repainted in whole points. The
            // fractions remain in `page`, which the failure message prints.
            const int left = int(page.left()), top = int(page.top()), right = int(page.right()),
                      bottom = int(page.bottom());
            for (int k = 0; k < 10; ++k) {
                // The first four lie on or beside the bottom and right edges near the corner where
                // they meet, the next two beyond the bottom left and top right, and the last two
                // across those corners. As `k` grows they slide by one or two points and change
                // size: the first starts 24 points left of the right edge, 16 x 10, and ends 15
                // points left of it, 16 x 12.
                const QRect rects[] = {QRect(right - 24 + k, bottom - 4, 16, 10 + k % 7),
                                       QRect(right - 4, bottom - 24 + k, 10 + k % 7, 16),
                                       QRect(right - 24 + 2 * k, bottom + 2, 20, 6 + k % 5),
                                       QRect(right + 2, bottom - 24 + 2 * k, 8 + k % 5, 20),
                                       QRect(left - 10 + 2 * k, bottom + 2, 20, 6 + k % 5),
                                       QRect(right + 2, top - 10 + 2 * k, 6 + k % 5, 20),
                                       QRect(right - 6 + k, top - 12, 9 + 2 * k, 52),
                                       QRect(left - 14, bottom - 9 + 2 * k, 19 + k, 21 - k / 2)};
                for (const QRect &rect : rects) {
                    // Rectangles that reach out of the view are left out, as the part outside
                    // would stay magenta in one of the images or in both.
                    if (!view().rect().contains(rect))
                        continue;
                    ++compared;
                    const Difference found = difference(painted(scale, true, rect), afresh, pixelsInside(rect, scale));
                    EXPECT_TRUE(found.area.isEmpty())
                        << "the rectangle " << rect.x() << ", " << rect.y() << ", " << rect.width() << " x "
                        << rect.height() << " with the page at " << page.x() << ", " << page.y() << " at " << scale
                        << ": " << found;
                }
            }
        }
    }
    // Of 2 * 12 * 10 * 8 = 1920 rectangles more than 500 must have been compared. Otherwise a view
    // too small for the page would skip them and the test would pass having looked at little.
    EXPECT_GT(compared, 500) << "rectangles inside the view";
}

TEST_F(CanvasPictureKeysTest, AnUprightRectangleCutByARectanglePaintedAloneShowsThereAsInAWholePaint)
{
    // Rectangles of one colour that reach past the image's edges, at zooms and scrolls that put their edges at any
    // fraction of a pixel, cut by rectangles painted alone whose last column or row lies inside one, or holds its edge,
    // one of them at the view's edge. Qt's own fill of such a rectangle leaves a level here and there, so this is
    // exact.
    const SlideElementPtr across = showcase::makeShape(QZShapeType::rectangle, {});
    const SlideElementPtr beside = showcase::makeShape(QZShapeType::rectangle, {});
    // Without strokes, the edges seen are those of the fills.
    for (const SlideElementPtr &rectangle : {across, beside})
        rectangle->stroke()->setEnabled(false);
    slide.reset({.elements = {across, beside}});
    // A fixed seed gives the same zooms, scrolls and fractions at each run.
    QRandomGenerator random(11);
    for (const double scale : scales) {
        for (int run = 0; run < 6 && !HasFailure(); ++run) {
            canvas.setMagnificationFactor(0.3 + random.bounded(1.5));
            canvas.scrollView()->scrollBy({random.bounded(200.0) - 100, random.bounded(200.0) - 100});
            // Turns a place in the view into one on the slide, so the edges below can be chosen in
            // points of the view. It follows the current zoom and scroll, and so is used after
            // both are set.
            const auto toDocument = [&](QPointF inView) { return canvas.scrollView()->mapToDocument(inView); };
            const double fraction = random.bounded(1.0);
            // This one starts at 379 plus the fraction, where the other ends, and runs past the
            // right and bottom of the view. The two meet inside the column from 379 to 380,
            // whatever the zoom.
            across->setBounds(QRectF(toDocument(QPointF(379 + fraction, 150 + fraction)),
                                     toDocument(QPointF(view().width() + 40.3, view().height() + 30.6))));
            // Odd runs use a translucent colour and even runs an opaque one. Painting a
            // translucent fill twice over the same pixel would darken or thicken it, which an
            // opaque one would hide.
            showcase::fillWithColor(*across, QColor::fromHsv(run * 50, 200, 220, run % 2 ? 170 : 255));
            beside->setBounds(
                QRectF(toDocument(QPointF(-40.3 - fraction, 60.2)), toDocument(QPointF(379 + fraction, 600))));
            showcase::fillWithColor(*beside, QColor::fromHsv((run * 50 + 120) % 360, 200, 220, 200));
            // The image is dropped: this paint is there to bring the picture up to date, so that
            // the rectangles below are taken from it.
            painted(scale, true);
            const QImage afresh = painted(scale, false);
            // The first two end at 257 + 123 = 380 and 240 + 140 = 380, so their last column holds
            // the edge at 379 plus the fraction. The third ends at 40 + 111 = 151, so its last row
            // holds the top edge at 150 plus the fraction. The fourth and fifth end inside one of
            // the two shapes, and the last ends at the view's right edge.
            const QRect rects[] = {{257, 97, 123, 408}, {240, 80, 140, 300},  {300, 40, 200, 111},
                                   {20, 120, 151, 203}, {500, 300, 201, 149}, {view().width() - 97, 400, 97, 53}};
            for (const QRect &rect : rects) {
                for (const bool fromPicture : {true, false}) {
                    const Difference found =
                        difference(painted(scale, fromPicture, rect), afresh, pixelsInside(rect, scale));
                    // Compares `worst` and not `area`, since `area` would let differences of one
                    // or two levels pass.
                    EXPECT_EQ(found.worst, 0)
                        << "the rectangle " << rect.x() << ", " << rect.y() << ", " << rect.width() << " x "
                        << rect.height() << (fromPicture ? " from the picture" : " anew") << " at " << scale;
                }
            }
        }
    }
}

// A filter for the test of a changed filter below. It alters the colours throughout, so its effect
// can't be lost within the tolerance.
class Inverting : public QZImageFilter
{
public:
    QImage filteredImage(const QImage &image) override
    {
        // The copy shares its pixels until invertPixels() writes to it and detaches it, so the
        // caller's image is left as it was. The alpha isn't inverted by default.
        QImage inverted = image;
        inverted.invertPixels();
        return inverted;
    }
};

/// A key that leaves out anything that changes what is drawn leaves the picture stale.
TEST_F(CanvasPictureKeysTest, EveryInputOfWhatIsDrawnRepaints)
{
    const auto image = [this] { return picture()->fill()->imageProperties(); };
    const auto style = [this](const TextAttributes &change) { title()->text()->addTextAttributes(change); };
    // Gives each case the current style to alter in place and hands the result back, so a case
    // names the one property that it changes and keeps the rest.
    const auto paragraph = [this](const std::function<void(ParagraphStyle &)> &change) {
        title()->text()->modifyParagraphStyle([&](ParagraphStyle style) {
            change(style);
            return style;
        });
    };
    const auto hint = [this] { return element("Hint"); };
    // Where a case paints in the middle, the lines before that paint prepare a state and the one
    // after it is the change under test. The picture then already holds the prepared state, and a
    // key that misses the last change can't be saved by the earlier ones.
    const struct
    {
        const char *input;
        std::function<void()> change;
    } cases[] = {
        {"the text",
         [&] { slide.setText(title(), AttributedText("A Night\nat the Shore", title()->text()->textAttributes())); }},
        {"a colour of the text", [&] { style({.foregroundColor = QColor(80, 220, 120)}); }},
        {"a font size", [&] { style({.font = systemFontOfSize(96)}); }},
        {"a kerning", [&] { style({.kerning = 9}); }},
        {"a stroke of the text", [&] { style({.strokeWidth = -4, .strokeColor = QColor(200, 40, 40)}); }},
        {"an underline", [&] { style({.underlineStyle = UnderlineStyle::single}); }},
        {"a shadow of some letters",
         [&] {
             style({.shadow = TextShadow{{6, 6}, 3, Qt::red}});
         }},
        {"an alignment", [&] { paragraph([](ParagraphStyle &style) { style.alignment = Qt::AlignRight; }); }},
        {"a line height", [&] { paragraph([](ParagraphStyle &style) { style.lineHeightMultiple = 1.4; }); }},
        {"an indent",
         [&] { paragraph([](ParagraphStyle &style) { style.headIndent = style.firstLineHeadIndent = 40; }); }},
        {"capitals", [&] { title()->text()->setIsAllCaps(true); }},
        {"a vertical alignment",
         [&] {
             title()->text()->setScaleBehavior(QZTextScaleBehavior::none);
             // Makes the box 200 taller, because in a box with no height to spare the text would
             // have nowhere to move when its alignment changes.
             title()->setBounds(title()->bounds().adjusted(0, 0, 0, 200));
             painted(1, true);
             title()->text()->setVerticalAlignment(QZVerticalTextAlignment::bottom);
         }},
        {"a shrink to fit",
         [&] {
             title()->text()->setScaleBehavior(QZTextScaleBehavior::none);
             // Takes 120 off the height so that the text has something to shrink for, and paints
             // it unshrunk first.
             title()->setBounds(title()->bounds().adjusted(0, 0, 0, -120));
             painted(1, true);
             title()->text()->setScaleBehavior(QZTextScaleBehavior::shrinkToFit);
         }},
        {"the text's shadow offset", [&] { title()->text()->shadow()->setOffset(20); }},
        {"the text's shadow colour", [&] { title()->text()->shadow()->setColor(Qt::red); }},
        {"the text's shadow blur", [&] { title()->text()->shadow()->setRadius(2); }},
        {"the text's shadow angle", [&] { title()->text()->shadow()->setAngle(45); }},
        {"the text's shadow", [&] { title()->text()->shadow()->setEnabled(false); }},
        {"a text element's prompt",
         [&] {
             // The element is emptied first, so that its prompt is what a change of the prompt's
             // attributes acts on.
             hint()->text()->setTextStorageContents({});
             painted(1, true);
             hint()->text()->setPlaceholderTextAttributes(
                 showcase::textStyle(50, QFont::Bold, Qt::yellow, Qt::AlignRight));
         }},
        {"a text element that is one no more",
         [&] {
             hint()->text()->setTextStorageContents({});
             painted(1, true);
             hint()->setIsTextElement(false);
         }},
        {"a turn of the text", [&] { title()->setRotation(12); }},
        {"the text's opacity", [&] { title()->setOpacity(0.4); }},
        {"another picture",
         [&] {
             picture()->fill()->mediaData()->setMediaFill(showcase::makeSampleMediaFill(showcase::SampleMedia::video));
         }},
        {"a fitted picture", [&] { image()->setScaleBehavior(QZScaleBehavior::scaleToFit); }},
        {"a stretched picture", [&] { image()->setScaleBehavior(QZScaleBehavior::stretchToFill); }},
        {"where the picture lies",
         [&] {
             image()->setScaleBehavior(QZScaleBehavior::customScale);
             painted(1, true);
             // All four edges come in by different amounts, which makes the picture 160 narrower
             // and 70 shorter and also moves its centre.
             image()->setCustomImageBounds(image()->customImageBounds().adjusted(60, 30, -100, -40));
         }},
        {"a turn of the picture in its place",
         [&] {
             image()->setScaleBehavior(QZScaleBehavior::customScale);
             painted(1, true);
             image()->setCustomImageRotation(25);
         }},
        {"a filter", [&] { picture()->fill()->mediaData()->mediaFill()->setFilter(std::make_shared<Inverting>()); }},
        {"a turn of the picture's element", [&] { picture()->setRotation(20); }},
        {"a feather on the picture",
         [&] {
             picture()->feather()->setType(QZGraphicFeatherType::inside);
             picture()->feather()->setRadius(0.3);
         }},
        {"a feather's kind", [&] { glow()->feather()->setType(QZGraphicFeatherType::center); }},
        {"a feather's radius", [&] { glow()->feather()->setRadius(0.3); }},
        {"no feather", [&] { glow()->feather()->setType(QZGraphicFeatherType::none); }},
        {"a gradient's first colour", [&] { glow()->fill()->gradientData()->setFirstColor(QColor(20, 200, 90)); }},
        {"a gradient's last colour", [&] { glow()->fill()->gradientData()->setSecondColor(QColor(20, 200, 90)); }},
        {"a gradient's angle", [&] { glow()->fill()->gradientData()->setAngle(20); }},
    };
    for (const double scale : {1.0, 1.5}) {
        for (const auto &[input, change] : cases) {
            slide.reset(showcase::sampleSlide());
            const QImage before = painted(scale, true);
            change();
            const QImage after = painted(scale, true);
            ASSERT_TRUE(view().holdsPicture()) << input << " at " << scale;
            // The change must be visible beyond the tolerance. If it weren't, a stale picture
            // would look the same as a fresh one and the check below would pass without testing
            // the key.
            EXPECT_FALSE(difference(before, after, after.rect()).area.isEmpty()) << input << " shows at " << scale;
            const Difference found = difference(after, painted(scale, false), pixelsInside(view().rect(), scale));
            EXPECT_TRUE(found.area.isEmpty()) << input << " at " << scale << ": " << found;
        }
    }
}

/// Each seed, at each scale, edits at random any element of the sample slide, its text, picture or feather among
/// them, and the view. After each edit, the view painted from the picture, and a rectangle of it painted alone, are
/// what a fresh paint shows there.
class RandomKeyedEditsTest : public CanvasPictureKeysTest, public testing::WithParamInterface<quint32>
{
};

// Builds a table of edits, then at each scale picks 24 of them in turn. One generator supplies the
// edits, their values and the rectangles, so a new draw anywhere shifts all that follow it for a
// given seed.
TEST_P(RandomKeyedEditsTest, ShowWhatAFreshPaintShows)
{
    // The variable takes the place of the parameter in both instances, which then run the same
    // seed. Text that isn't a number reads as 0.
    const quint32 seed =
        qEnvironmentVariableIsSet("QZ_RANDOM_SEED") ? qEnvironmentVariable("QZ_RANDOM_SEED").toUInt() : GetParam();
    std::cout << "Seed " << seed << " (QZ_RANDOM_SEED replays it)" << std::endl;
    QRandomGenerator random(seed);
    const auto any = [&] { return elements().at(random.bounded(int(elements().size()))); };
    // Null when no element fits, which happens once the texts or pictures have been removed or
    // changed, so the edits that use it test the result first.
    const auto anyOf = [&](const std::function<bool(const SlideElementPtr &)> &kind) -> SlideElementPtr {
        showcase::SlideElements found;
        std::ranges::copy_if(elements(), std::back_inserter(found), kind);
        return found.isEmpty() ? nullptr : found.at(random.bounded(int(found.size())));
    };
    const auto anyText = [&] {
        return anyOf([](const auto &element) { return !element->text()->textStorage().isEmpty(); });
    };
    const auto anyPicture = [&] {
        return anyOf([](const auto &element) { return element->fill()->type() == QZGraphicFillType::media; });
    };
    // The alpha runs from 128 to 255, so most colours let what lies below show through, and a
    // layer missing from a repaint can be seen.
    const auto anyColor = [&] { return QColor::fromHsv(random.bounded(360), 200, 220, 128 + random.bounded(128)); };
    // One of the five is empty, which leaves a text element with its prompt. anyText() then passes
    // that element over until something such as an undo gives it text again.
    const QString words[] = {"Lights", "on the water", "Tickets at the gate\nfrom seven", "", "Summer"};

    const std::vector<std::pair<const char *, std::function<void()>>> edits = {
        {"a move",
         [&] {
             const auto e = any();
             e->setBounds(e->bounds().translated(random.bounded(160.0) - 80, random.bounded(160.0) - 80));
         }},
        {"a resize",
         [&] {
             const auto e = any();
             e->setBounds(e->bounds().adjusted(0, 0, random.bounded(80.0) - 40, random.bounded(80.0) - 40));
         }},
        {"a rotation", [&] { any()->setRotation(random.bounded(360.0)); }},
        {"an opacity", [&] { any()->setOpacity(0.2 + random.bounded(0.8)); }},
        {"a fill colour",
         [&] {
             const auto e = any();
             e->fill()->setType(QZGraphicFillType::color);
             e->fill()->colorData()->setColor(anyColor());
         }},
        {"a gradient",
         [&] {
             const auto e = any();
             showcase::fillWithGradient(*e, anyColor(), anyColor());
             e->fill()->gradientData()->setAngle(random.bounded(360.0));
         }},
        {"a stroke",
         [&] {
             const auto e = any();
             e->stroke()->setEnabled(true);
             e->stroke()->setWidth(random.bounded(12.0));
         }},
        {"a shadow",
         [&] {
             const auto e = any();
             // The radius is set even when the shadow has just been turned off, so a later edit
             // may turn it on with a radius drawn earlier and then replaced.
             e->shadow()->setEnabled(!e->shadow()->enabled());
             e->shadow()->setRadius(random.bounded(30.0));
         }},
        {"a feather",
         [&] {
             const QZGraphicFeatherType kinds[] = {QZGraphicFeatherType::none, QZGraphicFeatherType::inside,
                                                   QZGraphicFeatherType::center, QZGraphicFeatherType::outside};
             const auto e = any();
             e->feather()->setType(kinds[random.bounded(4)]);
             e->feather()->setRadius(random.bounded(0.6));
         }},
        {"a text",
         [&] {
             if (const auto e = anyText())
                 slide.setText(e, AttributedText(words[random.bounded(5)], e->text()->textAttributes()));
         }},
        {"a text colour",
         [&] {
             if (const auto e = anyText())
                 e->text()->addTextAttributes({.foregroundColor = anyColor()});
         }},
        {"a text size",
         [&] {
             if (const auto e = anyText())
                 e->text()->addTextAttributes({.font = systemFontOfSize(20 + random.bounded(80))});
         }},
        {"a text alignment",
         [&] {
             if (const auto e = anyText()) {
                 const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
                 const Qt::Alignment alignment = alignments[random.bounded(3)];
                 e->text()->modifyParagraphStyle([&](ParagraphStyle style) {
                     style.alignment = alignment;
                     return style;
                 });
             }
         }},
        {"capitals",
         [&] {
             if (const auto e = anyText())
                 e->text()->setIsAllCaps(!e->text()->isAllCaps());
         }},
        {"a text shadow",
         [&] {
             if (const auto e = anyText()) {
                 e->text()->shadow()->setEnabled(true);
                 e->text()->shadow()->setOffset(random.bounded(12.0));
             }
         }},
        {"a picture's place",
         [&] {
             if (const auto e = anyPicture()) {
                 const QZScaleBehavior behaviour = allScaleBehaviors[random.bounded(int(allScaleBehaviors.size()))];
                 e->fill()->imageProperties()->setScaleBehavior(behaviour);
                 // The rotation is set just for the behaviour that places the picture freely.
                 if (behaviour == QZScaleBehavior::customScale)
                     e->fill()->imageProperties()->setCustomImageRotation(random.bounded(360.0));
             }
         }},
        {"another picture",
         [&] {
             if (const auto e = anyPicture())
                 e->fill()->mediaData()->setMediaFill(showcase::makeSampleMediaFill(
                     random.bounded(2) ? showcase::SampleMedia::picture : showcase::SampleMedia::video));
         }},
        {"an undo", [&] { slide.undoManager()->undo(); }},
        {"a redo", [&] { slide.undoManager()->redo(); }},
        {"a zoom", [&] { canvas.setMagnificationFactor(0.3 + random.bounded(1.2)); }},
        {"a scroll",
         [&] {
             canvas.scrollView()->scrollBy({random.bounded(300.0) - 150, random.bounded(300.0) - 150});
         }},
        {"a selection", [&] { host.select({any()}); }},
        {"an element brought to the front", [&] { slide.putInFront({any()}); }},
        {"an element removed",
         [&] {
             // Removal stops at four elements, so that removals can't leave any() with an empty
             // list to draw from.
             if (elements().size() > 4)
                 slide.remove({any()});
         }},
        {"an element copied", [&] { slide.setElements(elements() + showcase::copiesOf({any()})); }},
    };

    constexpr int steps = 24;
    for (const double scale : scales) {
        // The slide and zoom start over at each scale, but the generator runs on, so each scale
        // gets edits of its own.
        slide.reset(showcase::sampleSlide());
        canvas.setMagnificationFactor(0.5);
        painted(scale, true);
        // Stops at the first failing step, since later steps would build on a picture already
        // known to be wrong.
        for (int step = 0; step < steps && !HasFailure(); ++step) {
            const auto &[what, edit] = edits.at(random.bounded(int(edits.size())));
            edit();
            const std::string when = std::string(what) + " (step " + std::to_string(step) + ")";
            // Painted alone first, then whole, or the other way round.
            const bool aloneFirst = random.bounded(2);
            // The corner lies inside the view and the size is at least 1 x 1, so the part left
            // after cutting is never empty; painted() would take an empty one for the whole view.
            // In a view 800 wide, a rectangle at 790 of width 120 is cut to 10.
            const QRect part = QRect(random.bounded(view().width()), random.bounded(view().height()),
                                     1 + random.bounded(300), 1 + random.bounded(300))
                               & view().rect();
            std::optional<QImage> alone;
            if (aloneFirst)
                alone = painted(scale, true, part);
            expectFresh(scale, when);
            if (!alone)
                alone = painted(scale, true, part);
            // Compared within the part alone, as the rest of `alone` is still magenta.
            const Difference found = difference(*alone, painted(scale, false), pixelsInside(part, scale));
            EXPECT_TRUE(found.area.isEmpty())
                << when << ", the rectangle " << part.x() << ", " << part.y() << ", " << part.width() << " x "
                << part.height() << " painted alone at " << scale << ": " << found;
        }
    }
}

// Each value becomes a test of its own, with the same edits at each ordinary run.
INSTANTIATE_TEST_SUITE_P(CanvasPictureKeys, RandomKeyedEditsTest, testing::Values(7u, 2024u));

/// The same in the window, at the scale of its screen, with the grid, which follows the scale that the view itself is
/// drawn at. Between edits the window repaints what they change, and the grid comes and goes.
class CanvasPictureKeysInTheWindowTest : public WindowFixture
{
protected:
    EaselDocumentView &view() { return *canvas.canvasView(); }

    QImage shown() { return shownOf(view()); }
};

// Compares three images' worth of painting at each step: the repaint of the edit itself, the whole
// view again from the picture, and the whole view without it.
TEST_F(CanvasPictureKeysInTheWindowTest, ShowsWhatAFreshPaintShows)
{
    QRandomGenerator random(3);
    for (int step = 0; step < 30 && !HasFailure(); ++step) {
        const SlideElementPtr element = elements().at(random.bounded(int(elements().size())));
        // Steps 0, 3, 6 and so on change the grid, 10 of the 30, and the others move an element.
        const bool isGridEdit = step % 3 == 0;
        if (isGridEdit) {
            // The grid is switched at each of these steps and its colour changed as well, even
            // when it has just been hidden, so it comes back in a colour that the picture hasn't
            // seen.
            canvas.setIsGridShowing(!canvas.isGridShowing());
            canvas.setGridColor(QColor::fromHsv(random.bounded(360), 200, 220, 128 + random.bounded(128)));
        } else {
            element->setBounds(element->bounds().translated(random.bounded(40.0) - 20, random.bounded(40.0) - 20));
        }
        // Lets the window paint what the edit changed before update() asks for the whole view.
        // Called the other way round, the whole repaint would swallow the partial one.
        shown();
        view().update();
        const QImage kept = shown();
        ASSERT_TRUE(view().holdsPicture());
        view().setKeepsPicture(false);
        view().update();
        const QImage fresh = shown();
        // Put back before the comparison, because the next step expects the view to hold a picture
        // again.
        view().setKeepsPicture(true);
        // The whole image is compared, as the view is grabbed by itself here, with no offset and
        // no magenta around it.
        const Difference found = difference(kept, fresh, kept.rect());
        EXPECT_TRUE(found.area.isEmpty()) << (isGridEdit ? "the grid" : "a move") << " (step " << step << ") at "
                                          << view().devicePixelRatio() << ": " << found;
    }
}

} // namespace
} // namespace qz::test
