#pragma once

#include <platform/Export.h>
#include <platform/text/AttributedText.h>
#include <platform/text/TextLayout.h>

#include <QGraphicsView>
#include <QTextCursor>

#include <functional>
#include <optional>

class QGraphicsSceneDragDropEvent;
class QGraphicsSceneMouseEvent;
class QInputMethodEvent;
class QMimeData;

namespace qz {

class TextDocumentLayout;

/// Edits attributed text in place on a zoomable canvas.
///
/// The host gives it the text and a frame in canvas points. The canvas makes it a child of its viewport and keeps it
/// supplied with the canvas transform; from the two the view works out its own geometry. It has no background, sets
/// text exactly as TextLayout does, and shows the lines that overflow the frame below it.
///
/// Of the keys only Escape travels on to the parent, as do wheel events.
class PLATFORM_EXPORT TextView : public QGraphicsView
{
    Q_OBJECT

public:
    explicit TextView(QWidget *parent = nullptr);
    ~TextView() override;

    /// While the document reports an edit, the text as that leaves it.
    AttributedText text() const { return m_editedText ? m_editedText->first : m_text; }
    /// Keeps the selection as far as the new text allows. May be called from textChanged().
    void setText(const AttributedText &text);
    /// While textChanged() is emitted, the edits that made text() of the text before, in order; none where the view
    /// read its text anew instead.
    const std::optional<QList<TextEdit>> &lastEdits() const { return m_lastEdits; }
    /// What TextLayout would measure of text() in a container as wide as frame() and of unlimited height, with
    /// capitals where isAllCaps(): the view lays the text out in the same way. None for an empty text, or while an
    /// input method composes.
    std::optional<TextMeasures> measures() const;

    /// The attributes of what is typed into an empty view.
    const TextAttributes &typingAttributes() const { return m_typingAttributes; }
    void setTypingAttributes(const TextAttributes &attributes);

    bool isAllCaps() const { return m_isAllCaps; }
    void setAllCaps(bool allCaps);

    /// Qt::AlignTop (the default), Qt::AlignVCenter or Qt::AlignBottom.
    Qt::Alignment verticalAlignment() const { return m_verticalAlignment; }
    void setVerticalAlignment(Qt::Alignment alignment);

    /// The text's box, in canvas points.
    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF &frame);

    /// From canvas points to the coordinates of the parent widget.
    QTransform canvasTransform() const { return m_canvasTransform; }
    void setCanvasTransform(const QTransform &transform);

    TextRange selectedRange() const;
    void setSelectedRange(TextRange range);
    void selectAll();

Q_SIGNALS:
    /// The user has edited the text. Not emitted for setText().
    void textChanged();
    /// The caret or the selection has moved, whether the view or Qt's control keeps it. It may also be emitted for a
    /// move with an edit.
    void caretMoved();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    /// A layout of the same text takes what this editor's layout has measured of it.
    friend class TextLayout;
    class Item;

    void load(const AttributedText &text);
    void place();
    /// Types, and moves the caret by character, word or line, in a paragraph that is laid out in pieces, where Qt's
    /// text control cannot move it and would analyse all of the paragraph after each key. False where the control
    /// handles the key.
    bool typeOrMoveCaret(const QKeyEvent &event);
    /// Whether the text control's timer event @p event is its caret's blink, which the view times itself in a
    /// paragraph laid out in pieces, and has been handled so.
    bool blinkCaret(const QTimerEvent &event);
    /// Shows the caret again after input, as the text control shows its own.
    void showCaret();
    /// The caret and its selection: the view's own where it keeps them, or else the text control's.
    QTextCursor textCursor() const;
    /// Moves the caret, and the other end of its selection, without giving it to the text control, which would look
    /// up where both its old and its new caret stand, and so analyse all of a paragraph laid out in pieces that an
    /// edit has changed since.
    void keepCaret(QTextCursor cursor, int anchor, int position);
    /// Gives the caret that the view keeps to the text control, before the control handles input.
    void giveCaretToControl();
    /// Handles an input method's event as the text control does, where the control would look up where its caret
    /// stands in a paragraph laid out in pieces: commits, replaces and composes there, with the caret kept by the view,
    /// the composed text laid out in the pieces that hold it. False where the control handles the event.
    bool compose(QInputMethodEvent &event);
    /// Commits what is composed in a paragraph laid out in pieces, or else lets it go, as the control does before
    /// other input.
    void endComposition();
    /// Lets typing in a paragraph laid out in pieces join the undo step of what the control, or a drop that the view
    /// handles as the control does, has just inserted, as Qt's document joins it, given the undo steps and the
    /// revision from before the event.
    void continueRunAfterControl(int undoSteps, int revision);
    void updateKeptCaret();

    /// Places the caret, and selects by characters, words or paragraphs, with the mouse as the text control does,
    /// where the control would look up where its caret stands in a paragraph laid out in pieces, before or after.
    /// False where the control handles the event.
    bool pointCaret(QGraphicsSceneMouseEvent &event);
    /// Whether a press at @p position would have the control analyse such a paragraph: where the position or the
    /// control's own caret lies in one, or where the view keeps the caret, which the control would be given.
    bool pointsIntoPieces(int position) const;
    void pressCaret(QGraphicsSceneMouseEvent &event);
    void dragCaret(QGraphicsSceneMouseEvent &event);
    void releaseCaret(QGraphicsSceneMouseEvent &event);
    void doubleClickCaret(QGraphicsSceneMouseEvent &event);
    /// Extends the selection made by a triple click, or a double click, to the paragraphs or the words up to
    /// @p position, as a drag or a Shift+click does.
    void extendByParagraphs(int position);
    void extendByWords(int position, double x);
    /// Where the caret at @p position goes by QTextCursor::StartOfWord or EndOfWord; none where Qt's cursor does not
    /// go.
    std::optional<int> wordEdge(int position, QTextCursor::MoveOperation operation) const;
    /// The top of the line that holds @p position and the caret's place in it, in layout units; none without a line.
    std::optional<QPointF> caretPlace(int position) const;
    /// Selects all of the text by its key, as the control does, where the control would look up where the caret stands
    /// in a paragraph laid out in pieces.
    bool selectAllByKey(const QKeyEvent &event);
    /// Copies, cuts and pastes by their keys as the text control does, where the control would look up where the
    /// caret stands in a paragraph laid out in pieces. False where the control handles the key.
    bool useClipboardByKey(const QKeyEvent &event);
    /// Joins a paragraph to the one before it by Backspace at its start, or to the next by Delete at its end, as the
    /// control does, where one of them is laid out in pieces. Backspace that takes a list marker or an indent away is
    /// the control's.
    bool joinByKey(const QKeyEvent &event);
    /// Return over a selection inside one paragraph, and Shift+Return, as the control inserts them, where the
    /// paragraph is laid out in pieces.
    bool breakByKey(const QKeyEvent &event);
    /// Whether the view handles an edit at @p position itself: where it keeps the caret, or the control's caret stands
    /// in a paragraph laid out in pieces.
    bool editsAt(int position) const;
    /// Makes an edit by @p cursor, the caret or a copy of it, in an edit block of its own, or in the last one where
    /// @p joinsLast, and moves the caret that the view keeps with it.
    void editInBlock(QTextCursor &cursor, bool joinsLast, const std::function<void()> &editing);
    /// Puts what the caret selects on the window system's selection, as the text control does after it selects.
    void offerSelection();
    /// Drags the selection, after a press inside it has moved far enough, as the text control drags it, where the
    /// control would look up where its caret stands in a paragraph laid out in pieces.
    void dragSelection(const QGraphicsSceneMouseEvent &event);
    /// Follows text dragged over the view, and drops it, as the text control does, where the control would look up
    /// where its drop caret or its caret stands in a paragraph laid out in pieces: the view follows all of a drag that
    /// enters while it keeps the caret or a paragraph is laid out so. False where the control handles the event.
    bool followDrag(QGraphicsSceneDragDropEvent &event);
    /// Whether the text control would insert what @p data holds.
    bool canInsert(const QMimeData *data) const;
    bool acceptsRichText() const;
    /// Drops what @p event carries where it points, as the text control drops it.
    void drop(QGraphicsSceneDragDropEvent &event);
    /// Inserts what @p data holds by @p cursor, in the format that the text control chooses.
    void insertFromMimeData(QTextCursor &cursor, const QMimeData &data);
    /// Shows the caret where dragged text would be dropped, or none.
    void setDropCaret(std::optional<int> position);
    /// Moves the caret that the view keeps, with its anchor, as the mouse does.
    void pointTo(int anchor, int position);
    void stopTripleClickTimer();
    /// Lays out @p document, which the item shows and edits from then on, and follows its edits.
    void adoptDocument(QTextDocument *document);
    /// Has another thread copy the string of a long text that the view shares, once a change has left it so, for the
    /// next edit to take and change in place: that edit would otherwise copy all of it within a keystroke.
    void prepareSpare();

    Item *m_item;
    TextDocumentLayout *m_layout = nullptr;
    /// The item's text control, which blinks the caret on a timer of its own.
    QObject *m_control = nullptr;
    bool m_isCaretHidden = false;
    /// The caret, where the view has moved it itself; the control's own then lies where it was before.
    std::optional<QTextCursor> m_caret;
    bool m_isPlacingCaret = false;
    AttributedText m_text;
    /// A copy of the string of m_text, for the next edit to take.
    SpareCopy m_spare;
    /// The text as the edit that the document is reporting leaves it, and whether that changed any of it.
    std::optional<std::pair<AttributedText, bool>> m_editedText;
    /// The edits that the document is reporting, and those of the last change.
    QList<TextEdit> m_edits;
    /// Whether the edits reported since the last change was complete make what the document holds.
    bool m_areEditsKnown = true;
    std::optional<QList<TextEdit>> m_lastEdits;
    TextAttributes m_typingAttributes;
    QRectF m_frame;
    QTransform m_canvasTransform;
    Qt::Alignment m_verticalAlignment = Qt::AlignTop;
    bool m_isAllCaps = false;
    bool m_isLoading = false;
    /// Where in a line moves up and down keep the caret, and the position that the last of them left it at.
    std::optional<double> m_lineX;
    int m_lineXPosition = -1;
    /// The kind of run of edits that a key has made one undo step of, where the caret stood after it, and the
    /// document's revision then: a key of the same kind there joins the step.
    enum class Run { none, typing, removal };
    struct LastRun
    {
        Run run;
        int position;
        int revision;
    };
    std::optional<LastRun> m_lastRun;

    /// The state of a press, a drag or a double or triple click that the view handles itself, as the control keeps its
    /// own: the view handles the mouse from a press until its release.
    struct Pointer
    {
        bool isPointing = false;
        bool isPressed = false;
        bool mightStartDrag = false;
        QPointF pressPoint;
        /// The word that a double click selected, and the paragraph that a triple click did, as anchor and position.
        std::optional<QTextCursor> word;
        std::optional<QTextCursor> paragraph;
        /// The timer, on the control, during which a third click selects the paragraph, and where the double click was.
        int tripleClickTimer = 0;
        QPointF tripleClickPoint;
    };
    Pointer m_pointer;
    /// Whether the view follows the drag under way itself.
    bool m_isFollowingDrag = false;
};

} // namespace qz
