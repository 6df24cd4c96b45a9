#include <platform/text/TextDocumentLayout.h>
#include <platform/text/TextView.h>

#include <QAbstractEventDispatcher>
#include <QClipboard>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsTextItem>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionGraphicsItem>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <functional>

namespace qz {
namespace {

/// Qt's text control reads the first of the clipboard's formats without asking whether there is one, and X offers
/// none where nobody owns the clipboard. Only text is pasted into attributed text anyway.
bool hasTextToPaste(QClipboard::Mode mode)
{
    return !QGuiApplication::clipboard()->text(mode).isEmpty();
}

/// Where the text control takes a paste key from.
QClipboard::Mode pasteSource(const QKeyEvent &event)
{
    const bool isSelectionKey = event.key() == Qt::Key_Insert
                                && event.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
                                && QGuiApplication::clipboard()->supportsSelection();
    return isSelectionKey ? QClipboard::Selection : QClipboard::Clipboard;
}

} // namespace

/// Fills the whole view, so that a click beside the text places the caret too.
class TextView::Item : public QGraphicsTextItem
{
public:
    /// Handles a key before the text control does, where it answers true.
    std::function<bool(QKeyEvent &)> keyFilter;
    /// Called before the item handles a key, a press or the focus.
    std::function<void()> onInput;
    /// Called before the text control handles a key, the mouse, an input method or a drop.
    std::function<void()> beforeControl;
    /// Answers an input method's query where the item's own answer would be wrong.
    std::function<std::optional<QVariant>(Qt::InputMethodQuery, const QVariant &)> inputQuery;
    /// The text control, and the timer that it starts on a double click, during which a third click selects a line.
    QObject *control = nullptr;
    int tripleClickTimer = 0;

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override
    {
        if (inputQuery) {
            if (std::optional<QVariant> answer = inputQuery(query, {}))
                return *answer;
        }
        return QGraphicsTextItem::inputMethodQuery(query);
    }

    void setArea(const QRectF &area)
    {
        prepareGeometryChange();
        m_area = area;
    }

    QRectF boundingRect() const override { return m_area; }
    bool contains(const QPointF &point) const override { return m_area.contains(point); }
    QPainterPath shape() const override { return QGraphicsItem::shape(); }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override
    {
        QStyleOptionGraphicsItem withoutFocusFrame = *option;
        withoutFocusFrame.state &= ~QStyle::State_HasFocus;
        QGraphicsTextItem::paint(painter, &withoutFocusFrame, widget);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (onInput)
            onInput();
        if ((event->matches(QKeySequence::Paste) && !hasTextToPaste(pasteSource(*event)))
            || (keyFilter && keyFilter(*event)))
            return event->accept();
        if (beforeControl)
            beforeControl();
        QGraphicsTextItem::keyPressEvent(event);
    }

    bool sceneEvent(QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::GraphicsSceneMousePress:
        case QEvent::GraphicsSceneMouseMove:
        case QEvent::GraphicsSceneMouseRelease:
        case QEvent::GraphicsSceneMouseDoubleClick:
        case QEvent::GraphicsSceneDragEnter:
        case QEvent::GraphicsSceneDragMove:
        case QEvent::GraphicsSceneDrop:
        case QEvent::InputMethod:
            if (beforeControl)
                beforeControl();
            break;
        default:
            break;
        }
        return QGraphicsTextItem::sceneEvent(event);
    }

    void focusInEvent(QFocusEvent *event) override
    {
        if (onInput)
            onInput();
        QGraphicsTextItem::focusInEvent(event);
    }

    void focusOutEvent(QFocusEvent *event) override
    {
        if (onInput)
            onInput();
        QGraphicsTextItem::focusOutEvent(event);
    }

    void mousePressEvent(QGraphicsSceneMouseEvent *event) override
    {
        if (onInput)
            onInput();
        QGraphicsTextItem::mousePressEvent(event);
    }

    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override
    {
        if (onInput)
            onInput();
        const auto timers = [this] {
            QList<int> ids;
            if (control) {
                for (const auto &timer : QAbstractEventDispatcher::instance()->registeredTimers(control))
                    ids.append(timer.timerId);
            }
            return ids;
        };
        const QList<int> before = timers();
        QGraphicsTextItem::mouseDoubleClickEvent(event);
        for (const int id : timers()) {
            if (!before.contains(id))
                tripleClickTimer = id;
        }
    }

    // With the left button held, a middle click reaches the item, which then pastes X's selection.
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override
    {
        if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()
            && !hasTextToPaste(QClipboard::Selection))
            return event->accept();
        QGraphicsTextItem::mouseReleaseEvent(event);
    }

private:
    QRectF m_area;
};

TextView::TextView(QWidget *parent)
    : QGraphicsView(parent)
    , m_item(new Item)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setRenderHint(QPainter::Antialiasing);
    setViewportUpdateMode(FullViewportUpdate);
    viewport()->setAutoFillBackground(false);
    viewport()->setCursor(Qt::IBeamCursor);

    auto *document = new QTextDocument(m_item);
    m_layout = new TextDocumentLayout(document, {.size = {0, TextContainer::unlimited}});
    m_layout->setSpansOnDemand(true);
    m_item->setDocument(document);
    m_item->setTextInteractionFlags(Qt::TextEditorInteraction);
    m_item->keyFilter = [this](QKeyEvent &event) { return typeOrMoveCaret(event); };
    m_item->onInput = [this] {
        showCaret();
        updateKeptCaret();
    };
    m_item->beforeControl = [this] { giveCaretToControl(); };
    m_item->inputQuery = [this](Qt::InputMethodQuery query, const QVariant &) -> std::optional<QVariant> {
        // Where the control would look the caret up in a paragraph laid out in pieces, or answer for its own where
        // the view keeps the caret.
        const QTextCursor cursor = textCursor();
        const QTextBlock block = cursor.block();
        const auto rectAt = [&](int position) -> std::optional<QVariant> {
            if (const std::optional<QRectF> rect = m_layout->caretRect(position))
                return *rect;
            if (!m_caret)
                return std::nullopt;
            const QTextBlock at = m_item->document()->findBlock(position);
            const QTextLine line = at.layout()->lineForTextPosition(position - at.position());
            if (!line.isValid())
                return std::nullopt;
            const QPointF origin = at.layout()->position();
            return QRectF(origin.x() + line.cursorToX(position - at.position()), origin.y() + line.y(), 1,
                          line.height());
        };
        switch (query) {
        case Qt::ImCursorRectangle:
            return rectAt(cursor.position());
        case Qt::ImAnchorRectangle:
            return rectAt(cursor.anchor());
        default:
            break;
        }
        if (!m_caret)
            return std::nullopt;
        switch (query) {
        case Qt::ImCursorPosition:
            return cursor.position() - block.position();
        case Qt::ImAnchorPosition:
            return cursor.anchor() - block.position();
        case Qt::ImAbsolutePosition:
            return cursor.position();
        case Qt::ImCurrentSelection:
            return cursor.selectedText();
        case Qt::ImSurroundingText:
            return block.text();
        case Qt::ImTextBeforeCursor:
        case Qt::ImTextAfterCursor: {
            // As much as the control gives, from paragraphs before or after too.
            constexpr int reach = 1024;
            const bool isBefore = query == Qt::ImTextBeforeCursor;
            const int index = cursor.position() - block.position();
            QString text = isBefore ? block.text().left(index) : block.text().mid(index);
            for (QTextBlock next = isBefore ? block.previous() : block.next(); next.isValid() && text.size() < reach;
                 next = isBefore ? next.previous() : next.next())
                text = isBefore ? next.text() + u'\n' + text : text + u'\n' + next.text();
            return text;
        }
        default:
            return std::nullopt;
        }
    };
    // Pasted tables and pictures have no place in attributed text. The item has no switch for that; its control does.
    for (QObject *child : m_item->children()) {
        if (child->property("acceptRichText").isValid())
            child->setProperty("acceptRichText", false);
        if (child->inherits("QWidgetTextControl")) {
            m_control = child;
            m_item->control = child;
            child->installEventFilter(this);
        }
    }

    setScene(new QGraphicsScene(this));
    scene()->setItemIndexMethod(QGraphicsScene::NoIndex);
    scene()->setStickyFocus(true);
    scene()->addItem(m_item);
    m_item->setFocus();

    connect(m_layout, &QAbstractTextDocumentLayout::documentSizeChanged, this, &TextView::place);
    // The control shows its caret for good when blinking ends, and starts a blink anew when its time changes.
    connect(QGuiApplication::styleHints(), &QStyleHints::cursorFlashTimeChanged, this, &TextView::showCaret);
    // Only what an edit touched is read back from the document, which matters for a long text.
    connect(document, &QTextDocument::contentsChange, this, [this](int from, int charsRemoved, int charsAdded) {
        if (m_isLoading)
            return;
        AttributedText text = m_editedText ? std::move(m_editedText->first) : m_text;
        const TextRange replaced = TextRange{from, charsRemoved}.intersected(text.fullRange());
        const AttributedText inserted = m_layout->text({from, charsAdded});
        const bool isChanged = (m_editedText && m_editedText->second) || inserted != text.slice(replaced);
        text.splice(replaced, inserted);
        m_editedText.emplace(std::move(text), isChanged);
    });
    connect(document, &QTextDocument::contentsChanged, this, [this] {
        if (m_isLoading || m_isPlacingCaret)
            return;
        const std::optional<std::pair<AttributedText, bool>> edited = std::exchange(m_editedText, std::nullopt);
        // The document also reports each step of an input method's composing, which is no text yet.
        if (edited && edited->first.length() == m_item->document()->characterCount() - 1) {
            m_text = edited->first;
            if (edited->second)
                Q_EMIT textChanged();
            return;
        }
        const AttributedText previous = std::exchange(m_text, m_layout->text());
        if (m_text != previous)
            Q_EMIT textChanged();
    });
    load({});
}

TextView::~TextView()
{
    if (m_control)
        m_control->removeEventFilter(this);
    // Losing the focus during destruction may still commit composed text.
    m_layout->disconnect(this);
    m_item->document()->disconnect(this);
}

void TextView::setText(const AttributedText &text)
{
    if (text != m_text)
        load(text);
}

void TextView::setTypingAttributes(const TextAttributes &attributes)
{
    m_typingAttributes = attributes;
    if (m_item->document()->isEmpty())
        load({});
}

void TextView::setAllCaps(bool allCaps)
{
    if (std::exchange(m_isAllCaps, allCaps) != allCaps)
        load(text());
}

void TextView::setVerticalAlignment(Qt::Alignment alignment)
{
    m_verticalAlignment = alignment;
    place();
}

void TextView::setFrame(const QRectF &frame)
{
    m_frame = frame.normalized();
    m_layout->setWidth(m_frame.width());
    place();
}

void TextView::setCanvasTransform(const QTransform &transform)
{
    m_canvasTransform = transform;
    place();
}

TextRange TextView::selectedRange() const
{
    const QTextCursor cursor = textCursor();
    return {cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
}

void TextView::setSelectedRange(TextRange range)
{
    range = range.intersected({0, m_item->document()->characterCount() - 1});
    m_caret.reset();
    m_layout->setCaret(std::nullopt);
    QTextCursor cursor(m_item->document());
    cursor.setPosition(range.location);
    cursor.setPosition(range.end(), QTextCursor::KeepAnchor);
    m_item->setTextCursor(cursor);
}

void TextView::selectAll()
{
    setSelectedRange({0, m_item->document()->characterCount()});
}

void TextView::load(const AttributedText &text)
{
    const QScopedValueRollback loading(m_isLoading, true);
    const TextRange selection = selectedRange();
    m_layout->setText(text, m_typingAttributes, m_isAllCaps);
    m_text = m_layout->text();
    m_editedText.reset();
    m_item->document()->clearUndoRedoStacks();
    setSelectedRange(selection);
}

bool TextView::typeOrMoveCaret(const QKeyEvent &event)
{
    // Qt's cursor finds where the caret stands in a line after each change it makes outside an edit block, and so
    // does the control whenever it is given a cursor; in a paragraph laid out in pieces neither finds a line, and each
    // analyses all of the paragraph. So each edit below is made in an edit block of its own, where the cursor leaves
    // that for later, and the control's caret, which is not given the cursor, moves with what is edited.
    QTextCursor cursor = textCursor();
    const int position = cursor.position();
    // Qt's cursor makes one undo step of a run of letters typed, a selection typed over included, and of a run of
    // characters deleted one by one, where each edit begins or ends where the last left the caret; such an edit here
    // joins the last in the same way.
    using enum Run;
    const auto edit = [&](Run run, int from, int to, const std::function<void()> &editing) {
        QTextDocument &document = *m_item->document();
        if (run != none && !cursor.hasSelection() && m_lastRun && m_lastRun->run == run
            && (m_lastRun->position == from || m_lastRun->position == to) && m_lastRun->revision == document.revision())
            cursor.joinPreviousEditBlock();
        else
            cursor.beginEditBlock();
        editing();
        cursor.endEditBlock();
        if (m_caret) {
            m_caret = cursor;
            updateKeptCaret();
        }
        m_lastRun.reset();
        if (run != none)
            m_lastRun = {run, cursor.position(), document.revision()};
        m_lineX.reset();
        return true;
    };
    // A caret that only moves is kept by the view until the control needs it.
    const auto moveCaret = [&](int to, QTextCursor::MoveMode mode) {
        keepCaret(cursor, mode == QTextCursor::KeepAnchor ? cursor.anchor() : to, to);
    };
    // Each with the anchor on the side where Qt's cursor leaves it, so that undo puts the caret where Qt's would.
    const auto remove = [&](int anchor, int end, Run run) {
        return edit(run, std::min(anchor, end), std::max(anchor, end), [&] {
            cursor.setPosition(anchor);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        });
    };
    const auto removeSelection = [&] { return remove(cursor.anchor(), position, none); };

    // The control repaints what its cursor selects before it handles any key, a modifier pressed alone included,
    // which it then ignores; it would look up where its cursor stands.
    // The keys of a page up or down move nothing in a text item either.
    static constexpr Qt::Key ignored[] = {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Meta,    Qt::Key_Alt,
                                          Qt::Key_AltGr, Qt::Key_PageUp,  Qt::Key_PageDown};
    if (std::ranges::find(ignored, event.key()) != std::end(ignored) && (m_caret || m_layout->isInPieces(position)))
        return true;

    // Undo and redo as the control makes them, but where the control would then look up where its caret stands, which
    // in such a paragraph analyses all of it, the view keeps the caret where the document puts it. In an edit block
    // the document's cursor, placed there, leaves that for later too.
    if ((event.matches(QKeySequence::Undo) || event.matches(QKeySequence::Redo))
        && (m_caret || m_layout->isInPieces(position))) {
        QTextDocument &document = *m_item->document();
        const bool isUndo = event.matches(QKeySequence::Undo);
        if (!(isUndo ? document.isUndoAvailable() : document.isRedoAvailable()))
            return false;
        QTextCursor placed = cursor;
        cursor.beginEditBlock();
        if (isUndo)
            document.undo(&placed);
        else
            document.redo(&placed);
        cursor.endEditBlock();
        m_lastRun.reset();
        m_lineX.reset();
        keepCaret(placed, placed.anchor(), placed.position());
        return true;
    }

    // Typed as the text control types it, over a selection too.
    const QString typed = event.text();
    const bool isTyping =
        !typed.isEmpty() && !(event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        && std::ranges::all_of(typed, [](QChar character) { return character.isPrint() || character == u'\t'; });
    if (isTyping && m_layout->isInPieces(position))
        return edit(typing, position, position, [&] { cursor.insertText(typed); });

    // A paragraph break, over a selection too, as the control inserts it.
    if (event.matches(QKeySequence::InsertParagraphSeparator) && m_layout->isInPieces(position))
        return edit(none, position, position, [&] { cursor.insertBlock(); });

    // Backspace deletes the code point before the caret, or the selection. At the start of a paragraph it may also
    // take a list item's marker or an indent away, which the control does.
    if (event.key() == Qt::Key_Backspace && !(event.modifiers() & ~Qt::ShiftModifier)) {
        if (!m_layout->isInPieces(position))
            return false;
        if (cursor.hasSelection())
            return removeSelection();
        if (cursor.atBlockStart())
            return false;
        const QTextDocument &document = *m_item->document();
        int start = position - 1;
        if (document.characterAt(start).isLowSurrogate() && start > cursor.block().position()
            && document.characterAt(start - 1).isHighSurrogate())
            --start;
        return remove(start, position, removal);
    }

    // The keys that Qt's text control moves the caret by character, word or line for, as it moves it.
    using enum QTextCursor::MoveOperation;
    static const struct
    {
        QKeySequence::StandardKey key;
        QTextCursor::MoveOperation operation;
        QTextCursor::MoveMode mode;
        bool deletes;
    } keys[] = {
        {QKeySequence::MoveToNextChar, Right, QTextCursor::MoveAnchor, false},
        {QKeySequence::MoveToPreviousChar, Left, QTextCursor::MoveAnchor, false},
        {QKeySequence::SelectNextChar, Right, QTextCursor::KeepAnchor, false},
        {QKeySequence::SelectPreviousChar, Left, QTextCursor::KeepAnchor, false},
        {QKeySequence::MoveToNextWord, WordRight, QTextCursor::MoveAnchor, false},
        {QKeySequence::MoveToPreviousWord, WordLeft, QTextCursor::MoveAnchor, false},
        {QKeySequence::SelectNextWord, WordRight, QTextCursor::KeepAnchor, false},
        {QKeySequence::SelectPreviousWord, WordLeft, QTextCursor::KeepAnchor, false},
        {QKeySequence::MoveToStartOfLine, StartOfLine, QTextCursor::MoveAnchor, false},
        {QKeySequence::MoveToEndOfLine, EndOfLine, QTextCursor::MoveAnchor, false},
        {QKeySequence::SelectStartOfLine, StartOfLine, QTextCursor::KeepAnchor, false},
        {QKeySequence::SelectEndOfLine, EndOfLine, QTextCursor::KeepAnchor, false},
        {QKeySequence::MoveToNextLine, Down, QTextCursor::MoveAnchor, false},
        {QKeySequence::MoveToPreviousLine, Up, QTextCursor::MoveAnchor, false},
        {QKeySequence::SelectNextLine, Down, QTextCursor::KeepAnchor, false},
        {QKeySequence::SelectPreviousLine, Up, QTextCursor::KeepAnchor, false},
        {QKeySequence::MoveToStartOfDocument, Start, QTextCursor::MoveAnchor, false},
        {QKeySequence::MoveToEndOfDocument, End, QTextCursor::MoveAnchor, false},
        {QKeySequence::SelectStartOfDocument, Start, QTextCursor::KeepAnchor, false},
        {QKeySequence::SelectEndOfDocument, End, QTextCursor::KeepAnchor, false},
        {QKeySequence::Delete, NextCharacter, QTextCursor::KeepAnchor, true},
        {QKeySequence::DeleteEndOfWord, NextWord, QTextCursor::KeepAnchor, true},
        {QKeySequence::DeleteStartOfWord, PreviousWord, QTextCursor::KeepAnchor, true},
    };
    const auto found = std::ranges::find_if(keys, [&](const auto &key) { return event.matches(key.key); });
    if (found == std::end(keys))
        return false;
    // A selection is deleted whole, and collapses to the side that Left or Right points to; other keys move the caret
    // from where it stands.
    if (cursor.hasSelection() && found->mode == QTextCursor::MoveAnchor
        && (found->operation == Left || found->operation == Right)) {
        if (!m_layout->isInPieces(position))
            return false;
        const int collapsed = found->operation == Left ? cursor.selectionStart() : cursor.selectionEnd();
        moveCaret(collapsed, QTextCursor::MoveAnchor);
        m_lineX.reset();
        return true;
    }
    if (cursor.hasSelection() && found->deletes) {
        if (!m_layout->isInPieces(position))
            return false;
        return removeSelection();
    }
    if (position != m_lineXPosition)
        m_lineX.reset();
    // Given a caret in the paragraph that the view keeps it in, the control would look up where that stands.
    std::optional<int> moved = m_layout->movedPosition(position, found->operation, m_lineX);
    if (!moved && m_caret && m_layout->isInPieces(m_item->textCursor().position())) {
        QTextCursor probe = cursor;
        // Qt's cursor moves through a paragraph laid out whole, which it analyses as it does every other.
        probe.movePosition(found->operation, found->mode);
        moved = probe.position();
    }
    if (!moved)
        return false;
    if (found->deletes) {
        // Delete keeps the caret's side, as Qt's cursor deletes the next character; a word goes from the caret.
        return found->operation == NextCharacter ? remove(*moved, position, removal) : remove(position, *moved, none);
    }
    moveCaret(*moved, found->mode);
    m_lineXPosition = textCursor().position();
    return true;
}

bool TextView::blinkCaret(const QTimerEvent &event)
{
    // The control's only other timer ends the time for a third click, and must reach it.
    if (event.timerId() == m_item->tripleClickTimer) {
        m_item->tripleClickTimer = 0;
        return false;
    }
    // The control looks up where its caret stands each time that it blinks it. Qt's caret stays on, and this one is
    // hidden in every other half of the blink; where Qt's is off, one blink of its own turns it on again.
    const QTextCursor cursor = textCursor();
    const bool staysHidden =
        cursor.hasSelection() && !style()->styleHint(QStyle::SH_BlinkCursorWhenTextSelected, nullptr, this);
    // The control's own caret, where the view keeps the caret, may lie in such a paragraph too.
    if ((!m_caret && !m_layout->isInPieces(cursor.position())) || (!m_layout->wasGivenCaret() && !staysHidden)) {
        showCaret();
        return false;
    }
    m_isCaretHidden = !m_isCaretHidden || staysHidden;
    m_layout->setCaretHidden(m_isCaretHidden);
    m_item->update();
    return true;
}

QTextCursor TextView::textCursor() const
{
    return m_caret ? *m_caret : m_item->textCursor();
}

void TextView::keepCaret(QTextCursor cursor, int anchor, int position)
{
    // Qt's cursor finds where it stands in its line when it is placed, unless an edit block is open.
    QTextDocument &document = *m_item->document();
    const bool continuesRun = m_lastRun && m_lastRun->revision == document.revision();
    {
        const QScopedValueRollback placing(m_isPlacingCaret, true);
        cursor.beginEditBlock();
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        cursor.endEditBlock();
    }
    // The empty edit block counts as a revision, and a run of typing may go on after the caret comes back.
    if (continuesRun)
        m_lastRun->revision = document.revision();
    m_caret = cursor;
    updateKeptCaret();
    m_item->update();
    QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
}

void TextView::updateKeptCaret()
{
    if (m_caret)
        m_layout->setCaret(TextDocumentLayout::Caret{m_caret->anchor(), m_caret->position(), m_item->hasFocus()});
    else
        m_layout->setCaret(std::nullopt);
}

void TextView::giveCaretToControl()
{
    if (const std::optional<QTextCursor> caret = std::exchange(m_caret, std::nullopt)) {
        m_layout->setCaret(std::nullopt);
        m_item->setTextCursor(*caret);
    }
}

void TextView::showCaret()
{
    if (!std::exchange(m_isCaretHidden, false))
        return;
    m_layout->setCaretHidden(false);
    m_item->update();
}

void TextView::place()
{
    const std::span<const TextLine> lines = m_layout->lines();
    const auto fitting = lines.first(m_layout->lineCountWithin(m_frame.height()));
    const double spare = m_frame.height() - (fitting.empty() ? lines.front() : fitting.back()).rect.bottom();
    QPointF origin = m_frame.topLeft();
    if (m_verticalAlignment.testFlag(Qt::AlignVCenter))
        origin.ry() += spare / 2;
    else if (m_verticalAlignment.testFlag(Qt::AlignBottom))
        origin.ry() += spare;

    constexpr int caretMargin = 2;
    const QRectF covered = m_frame | QRectF(origin, QSizeF(m_frame.width(), lines.back().rect.bottom()));
    const QRect area = m_canvasTransform.mapRect(covered).toAlignedRect() + (QMargins() + caretMargin);
    setGeometry(area);
    setSceneRect(QRectF(QPointF(), area.size()));

    const double scale = 1 / m_layout->unitsPerPoint();
    m_item->setTransform(QTransform::fromTranslate(origin.x(), origin.y()).scale(scale, scale) * m_canvasTransform
                         * QTransform::fromTranslate(-area.x(), -area.y()));
    m_item->setArea(m_item->mapRectFromScene(sceneRect()));
}

bool TextView::event(QEvent *event)
{
    // With no typing left to undo or redo, the shortcut is the document's again.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->matches(QKeySequence::Undo) && !m_item->document()->isUndoAvailable())
            || (key->matches(QKeySequence::Redo) && !m_item->document()->isRedoAvailable()))
            return false;
    }
    return QGraphicsView::event(event);
}

bool TextView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_control && event->type() == QEvent::Timer)
        return blinkCaret(*static_cast<QTimerEvent *>(event));
    return QGraphicsView::eventFilter(watched, event);
}

void TextView::contextMenuEvent(QContextMenuEvent *event)
{
    // The item's own menu has no parent, and so would not follow the window's theme.
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [this, menu](const QString &title, QKeySequence::StandardKey shortcut, bool enabled) {
        menu->addAction(title, this,
                        [this, keys = QKeySequence(shortcut)[0]] {
                            QKeyEvent press(QEvent::KeyPress, keys.key(), keys.keyboardModifiers());
                            scene()->sendEvent(m_item, &press);
                        })
            ->setEnabled(enabled);
    };
    const QTextDocument &document = *m_item->document();
    const bool hasSelection = textCursor().hasSelection();
    add(tr("&Undo"), QKeySequence::Undo, document.isUndoAvailable());
    add(tr("&Redo"), QKeySequence::Redo, document.isRedoAvailable());
    menu->addSeparator();
    add(tr("Cu&t"), QKeySequence::Cut, hasSelection);
    add(tr("&Copy"), QKeySequence::Copy, hasSelection);
    add(tr("&Paste"), QKeySequence::Paste, hasTextToPaste(QClipboard::Clipboard));
    add(tr("&Delete"), QKeySequence::Delete, hasSelection);
    menu->addSeparator();
    add(tr("Select &All"), QKeySequence::SelectAll, !document.isEmpty());
    menu->popup(event->globalPos());
}

void TextView::keyPressEvent(QKeyEvent *event)
{
    QGraphicsView::keyPressEvent(event);
    // An arrow or Backspace at the end of the text must not nudge or delete the element behind it.
    event->setAccepted(event->key() != Qt::Key_Escape);
}

void TextView::keyReleaseEvent(QKeyEvent *event)
{
    QGraphicsView::keyReleaseEvent(event);
    event->setAccepted(event->key() != Qt::Key_Escape);
}

void TextView::wheelEvent(QWheelEvent *event)
{
    event->ignore();
}

} // namespace qz
