/*
 * Walks every item of an inspector in a real window and measures the widths of its outline and
 * page, then checks how a saved divider position meets a page that needs more room. The fixture
 * resizes a fresh host to the parameter's width, and the first test compares each selection with
 * the width measured at the first one. The divider test builds its own host for each width, so the
 * only thing that carries over between turns is the stored setting.
 */
#include <loupe/outline/LoupeOutlineCellView.h>
#include <loupe/outline/LoupeOutlineViewController.h>
#include <loupe/shell/LoupeViewController.h>
#include <showcase/inspector/InspectorHost.h>
#include <testing/Testing.h>

#include <QSettings>
#include <QTreeView>

namespace qz::showcase {
namespace {

using test::settle;

/// Every row of `model`, in its order.
QModelIndexList everyRow(const QAbstractItemModel &model, const QModelIndex &parent = {})
{
    // Parents come directly before their descendants. The model is asked rather than the view, so
    // rows under a collapsed parent are listed too.
    QModelIndexList all;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        all.append(model.index(row, 0, parent));
        all.append(everyRow(model, all.back()));
    }
    return all;
}

/// Every item, in the outline's order.
LoupeItems everyItem(const LoupeItems &items)
{
    LoupeItems all;
    for (const LoupeItemPtr &item : items) {
        all.push_back(item);
        for (const LoupeItemPtr &child : everyItem(item->childItems()))
            all.push_back(child);
    }
    return all;
}

// As wide as a screen of 1920 x 1080 lets it be at 200 % and at 150 %.
class InspectorLayoutTest : public testing::TestWithParam<int>
{
protected:
    InspectorLayoutTest()
    {
        host.showWindow();
        test::showAndActivate(host.window());
        host.window().resize(GetParam(), 500);
        settle();
    }

    LoupeViewController &inspector() { return *host.window().inspectorViewController(); }
    QWidget &outline() { return *inspector().outlineViewController(); }

    InspectorHost host;
};

TEST_P(InspectorLayoutTest, TheOutlineKeepsItsWidthAndRoomForANameWhateverIsSelected)
{
    const QTreeView &rows = *inspector().outlineViewController()->outlineView();
    const QFontMetricsF metrics(rows.font());
    std::optional<int> width;
    // The items are copied into a list first, so a selection cannot disturb the loop.
    for (const LoupeItemPtr &item : everyItem(inspector().items())) {
        inspector().setSelectedInspectorItem(item);
        settle();
        // Stops here if the selection did not take, since the widths below would belong to another
        // page.
        ASSERT_EQ(inspector().selectedInspectorItem(), item);
        SCOPED_TRACE(item->name().toStdString());

        if (!width)
            width = outline().width();
        EXPECT_EQ(outline().width(), *width);
        // Beside its bar and thumbnail, every row has room for about twelve characters and for its name's first word.
        for (const QModelIndex &row : everyRow(*rows.model())) {
            // The visual rectangle excludes the indentation, so deeper rows have less room. With
            // an average character of 7 points, the title needs 84.
            const double title = rows.visualRect(row).width() - LoupeOutlineCellView::widthBesideTitle();
            EXPECT_GE(title, 12 * metrics.averageCharWidth());
            const QString name = row.data().toString();
            EXPECT_GE(title, metrics.horizontalAdvance(name.section(' ', 0, 0))) << name.toStdString();
        }
        // The page fits beside it.
        QWidget *page = inspector().currentPage();
        ASSERT_TRUE(page);
        EXPECT_LE(page->minimumSizeHint().width(), page->width());
        // Contents can force a window wider than it was resized to, and the other checks would
        // then hold at a width the screen lacks.
        EXPECT_EQ(host.window().width(), GetParam());
        EXPECT_LE(outline().width() + page->width(), host.window().width());
    }
}

// 1920 / 2 = 960 and 1920 / 1.5 = 1280, each less 2.
INSTANTIATE_TEST_SUITE_P(Narrow, InspectorLayoutTest, testing::Values(958, 1278));

TEST(InspectorDividerTest, ASavedPositionIsKeptWhereItFitsAndGivesWayToThePageWhereItDoesNot)
{
    const QString key = QStringLiteral("InspectorViewControllerSplitView:splitPosition");
    QSettings().setValue(key, 300.0);
    // The second wide turn shows that the narrow one, which had to move the divider, left the
    // saved position alone.
    for (const int width : {1278, 958, 1278}) {
        InspectorHost host;
        host.showWindow();
        test::showAndActivate(host.window());
        host.window().resize(width, 500);
        host.select(LoupeItemContentType::video);
        settle();
        SCOPED_TRACE(width);

        const LoupeViewController &inspector = *host.window().inspectorViewController();
        const QWidget &page = *inspector.currentPage();
        const int outline = inspector.outlineViewController()->width();
        // A page that needs 700, say, leaves the outline 958 - 700 = 258 instead of 300.
        if (width == 958)
            EXPECT_EQ(outline, width - page.minimumSizeHint().width());
        else
            EXPECT_EQ(outline, 300);
        EXPECT_EQ(QSettings().value(key).toDouble(), 300.0);
    }
}

} // namespace
} // namespace qz::showcase
