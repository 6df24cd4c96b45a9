#include <platform/Rect.h>
#include <platform/text/TextDocumentLayout.h>
#include <testing/Testing.h>

#include <QTextDocument>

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
    explicit Laid(const AttributedText &text)
    {
        layout->setSpansOnDemand(true);
        layout->setKeepsGlyphs(true);
        layout->setText(text, {}, false);
    }

    QTextDocument document;
    TextDocumentLayout *layout = new TextDocumentLayout(&document, {.size = {300, TextContainer::unlimited}});
};

/// What the spans of every line cover, each measured.
QRectF measuredOneByOne(const AttributedText &text, std::size_t lineCount, TextDocumentLayout::Reach reach)
{
    Laid laid(text);
    laid.layout->makeSpans(0, lineCount);
    QRectF covered = laid.layout->linesRect(lineCount).value_or(QRectF());
    for (const TextLine &line : std::span(laid.layout->lines()).first(lineCount)) {
        for (const GlyphSpan &span : line.spans) {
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

} // namespace
} // namespace qz
