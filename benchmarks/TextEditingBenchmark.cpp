// A large paste into a text box on the canvas, and what editing and using that slide cost afterwards, against the same
// text in Qt's own text editor and text item.

#include <benchmarks/CanvasWindow.h>
#include <benchmarks/Comparison.h>
#include <easel/canvas/EaselDocumentView.h>
#include <easel/canvas/EaselScrollView.h>
#include <figura/fill/QZGraphicFill.h>
#include <figura/fill/QZGraphicFillDataColor.h>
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
#include <QStyleHints>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>

namespace qz {
namespace {

constexpr QSize viewSize(1920, 1080);
constexpr QRectF boxFrame(200, 100, 700, 200);
constexpr QRectF otherFrame(1300, 400, 200, 150);

/// How a pasted text is broken: into paragraphs of words, as text copied from a long document is, or not at all, as
/// text copied from a file of one line is, or once just before a short last paragraph.
enum class Breaks { paragraphs, none, shortLast };

/// The length of the short last paragraph, its break included.
constexpr int shortLastLength = 100;

QString textOfSize(qsizetype size, Breaks breaks = Breaks::paragraphs)
{
    static const QString words[] = {"lorem",      "ipsum", "dolor",  "sit", "amet",    "consectetur",
                                    "adipiscing", "elit",  "sed",    "do",  "eiusmod", "tempor",
                                    "incididunt", "ut",    "labore", "et"};
    QString text;
    text.reserve(size);
    for (int i = 0; text.size() < size; ++i) {
        text += words[(i * 7 + i / 16) % std::size(words)];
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

    /// A key pressed in the editor, and the repaint that shows what it did.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(editor(), key, modifiers);
        QApplication::processEvents();
        view->repaint();
    }

    void placeCaret(int position) { editor()->setSelectedRange({position, 0}); }

    /// Where input method events and drops go, and the repaint that shows what they did.
    QWidget *inputTarget() const { return editor(); }
    QWidget *dropTarget() const { return editor()->viewport(); }
    void showChange()
    {
        QApplication::processEvents();
        view->repaint();
    }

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

    QWidget *inputTarget() { return &editor; }
    QWidget *dropTarget() { return editor.viewport(); }
    void showChange()
    {
        QApplication::processEvents();
        editor.viewport()->repaint();
    }

    QTextEdit editor;
    QGraphicsScene scene{QRectF(QPointF(), viewSize)};
    QGraphicsTextItem *item = new QGraphicsTextItem;
    QGraphicsView view{&scene};
};

template<qsizetype size, Breaks breaks = Breaks::paragraphs>
void pasteOurs(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto ours = std::make_unique<Ours>();
        ours->beginEditing();
        QGuiApplication::clipboard()->setText(textOfSize(size, breaks));
        state.ResumeTiming();
        paste(ours->editor());
        QApplication::processEvents();
        ours->view->repaint();
        state.PauseTiming();
        // What the paste leaves to the next turns of the event loop, which run before the next frame too.
        QElapsedTimer next;
        next.start();
        for (int turn = 0; turn < 10; ++turn)
            QApplication::processEvents();
        state.counters["next_turns_ms"] = double(next.nsecsElapsed()) / 1e6;
        if (ours->editor()->text().length() != size)
            state.SkipWithError("The paste did not arrive.");
        ours.reset();
        state.ResumeTiming();
    }
}

template<qsizetype size, Breaks breaks = Breaks::paragraphs>
void pastePeer(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto peer = std::make_unique<Peer>();
        QGuiApplication::clipboard()->setText(textOfSize(size, breaks));
        state.ResumeTiming();
        paste(&peer->editor);
        QApplication::processEvents();
        peer->editor.viewport()->repaint();
        state.PauseTiming();
        peer.reset();
        state.ResumeTiming();
    }
}

/// A letter typed in the middle of the pasted text, or one deleted there by another key, and the repaint that shows it.
template<qsizetype size, Breaks breaks = Breaks::paragraphs, Qt::Key key = Qt::Key_X>
void typeOurs(benchmark::State &state)
{
    Ours ours;
    ours.paste(size, breaks);
    ours.editor()->setSelectedRange({int(size / 2), 0});
    for (auto _ : state) {
        ours.press(key);
    }
}

template<qsizetype size, Breaks breaks = Breaks::paragraphs, Qt::Key key = Qt::Key_X>
void typePeer(benchmark::State &state)
{
    Peer peer;
    peer.paste(size, breaks);
    peer.placeCaret(int(size / 2));
    for (auto _ : state) {
        peer.press(key);
    }
}

/// The first letter typed in the middle of the pasted text after the paste, and the repaint that shows it.
template<qsizetype size, Breaks breaks = Breaks::paragraphs>
void firstTypeOurs(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto ours = std::make_unique<Ours>();
        ours->paste(size, breaks);
        ours->editor()->setSelectedRange({int(size / 2), 0});
        QApplication::processEvents();
        ours->view->repaint();
        state.ResumeTiming();
        ours->press(Qt::Key_X);
        state.PauseTiming();
        ours.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

template<qsizetype size, Breaks breaks = Breaks::paragraphs>
void firstTypePeer(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto peer = std::make_unique<Peer>();
        peer->paste(size, breaks);
        peer->placeCaret(int(size / 2));
        QApplication::processEvents();
        state.ResumeTiming();
        peer->press(Qt::Key_X);
        state.PauseTiming();
        peer.reset();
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
template<qsizetype size, Breaks breaks = Breaks::paragraphs>
void blinkOurs(benchmark::State &state)
{
    Ours ours;
    ours.paste(size, breaks);
    ours.editor()->setSelectedRange({int(size / 2), 0});
    const QList<QObject *> roots = timedByEditor(ours.editor());
    for (auto _ : state) {
        state.PauseTiming();
        ours.press(Qt::Key_X);
        state.ResumeTiming();
        if (!blink(roots)) {
            state.SkipWithError("The caret does not blink.");
            break;
        }
        QApplication::processEvents();
        ours.view->repaint();
    }
}

template<qsizetype size, Breaks breaks = Breaks::paragraphs>
void blinkPeer(benchmark::State &state)
{
    Peer peer;
    peer.paste(size, breaks);
    // The caret blinks only in the window that has the focus.
    peer.editor.activateWindow();
    peer.editor.setFocus();
    QApplication::processEvents();
    peer.placeCaret(int(size / 2));
    for (auto _ : state) {
        state.PauseTiming();
        peer.press(Qt::Key_X);
        state.ResumeTiming();
        if (!blink({&peer.editor})) {
            state.SkipWithError("The caret does not blink.");
            break;
        }
        QApplication::processEvents();
        peer.editor.viewport()->repaint();
    }
}

/// The caret's first move by a key after a letter is typed in the middle of the pasted text, and its repaint.
template<qsizetype size, Breaks breaks = Breaks::paragraphs, Qt::Key key = Qt::Key_Right>
void moveOurs(benchmark::State &state)
{
    Ours ours;
    ours.paste(size, breaks);
    ours.editor()->setSelectedRange({int(size / 2), 0});
    for (auto _ : state) {
        state.PauseTiming();
        ours.press(Qt::Key_X);
        state.ResumeTiming();
        ours.press(key);
    }
}

template<qsizetype size, Breaks breaks = Breaks::paragraphs, Qt::Key key = Qt::Key_Right>
void movePeer(benchmark::State &state)
{
    Peer peer;
    peer.paste(size, breaks);
    peer.placeCaret(int(size / 2));
    for (auto _ : state) {
        state.PauseTiming();
        peer.press(Qt::Key_X);
        state.ResumeTiming();
        peer.press(key);
    }
}

/// Return pressed in the middle of the pasted text, each time a little further into the half that follows, and the
/// repaint that shows the split.
constexpr int returnStep = 1000;

template<qsizetype size, Breaks breaks = Breaks::paragraphs>
void returnOurs(benchmark::State &state)
{
    Ours ours;
    ours.paste(size, breaks);
    int position = int(size / 2);
    for (auto _ : state) {
        state.PauseTiming();
        ours.editor()->setSelectedRange({position, 0});
        QApplication::processEvents();
        ours.view->repaint();
        state.ResumeTiming();
        ours.press(Qt::Key_Return);
        position += returnStep + 1;
    }
}

template<qsizetype size, Breaks breaks = Breaks::paragraphs>
void returnPeer(benchmark::State &state)
{
    Peer peer;
    peer.paste(size, breaks);
    int position = int(size / 2);
    for (auto _ : state) {
        state.PauseTiming();
        peer.placeCaret(position);
        QApplication::processEvents();
        peer.editor.viewport()->repaint();
        state.ResumeTiming();
        peer.press(Qt::Key_Return);
        position += returnStep + 1;
    }
}

/// The undo of a word typed in the middle of the pasted text, and the repaint that shows it.
const QString undoneWord = QStringLiteral("word");

template<qsizetype size, Breaks breaks = Breaks::paragraphs>
void undoOurs(benchmark::State &state)
{
    Ours ours;
    ours.paste(size, breaks);
    ours.editor()->setSelectedRange({int(size / 2), 0});
    for (auto _ : state) {
        state.PauseTiming();
        QTest::keyClicks(ours.editor(), undoneWord);
        QApplication::processEvents();
        ours.view->repaint();
        state.ResumeTiming();
        ours.press(Qt::Key_Z, Qt::ControlModifier);
        state.PauseTiming();
        if (ours.editor()->text().length() != size)
            state.SkipWithError("The word was not undone.");
        state.ResumeTiming();
    }
}

template<qsizetype size, Breaks breaks = Breaks::paragraphs>
void undoPeer(benchmark::State &state)
{
    Peer peer;
    peer.paste(size, breaks);
    peer.placeCaret(int(size / 2));
    for (auto _ : state) {
        state.PauseTiming();
        QTest::keyClicks(&peer.editor, undoneWord);
        QApplication::processEvents();
        peer.editor.viewport()->repaint();
        state.ResumeTiming();
        peer.press(Qt::Key_Z, Qt::ControlModifier);
    }
}

/// The undo of Return pressed in the middle of the pasted text, which makes one paragraph of the two again, and the
/// repaint that shows it.
template<qsizetype size, Breaks breaks = Breaks::paragraphs>
void undoReturnOurs(benchmark::State &state)
{
    Ours ours;
    ours.paste(size, breaks);
    ours.editor()->setSelectedRange({int(size / 2), 0});
    for (auto _ : state) {
        state.PauseTiming();
        ours.press(Qt::Key_Return);
        state.ResumeTiming();
        ours.press(Qt::Key_Z, Qt::ControlModifier);
        state.PauseTiming();
        if (ours.editor()->text().length() != size)
            state.SkipWithError("The break was not undone.");
        state.ResumeTiming();
    }
}

template<qsizetype size, Breaks breaks = Breaks::paragraphs>
void undoReturnPeer(benchmark::State &state)
{
    Peer peer;
    peer.paste(size, breaks);
    peer.placeCaret(int(size / 2));
    for (auto _ : state) {
        state.PauseTiming();
        peer.press(Qt::Key_Return);
        state.ResumeTiming();
        peer.press(Qt::Key_Z, Qt::ControlModifier);
    }
}

/// Backspace over a selection of this many characters in the middle of the pasted text, and the repaint that shows it.
constexpr int selectionLength = 100;

template<qsizetype size, Breaks breaks = Breaks::paragraphs>
void eraseSelectionOurs(benchmark::State &state)
{
    Ours ours;
    ours.paste(size, breaks);
    const auto select = [&] {
        ours.editor()->setSelectedRange({int(size / 2), selectionLength});
        QApplication::processEvents();
        ours.view->repaint();
    };
    // The first edit after the paste also measures what the paste left unmeasured; it is not the one timed.
    select();
    QTest::keyClick(ours.editor(), Qt::Key_Backspace);
    for (auto _ : state) {
        state.PauseTiming();
        select();
        state.ResumeTiming();
        ours.press(Qt::Key_Backspace);
    }
}

template<qsizetype size, Breaks breaks = Breaks::paragraphs>
void eraseSelectionPeer(benchmark::State &state)
{
    Peer peer;
    peer.paste(size, breaks);
    const auto select = [&] {
        QTextCursor cursor = peer.editor.textCursor();
        cursor.setPosition(int(size / 2));
        cursor.setPosition(int(size / 2) + selectionLength, QTextCursor::KeepAnchor);
        peer.editor.setTextCursor(cursor);
        QApplication::processEvents();
        peer.editor.viewport()->repaint();
    };
    select();
    QTest::keyClick(&peer.editor, Qt::Key_Backspace);
    for (auto _ : state) {
        state.PauseTiming();
        select();
        state.ResumeTiming();
        peer.press(Qt::Key_Backspace);
    }
}

/// A letter typed over all of the pasted text, selected first, and the repaint that shows it. Undo brings the text
/// back for the next, outside the time.
template<qsizetype size, Breaks breaks = Breaks::paragraphs>
void typeOverAllOurs(benchmark::State &state)
{
    Ours ours;
    ours.paste(size, breaks);
    for (auto _ : state) {
        state.PauseTiming();
        ours.editor()->selectAll();
        QApplication::processEvents();
        ours.view->repaint();
        state.ResumeTiming();
        ours.press(Qt::Key_X);
        state.PauseTiming();
        const bool isTypedOver = ours.editor()->text().string() == u"x";
        ours.press(Qt::Key_Z, Qt::ControlModifier);
        if (!isTypedOver || ours.editor()->text().length() != size) {
            state.SkipWithError("The text was not typed over, or not given back.");
            break;
        }
        state.ResumeTiming();
    }
}

template<qsizetype size, Breaks breaks = Breaks::paragraphs>
void typeOverAllPeer(benchmark::State &state)
{
    Peer peer;
    peer.paste(size, breaks);
    for (auto _ : state) {
        state.PauseTiming();
        peer.editor.selectAll();
        QApplication::processEvents();
        peer.editor.viewport()->repaint();
        state.ResumeTiming();
        peer.press(Qt::Key_X);
        state.PauseTiming();
        peer.press(Qt::Key_Z, Qt::ControlModifier);
        state.ResumeTiming();
    }
}

template<qsizetype size, Breaks breaks = Breaks::paragraphs>
void repaintEditingOurs(benchmark::State &state)
{
    Ours ours;
    ours.paste(size, breaks);
    for (auto _ : state)
        ours.view->repaint();
}

template<qsizetype size, Breaks breaks = Breaks::paragraphs>
void repaintEditingPeer(benchmark::State &state)
{
    Peer peer;
    peer.paste(size, breaks);
    for (auto _ : state)
        peer.editor.viewport()->repaint();
}

/// A repaint while all of the pasted text is selected.
template<qsizetype size, Breaks breaks = Breaks::paragraphs>
void repaintSelectedOurs(benchmark::State &state)
{
    Ours ours;
    ours.paste(size, breaks);
    ours.editor()->selectAll();
    QApplication::processEvents();
    for (auto _ : state)
        ours.view->repaint();
}

template<qsizetype size, Breaks breaks = Breaks::paragraphs>
void repaintSelectedPeer(benchmark::State &state)
{
    Peer peer;
    peer.paste(size, breaks);
    peer.editor.selectAll();
    QApplication::processEvents();
    for (auto _ : state)
        peer.editor.viewport()->repaint();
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
    for (auto _ : state)
        after.ours.view->repaint();
}

template<qsizetype size, Breaks breaks = Breaks::paragraphs>
void repaintAfterPeer(benchmark::State &state)
{
    After after(size, breaks);
    for (auto _ : state)
        after.peer.view.viewport()->repaint();
}

/// A click on the shape beside the text box, which selects it.
template<qsizetype size, Breaks breaks = Breaks::paragraphs>
void pressAfterOurs(benchmark::State &state)
{
    After after(size, breaks);
    QWidget *view = after.ours.view;
    // The first press after the editing is the one that the user waits for; it is shown apart too.
    bool isFirst = true;
    for (auto _ : state) {
        QElapsedTimer first;
        first.start();
        QTest::mouseClick(view, Qt::LeftButton, {}, after.otherOnView());
        QApplication::processEvents();
        view->repaint();
        state.PauseTiming();
        if (std::exchange(isFirst, false))
            state.counters["first_ms"] = double(first.nsecsElapsed()) / 1e6;
        after.ours.host.select({});
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

/// A click on the text box itself once its editing has ended, which selects it, and its repaint.
template<qsizetype size, Breaks breaks = Breaks::paragraphs>
void pressTextAfterOurs(benchmark::State &state)
{
    After after(size, breaks);
    QWidget *view = after.ours.view;
    const QPoint at = after.ours.canvas.scrollView()->mapFromDocument(boxFrame.center()).toPoint();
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
        if (after.ours.canvas.fieldEditor())
            state.SkipWithError("The click began an edit.");
        after.ours.host.select({});
        QApplication::processEvents();
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 10);
        state.ResumeTiming();
    }
}

template<qsizetype size, Breaks breaks = Breaks::paragraphs>
void pressTextAfterPeer(benchmark::State &state)
{
    After after(size, breaks);
    QWidget *view = after.peer.view.viewport();
    for (auto _ : state) {
        QTest::mouseClick(view, Qt::LeftButton, {}, boxFrame.center().toPoint());
        QApplication::processEvents();
        view->repaint();
    }
}

template<qsizetype size, Breaks breaks = Breaks::paragraphs>
void pressAfterPeer(benchmark::State &state)
{
    After after(size, breaks);
    QWidget *view = after.peer.view.viewport();
    for (auto _ : state) {
        QTest::mouseClick(view, Qt::LeftButton, {}, otherFrame.center().toPoint());
        QApplication::processEvents();
        view->repaint();
    }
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
        if (ours->editor())
            state.SkipWithError("The click did not end the editing.");
        ours.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

template<qsizetype size, Breaks breaks = Breaks::paragraphs>
void pressEndingPeer(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto after = std::make_unique<Peer>();
        after->item->setPlainText(textOfSize(size, breaks));
        after->item->document()->pageCount();
        QApplication::processEvents();
        QWidget *view = after->view.viewport();
        state.ResumeTiming();
        QTest::mouseClick(view, Qt::LeftButton, {}, otherFrame.center().toPoint());
        QApplication::processEvents();
        view->repaint();
        state.PauseTiming();
        after.reset();
        state.ResumeTiming();
    }
}

/// The first repaint of the slide once the editing of the pasted text has ended.
template<qsizetype size, Breaks breaks = Breaks::paragraphs>
void firstRepaintAfterOurs(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto ours = std::make_unique<Ours>();
        ours->paste(size, breaks);
        state.ResumeTiming();
        ours->canvas.endTextEditing();
        QApplication::processEvents();
        ours->view->repaint();
        state.PauseTiming();
        ours.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

template<qsizetype size, Breaks breaks = Breaks::paragraphs>
void firstRepaintAfterPeer(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto peer = std::make_unique<Peer>();
        peer->item->setPlainText(textOfSize(size, breaks));
        peer->item->document()->pageCount();
        state.ResumeTiming();
        QApplication::processEvents();
        peer->view.viewport()->repaint();
        state.PauseTiming();
        peer.reset();
        state.ResumeTiming();
    }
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
    }
    QTest::mouseMove(window, start + QPoint(100, 0));
    QTest::mouseRelease(window, Qt::LeftButton, {}, start + QPoint(100, 0));
    if (after.ours.other->bounds() == otherFrame)
        state.SkipWithError("The drag did not move the shape.");
}

template<qsizetype size, Breaks breaks = Breaks::paragraphs>
void dragAfterPeer(benchmark::State &state)
{
    After after(size, breaks);
    QGraphicsItem *shape = after.peer.scene.items(otherFrame.center()).value(0);
    double phase = 0;
    for (auto _ : state) {
        phase += 0.1;
        shape->setPos(100 * std::sin(phase), 60 * std::cos(phase));
        after.peer.view.viewport()->repaint();
    }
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
template<qsizetype size, Pointing pointing>
void pointOurs(benchmark::State &state)
{
    Ours ours;
    ours.paste(size, Breaks::none);
    ours.editor()->setSelectedRange({int(size / 2), 0});
    QWidget *viewport = ours.editor()->viewport();
    int iteration = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ours.press(Qt::Key_X);
        if (pointing == Pointing::rightPress)
            ours.press(Qt::Key_Right);
        state.ResumeTiming();
        point(viewport, pointing, iteration);
        QApplication::processEvents();
        ours.view->repaint();
        state.PauseTiming();
        if (pointing == Pointing::rightPress)
            sendMouse(viewport, QEvent::MouseButtonRelease, pointingAt(viewport, iteration), Qt::RightButton,
                      Qt::NoButton);
        if (pointing != Pointing::rightPress && ours.editor()->selectedRange().location >= size / 2)
            state.SkipWithError("The mouse did not reach the text.");
        endTripleClickTime(timedByEditor(ours.editor()));
        ours.editor()->setSelectedRange({int(size / 2), 0});
        ++iteration;
        state.ResumeTiming();
    }
}

template<qsizetype size, Pointing pointing>
void pointPeer(benchmark::State &state)
{
    Peer peer;
    peer.paste(size, Breaks::none);
    peer.placeCaret(int(size / 2));
    QWidget *viewport = peer.editor.viewport();
    int iteration = 0;
    for (auto _ : state) {
        state.PauseTiming();
        peer.press(Qt::Key_X);
        if (pointing == Pointing::rightPress)
            peer.press(Qt::Key_Right);
        state.ResumeTiming();
        point(viewport, pointing, iteration);
        QApplication::processEvents();
        viewport->repaint();
        state.PauseTiming();
        if (pointing == Pointing::rightPress)
            sendMouse(viewport, QEvent::MouseButtonRelease, pointingAt(viewport, iteration), Qt::RightButton,
                      Qt::NoButton);
        endTripleClickTime({&peer.editor});
        peer.placeCaret(int(size / 2));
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
template<qsizetype size>
void selectAllOurs(benchmark::State &state)
{
    Ours ours;
    ours.paste(size, Breaks::none);
    ours.editor()->setSelectedRange({int(size / 2), 0});
    for (auto _ : state) {
        state.PauseTiming();
        ours.press(Qt::Key_X);
        state.ResumeTiming();
        ours.press(Qt::Key_A, Qt::ControlModifier);
        state.PauseTiming();
        if (ours.editor()->selectedRange().length != ours.editor()->text().length())
            state.SkipWithError("Not all was selected.");
        ours.editor()->setSelectedRange({int(size / 2), 0});
        state.ResumeTiming();
    }
}

template<qsizetype size>
void selectAllPeer(benchmark::State &state)
{
    Peer peer;
    peer.paste(size, Breaks::none);
    peer.placeCaret(int(size / 2));
    for (auto _ : state) {
        state.PauseTiming();
        peer.press(Qt::Key_X);
        state.ResumeTiming();
        peer.press(Qt::Key_A, Qt::ControlModifier);
        state.PauseTiming();
        peer.placeCaret(int(size / 2));
        state.ResumeTiming();
    }
}

/// A letter typed in the short paragraph after one long line, once a letter typed in the middle of that line and the
/// key to the end of the text have taken the caret there, and the repaint that shows it.
template<qsizetype size>
void typeAfterLeavingOurs(benchmark::State &state)
{
    Ours ours;
    ours.paste(size, Breaks::shortLast);
    ours.editor()->setSelectedRange({int(size / 2), 0});
    for (auto _ : state) {
        state.PauseTiming();
        ours.press(Qt::Key_X);
        ours.press(Qt::Key_End, Qt::ControlModifier);
        state.ResumeTiming();
        ours.press(Qt::Key_Y);
        state.PauseTiming();
        if (!ours.editor()->text().string().endsWith(u'y'))
            state.SkipWithError("The letter was not typed at the end.");
        ours.editor()->setSelectedRange({int(size / 2), 0});
        state.ResumeTiming();
    }
}

template<qsizetype size>
void typeAfterLeavingPeer(benchmark::State &state)
{
    Peer peer;
    peer.paste(size, Breaks::shortLast);
    peer.placeCaret(int(size / 2));
    for (auto _ : state) {
        state.PauseTiming();
        peer.press(Qt::Key_X);
        peer.press(Qt::Key_End, Qt::ControlModifier);
        state.ResumeTiming();
        peer.press(Qt::Key_Y);
        state.PauseTiming();
        peer.placeCaret(int(size / 2));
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
        state.ResumeTiming();
        if (composing == Composing::first)
            compose(target, QStringLiteral("\u304B"));
        else if (composing == Composing::step)
            compose(target, QStringLiteral("\u304B\u3093"));
        else
            commit(target, QStringLiteral("\u6F22"));
        side.showChange();
        state.PauseTiming();
        if (composing != Composing::commit)
            compose(target, {});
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
        state.ResumeTiming();
        QDragMoveEvent move(to, Qt::CopyAction | Qt::MoveAction, &dragged, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &move);
        if (dropping == Dropping::drop) {
            QDropEvent drop(to, Qt::CopyAction | Qt::MoveAction, &dragged, Qt::LeftButton, {});
            QApplication::sendEvent(viewport, &drop);
        }
        side.showChange();
        state.PauseTiming();
        if (dropping == Dropping::move) {
            QDragLeaveEvent leave;
            QApplication::sendEvent(viewport, &leave);
        }
        side.placeCaret(int(size / 2));
        ++iteration;
        state.ResumeTiming();
    }
}

/// A key after a letter typed in the middle of one long line, with the caret brought first to where the key acts, and
/// the repaint that shows what it did; what it changed is then undone.
enum class Keyed { copy, cut, pasteWord, returnOverSelection, lineSeparator, joinByBackspace, joinByDelete };

/// The word that is pasted, and the length of the selection that keys act on.
const QString pastedWord = QStringLiteral("word");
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

/// The text that is pasted first: a long line, with a short paragraph after it for the keys that join the two.
Breaks keyedBreaks(Keyed keyed)
{
    return keyed == Keyed::joinByBackspace || keyed == Keyed::joinByDelete ? Breaks::shortLast : Breaks::none;
}

template<qsizetype size, Keyed keyed>
void keyedOurs(benchmark::State &state)
{
    Ours ours;
    ours.paste(size, keyedBreaks(keyed));
    for (auto _ : state) {
        state.PauseTiming();
        ours.editor()->setSelectedRange({int(size / 2), 0});
        prepareKeyed(ours, keyed);
        const QString before = ours.editor()->text().string();
        state.ResumeTiming();
        pressKeyed(ours, keyed);
        state.PauseTiming();
        const QString after = ours.editor()->text().string();
        if ((keyed == Keyed::copy) != (after == before))
            state.SkipWithError("The key did not act.");
        if (keyed == Keyed::copy && QGuiApplication::clipboard()->text().size() != keyedSelection)
            state.SkipWithError("The selection was not copied.");
        if (keyed != Keyed::copy)
            ours.press(Qt::Key_Z, Qt::ControlModifier);
        state.ResumeTiming();
    }
}

template<qsizetype size, Keyed keyed>
void keyedPeer(benchmark::State &state)
{
    Peer peer;
    peer.paste(size, keyedBreaks(keyed));
    for (auto _ : state) {
        state.PauseTiming();
        peer.placeCaret(int(size / 2));
        prepareKeyed(peer, keyed);
        state.ResumeTiming();
        pressKeyed(peer, keyed);
        state.PauseTiming();
        if (keyed != Keyed::copy)
            peer.press(Qt::Key_Z, Qt::ControlModifier);
        state.ResumeTiming();
    }
}

/// The host's selection of a few characters, or of all the text, after a letter typed in the middle of one long line,
/// and the repaint that shows it.
template<qsizetype size, bool all>
void hostSelectsOurs(benchmark::State &state)
{
    Ours ours;
    ours.paste(size, Breaks::none);
    ours.editor()->setSelectedRange({int(size / 2), 0});
    for (auto _ : state) {
        state.PauseTiming();
        ours.press(Qt::Key_X);
        state.ResumeTiming();
        if (all)
            ours.editor()->selectAll();
        else
            ours.editor()->setSelectedRange({int(size / 2) - keyedSelection, keyedSelection});
        QApplication::processEvents();
        ours.view->repaint();
        state.PauseTiming();
        ours.press(Qt::Key_Right);
        state.ResumeTiming();
    }
}

template<qsizetype size, bool all>
void hostSelectsPeer(benchmark::State &state)
{
    Peer peer;
    peer.paste(size, Breaks::none);
    peer.placeCaret(int(size / 2));
    for (auto _ : state) {
        state.PauseTiming();
        peer.press(Qt::Key_X);
        state.ResumeTiming();
        if (all) {
            peer.editor.selectAll();
        } else {
            QTextCursor cursor = peer.editor.textCursor();
            cursor.setPosition(int(size / 2) - keyedSelection);
            cursor.setPosition(int(size / 2), QTextCursor::KeepAnchor);
            peer.editor.setTextCursor(cursor);
        }
        QApplication::processEvents();
        peer.editor.viewport()->repaint();
        state.PauseTiming();
        peer.press(Qt::Key_Right);
        state.ResumeTiming();
    }
}

constexpr qsizetype megabyte = 1 << 20;

const Comparison cases[] = {
    {"text-paste-1mb", pasteOurs<megabyte>, pastePeer<megabyte>, 3},
    {"text-paste-10mb", pasteOurs<10 * megabyte>, pastePeer<10 * megabyte>, 1},
    {"text-type-1mb", typeOurs<megabyte>, typePeer<megabyte>},
    {"text-type-10mb", typeOurs<10 * megabyte>, typePeer<10 * megabyte>},
    {"text-repaint-editing-1mb", repaintEditingOurs<megabyte>, repaintEditingPeer<megabyte>},
    {"text-repaint-editing-10mb", repaintEditingOurs<10 * megabyte>, repaintEditingPeer<10 * megabyte>},
    {"text-repaint-after-1mb", repaintAfterOurs<megabyte>, repaintAfterPeer<megabyte>},
    {"text-repaint-after-10mb", repaintAfterOurs<10 * megabyte>, repaintAfterPeer<10 * megabyte>},
    {"text-press-after-1mb", pressAfterOurs<megabyte>, pressAfterPeer<megabyte>},
    {"text-press-after-10mb", pressAfterOurs<10 * megabyte>, pressAfterPeer<10 * megabyte>},
    {"text-drag-after-1mb", dragAfterOurs<megabyte>, dragAfterPeer<megabyte>},
    {"text-first-type-10mb", firstTypeOurs<10 * megabyte>, firstTypePeer<10 * megabyte>, 1},
    {"text-first-type-line-10mb", firstTypeOurs<10 * megabyte, Breaks::none>,
     firstTypePeer<10 * megabyte, Breaks::none>, 1},
    {"text-press-text-after-10mb", pressTextAfterOurs<10 * megabyte>, pressTextAfterPeer<10 * megabyte>, 3},
    {"text-press-text-after-line-10mb", pressTextAfterOurs<10 * megabyte, Breaks::none>,
     pressTextAfterPeer<10 * megabyte, Breaks::none>, 3},
    {"text-press-ending-10mb", pressEndingOurs<10 * megabyte>, pressEndingPeer<10 * megabyte>, 1},
    {"text-press-ending-line-10mb", pressEndingOurs<10 * megabyte, Breaks::none>,
     pressEndingPeer<10 * megabyte, Breaks::none>, 1},
    {"text-first-repaint-after-10mb", firstRepaintAfterOurs<10 * megabyte>, firstRepaintAfterPeer<10 * megabyte>, 1},
    {"text-first-repaint-after-line-10mb", firstRepaintAfterOurs<10 * megabyte, Breaks::none>,
     firstRepaintAfterPeer<10 * megabyte, Breaks::none>, 1},
    {"text-drag-after-10mb", dragAfterOurs<10 * megabyte>, dragAfterPeer<10 * megabyte>},
    {"text-repaint-selected-1mb", repaintSelectedOurs<megabyte>, repaintSelectedPeer<megabyte>},
    {"text-repaint-selected-10mb", repaintSelectedOurs<10 * megabyte>, repaintSelectedPeer<10 * megabyte>},
    {"text-paste-line-1mb", pasteOurs<megabyte, Breaks::none>, pastePeer<megabyte, Breaks::none>, 3},
    {"text-paste-line-10mb", pasteOurs<10 * megabyte, Breaks::none>, pastePeer<10 * megabyte, Breaks::none>, 1},
    {"text-type-line-1mb", typeOurs<megabyte, Breaks::none>, typePeer<megabyte, Breaks::none>},
    {"text-type-line-10mb", typeOurs<10 * megabyte, Breaks::none>, typePeer<10 * megabyte, Breaks::none>},
    {"text-erase-line-10mb", typeOurs<10 * megabyte, Breaks::none, Qt::Key_Backspace>,
     typePeer<10 * megabyte, Breaks::none, Qt::Key_Backspace>},
    {"text-erase-selection-line-10mb", eraseSelectionOurs<10 * megabyte, Breaks::none>,
     eraseSelectionPeer<10 * megabyte, Breaks::none>, 3},
    {"text-type-over-all-line-10mb", typeOverAllOurs<10 * megabyte, Breaks::none>,
     typeOverAllPeer<10 * megabyte, Breaks::none>, 3},
    {"text-return-line-10mb", returnOurs<10 * megabyte, Breaks::none>, returnPeer<10 * megabyte, Breaks::none>, 3},
    {"text-undo-line-10mb", undoOurs<10 * megabyte, Breaks::none>, undoPeer<10 * megabyte, Breaks::none>, 3},
    {"text-undo-return-line-10mb", undoReturnOurs<10 * megabyte, Breaks::none>,
     undoReturnPeer<10 * megabyte, Breaks::none>, 3},
    {"text-move-line-10mb", moveOurs<10 * megabyte, Breaks::none>, movePeer<10 * megabyte, Breaks::none>, 3},
    {"text-blink-line-10mb", blinkOurs<10 * megabyte, Breaks::none>, blinkPeer<10 * megabyte, Breaks::none>, 3},
    {"text-click-line-10mb", pointOurs<10 * megabyte, Pointing::click>, pointPeer<10 * megabyte, Pointing::click>, 3},
    {"text-shift-click-line-10mb", pointOurs<10 * megabyte, Pointing::shiftClick>,
     pointPeer<10 * megabyte, Pointing::shiftClick>, 3},
    {"text-double-click-line-10mb", pointOurs<10 * megabyte, Pointing::doubleClick>,
     pointPeer<10 * megabyte, Pointing::doubleClick>, 3},
    {"text-triple-click-line-10mb", pointOurs<10 * megabyte, Pointing::tripleClick>,
     pointPeer<10 * megabyte, Pointing::tripleClick>, 3},
    {"text-drag-select-line-10mb", pointOurs<10 * megabyte, Pointing::dragSelect>,
     pointPeer<10 * megabyte, Pointing::dragSelect>, 3},
    {"text-drag-select-words-line-10mb", pointOurs<10 * megabyte, Pointing::dragSelectWords>,
     pointPeer<10 * megabyte, Pointing::dragSelectWords>, 3},
    {"text-right-press-line-10mb", pointOurs<10 * megabyte, Pointing::rightPress>,
     pointPeer<10 * megabyte, Pointing::rightPress>, 3},
    {"text-select-all-line-10mb", selectAllOurs<10 * megabyte>, selectAllPeer<10 * megabyte>, 3},
    {"text-type-after-leaving-line-10mb", typeAfterLeavingOurs<10 * megabyte>, typeAfterLeavingPeer<10 * megabyte>, 3},
    {"text-copy-line-10mb", keyedOurs<10 * megabyte, Keyed::copy>, keyedPeer<10 * megabyte, Keyed::copy>, 3},
    {"text-cut-line-10mb", keyedOurs<10 * megabyte, Keyed::cut>, keyedPeer<10 * megabyte, Keyed::cut>, 3},
    {"text-paste-word-line-10mb", keyedOurs<10 * megabyte, Keyed::pasteWord>,
     keyedPeer<10 * megabyte, Keyed::pasteWord>, 3},
    {"text-return-over-selection-line-10mb", keyedOurs<10 * megabyte, Keyed::returnOverSelection>,
     keyedPeer<10 * megabyte, Keyed::returnOverSelection>, 3},
    {"text-shift-return-line-10mb", keyedOurs<10 * megabyte, Keyed::lineSeparator>,
     keyedPeer<10 * megabyte, Keyed::lineSeparator>, 3},
    {"text-join-by-backspace-line-10mb", keyedOurs<10 * megabyte, Keyed::joinByBackspace>,
     keyedPeer<10 * megabyte, Keyed::joinByBackspace>, 3},
    {"text-join-by-delete-line-10mb", keyedOurs<10 * megabyte, Keyed::joinByDelete>,
     keyedPeer<10 * megabyte, Keyed::joinByDelete>, 3},
    {"text-host-selects-line-10mb", hostSelectsOurs<10 * megabyte, false>, hostSelectsPeer<10 * megabyte, false>, 3},
    {"text-host-selects-all-line-10mb", hostSelectsOurs<10 * megabyte, true>, hostSelectsPeer<10 * megabyte, true>, 3},
    {"text-repaint-editing-line-10mb", repaintEditingOurs<10 * megabyte, Breaks::none>,
     repaintEditingPeer<10 * megabyte, Breaks::none>},
    {"text-repaint-selected-line-1mb", repaintSelectedOurs<megabyte, Breaks::none>,
     repaintSelectedPeer<megabyte, Breaks::none>},
    {"text-repaint-selected-line-10mb", repaintSelectedOurs<10 * megabyte, Breaks::none>,
     repaintSelectedPeer<10 * megabyte, Breaks::none>},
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
