/*
 * Checks text layouts and the editing view by holding each result against a second way of getting
 * it: drawn pixels, a layout made afresh, Qt's own text cursor, or Qt's text control over a
 * paragraph laid out whole. The layout tests go from attributes through a measured layout to a
 * picture. The view tests send keys, mouse, drag and input method events to a view on a shown
 * canvas, then read back its text, selection, signals and pictures. Tests that compare a view
 * laying a long paragraph out in pieces with one laying it out whole run the same action in both
 * and then undo back to the starting text. The clipboard, the caret's flash time and the drawing
 * threads belong to the whole process, so the tests that depend on them set them first.
 */
#include <platform/Rect.h>
#include <platform/drawing/DrawingContext.h>
#include <platform/drawing/DrawingThreads.h>
#include <platform/tests/Levels.h>
#include <platform/text/TextDocumentLayout.h>
#include <platform/text/TextLayout.h>
#include <platform/text/TextView.h>
#include <testing/Testing.h>

#include <QAbstractEventDispatcher>
#include <QClipboard>
#include <QDebug>
#include <QDrag>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsTextItem>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string_view>

namespace qz {
namespace {

// Also the default width of `usedRect`, so that a string measured without a width breaks only
// where its characters say so.
constexpr double unlimited = TextContainer::unlimited;

// Red is what `redBounds` looks for, so a test that finds the text again among drawn pixels
// depends on this colour.
TextAttributes styled(const ParagraphStyle &style = {}, double size = 20)
{
    return {.font = systemFontOfSize(size), .foregroundColor = Qt::red, .paragraphStyle = style};
}

// Serves as the yardstick of the tests: a word or line is measured here alone, and a larger layout
// is then expected in multiples of that size. The height is unlimited, so no line is dropped from
// the measure.
QRectF usedRect(const QString &string, const TextAttributes &attributes, double width = unlimited)
{
    return TextLayout(AttributedText(string, attributes), {{width, unlimited}}).usedRect();
}

/// Encloses the pixels that are more red than anything else.
QRectF redBounds(const QImage &image)
{
    // Starts as a null rectangle, which a union replaces with the other operand. A picture without
    // red therefore gives a null rectangle at the origin, not one that stretches from the corner
    // to the first red pixel.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // On white, a fully red pixel has 255 against 0 of green and counts, and a half
            // covered one has 255 against about 128 and counts too. White fails because 255 is not
            // above 315, and so does a faint edge whose green is 195 or more. Blue is not looked
            // at.
            if (const QRgb pixel = image.pixel(x, y); qRed(pixel) > qGreen(pixel) + 60)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    // The conversion to QRectF keeps position and size, so the right and bottom edges lie one past
    // the last red pixel. A single pixel at 3 gives an edge at 4, which compares directly with the
    // edges of a layout's rectangles.
    return bounds;
}

// The origin is given in the layout's coordinates and goes through the transform together with the
// text, as in a view with a canvas transform. What falls outside 600 by 400 pixels is cut off, so
// a test has to place its text within that.
QImage picture(const TextLayout &layout, QPointF origin, const QTransform &transform = {})
{
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setTransform(transform);
    DrawingContext context(painter);
    layout.draw(context, origin);
    return image;
}

TEST(TextLayout, ScalesEvenlyThroughFractionalAndHugeFontSizes)
{
    // The size of the string per point of font size. Dividing by the font size makes the tolerance
    // relative: 0.01 per point is 0.073 at 7.3 points and 50 at 5000 points.
    const QSizeF perPoint = usedRect("Hamburg", styled({}, 100)).size() / 100;
    for (const double size : {7.3, 10.5, 333.3, 5000.0})
        EXPECT_TRUE(test::isNear(usedRect("Hamburg", styled({}, size)).size() / size, perPoint, 0.01)) << size;
}

TEST(TextLayout, HoldsOnlyWholeLines)
{
    // The height of one line, with which the container heights below are counted in lines. The
    // text ends in a break, so an empty fourth line follows "three".
    const double line = usedRect("a", styled()).height();
    const TextLayout all(AttributedText("one\r\ntwo\nthree\n", styled()));
    EXPECT_EQ(all.lineCount(), 4);

    // Container heights in lines, and the characters that must then be laid out, breaks included.
    // "one" with its two-character break makes 5, "two" with its break 4 more, which is 9, and
    // "three" with its break 6 more, which is 15. A height of 0.9 lines holds nothing, and 2.9
    // lines hold two.
    const std::pair<double, int> lengths[] = {{0.9, 0}, {1, 5}, {2.9, 9}, {3, 15}};
    for (const auto &[lines, length] : lengths) {
        const TextLayout part = all.withHeight(lines * line);
        EXPECT_EQ(part.laidOutRange().length, length) << lines;
        // The conversion to int cuts 2.9 down to 2, so the part of a line that is left over must
        // not show in the used height.
        EXPECT_NEAR(part.usedRect().height(), int(lines) * line, 1e-6) << lines;
        // Nothing of a dropped line may be drawn either. One pixel is allowed for an edge that
        // falls within a pixel; at 0.9 lines nothing is red, and the bottom of the null rectangle
        // is 0.
        EXPECT_LE(redBounds(picture(part, {})).bottom(), int(lines) * line + 1) << lines;
    }
}

TEST(TextLayout, WrapsAtWordsOrElseAnywhere)
{
    // At 1.6 words of width the first word and its space fit but not the second word, and a height
    // of 30 holds one line of this size, so 5 characters are laid out. At 0.6 words two of the
    // four letters fit, since three would need 0.75, and each word breaks in the middle: two lines
    // a word, four in all.
    const double word = usedRect("mmmm", styled()).width();
    const AttributedText text("mmmm mmmm", styled());
    EXPECT_EQ(TextLayout(text, {{1.6 * word, 30}}).laidOutRange().length, 5);
    EXPECT_EQ(TextLayout(text, {{0.6 * word, unlimited}}).lineCount(), 4);
}

TEST(TextLayout, FollowsTheParagraphStyle)
{
    const QSizeF word = usedRect("ab", styled()).size();
    // The width and height of "ab" in one line, from which the expected rectangles below are made
    // up.
    const auto [w, h] = std::pair(word.width(), word.height());
    // Lines this tall take coarser units, which give each line a height of their own.
    const ParagraphStyle doubled{.lineHeightMultiple = 2, .lineSpacing = 5, .paragraphSpacing = 99};
    // Measured and not taken as twice `h`, because the units of so tall a line round it
    // differently. The last check of the test keeps it within half a unit of twice the plain
    // height.
    const double doubledLine = usedRect("ab", styled(doubled), 300).height();
    // Expected rectangles in a width of 300. Right aligned with a tail indent of 10, the text
    // starts at 300 - 10 - w. With a first line indented by 30 and the next by 10, the union
    // starts at 10 and ends at 30 + w, so it is w + 20 wide. A line separator stays within the
    // paragraph, so the doubled case adds its line spacing of 5 once and nothing of the paragraph
    // spacing of 99. Two tabs of 84 make 168.
    const std::tuple<const char *, ParagraphStyle, QRectF> cases[] = {
        {"ab", {.alignment = Qt::AlignHCenter}, {150 - w / 2, 0, w, h}},
        {"ab", {.alignment = Qt::AlignRight, .tailIndent = 10}, {290 - w, 0, w, h}},
        {"ab\u2028ab", {.firstLineHeadIndent = 30, .headIndent = 10}, {10, 0, w + 20, 2 * h}},
        {"ab\u2028ab", doubled, {0, 0, w, 2 * doubledLine + 5}},
        {"ab", {.minimumLineHeight = 50, .maximumLineHeight = 60}, {0, 0, w, 50}},
        {"ab", {.minimumLineHeight = 5, .maximumLineHeight = 10}, {0, 0, w, 10}},
        {"ab\nab", {.paragraphSpacingBefore = 3, .paragraphSpacing = 4}, {0, 0, w, 2 * h + 7}},
        {"\t\tab", {.defaultTabInterval = 84}, {0, 0, 168 + w, h}},
        {"\tab", {.tabStops = {50}}, {0, 0, 50 + w, h}},
    };
    // The bounds are compared within a tenth of a unit, since alignment and rounding to layout
    // units can move an edge by a fraction.
    for (const auto &[string, style, expected] : cases)
        EXPECT_TRUE(test::isNear(usedRect(string, styled(style), 300), expected, 0.1)) << string;
    EXPECT_NEAR(doubledLine, 2 * h, 0.5);
}

TEST(TextLayout, AppliesCapitalsKerningAndListMarkers)
{
    // The lower-case string without any extra, against which the kerned width and the height of
    // one line are held.
    const QRectF plain = usedRect("hill", styled());
    EXPECT_TRUE(
        test::isNear(TextLayout(AttributedText("hill", styled()), {}, true).usedRect(), usedRect("HILL", styled())));

    TextAttributes spaced = styled();
    // Kerning is added after each of the four letters, the last one included, which makes the
    // string 20 wider.
    spaced.kerning = 5;
    EXPECT_NEAR(usedRect("hill", spaced).width(), plain.width() + 20, 0.5);

    // Draws three lines, the middle one blank, moved up by two thirds of their height, so that the
    // third line comes to the top of the picture and the two before it fall outside.
    const auto secondItem = [](const char *format) {
        const TextLayout list(AttributedText("hill\n\nhill", styled({.textList = TextList(format)})));
        return picture(list, {0, -list.usedRect().height() * 2 / 3});
    };
    // The format "2." has no counter in it and marks each item with the same text, so it shows
    // what the numbered list must show at its second item that has text.
    EXPECT_EQ(secondItem("{decimal}."), secondItem("2.")) << "a blank paragraph takes no number";
    EXPECT_NE(secondItem("{decimal}."), secondItem("1."));

    // The numerals I, II and III differ in width. The right edge of the first line alone is
    // compared with that of all three, which agree when the text after the markers starts at the
    // same place.
    const TextLayout roman(AttributedText("hill\nhill\nhill", styled({.textList = TextList("{upper-roman}.")})));
    // A container one plain line high cuts the list down to its first item, whose marker is the
    // narrowest of the three.
    EXPECT_NEAR(roman.withHeight(plain.height()).usedRect().right(), roman.usedRect().right(), 0.01) << "items line up";
}

TEST(TextLayout, PaintedRectHoldsStrokesUnderlinesAndShadows)
{
    // A line height of 30 for letters of 80 points makes the glyphs reach far out of their line,
    // and the italic slant takes them past their advances, so the painted area is clearly larger
    // than the used one.
    TextAttributes attributes = styled({.maximumLineHeight = 30}, 80);
    attributes.font->setItalic(true);
    attributes.strokeWidth = -20;
    attributes.underlineStyle = UnderlineStyle::single;
    // The shadow is red as the text is, so that `redBounds` takes it in. In another colour it
    // would be left out of what is compared.
    attributes.shadow = TextShadow{{40, 30}, 2, Qt::red};
    const TextLayout layout(AttributedText("jfÅ", attributes));
    // Drawn away from the corner, because the parts that reach above and left of the origin would
    // otherwise be cut off; the offset is then taken out again to compare in the layout's
    // coordinates.
    const QRectF painted = redBounds(picture(layout, {100, 150})).translated(-100, -150);
    // Checked from both sides: the rectangle may differ from what was painted by up to 10, but it
    // may be smaller by a pixel at most. One too small would leave parts of the text out of a
    // repaint.
    EXPECT_TRUE(test::isNear(painted, layout.paintedRect(), 10));
    EXPECT_TRUE(containsRect(outset(layout.paintedRect(), 1), painted));
}

/// Paragraphs of several styles, among them a numbered list, a stroked and shadowed run and an underlined one.
AttributedText longText(int paragraphs)
{
    // The sizes of 10, 11, 12 and 14 points give neighbouring paragraphs lines of different
    // heights, so a paragraph laid out or placed wrongly moves what follows it.
    TextAttributes stroked = styled({}, 14);
    stroked.strokeWidth = -10;
    stroked.shadow = TextShadow{{3, 4}, 2, Qt::blue};
    TextAttributes underlined = styled({.paragraphSpacingBefore = 6}, 11);
    underlined.underlineStyle = UnderlineStyle::single;
    const TextAttributes listed = styled({.textList = TextList("{decimal}.")}, 12);
    AttributedText text;
    for (int i = 0; i < paragraphs; ++i) {
        // The first match wins: paragraph 3 is stroked, 1 is underlined, 0 and 2 are listed and 4
        // is plain. Paragraph 12 fails the first two tests and is listed, since 12 % 11 is 1; a
        // test that deletes a list item relies on that. The last arm is a temporary, so the whole
        // expression yields a copy, which the reference keeps alive.
        const TextAttributes &attributes = i % 7 == 3   ? stroked
                                           : i % 5 == 1 ? underlined
                                           : i % 11 < 3 ? listed
                                                        : styled({}, 10);
        text.append(QStringLiteral("Paragraph %1 of some words that wrap over lines, jagged fjords.").arg(i),
                    attributes);
        // The last paragraph gets a break as well, so the text ends in an empty line.
        text.append(QStringLiteral("\n"), attributes);
    }
    return text;
}

// Shows the 1200 rows of the layout that begin 2000 below its top, so a text has to be taller than
// that for anything to appear. A null clip draws all of the picture.
QImage drawn(const TextLayout &layout, const QRect &clip = {})
{
    QImage image(300, 1200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!clip.isNull())
        painter.setClipRect(clip);
    DrawingContext context(painter);
    layout.draw(context, {10, -2000});
    return image;
}

TEST(TextLayout, DrawsAWindowOfALongTextAsTheWholeDrawingShowsIt)
{
    const TextLayout layout(longText(400), {{260, unlimited}});
    // The picture shows rows 2000 to 3200 of the text. With more than 4000 there is text above and
    // below it, so the drawing has to find its first and last line and cannot start at the top.
    ASSERT_GT(layout.usedRect().height(), 4000);
    const QImage whole = drawn(layout);
    for (const QRect &window : {QRect(0, 0, 300, 40), QRect(20, 333, 150, 77), QRect(0, 1100, 300, 100)}) {
        // Both pictures are cut to the window before they are compared, because outside the clip
        // the one is blank. No tolerance is given: a clip may save work but not change a pixel.
        EXPECT_EQ(drawn(layout, window).copy(window), whole.copy(window))
            << window.x() << ", " << window.y() << " " << window.width() << " × " << window.height();
    }
}

TEST(TextLayout, APartRepaintedShowsWhatTheWholeDrawingShowsThereWhereverItCutsTheGlyphs)
{
    // Outlined, filled and outlined, by a stroke thinner than a pixel too, large enough to be filled from outlines, and
    // underlined, repainted in windows whose edges fall across the glyphs at whole and fractional scales.
    TextAttributes outlined = styled({}, 22);
    outlined.strokeWidth = 3.3;
    // A stroke in another colour than the fill shows which of the two lies on top where a cut runs
    // through both.
    outlined.strokeColor = QColor(40, 60, 230);
    TextAttributes filledAndOutlined = outlined;
    filledAndOutlined.strokeWidth = -1.7;
    TextAttributes thinlyOutlined = filledAndOutlined;
    // At a scale of 0.93 this stroke is about 0.14 pixels wide, and at the largest, 2.79, about
    // 0.42, so it stays thinner than a pixel at each ratio.
    thinlyOutlined.strokeWidth = -0.15;
    TextAttributes large = styled({}, 90);
    TextAttributes underlined = styled({}, 17);
    underlined.underlineStyle = UnderlineStyle::single;
    const struct
    {
        const char *what;
        TextAttributes attributes;
    } cases[] = {{"outlined", outlined},
                 {"filled and outlined", filledAndOutlined},
                 {"thinly outlined", thinlyOutlined},
                 {"large", large},
                 {"underlined", underlined}};
    for (const auto &[what, attributes] : cases) {
        const TextLayout layout(AttributedText("words wrap, jagged fjords", attributes), {{330, unlimited}});
        for (const double ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
            const auto drawn = [&](const QRegion &repainted) {
                QImage image(QSize(360, 300) * ratio, QImage::Format_ARGB32_Premultiplied);
                image.fill(QColor(197, 205, 213));
                // The system clip holds device pixels and lies outside the painter's own state, so
                // the scale set below does not act on it. It is set before the painter begins, as
                // it is for a widget that repaints a part of itself.
                if (!repainted.isEmpty())
                    image.paintEngine()->setSystemClip(repainted);
                QPainter painter(&image);
                // The factor of 0.93 keeps the scale fractional even at the whole ratios, and the
                // fractional origin keeps the glyphs off the pixel grid.
                painter.scale(ratio * 0.93, ratio * 0.93);
                DrawingContext context(painter);
                layout.draw(context, {10.3, 12.6});
                painter.end();
                // The clip belongs to the image's paint engine and not to the painter, so it is
                // still set after `end` and has to be taken off by hand.
                image.paintEngine()->setSystemClip({});
                return image;
            };
            const QImage whole = drawn({});
            for (int k = 0; k < 9; ++k) {
                // Nine windows that move right, widen and get shorter. At a ratio of 1 the first
                // reaches from (31, 20) to (97, 260) and the last from (167, 44) to (281, 204),
                // both corners included. At 1.25 the left edge of 38.75 is cut to 38, so the
                // windows lie on whole pixels while the glyphs do not.
                const QRect part(QPoint(int((31 + k * 17) * ratio), int((20 + k * 3) * ratio)),
                                 QPoint(int((97 + k * 23) * ratio), int((260 - k * 7) * ratio)));
                EXPECT_EQ(test::largestDifference(drawn(part).copy(part), whole.copy(part)), 0)
                    << what << " at " << ratio << "x in " << part.x() << ", " << part.y() << ", " << part.width()
                    << " x " << part.height();
            }
        }
    }
}

/// What a layout answers, for comparing a revised layout with one made afresh.
struct Measures
{
    // Asking for these values also makes the layout work them out. The revision test uses that to
    // have a layout measured before it is revised. The member order matters, since the heights
    // below are derived from `used`.
    explicit Measures(const TextLayout &layout)
        : lineCount(layout.lineCount())
        , laidOut(layout.laidOutRange())
        , used(layout.usedRect())
        , glyphs(layout.glyphBoundingRect())
        , painted(layout.paintedRect())
    {
        // Heights that cut the text at a line in the first paragraphs, the middle and the end.
        for (const double height : {50.0, used.height() / 2, used.height() - 1})
            laidOutWithin.append(layout.withHeight(height).laidOutRange().length);
    }

    // Compares all the members at once. QRectF compares its coordinates approximately, so this
    // does not tell apart rectangles that differ by a rounding error; the pictures compared beside
    // it are exact.
    bool operator==(const Measures &) const = default;

    int lineCount;
    TextRange laidOut;
    QRectF used, glyphs, painted;
    // Laid out lengths at three heights. They show whether the lines inside the text lie where
    // they should, which the totals above would not reveal if two errors cancelled out.
    QList<int> laidOutWithin;
};

// GoogleTest finds this by the type of its argument, so it has to stand in the same namespace as
// `Measures`. Without it, a failed comparison would print the bytes of the object.
void PrintTo(const Measures &measures, std::ostream *out)
{
    *out << measures.lineCount << " lines, " << measures.laidOut.length << " characters, used "
         << QDebug::toString(measures.used).toStdString() << ", glyphs "
         << QDebug::toString(measures.glyphs).toStdString() << ", painted "
         << QDebug::toString(measures.painted).toStdString() << ", within";
    for (const int length : measures.laidOutWithin)
        *out << " " << length;
}

/// The same characters and attributes in a text made afresh, which does not tell how it came about.
AttributedText madeAfresh(const AttributedText &text)
{
    // Built up run by run, so it compares equal to the given text but carries no record of an
    // edit. The test below checks that `knownSharedEnds` then has no value, which leaves a
    // revision to compare the two texts itself.
    AttributedText result;
    for (const AttributedText::Run &run : text.runs())
        result.append(text.string().mid(run.range.location, run.range.length), run.attributes);
    return result;
}

TEST(TextLayout, ARevisedLayoutIsTheOneThatTheNewTextWouldHave)
{
    const AttributedText original = longText(60);
    // Most of the edits lie here, so that paragraphs before and after them could be kept by a
    // revision.
    const int middle = original.length() / 2;
    TextAttributes larger = styled({}, 30);
    const struct
    {
        const char *edit;
        std::function<void(AttributedText &)> change;
    } cases[] = {
        {"a letter typed in the middle",
         [&](AttributedText &text) {
             text.replace({middle, 0}, "x");
         }},
        {"a paragraph break typed",
         [&](AttributedText &text) {
             text.replace({middle, 0}, "\n");
         }},
        {"paragraphs pasted",
         [&](AttributedText &text) {
             text.replace({middle, 0}, "one\ntwo\nthree ");
         }},
        {"a paragraph break deleted",
         [&](AttributedText &text) {
             // Takes out the first break after the middle, which joins two paragraphs that may
             // have different styles.
             text.replace({int(text.string().indexOf(u'\n', middle)), 1}, {});
         }},
        {"a list item deleted, renumbering the rest",
         [&](AttributedText &text) {
             // Removes the item from its first character up to the start of the next paragraph,
             // break included. Paragraph 12 is one of the listed ones, so the numbers of the items
             // after it move down although their text stays as it was.
             const int start = int(text.string().indexOf("Paragraph 12 "));
             text.replace({start, int(text.string().indexOf("Paragraph 13 ")) - start}, {});
         }},
        {"the start restyled",
         [&](AttributedText &text) {
             text.addAttributes(larger, {0, 5});
         }},
        {"a word at the very start",
         [&](AttributedText &text) {
             text.replace({0, 0}, "First ");
         }},
        {"a run restyled across paragraphs",
         [&](AttributedText &text) {
             text.addAttributes(larger, {middle, 300});
         }},
        {"the end deleted",
         [&](AttributedText &text) {
             // The length given reaches past the end, as only half of the text follows the middle.
             // The range therefore covers what is left, whatever its length.
             text.replace({middle, text.length()}, {});
         }},
        {"a word replaced",
         [&](AttributedText &text) {
             text.replace({int(text.string().indexOf("jagged", middle)), 6}, "smooth and level");
         }},
        {"a word deleted",
         [&](AttributedText &text) {
             text.replace({int(text.string().indexOf("wrap ", middle)), 5}, {});
         }},
        {"a letter typed over with itself",
         [&](AttributedText &text) {
             // The text is the same before and after, yet it has been edited. The result must
             // still be a layout like a fresh one, and not an edit whose changed part cannot be
             // found.
             text.replace({middle, 1}, text.string().mid(middle, 1));
         }},
        {"a letter that is two in capitals",
         [&](AttributedText &text) {
             // A sharp s becomes two letters in capitals, so in the way with capitals the laid out
             // characters are one more than those of the text, and places after the edit differ
             // between the two.
             text.replace({middle, 0}, QStringLiteral("\u00DF"));
         }},
        {"edits at either end",
         [&](AttributedText &text) {
             // The edit near the end comes first. The one at position 2 lies before it and needs
             // no correction, and the text between them stays untouched, so what changed reaches
             // over nearly all of it.
             text.replace({text.length() - 3, 1}, " and more words that make another line\nand a paragraph");
             text.replace({2, 1}, {});
         }},
        {"everything replaced",
         [&](AttributedText &text) { text.splice(text.fullRange(), AttributedText("Else", styled())); }},
    };
    // An edit tells the layout where it lies, or else the two texts are compared; undo goes back.
    const struct
    {
        const char *how;
        // `isUndone` swaps the two texts, so the revision goes from the changed one back to the
        // original. It requires `isTold`, since the original is then used as it is and not made
        // afresh.
        bool isTold, isUndone, allCaps;
    } ways[] = {
        {"told", true, false, false},
        {"compared", false, false, false},
        {"undone", true, true, false},
        {"in capitals", true, false, true},
    };
    const TextContainer container{{260, unlimited}};
    for (const auto &[edit, change] : cases) {
        // Copied from the original and then edited, so the changed text can know how it came from
        // the original. The original itself stays the same for the next case.
        AttributedText changed = original;
        change(changed);
        for (const auto &[how, isTold, isUndone, allCaps] : ways) {
            const AttributedText &before = isUndone ? changed : original;
            const AttributedText after = isUndone ? original : isTold ? changed : madeAfresh(changed);
            // Makes sure that the text made afresh still equals the edited one. Otherwise the
            // comparison of the layouts would be one of different texts.
            EXPECT_EQ(after, isUndone ? original : changed);
            // Pins down that the ways differ as meant: an edited copy knows which ends it shares
            // with the text before, in both directions, and a text made afresh does not.
            EXPECT_EQ(after.knownSharedEnds(before).has_value(), isTold) << edit << ", " << how;
            TextLayout previous(before, container, allCaps);
            Measures(previous).used.height(); // measured and drawn before the change, as a box on a slide is
            drawn(previous);
            // Moving hands the old layout over for reuse. That it is empty afterwards, checked
            // below, is part of what `revised` promises here when no other copy of the layout
            // exists.
            const TextLayout revised = TextLayout::revised(std::move(previous), after, container, allCaps);
            const TextLayout fresh(after, container, allCaps);
            EXPECT_TRUE(previous.isEmpty()) << edit << ", " << how << ": the old layout was taken over";
            EXPECT_EQ(Measures(revised), Measures(fresh)) << edit << ", " << how;
            EXPECT_EQ(drawn(revised), drawn(fresh)) << edit << ", " << how;
            // Two layouts of equal content that were made separately have different keys, so the
            // key cannot be used to tell that two texts are equal.
            EXPECT_NE(revised.contentKey(), fresh.contentKey());
        }
    }
}

TEST(TextLayout, ASharedLayoutIsNotChangedByARevision)
{
    const TextContainer container{{260, unlimited}};
    const AttributedText original = longText(20);
    TextLayout previous(original, container);
    // A copy taken before the revision. It has to keep its lines and measures although the layout
    // it was copied from is handed over to be changed.
    const TextLayout kept = previous;
    AttributedText changed = original;
    changed.replace({10, 0}, "inserted\n");
    const TextLayout revised = TextLayout::revised(std::move(previous), changed, container);
    // Held against a layout made from the original text, so that the copy is checked by its
    // content and not merely by still being there.
    EXPECT_EQ(Measures(kept), Measures(TextLayout(original, container)));
    EXPECT_EQ(Measures(revised), Measures(TextLayout(changed, container)));
}

// Puts a view on a canvas that is shown and active, zoomed and with the focus, so that keys reach
// it without any setup in the tests. Each test gets a new pair of them.
class TextViewTest : public testing::Test
{
protected:
    // Collects the keys that arrive at the parent, which are those that the view did not accept.
    struct Canvas : QWidget
    {
        void keyPressEvent(QKeyEvent *event) override { keys.append(event->key()); }
        QList<int> keys;
    };

    // The frame and zoom are set before the window is shown, and the focus is asked for
    // afterwards, because a widget gets it only within an active window. The white palette gives
    // `redBounds` the background that it expects.
    TextViewTest()
    {
        canvas.resize(600, 400);
        canvas.setPalette(QPalette(Qt::white));
        view.setFrame({20, 30, 150, 100});
        view.setCanvasTransform(zoom);
        test::showAndActivate(canvas);
        view.setFocus();
    }

    // Scales by 2.5 with a fractional offset, so the frame at (20, 30) begins at (60.25, 54.5) on
    // the canvas, between whole pixels. Its 150 by 100 take 375 by 250 there, well within the
    // canvas of 600 by 400.
    const QTransform zoom{2.5, 0, 0, 2.5, 10.25, -20.5};
    Canvas canvas;
    // Declared after the canvas, which is its parent, so that it is destroyed first. In the other
    // order the canvas would delete a child that is a member and not on the heap.
    TextView view{&canvas};
};

TEST_F(TextViewTest, ShowsTextWhereTheLayoutDrawsItAtAnyZoom)
{
    const AttributedText text("Lorem ipsum dolor sit", styled({.alignment = Qt::AlignHCenter}));
    view.setText(text);
    view.setVerticalAlignment(Qt::AlignBottom);
    // Without the focus no caret is drawn, which `redBounds` could otherwise take for text.
    view.clearFocus();

    const TextLayout layout(text, {view.frame().size()});
    // The bottom of the frame is 30 + 100 = 130, so text aligned to the bottom starts at 130 less
    // its height. The centring across is done by the layout, which has the frame's width.
    const QPointF origin(20, 130 - layout.usedRect().height());
    for (const QTransform &transform : {zoom, QTransform::fromScale(0.8, 0.8)}) {
        view.setCanvasTransform(transform);
        const QImage shown = canvas.grab().toImage();
        // The view is held against the same layout drawn straight through the transform, to within
        // a pixel, at a zoom that enlarges and at one that reduces.
        EXPECT_TRUE(test::isNear(redBounds(shown), redBounds(picture(layout, origin, transform)), 1));
        // A point inside the view's corner has the colour of the bare canvas, so the view paints
        // no background or border of its own.
        EXPECT_EQ(shown.pixel(view.pos() + QPoint(4, 4)), shown.pixel(0, 0));
    }
}

TEST_F(TextViewTest, TypingKeepsAttributesAndReportsOnlyTheUsersEdits)
{
    const QSignalSpy changes(&view, &TextView::textChanged);
    view.setTypingAttributes(styled());
    view.setAllCaps(true);
    // Attributes and capitals set by the host are not edits of the user, so nothing has been
    // reported yet.
    EXPECT_EQ(changes.size(), 0);

    QTest::keyClicks(&view, "ab");
    QTest::keyClick(&view, Qt::Key_Return);
    QTest::keyClicks(&view, "c\t");
    // The capitals are a matter of how the text is shown: the text itself keeps the letters as
    // they were typed.
    EXPECT_EQ(view.text(), AttributedText("ab\nc\t", styled()));
    QInputMethodEvent composing("x", {});
    QCoreApplication::sendEvent(&view, &composing);
    // An event with neither a composition nor a commit ends the composition and leaves nothing of
    // it.
    QInputMethodEvent cancelled;
    QCoreApplication::sendEvent(&view, &cancelled);
    // One report for each of the five keys: a, b, Return, c and Tab. The composition that was
    // begun and cancelled adds none.
    EXPECT_EQ(changes.size(), 5);

    // The clipboard takes ownership of the data, which is why it is made on the heap and not
    // deleted here.
    auto *rich = new QMimeData;
    rich->setHtml("<table><tr><td><b>d</b></td></tr></table>");
    rich->setText("d");
    QGuiApplication::clipboard()->setMimeData(rich);
    view.selectAll();
    QTest::keySequence(&view, QKeySequence::Paste);
    // Pasting takes the plain text and gives it the attributes in use. Neither the bold letter nor
    // the table of the HTML arrives.
    EXPECT_EQ(view.text(), AttributedText("d", styled()));
}

TEST_F(TextViewTest, AnEmptyClipboardPastesNothingByAnyRoute)
{
    view.setText(AttributedText("ab", styled()));
    view.setSelectedRange({2, 0});
    // One real edit before the pastes, which the undo at the end must find as the latest step.
    QTest::keyClicks(&view, "c");
    // A selected character makes a paste of nothing visible: if it went through, it would at least
    // delete the selection.
    view.setSelectedRange({0, 1});
    const AttributedText typed = view.text();
    const QSignalSpy changes(&view, &TextView::textChanged);

    QClipboard &clipboard = *QGuiApplication::clipboard();
    // Where nobody owns the clipboard, X offers data without a single format.
    const std::function<void()> emptyings[] = {[&] { clipboard.clear(); },
                                               [&] { clipboard.setMimeData(new QMimeData); }};
    // The keys by which a paste can be asked for, sent as key events and not as the standard
    // sequence, which stands for the platform's own choice of keys.
    const QKeyCombination pasteKeys[] = {
        QKeyCombination(Qt::ControlModifier, Qt::Key_V), QKeyCombination(Qt::ShiftModifier, Qt::Key_Insert),
        QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Insert), QKeyCombination(Qt::Key_Paste)};
    // Asks for the context menu by an event and returns its paste action. The menu is closed but
    // still exists as a child of the view, so its action can be triggered later. The last menu
    // among the children is the one just opened, and it has to contain the action, since the
    // result of the search is used unchecked.
    const auto pasteInMenu = [&] {
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(10, 10), view.mapToGlobal(QPoint(10, 10)));
        QCoreApplication::sendEvent(&view, &request);
        QMenu *menu = view.findChildren<QMenu *>().last();
        menu->close();
        const QList<QAction *> actions = menu->actions();
        return *std::ranges::find(actions, "&Paste", &QAction::text);
    };
    for (const auto &empty : emptyings) {
        empty();
        for (const QKeyCombination keys : pasteKeys)
            QTest::sendKeyEvent(QTest::Click, &view, keys.key(), QString(), keys.keyboardModifiers());
        EXPECT_FALSE(pasteInMenu()->isEnabled());
        // The clipboard's owner may go while the menu is open.
        clipboard.setText("d");
        QAction *paste = pasteInMenu();
        EXPECT_TRUE(paste->isEnabled());
        // The action was enabled while there was text, and the text goes before the action is
        // triggered. It has to look at the clipboard again and not rely on what held when the menu
        // was opened.
        empty();
        paste->trigger();
    }

    EXPECT_EQ(view.text(), typed);
    EXPECT_EQ(view.selectedRange(), (TextRange{0, 1}));
    EXPECT_EQ(changes.size(), 0);
    QTest::keySequence(&view, QKeySequence::Undo);
    // A single undo takes back the typed letter, so none of the pastes has left a step of its own,
    // not even an empty one.
    EXPECT_EQ(view.text().string(), "ab");
}

TEST_F(TextViewTest, HostMayRestyleTheTextWhileItIsTyped)
{
    view.setText(AttributedText("ad", styled()));
    view.setSelectedRange({1, 0});
    // Sets a new text from within the report of an edit. The view must let itself be given a text
    // there, keep the caret where the typing left it, and not report the new text as another edit,
    // or this would call itself without end.
    QObject::connect(&view, &TextView::textChanged, [&] {
        view.setText(AttributedText(view.text().string(), styled({}, 10 * view.text().length())));
    });
    QTest::keyClicks(&view, "bc");
    // The font size follows the length: 30 after the first letter and 40 after the second. The
    // text ends at four letters of 40 points, with the caret at 3, behind the "c".
    EXPECT_EQ(view.text(), AttributedText("abcd", styled({}, 40)));
    EXPECT_EQ(view.selectedRange(), (TextRange{3, 0}));
}

TEST_F(TextViewTest, ClicksAndArrowsPlaceTheCaret)
{
    view.setText(AttributedText("one\ntwo", styled()));
    const QSizeF letter = usedRect("t", styled()).size();
    // Turns a point in the frame into one in the viewport: through the zoom onto the canvas, then
    // less the position of the view.
    const auto click = [&](QPointF inFrame) {
        const QPoint at = zoom.map(view.frame().topLeft() + inFrame).toPoint() - view.pos();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
    };
    click({letter.width(), 1.5 * letter.height()});
    // The middle of the second line, one letter in: "one" and its break make 4, and the letter
    // makes 5. The arrow up then keeps the place across and lands after the first letter of the
    // first line.
    EXPECT_EQ(view.selectedRange(), (TextRange{5, 0}));
    QTest::keyClick(&view, Qt::Key_Up);
    EXPECT_EQ(view.selectedRange(), (TextRange{1, 0}));
    // Near the lower right corner of the frame, past the end of the text and below its last line,
    // which places the caret at the end, 7.
    click({145, 95});
    EXPECT_EQ(view.selectedRange(), (TextRange{7, 0}));
}

TEST_F(TextViewTest, AClickFarDownALongTextFindsItsParagraph)
{
    // One line to a paragraph, with space before each but the first, so that each line's place is known.
    const TextAttributes attributes = styled({.paragraphSpacingBefore = 6});
    AttributedText text;
    for (int i = 0; i < 300; ++i)
        text.append(QStringLiteral("%1paragraph\n").arg(i, 3, 10, QChar(u'0')), attributes);
    text.append(QStringLiteral("last"), attributes);
    // Without a transform, points in the frame are those of the canvas, so the heights computed
    // below can be clicked at directly.
    view.setCanvasTransform({});
    view.setFrame({0, 0, 400, 100});
    view.setText(text);
    // The distance from one line to the next. Since the first paragraph has no space before it,
    // line n begins at exactly n times this, and its own space lies in the 6 above that.
    const double pitch = usedRect("t", attributes).height() + 6;
    const auto click = [&](double y) {
        // The view reaches as far down as its text although its frame is 100 high, so points far
        // below the frame can still be clicked.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(1, int(y)) - view.pos());
        return view.selectedRange();
    };
    // Three digits, the nine letters of "paragraph" and the break. Paragraph 150 therefore starts
    // at 1950 and the last one, number 300, at 3900.
    const int length = 13; // A paragraph and its break.
    for (const int paragraph : {0, 1, 150, 299, 300}) {
        SCOPED_TRACE(paragraph);
        // The middle of the line: half of the pitch less half of the space of 6 that the pitch
        // includes. A click one unit from the left edge places the caret before the first letter.
        EXPECT_EQ(click(paragraph * pitch + pitch / 2 - 3), (TextRange{paragraph * length, 0}));
        // The space before a paragraph belongs to it.
        if (paragraph > 0) {
            // The middle of the space before the line, which reaches from 6 above it to its top.
            EXPECT_EQ(click(paragraph * pitch - 3), (TextRange{paragraph * length, 0}));
        }
    }
}

TEST_F(TextViewTest, OnlyEscapeReachesTheCanvas)
{
    // In an empty text the other keys have nothing to delete and nowhere to go. The view keeps
    // them all the same, for a canvas that got them might act on them itself, such as by deleting
    // or moving an object.
    for (const Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left, Qt::Key_Down, Qt::Key_Escape})
        QTest::keyClick(&view, key);
    EXPECT_EQ(canvas.keys, QList<int>{Qt::Key_Escape});
}

TEST_F(TextViewTest, EditsOfALongTextShowAsTheTextLoadedAfreshDoes)
{
    const AttributedText text = longText(200);
    view.setFrame({20, 30, 260, 100});
    view.setText(text);
    // The edit in the middle comes first and the later ones lie near the start, so its position is
    // that of the unedited text. The expected text below repeats the edits in this order, since
    // each position counts in the text as it then is.
    view.setSelectedRange({text.length() / 2, 0});
    QTest::keyClicks(&view, "typed");
    QTest::keyClick(&view, Qt::Key_Return);
    view.setSelectedRange({30, 0});
    QGuiApplication::clipboard()->setText("pasted\ninto\nthree paragraphs");
    QTest::keySequence(&view, QKeySequence::Paste);
    view.setSelectedRange({50, 40});
    QTest::keyClick(&view, Qt::Key_Backspace);

    AttributedText expected = text;
    expected.replace({text.length() / 2, 0}, "typed\n");
    expected.replace({30, 0}, "pasted\ninto\nthree paragraphs");
    expected.replace({50, 40}, {});
    EXPECT_EQ(view.text().string(), expected.string());

    // The caret and a selection would show in the pictures. Both views are given the same empty
    // selection and no focus before they are compared.
    view.setSelectedRange({0, 0});
    view.clearFocus();
    TextView fresh(&canvas);
    fresh.setFrame(view.frame());
    fresh.setCanvasTransform(view.canvasTransform());
    fresh.setText(view.text());
    fresh.setSelectedRange({0, 0});
    fresh.clearFocus();
    // Compares attributes as well as characters. The view reads its text back from its document
    // after edits, while the fresh one was handed it.
    EXPECT_EQ(fresh.text(), view.text()) << "what the view read back from its edits is what it holds";
    EXPECT_EQ(fresh.geometry(), view.geometry());
    const QImage shown = view.grab().toImage();
    EXPECT_EQ(fresh.grab().toImage(), shown);

    // A window of it, repainted alone, as the whole of it shows that window.
    const QRect window(30, 300, 200, 120);
    // Grabbing a part draws that part alone, so it must match the same part cut from the whole
    // picture pixel for pixel.
    EXPECT_EQ(view.grab(window).toImage(), shown.copy(window));
}

TEST_F(TextViewTest, EachChangeTellsTheEditsThatMadeItAndMeasuresAsTheLayoutDoes)
{
    // One paragraph of more than 40000 characters, long enough to be laid out in pieces, followed
    // by a short one with another font size.
    QString words;
    for (int i = 0; words.size() < 40000; ++i)
        words += QStringLiteral("word%1 and some-more, ").arg(i % 89);
    AttributedText text(words, styled());
    text.append("\nA short paragraph after it.", styled({}, 14));
    view.setFrame({20, 30, 260, 100});
    view.setText(text);
    // A text given by the host did not come about by edits of the user, so there are none to tell.
    EXPECT_FALSE(view.lastEdits());
    EXPECT_FALSE(TextView(&canvas).measures()) << "nothing to measure";

    // Each change, made of the text before by the edits that it tells, and measured as a layout of it measures it.
    AttributedText before = view.text();
    int changes = 0;
    // Runs within each report, where the edits can be read. The text kept in `before` is carried
    // on from one change to the next, so an edit told wrongly also spoils the comparisons after
    // it.
    QObject::connect(&view, &TextView::textChanged, &view, [&] {
        ++changes;
        const std::optional<QList<TextEdit>> &edits = view.lastEdits();
        ASSERT_TRUE(edits);
        // Applied in the order given, each to the result of the one before, since their ranges
        // count in the text as it stands at that point.
        for (const TextEdit &edit : *edits)
            before.splice(edit.range, edit.replacement);
        EXPECT_EQ(before.string(), view.text().string());
        // The runs are compared besides the characters, as a replacement carries its attributes
        // with it.
        EXPECT_EQ(before.runs(), view.text().runs());
        before = view.text();
        const std::optional<TextMeasures> measures = view.measures();
        ASSERT_TRUE(measures);
        // A layout made afresh in the frame's width and without a limit on its height, which is
        // how the view measures its text.
        const TextLayout layout(view.text(), {{view.frame().width(), unlimited}}, view.isAllCaps());
        EXPECT_EQ(measures->width, view.frame().width());
        EXPECT_EQ(measures->allCaps, view.isAllCaps());
        EXPECT_EQ(measures->usedRect, layout.usedRect());
        EXPECT_EQ(measures->glyphBoundingRect, layout.glyphBoundingRect());
    });
    const auto select = [&](int from, int length) { view.setSelectedRange({from, length}); };
    select(20000, 0);
    QTest::keyClicks(&view, "typed");
    QTest::keyClick(&view, Qt::Key_Return);
    select(19000, 30);
    QTest::keyClick(&view, Qt::Key_Backspace);
    select(100, 5);
    QTest::keyClick(&view, Qt::Key_Return);
    QGuiApplication::clipboard()->setText("pasted\ninto\nthree paragraphs");
    select(30000, 0);
    QTest::keySequence(&view, QKeySequence::Paste);
    QTest::keySequence(&view, QKeySequence::Undo);
    // Places the caret in the short paragraph, so that an edit outside the long one is told and
    // measured as well.
    select(view.text().length() - 3, 0);
    QTest::keyClick(&view, Qt::Key_Delete);
    // A commit without a composition before it, as an input method sends it for a whole word.
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("\u00e9t\u00e9"));
    QCoreApplication::sendEvent(&view, &committed);
    // Switching to capitals changes how the text measures but is not an edit, so the handler next
    // runs at the typing after it, with the new setting.
    view.setAllCaps(true);
    select(25000, 0);
    QTest::keyClicks(&view, "caps");
    // The steps above make 16 if each key, paste, undo and commit is reported once: 5 letters,
    // Return, Backspace, Return, paste, undo, Delete, the commit and 4 more letters. The check
    // asks for at least 12, which shows that the handler did run.
    EXPECT_GE(changes, 12);
    // Outside a report there are no edits to read, even though the last change was one.
    EXPECT_FALSE(view.lastEdits());
}

TEST_F(TextViewTest, SelectionsOfALongParagraphDeletedOrTypedOverShowAsTheTextLoadedAfreshAndUndoGivesThemBack)
{
    QString words;
    for (int i = 0; words.size() < 40000; ++i)
        words += QStringLiteral("word%1 and some-more, ").arg(i % 89);
    const AttributedText text(words, styled());
    view.setFrame({20, 30, 260, 100});
    view.setText(text);
    const auto shows = [&](const AttributedText &expected) {
        ASSERT_EQ(view.text(), expected);
        // Remembered because the selection has to be cleared for the picture, and then given back,
        // so that the test goes on from where the last key left the caret.
        const TextRange selected = view.selectedRange();
        view.setSelectedRange({0, 0});
        view.clearFocus();
        TextView fresh(&canvas);
        fresh.setFrame(view.frame());
        fresh.setCanvasTransform(view.canvasTransform());
        fresh.setText(expected);
        fresh.setSelectedRange({0, 0});
        fresh.clearFocus();
        EXPECT_EQ(fresh.geometry(), view.geometry());
        EXPECT_EQ(fresh.grab().toImage(), view.grab().toImage());
        // The focus comes back before the next key is sent; without it the keys would not reach
        // the view as typing.
        view.setFocus();
        view.setSelectedRange(selected);
    };

    // Pieces are at most a few thousand characters long: the first selection reaches over the ends of one, the
    // second over all of one.
    const struct
    {
        const char *name;
        // Positions in the text as the earlier edits leave it. After 6000 characters are erased
        // there are more than 34000, so the second range still lies within the text.
        TextRange selected;
        Qt::Key key;
        QString typed;
    } edits[] = {
        {"a selection across pieces erased", {10003, 6000}, Qt::Key_Backspace, {}},
        {"a selection over whole pieces typed over", {20000, 9000}, Qt::Key_Q, QStringLiteral("q")},
        {"everything typed over", {0, 40000}, Qt::Key_X, QStringLiteral("x")},
    };
    // The first state is the text before any edit, and each edit adds the one after it, so a
    // state's index is also the number of edits that made it.
    std::vector<AttributedText> states{text};
    for (const auto &[name, selected, key, typed] : edits) {
        SCOPED_TRACE(name);
        AttributedText expected = states.back();
        // Cut to the text as it now is: the last range asks for 40000 characters, but the edits
        // before it have left only about 25000.
        const TextRange range = selected.intersected(expected.fullRange());
        view.setSelectedRange(range);
        QTest::keyClick(&view, key);
        expected.replace(range, typed);
        // Kept with its attributes, so that undo and redo are held to the whole text and not to
        // its characters alone.
        states.push_back(expected);
        shows(expected);
    }
    // Undo gives each state back as it was, every character and attribute, and redo the edits again.
    for (std::size_t state = states.size() - 1; state-- > 0;) {
        SCOPED_TRACE(state);
        QTest::keySequence(&view, QKeySequence::Undo);
        shows(states[state]);
    }
    for (std::size_t state = 1; state < states.size(); ++state) {
        SCOPED_TRACE(state);
        QTest::keySequence(&view, QKeySequence::Redo);
        // The redone states are compared as texts, and the picture is drawn once more after the
        // last of them.
        ASSERT_EQ(view.text(), states[state]);
    }
    shows(states.back());
}

TEST_F(TextViewTest, KeysMoveTheCaretThroughALongParagraphAsQtsCursorMovesThroughItsWholeLayout)
{
    QString words;
    for (int i = 0; words.size() < 30000; ++i) {
        words += QStringLiteral("word%1 and some-more, ").arg(i % 97);
        // A surrogate pair, and a letter with a combining mark, for the keys that delete.
        if (i == 300)
            words += QStringLiteral("ab\U0001F600e\u0301cd ");
    }
    const AttributedText text(words, styled());
    view.setText(text);
    // The same paragraph laid out whole, through whose lines Qt's own cursor moves.
    QTextDocument document;
    // Owned by the document that it lays out. It wraps at the width of the view's frame, so that
    // both have the same lines and a step up or down lands at the same character.
    auto *whole = new TextDocumentLayout(&document, {.size = {view.frame().width(), unlimited}});
    whole->setSpansOnDemand(true);
    // Must be set before the text is given, so that the paragraph is never laid out in pieces and
    // Qt's cursor finds its lines in the block's own layout.
    whole->setLaysOutInPieces(false);
    whole->setText(text, view.typingAttributes(), false);
    QTextCursor cursor(&document);
    // About the middle and three characters on, so that text laid out in other pieces may lie both
    // before and after the caret.
    const int start = text.length() / 2 + 3;
    cursor.setPosition(start);
    view.setSelectedRange({start, 0});

    using enum QTextCursor::MoveOperation;
    constexpr auto keep = QTextCursor::KeepAnchor;
    constexpr auto move = QTextCursor::MoveAnchor;
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QTextCursor::MoveOperation operation;
        QTextCursor::MoveMode mode;
    } keys[] = {
        {Qt::Key_Down, {}, Down, move},
        {Qt::Key_Down, {}, Down, move},
        {Qt::Key_Down, {}, Down, move},
        {Qt::Key_Up, {}, Up, move},
        {Qt::Key_End, {}, EndOfLine, move},
        {Qt::Key_Down, {}, Down, move},
        {Qt::Key_Home, {}, StartOfLine, move},
        {Qt::Key_Left, {}, Left, move},
        {Qt::Key_Right, Qt::ShiftModifier, Right, keep},
        {Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, WordRight, keep},
        {Qt::Key_Up, Qt::ShiftModifier, Up, keep},
        {Qt::Key_Left, {}, Left, move},
        {Qt::Key_Right, Qt::ControlModifier, WordRight, move},
        {Qt::Key_Right, Qt::ControlModifier, WordRight, move},
        {Qt::Key_Left, Qt::ControlModifier, WordLeft, move},
        {Qt::Key_Right, {}, Right, move},
        {Qt::Key_End, Qt::ShiftModifier, EndOfLine, keep},
        {Qt::Key_Right, {}, Right, move},
    };
    // Both go on from where the step before left them, so the place across that an arrow up or
    // down aims for is carried through the sequence as well.
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        QTest::keyClick(&view, keys[i].key, keys[i].modifiers);
        cursor.movePosition(keys[i].operation, keys[i].mode);
        // The range does not tell on which side the caret is. That shows at the next step, which
        // goes on from the caret.
        ASSERT_EQ(view.selectedRange(),
                  (TextRange{cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()}))
            << "after key " << i;
    }
    // Deleting the next letter, and the next word, as Qt's cursor deletes them.
    QTest::keyClick(&view, Qt::Key_Delete);
    // With nothing selected this deletes what follows the caret, as the key does.
    cursor.deleteChar();
    QTest::keyClick(&view, Qt::Key_Delete, Qt::ControlModifier);
    // Qt's cursor has no single call for deleting a word, so the word is selected and then
    // removed.
    cursor.movePosition(NextWord, keep);
    cursor.removeSelectedText();
    EXPECT_EQ(view.text().string(), document.toPlainText());
    EXPECT_EQ(view.selectedRange(), (TextRange{cursor.position(), 0}));

    // Backspace deletes a code point, a selection goes whole whichever key deletes or replaces it, and undo gives each
    // edit back with the caret where Qt's cursor has it.
    const int pair = int(document.toPlainText().indexOf(QStringLiteral("\U0001F600")));
    ASSERT_GT(pair, 0);
    // Behind both halves of the pair, so the first Backspace has to remove two units at once.
    // Removing one would leave half a character.
    cursor.setPosition(pair + 2);
    view.setSelectedRange({pair + 2, 0});
    // Selects by keys, one step at a time, and moves Qt's cursor alike, so both keep the same
    // anchor and direction. A negative count selects backwards and leaves the caret at the front.
    const auto select = [&](int count) {
        for (int i = 0; i < std::abs(count); ++i) {
            QTest::keyClick(&view, count < 0 ? Qt::Key_Left : Qt::Key_Right, Qt::ShiftModifier);
            cursor.movePosition(count < 0 ? Left : Right, keep);
        }
    };
    const struct
    {
        // Runs first, and where it calls `select` or moves on its own it also moves Qt's cursor.
        // `qt` then makes the edit alone, so the two must run in this order.
        std::function<void()> keys;
        std::function<void()> qt;
    } edits[] = {
        {[&] { QTest::keyClick(&view, Qt::Key_Backspace); }, [&] { cursor.deletePreviousChar(); }},
        {[&] {
             // The pair before it is gone, so the caret stands in front of the letter with its
             // combining mark. The first step right crosses the letter and mark together and the
             // second the "c", which Backspace then deletes.
             QTest::keyClick(&view, Qt::Key_Right);
             QTest::keyClick(&view, Qt::Key_Right);
             QTest::keyClick(&view, Qt::Key_Backspace);
         },
         [&] {
             cursor.movePosition(Right);
             cursor.movePosition(Right);
             cursor.deletePreviousChar();
         }},
        {[&] {
             // Steps back over the letter with its mark and deletes forwards from there.
             QTest::keyClick(&view, Qt::Key_Left);
             QTest::keyClick(&view, Qt::Key_Delete);
         },
         [&] {
             cursor.movePosition(Left);
             cursor.deleteChar();
         }},
        {[&] { QTest::keyClick(&view, Qt::Key_Backspace, Qt::ControlModifier); },
         [&] {
             // Like the deletion of the next word above: selected first, then removed.
             cursor.movePosition(PreviousWord, keep);
             cursor.removeSelectedText();
         }},
        {[&] {
             select(5);
             QTest::keyClick(&view, Qt::Key_Backspace);
         },
         [&] { cursor.deletePreviousChar(); }},
        {[&] {
             select(-3);
             QTest::keyClick(&view, Qt::Key_Delete);
         },
         [&] { cursor.deleteChar(); }},
        {[&] {
             select(4);
             // With a selection, the key that deletes a word deletes the selection and leaves the
             // word after it alone.
             QTest::keyClick(&view, Qt::Key_Delete, Qt::ControlModifier);
         },
         [&] { cursor.removeSelectedText(); }},
        {[&] {
             select(-6);
             QTest::keyClick(&view, Qt::Key_Z);
         },
         [&] { cursor.insertText(QStringLiteral("z")); }},
        {[&] { QTest::keyClick(&view, Qt::Key_Y); }, [&] { cursor.insertText(QStringLiteral("y")); }},
        {[&] { QTest::keyClick(&view, Qt::Key_Backspace); }, [&] { cursor.deletePreviousChar(); }},
        {[&] {
             // A selection collapses to the side that the arrow points to, a backward one too.
             select(3);
             // The caret goes to the front of a forward selection without a step beyond it, and
             // below it goes to the back of a backward one.
             QTest::keyClick(&view, Qt::Key_Left);
             cursor.movePosition(Left);
             select(-2);
             QTest::keyClick(&view, Qt::Key_Right);
             cursor.movePosition(Right);
             QTest::keyClick(&view, Qt::Key_Backspace);
         },
         [&] { cursor.deletePreviousChar(); }},
        // A paragraph break, and one typed over a selection.
        {[&] { QTest::keyClick(&view, Qt::Key_Return); }, [&] { cursor.insertBlock(); }},
        {[&] { QTest::keyClick(&view, Qt::Key_X); }, [&] { cursor.insertText(QStringLiteral("x")); }},
        {[&] {
             select(3);
             QTest::keyClick(&view, Qt::Key_Enter);
         },
         [&] { cursor.insertBlock(); }},
    };
    // The text before the edits of the table. The deletions before it stay out of what is undone
    // below.
    const QString unedited = document.toPlainText();
    for (std::size_t i = 0; i < std::size(edits); ++i) {
        edits[i].keys();
        edits[i].qt();
        // Compared by a plain truth value, so that a failure does not print two texts of 30000
        // characters.
        ASSERT_TRUE(view.text().string() == document.toPlainText()) << "after edit " << i;
        ASSERT_EQ(view.selectedRange(), (TextRange{cursor.position(), 0})) << "after edit " << i;
    }
    // Qt's cursor joins some of them in one step, and the view's steps are to be the same.
    for (std::size_t step = 0; document.toPlainText() != unedited; ++step) {
        // Steps may have been joined but not split, so there cannot be more of them than edits.
        // This also ends the loop if the text never comes back.
        ASSERT_LT(step, std::size(edits));
        QTest::keySequence(&view, QKeySequence::Undo);
        // Given the cursor, the document also moves it to where the undone edit was, which is
        // where the view's caret must be.
        document.undo(&cursor);
        ASSERT_TRUE(view.text().string() == document.toPlainText()) << "undoing step " << step;
        ASSERT_EQ(view.selectedRange(), (TextRange{cursor.position(), 0})) << "undoing step " << step;
    }
    // Redo makes them again, step by step, and a key after it edits where the caret was left.
    for (std::size_t step = 0; document.isRedoAvailable(); ++step) {
        QTest::keySequence(&view, QKeySequence::Redo);
        document.redo(&cursor);
        ASSERT_TRUE(view.text().string() == document.toPlainText()) << "redoing step " << step;
        ASSERT_EQ(view.selectedRange(), (TextRange{cursor.position(), 0})) << "redoing step " << step;
    }
    QTest::keyClick(&view, Qt::Key_Backspace);
    cursor.deletePreviousChar();
    EXPECT_TRUE(view.text().string() == document.toPlainText());
    EXPECT_EQ(view.selectedRange(), (TextRange{cursor.position(), 0}));
}

/// The text control of the view's text item, and its timers.
struct TextControl
{
    // Finds the control by the name of its class, since the class is private to Qt and cannot be
    // named in a cast. It is a child of the text item. The scene has to hold graphics objects
    // alone, as each item is asked for its children. Where none is found, `control` stays null.
    explicit TextControl(const TextView &view)
    {
        for (QGraphicsItem *item : view.scene()->items()) {
            for (QObject *child : item->toGraphicsObject()->children()) {
                if (child->inherits("QWidgetTextControl"))
                    control = child;
            }
        }
    }

    /// Delivers the timer event of its timer that runs for @p interval; false where none does.
    bool fire(int interval) const
    {
        // Looks through the timers that run now and hands the control an event for the matching
        // one, so that a test does not have to wait for the time to pass. The timer itself goes on
        // running.
        for (const auto &timer : QAbstractEventDispatcher::instance()->registeredTimers(control)) {
            if (timer.interval == interval) {
                QTimerEvent event(timer.timerId);
                QCoreApplication::sendEvent(control, &event);
                return true;
            }
        }
        // A test also uses this answer to see that no such timer runs, as when blinking is
        // switched off.
        return false;
    }
    // The flash time covers the caret shown and hidden once, so the timer runs for half of it.
    // With a flash time of 0 it looks for an interval of 0.
    bool blink() const { return fire(QGuiApplication::styleHints()->cursorFlashTime() / 2); }

    QObject *control = nullptr;
};

/// The layout of the text that @p view shows.
TextDocumentLayout &layoutOf(const TextView &view)
{
    // Goes from the control up to its text item, and from there to the document and its layout.
    // The cast to a reference throws if the document is laid out by another class, which fails the
    // test at once.
    const TextControl control(view);
    return dynamic_cast<TextDocumentLayout &>(
        *static_cast<QGraphicsTextItem *>(control.control->parent())->document()->documentLayout());
}

/// Shows @p whole beside @p view, in the same frame and zoom, laying each paragraph out whole, so that Qt's text
/// control handles all of it; and gives both views @p text.
void showBeside(TextView &whole, TextView &view, const AttributedText &text)
{
    // The same place and zoom make the same point in a frame mean the same character, and the
    // pictures comparable.
    whole.setFrame(view.frame());
    whole.setCanvasTransform(view.canvasTransform());
    // A child made after its parent was shown stays hidden until it is shown itself.
    whole.show();
    // Set while the view is still empty, so that the text below is laid out whole from the start.
    layoutOf(whole).setLaysOutInPieces(false);
    view.setText(text);
    whole.setText(text);
}

/// What a view tells its host as it is edited, and what its document reports of each change, in order.
class Reports
{
public:
    explicit Reports(const TextView &view)
    {
        // Both connections have `m_context` as their context, so they end with this object,
        // although the view and its document live on.
        QObject::connect(&view, &TextView::textChanged, &m_context,
                         [this] { m_seen.append(QStringLiteral("textChanged")); });
        QObject::connect(layoutOf(view).document(), &QTextDocument::contentsChange, &m_context,
                         [this](int from, int removed, int added) {
                             m_seen.append(
                                 QStringLiteral("contentsChange(%1, %2, %3)").arg(from).arg(removed).arg(added));
                         });
    }

    /// What was reported since the last call.
    QStringList take() { return std::exchange(m_seen, {}); }

private:
    QStringList m_seen;
    // Declared after the list, so that it goes first and no report can reach a list that has been
    // destroyed.
    QObject m_context;
};

TEST_F(TextViewTest, TheCaretBlinksInALongParagraphAsInAShortOne)
{
    QStyleHints &hints = *QGuiApplication::styleHints();
    const int flashTime = hints.cursorFlashTime();
    // The timer runs for half of this, and below 2 that would be 0.
    ASSERT_GE(flashTime, 2);
    // The flash time is a setting of the whole application. The guard puts it back however the
    // test ends, also when one of the checks below returns early.
    const auto restoreFlashTime = qScopeGuard([&] { hints.setCursorFlashTime(flashTime); });
    const TextControl control(view);
    ASSERT_NE(control.control, nullptr);
    auto &layout = dynamic_cast<const TextDocumentLayout &>(
        *static_cast<QGraphicsTextItem *>(control.control->parent())->document()->documentLayout());
    // One length that is laid out whole and one that is laid out in pieces, so that the same steps
    // go through both ways of showing the caret.
    for (const int length : {300, 30000}) {
        SCOPED_TRACE(length);
        // A space at 3 makes a first word of three letters, so that a double click near the start
        // selects a word and not the whole paragraph.
        view.setText(AttributedText(QString(length, u'w').replace(3, 1, u' '), styled()));
        view.setSelectedRange({2, 0});
        // Typing leaves the caret shown and its time begun anew, so the first timer event below
        // hides it.
        QTest::keyClick(&view, Qt::Key_X);
        const QImage shown = view.grab().toImage();
        ASSERT_TRUE(control.blink());
        const QImage hidden = view.grab().toImage();
        EXPECT_NE(hidden, shown);
        // In a paragraph laid out in pieces, the control, which would look up where its caret stands, does not blink
        // its own: the caret that it gives the layout is left out instead.
        EXPECT_EQ(layout.wasGivenCaret(), length > 4096);
        ASSERT_TRUE(control.blink());
        EXPECT_EQ(view.grab().toImage(), shown);
        // A key shows the caret at once, and so does the end of blinking.
        ASSERT_TRUE(control.blink());
        QTest::keyClick(&view, Qt::Key_Right);
        QTest::keyClick(&view, Qt::Key_Left);
        EXPECT_EQ(view.grab().toImage(), shown);
        ASSERT_TRUE(control.blink());
        hints.setCursorFlashTime(0);
        EXPECT_EQ(view.grab().toImage(), shown);
        // With blinking off, no timer may be left that would hide the caret again.
        EXPECT_FALSE(control.blink());
        hints.setCursorFlashTime(flashTime);
        EXPECT_EQ(view.grab().toImage(), shown);

        // Clicked three times, the paragraph is selected; clicked again once the time for that has passed, the caret
        // is placed.
        const QPoint word = zoom.map(view.frame().topLeft() + QPointF(1, 2)).toPoint() - view.pos();
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, word);
        // The double click starts the time within which another click counts as the third. Ending
        // it here by its timer event spares the wait; otherwise the click below would select the
        // paragraph.
        ASSERT_TRUE(control.fire(QGuiApplication::styleHints()->mouseDoubleClickInterval()));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, word);
        EXPECT_EQ(view.selectedRange().length, 0);
    }
}

TEST_F(TextViewTest, ASelectionOutOfALongParagraphBelowLinesTypedThereAnswersAsOnAFreshLayout)
{
    const QString shorter = QStringLiteral("A short paragraph\n");
    QString words;
    for (int i = 0; words.size() < 30000; ++i)
        words += QStringLiteral("word%1 ").arg(i % 97);
    // Short paragraphs stand on both sides of the long one, so that lines added to it have
    // something below them to move.
    view.setText(AttributedText(shorter.repeated(3) + words + u'\n' + shorter.repeated(3), styled()));
    // At the end of the long paragraph, lines more of it; then a selection down into the paragraph below, which they
    // moved.
    const int longEnd = int(shorter.size()) * 3 + int(words.size());
    view.setSelectedRange({longEnd, 0});
    const QString more = QStringLiteral(" several more words that take lines more");
    QTest::keyClicks(&view, more);
    QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
    const TextRange selected = view.selectedRange();
    // The selection ends past the long paragraph as it now is, so the arrow has in fact left it.
    // Otherwise the answers would be those of a caret within one paragraph.
    ASSERT_GT(selected.end(), longEnd + int(more.size()));

    // The rectangles of both ends of the selection. The lower end stands in the paragraph that was
    // moved, so a position kept from before the typing would show here.
    const auto answers = [](const TextView &of) {
        return std::pair(of.inputMethodQuery(Qt::ImCursorRectangle).toRectF(),
                         of.inputMethodQuery(Qt::ImAnchorRectangle).toRectF());
    };
    const auto answered = answers(view);
    // The same text and selection, laid out afresh.
    const AttributedText text = view.text();
    // Emptied in between, so that the text is not given to a view that still holds it with its
    // lines in place.
    view.setText({});
    view.setText(text);
    view.setSelectedRange(selected);
    EXPECT_EQ(answered, answers(view));
}

TEST_F(TextViewTest, ACaretMovedByKeysInALongParagraphShowsAndAnswersAsTheControlsOwn)
{
    QString words;
    for (int i = 0; words.size() < 30000; ++i)
        words += QStringLiteral("word%1 ").arg(i % 97);
    view.setText(AttributedText(words, styled()));
    view.setSelectedRange({15000, 0});
    // An edit and then moves by keys, which leave the caret in the keeping of the view and not of
    // the text control.
    QTest::keyClick(&view, Qt::Key_X);
    QTest::keyClick(&view, Qt::Key_Right);
    QTest::keyClick(&view, Qt::Key_Down);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
    const TextRange selected = view.selectedRange();
    // The answers about anchor and selection would tell nothing if there were none, so the three
    // steps must have selected three characters.
    ASSERT_EQ(selected.length, 3);

    const Qt::InputMethodQuery queries[] = {
        Qt::ImCursorPosition,   Qt::ImAnchorPosition,   Qt::ImAbsolutePosition,
        Qt::ImCurrentSelection, Qt::ImCursorRectangle,  Qt::ImAnchorRectangle,
        Qt::ImSurroundingText,  Qt::ImTextBeforeCursor, Qt::ImTextAfterCursor,
    };
    const auto answers = [&] {
        QList<QVariant> all;
        for (const Qt::InputMethodQuery query : queries)
            all.append(view.inputMethodQuery(query));
        return all;
    };
    const QImage shown = view.grab().toImage();
    const QList<QVariant> answered = answers();
    // The same selection given to the text control.
    view.setSelectedRange(selected);
    EXPECT_EQ(view.grab().toImage(), shown);
    const QList<QVariant> controls = answers();
    for (std::size_t i = 0; i < std::size(queries); ++i)
        EXPECT_EQ(answered[qsizetype(i)], controls[qsizetype(i)]) << "query " << queries[i];

    // The keys to either end of the text, and those of a page, which move nothing in a text item.
    const int length = view.text().length();
    // The steps follow on from each other. After the first the caret is at the end, so selecting
    // to the start covers the whole text with the anchor at its end. The page keys must leave the
    // range before them as it is.
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        TextRange selected;
    } ends[] = {
        {Qt::Key_End, Qt::ControlModifier, {length, 0}},
        {Qt::Key_PageUp, {}, {length, 0}},
        {Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier, {0, length}},
        {Qt::Key_PageDown, Qt::ShiftModifier, {0, length}},
        {Qt::Key_Home, Qt::ControlModifier, {0, 0}},
        {Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, {0, length}},
    };
    for (const auto &[key, modifiers, range] : ends) {
        QTest::keyClick(&view, key, modifiers);
        EXPECT_EQ(view.selectedRange(), range) << key;
    }

    // A click, and one with Shift held, after the caret has moved so, as after the control's caret was placed there.
    const QPoint point = zoom.map(view.frame().topLeft() + QPointF(40, 50)).toPoint() - view.pos();
    // Brings the caret to the same place in two ways: one character further on and back by a key,
    // so that the view keeps it, or set there by the host. The click after it may not tell the
    // difference, above all with Shift held, where it selects from that caret.
    const auto click = [&](bool isKept, Qt::KeyboardModifiers modifiers) {
        view.setSelectedRange({selected.location + 1, 0});
        if (isKept)
            QTest::keyClick(&view, Qt::Key_Left);
        else
            view.setSelectedRange({selected.location, 0});
        QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, point);
        return view.selectedRange();
    };
    for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier)})
        EXPECT_EQ(click(true, modifiers), click(false, modifiers)) << modifiers;
}

/// Keys that edit a long paragraph, or a text of many, lay out only the lines around the caret, and the repaint after
/// them shapes only lines that show; a repaint without an edit does neither.
TEST_F(TextViewTest, EditsOfALongTextLayOutOnlyTheLinesAroundThemAndARepaintWithoutOneNothing)
{
    QString words;
    // Short of the length at which the text would take a coarser resolution, and all of it be laid out again.
    for (int i = 0; words.size() < 150000; ++i)
        words += QStringLiteral("word%1 ").arg(i % 97);
    const struct
    {
        const char *name;
        AttributedText text;
    } texts[] = {{"one paragraph", AttributedText(words, styled())}, {"many paragraphs", longText(3000)}};
    // The observer writes the two counts and `take` reads them, both under this lock, so that work
    // reported from another thread is counted whole as well.
    std::mutex mutex;
    int laidOut = 0;
    int shaped = 0;
    const struct
    {
        const char *name;
        std::function<void()> edit;
    } edits[] = {
        {"a letter typed", [&] { QTest::keyClick(&view, Qt::Key_X); }},
        {"a paragraph break typed", [&] { QTest::keyClick(&view, Qt::Key_Return); }},
        {"the paragraph break deleted", [&] { QTest::keyClick(&view, Qt::Key_Backspace); }},
        {"lines pasted",
         [&] {
             QGuiApplication::clipboard()->setText("pasted\ninto\nthree paragraphs");
             QTest::keySequence(&view, QKeySequence::Paste);
         }},
        {"a selection deleted",
         [&] {
             // The caret stands behind the pasted lines, so the 40 steps go back over their breaks
             // and the deletion joins paragraphs again.
             for (int i = 0; i < 40; ++i)
                 QTest::keyClick(&view, Qt::Key_Left, Qt::ShiftModifier);
             QTest::keyClick(&view, Qt::Key_Delete);
         }},
    };
    // A few pieces' worth, where laying a paragraph out whole takes all of its characters.
    constexpr int mostCharacters = 20000;
    // The characters of the few lines that show around the caret.
    constexpr int mostShaped = 2000;
    // What shows around the caret: the view is as tall as all of its text.
    const auto repaint = [&] {
        // Asked for anew at each repaint, as the edits move the caret. 120 rows about it stand for
        // what a window would show.
        const QRect caret = view.inputMethodQuery(Qt::ImCursorRectangle).toRect();
        view.grab(QRect(0, caret.center().y() - 60, view.width(), 120));
    };
    const auto take = [&] {
        const std::scoped_lock lock(mutex);
        // Reads both counts and sets them back to zero, so that each call tells of the work since
        // the one before.
        return std::pair(std::exchange(laidOut, 0), std::exchange(shaped, 0));
    };
    for (const auto &[name, text] : texts) {
        view.setText(text);
        view.setSelectedRange({text.length() / 2, 0});
        // Set after the text is, so that the first layout of all its lines is not counted.
        layoutOf(view).setWorkObserver([&](TextDocumentLayout::Work work, TextRange characters) {
            const std::scoped_lock lock(mutex);
            (work == TextDocumentLayout::Work::lines ? laidOut : shaped) += characters.length;
        });
        repaint();
        // The first repaint is held to the spans of a few lines, even though none of the text has
        // been shaped for it before.
        EXPECT_LE(take().second, mostShaped) << name;
        for (const auto &[edited, edit] : edits) {
            SCOPED_TRACE(testing::Message() << name << ", " << edited);
            edit();
            repaint();
            const auto [lines, spans] = take();
            // An edit has to lay out something. A count of zero would mean that the observer was
            // not told, and the limits below would then pass without a meaning.
            EXPECT_GT(lines, 0);
            EXPECT_LE(lines, mostCharacters);
            EXPECT_LE(spans, mostShaped);
            repaint();
            // Once the lines around the caret are drawn, drawing them again may neither lay out
            // nor shape a character.
            EXPECT_EQ(take(), std::pair(0, 0));
        }
        // The observer holds references to the locals of this test, while the view lives on until
        // the fixture goes, so it is taken off before they end.
        layoutOf(view).setWorkObserver({});
    }
}

TEST_F(TextViewTest, AnInputMethodIsToldOfAStretchOfALongParagraphAsOfAShortParagraphThatHoldsOnlyThat)
{
    struct Told
    {
        QString surrounding;
        int cursor = 0;
        int anchor = 0;
        QString selection;
        QString before;
        QString after;
        int position = 0;
        bool operator==(const Told &) const = default;
    };
    // Takes a view or a QTextEdit, as both answer the same queries, so that the two sides are read
    // in the same way.
    const auto told = [](const auto &on) {
        return Told{on.inputMethodQuery(Qt::ImSurroundingText).toString(),
                    on.inputMethodQuery(Qt::ImCursorPosition).toInt(),
                    on.inputMethodQuery(Qt::ImAnchorPosition).toInt(),
                    on.inputMethodQuery(Qt::ImCurrentSelection).toString(),
                    on.inputMethodQuery(Qt::ImTextBeforeCursor).toString(),
                    on.inputMethodQuery(Qt::ImTextAfterCursor).toString(),
                    on.inputMethodQuery(Qt::ImAbsolutePosition).toInt()};
    };
    // What Qt's control tells of @p text with that selection.
    const auto control = [&](const QString &text, int anchor, int position) {
        // A new editor for each question, with the anchor set first and the caret moved with the
        // anchor kept, so that backward selections are told of as well.
        QTextEdit editor;
        editor.setPlainText(text);
        QTextCursor cursor(editor.document());
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        editor.setTextCursor(cursor);
        return told(editor);
    };
    // Short paragraphs, more than 4 KB of them, are told of as the control tells of them.
    QString paragraphs;
    // A break after each 40 words makes paragraphs of a few hundred characters. The text as a
    // whole is longer than one stretch, but each paragraph is short.
    for (int i = 0; paragraphs.size() < 6000; ++i)
        paragraphs += QStringLiteral("word%1").arg(i % 97) + (i % 40 == 39 ? u'\n' : u' ');
    view.setText(AttributedText(paragraphs, styled()));
    // A caret, a selection over many paragraphs up to 3000, and one over nearly all of the text,
    // up to 5990.
    for (const TextRange selected : {TextRange{3000, 0}, TextRange{10, 2990}, TextRange{20, 5970}}) {
        view.setSelectedRange(selected);
        EXPECT_EQ(told(view), control(paragraphs, selected.location, selected.end())) << selected.location;
    }

    // One long paragraph, with a character of two halves where a stretch about its middle would begin, and a short one.
    QString words;
    for (int i = 0; words.size() < 30000; ++i)
        words += QStringLiteral("word%1 ").arg(i % 97);
    // Two units replace two, so the length stays the same. They stand at 13975 and 13976, so a
    // stretch that began 1024 before a caret at 15000 would begin with the second half of the
    // pair.
    words.replace(13975, 2, QString::fromUtf8("\U0001F600"));
    const QString text = words + "\nshort";
    view.setText(AttributedText(text, styled()));
    const int end = int(words.size());
    // Makes an action that starts from a given place and presses a key a number of times,
    // selecting as it goes unless told otherwise. Copies of its arguments are captured, because
    // the action is run after this call has returned.
    const auto keys = [&](int from, Qt::Key key, int times, Qt::KeyboardModifiers modifiers = Qt::ShiftModifier) {
        return [=, this] {
            view.setSelectedRange({from, 0});
            for (int i = 0; i < times; ++i)
                QTest::keyClick(&view, key, modifiers);
        };
    };
    const auto selecting = [&](int location, int length) {
        return [=, this] { view.setSelectedRange({location, length}); };
    };
    // By the host, which gives the selection to the control, or by keys, which the view keeps in a long paragraph.
    const struct
    {
        const char *name;
        std::function<void()> select;
        // Anchor and caret as positions in the text, with the anchor behind the caret for a
        // backward selection. The range of the view would not tell these apart.
        int anchor;
        int position;
    } cases[] = {
        {"the caret in the middle", selecting(15000, 0), 15000, 15000},
        {"the caret near the start", selecting(10, 0), 10, 10},
        {"the caret at the end", selecting(end, 0), end, end},
        {"a short selection", selecting(14000, 1000), 14000, 15000},
        {"a long selection", selecting(1000, 19000), 1000, 20000},
        {"the caret moved by a key", keys(15001, Qt::Key_Left, 1, {}), 15000, 15000},
        {"a short selection backwards by keys", keys(15000, Qt::Key_Left, 10), 15000, 14990},
        {"a long selection backwards by keys", keys(20000, Qt::Key_Home, 1, Qt::ShiftModifier | Qt::ControlModifier),
         20000, 0},
        {"a selection from the next paragraph by keys", keys(end + 3, Qt::Key_Left, 8), end + 3, end - 5},
    };
    for (const auto &[name, select, anchor, position] : cases) {
        SCOPED_TRACE(name);
        select();
        ASSERT_EQ(view.selectedRange(), (TextRange{std::min(anchor, position), std::abs(position - anchor)}));
        const Told ours = told(view);
        const Told whole = control(text, anchor, position);
        // Where the stretch begins in the text: the caret's place in the text less its place in
        // the stretch. The long paragraph is the first, so this is also an index into its words.
        const int from = ours.position - ours.cursor;
        const int length = int(ours.surrounding.size());
        EXPECT_EQ(ours.position, whole.position);
        // Bounds what is told, however long the paragraph is, since an input method asks for it
        // again at each change of the caret.
        EXPECT_LE(length, 4097);
        EXPECT_EQ(ours.surrounding, words.mid(from, length));
        // A stretch may not begin with the second half of a character or end with the first.
        EXPECT_FALSE(ours.surrounding.front().isLowSurrogate() || ours.surrounding.back().isHighSurrogate());
        // At least 1000 characters before the caret, or all there are: with the caret at 10, these
        // 10. The next line asks the same after it, up to the end of the paragraph.
        EXPECT_GE(ours.cursor, std::min(1000, position));
        EXPECT_GE(length - ours.cursor, std::min(1000, end - position));
        // An anchor outside the stretch counts as its nearer end. For the selection from 1000 to
        // 20000 that is the start of the stretch, unless it reaches back that far.
        const int anchorInStretch = std::clamp(anchor, from, from + length) - from;
        // Asks Qt's control about a paragraph that consists of the stretch alone, which is what an
        // input method has to take the answers for.
        const Told shortOne = control(ours.surrounding, anchorInStretch, ours.cursor);
        EXPECT_EQ(ours.cursor, shortOne.cursor);
        EXPECT_EQ(ours.anchor, shortOne.anchor);
        // A selection of up to 4096 characters is told of in full, even where it goes on into the
        // next paragraph. A longer one is told of only as far as the stretch holds it.
        EXPECT_EQ(ours.selection, std::abs(anchor - position) <= 4096 ? whole.selection : shortOne.selection);
        EXPECT_GE(ours.before.size(), std::min(qsizetype(1000), whole.before.size()));
        // The text before the caret may be cut short, but at its far end: what is told must be
        // what stands directly before the caret. The text after it is held to the same at its own
        // far end.
        EXPECT_EQ(ours.before, whole.before.right(ours.before.size()));
        EXPECT_GE(ours.after.size(), std::min(qsizetype(1000), whole.after.size()));
        EXPECT_EQ(ours.after, whole.after.left(ours.after.size()));
    }
}

/// Mouse gestures on a view, at points in its frame, through its canvas transform @p zoom.
struct Gestures
{
    // A reference, so the transform has to outlive the gestures and the actions made of them,
    // which hold copies of this object.
    const QTransform &zoom;

    void send(TextView &on, QEvent::Type type, QPointF inFrame, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers = {}) const
    {
        // The point is computed from the view at hand, so the same point in the frame can be sent
        // to two views.
        const QPoint point = zoom.map(on.frame().topLeft() + inFrame).toPoint() - on.pos();
        QMouseEvent event(type, point, on.viewport()->mapToGlobal(point), button, buttons, modifiers);
        QCoreApplication::sendEvent(on.viewport(), &event);
    }
    void click(TextView &on, QPointF inFrame, Qt::KeyboardModifiers modifiers = {}) const
    {
        send(on, QEvent::MouseButtonPress, inFrame, Qt::LeftButton, Qt::LeftButton, modifiers);
        send(on, QEvent::MouseButtonRelease, inFrame, Qt::LeftButton, Qt::NoButton, modifiers);
    }
    void doubleClick(TextView &on, QPointF inFrame) const
    {
        // A whole click, then a second press and the double click event, without a release. The
        // button stays down, so that a drag by words can follow; a caller that wants the double
        // click alone passes the same point to `drag`, which lets go of it there.
        click(on, inFrame);
        send(on, QEvent::MouseButtonPress, inFrame, Qt::LeftButton, Qt::LeftButton);
        send(on, QEvent::MouseButtonDblClick, inFrame, Qt::LeftButton, Qt::LeftButton);
    }
    void drag(TextView &on, const std::vector<QPointF> &path) const
    {
        // Moves with the button held along the path and lets go at its last point. The path needs
        // at least one point.
        for (const QPointF &inFrame : path)
            send(on, QEvent::MouseMove, inFrame, Qt::NoButton, Qt::LeftButton);
        send(on, QEvent::MouseButtonRelease, path.back(), Qt::LeftButton, Qt::NoButton);
    }
    /// The time for a third click runs out.
    void pause(TextView &on) const { TextControl(on).fire(QGuiApplication::styleHints()->mouseDoubleClickInterval()); }
};

struct NamedAction
{
    const char *name;
    std::function<void(TextView &)> act;
};

/// The mouse's ways of placing the caret and selecting: from @p word, through @p next and then @p last, with a drag by
/// paragraphs to @p paragraphTo.
std::vector<NamedAction> mouseActions(const Gestures &mouse, QPointF word, QPointF next, QPointF last,
                                      QPointF paragraphTo)
{
    // The actions capture by value, so they can be run after the points given here are gone.
    return {
        {"click", [=](TextView &on) { mouse.click(on, word); }},
        {"Shift+click", [=](TextView &on) { mouse.click(on, word, Qt::ShiftModifier); }},
        {"double click", [=](TextView &on) { mouse.doubleClick(on, word), mouse.drag(on, {word}); }},
        {"double click beside the text",
         [=](TextView &on) {
             // One unit from the right edge of a frame 150 wide, past the end of the first line.
             mouse.doubleClick(on, {149, 1}), mouse.drag(on, {{149, 1}});
         }},
        {"triple click",
         [=](TextView &on) {
             // The release ends the double click and the click follows before the time for a third
             // one has passed, which makes it the third.
             mouse.doubleClick(on, word);
             mouse.drag(on, {word});
             mouse.click(on, word);
         }},
        {"drag",
         [=](TextView &on) {
             mouse.send(on, QEvent::MouseButtonPress, word, Qt::LeftButton, Qt::LeftButton);
             mouse.drag(on, {next, last});
         }},
        {"drag by words",
         [=](TextView &on) {
             mouse.doubleClick(on, word), mouse.drag(on, {next, last});
         }},
        {"drag by words back",
         [=](TextView &on) { mouse.doubleClick(on, next), mouse.drag(on, {word + QPointF(3, 0)}); }},
        {"drag by paragraphs",
         [=](TextView &on) {
             // As for a triple click, but the third press is held, so the drag that follows
             // selects paragraph by paragraph.
             mouse.doubleClick(on, word);
             mouse.drag(on, {word});
             mouse.send(on, QEvent::MouseButtonPress, word, Qt::LeftButton, Qt::LeftButton);
             mouse.drag(on, {paragraphTo});
         }},
        {"Shift+click after a double click",
         [=](TextView &on) {
             mouse.doubleClick(on, next);
             mouse.drag(on, {next});
             // Lets the time for a third click run out, so that what follows is a click with Shift
             // that extends the selected word.
             mouse.pause(on);
             mouse.click(on, word + QPointF(2, 0), Qt::ShiftModifier);
         }},
        {"click in the selection",
         [=](TextView &on) {
             mouse.doubleClick(on, word);
             mouse.drag(on, {word});
             // Without this the click would count as the third and select the paragraph. With it,
             // it is a plain click inside the selection, which a press alone may not undo, as it
             // could begin a drag.
             mouse.pause(on);
             mouse.click(on, word + QPointF(1, 0));
         }},
    };
}

/// @p data with the times of the files in it cleared, where it is a zip archive, as OpenDocument text is: two copies
/// made a second apart differ in nothing else.
QByteArray withoutZipTimes(QByteArray data)
{
    // The local header of each file, and its entry in the directory at the end, hold the time and the date.
    const std::pair<QByteArrayView, qsizetype> headers[] = {{"PK\x03\x04", 10}, {"PK\x01\x02", 12}};
    // Other formats come back unchanged, so this can be applied to the data of each format without
    // asking which it is.
    if (!data.startsWith("PK\x03\x04"))
        return data;
    for (const auto &[signature, timeOffset] : headers) {
        // In a zip archive the time and date take four bytes, 10 bytes into a file's local header
        // and 12 into its entry in the directory. The length is checked before they are cleared.
        // The same signature met by chance within packed data would be cleared as well, but alike
        // in both copies.
        for (qsizetype at = data.indexOf(signature); at != -1 && at + timeOffset + 4 <= data.size();
             at = data.indexOf(signature, at + 1))
            std::fill_n(data.begin() + at + timeOffset, 4, '\0');
    }
    return data;
}

TEST_F(TextViewTest, TheMouseAndSelectAllInALongParagraphSelectAsTheControlDoesInItsWholeLayout)
{
    QString words;
    for (int i = 0; words.size() < 30000; ++i)
        words += QStringLiteral("word%1 and some-more, ").arg(i % 97);
    // The short paragraph has 16 characters, a number that `toShortStart` below counts on.
    words += QStringLiteral("\nshort last words");
    const AttributedText text(words, styled());
    // The same text laid out whole, where Qt's text control handles all of it.
    TextView whole(&canvas);
    showBeside(whole, view, text);
    // The comparison means something only while the two views differ in this, so it is made sure
    // of before any action.
    ASSERT_TRUE(layoutOf(view).isInPieces(0));
    ASSERT_FALSE(layoutOf(whole).isInPieces(0));

    QClipboard &clipboard = *QGuiApplication::clipboard();
    const Gestures mouse{zoom};
    // Opens the context menu by an event, closes it and triggers the action of that title. The
    // title includes the ampersand of its shortcut letter, and the action has to exist, since the
    // result of the search is used unchecked.
    const auto inMenu = [&](TextView &on, const QString &title) {
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(10, 10), on.mapToGlobal(QPoint(10, 10)));
        QCoreApplication::sendEvent(&on, &request);
        QMenu *menu = on.findChildren<QMenu *>().last();
        menu->close();
        const QList<QAction *> actions = menu->actions();
        (*std::ranges::find(actions, title, &QAction::text))->trigger();
    };
    const auto selectAllInMenu = [&](TextView &on) { inMenu(on, "Select &All"); };
    const auto pasting = [&](const QString &pasted) {
        // Captures the text by value, as the action outlives the call, and the clipboard by
        // reference, as it lives as long as the application.
        return [&clipboard, pasted](TextView &on) {
            clipboard.setText(pasted);
            QTest::keySequence(&on, QKeySequence::Paste);
        };
    };
    const auto selectBack = [&](TextView &on, int count) {
        for (int i = 0; i < count; ++i)
            QTest::keyClick(&on, Qt::Key_Left, Qt::ShiftModifier);
    };
    // To the start of the short last paragraph, and to the end of the long one.
    const auto toShortStart = [&](TextView &on) {
        // From the end of the text, 16 steps back over "short last words" reach the start of its
        // paragraph. One more step left crosses the break to the end of the long one.
        QTest::keyClick(&on, Qt::Key_End, Qt::ControlModifier);
        for (int i = 0; i < 16; ++i)
            QTest::keyClick(&on, Qt::Key_Left);
    };

    const int middle = text.length() / 2 + 3;
    const QPointF word(40, 12);
    const QPointF further(70, 40);
    const QPointF furthest(100, 62);
    std::vector<NamedAction> actions = mouseActions(mouse, word, further, furthest, further);
    actions.insert(
        actions.end(),
        {
            {"Shift+click after a triple click",
             [&](TextView &on) {
                 mouse.doubleClick(on, further);
                 mouse.drag(on, {further});
                 // The third click selects the whole paragraph, from which the click with Shift
                 // then has to extend or shrink the selection.
                 mouse.click(on, further);
                 mouse.click(on, word, Qt::ShiftModifier);
             }},
            {"Select All", [&](TextView &on) { QTest::keySequence(&on, QKeySequence::SelectAll); }},
            {"Select All in the menu", selectAllInMenu},
            {"right press after keys",
             [&](TextView &on) {
                 // A selection made by keys is kept by the view, and the right button must find it
                 // there as the control finds its own.
                 QTest::keyClick(&on, Qt::Key_Right, Qt::ShiftModifier);
                 mouse.send(on, QEvent::MouseButtonPress, word, Qt::RightButton, Qt::RightButton);
                 mouse.send(on, QEvent::MouseButtonRelease, word, Qt::RightButton, Qt::NoButton);
             }},
            {"keys to the short paragraph",
             [&](TextView &on) { QTest::keyClick(&on, Qt::Key_End, Qt::ControlModifier); }},
            {"Copy", [&](TextView &on) { selectBack(on, 7), QTest::keySequence(&on, QKeySequence::Copy); }},
            {"Copy in the menu", [&](TextView &on) { selectBack(on, 7), inMenu(on, "&Copy"); }},
            {"Copy and paste it back",
             [&](TextView &on) {
                 selectBack(on, 7), QTest::keySequence(&on, QKeySequence::Copy);
                 // The step right ends the selection at its far side, so the copied text goes in
                 // behind the original.
                 QTest::keyClick(&on, Qt::Key_Right), QTest::keySequence(&on, QKeySequence::Paste);
             }},
            {"Copy with nothing selected", [&](TextView &on) { QTest::keySequence(&on, QKeySequence::Copy); }},
            {"Cut", [&](TextView &on) { selectBack(on, 7), QTest::keySequence(&on, QKeySequence::Cut); }},
            {"Cut in the menu", [&](TextView &on) { selectBack(on, 7), inMenu(on, "Cu&t"); }},
            {"Paste", [&](TextView &on) { QTest::keySequence(&on, QKeySequence::Paste); }},
            {"Paste over a selection",
             [&](TextView &on) { selectBack(on, 3), QTest::keySequence(&on, QKeySequence::Paste); }},
            {"Paste of lines", pasting(QStringLiteral("one\ntwo\tthree\n"))},
            {"Paste of two lines", pasting(QStringLiteral("one\ntwo"))},
            {"Paste of lines that end in a word", pasting(QStringLiteral("one\ntwo\nthree\nfour and more"))},
            {"Paste of lines that end in breaks", pasting(QStringLiteral("one\ntwo\nthree\n\n"))},
            {"Paste of breaks alone", pasting(QStringLiteral("\n\n\n"))},
            {"Paste of lines broken every way", pasting(QStringLiteral("one\r\ntwo\rthree\u2029four\r\n"))},
            {"Paste of lines over a selection",
             [&](TextView &on) {
                 clipboard.setText(QStringLiteral("one\ntwo\nthree"));
                 selectBack(on, 6), QTest::keySequence(&on, QKeySequence::Paste);
             }},
            {"Return over a selection", [&](TextView &on) { selectBack(on, 5), QTest::keyClick(&on, Qt::Key_Return); }},
            {"Shift+Return", [&](TextView &on) { QTest::keyClick(&on, Qt::Key_Return, Qt::ShiftModifier); }},
            {"Shift+Return over a selection",
             [&](TextView &on) { selectBack(on, 4), QTest::keyClick(&on, Qt::Key_Return, Qt::ShiftModifier); }},
            {"Backspace at the start of the next paragraph",
             [&](TextView &on) { toShortStart(on), QTest::keyClick(&on, Qt::Key_Backspace); }},
            {"Delete at the end of the long paragraph",
             [&](TextView &on) {
                 // Deleting at the end of the long paragraph takes away the break, so the short
                 // one joins it.
                 toShortStart(on), QTest::keyClick(&on, Qt::Key_Left), QTest::keyClick(&on, Qt::Key_Delete);
             }},
            {"Delete twice up to the end of the long paragraph",
             [&](TextView &on) {
                 // Starts one letter before the end: the first key deletes that letter and the
                 // second the break.
                 toShortStart(on), QTest::keyClick(&on, Qt::Key_Left), QTest::keyClick(&on, Qt::Key_Left);
                 QTest::keyClick(&on, Qt::Key_Delete), QTest::keyClick(&on, Qt::Key_Delete);
             }},
            {"the host selects a range",
             [&](TextView &on) {
                 on.setSelectedRange({middle - 20, 9});
             }},
            {"the host selects all", [&](TextView &on) { on.selectAll(); }},
        });
    struct Outcome
    {
        AttributedText text;
        int anchor = 0;
        int position = 0;
        QString primary;
        QStringList primaryFormats;
        /// What the selection gives in each of its formats.
        QList<QByteArray> primaryData;
        QStringList copiedFormats;
        QString copied;
        QByteArray copiedHtml;
        QStringList reported;
        // Lets the two sides be compared as a whole; the test itself compares member by member, so
        // that a failure tells which one differs.
        bool operator==(const Outcome &) const = default;
    };
    const auto outcome = [&](TextView &on, Reports &reports) {
        const int position = on.inputMethodQuery(Qt::ImAbsolutePosition).toInt();
        // Both relative positions count from the same start, so their difference carries over to
        // the text. With the caret at 15000 in the text and at 1000 in the stretch, an anchor at
        // 1010 stands at 15010.
        const int anchor = position - on.inputMethodQuery(Qt::ImCursorPosition).toInt()
                           + on.inputMethodQuery(Qt::ImAnchorPosition).toInt();
        // Only where the window system has a selection, as X does; offscreen there is none.
        const QMimeData *primary = clipboard.mimeData(QClipboard::Selection);
        const QMimeData *copied = clipboard.mimeData();
        const QStringList primaryFormats = primary ? primary->formats() : QStringList();
        QList<QByteArray> primaryData;
        for (const QString &format : primaryFormats)
            primaryData.append(withoutZipTimes(primary->data(format)));
        return Outcome{on.text(),
                       anchor,
                       position,
                       primary ? primary->text() : QString(),
                       primaryFormats,
                       primaryData,
                       copied->formats(),
                       copied->text(),
                       copied->data(QStringLiteral("text/html")),
                       reports.take()};
    };
    for (const auto &[name, act] : actions) {
        SCOPED_TRACE(name);
        // One list for each view, indexed by whether it is the one laid out whole: 0 for the view
        // under test and 1 for the control's.
        std::vector<Outcome> outcomes[2];
        for (TextView *on : {&view, &whole}) {
            std::vector<Outcome> &seen = outcomes[on == &whole];
            on->setFocus();
            // Ends a click count left over from the action before. The click in the corner then
            // clears what that action selected, and another pause keeps it from counting towards
            // the next double click.
            mouse.pause(*on);
            mouse.click(*on, {1, 1});
            mouse.pause(*on);
            on->setSelectedRange({middle, 0});
            // What the last action left in the window system's selection must not be mistaken for
            // something that this one put there.
            if (clipboard.supportsSelection())
                clipboard.clear(QClipboard::Selection);
            clipboard.setText(QStringLiteral("pasted"));
            // The first action after an edit, and then typing and its undo.
            Reports reports(*on);
            QTest::keyClick(on, Qt::Key_X);
            act(*on);
            seen.push_back(outcome(*on, reports));
            QTest::keyClicks(on, "qr");
            // Typing right after the action shows where the caret truly stands and whether a
            // selection is replaced.
            seen.push_back(outcome(*on, reports));
            QTest::keySequence(on, QKeySequence::Undo);
            seen.push_back(outcome(*on, reports));
            QTest::keySequence(on, QKeySequence::Undo);
            seen.push_back(outcome(*on, reports));
            QTest::keySequence(on, QKeySequence::Redo);
            seen.push_back(outcome(*on, reports));
            QTest::keySequence(on, QKeySequence::Undo);
            // Back to the text as it was.
            for (int step = 0; step < 6 && on->text().string() != words; ++step)
                QTest::keySequence(on, QKeySequence::Undo);
            ASSERT_TRUE(on->text().string() == words);
        }
        // An ASSERT, because the loop below reads both lists by the same index.
        ASSERT_EQ(outcomes[0].size(), outcomes[1].size());
        for (std::size_t i = 0; i < outcomes[0].size(); ++i) {
            const Outcome &ours = outcomes[0][i];
            const Outcome &control = outcomes[1][i];
            EXPECT_EQ(ours.anchor, control.anchor) << "step " << i;
            EXPECT_EQ(ours.position, control.position) << "step " << i;
            // Compared by a plain truth value, so that a failure does not print texts of 30000
            // characters.
            EXPECT_TRUE(ours.text == control.text) << "step " << i;
            EXPECT_EQ(ours.primary, control.primary) << "step " << i;
            EXPECT_EQ(ours.primaryFormats, control.primaryFormats) << "step " << i;
            ASSERT_EQ(ours.primaryData.size(), control.primaryData.size()) << "step " << i;
            for (qsizetype format = 0; format < ours.primaryData.size(); ++format) {
                // A failure prints the first 600 bytes of either side, enough to see where the
                // formats begin to differ.
                EXPECT_TRUE(ours.primaryData[format] == control.primaryData[format])
                    << "step " << i << ", " << control.primaryFormats.value(format).toStdString() << ": "
                    << ours.primaryData[format].left(600).toStdString() << "\n\n"
                    << control.primaryData[format].left(600).toStdString();
            }
            EXPECT_EQ(ours.copiedFormats, control.copiedFormats) << "step " << i;
            EXPECT_EQ(ours.copied, control.copied) << "step " << i;
            EXPECT_EQ(ours.copiedHtml, control.copiedHtml) << "step " << i;
            EXPECT_EQ(ours.reported, control.reported) << "step " << i;
        }
    }
}

/// Where the tests run on X, which keeps a selection of its own that the view and the control fill; the offscreen
/// platform keeps none, so the test is made only for the X run (`QZ_TEST_PLATFORM=xcb`).
class TheWindowSystemsSelectionOfALongParagraphHoldsWhatTheControlPutsThereInEveryFormat : public TextViewTest
{
public:
    void TestBody() override;
};

// The test is registered while the program's static objects are set up, which comes before
// GoogleTest runs any. The variable exists for that effect, and its value is not read.
[[maybe_unused]] const bool selectionTestIsRegistered = [] {
    const char *platform = std::getenv("QZ_TEST_PLATFORM");
    // With the variable unset, `getenv` gives a null pointer, which may not be turned into a
    // string view, so it is tested first.
    if (!platform || std::string_view(platform) != "xcb")
        return false;
    // Made as the fixture's type, which every test of a suite must share.
    return testing::RegisterTest(
               "TextViewTest", "TheWindowSystemsSelectionOfALongParagraphHoldsWhatTheControlPutsThereInEveryFormat",
               nullptr, nullptr, __FILE__, __LINE__,
               []() -> TextViewTest * {
                   return new TheWindowSystemsSelectionOfALongParagraphHoldsWhatTheControlPutsThereInEveryFormat;
               })
           != nullptr;
}();

void TheWindowSystemsSelectionOfALongParagraphHoldsWhatTheControlPutsThereInEveryFormat::TestBody()
{
    // Runs of other fonts and colours, a paragraph of its own size, an empty one and a line separator, around and
    // after a paragraph that is laid out in pieces.
    QString words;
    for (int i = 0; words.size() < 30000; ++i)
        words += QStringLiteral("word%1 and some-more, ").arg(i % 97);
    AttributedText text(words, styled());
    TextAttributes bold = styled();
    // The font is a value that may be absent; `styled` gives one, so it can be changed in place.
    bold.font->setBold(true);
    TextAttributes large = styled({}, 32);
    large.foregroundColor = Qt::blue;
    // Characters 100 to 139 are bold, and 15000 to 15019 large and blue. The actions below start
    // at 120 and 15010, within these runs, so what they select begins or ends in the middle of
    // one.
    text.addAttributes(bold, {100, 40});
    text.addAttributes(large, {15000, 20});
    text.append(QStringLiteral("\nmiddle\u2028paragraph\n\nlast words"), large);
    TextView whole(&canvas);
    showBeside(whole, view, text);
    ASSERT_TRUE(layoutOf(view).isInPieces(0));

    QClipboard &clipboard = *QGuiApplication::clipboard();
    ASSERT_TRUE(clipboard.supportsSelection()) << "X keeps a selection of its own.";
    const Gestures mouse{zoom};
    // The typed letter makes the selection follow an edit, with the caret in the keeping of the
    // view. The keys then select from behind it.
    const auto select = [](TextView &on, int from, const QKeySequence &keys) {
        on.setSelectedRange({from, 0});
        QTest::keyClick(&on, Qt::Key_X);
        QTest::keySequence(&on, keys);
    };
    const struct
    {
        const char *name;
        std::function<void(TextView &)> act;
    } actions[] = {
        {"Select All", [&](TextView &on) { select(on, 50, QKeySequence::SelectAll); }},
        {"to the end from the first run", [&](TextView &on) { select(on, 120, QKeySequence::SelectEndOfDocument); }},
        {"to the end from the middle", [&](TextView &on) { select(on, 15010, QKeySequence::SelectEndOfDocument); }},
        {"to the start from the middle", [&](TextView &on) { select(on, 15010, QKeySequence::SelectStartOfDocument); }},
        {"a word back", [&](TextView &on) { select(on, 15010, QKeySequence::SelectPreviousWord); }},
        {"to the end of the paragraph", [&](TextView &on) { select(on, 20000, QKeySequence::SelectEndOfBlock); }},
        {"Select All after a word whose copy was asked for",
         [&](TextView &on) {
             select(on, 15010, QKeySequence::SelectPreviousWord);
             // Asking for the data makes it be worked out for the word. The selection after it
             // must not be answered with what was kept from this.
             clipboard.mimeData(QClipboard::Selection)->data(QStringLiteral("text/html"));
             QTest::keySequence(&on, QKeySequence::SelectAll);
         }},
        {"triple click",
         [&](TextView &on) {
             on.setSelectedRange({15010, 0});
             QTest::keyClick(&on, Qt::Key_X);
             mouse.doubleClick(on, {40, 12});
             mouse.click(on, {40, 12});
         }},
    };
    for (const auto &[name, act] : actions) {
        SCOPED_TRACE(name);
        QStringList formats[2];
        QList<QByteArray> data[2];
        for (TextView *on : {&view, &whole}) {
            const int side = on == &whole;
            on->setFocus();
            mouse.pause(*on);
            // Cleared for each view, so that the data read below was put there by this one.
            clipboard.clear(QClipboard::Selection);
            act(*on);
            const QMimeData *primary = clipboard.mimeData(QClipboard::Selection);
            ASSERT_TRUE(primary);
            // The list of formats is compared with its order, as a target may take the first that
            // it understands.
            formats[side] = primary->formats();
            for (const QString &format : formats[side])
                data[side].append(withoutZipTimes(primary->data(format)));
            // The text that was selected changes after the selection was made, before it is asked for.
            QTest::keyClick(on, Qt::Key_Y);
            for (const QString &format : formats[side])
                EXPECT_TRUE(withoutZipTimes(primary->data(format)) == data[side].value(formats[side].indexOf(format)))
                    << format.toStdString();
            // Gives the text back whole and not by undo, so that the next action starts from the
            // same text without the steps of this one.
            on->setText(text);
        }
        EXPECT_EQ(formats[0], formats[1]);
        ASSERT_EQ(data[0].size(), data[1].size());
        for (qsizetype format = 0; format < data[0].size(); ++format)
            EXPECT_TRUE(data[0][format] == data[1][format]) << formats[1][format].toStdString();
    }
}

/// A long paragraph in the fixture's view, laid out in pieces, and the same text in a view that lays it out whole,
/// where Qt's text control handles all of it.
struct LongAndWhole
{
    // The second view is a child of the canvas as well, but a member here, so it goes when the
    // test's local object does, ahead of the canvas. The view and the transform are references and
    // have to outlive this.
    LongAndWhole(TextView &view, QWidget &canvas, const QTransform &zoom)
        : view(view)
        , whole(&canvas)
        , zoom(zoom)
    {
        for (int i = 0; words.size() < 30000; ++i)
            words += QStringLiteral("word%1 and some-more, ").arg(i % 97);
        // Exactly the words, so that a test can tell by comparing with `words` whether undo has
        // brought a view all the way back.
        const AttributedText text(words, styled());
        showBeside(whole, view, text);
        // The same place in both views, far from either end of the paragraph.
        middle = text.length() / 2 + 3;
    }

    QPoint at(const TextView &on, QPointF inFrame) const
    {
        // Works with the position of the view at hand, as the two are placed separately.
        return zoom.map(on.frame().topLeft() + inFrame).toPoint() - on.pos();
    }

    struct Outcome
    {
        AttributedText text;
        int anchor = 0;
        int position = 0;
        QRectF cursorRectangle;
        /// What an input method reads around the caret.
        QString surroundingText;
        int cursorPosition = 0;
        int anchorPosition = 0;
        QRectF anchorRectangle;
        QString selection;
        QString before;
        QString after;
        QImage picture;
        bool operator==(const Outcome &) const = default;
    };
    /// What the view shows around @p around in its frame, such as where a drag points to, or else around the caret.
    Outcome outcome(TextView &on, std::optional<QPointF> around = std::nullopt) const
    {
        const QRectF cursorRectangle = on.inputMethodQuery(Qt::ImCursorRectangle).toRectF();
        constexpr int reach = 150;
        // Half the height of the picture above and below this line, in the coordinates of the
        // view. The view is as tall as its text, so grabbing all of it at each step would be slow,
        // and would mostly show lines that no action touches.
        const int middleY = around ? at(on, *around).y() : int(cursorRectangle.center().y());
        const int position = on.inputMethodQuery(Qt::ImAbsolutePosition).toInt();
        const int cursorPosition = on.inputMethodQuery(Qt::ImCursorPosition).toInt();
        const int anchorPosition = on.inputMethodQuery(Qt::ImAnchorPosition).toInt();
        return {on.text(),
                position - cursorPosition + anchorPosition,
                position,
                cursorRectangle,
                on.inputMethodQuery(Qt::ImSurroundingText).toString(),
                cursorPosition,
                anchorPosition,
                on.inputMethodQuery(Qt::ImAnchorRectangle).toRectF(),
                on.inputMethodQuery(Qt::ImCurrentSelection).toString(),
                on.inputMethodQuery(Qt::ImTextBeforeCursor).toString().right(40),
                on.inputMethodQuery(Qt::ImTextAfterCursor).toString().left(40),
                on.grab(QRect(0, middleY - reach, on.width(), 2 * reach)).toImage()};
    }

    /// Typing, undo and redo after an action, each step's outcome; then back to the text as it was.
    void typeAndUndo(TextView &on, std::vector<Outcome> &seen) const
    {
        // Typing shows where the caret is and what it replaces. Two undos, a redo and another undo
        // then go back past the typing and forth again, so the steps of both views must be cut in
        // the same places.
        QTest::keyClicks(&on, "qr");
        seen.push_back(outcome(on));
        for (const QKeySequence::StandardKey key :
             {QKeySequence::Undo, QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Undo}) {
            QTest::keySequence(&on, key);
            seen.push_back(outcome(on));
        }
        // Undoes what is left of the action and of the letter typed before it. It stops as soon as
        // the words are back, and after six steps in any event; the caller checks that they are.
        for (int step = 0; step < 6 && on.text().string() != words; ++step)
            QTest::keySequence(&on, QKeySequence::Undo);
    }

    static void expectSame(const std::vector<Outcome> &ours, const std::vector<Outcome> &control)
    {
        // The last five outcomes are those of `typeAndUndo`: the typing and its four undo and redo
        // keys. Steps with a lower number belong to the action itself.
        ASSERT_EQ(ours.size(), control.size());
        for (std::size_t i = 0; i < ours.size(); ++i) {
            EXPECT_TRUE(ours[i].text == control[i].text) << "step " << i;
            EXPECT_EQ(ours[i].anchor, control[i].anchor) << "step " << i;
            EXPECT_EQ(ours[i].position, control[i].position) << "step " << i;
            EXPECT_EQ(ours[i].cursorRectangle, control[i].cursorRectangle) << "step " << i;
            EXPECT_TRUE(ours[i].surroundingText == control[i].surroundingText) << "step " << i;
            EXPECT_EQ(ours[i].cursorPosition, control[i].cursorPosition) << "step " << i;
            EXPECT_EQ(ours[i].anchorPosition, control[i].anchorPosition) << "step " << i;
            EXPECT_EQ(ours[i].anchorRectangle, control[i].anchorRectangle) << "step " << i;
            EXPECT_EQ(ours[i].selection, control[i].selection) << "step " << i;
            EXPECT_EQ(ours[i].before, control[i].before) << "step " << i;
            EXPECT_EQ(ours[i].after, control[i].after) << "step " << i;
            EXPECT_TRUE(ours[i].picture == control[i].picture) << "step " << i;
        }
    }

    // Named first because the members are set up in this order, and the constructor's body uses
    // all three of the view, the second view and the transform.
    TextView &view;
    TextView whole;
    const QTransform &zoom;
    QString words;
    int middle = 0;
};

TEST_F(TextViewTest, ComposingAndDroppingInALongParagraphActAsTheControlDoesInItsWholeLayout)
{
    LongAndWhole both(view, canvas, zoom);
    ASSERT_TRUE(layoutOf(view).isInPieces(0));
    ASSERT_FALSE(layoutOf(both.whole).isInPieces(0));

    const int middle = both.middle;
    // The view composes in the long paragraph without laying it out whole. Letters of another script committed into
    // it leave it plain text no more: the view then lays it out whole in the units that its length calls for, as a
    // fresh layout of that text would, and the control's view does the same.
    const auto send = [&](TextView &on, QInputMethodEvent &event) {
        QCoreApplication::sendEvent(&on, &event);
        const QString text = on.text().string();
        // Characters that belong to no script of their own, such as digits, spaces and combining
        // marks, sort up to the common script and count as plain. A single letter of another
        // script makes the text no longer Latin.
        const bool isLatin = std::ranges::all_of(text, [](QChar character) {
            return character.script() <= QChar::Script_Common || character.script() == QChar::Script_Latin;
        });
        // The second view lays its paragraphs out whole whatever they hold, so this is asked of
        // the first view alone.
        if (&on == &view) {
            EXPECT_EQ(layoutOf(view).isInPieces(middle), isLatin);
        }
    };
    // As an input method sends it: the text so far in its own format, and the caret within it.
    QTextCharFormat underlined;
    underlined.setUnderlineStyle(QTextCharFormat::DashUnderline);
    underlined.setForeground(Qt::darkRed);
    const auto compose = [&](TextView &on, const QString &preedit, int caret) {
        // One format over the whole composition and a caret at `caret`. The length of 1 in the
        // caret's entry means that it is shown.
        QInputMethodEvent event(preedit, {{QInputMethodEvent::TextFormat, 0, int(preedit.size()), underlined},
                                          {QInputMethodEvent::Cursor, caret, 1, {}}});
        send(on, event);
    };
    const auto commit = [&](TextView &on, const QString &committed, int replacementStart = 0,
                            int replacementLength = 0) {
        QInputMethodEvent event;
        // The replaced text counts from the caret: a start of -3 and a length of 2 take out the
        // third and second characters before it and leave the one next to it.
        event.setCommitString(committed, replacementStart, replacementLength);
        send(on, event);
    };
    const QPointF dropPoint(40, 12);
    const Gestures mouse{zoom};
    using Outcome = LongAndWhole::Outcome;
    const struct
    {
        const char *name;
        std::function<void(TextView &, std::vector<Outcome> &)> act;
    } actions[] = {
        {"composing",
         [&](TextView &on, std::vector<Outcome> &seen) {
             // The composition grows from one letter to three, with the caret before the last one,
             // and is then replaced by two others, as a conversion does.
             compose(on, QStringLiteral("\u304B"), 1);
             seen.push_back(both.outcome(on));
             compose(on, QStringLiteral("\u304B\u3093\u3058"), 2);
             seen.push_back(both.outcome(on));
             commit(on, QStringLiteral("\u6F22\u5B57"));
         }},
        {"committing",
         [&](TextView &on, std::vector<Outcome> &) {
             compose(on, QStringLiteral("\u304B\u3093"), 2);
             commit(on, QStringLiteral("\u6F22"));
         }},
        {"committing over a selection",
         [&](TextView &on, std::vector<Outcome> &) {
             // Selects a word back, which the composition has to replace as typing would.
             QTest::keyClick(&on, Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier);
             compose(on, QStringLiteral("\u304B"), 1);
             commit(on, QStringLiteral("\u6F22"));
         }},
        {"cancelling",
         [&](TextView &on, std::vector<Outcome> &) {
             compose(on, QStringLiteral("\u304B\u3093"), 2);
             // An empty composition without a commit ends the one before it. The text must be as
             // if it had never begun.
             compose(on, {}, 0);
         }},
        {"cancelling before composing", [&](TextView &on, std::vector<Outcome> &) { compose(on, {}, 0); }},
        {"committing in place of text before the caret",
         [&](TextView &on, std::vector<Outcome> &seen) {
             compose(on, QStringLiteral("\u304B\u3093"), 2);
             seen.push_back(both.outcome(on));
             commit(on, QStringLiteral("\u6F22"), -3, 2);
         }},
        {"a replacement that only removes", [&](TextView &on, std::vector<Outcome> &) { commit(on, {}, -2, 2); }},
        {"committing and composing again at once",
         [&](TextView &on, std::vector<Outcome> &seen) {
             compose(on, QStringLiteral("\u304B\u3093"), 1);
             // A single event commits one letter and goes on composing with another. The committed
             // one has to go into the text before the new composition is shown behind it.
             QInputMethodEvent event(QStringLiteral("\u3058"), {{QInputMethodEvent::TextFormat, 0, 1, underlined}});
             event.setCommitString(QStringLiteral("\u6F22"));
             send(on, event);
             seen.push_back(both.outcome(on));
             commit(on, QStringLiteral("\u5B57"));
         }},
        {"composing in formats of its own, with the caret hidden",
         [&](TextView &on, std::vector<Outcome> &seen) {
             QTextCharFormat marked;
             marked.setUnderlineStyle(QTextCharFormat::SingleUnderline);
             marked.setUnderlineColor(Qt::blue);
             const QString preedit = QStringLiteral("\u304B\u3093\u3058\u304B");
             // The formats come out of order and leave a gap: the first letter is underlined, the
             // second has no format, and the last two are marked. The length of 0 in the caret's
             // entry hides it.
             QInputMethodEvent event(preedit, {{QInputMethodEvent::TextFormat, 2, 2, marked},
                                               {QInputMethodEvent::TextFormat, 0, 1, underlined},
                                               {QInputMethodEvent::Cursor, 3, 0, {}}});
             send(on, event);
             seen.push_back(both.outcome(on));
             // The same text, the caret moved within it.
             QInputMethodEvent moved(preedit, {{QInputMethodEvent::Cursor, 1, 1, {}}});
             send(on, moved);
             seen.push_back(both.outcome(on));
             commit(on, preedit);
         }},
        {"a click while composing",
         [&](TextView &on, std::vector<Outcome> &) {
             // Clicks elsewhere before anything is committed, so the composition has to be ended
             // and the caret placed in one go.
             compose(on, QStringLiteral("\u304B\u3093"), 2);
             mouse.click(on, dropPoint);
         }},
        {"composing right-to-left letters, which the control composes",
         [&](TextView &on, std::vector<Outcome> &seen) {
             // These events go past `send`, so the test says nothing here of whether the paragraph
             // is still in pieces; it compares what the two views show and hold.
             const QString preedit = QStringLiteral("\u05D0\u05D1");
             QInputMethodEvent event(
                 preedit, {{QInputMethodEvent::TextFormat, 0, 2, underlined}, {QInputMethodEvent::Cursor, 1, 1, {}}});
             QCoreApplication::sendEvent(&on, &event);
             seen.push_back(both.outcome(on));
             QInputMethodEvent committed;
             committed.setCommitString(preedit);
             QCoreApplication::sendEvent(&on, &committed);
         }},
        {"composing Latin letters",
         [&](TextView &on, std::vector<Outcome> &seen) {
             compose(on, QStringLiteral("ab"), 2);
             seen.push_back(both.outcome(on));
             commit(on, QStringLiteral("abc"));
         }},
        {"dropping",
         [&](TextView &on, std::vector<Outcome> &seen) {
             QMimeData dropped;
             dropped.setText(QStringLiteral("dropped "));
             const QPoint point = both.at(on, dropPoint);
             const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
             // Enters a little to the left and then moves, as a drag does before its drop. The
             // events hold a pointer to the data, which therefore lives until the last of them has
             // been handled.
             QDragEnterEvent enter(point - QPoint(10, 0), actions, &dropped, Qt::LeftButton, {});
             QCoreApplication::sendEvent(on.viewport(), &enter);
             QDragMoveEvent move(point, actions, &dropped, Qt::LeftButton, {});
             QCoreApplication::sendEvent(on.viewport(), &move);
             // The picture is taken around the drop point, where the mark of the insertion shows,
             // since the caret stays far away in the middle.
             seen.push_back(both.outcome(on, dropPoint));
             QDropEvent dropping(point, actions, &dropped, Qt::LeftButton, {});
             QCoreApplication::sendEvent(on.viewport(), &dropping);
         }},
    };
    for (const auto &[name, act] : actions) {
        SCOPED_TRACE(name);
        std::vector<Outcome> outcomes[2];
        for (TextView *on : {&view, &both.whole}) {
            std::vector<Outcome> &seen = outcomes[on == &both.whole];
            on->setFocus();
            on->setSelectedRange({middle, 0});
            // The first action after an edit, then typing, undo and redo.
            QTest::keyClick(on, Qt::Key_X);
            act(*on, seen);
            seen.push_back(both.outcome(*on));
            both.typeAndUndo(*on, seen);
            // Without this, a leftover of one action would be blamed on the next.
            ASSERT_TRUE(on->text().string() == both.words);
        }
        LongAndWhole::expectSame(outcomes[0], outcomes[1]);
    }
}

/// How a drag and its drop went, as its events tell: whether each was accepted, and with what action.
struct DropAnswers
{
    // In the order in which the events were sent, so that two drags can be compared step by step.
    std::vector<std::pair<bool, Qt::DropAction>> answers;
    bool operator==(const DropAnswers &) const = default;
};

// Sets the formats in the order given, which is the order in which the data lists them; the case
// with Markdown first depends on it. The shared pointer keeps the data alive for all the events of
// a drag.
std::shared_ptr<QMimeData> mimeData(const std::vector<std::pair<QString, QByteArray>> &formats)
{
    auto data = std::make_shared<QMimeData>();
    for (const auto &[format, bytes] : formats)
        data->setData(format, bytes);
    return data;
}

TEST_F(TextViewTest, TextDraggedInAndDroppedInALongParagraphActsAsTheControlDoesInItsWholeLayout)
{
    LongAndWhole both(view, canvas, zoom);
    ASSERT_TRUE(layoutOf(view).isInPieces(0));
    ASSERT_FALSE(layoutOf(both.whole).isInPieces(0));

    const QPointF enterPoint(30, 12);
    const QPointF overPoint(40, 12);
    const QPointF dropPoint(90, 40);
    const QByteArray text = "dropped ";
    // A drag that leaves sends no drop, so it has one answer less than the others.
    enum class Ending { drop, leave };
    const struct
    {
        const char *name;
        std::vector<std::pair<QString, QByteArray>> formats;
        Qt::KeyboardModifiers modifiers = {};
        Ending ending = Ending::drop;
        /// A selection made before the drag, around the drop point.
        bool selectsAround = false;
        // Where the drag goes after the point at 40, 12 and where it is let go. One case drops at
        // that point itself, so the drag does not move in between.
        QPointF drop;
    } cases[] = {
        {"plain text", {{"text/plain", text}}, {}, Ending::drop, false, dropPoint},
        {"with Shift, which proposes a move",
         {{"text/plain", text}},
         Qt::ShiftModifier,
         Ending::drop,
         false,
         dropPoint},
        {"with Control, which proposes a copy",
         {{"text/plain", text}},
         Qt::ControlModifier,
         Ending::drop,
         false,
         dropPoint},
        {"lines", {{"text/plain", "one\ntwo\n"}}, {}, Ending::drop, false, dropPoint},
        {"HTML and text",
         {{"text/html", "<b>bold</b> and"}, {"text/plain", "bold and"}},
         {},
         Ending::drop,
         false,
         dropPoint},
        {"Markdown first",
         {{"text/markdown", "**strong** text"}, {"text/plain", "strong text"}},
         {},
         Ending::drop,
         false,
         dropPoint},
        {"HTML alone", {{"text/html", "<b>bold</b>"}}, {}, Ending::drop, false, dropPoint},
        {"empty text", {{"text/plain", ""}}, {}, Ending::drop, false, dropPoint},
        {"over and away", {{"text/plain", text}}, {}, Ending::leave, false, dropPoint},
        {"into the selection", {{"text/plain", text}}, {}, Ending::drop, true, dropPoint},
        {"beside the lines", {{"text/plain", text}}, {}, Ending::drop, false, {149, 40}},
        {"where the drag entered", {{"text/plain", text}}, {}, Ending::drop, false, overPoint},
    };
    for (const auto &sample : cases) {
        SCOPED_TRACE(sample.name);
        std::vector<LongAndWhole::Outcome> outcomes[2];
        DropAnswers answers[2];
        for (TextView *on : {&view, &both.whole}) {
            std::vector<LongAndWhole::Outcome> &seen = outcomes[on == &both.whole];
            auto &answered = answers[on == &both.whole].answers;
            const std::shared_ptr<QMimeData> data = mimeData(sample.formats);
            on->setFocus();
            on->setSelectedRange({both.middle, 0});
            // The first drag after an edit.
            QTest::keyClick(on, Qt::Key_X);
            // Clicks at the drop point to find which character lies there, then selects from 5
            // before it to 5 after it, so that the drop falls inside the selection.
            if (sample.selectsAround) {
                const Gestures mouse{zoom};
                mouse.click(*on, sample.drop);
                mouse.pause(*on);
                on->setSelectedRange({on->inputMethodQuery(Qt::ImAbsolutePosition).toInt() - 5, 10});
                seen.push_back(both.outcome(*on, sample.drop));
            }
            const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
            QDragEnterEvent enter(both.at(*on, enterPoint), actions, data.get(), Qt::LeftButton, sample.modifiers);
            QCoreApplication::sendEvent(on->viewport(), &enter);
            // The action is read after the event was handled, when it holds the view's answer and
            // not what the drag proposed.
            answered.emplace_back(enter.isAccepted(), enter.dropAction());
            for (const QPointF point : {overPoint, sample.drop}) {
                QDragMoveEvent move(both.at(*on, point), actions, data.get(), Qt::LeftButton, sample.modifiers);
                QCoreApplication::sendEvent(on->viewport(), &move);
                answered.emplace_back(move.isAccepted(), move.dropAction());
                // Each move is pictured around its own point, so a mark left behind at the point
                // before would be seen at the next.
                seen.push_back(both.outcome(*on, point));
            }
            if (sample.ending == Ending::leave) {
                QDragLeaveEvent leave;
                // The mark of the insertion has to go, and the text, caret and selection have to
                // be as they were before the drag.
                QCoreApplication::sendEvent(on->viewport(), &leave);
            } else {
                QDropEvent drop(both.at(*on, sample.drop), actions, data.get(), Qt::LeftButton, sample.modifiers);
                QCoreApplication::sendEvent(on->viewport(), &drop);
                answered.emplace_back(drop.isAccepted(), drop.dropAction());
            }
            // Pictured twice: around the point of the drop, where the text should have gone in,
            // and around the caret.
            seen.push_back(both.outcome(*on, sample.drop));
            seen.push_back(both.outcome(*on));
            both.typeAndUndo(*on, seen);
            ASSERT_TRUE(on->text().string() == both.words);
        }
        EXPECT_EQ(answers[0], answers[1]);
        LongAndWhole::expectSame(outcomes[0], outcomes[1]);
    }
}

/// What a scene answers to each drag event that it is given, whoever gives it: whether it accepted the event, and with
/// what action.
class SceneDragAnswers : public QObject
{
public:
    // Watches the scene and not the view, so it also sees the events that the view makes for the
    // scene out of those sent to its viewport.
    SceneDragAnswers(QGraphicsScene &scene, DropAnswers &answers)
        : m_answers(answers)
    {
        scene.installEventFilter(this);
    }

    bool eventFilter(QObject *scene, QEvent *event) override
    {
        const QEvent::Type types[] = {QEvent::GraphicsSceneDragEnter, QEvent::GraphicsSceneDragMove,
                                      QEvent::GraphicsSceneDragLeave, QEvent::GraphicsSceneDrop};
        // The filter sends the event on to the scene itself, which calls the filter once more. The
        // flag lets that second call through; without it the two would call each other without
        // end.
        if (m_answering || std::ranges::find(types, event->type()) == std::end(types))
            return false;
        // The scene's answer is known only once it has handled the event.
        m_answering = true;
        QCoreApplication::sendEvent(scene, event);
        m_answering = false;
        // The types listed above are all carried by this class of event, which makes the cast
        // valid.
        m_answers.answers.emplace_back(event->isAccepted(),
                                       static_cast<QGraphicsSceneDragDropEvent *>(event)->dropAction());
        // The scene has already handled the event in the call above, so it must not be handed to
        // it again.
        return true;
    }

private:
    DropAnswers &m_answers;
    bool m_answering = false;
};

TEST_F(TextViewTest, ASelectionDraggedInALongParagraphActsAsTheControlDoesInItsWholeLayout)
{
    LongAndWhole both(view, canvas, zoom);
    ASSERT_TRUE(layoutOf(view).isInPieces(0));
    ASSERT_FALSE(layoutOf(both.whole).isInPieces(0));
    const Gestures mouse{zoom};
    // Offscreen a drag ends as soon as it begins, and the test gives the view the drag's events itself. On a window
    // system the drag waits in its own event loop for that system's mouse: there the test moves and lets go of the
    // mouse from within that loop, and the window system's drag brings the events.
    const bool dragsByTheWindowSystem = QGuiApplication::platformName() != QStringLiteral("offscreen");
    // Away from every window, where the window system's drag finds no target as it begins.
    const QPoint away = canvas.mapToGlobal(QPoint(canvas.width(), canvas.height()) + QPoint(100, 100));
    if (dragsByTheWindowSystem) {
        QCursor::setPos(away);
        // Gives the window system time to report the new place of the pointer before the first
        // drag begins.
        QTest::qWait(50);
    }

    // A word selected by a double click, dragged by a press inside it.
    const QPointF word(40, 12);
    const QPointF pressPoint = word + QPointF(1, 0);
    // A move of 12 in the frame is 30 pixels at the zoom of 2.5. It has to be longer than the
    // distance from which on the platform takes a press and a move for a drag.
    const QPointF movedPoint = pressPoint + QPointF(12, 0);
    const QPointF elsewhere(90, 40);
    /// What the drag carries, as the window system and the target read it: its formats, then each of them.
    struct Carried
    {
        QStringList formats;
        std::vector<QByteArray> data;
        // The formats asked for once more after the data was read, as putting the data together
        // may not change the list.
        QStringList formatsAfter;
        Qt::DropActions actions;
        Qt::DropAction defaultAction = Qt::IgnoreAction;
        bool operator==(const Carried &) const = default;
    };
    enum class Ending { drop, leave, release };
    const struct
    {
        const char *name;
        Qt::DropAction action;
        Ending ending;
        QPointF drop;
    } cases[] = {
        {"moved", Qt::MoveAction, Ending::drop, elsewhere},
        {"copied", Qt::CopyAction, Ending::drop, elsewhere},
        {"moved into itself", Qt::MoveAction, Ending::drop, word + QPointF(2, 0)},
        {"copied into itself", Qt::CopyAction, Ending::drop, word + QPointF(2, 0)},
        {"moved to the caret's side", Qt::MoveAction, Ending::drop, word + QPointF(-30, 0)},
        {"dragged over and away", Qt::MoveAction, Ending::leave, elsewhere},
        // Offscreen the drag has ended before the mouse is let go; on a window system Escape ends it first.
        {"let go where no drag began", Qt::MoveAction, Ending::release, movedPoint},
    };
    for (const auto &sample : cases) {
        SCOPED_TRACE(sample.name);
        std::vector<LongAndWhole::Outcome> outcomes[2];
        Carried carried[2];
        DropAnswers answers[2];
        for (TextView *on : {&view, &both.whole}) {
            const bool isWhole = on == &both.whole;
            std::vector<LongAndWhole::Outcome> &seen = outcomes[isWhole];
            // Lives for one view's turn, so the answers of each scene go to its own side.
            const SceneDragAnswers answering(*on->scene(), answers[isWhole]);
            // The two views lie in the same place: the window system's drag goes to the one on top.
            on->raise();
            // A drag is deleted later, by the event loop. Carrying that out now leaves none from
            // the turn before, so that exactly one is found among the children below.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            on->setFocus();
            mouse.pause(*on);
            on->setSelectedRange({both.middle, 0});
            // The first drag after an edit.
            QTest::keyClick(on, Qt::Key_X);
            mouse.doubleClick(*on, word);
            mouse.drag(*on, {word});
            // The press that follows must count as a first one. As a third it would select the
            // paragraph and not start a drag of the word.
            mouse.pause(*on);
            seen.push_back(both.outcome(*on));

            // What the drag carries stays until the event loop deletes it.
            QMimeData *data = nullptr;
            // An ASSERT in here leaves this function alone and not the test, so the code after it
            // still has to look whether `data` was set.
            const auto readCarried = [&] {
                const QList<QDrag *> drags = on->viewport()->findChildren<QDrag *>();
                ASSERT_EQ(drags.size(), 1);
                data = drags.front()->mimeData();
                ASSERT_NE(data, nullptr);
                Carried &carries = carried[isWhole];
                carries = {data->formats(), {}, {}, drags.front()->supportedActions(), drags.front()->defaultAction()};
                // The data is read while the drag is still on, before a move takes the word out of
                // the text.
                for (const QString &format : carries.formats)
                    carries.data.push_back(withoutZipTimes(data->data(format)));
                carries.formatsAfter = data->formats();
            };
            // Control asks for a copy. Without it a drag within the same view moves the text.
            const Qt::KeyboardModifiers modifiers =
                sample.action == Qt::CopyAction ? Qt::ControlModifier : Qt::NoModifier;
            // The drag over the view to where it ends, and its end.
            const auto dragOver = [&](const std::function<void(QEvent::Type, QPointF)> &step) {
                step(QEvent::GraphicsSceneDragEnter, movedPoint);
                step(QEvent::GraphicsSceneDragMove, movedPoint);
                seen.push_back(both.outcome(*on, movedPoint));
                step(QEvent::GraphicsSceneDragMove, sample.drop);
                seen.push_back(both.outcome(*on, sample.drop));
                step(sample.ending == Ending::drop ? QEvent::GraphicsSceneDrop : QEvent::GraphicsSceneDragLeave,
                     sample.drop);
            };
            const auto release = [&](QPointF at) {
                mouse.send(*on, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
            };

            mouse.send(*on, QEvent::MouseButtonPress, pressPoint, Qt::LeftButton, Qt::LeftButton);
            if (dragsByTheWindowSystem) {
                // The mouse as the window system's drag reads it, from within the drag's own loop.
                QTimer during;
                during.setSingleShot(true);
                bool dragged = false;
                QObject::connect(&during, &QTimer::timeout, [&] {
                    dragged = true;
                    readCarried();
                    if (sample.ending == Ending::release) {
                        // Escape ends the drag without a drop, so that the release further down
                        // comes when no drag is on.
                        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                        QCoreApplication::sendEvent(on, &escape);
                        return;
                    }
                    // Mouse moves and a release, which the window system's drag turns into its events: the first
                    // move enters, and the release drops, or away from every window leaves.
                    dragOver([&](QEvent::Type type, QPointF inFrame) {
                        switch (type) {
                        case QEvent::GraphicsSceneDragEnter:
                            // Nothing to send: the first move over the view makes the window
                            // system's drag enter it.
                            return;
                        case QEvent::GraphicsSceneDragMove:
                            return mouse.send(*on, QEvent::MouseMove, inFrame, Qt::NoButton, Qt::LeftButton, modifiers);
                        case QEvent::GraphicsSceneDrop:
                            return release(inFrame);
                        default:
                            // The button is let go outside all windows, so the drag leaves the
                            // view and finds nothing to drop on.
                            const QPoint outside = on->viewport()->mapFromGlobal(away);
                            QMouseEvent move(QEvent::MouseMove, outside, away, Qt::NoButton, Qt::LeftButton, modifiers);
                            QCoreApplication::sendEvent(on->viewport(), &move);
                            QMouseEvent letGo(QEvent::MouseButtonRelease, outside, away, Qt::LeftButton, Qt::NoButton,
                                              modifiers);
                            QCoreApplication::sendEvent(on->viewport(), &letGo);
                        }
                    });
                });
                during.start(0);
                mouse.send(*on, QEvent::MouseMove, movedPoint, Qt::NoButton, Qt::LeftButton);
                // If the move returned without the timer having fired, no drag was begun and
                // nothing was compared.
                ASSERT_TRUE(dragged) << "The drag did not wait for the mouse.";
                // The release, which the window system gives back once the drag has ended.
                QCoreApplication::sendPostedEvents(on->viewport(), QEvent::MouseButtonRelease);
                if (sample.ending == Ending::release)
                    release(movedPoint);
            } else {
                mouse.send(*on, QEvent::MouseMove, movedPoint, Qt::NoButton, Qt::LeftButton);
                readCarried();
                // Ends the test here when no drag was found, since the events below need its data.
                ASSERT_NE(data, nullptr);
                if (sample.ending != Ending::release) {
                    // The drag's events as the view's own drag would bring them: from the view itself.
                    dragOver([&](QEvent::Type type, QPointF inFrame) {
                        const QPoint point = both.at(*on, inFrame);
                        QGraphicsSceneDragDropEvent event(type);
                        // The scene's positions are made from the same point in the viewport as a
                        // mouse event would have, so both views get the event at the same
                        // character.
                        event.setScenePos(on->mapToScene(point));
                        event.setScreenPos(on->viewport()->mapToGlobal(point));
                        event.setButtons(Qt::LeftButton);
                        event.setModifiers(modifiers);
                        event.setPossibleActions(Qt::CopyAction | Qt::MoveAction);
                        event.setProposedAction(sample.action);
                        event.setDropAction(sample.action);
                        event.setMimeData(data);
                        event.setWidget(on->viewport());
                        // Names the view's own viewport as the source, which is how a drop can
                        // tell text dragged within the view from text that comes from elsewhere.
                        event.setSource(on->viewport());
                        QCoreApplication::sendEvent(on->scene(), &event);
                    });
                }
                // The release, which the window system gives back once the drag has ended.
                release(sample.ending == Ending::release ? movedPoint : sample.drop);
            }
            // Pictured around the drop and around the caret, which differ where the drag was left
            // or let go without a drop.
            seen.push_back(both.outcome(*on, sample.drop));
            seen.push_back(both.outcome(*on));
            both.typeAndUndo(*on, seen);
            ASSERT_TRUE(on->text().string() == both.words);
        }
        // What the drag carried and how the scenes answered are compared besides the outcomes,
        // since another program would see these and not the text.
        EXPECT_EQ(carried[0], carried[1]);
        EXPECT_EQ(answers[0], answers[1]);
        LongAndWhole::expectSame(outcomes[0], outcomes[1]);
    }
}

TEST_F(TextViewTest, TheMouseInAShortParagraphBesideALongOneSelectsAsTheControlDoes)
{
    // The caret is kept by the view once it has stood in the long paragraph; what the mouse then does in the short
    // paragraph, laid out whole in either view, must be what the control does there.
    QString words = QStringLiteral("short first words, some-more and\n");
    for (int i = 0; words.size() < 30000; ++i)
        words += QStringLiteral("word%1 and some-more, ").arg(i % 97);
    const AttributedText text(words, styled());
    TextView whole(&canvas);
    showBeside(whole, view, text);
    const int middle = text.length() / 2 + 3;
    // The long paragraph is in pieces and the short one is not, within the same view; position 3
    // lies in the short one.
    ASSERT_TRUE(layoutOf(view).isInPieces(middle));
    ASSERT_FALSE(layoutOf(view).isInPieces(3));
    ASSERT_FALSE(layoutOf(whole).isInPieces(middle));

    const Gestures mouse{zoom};

    const QPointF first(40, 12);
    const QPointF second(90, 12);
    const QPointF below(60, 40);
    std::vector<NamedAction> actions = mouseActions(mouse, first, second, below, below);
    actions.insert(actions.end(), {
                                      {"drag after a click in the selection",
                                       [&](TextView &on) {
                                           // A click inside the selected word ends that selection.
                                           // The press and drag after it must then select anew
                                           // from where they start, and not drag the old word.
                                           mouse.doubleClick(on, first);
                                           mouse.drag(on, {first});
                                           mouse.pause(on);
                                           mouse.click(on, first + QPointF(1, 0));
                                           mouse.send(on, QEvent::MouseButtonPress, second, Qt::LeftButton,
                                                      Qt::LeftButton);
                                           mouse.drag(on, {below});
                                       }},
                                  });
    const auto outcome = [&](TextView &on) {
        const int position = on.inputMethodQuery(Qt::ImAbsolutePosition).toInt();
        const int anchor = position - on.inputMethodQuery(Qt::ImCursorPosition).toInt()
                           + on.inputMethodQuery(Qt::ImAnchorPosition).toInt();
        // Anchor and caret and not only the range, so that a selection made backwards is told from
        // one made forwards.
        return std::pair(anchor, position);
    };
    for (const auto &[name, act] : actions) {
        SCOPED_TRACE(name);
        std::pair<int, int> outcomes[2];
        for (TextView *on : {&view, &whole}) {
            on->setFocus();
            mouse.pause(*on);
            mouse.click(*on, {1, 1});
            mouse.pause(*on);
            // Puts the caret into the long paragraph and types there, so that the view keeps it
            // when the mouse goes to the short one.
            on->setSelectedRange({middle, 0});
            QTest::keyClick(on, Qt::Key_X);
            act(*on);
            outcomes[on == &whole] = outcome(*on);
            // The gestures select but do not edit, so a single undo takes back the typed letter
            // and restores the words.
            QTest::keySequence(on, QKeySequence::Undo);
            ASSERT_TRUE(on->text().string() == words);
        }
        EXPECT_EQ(outcomes[0], outcomes[1]);
    }
}

/// A text of many paragraphs is emptied in a way of its own; the view still keeps nothing of it to undo, and shows and
/// edits its next text as a fresh view does, also once the old text has been let go of.
TEST_F(TextViewTest, EmptiedFromALongTextTheViewKeepsNothingOfItToUndo)
{
    view.setTypingAttributes(styled());
    QString pasted;
    for (int i = 0; i < 3000; ++i)
        pasted += QStringLiteral("line %1\n").arg(i);
    // The long text comes in by a paste and not from the host, so that there is a step to undo
    // that could wrongly outlive it.
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keySequence(&view, QKeySequence::Paste);
    ASSERT_EQ(view.text().string(), pasted);

    view.setText({});
    const AttributedText next("ab", styled());
    view.setText(next);
    view.setSelectedRange({2, 0});
    int changes = 0;
    QObject::connect(&view, &TextView::textChanged, [&] { ++changes; });
    // Nothing of the old text may come back: the step of the paste belongs to a text that the view
    // no longer has.
    QTest::keySequence(&view, QKeySequence::Undo);
    EXPECT_EQ(view.text(), next);
    EXPECT_EQ(changes, 0);

    // The old text is let go of in steps while the event loop runs. The view has to be unaffected
    // by them, which the typing after this shows.
    for (int turn = 0; turn < 100; ++turn)
        QCoreApplication::processEvents();
    QTest::keyClicks(&view, "c");
    EXPECT_EQ(view.text().string(), "abc");
    EXPECT_EQ(changes, 1);
    TextView fresh(&canvas);
    fresh.setFrame(view.frame());
    fresh.setCanvasTransform(view.canvasTransform());
    fresh.setText(view.text());
    view.setSelectedRange({0, 0});
    view.clearFocus();
    fresh.setSelectedRange({0, 0});
    fresh.clearFocus();
    EXPECT_EQ(fresh.grab().toImage(), view.grab().toImage());
    view.setFocus();
    QTest::keySequence(&view, QKeySequence::Undo);
    EXPECT_EQ(view.text(), next);
    // The second undo finds no further step, as the text given by the host is where the undoing
    // ends.
    QTest::keySequence(&view, QKeySequence::Undo);
    EXPECT_EQ(view.text(), next);
}

TEST_F(TextViewTest, ALongPasteIsSetAsTheSameTextLoadedAfresh)
{
    // Long enough in huge letters for its lines to run past what Qt can place at the resolution that the empty text
    // takes, down to one where letter spacing is set in other units; a right-to-left mark keeps it from being laid
    // out in pieces, which would let it keep the resolution.
    TextAttributes attributes = styled({}, 1000);
    attributes.kerning = 300;
    view.setTypingAttributes(attributes);
    // A frame of 20000 at a scale of 0.02 takes 400 pixels on the canvas, so the huge letters can
    // still be grabbed as a picture.
    view.setFrame({0, 0, 20000, 20000});
    view.setCanvasTransform(QTransform::fromScale(0.02, 0.02));
    QString pasted;
    for (int i = 0; pasted.size() < 6000; ++i)
        pasted += QStringLiteral("word%1 ").arg(i);
    pasted += QChar(0x200F);
    QGuiApplication::clipboard()->setText(pasted);
    // Read while the view is still empty, for comparison with the resolution after the paste.
    const double emptyUnits = layoutOf(view).unitsPerPoint();
    QTest::keySequence(&view, QKeySequence::Paste);
    ASSERT_EQ(view.text().string(), pasted);
    // Makes sure that the paste did take a coarser resolution. If it kept the old one, the
    // comparison with the fresh view would not test the change.
    EXPECT_LT(layoutOf(view).unitsPerPoint(), emptyUnits);

    TextView fresh(&canvas);
    fresh.setFrame(view.frame());
    fresh.setCanvasTransform(view.canvasTransform());
    fresh.setText(view.text());
    // The fresh view chose its resolution with the whole text at hand, so its size and picture are
    // what the pasted one must come to.
    EXPECT_EQ(fresh.geometry(), view.geometry());
    view.setSelectedRange({0, 0});
    view.clearFocus();
    fresh.setSelectedRange({0, 0});
    fresh.clearFocus();
    EXPECT_EQ(fresh.grab().toImage(), view.grab().toImage());

    // Undone, it shows as the empty text did, and done again, as it did.
    const QImage pastedPicture = view.grab().toImage();
    // The undo takes the text back to nothing and the redo brings it in again, so the change of
    // resolution has to work a second time.
    view.setFocus();
    QTest::keySequence(&view, QKeySequence::Undo);
    EXPECT_TRUE(view.text().isEmpty());
    QTest::keySequence(&view, QKeySequence::Redo);
    ASSERT_EQ(view.text().string(), pasted);
    view.setSelectedRange({0, 0});
    view.clearFocus();
    EXPECT_EQ(view.grab().toImage(), pastedPicture);
}

TEST_F(TextViewTest, ALongParagraphPastedIntoAnEmptyBoxMeasuresOnSeveralThreadsAsOnOne)
{
    // In letters so large and spaced that the resolution of the empty box cannot place its lines, in a paragraph that
    // a right-to-left mark keeps from being laid out in pieces: the view then lays fonts refitted to another over the
    // document's, and spacing keeps its glyphs from being bounded unmeasured.
    TextAttributes attributes = styled({}, 1000);
    attributes.kerning = 300;
    QString pasted;
    for (int i = 0; pasted.size() < 40000; ++i)
        pasted += QStringLiteral("word%1 ").arg(i);
    pasted += QChar(0x200F);
    QGuiApplication::clipboard()->setText(pasted);
    // Sets the number of helper threads, pastes into a new box and measures it. Each call makes
    // its own box, so that nothing measured with one number of threads is found again with the
    // other. It checks the text by EXPECT, as an ASSERT cannot leave a function that returns a
    // value.
    const auto measured = [&](int helpers) {
        setDrawingThreads(helpers);
        TextView box(&canvas);
        box.setTypingAttributes(attributes);
        box.setFrame({0, 0, 20000, 20000});
        box.setCanvasTransform(QTransform::fromScale(0.02, 0.02));
        // The box is not shown by the fixture, so it asks for the focus itself before the paste is
        // sent to it.
        box.setFocus();
        QTest::keySequence(&box, QKeySequence::Paste);
        EXPECT_EQ(box.text().string(), pasted);
        // Asked for before the number of threads is set back, since it is the measuring that is to
        // be shared among them.
        std::optional<TextMeasures> measures = box.measures();
        setDrawingThreads(-1);
        return measures;
    };
    // Without helpers, the calling thread does all of the measuring, which gives the reference for
    // the run with three.
    const std::optional<TextMeasures> alone = measured(0);
    ASSERT_TRUE(alone);
    const std::optional<TextMeasures> shared = measured(3);
    ASSERT_TRUE(shared);
    // How the work was split may not show in the result: the bounds joined from several threads
    // must be those found by one.
    EXPECT_EQ(shared->usedRect, alone->usedRect);
    EXPECT_EQ(shared->glyphBoundingRect, alone->glyphBoundingRect);
}

} // namespace
} // namespace qz
