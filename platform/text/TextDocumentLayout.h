#pragma once

#include <platform/text/AttributedText.h>
#include <platform/text/TextContainer.h>
#include <platform/text/TextLine.h>

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QRawFont>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextLayout>

#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

class QTextFragment;

namespace qz {

/// Sets attributed text in a QTextDocument. TextLayout and TextView both rest on it, which is why text does not move
/// when editing begins. Internal to the text classes.
///
/// Qt rounds font sizes to whole pixels, so the document is laid out in units much finer than a point. The inherited
/// interface speaks those units; everything else is in points.
class TextDocumentLayout : public QAbstractTextDocumentLayout
{
public:
    /// Installs itself as the layout of @p document, which owns it.
    TextDocumentLayout(QTextDocument *document, const TextContainer &container);
    ~TextDocumentLayout() override;

    /// @p emptyAttributes apply while there is no text.
    void setText(const AttributedText &text, const TextAttributes &emptyAttributes, bool allCaps);
    /// Changes the text set last, @p previous, into @p text by replacing only the characters between what the two
    /// have in common at either end, so that only the paragraphs in between are laid out again; as setText() would
    /// have it. False where that cannot be done, and the text is then to be set anew: on demand only, without
    /// two-character breaks, for texts that are not empty and that take the same resolution (what it changed then
    /// stays changed). Given @p shared, what the two have in common at either end, as their edits tell, it takes that
    /// without comparing them.
    bool revise(const AttributedText &previous, const AttributedText &text, bool allCaps,
                std::optional<SharedEnds> shared = std::nullopt);
    AttributedText text() const;
    /// The characters of the document in @p range, a paragraph break standing for each break between blocks.
    AttributedText text(TextRange range) const;

    void setWidth(double width);
    double unitsPerPoint() const { return m_unitsPerPoint; }
    /// Every line, whatever the container's height. On demand, a line has its spans only once it has been drawn.
    const TextLines &lines() const { return m_lines; }

    /// Makes the glyphs of a line only when it is first drawn, as suits text that is edited: most of a long text never
    /// shows, and an edit lays out again only the paragraphs that it touched.
    void setSpansOnDemand(bool onDemand) { m_spansOnDemand = onDemand; }
    /// Keeps the glyphs that Qt shapes for each paragraph after laying it out, which costs memory in proportion to
    /// the text: measuring what a text's glyphs cover then does not shape all of it again.
    void setKeepsGlyphs(bool keeps) { m_keepsGlyphs = keeps; }
    /// Lays each long paragraph out in pieces of lines, as it does unless told otherwise, with the same lines as Qt's
    /// layout of the whole paragraph, or else whole. Either way the text takes the units that pieces let it keep, so
    /// that the two lay out the same lines; a plain paragraph far longer than a piece may then run past what Qt can
    /// place when laid out whole.
    void setLaysOutInPieces(bool inPieces) { m_laysOutInPieces = inPieces; }
    /// How many of the leading lines lie wholly above @p height, give or take lineFitSlack.
    std::size_t lineCountWithin(double height) const { return m_lines.countWithin(height); }
    /// The rects of the leading @p lineCount lines united; none for none.
    std::optional<QRectF> linesRect(std::size_t lineCount) const;

    enum class Reach { glyphs, painted };
    /// @p rect united with what the spans of the leading @p lineCount lines cover: their glyphs and underlines, or all
    /// that drawing them touches. What a paragraph covers is kept until it is laid out again.
    QRectF enclose(QRectF rect, std::size_t lineCount, Reach reach);

    /// Takes what the lines of @p measured, which lays out the same text, cover, for the paragraphs that it lays out
    /// whole in the same lines at the same place and whose lines have not been measured here.
    void takeMeasuresOf(const TextDocumentLayout &measured);

    /// Gives the lines from @p first up to @p last their spans, where they have none yet.
    void makeSpans(std::size_t first, std::size_t last);
    /// The indexes [first, last) of the lines outside which nothing that they draw, shadows aside, reaches the
    /// heights from @p top to @p bottom, in points.
    std::pair<std::size_t, std::size_t> linesReaching(double top, double bottom) const
    {
        return m_lines.within(top, bottom);
    }

    /// What the layout does in proportion to the characters that it does it for: breaking them into lines, or
    /// shaping those of a line into its spans.
    enum class Work { lines, spans };
    /// Told of each stretch of the document's characters that the layout breaks into lines or shapes into a line's
    /// spans, on whichever thread does it, so that whoever watches can tell what an edit or a draw cost.
    using WorkObserver = std::function<void(Work work, TextRange characters)>;
    void setWorkObserver(WorkObserver observer) { m_workObserver = std::move(observer); }

    /// A long paragraph laid out in pieces of lines.
    struct Pieces;

    void draw(QPainter *painter, const PaintContext &context) override;
    int hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const override;
    /// Where @p operation takes a caret at @p position, one of the moves by character, word or line or to either end
    /// of the text, for a paragraph that Qt's own cursor cannot move through: one laid out in pieces, or a line move
    /// or one to an end into one. None where Qt's cursor gives the same. @p x is the caret's place in a line that moves
    /// up and down keep, as Qt's cursor keeps its own; a move by line sets it where it has none, and any other move
    /// clears it.
    std::optional<int> movedPosition(int position, QTextCursor::MoveOperation operation,
                                     std::optional<double> &x) const;
    /// Whether the paragraph that holds @p position is laid out in pieces, which Qt's own cursor and text control
    /// would analyse all of again after each edit, wherever they place the caret in it.
    bool isInPieces(int position) const;
    /// Whether any paragraph is laid out in pieces.
    bool hasPieces() const;
    /// The caret's rect at @p position, in layout units; none outside a paragraph laid out in pieces, where Qt finds
    /// it.
    std::optional<QRectF> caretRect(int position) const;
    /// A caret, and the other end of its selection, that the view keeps itself. draw() draws it in place of the one
    /// that it is given, showing it where that shows, and its selection in place of those that it is given.
    struct Caret
    {
        int anchor = 0;
        int position = 0;
        bool hasFocus = true; ///< Whether its selection takes the palette's colours for a widget with the focus.
    };
    void setCaret(std::optional<Caret> caret) { m_caret = caret; }
    /// Leaves out the caret that draw() is given, for the half of a blink that the view times itself in a paragraph
    /// laid out in pieces: Qt's control would look up where its caret stands, and so analyse all of the paragraph.
    void setCaretHidden(bool hidden) { m_isCaretHidden = hidden; }
    /// Whether the last draw() was given a caret, which Qt's control hides for half of its own blink.
    bool wasGivenCaret() const { return m_wasGivenCaret; }
    /// Text that an input method composes in a paragraph laid out in pieces, which the document does not hold. It is
    /// laid out, drawn and given the caret as Qt's layout of the whole paragraph is given text that Qt's control
    /// composes: positions after it in its paragraph count it in, for the layout's own lines and hit tests.
    struct Composition
    {
        int position = 0; ///< Where it stands in the document.
        QString text;
        /// Its formats, relative to the paragraph and counting it in, as the control lays them over the paragraph.
        QList<QTextLayout::FormatRange> formats;
        int caret = 0;           ///< Where the caret shows within it.
        bool hidesCaret = false; ///< Whether the caret shows at all.
    };
    /// Shows @p composition in place of the one shown, laying out only the lines around either. False, with none
    /// shown, where its paragraph is not laid out in pieces or could not stay so with it.
    bool setComposition(std::optional<Composition> composition);
    const std::optional<Composition> &composition() const { return m_composition; }
    /// Lets the next edit of the document, text inserted where what is composed stands, take its place, so that the
    /// lines around it are laid out once for both. Any other edit lays all of the text out again.
    void commitCompositionByNextEdit() { m_commitsComposition = m_composition.has_value(); }
    /// Where text dragged over the view would be dropped, which the view follows itself in a paragraph laid out in
    /// pieces. draw() draws a caret there in place of any other, as Qt's control draws its drop caret, through the
    /// blink too.
    void setDropCaret(std::optional<int> position) { m_dropCaret = position; }
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override { return m_size; }
    QRectF frameBoundingRect(QTextFrame *) const override { return {QPointF(), m_size}; }
    QRectF blockBoundingRect(const QTextBlock &block) const override;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    struct Marker;
    /// A line of a paragraph as Qt laid it out: in the paragraph's own layout, or in that of one of its pieces, whose
    /// text begins @p offset characters into the paragraph.
    struct LineSource
    {
        const QTextLayout *layout = nullptr;
        QTextLine line;
        int offset = 0;
    };
    LineSource lineSource(const QTextBlock &block, int lineNumber) const;
    /// The pieces of the paragraph numbered @p blockNumber; none where Qt lays it out whole.
    const Pieces *piecesOf(int blockNumber) const;

    /// What a paragraph asks of the resolution, apart from the fonts: how many lines one layout of it may place, and
    /// how its style sets each line. Paragraphs that ask the same count once.
    struct ParagraphNeed
    {
        qsizetype lines = 0;
        double lineHeightMultiple = 1;
        double minimumLineHeight = 0;
        double maximumLineHeight = 0;
        double lineSpacing = 0;
        double paragraphSpacing = 0; ///< Before and after it together.

        auto operator<=>(const ParagraphNeed &) const = default;
    };
    /// What a paragraph of @p length characters in @p style, plain text or not, asks: a line for each character and
    /// one more, and where it may be laid out in pieces, were it long enough or its lines many enough, no more lines
    /// than one piece has, so that typing in a long one never changes the resolution.
    ParagraphNeed needOf(qsizetype length, const ParagraphStyle &style, bool isPlain) const;
    /// What @p block, in @p style and plain text or not as its characters go, asks, with what is composed in it.
    ParagraphNeed needOfBlock(const QTextBlock &block, const ParagraphStyle &style, bool isPlain) const;
    /// The finest resolution at which Qt places lines of fonts up to @p largestFont points, that make lines no taller
    /// than @p tallestLine points, in paragraphs that ask what @p needs do, and the container's width.
    template<typename Needs>
    double resolutionFor(double largestFont, double tallestLine, const Needs &needs) const;
    /// The largest of the fonts that a text takes, and the tallest line that they may make, in points.
    struct Fonts
    {
        double largest = 0;
        double tallestLine = 0;
    };
    static Fonts fontsOf(const AttributedText &text, const TextAttributes &emptyAttributes);
    double resolutionFor(const AttributedText &text, const TextAttributes &emptyAttributes) const;
    /// What the fonts that the document's characters take and its paragraphs call for.
    double resolutionForDocument() const;
    /// Keeps what each paragraph asks of the resolution after a change of the document, looking only at the
    /// paragraphs that it changed.
    void reckonChange(int from, int added);
    /// Works out anew what each paragraph asks.
    void reckonAll();
    /// Whether the container lets long paragraphs be laid out in pieces: it has a width and wraps lines.
    bool wrapsInPieces() const;
    void chooseResolution(const AttributedText &text, const TextAttributes &emptyAttributes);
    void useResolution(double unitsPerPoint);
    QTextCharFormat charFormat(const TextAttributes &attributes, bool allCaps) const;
    /// Lays @p block out in the fonts that the current resolution calls for, whatever resolution its formats were
    /// made for.
    void refitFonts(QTextLayout &layout, const QTextBlock &block) const;
    QTextOption textOption(const QTextBlock &block, const ParagraphStyle &style) const;

    /// Those of the blocks from @p first up to, but not including, @p end.
    std::vector<Marker> markers(QTextBlock first, const QTextBlock &end) const;
    void layOut();
    /// Lays out the blocks from @p first to @p last again, and moves those below by as much as they grew.
    void layOut(int first, int last, int previousLast);
    /// Where a paragraph breaks into lines, relative to its top, in layout units.
    struct Breaks
    {
        struct Line
        {
            int textStart;
            double y;
            double height;
            QRectF extent; ///< What the advances of its glyphs span.
        };
        std::vector<Line> lines;
        double height = 0;
        std::shared_ptr<Pieces> pieces; ///< Where the paragraph was laid out in pieces.
        std::vector<double> layoutTops; ///< Where the layout of each piece lies, relative to the paragraph.
        /// Whether its layout keeps its glyphs only until what they cover has been measured.
        bool keepsGlyphsToMeasure = false;
    };
    /// Where @p breaks, of @p blocks, lay out whole a paragraph in which Qt's own control composes, whose lines run
    /// past what Qt places, lays the text out anew in the units that it takes as laid out whole, and says so.
    bool takesUnitsOfWholeComposition(const std::vector<QTextBlock> &blocks, const std::vector<Breaks> &breaks);
    /// Breaks each of @p blocks into lines, those of a large text on several threads at once: the paragraphs of a
    /// long paste lay out independently. Small edits stay on the calling thread.
    std::vector<Breaks> breakLines(const std::vector<QTextBlock> &blocks, const std::vector<Marker> &markers) const;
    /// Gets the document's formats ready to be read by several threads at once.
    void prepareFormatsForThreads() const;
    /// Gets @p block ready for breakLines(), and answers whether another thread may break it.
    bool prepareBlock(const QTextBlock &block, bool keepsGlyphs) const;
    /// Touches nothing but the block's own layout, the fonts that it takes and what Qt locks for them.
    Breaks breakBlock(const QTextBlock &block, const Marker &marker) const;
    /// What the fragment's format takes over it at this resolution, where its font was made for another.
    const std::optional<QTextCharFormat> &refitOf(const QTextFragment &fragment) const;
    /// The formats of @p block from @p from up to @p to, relative to it, as its own layout takes them at this
    /// resolution, and split where that splits what Qt shapes at once.
    QList<QTextLayout::FormatRange> formatRuns(const QTextBlock &block, int from, int to) const;
    /// Whether @p block may be laid out in pieces of lines with the same lines as Qt's layout of all of it: a long
    /// paragraph, or given @p atAnyLength one of any length, in a box of some width.
    bool mayBePieced(const QTextBlock &block, bool atAnyLength = false) const;
    /// Lays @p block out in pieces, those of a long paragraph on several threads at once; none where it is not plain
    /// text or, unless @p atAnyLength, not long.
    std::shared_ptr<Pieces> layOutPieces(const QTextBlock &block, const Marker &marker, bool keepsGlyphs,
                                         bool atAnyLength = false) const;
    /// Places the lines of @p pieces one below the other, as breakBlock() places those of a whole paragraph.
    Breaks placePieces(const QTextBlock &block, const Marker &marker, Pieces &pieces) const;
    /// Lays out again, after an edit of @p block that replaced @p removed characters from @p from, relative to it,
    /// with @p added, only the lines from the one before the edit on up to where they start where they started before.
    /// False where the paragraph must be laid out whole.
    bool layOutWithin(const QTextBlock &block, int from, int removed, int added);
    /// Lays out again, after text with paragraph breaks went in at @p edit characters into a paragraph laid out in
    /// pieces, over the @p removed characters that followed, so that it is now @p first up to @p last, whose first
    /// @p tailLength characters are of that text: only the last lines of @p first, the paragraphs in between, and the
    /// first lines of @p last, up to where they start where they started before. False, with nothing changed, where
    /// they must be laid out whole.
    bool layOutSplit(const QTextBlock &first, const QTextBlock &last, int edit, int removed, int tailLength);
    /// Lays out again, after characters from @p join in @p block on that held @p joined paragraph breaks were taken
    /// away, joining paragraphs of which the first or the last was laid out in pieces, and @p added characters put in
    /// their place, only the last lines of the first and the first lines of the last, up to where they start where they
    /// started before. False, with nothing changed, where the joined one must be laid out whole.
    bool layOutJoin(const QTextBlock &block, int join, int added = 0, int joined = 1);
    /// Where the block above the one numbered @p number ends, in layout units; 0 for the first.
    double endAbove(std::size_t number) const { return number > 0 ? m_blockBottoms[number - 1] : 0; }
    /// Moves the layouts of the block numbered @p number, its own @p layout where one is given and those of its
    /// pieces, to where the block now lies: an edit only moves the ends of the blocks below it, and their layouts
    /// follow once something reads where they lie.
    void settle(std::size_t number, QTextLayout *layout) const;
    /// The same for @p block, the block numbered @p number, before its layouts are read. A reader may ask while the
    /// document has changed and the layout has not yet followed, where the blocks' numbers are not those that the
    /// layout knows them by: the layouts are then left as they are.
    void settle(const QTextBlock &block, std::size_t number) const;
    void settle(const QTextBlock &block) const;
    /// Moves what the pieces of the blocks from the one numbered @p first on cover down by @p distance points, as
    /// their lines move.
    void moveCoveredDown(std::size_t first, double distance);
    /// Appends the lines of @p block, broken as @p breaks says, to @p lines, and returns where the block ends.
    double placeBlock(QTextBlock block, double top, const Marker &marker, const Breaks &breaks,
                      std::vector<TextLine> &lines) const;
    /// The spans share the glyph outlines in @p outlines, or the layout's where none are given.
    void addSpans(TextLine &line, const QTextBlock &block, int lineNumber, const Marker &marker,
                  const std::shared_ptr<GlyphOutlines> &outlines = {}) const;
    void addSpans(TextLine &line, const QTextBlock &block, const LineSource &source,
                  const std::shared_ptr<GlyphOutlines> &outlines) const;
    /// How far the ink of a line may reach above or below its rect, in points.
    double inkReach() const;
    void finishLayout();
    struct Covered;
    /// How far glyphs may reach beyond their advances, and above and below their line, in layout units.
    struct Reaches
    {
        double before = 0;
        double after = 0;
        double above = 0;
        double below = 0;

        void include(const Reaches &other);
    };
    struct FontReach
    {
        QRawFont font;
        Reaches reaches;
        /// Whether each character of the basic plane has a glyph in the font, once asked.
        mutable std::vector<qint8> hasGlyph;

        bool supports(QStringView text) const;
    };
    /// What the spans of the line at @p lineIndex cover, made for the purpose where it has none.
    Covered covered(std::size_t lineIndex) const;
    /// The same for a line without spans, from the glyphs that Qt makes for it and outlines of its own: another thread
    /// may measure it, where its paragraph has no formats of its layout's own and it shows no list marker.
    Covered covered(const QTextBlock &block, int lineNumber, const Marker &marker,
                    const std::shared_ptr<GlyphOutlines> &outlines) const;
    /// What each of @p lines covers, in order, those of a large text measured on several threads at once.
    std::vector<Covered> measure(const std::vector<std::size_t> &lines) const;
    /// How far the glyphs of a format's font may reach, whatever glyphs they are; none where that is not known.
    const std::optional<FontReach> &fontReach(const QTextFragment &fragment) const;
    /// Characters of a paragraph from @p from up to @p to, relative to it.
    struct CharacterRange
    {
        int from;
        int to;
        QStringView characters;
    };
    /// How far the glyphs of any line of @p block, or of those that hold @p range, may reach beyond their advances;
    /// none where that cannot be bounded.
    std::optional<Reaches> blockReach(const QTextBlock &block, const Marker &marker,
                                      std::optional<CharacterRange> range = std::nullopt) const;
    /// A rect that holds all the glyphs of the line at @p lineIndex, in @p reach.
    QRectF inkBound(std::size_t lineIndex, const QTextBlock &block, const Reaches &reach) const;

    /// The first and last of the paragraphs that hold lines that may show in @p painter, which draws in layout units;
    /// the last lies before the first where none does.
    std::pair<int, int> shownBlocks(QPainter &painter) const;
    /// A selection from @p start up to @p end, in the document, highlighted in @p color.
    struct Highlight
    {
        int start;
        int end;
        QColor color;
    };
    void drawSelections(QPainter &painter, const std::vector<Highlight> &selections) const;
    /// Draws the selection of @p range, in the document, over the lines of a paragraph laid out in pieces that show in
    /// @p visible, in layout units.
    void drawSelection(QPainter &painter, const QTextBlock &block, const Pieces &pieces, TextRange range,
                       const QTextCharFormat &format, const QRectF &visible) const;
    void drawCaret(QPainter &painter, int position) const;
    /// How long what is composed in @p block is; 0 where nothing is.
    int composedLength(const QTextBlock &block) const;
    /// Where the layout of @p block, that counts what is composed in, has the caret at @p index, relative to it, as
    /// Qt's control finds the place of its own caret.
    int laidOutIndex(const QTextBlock &block, int index) const;
    /// The characters and formats of @p block from @p from up to @p to, relative to it, what is composed in it counted
    /// in.
    QString composedCharacters(const QTextBlock &block, int from, int to) const;
    QList<QTextLayout::FormatRange> composedFormatRuns(const QTextBlock &block, int from, int to) const;
    /// Where what is composed lies in @p layout, which lays out @p block or one of its pieces, relative to the
    /// paragraph, with its formats.
    std::pair<TextRange, QList<QTextLayout::FormatRange>> composedIn(const QTextBlock &block,
                                                                     const QTextLayout &layout) const;

    TextContainer m_container;
    double m_unitsPerPoint = 1;
    QImage m_device;
    TextLines m_lines;
    std::vector<int> m_blockLines;      ///< The index of the first line of each block, and the count of lines.
    std::vector<double> m_blockBottoms; ///< Where each block ends, spacing after it included, in layout units.
    /// For each block, where the block above it ended, in layout units, when the block's layouts were placed last:
    /// they lie as much too high as that end has moved down since.
    mutable std::vector<double> m_layoutTops;
    std::vector<Marker> m_markers;                      ///< One for each block.
    std::vector<std::shared_ptr<Pieces>> m_blockPieces; ///< For each block, its pieces where it is laid out in them.
    struct Covered
    {
        std::optional<QRectF> glyphs;
        std::optional<QRectF> painted;
        /// What holds the lines that were not measured, because it lay inside what was asked about already.
        std::optional<QRectF> unmeasured;
        bool isKnown = false;
        /// Whether its paragraph's layout keeps its glyphs only until they have been measured.
        bool keepsGlyphsToMeasure = false;

        /// Moves it all down by @p distance points.
        void translate(double distance)
        {
            for (std::optional<QRectF> *rect : {&glyphs, &painted, &unmeasured}) {
                if (*rect)
                    (*rect)->translate(0, distance);
            }
        }
    };
    /// None known yet, for paragraphs broken as @p breaks says.
    std::vector<Covered> uncovered(const std::vector<Breaks> &breaks);
    /// Lets the layouts of the paragraphs that kept their glyphs to be measured go of them.
    void letGoOfGlyphsKeptToMeasure();
    std::vector<Covered> m_blockCovered; ///< What the spans of each paragraph cover, once asked for.
    /// Whether any paragraph keeps its glyphs until it has been measured.
    bool m_keepsGlyphsToMeasure = false;
    std::vector<std::optional<QRectF>> m_blockRects; ///< The rects of each paragraph's lines united.
    bool m_spansOnDemand = false;
    bool m_keepsGlyphs = false;
    bool m_laysOutInPieces = true;
    bool m_isSettingText = false;
    /// Whether the document is being emptied to be let go of, which needs no layout.
    bool m_isReleased = false;
    friend void releaseLater(QTextDocument *document);
    bool m_isCaretHidden = false;
    bool m_wasGivenCaret = false;
    std::optional<Caret> m_caret;
    std::optional<Composition> m_composition;
    /// Whether the layout is laying out a change of what is composed, rather than an edit of the document.
    bool m_isComposing = false;
    bool m_commitsComposition = false;
    std::optional<int> m_dropCaret;
    /// Whether the resolution has changed since the text was set, leaving formats with fonts made for another.
    bool m_mayHaveStaleFonts = false;
    /// For each char format that the document holds, by index, what its fragments take over it at this resolution.
    mutable std::unordered_map<int, std::optional<QTextCharFormat>> m_refits;
    /// For each char format that the document holds, by index, how far its font's glyphs reach.
    mutable std::unordered_map<int, std::optional<FontReach>> m_fontReaches;
    /// What each paragraph asks of the resolution, with what tells whether it is still plain text after an edit.
    struct ReckonedParagraph
    {
        ParagraphNeed need;
        bool isPlain = false;
        bool isJustified = false;
        int script = 0; ///< Of its letters, or one that they may no longer have where it was not worked out anew.
        std::vector<int> formats; ///< The char formats that its characters take, by index, each once.
    };
    std::vector<ReckonedParagraph> m_reckoned;
    /// Works out what @p block, in @p style, asks and which formats its characters take, into @p reckoned, whose
    /// plain text it knows, and counts them.
    void countParagraph(ReckonedParagraph &reckoned, const QTextBlock &block, const ParagraphStyle &style);
    /// How many paragraphs ask each need.
    std::map<ParagraphNeed, int> m_needs;
    /// How many paragraphs have characters of each char format, by index.
    std::map<int, int> m_usedFormats;
    /// The paragraph in which Qt's own control composes, laid out whole, that counts as laid out whole for the units.
    std::optional<int> m_wholeComposition;
    /// Whether the text set last holds a carriage return, which may begin a break of two characters.
    bool m_hasTwoCharacterBreaks = false;
    std::shared_ptr<GlyphOutlines> m_outlines;
    WorkObserver m_workObserver;
    QSizeF m_size;
};

/// Lets go of @p part on a later turn of the event loop, in steps of a few milliseconds together with whatever else
/// waits, where the text classes would otherwise destroy the layout of a long text within a keystroke. At once off
/// the application's thread. Internal to the text classes.
void releaseLater(std::shared_ptr<void> part);
/// Lets go of @p document, which nothing else holds or shows, as releaseLater() does: it is emptied a few paragraphs
/// at a time, without undo or layout, and then destroyed, where destroying a long text at once would take many frames'
/// time. Internal to the text classes.
void releaseLater(QTextDocument *document);

} // namespace qz
