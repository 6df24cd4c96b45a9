#include <platform/Rect.h>
#include <platform/drawing/DrawingContext.h>
#include <platform/drawing/DrawingThreads.h>
#include <platform/text/TextDocumentLayout.h>
#include <platform/text/TextLayout.h>
#include <testing/Testing.h>

#include <QPaintEngine>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>

#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>

namespace qz {
namespace {

TextAttributes styled(Qt::Alignment alignment, double size = 20, bool italic = false)
{
    QFont font = systemFontOfSize(size);
    font.setItalic(italic);
    return {.font = font, .foregroundColor = Qt::red, .paragraphStyle = ParagraphStyle{.alignment = alignment}};
}

/// Paragraphs that wrap, with letters that reach past their advances at the ends of lines.
AttributedText paragraphs(const TextAttributes &attributes, int count)
{
    AttributedText text;
    for (int i = 0; i < count; ++i) {
        text.append(QStringLiteral("jagged fjords %1 of words that wrap over lines, Ågård ends in f").arg(i),
                    attributes);
        text.append(QStringLiteral("\n"), attributes);
    }
    return text;
}

struct Laid
{
    explicit Laid(const AttributedText &text, double width = 300)
        : layout(new TextDocumentLayout(&document, {.size = {width, TextContainer::unlimited}}))
    {
        layout->setSpansOnDemand(true);
        layout->setKeepsGlyphs(true);
        layout->setText(text, {}, false);
    }

    QTextDocument document;
    TextDocumentLayout *layout;
};

/// What the spans of every line cover, each measured.
QRectF measuredOneByOne(const AttributedText &text, std::size_t lineCount, TextDocumentLayout::Reach reach)
{
    Laid laid(text);
    laid.layout->makeSpans(0, lineCount);
    QRectF covered = laid.layout->linesRect(lineCount).value_or(QRectF());
    auto line = laid.layout->lines().begin();
    for (std::size_t index = 0; index < lineCount; ++index, ++line) {
        for (const GlyphSpan &span : (*line).spans) {
            if (!span.inkBounds().isNull())
                covered = united(covered,
                                 reach == TextDocumentLayout::Reach::glyphs ? span.inkBounds() : span.paintedBounds());
        }
    }
    return covered;
}

TEST(TextDocumentLayout, EnclosesWhatEveryLineCoversWithoutMeasuringEachOne)
{
    using enum TextDocumentLayout::Reach;
    TextAttributes underlined = styled(Qt::AlignLeft);
    underlined.underlineStyle = UnderlineStyle::single;
    AttributedText mixed = paragraphs(styled(Qt::AlignHCenter), 6);
    // A line in the middle whose first letter reaches further left than any.
    mixed.append(QStringLiteral("juts out\n"), styled(Qt::AlignLeft, 60, true));
    mixed.append(QStringLiteral("and an underlined one\n"), underlined);
    mixed.append(paragraphs(styled(Qt::AlignHCenter, 14, true), 6).string(), styled(Qt::AlignHCenter, 14, true));
    const struct
    {
        const char *text;
        AttributedText attributed;
    } cases[] = {
        {"centred", paragraphs(styled(Qt::AlignHCenter), 30)},
        {"left-aligned", paragraphs(styled(Qt::AlignLeft), 30)},
        {"right-aligned and italic", paragraphs(styled(Qt::AlignRight, 24, true), 30)},
        {"in several styles", mixed},
    };
    const QRectF mixedLines = Laid(mixed).layout->linesRect(std::numeric_limits<std::size_t>::max()).value();
    const QRectF mixedGlyphs =
        measuredOneByOne(mixed, Laid(mixed).layout->lines().size(), TextDocumentLayout::Reach::glyphs);
    ASSERT_LT(mixedGlyphs.left(), mixedLines.left() - 1);
    for (const auto &[name, text] : cases) {
        SCOPED_TRACE(name);
        Laid laid(text);
        const std::size_t lineCount = laid.layout->lines().size();
        ASSERT_GT(lineCount, 20);
        // Asked about the whole text, then about fewer lines, whose rect leaves out more of what lines cover.
        for (const std::size_t count : {lineCount, lineCount / 2, std::size_t(3), lineCount}) {
            for (const TextDocumentLayout::Reach reach : {glyphs, painted}) {
                const QRectF rect = laid.layout->linesRect(count).value_or(QRectF());
                EXPECT_TRUE(
                    exactlyEqual(laid.layout->enclose(rect, count, reach), measuredOneByOne(text, count, reach)))
                    << count << " lines";
            }
        }
    }
}

/// A long text of every kind of paragraph: sizes and styles, another family, strokes, shadows and underlines, tabs,
/// letter spacing, capitals, lists, justified and right-to-left lines, marks, and characters that the font lacks.
AttributedText everyKindOfText(int paragraphs)
{
    QFont serif(QStringLiteral("Nimbus Roman"));
    serif.setPointSizeF(17);
    TextAttributes other{.font = serif, .paragraphStyle = ParagraphStyle{.alignment = Qt::AlignJustify}};
    TextAttributes stroked = styled(Qt::AlignLeft, 14);
    stroked.strokeWidth = -10;
    stroked.shadow = TextShadow{{3, 4}, 2, Qt::blue};
    TextAttributes underlined = styled(Qt::AlignRight, 11, true);
    underlined.underlineStyle = UnderlineStyle::single;
    underlined.kerning = 1.5;
    TextAttributes tabbed = styled(Qt::AlignLeft, 12);
    tabbed.paragraphStyle->tabStops = {40, 95.5};
    tabbed.paragraphStyle->lineHeightMultiple = 1.3;
    TextAttributes listed = styled(Qt::AlignLeft, 12);
    listed.paragraphStyle->textList = TextList(QStringLiteral("{decimal}."));
    const TextAttributes centred = styled(Qt::AlignHCenter, 10);
    const QString words = QStringLiteral("of some words that wrap over lines, jagged fjords");
    AttributedText text;
    for (int i = 0; i < paragraphs; ++i) {
        const int kind = i % 9;
        const TextAttributes &attributes = kind == 1                ? other
                                           : kind == 2              ? stroked
                                           : kind == 3              ? underlined
                                           : kind == 4 || kind == 5 ? listed
                                           : kind == 6              ? tabbed
                                                                    : centred;
        QString paragraph = QStringLiteral("Paragraph %1 %2").arg(i).arg(words);
        if (kind == 6)
            paragraph.replace(u' ', u'\t');
        if (kind == 7)
            paragraph +=
                QStringLiteral(" \u05E9\u05DC\u05D5\u05DD \u0645\u0631\u062D\u0628\u0627 e\u0301\u0323 \u6F22\u5B57");
        if (kind == 1)
            paragraph += QStringLiteral(" \u0645\u0631\u062D\u0628\u0627 \u2603");
        text.append(paragraph, attributes);
        if (kind == 8)
            text.append(QStringLiteral(" in larger letters"), styled(Qt::AlignHCenter, 20));
        text.append(QStringLiteral("\n"), attributes);
    }
    return text;
}

/// All that a layout and Qt's layouts of the paragraphs beneath it hold, line by line.
struct LineByLine
{
    explicit LineByLine(TextDocumentLayout &layout)
    {
        // Measured before any line has its spans, from the glyphs that Qt makes for them; in the middle of a paragraph
        // too.
        for (const std::size_t count : {layout.lines().size(), layout.lines().size() / 2 + 1}) {
            for (const TextDocumentLayout::Reach reach :
                 {TextDocumentLayout::Reach::glyphs, TextDocumentLayout::Reach::painted})
                enclosed.append(layout.enclose(layout.linesRect(count).value_or(QRectF()), count, reach));
        }
        layout.makeSpans(0, layout.lines().size());
        for (const TextLines::Line line : layout.lines()) {
            Line &kept = lines.emplace_back(Line{line.start, line.rect, {}});
            for (const GlyphSpan &span : line.spans)
                kept.spans.push_back({span.inkBounds(), span.paintedBounds()});
        }
        for (QTextBlock block = layout.document()->begin(); block.isValid(); block = block.next()) {
            const QTextLayout &paragraph = *block.layout();
            QList<QRectF> &rects = qtLines.emplace_back();
            for (int i = 0; i < paragraph.lineCount(); ++i) {
                const QTextLine line = paragraph.lineAt(i);
                rects.append(line.naturalTextRect().translated(paragraph.position()));
                rects.append({double(line.textStart()), double(line.textLength()), line.cursorToX(line.textLength()),
                              line.ascent()});
            }
        }
        size = layout.documentSize();
    }

    struct Line
    {
        int start;
        QRectF rect;
        std::vector<std::pair<QRectF, QRectF>> spans;
        bool operator==(const Line &) const = default;
    };
    bool operator==(const LineByLine &) const = default;

    std::vector<Line> lines;
    std::vector<QList<QRectF>> qtLines;
    QList<QRectF> enclosed;
    QSizeF size;
};

struct HelperCount
{
    explicit HelperCount(int helpers) { setDrawingThreads(helpers); }
    ~HelperCount() { setDrawingThreads(-1); }
};

TEST(TextDocumentLayout, GivesBackAnyRangeOfItsTextWithItsAttributes)
{
    // Runs of two formats, paragraphs, a character beyond the basic plane and a line separator in one run.
    AttributedText text = paragraphs(styled(Qt::AlignLeft), 3);
    text.append(QStringLiteral("plain \U0001F600 and\u2028on"), styled(Qt::AlignLeft, 20, true));
    text.append(QStringLiteral(" upright"), styled(Qt::AlignLeft));
    const Laid laid(text);
    ASSERT_EQ(laid.layout->text(), text);
    for (int location = 0; location <= text.length(); location += 7) {
        for (const int length : {0, 1, 2, 5, 40, 100, text.length()}) {
            const TextRange range = TextRange{location, length}.intersected(text.fullRange());
            EXPECT_EQ(laid.layout->text(range), text.slice(range)) << location << " " << length;
        }
    }
}

TEST(TextDocumentLayout, LaysALongTextOutOnSeveralThreadsAsOnOne)
{
    const AttributedText text = everyKindOfText(400);
    ASSERT_GT(text.length(), 20000);
    AttributedText edited = text;
    edited.replace({text.length() / 3, 0}, everyKindOfText(300).string());
    edited.replace({20, 0}, QStringLiteral("typed"));

    const auto laidOut = [&](int helpers, bool keepsGlyphs) {
        const HelperCount count(helpers);
        std::vector<LineByLine> result;
        auto laid = std::make_unique<Laid>(AttributedText());
        laid->layout->setKeepsGlyphs(keepsGlyphs);
        laid->layout->setText(text, {}, false);
        result.emplace_back(*laid->layout);
        // Text that an input method is composing, set as a text control sets it, and laid out with the rest.
        QTextLayout &composing = *laid->document.findBlockByNumber(7).layout();
        composing.setPreeditArea(4, QStringLiteral("\u304B\u3093 composed"));
        laid->layout->setWidth(240);
        result.emplace_back(*laid->layout);
        composing.setPreeditArea(-1, {});
        // A large paste into it, and a keystroke, each laying out only what they touched.
        EXPECT_TRUE(laid->layout->revise(text, edited, false));
        result.emplace_back(*laid->layout);
        // Capitals on the whole text, which make no two-character breaks.
        laid->layout->setText(edited, {}, true);
        result.emplace_back(*laid->layout);
        return result;
    };
    for (const bool keepsGlyphs : {false, true}) {
        SCOPED_TRACE(keepsGlyphs ? "keeping glyphs" : "without glyphs");
        const std::vector<LineByLine> alone = laidOut(0, keepsGlyphs);
        const std::vector<LineByLine> shared = laidOut(3, keepsGlyphs);
        ASSERT_EQ(alone.size(), shared.size());
        for (std::size_t i = 0; i < alone.size(); ++i) {
            ASSERT_GT(alone[i].lines.size(), 400);
            EXPECT_EQ(shared[i].size, alone[i].size) << i;
            EXPECT_EQ(shared[i].enclosed, alone[i].enclosed) << i;
            EXPECT_EQ(shared[i].qtLines, alone[i].qtLines) << i;
            ASSERT_EQ(shared[i].lines.size(), alone[i].lines.size()) << i;
            for (std::size_t line = 0; line < alone[i].lines.size(); ++line)
                ASSERT_EQ(shared[i].lines[line], alone[i].lines[line]) << "step " << i << ", line " << line;
        }
    }
}

/// One paragraph of many lines in runs of other sizes and styles: words that wrap, hyphens that a line may end after,
/// tabs where it is not justified, words longer than a line, and two spaces between some words.
AttributedText longParagraph(int length, Qt::Alignment alignment = Qt::AlignLeft)
{
    TextAttributes plain = styled(alignment, 14);
    plain.paragraphStyle->firstLineHeadIndent = 30;
    plain.paragraphStyle->headIndent = 6;
    TextAttributes larger = plain;
    larger.font = systemFontOfSize(19);
    larger.font->setItalic(true);
    TextAttributes underlined = plain;
    underlined.underlineStyle = UnderlineStyle::single;
    const QString words[] = {"lorem",      "ipsum", "dolor-sit", "amet,",   "consectetur",
                             "adipiscing", "elit",  "sed\tdo",   "eiusmod", "tempor"};
    AttributedText text;
    for (int i = 0; text.length() < length; ++i) {
        QString word = i % 211 == 100 ? QString(150, u'w') : words[(i * 7 + i / 5) % std::size(words)];
        // Qt justifies a line with tabs otherwise in a part of a paragraph than in all of it.
        if (alignment == Qt::AlignJustify)
            word.replace(u'\t', u' ');
        text.append(word + (i % 29 == 3 ? QStringLiteral("  ") : QStringLiteral(" ")), i % 37 == 5   ? larger
                                                                                       : i % 53 == 7 ? underlined
                                                                                                     : plain);
    }
    return text;
}

/// What a layout makes of a text, and where a click and the caret's moves take it.
struct Outcome
{
    Outcome(TextDocumentLayout &layout, bool isPieced)
    {
        // Laid out in pieces, the paragraph has no lines in Qt's own layout of it.
        EXPECT_EQ(layout.document()->lastBlock().layout()->lineCount() == 0, isPieced);
        const std::size_t count = layout.lines().size();
        enclosed = layout.enclose(layout.linesRect(count).value_or(QRectF()), count, TextDocumentLayout::Reach::glyphs);
        layout.makeSpans(0, count);
        for (const TextLines::Line line : layout.lines()) {
            LineByLine::Line &kept = lines.emplace_back(LineByLine::Line{line.start, line.rect, {}});
            for (const GlyphSpan &span : line.spans)
                kept.spans.push_back({span.inkBounds(), span.paintedBounds()});
        }
        size = layout.documentSize();
        const double units = layout.unitsPerPoint();
        for (double y = -5; y < size.height() / units + 10; y += 23.7) {
            for (const double x : {-4.0, 3.0, 77.7, 150.0, 298.0, 320.0})
                hits.push_back(layout.hitTest(QPointF(x, y) * units, Qt::FuzzyHit));
        }
        using enum QTextCursor::MoveOperation;
        const int length = layout.document()->characterCount() - 1;
        for (int position = 0; position <= length; position += position % 5 == 0 ? 397 : 1) {
            for (const QTextCursor::MoveOperation operation :
                 {Left, Right, WordLeft, WordRight, StartOfLine, EndOfLine, Up, Down}) {
                std::optional<double> x;
                std::optional<int> moved = isPieced ? layout.movedPosition(position, operation, x) : std::nullopt;
                if (!moved) {
                    QTextCursor cursor(layout.document());
                    cursor.setPosition(position);
                    cursor.movePosition(operation);
                    moved = cursor.position();
                }
                moves.push_back(*moved);
            }
        }
    }

    std::vector<LineByLine::Line> lines;
    QRectF enclosed;
    QSizeF size;
    std::vector<int> hits;
    std::vector<int> moves;
};

void expectSame(const Outcome &pieced, const Outcome &whole)
{
    EXPECT_EQ(pieced.size, whole.size);
    EXPECT_EQ(pieced.enclosed, whole.enclosed);
    ASSERT_EQ(pieced.lines.size(), whole.lines.size());
    for (std::size_t line = 0; line < whole.lines.size(); ++line) {
        const auto describe = [](const LineByLine::Line &of) {
            QString described = QStringLiteral("%1 (%2 %3 %4 %5)")
                                    .arg(of.start)
                                    .arg(of.rect.x())
                                    .arg(of.rect.y())
                                    .arg(of.rect.width())
                                    .arg(of.rect.height());
            for (const auto &[ink, painted] : of.spans)
                described += QStringLiteral(" [%1 %2 %3 %4]")
                                 .arg(ink.x(), 0, 'g', 17)
                                 .arg(ink.y())
                                 .arg(ink.width(), 0, 'g', 17)
                                 .arg(ink.height());
            return described.toStdString();
        };
        ASSERT_EQ(pieced.lines[line], whole.lines[line]) << "line " << line << "\n"
                                                         << describe(pieced.lines[line]) << "\n"
                                                         << describe(whole.lines[line]);
    }
    ASSERT_EQ(pieced.hits.size(), whole.hits.size());
    for (std::size_t hit = 0; hit < whole.hits.size(); ++hit)
        ASSERT_EQ(pieced.hits[hit], whole.hits[hit]) << "hit " << hit;
    ASSERT_EQ(pieced.moves.size(), whole.moves.size());
    for (std::size_t move = 0; move < whole.moves.size(); ++move)
        ASSERT_EQ(pieced.moves[move], whole.moves[move]) << "move " << move;
}

Outcome laidOutWhole(const AttributedText &text)
{
    Laid whole(AttributedText{});
    whole.layout->setLaysOutInPieces(false);
    whole.layout->setText(text, {}, false);
    return Outcome(*whole.layout, false);
}

/// How many lines of @p layout have no spans: once every line has been given its spans, those that edits have laid out
/// again since, and those that show nothing.
std::size_t linesWithoutSpans(const TextDocumentLayout &layout)
{
    return std::size_t(std::count_if(layout.lines().begin(), layout.lines().end(),
                                     [](const auto &line) { return line.spans.empty(); }));
}

/// Where @p mostLaidOut is given, how many of the paragraph's lines an edit may lay out again, once every line has had
/// its spans: laid out whole, a long paragraph lays out all of them again.
void expectLaidOutAround(const TextDocumentLayout &layout, std::optional<std::size_t> mostLaidOut)
{
    if (mostLaidOut) {
        EXPECT_LE(linesWithoutSpans(layout), *mostLaidOut) << "of " << layout.lines().size() << " lines";
    }
}

/// Replaces `range` of `edited` by `inserted`, revises the pieced layout for it, and compares it with the whole layout
/// of what the edit leaves.
void editAndCompare(Laid &pieced, AttributedText &edited, const char *name, TextRange range, const QString &inserted,
                    std::optional<std::size_t> mostLaidOut = std::nullopt)
{
    SCOPED_TRACE(name);
    const AttributedText previous = edited;
    edited.replace(range, inserted);
    ASSERT_TRUE(pieced.layout->revise(previous, edited, false));
    expectLaidOutAround(*pieced.layout, mostLaidOut);
    expectSame(Outcome(*pieced.layout, true), laidOutWhole(edited));
}

/// The first row at which two pictures differ; -1 for none.
int firstDifferentRow(const QImage &image, const QImage &other)
{
    if (image.size() != other.size())
        return 0;
    for (int y = 0; y < image.height(); ++y) {
        if (std::memcmp(image.constScanLine(y), other.constScanLine(y), std::size_t(image.bytesPerLine())) != 0)
            return y;
    }
    return -1;
}

/// The part of @p layout from @p top down, on an image of @p size, drawn with @p selected highlighted and the caret at
/// @p caret.
QImage drawingFrom(TextDocumentLayout &layout, QSize size, double top, TextRange selected, int caret)
{
    const double units = layout.unitsPerPoint();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QAbstractTextDocumentLayout::PaintContext context;
    context.cursorPosition = caret;
    QTextCursor cursor(layout.document());
    cursor.setPosition(selected.location);
    cursor.setPosition(selected.end(), QTextCursor::KeepAnchor);
    context.selections.append({cursor, {}});
    context.selections.back().format.setBackground(Qt::blue);
    QPainter painter(&image);
    painter.scale(1 / units, 1 / units);
    painter.translate(0, -top * units);
    layout.draw(&painter, context);
    return image;
}

/// All of @p layout drawn with @p selected highlighted and the caret at @p caret.
QImage drawing(TextDocumentLayout &layout, TextRange selected, int caret)
{
    return drawingFrom(layout, (layout.documentSize() / layout.unitsPerPoint()).toSize() + QSize(20, 10), 0, selected,
                       caret);
}

TEST(TextDocumentLayout, LaysALongParagraphOutInPiecesWithTheLinesOfItsWholeLayout)
{
    for (const Qt::Alignment alignment : {Qt::AlignLeft, Qt::AlignJustify}) {
        const AttributedText text = longParagraph(40000, alignment);
        SCOPED_TRACE(alignment == Qt::AlignLeft ? "left-aligned" : "justified");
        Laid pieced(text);
        ASSERT_GT(pieced.layout->lines().size(), 300);
        expectSame(Outcome(*pieced.layout, true), laidOutWhole(text));

        // Edits at either end and in the middle, each laying out only the lines around it, compared with the whole
        // layout of the text that it leaves.
        const auto lineStart = [&](std::size_t line) { return pieced.layout->lines()[line].start; };
        AttributedText edited = text;
        const auto edit = [&](const char *name, TextRange range, const QString &inserted) {
            editAndCompare(pieced, edited, name, range, inserted);
        };
        edit("a letter typed in the middle", {text.length() / 2, 0}, QStringLiteral("x"));
        edit("the space before a line joined to it", {lineStart(40) - 1, 1}, {});
        edit("the first word of a line lengthened", {lineStart(60), 0}, QStringLiteral("lengthened"));
        edit("the first word of a line split", {lineStart(80) + 2, 0}, QStringLiteral(" "));
        edit("lines deleted", {lineStart(100) + 3, lineStart(106) - lineStart(100)}, {});
        edit("a word typed at the start", {0, 0}, QStringLiteral("Start "));
        edit("the first words deleted", {0, 12}, {});
        edit("a word typed at the end", {edited.length(), 0}, QStringLiteral(" end"));
        edit("the last words deleted", {edited.length() - 20, 20}, {});
        edit("a long paste in the middle", {edited.length() / 3, 0}, longParagraph(9000, alignment).string());
        // Pieces are at most a few thousand characters long, so these reach over the ends of one, and over all of one.
        edit("a selection across pieces deleted", {lineStart(150) + 7, 6000}, {});
        edit("a selection across pieces typed over", {lineStart(120) + 2, 5000}, QStringLiteral("typed"));
        edit("a selection over whole pieces deleted", {lineStart(200), 9000}, {});
        // Everything below moves up, the pieces on either side of those that the edits before laid out included.
        edit("lines deleted above the other edits", {lineStart(10) + 3, lineStart(14) - lineStart(10)}, {});
    }
}

/// Edits far apart in a paragraph of thousands of lines, after each of which its lines read as those of a fresh layout
/// of the text that it leaves: the lines below an edit move and shift by the hundred, with the spans that they keep.
TEST(TextDocumentLayout, GivesTheLinesBelowEditsOfALongParagraphAsAFreshLayoutDoes)
{
    const AttributedText text = longParagraph(150000);
    Laid pieced(text);
    const auto &lines = pieced.layout->lines();
    ASSERT_GT(lines.size(), 2000);
    AttributedText edited = text;
    const auto expectAsFresh = [&] {
        Laid fresh(edited);
        const auto &expected = fresh.layout->lines();
        ASSERT_EQ(lines.size(), expected.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            ASSERT_EQ(lines[i].start, expected[i].start) << "line " << i;
            ASSERT_EQ(lines[i].rect, expected[i].rect) << "line " << i;
            if (lines[i].spans.empty())
                continue;
            fresh.layout->makeSpans(i, i + 1);
            ASSERT_EQ(lines[i].spans.size(), expected[i].spans.size()) << "line " << i;
            for (std::size_t span = 0; span < lines[i].spans.size(); ++span)
                ASSERT_EQ(lines[i].spans[span].inkBounds(), expected[i].spans[span].inkBounds()) << "line " << i;
        }
        const double height = expected.back().rect.bottom();
        for (double y = -10; y < height + 10; y += height / 97) {
            EXPECT_EQ(pieced.layout->lineCountWithin(y), fresh.layout->lineCountWithin(y));
            EXPECT_EQ(pieced.layout->linesReaching(y, y + 40), fresh.layout->linesReaching(y, y + 40));
        }
    };
    const auto edit = [&](const char *name, TextRange range, const QString &inserted) {
        SCOPED_TRACE(name);
        // Every line has its spans, which those that the edit does not lay out again keep where they move.
        pieced.layout->makeSpans(0, lines.size());
        const AttributedText previous = edited;
        edited.replace(range, inserted);
        ASSERT_TRUE(pieced.layout->revise(previous, edited, false));
        expectAsFresh();
    };
    edit("a letter typed near the end", {lines[lines.size() - 20].start + 3, 0}, QStringLiteral("x"));
    edit("lines pasted in the middle", {lines[lines.size() / 2].start + 5, 0}, QStringLiteral("pasted\nlines\nhere "));
    edit("a letter typed near the start", {lines[30].start + 2, 0}, QStringLiteral("y"));
    edit("hundreds of lines deleted", {lines[300].start + 4, lines[900].start - lines[300].start}, {});
    edit("a paragraph break deleted", {int(edited.string().indexOf(u'\n')), 1}, {});
    edit("a long paste near the start", {lines[100].start, 0}, longParagraph(20000).string());
    edit("a word typed between the edits", {lines[lines.size() / 3].start + 1, 0}, QStringLiteral("word "));
    edit("the last paragraph break deleted", {int(edited.string().lastIndexOf(u'\n')), 1}, {});
}

/// Edits near the top of thousands of paragraphs that change how many lines or paragraphs there are, after each of
/// which the paragraphs far below, a long one among them, stand, take clicks, show the caret and draw as in a fresh
/// layout of the text that the edit leaves.
TEST(TextDocumentLayout, MovesTheParagraphsBelowAnEditAsAFreshLayoutPlacesThem)
{
    AttributedText text = paragraphs(styled(Qt::AlignLeft), 1500);
    const int longStart = text.length();
    text.append(longParagraph(20000).string() + QStringLiteral("\n"), styled(Qt::AlignLeft, 14));
    text.append(paragraphs(styled(Qt::AlignRight), 30).string(), styled(Qt::AlignRight));
    Laid pieced(text);
    ASSERT_TRUE(pieced.layout->isInPieces(longStart + 10));
    AttributedText edited = text;
    const auto expectAsFresh = [&] {
        Laid fresh(edited);
        TextDocumentLayout &ours = *pieced.layout;
        TextDocumentLayout &theirs = *fresh.layout;
        ASSERT_EQ(ours.documentSize(), theirs.documentSize());
        const int blocks = theirs.document()->blockCount();
        ASSERT_EQ(ours.document()->blockCount(), blocks);
        for (const int number : {blocks / 3, 1200, 1400, blocks - 40, blocks - 31, blocks - 30, blocks - 2}) {
            SCOPED_TRACE(number);
            const QTextBlock block = ours.document()->findBlockByNumber(number);
            const QRectF rect = ours.blockBoundingRect(block);
            ASSERT_EQ(rect, theirs.blockBoundingRect(theirs.document()->findBlockByNumber(number)));
            const double units = ours.unitsPerPoint();
            for (double y = rect.top() - 3 * units; y < rect.bottom() + 3 * units; y += rect.height() / 7 + units) {
                for (const double x : {-4.0, 3.0, 150.0, 298.0, 320.0}) {
                    ASSERT_EQ(ours.hitTest({x * units, y}, Qt::FuzzyHit), theirs.hitTest({x * units, y}, Qt::FuzzyHit))
                        << x << " " << y;
                }
            }
            // Where the control puts the caret: the line at the position, below the top of the paragraph.
            for (int offset = 0; offset < block.length(); offset += 97) {
                const std::optional<QRectF> caret = ours.caretRect(block.position() + offset);
                const std::optional<QRectF> theirCaret = theirs.caretRect(block.position() + offset);
                ASSERT_EQ(caret.has_value(), theirCaret.has_value());
                if (caret) {
                    ASSERT_EQ(*caret, *theirCaret);
                }
            }
            const TextRange selected{block.position() + 5, std::min(140, block.length() - 5)};
            const QImage drawn =
                drawingFrom(ours, QSize(320, 240), rect.top() / units - 20, selected, selected.location);
            QImage blank(drawn.size(), drawn.format());
            blank.fill(Qt::white);
            ASSERT_NE(firstDifferentRow(drawn, blank), -1);
            ASSERT_EQ(firstDifferentRow(drawn, drawingFrom(theirs, QSize(320, 240), rect.top() / units - 20, selected,
                                                           selected.location)),
                      -1);
        }
    };
    const auto edit = [&](const char *name, TextRange range, const QString &inserted) {
        SCOPED_TRACE(name);
        const AttributedText previous = edited;
        edited.replace(range, inserted);
        ASSERT_TRUE(pieced.layout->revise(previous, edited, false));
        expectAsFresh();
    };
    const auto paragraphAt = [&](int number) {
        return pieced.layout->document()->findBlockByNumber(number).position();
    };
    edit("words that add a line", {paragraphAt(3) + 6, 0}, QStringLiteral("several more words that wrap over "));
    edit("the words deleted again", {paragraphAt(3) + 6, 34}, {});
    edit("a paragraph broken", {paragraphAt(5) + 10, 0}, QStringLiteral("\n"));
    edit("two paragraphs joined", {paragraphAt(8) - 1, 1}, {});
    edit("lines pasted", {paragraphAt(10) + 4, 0}, QStringLiteral("pasted\nlines of words\nhere "));
    edit("a selection over paragraphs deleted", {paragraphAt(2) + 3, paragraphAt(7) - paragraphAt(2)}, {});
}

/// What one kind of reader finds of the paragraph numbered @p number in @p layout, written out to be compared; @p
/// guide, a fresh layout of the same text, tells where the paragraph lies, so that the reader is the first to ask.
using ParagraphReader = std::function<QString(TextDocumentLayout &layout, const TextDocumentLayout &guide, int number)>;

QString described(const QRectF &rect)
{
    return QStringLiteral("(%1 %2 %3 %4)")
        .arg(rect.x(), 0, 'g', 17)
        .arg(rect.y(), 0, 'g', 17)
        .arg(rect.width(), 0, 'g', 17)
        .arg(rect.height(), 0, 'g', 17);
}

QString readBounds(TextDocumentLayout &layout, const TextDocumentLayout &, int number)
{
    return described(layout.blockBoundingRect(layout.document()->findBlockByNumber(number)));
}

QString readHits(TextDocumentLayout &layout, const TextDocumentLayout &guide, int number)
{
    const QRectF rect = guide.blockBoundingRect(guide.document()->findBlockByNumber(number));
    const double units = guide.unitsPerPoint();
    QString found;
    for (double y = rect.top() - 3 * units; y < rect.bottom() + 3 * units; y += rect.height() / 9 + units) {
        for (const double x : {3.0, 150.0, 298.0})
            found += QStringLiteral(" %1").arg(layout.hitTest({x * units, y}, Qt::FuzzyHit));
    }
    return found;
}

/// Only a paragraph laid out in pieces has a caret of the layout's own; Qt places the others through the bounds.
QString readCarets(TextDocumentLayout &layout, const TextDocumentLayout &, int number)
{
    const QTextBlock block = layout.document()->findBlockByNumber(number);
    QString found;
    for (int offset = 0; offset < block.length(); offset += 211) {
        const std::optional<QRectF> caret = layout.caretRect(block.position() + offset);
        found += caret ? described(*caret) : QStringLiteral(" none");
    }
    return found;
}

/// Its lines with their spans, a selection over them and the caret.
QString readDrawing(TextDocumentLayout &layout, const TextDocumentLayout &guide, int number)
{
    const QTextBlock block = guide.document()->findBlockByNumber(number);
    const double top = guide.blockBoundingRect(block).top() / guide.unitsPerPoint() - 20;
    const TextRange selected{block.position() + 5, std::min(140, block.length() - 6)};
    const QImage image = drawingFrom(layout, QSize(320, 240), top, selected, selected.location + 3);
    return QString::number(qHashBits(image.constBits(), std::size_t(image.sizeInBytes())));
}

/// What the glyphs of the lines up to the paragraph's last cover, which reads the paragraphs' layouts where it
/// knows nothing of them yet, and keeps what it knows of the others, moved.
QString readEnclosure(TextDocumentLayout &layout, const TextDocumentLayout &guide, int number)
{
    const QTextBlock block = guide.document()->findBlockByNumber(number);
    std::size_t count = 0;
    while (count < guide.lines().size() && guide.lines().start(count) < block.position() + block.length())
        ++count;
    const QRectF within = guide.linesRect(count).value_or(QRectF()).adjusted(0, 40, 0, -40);
    return described(layout.enclose(within, count, TextDocumentLayout::Reach::glyphs));
}

TEST(TextDocumentLayout, LeavesTheParagraphsBelowAnEditThatChangesLineCountsWhereAFreshLayoutPutsThemForEachReader)
{
    AttributedText text = paragraphs(styled(Qt::AlignLeft), 40);
    const int longStart = text.length();
    text.append(longParagraph(40000).string() + QStringLiteral("\n"), styled(Qt::AlignLeft, 14));
    text.append(paragraphs(styled(Qt::AlignRight), 30).string(), styled(Qt::AlignRight));
    const int longMiddle = longStart + 20000;
    const auto paragraphStart = [&](int number) {
        int start = 0;
        for (int i = 0; i < number; ++i)
            start = int(text.string().indexOf(u'\n', start)) + 1;
        return start;
    };
    const QString words = QStringLiteral("several more words that wrap over ");

    const struct
    {
        const char *name;
        ParagraphReader read;
        bool readsBefore; ///< Whether it reads once before the edits too.
    } readers[] = {{"block bounds", readBounds, false},
                   {"hit test", readHits, false},
                   {"caret", readCarets, false},
                   {"drawing", readDrawing, false},
                   {"enclosure", readEnclosure, false},
                   {"enclosure known before", readEnclosure, true},
                   {"drawing after another", readDrawing, true}};
    // Each adds or takes away lines of its paragraph, or paragraphs.
    const struct
    {
        const char *name;
        TextRange range;
        QString inserted;
    } edits[] = {
        {"words typed into a short paragraph", {paragraphStart(3) + 6, 0}, words},
        {"a short paragraph broken", {paragraphStart(4) + 3, 0}, QStringLiteral("\n")},
        {"two short paragraphs joined", {paragraphStart(6) - 1, 1}, {}},
        {"lines pasted into a short paragraph", {paragraphStart(7) + 4, 0}, QStringLiteral("pasted\nlines\nhere ")},
        {"words typed into the long paragraph", {longMiddle, 0}, words.repeated(4)},
        {"the long paragraph broken", {longMiddle + 20, 0}, QStringLiteral("\n")},
        {"lines pasted into the long paragraph", {longMiddle, 0}, QStringLiteral("pasted\nlines of words\nhere ")},
        {"the long paragraph joined to the one above", {longStart - 1, 1}, {}},
    };
    for (const auto &edit : edits) {
        for (const auto &reader : readers) {
            SCOPED_TRACE(testing::Message() << edit.name << ", " << reader.name);
            Laid ours(text);
            TextDocumentLayout &layout = *ours.layout;
            ASSERT_TRUE(layout.isInPieces(longMiddle));
            if (reader.readsBefore)
                reader.read(layout, layout, int(layout.document()->blockCount()) - 2);
            AttributedText edited = text;
            // The edit comes after a line more at the top, which moves the paragraphs below unread, and before another.
            const TextRange top{20, 0};
            const TextRange moved{edit.range.location + int(words.size()), edit.range.length};
            for (const auto &[range, inserted, isRead] :
                 {std::tuple(top, words, false), std::tuple(moved, edit.inserted, true),
                  std::tuple(top, words, true)}) {
                const AttributedText previous = edited;
                edited.replace(range, inserted);
                const std::size_t lineCount = layout.lines().size();
                ASSERT_TRUE(layout.revise(previous, edited, false));
                ASSERT_NE(layout.lines().size(), lineCount);
                Laid fresh(edited);
                const int blocks = fresh.layout->document()->blockCount();
                ASSERT_EQ(layout.document()->blockCount(), blocks);
                ASSERT_EQ(layout.documentSize(), fresh.layout->documentSize());
                if (!isRead)
                    continue;
                // The last short paragraphs above the long one, the long one or its halves, and those below it.
                for (const int number : {12, 30, blocks - 33, blocks - 32, blocks - 31, blocks - 20, blocks - 2}) {
                    SCOPED_TRACE(number);
                    ASSERT_EQ(reader.read(layout, *fresh.layout, number),
                              reader.read(*fresh.layout, *fresh.layout, number));
                }
            }
        }
    }
}

/// A long paragraph broken into lines by line separators as well: at its start and its end, two in a row, and others
/// inside lines, with positions from which Outcome moves the caret on either side of most of them.
AttributedText longParagraphWithSeparators(int length, Qt::Alignment alignment)
{
    AttributedText text = longParagraph(length, alignment);
    for (const int at : {0, 798, 799, 2398, 6398, 15000, 20398})
        text.replace({at, 0}, QStringLiteral("\u2028"));
    text.replace({text.length(), 0}, QStringLiteral("\u2028"));
    return text;
}

TEST(TextDocumentLayout, LaysALongParagraphWithLineSeparatorsOutInPiecesWithTheLinesOfItsWholeLayout)
{
    for (const Qt::Alignment alignment : {Qt::AlignLeft, Qt::AlignJustify}) {
        SCOPED_TRACE(alignment == Qt::AlignLeft ? "left-aligned" : "justified");
        const AttributedText text = longParagraphWithSeparators(40000, alignment);
        Laid pieced(text);
        ASSERT_TRUE(pieced.layout->isInPieces(0));
        expectSame(Outcome(*pieced.layout, true), laidOutWhole(text));
        {
            Laid whole(AttributedText{});
            whole.layout->setLaysOutInPieces(false);
            whole.layout->setText(text, {}, false);
            // A selection over two separators in a row and another, and one that ends just after a separator.
            for (const auto &[selected, caret] : {std::pair(TextRange{790, 1610}, 799), {TextRange{6390, 9}, 6399}}) {
                EXPECT_EQ(firstDifferentRow(drawing(*pieced.layout, selected, caret),
                                            drawing(*whole.layout, selected, caret)),
                          -1)
                    << "the first row that differs";
            }
        }

        // Separators typed, taken away and typed over as the host's layout of the text revises it, each laying out
        // only the lines around it.
        const std::size_t mostLaidOut = pieced.layout->lines().size() / 10;
        AttributedText edited = text;
        const auto lineStart = [&](std::size_t line) { return pieced.layout->lines()[line].start; };
        const auto separatorFrom = [&](int from) { return int(edited.string().indexOf(QChar::LineSeparator, from)); };
        const auto edit = [&](const char *name, TextRange range, const QString &inserted) {
            editAndCompare(pieced, edited, name, range, inserted, mostLaidOut);
        };
        edit("a separator typed inside a line", {lineStart(100) + 5, 0}, QStringLiteral("\u2028"));
        edit("a separator in place of the space that ends a line", {lineStart(120) - 1, 1}, QStringLiteral("\u2028"));
        edit("a separator typed beside another", {separatorFrom(2000), 0}, QStringLiteral("\u2028"));
        edit("a separator taken away", {separatorFrom(6000), 1}, {});
        edit("a word typed after a separator", {separatorFrom(14000) + 1, 0}, QStringLiteral("typed "));
        edit("separators typed over", {separatorFrom(700) - 3, 10}, QStringLiteral("over"));
        edit("the separator at the start taken away", {0, 1}, {});
        edit("the separator at the end taken away", {edited.length() - 1, 1}, {});
        edit("a separator typed at the end", {edited.length(), 0}, QStringLiteral("\u2028"));
    }
}

TEST(TextDocumentLayout, LaysOutAllOfALongParagraphAgainWhereAnEditAtItsStartChangesItsStyle)
{
    // A paragraph takes its style from its first character, so text in another style put before it, or taken away
    // from before the rest, restyles every line below the edit as well.
    const AttributedText text = longParagraph(40000);
    TextAttributes indented = text.attributesAt(0);
    indented.paragraphStyle->headIndent = 40;
    indented.paragraphStyle->alignment = Qt::AlignRight;
    Laid pieced(text);
    ASSERT_TRUE(pieced.layout->isInPieces(0));
    AttributedText edited = text;
    const auto splice = [&](const char *name, TextRange range, const AttributedText &inserted) {
        SCOPED_TRACE(name);
        const AttributedText previous = edited;
        edited.splice(range, inserted);
        ASSERT_TRUE(pieced.layout->revise(previous, edited, false));
        expectSame(Outcome(*pieced.layout, true), laidOutWhole(edited));
    };
    splice("text in another style put before it", {0, 0}, AttributedText(QStringLiteral("Styled "), indented));
    splice("more of it typed after that", {3, 0}, AttributedText(QStringLiteral("more"), indented));
    splice("the styled text taken away", {0, 11}, {});
    // And through Qt's cursor, as a drop or a paste of rich text inserts it.
    Laid whole(AttributedText{});
    whole.layout->setLaysOutInPieces(false);
    whole.layout->setText(edited, {}, false);
    for (QTextDocument *document : {&pieced.document, &whole.document}) {
        QTextCursor cursor(document);
        cursor.setPosition(1);
        QTextCharFormat format = cursor.charFormat();
        format.setProperty(QTextFormat::UserProperty, QVariant::fromValue(indented));
        cursor.setPosition(0);
        cursor.insertText(QStringLiteral("Dropped "), format);
    }
    ASSERT_TRUE(pieced.layout->isInPieces(0));
    expectSame(Outcome(*pieced.layout, true), Outcome(*whole.layout, false));
}

TEST(TextDocumentLayout, KeepsALongParagraphOfMoreThanOneScriptInPiecesWhereEachBeginsWithALetterOfItsOwn)
{
    // A paragraph of two scripts is no plain text, which a fresh layout lays out whole and whose length then counts
    // in the units that the text takes: the longer paragraph of right-to-left words above it sets them, so that the
    // scripts typed below keep them.
    AttributedText text(QStringLiteral("\u05D0\u05D1\u05D2 ").repeated(12000) + u'\n', styled(Qt::AlignLeft, 14));
    const AttributedText latin = longParagraph(40000);
    text.splice({text.length(), 0}, latin);
    const int paragraph = text.string().indexOf(u'\n') + 1;
    Laid pieced(text);
    std::size_t above = 0;
    for (const TextLines::Line line : pieced.layout->lines())
        above += line.start < paragraph ? 1 : 0;
    const auto lineStart = [&](std::size_t line) { return pieced.layout->lines()[above + line].start; };
    AttributedText edited = text;
    const double units = pieced.layout->unitsPerPoint();
    const auto edit = [&](const char *name, TextRange range, const QString &inserted) {
        editAndCompare(pieced, edited, name, range, inserted);
        EXPECT_EQ(pieced.layout->unitsPerPoint(), units);
    };
    // Characters that take their neighbours' script stand next to the letters of either.
    edit("Han typed in the middle", {paragraph + 20000, 0}, QStringLiteral("\u6F22\u5B57 (1) "));
    edit("kana typed at the start of a line", {lineStart(50), 0}, QStringLiteral("\u304B\u3093\u3058 "));
    edit("Latin typed next to it", {lineStart(50) + 3, 0}, QStringLiteral("words"));
    edit("the kana deleted again", {lineStart(50), 4}, {});
    edit("a long paste of both scripts", {lineStart(80) + 2, 0},
         QString(QStringLiteral("\u6F22\u5B57, and \u304B\u3093\u3058: ")).repeated(300));
    edit("lines deleted across both", {lineStart(75), lineStart(95) - lineStart(75)}, {});
    ASSERT_TRUE(pieced.layout->isInPieces(paragraph));

    // Where a line that the pieces would begin anew begins with a character that takes its script from its
    // neighbours, which are of two scripts, the paragraph is laid out whole. A digit put before the first word of a
    // line only makes that word longer, and so begins the line.
    const int digit = lineStart(30);
    edit("a digit before the first word of a line", {digit, 0}, QStringLiteral("1"));
    ASSERT_EQ(lineStart(30), digit);
    ASSERT_TRUE(pieced.layout->isInPieces(paragraph));
    const AttributedText previous = edited;
    edited.replace({lineStart(31) + 2, 0}, QStringLiteral("\u6F22"));
    ASSERT_TRUE(pieced.layout->revise(previous, edited, false));
    EXPECT_FALSE(pieced.layout->isInPieces(paragraph));
    expectSame(Outcome(*pieced.layout, false), laidOutWhole(edited));
}

TEST(TextDocumentLayout, MovesALongParagraphWhoseLayoutAnEditSplitWithTheParagraphAboveIt)
{
    const AttributedText paragraph = longParagraph(40000, Qt::AlignLeft);
    AttributedText edited = paragraph;
    edited.splice({0, 0}, AttributedText(QStringLiteral("Above\n"), paragraph.attributesAt(0)));
    Laid pieced(edited);
    const auto edit = [&](const char *name, TextRange range, const QString &inserted) {
        editAndCompare(pieced, edited, name, range, inserted);
    };
    // Typed into the middle of a piece, whose layout then holds the lines on either side of the new piece.
    const int middle = pieced.layout->lines()[pieced.layout->lines().size() / 2].start + 5;
    edit("a word typed in the long paragraph", {middle, 0}, QStringLiteral("typed "));
    edit("a line added above it", {0, 0}, QStringLiteral("One more line\n"));
    edit("the line removed again", {0, 14}, {});
}

/// Where in a long paragraph a break may go, as a function of the pieced layout of a text and the paragraph's range.
struct BreakCase
{
    const char *name;
    std::function<int(const TextDocumentLayout &, TextRange)> position;
};

/// The first line of the layout that starts at or after @p position.
std::size_t lineFrom(const TextDocumentLayout &layout, int position)
{
    const TextLines &lines = layout.lines();
    std::size_t low = 0, high = lines.size();
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        (lines.start(middle) < position ? low = middle + 1 : high = middle);
    }
    return low;
}

/// Breaks in the middle of a paragraph, where both halves are laid out in pieces, and near either end, where one is
/// too short to be.
const BreakCase breakCases[] = {
    {"at the start of a line",
     [](const TextDocumentLayout &layout, TextRange paragraph) {
         return layout.lines()[lineFrom(layout, paragraph.location + paragraph.length / 2)].start;
     }},
    {"before the space that ends a line",
     [](const TextDocumentLayout &layout, TextRange paragraph) {
         return layout.lines()[lineFrom(layout, paragraph.location + paragraph.length / 2)].start - 1;
     }},
    {"inside a word",
     [](const TextDocumentLayout &layout, TextRange paragraph) {
         const QTextDocument &document = *layout.document();
         int position = paragraph.location + paragraph.length / 2;
         while (!document.characterAt(position - 1).isLetter() || !document.characterAt(position).isLetter())
             ++position;
         return position;
     }},
    {"in the third line",
     [](const TextDocumentLayout &layout, TextRange paragraph) {
         return layout.lines()[lineFrom(layout, paragraph.location) + 2].start + 5;
     }},
    {"near the end", [](const TextDocumentLayout &, TextRange paragraph) { return paragraph.end() - 300; }},
    {"at the start", [](const TextDocumentLayout &, TextRange paragraph) { return paragraph.location; }},
    {"at the end", [](const TextDocumentLayout &, TextRange paragraph) { return paragraph.end(); }},
};

/// A long paragraph between a short one and another long one.
AttributedText longParagraphBetween(int length, Qt::Alignment alignment)
{
    const AttributedText paragraph = longParagraph(length, alignment);
    AttributedText text(QStringLiteral("Above\n"), paragraph.attributesAt(0));
    text.splice({text.length(), 0}, paragraph);
    text.append(QStringLiteral("\n"), paragraph.attributesAt(0));
    text.splice({text.length(), 0}, longParagraph(17000, alignment));
    return text;
}

TEST(TextDocumentLayout, SplitsALongParagraphWithTheLinesOfTheWholeLayoutOfBothHalves)
{
    for (const Qt::Alignment alignment : {Qt::AlignLeft, Qt::AlignJustify}) {
        SCOPED_TRACE(alignment == Qt::AlignLeft ? "left-aligned" : "justified");
        const AttributedText text = longParagraphBetween(40000, alignment);
        const TextRange paragraph{6, int(text.string().indexOf(u'\n', 6)) - 6};
        for (const auto &[name, position] : breakCases) {
            SCOPED_TRACE(name);
            AttributedText edited = text;
            Laid pieced(edited);
            const int at = position(*pieced.layout, paragraph);
            editAndCompare(pieced, edited, "the break", {at, 0}, QStringLiteral("\n"));
            editAndCompare(pieced, edited, "the break taken away again", {at, 1}, {});
        }

        // Breaks in a paragraph that edits laid out in part, and in the halves that a break left.
        AttributedText edited = text;
        Laid pieced(edited);
        const auto lineStart = [&](std::size_t line) { return pieced.layout->lines()[line].start; };
        const auto edit = [&](const char *name, TextRange range, const QString &inserted) {
            editAndCompare(pieced, edited, name, range, inserted);
        };
        const std::size_t middle = pieced.layout->lines().size() / 2;
        edit("a word typed in the middle, splitting a piece", {lineStart(middle) + 7, 0}, QStringLiteral("typed "));
        edit("a break inside the line that holds the typed word", {lineStart(middle) + 3, 0}, QStringLiteral("\n"));
        edit("a letter typed in the first half", {lineStart(middle - 30) + 4, 0}, QStringLiteral("x"));
        edit("a letter typed in the second half", {lineStart(middle + 30) + 4, 0}, QStringLiteral("y"));
        const int beforeSpace = lineStart(middle / 2) - 1;
        edit("a break in the first half", {beforeSpace, 0}, QStringLiteral("\n"));
        edit("that break taken away again", {beforeSpace, 1}, {});
        edit("the first break taken away", {int(edited.string().indexOf(u'\n', 6)), 1}, {});
    }
}

TEST(TextDocumentLayout, SplitsALongParagraphAndJoinsItAgainAsTheCursorAndUndoEditIt)
{
    // Justified, where the last line of each half is laid out otherwise than the same line within the paragraph.
    const AttributedText text = longParagraphBetween(40000, Qt::AlignJustify);
    const TextRange paragraph{6, int(text.string().indexOf(u'\n', 6)) - 6};
    Laid pieced(text);
    Laid whole(AttributedText{});
    whole.layout->setLaysOutInPieces(false);
    whole.layout->setText(text, {}, false);
    // Both documents edited alike, and laid out alike.
    const auto edit = [&](const char *name, const std::function<void(QTextDocument &)> &editing) {
        SCOPED_TRACE(name);
        editing(pieced.document);
        editing(whole.document);
        ASSERT_EQ(pieced.document.toPlainText(), whole.document.toPlainText());
        expectSame(Outcome(*pieced.layout, true), Outcome(*whole.layout, false));
    };
    for (const auto &[name, position] : breakCases) {
        SCOPED_TRACE(name);
        const int at = position(*pieced.layout, paragraph);
        edit("the break", [&](QTextDocument &document) {
            QTextCursor cursor(&document);
            cursor.setPosition(at);
            cursor.insertBlock();
        });
        edit("its undo", [](QTextDocument &document) { document.undo(); });
        edit("its redo", [](QTextDocument &document) { document.redo(); });
        pieced.document.undo();
        whole.document.undo();
        ASSERT_EQ(pieced.document.toPlainText(), text.string());
    }
}

/// How many characters Return selects over in a paragraph before it breaks it.
constexpr int selectedOver = 5;

/// Where Return over a selection may go in the paragraph @p paragraph of @p layout: from the position that @p breakCase
/// gives, or up to it where that lies at the paragraph's end.
TextRange selectionAt(const BreakCase &breakCase, const TextDocumentLayout &layout, TextRange paragraph)
{
    const int at = breakCase.position(layout, paragraph);
    return {std::min(at, paragraph.end() - selectedOver), selectedOver};
}

TEST(TextDocumentLayout, BreaksALongParagraphOverASelectionWithTheLinesOfTheWholeLayoutOfBothHalves)
{
    const AttributedText text = longParagraphBetween(40000, Qt::AlignJustify);
    const TextRange paragraph{6, int(text.string().indexOf(u'\n', 6)) - 6};
    // As the host's layout of the text revises it: the selection and the break in one change, and the same undone.
    for (const BreakCase &breakCase : breakCases) {
        SCOPED_TRACE(breakCase.name);
        AttributedText edited = text;
        Laid pieced(edited);
        pieced.layout->makeSpans(0, pieced.layout->lines().size());
        const TextRange selected = selectionAt(breakCase, *pieced.layout, paragraph);
        // The host's layout gives a paragraph that a break begins the format of its first character, which lays out
        // the paragraph before it again too, and all of the one that the break leaves after it.
        const std::optional<std::size_t> mostLaidOut =
            selected.location > paragraph.location ? std::optional(pieced.layout->lines().size() / 10) : std::nullopt;
        const QString removed = text.string().mid(selected.location, selected.length);
        editAndCompare(pieced, edited, "Return over a selection", selected, QStringLiteral("\n"), mostLaidOut);
        editAndCompare(pieced, edited, "its undo", {selected.location, 1}, removed, mostLaidOut);
    }
}

/// A long text laid out in pieces, every line given its spans, beside the same text laid out whole: both documents
/// are edited alike, as the view edits its own, and must be laid out alike.
struct PiecedBesideWhole
{
    explicit PiecedBesideWhole(const AttributedText &text)
        : pieced(text)
        , whole(AttributedText{})
    {
        pieced.layout->makeSpans(0, pieced.layout->lines().size());
        whole.layout->setLaysOutInPieces(false);
        whole.layout->setText(text, {}, false);
        mostLaidOut = pieced.layout->lines().size() / 10;
        original = pieced.document.toPlainText();
    }

    /// Edits both documents by @p editing and compares them; the pieced one may lay out at most @p most lines again.
    void edit(const char *name, const std::function<void(QTextDocument &)> &editing, std::optional<std::size_t> most)
    {
        SCOPED_TRACE(name);
        editing(pieced.document);
        editing(whole.document);
        ASSERT_EQ(pieced.document.toPlainText(), whole.document.toPlainText());
        expectLaidOutAround(*pieced.layout, most);
        expectSame(Outcome(*pieced.layout, true), Outcome(*whole.layout, false));
    }

    /// The undo of the last edit and its redo, each compared; then its undo again, which gives the text back, and every
    /// line its spans once more.
    void undoAndRedo(std::optional<std::size_t> most)
    {
        edit(
            "its undo", [](QTextDocument &document) { document.undo(); }, most);
        edit(
            "its redo", [](QTextDocument &document) { document.redo(); }, most);
        pieced.document.undo();
        whole.document.undo();
        ASSERT_EQ(pieced.document.toPlainText(), whole.document.toPlainText());
        ASSERT_EQ(pieced.document.toPlainText(), original);
        pieced.layout->makeSpans(0, pieced.layout->lines().size());
    }

    Laid pieced;
    Laid whole;
    /// How many of the paragraph's lines an edit may lay out again.
    std::size_t mostLaidOut = 0;
    QString original;
};

TEST(TextDocumentLayout, BreaksALongParagraphOverASelectionOrByALineSeparatorAsTheCursorAndUndoEditIt)
{
    AttributedText text = longParagraphBetween(40000, Qt::AlignJustify);
    for (const int at : {1000, 1001, 9000})
        text.replace({at, 0}, QStringLiteral("\u2028"));
    const TextRange paragraph{6, int(text.string().indexOf(u'\n', 6)) - 6};
    PiecedBesideWhole both(text);
    const auto returnOver = [&](const char *name, TextRange selected) {
        both.edit(
            name,
            [&](QTextDocument &document) {
                QTextCursor cursor(&document);
                cursor.setPosition(selected.location);
                cursor.setPosition(selected.end(), QTextCursor::KeepAnchor);
                cursor.insertBlock();
            },
            both.mostLaidOut);
        both.undoAndRedo(both.mostLaidOut);
    };
    for (const BreakCase &breakCase : breakCases) {
        SCOPED_TRACE(breakCase.name);
        returnOver("Return over a selection", selectionAt(breakCase, *both.pieced.layout, paragraph));
    }
    // Over lines, over pieces, and over separators; none so long that the text would take another resolution, nor
    // leaving a first half too short for pieces, which is laid out whole.
    for (const TextRange selected : {TextRange{20000, 300}, {18000, 3000}, {997, 10}}) {
        SCOPED_TRACE(selected.location);
        returnOver("Return over a long selection", selected);
    }
    for (const int at : {paragraph.location, 1001, 1002, 20000, paragraph.end()}) {
        SCOPED_TRACE(at);
        both.edit(
            "Shift+Return",
            [&](QTextDocument &document) {
                QTextCursor cursor(&document);
                cursor.setPosition(at);
                cursor.insertText(QString(QChar::LineSeparator));
            },
            both.mostLaidOut);
        both.undoAndRedo(both.mostLaidOut);
    }
}

/// Lines pasted into a long paragraph, which split it into several.
struct LinesCase
{
    const char *name;
    QString lines;
};

const LinesCase linesCases[] = {
    {"two breaks", QStringLiteral("first words\nsecond line\nthird words")},
    {"several breaks, one of them alone", QStringLiteral("a\nb b\n\nc c c\nd")},
    {"ending in a break", QStringLiteral("first words\nsecond line\n")},
    {"breaks alone", QStringLiteral("\n\n\n")},
    {"a line long enough for pieces between",
     QStringLiteral("before\n") + QStringLiteral("lorem ipsum dolor ").repeated(1100) + QStringLiteral("\nafter")},
};

TEST(TextDocumentLayout, SplitsALongParagraphByPastedLinesWithTheLinesOfTheWholeLayoutOfAllTheParagraphs)
{
    // As the host's layout of the text revises it. Each set of lines goes in at two of the places, which between them
    // take every place in turn.
    const AttributedText text = longParagraphBetween(40000, Qt::AlignJustify);
    const TextRange paragraph{6, int(text.string().indexOf(u'\n', 6)) - 6};
    for (std::size_t i = 0; i < std::size(linesCases); ++i) {
        SCOPED_TRACE(linesCases[i].name);
        for (const BreakCase &breakCase : {breakCases[i], breakCases[(i + 5) % std::size(breakCases)]}) {
            SCOPED_TRACE(breakCase.name);
            AttributedText edited = text;
            Laid pieced(edited);
            const int at = breakCase.position(*pieced.layout, paragraph);
            const QString &lines = linesCases[i].lines;
            editAndCompare(pieced, edited, "the lines", {at, 0}, lines);
            editAndCompare(pieced, edited, "the lines taken away again", {at, int(lines.size())}, {});
        }
    }
}

TEST(TextDocumentLayout, SplitsALongParagraphByPastedLinesAsTheCursorAndUndoEditIt)
{
    const AttributedText text = longParagraphBetween(40000, Qt::AlignJustify);
    const TextRange paragraph{6, int(text.string().indexOf(u'\n', 6)) - 6};
    PiecedBesideWhole both(text);
    // The paste laid out only where it goes, and what is pasted; the undo, which joins the paragraphs again, lays out
    // as little.
    const auto paste = [&](TextRange selected, const QString &lines) {
        const std::size_t mostLaid = both.mostLaidOut + std::size_t(lines.size() / 30);
        both.edit(
            "the paste",
            [&](QTextDocument &document) {
                QTextCursor cursor(&document);
                cursor.setPosition(selected.location);
                cursor.setPosition(selected.end(), QTextCursor::KeepAnchor);
                cursor.beginEditBlock();
                cursor.insertFragment(QTextDocumentFragment::fromPlainText(lines));
                cursor.endEditBlock();
            },
            mostLaid);
        both.undoAndRedo(mostLaid);
    };
    // Each set of lines at a place of its own, and at the start, the end and in the third line over a selection and
    // with \r\n.
    for (std::size_t i = 0; i < std::size(breakCases); ++i) {
        const BreakCase &breakCase = breakCases[i];
        SCOPED_TRACE(breakCase.name);
        {
            SCOPED_TRACE(linesCases[i % std::size(linesCases)].name);
            paste({breakCase.position(*both.pieced.layout, paragraph), 0}, linesCases[i % std::size(linesCases)].lines);
        }
        if (i < 3)
            continue;
        SCOPED_TRACE("over a selection");
        paste(selectionAt(breakCase, *both.pieced.layout, paragraph), QStringLiteral("first words\nsecond\nthird"));
        SCOPED_TRACE("with \\r\\n");
        paste({breakCase.position(*both.pieced.layout, paragraph), 0}, QStringLiteral("first\r\nsecond\r\nthird"));
    }
    // Over lines and pieces.
    for (const TextRange selected : {TextRange{20000, 300}, {18000, 3000}}) {
        SCOPED_TRACE(selected.location);
        paste(selected, QStringLiteral("first words\nsecond\n\nthird"));
    }
}

TEST(TextDocumentLayout, LaysOutInPiecesTextInAFormatThatSetsFewOfItsFontsPropertiesAsWhole)
{
    // As text dropped or pasted in a rich format brings it: what the format leaves unset comes from the document's
    // default font, in pieces as in the whole paragraph.
    const AttributedText text = longParagraph(40000, Qt::AlignLeft);
    Laid pieced(text);
    Laid whole(AttributedText{});
    whole.layout->setLaysOutInPieces(false);
    whole.layout->setText(text, {}, false);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    const struct
    {
        const char *name;
        int position;
        QTextCharFormat format;
    } cases[] = {
        {"bold in the middle", text.length() / 2, bold},
        {"no properties at all", text.length() / 3, QTextCharFormat()},
    };
    for (const auto &[name, position, format] : cases) {
        SCOPED_TRACE(name);
        for (QTextDocument *document : {&pieced.document, &whole.document}) {
            QTextCursor cursor(document);
            cursor.setPosition(position);
            cursor.insertText(QStringLiteral("inserted words"), format);
        }
        ASSERT_TRUE(pieced.layout->isInPieces(position));
        expectSame(Outcome(*pieced.layout, true), Outcome(*whole.layout, false));
    }
}

TEST(TextDocumentLayout, StitchesThePiecesOfALongParagraphLaidOutOnSeveralThreads)
{
    const AttributedText text = longParagraph(150000, Qt::AlignJustify);
    const HelperCount helpers(3);
    Laid pieced(text);
    expectSame(Outcome(*pieced.layout, true), laidOutWhole(text));
}

/// A long paragraph with a word of @p letters letters at @p at.
AttributedText withWord(AttributedText text, int at, int letters, char16_t letter = u'p')
{
    text.replace({at, 0}, QString(letters, letter));
    return text;
}

/// Qt reads the word after a line to its end to tell whether the line ends before it, and breaks a word too wide for
/// a line by characters; every line of a paragraph laid out in pieces must be that of its whole layout, however long
/// its words and wherever an edit goes.
TEST(TextDocumentLayout, GivesTheLinesOfTheWholeLayoutAroundWordsLongerThanAPiece)
{
    const struct
    {
        const char *name;
        AttributedText text;
        QList<std::pair<TextRange, QString>> edits;
    } cases[] = {
        {"a word of 6,000 letters pasted, then edited inside",
         longParagraph(20000),
         {{{5000, 0}, QString(6000, u'p')},
          {{9500, 0}, QStringLiteral("q")},
          {{10500, 0}, QStringLiteral(" ")},
          {{10500, 1}, {}},
          {{5001, 10}, {}},
          {{10990, 0}, QStringLiteral(" typed after it ")}}},
        {"a word of 30,000 letters, edited at its start, middle and end, and broken and joined inside",
         withWord(longParagraph(20000), 7000, 30000),
         {{{6990, 0}, QStringLiteral("x")},
          {{22000, 0}, QStringLiteral("z")},
          {{22000, 0}, QStringLiteral("  ")},
          {{37000, 0}, QStringLiteral("w")},
          {{15000, 3000}, {}},
          {{14000, 0}, QStringLiteral("\u2028")},
          {{20000, 0}, QStringLiteral("\n")},
          {{20000, 1}, {}}}},
        {"a word just over a piece long, typed into and erased",
         withWord(longParagraph(16000), 3000, 4100),
         {{{2995, 0}, QStringLiteral("a")},
          {{5000, 0}, QStringLiteral("b")},
          {{7099, 0}, QStringLiteral("c")},
          {{5000, 1}, {}},
          {{0, 0}, QString(4100, u'q') + QStringLiteral(" ")},
          {{0, 4101}, {}}}},
        {"words that end just after where a piece of the first layout ends",
         withWord(withWord(longParagraph(20000), 4070, 40, u'f'), 8180, 30, u'j'),
         {{{4080, 0}, QStringLiteral("g")}, {{4050, 0}, QString(60, u'h')}}},
        {"a long word pasted without spaces at the start and at the end",
         longParagraph(17000),
         {{{0, 0}, QString(4200, u'p')}, {{21200, 0}, QString(4200, u'p')}, {{21190, 20}, {}}}},
    };
    for (const auto &[name, text, edits] : cases) {
        SCOPED_TRACE(name);
        Laid pieced(text);
        ASSERT_TRUE(pieced.layout->isInPieces(0));
        expectSame(Outcome(*pieced.layout, true), laidOutWhole(text));
        AttributedText edited = text;
        for (const auto &[range, inserted] : edits) {
            SCOPED_TRACE(testing::Message()
                         << "at " << range.location << ", " << range.length << " replaced by " << inserted.size());
            editAndCompare(pieced, edited, "the edit", range, inserted);
            ASSERT_TRUE(pieced.layout->isInPieces(0));
        }
    }
}

TEST(TextDocumentLayout, StitchesThePiecesOfALongParagraphWithLongWordsLaidOutOnSeveralThreads)
{
    const AttributedText text =
        withWord(withWord(longParagraph(150000, Qt::AlignJustify), 40000, 30000), 100000, 4100, u'w');
    const HelperCount helpers(3);
    Laid pieced(text);
    ASSERT_TRUE(pieced.layout->isInPieces(0));
    expectSame(Outcome(*pieced.layout, true), laidOutWhole(text));
}

TEST(TextDocumentLayout, MeasuresALongParagraphWhoseLayoutAnEditSplitOnSeveralThreadsAsOnOne)
{
    // Letter spacing keeps the font's own bounds from standing for what a line's glyphs cover: every line is measured,
    // and shaped again to be, as the glyphs are not kept.
    TextAttributes spaced = styled(Qt::AlignLeft, 14);
    spaced.kerning = 0.5;
    QString words;
    for (int i = 0; words.size() < 60000; ++i)
        words += QStringLiteral("word%1 ").arg(i);
    AttributedText text(words, spaced);
    // With a paragraph after it, the first layout keeps no glyphs of its pieces either.
    text.append(QStringLiteral("\nand a short paragraph"), spaced);
    const auto measured = [&](int helpers) {
        const HelperCount count(helpers);
        Laid laid(AttributedText{});
        laid.layout->setKeepsGlyphs(false);
        laid.layout->setText(text, {}, false);
        // Typed into the middle of a piece near the start, whose layout then holds the lines on either side of the new
        // piece: two runs of lines with the new piece's between them, which the first threads take up at once.
        AttributedText edited = text;
        edited.replace({laid.layout->lines()[laid.layout->lines().size() / 7].start + 5, 0}, QStringLiteral("typed "));
        EXPECT_TRUE(laid.layout->revise(text, edited, false));
        const std::size_t lineCount = laid.layout->lines().size();
        return laid.layout->enclose(laid.layout->linesRect(lineCount).value_or(QRectF()), lineCount,
                                    TextDocumentLayout::Reach::painted);
    };
    const QRectF alone = measured(0);
    for (int run = 0; run < 5; ++run)
        EXPECT_EQ(measured(3), alone);
}

/// A device that shows nothing, and counts what is drawn on it: the glyph runs, the outlines and the rects.
class CountingDevice : public QPaintDevice
{
public:
    static constexpr QSize size{400, 300};

    int drawn() const { return m_engine.drawn; }
    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return size.width();
        case PdmHeight:
            return size.height();
        case PdmWidthMM:
        case PdmHeightMM:
            return 100;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 72;
        }
    }

private:
    struct Engine : QPaintEngine
    {
        Engine()
            : QPaintEngine(AllFeatures)
        {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        Type type() const override { return User; }
        void drawTextItem(const QPointF &, const QTextItem &) override { ++drawn; }
        void drawPath(const QPainterPath &) override { ++drawn; }
        void drawRects(const QRectF *, int count) override { drawn += count; }
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override { ++drawn; }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { ++drawn; }
        void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override { ++drawn; }

        int drawn = 0;
    };

    mutable Engine m_engine;
};

TEST(TextDocumentLayout, DrawsOnlyTheLinesThatShowOfALongTextOrParagraph)
{
    const TextAttributes attributes = styled(Qt::AlignLeft);
    TextAttributes underlined = attributes;
    underlined.underlineStyle = UnderlineStyle::single;
    AttributedText oneParagraph;
    for (int i = 0; i < 400; ++i)
        oneParagraph.append(QStringLiteral("words that wrap over lines %1, jagged fjords ").arg(i),
                            i % 2 ? attributes : underlined);
    const struct
    {
        const char *name;
        AttributedText text;
    } texts[] = {{"many paragraphs", paragraphs(attributes, 400)}, {"one paragraph", oneParagraph}};
    // A band of a few lines at the top of the device, shown with the text moved up to its start, middle or end.
    const QRectF band(0, 100, CountingDevice::size.width(), 60);
    for (const auto &[name, text] : texts) {
        Laid laid(text);
        TextDocumentLayout &layout = *laid.layout;
        const std::size_t lineCount = layout.lines().size();
        ASSERT_GT(lineCount, 500) << name;
        const double height = layout.lines().back().rect.bottom();
        const TextLayout laidOut(text, {{300, TextContainer::unlimited}});
        for (const double scrolled : {0.0, height / 2, height - band.bottom()}) {
            const auto [first, last] = layout.linesReaching(band.top() + scrolled, band.bottom() + scrolled);
            ASSERT_LT(last - first, 12u);
            // No more than a glyph run of each span, Qt's of the selection, its highlight and an underline, a line.
            const auto atMost = int(4 * (last - first));
            for (const bool selected : {false, true}) {
                SCOPED_TRACE(testing::Message() << name << (selected ? ", all selected" : "") << ", from " << scrolled);
                QAbstractTextDocumentLayout::PaintContext context;
                context.cursorPosition = text.length() / 2;
                if (selected) {
                    QTextCursor all(&laid.document);
                    all.select(QTextCursor::Document);
                    context.selections.append({all, {}});
                    context.selections.back().format.setBackground(Qt::blue);
                }
                CountingDevice device;
                {
                    QPainter painter(&device);
                    painter.setClipRect(band);
                    painter.translate(0, -scrolled);
                    painter.scale(1 / layout.unitsPerPoint(), 1 / layout.unitsPerPoint());
                    layout.draw(&painter, context);
                }
                EXPECT_GT(device.drawn(), 0);
                EXPECT_LE(device.drawn(), atMost);
            }
            SCOPED_TRACE(testing::Message() << name << " as laid out for drawing, from " << scrolled);
            CountingDevice device;
            {
                QPainter painter(&device);
                painter.setClipRect(band);
                DrawingContext drawing(painter);
                laidOut.draw(drawing, {0, -scrolled});
            }
            EXPECT_GT(device.drawn(), 0);
            EXPECT_LE(device.drawn(), atMost);
        }
    }
}

/// What a layout is told to do: the stretches of characters that it breaks into lines and those that it shapes into
/// the spans of lines, from any thread.
class WorkDone
{
public:
    explicit WorkDone(TextDocumentLayout &layout)
    {
        layout.setWorkObserver([this](TextDocumentLayout::Work work, TextRange characters) {
            const std::scoped_lock lock(m_mutex);
            (work == TextDocumentLayout::Work::lines ? m_lines : m_spans).push_back(characters);
        });
    }

    std::vector<TextRange> take(TextDocumentLayout::Work work)
    {
        const std::scoped_lock lock(m_mutex);
        return std::exchange(work == TextDocumentLayout::Work::lines ? m_lines : m_spans, {});
    }

private:
    std::mutex m_mutex;
    std::vector<TextRange> m_lines;
    std::vector<TextRange> m_spans;
};

int characterCount(const std::vector<TextRange> &ranges)
{
    int count = 0;
    for (const TextRange &range : ranges)
        count += range.length;
    return count;
}

/// Draws what of @p layout shows in a band of the device from @p top on, in points, with the caret at @p caret.
void drawBand(TextDocumentLayout &layout, double top, int caret)
{
    CountingDevice device;
    QPainter painter(&device);
    painter.setClipRect(QRectF(0, 0, CountingDevice::size.width(), 60));
    painter.translate(0, -top);
    painter.scale(1 / layout.unitsPerPoint(), 1 / layout.unitsPerPoint());
    QAbstractTextDocumentLayout::PaintContext context;
    context.cursorPosition = caret;
    layout.draw(&painter, context);
}

/// In a long paragraph and in many short ones, an edit breaks into lines only the characters of the lines around it,
/// whatever the text's length; a draw breaks none, shapes only the lines that show, and none again when it draws
/// them once more.
TEST(TextDocumentLayout, LaysOutOnlyTheLinesAroundAnEditAndKeepsThemBetweenDraws)
{
    const struct
    {
        const char *name;
        AttributedText text;
    } texts[] = {{"one paragraph", longParagraph(200000)},
                 {"many paragraphs", paragraphs(styled(Qt::AlignLeft), 3000)}};
    // Where each edit goes, as a share of the text's length, what it removes there and what it puts in.
    const struct
    {
        const char *name;
        double at;
        int removed;
        QString inserted;
    } edits[] = {
        {"a letter typed in the middle", 0.5, 0, QStringLiteral("x")},
        {"a word deleted", 0.3, 6, {}},
        {"a paragraph break typed", 0.6, 0, QStringLiteral("\n")},
        {"lines pasted", 0.25, 0, QStringLiteral("pasted\nlines\nhere ")},
        {"a selection typed over", 0.7, 300, QStringLiteral("typed")},
        {"a paragraph break deleted", -1, 1, {}},
    };
    // A few pieces' worth, where laying the paragraph out whole would take all of its characters.
    constexpr int mostCharacters = 20000;
    for (const auto &[name, text] : texts) {
        Laid laid(text);
        TextDocumentLayout &layout = *laid.layout;
        WorkDone work(layout);
        using enum TextDocumentLayout::Work;
        AttributedText edited = text;
        for (const auto &edit : edits) {
            SCOPED_TRACE(testing::Message() << name << ", " << edit.name);
            const int length = edited.length();
            const int at =
                edit.at >= 0 ? int(length * edit.at) : int(edited.string().indexOf(u'\n', int(length * 0.6) - 1));
            ASSERT_GE(at, 0);
            const AttributedText previous = edited;
            edited.replace({at, edit.removed}, edit.inserted);
            ASSERT_TRUE(layout.revise(previous, edited, false));

            const std::vector<TextRange> laidOut = work.take(lines);
            EXPECT_GT(characterCount(laidOut), 0);
            EXPECT_LE(characterCount(laidOut), mostCharacters + int(edit.inserted.size()));
            for (const TextRange &range : laidOut) {
                EXPECT_GT(range.end(), at - mostCharacters) << range.location << " " << range.length;
                EXPECT_LT(range.location, at + int(edit.inserted.size()) + mostCharacters)
                    << range.location << " " << range.length;
            }
            work.take(spans);

            // Around the edit, and then far from it: each line that a draw shapes shows in its band.
            std::size_t editLine = 0;
            for (std::size_t low = 0, high = layout.lines().size(); high - low > 1;) {
                const std::size_t middle = (low + high) / 2;
                (layout.lines().start(middle) <= at ? low : high) = middle;
                editLine = low;
            }
            const double editTop = layout.lines().rect(editLine).top();
            for (const double top : {editTop - 20, layout.lines().back().rect.bottom() / 3}) {
                const auto [first, last] = layout.linesReaching(top, top + 60);
                drawBand(layout, top, at);
                EXPECT_TRUE(work.take(lines).empty());
                for (const TextRange &shaped : work.take(spans)) {
                    EXPECT_GE(shaped.location, layout.lines()[first].start);
                    EXPECT_LE(shaped.end(),
                              last < layout.lines().size() ? layout.lines()[last].start : edited.length() + 1);
                }
                drawBand(layout, top, at);
                EXPECT_TRUE(work.take(lines).empty());
                EXPECT_TRUE(work.take(spans).empty());
            }
        }
    }
}

/// One paragraph of @p length characters, "a " over and over, that a box 30 pt wide sets a word to a line in @p style,
/// and a short one after it.
AttributedText tallParagraph(int length, const ParagraphStyle &style)
{
    TextAttributes attributes = styled(Qt::AlignLeft);
    attributes.paragraphStyle = style;
    AttributedText text;
    text.append(QStringLiteral("a ").repeated(length / 2), attributes);
    text.append(QStringLiteral("\nand a short one after it"), attributes);
    return text;
}

/// Expects Qt to have placed each line of @p layout's paragraphs laid out in pieces where lines() says it lies, below
/// the one before, for the caret and a hit test: in a paragraph whose lines run past what Qt can place, those that
/// went past it all lie at one height.
void expectCaretsAndHitsAsLinesSay(const TextDocumentLayout &layout)
{
    const TextLines &lines = layout.lines();
    const double units = layout.unitsPerPoint();
    // Qt places lines to a 64th of a unit.
    const double slack = 1 / units;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!layout.isInPieces(lines[i].start))
            continue;
        SCOPED_TRACE(testing::Message() << "line " << i << " of " << lines.size());
        const QRectF rect = lines[i].rect;
        if (i > 0) {
            ASSERT_GE(rect.top(), lines[i - 1].rect.bottom());
        }
        const std::optional<QRectF> caret = layout.caretRect(lines[i].start);
        ASSERT_TRUE(caret);
        ASSERT_NEAR(caret->bottom() / units, rect.bottom(), slack);
        ASSERT_GE(caret->top() / units, rect.top() - slack);
        const int hit = layout.hitTest(QPointF(5, rect.center().y()) * units, Qt::FuzzyHit);
        ASSERT_GE(hit, lines[i].start);
        ASSERT_LE(hit, i + 1 < lines.size() ? lines[i + 1].start : layout.document()->characterCount() - 1);
    }
}

/// The same for the glyphs of the lines from @p first up to @p last, a selection drawn over them, and the bounds of
/// the paragraph that ends among them.
void expectDrawnAsLinesSay(TextDocumentLayout &layout, std::size_t first, std::size_t last)
{
    const TextLines &lines = layout.lines();
    last = std::min(last, lines.size());
    layout.makeSpans(first, last);
    for (std::size_t i = first; i < last; ++i) {
        ASSERT_FALSE(lines[i].spans.empty()) << "line " << i;
        for (const GlyphSpan &span : lines[i].spans) {
            ASSERT_GE(span.inkBounds().top(), lines[i].rect.top()) << "line " << i;
            ASSERT_LE(span.inkBounds().bottom(), lines[i].rect.bottom()) << "line " << i;
        }
    }
    // The selection, and the glyphs in red over it, on each line.
    const double top = lines[first].rect.top();
    const QImage image = drawingFrom(layout, QSize(40, int(lines[last - 1].rect.bottom() - top) + 1), top,
                                     {lines[first].start, lines[last - 1].start + 1 - lines[first].start}, -1);
    for (std::size_t i = first; i < last; ++i) {
        bool isSelected = false;
        bool hasGlyph = false;
        for (int y = int(std::ceil(lines[i].rect.top() - top)); y < int(lines[i].rect.bottom() - top); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor color = image.pixelColor(x, y);
                isSelected = isSelected || (color.blue() > 200 && color.red() < 150);
                hasGlyph = hasGlyph || (color.red() > 180 && color.green() < 100 && color.blue() < 100);
            }
        }
        ASSERT_TRUE(isSelected) << "line " << i;
        ASSERT_TRUE(hasGlyph) << "line " << i;
    }
    for (QTextBlock block = layout.document()->findBlock(lines[first].start);
         block.isValid() && block.position() + block.length() - 1 <= lines[last - 1].start + 2; block = block.next()) {
        const std::size_t end = lineFrom(layout, block.position() + block.length());
        ASSERT_NEAR(layout.blockBoundingRect(block).bottom() / layout.unitsPerPoint(), lines[end - 1].rect.bottom(),
                    1 / layout.unitsPerPoint());
    }
}

/// A paragraph whose lines run far past what Qt places in one layout, laid out in pieces, in each of which Qt places
/// lines relative to it: fresh, and after a keystroke, a long paste inside a piece, which moves the lines after it in
/// that piece's layout, where they are far apart, further than Qt places them, and its undo.
TEST(TextDocumentLayout, PlacesEveryLineOfAParagraphTallerThanQtCanPlaceWhereItsLinesSayAsItIsEdited)
{
    const struct
    {
        const char *name;
        int length;
        ParagraphStyle style;
        int pasted; ///< How long a paste in the middle is: one that leaves the layout's units as they are.
    } cases[] = {
        {"plain", 190000, {}, 8000},
        {"spaced", 26000, {.lineSpacing = 200}, 22000},
        {"tall lines", 40000, {.lineHeightMultiple = 10}, 22000},
    };
    const std::size_t around = 24;
    // Each case on its own, so that one that fails leaves the others to be tried.
    const auto check = [&](const auto &tall) {
        SCOPED_TRACE(tall.name);
        AttributedText text = tallParagraph(tall.length, tall.style);
        Laid laid(text, 30);
        TextDocumentLayout &layout = *laid.layout;
        ASSERT_TRUE(layout.isInPieces(10));
        const TextLines &lines = layout.lines();
        const auto paragraphLines = [&] { return lines.size() - 1; };
        const double units = layout.unitsPerPoint();
        // Past where lines placed relative to the paragraph would stop.
        constexpr double farthestPlacedInUnits = 8e6;
        ASSERT_GT(lines[paragraphLines() - 1].rect.bottom() * units, farthestPlacedInUnits);
        {
            SCOPED_TRACE("fresh");
            expectCaretsAndHitsAsLinesSay(layout);
            expectDrawnAsLinesSay(layout, paragraphLines() - around, lines.size());
        }

        const int middle = lines[paragraphLines() / 2].start;
        const int nearEnd = lines[paragraphLines() - 20].start + 1;
        const struct
        {
            const char *name;
            TextRange range;
            QString inserted;
        } edits[] = {
            {"a letter typed near the end", {nearEnd, 0}, QStringLiteral("x")},
            {"a long paste in the middle", {middle, 0}, QStringLiteral("a ").repeated(tall.pasted / 2)},
            {"the paste undone", {middle, tall.pasted}, {}},
        };
        WorkDone work(layout);
        for (const auto &edit : edits) {
            SCOPED_TRACE(edit.name);
            const AttributedText previous = text;
            text.replace(edit.range, edit.inserted);
            ASSERT_TRUE(layout.revise(previous, text, false));
            ASSERT_EQ(layout.unitsPerPoint(), units);
            // Only the lines around the edit were laid out again, in a few pieces, and not all of the paragraph.
            constexpr int fewPieces = 4 * 4096;
            ASSERT_LT(characterCount(work.take(TextDocumentLayout::Work::lines)),
                      int(edit.inserted.size()) + fewPieces);
            expectCaretsAndHitsAsLinesSay(layout);
            const std::size_t after = lineFrom(layout, edit.range.location + int(edit.inserted.size()));
            expectDrawnAsLinesSay(layout, after - std::min(after, around), after + around);
            expectDrawnAsLinesSay(layout, paragraphLines() - around, lines.size());
            Laid fresh(text, 30);
            for (const auto read : {readBounds, readHits, readCarets, readDrawing, readEnclosure}) {
                for (const int number : {0, 1})
                    ASSERT_EQ(read(layout, *fresh.layout, number), read(*fresh.layout, *fresh.layout, number));
            }
        }
    };
    for (const auto &tall : cases)
        check(tall);
}

/// A layout of @p text, as set afresh, in a box @p width points wide.
struct LaidIn
{
    LaidIn(const AttributedText &text, double width)
        : layout(new TextDocumentLayout(&document, {.size = {width, TextContainer::unlimited}}))
    {
        layout->setSpansOnDemand(true);
        layout->setText(text, {}, false);
    }

    QTextDocument document;
    TextDocumentLayout *layout;
};

/// How many lines of @p layout Qt places no lower than the one before: those past where its fixed point ends.
int stackedLines(const QTextLayout &layout)
{
    int stacked = 0;
    for (int line = 1; line < layout.lineCount(); ++line)
        stacked += layout.lineAt(line).y() <= layout.lineAt(line - 1).y() ? 1 : 0;
    return stacked;
}

TEST(TextDocumentLayout, PlacesEachLineOfALongParagraphLaidOutWholeBelowTheOneBeforeInEveryStyle)
{
    // Right-to-left words are never laid out in pieces. Each case makes lines taller, or more of them, than a line
    // of one em for every two characters, which the units that the text's length called for once took them to be: its
    // last lines then stacked where Qt's fixed point ends.
    const QString words = QStringLiteral("\u05D0 ").repeated(6200);
    const struct
    {
        const char *name;
        ParagraphStyle style;
        double width;
    } cases[] = {
        {"a word a line in a narrow box", {}, 15},
        {"a line height multiple", {.lineHeightMultiple = 3}, 40},
        {"a minimum line height", {.minimumLineHeight = 100}, 40},
        {"line spacing", {.lineSpacing = 60}, 40},
    };
    for (const auto &[name, style, width] : cases) {
        SCOPED_TRACE(name);
        TextAttributes attributes = styled(Qt::AlignLeft);
        attributes.paragraphStyle = style;
        LaidIn laid(AttributedText(words, attributes), width);
        const QTextLayout &layout = *laid.document.firstBlock().layout();
        ASSERT_GT(layout.lineCount(), 3000);
        EXPECT_EQ(stackedLines(layout), 0)
            << "of " << layout.lineCount() << " lines, at " << laid.layout->unitsPerPoint() << " units a point";
    }
}

TEST(TextDocumentLayout, APlainTextTypedAcrossAnyLengthKeepsItsUnitsAsAFreshLayoutOfItDoes)
{
    // Text of 42 points just short of the length at which its count of characters once called for coarser units, in
    // paragraphs and in one paragraph, typed across that length.
    constexpr int crossing = 190476;
    const auto words = [](bool breaksParagraphs) {
        QString string;
        for (int i = 0; string.size() < crossing - 1000; ++i)
            string += QStringLiteral("word%1 and some more%2")
                          .arg(i % 97)
                          .arg(breaksParagraphs && i % 13 == 12 ? u'\n' : u' ');
        return string + QString(crossing - string.size(), u'w');
    };
    const struct
    {
        const char *name;
        QString string;
    } cases[] = {
        {"paragraphs", words(true)},
        {"one paragraph", words(false)},
    };
    for (const auto &[name, string] : cases) {
        SCOPED_TRACE(name);
        const AttributedText text(string, styled(Qt::AlignLeft, 42));
        LaidIn typed(text, 300);
        const double units = typed.layout->unitsPerPoint();
        QTextCursor cursor(&typed.document);
        cursor.setPosition(text.length() / 2);
        for (int key = 0; key < 3; ++key) {
            cursor.insertText(QStringLiteral("x"));
            EXPECT_EQ(typed.layout->unitsPerPoint(), units) << key;
        }
        LaidIn fresh(typed.layout->text(), 300);
        EXPECT_EQ(fresh.layout->unitsPerPoint(), units);
        EXPECT_EQ(typed.layout->documentSize(), fresh.layout->documentSize());
        ASSERT_EQ(typed.layout->lines().size(), fresh.layout->lines().size());
        auto line = fresh.layout->lines().begin();
        for (const TextLines::Line typedLine : typed.layout->lines()) {
            const TextLines::Line freshLine = *line++;
            ASSERT_EQ(typedLine.start, freshLine.start);
            ASSERT_EQ(typedLine.rect, freshLine.rect) << typedLine.start;
        }
    }
}

TEST(TextDocumentLayout, TakesTheUnitsOfAFreshLayoutOnceTheCharactersOfALargerFontAreDeleted)
{
    // Characters of 300 points among ones of 20, deleted with a cursor: the document still holds their format.
    const struct
    {
        const char *name;
        QString before;
        QString large;
        QString after;
    } cases[] = {
        {"a letter inside a paragraph", QStringLiteral("Some words "), QStringLiteral("X"),
         QStringLiteral(" and more")},
        {"a paragraph of its own", QStringLiteral("Some words\n"), QStringLiteral("Large\n"), QStringLiteral("more")},
    };
    for (const auto &[name, before, large, after] : cases) {
        SCOPED_TRACE(name);
        AttributedText text(before, styled(Qt::AlignLeft, 20));
        text.append(large, styled(Qt::AlignLeft, 300));
        text.append(after, styled(Qt::AlignLeft, 20));
        LaidIn edited(text, 300);
        const double units = edited.layout->unitsPerPoint();
        QTextCursor cursor(&edited.document);
        cursor.setPosition(int(before.size()));
        cursor.setPosition(int(before.size() + large.size()), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();

        LaidIn fresh(edited.layout->text(), 300);
        ASSERT_GT(fresh.layout->unitsPerPoint(), units);
        EXPECT_EQ(edited.layout->unitsPerPoint(), fresh.layout->unitsPerPoint());
        EXPECT_EQ(edited.layout->documentSize(), fresh.layout->documentSize());
    }
}

TEST(TextDocumentLayout, GivesAShortTextTheUnitsAndTheHeightThatItsFontsAlwaysGaveIt)
{
    // Six sentences in a box 600 points wide, a paragraph of right-to-left words as short, and shorter texts in styles
    // that make tall lines.
    const QString sentence = QStringLiteral("The doors open at seven and the show starts at eight.");
    const QString latin = (sentence + u' ').repeated(6).trimmed();
    const QString hebrew = QStringLiteral("\u05D0\u05D1\u05D2 \u05D3\u05D4\u05D5\u05D6 ").repeated(30).trimmed();
    const struct
    {
        const QString string;
        double size;
        ParagraphStyle style;
        double units;
        double height;
    } cases[] = {
        {latin, 12, {}, 64, 55.875},
        {latin, 20, {}, 64, 139.6875},
        {latin, 42, {}, 64, 635.578125},
        {latin, 72, {}, 64, 1843.875},
        {latin, 100, {}, 64, 3841.40625},
        {latin, 128, {}, 64, 7152},
        {latin, 200, {}, 32, 15365.625},
        {hebrew, 12, {}, 64, 41.90625},
        {hebrew, 20, {}, 64, 116.40625},
        {hebrew, 42, {}, 64, 440.015625},
        {hebrew, 72, {}, 64, 1257.1875},
        {hebrew, 100, {}, 64, 2328.125},
        {hebrew, 128, {}, 64, 4470},
        {hebrew, 200, {}, 32, 13968.75},
        {QStringLiteral("Hi"), 100, {.lineHeightMultiple = 2}, 64, 232.8125},
        {sentence, 72, {.lineHeightMultiple = 3}, 64, 1005.75},
        {sentence, 42, {.lineSpacing = 400}, 64, 946.671875},
        {sentence, 20, {.minimumLineHeight = 500}, 64, 500},
    };
    for (const auto &[string, size, style, units, height] : cases) {
        SCOPED_TRACE(testing::Message() << string.left(3).toStdString() << " at " << size << " points");
        TextAttributes attributes = styled(Qt::AlignLeft, size);
        attributes.paragraphStyle->lineHeightMultiple = style.lineHeightMultiple;
        attributes.paragraphStyle->lineSpacing = style.lineSpacing;
        attributes.paragraphStyle->minimumLineHeight = style.minimumLineHeight;
        LaidIn laid(AttributedText(string, attributes), 600);
        EXPECT_EQ(laid.layout->unitsPerPoint(), units);
        EXPECT_EQ(laid.layout->documentSize().height() / laid.layout->unitsPerPoint(), height);
    }
}

TEST(TextDocumentLayout, PlacesEachLineOfAPlainParagraphOfManyLinesWhereItsLinesSayAsItIsTyped)
{
    // A word a line in a narrow box, in a font whose size lets the text keep fine units: a paragraph too short to be
    // laid out in pieces for its length, and a long one whose pieces would each hold thousands of lines.
    const struct
    {
        const char *name;
        int words;
    } cases[] = {
        {"a short paragraph", 1900},
        {"a long paragraph", 20000},
    };
    for (const auto &[name, words] : cases) {
        SCOPED_TRACE(name);
        const AttributedText text(QStringLiteral("a ").repeated(words), styled(Qt::AlignLeft, 128));
        Laid typed(text, 30);
        ASSERT_EQ(typed.layout->unitsPerPoint(), 64);
        QTextCursor cursor(&typed.document);
        cursor.setPosition(text.length() / 2);
        cursor.insertText(QStringLiteral("b "));
        Laid fresh(typed.layout->text(), 30);
        for (const Laid *laid : {&typed, &fresh}) {
            SCOPED_TRACE(laid == &typed ? "typed" : "fresh");
            TextDocumentLayout &layout = *laid->layout;
            ASSERT_TRUE(layout.isInPieces(0));
            ASSERT_GT(layout.lines().size(), std::size_t(words));
            expectCaretsAndHitsAsLinesSay(layout);
            expectDrawnAsLinesSay(layout, layout.lines().size() - 24, layout.lines().size());
        }
        for (const auto read : {readBounds, readHits, readCarets, readDrawing, readEnclosure})
            EXPECT_EQ(read(*typed.layout, *fresh.layout, 0), read(*fresh.layout, *fresh.layout, 0));
    }
}

TEST(TextDocumentLayout, GivesALineOfAWordWiderThanItsBoxTheWidthOfItsLetters)
{
    // Where lines break only between words, a word of many letters makes one line as wide as they are, as the word
    // alone in a box that does not wrap.
    for (const int letters : {20000, 200000}) {
        SCOPED_TRACE(letters);
        const QString word(letters, u'm');
        double widths[2] = {};
        for (const auto wrap : {QTextOption::WordWrap, QTextOption::NoWrap}) {
            QTextDocument document;
            const bool wraps = wrap == QTextOption::WordWrap;
            auto *layout = new TextDocumentLayout(
                &document,
                {.size = {wraps ? 30 : TextContainer::unlimited, TextContainer::unlimited}, .wrapMode = wrap});
            layout->setSpansOnDemand(true);
            const QString string = wraps ? QStringLiteral("a ") + word + QStringLiteral(" a") : word;
            layout->setText(AttributedText(string, styled(Qt::AlignLeft, 20)), {}, false);
            for (const TextLines::Line line : layout->lines())
                widths[wrap == QTextOption::NoWrap ? 1 : 0] =
                    std::max(widths[wrap == QTextOption::NoWrap ? 1 : 0], line.rect.width());
        }
        EXPECT_GT(widths[1], 19 * letters);
        EXPECT_NEAR(widths[0], widths[1], 1);
    }
}

TEST(TextDocumentLayout, PlacesEachLineOfAPlainParagraphWithALineLongerThanAPieceBelowTheOneBefore)
{
    // Plain paragraphs, counted as laid out in pieces whatever their length, with one line longer than a piece: a
    // line of letters in a wide box, and a word longer than a piece where lines wrap at words.
    const struct
    {
        const char *name;
        QString string;
        double width;
        QTextOption::WrapMode wrap;
    } cases[] = {
        {"a long line after short ones", QStringLiteral("a\u2028").repeated(60000) + QString(5000, u'b'), 60000,
         QTextOption::WrapAtWordBoundaryOrAnywhere},
        {"a long word", QStringLiteral("a ").repeated(60000) + QString(5000, u'b') + QStringLiteral(" a").repeated(100),
         30, QTextOption::WordWrap},
    };
    for (const auto &[name, string, width, wrap] : cases) {
        SCOPED_TRACE(name);
        const TextContainer container{.size = {width, TextContainer::unlimited}, .wrapMode = wrap};
        const AttributedText text(string, styled(Qt::AlignLeft, 20));
        QTextDocument document;
        auto *layout = new TextDocumentLayout(&document, container);
        layout->setSpansOnDemand(true);
        layout->setText(text, {}, false);
        // Laid out whole, at the units that pieces let the text keep, Qt's layout stacks the last lines; in pieces,
        // each piece places its own.
        EXPECT_TRUE(layout->isInPieces(0));
        const TextLines &lines = layout->lines();
        ASSERT_GT(lines.size(), 50000);
        int stacked = 0;
        for (std::size_t line = 1; line < lines.size(); ++line)
            stacked += lines[line].rect.top() <= lines[line - 1].rect.top() ? 1 : 0;
        EXPECT_EQ(stacked, 0) << "of " << lines.size() << " lines";

        // The pieces give the lines that the whole paragraph has.
        QTextDocument wholeDocument;
        auto *whole = new TextDocumentLayout(&wholeDocument, container);
        whole->setSpansOnDemand(true);
        whole->setLaysOutInPieces(false);
        whole->setText(text, {}, false);
        ASSERT_EQ(whole->lines().size(), lines.size());
        for (std::size_t line = 0; line < lines.size(); ++line)
            ASSERT_EQ(lines[line].start, whole->lines()[line].start) << line;
    }
}

TEST(TextDocumentLayout, PlacesEachLineOfAPlainParagraphInWhichQtsControlComposesBelowTheOneBefore)
{
    // Right-to-left letters that the layout cannot compose in pieces, which Qt's control then composes in the
    // paragraph's own layout, laid out whole, where its lines run past what Qt places in the units that pieces let it
    // keep; and the composition dropped.
    const AttributedText text = tallParagraph(20000, {});
    Laid laid(text, 30);
    ASSERT_TRUE(laid.layout->isInPieces(0));
    const double units = laid.layout->unitsPerPoint();
    const QTextBlock block = laid.document.firstBlock();
    block.layout()->setPreeditArea(block.length() / 2, QStringLiteral("\u05D0\u05D1"));
    laid.document.markContentsDirty(block.position(), block.length());
    const QTextLayout &layout = *block.layout();
    ASSERT_GT(layout.lineCount(), 9000);
    EXPECT_EQ(stackedLines(layout), 0) << "of " << layout.lineCount() << " lines, at " << laid.layout->unitsPerPoint()
                                       << " units a point";

    block.layout()->setPreeditArea(-1, {});
    laid.document.markContentsDirty(block.position(), block.length());
    EXPECT_TRUE(laid.layout->isInPieces(0));
    EXPECT_EQ(laid.layout->unitsPerPoint(), units);
}

TEST(TextDocumentLayout, ACommitOfWhatAnInputMethodComposedTakesTheUnitsOfAFreshLayout)
{
    // Letters composed in the middle of a long plain paragraph and committed. Kana leave it plain text no more: a fresh
    // layout lays it out whole, in the coarser units that its length calls for. Latin letters leave it plain, past the
    // length at which its count of characters once called for coarser units: it stays in pieces and keeps its units.
    const struct
    {
        const char *name;
        int length;
        QString composed;
        bool staysPlain;
    } cases[] = {
        {"kana", 40000, QStringLiteral("\u304B\u3093"), false},
        {"Latin letters", 60000, QStringLiteral("xy"), true},
    };
    for (const auto &[name, length, composed, staysPlain] : cases) {
        SCOPED_TRACE(name);
        const AttributedText text = longParagraph(length);
        Laid pieced(text);
        ASSERT_TRUE(pieced.layout->isInPieces(0));
        const double units = pieced.layout->unitsPerPoint();
        const int at = int(text.string().indexOf(u' ', text.length() / 2)) + 1;
        ASSERT_TRUE(pieced.layout->setComposition(
            TextDocumentLayout::Composition{.position = at, .text = composed, .caret = 2}));
        pieced.layout->commitCompositionByNextEdit();
        QTextCursor cursor(&pieced.document);
        cursor.setPosition(at);
        cursor.insertText(composed);
        EXPECT_FALSE(pieced.layout->composition());

        AttributedText edited = text;
        edited.replace({at, 0}, composed);
        ASSERT_TRUE(pieced.layout->text() == edited);
        Laid fresh(edited);
        if (staysPlain) {
            EXPECT_EQ(fresh.layout->unitsPerPoint(), units);
        } else {
            EXPECT_LT(fresh.layout->unitsPerPoint(), units);
        }
        EXPECT_EQ(pieced.layout->unitsPerPoint(), fresh.layout->unitsPerPoint());
        expectSame(Outcome(*pieced.layout, staysPlain), Outcome(*fresh.layout, staysPlain));
    }
}

} // namespace
} // namespace qz
