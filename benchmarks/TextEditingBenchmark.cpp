// A large paste into a text box on the canvas, and what editing and using that slide cost afterwards, against the same
// text in Qt's own text editor and text item.

#include <benchmarks/CanvasWindow.h>
#include <benchmarks/Comparison.h>
#include <easel/canvas/EaselDocumentView.h>
#include <easel/canvas/EaselScrollView.h>
#include <figura/fill/QZGraphicFill.h>
#include <figura/fill/QZGraphicFillDataColor.h>
#include <platform/text/TextDocumentLayout.h>
#include <platform/text/TextView.h>
#include <showcase/CanvasHost.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QStyleHints>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QThread>

#include <functional>

namespace qz {
namespace {

constexpr QSize viewSize(1920, 1080);
constexpr QRectF boxFrame(200, 100, 700, 200);
constexpr QRectF otherFrame(1300, 400, 200, 150);

/// How a pasted text is broken: into paragraphs of words, as text copied from a long document is, or not at all, as
/// text copied from a file of one line is, or once just before a short last paragraph.
/// Paragraphs of Latin words, one paragraph of them, the same with a short last one, or one of Hebrew words, which is
/// never laid out in pieces.
enum class Breaks { paragraphs, none, shortLast, rightToLeft };

/// The length of the short last paragraph, its break included.
constexpr int shortLastLength = 100;

QString textOfSize(qsizetype size, Breaks breaks = Breaks::paragraphs)
{
    static const QString words[] = {"lorem",      "ipsum", "dolor",  "sit", "amet",    "consectetur",
                                    "adipiscing", "elit",  "sed",    "do",  "eiusmod", "tempor",
                                    "incididunt", "ut",    "labore", "et"};
    static const QString hebrewWords[] = {QStringLiteral("\u05E9\u05DC\u05D5\u05DD"),
                                          QStringLiteral("\u05E2\u05D5\u05DC\u05DD"),
                                          QStringLiteral("\u05D0\u05D5\u05E8"), QStringLiteral("\u05D1\u05D9\u05EA"),
                                          QStringLiteral("\u05E1\u05E4\u05E8\u05D9\u05DD")};
    QString text;
    text.reserve(size);
    for (int i = 0; text.size() < size; ++i) {
        text += breaks == Breaks::rightToLeft ? hebrewWords[(i * 3 + i / 7) % std::size(hebrewWords)]
                                              : words[(i * 7 + i / 16) % std::size(words)];
        text += i % 97 == 96 && breaks == Breaks::paragraphs ? u'\n' : u' ';
    }
    text.truncate(size);
    if (breaks == Breaks::shortLast)
        text[size - shortLastLength] = u'\n';
    return text;
}

void paste(QWidget *target)
{
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
}

QList<QObject *> timedByEditor(TextView *editor);

/// The showcase's host on a slide with a text box and a shape, with the canvas showing the whole slide.
struct Ours
{
    Ours()
    {
        auto box = QZSlideElement::createTextElement(boxFrame);
        other->fill()->colorData()->setColor(Qt::darkCyan);
        slide.reset({.elements = {box, other}});
        showCanvasAtNoZoom(canvas, viewSize);
        text = box;
    }

    void beginEditing()
    {
        canvas.startTextEditing(text);
        QApplication::processEvents();
    }

    /// Into the empty box, and shown.
    void paste(qsizetype size, Breaks breaks = Breaks::paragraphs)
    {
        beginEditing();
        QGuiApplication::clipboard()->setText(textOfSize(size, breaks));
        qz::paste(editor());
        QApplication::processEvents();
        view->repaint();
    }

    TextView *editor() const { return canvas.fieldEditor(); }
    qsizetype textLength() const { return editor() ? editor()->text().length() : text->text()->textStorage().length(); }
    int selectedLength() const { return editor()->selectedRange().length; }
    /// The selection, or the caret where nothing is selected.
    TextRange selected() const { return editor()->selectedRange(); }
    QChar characterAt(int position) const { return editor()->text().string().at(position); }
    /// What an input method composes in the editor, which the document does not hold: the editor's layout shows it
    /// where the paragraph is laid out in pieces, and Qt's control in the paragraph's own layout elsewhere.
    QString composed() const
    {
        for (QGraphicsItem *item : editor()->scene()->items()) {
            if (auto *textItem = qgraphicsitem_cast<QGraphicsTextItem *>(item)) {
                QTextDocument *document = textItem->document();
                const auto &composition = static_cast<TextDocumentLayout *>(document->documentLayout())->composition();
                if (composition)
                    return composition->text;
                return document->findBlock(selected().location).layout()->preeditAreaText();
            }
        }
        return {};
    }
    /// The widget that repaint() paints.
    QWidget *painted() const { return view; }
    /// The resolution that the editor's layout lays the text out at.
    double unitsPerPoint() const
    {
        for (QGraphicsItem *item : editor()->scene()->items()) {
            if (auto *textItem = qgraphicsitem_cast<QGraphicsTextItem *>(item))
                return static_cast<TextDocumentLayout *>(textItem->document()->documentLayout())->unitsPerPoint();
        }
        return 0;
    }

    /// A key pressed in the editor, and the repaint that shows what it did.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(editor(), key, modifiers);
        QApplication::processEvents();
        view->repaint();
    }

    void placeCaret(int position) { editor()->setSelectedRange({position, 0}); }
    /// From @p from, with the caret @p length further on.
    void select(int from, int length) { editor()->setSelectedRange({from, length}); }
    void selectAll() { editor()->selectAll(); }

    /// What must happen before text arrives by a key.
    void prepareForText() { beginEditing(); }
    /// What the caret's blink needs before it is timed.
    void takeFocus() {}
    QList<QObject *> timedObjects() const { return timedByEditor(editor()); }

    /// Where keys, input method events and drops go, and the repaint that shows what they did.
    QWidget *inputTarget() const { return editor(); }
    QWidget *dropTarget() const { return editor()->viewport(); }
    void repaint() { view->repaint(); }
    void showChange()
    {
        QApplication::processEvents();
        repaint();
    }

    /// Only our side is checked for what it did.
    static constexpr bool isOurs = true;

    showcase::Slide slide;
    EaselViewController canvas;
    showcase::CanvasHost host{slide, canvas};
    QWidget *view = canvas.canvasView();
    showcase::SlideElementPtr text;
    showcase::SlideElementPtr other = QZSlideElement::create(QZShapeType::ellipse, otherFrame);
};

/// Qt's editor in a window as large as the box, and a scene that shows the same text in a text item.
struct Peer
{
    Peer()
    {
        editor.resize(boxFrame.size().toSize());
        editor.setAcceptRichText(false);
        editor.show();
        scene.addItem(item);
        item->setTextWidth(boxFrame.width());
        item->setPos(boxFrame.topLeft());
        item->setTextInteractionFlags(Qt::TextEditorInteraction);
        scene.addEllipse(otherFrame, {}, Qt::darkCyan);
        view.setFrameShape(QFrame::NoFrame);
        view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.resize(viewSize);
        view.show();
        QApplication::processEvents();
    }

    void paste(qsizetype size, Breaks breaks = Breaks::paragraphs)
    {
        QGuiApplication::clipboard()->setText(textOfSize(size, breaks));
        qz::paste(&editor);
        QApplication::processEvents();
        editor.viewport()->repaint();
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(&editor, key, modifiers);
        QApplication::processEvents();
        editor.viewport()->repaint();
    }

    void placeCaret(int position)
    {
        QTextCursor cursor = editor.textCursor();
        cursor.setPosition(position);
        editor.setTextCursor(cursor);
    }

    void select(int from, int length)
    {
        QTextCursor cursor = editor.textCursor();
        cursor.setPosition(from);
        cursor.setPosition(from + length, QTextCursor::KeepAnchor);
        editor.setTextCursor(cursor);
    }

    void selectAll() { editor.selectAll(); }
    qsizetype textLength() const { return editor.document()->characterCount() - 1; }
    int selectedLength() const { return editor.textCursor().selectionEnd() - editor.textCursor().selectionStart(); }
    TextRange selected() const
    {
        const QTextCursor cursor = editor.textCursor();
        return {cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
    }
    QChar characterAt(int position) const { return editor.document()->characterAt(position); }
    QString composed() const { return editor.textCursor().block().layout()->preeditAreaText(); }
    QWidget *painted() { return editor.viewport(); }

    void prepareForText() {}
    void takeFocus()
    {
        // The caret blinks only in the window that has the focus.
        editor.activateWindow();
        editor.setFocus();
        QApplication::processEvents();
    }
    QList<QObject *> timedObjects() { return {&editor}; }

    QWidget *inputTarget() { return &editor; }
    QWidget *dropTarget() { return editor.viewport(); }
    void repaint() { editor.viewport()->repaint(); }
    void showChange()
    {
        QApplication::processEvents();
        repaint();
    }

    static constexpr bool isOurs = false;

    QTextEdit editor;
    QGraphicsScene scene{QRectF(QPointF(), viewSize)};
    QGraphicsTextItem *item = new QGraphicsTextItem;
    QGraphicsView view{&scene};
};

/// Runs the event loop until it has nothing left to do: what a long text leaves to let go of after it has gone takes
/// many turns, which would otherwise be timed with what comes next.
void settle()
{
    constexpr qint64 idleTurn = 100'000;
    for (int quietTurns = 0, turn = 0; quietTurns < 3 && turn < 10'000; ++turn) {
        QElapsedTimer timer;
        timer.start();
        QApplication::processEvents();
        quietTurns = timer.nsecsElapsed() < idleTurn ? quietTurns + 1 : 0;
    }
}

/// Pastes into @p side, then lets go of the slide of the repetition before, which Qt's editor leaves nothing of, so
/// that the keys timed after it do not share the turns of the event loop that its release takes.
template<class Side>
void pasteAfterTheLast(Side &side, qsizetype size, Breaks breaks)
{
    side.paste(size, breaks);
    if constexpr (Side::isOurs)
        settle();
}

template<class Side, qsizetype size, Breaks breaks = Breaks::paragraphs>
void pasteIn(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto side = std::make_unique<Side>();
        side->prepareForText();
        QGuiApplication::clipboard()->setText(textOfSize(size, breaks));
        state.ResumeTiming();
        paste(side->inputTarget());
        QApplication::processEvents();
        side->repaint();
        state.PauseTiming();
        if constexpr (Side::isOurs) {
            // What the paste leaves to the next turns of the event loop, which run before the next frame too.
            QElapsedTimer next;
            next.start();
            for (int turn = 0; turn < 10; ++turn)
                QApplication::processEvents();
            state.counters["next_turns_ms"] = double(next.nsecsElapsed()) / 1e6;
        }
        if (side->textLength() != size) {
            state.SkipWithError("The paste did not arrive.");
            break;
        }
        side.reset();
        state.ResumeTiming();
    }
}

/// A letter typed in the middle of the pasted text, or one deleted there by another key, and the repaint that shows it.
template<class Side, qsizetype size, Breaks breaks = Breaks::paragraphs, Qt::Key key = Qt::Key_X>
void typeIn(benchmark::State &state)
{
    Side side;
    pasteAfterTheLast(side, size, breaks);
    side.placeCaret(int(size / 2));
    for (auto _ : state) {
        side.press(key);
    }
    const bool erases = key == Qt::Key_Backspace || key == Qt::Key_Delete;
    const qsizetype typed = erases ? -qsizetype(state.iterations()) : qsizetype(state.iterations());
    if (side.textLength() != size + typed)
        state.SkipWithError("The keys did not change the text.");
}

/// The longest paragraph of right-to-left words in the box's font, 42 points, that a resolution of two layout units a
/// point still places, a line for each character: a letter typed into it calls for a coarser one. Paragraphs of plain
/// text, laid out in pieces once long, keep their resolution at any length.
constexpr qsizetype lengthBelowCrossing = 31'745;
/// The length at which paragraphs of plain text in that font once called for coarser units.
constexpr qsizetype lengthOnceCrossing = 190'476;

/// A letter typed in the middle of a text of @p length characters, and the repaint that shows it. Each repetition
/// types into a box of its own; the letter typed after it is counted apart. Where @p crosses, the letter must take the
/// text to a coarser resolution, and otherwise leave it as it was.
template<class Side, qsizetype length, Breaks breaks, bool crosses>
void typeAtLengthIn(benchmark::State &state)
{
    double nextTime = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto side = std::make_unique<Side>();
        pasteAfterTheLast(*side, length, breaks);
        side->placeCaret(int(length / 2));
        double before = 0;
        if constexpr (Side::isOurs)
            before = side->unitsPerPoint();
        state.ResumeTiming();
        side->press(Qt::Key_X);
        state.PauseTiming();
        if (side->textLength() != length + 1) {
            state.SkipWithError("The key did not change the text.");
            break;
        }
        if constexpr (Side::isOurs) {
            if (side->unitsPerPoint() != (crosses ? before / 2 : before)) {
                state.SkipWithError(crosses ? "The text did not take a coarser resolution."
                                            : "The text took another resolution.");
                break;
            }
            QElapsedTimer next;
            next.start();
            side->press(Qt::Key_X);
            nextTime += double(next.nsecsElapsed()) / 1e6;
        }
        side.reset();
        if constexpr (Side::isOurs)
            settle();
        state.ResumeTiming();
    }
    if constexpr (Side::isOurs)
        state.counters["next_key_ms"] = benchmark::Counter(nextTime, benchmark::Counter::kAvgIterations);
}

/// A letter typed in the pasted text far from the one before it, and the repaint that shows it: its edit first lays
/// out in the element's layout what the letter before changed, and that layout then holds the text that the edit
/// changes.
template<class Side, qsizetype size, Breaks breaks = Breaks::paragraphs>
void typeFarIn(benchmark::State &state)
{
    Side side;
    side.paste(size, breaks);
    constexpr int distance = 20'000;
    int at = int(size / 4);
    side.placeCaret(at);
    side.press(Qt::Key_X);
    for (auto _ : state) {
        state.PauseTiming();
        at = at + distance < size * 3 / 4 ? at + distance : int(size / 4) + at % distance;
        side.placeCaret(at);
        side.showChange();
        state.ResumeTiming();
        side.press(Qt::Key_X);
    }
    if (side.textLength() != size + 1 + qsizetype(state.iterations()))
        state.SkipWithError("The keys did not change the text.");
}

/// The first letter typed in the middle of the pasted text after the paste, and the repaint that shows it.
template<class Side, qsizetype size, Breaks breaks = Breaks::paragraphs>
void firstTypeIn(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto side = std::make_unique<Side>();
        side->paste(size, breaks);
        side->placeCaret(int(size / 2));
        side->showChange();
        state.ResumeTiming();
        side->press(Qt::Key_X);
        state.PauseTiming();
        if (side->textLength() != size + 1 || side->characterAt(int(size / 2)) != u'x') {
            state.SkipWithError("The letter was not typed.");
            break;
        }
        side.reset();
        settle();
        state.ResumeTiming();
    }
}

/// Gives each timer that runs for @p interval, on @p roots or on any object inside them, its event, as the event loop
/// would when it runs out; false where no such timer runs.
bool fireTimers(const QList<QObject *> &roots, int interval)
{
    bool hasFired = false;
    for (QObject *root : roots) {
        QList<QObject *> objects = root->findChildren<QObject *>();
        objects.prepend(root);
        for (QObject *object : objects) {
            for (const auto &timer : QAbstractEventDispatcher::instance()->registeredTimers(object)) {
                if (timer.interval != interval)
                    continue;
                QTimerEvent event(timer.timerId);
                QCoreApplication::sendEvent(object, &event);
                hasFired = true;
            }
        }
    }
    return hasFired;
}

/// The same for the caret's blink.
bool blink(const QList<QObject *> &roots)
{
    return fireTimers(roots, QGuiApplication::styleHints()->cursorFlashTime() / 2);
}

/// The editor and the text item inside it, whose text control times the caret's blink and the third click.
QList<QObject *> timedByEditor(TextView *editor)
{
    // The text item is no child of the view; its text control is a child of the item.
    QList<QObject *> roots{editor};
    for (QGraphicsItem *item : editor->scene()->items()) {
        if (QGraphicsObject *object = item->toGraphicsObject())
            roots.append(object);
    }
    return roots;
}

/// Ends the time in which a click after a double click selects a paragraph, as though the user waited.
void endTripleClickTime(const QList<QObject *> &roots)
{
    fireTimers(roots, QGuiApplication::styleHints()->mouseDoubleClickInterval());
}

/// The caret's first blink after a letter is typed in the middle of the pasted text, and the repaint that shows it.
template<class Side, qsizetype size, Breaks breaks = Breaks::paragraphs>
void blinkIn(benchmark::State &state)
{
    Side side;
    side.paste(size, breaks);
    side.takeFocus();
    side.placeCaret(int(size / 2));
    const QList<QObject *> roots = side.timedObjects();
    for (auto _ : state) {
        state.PauseTiming();
        side.press(Qt::Key_X);
        state.ResumeTiming();
        if (!blink(roots)) {
            state.SkipWithError("The caret does not blink.");
            break;
        }
        QApplication::processEvents();
        side.repaint();
    }
}

/// The caret's first move by a key after a letter is typed in the middle of the pasted text, and its repaint.
/// Right moves the caret to the next character, Down to the line below.
template<class Side, qsizetype size, Breaks breaks = Breaks::paragraphs, Qt::Key key = Qt::Key_Right>
void moveIn(benchmark::State &state)
{
    static_assert(key == Qt::Key_Right || key == Qt::Key_Down);
    Side side;
    pasteAfterTheLast(side, size, breaks);
    side.placeCaret(int(size / 2));
    for (auto _ : state) {
        state.PauseTiming();
        side.press(Qt::Key_X);
        const int before = side.selected().location;
        state.ResumeTiming();
        side.press(key);
        state.PauseTiming();
        const TextRange after = side.selected();
        if (after.length != 0 || (key == Qt::Key_Right ? after.location != before + 1 : after.location <= before)) {
            state.SkipWithError("The key did not move the caret.");
            break;
        }
        state.ResumeTiming();
    }
}

/// Return pressed in the middle of the pasted text, each time a little further into the half that follows, and the
/// repaint that shows the split.
constexpr int returnStep = 1000;

template<class Side, qsizetype size, Breaks breaks = Breaks::paragraphs>
void returnIn(benchmark::State &state)
{
    Side side;
    pasteAfterTheLast(side, size, breaks);
    int position = int(size / 2);
    qsizetype breaksTyped = 0;
    for (auto _ : state) {
        state.PauseTiming();
        side.placeCaret(position);
        side.showChange();
        state.ResumeTiming();
        side.press(Qt::Key_Return);
        state.PauseTiming();
        const QChar typed = side.characterAt(position);
        if (side.textLength() != size + ++breaksTyped || side.selected() != TextRange{position + 1, 0}
            || (typed != u'\n' && typed != QChar::ParagraphSeparator)) {
            state.SkipWithError("Return did not split the paragraph at the caret.");
            break;
        }
        state.ResumeTiming();
        position += returnStep + 1;
    }
}

/// The undo of a word typed in the middle of the pasted text, and the repaint that shows it.
const QString undoneWord = QStringLiteral("word");

template<class Side, qsizetype size, Breaks breaks = Breaks::paragraphs>
void undoIn(benchmark::State &state)
{
    Side side;
    pasteAfterTheLast(side, size, breaks);
    side.placeCaret(int(size / 2));
    for (auto _ : state) {
        state.PauseTiming();
        QTest::keyClicks(side.inputTarget(), undoneWord);
        side.showChange();
        state.ResumeTiming();
        side.press(Qt::Key_Z, Qt::ControlModifier);
        state.PauseTiming();
        if (side.textLength() != size) {
            state.SkipWithError("The word was not undone.");
            break;
        }
        state.ResumeTiming();
    }
}

/// The undo of Return pressed in the middle of the pasted text, which makes one paragraph of the two again, and the
/// repaint that shows it.
template<class Side, qsizetype size, Breaks breaks = Breaks::paragraphs>
void undoReturnIn(benchmark::State &state)
{
    Side side;
    pasteAfterTheLast(side, size, breaks);
    side.placeCaret(int(size / 2));
    for (auto _ : state) {
        state.PauseTiming();
        side.press(Qt::Key_Return);
        state.ResumeTiming();
        side.press(Qt::Key_Z, Qt::ControlModifier);
        state.PauseTiming();
        if (side.textLength() != size) {
            state.SkipWithError("The break was not undone.");
            break;
        }
        state.ResumeTiming();
    }
}

/// Backspace over a selection of this many characters in the middle of the pasted text, and the repaint that shows it.
constexpr int selectionLength = 100;

template<class Side, qsizetype size, Breaks breaks = Breaks::paragraphs>
void eraseSelectionIn(benchmark::State &state)
{
    Side side;
    pasteAfterTheLast(side, size, breaks);
    const auto select = [&] {
        side.select(int(size / 2), selectionLength);
        side.showChange();
    };
    // The first edit after the paste also measures what the paste left unmeasured; it is not the one timed.
    select();
    QTest::keyClick(side.inputTarget(), Qt::Key_Backspace);
    qsizetype erased = selectionLength;
    for (auto _ : state) {
        state.PauseTiming();
        select();
        state.ResumeTiming();
        side.press(Qt::Key_Backspace);
        state.PauseTiming();
        erased += selectionLength;
        if (side.textLength() != size - erased || side.selected() != TextRange{int(size / 2), 0}) {
            state.SkipWithError("Backspace did not erase the selection.");
            break;
        }
        state.ResumeTiming();
    }
}

/// A letter typed over all of the pasted text, selected first, and the repaint that shows it. Undo brings the text
/// back for the next, outside the time.
template<class Side, qsizetype size, Breaks breaks = Breaks::paragraphs>
void typeOverAllIn(benchmark::State &state)
{
    Side side;
    side.paste(size, breaks);
    for (auto _ : state) {
        state.PauseTiming();
        side.selectAll();
        side.showChange();
        state.ResumeTiming();
        side.press(Qt::Key_X);
        state.PauseTiming();
        const bool isTypedOver = side.textLength() == 1 && side.characterAt(0) == u'x';
        side.press(Qt::Key_Z, Qt::ControlModifier);
        if (!isTypedOver || side.textLength() != size) {
            state.SkipWithError("The text was not typed over, or not given back.");
            break;
        }
        state.ResumeTiming();
    }
}

/// Counts the paint events that a widget is given.
class PaintCount : public QObject
{
public:
    explicit PaintCount(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

/// Fails @p state where the widget that @p paints counted was not painted at each iteration.
void checkPainted(benchmark::State &state, const PaintCount &paints)
{
    if (paints.count < state.iterations())
        state.SkipWithError("A repaint did not paint.");
}

/// Whether what was last painted of @p rect in @p widget holds dark pixels, as the text's glyphs leave there: read
/// from what the window holds, without painting it again.
bool showsInk(QWidget *widget, QRect rect)
{
    QWidget *window = widget->window();
    const QPoint origin = widget->mapTo(window, rect.topLeft());
    const QImage image =
        window->screen()->grabWindow(window->winId(), origin.x(), origin.y(), rect.width(), rect.height()).toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                return true;
        }
    }
    return false;
}

template<class Side, qsizetype size, Breaks breaks = Breaks::paragraphs>
void repaintEditingIn(benchmark::State &state)
{
    Side side;
    side.paste(size, breaks);
    const PaintCount paints(side.painted());
    for (auto _ : state)
        side.repaint();
    checkPainted(state, paints);
}

/// A repaint while all of the pasted text is selected.
template<class Side, qsizetype size, Breaks breaks = Breaks::paragraphs>
void repaintSelectedIn(benchmark::State &state)
{
    Side side;
    side.paste(size, breaks);
    side.selectAll();
    QApplication::processEvents();
    const PaintCount paints(side.painted());
    for (auto _ : state)
        side.repaint();
    checkPainted(state, paints);
    if (side.selectedLength() != size)
        state.SkipWithError("The text was not selected.");
}

/// The slide once the editing of the pasted text has ended; the peer shows it in a text item.
struct After
{
    explicit After(qsizetype size, Breaks breaks = Breaks::paragraphs)
    {
        ours.paste(size, breaks);
        ours.canvas.endTextEditing();
        QApplication::processEvents();
        peer.item->setPlainText(textOfSize(size, breaks));
        // Qt's own layout lays a long document out in steps on a timer, which would otherwise run inside the timed
        // steps of either side; asking for its page count finishes it.
        peer.item->document()->pageCount();
        QApplication::processEvents();
    }

    QPoint otherOnView() const { return ours.canvas.scrollView()->mapFromDocument(otherFrame.center()).toPoint(); }

    Ours ours;
    Peer peer;
};

template<qsizetype size, Breaks breaks = Breaks::paragraphs>
void repaintAfterOurs(benchmark::State &state)
{
    After after(size, breaks);
    const PaintCount paints(after.ours.view);
    for (auto _ : state)
        after.ours.view->repaint();
    checkPainted(state, paints);
}

template<qsizetype size, Breaks breaks = Breaks::paragraphs>
void repaintAfterPeer(benchmark::State &state)
{
    After after(size, breaks);
    const PaintCount paints(after.peer.view.viewport());
    for (auto _ : state)
        after.peer.view.viewport()->repaint();
    checkPainted(state, paints);
}

/// A click on the shape beside the text box, which selects it, or on the text box itself, which selects it without
/// beginning an edit; and its repaint.
enum class Pressed { other, text };

template<qsizetype size, Breaks breaks = Breaks::paragraphs, Pressed pressed = Pressed::other>
void pressAfterOurs(benchmark::State &state)
{
    After after(size, breaks);
    QWidget *view = after.ours.view;
    const QPoint at = pressed == Pressed::other
                          ? after.otherOnView()
                          : after.ours.canvas.scrollView()->mapFromDocument(boxFrame.center()).toPoint();
    // The first press after the editing is the one that the user waits for; it is shown apart too.
    bool isFirst = true;
    for (auto _ : state) {
        QElapsedTimer first;
        first.start();
        QTest::mouseClick(view, Qt::LeftButton, {}, at);
        QApplication::processEvents();
        view->repaint();
        state.PauseTiming();
        if (std::exchange(isFirst, false))
            state.counters["first_ms"] = double(first.nsecsElapsed()) / 1e6;
        if (pressed == Pressed::text && after.ours.canvas.fieldEditor()) {
            state.SkipWithError("The click began an edit.");
            break;
        }
        if (after.ours.host.selection()
            != showcase::SlideElements{pressed == Pressed::other ? after.ours.other : after.ours.text}) {
            state.SkipWithError("The click did not select what it pressed.");
            break;
        }
        after.ours.host.select({});
        QApplication::processEvents();
        if (pressed == Pressed::text)
            QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 10);
        state.ResumeTiming();
    }
}

template<qsizetype size, Breaks breaks = Breaks::paragraphs, Pressed pressed = Pressed::other>
void pressAfterPeer(benchmark::State &state)
{
    After after(size, breaks);
    QWidget *view = after.peer.view.viewport();
    const QPoint at = (pressed == Pressed::other ? otherFrame : boxFrame).center().toPoint();
    const PaintCount paints(view);
    for (auto _ : state) {
        QTest::mouseClick(view, Qt::LeftButton, {}, at);
        QApplication::processEvents();
        view->repaint();
    }
    checkPainted(state, paints);
}

/// A click on the shape beside the text box while the pasted text is still edited, which ends the editing and selects
/// the shape, and its repaint: the press after the editing that a user makes.
template<qsizetype size, Breaks breaks = Breaks::paragraphs>
void pressEndingOurs(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto ours = std::make_unique<Ours>();
        ours->paste(size, breaks);
        const QPoint at = ours->canvas.scrollView()->mapFromDocument(otherFrame.center()).toPoint();
        state.ResumeTiming();
        QTest::mouseClick(ours->view, Qt::LeftButton, {}, at);
        QApplication::processEvents();
        ours->view->repaint();
        state.PauseTiming();
        // What the click leaves to the next turns of the event loop, each of which must leave time for a frame too.
        QElapsedTimer next;
        next.start();
        qint64 longest = 0;
        for (int turn = 0; turn < 20; ++turn) {
            const qint64 before = next.nsecsElapsed();
            QApplication::processEvents();
            longest = std::max(longest, next.nsecsElapsed() - before);
        }
        state.counters["next_turns_ms"] = double(next.nsecsElapsed()) / 1e6;
        state.counters["longest_turn_ms"] = double(longest) / 1e6;
        if (ours->editor()) {
            state.SkipWithError("The click did not end the editing.");
            break;
        }
        if (ours->host.selection() != showcase::SlideElements{ours->other}) {
            state.SkipWithError("The click did not select what it pressed.");
            break;
        }
        ours.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

/// Whether what setting a text leaves to the event loop is done before the timing or left to the timed action.
enum class Settling { untimed, timed };

/// Times @p act on a peer given the text afresh for each turn, and leaves out making the peer and deleting it.
template<qsizetype size, Breaks breaks>
void onFreshPeer(benchmark::State &state, Settling settling, const std::function<void(Peer &)> &act)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto peer = std::make_unique<Peer>();
        peer->item->setPlainText(textOfSize(size, breaks));
        peer->item->document()->pageCount();
        if (settling == Settling::untimed)
            QApplication::processEvents();
        state.ResumeTiming();
        act(*peer);
        state.PauseTiming();
        peer.reset();
        state.ResumeTiming();
    }
}

template<qsizetype size, Breaks breaks = Breaks::paragraphs>
void pressEndingPeer(benchmark::State &state)
{
    onFreshPeer<size, breaks>(state, Settling::untimed, [](Peer &peer) {
        QWidget *view = peer.view.viewport();
        QTest::mouseClick(view, Qt::LeftButton, {}, otherFrame.center().toPoint());
        QApplication::processEvents();
        view->repaint();
    });
}

/// The first repaint of the slide once the editing of the pasted text has ended.
template<qsizetype size, Breaks breaks = Breaks::paragraphs>
void firstRepaintAfterOurs(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto ours = std::make_unique<Ours>();
        ours->paste(size, breaks);
        const PaintCount paints(ours->view);
        state.ResumeTiming();
        ours->canvas.endTextEditing();
        QApplication::processEvents();
        ours->view->repaint();
        state.PauseTiming();
        const QRect box(ours->canvas.scrollView()->mapFromDocument(boxFrame.topLeft()).toPoint(),
                        boxFrame.size().toSize());
        if (ours->editor() || paints.count == 0 || !showsInk(ours->view, box)) {
            state.SkipWithError("The editing did not end, or the repaint did not draw the text.");
            break;
        }
        ours.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

template<qsizetype size, Breaks breaks = Breaks::paragraphs>
void firstRepaintAfterPeer(benchmark::State &state)
{
    onFreshPeer<size, breaks>(state, Settling::timed, [&](Peer &peer) {
        const PaintCount paints(peer.view.viewport());
        QApplication::processEvents();
        peer.view.viewport()->repaint();
        state.PauseTiming();
        if (paints.count == 0 || !showsInk(peer.view.viewport(), boxFrame.toRect()))
            state.SkipWithError("The repaint did not draw the text.");
        state.ResumeTiming();
    });
}

/// Steps of a drag of the shape beside the text box, each to the finished repaint.
template<qsizetype size, Breaks breaks = Breaks::paragraphs>
void dragAfterOurs(benchmark::State &state)
{
    After after(size, breaks);
    QWindow *window = after.ours.canvas.windowHandle();
    const QPoint start = after.ours.view->mapTo(&after.ours.canvas, after.otherOnView());
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    double phase = 0;
    // The first step, which begins the drag, is shown apart too.
    bool isFirst = true;
    QRectF before = otherFrame;
    for (auto _ : state) {
        QElapsedTimer first;
        first.start();
        phase += 0.1;
        QTest::mouseMove(window, start + QPoint(int(100 * std::sin(phase)), int(60 * std::cos(phase))));
        QApplication::processEvents();
        if (std::exchange(isFirst, false)) {
            state.PauseTiming();
            state.counters["first_ms"] = double(first.nsecsElapsed()) / 1e6;
            state.ResumeTiming();
        }
        const QRectF bounds = after.ours.other->bounds();
        if (bounds == std::exchange(before, bounds)) {
            state.SkipWithError("A step of the drag did not move the shape.");
            break;
        }
    }
    QTest::mouseMove(window, start + QPoint(100, 0));
    QTest::mouseRelease(window, Qt::LeftButton, {}, start + QPoint(100, 0));
}

template<qsizetype size, Breaks breaks = Breaks::paragraphs>
void dragAfterPeer(benchmark::State &state)
{
    After after(size, breaks);
    QGraphicsItem *shape = after.peer.scene.items(otherFrame.center()).value(0);
    const PaintCount paints(after.peer.view.viewport());
    double phase = 0;
    for (auto _ : state) {
        phase += 0.1;
        shape->setPos(100 * std::sin(phase), 60 * std::cos(phase));
        after.peer.view.viewport()->repaint();
    }
    checkPainted(state, paints);
}

/// What the mouse does in the editor, at points in the box's first lines, far from where the text was edited.
enum class Pointing { click, shiftClick, doubleClick, tripleClick, dragSelect, dragSelectWords, rightPress };

/// Two points apart by more than the distance that a second click may lie from the first to count in a triple click,
/// so that the action of one iteration does not end the last one's.
QPoint pointingAt(QWidget *viewport, int iteration)
{
    return viewport->rect().topLeft() + QPoint(120 + 60 * (iteration % 2), 30);
}

void sendMouse(QWidget *viewport, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton,
               Qt::MouseButtons buttons = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {})
{
    QMouseEvent event(type, at, viewport->mapToGlobal(at), button, buttons, modifiers);
    QApplication::sendEvent(viewport, &event);
}

/// The whole of the action, each event as the window system sends it.
void point(QWidget *viewport, Pointing pointing, int iteration)
{
    const QPoint at = pointingAt(viewport, iteration);
    const QPoint further = at + QPoint(150, 40);
    using enum QEvent::Type;
    const auto press = [&](QPoint where, Qt::KeyboardModifiers modifiers = {}) {
        sendMouse(viewport, MouseButtonPress, where, Qt::LeftButton, Qt::LeftButton, modifiers);
    };
    const auto release = [&](QPoint where, Qt::KeyboardModifiers modifiers = {}) {
        sendMouse(viewport, MouseButtonRelease, where, Qt::LeftButton, Qt::NoButton, modifiers);
    };
    const auto doubleClick = [&] {
        press(at);
        release(at);
        press(at);
        sendMouse(viewport, MouseButtonDblClick, at);
    };
    const auto drag = [&] {
        for (int step = 1; step <= 3; ++step)
            sendMouse(viewport, MouseMove, at + (further - at) * step / 3, Qt::NoButton);
        release(further);
    };
    switch (pointing) {
    case Pointing::click:
        press(at);
        release(at);
        break;
    case Pointing::shiftClick:
        press(at, Qt::ShiftModifier);
        release(at, Qt::ShiftModifier);
        break;
    case Pointing::doubleClick:
        doubleClick();
        release(at);
        break;
    case Pointing::tripleClick:
        doubleClick();
        release(at);
        press(at);
        release(at);
        break;
    case Pointing::dragSelect:
        press(at);
        drag();
        break;
    case Pointing::dragSelectWords:
        doubleClick();
        drag();
        break;
    case Pointing::rightPress:
        sendMouse(viewport, MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
        break;
    }
}

/// The first such action after a letter is typed in the middle of the pasted text, and the repaint that shows it.
/// Before a right-button press, the caret has moved by a key too.
template<class Side, qsizetype size, Pointing pointing>
void pointIn(benchmark::State &state)
{
    Side side;
    side.paste(size, Breaks::none);
    side.placeCaret(int(size / 2));
    QWidget *viewport = side.dropTarget();
    const QList<QObject *> timed = side.timedObjects();
    int iteration = 0;
    for (auto _ : state) {
        state.PauseTiming();
        side.press(Qt::Key_X);
        if (pointing == Pointing::rightPress)
            side.press(Qt::Key_Right);
        const TextRange caret = side.selected();
        state.ResumeTiming();
        point(viewport, pointing, iteration);
        QApplication::processEvents();
        side.repaint();
        state.PauseTiming();
        if (pointing == Pointing::rightPress)
            sendMouse(viewport, QEvent::MouseButtonRelease, pointingAt(viewport, iteration), Qt::RightButton,
                      Qt::NoButton);
        if constexpr (Side::isOurs) {
            if (pointing != Pointing::rightPress && side.editor()->selectedRange().location >= size / 2) {
                state.SkipWithError("The mouse did not reach the text.");
                break;
            }
        } else {
            // The editor shows the text around its caret, as in the other cases of the mouse.
            const TextRange selected = side.selected();
            const bool selects = pointing != Pointing::click && pointing != Pointing::rightPress;
            if (selects ? selected.length == 0 : pointing == Pointing::click && selected == caret) {
                state.SkipWithError("The mouse did not reach the text.");
                break;
            }
        }
        endTripleClickTime(timed);
        side.placeCaret(int(size / 2));
        ++iteration;
        state.ResumeTiming();
    }
}

/// The first drag of a word selected in the paragraph's first lines after a letter is typed in its middle: the press
/// inside the word, the move that begins the drag, which offscreen ends as soon as it begins, and the release, which
/// then places the caret; and the repaint.
void dragSelection(QWidget *viewport, QPoint at)
{
    sendMouse(viewport, QEvent::MouseButtonPress, at);
    sendMouse(viewport, QEvent::MouseMove, at + QPoint(QGuiApplication::styleHints()->startDragDistance() + 5, 0),
              Qt::NoButton);
    sendMouse(viewport, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

/// A double click on a word there, and the end of the time in which another click would select the paragraph.
void selectWord(QWidget *viewport, QPoint at, const QList<QObject *> &timed)
{
    sendMouse(viewport, QEvent::MouseButtonPress, at);
    sendMouse(viewport, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    sendMouse(viewport, QEvent::MouseButtonPress, at);
    sendMouse(viewport, QEvent::MouseButtonDblClick, at);
    sendMouse(viewport, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    endTripleClickTime(timed);
}

template<qsizetype size>
void dragSelectionOurs(benchmark::State &state)
{
    Ours ours;
    ours.paste(size, Breaks::none);
    ours.editor()->setSelectedRange({int(size / 2), 0});
    QWidget *viewport = ours.editor()->viewport();
    int iteration = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ours.press(Qt::Key_X);
        const QPoint at = pointingAt(viewport, iteration);
        selectWord(viewport, at, timedByEditor(ours.editor()));
        const TextRange word = ours.editor()->selectedRange();
        ours.showChange();
        state.ResumeTiming();
        dragSelection(viewport, at);
        QApplication::processEvents();
        ours.view->repaint();
        state.PauseTiming();
        // Only a press that began a drag places the caret at its release.
        if (word.length == 0 || word.location >= size / 2 || ours.editor()->selectedRange().length != 0) {
            state.SkipWithError("The press did not drag the word.");
            break;
        }
        ours.editor()->setSelectedRange({int(size / 2), 0});
        ++iteration;
        state.ResumeTiming();
    }
}

template<qsizetype size>
void dragSelectionPeer(benchmark::State &state)
{
    Peer peer;
    peer.paste(size, Breaks::none);
    peer.placeCaret(int(size / 2));
    QWidget *viewport = peer.editor.viewport();
    int iteration = 0;
    for (auto _ : state) {
        state.PauseTiming();
        peer.press(Qt::Key_X);
        const QPoint at = pointingAt(viewport, iteration);
        selectWord(viewport, at, {&peer.editor});
        const QTextCursor word = peer.editor.textCursor();
        peer.showChange();
        state.ResumeTiming();
        dragSelection(viewport, at);
        QApplication::processEvents();
        viewport->repaint();
        state.PauseTiming();
        // The editor shows the text around its caret, as in the other cases of the mouse.
        if (!word.hasSelection() || peer.editor.textCursor().hasSelection()) {
            state.SkipWithError("The press did not drag the word.");
            break;
        }
        peer.placeCaret(int(size / 2));
        ++iteration;
        state.ResumeTiming();
    }
}

/// Select All by its key, the first after a letter is typed in the middle of the pasted text, and its repaint.
template<class Side, qsizetype size>
void selectAllIn(benchmark::State &state)
{
    Side side;
    side.paste(size, Breaks::none);
    side.placeCaret(int(size / 2));
    for (auto _ : state) {
        state.PauseTiming();
        side.press(Qt::Key_X);
        state.ResumeTiming();
        side.press(Qt::Key_A, Qt::ControlModifier);
        state.PauseTiming();
        if (side.selected() != TextRange{0, int(side.textLength())}) {
            state.SkipWithError("Not all was selected.");
            break;
        }
        side.placeCaret(int(size / 2));
        state.ResumeTiming();
    }
}

/// A letter typed in the short paragraph after one long line, once a letter typed in the middle of that line and the
/// key to the end of the text have taken the caret there, and the repaint that shows it.
template<class Side, qsizetype size>
void typeAfterLeavingIn(benchmark::State &state)
{
    Side side;
    side.paste(size, Breaks::shortLast);
    side.placeCaret(int(size / 2));
    for (auto _ : state) {
        state.PauseTiming();
        side.press(Qt::Key_X);
        side.press(Qt::Key_End, Qt::ControlModifier);
        state.ResumeTiming();
        side.press(Qt::Key_Y);
        state.PauseTiming();
        if (side.characterAt(int(side.textLength()) - 1) != u'y') {
            state.SkipWithError("The letter was not typed at the end.");
            break;
        }
        side.placeCaret(int(size / 2));
        state.ResumeTiming();
    }
}

/// What an input method sends while it composes: the text so far, underlined, with the caret after it.
void compose(QWidget *target, const QString &preedit)
{
    QTextCharFormat underlined;
    underlined.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    QInputMethodEvent event(preedit, {{QInputMethodEvent::TextFormat, 0, int(preedit.size()), underlined},
                                      {QInputMethodEvent::Cursor, int(preedit.size()), 1, {}}});
    QApplication::sendEvent(target, &event);
}

void commit(QWidget *target, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(target, &event);
}

/// A composition in the middle of the pasted text, once a letter has been typed there: its first step, a later step,
/// or its commit, and the repaint that shows it.
enum class Composing { first, step, commit };

template<class Side, qsizetype size, Composing composing>
void composeIn(benchmark::State &state)
{
    Side side;
    side.paste(size, Breaks::none);
    side.placeCaret(int(size / 2));
    QWidget *target = side.inputTarget();
    for (auto _ : state) {
        state.PauseTiming();
        side.press(Qt::Key_X);
        if (composing != Composing::first) {
            compose(target, QStringLiteral("\u304B"));
            side.showChange();
        }
        const qsizetype length = side.textLength();
        state.ResumeTiming();
        if (composing == Composing::first)
            compose(target, QStringLiteral("\u304B"));
        else if (composing == Composing::step)
            compose(target, QStringLiteral("\u304B\u3093"));
        else
            commit(target, QStringLiteral("\u6F22"));
        side.showChange();
        state.PauseTiming();
        const QString composed = side.composed();
        if (composing == Composing::commit) {
            const int caret = side.selected().location;
            if (!composed.isEmpty() || side.textLength() != length + 1 || side.characterAt(caret - 1) != u'\u6F22') {
                state.SkipWithError("The composition was not committed.");
                break;
            }
        } else {
            if (composed != (composing == Composing::first ? u"\u304B" : u"\u304B\u3093")
                || side.textLength() != length) {
                state.SkipWithError("The composition did not show.");
                break;
            }
            compose(target, {});
        }
        state.ResumeTiming();
    }
}

/// Text dragged in from elsewhere over the box's first lines, once a letter has been typed in the middle of the
/// pasted text: a step of the drag, or the drop, and the repaint that shows it.
enum class Dropping { move, drop };

template<class Side, qsizetype size, Dropping dropping>
void dropIn(benchmark::State &state)
{
    Side side;
    side.paste(size, Breaks::none);
    side.placeCaret(int(size / 2));
    QWidget *viewport = side.dropTarget();
    QMimeData dragged;
    dragged.setText(QStringLiteral("dropped"));
    int iteration = 0;
    for (auto _ : state) {
        state.PauseTiming();
        side.press(Qt::Key_X);
        const QPoint from = pointingAt(viewport, iteration);
        const QPoint to = pointingAt(viewport, iteration + 1) + QPoint(0, 20);
        QDragEnterEvent enter(from, Qt::CopyAction | Qt::MoveAction, &dragged, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &enter);
        side.showChange();
        const qsizetype length = side.textLength();
        state.ResumeTiming();
        QDragMoveEvent move(to, Qt::CopyAction | Qt::MoveAction, &dragged, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &move);
        QDropEvent drop(to, Qt::CopyAction | Qt::MoveAction, &dragged, Qt::LeftButton, {});
        if (dropping == Dropping::drop)
            QApplication::sendEvent(viewport, &drop);
        side.showChange();
        state.PauseTiming();
        const bool isDropped = drop.isAccepted() && side.textLength() == length + dragged.text().size();
        if (!move.isAccepted() || (dropping == Dropping::drop ? !isDropped : side.textLength() != length)) {
            state.SkipWithError("The drag was not followed, or its text not dropped.");
            break;
        }
        // The editor shows the text around its caret, as in the other cases of the mouse.
        if constexpr (Side::isOurs) {
            if (dropping == Dropping::drop && side.selected().end() >= size / 2) {
                state.SkipWithError("The text was not dropped where the drag pointed.");
                break;
            }
        }
        if (dropping == Dropping::move) {
            QDragLeaveEvent leave;
            QApplication::sendEvent(viewport, &leave);
        }
        side.placeCaret(int(size / 2));
        ++iteration;
        state.ResumeTiming();
    }
}

/// A key after a letter typed in the middle of the pasted text, one long line unless the case tells otherwise, with the
/// caret brought first to where the key acts, and the repaint that shows what it did; what it changed is then undone.
enum class Keyed {
    copy,
    cut,
    pasteWord,
    pasteLines,
    returnOverSelection,
    lineSeparator,
    joinByBackspace,
    joinByDelete
};

/// The word that is pasted, the lines that are pasted, and the length of the selection that keys act on.
const QString pastedWord = QStringLiteral("word");
const QString pastedLines = QStringLiteral("first line\nsecond line\nthird");
constexpr int keyedSelection = 5;

template<typename Target>
void prepareKeyed(Target &target, Keyed keyed)
{
    target.press(Qt::Key_X);
    switch (keyed) {
    case Keyed::copy:
    case Keyed::cut:
    case Keyed::returnOverSelection:
        for (int i = 0; i < keyedSelection; ++i)
            target.press(Qt::Key_Left, Qt::ShiftModifier);
        break;
    case Keyed::pasteWord:
        QGuiApplication::clipboard()->setText(pastedWord);
        break;
    case Keyed::pasteLines:
        QGuiApplication::clipboard()->setText(pastedLines);
        break;
    case Keyed::lineSeparator:
        break;
    case Keyed::joinByBackspace:
    case Keyed::joinByDelete:
        target.press(Qt::Key_End, Qt::ControlModifier);
        for (int i = 1; i < shortLastLength; ++i)
            target.press(Qt::Key_Left);
        if (keyed == Keyed::joinByDelete)
            target.press(Qt::Key_Left);
        break;
    }
}

template<typename Target>
void pressKeyed(Target &target, Keyed keyed)
{
    switch (keyed) {
    case Keyed::copy:
        return target.press(Qt::Key_C, Qt::ControlModifier);
    case Keyed::cut:
        return target.press(Qt::Key_X, Qt::ControlModifier);
    case Keyed::pasteWord:
    case Keyed::pasteLines:
        return target.press(Qt::Key_V, Qt::ControlModifier);
    case Keyed::returnOverSelection:
        return target.press(Qt::Key_Return);
    case Keyed::lineSeparator:
        return target.press(Qt::Key_Return, Qt::ShiftModifier);
    case Keyed::joinByBackspace:
        return target.press(Qt::Key_Backspace);
    case Keyed::joinByDelete:
        return target.press(Qt::Key_Delete);
    }
}

/// How many characters the key adds to the text, or takes from it where negative.
qsizetype keyedLengthChange(Keyed keyed)
{
    switch (keyed) {
    case Keyed::copy:
        return 0;
    case Keyed::cut:
        return -keyedSelection;
    case Keyed::pasteWord:
        return pastedWord.size();
    case Keyed::pasteLines:
        return pastedLines.size();
    case Keyed::returnOverSelection:
        return 1 - keyedSelection;
    case Keyed::lineSeparator:
        return 1;
    case Keyed::joinByBackspace:
    case Keyed::joinByDelete:
        return -1;
    }
    return 0;
}

/// The text that is pasted first: a long line, with a short paragraph after it for the keys that join the two.
constexpr Breaks keyedBreaks(Keyed keyed)
{
    return keyed == Keyed::joinByBackspace || keyed == Keyed::joinByDelete ? Breaks::shortLast : Breaks::none;
}

template<class Side, qsizetype size, Keyed keyed, Breaks breaks = keyedBreaks(keyed)>
void keyedIn(benchmark::State &state)
{
    Side side;
    pasteAfterTheLast(side, size, breaks);
    for (auto _ : state) {
        state.PauseTiming();
        side.placeCaret(int(size / 2));
        prepareKeyed(side, keyed);
        const qsizetype length = side.textLength();
        QString before;
        if constexpr (Side::isOurs) {
            // A copy of its own: one that shared the editor's would have the key's edit copy all of the text.
            before = side.editor()->text().string();
            before.detach();
        }
        state.ResumeTiming();
        pressKeyed(side, keyed);
        state.PauseTiming();
        if (side.textLength() != length + keyedLengthChange(keyed)) {
            state.SkipWithError("The key did not act.");
            break;
        }
        if constexpr (Side::isOurs) {
            const QString after = side.editor()->text().string();
            if ((keyed == Keyed::copy) != (after == before)) {
                state.SkipWithError("The key did not act.");
                break;
            }
            if (keyed == Keyed::copy && QGuiApplication::clipboard()->text().size() != keyedSelection) {
                state.SkipWithError("The selection was not copied.");
                break;
            }
        }
        if (keyed != Keyed::copy)
            side.press(Qt::Key_Z, Qt::ControlModifier);
        state.ResumeTiming();
    }
}

/// The undo of what such a key changed, and the repaint that shows it.
template<class Side, qsizetype size, Keyed keyed, Breaks breaks = keyedBreaks(keyed)>
void undoKeyedIn(benchmark::State &state)
{
    Side side;
    side.paste(size, breaks);
    for (auto _ : state) {
        state.PauseTiming();
        side.placeCaret(int(size / 2));
        prepareKeyed(side, keyed);
        const qsizetype length = side.textLength();
        pressKeyed(side, keyed);
        QString pressed;
        if constexpr (Side::isOurs)
            pressed = side.editor()->text().string();
        state.ResumeTiming();
        side.press(Qt::Key_Z, Qt::ControlModifier);
        state.PauseTiming();
        // A line separator joins the undo step of the letter typed before it, as the control joins it.
        const qsizetype undone = keyed == Keyed::lineSeparator ? length - 1 : length;
        if (side.textLength() != undone) {
            state.SkipWithError("The key was not undone.");
            break;
        }
        if constexpr (Side::isOurs) {
            if (side.editor()->text().string() == pressed) {
                state.SkipWithError("The key was not undone.");
                break;
            }
        }
        state.ResumeTiming();
    }
}

/// The host's selection of a few characters, or of all the text, after a letter typed in the middle of one long line,
/// and the repaint that shows it.
template<class Side, qsizetype size, bool all>
void hostSelectsIn(benchmark::State &state)
{
    Side side;
    side.paste(size, Breaks::none);
    side.placeCaret(int(size / 2));
    for (auto _ : state) {
        state.PauseTiming();
        side.press(Qt::Key_X);
        state.ResumeTiming();
        if (all)
            side.selectAll();
        else
            side.select(int(size / 2) - keyedSelection, keyedSelection);
        QApplication::processEvents();
        side.repaint();
        state.PauseTiming();
        const TextRange selected =
            all ? TextRange{0, int(side.textLength())} : TextRange{int(size / 2) - keyedSelection, keyedSelection};
        if (side.selected() != selected) {
            state.SkipWithError("The host's selection was not taken.");
            break;
        }
        side.press(Qt::Key_Right);
        state.ResumeTiming();
    }
}

constexpr qsizetype megabyte = 1 << 20;

const Comparison cases[] = {
    {"text-paste-1mb", pasteIn<Ours, megabyte>, pasteIn<Peer, megabyte>, 3},
    {"text-paste-10mb", pasteIn<Ours, 10 * megabyte>, pasteIn<Peer, 10 * megabyte>, 1},
    {"text-type-1mb", typeIn<Ours, megabyte>, typeIn<Peer, megabyte>},
    {"text-type-10mb", typeIn<Ours, 10 * megabyte>, typeIn<Peer, 10 * megabyte>},
    {"text-type-across-resolution", typeAtLengthIn<Ours, lengthBelowCrossing, Breaks::rightToLeft, true>,
     typeAtLengthIn<Peer, lengthBelowCrossing, Breaks::rightToLeft, true>, 10},
    {"text-type-at-old-crossing", typeAtLengthIn<Ours, lengthOnceCrossing, Breaks::paragraphs, false>,
     typeAtLengthIn<Peer, lengthOnceCrossing, Breaks::paragraphs, false>, 10},
    {"text-repaint-editing-1mb", repaintEditingIn<Ours, megabyte>, repaintEditingIn<Peer, megabyte>},
    {"text-repaint-editing-10mb", repaintEditingIn<Ours, 10 * megabyte>, repaintEditingIn<Peer, 10 * megabyte>},
    {"text-repaint-after-1mb", repaintAfterOurs<megabyte>, repaintAfterPeer<megabyte>},
    {"text-repaint-after-10mb", repaintAfterOurs<10 * megabyte>, repaintAfterPeer<10 * megabyte>},
    {"text-press-after-1mb", pressAfterOurs<megabyte>, pressAfterPeer<megabyte>},
    {"text-press-after-10mb", pressAfterOurs<10 * megabyte>, pressAfterPeer<10 * megabyte>},
    {"text-drag-after-1mb", dragAfterOurs<megabyte>, dragAfterPeer<megabyte>},
    {"text-first-type-10mb", firstTypeIn<Ours, 10 * megabyte>, firstTypeIn<Peer, 10 * megabyte>, 1},
    {"text-type-far-10mb", typeFarIn<Ours, 10 * megabyte>, typeFarIn<Peer, 10 * megabyte>},
    {"text-first-type-line-10mb", firstTypeIn<Ours, 10 * megabyte, Breaks::none>,
     firstTypeIn<Peer, 10 * megabyte, Breaks::none>, 1},
    {"text-press-text-after-10mb", pressAfterOurs<10 * megabyte, Breaks::paragraphs, Pressed::text>,
     pressAfterPeer<10 * megabyte, Breaks::paragraphs, Pressed::text>, 3},
    {"text-press-text-after-line-10mb", pressAfterOurs<10 * megabyte, Breaks::none, Pressed::text>,
     pressAfterPeer<10 * megabyte, Breaks::none, Pressed::text>, 3},
    {"text-press-ending-10mb", pressEndingOurs<10 * megabyte>, pressEndingPeer<10 * megabyte>, 1},
    {"text-press-ending-line-10mb", pressEndingOurs<10 * megabyte, Breaks::none>,
     pressEndingPeer<10 * megabyte, Breaks::none>, 1},
    {"text-first-repaint-after-10mb", firstRepaintAfterOurs<10 * megabyte>, firstRepaintAfterPeer<10 * megabyte>, 1},
    {"text-first-repaint-after-line-10mb", firstRepaintAfterOurs<10 * megabyte, Breaks::none>,
     firstRepaintAfterPeer<10 * megabyte, Breaks::none>, 1},
    {"text-drag-after-10mb", dragAfterOurs<10 * megabyte>, dragAfterPeer<10 * megabyte>},
    {"text-repaint-selected-1mb", repaintSelectedIn<Ours, megabyte>, repaintSelectedIn<Peer, megabyte>},
    {"text-repaint-selected-10mb", repaintSelectedIn<Ours, 10 * megabyte>, repaintSelectedIn<Peer, 10 * megabyte>},
    {"text-erase-1mb", typeIn<Ours, megabyte, Breaks::paragraphs, Qt::Key_Backspace>,
     typeIn<Peer, megabyte, Breaks::paragraphs, Qt::Key_Backspace>},
    {"text-erase-10mb", typeIn<Ours, 10 * megabyte, Breaks::paragraphs, Qt::Key_Backspace>,
     typeIn<Peer, 10 * megabyte, Breaks::paragraphs, Qt::Key_Backspace>},
    {"text-delete-1mb", typeIn<Ours, megabyte, Breaks::paragraphs, Qt::Key_Delete>,
     typeIn<Peer, megabyte, Breaks::paragraphs, Qt::Key_Delete>},
    {"text-delete-10mb", typeIn<Ours, 10 * megabyte, Breaks::paragraphs, Qt::Key_Delete>,
     typeIn<Peer, 10 * megabyte, Breaks::paragraphs, Qt::Key_Delete>},
    {"text-erase-selection-1mb", eraseSelectionIn<Ours, megabyte>, eraseSelectionIn<Peer, megabyte>, 3},
    {"text-erase-selection-10mb", eraseSelectionIn<Ours, 10 * megabyte>, eraseSelectionIn<Peer, 10 * megabyte>, 3},
    {"text-return-1mb", returnIn<Ours, megabyte>, returnIn<Peer, megabyte>, 3},
    {"text-return-10mb", returnIn<Ours, 10 * megabyte>, returnIn<Peer, 10 * megabyte>, 3},
    {"text-undo-1mb", undoIn<Ours, megabyte>, undoIn<Peer, megabyte>, 3},
    {"text-undo-10mb", undoIn<Ours, 10 * megabyte>, undoIn<Peer, 10 * megabyte>, 3},
    {"text-undo-return-1mb", undoReturnIn<Ours, megabyte>, undoReturnIn<Peer, megabyte>, 3},
    {"text-undo-return-10mb", undoReturnIn<Ours, 10 * megabyte>, undoReturnIn<Peer, 10 * megabyte>, 3},
    {"text-move-1mb", moveIn<Ours, megabyte>, moveIn<Peer, megabyte>, 3},
    {"text-move-10mb", moveIn<Ours, 10 * megabyte>, moveIn<Peer, 10 * megabyte>, 3},
    {"text-move-down-1mb", moveIn<Ours, megabyte, Breaks::paragraphs, Qt::Key_Down>,
     moveIn<Peer, megabyte, Breaks::paragraphs, Qt::Key_Down>, 3},
    {"text-move-down-10mb", moveIn<Ours, 10 * megabyte, Breaks::paragraphs, Qt::Key_Down>,
     moveIn<Peer, 10 * megabyte, Breaks::paragraphs, Qt::Key_Down>, 3},
    {"text-paste-word-1mb", keyedIn<Ours, megabyte, Keyed::pasteWord, Breaks::paragraphs>,
     keyedIn<Peer, megabyte, Keyed::pasteWord, Breaks::paragraphs>, 3},
    {"text-paste-word-10mb", keyedIn<Ours, 10 * megabyte, Keyed::pasteWord, Breaks::paragraphs>,
     keyedIn<Peer, 10 * megabyte, Keyed::pasteWord, Breaks::paragraphs>, 3},
    {"text-paste-lines-1mb", keyedIn<Ours, megabyte, Keyed::pasteLines, Breaks::paragraphs>,
     keyedIn<Peer, megabyte, Keyed::pasteLines, Breaks::paragraphs>, 3},
    {"text-paste-lines-10mb", keyedIn<Ours, 10 * megabyte, Keyed::pasteLines, Breaks::paragraphs>,
     keyedIn<Peer, 10 * megabyte, Keyed::pasteLines, Breaks::paragraphs>, 3},
    {"text-paste-line-1mb", pasteIn<Ours, megabyte, Breaks::none>, pasteIn<Peer, megabyte, Breaks::none>, 3},
    {"text-paste-line-10mb", pasteIn<Ours, 10 * megabyte, Breaks::none>, pasteIn<Peer, 10 * megabyte, Breaks::none>, 1},
    {"text-type-line-1mb", typeIn<Ours, megabyte, Breaks::none>, typeIn<Peer, megabyte, Breaks::none>},
    {"text-type-line-10mb", typeIn<Ours, 10 * megabyte, Breaks::none>, typeIn<Peer, 10 * megabyte, Breaks::none>},
    {"text-erase-line-10mb", typeIn<Ours, 10 * megabyte, Breaks::none, Qt::Key_Backspace>,
     typeIn<Peer, 10 * megabyte, Breaks::none, Qt::Key_Backspace>},
    {"text-erase-selection-line-10mb", eraseSelectionIn<Ours, 10 * megabyte, Breaks::none>,
     eraseSelectionIn<Peer, 10 * megabyte, Breaks::none>, 3},
    {"text-type-over-all-line-10mb", typeOverAllIn<Ours, 10 * megabyte, Breaks::none>,
     typeOverAllIn<Peer, 10 * megabyte, Breaks::none>, 3},
    {"text-return-line-10mb", returnIn<Ours, 10 * megabyte, Breaks::none>, returnIn<Peer, 10 * megabyte, Breaks::none>,
     3},
    {"text-undo-line-10mb", undoIn<Ours, 10 * megabyte, Breaks::none>, undoIn<Peer, 10 * megabyte, Breaks::none>, 3},
    {"text-undo-return-line-10mb", undoReturnIn<Ours, 10 * megabyte, Breaks::none>,
     undoReturnIn<Peer, 10 * megabyte, Breaks::none>, 3},
    {"text-move-line-10mb", moveIn<Ours, 10 * megabyte, Breaks::none>, moveIn<Peer, 10 * megabyte, Breaks::none>, 3},
    {"text-blink-line-10mb", blinkIn<Ours, 10 * megabyte, Breaks::none>, blinkIn<Peer, 10 * megabyte, Breaks::none>, 3},
    {"text-click-line-10mb", pointIn<Ours, 10 * megabyte, Pointing::click>,
     pointIn<Peer, 10 * megabyte, Pointing::click>, 3},
    {"text-shift-click-line-10mb", pointIn<Ours, 10 * megabyte, Pointing::shiftClick>,
     pointIn<Peer, 10 * megabyte, Pointing::shiftClick>, 3},
    {"text-double-click-line-10mb", pointIn<Ours, 10 * megabyte, Pointing::doubleClick>,
     pointIn<Peer, 10 * megabyte, Pointing::doubleClick>, 3},
    {"text-triple-click-line-10mb", pointIn<Ours, 10 * megabyte, Pointing::tripleClick>,
     pointIn<Peer, 10 * megabyte, Pointing::tripleClick>, 3},
    {"text-drag-select-line-10mb", pointIn<Ours, 10 * megabyte, Pointing::dragSelect>,
     pointIn<Peer, 10 * megabyte, Pointing::dragSelect>, 3},
    {"text-drag-select-words-line-10mb", pointIn<Ours, 10 * megabyte, Pointing::dragSelectWords>,
     pointIn<Peer, 10 * megabyte, Pointing::dragSelectWords>, 3},
    {"text-right-press-line-10mb", pointIn<Ours, 10 * megabyte, Pointing::rightPress>,
     pointIn<Peer, 10 * megabyte, Pointing::rightPress>, 3},
    {"text-select-all-line-10mb", selectAllIn<Ours, 10 * megabyte>, selectAllIn<Peer, 10 * megabyte>, 3},
    {"text-type-after-leaving-line-10mb", typeAfterLeavingIn<Ours, 10 * megabyte>,
     typeAfterLeavingIn<Peer, 10 * megabyte>, 3},
    {"text-copy-line-10mb", keyedIn<Ours, 10 * megabyte, Keyed::copy>, keyedIn<Peer, 10 * megabyte, Keyed::copy>, 3},
    {"text-cut-line-10mb", keyedIn<Ours, 10 * megabyte, Keyed::cut>, keyedIn<Peer, 10 * megabyte, Keyed::cut>, 3},
    {"text-paste-word-line-10mb", keyedIn<Ours, 10 * megabyte, Keyed::pasteWord>,
     keyedIn<Peer, 10 * megabyte, Keyed::pasteWord>, 3},
    {"text-paste-lines-line-10mb", keyedIn<Ours, 10 * megabyte, Keyed::pasteLines>,
     keyedIn<Peer, 10 * megabyte, Keyed::pasteLines>, 3},
    {"text-return-over-selection-line-10mb", keyedIn<Ours, 10 * megabyte, Keyed::returnOverSelection>,
     keyedIn<Peer, 10 * megabyte, Keyed::returnOverSelection>, 3},
    {"text-undo-return-over-selection-line-10mb", undoKeyedIn<Ours, 10 * megabyte, Keyed::returnOverSelection>,
     undoKeyedIn<Peer, 10 * megabyte, Keyed::returnOverSelection>, 3},
    {"text-shift-return-line-10mb", keyedIn<Ours, 10 * megabyte, Keyed::lineSeparator>,
     keyedIn<Peer, 10 * megabyte, Keyed::lineSeparator>, 3},
    {"text-undo-shift-return-line-10mb", undoKeyedIn<Ours, 10 * megabyte, Keyed::lineSeparator>,
     undoKeyedIn<Peer, 10 * megabyte, Keyed::lineSeparator>, 3},
    {"text-join-by-backspace-line-10mb", keyedIn<Ours, 10 * megabyte, Keyed::joinByBackspace>,
     keyedIn<Peer, 10 * megabyte, Keyed::joinByBackspace>, 3},
    {"text-join-by-delete-line-10mb", keyedIn<Ours, 10 * megabyte, Keyed::joinByDelete>,
     keyedIn<Peer, 10 * megabyte, Keyed::joinByDelete>, 3},
    {"text-host-selects-line-10mb", hostSelectsIn<Ours, 10 * megabyte, false>,
     hostSelectsIn<Peer, 10 * megabyte, false>, 3},
    {"text-host-selects-all-line-10mb", hostSelectsIn<Ours, 10 * megabyte, true>,
     hostSelectsIn<Peer, 10 * megabyte, true>, 3},
    {"text-repaint-editing-line-1mb", repaintEditingIn<Ours, megabyte, Breaks::none>,
     repaintEditingIn<Peer, megabyte, Breaks::none>},
    {"text-repaint-after-line-1mb", repaintAfterOurs<megabyte, Breaks::none>, repaintAfterPeer<megabyte, Breaks::none>},
    {"text-press-after-line-1mb", pressAfterOurs<megabyte, Breaks::none>, pressAfterPeer<megabyte, Breaks::none>},
    {"text-drag-after-line-1mb", dragAfterOurs<megabyte, Breaks::none>, dragAfterPeer<megabyte, Breaks::none>},
    {"text-repaint-editing-line-10mb", repaintEditingIn<Ours, 10 * megabyte, Breaks::none>,
     repaintEditingIn<Peer, 10 * megabyte, Breaks::none>},
    {"text-repaint-selected-line-1mb", repaintSelectedIn<Ours, megabyte, Breaks::none>,
     repaintSelectedIn<Peer, megabyte, Breaks::none>},
    {"text-repaint-selected-line-10mb", repaintSelectedIn<Ours, 10 * megabyte, Breaks::none>,
     repaintSelectedIn<Peer, 10 * megabyte, Breaks::none>},
    {"text-repaint-after-line-10mb", repaintAfterOurs<10 * megabyte, Breaks::none>,
     repaintAfterPeer<10 * megabyte, Breaks::none>},
    {"text-press-after-line-10mb", pressAfterOurs<10 * megabyte, Breaks::none>,
     pressAfterPeer<10 * megabyte, Breaks::none>},
    {"text-drag-after-line-10mb", dragAfterOurs<10 * megabyte, Breaks::none>,
     dragAfterPeer<10 * megabyte, Breaks::none>},
    {"text-compose-first-line-10mb", composeIn<Ours, 10 * megabyte, Composing::first>,
     composeIn<Peer, 10 * megabyte, Composing::first>, 3},
    {"text-compose-step-line-10mb", composeIn<Ours, 10 * megabyte, Composing::step>,
     composeIn<Peer, 10 * megabyte, Composing::step>, 3},
    {"text-compose-commit-line-10mb", composeIn<Ours, 10 * megabyte, Composing::commit>,
     composeIn<Peer, 10 * megabyte, Composing::commit>, 3},
    {"text-drag-over-line-10mb", dropIn<Ours, 10 * megabyte, Dropping::move>,
     dropIn<Peer, 10 * megabyte, Dropping::move>, 3},
    {"text-drop-line-10mb", dropIn<Ours, 10 * megabyte, Dropping::drop>, dropIn<Peer, 10 * megabyte, Dropping::drop>,
     3},
    {"text-drag-selection-line-10mb", dragSelectionOurs<10 * megabyte>, dragSelectionPeer<10 * megabyte>, 3},
};

} // namespace
} // namespace qz
