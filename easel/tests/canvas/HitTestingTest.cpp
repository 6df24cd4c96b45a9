/*
 * Checks the geometry behind selecting and grabbing: which element, handle or control point lies
 * under a point, and which rectangles enclose a selection and what it shows. The tests set the
 * host's elements and selection directly and then ask the canvas, so nothing here depends on
 * painting. Expected numbers are in canvas coordinates, while several tolerances are fixed on
 * screen and therefore shrink as the zoom grows.
 */
#include <easel/canvas/CanvasScaleEditing.h>
#include <easel/tests/support/CanvasFixture.h>

namespace qz::test {
namespace {

using Handle = QZElementHandle;
using Type = EaselControlPointType;

class SelectionGeometryTest : public CanvasFixture
{
};

class HitTestingTest : public CanvasFixture
{
protected:
    // Gives the index of the element that was hit, or -1 for none, so that a miss can be compared
    // like any index.
    int indexAt(QPointF point, bool usePathTolerance = false) const
    {
        const auto hit = canvas.elementUnderPoint(point, usePathTolerance);
        return hit ? hit->index : -1;
    }
};

TEST_F(SelectionGeometryTest, RectanglesPassOverStaleIndexesAndKeepTheHostsOrder)
{
    const auto shadowed = add({10, 10, 20, 20});
    shadowed->shadowReach = 30;
    const auto turned = add({100, 100, 40, 20});
    turned->setRotation(90);
    const auto line = add({300, 400, 100, 0});
    line->setLocked(true);

    // With three elements, 5 and -1 are stale. The result follows the order of the selection, 1
    // before 0, and not that of the element list.
    host.selection = {5, 1, -1, 0};
    EXPECT_EQ(canvas.selectedElements(), (EaselElementList{turned, shadowed}));
    // Turned by 90 degrees about (120, 110), the second element covers 110 to 130 by 90 to 130.
    // Together with the first, from 10 to 30, that spans 10 to 130.
    EXPECT_TRUE(isNear(canvas.selectedBoundingRect(), QRectF(10, 10, 120, 120)));
    EXPECT_TRUE(isNear(canvas.selectedAlignentRect(), QRectF(10, 10, 120, 120)));
    // The shadow reaches to 10 - 30 = -20. The far edge of 134 lies beyond the turned element's
    // 130, whereas the bounds of all elements end at the line's own 400.
    EXPECT_TRUE(isNear(canvas.selectedDrawingBounds(), QRectF(-20, -20, 154, 154)));
    EXPECT_TRUE(isNear(canvas.combinedElementDrawingBounds(), QRectF(-20, -20, 420, 420)));
    // The rectangle starts at 35, past the first element's edge at 30 though still within its
    // shadow, so shadows do not count. The line does, although it is locked and has no height.
    EXPECT_EQ(canvas.indexesOfElementsIntersecting({35, 35, 300, 400}), (QList{1, 2}));

    host.selection = {};
    EXPECT_EQ(canvas.selectedBoundingRect(), QRectF());
}

TEST_F(SelectionGeometryTest, SelectionIndexesAreAddedAndRemovedInPlace)
{
    host.selection = {2};
    host.addSelectionIndexes({1, 2, 3, 3});
    // Only the index already selected is skipped. The 3 given twice is added twice, and removing
    // it once below takes out one of them.
    EXPECT_EQ(host.selection, (QList{2, 1, 3, 3}));
    host.removeSelectionIndexes({3, 7, 2});
    EXPECT_EQ(host.selection, (QList{1, 3}));
    EXPECT_EQ(host.selectionWrites, 3);
}

TEST_F(SelectionGeometryTest, ShortSidesLoseTheirMiddleHandles)
{
    using enum Handle::Position;
    using Set = QZSelectionHandleType;
    const struct
    {
        QSizeF size;
        double zoom;
        QZSelectionHandleTypes enabled;
        QList<Handle> expected;
    } cases[] = {
        {{17, 17}, 1, Set::all, {topLeft, topRight, bottomLeft, bottomRight, top, bottom, left, right}},
        {{16, 40}, 1, Set::all, {topLeft, topRight, bottomLeft, bottomRight, left, right}},
        {{9, 4}, 2, Set::edges, {top, bottom}},
        {{4, 4}, 1, Set::topBottom, {top, bottom}},
        {{4, 4}, 1, Set::leftRight, {left, right}},
        {{4, 4}, 1, Set::topBottom | Set::topLeft, {topLeft}},
    };
    for (const auto &[size, zoom, enabled, expected] : cases) {
        TestElement element({{100, 100}, size});
        element.handles = enabled;
        canvas.setMagnificationFactor(zoom);
        EXPECT_EQ(canvas.grabHandles(element), expected) << size.width() << " × " << size.height();
    }
    // Across the narrow width the corner handle is moved 3 outwards, from 100 to 97. The height of
    // 40 needs no such room, so y stays.
    EXPECT_TRUE(isNear(canvas.grabHandles(TestElement({100, 100, 4, 40})).first().point(), QPointF(97, 100)));
}

TEST_F(SelectionGeometryTest, RedrawAreaTakesInWhateverTheElementShows)
{
    const auto element = add({100.5, 100, 100, 100});
    const auto anchor = element->addPoint({50, 100}, Type::pathPoint);
    element->addCurveHandle(anchor, {100, 20});
    element->addPoint({300, 150}, Type::shapeHandle);
    EXPECT_EQ(canvas.drawingBoundsWithHandles(element), QRectF(100, 100, 101, 100));

    host.selection = {0};
    // Handles add 3.5 on each side, and the result is rounded outwards: 100.5 - 3.5 = 97, 100 -
    // 3.5 gives 96, and 203.5 gives 204. The shape handle at 300 adds 5.
    EXPECT_EQ(canvas.drawingBoundsWithHandles(element), QRectF(QPointF(97, 96), QPointF(305, 204)));

    canvas.setEditingElement(element);
    canvas.setSelectedControlPoints({anchor});
    // While the path is edited, its points count in place of the selection handles: 50 - 5 = 45
    // for the anchor, 20 - 5 = 15 for its curve handle, and the bottom falls back to 200.
    EXPECT_EQ(canvas.drawingBoundsWithHandles(element), QRectF(QPointF(45, 15), QPointF(305, 200)));

    canvas.setEditingMode(EaselEditingMode::Pen);
    canvas.setEditingElement(element);
    EXPECT_EQ(canvas.drawingBoundsWithHandles(element), canvas.visibleArea());
}

TEST_F(HitTestingTest, HandlesComeBeforeTheFrontElement)
{
    add({0, 0, 120, 120})->setLocked(true);
    add({100, 100, 100, 100});
    // The locked element in front is found here. Once the one behind it is selected, that one's
    // handle wins at the same point.
    EXPECT_EQ(indexAt({100, 100}), 0);

    host.selection = {-3, 9, 1};
    const auto onHandle = canvas.elementUnderPoint({100, 100}, false).value();
    EXPECT_EQ(onHandle.index, 1);
    EXPECT_EQ(onHandle.handle, Handle::topLeft);
    const auto onBody = canvas.elementUnderPoint({150, 150}, false).value();
    EXPECT_TRUE(onBody.selected && onBody.handle.isNone());
    EXPECT_EQ(indexAt({400, 400}), -1);
}

TEST_F(HitTestingTest, HandleOfATurnedElementIsNamedByWhereItPoints)
{
    const auto element = add({100, 100, 200, 100});
    element->setRotation(270);
    // The element's own top left corner is turned to (250, 50), up and to the right of the centre
    // (200, 150). The name follows that direction, but point() still gives the corner before
    // turning.
    const Handle handle = canvas.handleUnder({250, 50}, *element);
    EXPECT_EQ(handle, Handle::topRight);
    EXPECT_EQ(handle.point(), QPointF(100, 100));

    // 3.5 screen points of square, and 2 canvas points whatever the zoom.
    canvas.setMagnificationFactor(3.5);
    // At this zoom the reach is 3.5 / 3.5 + 2 = 3 canvas points, so it ends at x = 253.
    EXPECT_FALSE(canvas.handleUnder({252.9, 50}, *element).isNone());
    EXPECT_TRUE(canvas.handleUnder({253.1, 50}, *element).isNone());
}

TEST_F(HitTestingTest, OutlineToleranceIsTwelveScreenPoints)
{
    add({100, 100, 100, 0})->closed = false;
    add({400, 100, 100, 100});
    for (const double zoom : {0.5, 1.0, 2.0}) {
        canvas.setMagnificationFactor(zoom);
        // The tolerance in canvas units is 12 / zoom, which is 24 at zoom 0.5 and 6 at zoom 2. An
        // open path always gets it; the closed element gets it only when asked for.
        EXPECT_EQ(indexAt({150, 100 + 11 / zoom}), 0);
        EXPECT_EQ(indexAt({150, 100 + 13 / zoom}), -1);
        EXPECT_EQ(indexAt({400 - 11 / zoom, 150}), -1);
        EXPECT_EQ(indexAt({400 - 11 / zoom, 150}, true), 1);
    }
}

TEST_F(HitTestingTest, ScaleEditorTakesItsSourceRectangleFromTheTarget)
{
    const auto target = add<MediaElement>({50, 50, 100, 100});
    const auto editor = std::make_shared<QZCustomScaleEditor>(target);
    host.elements.append(editor);
    canvas.setupScaleEditor(editor);
    EXPECT_EQ(indexAt({70, 70}), 1);
    EXPECT_EQ(indexAt({70, 130}), 0);

    editor->setSelectionState(QZCustomScaleEditor::Selection::crop);
    EXPECT_EQ(indexAt({70, 70}), 0);
    const auto onHandle = canvas.elementUnderPoint({150, 150}, false).value();
    // The index is the editor's place in the list while the element is its target, so looking the
    // element up by this index would give a different object.
    EXPECT_EQ(onHandle.index, 1);
    EXPECT_EQ(onHandle.element, target);
}

TEST_F(HitTestingTest, OutlinePointsAreHitOnlyWhileEditedAndCurveHandlesOnlyWhenSelected)
{
    const auto element = add({100, 100, 100, 100});
    // Half a turn about (150, 150) takes (x, y) to (300 - x, 300 - y). The shape handle is
    // therefore found at (180, 150), the anchor at (200, 200) and its curve handle at (240, 200).
    element->setRotation(180);
    const auto anchor = element->addPoint({100, 100}, Type::pathPoint);
    const auto curve = element->addCurveHandle(anchor, {60, 100});
    const auto shape = element->addPoint({120, 150}, Type::shapeHandle);
    // Nothing is selected yet, so even the shape handle cannot be hit.
    EXPECT_FALSE(canvas.customControlPoint({180, 150}));

    host.selection = {0};
    EXPECT_EQ(canvas.customControlPoint({184, 150}), shape);
    EXPECT_FALSE(canvas.customControlPoint({200, 200}));

    canvas.setEditingElement(element);
    EXPECT_EQ(canvas.customControlPoint({200, 200}), anchor);
    EXPECT_FALSE(canvas.customControlPoint({240, 200}));
    canvas.setSelectedControlPoints({anchor});
    EXPECT_EQ(canvas.customControlPoint({240, 200}), curve);

    EXPECT_EQ(canvas.rectForControlPoint({QUuid(), {5, 5}, Type::pathPoint, nullptr}), QRectF());
}

} // namespace
} // namespace qz::test
