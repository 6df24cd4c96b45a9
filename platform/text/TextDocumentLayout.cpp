#include <platform/Rect.h>
#include <platform/drawing/DrawingContext.h>
#include <platform/drawing/DrawingThreads.h>
#include <platform/text/TextDocumentLayout.h>

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSemaphore>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <variant>

namespace qz {
namespace {

constexpr int attributesProperty = QTextFormat::UserProperty;
/// The resolution that a format's font was made for.
constexpr int unitsPerPointProperty = QTextFormat::UserProperty + 1;

constexpr double finestResolution = 64;
constexpr double coarsestResolution = 1.0 / 8;
/// Font metrics overflow at about twice this many units.
constexpr double largestFontInUnits = 8192;
/// Lines are placed in 26.6 fixed point.
constexpr double largestExtentInUnits = 8e6;

/// Paragraphs shorter than this in all are laid out on the calling thread alone, as for a keystroke: waking threads
/// would cost more than they save.
constexpr qsizetype leastSharedLength = 16384;
/// The same for the lines that measuring what a text's glyphs cover must lay out.
constexpr std::size_t leastSharedLines = 256;

/// The text layer's own threads, apart from the drawing layer's: Qt keeps a font cache for each thread that lays text
/// out, which starts timers, and only Qt's own threads may. They go with the application, and only the thread that
/// lays text out asks for them.
QThreadPool &textThreads()
{
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setObjectName(QStringLiteral("text layout"));
    }
    return *pool;
}

/// Does @p work for each part from 0 up to @p count, on this thread and on as many helpers at once as the drawing
/// layer may have (none where that is 0), and returns once all are done. Each thread hands the parts that it does a
/// @p State of its own, which it makes and destroys itself.
template<typename State = std::monostate, typename Work>
void shareTextWork(int count, const Work &work)
{
    const int helpers = std::min(drawingThreads(), count - 1);
    std::atomic<int> next{0};
    const auto doParts = [&] {
        State state{};
        for (int part = next++; part < count; part = next++)
            work(part, state);
    };
    QSemaphore finished;
    int started = 0;
    if (helpers > 0) {
        QThreadPool &pool = textThreads();
        pool.setMaxThreadCount(std::max(pool.maxThreadCount(), helpers));
        while (started < helpers && pool.tryStart([&] {
            doParts();
            finished.release();
        }))
            ++started;
    }
    doParts();
    finished.acquire(started);
}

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

/// For each block, the rects of its lines united, given where each block's lines start among @p lines.
std::vector<std::optional<QRectF>> blockRects(const std::vector<TextLine> &lines, const std::vector<int> &starts,
                                              int first)
{
    std::vector<std::optional<QRectF>> rects;
    rects.reserve(starts.size());
    for (std::size_t block = 0; block + 1 < starts.size(); ++block) {
        std::optional<QRectF> &rect = rects.emplace_back();
        for (int line = starts[block] - first; line < starts[block + 1] - first; ++line)
            unite(rect, lines[line].rect);
    }
    return rects;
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

double TextDocumentLayout::resolutionFor(double largestFont, qsizetype length) const
{
    const double widest = std::isfinite(m_container.size.width()) ? m_container.size.width() : 0;
    const double extent = std::max(widest, largestFont * double(length) / 2);

    double unitsPerPoint = finestResolution;
    while (unitsPerPoint > coarsestResolution
           && (largestFont * unitsPerPoint > largestFontInUnits || extent * unitsPerPoint > largestExtentInUnits))
        unitsPerPoint /= 2;
    return unitsPerPoint;
}

double TextDocumentLayout::resolutionFor(const AttributedText &text, const TextAttributes &emptyAttributes) const
{
    double largestFont = text.isEmpty() ? fontSize(emptyAttributes.effectiveFont()) : 0;
    for (const AttributedText::Run &run : text.runs())
        largestFont = std::max(largestFont, fontSize(run.attributes.effectiveFont()));
    return resolutionFor(largestFont, text.length());
}

double TextDocumentLayout::resolutionForDocument() const
{
    double largestFont = 0;
    for (const QTextFormat &format : document()->allFormats()) {
        if (format.isCharFormat())
            largestFont = std::max(largestFont, fontSize(attributesOf(format.toCharFormat()).effectiveFont()));
    }
    return resolutionFor(largestFont, document()->characterCount() - 1);
}

void TextDocumentLayout::chooseResolution(const AttributedText &text, const TextAttributes &emptyAttributes)
{
    useResolution(resolutionFor(text, emptyAttributes));
}

void TextDocumentLayout::useResolution(double unitsPerPoint)
{
    m_unitsPerPoint = unitsPerPoint;
    m_refits.clear();
    m_fontReaches.clear();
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
    format.setProperty(unitsPerPointProperty, m_unitsPerPoint);
    return format;
}

void TextDocumentLayout::refitFonts(QTextLayout &layout, const QTextBlock &block) const
{
    // An edit that calls for another resolution leaves the formats in the document as they were, where undo and redo
    // expect them; the fragments whose fonts were made for another resolution take this one's over theirs.
    QList<QTextLayout::FormatRange> formats = layout.formats();
    const auto isRefit = [](const QTextLayout::FormatRange &range) {
        return range.format.hasProperty(unitsPerPointProperty);
    };
    const qsizetype refits = formats.removeIf(isRefit);
    bool isRefitting = false;
    if (m_mayHaveStaleFonts) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            auto found = m_refits.find(fragment.charFormatIndex());
            if (found == m_refits.end()) {
                const QTextCharFormat format = fragment.charFormat();
                std::optional<QTextCharFormat> refit;
                if (format.hasProperty(attributesProperty)
                    && format.doubleProperty(unitsPerPointProperty) != m_unitsPerPoint) {
                    // Most fonts are the same at every resolution; only letter spacing and the sizes at either end
                    // differ.
                    const QFont font =
                        charFormat(attributesOf(format), format.fontCapitalization() == QFont::AllUppercase).font();
                    if (font != format.font()) {
                        refit.emplace();
                        refit->setFont(font);
                        refit->setProperty(unitsPerPointProperty, m_unitsPerPoint);
                    }
                }
                found = m_refits.emplace(fragment.charFormatIndex(), std::move(refit)).first;
            }
            if (found->second) {
                formats.append({fragment.position() - block.position(), fragment.length(), *found->second});
                isRefitting = true;
            }
        }
    }
    if (refits > 0 || isRefitting)
        layout.setFormats(formats);
}

void TextDocumentLayout::setText(const AttributedText &text, const TextAttributes &emptyAttributes, bool allCaps)
{
    chooseResolution(text, emptyAttributes);
    m_mayHaveStaleFonts = false;
    m_hasTwoCharacterBreaks = text.string().contains(u'\r');
    m_outlines = std::make_shared<GlyphOutlines>();
    const QString &string = text.string();
    const auto formatAt = [&](int index) {
        return charFormat(text.isEmpty() ? emptyAttributes : text.attributesAt(index), allCaps);
    };

    const QScopedValueRollback setting(m_isSettingText, true);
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

namespace {

/// How many of the leading (or, with @p fromEnd, trailing) @p length characters of two strings are the same: compared
/// in blocks first, which the library does at the memory's speed.
qsizetype sameCharacters(const QChar *a, const QChar *b, qsizetype length, bool fromEnd)
{
    constexpr qsizetype blockLength = 4096;
    qsizetype same = 0;
    while (length - same >= blockLength) {
        const qsizetype offset = fromEnd ? length - same - blockLength : same;
        if (std::memcmp(a + offset, b + offset, blockLength * sizeof(QChar)) != 0)
            break;
        same += blockLength;
    }
    if (fromEnd) {
        while (same < length && a[length - same - 1] == b[length - same - 1])
            ++same;
    } else {
        while (same < length && a[same] == b[same])
            ++same;
    }
    return same;
}

/// How many characters, from the start, two texts share with the same attributes.
int sharedPrefix(const AttributedText &first, const AttributedText &second)
{
    const QString &a = first.string(), &b = second.string();
    const auto length = std::min(a.size(), b.size());
    int shared = int(sameCharacters(a.constData(), b.constData(), length, false));
    auto run = first.runs().begin(), other = second.runs().begin();
    for (int position = 0; position < shared;) {
        if (run->attributes != other->attributes)
            return position;
        position = std::min(run->range.end(), other->range.end());
        if (run->range.end() == position)
            ++run;
        if (other->range.end() == position)
            ++other;
    }
    return shared;
}

/// How many characters, from the end, two texts share with the same attributes, leaving @p kept at the start alone.
int sharedSuffix(const AttributedText &first, const AttributedText &second, int kept)
{
    const QString &a = first.string(), &b = second.string();
    const auto length = std::min(a.size(), b.size()) - kept;
    int shared =
        int(sameCharacters(a.constData() + a.size() - length, b.constData() + b.size() - length, length, true));
    auto run = first.runs().rbegin(), other = second.runs().rbegin();
    for (int distance = 0; distance < shared;) {
        if (run->attributes != other->attributes)
            return distance;
        distance = std::min(first.length() - run->range.location, second.length() - other->range.location);
        if (first.length() - run->range.location == distance)
            ++run;
        if (second.length() - other->range.location == distance)
            ++other;
    }
    return shared;
}

} // namespace

bool TextDocumentLayout::revise(const AttributedText &previous, const AttributedText &text, bool allCaps)
{
    if (!m_spansOnDemand || m_hasTwoCharacterBreaks || previous.isEmpty() || text.isEmpty()
        || resolutionFor(text, {}) != m_unitsPerPoint)
        return false;
    // Where the text says how it came from the one before, the long stretches that an edit left alone need no
    // comparing.
    const std::optional<SharedEnds> known = text.knownSharedEnds(previous);
    const int start = known ? known->head : sharedPrefix(previous, text);
    const int end = text.length() - (known ? known->tail : sharedSuffix(previous, text, start));
    const int previousEnd = end + previous.length() - text.length();
    if (start == end && start == previousEnd)
        return true;
    // The text around the change is the one that was set, which had none.
    if (QStringView(text.string()).sliced(start, end - start).contains(u'\r'))
        return false;

    const QString &string = text.string();
    const auto formatAt = [&](int index) { return charFormat(text.attributesAt(index), allCaps); };
    const QScopedValueRollback setting(m_isSettingText, true);
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.setPosition(start);
    cursor.setPosition(previousEnd, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    // Where a paragraph break went, the paragraph that is left may note where the second of the two began.
    cursor.block().setUserState(cursor.block().position());
    if (start == 0 || endsParagraph(string[start - 1]))
        cursor.setBlockCharFormat(formatAt(start));
    for (const AttributedText::Run &run : text.runs()) {
        const TextRange part = run.range.intersected({start, end - start});
        if (part.isEmpty())
            continue;
        const QTextCharFormat format = charFormat(run.attributes, allCaps);
        int from = part.location;
        for (int i = from; i < part.end(); ++i) {
            if (!endsParagraph(string[i]))
                continue;
            cursor.insertText(string.mid(from, i - from), format);
            from = i + 1;
            cursor.insertBlock({}, formatAt(from));
            cursor.block().setUserState(from);
        }
        cursor.insertText(string.mid(from, part.end() - from), format);
    }
    const int lastChanged = cursor.block().blockNumber();
    cursor.endEditBlock();

    // The paragraphs below keep their layout, and note where they now begin.
    const int shift = text.length() - previous.length();
    if (shift != 0) {
        for (QTextBlock block = document()->findBlockByNumber(lastChanged).next(); block.isValid();
             block = block.next())
            block.setUserState(block.userState() + shift);
        for (auto line = m_lines.begin() + m_blockLines[lastChanged + 1]; line != m_lines.end(); ++line)
            line->start += shift;
    }
    return true;
}

AttributedText TextDocumentLayout::text() const
{
    return text({0, document()->characterCount()});
}

AttributedText TextDocumentLayout::text(TextRange range) const
{
    range = range.intersected({0, document()->characterCount() - 1});
    AttributedText result;
    for (QTextBlock block = document()->findBlock(range.location); block.isValid() && block.position() < range.end();
         block = block.next()) {
        TextAttributes attributes = attributesOf(block.charFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            attributes = attributesOf(fragment.charFormat());
            const TextRange part = range.intersected({fragment.position(), fragment.length()});
            if (!part.isEmpty())
                result.append(fragment.text().mid(part.location - fragment.position(), part.length), attributes);
        }
        const int breakPosition = block.position() + block.length() - 1;
        if (block.next().isValid() && breakPosition >= range.location && breakPosition < range.end())
            result.append(QStringLiteral("\n"), attributes);
    }
    return result;
}

void TextDocumentLayout::setWidth(double width)
{
    if (std::exchange(m_container.size.rwidth(), width) != width)
        layOut();
}

void TextDocumentLayout::documentChanged(int from, int, int charsAdded)
{
    const QTextDocument &document = *this->document();
    const int previousCount = int(m_blockBottoms.size());
    QTextBlock first = document.findBlock(from);
    QTextBlock last = document.findBlock(std::min(from + charsAdded, document.characterCount() - 1));
    if (!m_spansOnDemand || previousCount == 0 || !first.isValid() || !last.isValid())
        return layOut();
    // An edit may make the text too long for the resolution that it was set at: its lines would run past what Qt
    // can place. Fonts then take another size and letter spacing in layout units, and every paragraph is laid out
    // anew.
    if (const double needed = resolutionForDocument(); !m_isSettingText && needed != m_unitsPerPoint) {
        useResolution(needed);
        m_mayHaveStaleFonts = true;
        return layOut();
    }
    // The markers of a list depend on all its items, so a change next to a list lays all of it out again.
    const auto isListItem = [](const QTextBlock &block) { return block.isValid() && styleOf(block).textList; };
    while (isListItem(first.previous()))
        first = first.previous();
    while (isListItem(last.next()))
        last = last.next();
    const int previousLast = last.blockNumber() - (document.blockCount() - previousCount);
    if (previousLast < first.blockNumber() - 1 || previousLast >= previousCount)
        return layOut();
    layOut(first.blockNumber(), last.blockNumber(), previousLast);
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
std::vector<TextDocumentLayout::Marker> TextDocumentLayout::markers(QTextBlock first, const QTextBlock &end) const
{
    std::vector<Marker> result;
    for (QTextBlock block = first; block.isValid() && block != end;) {
        const std::optional<TextList> list = styleOf(block).textList;
        const size_t groupStart = result.size();
        int itemNumber = 0;
        double widestGutter = 0;
        for (; block.isValid() && block != end && styleOf(block).textList == list; block = block.next()) {
            Marker &marker = result.emplace_back();
            if (list && block.length() > 1)
                marker = Marker(list->marker(++itemNumber), charFormat(leadingAttributes(block), false).font(),
                                block.textDirection(), &m_device);
            widestGutter = std::max(widestGutter, marker.gutter);
        }
        // The items of a list line up, however their markers differ in width.
        for (Marker &marker : std::span(result).subspan(groupStart))
            marker.gutter = widestGutter;
    }
    return result;
}

void TextDocumentLayout::layOut()
{
    m_lines.clear();
    m_blockLines.clear();
    m_blockBottoms.clear();
    m_markers = markers(document()->begin(), {});
    std::vector<QTextBlock> blocks;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        blocks.push_back(block);
    const std::vector<Breaks> breaks = breakLines(blocks, m_markers);
    double y = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const ParagraphStyle style = styleOf(blocks[i]);
        m_blockLines.push_back(int(m_lines.size()));
        if (!m_lines.empty())
            y += style.paragraphSpacingBefore * m_unitsPerPoint;
        y = placeBlock(blocks[i], y, m_markers[i], breaks[i], m_lines);
        y += style.paragraphSpacing * m_unitsPerPoint;
        m_blockBottoms.push_back(y);
    }
    m_blockLines.push_back(int(m_lines.size()));
    m_blockRects = blockRects(m_lines, m_blockLines, 0);
    m_hasSpans.assign(m_lines.size(), !m_spansOnDemand);
    m_blockCovered.assign(m_blockBottoms.size(), {});
    m_lineIndex.rebuild(m_lines, inkReach());
    finishLayout();
}

void TextDocumentLayout::layOut(int first, int last, int previousLast)
{
    const int lineStart = m_blockLines[first];
    const int previousLineEnd = m_blockLines[previousLast + 1];
    const double previousBottom = previousLast >= 0 ? m_blockBottoms[previousLast] : 0;
    const QTextBlock firstBlock = document()->findBlockByNumber(first);
    const QTextBlock end = document()->findBlockByNumber(last).next();

    std::vector<Marker> markers = this->markers(firstBlock, end);
    std::vector<TextLine> lines;
    std::vector<int> blockLines;
    std::vector<double> bottoms;
    std::vector<QTextBlock> blocks;
    for (QTextBlock block = firstBlock; block != end; block = block.next())
        blocks.push_back(block);
    const std::vector<Breaks> breaks = breakLines(blocks, markers);
    double y = first > 0 ? m_blockBottoms[first - 1] : 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const ParagraphStyle style = styleOf(blocks[i]);
        blockLines.push_back(lineStart + int(lines.size()));
        if (lineStart + lines.size() > 0)
            y += style.paragraphSpacingBefore * m_unitsPerPoint;
        y = placeBlock(blocks[i], y, markers[i], breaks[i], lines);
        y += style.paragraphSpacing * m_unitsPerPoint;
        bottoms.push_back(y);
    }

    // Below the change, everything only moves.
    const double shift = y - previousBottom;
    const int lineShift = int(lines.size()) - (previousLineEnd - lineStart);
    if (shift != 0) {
        for (QTextBlock block = end; block.isValid(); block = block.next())
            block.layout()->setPosition(block.layout()->position() + QPointF(0, shift));
        for (auto line = m_lines.begin() + previousLineEnd; line != m_lines.end(); ++line) {
            line->rect.translate(0, shift / m_unitsPerPoint);
            for (GlyphSpan &span : line->spans)
                span.moveDown(shift / m_unitsPerPoint);
        }
    }
    for (auto index = m_blockLines.begin() + previousLast + 1; index != m_blockLines.end(); ++index)
        *index += lineShift;
    for (auto bottom = m_blockBottoms.begin() + previousLast + 1; bottom != m_blockBottoms.end(); ++bottom)
        *bottom += shift;
    for (auto rect = m_blockRects.begin() + previousLast + 1; rect != m_blockRects.end(); ++rect) {
        if (*rect)
            (*rect)->translate(0, shift / m_unitsPerPoint);
    }
    for (auto covered = m_blockCovered.begin() + previousLast + 1; covered != m_blockCovered.end(); ++covered) {
        for (std::optional<QRectF> *rect : {&covered->glyphs, &covered->painted, &covered->unmeasured}) {
            if (*rect)
                (*rect)->translate(0, shift / m_unitsPerPoint);
        }
    }

    // Moving everything below only where the count changed, which a keystroke seldom does.
    const auto splice = [](auto &kept, std::size_t at, std::size_t count, auto &&laidOut) {
        if (count == laidOut.size()) {
            std::move(laidOut.begin(), laidOut.end(), kept.begin() + at);
            return;
        }
        kept.erase(kept.begin() + at, kept.begin() + at + count);
        kept.insert(kept.begin() + at, std::make_move_iterator(laidOut.begin()),
                    std::make_move_iterator(laidOut.end()));
    };
    const auto replace = [&](auto &kept, auto &&laidOut) { splice(kept, first, previousLast + 1 - first, laidOut); };
    replace(m_blockLines, blockLines);
    replace(m_blockBottoms, bottoms);
    replace(m_markers, markers);
    replace(m_blockCovered, std::vector<Covered>(bottoms.size()));
    {
        std::vector<int> starts = blockLines;
        starts.push_back(lineStart + int(lines.size()));
        for (int &start : starts)
            start -= lineStart;
        replace(m_blockRects, blockRects(lines, starts, 0));
    }
    const std::size_t addedLines = lines.size();
    splice(m_hasSpans, lineStart, previousLineEnd - lineStart, std::vector<bool>(addedLines, false));
    splice(m_lines, lineStart, previousLineEnd - lineStart, lines);
    m_lineIndex.update(m_lines, inkReach(), lineStart, previousLineEnd - lineStart, addedLines,
                       shift / m_unitsPerPoint);
    finishLayout();
}

void TextDocumentLayout::finishLayout()
{
    const QSizeF size = QSizeF(m_container.size.width(), m_lines.back().rect.bottom()) * m_unitsPerPoint;
    m_size = size.boundedTo({largestExtentInUnits, TextContainer::unlimited});
    Q_EMIT documentSizeChanged(m_size);
    Q_EMIT update();
}

double TextDocumentLayout::inkReach() const
{
    // Accents stacked on capitals, swashes, underlines and strokes stay within about two font sizes of their line;
    // shadows are only drawn by the text layout, but reach no further than their offset and blur.
    double reach = 0;
    for (const QTextFormat &format : document()->allFormats()) {
        if (!format.isCharFormat())
            continue;
        const TextAttributes attributes = attributesOf(format.toCharFormat());
        const double size = fontSize(attributes.effectiveFont());
        const double stroke = std::abs(attributes.strokeWidth.value_or(0)) / 100 * size;
        const double shadow =
            attributes.shadow ? std::abs(attributes.shadow->offset.y()) + std::abs(attributes.shadow->blurRadius) : 0;
        if (const double extent = 2 * size + stroke + shadow; std::isfinite(extent))
            reach = std::max(reach, extent);
    }
    return reach;
}

std::vector<TextDocumentLayout::Breaks> TextDocumentLayout::breakLines(const std::vector<QTextBlock> &blocks,
                                                                       const std::vector<Marker> &markers) const
{
    std::vector<Breaks> breaks(blocks.size());
    // Qt would otherwise shape a long paragraph again, all of it, as soon as the caret that an edit leaves in it is
    // placed or drawn; the glyphs of a paragraph that shows are kept from then on anyway.
    const bool keepsGlyphs = m_keepsGlyphs || (blocks.size() == 1 && blocks.front().length() >= leastSharedLength);
    std::vector<std::size_t> shared;
    qsizetype sharedLength = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (prepareBlock(blocks[i], keepsGlyphs)) {
            shared.push_back(i);
            sharedLength += blocks[i].length();
        } else {
            breaks[i] = breakBlock(blocks[i], markers[i]);
        }
    }
    if (sharedLength < leastSharedLength || shared.size() < 2) {
        for (const std::size_t i : shared)
            breaks[i] = breakBlock(blocks[i], markers[i]);
        return breaks;
    }

    prepareFormatsForThreads();
    shareTextWork(int(shared.size()), [&](int part, std::monostate) {
        const std::size_t i = shared[std::size_t(part)];
        breaks[i] = breakBlock(blocks[i], markers[i]);
        // Qt's layout keeps the fonts that it used last, which belong to this thread's font cache and must not be
        // used or released on another: setting its font again lets them go.
        QTextLayout &layout = *blocks[i].layout();
        layout.setFont(layout.font());
    });
    return breaks;
}

void TextDocumentLayout::prepareFormatsForThreads() const
{
    // Qt works a format's font out when it is first asked for, in the format that the whole document shares.
    for (const QTextFormat &format : document()->allFormats()) {
        if (format.isCharFormat())
            format.toCharFormat().font();
    }
}

bool TextDocumentLayout::prepareBlock(const QTextBlock &block, bool keepsGlyphs) const
{
    QTextLayout &layout = *block.layout();
    layout.setCacheEnabled(keepsGlyphs);
    refitFonts(layout, block);
    layout.setTextOption(textOption(block, styleOf(block)));
    // Qt adds the formats that a layout lays over the document's to the document's own, which no two threads may
    // do at once.
    return layout.formats().isEmpty() && layout.preeditAreaText().isEmpty();
}

TextDocumentLayout::Breaks TextDocumentLayout::breakBlock(const QTextBlock &block, const Marker &marker) const
{
    const ParagraphStyle style = styleOf(block);
    const double width = std::min(largestExtentInUnits, m_container.size.width() * m_unitsPerPoint);

    const bool isRightToLeft = block.textDirection() == Qt::RightToLeft;
    QTextLayout &layout = *block.layout();
    Breaks breaks;
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        const double indent = line.lineNumber() == 0 ? style.firstLineHeadIndent : style.headIndent;
        const double head = indent * m_unitsPerPoint + marker.gutter;
        const double tail = style.tailIndent * m_unitsPerPoint;
        line.setLeadingIncluded(true);
        line.setLineWidth(std::max(0.0, width - head - tail));
        const double height = lineHeight(line.height(), style, m_unitsPerPoint);
        line.setPosition({isRightToLeft ? tail : head, std::min(largestExtentInUnits, y + height - line.height())});
        breaks.lines.push_back({line.textStart(), y, height, {}});
        y += height + style.lineSpacing * m_unitsPerPoint;
    }
    layout.endLayout();
    // Justified lines have their glyphs, and with them their width, only once the paragraph is complete.
    for (int i = 0; i < layout.lineCount(); ++i)
        breaks.lines[std::size_t(i)].extent = layout.lineAt(i).naturalTextRect();
    breaks.height = y;
    return breaks;
}

double TextDocumentLayout::placeBlock(QTextBlock block, double top, const Marker &marker, const Breaks &breaks,
                                      std::vector<TextLine> &lines) const
{
    const bool isRightToLeft = block.textDirection() == Qt::RightToLeft;
    QTextLayout &layout = *block.layout();
    layout.setPosition({0, top});
    block.setLineCount(layout.lineCount());
    const size_t firstLine = lines.size();
    for (const Breaks::Line &broken : breaks.lines) {
        lines.push_back({std::max(0, block.userState()) + broken.textStart,
                         QRectF(0, (top + broken.y) / m_unitsPerPoint, 0, broken.height / m_unitsPerPoint),
                         {}});
    }
    for (int i = 0; i < layout.lineCount(); ++i) {
        TextLine &line = lines[firstLine + i];
        if (!m_spansOnDemand)
            addSpans(line, block, i, marker);
        QRectF extent = breaks.lines[std::size_t(i)].extent;
        if (i == 0 && !marker.glyphRuns.isEmpty())
            extent.adjust(isRightToLeft ? 0 : -marker.gutter, 0, isRightToLeft ? marker.gutter : 0, 0);
        line.rect.moveLeft(extent.left() / m_unitsPerPoint);
        line.rect.setWidth(extent.width() / m_unitsPerPoint);
    }
    return top + breaks.height;
}

void TextDocumentLayout::addSpans(TextLine &line, const QTextBlock &block, int lineNumber, const Marker &marker,
                                  const std::shared_ptr<GlyphOutlines> &outlines) const
{
    const QTextLayout &layout = *block.layout();
    const QTextLine source = layout.lineAt(lineNumber);
    addSpans(line, block, source, outlines ? outlines : m_outlines);
    if (lineNumber != 0 || marker.glyphRuns.isEmpty())
        return;
    const bool isRightToLeft = block.textDirection() == Qt::RightToLeft;
    QRectF extent = source.naturalTextRect();
    extent.adjust(isRightToLeft ? 0 : -marker.gutter, 0, isRightToLeft ? marker.gutter : 0, 0);
    const double baseline = layout.position().y() + source.y() + source.ascent() + std::max(0.0, source.leading());
    const QPointF origin(isRightToLeft ? extent.right() - marker.width : extent.left(), baseline - marker.ascent);
    line.spans.emplace_back(leadingAttributes(block), marker.glyphRuns, origin, m_unitsPerPoint, m_outlines);
}

void TextDocumentLayout::addSpans(TextLine &line, const QTextBlock &block, const QTextLine &source,
                                  const std::shared_ptr<GlyphOutlines> &outlines) const
{
    const QTextLayout &layout = *block.layout();
    const auto add = [&](TextRange range, const TextAttributes &attributes) {
        range = range.intersected({source.textStart(), source.textLength()});
        const QList<QGlyphRun> runs =
            range.isEmpty() ? QList<QGlyphRun>() : source.glyphRuns(range.location, range.length);
        if (runs.isEmpty())
            return;
        GlyphSpan &span = line.spans.emplace_back(attributes, runs, layout.position(), m_unitsPerPoint, outlines);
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
    // The lines above the first that reaches below the point, and the paragraphs before its own, are passed over.
    QTextBlock first = document()->begin();
    if (!m_lines.empty()) {
        const auto line =
            int(std::min(m_lineIndex.firstReachingBelow(point.y() / m_unitsPerPoint), m_lines.size() - 1));
        const auto number = std::upper_bound(m_blockLines.begin(), m_blockLines.end(), line) - m_blockLines.begin() - 1;
        first = document()->findBlockByNumber(int(std::max<std::ptrdiff_t>(0, number)));
    }
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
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

void TextDocumentLayout::makeSpans(std::size_t first, std::size_t last)
{
    for (std::size_t i = first; i < std::min(last, m_lines.size()); ++i) {
        if (m_hasSpans[i])
            continue;
        const auto block = std::upper_bound(m_blockLines.begin(), m_blockLines.end(), int(i)) - 1;
        const auto number = int(block - m_blockLines.begin());
        addSpans(m_lines[i], document()->findBlockByNumber(number), int(i) - *block, m_markers[number]);
        m_hasSpans[i] = true;
    }
}

std::optional<QRectF> TextDocumentLayout::linesRect(std::size_t lineCount) const
{
    lineCount = std::min(lineCount, m_lines.size());
    std::optional<QRectF> rect;
    std::size_t block = 0;
    for (; block < m_blockRects.size() && std::size_t(m_blockLines[block + 1]) <= lineCount; ++block) {
        if (m_blockRects[block])
            unite(rect, *m_blockRects[block]);
    }
    if (block < m_blockRects.size()) {
        for (auto line = std::size_t(m_blockLines[block]); line < lineCount; ++line)
            unite(rect, m_lines[line].rect);
    }
    return rect;
}

TextDocumentLayout::Covered TextDocumentLayout::covered(std::size_t lineIndex) const
{
    const auto block = std::upper_bound(m_blockLines.begin(), m_blockLines.end(), int(lineIndex)) - 1;
    const auto number = int(block - m_blockLines.begin());
    if (!m_hasSpans[lineIndex])
        return covered(document()->findBlockByNumber(number), int(lineIndex) - *block, m_markers[number], m_outlines);
    Covered covered{.isKnown = true};
    for (const GlyphSpan &span : m_lines[lineIndex].spans) {
        if (!span.inkBounds().isNull()) {
            unite(covered.glyphs, span.inkBounds());
            unite(covered.painted, span.paintedBounds());
        }
    }
    return covered;
}

TextDocumentLayout::Covered TextDocumentLayout::covered(const QTextBlock &block, int lineNumber, const Marker &marker,
                                                        const std::shared_ptr<GlyphOutlines> &outlines) const
{
    // Measuring keeps no glyphs: most of a long text is measured once and never drawn.
    TextLine made;
    addSpans(made, block, lineNumber, marker, outlines);
    Covered covered{.isKnown = true};
    for (const GlyphSpan &span : made.spans) {
        if (!span.inkBounds().isNull()) {
            unite(covered.glyphs, span.inkBounds());
            unite(covered.painted, span.paintedBounds());
        }
    }
    return covered;
}

std::vector<TextDocumentLayout::Covered> TextDocumentLayout::measure(const std::vector<std::size_t> &lines) const
{
    std::vector<Covered> result(lines.size());
    // Runs of lines of one paragraph that another thread may measure, each a part.
    std::vector<std::pair<std::size_t, std::size_t>> shared;
    for (std::size_t i = 0; i < lines.size();) {
        const std::size_t line = lines[i];
        const auto block = std::size_t(std::upper_bound(m_blockLines.begin(), m_blockLines.end(), int(line)) - 1
                                       - m_blockLines.begin());
        const QTextLayout &layout = *document()->findBlockByNumber(int(block)).layout();
        const bool isShareable = layout.formats().isEmpty() && layout.preeditAreaText().isEmpty();
        std::size_t end = i;
        while (end < lines.size() && lines[end] < std::size_t(m_blockLines[block + 1])) {
            const int lineNumber = int(lines[end]) - m_blockLines[block];
            if (isShareable && !m_hasSpans[lines[end]] && (lineNumber != 0 || m_markers[block].glyphRuns.isEmpty()))
                shared.emplace_back(end, block);
            else
                result[end] = covered(lines[end]);
            ++end;
        }
        i = end;
    }
    if (shared.size() < leastSharedLines) {
        for (const auto &[index, block] : shared)
            result[index] = covered(lines[index]);
        return result;
    }

    std::vector<std::size_t> partStarts;
    for (std::size_t i = 0; i < shared.size(); ++i) {
        if (i == 0 || shared[i].second != shared[i - 1].second)
            partStarts.push_back(i);
    }
    partStarts.push_back(shared.size());
    prepareFormatsForThreads();
    std::vector<QTextBlock> blocks;
    blocks.reserve(partStarts.size());
    for (std::size_t part = 0; part + 1 < partStarts.size(); ++part)
        blocks.push_back(document()->findBlockByNumber(int(shared[partStarts[part]].second)));
    shareTextWork<std::shared_ptr<GlyphOutlines>>(
        int(blocks.size()), [&](int part, std::shared_ptr<GlyphOutlines> &outlines) {
            // Each thread loads the outlines that it measures with itself, from the fonts of its own font cache, and
            // lets them go itself.
            if (!outlines)
                outlines = std::make_shared<GlyphOutlines>();
            const QTextBlock &block = blocks[std::size_t(part)];
            for (std::size_t i = partStarts[std::size_t(part)]; i < partStarts[std::size_t(part) + 1]; ++i) {
                const auto &[index, number] = shared[i];
                result[index] = covered(block, int(lines[index]) - m_blockLines[number], m_markers[number], outlines);
            }
            QTextLayout &layout = *block.layout();
            layout.setFont(layout.font());
        });
    return result;
}

bool TextDocumentLayout::FontReach::supports(QStringView text) const
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t character = text[i].unicode();
        // A soft hyphen may show a hyphen at the end of its line.
        if (character == QChar::SoftHyphen)
            return false;
        char32_t code = character;
        if (QChar::isHighSurrogate(character) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(character, text[++i].unicode());
        // A mark takes its place from the letter that it goes with, which may lie on another line.
        const auto isDrawnByFont = [&] { return !QChar::isMark(code) && font.supportsCharacter(uint(code)); };
        if (code != character) {
            if (!isDrawnByFont())
                return false;
            continue;
        }
        if (hasGlyph.empty())
            hasGlyph.resize(0x10000);
        qint8 &has = hasGlyph[character];
        if (has == 0)
            has = isDrawnByFont() ? 1 : -1;
        if (has < 0)
            return false;
    }
    return true;
}

void TextDocumentLayout::Reaches::include(const Reaches &other)
{
    before = std::max(before, other.before);
    after = std::max(after, other.after);
    above = std::max(above, other.above);
    below = std::max(below, other.below);
}

const std::optional<TextDocumentLayout::FontReach> &TextDocumentLayout::fontReach(const QTextFragment &fragment) const
{
    if (const auto found = m_fontReaches.find(fragment.charFormatIndex()); found != m_fontReaches.end())
        return found->second;
    std::optional<FontReach> &reach = m_fontReaches[fragment.charFormatIndex()];
    const QTextCharFormat format = fragment.charFormat();
    const TextAttributes attributes = attributesOf(format);
    const QFont font = format.font();
    // Underlines, strokes and shadows reach further, and spacing moves glyphs off the advances of their font.
    if (attributes.underlineStyle.value_or(UnderlineStyle::none) != UnderlineStyle::none
        || attributes.strokeWidth.value_or(0) != 0 || attributes.shadow || font.letterSpacing() != 0
        || font.wordSpacing() != 0 || font.capitalization() != QFont::MixedCase)
        return reach;

    // The font's own figures bound every glyph in it: the box of all glyphs, and the least side bearings.
    const QRawFont raw = QRawFont::fromFont(QFont(font, &m_device));
    const QByteArray head = raw.isValid() ? raw.fontTable("head") : QByteArray();
    const QByteArray horizontal = raw.isValid() ? raw.fontTable("hhea") : QByteArray();
    if (head.size() < 44 || horizontal.size() < 16)
        return reach;
    const auto read = [](const QByteArray &table, int offset) {
        return qint16(quint16(uchar(table[offset])) << 8 | uchar(table[offset + 1]));
    };
    const int unitsPerEm = quint16(read(head, 18));
    const qint16 values[] = {read(head, 38), read(head, 42), read(horizontal, 12), read(horizontal, 14)};
    const auto isPlausible = [unitsPerEm](qint16 value) { return std::abs(int(value)) < 4 * unitsPerEm; };
    if (unitsPerEm == 0 || !std::ranges::all_of(values, isPlausible))
        return reach;
    const auto [lowest, highest, leastLeftBearing, leastRightBearing] = values;
    const double scale = raw.pixelSize() / unitsPerEm;
    // Glyphs are measured by the control points of their outlines, which may lie beyond the figures of the font.
    const double margin = raw.pixelSize() / 10;
    reach = FontReach{.font = raw,
                      .reaches = {.before = std::max(0.0, -leastLeftBearing * scale) + margin,
                                  .after = std::max(0.0, -leastRightBearing * scale) + margin,
                                  .above = std::max(0.0, highest * scale) + margin,
                                  .below = std::max(0.0, -lowest * scale) + margin},
                      .hasGlyph = {}};
    return reach;
}

std::optional<TextDocumentLayout::Reaches> TextDocumentLayout::blockReach(const QTextBlock &block,
                                                                          const Marker &marker) const
{
    if (m_mayHaveStaleFonts || !marker.glyphRuns.isEmpty() || !block.layout()->preeditAreaText().isEmpty()
        || styleOf(block).alignment.testFlag(Qt::AlignJustify))
        return std::nullopt;
    std::optional<Reaches> total;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const std::optional<FontReach> &reach = fontReach(fragment);
        // A character that the font lacks comes from another font, whose glyphs may reach further.
        if (!reach || !reach->supports(fragment.text()))
            return std::nullopt;
        if (total)
            total->include(reach->reaches);
        else
            total = reach->reaches;
    }
    return total;
}

QRectF TextDocumentLayout::inkBound(std::size_t lineIndex, const QTextBlock &block, const Reaches &reach) const
{
    // The glyphs of a line have their origins between the ends of its advances, and their baselines within it.
    const QTextLayout &layout = *block.layout();
    const QTextLine line = layout.lineAt(int(lineIndex) - m_blockLines[std::size_t(block.blockNumber())]);
    const QRectF advances = line.naturalTextRect().translated(layout.position());
    const QRectF bound(
        QPointF(advances.left() - reach.before, layout.position().y() + line.y() - reach.above),
        QPointF(advances.right() + reach.after, layout.position().y() + line.y() + line.height() + reach.below));
    return {bound.topLeft() / m_unitsPerPoint, bound.bottomRight() / m_unitsPerPoint};
}

QRectF TextDocumentLayout::enclose(QRectF rect, std::size_t lineCount, Reach reach)
{
    lineCount = std::min(lineCount, m_lines.size());
    const std::size_t wholeBlocks =
        std::size_t(std::upper_bound(m_blockLines.begin(), m_blockLines.end(), int(lineCount)) - m_blockLines.begin())
        - 1;

    // Every line that the walk below may measure, measured beforehand, all at once: which lines that are is known
    // only as it goes, as what they cover so far grows, but none lies outside what is asked about to begin with.
    std::vector<std::size_t> toMeasure;
    // What the walk asks for again, found once: how far each paragraph's glyphs may reach, and each line's bound.
    std::vector<std::pair<std::size_t, std::optional<Reaches>>> reaches;
    std::vector<std::pair<std::size_t, QRectF>> inkBounds;
    QTextBlock textBlock = document()->begin();
    for (std::size_t block = 0; block < wholeBlocks; ++block, textBlock = textBlock.next()) {
        const Covered &known = m_blockCovered[block];
        const bool mayBeForgotten = known.unmeasured && !containsRect(rect, *known.unmeasured);
        if (known.isKnown && !mayBeForgotten)
            continue;
        const std::optional<Reaches> bounded = mayBeForgotten ? std::nullopt : blockReach(textBlock, m_markers[block]);
        if (!mayBeForgotten)
            reaches.emplace_back(block, bounded);
        for (auto line = std::size_t(m_blockLines[block]); line < std::size_t(m_blockLines[block + 1]); ++line) {
            if (bounded) {
                const QRectF bound = inkBound(line, textBlock, *bounded);
                inkBounds.emplace_back(line, bound);
                if (containsRect(rect, bound))
                    continue;
            }
            toMeasure.push_back(line);
        }
    }
    if (wholeBlocks < m_blockCovered.size()) {
        for (auto line = std::size_t(m_blockLines[wholeBlocks]); line < lineCount; ++line)
            toMeasure.push_back(line);
    }
    const std::vector<Covered> measured = measure(toMeasure);
    auto next = toMeasure.begin();
    const auto coveredBy = [&](std::size_t line) {
        next = std::lower_bound(next, toMeasure.end(), line);
        return next != toMeasure.end() && *next == line ? measured[std::size_t(next - toMeasure.begin())]
                                                        : covered(line);
    };

    auto nextReach = reaches.begin();
    const auto reachOf = [&](std::size_t block, const QTextBlock &textBlock) {
        nextReach = std::lower_bound(nextReach, reaches.end(), block,
                                     [](const auto &known, std::size_t number) { return known.first < number; });
        return nextReach != reaches.end() && nextReach->first == block ? nextReach->second
                                                                       : blockReach(textBlock, m_markers[block]);
    };
    auto nextBound = inkBounds.begin();
    const auto inkBoundOf = [&](std::size_t line, const QTextBlock &textBlock, const Reaches &bounded) {
        nextBound = std::lower_bound(nextBound, inkBounds.end(), line,
                                     [](const auto &known, std::size_t number) { return known.first < number; });
        return nextBound != inkBounds.end() && nextBound->first == line ? nextBound->second
                                                                        : inkBound(line, textBlock, bounded);
    };

    const auto add = [&rect, reach](const Covered &covered) {
        if (const std::optional<QRectF> &part = reach == Reach::glyphs ? covered.glyphs : covered.painted)
            rect = united(rect, *part);
    };
    std::size_t block = 0;
    textBlock = document()->begin();
    for (; block < wholeBlocks; ++block, textBlock = textBlock.next()) {
        Covered &known = m_blockCovered[block];
        // Lines that lie well inside what is asked about need not be measured; they are, where that is asked
        // about another time and they no longer do.
        const bool isUnmeasuredOutside = known.unmeasured && !containsRect(rect, *known.unmeasured);
        if (isUnmeasuredOutside)
            known = {};
        if (!known.isKnown) {
            const std::optional<Reaches> bounded = isUnmeasuredOutside ? std::nullopt : reachOf(block, textBlock);
            for (auto line = std::size_t(m_blockLines[block]); line < std::size_t(m_blockLines[block + 1]); ++line) {
                if (bounded) {
                    if (const QRectF bound = inkBoundOf(line, textBlock, *bounded); containsRect(rect, bound)) {
                        unite(known.unmeasured, bound);
                        continue;
                    }
                }
                const Covered part = coveredBy(line);
                for (auto [whole, of] :
                     {std::pair(&known.glyphs, &part.glyphs), std::pair(&known.painted, &part.painted)}) {
                    if (*of)
                        unite(*whole, **of);
                }
            }
            known.isKnown = true;
        }
        add(known);
    }
    if (block < m_blockCovered.size()) {
        for (auto line = std::size_t(m_blockLines[block]); line < lineCount; ++line)
            add(coveredBy(line));
    }
    return rect;
}

void TextDocumentLayout::draw(QPainter *painter, const PaintContext &context)
{
    drawSelections(*painter, context.selections);

    painter->save();
    painter->scale(m_unitsPerPoint, m_unitsPerPoint);
    const QRectF visible = DrawingContext(*painter).visibleRect();
    const auto [first, last] = m_lineIndex.within(visible.top(), visible.bottom());
    makeSpans(first, last);
    const auto shown = std::span(m_lines).subspan(first, last - first);
    for (const bool strokes : {true, false}) {
        for (const TextLine &line : shown) {
            for (const GlyphSpan &span : line.spans) {
                if (!strokes || span.strokeWidthInPoints() > 0)
                    span.draw(*painter, visible, strokes);
            }
        }
    }
    painter->restore();

    drawCaret(*painter, context.cursorPosition);
}

std::pair<int, int> TextDocumentLayout::shownBlocks(QPainter &painter) const
{
    const QRectF visible = DrawingContext(painter).visibleRect();
    const auto [first, last] = m_lineIndex.within(visible.top() / m_unitsPerPoint, visible.bottom() / m_unitsPerPoint);
    if (first >= last)
        return {0, -1};
    const auto blockOf = [this](std::size_t line) {
        return int(std::upper_bound(m_blockLines.begin(), m_blockLines.end(), int(line)) - m_blockLines.begin()) - 1;
    };
    return {blockOf(first), blockOf(last - 1)};
}

void TextDocumentLayout::drawSelections(QPainter &painter, const QList<Selection> &selections) const
{
    // Only the paragraphs of the lines that show, and only those lines of them: a selection may hold all of a long
    // text, or one paragraph of many lines.
    const auto [firstShown, lastShown] = shownBlocks(painter);
    if (selections.isEmpty() || firstShown > lastShown)
        return;
    const QRectF visible = DrawingContext(painter).visibleRect();
    for (const Selection &selection : selections) {
        QColor highlight = selection.format.background().color();
        highlight.setAlphaF(0.6f);
        QTextCharFormat format;
        format.setBackground(highlight);

        // Qt knows the shape of a selection in mixed writing directions; with a clear pen it paints nothing else.
        painter.setPen(Qt::transparent);
        const int start = selection.cursor.selectionStart();
        const int end = selection.cursor.selectionEnd();
        QTextBlock block = document()->findBlockByNumber(firstShown);
        for (int number = firstShown; number <= lastShown && block.position() < end; ++number, block = block.next()) {
            if (block.position() + block.length() <= start)
                continue;
            // Unless it keeps them, Qt's layout lets go of the paragraph's shaped glyphs once it has drawn, and works
            // them out again for all of it the next time: those of a paragraph that shows are kept anyway once its
            // lines have their spans.
            QTextLayout &layout = *block.layout();
            const bool keepsGlyphs = layout.cacheEnabled();
            layout.setCacheEnabled(true);
            layout.draw(&painter, {}, {{start - block.position(), end - start, format}}, visible);
            layout.setCacheEnabled(keepsGlyphs);
        }
    }
}

void TextDocumentLayout::drawCaret(QPainter &painter, int position) const
{
    // -1 hides the caret; anything lower counts into the text that an input method is composing.
    if (position == -1)
        return;
    QTextBlock block;
    if (position >= 0) {
        block = document()->findBlock(position);
    } else {
        // What is being composed shows only where its paragraph does.
        const auto [firstShown, lastShown] = shownBlocks(painter);
        QTextBlock shown = document()->findBlockByNumber(firstShown);
        for (int number = firstShown; number <= lastShown && !block.isValid(); ++number, shown = shown.next()) {
            if (!shown.layout()->preeditAreaText().isEmpty())
                block = shown;
        }
    }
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
