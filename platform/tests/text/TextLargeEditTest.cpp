// What a large edit keeps until it has been measured, what another layout of its text takes of that, and how a long
// text is let go of afterwards.

#include <platform/Rect.h>
#include <platform/text/TextDocumentLayout.h>
#include <testing/Testing.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <limits>
#include <vector>

namespace qz {
namespace {

constexpr std::size_t allLines = std::numeric_limits<std::size_t>::max();

TextAttributes plain(double size = 18)
{
    return {.font = systemFontOfSize(size), .foregroundColor = Qt::black};
}

/// Paragraphs that wrap, with letters that reach past their advances at the ends of lines.
QString paragraphs(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("jagged fjords %1 of words that wrap over lines, Ågård ends in f\n").arg(i);
    return text;
}

/// A layout of the kind that an editor keeps: spans on demand, no glyphs kept.
struct Edited
{
    Edited()
    {
        layout->setSpansOnDemand(true);
        layout->setText(AttributedText(QStringLiteral("begun"), plain()), plain(), false);
    }

    QTextDocument document;
    TextDocumentLayout *layout = new TextDocumentLayout(&document, {.size = {300, TextContainer::unlimited}});
};

TEST(TextLargeEdit, ALargeEditIsMeasuredAsAFreshLayoutAndThenKeepsNoGlyphs)
{
    Edited edited;
    QTextCursor cursor(&edited.document);
    cursor.movePosition(QTextCursor::End);
    // Enough for the edit to count as large, in paragraphs laid out whole.
    const QString pasted = paragraphs(400);
    ASSERT_GT(pasted.size(), 16384);
    cursor.insertText(pasted);

    TextDocumentLayout &layout = *edited.layout;
    const std::size_t lineCount = layout.lines().size();
    const QRectF used = layout.linesRect(lineCount).value();
    const QRectF measured = layout.enclose(used, lineCount, TextDocumentLayout::Reach::glyphs);

    QTextDocument freshDocument;
    auto *fresh = new TextDocumentLayout(&freshDocument, {.size = {300, TextContainer::unlimited}});
    fresh->setSpansOnDemand(true);
    fresh->setText(layout.text(), plain(), false);
    ASSERT_EQ(fresh->lines().size(), lineCount);
    EXPECT_TRUE(exactlyEqual(measured, fresh->enclose(used, lineCount, TextDocumentLayout::Reach::glyphs)));
    // The glyphs went once measured, and what was measured stays.
    for (QTextBlock block = edited.document.begin(); block.isValid(); block = block.next())
        ASSERT_FALSE(block.layout()->cacheEnabled()) << "paragraph " << block.blockNumber();
    EXPECT_TRUE(exactlyEqual(layout.enclose(used, lineCount, TextDocumentLayout::Reach::glyphs), measured));
}

/// A layout of the kind that an element keeps, of @p text in @p width, told of what it shapes into spans.
struct Kept
{
    Kept(const AttributedText &text, double width)
        : layout(new TextDocumentLayout(&document, {.size = {width, TextContainer::unlimited}}))
    {
        layout->setSpansOnDemand(true);
        layout->setKeepsGlyphs(true);
        layout->setText(text, plain(), false);
        layout->setWorkObserver([this](TextDocumentLayout::Work work, TextRange) {
            if (work == TextDocumentLayout::Work::spans)
                ++shaped;
        });
    }

    QRectF enclosed() { return layout->enclose(layout->linesRect(allLines).value(), allLines, Reach::glyphs); }

    using Reach = TextDocumentLayout::Reach;
    QTextDocument document;
    TextDocumentLayout *layout;
    int shaped = 0;
};

TEST(TextLargeEdit, ALayoutOfTheSameTextInTheSameLinesTakesWhatAnEditorMeasuredAndNoOtherDoes)
{
    Edited edited;
    QTextCursor cursor(&edited.document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(paragraphs(400));
    TextDocumentLayout &editor = *edited.layout;
    const std::size_t lineCount = editor.lines().size();
    const QRectF measured =
        editor.enclose(editor.linesRect(lineCount).value(), lineCount, TextDocumentLayout::Reach::glyphs);
    const AttributedText text = editor.text();

    Kept same(text, 300);
    same.layout->takeMeasuresOf(editor);
    EXPECT_TRUE(exactlyEqual(same.enclosed(), measured));
    EXPECT_EQ(same.shaped, 0) << "lines measured again";

    // In another width its lines are others, and so is what they cover.
    Kept wider(text, 420);
    wider.layout->takeMeasuresOf(editor);
    const QRectF own = wider.enclosed();
    EXPECT_GT(wider.shaped, 0);
    Kept fresh(text, 420);
    EXPECT_TRUE(exactlyEqual(own, fresh.enclosed()));
    EXPECT_FALSE(exactlyEqual(own, measured));
}

TEST(TextLargeEdit, ALongTextGoesInStepsOfAFewParagraphsOrCharactersAndLeavesNothing)
{
    const struct
    {
        const char *name;
        QString text;
    } cases[] = {
        {"many short paragraphs", paragraphs(3000)},
        {"long paragraphs among short ones", paragraphs(200) + QString(40'000, u'w') + u'\n' + paragraphs(50)
                                                 + QString(70'000, u'x') + u'\n' + paragraphs(10)},
        {"one long paragraph", QString(200'000, u'y')},
    };
    for (const auto &[name, text] : cases) {
        SCOPED_TRACE(name);
        auto *document = new QTextDocument;
        auto *layout = new TextDocumentLayout(document, {.size = {300, TextContainer::unlimited}});
        layout->setSpansOnDemand(true);
        layout->setText(AttributedText(text, plain(12)), plain(12), false);
        ASSERT_GT(layout->lines().size(), 0);
        const QPointer<QTextDocument> watched(document);

        struct Step
        {
            int removed;
            int paragraphs;
        };
        std::vector<Step> steps;
        int blocks = document->blockCount();
        QObject::connect(document, &QTextDocument::contentsChange, [&](int, int removed, int) {
            if (!watched)
                return;
            steps.push_back({removed, blocks - watched->blockCount()});
            blocks = watched->blockCount();
        });
        releaseLater(document);
        const QDeadlineTimer deadline(60'000);
        while (watched && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        ASSERT_TRUE(watched.isNull()) << "the document was not let go of";

        for (const Step &step : steps) {
            EXPECT_LE(step.paragraphs, 64);
            // A step takes more characters only where one paragraph alone holds them.
            if (step.removed > 32768) {
                EXPECT_EQ(step.paragraphs, 1) << step.removed << " characters";
            }
        }
        // Nothing is left that the steps would still act on.
        for (int turn = 0; turn < 10; ++turn)
            QCoreApplication::processEvents();
    }
}

} // namespace
} // namespace qz
