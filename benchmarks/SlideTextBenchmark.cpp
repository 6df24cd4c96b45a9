/*
 * Times two things a user does to a text box, moving it and changing its width, each against plain
 * Qt doing similar work. Moving keeps the size, so the text's fit can stay as it is; a new width
 * calls for a new fit.
 */
#include <benchmarks/Comparison.h>
#include <figura/text/QZSlideElement.h>
#include <platform/drawing/DrawingContext.h>

#include <QTextDocument>

namespace qz {
namespace {

constexpr QRectF frame(100, 100, 900, 400);

QString verse(int repeats)
{
    return QStringLiteral("The quick brown fox jumps over the lazy dog. ").repeated(repeats);
}

std::shared_ptr<QZSlideElement> textElement(int repeats)
{
    const auto element = QZSlideElement::createTextElement(frame);
    QZSlideElementText &text = *element->text();
    text.setScaleBehavior(QZTextScaleBehavior::shrinkToFit);
    text.setTextStorage(AttributedText(verse(repeats), text.placeholderTextAttributes()));
    return element;
}

void dragText(benchmark::State &state)
{
    const auto element = textElement(4);
    QImage image(1280, 720, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    DrawingContext context(painter);
    int step = 0;
    for (auto _ : state) {
        // The offset runs 0.7, 1.4 and so on to 69.3, then returns to 0, so most steps land
        // between whole pixels.
        element->setBounds(frame.translated(++step % 100 * 0.7, 0));
        benchmark::DoNotOptimize(element->drawingBounds(true));
        element->draw(context, true, {});
    }
}

void drawPlainText(benchmark::State &state)
{
    QImage image(1280, 720, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QFont font = systemFontOfSize(42);
    font.setPixelSize(42);
    painter.setFont(font);
    const QString string = verse(4);
    int step = 0;
    for (auto _ : state)
        painter.drawText(frame.translated(++step % 100 * 0.7, 0), Qt::AlignCenter | Qt::TextWordWrap, string);
}

void refitText(benchmark::State &state)
{
    const auto element = textElement(20);
    int step = 0;
    for (auto _ : state) {
        // Only the right edge moves: widths run from 901 to 1099, then 900, at a constant height.
        element->setBounds(frame.adjusted(0, 0, ++step % 200, 0));
        benchmark::DoNotOptimize(element->drawingBounds(true));
    }
}

// Finds the largest whole pixel size, from 42 down, at which the text is no taller than the frame.
// It goes through the same widths as refitText().
void shrinkDocumentPixelByPixel(benchmark::State &state)
{
    int step = 0;
    for (auto _ : state) {
        QTextDocument document(verse(20));
        document.setTextWidth(frame.width() + ++step % 200);
        QFont font = systemFontOfSize(42);
        for (int size = 42; size > 0; --size) {
            font.setPixelSize(size);
            document.setDefaultFont(font);
            // Asking for the size makes the document lay itself out in the font just set, so each
            // size tried costs a full layout.
            if (document.size().height() <= frame.height())
                break;
        }
    }
}

const Comparison drag("text_drag", dragText, drawPlainText);
const Comparison refit("text_refit", refitText, shrinkDocumentPixelByPixel);

} // namespace
} // namespace qz
