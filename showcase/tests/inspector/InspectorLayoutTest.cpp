#include <loupe/outline/LoupeOutlineViewController.h>
#include <loupe/shell/LoupeViewController.h>
#include <showcase/inspector/InspectorHost.h>
#include <testing/Testing.h>

#include <QTreeView>

namespace qz::showcase {
namespace {

using test::settle;

/// Every row, in the outline's order.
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
    const QFontMetrics metrics = outline().fontMetrics();
    std::optional<int> width;
    for (const LoupeItemPtr &item : everyItem(inspector().items())) {
        inspector().setSelectedInspectorItem(item);
        settle();
        ASSERT_EQ(inspector().selectedInspectorItem(), item);
        const QString name = item->name();
        SCOPED_TRACE(name.toStdString());

        if (!width)
            width = outline().width();
        EXPECT_EQ(outline().width(), *width);
        // Beside the thumbnail, room for the first word of every name and for about ten characters.
        const int besideThumbnail = outline().width() - int(LoupeOutlineViewController::minimumOutlineWidth);
        EXPECT_GE(besideThumbnail, metrics.horizontalAdvance(name.section(' ', 0, 0)));
        EXPECT_GE(besideThumbnail, 10 * metrics.averageCharWidth());
        // The page fits beside it.
        QWidget *page = inspector().currentPage();
        ASSERT_TRUE(page);
        EXPECT_LE(page->minimumSizeHint().width(), page->width());
        EXPECT_EQ(host.window().width(), GetParam());
        EXPECT_LE(outline().width() + page->width(), host.window().width());
    }
}

INSTANTIATE_TEST_SUITE_P(Narrow, InspectorLayoutTest, testing::Values(958, 1278));

} // namespace
} // namespace qz::showcase
