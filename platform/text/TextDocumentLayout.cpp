#include <platform/Rect.h>
#include <platform/drawing/DrawingContext.h>
#include <platform/drawing/DrawingThreads.h>
#include <platform/text/TextDocumentLayout.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSemaphore>
#include <QStyle>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <ranges>
#include <set>
#include <unordered_map>
#include <unordered_set>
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

/// Paragraphs longer than this are laid out in pieces of lines, so that an edit lays out only the lines around it. The
/// pieces give the lines that the whole paragraph would have.
constexpr int leastPiecedLength = 4096;
/// Qt shapes the characters of a paragraph in runs of at most this many, and what it shapes apart it does not kern
/// or join: a piece of lines shorter than this stays within one run.
constexpr int longestPiece = 4096;
/// The most lines that one layout places where its paragraph may be laid out in pieces: a piece ends after as many, and
/// a shorter paragraph that has more is laid out in pieces too. A paragraph that may be laid out in pieces counts as no
/// more lines than this for the resolution, however long, and so typing in it changes the units only while it is
/// shorter.
constexpr int mostLinesOfALayout = 320;
/// How tall a line the fonts that stand in for characters which a text's own fonts lack may make, in the text's size:
/// the ascent, descent and leading of the tallest fonts come to less.
constexpr double tallestStandInLine = 3;
/// Paragraphs at most this long are looked over whole after each edit to tell whether they are plain text; in longer
/// ones, only the characters that the edit brought, where that tells.
constexpr int mostCharactersLookedOver = 65536;
/// Qt's rules for where a line may break look a few characters past a place to tell whether it may break there.
constexpr int breakContext = 8;
/// An edit lays out a piece this long first, and longer ones only where its lines reach further.
constexpr int firstEditPiece = 1024;
/// A paragraph laid out in pieces shares the work between threads in parts at least this long.
constexpr int leastPieceWork = 65536;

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

namespace {

/// Whether laying out @p text in pieces that begin at line starts gives the same glyphs as laying it out whole: left
/// to right throughout, without embeddings, isolates or overrides, and in one script besides those that take their
/// neighbours'. @p script is that script, once one is found. Qt justifies a line with tabs otherwise in a part of a
/// paragraph than in all of it, so a justified paragraph may have none. A line separator may stand anywhere: the line
/// ends there in a piece as in the paragraph, and the next begins after it.
bool isPlainText(QStringView text, int &script, bool isJustified)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t code = text[i].unicode();
        if (code < 0x80) {
            if (code == u'\t' && isJustified)
                return false;
            if ((code | 0x20) >= u'a' && (code | 0x20) <= u'z') {
                if (script != QChar::Script_Latin) {
                    if (script > QChar::Script_Common)
                        return false;
                    script = QChar::Script_Latin;
                }
            }
            continue;
        }
        if (QChar::isHighSurrogate(code) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(char16_t(code), text[++i].unicode());
        if (code == QChar::ObjectReplacementCharacter)
            return false;
        switch (QChar::direction(code)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirPDF:
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
        case QChar::DirPDI:
            return false;
        default:
            break;
        }
        const int own = QChar::script(code);
        if (own > QChar::Script_Common && own != script) {
            if (script > QChar::Script_Common)
                return false;
            script = own;
        }
    }
    return true;
}

/// The script of a paragraph laid out in pieces that holds letters of more than one.
constexpr int mixedScripts = QChar::ScriptCount;

/// Whether @p text would be plain text in a paragraph of its own scripts alone, whichever they are.
bool isPlainInAnyScripts(QStringView text, bool isJustified)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        int script = QChar::Script_Common;
        if (!isPlainText(text.sliced(i, length), script, isJustified))
            return false;
        i += length - 1;
    }
    return true;
}

/// Whether @p text begins with a letter of a script of its own. Qt gives characters that take their neighbours' script
/// that of the letter before them, or at the start of a text that of the letter after them: where a paragraph holds
/// more than one script, only such a start of a piece, or of the lines kept below an edit, leaves them what they take
/// in the whole paragraph.
bool beginsWithOwnScript(QStringView text)
{
    if (text.isEmpty())
        return true;
    char32_t code = text[0].unicode();
    if (QChar::isHighSurrogate(code) && text.size() > 1 && text[1].isLowSurrogate())
        code = QChar::surrogateToUcs4(char16_t(code), text[1].unicode());
    return QChar::script(code) > QChar::Script_Common;
}

/// The attributes that an input method's @p format gives what it composes, over @p attributes, those of the text
/// before it: its underline and colours, as Qt's layout draws them.
TextAttributes composedTextAttributes(TextAttributes attributes, const QTextCharFormat &format)
{
    if (format.hasProperty(attributesProperty))
        attributes = attributesOf(format);
    attributes.underlineStyle =
        format.underlineStyle() == QTextCharFormat::NoUnderline ? UnderlineStyle::none : UnderlineStyle::single;
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        attributes.foregroundColor = format.foreground().color();
    if (format.hasProperty(QTextFormat::TextUnderlineColor))
        attributes.underlineColor = format.underlineColor();
    return attributes;
}

/// Makes Qt work out now what it would otherwise work out, and keep, when a format is first read: then threads may
/// read it at once.
void prepareForThreads(const QTextCharFormat &format)
{
    static const QTextCharFormat other = [] {
        QTextCharFormat made;
        made.setProperty(QTextFormat::UserProperty + 100, true);
        return made;
    }();
    format.font();
    [[maybe_unused]] const bool isSame = format == other;
}

/// The characters of @p block from @p from up to @p to, relative to it: read one by one where they are few, since a
/// cursor that reads them has Qt analyse all of the paragraph.
QString charactersOf(const QTextBlock &block, int from, int to)
{
    constexpr int fewCharacters = 65536;
    if (to - from > fewCharacters)
        return block.text().mid(from, to - from);
    QString characters(to - from, Qt::Uninitialized);
    const QTextDocument &document = *block.document();
    for (int i = from; i < to; ++i)
        characters[i - from] = document.characterAt(block.position() + i);
    return characters;
}

/// What laying out pieces of one paragraph needs, read by several threads at once.
struct PieceContext
{
    QString text;                            ///< Characters of the paragraph from textStart on.
    int textStart = 0;                       ///< Relative to the paragraph.
    int length = 0;                          ///< The paragraph's.
    QList<QTextLayout::FormatRange> formats; ///< Relative to the paragraph.
    QTextOption option;
    double firstWidth = 0;
    double otherWidth = 0;
    double firstHead = 0;
    double otherHead = 0;
    bool keepsGlyphs = false;
    const QPaintDevice *device = nullptr;
    /// Whether the paragraph ends where its characters here do, at length, and not further on.
    bool endsParagraph = true;
    /// Told of the characters of each piece laid out, from position, where the paragraph begins in the document.
    const TextDocumentLayout::WorkObserver *observer = nullptr;
    int position = 0;
};

/// The widths and indents of a paragraph's lines, in layout units.
void measureLines(PieceContext &context, const ParagraphStyle &style, double gutter, double width, double unitsPerPoint)
{
    const double tail = style.tailIndent * unitsPerPoint;
    context.firstHead = style.firstLineHeadIndent * unitsPerPoint + gutter;
    context.otherHead = style.headIndent * unitsPerPoint + gutter;
    context.firstWidth = std::max(0.0, width - context.firstHead - tail);
    context.otherWidth = std::max(0.0, width - context.otherHead - tail);
}

/// The characters from @p start on, as many as @p length, broken into lines as the paragraph would break them were
/// its lines to begin at @p start: the leading lines are those of the paragraph, and all where the piece reaches its
/// end. At most @p mostLines of them are laid out: fewer where the piece's characters end first.
std::shared_ptr<QTextLayout> layOutPiece(const PieceContext &context, int start, int length, bool startsParagraph,
                                         int mostLines = std::numeric_limits<int>::max())
{
    const int end = start + length;
    QList<QTextLayout::FormatRange> formats;
    auto range = std::upper_bound(
        context.formats.begin(), context.formats.end(), start,
        [](int position, const QTextLayout::FormatRange &format) { return position < format.start + format.length; });
    for (; range != context.formats.end() && range->start < end; ++range) {
        const int from = std::max(range->start, start);
        formats.append({from - start, std::min(range->start + range->length, end) - from, range->format});
    }
    auto layout =
        std::make_shared<QTextLayout>(context.text.mid(start - context.textStart, length),
                                      formats.isEmpty() ? QFont() : formats.front().format.font(), context.device);
    layout->setCacheEnabled(context.keepsGlyphs);
    layout->setTextOption(context.option);
    layout->setFormats(formats);
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid();
         line = line.lineNumber() + 1 < mostLines ? layout->createLine() : QTextLine()) {
        const bool isFirst = startsParagraph && line.lineNumber() == 0;
        line.setLeadingIncluded(true);
        line.setLineWidth(isFirst ? context.firstWidth : context.otherWidth);
        // The lines that the paragraph does not take from the piece lie below all that it does: Qt draws a selection
        // in a layout from the last line that lies above where it draws.
        line.setPosition({isFirst ? context.firstHead : context.otherHead, largestExtentInUnits});
    }
    layout->endLayout();
    if (context.observer && *context.observer)
        (*context.observer)(TextDocumentLayout::Work::lines, {context.position + start, length});
    return layout;
}

} // namespace

/// A long paragraph laid out in pieces of lines, each in a layout of its own over some of its characters. An edit
/// lays out again only the lines around it, and a long paste lays out its pieces on several threads at once.
struct TextDocumentLayout::Pieces
{
    struct Piece
    {
        int start = 0; ///< Where the layout's characters begin in the paragraph.
        /// Lies where the first line that the paragraph takes from it does, or that of a piece above that shares it,
        /// and places its lines relative to that: Qt's fixed point places them only so far.
        std::shared_ptr<QTextLayout> layout;
        int firstLine = 0;          ///< The layout's first line that the paragraph takes.
        int lineCount = 0;          ///< How many lines of the layout it takes from there.
        double top = 0;             ///< Where the first of them lies, relative to the paragraph, in layout units.
        Covered covered;            ///< What the spans of those lines cover, once asked for.
        std::optional<QRectF> rect; ///< Their rects united, in points, once worked out.

        int lineStart(int index) const { return start + layout->lineAt(index).textStart(); }
    };
    std::vector<Piece> pieces;
    std::vector<int> firstLines; ///< The paragraph's number for the first line that each piece gives.
    int script = QChar::Script_Common;
    /// The style that the paragraph had when its pieces were laid out, which every line of them takes.
    ParagraphStyle style;

    int lineCount() const { return pieces.empty() ? 0 : firstLines.back() + pieces.back().lineCount; }
    std::size_t pieceOf(int lineNumber) const
    {
        return std::size_t(std::upper_bound(firstLines.begin(), firstLines.end(), lineNumber) - firstLines.begin()) - 1;
    }
    /// The piece and its layout's line for the paragraph's line @p lineNumber.
    std::pair<const Piece *, int> find(int lineNumber) const
    {
        const std::size_t index = pieceOf(lineNumber);
        return {&pieces[index], pieces[index].firstLine + lineNumber - firstLines[index]};
    }
    int lineStart(int lineNumber) const
    {
        const auto [piece, index] = find(lineNumber);
        return piece->lineStart(index);
    }
    /// The number of the line that holds @p position, as Qt's layout finds it.
    int lineAt(int position) const
    {
        const auto piece = std::upper_bound(pieces.begin(), pieces.end(), position, [](int at, const Piece &piece) {
            return at < piece.lineStart(piece.firstLine);
        });
        const std::size_t index = piece == pieces.begin() ? 0 : std::size_t(piece - pieces.begin()) - 1;
        const Piece &found = pieces[index];
        int low = 0, high = found.lineCount;
        while (high - low > 1) {
            const int middle = (low + high) / 2;
            (found.lineStart(found.firstLine + middle) <= position ? low : high) = middle;
        }
        return firstLines[index] + low;
    }
    void number()
    {
        firstLines.resize(pieces.size());
        int line = 0;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            firstLines[i] = line;
            line += pieces[i].lineCount;
        }
    }
};

namespace {

using Piece = TextDocumentLayout::Pieces::Piece;

/// The first line of @p pieces whose end an edit at @p position may move, of a paragraph @p length characters long
/// whose characters @p textOf(from, to) reads: Qt reads the word after a line to its end, so that is the line before
/// the one where the word around @p position begins, however many lines that word fills.
template<typename Text>
int firstLineReaching(const TextDocumentLayout::Pieces &pieces, int position, int length, const Text &textOf)
{
    int line = pieces.lineAt(position);
    for (; line > 0; --line) {
        const int lineStart = pieces.lineStart(line);
        const int from = std::max(0, lineStart - 2 * breakContext);
        const QString around = textOf(from, std::min(length, lineStart + breakContext));
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, around);
        breaks.setPosition(lineStart - from);
        if (breaks.isAtBoundary())
            break;
    }
    return std::max(0, line - 1);
}

/// How many of the leading lines of @p layout, a piece of the characters from @p start on, are those of the paragraph.
/// Qt ends a line before the first word that does not fit, which it reads to its end, so a line is the paragraph's
/// where the word after it ends within the piece, a few characters before its end, or where the piece goes on to the
/// end of the paragraph. A line that Qt breaks inside a word too wide for a line, which it fills with as many of its
/// characters as fit, is the paragraph's wherever that word ends: its decision reads only as far as the character
/// that does not fit, which begins the next line. @p isComplete tells whether @p layout has all the lines of its
/// characters: where it has not, the last line that it has only tells where the one before it ends.
int linesOfTheParagraph(const PieceContext &context, int start, const QTextLayout &layout, bool isComplete)
{
    const int lineCount = layout.lineCount();
    const auto length = int(layout.text().size());
    if (start + length == context.length && context.endsParagraph)
        return isComplete ? lineCount : lineCount - 1;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, context.text.constData() + (start - context.textStart),
                               length);
    for (int index = 0; index + 1 < lineCount; ++index) {
        const int lineStart = layout.lineAt(index).textStart();
        const int next = layout.lineAt(index + 1).textStart();
        breaks.setPosition(next);
        if (!breaks.isAtBoundary()) {
            if (const qsizetype before = breaks.toPreviousBoundary(); before >= 0 && before <= lineStart)
                continue;
            breaks.setPosition(next);
        }
        const qsizetype after = breaks.toNextBoundary();
        if (after < 0 || after > length - breakContext)
            return index;
    }
    return lineCount - 1;
}

/// Lays out pieces from @p start, a line start, until the paragraph ends or @p isMet(position) is true for the start
/// of a line after the first, which the pieces then end before: returns them with that position. Where the characters
/// of @p context end before the paragraph does, the pieces may end sooner, at the start of a line whose decision reads
/// past them.
template<typename Met>
std::pair<std::vector<Piece>, int> breakPieces(const PieceContext &context, int start, bool startsParagraph,
                                               int pieceLength, const Met &isMet)
{
    std::vector<Piece> pieces;
    while (true) {
        int length = std::min(pieceLength, context.length - start);
        // One line more than a piece may take tells where the last that it takes ends.
        std::shared_ptr<QTextLayout> layout =
            layOutPiece(context, start, length, startsParagraph, mostLinesOfALayout + 1);
        int lineCount = linesOfTheParagraph(context, start, *layout, layout->lineCount() <= mostLinesOfALayout);
        if (lineCount < 1 && layout->lineCount() < 2) {
            if (start + length == context.length)
                return std::pair(std::move(pieces), start);
            if (pieceLength < longestPiece) {
                pieceLength = std::min(longestPiece, 2 * pieceLength);
                continue;
            }
        }
        // A first line that a long word follows takes a piece that reaches past that word, of which only it and the
        // lines after it that tell where it ends are laid out: the lines inside the word are each the paragraph's in a
        // piece of their own. So does a line longer than a piece, which a word longer than the line may make where
        // lines break only between words, so that no layout holds more lines than a piece of short ones.
        while (lineCount < 1 && start + length < context.length) {
            length = int(std::min<qint64>(context.length - start, 4 * qint64(length)));
            constexpr int linesToTell = 3;
            layout = layOutPiece(context, start, length, startsParagraph, linesToTell);
            lineCount = std::min(1, linesOfTheParagraph(context, start, *layout, layout->lineCount() < linesToTell));
        }
        if (lineCount < 1)
            return std::pair(std::move(pieces), start);
        const bool reachesEnd = lineCount == layout->lineCount();
        const bool isCutByLines = layout->lineCount() > mostLinesOfALayout;
        Piece &piece = pieces.emplace_back(Piece{start, std::move(layout), 0, lineCount, 0, {}, {}});
        for (int line = 1; line <= lineCount; ++line) {
            if (line == lineCount && reachesEnd)
                break;
            // A line separator at the end of the paragraph leaves an empty line after it, which the pieces hold too.
            if (const int lineStart = piece.lineStart(line); lineStart < context.length && isMet(lineStart)) {
                piece.lineCount = line;
                return std::pair(std::move(pieces), lineStart);
            }
        }
        if (reachesEnd)
            return std::pair(std::move(pieces), context.length);
        const int next = piece.lineStart(lineCount);
        // Qt shapes all the characters of a layout: where lines are short, the next piece holds about as many as
        // this one's lines took.
        constexpr int leastPieceLength = 64;
        pieceLength =
            isCutByLines ? std::max(leastPieceLength, (next - start) * 5 / 4) : std::min(longestPiece, 2 * pieceLength);
        start = next;
        startsParagraph = false;
    }
}

/// The starts of the lines that @p pieces give, with where each is found.
struct PieceLine
{
    int start;
    std::size_t piece;
    int index;
};
std::vector<PieceLine> pieceLines(const std::vector<Piece> &pieces)
{
    std::vector<PieceLine> lines;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        for (int line = pieces[i].firstLine; line < pieces[i].firstLine + pieces[i].lineCount; ++line)
            lines.push_back({pieces[i].lineStart(line), i, line});
    }
    return lines;
}

/// Lets go of what the text classes no longer need a few parts at a time, on later turns of the event loop, in the
/// order given. What is left when the application ends goes before the fonts do.
class Release : public QObject
{
public:
    static void later(std::vector<std::shared_ptr<void>> parts)
    {
        QCoreApplication *application = QCoreApplication::instance();
        if (parts.empty() || !application || QThread::currentThread() != application->thread())
            return;
        QPointer<Release> &release = instance();
        if (!release) {
            release = new Release(application);
            qAddPostRoutine(&Release::releaseAll);
        }
        const bool isIdle = release->m_parts.empty();
        release->m_parts.insert(release->m_parts.end(), std::make_move_iterator(parts.begin()),
                                std::make_move_iterator(parts.end()));
        // Not within the frame that shows the edit which let go of them, such as the press that ends the editing of a
        // long text.
        constexpr std::chrono::milliseconds frame{16};
        if (isIdle)
            release->releaseSoon(frame);
    }

private:
    explicit Release(QObject *parent)
        : QObject(parent)
    {}

    static QPointer<Release> &instance()
    {
        static QPointer<Release> release;
        return release;
    }

    static void releaseAll()
    {
        if (Release *release = instance()) {
            // Destroying a part may hand over more.
            while (!release->m_parts.empty())
                std::exchange(release->m_parts, {}).clear();
        }
    }

    void releaseSoon(std::chrono::milliseconds delay = {})
    {
        QTimer::singleShot(delay, this, [this] {
            // About a fifth of a frame at a time.
            constexpr qint64 budget = 3'000'000;
            QElapsedTimer timer;
            timer.start();
            while (!m_parts.empty() && timer.nsecsElapsed() < budget) {
                // Destroying a part may hand over more.
                std::shared_ptr<void> part = std::move(m_parts.front());
                m_parts.pop_front();
                part.reset();
            }
            if (!m_parts.empty())
                releaseSoon();
        });
    }

    std::deque<std::shared_ptr<void>> m_parts;
};

/// Hands the layouts of @p pieces to Release one by one, where nothing else holds them, and then @p more.
void releaseLater(std::vector<std::shared_ptr<TextDocumentLayout::Pieces>> pieces,
                  std::vector<std::shared_ptr<void>> more = {})
{
    std::vector<std::shared_ptr<void>> parts;
    for (std::shared_ptr<TextDocumentLayout::Pieces> &of : pieces) {
        if (!of)
            continue;
        if (of.use_count() == 1) {
            for (Piece &piece : of->pieces)
                parts.push_back(std::move(piece.layout));
        }
        parts.push_back(std::move(of));
    }
    parts.insert(parts.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    Release::later(std::move(parts));
}

} // namespace

void releaseLater(std::shared_ptr<void> part)
{
    if (part)
        Release::later({std::move(part)});
}

void releaseLater(QTextDocument *document)
{
    if (!document)
        return;
    document->setParent(nullptr);
    if (auto *layout = dynamic_cast<TextDocumentLayout *>(document->documentLayout()))
        layout->m_isReleased = true;
    const std::shared_ptr<QTextDocument> held(document);
    // Each step frees the paragraphs that it removes, with their layouts, at the end, where nothing follows them to
    // move: a few of them, or fewer where they are long, so that no step takes more than a few milliseconds. Removing
    // part of a long paragraph costs more than freeing all of it, which the last step does.
    constexpr int blocksAStep = 64;
    constexpr int charactersAStep = 32768;
    std::vector<std::shared_ptr<void>> parts;
    parts.emplace_back(document, [held](QTextDocument *of) { of->setUndoRedoEnabled(false); });
    // Each step removes at least one paragraph, or those that hold its share of the characters.
    const int stepCount = document->blockCount() / blocksAStep + document->characterCount() / charactersAStep;
    for (int step = 0; step < stepCount; ++step) {
        parts.emplace_back(document, [held](QTextDocument *of) {
            QTextBlock first = of->lastBlock();
            int characters = first.length();
            for (int count = 1; count < blocksAStep && first.previous().isValid()
                                && characters + first.previous().length() <= charactersAStep;
                 ++count) {
                first = first.previous();
                characters += first.length();
            }
            if (first == of->begin())
                return;
            // Outside an edit block the cursor would shape the line where it stands after each move.
            QTextCursor cursor(of);
            cursor.beginEditBlock();
            cursor.movePosition(QTextCursor::End);
            cursor.setPosition(first.previous().position() + first.previous().length() - 1, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            cursor.endEditBlock();
        });
    }
    parts.push_back(held);
    Release::later(std::move(parts));
}

TextDocumentLayout::TextDocumentLayout(QTextDocument *document, const TextContainer &container)
    : QAbstractTextDocumentLayout(document)
    , m_container(container)
    , m_device(1, 1, QImage::Format_Mono)
{
    setPaintDevice(&m_device);
    document->setDocumentLayout(this);
}

TextDocumentLayout::~TextDocumentLayout()
{
    // The lines of a long text take long to free too, a few thousand at a time.
    constexpr std::size_t linesAStep = 4096;
    std::vector<std::shared_ptr<void>> lines;
    if (m_lines.size() >= linesAStep)
        lines = m_lines.takeInParts(linesAStep);
    releaseLater(std::move(m_blockPieces), std::move(lines));
}

bool TextDocumentLayout::wrapsInPieces() const
{
    return std::isfinite(m_container.size.width())
           && (m_container.wrapMode == QTextOption::WordWrap || m_container.wrapMode == QTextOption::WrapAnywhere
               || m_container.wrapMode == QTextOption::WrapAtWordBoundaryOrAnywhere);
}

TextDocumentLayout::ParagraphNeed TextDocumentLayout::needOf(qsizetype length, const ParagraphStyle &style,
                                                             bool isPlain) const
{
    // Plain text is laid out left to right: with no letter of a script written right to left, Qt finds no other
    // direction in it. Whether the layout is let lay out in pieces makes no difference, so that one that is not
    // places the same lines in the same units as one that is. A layout holds a line a character at most, and one more
    // where the last ends its line, so that a short text takes the same units in any box, script and list. Where lines
    // break only between words, one word may make a line as wide as its paragraph, which then counts as no narrower
    // than its lines would be tall, were each a character, as one laid out whole does.
    const bool mayBePieced =
        isPlain && wrapsInPieces() && m_container.wrapMode != QTextOption::WordWrap && !style.textList;
    const qsizetype lines = length + 1;
    return {.lines = mayBePieced ? std::min<qsizetype>(lines, mostLinesOfALayout) : lines,
            .lineHeightMultiple = style.lineHeightMultiple,
            .minimumLineHeight = style.minimumLineHeight,
            .maximumLineHeight = style.maximumLineHeight,
            .lineSpacing = style.lineSpacing,
            .paragraphSpacing = std::abs(style.paragraphSpacingBefore) + std::abs(style.paragraphSpacing)};
}

TextDocumentLayout::ParagraphNeed TextDocumentLayout::needOfBlock(const QTextBlock &block, const ParagraphStyle &style,
                                                                  bool isPlain) const
{
    // What Qt's own control composes in a paragraph lies in its layout, which is then laid out whole: where its lines
    // ran past what Qt places, it counts as laid out whole.
    const QString composed = m_wholeComposition == block.blockNumber() ? block.layout()->preeditAreaText() : QString();
    return needOf(block.length() - 1 + composed.size(), style, isPlain && composed.isEmpty());
}

template<typename Needs>
double TextDocumentLayout::resolutionFor(double largestFont, double tallestLine, const Needs &needs) const
{
    // One layout places its lines relative to itself, each as tall as the fonts and the paragraph's style can make it.
    double extent = std::isfinite(m_container.size.width()) ? m_container.size.width() : 0;
    for (const ParagraphNeed &need : needs) {
        ParagraphStyle style;
        style.lineHeightMultiple = need.lineHeightMultiple;
        style.minimumLineHeight = need.minimumLineHeight;
        style.maximumLineHeight = need.maximumLineHeight;
        const double line = lineHeight(tallestLine, style, 1) + std::abs(need.lineSpacing);
        extent = std::max(extent, double(need.lines) * line + need.paragraphSpacing);
    }

    double unitsPerPoint = finestResolution;
    while (unitsPerPoint > coarsestResolution
           && (largestFont * unitsPerPoint > largestFontInUnits || extent * unitsPerPoint > largestExtentInUnits))
        unitsPerPoint /= 2;
    return unitsPerPoint;
}

namespace {

/// How tall a line that @p font takes part in may be, in points, with its leading, whatever fonts stand in for the
/// characters that it lacks.
double tallestLineOf(const QFont &font)
{
    thread_local QHash<QFont, double> measuredFonts;
    if (const auto found = measuredFonts.constFind(font); found != measuredFonts.cend())
        return *found;
    // Measured at a size that no resolution rounds, on a device of a point a pixel.
    constexpr double measuredSize = 100;
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        image.setDotsPerMeterX(qRound(72 / 0.0254));
        image.setDotsPerMeterY(image.dotsPerMeterX());
        return image;
    }();
    QFont measured = font;
    measured.setPointSizeF(measuredSize);
    measured.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF metrics(measured, &device);
    const double own = (metrics.ascent() + metrics.descent() + std::max(0.0, metrics.leading())) / measuredSize;
    return *measuredFonts.insert(font, fontSize(font) * std::max(tallestStandInLine, own));
}

/// Calls @p paragraph with the start and length of each paragraph of @p text, as the document holds them: a break of
/// two characters ends one.
template<typename Paragraph>
void forEachParagraph(const QString &text, const Paragraph &paragraph)
{
    int start = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (!endsParagraph(text[i]))
            continue;
        paragraph(start, i - start);
        if (QStringView(text).sliced(i).startsWith(u"\r\n"))
            ++i;
        start = i + 1;
    }
    paragraph(start, int(text.size()) - start);
}

} // namespace

TextDocumentLayout::Fonts TextDocumentLayout::fontsOf(const AttributedText &text, const TextAttributes &emptyAttributes)
{
    if (text.isEmpty()) {
        const QFont font = emptyAttributes.effectiveFont();
        return {fontSize(font), tallestLineOf(font)};
    }
    Fonts fonts;
    for (const AttributedText::Run &run : text.runs()) {
        const QFont font = run.attributes.effectiveFont();
        fonts.largest = std::max(fonts.largest, fontSize(font));
        fonts.tallestLine = std::max(fonts.tallestLine, tallestLineOf(font));
    }
    return fonts;
}

double TextDocumentLayout::resolutionFor(const AttributedText &text, const TextAttributes &emptyAttributes) const
{
    std::set<ParagraphNeed> needs;
    const QString &string = text.string();
    forEachParagraph(string, [&](int start, int length) {
        const TextAttributes &attributes = text.isEmpty() ? emptyAttributes : text.attributesAt(start);
        const ParagraphStyle style = attributes.paragraphStyle.value_or(ParagraphStyle());
        int script = QChar::Script_Common;
        const bool isPlain =
            isPlainText(QStringView(string).sliced(start, length), script, style.alignment.testFlag(Qt::AlignJustify));
        needs.insert(needOf(length, style, isPlain));
    });
    const Fonts fonts = fontsOf(text, emptyAttributes);
    return resolutionFor(fonts.largest, fonts.tallestLine, needs);
}

double TextDocumentLayout::resolutionForDocument() const
{
    double largestFont = 0;
    double tallestLine = 0;
    const QList<QTextFormat> formats = document()->allFormats();
    const auto take = [&](const QTextFormat &format) {
        if (!format.isCharFormat())
            return;
        const QFont font = attributesOf(format.toCharFormat()).effectiveFont();
        largestFont = std::max(largestFont, fontSize(font));
        tallestLine = std::max(tallestLine, tallestLineOf(font));
    };
    // Only the formats that the characters still take count, as they do in a fresh layout of the text; an empty
    // text takes the format that it was left with.
    for (const int index : m_usedFormats | std::views::keys)
        take(formats.value(index));
    if (m_usedFormats.empty())
        take(document()->begin().charFormat());
    return resolutionFor(largestFont, tallestLine, m_needs | std::views::keys);
}

namespace {

/// The char formats that the characters of @p block take, each once.
std::vector<int> formatsOf(const QTextBlock &block)
{
    std::vector<int> formats;
    for (QTextBlock::iterator fragment = block.begin(); !fragment.atEnd(); ++fragment) {
        if (const int format = fragment.fragment().charFormatIndex();
            std::ranges::find(formats, format) == formats.end())
            formats.push_back(format);
    }
    return formats;
}

} // namespace

void TextDocumentLayout::countParagraph(ReckonedParagraph &reckoned, const QTextBlock &block,
                                        const ParagraphStyle &style)
{
    reckoned.need = needOfBlock(block, style, reckoned.isPlain);
    ++m_needs[reckoned.need];
    reckoned.formats = formatsOf(block);
    for (const int format : reckoned.formats)
        ++m_usedFormats[format];
}

void TextDocumentLayout::reckonAll()
{
    m_reckoned.clear();
    m_needs.clear();
    m_usedFormats.clear();
    const QTextDocument &document = *this->document();
    m_reckoned.reserve(std::size_t(document.blockCount()));
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const ParagraphStyle style = styleOf(block);
        ReckonedParagraph &reckoned = m_reckoned.emplace_back();
        reckoned.isJustified = style.alignment.testFlag(Qt::AlignJustify);
        reckoned.script = QChar::Script_Common;
        reckoned.isPlain = isPlainText(block.text(), reckoned.script, reckoned.isJustified);
        countParagraph(reckoned, block, style);
    }
}

void TextDocumentLayout::reckonChange(int from, int added)
{
    const QTextDocument &document = *this->document();
    const int count = document.blockCount();
    const int first = document.findBlock(from).blockNumber();
    const int last = document.findBlock(std::min(from + added, document.characterCount() - 1)).blockNumber();
    const int previousLast = last - (count - int(m_reckoned.size()));
    if (m_reckoned.empty() || first < 0 || last < first || previousLast < first - 1
        || previousLast >= int(m_reckoned.size()))
        return reckonAll();

    // What the paragraphs were, taken together, and what the edit brought: where both are plain text in one script,
    // so is each paragraph that they make now.
    bool wasPlain = true;
    bool wasJustified = true;
    int script = QChar::Script_Common;
    for (int number = first; number <= previousLast; ++number) {
        const ReckonedParagraph &reckoned = m_reckoned[std::size_t(number)];
        wasPlain =
            wasPlain && reckoned.isPlain
            && (reckoned.script <= QChar::Script_Common || script <= QChar::Script_Common || reckoned.script == script);
        wasJustified = wasJustified && reckoned.isJustified;
        if (reckoned.script > QChar::Script_Common)
            script = reckoned.script;
        if (--m_needs[reckoned.need] == 0)
            m_needs.erase(reckoned.need);
        for (const int format : reckoned.formats) {
            if (--m_usedFormats[format] == 0)
                m_usedFormats.erase(format);
        }
    }
    // A tab is plain text only where the paragraph is not justified.
    std::optional<bool> isAddedPlain[2];
    const auto addedIsPlain = [&](bool isJustified) {
        std::optional<bool> &isPlain = isAddedPlain[isJustified ? 1 : 0];
        if (!isPlain) {
            // Read paragraph by paragraph, without a cursor, which would have Qt analyse all of each.
            isPlain = true;
            for (QTextBlock block = document.findBlock(from);
                 *isPlain && block.isValid() && block.position() <= from + added; block = block.next()) {
                const int start = std::max(from, block.position()) - block.position();
                const int end = std::min(from + added, block.position() + block.length() - 1) - block.position();
                if (end > start)
                    isPlain = isPlainText(charactersOf(block, start, end), script, isJustified);
            }
        }
        return *isPlain;
    };

    std::vector<ReckonedParagraph> made;
    made.reserve(std::size_t(last - first + 1));
    QTextBlock block = document.findBlockByNumber(first);
    for (int number = first; number <= last; ++number, block = block.next()) {
        const ParagraphStyle style = styleOf(block);
        ReckonedParagraph &reckoned = made.emplace_back();
        reckoned.isJustified = style.alignment.testFlag(Qt::AlignJustify);
        const int length = block.length() - 1;
        if (length > mostCharactersLookedOver && wasPlain && (wasJustified || !reckoned.isJustified)
            && addedIsPlain(reckoned.isJustified)) {
            // The script that the paragraphs had may have gone with what the edit removed; where the next edit then
            // brings letters of another, the paragraph is looked over whole.
            reckoned.isPlain = true;
            reckoned.script = script;
        } else {
            reckoned.script = QChar::Script_Common;
            reckoned.isPlain = isPlainText(block.text(), reckoned.script, reckoned.isJustified);
        }
        countParagraph(reckoned, block, style);
    }
    if (previousLast == last) {
        std::ranges::copy(made, m_reckoned.begin() + first);
        return;
    }
    m_reckoned.erase(m_reckoned.begin() + first, m_reckoned.begin() + previousLast + 1);
    m_reckoned.insert(m_reckoned.begin() + first, made.begin(), made.end());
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

const std::optional<QTextCharFormat> &TextDocumentLayout::refitOf(const QTextFragment &fragment) const
{
    auto found = m_refits.find(fragment.charFormatIndex());
    if (found == m_refits.end()) {
        const QTextCharFormat format = fragment.charFormat();
        std::optional<QTextCharFormat> refit;
        if (format.hasProperty(attributesProperty) && format.doubleProperty(unitsPerPointProperty) != m_unitsPerPoint) {
            // Most fonts are the same at every resolution; only letter spacing and the sizes at either end differ.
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
    return found->second;
}

void TextDocumentLayout::refitFonts(QTextLayout &layout, const QTextBlock &block) const
{
    // An edit that calls for another resolution leaves the formats in the document as they were, where undo and redo
    // expect them; the fragments whose fonts were made for another resolution take this one's over theirs.
    QList<QTextLayout::FormatRange> formats = layout.formats();
    // Those that Qt's control lays over text that an input method composes carry the text's attributes, and stay.
    const auto isRefit = [](const QTextLayout::FormatRange &range) {
        return range.format.hasProperty(unitsPerPointProperty) && !range.format.hasProperty(attributesProperty);
    };
    const qsizetype refits = formats.removeIf(isRefit);
    bool isRefitting = false;
    if (m_mayHaveStaleFonts) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (const std::optional<QTextCharFormat> &refit = refitOf(fragment)) {
                formats.append({fragment.position() - block.position(), fragment.length(), *refit});
                isRefitting = true;
            }
        }
    }
    if (refits > 0 || isRefitting)
        layout.setFormats(formats);
}

QList<QTextLayout::FormatRange> TextDocumentLayout::formatRuns(const QTextBlock &block, int from, int to) const
{
    // Qt shapes apart the runs of characters in different formats, and also those of each fragment that a format of
    // the layout lies over; a piece's formats split its characters where the paragraph's layout splits them.
    QList<QTextLayout::FormatRange> runs;
    int lastIndex = -1;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int start = fragment.position() - block.position();
        if (start + fragment.length() <= from)
            continue;
        if (start >= to)
            break;
        const std::optional<QTextCharFormat> *refit = m_mayHaveStaleFonts ? &refitOf(fragment) : nullptr;
        const int index = refit && *refit ? -1 : fragment.charFormatIndex();
        if (index >= 0 && index == lastIndex) {
            runs.back().length = start + fragment.length() - runs.back().start;
            continue;
        }
        // A format that sets only some properties of its font takes the others from the document's default font, as
        // in Qt's layout of the whole paragraph, not from the font of the piece's first format.
        QTextCharFormat format = fragment.charFormat();
        format.setFont(format.font());
        if (refit && *refit)
            format.merge(**refit);
        runs.append({start, fragment.length(), format});
        lastIndex = index;
    }
    for (QTextLayout::FormatRange &run : runs) {
        const int end = std::min(run.start + run.length, to);
        run.start = std::max(run.start, from);
        run.length = end - run.start;
    }
    return runs;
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

bool TextDocumentLayout::revise(const AttributedText &previous, const AttributedText &text, bool allCaps,
                                std::optional<SharedEnds> shared)
{
    if (!m_spansOnDemand || m_hasTwoCharacterBreaks || previous.isEmpty() || text.isEmpty())
        return false;
    const Fonts fonts = fontsOf(text, {});
    // Where the text says how it came from the one before, the long stretches that an edit left alone need no
    // comparing.
    if (shared) {
        const int shorter = std::min(previous.length(), text.length());
        shared->head = std::clamp(shared->head, 0, shorter);
        shared->tail = std::clamp(shared->tail, 0, shorter - shared->head);
    }
    const std::optional<SharedEnds> known = shared ? shared : text.knownSharedEnds(previous);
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
    // The format of a paragraph is held by the break before it, which belongs to the paragraph before: setting it
    // anew, where it is the same, would have that paragraph laid out again too.
    if ((start == 0 || endsParagraph(string[start - 1])) && cursor.blockCharFormat() != formatAt(start))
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
        m_lines.shiftStarts(std::size_t(m_blockLines[lastChanged + 1]), m_lines.size(), shift);
    }
    // What the paragraphs ask is known only once they hold the text; the fonts are those that it takes, as when it
    // is set.
    return resolutionFor(fonts.largest, fonts.tallestLine, m_needs | std::views::keys) == m_unitsPerPoint;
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
            if (part.isEmpty())
                continue;
            if (part.length == fragment.length()) {
                result.append(fragment.text(), attributes);
                continue;
            }
            // A fragment of the block iterator is every character in a row of one format, all of a long paragraph
            // typed in one font: only the part asked for is copied out of the document.
            QTextCursor cursor(document());
            cursor.setPosition(part.location);
            cursor.setPosition(part.end(), QTextCursor::KeepAnchor);
            result.append(cursor.selectedText(), attributes);
        }
        const int breakPosition = block.position() + block.length() - 1;
        if (block.next().isValid() && breakPosition >= range.location && breakPosition < range.end())
            result.append(QStringLiteral("\n"), attributes);
    }
    return result;
}

void TextDocumentLayout::setWidth(double width)
{
    const bool wrapped = wrapsInPieces();
    if (std::exchange(m_container.size.rwidth(), width) == width)
        return;
    if (wrapsInPieces() != wrapped)
        reckonAll();
    if (const double needed = resolutionForDocument(); needed != m_unitsPerPoint) {
        useResolution(needed);
        m_mayHaveStaleFonts = true;
    }
    layOut();
}

void TextDocumentLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    if (m_isReleased)
        return;
    const QTextDocument &document = *this->document();
    const int previousCount = int(m_blockBottoms.size());
    reckonChange(from, charsAdded);
    // An edit may make the text call for another resolution, where its lines would run past what Qt can place or a
    // fresh layout of it would take finer units. Fonts then take another size and letter spacing in layout units, and
    // every paragraph is laid out anew; a commit of what an input method composed as well.
    if (const double needed = m_isSettingText ? m_unitsPerPoint : resolutionForDocument(); needed != m_unitsPerPoint) {
        m_composition.reset();
        m_commitsComposition = false;
        useResolution(needed);
        m_mayHaveStaleFonts = true;
        return layOut();
    }
    // What is composed counts into the lines of its paragraph, which an edit of the document would take for its own,
    // unless it is an insertion that takes its place.
    if (m_composition && !m_isComposing) {
        const Composition committed = *std::exchange(m_composition, std::nullopt);
        const QTextBlock block = document.findBlock(from);
        if (std::exchange(m_commitsComposition, false) && charsRemoved == 0 && from == committed.position
            && previousCount == document.blockCount() && piecesOf(block.blockNumber())) {
            if (!layOutWithin(block, from - block.position(), int(committed.text.size()), charsAdded))
                layOut(block.blockNumber(), block.blockNumber(), block.blockNumber());
            return;
        }
        return layOut();
    }
    QTextBlock first = document.findBlock(from);
    QTextBlock last = document.findBlock(std::min(from + charsAdded, document.characterCount() - 1));
    if (!m_spansOnDemand || previousCount == 0 || !first.isValid() || !last.isValid())
        return layOut();
    if (first == last && previousCount == document.blockCount() && piecesOf(first.blockNumber())
        && layOutWithin(first, from - first.position(), charsRemoved, charsAdded))
        return;
    // A paragraph break typed over characters of one paragraph comes as one change, and so does its undo; and so do
    // lines pasted into it.
    if (const int breaks = last.blockNumber() - first.blockNumber();
        breaks > 0 && previousCount + breaks == document.blockCount() && piecesOf(first.blockNumber())
        && layOutSplit(first, last, from - first.position(), charsRemoved, from + charsAdded - last.position()))
        return;
    // So does the undo of lines pasted there, which joins several paragraphs back into one.
    if (charsRemoved > 0 && previousCount > document.blockCount() && first == last
        && layOutJoin(first, from - first.position(), charsAdded, previousCount - document.blockCount()))
        return;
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

std::vector<TextDocumentLayout::Covered> TextDocumentLayout::uncovered(const std::vector<Breaks> &breaks)
{
    std::vector<Covered> result(breaks.size());
    for (std::size_t i = 0; i < breaks.size(); ++i) {
        result[i].keepsGlyphsToMeasure = breaks[i].keepsGlyphsToMeasure;
        m_keepsGlyphsToMeasure = m_keepsGlyphsToMeasure || breaks[i].keepsGlyphsToMeasure;
    }
    return result;
}

void TextDocumentLayout::letGoOfGlyphsKeptToMeasure()
{
    if (!std::exchange(m_keepsGlyphsToMeasure, false))
        return;
    // Qt's layout lets go of what it shaped once it has drawn, where it keeps nothing: drawing none of its lines, above
    // all of them, does just that.
    QImage image(1, 1, QImage::Format_Mono);
    QPainter painter(&image);
    QTextBlock block = document()->begin();
    for (std::size_t number = 0; number < m_blockCovered.size() && block.isValid(); ++number, block = block.next()) {
        if (!std::exchange(m_blockCovered[number].keepsGlyphsToMeasure, false))
            continue;
        QTextLayout &layout = *block.layout();
        layout.setCacheEnabled(false);
        layout.draw(&painter, {}, {}, QRectF(0, layout.position().y() - largestExtentInUnits, 1, 1));
    }
}

void TextDocumentLayout::layOut()
{
    m_composition.reset();
    std::vector<TextLine> lines;
    m_blockLines.clear();
    m_blockBottoms.clear();
    m_markers = markers(document()->begin(), {});
    std::vector<QTextBlock> blocks;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        blocks.push_back(block);
    const std::vector<Breaks> breaks = breakLines(blocks, m_markers);
    if (takesUnitsOfWholeComposition(blocks, breaks))
        return;
    releaseLater(std::exchange(m_blockPieces, {}));
    for (const Breaks &broken : breaks)
        m_blockPieces.push_back(broken.pieces);
    double y = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const ParagraphStyle style = styleOf(blocks[i]);
        m_blockLines.push_back(int(lines.size()));
        if (!lines.empty())
            y += style.paragraphSpacingBefore * m_unitsPerPoint;
        y = placeBlock(blocks[i], y, m_markers[i], breaks[i], lines);
        y += style.paragraphSpacing * m_unitsPerPoint;
        m_blockBottoms.push_back(y);
    }
    m_blockLines.push_back(int(lines.size()));
    m_layoutTops.resize(m_blockBottoms.size());
    for (std::size_t i = 0; i < m_layoutTops.size(); ++i)
        m_layoutTops[i] = endAbove(i);
    m_blockRects = blockRects(lines, m_blockLines, 0);
    m_lines.assign(std::move(lines), !m_spansOnDemand);
    m_blockCovered = uncovered(breaks);
    m_lines.setReach(inkReach());
    finishLayout();
}

bool TextDocumentLayout::takesUnitsOfWholeComposition(const std::vector<QTextBlock> &blocks,
                                                      const std::vector<Breaks> &breaks)
{
    // A paragraph that would be laid out in pieces counts as one piece for the units, also where Qt's own control
    // composes in it and it is laid out whole: only where its lines then run past what Qt places does it count as what
    // it is, until the composition ends.
    std::optional<int> whole;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i].blockNumber() == m_wholeComposition && blocks[i].layout()->preeditAreaText().isEmpty())
            m_wholeComposition.reset();
        if (m_laysOutInPieces && !breaks[i].pieces && !blocks[i].layout()->preeditAreaText().isEmpty()
            && breaks[i].height > largestExtentInUnits)
            whole = blocks[i].blockNumber();
    }
    if (!whole || whole == m_wholeComposition)
        return false;
    m_wholeComposition = whole;
    reckonAll();
    const double needed = resolutionForDocument();
    if (needed == m_unitsPerPoint)
        return false;
    useResolution(needed);
    m_mayHaveStaleFonts = true;
    layOut();
    return true;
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
    if (takesUnitsOfWholeComposition(blocks, breaks))
        return;
    {
        std::vector<std::shared_ptr<Pieces>> pieces;
        for (const Breaks &broken : breaks)
            pieces.push_back(broken.pieces);
        const auto at = m_blockPieces.begin() + first;
        releaseLater({std::make_move_iterator(at), std::make_move_iterator(at + (previousLast + 1 - first))});
        m_blockPieces.erase(at, at + (previousLast + 1 - first));
        m_blockPieces.insert(m_blockPieces.begin() + first, pieces.begin(), pieces.end());
    }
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
        moveCoveredDown(std::size_t(last + 1), shift / m_unitsPerPoint);
        m_lines.moveDown(std::size_t(previousLineEnd), shift / m_unitsPerPoint);
    }
    for (auto index = m_blockLines.begin() + previousLast + 1; index != m_blockLines.end(); ++index)
        *index += lineShift;
    for (auto bottom = m_blockBottoms.begin() + previousLast + 1; bottom != m_blockBottoms.end(); ++bottom)
        *bottom += shift;
    for (auto rect = m_blockRects.begin() + previousLast + 1; rect != m_blockRects.end(); ++rect) {
        if (*rect)
            (*rect)->translate(0, shift / m_unitsPerPoint);
    }
    for (auto covered = m_blockCovered.begin() + previousLast + 1; covered != m_blockCovered.end(); ++covered)
        covered->translate(shift / m_unitsPerPoint);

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
    // The blocks laid out lie where they should; those below keep where they were placed, and follow when read.
    replace(m_layoutTops, std::vector<double>(bottoms.size()));
    for (auto number = std::size_t(first); number < std::size_t(first) + bottoms.size(); ++number)
        m_layoutTops[number] = endAbove(number);
    replace(m_markers, markers);
    replace(m_blockCovered, uncovered(breaks));
    {
        std::vector<int> starts = blockLines;
        starts.push_back(lineStart + int(lines.size()));
        for (int &start : starts)
            start -= lineStart;
        replace(m_blockRects, blockRects(lines, starts, 0));
    }
    m_lines.replace(std::size_t(lineStart), std::size_t(previousLineEnd - lineStart), std::move(lines));
    m_lines.setReach(inkReach());
    finishLayout();
}

namespace {

/// Appends the pieces of @p from from @p first up to @p last to @p to: moved out of it where nothing holds it but its
/// paragraph and the caller, as a long paragraph has many pieces on either side of an edit.
void appendPieces(std::vector<Piece> &to, const std::shared_ptr<TextDocumentLayout::Pieces> &from, std::size_t first,
                  std::size_t last)
{
    const auto begin = from->pieces.begin() + std::ptrdiff_t(first);
    const auto end = from->pieces.begin() + std::ptrdiff_t(last);
    if (from.use_count() <= 2)
        to.insert(to.end(), std::make_move_iterator(begin), std::make_move_iterator(end));
    else
        to.insert(to.end(), begin, end);
}

/// Moves each of @p layouts down by @p distance once, however often it stands in the list.
void moveEachOnce(std::vector<QTextLayout *> &layouts, double distance)
{
    std::ranges::sort(layouts);
    const auto duplicates = std::ranges::unique(layouts);
    layouts.erase(duplicates.begin(), duplicates.end());
    for (QTextLayout *layout : layouts)
        layout->setPosition(layout->position() + QPointF(0, distance));
}

/// Moves the layouts of @p pieces down by @p distance, each once, however many of the pieces share it.
void moveLayouts(std::span<const Piece> pieces, double distance)
{
    if (distance == 0)
        return;
    std::vector<QTextLayout *> layouts;
    layouts.reserve(pieces.size());
    for (const Piece &piece : pieces) {
        if (layouts.empty() || layouts.back() != piece.layout.get())
            layouts.push_back(piece.layout.get());
    }
    moveEachOnce(layouts, distance);
}

/// Where the lines of @p piece from @p lineNumber on begin, relative to their paragraph, worked out from its first as
/// they were placed; and the same for each line after, as @p visit is called with each.
template<typename Visit>
double placeLines(const Piece &piece, int lineCount, const ParagraphStyle &style, double unitsPerPoint,
                  const Visit &visit)
{
    double y = piece.top;
    for (int index = piece.firstLine; index < piece.firstLine + lineCount; ++index) {
        const QTextLine line = piece.layout->lineAt(index);
        const double height = lineHeight(line.height(), style, unitsPerPoint);
        visit(line, y, height);
        y += height + style.lineSpacing * unitsPerPoint;
    }
    return y;
}

/// Where the layout of @p piece lies relative to its paragraph, with the first line that the paragraph takes from it
/// at @p y there: where Qt places that line, on the grid of the fixed point that it places lines in, so that each line
/// lands on the step that it would land on relative to the paragraph. The lines of a layout then reach only as far
/// below it as its characters do, however long the paragraph, and never past what that fixed point reaches.
double layoutTopOf(const Piece &piece, double y, const ParagraphStyle &style, double unitsPerPoint)
{
    if (piece.lineCount == 0)
        return 0;
    constexpr double fixedPointSteps = 64;
    const QTextLine line = piece.layout->lineAt(piece.firstLine);
    const double placed = y + lineHeight(line.height(), style, unitsPerPoint) - line.height();
    return placed > 0 ? std::floor(placed * fixedPointSteps) / fixedPointSteps : 0;
}

/// Places the lines of @p piece one below the other from @p y on, relative to its layout, which it places below
/// @p top, where its paragraph lies, and its first line's head at @p firstHead and the others' at @p otherHead.
void placePiece(Piece &piece, double top, double y, const ParagraphStyle &style, double unitsPerPoint, double firstHead,
                double otherHead)
{
    piece.top = y;
    const double layoutTop = layoutTopOf(piece, y, style, unitsPerPoint);
    piece.layout->setPosition({0, top + layoutTop});
    placeLines(piece, piece.lineCount, style, unitsPerPoint, [&](QTextLine line, double lineY, double height) {
        line.setPosition({line.lineNumber() == piece.firstLine ? firstHead : otherHead,
                          std::min(largestExtentInUnits, lineY + height - line.height() - layoutTop)});
    });
}

/// Places the lines of @p laidOut one below the other from @p y, in a paragraph that lies at @p top and whose
/// characters begin @p textStart characters into the text, the first of them as its line numbered @p lineNumber;
/// appends them to @p lines and the pieces to @p pieces, and returns where the last of them ends, relative to the
/// paragraph.
double placeLaidOut(std::vector<Piece> &laidOut, std::vector<Piece> &pieces, const PieceContext &context,
                    const ParagraphStyle &style, double unitsPerPoint, double top, double y, int lineNumber,
                    int textStart, std::vector<TextLine> &lines)
{
    for (Piece &piece : laidOut) {
        placePiece(piece, top, y, style, unitsPerPoint, lineNumber == 0 ? context.firstHead : context.otherHead,
                   context.otherHead);
        for (int index = piece.firstLine; index < piece.firstLine + piece.lineCount; ++index, ++lineNumber) {
            const QTextLine line = piece.layout->lineAt(index);
            const double height = lineHeight(line.height(), style, unitsPerPoint);
            const QRectF extent = line.naturalTextRect();
            lines.push_back({textStart + piece.start + line.textStart(),
                             QRectF(extent.left() / unitsPerPoint, (top + y) / unitsPerPoint,
                                    extent.width() / unitsPerPoint, height / unitsPerPoint),
                             {}});
            y += height + style.lineSpacing * unitsPerPoint;
        }
        pieces.push_back(std::move(piece));
    }
    return y;
}

/// Lays the lines of @p piece out again in a layout of their own, and places them from its top on, in the paragraph
/// that lies at @p top: an edit above them would move them, one by one in the layout that they share with lines above,
/// further from it than Qt places lines. False, with the piece as it was, where Qt breaks its characters into other
/// lines there.
bool layOutAlone(Piece &piece, const PieceContext &context, const ParagraphStyle &style, double unitsPerPoint,
                 double top)
{
    // The same characters from the start of a line on, in the same formats and in lines of the same widths, break into
    // the same lines, as the pieces of a fresh layout do.
    const QTextLayout &shared = *piece.layout;
    const int from = shared.lineAt(piece.firstLine).textStart();
    const auto end = int(shared.text().size());
    QList<QTextLayout::FormatRange> formats;
    for (const QTextLayout::FormatRange &range : shared.formats()) {
        const int start = std::max(range.start, from);
        const int stop = std::min(range.start + range.length, end);
        if (start < stop)
            formats.append({start - from, stop - start, range.format});
    }
    auto layout = std::make_shared<QTextLayout>(shared.text().sliced(from), shared.font(), context.device);
    layout->setCacheEnabled(shared.cacheEnabled());
    layout->setTextOption(shared.textOption());
    layout->setFormats(formats);
    layout->beginLayout();
    bool isSame = true;
    for (int index = piece.firstLine; isSame && index < shared.lineCount(); ++index) {
        const QTextLine old = shared.lineAt(index);
        QTextLine line = layout->createLine();
        line.setLeadingIncluded(true);
        line.setLineWidth(old.width());
        // Below all the lines that the paragraph takes, as the lines of any piece that it does not take.
        line.setPosition({old.x(), largestExtentInUnits});
        isSame = line.textStart() == old.textStart() - from && line.textLength() == old.textLength();
    }
    layout->endLayout();
    if (context.observer && *context.observer)
        (*context.observer)(TextDocumentLayout::Work::lines, {context.position + piece.start + from, end - from});
    if (!isSame)
        return false;
    piece.layout = std::move(layout);
    piece.start += from;
    piece.firstLine = 0;
    const double layoutTop = layoutTopOf(piece, piece.top, style, unitsPerPoint);
    piece.layout->setPosition({0, top + layoutTop});
    placeLines(piece, piece.lineCount, style, unitsPerPoint, [&](QTextLine line, double y, double height) {
        line.setPosition({line.x(), std::min(largestExtentInUnits, y + height - line.height() - layoutTop)});
    });
    return true;
}

} // namespace

bool TextDocumentLayout::layOutWithin(const QTextBlock &block, int from, int removed, int added)
{
    const int number = block.blockNumber();
    // The lines kept keep their place in their layouts, which must lie where the block does.
    settle(std::size_t(number), block.layout());
    const std::shared_ptr<Pieces> old = m_blockPieces[std::size_t(number)];
    const int length = block.length() - 1 + composedLength(block);
    added = std::min(added, length - from);
    if (!old || old->lineCount() == 0 || !mayBePieced(block) || from < 0 || added < 0)
        return false;
    const int shift = added - removed;
    const auto textOf = [&](int start, int end) { return composedCharacters(block, start, end); };
    // What the edit brought must leave a paragraph that its pieces lay out as Qt lays out all of it.
    auto pieces = std::make_shared<Pieces>();
    pieces->script = old->script;
    const ParagraphStyle style = styleOf(block);
    // An edit that restyles the paragraph restyles the lines below it too.
    if (style != old->style)
        return false;
    pieces->style = style;
    if (added > 0
        && !isPlainText(textOf(from, from + added), pieces->script, style.alignment.testFlag(Qt::AlignJustify))) {
        if (!isPlainInAnyScripts(textOf(from, from + added), style.alignment.testFlag(Qt::AlignJustify)))
            return false;
        pieces->script = mixedScripts;
    }

    // Lines from the one before the edit's on, since the edit may let that one end elsewhere (from the one before the
    // line where the edit's word begins, which Qt reads to its end), up to the first whose start is that of a line
    // before, moved by the edit: the lines below are those that there were.
    const int oldCount = old->lineCount();
    const int firstLine = firstLineReaching(*old, from, length, textOf);
    const int start = old->lineStart(firstLine);
    PieceContext context;
    context.textStart = start;
    context.option = textOption(block, style);
    context.keepsGlyphs = true;
    context.device = &m_device;
    context.observer = &m_workObserver;
    context.position = block.position();
    measureLines(context, style, 0, std::min(largestExtentInUnits, m_container.size.width() * m_unitsPerPoint),
                 m_unitsPerPoint);
    int metLine = -1;
    std::optional<std::pair<std::vector<Piece>, int>> laid;
    for (int windowEnd = std::min(length, from + added + 2 * longestPiece);;
         windowEnd = std::min(length, start + 4 * (windowEnd - start))) {
        context.text = textOf(start, windowEnd);
        context.length = windowEnd;
        context.formats = composedFormatRuns(block, start, windowEnd);
        context.endsParagraph = windowEnd == length;
        metLine = -1;
        int candidate = firstLine;
        laid = breakPieces(context, start, firstLine == 0, firstEditPiece, [&](int lineStart) {
            if (lineStart <= from + added)
                return false;
            while (candidate < oldCount && old->lineStart(candidate) + shift < lineStart)
                ++candidate;
            if (candidate < oldCount && old->lineStart(candidate) + shift == lineStart)
                metLine = candidate;
            return metLine >= 0;
        });
        if (metLine >= 0 || windowEnd == length)
            break;
    }
    if (pieces->script == mixedScripts) {
        const auto beginsWell = [&](int at) {
            return at == 0 || at >= length || beginsWithOwnScript(textOf(at, std::min(length, at + 2)));
        };
        if (!beginsWell(start) || (metLine >= 0 && !beginsWell(laid->second))
            || !std::ranges::all_of(laid->first, [&](const Piece &piece) { return beginsWell(piece.start); }))
            return false;
    }

    const double top = (number > 0 ? m_blockBottoms[std::size_t(number) - 1] : 0)
                       + (m_blockLines[std::size_t(number)] > 0 ? style.paragraphSpacingBefore * m_unitsPerPoint : 0);
    const std::size_t headIndex = old->pieceOf(firstLine);
    appendPieces(pieces->pieces, old, 0, headIndex);
    Piece head = old->pieces[headIndex];
    head.lineCount = firstLine - old->firstLines[headIndex];
    head.covered = {};
    head.rect.reset();
    double y = placeLines(head, head.lineCount, style, m_unitsPerPoint, [](const QTextLine &, double, double) {});
    if (head.lineCount > 0)
        pieces->pieces.push_back(head);

    std::vector<TextLine> lines;
    y = placeLaidOut(laid->first, pieces->pieces, context, style, m_unitsPerPoint, top, y, firstLine,
                     std::max(0, block.userState()), lines);

    // Below, everything only moves.
    double moved = 0;
    if (metLine >= 0) {
        const std::size_t tailIndex = old->pieceOf(metLine);
        Piece tail = old->pieces[tailIndex];
        const int skipped = metLine - old->firstLines[tailIndex];
        const double oldY = placeLines(tail, skipped, style, m_unitsPerPoint, [](const QTextLine &, double, double) {});
        moved = y - oldY;
        tail.firstLine += skipped;
        tail.lineCount -= skipped;
        tail.start += shift;
        tail.top = y;
        tail.covered = {};
        tail.rect.reset();
        // Its layout may also hold lines above, which stay: its own lines move on their own, or, where that would take
        // them further from their layout than Qt places lines, go to a layout of their own.
        const auto isTooFar = [&](const Piece &piece) {
            if (moved == 0 || piece.lineCount == 0)
                return false;
            const QTextLine first = piece.layout->lineAt(piece.firstLine);
            const QTextLine last = piece.layout->lineAt(piece.firstLine + piece.lineCount - 1);
            return first.y() + moved < -largestExtentInUnits || last.y() + last.height() + moved > largestExtentInUnits;
        };
        const bool isTailAlone = isTooFar(tail);
        if (isTailAlone && !layOutAlone(tail, context, style, m_unitsPerPoint, top))
            return false;
        // An edit that splits a piece leaves its layout to the lines on either side of the new pieces. The lines of a
        // layout that also holds lines above move each on their own, or go to a layout of their own as the tail's
        // do, before anything moves: the old pieces may be taken over. Any other layout moves whole, once.
        std::unordered_set<const QTextLayout *> stays;
        if (moved != 0) {
            for (const Piece &above : pieces->pieces)
                stays.insert(above.layout.get());
            stays.insert(tail.layout.get());
        }
        std::unordered_map<std::size_t, Piece> alone;
        for (std::size_t index = tailIndex + 1; moved != 0 && index < old->pieces.size(); ++index) {
            const Piece &piece = old->pieces[index];
            if (!stays.contains(piece.layout.get()) || !isTooFar(piece))
                continue;
            Piece &own = alone.emplace(index, piece).first->second;
            own.start += shift;
            own.top += moved;
            if (!layOutAlone(own, context, style, m_unitsPerPoint, top))
                return false;
        }
        for (int index = tail.firstLine; !isTailAlone && index < tail.firstLine + tail.lineCount; ++index) {
            QTextLine line = tail.layout->lineAt(index);
            line.setPosition(line.position() + QPointF(0, moved));
        }
        pieces->pieces.push_back(tail);
        std::vector<QTextLayout *> movedLayouts;
        // The pieces below are taken over, where nothing but the paragraph holds the old ones.
        const bool takesOver = old.use_count() == 2;
        pieces->pieces.reserve(pieces->pieces.size() + (old->pieces.size() - tailIndex - 1));
        for (auto piece = old->pieces.begin() + std::ptrdiff_t(tailIndex) + 1; piece != old->pieces.end(); ++piece) {
            const auto own = alone.find(std::size_t(piece - old->pieces.begin()));
            if (own != alone.end()) {
                Piece &kept = pieces->pieces.emplace_back(std::move(own->second));
                kept.covered.translate(moved / m_unitsPerPoint);
                if (kept.rect)
                    kept.rect->translate(0, moved / m_unitsPerPoint);
                continue;
            }
            Piece &kept =
                takesOver ? pieces->pieces.emplace_back(std::move(*piece)) : pieces->pieces.emplace_back(*piece);
            kept.start += shift;
            kept.top += moved;
            kept.covered.translate(moved / m_unitsPerPoint);
            if (kept.rect)
                kept.rect->translate(0, moved / m_unitsPerPoint);
            if (moved == 0)
                continue;
            if (stays.contains(kept.layout.get())) {
                for (int index = kept.firstLine; index < kept.firstLine + kept.lineCount; ++index) {
                    QTextLine line = kept.layout->lineAt(index);
                    line.setPosition(line.position() + QPointF(0, moved));
                }
            } else if (movedLayouts.empty() || movedLayouts.back() != kept.layout.get()) {
                movedLayouts.push_back(kept.layout.get());
            }
        }
        // A layout that pieces further apart share moves once too.
        moveEachOnce(movedLayouts, moved);
    } else {
        const Piece &last = old->pieces.back();
        moved = y - placeLines(last, last.lineCount, style, m_unitsPerPoint, [](const QTextLine &, double, double) {});
    }
    pieces->number();

    const int blockLine = m_blockLines[std::size_t(number)];
    const auto removedLines = std::size_t((metLine >= 0 ? metLine : oldCount) - firstLine);
    const std::size_t addedLines = lines.size();
    const auto at = std::size_t(blockLine + firstLine);
    m_blockPieces[std::size_t(number)] = pieces;
    QTextBlock(block).setLineCount(pieces->lineCount());
    const int lineShift = int(addedLines) - int(removedLines);
    for (auto index = m_blockLines.begin() + number + 1; index != m_blockLines.end(); ++index)
        *index += lineShift;
    const std::size_t blockEnd = std::size_t(m_blockLines[std::size_t(number) + 1]);
    // The lines below, of which a long paragraph has many, shift and move by chunks.
    m_lines.replace(at, removedLines, std::move(lines));
    m_lines.shiftStarts(at + addedLines, blockEnd, shift);
    m_lines.moveDown(at + addedLines, moved / m_unitsPerPoint);
    moveCoveredDown(std::size_t(number) + 1, moved / m_unitsPerPoint);
    for (auto bottom = m_blockBottoms.begin() + number; bottom != m_blockBottoms.end(); ++bottom)
        *bottom += moved;
    for (auto rect = m_blockRects.begin() + number + 1; rect != m_blockRects.end(); ++rect) {
        if (*rect)
            (*rect)->translate(0, moved / m_unitsPerPoint);
    }
    for (auto covered = m_blockCovered.begin() + number + 1; covered != m_blockCovered.end(); ++covered)
        covered->translate(moved / m_unitsPerPoint);
    // The paragraph's rect from those of its pieces, which only the pieces laid out again work out anew.
    std::optional<QRectF> &rect = m_blockRects[std::size_t(number)];
    rect.reset();
    for (std::size_t i = 0; i < pieces->pieces.size(); ++i) {
        Piece &piece = pieces->pieces[i];
        if (!piece.rect) {
            auto line = m_lines.at(std::size_t(blockLine + pieces->firstLines[i]));
            for (int count = 0; count < piece.lineCount; ++count, ++line)
                unite(piece.rect, (*line).rect);
        }
        unite(rect, *piece.rect);
    }
    m_blockCovered[std::size_t(number)] = {};
    m_lines.setReach(inkReach());
    finishLayout();
    return true;
}

bool TextDocumentLayout::layOutSplit(const QTextBlock &first, const QTextBlock &last, int edit, int removed,
                                     int tailLength)
{
    const QTextBlock &second = last;
    const int number = first.blockNumber();
    // The old paragraph's lines kept keep their place in their layouts, which must lie where it does.
    settle(std::size_t(number), first.layout());
    // The paragraphs between the first and the last are new, and laid out whole, or in pieces as any would be.
    std::vector<QTextBlock> between;
    for (QTextBlock block = first.next(); block != second; block = block.next())
        between.push_back(block);
    const std::shared_ptr<Pieces> old = m_blockPieces[std::size_t(number)];
    const ParagraphStyle style = styleOf(first);
    // A half too short for pieces is laid out whole, as it would be anyway.
    const bool isFirstPieced = mayBePieced(first);
    const bool isSecondPieced = mayBePieced(second);
    if (!old || old->lineCount() == 0 || old->script == mixedScripts || !(isFirstPieced || isSecondPieced)
        || old->style != style || styleOf(second) != style || second.textDirection() != first.textDirection()
        || !m_markers[std::size_t(number)].glyphRuns.isEmpty() || edit < 0 || tailLength < 0)
        return false;
    for (const QTextBlock &block : between) {
        if (styleOf(block) != style || block.textDirection() != first.textDirection())
            return false;
    }
    // The old paragraph's characters from past those removed on end the last one, after the @p tailLength that went
    // in: a line that begins there in the old paragraph begins secondOffset characters earlier in the last one.
    const int keptStart = edit + removed;
    const int secondOffset = keptStart - tailLength;
    const int firstLength = first.length() - 1;
    const int secondLength = second.length() - 1;
    const int oldCount = old->lineCount();

    PieceContext context;
    context.option = textOption(first, style);
    context.keepsGlyphs = true;
    context.device = &m_device;
    context.observer = &m_workObserver;
    context.position = first.position();
    measureLines(context, style, 0, std::min(largestExtentInUnits, m_container.size.width() * m_unitsPerPoint),
                 m_unitsPerPoint);

    // The first paragraph: from the line before the one that held the break to its end.
    const int firstLine = isFirstPieced ? firstLineReaching(
                              *old, edit, firstLength, [&](int from, int to) { return charactersOf(first, from, to); })
                                        : 0;
    std::optional<std::pair<std::vector<Piece>, int>> head;
    if (isFirstPieced) {
        const int start = old->lineStart(firstLine);
        context.textStart = start;
        context.text = charactersOf(first, start, firstLength);
        context.length = firstLength;
        context.formats = formatRuns(first, start, firstLength);
        head = breakPieces(context, start, firstLine == 0, firstEditPiece, [](int) { return false; });
    }

    // The second: from its start up to a line that starts where one started before, in a piece whose layout the first
    // paragraph does not keep, since the two paragraphs lie at their own heights.
    const std::size_t headIndex = old->pieceOf(firstLine);
    std::unordered_set<const QTextLayout *> keptLayouts;
    for (std::size_t i = 0; isFirstPieced && i <= headIndex; ++i)
        keptLayouts.insert(old->pieces[i].layout.get());
    std::size_t tailIndex = old->pieces.size();
    while (tailIndex > 0 && !keptLayouts.contains(old->pieces[tailIndex - 1].layout.get()))
        --tailIndex;
    const int leastMet = tailIndex < old->pieces.size() ? old->firstLines[tailIndex] : oldCount;
    int metLine = -1;
    std::optional<std::pair<std::vector<Piece>, int>> laid;
    const int reach = leastMet < oldCount ? std::max(0, old->lineStart(leastMet) - secondOffset) : secondLength;
    context.position = second.position();
    for (int windowEnd = std::min(secondLength, reach + 2 * longestPiece); isSecondPieced;
         windowEnd = std::min(secondLength, 4 * windowEnd)) {
        context.textStart = 0;
        context.text = charactersOf(second, 0, windowEnd);
        context.length = windowEnd;
        context.formats = formatRuns(second, 0, windowEnd);
        context.endsParagraph = windowEnd == secondLength;
        metLine = -1;
        laid = breakPieces(context, 0, true, firstEditPiece, [&](int lineStart) {
            const int oldStart = lineStart + secondOffset;
            // Only where the old characters go on, and not at the start of the old paragraph, whose first line
            // begins no other.
            if (lineStart < tailLength || (tailLength > 0 && oldStart == 0))
                return false;
            if (const int line = old->lineAt(oldStart); line >= leastMet && old->lineStart(line) == oldStart)
                metLine = line;
            return metLine >= 0;
        });
        if (metLine >= 0 || windowEnd == secondLength)
            break;
    }

    const double top = (number > 0 ? m_blockBottoms[std::size_t(number) - 1] : 0)
                       + (m_blockLines[std::size_t(number)] > 0 ? style.paragraphSpacingBefore * m_unitsPerPoint : 0);
    const std::size_t blockLine = std::size_t(m_blockLines[std::size_t(number)]);
    const int oldUserStart = m_lines.start(blockLine);
    std::vector<TextLine> lines;

    const int firstUserStart = std::max(0, first.userState());
    const int secondUserStart = std::max(0, second.userState());
    // A paragraph too short for pieces, laid out whole at @p at: returns where its lines end.
    const auto placeWhole = [&](const QTextBlock &block, double at) {
        const std::vector<Marker> marker{Marker()};
        const std::vector<Breaks> breaks = breakLines({block}, marker);
        return placeBlock(block, at, marker.front(), breaks.front(), lines);
    };
    std::shared_ptr<Pieces> firstPieces;
    double firstEnd = 0;
    if (isFirstPieced) {
        firstPieces = std::make_shared<Pieces>();
        firstPieces->script = old->script;
        firstPieces->style = style;
        appendPieces(firstPieces->pieces, old, 0, headIndex);
        Piece kept = old->pieces[headIndex];
        kept.lineCount = firstLine - old->firstLines[headIndex];
        kept.covered = {};
        kept.rect.reset();
        const double y =
            placeLines(kept, kept.lineCount, style, m_unitsPerPoint, [](const QTextLine &, double, double) {});
        if (kept.lineCount > 0)
            firstPieces->pieces.push_back(kept);
        firstEnd = top
                   + placeLaidOut(head->first, firstPieces->pieces, context, style, m_unitsPerPoint, top, y, firstLine,
                                  firstUserStart, lines);
    } else {
        firstEnd = placeWhole(first, top);
    }
    const std::size_t headLines = lines.size();
    const double firstBottom = firstEnd + style.paragraphSpacing * m_unitsPerPoint;
    std::vector<double> bottoms{firstBottom};
    std::vector<std::size_t> blockStarts{headLines};
    std::vector<std::shared_ptr<Pieces>> betweenPieces;
    if (!between.empty()) {
        const std::vector<Marker> betweenMarkers(between.size());
        const std::vector<Breaks> breaks = breakLines(between, betweenMarkers);
        for (std::size_t i = 0; i < between.size(); ++i) {
            const double at = bottoms.back() + style.paragraphSpacingBefore * m_unitsPerPoint;
            bottoms.push_back(placeBlock(between[i], at, betweenMarkers[i], breaks[i], lines)
                              + style.paragraphSpacing * m_unitsPerPoint);
            blockStarts.push_back(lines.size());
            betweenPieces.push_back(breaks[i].pieces);
        }
    }
    const double secondTop = bottoms.back() + style.paragraphSpacingBefore * m_unitsPerPoint;

    std::shared_ptr<Pieces> secondPieces;
    double y = 0;
    if (isSecondPieced) {
        secondPieces = std::make_shared<Pieces>();
        secondPieces->script = old->script;
        secondPieces->style = style;
        y = placeLaidOut(laid->first, secondPieces->pieces, context, style, m_unitsPerPoint, secondTop, 0, 0,
                         secondUserStart, lines);
    } else {
        y = placeWhole(second, secondTop) - secondTop;
    }
    const double oldTop = top;
    double moved = 0; // How far what follows moves down, in layout units.
    if (metLine >= 0) {
        const std::size_t metIndex = old->pieceOf(metLine);
        Piece tail = old->pieces[metIndex];
        const int skipped = metLine - old->firstLines[metIndex];
        const double oldY = placeLines(tail, skipped, style, m_unitsPerPoint, [](const QTextLine &, double, double) {});
        moved = secondTop + y - (oldTop + oldY);
        tail.firstLine += skipped;
        tail.lineCount -= skipped;
        tail.top = y;
        tail.covered = {};
        tail.rect.reset();
        secondPieces->pieces.push_back(tail);
        const std::size_t kept = secondPieces->pieces.size();
        appendPieces(secondPieces->pieces, old, metIndex + 1, old->pieces.size());
        for (auto piece = secondPieces->pieces.begin() + std::ptrdiff_t(kept); piece != secondPieces->pieces.end();
             ++piece) {
            piece->top += y - oldY;
            piece->covered.translate(moved / m_unitsPerPoint);
            if (piece->rect)
                piece->rect->translate(0, moved / m_unitsPerPoint);
        }
        const auto following = std::span(secondPieces->pieces).subspan(kept - 1);
        for (Piece &piece : following)
            piece.start -= secondOffset;
        moveLayouts(following, moved);
    } else {
        const Piece &last = old->pieces.back();
        const double oldBottom =
            oldTop + placeLines(last, last.lineCount, style, m_unitsPerPoint, [](const QTextLine &, double, double) {});
        moved = secondTop + y - oldBottom;
    }
    for (const std::shared_ptr<Pieces> &pieces : {firstPieces, secondPieces}) {
        if (pieces)
            pieces->number();
    }

    // The old paragraph's lines from firstLine up to metLine give way to the new ones of all the paragraphs.
    const std::size_t at = blockLine + std::size_t(firstLine);
    const auto removedLines = std::size_t((metLine >= 0 ? metLine : oldCount) - firstLine);
    const std::size_t addedLines = lines.size();
    m_lines.replace(at, removedLines, std::move(lines));
    m_lines.shiftStarts(blockLine, at, firstUserStart - oldUserStart);
    const std::size_t oldEnd = std::size_t(m_blockLines[std::size_t(number) + 1]);
    const std::size_t tailEnd = oldEnd - removedLines + addedLines;
    const double distance = moved / m_unitsPerPoint;
    m_lines.shiftStarts(at + addedLines, tailEnd, secondUserStart - oldUserStart - secondOffset);
    m_lines.moveDown(at + addedLines, distance);

    for (auto index = m_blockLines.begin() + number + 1; index != m_blockLines.end(); ++index)
        *index += int(addedLines) - int(removedLines);
    const auto added = std::ptrdiff_t(blockStarts.size());
    std::vector<int> startLines;
    for (const std::size_t start : blockStarts)
        startLines.push_back(int(at + start));
    m_blockLines.insert(m_blockLines.begin() + number + 1, startLines.begin(), startLines.end());
    for (auto bottom = m_blockBottoms.begin() + number; bottom != m_blockBottoms.end(); ++bottom)
        *bottom += moved;
    m_blockBottoms.insert(m_blockBottoms.begin() + number, bottoms.begin(), bottoms.end());
    m_layoutTops.insert(m_layoutTops.begin() + number + 1, std::size_t(added), 0);
    for (auto blockNumber = std::size_t(number); blockNumber <= std::size_t(number + added); ++blockNumber)
        m_layoutTops[blockNumber] = endAbove(blockNumber);
    m_markers.insert(m_markers.begin() + number + 1, std::size_t(added), m_markers[std::size_t(number)]);
    m_blockPieces[std::size_t(number)] = firstPieces;
    betweenPieces.push_back(secondPieces);
    m_blockPieces.insert(m_blockPieces.begin() + number + 1, betweenPieces.begin(), betweenPieces.end());
    m_blockCovered[std::size_t(number)] = {};
    m_blockCovered.insert(m_blockCovered.begin() + number + 1, std::size_t(added), Covered{});
    for (auto covered = m_blockCovered.begin() + number + 1 + added; covered != m_blockCovered.end(); ++covered)
        covered->translate(distance);
    m_blockRects.insert(m_blockRects.begin() + number + 1, std::size_t(added), std::nullopt);
    for (auto rect = m_blockRects.begin() + number + 1 + added; rect != m_blockRects.end(); ++rect) {
        if (*rect)
            (*rect)->translate(0, distance);
    }
    for (int blockNumber = number; blockNumber <= number + int(added); ++blockNumber) {
        std::optional<QRectF> &rect = m_blockRects[std::size_t(blockNumber)];
        rect.reset();
        const auto firstOfBlock = std::size_t(m_blockLines[std::size_t(blockNumber)]);
        if (!m_blockPieces[std::size_t(blockNumber)]) {
            auto line = m_lines.at(firstOfBlock);
            for (auto index = firstOfBlock; index < std::size_t(m_blockLines[std::size_t(blockNumber) + 1]);
                 ++index, ++line)
                unite(rect, (*line).rect);
            continue;
        }
        Pieces &pieces = *m_blockPieces[std::size_t(blockNumber)];
        for (std::size_t i = 0; i < pieces.pieces.size(); ++i) {
            Piece &piece = pieces.pieces[i];
            if (!piece.rect) {
                auto line = m_lines.at(firstOfBlock + std::size_t(pieces.firstLines[i]));
                for (int count = 0; count < piece.lineCount; ++count, ++line)
                    unite(piece.rect, (*line).rect);
            }
            unite(rect, *piece.rect);
        }
    }

    for (const auto &[block, pieces] : {std::pair(first, firstPieces), std::pair(second, secondPieces)}) {
        if (!pieces)
            continue;
        QTextBlock(block).setLineCount(pieces->lineCount());
        block.layout()->clearLayout();
        block.layout()->setPosition({0, block == first ? top : secondTop});
    }
    moveCoveredDown(std::size_t(number + added) + 1, distance);
    m_lines.setReach(inkReach());
    finishLayout();
    return true;
}

bool TextDocumentLayout::layOutJoin(const QTextBlock &block, int join, int added, int joined)
{
    const int number = block.blockNumber();
    const auto index = std::size_t(number);
    // The old paragraph whose characters end the joined one.
    const auto lastIndex = index + std::size_t(joined);
    const int length = block.length() - 1;
    // Where the characters kept of the last old paragraph now begin.
    const int secondOffset = join + added;
    if (joined < 1 || lastIndex + 1 >= m_blockLines.size() || join < 0 || added < 0 || secondOffset > length)
        return false;
    // The lines kept of either old paragraph keep their place in their layouts, which must lie where it did; the
    // last one's own layout is gone with it.
    settle(index, block.layout());
    settle(lastIndex, nullptr);
    const std::shared_ptr<Pieces> firstOld = m_blockPieces[index];
    const std::shared_ptr<Pieces> secondOld = m_blockPieces[lastIndex];
    const ParagraphStyle style = styleOf(block);
    // The lines kept of either old paragraph were laid out in its style.
    if (!(firstOld || secondOld) || !mayBePieced(block) || (firstOld && firstOld->style != style)
        || (secondOld && secondOld->style != style))
        return false;
    for (std::size_t i = index; i <= lastIndex; ++i) {
        if (!m_markers[i].glyphRuns.isEmpty())
            return false;
    }
    // How many of the last old paragraph's characters the change took away; a line of it that began past them begins
    // secondOffset characters later, less these.
    int tailSkip = 0;
    if (secondOld) {
        const Piece &end = secondOld->pieces.back();
        tailSkip = end.start + int(end.layout->text().size()) - (length - secondOffset);
        if (tailSkip < 0)
            return false;
    }
    // The second paragraph's lines are kept only where its style, which its characters still carry, is the joined
    // one's; and the joined paragraph is laid out in pieces only where all of it may be.
    if (secondOld && secondOffset < length) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.position() + fragment.length() - block.position() <= secondOffset)
                continue;
            if (attributesOf(fragment.charFormat()).paragraphStyle.value_or(ParagraphStyle()) != style)
                return false;
            break;
        }
    }
    auto pieces = std::make_shared<Pieces>();
    pieces->style = style;
    const bool isJustified = style.alignment.testFlag(Qt::AlignJustify);
    const auto isPlain = [&](const Pieces *old, int from, int to) {
        if (!old)
            return isPlainText(charactersOf(block, from, to), pieces->script, isJustified);
        if (old->script == mixedScripts)
            return false;
        if (old->script > QChar::Script_Common && pieces->script > QChar::Script_Common
            && old->script != pieces->script)
            return false;
        pieces->script = std::max(pieces->script, old->script);
        return true;
    };
    if (!isPlain(firstOld.get(), 0, join) || !isPlain(nullptr, join, secondOffset)
        || !isPlain(secondOld.get(), secondOffset, length))
        return false;

    const std::size_t firstBlockLine = std::size_t(m_blockLines[index]);
    const std::size_t secondBlockLine = std::size_t(m_blockLines[lastIndex]);
    // The lines of the first old paragraph and of those after it up to the last.
    const int firstCount = int(secondBlockLine - firstBlockLine);
    const int secondCount = m_blockLines[lastIndex + 1] - int(secondBlockLine);
    const int oldFirstUserStart = m_lines.start(firstBlockLine);
    const int oldSecondUserStart = m_lines.start(secondBlockLine);
    const int userStart = std::max(0, block.userState());

    PieceContext context;
    context.option = textOption(block, style);
    context.keepsGlyphs = true;
    context.device = &m_device;
    context.observer = &m_workObserver;
    context.position = block.position();
    measureLines(context, style, 0, std::min(largestExtentInUnits, m_container.size.width() * m_unitsPerPoint),
                 m_unitsPerPoint);
    // From the line before the last of the first paragraph, which now goes on, up to a line after the first of the
    // second that starts where one of it started before.
    const int firstLine = firstOld ? firstLineReaching(*firstOld, join, length,
                                                       [&](int from, int to) { return charactersOf(block, from, to); })
                                   : 0;
    const int start = firstOld ? firstOld->lineStart(firstLine) : 0;
    context.textStart = start;
    int metLine = -1;
    std::optional<std::pair<std::vector<Piece>, int>> laid;
    for (int windowEnd = secondOld ? std::min(length, secondOffset + 2 * longestPiece) : length;;
         windowEnd = std::min(length, start + 4 * (windowEnd - start))) {
        context.text = charactersOf(block, start, windowEnd);
        context.length = windowEnd;
        context.formats = formatRuns(block, start, windowEnd);
        context.endsParagraph = windowEnd == length;
        metLine = -1;
        laid = breakPieces(context, start, firstLine == 0, firstEditPiece, [&](int lineStart) {
            const int oldStart = lineStart - secondOffset + tailSkip;
            if (!secondOld || oldStart <= tailSkip)
                return false;
            if (const int line = secondOld->lineAt(oldStart); line > 0 && secondOld->lineStart(line) == oldStart)
                metLine = line;
            return metLine >= 0;
        });
        if (metLine >= 0 || windowEnd == length)
            break;
    }

    const double top = (number > 0 ? m_blockBottoms[index - 1] : 0)
                       + (firstBlockLine > 0 ? style.paragraphSpacingBefore * m_unitsPerPoint : 0);
    double y = 0;
    if (firstOld) {
        const std::size_t headIndex = firstOld->pieceOf(firstLine);
        appendPieces(pieces->pieces, firstOld, 0, headIndex);
        Piece head = firstOld->pieces[headIndex];
        head.lineCount = firstLine - firstOld->firstLines[headIndex];
        head.covered = {};
        head.rect.reset();
        y = placeLines(head, head.lineCount, style, m_unitsPerPoint, [](const QTextLine &, double, double) {});
        if (head.lineCount > 0)
            pieces->pieces.push_back(head);
    }
    std::vector<TextLine> lines;
    y = placeLaidOut(laid->first, pieces->pieces, context, style, m_unitsPerPoint, top, y, firstLine, userStart, lines);

    // The rest of the second paragraph only moves, and so does everything below.
    double moved = 0;
    if (metLine >= 0) {
        const double oldSecondTop = m_blockBottoms[lastIndex - 1] + style.paragraphSpacingBefore * m_unitsPerPoint;
        const std::size_t metIndex = secondOld->pieceOf(metLine);
        Piece tail = secondOld->pieces[metIndex];
        const int skipped = metLine - secondOld->firstLines[metIndex];
        const double oldY = placeLines(tail, skipped, style, m_unitsPerPoint, [](const QTextLine &, double, double) {});
        moved = top + y - (oldSecondTop + oldY);
        tail.firstLine += skipped;
        tail.lineCount -= skipped;
        tail.top = oldY;
        tail.covered = {};
        tail.rect.reset();
        const std::size_t kept = pieces->pieces.size();
        pieces->pieces.push_back(tail);
        appendPieces(pieces->pieces, secondOld, metIndex + 1, secondOld->pieces.size());
        for (auto piece = pieces->pieces.begin() + std::ptrdiff_t(kept); piece != pieces->pieces.end(); ++piece) {
            piece->start += secondOffset - tailSkip;
            piece->top += y - oldY;
            piece->covered.translate(moved / m_unitsPerPoint);
            if (piece->rect)
                piece->rect->translate(0, moved / m_unitsPerPoint);
        }
        moveLayouts(std::span(pieces->pieces).subspan(kept), moved);
    } else {
        moved = top + y + style.paragraphSpacing * m_unitsPerPoint - m_blockBottoms[lastIndex];
    }
    pieces->number();

    const std::size_t at = firstBlockLine + std::size_t(firstLine);
    const auto removedLines = std::size_t(firstCount - firstLine + (metLine >= 0 ? metLine : secondCount));
    const std::size_t addedLines = lines.size();
    m_lines.replace(at, removedLines, std::move(lines));
    m_lines.shiftStarts(firstBlockLine, at, userStart - oldFirstUserStart);
    const std::size_t tailEnd = at + addedLines + std::size_t(metLine >= 0 ? secondCount - metLine : 0);
    const double distance = moved / m_unitsPerPoint;
    m_lines.shiftStarts(at + addedLines, tailEnd, userStart + secondOffset - tailSkip - oldSecondUserStart);
    m_lines.moveDown(at + addedLines, distance);

    const auto erased = std::ptrdiff_t(joined);
    m_blockLines.erase(m_blockLines.begin() + number + 1, m_blockLines.begin() + number + 1 + erased);
    for (auto line = m_blockLines.begin() + number + 1; line != m_blockLines.end(); ++line)
        *line += int(addedLines) - int(removedLines);
    m_blockBottoms.erase(m_blockBottoms.begin() + number, m_blockBottoms.begin() + number + erased);
    for (auto bottom = m_blockBottoms.begin() + number; bottom != m_blockBottoms.end(); ++bottom)
        *bottom += moved;
    m_layoutTops.erase(m_layoutTops.begin() + number + 1, m_layoutTops.begin() + number + 1 + erased);
    m_markers.erase(m_markers.begin() + number + 1, m_markers.begin() + number + 1 + erased);
    m_blockPieces[index] = pieces;
    m_blockPieces.erase(m_blockPieces.begin() + number + 1, m_blockPieces.begin() + number + 1 + erased);
    m_blockCovered[index] = {};
    m_blockCovered.erase(m_blockCovered.begin() + number + 1, m_blockCovered.begin() + number + 1 + erased);
    for (auto covered = m_blockCovered.begin() + number + 1; covered != m_blockCovered.end(); ++covered)
        covered->translate(distance);
    m_blockRects.erase(m_blockRects.begin() + number + 1, m_blockRects.begin() + number + 1 + erased);
    for (auto rect = m_blockRects.begin() + number + 1; rect != m_blockRects.end(); ++rect) {
        if (*rect)
            (*rect)->translate(0, distance);
    }
    std::optional<QRectF> &rect = m_blockRects[index];
    rect.reset();
    for (std::size_t i = 0; i < pieces->pieces.size(); ++i) {
        Piece &piece = pieces->pieces[i];
        if (!piece.rect) {
            auto line = m_lines.at(firstBlockLine + std::size_t(pieces->firstLines[i]));
            for (int count = 0; count < piece.lineCount; ++count, ++line)
                unite(piece.rect, (*line).rect);
        }
        unite(rect, *piece.rect);
    }

    QTextBlock(block).setLineCount(pieces->lineCount());
    block.layout()->clearLayout();
    block.layout()->setPosition({0, top});
    moveCoveredDown(index + 1, distance);
    m_lines.setReach(inkReach());
    finishLayout();
    return true;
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
    // What a large edit brings is measured next, which would shape all of it again: its paragraphs keep their glyphs
    // until enclose() has measured them.
    qsizetype totalLength = 0;
    for (const QTextBlock &block : blocks)
        totalLength += block.length();
    const bool keepsToMeasure = !keepsGlyphs && totalLength >= leastSharedLength;
    std::vector<std::size_t> shared;
    qsizetype sharedLength = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (std::shared_ptr<Pieces> pieces = layOutPieces(blocks[i], markers[i], keepsGlyphs)) {
            // Qt's cursor must not find lines of the paragraph's own layout, which would be those of another text.
            blocks[i].layout()->clearLayout();
            breaks[i] = placePieces(blocks[i], markers[i], *pieces);
            breaks[i].pieces = std::move(pieces);
            continue;
        }
        if (prepareBlock(blocks[i], keepsGlyphs || keepsToMeasure)) {
            shared.push_back(i);
            sharedLength += blocks[i].length();
        } else {
            breaks[i] = breakBlock(blocks[i], markers[i]);
        }
    }
    const auto mark = [&] {
        // A shorter paragraph that has more lines than one layout of a long one places is laid out in pieces too.
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            if (breaks[i].pieces || breaks[i].lines.size() <= std::size_t(mostLinesOfALayout))
                continue;
            if (std::shared_ptr<Pieces> pieces = layOutPieces(blocks[i], markers[i], keepsGlyphs, true)) {
                blocks[i].layout()->clearLayout();
                breaks[i] = placePieces(blocks[i], markers[i], *pieces);
                breaks[i].pieces = std::move(pieces);
            }
        }
        for (Breaks &broken : breaks)
            broken.keepsGlyphsToMeasure = keepsToMeasure && !broken.pieces;
    };
    if (sharedLength < leastSharedLength || shared.size() < 2) {
        for (const std::size_t i : shared)
            breaks[i] = breakBlock(blocks[i], markers[i]);
        mark();
        return breaks;
    }

    prepareFormatsForThreads();
    shareTextWork(int(shared.size()), [&](int part, std::monostate) {
        const std::size_t i = shared[std::size_t(part)];
        breaks[i] = breakBlock(blocks[i], markers[i]);
        // Qt's layout keeps the fonts that it used last, which belong to this thread's font cache and must not be
        // used or released on another: setting its font again lets them go. Those of the layout's own thread it
        // keeps, as where no helper shares the work.
        if (QThread::currentThread() != thread()) {
            QTextLayout &layout = *blocks[i].layout();
            layout.setFont(layout.font());
        }
    });
    mark();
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
    if (m_workObserver)
        m_workObserver(Work::lines, {block.position(), block.length()});
    // Justified lines have their glyphs, and with them their width, only once the paragraph is complete.
    for (int i = 0; i < layout.lineCount(); ++i)
        breaks.lines[std::size_t(i)].extent = layout.lineAt(i).naturalTextRect();
    breaks.height = y;
    return breaks;
}

bool TextDocumentLayout::mayBePieced(const QTextBlock &block, bool atAnyLength) const
{
    return m_laysOutInPieces && (atAnyLength || block.length() > leastPiecedLength)
           && std::isfinite(m_container.size.width())
           && (m_container.wrapMode == QTextOption::WordWrap || m_container.wrapMode == QTextOption::WrapAnywhere
               || m_container.wrapMode == QTextOption::WrapAtWordBoundaryOrAnywhere)
           && block.textDirection() == Qt::LeftToRight && block.layout()->preeditAreaText().isEmpty()
           && !styleOf(block).textList;
}

std::shared_ptr<TextDocumentLayout::Pieces> TextDocumentLayout::layOutPieces(const QTextBlock &block,
                                                                             const Marker &marker, bool keepsGlyphs,
                                                                             bool atAnyLength) const
{
    if (!mayBePieced(block, atAnyLength))
        return nullptr;
    auto pieces = std::make_shared<Pieces>();
    PieceContext context;
    context.text = block.text();
    const ParagraphStyle style = styleOf(block);
    pieces->style = style;
    if (!isPlainText(context.text, pieces->script, style.alignment.testFlag(Qt::AlignJustify)))
        return nullptr;
    context.length = int(context.text.size());
    context.formats = formatRuns(block, 0, context.length);
    for (const QTextLayout::FormatRange &range : std::as_const(context.formats))
        prepareForThreads(range.format);
    context.option = textOption(block, style);
    context.keepsGlyphs = keepsGlyphs;
    context.device = &m_device;
    context.observer = &m_workObserver;
    context.position = block.position();
    measureLines(context, style, marker.gutter,
                 std::min(largestExtentInUnits, m_container.size.width() * m_unitsPerPoint), m_unitsPerPoint);

    // Each part begins after a space, where a line most likely begins, and goes on a piece past where the next one
    // begins, whose lines then soon begin where the lines before begin too: from the first start that both share, the
    // lines are the paragraph's.
    std::vector<int> partStarts{0};
    const int helpers = drawingThreads();
    if (helpers > 0 && context.length >= 2 * leastPieceWork) {
        const int partCount = std::min(context.length / leastPieceWork, 4 * (helpers + 1));
        for (int part = 1; part < partCount; ++part) {
            int start = int(qint64(context.length) * part / partCount);
            const int limit = std::min(context.length - longestPiece, start + longestPiece);
            while (start < limit && !(context.text[start - 1].isSpace() && !context.text[start].isSpace()))
                ++start;
            if (start < limit && start > partStarts.back() + longestPiece)
                partStarts.push_back(start);
        }
    }
    const auto partCount = int(partStarts.size());
    std::vector<std::optional<std::pair<std::vector<Piece>, int>>> parts(static_cast<std::size_t>(partCount));
    const auto layOutPart = [&](int part) {
        const int until = part + 1 < partCount ? partStarts[std::size_t(part) + 1] + longestPiece : context.length;
        parts[std::size_t(part)] = breakPieces(context, partStarts[std::size_t(part)], part == 0, longestPiece,
                                               [until](int start) { return start >= until; });
        // The fonts that a layout used last belong to the font cache of the thread that laid it out.
        for (Piece &piece : parts[std::size_t(part)]->first)
            piece.layout->setFont(piece.layout->font());
    };
    if (partCount == 1) {
        layOutPart(0);
    } else {
        prepareFormatsForThreads();
        shareTextWork(partCount, [&](int part, std::monostate) { layOutPart(part); });
    }

    std::vector<Piece> &exact = pieces->pieces;
    exact = std::move(parts.front()->first);
    int end = parts.front()->second;
    for (std::size_t part = 1; part < parts.size(); ++part) {
        if (end >= context.length)
            break;
        std::vector<Piece> guessed = std::move(parts[part]->first);
        const int guessedEnd = parts[part]->second;
        const std::vector<PieceLine> known = pieceLines(exact);
        const std::vector<PieceLine> others = pieceLines(guessed);
        auto mine = known.begin();
        auto theirs = others.begin();
        while (mine != known.end() && theirs != others.end() && mine->start != theirs->start)
            ++(mine->start < theirs->start ? mine : theirs);
        if (mine == known.end() || theirs == others.end()) {
            // Where none is shared yet, the lines go on from the last known start until one is.
            const int from = exact.back().lineStart(exact.back().firstLine + exact.back().lineCount);
            auto more = breakPieces(context, from, false, longestPiece, [&](int start) {
                return start >= guessedEnd || std::ranges::binary_search(others, start, {}, &PieceLine::start);
            });
            end = more.second;
            std::move(more.first.begin(), more.first.end(), std::back_inserter(exact));
            if (end >= guessedEnd)
                continue;
            theirs = std::ranges::lower_bound(others, end, {}, &PieceLine::start);
        } else {
            Piece &last = exact[mine->piece];
            last.lineCount = mine->index - last.firstLine;
            exact.resize(mine->piece + (last.lineCount > 0 ? 1 : 0));
        }
        Piece &first = guessed[theirs->piece];
        first.lineCount -= theirs->index - first.firstLine;
        first.firstLine = theirs->index;
        std::move(guessed.begin() + std::ptrdiff_t(theirs->piece), guessed.end(), std::back_inserter(exact));
        end = guessedEnd;
    }
    pieces->number();
    return pieces;
}

TextDocumentLayout::Breaks TextDocumentLayout::placePieces(const QTextBlock &block, const Marker &marker,
                                                           Pieces &pieces) const
{
    const ParagraphStyle style = styleOf(block);
    Breaks breaks;
    double y = 0;
    int number = 0;
    for (Pieces::Piece &piece : pieces.pieces) {
        piece.top = y;
        const double layoutTop = layoutTopOf(piece, y, style, m_unitsPerPoint);
        breaks.layoutTops.push_back(layoutTop);
        for (int index = piece.firstLine; index < piece.firstLine + piece.lineCount; ++index, ++number) {
            QTextLine line = piece.layout->lineAt(index);
            const double indent = number == 0 ? style.firstLineHeadIndent : style.headIndent;
            const double height = lineHeight(line.height(), style, m_unitsPerPoint);
            line.setPosition({indent * m_unitsPerPoint + marker.gutter,
                              std::min(largestExtentInUnits, y + height - line.height() - layoutTop)});
            breaks.lines.push_back({piece.start + line.textStart(), y, height, line.naturalTextRect()});
            y += height + style.lineSpacing * m_unitsPerPoint;
        }
    }
    breaks.height = y;
    return breaks;
}

const TextDocumentLayout::Pieces *TextDocumentLayout::piecesOf(int blockNumber) const
{
    return blockNumber >= 0 && std::size_t(blockNumber) < m_blockPieces.size()
               ? m_blockPieces[std::size_t(blockNumber)].get()
               : nullptr;
}

TextDocumentLayout::LineSource TextDocumentLayout::lineSource(const QTextBlock &block, int lineNumber) const
{
    if (const Pieces *pieces = piecesOf(block.blockNumber())) {
        const auto [piece, index] = pieces->find(lineNumber);
        return {piece->layout.get(), piece->layout->lineAt(index), piece->start};
    }
    const QTextLayout *layout = block.layout();
    return {layout, layout->lineAt(lineNumber), 0};
}

double TextDocumentLayout::placeBlock(QTextBlock block, double top, const Marker &marker, const Breaks &breaks,
                                      std::vector<TextLine> &lines) const
{
    const bool isRightToLeft = block.textDirection() == Qt::RightToLeft;
    QTextLayout &layout = *block.layout();
    layout.setPosition({0, top});
    if (breaks.pieces) {
        for (std::size_t i = 0; i < breaks.pieces->pieces.size(); ++i)
            breaks.pieces->pieces[i].layout->setPosition({0, top + breaks.layoutTops[i]});
    }
    const int lineCount = int(breaks.lines.size());
    block.setLineCount(lineCount);
    const size_t firstLine = lines.size();
    for (const Breaks::Line &broken : breaks.lines) {
        lines.push_back({std::max(0, block.userState()) + broken.textStart,
                         QRectF(0, (top + broken.y) / m_unitsPerPoint, 0, broken.height / m_unitsPerPoint),
                         {}});
    }
    for (int i = 0; i < lineCount; ++i) {
        TextLine &line = lines[firstLine + i];
        if (!m_spansOnDemand)
            addSpans(line, block, i, marker);
        QRectF extent = breaks.lines[std::size_t(i)].extent;
        if (i == 0 && !marker.glyphRuns.isEmpty())
            extent.adjust(isRightToLeft ? 0 : -marker.gutter, 0, isRightToLeft ? marker.gutter : 0, 0);
        line.rect.moveLeft(extent.left() / m_unitsPerPoint);
        line.rect.setWidth(extent.width() / m_unitsPerPoint);
    }
    // Each piece's rect now, while its lines are at hand, rather than all at once when an edit first needs them.
    if (breaks.pieces) {
        std::size_t line = firstLine;
        for (Pieces::Piece &piece : breaks.pieces->pieces) {
            piece.rect.reset();
            for (int i = 0; i < piece.lineCount; ++i)
                unite(piece.rect, lines[line++].rect);
        }
    }
    return top + breaks.height;
}

void TextDocumentLayout::settle(std::size_t number, QTextLayout *layout) const
{
    const double top = endAbove(number);
    const double distance = top - m_layoutTops[number];
    if (distance == 0)
        return;
    m_layoutTops[number] = top;
    if (layout)
        layout->setPosition(layout->position() + QPointF(0, distance));
    if (const Pieces *pieces = m_blockPieces[number].get()) {
        // The pieces on either side of those that an edit laid out share the layout of the piece that it split.
        std::unordered_set<const QTextLayout *> moved;
        for (const Pieces::Piece &piece : pieces->pieces) {
            if (moved.insert(piece.layout.get()).second)
                piece.layout->setPosition(piece.layout->position() + QPointF(0, distance));
        }
    }
}

void TextDocumentLayout::settle(const QTextBlock &block, std::size_t number) const
{
    if (block.isValid() && m_layoutTops.size() == std::size_t(document()->blockCount()))
        settle(number, block.layout());
}

void TextDocumentLayout::settle(const QTextBlock &block) const
{
    if (block.isValid())
        settle(block, std::size_t(block.blockNumber()));
}

void TextDocumentLayout::moveCoveredDown(std::size_t first, double distance)
{
    if (distance == 0)
        return;
    for (auto pieces = m_blockPieces.begin() + std::ptrdiff_t(first); pieces < m_blockPieces.end(); ++pieces) {
        if (!*pieces)
            continue;
        for (Pieces::Piece &piece : (*pieces)->pieces) {
            piece.covered.translate(distance);
            if (piece.rect)
                piece.rect->translate(0, distance);
        }
    }
}

void TextDocumentLayout::addSpans(TextLine &line, const QTextBlock &block, int lineNumber, const Marker &marker,
                                  const std::shared_ptr<GlyphOutlines> &outlines) const
{
    const LineSource source = lineSource(block, lineNumber);
    addSpans(line, block, source, outlines ? outlines : m_outlines);
    if (lineNumber != 0 || marker.glyphRuns.isEmpty())
        return;
    const QTextLayout &layout = *source.layout;
    const bool isRightToLeft = block.textDirection() == Qt::RightToLeft;
    QRectF extent = source.line.naturalTextRect();
    extent.adjust(isRightToLeft ? 0 : -marker.gutter, 0, isRightToLeft ? marker.gutter : 0, 0);
    const double baseline =
        layout.position().y() + source.line.y() + source.line.ascent() + std::max(0.0, source.line.leading());
    const QPointF origin(isRightToLeft ? extent.right() - marker.width : extent.left(), baseline - marker.ascent);
    line.spans.emplace_back(leadingAttributes(block), marker.glyphRuns, origin, m_unitsPerPoint, m_outlines);
}

void TextDocumentLayout::addSpans(TextLine &line, const QTextBlock &block, const LineSource &from,
                                  const std::shared_ptr<GlyphOutlines> &outlines) const
{
    const QTextLayout &layout = *from.layout;
    const QTextLine &source = from.line;
    // Ranges relative to the paragraph, which the layout's characters begin at from.offset in.
    const TextRange lineRange{from.offset + source.textStart(), source.textLength()};
    if (m_workObserver)
        m_workObserver(Work::spans, {block.position() + lineRange.location, lineRange.length});
    const auto add = [&](TextRange range, const TextAttributes &attributes) {
        range = range.intersected(lineRange);
        const QList<QGlyphRun> runs =
            range.isEmpty() ? QList<QGlyphRun>() : source.glyphRuns(range.location - from.offset, range.length);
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
    const auto [composed, composedFormats] = composedIn(block, layout);
    TextAttributes composedAttributes = composed.isEmpty() ? TextAttributes() : leadingAttributes(block);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const TextRange range{it.fragment().position() - block.position(), it.fragment().length()};
        if (range.end() + composed.length <= lineRange.location)
            continue;
        if (range.location >= lineRange.end())
            break;
        const TextAttributes attributes = attributesOf(it.fragment().charFormat());
        const int before =
            composed.isEmpty() ? range.length : std::clamp(composed.location - range.location, 0, range.length);
        add({range.location, before}, attributes);
        add({range.location + before + composed.length, range.length - before}, attributes);
        if (before > 0 && !composed.isEmpty())
            composedAttributes = attributes;
    }
    // In the formats that the input method gives it, over those of the text.
    if (composedFormats.isEmpty()) {
        composedAttributes.underlineStyle = UnderlineStyle::single;
        add(composed, composedAttributes);
    }
    for (const QTextLayout::FormatRange &range : composedFormats) {
        add(TextRange{range.start, range.length}.intersected(composed),
            composedTextAttributes(composedAttributes, range.format));
    }
}

QRectF TextDocumentLayout::blockBoundingRect(const QTextBlock &block) const
{
    if (!block.isValid())
        return {};
    settle(block);
    if (const Pieces *pieces = piecesOf(block.blockNumber()); pieces && pieces->lineCount() > 0) {
        const LineSource last = lineSource(block, pieces->lineCount() - 1);
        const QPointF top = block.layout()->position();
        return {top, QSizeF(m_size.width(), last.layout->position().y() + last.line.rect().bottom() - top.y())};
    }
    return {block.layout()->position(), QSizeF(m_size.width(), block.layout()->boundingRect().bottom())};
}

int TextDocumentLayout::hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const
{
    if (m_lines.empty())
        return -1;
    // The lines above the first that reaches below the point are passed over.
    auto index =
        std::max(0, int(std::min(m_lines.firstReachingBelow(point.y() / m_unitsPerPoint), m_lines.size() - 1)) - 1);
    auto number = int(std::upper_bound(m_blockLines.begin(), m_blockLines.end(), index) - m_blockLines.begin()) - 1;
    QTextBlock block = document()->findBlockByNumber(number);
    settle(block, std::size_t(number));
    for (; index < int(m_lines.size()); ++index) {
        while (index >= m_blockLines[std::size_t(number) + 1]) {
            ++number;
            block = block.next();
            settle(block, std::size_t(number));
        }
        const LineSource source = lineSource(block, index - m_blockLines[std::size_t(number)]);
        const QPointF local = point - source.layout->position();
        const bool isLast = index + 1 == int(m_lines.size());
        if (local.y() >= source.line.rect().bottom() && !isLast)
            continue;
        if (accuracy == Qt::ExactHit && !source.line.naturalTextRect().contains(local))
            return -1;
        return block.position() + source.offset + source.line.xToCursor(local.x());
    }
    return -1;
}

bool TextDocumentLayout::isInPieces(int position) const
{
    return piecesOf(document()->findBlock(position).blockNumber()) != nullptr;
}

bool TextDocumentLayout::hasPieces() const
{
    return std::ranges::any_of(m_blockPieces, [](const std::shared_ptr<Pieces> &pieces) { return pieces != nullptr; });
}

std::optional<QRectF> TextDocumentLayout::caretRect(int position) const
{
    const QTextBlock block = document()->findBlock(position);
    const Pieces *pieces = piecesOf(block.blockNumber());
    if (!pieces)
        return std::nullopt;
    settle(block);
    const int index = laidOutIndex(block, position - block.position());
    const LineSource source = lineSource(block, pieces->lineAt(index));
    return QRectF(source.line.cursorToX(index - source.offset), source.layout->position().y() + source.line.y(), 1,
                  source.line.height());
}

std::optional<int> TextDocumentLayout::movedPosition(int position, QTextCursor::MoveOperation operation,
                                                     std::optional<double> &x) const
{
    using enum QTextCursor::MoveOperation;
    const QTextBlock block = document()->findBlock(position);
    if (!block.isValid())
        return std::nullopt;
    const Pieces *pieces = piecesOf(block.blockNumber());
    const int index = position - block.position();
    const int length = block.length() - 1;
    const auto lineOf = [this](const QTextBlock &of, int at) {
        const Pieces *inPieces = piecesOf(of.blockNumber());
        return inPieces ? inPieces->lineAt(at) : of.layout()->lineForTextPosition(at).lineNumber();
    };
    const auto lineCountOf = [this](const QTextBlock &of) {
        const Pieces *inPieces = piecesOf(of.blockNumber());
        return inPieces ? inPieces->lineCount() : of.layout()->lineCount();
    };
    if (operation != Up && operation != Down)
        x.reset();

    switch (operation) {
    case Start:
    case End: {
        const QTextBlock target = operation == Start ? document()->firstBlock() : document()->lastBlock();
        if (!pieces && !piecesOf(target.blockNumber()))
            return std::nullopt;
        return operation == Start ? 0 : document()->characterCount() - 1;
    }
    case Up:
    case Down: {
        const int lineNumber = lineOf(block, index);
        QTextBlock target = block;
        int targetLine = lineNumber + (operation == Up ? -1 : 1);
        if (targetLine < 0) {
            target = block.previous();
            targetLine = target.isValid() ? lineCountOf(target) - 1 : 0;
        } else if (targetLine >= lineCountOf(block)) {
            target = block.next();
            targetLine = 0;
        }
        if (!pieces && !(target.isValid() && piecesOf(target.blockNumber())))
            return std::nullopt;
        if (!x) {
            const LineSource source = lineSource(block, lineNumber);
            x = source.line.cursorToX(index - source.offset);
        }
        if (!target.isValid() || lineCountOf(target) == 0)
            return target.isValid() ? target.position() : position;
        const LineSource source = lineSource(target, targetLine);
        return target.position() + source.offset + source.line.xToCursor(*x);
    }
    case StartOfLine:
    case EndOfLine: {
        if (!pieces)
            return std::nullopt;
        const int lineNumber = pieces->lineAt(index);
        const LineSource source = lineSource(block, lineNumber);
        const int start = block.position() + source.offset + source.line.textStart();
        if (operation == StartOfLine)
            return start;
        if (source.line.textLength() == 0)
            return block.position() + length;
        int end = std::min(start + source.line.textLength(), document()->characterCount() - 1);
        // A line that wraps at a space ends before it.
        if (lineNumber + 1 < pieces->lineCount()
            && document()->characterAt(start + source.line.textLength() - 1).isSpace())
            --end;
        return end;
    }
    case NextCharacter:
    case Right:
    case NextWord:
    case WordRight:
    case PreviousCharacter:
    case Left:
    case PreviousWord:
    case WordLeft: {
        if (!pieces)
            return std::nullopt;
        const bool isForward =
            operation == NextCharacter || operation == Right || operation == NextWord || operation == WordRight;
        const QTextLayout::CursorMode mode =
            operation == NextWord || operation == WordRight || operation == PreviousWord || operation == WordLeft
                ? QTextLayout::SkipWords
                : QTextLayout::SkipCharacters;
        if (isForward && index >= length)
            return position + 1 < document()->characterCount() ? position + 1 : position;
        if (!isForward && index == 0)
            return std::max(0, position - 1);
        // Qt works out where a caret may stop for all of a paragraph at once: the characters around the caret are
        // enough, unless it would stop near their ends.
        constexpr int margin = 16;
        for (int reach = 2 * firstEditPiece;; reach *= 4) {
            const int from = std::max(0, index - reach);
            const int to = std::min(length, index + reach);
            QTextLayout around(charactersOf(block, from, to));
            const int stop = from
                             + (isForward ? around.nextCursorPosition(index - from, mode)
                                          : around.previousCursorPosition(index - from, mode));
            if (isForward ? (to == length || stop < to - margin) : (from == 0 || stop > from + margin))
                return block.position() + stop;
        }
    }
    default:
        return std::nullopt;
    }
}

void TextDocumentLayout::makeSpans(std::size_t first, std::size_t last)
{
    for (std::size_t i = first; i < std::min(last, m_lines.size()); ++i) {
        if (m_lines.hasSpans(i))
            continue;
        const auto block = std::upper_bound(m_blockLines.begin(), m_blockLines.end(), int(i)) - 1;
        const auto number = int(block - m_blockLines.begin());
        TextLine made;
        const QTextBlock textBlock = document()->findBlockByNumber(number);
        settle(textBlock, std::size_t(number));
        addSpans(made, textBlock, int(i) - *block, m_markers[number]);
        m_lines.setSpans(i, std::move(made.spans));
    }
}

void TextDocumentLayout::takeMeasuresOf(const TextDocumentLayout &measured)
{
    // The same lines in the same place, in the same units, hold the same glyphs, whatever resolution the formats of
    // either were made for: what was measured is what the lines show.
    const auto sameRects = [](const std::vector<std::optional<QRectF>> &one,
                              const std::vector<std::optional<QRectF>> &other) {
        return std::ranges::equal(one, other, [](const std::optional<QRectF> &a, const std::optional<QRectF> &b) {
            return a.has_value() == b.has_value() && (!a || exactlyEqual(*a, *b));
        });
    };
    if (&measured == this || measured.m_unitsPerPoint != m_unitsPerPoint
        || measured.m_container.size.width() != m_container.size.width()
        || measured.m_container.wrapMode != m_container.wrapMode || measured.m_composition || m_composition
        || measured.m_blockCovered.size() != m_blockCovered.size() || measured.m_blockLines != m_blockLines
        || measured.m_blockBottoms != m_blockBottoms || !sameRects(measured.m_blockRects, m_blockRects)
        || measured.document()->characterCount() != document()->characterCount())
        return;
    for (std::size_t block = 0; block < m_blockCovered.size(); ++block) {
        const Covered &known = measured.m_blockCovered[block];
        Covered &covered = m_blockCovered[block];
        // A paragraph laid out in pieces keeps what each piece covers.
        if (covered.isKnown || !known.isKnown || m_blockPieces[block] || measured.m_blockPieces[block])
            continue;
        covered = {.glyphs = known.glyphs,
                   .painted = known.painted,
                   .unmeasured = known.unmeasured,
                   .isKnown = true,
                   .keepsGlyphsToMeasure = covered.keepsGlyphsToMeasure};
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
        auto line = m_lines.at(std::size_t(m_blockLines[block]));
        for (auto index = std::size_t(m_blockLines[block]); index < lineCount; ++index, ++line)
            unite(rect, (*line).rect);
    }
    return rect;
}

TextDocumentLayout::Covered TextDocumentLayout::covered(std::size_t lineIndex) const
{
    const auto block = std::upper_bound(m_blockLines.begin(), m_blockLines.end(), int(lineIndex)) - 1;
    const auto number = int(block - m_blockLines.begin());
    if (!m_lines.hasSpans(lineIndex)) {
        const QTextBlock textBlock = document()->findBlockByNumber(number);
        settle(textBlock, std::size_t(number));
        return covered(textBlock, int(lineIndex) - *block, m_markers[number], m_outlines);
    }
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
    // Runs of lines of one paragraph, or of one layout of its pieces, that another thread may measure, each a part:
    // pieces that an edit split share their layout, which no two threads may use at once.
    struct Shared
    {
        std::size_t index;
        std::size_t block;
        QTextLayout *layout;
    };
    std::vector<Shared> shared;
    for (std::size_t i = 0; i < lines.size();) {
        const std::size_t line = lines[i];
        const auto block = std::size_t(std::upper_bound(m_blockLines.begin(), m_blockLines.end(), int(line)) - 1
                                       - m_blockLines.begin());
        const Pieces *pieces = piecesOf(int(block));
        const QTextBlock textBlock = document()->findBlockByNumber(int(block));
        // Here, since other threads measure what they read of the layouts.
        settle(textBlock, block);
        QTextLayout &layout = *textBlock.layout();
        // Qt adds the formats that a paragraph's own layout lays over the document's, such as an editor's refitted
        // fonts, to the document's formats as it shapes, which no two threads may do at once. A piece's layout is of
        // no paragraph, and keeps the formats that it lays over its text in a collection of its own.
        const bool isShareable = pieces || (layout.formats().isEmpty() && layout.preeditAreaText().isEmpty());
        std::size_t end = i;
        while (end < lines.size() && lines[end] < std::size_t(m_blockLines[block + 1])) {
            const int lineNumber = int(lines[end]) - m_blockLines[block];
            QTextLayout *lineLayout = pieces ? pieces->pieces[pieces->pieceOf(lineNumber)].layout.get() : &layout;
            if (isShareable && !m_lines.hasSpans(lines[end])
                && (lineNumber != 0 || m_markers[block].glyphRuns.isEmpty()))
                shared.push_back({end, block, lineLayout});
            else
                result[end] = covered(lines[end]);
            ++end;
        }
        i = end;
    }
    if (shared.size() < leastSharedLines) {
        for (const Shared &part : shared)
            result[part.index] = covered(lines[part.index]);
        return result;
    }

    // Each layout's lines are one part, wherever they lie: the pieces on either side of those that an edit laid out
    // share the layout of the piece that it split.
    std::unordered_map<const QTextLayout *, std::size_t> partOfLayout;
    for (const Shared &line : shared)
        partOfLayout.try_emplace(line.layout, partOfLayout.size());
    std::ranges::stable_sort(shared, {}, [&](const Shared &line) { return partOfLayout.at(line.layout); });
    std::vector<std::size_t> partStarts;
    for (std::size_t i = 0; i < shared.size(); ++i) {
        if (i == 0 || shared[i].block != shared[i - 1].block || shared[i].layout != shared[i - 1].layout)
            partStarts.push_back(i);
    }
    partStarts.push_back(shared.size());
    prepareFormatsForThreads();
    std::vector<QTextBlock> blocks;
    blocks.reserve(partStarts.size());
    for (std::size_t part = 0; part + 1 < partStarts.size(); ++part)
        blocks.push_back(document()->findBlockByNumber(int(shared[partStarts[part]].block)));
    shareTextWork<std::shared_ptr<GlyphOutlines>>(
        int(blocks.size()), [&](int part, std::shared_ptr<GlyphOutlines> &outlines) {
            // Each thread loads the outlines that it measures with itself, from the fonts of its own font cache, and
            // lets them go itself.
            if (!outlines)
                outlines = std::make_shared<GlyphOutlines>();
            const QTextBlock &block = blocks[std::size_t(part)];
            const std::size_t first = partStarts[std::size_t(part)];
            for (std::size_t i = first; i < partStarts[std::size_t(part) + 1]; ++i) {
                const Shared &line = shared[i];
                result[line.index] =
                    covered(block, int(lines[line.index]) - m_blockLines[line.block], m_markers[line.block], outlines);
            }
            if (QThread::currentThread() != thread()) {
                QTextLayout &layout = *shared[first].layout;
                layout.setFont(layout.font());
            }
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

std::optional<TextDocumentLayout::Reaches> TextDocumentLayout::blockReach(const QTextBlock &block, const Marker &marker,
                                                                          std::optional<CharacterRange> range) const
{
    if (m_mayHaveStaleFonts || !marker.glyphRuns.isEmpty() || !block.layout()->preeditAreaText().isEmpty()
        || styleOf(block).alignment.testFlag(Qt::AlignJustify))
        return std::nullopt;
    std::optional<Reaches> total;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int start = fragment.position() - block.position();
        if (range && start + fragment.length() <= range->from)
            continue;
        if (range && start >= range->to)
            break;
        const std::optional<FontReach> &reach = fontReach(fragment);
        // A character that the font lacks comes from another font, whose glyphs may reach further.
        if (!reach)
            return std::nullopt;
        if (range) {
            const int from = std::max(start, range->from);
            const int to = std::min(start + fragment.length(), range->to);
            if (!reach->supports(range->characters.sliced(from - range->from, to - from)))
                return std::nullopt;
        } else if (!reach->supports(fragment.text())) {
            return std::nullopt;
        }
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
    const LineSource source = lineSource(block, int(lineIndex) - m_blockLines[std::size_t(block.blockNumber())]);
    const QTextLayout &layout = *source.layout;
    const QTextLine &line = source.line;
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

    // What is kept of what lines cover: for each paragraph, or for each piece of a paragraph laid out in pieces, so
    // that an edit of one long paragraph measures only the pieces that it laid out again.
    struct Part
    {
        std::size_t block;
        std::size_t first;
        std::size_t last;
        Covered *known;
        const Pieces::Piece *piece;
    };
    std::vector<Part> parts;
    // Each keystroke in a text of many paragraphs asks again, and growing this step by step would copy it each time.
    parts.reserve(wholeBlocks);
    for (std::size_t block = 0; block < wholeBlocks; ++block) {
        const auto first = std::size_t(m_blockLines[block]);
        if (Pieces *pieces = m_blockPieces[block].get()) {
            for (std::size_t i = 0; i < pieces->pieces.size(); ++i) {
                Pieces::Piece &piece = pieces->pieces[i];
                const std::size_t start = first + std::size_t(pieces->firstLines[i]);
                parts.push_back({block, start, start + std::size_t(piece.lineCount), &piece.covered, &piece});
            }
        } else {
            parts.push_back({block, first, std::size_t(m_blockLines[block + 1]), &m_blockCovered[block], nullptr});
        }
    }
    QTextBlock partBlock = document()->begin();
    std::size_t partBlockNumber = 0;
    const auto textBlockOf = [&](std::size_t number) {
        for (; partBlockNumber < number; ++partBlockNumber)
            partBlock = partBlock.next();
        settle(partBlock, number);
        return partBlock;
    };
    const auto reachOfPart = [&](const Part &part, const QTextBlock &textBlock) {
        if (!part.piece)
            return blockReach(textBlock, m_markers[part.block]);
        const Pieces::Piece &piece = *part.piece;
        const int from = piece.lineStart(piece.firstLine);
        const int to = piece.firstLine + piece.lineCount < piece.layout->lineCount()
                           ? piece.lineStart(piece.firstLine + piece.lineCount)
                           : textBlock.length() - 1;
        const QString characters = piece.layout->text();
        return blockReach(textBlock, m_markers[part.block],
                          CharacterRange{from, to, QStringView(characters).sliced(from - piece.start, to - from)});
    };

    // Every line that the walk below may measure, measured beforehand, all at once: which lines that are is known
    // only as it goes, as what they cover so far grows, but none lies outside what is asked about to begin with.
    std::vector<std::size_t> toMeasure;
    // What the walk asks for again, found once: how far each part's glyphs may reach, and each line's bound.
    std::vector<std::pair<std::size_t, std::optional<Reaches>>> reaches;
    std::vector<std::pair<std::size_t, QRectF>> inkBounds;
    for (std::size_t index = 0; index < parts.size(); ++index) {
        const Part &part = parts[index];
        const Covered &known = *part.known;
        const bool mayBeForgotten = known.unmeasured && !containsRect(rect, *known.unmeasured);
        if (known.isKnown && !mayBeForgotten)
            continue;
        const QTextBlock textBlock = textBlockOf(part.block);
        const std::optional<Reaches> bounded = mayBeForgotten ? std::nullopt : reachOfPart(part, textBlock);
        if (!mayBeForgotten)
            reaches.emplace_back(index, bounded);
        for (std::size_t line = part.first; line < part.last; ++line) {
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
    const auto reachOf = [&](std::size_t index, const QTextBlock &textBlock) {
        nextReach = std::lower_bound(nextReach, reaches.end(), index,
                                     [](const auto &known, std::size_t number) { return known.first < number; });
        return nextReach != reaches.end() && nextReach->first == index ? nextReach->second
                                                                       : reachOfPart(parts[index], textBlock);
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
    for (std::size_t index = 0; index < parts.size(); ++index) {
        const Part &part = parts[index];
        Covered &known = *part.known;
        // Lines that lie well inside what is asked about need not be measured; they are, where that is asked
        // about another time and they no longer do.
        const bool isUnmeasuredOutside = known.unmeasured && !containsRect(rect, *known.unmeasured);
        if (isUnmeasuredOutside)
            known = {.keepsGlyphsToMeasure = known.keepsGlyphsToMeasure};
        if (!known.isKnown) {
            const QTextBlock textBlock = textBlockOf(part.block);
            const std::optional<Reaches> bounded = isUnmeasuredOutside ? std::nullopt : reachOf(index, textBlock);
            for (std::size_t line = part.first; line < part.last; ++line) {
                if (bounded) {
                    if (const QRectF bound = inkBoundOf(line, textBlock, *bounded); containsRect(rect, bound)) {
                        unite(known.unmeasured, bound);
                        continue;
                    }
                }
                const Covered covered = coveredBy(line);
                for (auto [whole, of] :
                     {std::pair(&known.glyphs, &covered.glyphs), std::pair(&known.painted, &covered.painted)}) {
                    if (*of)
                        unite(*whole, **of);
                }
            }
            known.isKnown = true;
        }
        add(known);
    }
    if (wholeBlocks < m_blockCovered.size()) {
        for (auto line = std::size_t(m_blockLines[wholeBlocks]); line < lineCount; ++line)
            add(coveredBy(line));
    }
    letGoOfGlyphsKeptToMeasure();
    return rect;
}

void TextDocumentLayout::draw(QPainter *painter, const PaintContext &context)
{
    std::vector<Highlight> highlights;
    int cursorPosition = context.cursorPosition;
    if (m_caret) {
        // The text item gives no selections but that of its cursor.
        if (m_caret->anchor != m_caret->position) {
            const QPalette::ColorGroup group = m_caret->hasFocus ? QPalette::Active : QPalette::Inactive;
            highlights.push_back({std::min(m_caret->anchor, m_caret->position),
                                  std::max(m_caret->anchor, m_caret->position),
                                  context.palette.color(group, QPalette::Highlight)});
        }
        if (cursorPosition != -1)
            cursorPosition = m_caret->position;
    } else {
        for (const Selection &selection : context.selections) {
            highlights.push_back({selection.cursor.selectionStart(), selection.cursor.selectionEnd(),
                                  selection.format.background().color()});
        }
    }
    drawSelections(*painter, highlights);

    painter->save();
    painter->scale(m_unitsPerPoint, m_unitsPerPoint);
    DrawingContext drawing(*painter);
    const QRectF visible = drawing.visibleRect();
    const auto [first, last] = m_lines.within(visible.top(), visible.bottom());
    makeSpans(first, last);
    for (const bool strokes : {true, false}) {
        auto line = m_lines.at(first);
        for (std::size_t index = first; index < last; ++index, ++line) {
            for (const GlyphSpan &span : (*line).spans) {
                if (!strokes || span.strokeWidthInPoints() > 0)
                    span.draw(drawing, visible, strokes);
            }
        }
    }
    painter->restore();

    m_wasGivenCaret = context.cursorPosition != -1;
    if (m_dropCaret)
        drawCaret(*painter, *m_dropCaret);
    else if (!m_isCaretHidden && !(m_composition && m_composition->hidesCaret))
        drawCaret(*painter, cursorPosition);
}

std::pair<int, int> TextDocumentLayout::shownBlocks(QPainter &painter) const
{
    const QRectF visible = DrawingContext(painter).visibleRect();
    const auto [first, last] = m_lines.within(visible.top() / m_unitsPerPoint, visible.bottom() / m_unitsPerPoint);
    if (first >= last)
        return {0, -1};
    const auto blockOf = [this](std::size_t line) {
        return int(std::upper_bound(m_blockLines.begin(), m_blockLines.end(), int(line)) - m_blockLines.begin()) - 1;
    };
    return {blockOf(first), blockOf(last - 1)};
}

void TextDocumentLayout::drawSelections(QPainter &painter, const std::vector<Highlight> &selections) const
{
    // Only the paragraphs of the lines that show, and only those lines of them: a selection may hold all of a long
    // text, or one paragraph of many lines.
    const auto [firstShown, lastShown] = shownBlocks(painter);
    if (selections.empty() || firstShown > lastShown)
        return;
    const QRectF visible = DrawingContext(painter).visibleRect();
    for (const Highlight &selection : selections) {
        QColor highlight = selection.color;
        highlight.setAlphaF(0.6f);
        QTextCharFormat format;
        format.setBackground(highlight);

        // Qt knows the shape of a selection in mixed writing directions; with a clear pen it paints nothing else.
        painter.setPen(Qt::transparent);
        const int start = selection.start;
        const int end = selection.end;
        QTextBlock block = document()->findBlockByNumber(firstShown);
        for (int number = firstShown; number <= lastShown && block.position() < end; ++number, block = block.next()) {
            if (block.position() + block.length() <= start)
                continue;
            settle(block, std::size_t(number));
            if (const Pieces *pieces = piecesOf(number)) {
                drawSelection(painter, block, *pieces, {start, end - start}, format, visible);
                continue;
            }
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

void TextDocumentLayout::drawSelection(QPainter &painter, const QTextBlock &block, const Pieces &pieces,
                                       TextRange range, const QTextCharFormat &format, const QRectF &visible) const
{
    // Each piece draws only its own lines that show: its others lie where the lines of other pieces do.
    for (const Pieces::Piece &piece : pieces.pieces) {
        if (piece.lineCount == 0)
            continue;
        const QTextLine first = piece.layout->lineAt(piece.firstLine);
        const QTextLine last = piece.layout->lineAt(piece.firstLine + piece.lineCount - 1);
        const double top = piece.layout->position().y() + first.y();
        const double bottom = piece.layout->position().y() + last.y() + last.height();
        if (bottom < visible.top() || top > visible.bottom())
            continue;
        const int from = piece.lineStart(piece.firstLine);
        const int to = piece.firstLine + piece.lineCount < piece.layout->lineCount()
                           ? piece.lineStart(piece.firstLine + piece.lineCount)
                           : block.length();
        if (range.end() <= block.position() + from || range.location > block.position() + to)
            continue;
        // Lines that touch the band are drawn too, which those of the pieces above and below do.
        constexpr double inside = 1.0 / 1024;
        QRectF band(visible.left(), std::max(visible.top(), top + inside), visible.width(), 0);
        band.setBottom(std::min(visible.bottom(), bottom - inside));
        if (band.height() <= 0)
            continue;
        QTextLayout &layout = *piece.layout;
        const bool keepsGlyphs = layout.cacheEnabled();
        layout.setCacheEnabled(true);
        layout.draw(&painter, {}, {{range.location - block.position() - piece.start, range.length, format}}, band);
        layout.setCacheEnabled(keepsGlyphs);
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
    settle(block);

    const QTextLayout *layout = block.layout();
    const int index = position >= 0 ? laidOutIndex(block, position - block.position())
                                    : layout->preeditAreaPosition() - (position + 2);
    QTextLine line;
    int offset = 0;
    if (const Pieces *pieces = piecesOf(block.blockNumber())) {
        LineSource source = lineSource(block, pieces->lineAt(index));
        layout = source.layout;
        line = source.line;
        offset = source.offset;
    } else {
        line = layout->lineForTextPosition(index);
    }
    if (!line.isValid())
        return;

    // The format that a cursor there types in: that of the character before it, or of the first one at the start.
    // Placing a cursor in a paragraph laid out in pieces would have Qt analyse all of it.
    QTextCharFormat typed;
    if (offset > 0 || piecesOf(block.blockNumber())) {
        const int before = std::max(0, std::min(index, block.length() - 1) - 1);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            typed = it.fragment().charFormat();
            if (it.fragment().position() + it.fragment().length() > block.position() + before)
                break;
        }
    } else {
        QTextCursor cursor(block);
        cursor.setPosition(block.position() + std::min(index, block.length() - 1));
        typed = cursor.charFormat();
    }
    QColor color = attributesOf(typed).effectiveColor();
    color.setAlpha(255);

    constexpr double widthOnScreen = 1.5;
    const double width = widthOnScreen / std::sqrt(std::abs(painter.transform().determinant()));
    painter.fillRect(
        QRectF(line.cursorToX(index - offset) - width / 2, layout->position().y() + line.y(), width, line.height()),
        color);
}

bool TextDocumentLayout::setComposition(std::optional<Composition> composition)
{
    if (composition && composition->text.isEmpty())
        composition.reset();
    const QScopedValueRollback composing(m_isComposing, true);
    const std::optional<Composition> shown = m_composition;
    const QTextBlock block = document()->findBlock(composition ? composition->position : shown ? shown->position : 0);
    // A composition that only changes in place is laid out as an edit of its paragraph.
    if (shown && composition && shown->position == composition->position) {
        m_composition = composition;
        if (layOutWithin(block, composition->position - block.position(), int(shown->text.size()),
                         int(composition->text.size())))
            return true;
        m_composition = shown;
    }
    if (shown) {
        const QTextBlock at = document()->findBlock(shown->position);
        m_composition.reset();
        if (!layOutWithin(at, shown->position - at.position(), int(shown->text.size()), 0))
            layOut(at.blockNumber(), at.blockNumber(), at.blockNumber());
    }
    if (!composition)
        return true;
    if (!block.isValid() || !piecesOf(block.blockNumber()))
        return false;
    m_composition = std::move(composition);
    if (layOutWithin(block, m_composition->position - block.position(), 0, int(m_composition->text.size())))
        return true;
    m_composition.reset();
    return false;
}

int TextDocumentLayout::composedLength(const QTextBlock &block) const
{
    return m_composition && block.contains(m_composition->position) ? int(m_composition->text.size()) : 0;
}

int TextDocumentLayout::laidOutIndex(const QTextBlock &block, int index) const
{
    // As Qt's control places its caret: where the input method puts it in what is composed, and after all of it what
    // follows, unless it puts it at the start.
    if (composedLength(block) == 0 || m_composition->caret == 0)
        return index;
    const int at = m_composition->position - block.position();
    if (index == at)
        return index + m_composition->caret;
    return index > at ? index + int(m_composition->text.size()) : index;
}

QString TextDocumentLayout::composedCharacters(const QTextBlock &block, int from, int to) const
{
    const int length = composedLength(block);
    if (length == 0)
        return charactersOf(block, from, to);
    const int at = m_composition->position - block.position();
    QString characters;
    if (from < at)
        characters += charactersOf(block, from, std::min(to, at));
    if (const int start = std::max(from, at), end = std::min(to, at + length); start < end)
        characters += QStringView(m_composition->text).sliced(start - at, end - start);
    if (to > at + length)
        characters += charactersOf(block, std::max(from, at + length) - length, to - length);
    return characters;
}

QList<QTextLayout::FormatRange> TextDocumentLayout::composedFormatRuns(const QTextBlock &block, int from, int to) const
{
    const int length = composedLength(block);
    if (length == 0)
        return formatRuns(block, from, to);
    const int at = m_composition->position - block.position();
    QList<QTextLayout::FormatRange> runs;
    if (from < at)
        runs = formatRuns(block, from, std::min(to, at));
    // What the input method's formats leave uncovered takes the format of the text before it, as in Qt's control.
    const int start = std::max(from, at);
    const int end = std::min(to, at + length);
    int covered = start;
    const auto fill = [&](int until) {
        if (covered >= until)
            return;
        const QList<QTextLayout::FormatRange> before = formatRuns(block, std::max(0, at - 1), std::max(1, at));
        runs.append({covered, until - covered, before.isEmpty() ? block.charFormat() : before.back().format});
    };
    for (const QTextLayout::FormatRange &range : m_composition->formats) {
        const int rangeStart = std::max(range.start, covered);
        const int rangeEnd = std::min(range.start + range.length, end);
        if (rangeStart >= rangeEnd)
            continue;
        fill(rangeStart);
        runs.append({rangeStart, rangeEnd - rangeStart, range.format});
        covered = rangeEnd;
    }
    fill(end);
    if (to > at + length) {
        for (QTextLayout::FormatRange run : formatRuns(block, std::max(from, at + length) - length, to - length)) {
            run.start += length;
            runs.append(run);
        }
    }
    return runs;
}

std::pair<TextRange, QList<QTextLayout::FormatRange>> TextDocumentLayout::composedIn(const QTextBlock &block,
                                                                                     const QTextLayout &layout) const
{
    if (&layout == block.layout())
        return {TextRange{layout.preeditAreaPosition(), int(layout.preeditAreaText().size())}, layout.formats()};
    if (composedLength(block) == 0)
        return {TextRange{0, 0}, {}};
    return {TextRange{m_composition->position - block.position(), int(m_composition->text.size())},
            m_composition->formats};
}

} // namespace qz
