/*
 * Tests the outline of items and the drawing of warning badges on thumbnails. The fixture is the
 * outline's delegate: it supplies the items, images, bar colours and child order, counts the
 * requests and records each reported selection. Tests change the items directly, announce this
 * with a notification or itemsChanged(), let the event loop settle, and then read the rows or
 * sample pixels. Rows are 62 pixels high, on which the helpers for clicking and sampling rely.
 */
#include <loupe/outline/LoupeOutlineViewController.h>
#include <loupe/outline/WarningThumbnails.h>
#include <loupe/tests/support/TestItems.h>
#include <platform/NotificationCenter.h>
#include <testing/Testing.h>

#include <QScrollBar>
#include <QTest>
#include <QTreeView>

#include <thread>

namespace qz::test {
namespace {

// A single flat colour, so that one sampled pixel is enough to tell which image was drawn and
// whether it was darkened.
QImage plain(const QColor &color, QSize size = {320, 180})
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

/// The rows are Cue, with the children A and B, and then Song.
class Outline : public testing::Test, public LoupeOutlineViewControllerDelegate
{
protected:
    Outline()
    {
        outline.setDelegate(this);
        outline.resize(300, 400);
        showAndActivate(outline);
    }

    LoupeItems items() const override { return topLevel; }
    void itemSelected(const LoupeItemPtr &item) override { reports.append(item ? item->name() : "nothing"); }
    std::optional<QColor> barColor(const LoupeItemPtr &item) override
    {
        return item == song ? std::optional<QColor>(Qt::magenta) : std::nullopt;
    }
    // Song gets no image from the delegate, which makes its row depend on the item's own fallback
    // thumbnail.
    QImage image(const LoupeItemPtr &item) override
    {
        ++imageRequests;
        return item == song ? QImage() : thumbnail;
    }
    LoupeItems sorted(const LoupeItems &children, const LoupeItemPtr &) override
    {
        ++sortRequests;
        LoupeItems result = children;
        std::ranges::sort(result, {}, &LoupeItem::name);
        return result;
    }

    // Walks down the rows as displayed, so the children of a collapsed row would be absent from
    // the result.
    QStringList rows() const
    {
        QStringList names;
        for (QModelIndex row = view->model()->index(0, 0); row.isValid(); row = view->indexBelow(row))
            names.append(row.data().toString());
        return names;
    }

    void click(int row, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, {150, row * 62 + 30});
    }

    // Counts rows from the top of the viewport, so it fits only while the outline is not scrolled.
    // Grabbing paints the viewport, which also makes the visible rows fetch their thumbnails.
    QColor colorAt(int row, int x) const { return view->viewport()->grab().toImage().pixelColor(x, row * 62 + 20); }

    static void post(const QString &name, const LoupeItemPtr &item) { NotificationCenter::instance().post(name, item); }

    const QString reordered = LoupeOutlineViewController::itemDidReorderChildrenNotification;
    std::shared_ptr<TestImageItem> a = makeImageItem("A");
    std::shared_ptr<TestVideoItem> b = makeVideoItem("B");
    // The children are given in the wrong order on purpose, so that A before B proves that
    // sorted() was used.
    std::shared_ptr<TestCustomItem> cue = makeCustomItem("Cue", {b, a});
    std::shared_ptr<TestAudioItem> song = makeAudioItem("Song");
    LoupeItems topLevel{cue, song};
    QImage thumbnail = plain(Qt::green);
    QStringList reports;
    int imageRequests = 0;
    int sortRequests = 0;
    LoupeOutlineViewController outline;
    QTreeView *view = outline.outlineView();
};

TEST_F(Outline, ShowsEverythingInTheDelegatesOrderAndSelectsTheFirstRow)
{
    EXPECT_EQ(rows(), QStringList({"Cue", "A", "B", "Song"}));
    // Only the children of Cue are sorted. The top level keeps the order in which items() returns
    // it.
    EXPECT_EQ(sortRequests, 1);
    EXPECT_EQ(reports, QStringList("Cue"));
}

TEST_F(Outline, TheUserCanNeitherCollapseNorDeselect)
{
    // In an ordinary tree view these inputs could clear the selection or collapse a row. Row 5 is
    // the blank area below the four rows. Selecting null or an item that is not in the outline
    // must likewise change nothing.
    click(0, Qt::ControlModifier);
    click(5);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, {150, 30});
    for (const Qt::Key key : {Qt::Key_Minus, Qt::Key_Left, Qt::Key_Right})
        QTest::keyClick(view, key);
    QTest::keyClick(view, Qt::Key_Space, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Down, Qt::AltModifier);
    outline.setSelectedInspectorItem(nullptr);
    outline.setSelectedInspectorItem(makeImageItem());
    EXPECT_EQ(rows().size(), 4);
    EXPECT_EQ(reports, QStringList("Cue"));

    QTest::keyClick(view, Qt::Key_Down);
    click(3);
    outline.setSelectedInspectorItem(b);
    EXPECT_EQ(reports, QStringList({"Cue", "A", "Song", "B"}));
}

TEST_F(Outline, ANotificationReloadsLaterAndKeepsTheSelectedItem)
{
    click(2);
    reports.clear();
    a->subitems = {makeAudioItem("A1")};
    cue->subitems.append(makeImageItem("AB"));
    // Posts from another thread, and join() waits until the post has returned. The rows are still
    // the old four, because the reload waits for the event loop of this thread. Two settles follow
    // here, where a post from this thread makes do with one.
    std::thread([&] { post(reordered, cue); }).join();
    EXPECT_EQ(rows().size(), 4);
    settle();
    settle();
    EXPECT_EQ(rows(), QStringList({"Cue", "A", "A1", "AB", "B", "Song"}));

    topLevel = {song, cue};
    post(reordered, nullptr);
    settle();
    EXPECT_EQ(rows().first(), "Song");
    // B has moved to another row and the outline was rebuilt, yet it stays selected and no report
    // is made, since the item is the same.
    EXPECT_EQ(outline.selectedInspectorItem(), b);
    EXPECT_EQ(reports, QStringList());
}

TEST_F(Outline, AReloadThatDropsTheSelectedItemReportsOnce)
{
    click(2);
    reports.clear();
    cue->subitems = {a};
    // Gives up the fixture's own reference as well, so the reload cannot count on the test to keep
    // the dropped item alive. The selection then falls back to the first row.
    b.reset();
    post(reordered, cue);
    settle();
    EXPECT_EQ(reports, QStringList("Cue"));

    topLevel.clear();
    post(reordered, nullptr);
    settle();
    EXPECT_EQ(reports, QStringList({"Cue", "nothing"}));
}

TEST_F(Outline, ThumbnailsAreFetchedForVisibleRowsAndOncePerBurst)
{
    for (int i = 0; i < 500; ++i)
        topLevel.append(makeCustomItem());
    imageRequests = 0;
    outline.itemsChanged();
    EXPECT_TRUE(isNear(colorAt(1, 60), Qt::green));
    // The view is 400 pixels high and so has room for about seven rows of 62, out of 504.
    EXPECT_LT(imageRequests, 10);

    thumbnail = plain(Qt::red);
    imageRequests = 0;
    for (int i = 0; i < 20; ++i)
        post(LoupeItem::thumbnailDidChangeNotification, a);
    settle();
    EXPECT_TRUE(isNear(colorAt(1, 60), Qt::red));
    EXPECT_TRUE(isNear(colorAt(2, 60), Qt::green));
    // Twenty notifications end in one request, and that for A alone: B keeps the green image it
    // already had.
    EXPECT_EQ(imageRequests, 1);

    // 504 rows of 62 pixels are 31248 high, so 9000 is well inside the range and a reload has no
    // reason to move it.
    view->verticalScrollBar()->setValue(9000);
    outline.itemsChanged();
    settle();
    EXPECT_EQ(view->verticalScrollBar()->value(), 9000);
}

TEST_F(Outline, RowsShowBarLiveNameAndBadges)
{
    a->valid = cue->valid = song->valid = false;
    song->fallbackThumbnail = plain(Qt::cyan);
    b->keyPaths.erase(LoupeItemMediaProperty::name);
    outline.itemsChanged();

    EXPECT_LT(colorAt(0, 10).green(), 160); // The slice of A, which sorts first.
    // B is valid, so its part of the Cue thumbnail stays bright while the part for A is darkened.
    EXPECT_TRUE(isNear(colorAt(0, 95), Qt::green));
    EXPECT_LT(colorAt(1, 100).green(), 160);
    EXPECT_TRUE(isNear(colorAt(3, 3), Qt::magenta));
    // Song is invalid too, but its fallback thumbnail is drawn in its plain colour.
    EXPECT_TRUE(isNear(colorAt(3, 64), Qt::cyan));

    // Counts paint events and returns false, so that the viewport still handles them. Pending
    // paints are settled before it is installed, which leaves the name change as the cause of the
    // next one. No notification is posted for the name.
    struct PaintCounter : QObject
    {
        bool eventFilter(QObject *, QEvent *event) override
        {
            count += event->type() == QEvent::Paint;
            return false;
        }
        int count = 0;
    } paints;
    settle();
    view->viewport()->installEventFilter(&paints);
    a->setProperty("name", "Renamed");
    EXPECT_TRUE(QTest::qWaitFor([&] { return paints.count > 0; }));
    EXPECT_EQ(rows(), QStringList({"Cue", "Renamed", "", "Song"}));
}

TEST_F(Outline, AtItsNarrowestATopLevelRowStillShowsThatItHasAName)
{
    cue->setProperty("name", "Walk-in");
    song->setProperty("name", "Whistle");
    outline.resize(qCeil(LoupeOutlineViewController::minimumOutlineWidth), 400);
    settle();
    ASSERT_EQ(rows(), QStringList({"Walk-in", "A", "B", "Whistle"}));

    // Titles are white, and nothing else in a row is. Where only the ellipsis fits, it stands for the name.
    const int ellipsis = QFontMetrics(view->font()).horizontalAdvance(u'…');
    for (const double ratio : {1.0, 2.0}) {
        // The image is measured in device pixels, so rows are scaled by the ratio while scanning,
        // and the width found is divided by it before the comparison.
        QImage image(view->viewport()->size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::black);
        view->viewport()->render(&image);
        for (const int row : {0, 3}) {
            // Starting values that a white pixel replaces. If there is none, the computed width is
            // negative and the check fails.
            int left = image.width();
            int right = -1;
            for (int y = int(row * 62 * ratio); y < int((row + 1) * 62 * ratio); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb pixel = image.pixel(x, y);
                    // The darkest channel has to exceed 200, which rules out the green thumbnail
                    // and the magenta bar, since both have channels near zero.
                    if (std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}) > 200) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
                }
            }
            EXPECT_GE((right - left + 1) / ratio, ellipsis / 2.0) << "row " << row << " at " << ratio << "x";
        }
    }
}

TEST(WarningThumbnails, MarkOnlyWhatIsOpaqueAndInvalid)
{
    // The test images are pure blue, so a strong red with little blue can only come from the
    // badge.
    const auto isBadge = [](const QColor &color) { return color.red() > 200 && color.blue() < 100; };
    const QImage marked = actionThumbnailWithWarningIcon(plain(Qt::blue, {200, 100}));
    EXPECT_TRUE(isBadge(marked.pixelColor(88, 66)));
    EXPECT_FALSE(isBadge(marked.pixelColor(66, 74)));
    EXPECT_EQ(actionThumbnailWithWarningIcon(plain(Qt::transparent)), plain(Qt::transparent));

    // True means valid. Four flags cut the 400 pixels into slices of 100, and the invalid ones are
    // darkened to 255 × 0.4 = 102. The badge sits alike in each: x = 38 is 12 left of the middle
    // of a slice, just as 88 was in the image 200 wide.
    const QImage sliced = cueThumbnailWithWarningIcons(plain(Qt::blue, {400, 100}), {true, false, true, false});
    for (int slice = 0; slice < 4; ++slice) {
        EXPECT_TRUE(isNear(sliced.pixelColor(slice * 100 + 50, 5), QColor(0, 0, slice % 2 ? 102 : 255)));
        EXPECT_EQ(isBadge(sliced.pixelColor(slice * 100 + 38, 66)), slice % 2 == 1);
    }
    // Without flags there are no slices to mark, and the image has to come back unchanged.
    EXPECT_EQ(cueThumbnailWithWarningIcons(plain(Qt::blue), {}), plain(Qt::blue));
}

} // namespace
} // namespace qz::test
