#include <platform/drawing/DrawingContext.h>
#include <platform/text/TextDocumentLayout.h>

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace qz {
namespace {

constexpr int attributesProperty = QTextFormat::UserProperty;

constexpr double finestResolution = 64;
constexpr double coarsestResolution = 1.0 / 8;
/// Font metrics overflow at about twice this many units.
constexpr double largestFontInUnits = 8192;
/// Lines are placed in 26.6 fixed point.
constexpr double largestExtentInUnits = 8e6;

int screenDpi()
{
    return QImage(1, 1, QImage::Format_Mono).logicalDpiY();
}

TextAttributes attributesOf(const QTextCharFormat &format)
{
    return format.property(attributesProperty).value<TextAttributes>();
}

TextAttributes leadingAttributes(const QTextBlock &block)
{
    return attributesOf(block.begin().atEnd() ? block.charFormat() : block.begin().fragment().charFormat());
}

ParagraphStyle styleOf(const QTextBlock &block)
{
    return leadingAttributes(block).paragraphStyle.value_or(ParagraphStyle());
}

bool endsParagraph(QChar character)
{
    return character == u'\n' || character == u'\r' || character == QChar::ParagraphSeparator;
}

double lineHeight(double naturalHeight, const ParagraphStyle &style, double unitsPerPoint)
{
    double height = style.lineHeightMultiple > 0 ? naturalHeight * style.lineHeightMultiple : naturalHeight;
    height = std::max(height, style.minimumLineHeight * unitsPerPoint);
    return style.maximumLineHeight > 0 ? std::min(height, style.maximumLineHeight * unitsPerPoint) : height;
}

} // namespace

/// A list marker and the gutter that the paragraph leaves free for it, in layout units.
struct TextDocumentLayout::Marker
{
    Marker() = default;
    Marker(const QString &text, const QFont &font, Qt::LayoutDirection direction, const QPaintDevice *device)
    {
        QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
        option.setTextDirection(direction);
        QTextLayout layout(text, font, device);
        layout.setTextOption(option);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        glyphRuns = layout.glyphRuns();
        ascent = line.ascent();
        width = line.naturalTextWidth();
        gutter = std::max(line.height(), width + line.height() / 3);
    }

    QList<QGlyphRun> glyphRuns;
    double ascent = 0;
    double width = 0;
    double gutter = 0;
};

TextDocumentLayout::TextDocumentLayout(QTextDocument *document, const TextContainer &container)
    : QAbstractTextDocumentLayout(document)
    , m_container(container)
    , m_device(1, 1, QImage::Format_Mono)
{
    setPaintDevice(&m_device);
    document->setDocumentLayout(this);
}

void TextDocumentLayout::chooseResolution(const AttributedText &text, const TextAttributes &emptyAttributes)
{
    double largestFont = text.isEmpty() ? fontSize(emptyAttributes.effectiveFont()) : 0;
    for (const AttributedText::Run &run : text.runs())
        largestFont = std::max(largestFont, fontSize(run.attributes.effectiveFont()));
    const double widest = std::isfinite(m_container.size.width()) ? m_container.size.width() : 0;
    const double extent = std::max(widest, largestFont * text.length() / 2);

    m_unitsPerPoint = finestResolution;
    while (m_unitsPerPoint > coarsestResolution
           && (largestFont * m_unitsPerPoint > largestFontInUnits || extent * m_unitsPerPoint > largestExtentInUnits))
        m_unitsPerPoint /= 2;

    constexpr double pointsPerMeter = 72 / 0.0254;
    m_device.setDotsPerMeterX(qRound(pointsPerMeter * m_unitsPerPoint));
    m_device.setDotsPerMeterY(m_device.dotsPerMeterX());
}

QTextCharFormat TextDocumentLayout::charFormat(const TextAttributes &attributes, bool allCaps) const
{
    QFont font = attributes.effectiveFont();
    font.setPointSizeF(std::clamp(fontSize(font), 1 / m_unitsPerPoint, largestFontInUnits / m_unitsPerPoint));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    if (allCaps)
        font.setCapitalization(QFont::AllUppercase);
    if (attributes.kerning.value_or(0) != 0) {
        // Qt takes the spacing to be screen pixels, and multiplies it by the whole part of this ratio itself.
        const int ratio = std::max(1, m_device.logicalDpiY() / screenDpi());
        font.setLetterSpacing(QFont::AbsoluteSpacing, *attributes.kerning * m_unitsPerPoint / ratio);
    }

    QTextCharFormat format;
    format.setFont(font);
    format.setProperty(attributesProperty, QVariant::fromValue(attributes));
    return format;
}

void TextDocumentLayout::setText(const AttributedText &text, const TextAttributes &emptyAttributes, bool allCaps)
{
    chooseResolution(text, emptyAttributes);
    m_outlines = std::make_shared<GlyphOutlines>();
    const QString &string = text.string();
    const auto formatAt = [&](int index) {
        return charFormat(text.isEmpty() ? emptyAttributes : text.attributesAt(index), allCaps);
    };

    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    cursor.setBlockCharFormat(formatAt(0));
    cursor.block().setUserState(0);
    for (const AttributedText::Run &run : text.runs()) {
        const QTextCharFormat format = charFormat(run.attributes, allCaps);
        int start = run.range.location;
        for (int i = start; i < run.range.end(); ++i) {
            if (!endsParagraph(string[i]))
                continue;
            cursor.insertText(string.mid(start, i - start), format);
            start = i + 1;
            if (QStringView(string).sliced(i).startsWith(u"\r\n"))
                continue;
            cursor.insertBlock({}, formatAt(start));
            // A two-character break is one character in the document, so each block notes where it began.
            cursor.block().setUserState(start);
        }
        cursor.insertText(string.mid(start, run.range.end() - start), format);
    }
    cursor.endEditBlock();
}

AttributedText TextDocumentLayout::text() const
{
    AttributedText result;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        TextAttributes attributes = attributesOf(block.charFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            attributes = attributesOf(it.fragment().charFormat());
            result.append(it.fragment().text(), attributes);
        }
        if (block.next().isValid())
            result.append(QStringLiteral("\n"), attributes);
    }
    return result;
}

void TextDocumentLayout::setWidth(double width)
{
    if (std::exchange(m_container.size.rwidth(), width) != width)
        layOut();
}

void TextDocumentLayout::documentChanged(int, int, int)
{
    layOut();
}

QTextOption TextDocumentLayout::textOption(const QTextBlock &block, const ParagraphStyle &style) const
{
    QTextOption option;
    option.setUseDesignMetrics(true);
    option.setTextDirection(block.textDirection());
    option.setWrapMode(m_container.wrapMode);
    if (std::isfinite(m_container.size.width()))
        option.setAlignment(QStyle::visualAlignment(block.textDirection(), style.alignment));

    // Qt takes tab positions to be screen pixels and converts them to the device's itself.
    const double tabUnit = m_unitsPerPoint * screenDpi() / m_device.logicalDpiY();
    QList<double> stops = style.tabStops;
    for (double &stop : stops)
        stop *= tabUnit;
    option.setTabArray(stops);
    option.setTabStopDistance(style.defaultTabInterval * tabUnit);
    return option;
}

/// One for each paragraph; empty outside lists and for a blank paragraph, which takes no number.
std::vector<TextDocumentLayout::Marker> TextDocumentLayout::markers() const
{
    std::vector<Marker> result;
    for (QTextBlock block = document()->begin(); block.isValid();) {
        const std::optional<TextList> list = styleOf(block).textList;
        const size_t first = result.size();
        int itemNumber = 0;
        double widestGutter = 0;
        for (; block.isValid() && styleOf(block).textList == list; block = block.next()) {
            Marker &marker = result.emplace_back();
            if (list && block.length() > 1)
                marker = Marker(list->marker(++itemNumber), charFormat(leadingAttributes(block), false).font(),
                                block.textDirection(), &m_device);
            widestGutter = std::max(widestGutter, marker.gutter);
        }
        // The items of a list line up, however their markers differ in width.
        for (Marker &marker : std::span(result).subspan(first))
            marker.gutter = widestGutter;
    }
    return result;
}

void TextDocumentLayout::layOut()
{
    m_lines.clear();
    double y = 0;
    const std::vector<Marker> blockMarkers = markers();
    auto marker = blockMarkers.begin();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const ParagraphStyle style = styleOf(block);
        if (!m_lines.empty())
            y += style.paragraphSpacingBefore * m_unitsPerPoint;
        y = layOutBlock(block, y, *marker++);
        y += style.paragraphSpacing * m_unitsPerPoint;
    }

    const QSizeF size = QSizeF(m_container.size.width(), m_lines.back().rect.bottom()) * m_unitsPerPoint;
    m_size = size.boundedTo({largestExtentInUnits, TextContainer::unlimited});
    Q_EMIT documentSizeChanged(m_size);
    Q_EMIT update();
}

double TextDocumentLayout::layOutBlock(QTextBlock block, double top, const Marker &marker)
{
    const TextAttributes attributes = leadingAttributes(block);
    const ParagraphStyle style = attributes.paragraphStyle.value_or(ParagraphStyle());
    const bool isRightToLeft = block.textDirection() == Qt::RightToLeft;
    const double width = std::min(largestExtentInUnits, m_container.size.width() * m_unitsPerPoint);

    QTextLayout &layout = *block.layout();
    layout.setTextOption(textOption(block, style));
    layout.setPosition({0, top});
    layout.beginLayout();
    const size_t firstLine = m_lines.size();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        const double indent = line.lineNumber() == 0 ? style.firstLineHeadIndent : style.headIndent;
        const double head = indent * m_unitsPerPoint + marker.gutter;
        const double tail = style.tailIndent * m_unitsPerPoint;
        line.setLeadingIncluded(true);
        line.setLineWidth(std::max(0.0, width - head - tail));
        const double height = lineHeight(line.height(), style, m_unitsPerPoint);
        line.setPosition({isRightToLeft ? tail : head, std::min(largestExtentInUnits, y + height - line.height())});
        m_lines.push_back({std::max(0, block.userState()) + line.textStart(),
                           QRectF(0, (top + y) / m_unitsPerPoint, 0, height / m_unitsPerPoint),
                           {}});
        y += height + style.lineSpacing * m_unitsPerPoint;
    }
    layout.endLayout();
    block.setLineCount(layout.lineCount());

    // Justified lines have their glyphs, and with them their width, only once the paragraph is complete.
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine source = layout.lineAt(i);
        TextLine &line = m_lines[firstLine + i];
        addSpans(line, block, source);
        QRectF extent = source.naturalTextRect();
        if (i == 0 && !marker.glyphRuns.isEmpty()) {
            extent.adjust(isRightToLeft ? 0 : -marker.gutter, 0, isRightToLeft ? marker.gutter : 0, 0);
            const double baseline = top + source.y() + source.ascent() + std::max(0.0, source.leading());
            const QPointF origin(isRightToLeft ? extent.right() - marker.width : extent.left(),
                                 baseline - marker.ascent);
            line.spans.emplace_back(attributes, marker.glyphRuns, origin, m_unitsPerPoint, m_outlines);
        }
        line.rect.moveLeft(extent.left() / m_unitsPerPoint);
        line.rect.setWidth(extent.width() / m_unitsPerPoint);
    }
    return top + y;
}

void TextDocumentLayout::addSpans(TextLine &line, const QTextBlock &block, const QTextLine &source) const
{
    const QTextLayout &layout = *block.layout();
    const auto add = [&](TextRange range, const TextAttributes &attributes) {
        range = range.intersected({source.textStart(), source.textLength()});
        const QList<QGlyphRun> runs =
            range.isEmpty() ? QList<QGlyphRun>() : source.glyphRuns(range.location, range.length);
        if (runs.isEmpty())
            return;
        GlyphSpan &span = line.spans.emplace_back(attributes, runs, layout.position(), m_unitsPerPoint, m_outlines);
        if (attributes.underlineStyle.value_or(UnderlineStyle::none) == UnderlineStyle::none)
            return;
        QRectF extent;
        for (const QGlyphRun &run : runs)
            extent |= run.boundingRect();
        extent &= source.naturalTextRect();
        const QRawFont font = runs.first().rawFont();
        const double baseline = layout.position().y() + source.y() + source.ascent() + std::max(0.0, source.leading());
        span.setUnderline({QPointF(extent.left(), baseline + font.underlinePosition()) / m_unitsPerPoint,
                           QSizeF(extent.width(), font.lineThickness()) / m_unitsPerPoint});
    };

    // Text that an input method is still composing is in the layout but not in the block.
    const TextRange composed{layout.preeditAreaPosition(), int(layout.preeditAreaText().size())};
    TextAttributes composedAttributes = composed.isEmpty() ? TextAttributes() : leadingAttributes(block);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const TextRange range{it.fragment().position() - block.position(), it.fragment().length()};
        if (range.end() + composed.length <= source.textStart())
            continue;
        if (range.location >= source.textStart() + source.textLength())
            break;
        const TextAttributes attributes = attributesOf(it.fragment().charFormat());
        const int before =
            composed.isEmpty() ? range.length : std::clamp(composed.location - range.location, 0, range.length);
        add({range.location, before}, attributes);
        add({range.location + before + composed.length, range.length - before}, attributes);
        if (before > 0 && !composed.isEmpty())
            composedAttributes = attributes;
    }
    composedAttributes.underlineStyle = UnderlineStyle::single;
    add(composed, composedAttributes);
}

QRectF TextDocumentLayout::blockBoundingRect(const QTextBlock &block) const
{
    if (!block.isValid())
        return {};
    return {block.layout()->position(), QSizeF(m_size.width(), block.layout()->boundingRect().bottom())};
}

int TextDocumentLayout::hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const
{
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout &layout = *block.layout();
        const QPointF local = point - layout.position();
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            const bool isLast = i == layout.lineCount() - 1 && !block.next().isValid();
            if (local.y() >= line.rect().bottom() && !isLast)
                continue;
            if (accuracy == Qt::ExactHit && !line.naturalTextRect().contains(local))
                return -1;
            return block.position() + line.xToCursor(local.x());
        }
    }
    return -1;
}

void TextDocumentLayout::draw(QPainter *painter, const PaintContext &context)
{
    drawSelections(*painter, context.selections);

    painter->save();
    painter->scale(m_unitsPerPoint, m_unitsPerPoint);
    const QRectF visible = DrawingContext(*painter).visibleRect();
    for (const bool strokes : {true, false}) {
        for (const TextLine &line : m_lines) {
            for (const GlyphSpan &span : line.spans) {
                if (!strokes || span.strokeWidthInPoints() > 0)
                    span.draw(*painter, visible, strokes);
            }
        }
    }
    painter->restore();

    drawCaret(*painter, context.cursorPosition);
}

void TextDocumentLayout::drawSelections(QPainter &painter, const QList<Selection> &selections) const
{
    for (const Selection &selection : selections) {
        QColor highlight = selection.format.background().color();
        highlight.setAlphaF(0.6f);
        QTextCharFormat format;
        format.setBackground(highlight);

        // Qt knows the shape of a selection in mixed writing directions; with a clear pen it paints nothing else.
        painter.setPen(Qt::transparent);
        const int start = selection.cursor.selectionStart();
        const int end = selection.cursor.selectionEnd();
        for (auto block = document()->findBlock(start); block.isValid() && block.position() < end; block = block.next())
            block.layout()->draw(&painter, {}, {{start - block.position(), end - start, format}});
    }
}

void TextDocumentLayout::drawCaret(QPainter &painter, int position) const
{
    // -1 hides the caret; anything lower counts into the text that an input method is composing.
    if (position == -1)
        return;
    QTextBlock block = position >= 0 ? document()->findBlock(position) : document()->begin();
    while (position < 0 && block.isValid() && block.layout()->preeditAreaText().isEmpty())
        block = block.next();
    if (!block.isValid())
        return;

    const QTextLayout &layout = *block.layout();
    const int index = position >= 0 ? position - block.position() : layout.preeditAreaPosition() - (position + 2);
    const QTextLine line = layout.lineForTextPosition(index);
    if (!line.isValid())
        return;

    QTextCursor cursor(block);
    cursor.setPosition(block.position() + std::min(index, block.length() - 1));
    QColor color = attributesOf(cursor.charFormat()).effectiveColor();
    color.setAlpha(255);

    constexpr double widthOnScreen = 1.5;
    const double width = widthOnScreen / std::sqrt(std::abs(painter.transform().determinant()));
    painter.fillRect(QRectF(line.cursorToX(index) - width / 2, layout.position().y() + line.y(), width, line.height()),
                     color);
}

} // namespace qz
