/*
 * Drives a MatrixView of three rows and four columns with simulated mouse and key events, and
 * compares what its action reports with the changes a user made. Changes made by code show in the
 * item states and must not be reported.
 */
#include <outside/sundry/MatrixView.h>

#include <QTest>

#include <gtest/gtest.h>

#include <tuple>

namespace qz {
namespace {

struct MatrixViewTest : ::testing::Test
{
    using Reports = std::vector<std::tuple<int, int, bool>>;

    MatrixViewTest()
    {
        view.resize(400, 300);
        view.setAction([this](int row, int column, bool isLit) { reports.emplace_back(row, column, isLit); });
        view.show();
    }

    QPoint at(int row, int column) const { return view.cellRect(row, column).center(); }

    MatrixView view{3, 4};
    Reports reports;
};

TEST_F(MatrixViewTest, ALinearDragSpreadsTheFirstCellsNewState)
{
    view.setAllowsNonLinearSelection(false);
    view.setItem(ItemState::on, 1, 1);
    QTest::mousePress(&view, Qt::LeftButton, {}, at(0, 0));
    for (const QPoint position : {at(1, 1), at(1, 2), at(2, 2), QPoint(-5, 0)})
        QTest::mouseMove(&view, position);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, at(2, 2));

    // Cell 1, 1 is on the diagonal but already on, so it is not reported. Cell 1, 2 is on no
    // straight line from 0, 0, and the last move is outside the view.
    EXPECT_EQ(reports, (Reports{{0, 0, true}, {2, 2, true}}));
    EXPECT_EQ(view.itemState(1, 1), ItemState::on);
}

TEST_F(MatrixViewTest, TheKeyboardStaysInsideTheGrid)
{
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_Space, Qt::Key_Space})
        QTest::keyClick(&view, key);
    EXPECT_EQ(reports, (Reports{{1, 1, true}, {1, 1, false}}));
}

TEST_F(MatrixViewTest, CellsKeepTheirPlaceWhenTheGridChanges)
{
    view.setItem(ItemState::on, 1, 1);
    view.setItem(ItemState::on, 0, 4);
    view.setItem(ItemState::on, 2, 3);
    // Narrowing drops 2, 3 for good. Had cells kept a flat index instead of their place, 1, 1
    // would have moved: index 5 in four columns is row 2, column 1 in two.
    view.setNumberOfColumns(2);
    view.setNumberOfColumns(5);

    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 5; ++column)
            EXPECT_EQ(view.itemState(row, column) == ItemState::on, row == 1 && column == 1) << row << ' ' << column;
    }
    EXPECT_TRUE(reports.empty());
}

} // namespace
} // namespace qz
