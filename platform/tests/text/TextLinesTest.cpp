/*
 * Checks that a text line store edited in place gives the same answers as one filled afresh with
 * the lines the edits should leave, and that drawing a glyph span paints little beyond the part in
 * view. The store tests run each edit twice, on a plain vector and on the store, then compare what
 * both say. One does this for a short table of edits, the other lets hundreds of random edits pile
 * up on a single store, so a slip in one step still shows in later ones. The drawing test paints
 * into a device that counts calls, and compares a full draw with a narrow one.
 */
#include <platform/drawing/DrawingContext.h>
#include <platform/text/TextLine.h>
#include <testing/Testing.h>

#include <QPaintEngine>
#include <QPainter>
#include <QTextLayout>

#include <random>

namespace qz {
namespace {

// Takes pairs of top and height, so {8, 10} becomes a line from y = 8 to y = 18. The start is 0,
// the width 100 and the spans empty, because the tests that use it ask about heights alone.
std::vector<TextLine> linesOf(std::initializer_list<std::pair<double, double>> tops)
{
    std::vector<TextLine> lines;
    for (const auto &[top, height] : tops)
        lines.push_back({0, QRectF(0, top, 100, height), {}});
    return lines;
}

TextLines storeOf(std::vector<TextLine> lines, double reach)
{
    TextLines store;
    store.assign(std::move(lines), false);
    store.setReach(reach);
    return store;
}

/// Everything that the lines answer about heights, over heights from above the first line to below the last.
std::vector<std::size_t> answers(const TextLines &lines, double from, double to, double step)
{
    std::vector<std::size_t> result;
    // The callers' steps, 2.5 and 97.25, are exact in binary, so repeated adding doesn't drift.
    // From -30 to 130 by 2.5 gives 64 tops with eight numbers each, or 512 to compare.
    for (double top = from; top < to; top += step) {
        result.push_back(lines.countWithin(top));
        result.push_back(lines.firstReachingBelow(top));
        // Height 0 asks about an interval whose top and bottom are the same, an edge case of its
        // own; 25 spans several of the ten-high lines.
        for (const double height : {0.0, 4.0, 25.0}) {
            const auto [first, last] = lines.within(top, top + height);
            result.push_back(first);
            result.push_back(last);
        }
    }
    return result;
}

TEST(TextLines, AnswersAfterAnEditAsLinesWrittenAnewDo)
{
    constexpr double reach = 3;
    // Lines that overlap, as a negative line spacing makes them, and one much taller than its neighbours.
    const std::vector<TextLine> before =
        linesOf({{0, 10}, {8, 10}, {16, 40}, {24, 10}, {32, 10}, {40, 10}, {60, 10}, {70, 10}, {80, 10}});
    const struct
    {
        const char *edit;
        // Both count in lines of the list before the edit, and first + removed must not pass its
        // nine lines, since the iterators below are built from them unchecked.
        std::size_t first, removed;
        std::vector<TextLine> added;
        // How far the lines after the edited ones move, negative for up. It is stated apart from
        // the added heights, so a case can change a height and leave the lines below in place.
        double shift;
    } cases[] = {
        {"a line changed in place", 4, 1, linesOf({{32, 8}}), 0},
        {"the tall line made short", 2, 1, linesOf({{16, 10}}), 0},
        {"a short line made taller than those below it", 5, 1, linesOf({{40, 45}}), 0},
        {"a line that grows, moving those below", 3, 1, linesOf({{24, 15}}), 5},
        {"lines added", 1, 1, linesOf({{8, 10}, {18, 10}, {28, 10}}), 20},
        {"lines removed", 3, 3, linesOf({{24, 6}}), -24},
        {"the first line reaching above the rest", 0, 1, linesOf({{-20, 30}}), 0},
        {"a line reaching above those before it", 6, 1, linesOf({{-10, 80}}), 0},
        {"the last line", 8, 1, linesOf({{80, 2.5}, {82.5, 10}}), 0},
        {"a line removed whole", 4, 1, {}, -7.5},
    };
    for (const auto &[edit, first, removed, added, shift] : cases) {
        SCOPED_TRACE(edit);
        std::vector<TextLine> after(before.begin(), before.begin() + std::ptrdiff_t(first));
        after.insert(after.end(), added.begin(), added.end());
        // Lines after the removed ones are kept but moved. For "lines removed", first 3 and
        // removed 3 skip the tops 24, 32 and 40, and the line at 60 lands at 36.
        for (auto line = before.begin() + std::ptrdiff_t(first + removed); line != before.end(); ++line)
            after.push_back({0, line->rect.translated(0, shift), {}});

        TextLines edited = storeOf(before, reach);
        edited.replace(first, removed, added);
        // The index counts lines as they stand after replace, so it starts just past the added
        // ones. When the last line is edited it equals the line count and nothing is left to move.
        edited.moveDown(first + added.size(), shift);
        EXPECT_EQ(answers(edited, -30, 130, 2.5), answers(storeOf(after, reach), -30, 130, 2.5));
    }
}

/// Many edits at different places in many chunks of lines, each compared with the lines that it should leave, written
/// anew: what was moved, shifted or given spans before must read back where it now lies, from every chunk.
TEST(TextLines, ReadBackAfterManyEditsAsLinesWrittenAnew)
{
    constexpr double reach = 2;
    constexpr double height = 12;
    const auto lineAt = [](int start, double top) { return TextLine{start, QRectF(5, top, 90, height), {}}; };
    std::vector<TextLine> expected;
    for (int i = 0; i < 3000; ++i)
        expected.push_back(lineAt(40 * i, height * i));
    std::vector<char> expectedSpans(expected.size(), false);
    TextLines lines = storeOf(expected, reach);
    // The plain counterpart of the store's moveDown. Spans carry positions of their own, so they
    // have to move along with the rect.
    const auto moveExpected = [&](std::size_t from, double distance) {
        for (std::size_t i = from; i < expected.size(); ++i) {
            expected[i].rect.translate(0, distance);
            for (GlyphSpan &span : expected[i].spans)
                span.moveDown(distance);
        }
    };

    // The seed is fixed, so a failing step comes up again on the next run with the same standard
    // library.
    std::mt19937 random(38);
    // Both ends are included: below(6) gives 0 to 6, and below(expected.size()) can give the index
    // past the last line, which tries every kind of edit at the end too.
    const auto below = [&](std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count)(random); };
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        const std::size_t at = below(expected.size());
        switch (step % 4) {
        case 0: {
            // Lines replaced, sometimes many more or many fewer, and those below moved by as much as the height
            // changed.
            const std::size_t removed = std::min(expected.size() - at, below(step % 20 == 0 ? 700 : 6));
            const std::size_t addedCount = below(step % 28 == 4 ? 900 : 6);
            std::vector<TextLine> added;
            // Read before the erase below, which may take this very line away. Past the last line
            // there is none to read, so lines added there start at 0 and overlap the first ones.
            const double top = at < expected.size() ? expected[at].rect.top() : 0;
            for (std::size_t i = 0; i < addedCount; ++i)
                added.push_back(lineAt(int(step * 7 + i), top + height * double(i)));
            // The counts become doubles before the subtraction, as unsigned ones would wrap when
            // more lines go than come. With 5 removed and 2 added, the lines below move by -36.
            const double distance = height * (double(addedCount) - double(removed));
            expected.erase(expected.begin() + std::ptrdiff_t(at), expected.begin() + std::ptrdiff_t(at + removed));
            expected.insert(expected.begin() + std::ptrdiff_t(at), added.begin(), added.end());
            // The flags must be cut and filled at the same places as the lines, or they would
            // describe other lines from here on.
            expectedSpans.erase(expectedSpans.begin() + std::ptrdiff_t(at),
                                expectedSpans.begin() + std::ptrdiff_t(at + removed));
            expectedSpans.insert(expectedSpans.begin() + std::ptrdiff_t(at), addedCount, false);
            moveExpected(at + addedCount, distance);
            lines.replace(at, removed, added);
            lines.moveDown(at + addedCount, distance);
            break;
        }
        case 1: {
            const std::size_t last = std::min(expected.size(), at + below(step % 3 == 0 ? 2000 : 30));
            // Runs from -199 at step 1 to 197 at step 397, so starts move both ways and may become
            // negative. It is never 0, as these steps leave remainder 1 by four and 200 leaves
            // none.
            const int shift = int(step) - 200;
            for (std::size_t i = at; i < last; ++i)
                expected[i].start += shift;
            lines.shiftStarts(at, last, shift);
            break;
        }
        case 2: {
            // Gives -3 to 3 in steps of 0.75. Doubles hold such multiples exactly, so the store
            // may add up its moves in another order than the vector and still reach the same
            // position.
            const double distance = 0.75 * double(int(below(8)) - 4);
            moveExpected(at, distance);
            lines.moveDown(at, distance);
            break;
        }
        default: {
            // Spans given where the line now lies, which must move with it from then on.
            for (std::size_t i = at; i < std::min(expected.size(), at + 3); ++i) {
                GlyphSpan span({}, {}, {}, 1, std::make_shared<GlyphOutlines>());
                // Placed from the line's present rect, not its original one: a line whose bottom
                // is now at 24 gets an underline from 23 to 24.
                span.setUnderline(QRectF(expected[i].rect.left(), expected[i].rect.bottom() - 1, 10, 1));
                lines.setSpans(i, {span});
                expected[i].spans = {span};
                expectedSpans[i] = true;
            }
            break;
        }
        }
        // The sizes come first and stop the test if they differ, because the loop below indexes
        // the store and steps its iterator by the vector's count.
        ASSERT_EQ(lines.size(), expected.size());
        auto line = lines.begin();
        for (std::size_t i = 0; i < expected.size(); ++i, ++line) {
            const TextLines::Line read = *line;
            ASSERT_EQ(read.start, expected[i].start) << "line " << i;
            ASSERT_EQ(read.rect, expected[i].rect) << "line " << i;
            // The rect is read by index as well as through the iterator, so the two ways of
            // reaching a line have to agree.
            ASSERT_EQ(lines.rect(i), expected[i].rect) << "line " << i;
            ASSERT_EQ(lines.hasSpans(i), bool(expectedSpans[i])) << "line " << i;
            ASSERT_EQ(read.spans.size(), expected[i].spans.size()) << "line " << i;
            if (!read.spans.empty()) {
                ASSERT_EQ(read.spans.front().inkBounds(), expected[i].spans.front().inkBounds()) << "line " << i;
            }
        }
        EXPECT_TRUE(line == lines.end());
        if (step % 10 == 0) {
            // Random edits may leave no lines, and back() needs one. The step of 97.25 is about
            // eight lines, which keeps this to some 370 tops for 36000 units of text.
            const double bottom = expected.empty() ? 0 : expected.back().rect.bottom();
            EXPECT_EQ(answers(lines, -20, bottom + 20, 97.25),
                      answers(storeOf(expected, reach), -20, bottom + 20, 97.25));
        }
    }
}

/// A device that keeps nothing, and counts what it is given to paint: glyph runs, which Qt's glyph cache draws, and
/// paths, which glyphs too large for it and strokes are filled as.
class PaintCounter : public QPaintDevice
{
public:
    int glyphRuns = 0;
    int paths = 0;

    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 2000;
        case PdmWidthMM:
        case PdmHeightMM:
            // Fits the other metrics: 2000 pixels at 72 per inch are nearly 28 inches, or roughly
            // 700 mm.
            return 700;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 72;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt divides this metric by the same scale to get the fractional pixel ratio, so the
            // result is 1, in step with the whole-number ratio above.
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    struct Engine : QPaintEngine
    {
        // Claims all features, since QPainter emulates those an engine lacks, and that could
        // change which calls arrive here and so the counts.
        explicit Engine(PaintCounter &counter)
            : QPaintEngine(AllFeatures)
            , counter(counter)
        {}
        // QPainter stays inactive if this returns false, and nothing would be counted.
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPath(const QPainterPath &) override { ++counter.paths; }
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override { ++counter.paths; }
        void drawTextItem(const QPointF &, const QTextItem &) override { ++counter.glyphRuns; }
        Type type() const override { return User; }

        PaintCounter &counter;
    };
    // Mutable because paintEngine() is const yet hands out a pointer to a non-const engine. The
    // engine just stores the reference to its device, so passing *this during construction is
    // fine.
    mutable Engine m_engine{*this};
};

TEST(GlyphSpan, DrawsOnlyTheGlyphsThatAClipReaches)
{
    // One glyph run a word along a long line, as a line of mixed fonts or scripts has them.
    constexpr int wordCount = 200;
    const QString text = QString("word ").repeated(wordCount);
    QFont font("DejaVu Sans");
    font.setPixelSize(12);
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // Wide enough for all 1000 characters to stay on one line, which the character offsets below
    // rely on.
    line.setLineWidth(1e6);
    layout.endLayout();
    QList<QGlyphRun> runs;
    // Each word takes five characters with its space, and four are asked for: word 3 gives
    // characters 15 to 18. The size check that follows makes sure this yields one run a word.
    for (int word = 0; word < wordCount; ++word)
        runs.append(line.glyphRuns(word * 5, 4));
    ASSERT_EQ(runs.size(), wordCount);
    const QRectF firstWord = runs.front().boundingRect();

    const struct
    {
        const char *drawn;
        TextAttributes attributes;
        // A pointer to the counter that the case reads, as filled glyphs arrive as text items and
        // stroked ones as paths.
        int PaintCounter::*counted;
    } cases[] = {
        {"filled from Qt's glyph cache", {.font = font}, &PaintCounter::glyphRuns},
        {"stroked glyph by glyph", {.font = font, .strokeWidth = 3}, &PaintCounter::paths},
    };
    for (const auto &[drawn, attributes, counted] : cases) {
        SCOPED_TRACE(drawn);
        const GlyphSpan span(attributes, runs, {}, 1, std::make_shared<GlyphOutlines>());
        // Each call paints on a fresh device, so counts start at 0 and don't add up between draws.
        const auto count = [&](const QRectF &visible) {
            PaintCounter device;
            QPainter painter(&device);
            DrawingContext context(painter);
            span.draw(context, visible, true);
            painter.end();
            return device.*counted;
        };
        const int all = count(span.inkBounds());
        EXPECT_GE(all, wordCount);
        // A repaint of the first word: its glyphs, and at most those of the next word, which its antialiasing may
        // reach.
        const int few = count(firstWord.adjusted(1, 1, -1, -1));
        EXPECT_GE(few, 1);
        // The limit scales with what a word costs in a full draw. If 200 words give 200 glyph
        // runs, at most 2 may be drawn; if they give 800 paths, at most 8.
        EXPECT_LE(few, 2 * (all / wordCount)) << "of " << all;
    }
}

} // namespace
} // namespace qz
