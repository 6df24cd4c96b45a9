/*
 * Checks that a scale editor represents one media element: bounds, rotation and typed values
 * written to the editor land in the element's media, while the element points back to its current
 * editor. Each test starts with a fresh element, whose media is 200 x 100, and an editor attached
 * to it. Writes through setBounds leave nothing to undo, while typed writes, through setters such
 * as setBoundsSizeWidth, are recorded in the element's own history. Typed writes in a row can join
 * into one undo step, so tests call settle() where steps must stay apart.
 */
#include <easel/element/ScaleEditorSnapshot.h>
#include <easel/tests/support/TestElements.h>
#include <platform/KeyPath.h>
#include <testing/Testing.h>

#include <cmath>

namespace qz::test {
namespace {

class CustomScaleEditor : public testing::Test
{
protected:
    std::shared_ptr<MediaElement> target = std::make_shared<MediaElement>();
    // Built from the target, which must therefore be declared first: members are initialized in
    // the order of their declaration.
    std::shared_ptr<QZCustomScaleEditor> editor = std::make_shared<QZCustomScaleEditor>(target);
};

TEST_F(CustomScaleEditor, StandsForTheMedia)
{
    int notified = 0;
    const Observation observation =
        observeKeyPath(editor.get(), QStringLiteral("boundsSizeWidth"), [&] { ++notified; });
    target->mustBeCovered = true;

    // Stored as it is, although 20 x 20 cannot cover the target and the target asks to be covered.
    // The typed setters do apply that rule.
    editor->setBounds({10, 10, 20, 20});
    editor->setRotation(45);

    EXPECT_EQ(target->media, QRectF(10, 10, 20, 20));
    EXPECT_EQ(target->mediaRotation, 45);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(editor->drawingBounds(false), target->media);
    // A 20 x 20 square turned by 45 degrees about its centre (20, 20) reaches half its diagonal
    // each way, about 14.14, so its box runs from about 5.86 to 34.14.
    const double half = 10 * std::sqrt(2.0);
    EXPECT_EQ(editor->drawingBounds(true), QRectF(20 - half, 20 - half, 2 * half, 2 * half)) << "the media turned";
    EXPECT_TRUE(editor->contentsUnderPoint({10, 10}));
    EXPECT_FALSE(editor->contentsUnderPoint({50, 50}));
    EXPECT_EQ(editor->copy(), editor);
    EXPECT_FALSE(target->history.canUndo());
}

TEST_F(CustomScaleEditor, DrawsOnlyForATargetThatCannotBeEdited)
{
    const auto draw = [&](DrawingContext &context) { editor->draw(context, true, {}); };
    EXPECT_EQ(picture(draw).pixelColor(5, 5), QColor(Qt::white));
    target->hasMedia = false;
    testing::internal::CaptureStdout();
    // Kept in a variable and checked after the capture has ended, since a failure printed during
    // the capture would be swallowed with the rest of the output.
    const QColor shown = picture(draw).pixelColor(5, 5);
    EXPECT_TRUE(testing::internal::GetCapturedStdout().starts_with("something went wrong"));
    EXPECT_EQ(shown, QColor(Qt::red));
}

TEST_F(CustomScaleEditor, LetsGoOfItsTargetWithoutDisturbingANewerEditor)
{
    const auto other = std::make_shared<MediaElement>();
    editor->setEditingTarget(other);
    EXPECT_EQ(target->scaleEditor(), nullptr);
    EXPECT_EQ(other->scaleEditor(), editor.get());

    // Takes over as the current editor of `other`, which the first editor still edits. When the
    // first one then moves away, it may clear the element's pointer only if that pointer is still
    // its own.
    QZCustomScaleEditor newer(other);
    editor->setEditingTarget(target);
    EXPECT_EQ(other->scaleEditor(), &newer);

    // Both editors now edit `target`, and the newer one is current. Destroying the older one must
    // respect that just as moving it away did.
    newer.setEditingTarget(target);
    editor.reset();
    EXPECT_EQ(target->scaleEditor(), &newer);
}

TEST_F(CustomScaleEditor, ASnapshotAttachesAClosedEditorOnlyWhileItPlays)
{
    // Taken while the editor is still attached, because the snapshot has to remember which editor
    // that was.
    const ScaleEditorSnapshot snapshot(*target);
    editor->detach();
    EXPECT_EQ(target->scaleEditor(), nullptr);

    const QZCustomScaleEditor *attached = nullptr;
    snapshot.play(*target, [&] { attached = target->scaleEditor(); });
    EXPECT_EQ(attached, editor.get());
    EXPECT_EQ(target->scaleEditor(), nullptr);

    // Released, the editor is not kept alive by the snapshot; something still stands for it while the step plays.
    const Weak<QZCustomScaleEditor> released = editor.get();
    editor.reset();
    EXPECT_EQ(released.get(), nullptr);
    // Cleared so that the check below cannot pass on the pointer left from the first play.
    attached = nullptr;
    snapshot.play(*target, [&] { attached = target->scaleEditor(); });
    // Compared with null only: what the pointer refers to need not outlive the call to play.
    EXPECT_NE(attached, nullptr);
    EXPECT_EQ(target->scaleEditor(), nullptr);
}

TEST_F(CustomScaleEditor, TypedOriginsMayBeRelativeToTheTarget)
{
    target->isRelative = true;
    target->setBounds({100, 50, 100, 100});
    target->media.moveTo(130, 40);
    // The target starts at (100, 50), so media at x = 130 reads as 130 - 100 = 30. In the same
    // way, the typed 40 and 5 are stored as 140 and 55.
    EXPECT_EQ(editor->boundsOriginX(), 30);

    editor->setBoundsOriginX(40);
    editor->setBoundsOriginY(5);
    EXPECT_EQ(target->media, QRectF(140, 55, 200, 100));
    // One undo takes back both origins, as there was no settle() between the two writes.
    target->history.undo();
    EXPECT_EQ(target->media, QRectF(130, 40, 200, 100));
    target->history.redo();
    EXPECT_EQ(target->media, QRectF(140, 55, 200, 100));
}

TEST_F(CustomScaleEditor, TypedSizesKeepALockedRatio)
{
    // The other side follows the ratio: 200 x 100 at width 50 gets the height 50 * 100 / 200 = 25.
    // Width 1 would give a height of 0.5, so the height stops at 1 and the width becomes 2. Where
    // either side is zero there is no ratio, and only the typed side changes.
    const struct
    {
        QSizeF before;
        double width;
        QSizeF after;
    } cases[] = {
        {{200, 100}, 50, {50, 25}},
        {{200, 100}, 1, {2, 1}},
        {{0, 100}, 50, {50, 100}},
        {{200, 0}, 50, {50, 0}},
    };
    editor->setIsAspectRatioLocked(true);
    for (const auto &[before, width, after] : cases) {
        target->media.setSize(before);
        editor->setBoundsSizeWidth(width);
        EXPECT_EQ(target->media.size(), after);
        target->history.undo();
        EXPECT_EQ(target->media.size(), before);

        target->media.setSize(before.transposed());
        editor->setBoundsSizeHeight(width);
        EXPECT_EQ(target->media.size(), after.transposed());
        settle();
    }
}

TEST_F(CustomScaleEditor, AWriteThatTheTargetRefusesLeavesNothingToUndo)
{
    using Setter = void (QZCustomScaleEditor::*)(double);
    const Setter setters[] = {&QZCustomScaleEditor::setBoundsOriginX, &QZCustomScaleEditor::setBoundsOriginY,
                              &QZCustomScaleEditor::setBoundsSizeWidth, &QZCustomScaleEditor::setBoundsSizeHeight};
    const QRectF usual(0, 0, 200, 100);
    // Moved a long way, the far edge of the huge media lies beyond the largest double.
    const QRectF huge(0, 0, 1e308, 1e308);
    const struct
    {
        QRectF media;
        double value;
        // The huge media goes through the two origin setters only: moved to 1e308 its far edge
        // would be 2e308, which overflows, while a typed size of 1e308 stays finite.
        qsizetype setterCount;
    } cases[] = {{usual, qInf(), 4}, {usual, -qInf(), 4}, {usual, qQNaN(), 4}, {huge, 1e308, 2}};
    for (const bool locked : {false, true}) {
        editor->setIsAspectRatioLocked(locked);
        for (const auto &[media, value, setterCount] : cases) {
            for (qsizetype i = 0; i < setterCount; ++i) {
                SCOPED_TRACE(testing::Message() << "setter " << i << ", " << value << (locked ? ", locked" : ""));
                target->media = media;
                (editor.get()->*setters[i])(value);
                settle();
                EXPECT_EQ(target->media, media);
                EXPECT_FALSE(target->history.canUndo());
            }
        }
    }
    // What the target stores can be undone, even where it is what was there already.
    editor->setBoundsOriginX(editor->boundsOriginX());
    settle();
    EXPECT_TRUE(target->history.canUndo());
}

TEST_F(CustomScaleEditor, UndoReachesTheEditedMediaAfterTheEditorHasMovedOnOrGone)
{
    editor->setBounds({5, 5, 200, 100});
    // Two typed widths in separate steps, above bounds that left no step of their own, so the
    // second undo ends at those bounds.
    editor->setBoundsSizeWidth(300);
    settle();
    editor->setBoundsSizeWidth(400);
    const auto other = std::make_shared<MediaElement>();
    editor->setEditingTarget(other);

    target->history.undo();
    EXPECT_EQ(target->media.width(), 300);
    EXPECT_EQ(other->media.width(), 200);

    editor.reset();
    target->history.undo();
    EXPECT_EQ(target->media, QRectF(5, 5, 200, 100));
}

TEST_F(CustomScaleEditor, KeepsATargetCoveredOnlyIfItAsks)
{
    const QRectF inside(10, 10, 50, 50);
    EXPECT_EQ(editor->validateMoveBounds(inside), inside);
    EXPECT_EQ(editor->validateResizeBounds(inside), inside);

    target->mustBeCovered = true;
    // The target spans 0 to 100 both ways. A move keeps the size and shifts only the offending
    // axis, so 200-wide media may start anywhere from -100 to 0. A resize instead extends the
    // rectangle until it covers the target.
    EXPECT_EQ(editor->validateMoveBounds(inside), QRectF(0, 0, 50, 50));
    EXPECT_EQ(editor->validateMoveBounds({10, -20, 200, 200}), QRectF(0, -20, 200, 200));
    EXPECT_EQ(editor->validateMoveBounds({-150, -120, 200, 200}), QRectF(-100, -100, 200, 200));
    EXPECT_EQ(editor->validateResizeBounds(inside), QRectF(0, 0, 100, 100));
    editor->setBoundsOriginX(30);
    editor->setBoundsSizeWidth(30);
    EXPECT_EQ(target->media, QRectF(0, 0, 100, 100));

    target->keepsRatio = true;
    target->media = {-1, -1, 102, 102};
    EXPECT_EQ(editor->validateResizeBounds({0, 0, 100, 200}), target->media);
    // Extended to cover the target, the rectangle is 300 x 200; the proposal's own ratio of 1 then
    // makes it 300 x 300. The next one becomes 400 x 250 and, at its ratio of 2, 500 x 250.
    EXPECT_EQ(editor->validateResizeBounds({100, -100, 200, 200}), QRectF(0, -100, 300, 300));
    EXPECT_EQ(editor->validateResizeBounds({-100, 50, 400, 200}), QRectF(-100, 0, 500, 250));
    EXPECT_EQ(editor->validateResizeBounds({-150, 0, 200, 120}), QRectF(-150, 0, 250, 150));
}

TEST_F(CustomScaleEditor, CoversARotatedTargetAlongItsOwnAxes)
{
    // Turned about its centre (70, 210), the 300 x 100 media spans 20 to 120 across and 60 to 360
    // down. Covering the target takes a shift of -20 and -60, which puts the centre at (50, 150).
    target->mustBeCovered = true;
    target->setRotation(90);
    // The media's long side is upright on screen, so it has 100 points of play vertically and none sideways.
    EXPECT_TRUE(isNear(editor->validateMoveBounds({-80, 160, 300, 100}), QRectF(-100, 100, 300, 100)));
}

} // namespace
} // namespace qz::test
