/*
 * Checks how a media fill reads, scales and paints pictures and video frames, by drawing onto
 * small canvases and looking at single pixels. A test writes its media into a temporary folder,
 * makes a fill from the file's address and draws it, then compares colours, stored rectangles,
 * keys or counters. Drawing is not only output: it reads the file, keeps bitmaps and may store the
 * picture's size and rectangle in the fill's properties, so the order of draws and checks matters.
 * Some tests also lean on state beyond the fixture: the image cache's statistics, Qt's allocation
 * limit and captured standard output.
 */
#include <figura/media/MediaPictureReader.h>
#include <figura/tests/media/MediaFixture.h>
#include <outside/sundry/QZImageFilter.h>
#include <platform/drawing/DrawingContext.h>
#include <platform/drawing/ImageCache.h>
#include <testing/WrittenMedia.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPaintEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>

#include <thread>

namespace qz {
namespace {

using namespace test;
using Hint = EaselElementDrawingHint;

// Leaves a margin of 50 on each side of the 200 × 200 canvas, so a test can also see what is
// painted outside the element.
const QRectF frame(50, 50, 100, 100);

// The left half ends before `width / 2`, so a picture 20 wide changes colour between x = 9 and x =
// 10. With an odd width the right half gets the extra column.
QImage halves(QSize size, const QColor &left, const QColor &right)
{
    // Two opaque colours give a picture with no alpha channel at all, which the tests of alpha
    // inversion need in order to tell an opaque picture from a translucent one.
    QImage image(size, left.alpha() == 255 && right.alpha() == 255 ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixelColor(x, y, x < size.width() / 2 ? left : right);
    }
    return image;
}

struct MediaDrawingTest : MediaTest
{
    MediaDrawingTest() { outline.addRect(frame); }

    // Writes into the test's own folder. A second picture saved under the same name replaces the
    // first, so two files needed at once must be given different names.
    QUrl saved(const QImage &image, const QString &name = "picture.png")
    {
        EXPECT_TRUE(image.save(folder.filePath(name)));
        return QUrl::fromLocalFile(folder.filePath(name));
    }

    void use(const QImage &image) { fill = owned(QZMediaFill::mediaFill(saved(image))); }

    // Draws the current fill into the frame on a white canvas. The canvas has 200 × 200 units at
    // any `devicePixelRatio`, only more pixels: at 16 the frame of 100 units is 1600 pixels wide.
    // This is how the tests stand in for zooming in, since the fill then needs a higher
    // resolution.
    QImage render(EaselElementDrawingHints hints = {}, double rotation = 0, double devicePixelRatio = 1)
    {
        QImage canvas(QSize(200, 200) * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
        canvas.setDevicePixelRatio(devicePixelRatio);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        // Turns the painter about the middle of the frame, not about the canvas's corner. `draw`
        // is told the same angle, so that it can take account of a turn the painter already
        // carries.
        painter.translate(frame.center());
        painter.rotate(-rotation);
        painter.translate(-frame.center());
        DrawingContext context(painter);
        fill->draw(context, outline, hints, frame.size(), rotation, frame);
        return canvas;
    }

    /// The colours at some points, as letters: red, blue, white, or `?` for any other.
    static std::string sample(const QImage &canvas, std::initializer_list<QPoint> points)
    {
        std::string letters;
        for (const QPoint point : points) {
            // The points are in canvas units but `pixelColor` counts pixels, so (50, 100) at a
            // ratio of 2 reads pixel (100, 200).
            const QColor color = canvas.pixelColor(point * canvas.devicePixelRatio());
            // Red and blue have a tolerance of their own, which leaves room for lossy JPEG and
            // video colours. A blend, such as a half-covered edge pixel, falls through to `?`.
            letters += isNear(color, Qt::red, 0.05)    ? 'r'
                       : isNear(color, Qt::blue, 0.05) ? 'b'
                       : isNear(color, Qt::white)      ? 'w'
                                                       : '?';
        }
        return letters;
    }

    // Deletes itself and its files with the fixture, after each test.
    QTemporaryDir folder;
    QPainterPath outline;
    std::shared_ptr<QZMediaFill> fill;
};

// The picture is twice as wide as high and the frame is square, so each behaviour gives a
// different rectangle. Fitting makes it 100 × 50 at y = 75, and filling makes it 200 × 100 from x
// = 0, with the outline cutting off both sides.
TEST_F(MediaDrawingTest, EachBehaviourPlacesThePictureAndLeavesItsRectangle)
{
    using enum QZScaleBehavior;
    use(halves({20, 10}, Qt::red, Qt::blue));
    // The five points are just outside the left edge, the first and last pixel inside on the
    // middle row, and two opposite corners. Only fitting leaves the corners white. The fill is not
    // made anew between cases: the first custom scale has no rectangle yet and takes the frame,
    // while the last keeps the one that filling left behind.
    const std::tuple<QZScaleBehavior, QRectF, const char *> cases[] = {{customScale, frame, "wrbrb"},
                                                                       {scaleToFit, {50, 75, 100, 50}, "wrbww"},
                                                                       {stretchToFill, frame, "wrbrb"},
                                                                       {scaleToFill, {0, 50, 200, 100}, "wrbrb"},
                                                                       {customScale, {0, 50, 200, 100}, "wrbrb"}};
    for (const auto &[behavior, bounds, colors] : cases) {
        fill->imageProperties()->setScaleBehavior(behavior);
        for (const double ratio : {1, 2})
            EXPECT_EQ(sample(render({}, 0, ratio), {{49, 100}, {50, 100}, {149, 100}, {50, 50}, {149, 149}}), colors);
        EXPECT_EQ(fill->imageProperties()->customImageBounds(), bounds);
    }
    EXPECT_EQ(fill->imageProperties()->naturalSize(), QSizeF(20, 10));
}

TEST_F(MediaDrawingTest, APartialRepaintOfAChildWidgetLeavesThePictureInPlace)
{
    // Paints the fixture's fill as `render` does, but into a widget that Qt offsets and clips.
    // `test` must be set before the first paint.
    struct Canvas : QWidget
    {
        void paintEvent(QPaintEvent *) override
        {
            QPainter painter(this);
            painter.fillRect(rect(), Qt::white);
            DrawingContext context(painter);
            test->fill->draw(context, test->outline, {}, frame.size(), 0, frame);
        }
        MediaDrawingTest *test;
    };
    use(halves({20, 10}, Qt::red, Qt::blue));
    QWidget window;
    // Declared after its parent, so it is destroyed first and leaves the window's list of
    // children. The other way round, the window would delete an object that lives on the stack.
    Canvas canvas;
    canvas.test = this;
    canvas.setParent(&window);
    canvas.setGeometry(33, 17, 200, 200);
    window.resize(250, 250);

    for (const double ratio : {1, 2}) {
        QImage shown(QSize(200, 200) * ratio, QImage::Format_RGB32);
        shown.setDevicePixelRatio(ratio);
        // Black marks what the repaint did not reach, which `sample` reports as `?`.
        shown.fill(Qt::black);
        const QRect dirty(80, 60, 40, 40);
        // The source region is in window coordinates, hence the shift by the canvas's position:
        // (80, 60) on the canvas is (113, 77) in the window. Placing it at `dirty.topLeft()` lets
        // the points below be read as canvas coordinates.
        window.render(&shown, dirty.topLeft(), dirty.translated(canvas.pos()));
        // In order: left of the repainted part, the last row above the fitted picture, its first
        // row at y = 75, and the last repainted pixel, which lies in the right half.
        EXPECT_EQ(sample(shown, {{79, 80}, {80, 74}, {80, 75}, {119, 99}}), "?wrb");
    }
}

TEST_F(MediaDrawingTest, AScaledOrTurnedPictureShowsInPartOfARepaintWhatItShowsInTheWhole)
{
    // Fine stripes, where the smallest shift of a sample shows. Qt steps along each row of a scaled or turned picture
    // from where the row starts, so where that is must not depend on the cut.
    QImage stripes(700, 300, QImage::Format_RGB32);
    // Makes a checkerboard of cells two pixels wide and three high: (0, 0) gives 0 and is blue,
    // (2, 0) gives 1 and is yellow, (2, 3) gives 2 and is blue again.
    for (int y = 0; y < stripes.height(); ++y) {
        for (int x = 0; x < stripes.width(); ++x)
            stripes.setPixel(x, y, (x / 2 + y / 3) % 2 ? qRgb(250, 240, 20) : qRgb(10, 20, 200));
    }
    use(stripes);
    fill->imageProperties()->setScaleBehavior(QZScaleBehavior::stretchToFill);
    // Fractional edges keep the picture off the pixel grid, and its size differs from 700 × 300,
    // so even the case without rotation has to resample.
    const QRectF wide(15.3, 40.6, 1000.4, 260.2);
    QPainterPath ellipse;
    ellipse.addEllipse(wide);
    for (const double ratio : {1.0, 1.25, 2.0}) {
        for (const double rotation : {0.0, 3.7, 160.0}) {
            SCOPED_TRACE(testing::Message() << rotation << " degrees at " << ratio << "x");
            // Draws the same scene each time, limited to `repainted`, or without a limit when the
            // region is empty.
            const auto drawn = [&](const QRegion &repainted) {
                QImage canvas(QSize(1040, 340) * ratio, QImage::Format_ARGB32_Premultiplied);
                canvas.fill(Qt::white);
                // The system clip is what Qt sets for a partial repaint, beneath any clip the
                // painter sets itself. It counts in device pixels, unlike the drawing, which goes
                // through `painter.scale`.
                if (!repainted.isEmpty())
                    canvas.paintEngine()->setSystemClip(repainted);
                QPainter painter(&canvas);
                painter.scale(ratio, ratio);
                painter.translate(wide.center());
                painter.rotate(-rotation);
                painter.translate(-wide.center());
                DrawingContext context(painter);
                fill->draw(context, ellipse, {}, wide.size(), rotation, wide);
                painter.end();
                canvas.paintEngine()->setSystemClip({});
                return canvas;
            };
            const QImage whole = drawn({});
            // Multiplied by the ratio because both the clip and `copy` count in pixels. Only this
            // part is compared, as the clipped canvas stays white elsewhere, and it must match the
            // whole drawing pixel for pixel.
            const QRect part(QPoint(613, 60) * ratio, QSize(190, 200) * ratio);
            EXPECT_EQ(drawn(part).copy(part), whole.copy(part));
        }
    }
}

TEST_F(MediaDrawingTest, WhatItCoversIsKeyedAlikeWhileThePictureIsDecodedAgainAtAHigherResolution)
{
    // A blurred silhouette of the picture is kept under this key. Drawing at a deeper zoom decodes the picture again,
    // which must not part the drawing that did so, and reused a silhouette, from the next, which would make a new one.
    use(halves(QSize(1600, 1200), Qt::red, Qt::blue));
    render();
    const QImage small = fill->cachedImage();
    const size_t first = fill->coverageKey();
    render({}, 0, 6);
    // Without a second decoding at the larger size, the equal keys below would prove nothing.
    ASSERT_GT(fill->cachedImage().width(), small.width()) << "decoded again";
    EXPECT_EQ(fill->coverageKey(), first);
    fill->imageProperties()->setAlphaInverted(true);
    EXPECT_NE(fill->coverageKey(), first) << "what the bitmap shows changed";
}

// Drawing stores the rectangle and the natural size it works out, which must neither announce a
// change where there is none nor add an undo step.
TEST_F(MediaDrawingTest, RepaintsAndRenderersLeaveTheModelAlone)
{
    use(halves({20, 10}, Qt::red, Qt::blue));
    const QSignalSpy bounds(fill->imageProperties().get(), &QZMediaFillImageProperties::customImageBoundsChanged);
    const QSignalSpy sizes(fill->imageProperties().get(), &QZMediaFillImageProperties::naturalSizeChanged);
    // A drawing for the renderer shows the picture yet leaves the stored rectangle untouched. The
    // ordinary drawing below is the one that stores it.
    EXPECT_EQ(sample(render(Hint::forRenderer), {{60, 100}}), "r");
    EXPECT_EQ(bounds.count(), 0);

    render();
    // Makes the next drawing read the file afresh. It arrives at the same size and rectangle, so
    // both signals stay at one emission.
    fill->invalidateCachedImage(true);
    render();
    EXPECT_EQ(bounds.count(), 1);
    EXPECT_EQ(sizes.count(), 1);
    EXPECT_FALSE(undo.canUndo());
}

// The custom rectangle keeps its place on the canvas when the element turns: only the picture
// inside it turns.
TEST_F(MediaDrawingTest, ACustomRectangleIsAPlaceOnTheCanvas)
{
    use(halves({20, 20}, Qt::red, Qt::blue));
    const auto properties = fill->imageProperties();
    properties->setScaleBehavior(QZScaleBehavior::customScale);
    properties->setCustomImageBounds({50, 50, 40, 40});
    // Three points lie in corners of the 40 × 40 rectangle and the last lies below it, still
    // inside the outline. Unturned, red covers x from 50 to 70 and blue from 70 to 90, hence
    // "rbrw".
    const auto corners = {QPoint(55, 55), QPoint(85, 55), QPoint(55, 85), QPoint(55, 145)};

    EXPECT_EQ(sample(render(), corners), "rbrw");
    // Turned by 90 degrees anticlockwise, the right half comes to the top and the left half to the
    // bottom, so both upper points are blue.
    EXPECT_EQ(sample(render({}, 90), corners), "bbrw");
    properties->setCustomImageRotation(90);
    EXPECT_EQ(sample(render(), corners), "bbrw");
    // The element's angle and the picture's own add up: 90 and 90 make 180, which swaps left and
    // right.
    EXPECT_EQ(sample(render({}, 90), corners), "brbw");
}

TEST_F(MediaDrawingTest, UndoingAChangeOfBehaviourBringsTheCustomRectangleBack)
{
    use(halves({20, 10}, Qt::red, Qt::blue));
    const auto properties = fill->imageProperties();
    const QRectF arranged(10, 20, 300, 150);
    properties->setScaleBehavior(QZScaleBehavior::customScale);
    properties->setCustomImageBounds(arranged);
    // Closes the undo step, so that the change of behaviour below becomes a step of its own.
    // Otherwise one undo would take the arranged rectangle away as well.
    undo.closeEventGroup();

    properties->setScaleBehavior(QZScaleBehavior::scaleToFit);
    // The second round draws after a redo, which must put the change on top of the undo stack
    // again without the drawing adding anything over it.
    for (int round = 0; round < 2; ++round) {
        render();
        EXPECT_EQ(undo.undoActionName(), "Set Scale Behavior");
        undo.undo();
        EXPECT_EQ(properties->customImageBounds(), arranged);
        undo.redo();
    }

    // What drawing stores goes back with the change that made it draw otherwise.
    render();
    // The fitted rectangle was worked out by drawing, not set by the test. For this picture it is
    // (50, 75, 100, 50), and filling then replaces it with (0, 50, 200, 100).
    const QRectF fitted = properties->customImageBounds();
    undo.closeEventGroup();
    properties->setScaleBehavior(QZScaleBehavior::scaleToFill);
    render();
    EXPECT_NE(properties->customImageBounds(), fitted);
    undo.undo();
    EXPECT_EQ(properties->customImageBounds(), fitted);
}

TEST_F(MediaDrawingTest, APictureBeyondQtsLimitDrawsAtTheResolutionItIsSeen)
{
    // The limit holds for the whole process and counts in megabytes, so it is put back in each
    // round. The check made while it is lowered is an `EXPECT`, which goes on after a failure and
    // so still reaches that line.
    const int limit = QImageReader::allocationLimit();
    // One megabyte holds 512 × 512 pixels; the JPEG decoder reduces as it decodes, the PNG decoder cannot.
    for (const char *name : {"large.jpg", "large.png"}) {
        SCOPED_TRACE(name);
        fill = owned(QZMediaFill::mediaFill(saved(halves({1024, 1024}, Qt::red, Qt::blue), name)));
        // A wrong size on purpose: drawing must replace it with the file's true size, not with the
        // size of the reduced picture it decoded.
        fill->imageProperties()->setNaturalSize({7, 7});
        QImageReader::setAllocationLimit(1);
        EXPECT_EQ(sample(render(), {{60, 100}, {140, 100}}), "rb");
        QImageReader::setAllocationLimit(limit);
        EXPECT_EQ(fill->imageProperties()->naturalSize(), QSizeF(1024, 1024));
        // 1024 × 1024 pixels at four bytes are 4 MB, so the picture must have been reduced to fit
        // one megabyte. The lower bound is the 100 pixels it covers on the canvas.
        EXPECT_LE(fill->imageFromDisc().width(), 512);
        EXPECT_GE(fill->imageFromDisc().width(), 100);
    }
}

// 8660 × 5773 is close to 50 million pixels, or about 200 million bytes at four bytes each. The
// fill must stay sharp without ever holding that much.
TEST_F(MediaDrawingTest, AFiftyMegapixelPhotoDrawsSharpWithinTheImageBudget)
{
    const QSize photo(8660, 5773);
    const QString file = folder.filePath("photo.jpg");
    {
        // In colour, as a camera takes it: Qt decodes that to four bytes a pixel, beyond its own limit.
        QImage picture(photo, QImage::Format_RGB888);
        picture.fill(Qt::black);
        QPainter(&picture).fillRect(photo.width() / 2, 0, photo.width() / 2, photo.height(), Qt::white);
        ASSERT_TRUE(picture.save(file, "JPG", 50));
    }
    expectWarning("exceeds the current allocation limit");
    // Shows that a plain `QImageReader` gives up on this file, so what is drawn below comes from
    // decoding at a reduced size. The expected warning has to be announced before the read that
    // prints it.
    EXPECT_TRUE(QImageReader(file).read().isNull());
    fill = owned(QZMediaFill::mediaFill(QUrl::fromLocalFile(file)));

    // Adds up the picture as read and the bitmap as drawn. Where the two share one buffer it
    // counts twice, so the sum is never too low.
    const auto held = [&] { return fill->imageFromDisc().sizeInBytes() + fill->cachedImage().sizeInBytes(); };
    const QImage canvas = render();
    // JPEG at quality 50 alters colours a little, so the halves are told apart by wide limits
    // rather than as exact black and white.
    EXPECT_LT(qGray(canvas.pixel(60, 100)), 30);
    EXPECT_GT(qGray(canvas.pixel(140, 100)), 225);
    EXPECT_EQ(fill->imageProperties()->naturalSize(), QSizeF(photo));
    const int seen = fill->imageFromDisc().width();
    EXPECT_GE(seen, 100);
    EXPECT_LE(held(), ImageCache::budgetInBytes / 2);

    // Zoomed in eightfold on a screen of twice the density.
    render({}, 0, 16);
    EXPECT_GT(fill->imageFromDisc().width(), seen);
    // The frame is now 100 × 16 = 1600 pixels wide. A picture of at least half that width passes.
    EXPECT_GE(fill->imageFromDisc().width() * 2, 1600);
    EXPECT_LE(held(), ImageCache::budgetInBytes / 2);
    EXPECT_LE(ImageCache::statistics().bytes, ImageCache::budgetInBytes);
}

TEST_F(MediaDrawingTest, AVideoBeyondQtsLimitDrawsAtTheResolutionItIsSeen)
{
    // DCI 8K: more pixels than Qt makes into one image.
    const QSize film(8192, 4320);
    const QString path = folder.filePath("film.mkv");
    ASSERT_TRUE(written::halvesVideo(path, film));
    fill = owned(QZMediaFill::mediaFill(QUrl::fromLocalFile(path)));
    // Stands in for the probing of the file: a video gives no frame until its natural size is
    // known.
    fill->silentlyUpdateMetadata({.naturalSize = film});

    const auto held = [&] { return fill->imageFromDisc().sizeInBytes() + fill->cachedImage().sizeInBytes(); };
    EXPECT_EQ(sample(render(), {{60, 100}, {140, 100}}), "rb");
    EXPECT_EQ(fill->imageProperties()->naturalSize(), QSizeF(film));
    const int seen = fill->imageFromDisc().width();
    EXPECT_GE(seen, 100);
    // The frame must be decoded close to the 100 pixels it covers, not at its full 8192.
    EXPECT_LE(seen, 256);

    // Zoomed in eightfold on a screen of twice the density.
    EXPECT_EQ(sample(render({}, 0, 16), {{60, 100}, {140, 100}}), "rb");
    EXPECT_GE(fill->imageFromDisc().width(), 1600);
    EXPECT_EQ(fill->imageProperties()->naturalSize(), QSizeF(film));
    EXPECT_LE(held(), ImageCache::budgetInBytes / 2);

    // A copy that was cut short shows the film icon, at the size at which it is seen.
    QFile::resize(path, 5000);
    // Lets go of the frame already read, so that the next drawing has to turn to the shortened
    // file.
    fill->invalidateCachedImage(true);
    testing::internal::CaptureStdout();
    const QImage canvas = render();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // Tells the icon from the frame: pure red has a grey value of 255 × 11 / 32 = 87 and white has
    // 255, so only something darker than both is below 60.
    EXPECT_LT(qGray(canvas.pixel(52, 100)), 60);
    EXPECT_LE(fill->imageFromDisc().width(), 256);
}

// A failed read must be remembered. Each deeper zoom asks for more resolution, and would otherwise
// read the broken file again.
TEST_F(MediaDrawingTest, AFileThatFailedIsReadAgainAtNoZoomUntilItChanges)
{
    // Both cut short within their picture data; a video without its frame shows the film icon instead.
    const QByteArray png = written::blackPng({4000, 4000});
    const QUrl picture = written::file(folder.filePath("cut.png"), png.left(png.size() / 2));
    ASSERT_FALSE(picture.isEmpty());
    const QString film = folder.filePath("cut.mkv");
    ASSERT_TRUE(written::halvesVideo(film, {8192, 4320}, 1));
    QFile::resize(film, QFileInfo(film).size() / 2);

    // The picture says once that it failed, rather than at each draw, and once more when it fails again as changed.
    const std::tuple<QString, int> cases[] = {{picture.toLocalFile(), 1}, {film, 0}};
    for (const auto &[path, reports] : cases) {
        SCOPED_TRACE(qPrintable(path));
        fill = owned(QZMediaFill::mediaFill(QUrl::fromLocalFile(path)));
        if (fill->type() == QZMediaFillType::video)
            fill->silentlyUpdateMetadata({.naturalSize = {8192, 4320}});
        const auto reads = std::make_shared<MediaReadCounter>();
        fill->setReadCounter(reads);
        testing::internal::CaptureStdout();
        // Goes up through several zooms and back to the first. All six drawings together may read
        // the file only once.
        for (const double zoom : {1.0, 1.5, 2.0, 3.0, 4.0, 1.0})
            render({}, 0, zoom);
        const QString printed = QString::fromStdString(testing::internal::GetCapturedStdout());
        EXPECT_EQ(printed.count("because image failed to load"), reports);
        EXPECT_EQ(reads->reads(), 1u);

        // Nothing is written: the file is opened because `setFileTime` needs an open file, and
        // appending leaves its contents alone. A date one day ahead surely differs from the
        // remembered one, however coarsely the file system keeps time.
        QFile touched(path);
        ASSERT_TRUE(touched.open(QIODevice::Append));
        touched.setFileTime(QDateTime::currentDateTime().addDays(1), QFile::FileModificationTime);
        touched.close();
        testing::internal::CaptureStdout();
        render({}, 0, 8);
        // The second drawing checks that the new failure is remembered as well: the total is two
        // reads, not three.
        render({}, 0, 8);
        EXPECT_EQ(QString::fromStdString(testing::internal::GetCapturedStdout()).count("because image failed to load"),
                  reports);
        EXPECT_EQ(reads->reads(), 2u);
    }
}

TEST_F(MediaDrawingTest, AReadCounterCountsOnlyTheReadsOfThoseItWasHandedTo)
{
    const QUrl counted = saved(halves({8, 8}, Qt::red, Qt::blue), "counted.png");
    const auto reads = std::make_shared<MediaReadCounter>();
    // Each call makes a reader of its own, so the two threads share only the file. A null counter
    // stands for a reader that was handed none.
    const auto readEach = [&counted](const std::shared_ptr<MediaReadCounter> &counter, int times) {
        MediaPictureReader reader;
        reader.setReadCounter(counter);
        for (int time = 0; time < times; ++time)
            EXPECT_FALSE(reader.readImage(counted).isNull());
    };
    // The same file, read meanwhile on another thread by a reader that was not handed the counter.
    std::thread elsewhere(readEach, nullptr, 50);
    readEach(reads, 3);
    // Must come before the count is checked, and before `counted`, which the thread holds by
    // reference, goes out of scope.
    elsewhere.join();
    EXPECT_EQ(reads->reads(), 3u);

    // A fill tells of its reads, also once it has forgotten what it read; another fill of the file does not.
    const auto other = owned(QZMediaFill::mediaFill(counted));
    fill = owned(QZMediaFill::mediaFill(counted));
    fill->setReadCounter(reads);
    EXPECT_FALSE(fill->imageFromDisc().isNull());
    fill->invalidateCachedImage(true);
    EXPECT_FALSE(fill->imageFromDisc().isNull());
    EXPECT_FALSE(other->imageFromDisc().isNull());
    // Three reads from the reader above and two from `fill`, before and after it forgot its
    // picture. The read by `other` is not among them.
    EXPECT_EQ(reads->reads(), 5u);
    EXPECT_EQ(fill->copy()->readCounter(), nullptr);
}

// At four bytes a pixel the declared size would take 1.6 × 10¹⁹ bytes, more than a signed 64-bit
// number holds, so sizes have to be limited before they are multiplied out.
TEST_F(MediaDrawingTest, AHugeDeclaredSizeIsReadWithinTheBudget)
{
    const QUrl url = written::file(folder.filePath("huge.svg"),
                                   R"(<svg xmlns="http://www.w3.org/2000/svg" width="2000000000" height="2000000000">)"
                                   R"(<rect width="2000000000" height="2000000000" fill="red"/></svg>)");
    ASSERT_FALSE(url.isEmpty());

    MediaPictureReader reader;
    // The empty size asks for no particular resolution, which leaves only the reader's own limit
    // to hold the picture down. Its width is -1, so the lower bound below matters for the first
    // size alone.
    for (const QSize wanted : {QSize(270, 270), QSize()}) {
        const QImage image = reader.readImage(url, wanted);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(reader.pictureSize(), QSize(2000000000, 2000000000));
        EXPECT_GE(image.width(), wanted.width());
        EXPECT_LE(image.sizeInBytes(), MediaPictureReader::largestPictureInBytes());
        EXPECT_EQ(image.pixelColor(image.rect().center()), Qt::red);
    }
    fill = owned(QZMediaFill::mediaFill(url));
    EXPECT_EQ(sample(render(), {{100, 100}}), "r");
    EXPECT_FALSE(fill->imageFromDisc().isNull());
}

TEST_F(MediaDrawingTest, APictureWithAlphaKeepsOneBitmapWhereNothingFilters)
{
    use(halves({20, 10}, Qt::red, Qt::transparent));
    // Keeping this copy keeps its buffer alive, so an equal address below means a shared bitmap
    // and not memory that was used again.
    const QImage drawn = fill->cachedImage();
    ASSERT_EQ(drawn.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(fill->unfilteredCachedImage().constBits(), drawn.constBits());
    EXPECT_EQ(fill->unfilteredCachedImage(true).constBits(), drawn.constBits());
    EXPECT_EQ(fill->cachedImage().constBits(), drawn.constBits());

    // Inverted, the drawn bitmap is a picture of its own, and the plain one is still shared.
    fill->imageProperties()->setAlphaInverted(true);
    const QImage inverted = fill->cachedImage();
    EXPECT_NE(inverted.constBits(), drawn.constBits());
    EXPECT_EQ(fill->unfilteredCachedImage().constBits(), drawn.constBits());
    // Inverted, the opaque red vanishes and the canvas shows through. The transparent half becomes
    // opaque and shows its colour, black, which `sample` gives as `?`.
    EXPECT_EQ(sample(render(), {{60, 100}, {140, 100}}), "w?");
}

TEST_F(MediaDrawingTest, TheEditingViewDimsWhatLiesOutsideTheOutline)
{
    use(halves({20, 10}, Qt::red, Qt::blue));
    fill->imageProperties()->setScaleBehavior(QZScaleBehavior::customScale);
    // A strip across the whole canvas, so the picture reaches past the outline on both sides and
    // leaves room above and below it within the outline.
    fill->imageProperties()->setCustomImageBounds({0, 80, 200, 40});
    const QImage canvas = render(Hint::isBeingCustomScaleEdited);

    // The picture inside the outline keeps its full colour. Where there is no picture, the canvas
    // stays white inside the outline and above it.
    EXPECT_EQ(sample(canvas, {{51, 100}, {100, 60}, {100, 48}}), "rww");
    EXPECT_TRUE(isNear(canvas.pixelColor(20, 100), QColor::fromRgbF(0.75, 0.25, 0.25)));
    // Just inside the top edge the canvas is grey, while nine pixels lower, at (100, 60), it is
    // white: the grey follows the edge and does not cover the inside.
    EXPECT_TRUE(isNear(canvas.pixelColor(100, 51), QColor::fromRgbF(0.75, 0.75, 0.75)));
}

TEST_F(MediaDrawingTest, AVideoShowsAFrameInsideASmoothOutlineOnceItIsProbed)
{
    fill = owned(QZMediaFill::mediaFill(QUrl::fromLocalFile(sourcePath("testing/data/red-blue.mp4"))));
    EXPECT_TRUE(fill->cachedImage().isNull());
    fill->silentlyUpdateMetadata({.naturalSize = {32, 32}});
    EXPECT_EQ(fill->cachedImage().size(), QSize(32, 32));
    // The bitmap drops the fraction, 85.5 giving 85 and not 86, while the natural size keeps it.
    fill->silentlyUpdateMetadata({.naturalSize = {85.5, 40}});
    EXPECT_EQ(fill->cachedImage().size(), QSize(85, 40));
    EXPECT_EQ(fill->imageProperties()->naturalSize(), QSizeF(85.5, 40));

    // Twice round, which only the winding rule fills.
    outline.clear();
    outline.addEllipse(frame);
    outline.addEllipse(frame);
    fill->imageProperties()->setScaleBehavior(QZScaleBehavior::stretchToFill);
    // The last two points test the round edge. (55, 55) is about 63 from the centre and outside
    // the radius of 50. The middle of pixel (64, 64) is about 50.2 away, so the edge runs through
    // it and smoothing gives a blend.
    EXPECT_EQ(sample(render(), {{70, 100}, {130, 100}, {55, 55}, {64, 64}}), "rbw?");

    // A width beyond the range of `int` and a height that is not a number must give no bitmap
    // rather than reach the conversion to whole pixels.
    fill->silentlyUpdateMetadata({.naturalSize = {1e12, qQNaN()}});
    EXPECT_TRUE(fill->cachedImage().isNull());
}

TEST_F(MediaDrawingTest, AlphaInversionRevealsHiddenColoursAndSparesOpaquePictures)
{
    // The left half is red with an alpha of 0. That red survives only as long as the pixels are
    // not premultiplied, which would turn them to plain zeros, so inversion must work on the
    // picture as read.
    use(halves({20, 10}, QColor(255, 0, 0, 0), Qt::blue));
    EXPECT_EQ(sample(render(), {{60, 100}, {140, 100}}), "wb");
    fill->imageProperties()->setAlphaInverted(true);
    EXPECT_EQ(sample(render(), {{60, 100}, {140, 100}}), "rw");
    EXPECT_EQ(fill->unfilteredCachedImage().pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(fill->unfilteredCachedImage(true).pixelColor(0, 0), Qt::red);

    fill->setUrl(saved(halves({20, 10}, Qt::red, Qt::blue), "opaque.png"));
    EXPECT_EQ(sample(render(), {{60, 100}, {140, 100}}), "rb");
    // An opaque picture has nothing to invert, so even the inverted form shares its buffer with
    // the picture as read, and no copy is made.
    EXPECT_EQ(fill->unfilteredCachedImage(true).constBits(), fill->imageFromDisc().constBits());
    EXPECT_EQ(fill->cachedImage().constBits(), fill->imageFromDisc().constBits());

    // No undo step was closed since the inversion, so one undo takes back both the new address and
    // the inversion. With the address alone undone, the result would be "rw".
    undo.undo();
    EXPECT_EQ(sample(render(), {{60, 100}, {140, 100}}), "wb");
}

TEST_F(MediaDrawingTest, AFilterRunsOnceOnThePictureAlreadyRead)
{
    // Swaps left and right, which shows in the two sampled points, and counts how often it is
    // asked to.
    struct Mirror : QZImageFilter
    {
        QImage filteredImage(const QImage &image) override
        {
            ++runs;
            return image.mirrored(true, false);
        }
        int runs = 0;
    };
    use(halves({20, 10}, Qt::red, Qt::blue));
    // A size of zero in both directions gives no bitmap, but one positive side is enough.
    EXPECT_TRUE(fill->cacheImage({0, 0}).isNull());
    EXPECT_EQ(fill->cacheImage({0, 5}).size(), QSize(20, 10));
    // With the file gone, the filter can only work on the picture that is already in memory.
    QFile::remove(fill->url().toLocalFile());

    const auto mirror = std::make_shared<Mirror>();
    fill->setFilter(mirror);
    // Drawn twice, so that the count of one run below shows that the filtered bitmap was kept.
    render();
    EXPECT_EQ(sample(render(), {{60, 100}, {140, 100}}), "br");
    EXPECT_EQ(fill->unfilteredCachedImage().pixelColor(0, 0), Qt::red);
    EXPECT_EQ(mirror->runs, 1);
}

TEST_F(MediaDrawingTest, ALargePictureIsAveragedOnceForEachScaleStep)
{
    QImage stripes(1001, 1001, QImage::Format_RGB32);
    stripes.fill(Qt::black);
    // Whitens every other row. About ten rows fall on each canvas pixel, so averaging gives middle
    // grey, where picking single rows would give black or white.
    for (int y = 0; y < stripes.height(); y += 2)
        std::fill_n(stripes.scanLine(y), stripes.bytesPerLine(), 255);
    use(stripes);

    const QImage canvas = render();
    for (const int y : {60, 75, 100})
        EXPECT_TRUE(isNear(canvas.pixelColor(100, y), QColor::fromRgbF(0.5, 0.5, 0.5), 0.06));
    const quint64 insertions = ImageCache::statistics().insertions;
    // Slightly larger and turned, this drawing must make do with the bitmap already made: nothing
    // new goes into the cache.
    render({}, 30, 1.1);
    EXPECT_EQ(ImageCache::statistics().insertions, insertions);
}

TEST_F(MediaDrawingTest, AnUnreadableFileIsReportedAndTriedAgainOnceItChanges)
{
    fill = owned(QZMediaFillType::image);
    QFile file(saved(halves({20, 10}, Qt::red, Qt::blue), "a.bmp").toLocalFile());
    // Replaces only the first two bytes, by which a BMP is recognised, and leaves the rest whole,
    // so the file can be broken and mended in place. Unbuffered, the bytes are written before the
    // date is set; written later, they would change the date again.
    const auto overwriteSignature = [&](const char *bytes, int year) {
        ASSERT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::Unbuffered));
        file.write(bytes);
        file.setFileTime(QDate(year, 1, 1).startOfDay(), QFile::FileModificationTime);
        file.close();
    };
    overwriteSignature("??", 2020);

    // Failures print to the captured output too, so nothing is checked until it is given back.
    testing::internal::CaptureStdout();
    render();
    fill->setUrl(QUrl::fromLocalFile(file.fileName()));
    const std::string drawn = sample(render(), {{60, 100}});
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(drawn, "w");
    const std::string start = "failed to draw " + fill->description().toStdString();
    // Exactly two messages, one for the drawing without an address and one for the file that does
    // not read. The drawing by itself must print nothing else.
    EXPECT_EQ(printed, start + " because url is nil\n" + start + " because image failed to load\n");

    // The file is whole again but its date is the same, so the fill still takes it for the one
    // that failed. Only the new date below makes it read again.
    overwriteSignature("BM", 2020);
    EXPECT_TRUE(fill->cachedImage().isNull());
    overwriteSignature("BM", 2021);
    EXPECT_EQ(sample(render(), {{60, 100}}), "r");
}

TEST_F(MediaDrawingTest, WhatDrawsTheSameHasOneKeyFromBeforeItsFirstDrawingAndSaysOnceThatItFailed)
{
    // A canvas keeps a picture of what it drew under the key, so the key a fill has before it is first drawn must be
    // the one it has after, and one that draws nothing must have one too, or it would be drawn at every repaint.
    const QString unreadable = folder.filePath("unreadable.bmp");
    QFile(unreadable).remove();
    ASSERT_FALSE(written::file(unreadable, "??").isEmpty());
    // `fill` names the case in the test's messages. `failure` is what the message must contain,
    // and is empty for the one case that draws.
    const struct
    {
        const char *fill;
        std::function<std::shared_ptr<QZMediaFill>()> make;
        const char *failure;
    } cases[] = {
        {"a picture",
         [&] {
             return owned(QZMediaFill::mediaFill(saved(halves({20, 10}, Qt::red, Qt::blue))));
         },
         ""},
        {"no address", [&] { return owned(QZMediaFillType::image); }, "url is nil"},
        {"a file that does not read", [&] { return owned(QZMediaFill::mediaFill(QUrl::fromLocalFile(unreadable))); },
         "image failed to load"},
        {"a live input",
         [&] {
             const auto live = owned(QZMediaFillType::liveVideo);
             live->setUrl(QUrl("device:camera"));
             return live;
         },
         "image failed to load"},
    };
    for (const auto &[what, make, failure] : cases) {
        SCOPED_TRACE(what);
        fill = make();
        const std::optional<size_t> before = fill->drawingKey();
        ASSERT_TRUE(before);
        testing::internal::CaptureStdout();
        for (const double ratio : {1, 1, 2})
            render({}, 0, ratio);
        const QString printed = QString::fromStdString(testing::internal::GetCapturedStdout());
        // Holds even after the drawing at twice the ratio, since a picture of 20 × 10 has no
        // higher resolution to decode.
        EXPECT_EQ(fill->drawingKey(), before);
        EXPECT_EQ(printed.count("failed to draw"), *failure ? 1 : 0) << printed.toStdString();
        // For the case that draws, `failure` is empty and this is true of any text, so there the
        // count above does the checking.
        EXPECT_TRUE(printed.contains(failure)) << printed.toStdString();
    }

    // What the drawing takes from changes the key before the next drawing, and so does a bitmap made again.
    use(halves({1600, 1600}, Qt::red, Qt::blue));
    render();
    const std::optional<size_t> small = fill->drawingKey();
    render({}, 0, 4);
    const std::optional<size_t> sharp = fill->drawingKey();
    EXPECT_NE(sharp, small) << "decoded again at a higher resolution";
    render({}, 0, 4);
    EXPECT_EQ(fill->drawingKey(), sharp);
    {
        // Pictures elsewhere take the whole budget, so the fill decodes and makes the same bitmap again.
        ImageCache others(4);
        // Each picture takes 4096 × 2048 × 4 bytes, or 32 MiB, which makes 128 MiB for the four.
        // They sit in a cache of their own, yet push out the fill's bitmaps, because the budget is
        // shared.
        for (size_t i = 0; i < 4; ++i) {
            QImage large(4096, 2048, QImage::Format_ARGB32_Premultiplied);
            large.fill(Qt::green);
            others.insert(i, large);
        }
        const quint64 insertions = ImageCache::statistics().insertions;
        EXPECT_EQ(sample(render({}, 0, 4), {{60, 100}, {140, 100}}), "rb");
        EXPECT_GT(ImageCache::statistics().insertions, insertions) << "made again";
        EXPECT_EQ(fill->drawingKey(), sharp) << "the same bitmap made again";
    }
    fill->imageProperties()->setAlphaInverted(true);
    EXPECT_NE(fill->drawingKey(), sharp) << "inverted";

    fill = owned(QZMediaFill::mediaFill(QUrl::fromLocalFile(unreadable)));
    testing::internal::CaptureStdout();
    render();
    const std::optional<size_t> failed = fill->drawingKey();
    {
        QFile file(unreadable);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(written::bmp(halves({20, 10}, Qt::red, Qt::blue)));
        file.setFileTime(QDateTime::currentDateTime().addDays(1), QFile::FileModificationTime);
    }
    // Asked for before any new drawing: the key itself must notice that the file changed, or a
    // canvas would go on showing what it kept for the failure.
    EXPECT_NE(fill->drawingKey(), failed) << "the file that failed, changed";
    EXPECT_EQ(sample(render(), {{60, 100}}), "r");
    testing::internal::GetCapturedStdout();
}

/// `picture` as Qt writes it in `format`, which it may write `progressive` or optimised.
QByteArray encoded(const QImage &picture, const char *format, bool progressive = false, bool optimised = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.setOptimizedWrite(optimised);
    // A format that Qt cannot write here gives empty bytes, which the test of whole files rejects
    // before reading anything.
    return writer.write(picture) ? bytes : QByteArray();
}

TEST_F(MediaDrawingTest, AFileThatEndsBeforeItsPictureGivesNone)
{
    const QImage picture = halves({320, 240}, Qt::red, Qt::blue);
    const QByteArray jpeg = encoded(picture, "jpeg");
    const QByteArray bmp = written::bmp(picture);
    const QByteArray gif = written::gif({320, 240});
    const QByteArray xbm = encoded(picture, "xbm");

    // Qt reads each of these without a word of complaint: the BMP with rows that nobody wrote, the JPEG made up, the
    // GIF and the XBM with what is missing left as it was.
    const std::tuple<QString, QByteArray> cases[] = {
        {"past its header.bmp", bmp.left(170)},        {"in half.bmp", bmp.left(bmp.size() / 2)},
        {"in its last row.bmp", bmp.chopped(1)},       {"in half.jpg", jpeg.left(jpeg.size() / 2)},
        {"past its header.gif", gif.left(800)},        {"in half.gif", gif.left(gif.size() / 2)},
        {"before its last block.gif", gif.chopped(3)}, {"an XBM in half.png", xbm.left(xbm.size() / 2)},
    };
    for (const auto &[name, bytes] : cases) {
        SCOPED_TRACE(qPrintable(name));
        const QUrl url = test::written::file(folder.filePath(name), bytes);
        ASSERT_FALSE(url.isEmpty());
        // Once for each of the three reads.
        for (int read = 0; read < 3 && name.endsWith(".jpg"); ++read)
            expectWarning("premature end of data segment");
        // Reads at full size, then reduced to a tenth, and then through a fill, since a decoder
        // may take another path when it is asked for a smaller picture.
        EXPECT_TRUE(MediaPictureReader().readImage(url).isNull());
        EXPECT_TRUE(MediaPictureReader().readImage(url, {32, 24}).isNull());
        fill = owned(QZMediaFill::mediaFill(url));
        EXPECT_TRUE(fill->cachedImage().isNull());
    }

    // Whole, each read, in every form that a decoder reads otherwise: ahead in blocks, in passes, from a directory at
    // the end of the file, and under a name that is not its format's.
    const std::tuple<QString, QByteArray, QSize> whole[] = {
        {"whole.bmp", bmp, {320, 240}},
        {"whole.jpg", jpeg, {320, 240}},
        {"progressive.jpg", encoded(picture, "jpeg", true), {320, 240}},
        {"optimised.jpg", encoded(picture, "jpeg", false, true), {320, 240}},
        {"whole.gif", gif, {320, 240}},
        {"whole.xbm", xbm, {320, 240}},
        {"whole.png", encoded(picture, "png"), {320, 240}},
        {"whole.webp", encoded(picture, "webp"), {320, 240}},
        {"directory last.tiff", encoded(picture, "tiff"), {320, 240}},
        {"whole.ico", encoded(picture.scaled(64, 64), "ico"), {64, 64}},
        {"whole.ppm", encoded(picture, "ppm"), {320, 240}},
        {"whole.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='320' height='240'/>", {320, 240}},
        {"a JPEG.png", jpeg, {320, 240}},
        {"a BMP.gif", bmp, {320, 240}},
    };
    // The counterpart to the files cut short: the check for a missing end must not turn away a
    // complete file, whatever its layout or name.
    for (const auto &[name, bytes, size] : whole) {
        SCOPED_TRACE(qPrintable(name));
        ASSERT_FALSE(bytes.isEmpty());
        const QUrl url = test::written::file(folder.filePath(name), bytes);
        ASSERT_FALSE(url.isEmpty());
        EXPECT_EQ(MediaPictureReader().readImage(url).size(), size);
        EXPECT_FALSE(MediaPictureReader().readImage(url, {32, 24}).isNull());
    }
}

// A BMP stored from the top down gives its height as a negative number, so the reader must report
// 240 and not -240, and must not turn the rows over.
TEST_F(MediaDrawingTest, APictureStoredFromTheTopDownHasItsOwnSize)
{
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    for (int y = 0; y < 120; ++y)
        std::fill_n(reinterpret_cast<QRgb *>(picture.scanLine(y)), 320, qRgb(255, 0, 0));
    const QUrl url = written::file(folder.filePath("top down.bmp"), written::bmp(picture, true));
    ASSERT_FALSE(url.isEmpty());

    MediaPictureReader reader;
    EXPECT_EQ(reader.pictureSize(url), QSize(320, 240));
    const QImage read = reader.readImage(url, {80, 60});
    ASSERT_EQ(read.size(), QSize(80, 60));
    // After a reduced read, the reader still tells the size of the file's picture and not the 80 ×
    // 60 it returned.
    EXPECT_EQ(reader.pictureSize(), QSize(320, 240));
    // The first and last rows show that the picture is upright: turned over, the two colours would
    // change places.
    EXPECT_EQ(read.pixelColor(0, 0), Qt::red);
    EXPECT_EQ(read.pixelColor(0, 59), Qt::blue);

    fill = owned(QZMediaFill::mediaFill(url));
    // Fitted, the picture is 100 × 75 from y = 62.5, with its colours meeting at y = 100, so the
    // two points lie 20 above and 20 below that line.
    EXPECT_EQ(sample(render(), {{60, 80}, {60, 120}}), "rb");
    EXPECT_EQ(fill->imageProperties()->naturalSize(), QSizeF(320, 240));
}

} // namespace
} // namespace qz
