#include <platform/text/TextDocumentLayout.h>
#include <platform/text/TextView.h>

#include <QAbstractEventDispatcher>
#include <QBuffer>
#include <QClipboard>
#include <QDrag>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsTextItem>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionGraphicsItem>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextDocumentWriter>
#include <QThreadPool>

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

/// What the text control puts on the clipboard and the window system's selection: the selected text, made into plain
/// text, HTML, Markdown and OpenDocument text only once it is asked for.
class SelectionData : public QMimeData
{
public:
    /// The selection of @p cursor as it stands now.
    explicit SelectionData(const QTextCursor &cursor)
        : m_hasSelection(cursor.hasSelection())
        , m_fragment([fragment = QTextDocumentFragment(cursor)] { return fragment; })
    {}

    /// A selection whose copy @p fragment makes on demand, from what it kept of the text.
    explicit SelectionData(std::function<QTextDocumentFragment()> fragment)
        : m_hasSelection(true)
        , m_fragment(std::move(fragment))
    {}

    QStringList formats() const override
    {
        if (!m_hasSelection)
            return QMimeData::formats();
        return {QStringLiteral("text/plain"), QStringLiteral("text/html"), QStringLiteral("text/markdown"),
                QStringLiteral("application/vnd.oasis.opendocument.text")};
    }

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override
    {
        if (m_hasSelection) {
            auto &self = const_cast<SelectionData &>(*this);
            self.m_hasSelection = false;
            const QTextDocumentFragment fragment = std::exchange(self.m_fragment, {})();
            self.setData(QStringLiteral("text/html"), fragment.toHtml().toUtf8());
            self.setData(QStringLiteral("text/markdown"), fragment.toMarkdown().toUtf8());
            QBuffer buffer;
            QTextDocumentWriter writer(&buffer, "ODF");
            writer.write(fragment);
            buffer.close();
            self.setData(QStringLiteral("application/vnd.oasis.opendocument.text"), buffer.data());
            self.setText(fragment.toPlainText());
        }
        return QMimeData::retrieveData(mimeType, type);
    }

private:
    bool m_hasSelection;
    std::function<QTextDocumentFragment()> m_fragment;
};

/// What the selection of @p cursor holds, kept so that its copy can be made later as Qt's QTextDocumentFragment would
/// make it now, given @p text, the document's text as it stands: the characters come from the text, which is shared,
/// and only the formats of the selected paragraphs and their fragments are noted. None where the text is not the
/// document's.
std::optional<std::function<QTextDocumentFragment()>> laterFragment(const QTextCursor &cursor,
                                                                    const AttributedText &text)
{
    const QTextDocument &document = *cursor.document();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    if (text.length() != document.characterCount() - 1 || start == end)
        return std::nullopt;
    struct Piece
    {
        int position;
        int length;
        int format;
    };
    struct Paragraph
    {
        int blockFormat;
        int charFormat;
        int userState;
        std::vector<Piece> pieces;
    };
    std::vector<Paragraph> paragraphs;
    for (QTextBlock block = document.findBlock(start); block.isValid() && block.position() <= end;
         block = block.next()) {
        Paragraph &paragraph =
            paragraphs.emplace_back(block.blockFormatIndex(), block.charFormatIndex(), block.userState());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const TextRange part = TextRange{fragment.position(), fragment.length()}.intersected({start, end - start});
            if (!part.isEmpty())
                paragraph.pieces.push_back({part.location, part.length, fragment.charFormatIndex()});
        }
    }
    return [string = text.string(), formats = document.allFormats(), paragraphs = std::move(paragraphs), start, end] {
        // Qt's copy takes the first paragraph's formats along only where the selection begins the document, so a
        // selection further on begins after an empty paragraph here too.
        QTextDocument copied;
        copied.setUndoRedoEnabled(false);
        QTextCursor writer(&copied);
        const int shift = start == 0 ? 0 : 1;
        for (const Paragraph &paragraph : paragraphs) {
            const QTextBlockFormat blockFormat = formats.value(paragraph.blockFormat).toBlockFormat();
            const QTextCharFormat charFormat = formats.value(paragraph.charFormat).toCharFormat();
            if (&paragraph == &paragraphs.front() && shift == 0) {
                writer.setBlockFormat(blockFormat);
                writer.setBlockCharFormat(charFormat);
            } else {
                writer.insertBlock(blockFormat, charFormat);
            }
            writer.block().setUserState(paragraph.userState);
            for (const Piece &piece : paragraph.pieces)
                writer.insertText(string.mid(piece.position, piece.length), formats.value(piece.format).toCharFormat());
        }
        QTextCursor selection(&copied);
        selection.setPosition(shift);
        selection.setPosition(shift + end - start, QTextCursor::KeepAnchor);
        return QTextDocumentFragment(selection);
    };
}

/// The length of a paragraph beyond which an input method is told about a stretch of it around the caret, not all of
/// it as Qt's control tells: an input method may ask at every keystroke.
constexpr int longestSurrounding = 4096;
/// How far that stretch reaches on either side of the selection, or of the caret where the selection is longer.
constexpr int surroundingReach = 1024;

QString charactersIn(const QTextDocument &document, int from, int to)
{
    QString characters(to - from, Qt::Uninitialized);
    for (int i = from; i < to; ++i)
        characters[i - from] = document.characterAt(i);
    return characters;
}

/// @p position, or the position before it where it would part a surrogate pair.
int beforePair(const QTextDocument &document, int position)
{
    return document.characterAt(position).isLowSurrogate() && document.characterAt(position - 1).isHighSurrogate()
               ? position - 1
               : position;
}

/// The stretch of @p block, in the document, that an input method is told about, with the caret at @p position and
/// the other end of the selection at @p anchor; none in a paragraph short enough to be told about whole.
std::optional<TextRange> surroundingRange(const QTextBlock &block, int position, int anchor)
{
    const int start = block.position();
    const int end = start + block.length() - 1;
    if (end - start <= longestSurrounding)
        return std::nullopt;
    int from = std::max(start, std::min(position, anchor) - surroundingReach);
    int to = std::min(end, std::max(position, anchor) + surroundingReach);
    if (to - from > longestSurrounding) {
        from = std::max(start, position - surroundingReach);
        to = std::min(end, position + surroundingReach);
    }
    const QTextDocument &document = *block.document();
    from = beforePair(document, from);
    if (to < end && beforePair(document, to) != to)
        ++to;
    return TextRange{from, to - from};
}

/// What an input method is told around @p cursor in a long paragraph: the stretch of it that surroundingRange() gives,
/// with the positions in it, and the selection where that is long, the part of it there. None where Qt's control
/// answers as it would in a short paragraph.
std::optional<QVariant> answerAroundCaret(Qt::InputMethodQuery query, const QTextCursor &cursor)
{
    const std::optional<TextRange> range = surroundingRange(cursor.block(), cursor.position(), cursor.anchor());
    if (!range)
        return std::nullopt;
    const QTextDocument &document = *cursor.document();
    const int position = cursor.position();
    const int anchor = std::clamp(cursor.anchor(), range->location, range->end());
    switch (query) {
    case Qt::ImSurroundingText:
        return charactersIn(document, range->location, range->end());
    case Qt::ImCursorPosition:
        return position - range->location;
    case Qt::ImAnchorPosition:
        return anchor - range->location;
    case Qt::ImCurrentSelection:
        if (std::abs(cursor.anchor() - position) <= longestSurrounding)
            return cursor.selectedText();
        return charactersIn(document, std::min(anchor, position), std::max(anchor, position));
    default:
        return std::nullopt;
    }
}

/// The text before or after @p cursor, as much as Qt's control gives, from paragraphs before or after too, but of a
/// long paragraph only the stretch beside the caret, or nearest to it, that reaches as far as the control wants.
QString textBeside(const QTextCursor &cursor, bool isBefore)
{
    constexpr int reach = 1024;
    const QTextDocument &document = *cursor.document();
    const auto part = [&](const QTextBlock &block, int from, int to) {
        if (block.length() - 1 > longestSurrounding) {
            if (isBefore && to - from > reach)
                from = beforePair(document, to - reach);
            else if (!isBefore && to - from > reach)
                to = from + reach + (beforePair(document, from + reach) != from + reach ? 1 : 0);
        }
        return charactersIn(document, from, to);
    };
    const QTextBlock block = cursor.block();
    const int end = block.position() + block.length() - 1;
    QString text = isBefore ? part(block, block.position(), cursor.position()) : part(block, cursor.position(), end);
    for (QTextBlock next = isBefore ? block.previous() : block.next(); next.isValid() && text.size() < reach;
         next = isBefore ? next.previous() : next.next()) {
        const int nextEnd = next.position() + next.length() - 1;
        text = isBefore ? part(next, next.position(), nextEnd) + u'\n' + text
                        : text + u'\n' + part(next, next.position(), nextEnd);
    }
    return text;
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
    /// Called after the text control has handled an input method's event or a drop, with the document's undo steps and
    /// revision from before.
    std::function<void(int undoSteps, int revision)> afterControl;
    /// Handles a press, a move, a release or a double click before the text control does, where it answers true.
    std::function<bool(QGraphicsSceneMouseEvent &)> mouseFilter;
    /// Handles an input method's event before the text control does, where it answers true.
    std::function<bool(QInputMethodEvent &)> inputMethodFilter;
    /// Handles a drag's enter, move and leave, and a drop, before the text control does, where it answers true.
    std::function<bool(QGraphicsSceneDragDropEvent &)> dropFilter;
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

    /// Hands @p event to the text control, past the filters.
    bool sendToControl(QEvent *event) { return QGraphicsTextItem::sceneEvent(event); }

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
            if (mouseFilter && mouseFilter(*static_cast<QGraphicsSceneMouseEvent *>(event)))
                return true;
            if (beforeControl)
                beforeControl();
            break;
        case QEvent::GraphicsSceneDragEnter:
        case QEvent::GraphicsSceneDragMove:
        case QEvent::GraphicsSceneDragLeave:
        case QEvent::GraphicsSceneDrop:
            if (dropFilter && dropFilter(*static_cast<QGraphicsSceneDragDropEvent *>(event))) {
                // As the item lets the input method know after the control has handled the event.
                QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
                return true;
            }
            if (event->type() == QEvent::GraphicsSceneDrop)
                return editByControl(event);
            if (event->type() != QEvent::GraphicsSceneDragLeave && beforeControl)
                beforeControl();
            break;
        case QEvent::InputMethod:
            if (inputMethodFilter && inputMethodFilter(*static_cast<QInputMethodEvent *>(event)))
                return true;
            return editByControl(event);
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
    /// Hands @p event, which may edit the text, to the text control, between beforeControl and afterControl.
    bool editByControl(QEvent *event)
    {
        if (beforeControl)
            beforeControl();
        const int undoSteps = document()->availableUndoSteps();
        const int revision = document()->revision();
        const bool isHandled = QGraphicsTextItem::sceneEvent(event);
        if (afterControl)
            afterControl(undoSteps, revision);
        return isHandled;
    }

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

    adoptDocument(new QTextDocument(m_item));
    m_item->setTextInteractionFlags(Qt::TextEditorInteraction);
    m_item->keyFilter = [this](QKeyEvent &event) {
        return selectAllByKey(event) || useClipboardByKey(event) || joinByKey(event) || breakByKey(event)
               || typeOrMoveCaret(event);
    };
    m_item->mouseFilter = [this](QGraphicsSceneMouseEvent &event) { return pointCaret(event); };
    m_item->inputMethodFilter = [this](QInputMethodEvent &event) { return compose(event); };
    m_item->dropFilter = [this](QGraphicsSceneDragDropEvent &event) { return followDrag(event); };
    m_item->onInput = [this] {
        endComposition();
        showCaret();
        updateKeptCaret();
    };
    m_item->beforeControl = [this] { giveCaretToControl(); };
    m_item->afterControl = [this](int undoSteps, int revision) { continueRunAfterControl(undoSteps, revision); };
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
            const QPointF origin = m_layout->blockBoundingRect(at).topLeft();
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
        if (std::optional<QVariant> answer = answerAroundCaret(query, cursor))
            return answer;
        // Where a paragraph is long, the control would tell all of it.
        if ((query == Qt::ImTextBeforeCursor || query == Qt::ImTextAfterCursor)
            && (m_caret || m_item->document()->characterCount() > longestSurrounding))
            return textBeside(cursor, query == Qt::ImTextBeforeCursor);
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
            connect(child, SIGNAL(cursorPositionChanged()), this, SIGNAL(caretMoved()));
            connect(child, SIGNAL(selectionChanged()), this, SIGNAL(caretMoved()));
        }
    }

    setScene(new QGraphicsScene(this));
    scene()->setItemIndexMethod(QGraphicsScene::NoIndex);
    scene()->setStickyFocus(true);
    scene()->addItem(m_item);
    m_item->setFocus();

    // The control shows its caret for good when blinking ends, and starts a blink anew when its time changes.
    connect(QGuiApplication::styleHints(), &QStyleHints::cursorFlashTimeChanged, this, &TextView::showCaret);
    load({});
}

TextView::~TextView()
{
    if (m_control)
        m_control->removeEventFilter(this);
    // What the view composes goes with it; an input method's later events are the control's.
    m_item->inputMethodFilter = {};
    if (m_layout->composition())
        m_layout->setComposition(std::nullopt);
    // Losing the focus during destruction may still commit composed text.
    m_layout->disconnect(this);
    m_item->document()->disconnect(this);
}

void TextView::adoptDocument(QTextDocument *document)
{
    m_layout = new TextDocumentLayout(document, {.size = {0, TextContainer::unlimited}});
    m_layout->setSpansOnDemand(true);
    m_layout->setWidth(m_frame.width());
    m_layout->setCaretHidden(m_isCaretHidden);
    m_item->setDocument(document);
    connect(m_layout, &QAbstractTextDocumentLayout::documentSizeChanged, this, &TextView::place);
    // Only what an edit touched is read back from the document, which matters for a long text.
    connect(document, &QTextDocument::contentsChange, this, [this](int from, int charsRemoved, int charsAdded) {
        if (m_isLoading)
            return;
        if (!m_editedText) {
            if (std::optional<QString> replaced = m_spare.giveTo(m_text)) {
                // What it replaces is freed on another thread, where nothing else holds it.
                QThreadPool::globalInstance()->start([replaced = std::move(*replaced)] {});
            }
            // Moved, so that a long text that nothing else shares is changed in place rather than copied.
            m_editedText.emplace(std::move(m_text), false);
            m_edits.clear();
            m_areEditsKnown = true;
        }
        AttributedText &text = m_editedText->first;
        const TextRange replaced = TextRange{from, charsRemoved}.intersected(text.fullRange());
        AttributedText inserted = m_layout->text({from, charsAdded});
        // The document also reports each step of an input method's composing, which is no text yet: then the text
        // is read anew once the change is complete.
        if (!m_areEditsKnown
            || text.length() - replaced.length + inserted.length() != m_item->document()->characterCount() - 1) {
            m_areEditsKnown = false;
            return;
        }
        // Only a replacement of as many characters may leave the text as it was: typing over everything must not
        // copy all that it replaces to find that out.
        m_editedText->second =
            m_editedText->second || inserted.length() != replaced.length || inserted != text.slice(replaced);
        text.splice(replaced, inserted);
        m_edits.append({replaced, std::move(inserted)});
    });
    connect(document, &QTextDocument::contentsChanged, this, [this] {
        if (m_isLoading || m_isPlacingCaret)
            return;
        std::optional<std::pair<AttributedText, bool>> edited = std::exchange(m_editedText, std::nullopt);
        QList<TextEdit> edits = std::exchange(m_edits, {});
        if (edited && m_areEditsKnown && edited->first.length() == m_item->document()->characterCount() - 1) {
            m_text = std::move(edited->first);
            if (edited->second) {
                m_lastEdits = std::move(edits);
                Q_EMIT textChanged();
                m_lastEdits.reset();
                prepareSpare();
            }
            return;
        }
        // The edits followed before the text had to be read anew may have changed it already.
        const bool wasChanged = edited && edited->second;
        const AttributedText previous = edited ? std::move(edited->first) : std::exchange(m_text, {});
        m_text = m_layout->text();
        if (wasChanged || m_text != previous) {
            Q_EMIT textChanged();
            prepareSpare();
        }
    });
}

void TextView::prepareSpare()
{
    // An edit changes in place a string that nothing else shares and that has room for it.
    const QString &string = m_text.string();
    if (string.isDetached() && string.capacity() > string.size())
        m_spare.reset();
    else
        m_spare.prepare(m_text);
}

std::optional<TextMeasures> TextView::measures() const
{
    const AttributedText &text = this->text();
    if (text.isEmpty() || m_layout->composition() || text.length() != m_item->document()->characterCount() - 1)
        return std::nullopt;
    const std::size_t lineCount = m_layout->lineCountWithin(TextContainer::unlimited);
    const std::optional<QRectF> used = m_layout->linesRect(lineCount);
    if (lineCount == 0 || !used)
        return std::nullopt;
    return TextMeasures{.width = m_frame.width(),
                        .allCaps = m_isAllCaps,
                        .usedRect = *used,
                        .glyphBoundingRect = m_layout->enclose(*used, lineCount, TextDocumentLayout::Reach::glyphs),
                        .measuredBy = this,
                        .measuredText = m_editedText ? &m_editedText->first : &m_text};
}

void TextView::setText(const AttributedText &text)
{
    if (text != this->text())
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
    endComposition();
    range = range.intersected({0, m_item->document()->characterCount() - 1});
    // Given a caret, the control would look up where both its old and its new one stand.
    if (!m_isLoading && (pointsIntoPieces(range.location) || m_layout->isInPieces(range.end()))) {
        pointTo(range.location, range.end());
        return;
    }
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
    QTextDocument *const document = m_item->document();
    // Emptying a document of many paragraphs takes long, and so does destroying it: a fresh one takes its place, with
    // none of its undo history, and the old one goes on a later turn of the event loop.
    constexpr int manyBlocks = 1024;
    constexpr int manyCharacters = 1 << 20;
    if (text.isEmpty() && (document->blockCount() > manyBlocks || document->characterCount() > manyCharacters)) {
        m_caret.reset();
        document->disconnect(this);
        m_layout->disconnect(this);
        adoptDocument(new QTextDocument(m_item));
        releaseLater(document);
    }
    m_layout->setText(text, m_typingAttributes, m_isAllCaps);
    m_text = m_layout->text();
    m_editedText.reset();
    m_edits.clear();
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
        const QTextDocument &document = *m_item->document();
        const bool joinsRun = run != none && !cursor.hasSelection() && m_lastRun && m_lastRun->run == run
                              && (m_lastRun->position == from || m_lastRun->position == to)
                              && m_lastRun->revision == document.revision();
        editInBlock(cursor, joinsRun, editing);
        if (run != none)
            m_lastRun = {run, cursor.position(), document.revision()};
        return true;
    };
    // A caret that only moves is kept by the view until the control needs it. What a key selects goes on the window
    // system's selection, as the control puts it there.
    const auto moveCaret = [&](int to, QTextCursor::MoveMode mode) {
        keepCaret(cursor, mode == QTextCursor::KeepAnchor ? cursor.anchor() : to, to);
        if (mode == QTextCursor::KeepAnchor)
            offerSelection();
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
    // Where the view keeps the caret, the control would look up where its own stood before, which may be in such a
    // paragraph still.
    if (isTyping && (m_caret || m_layout->isInPieces(position)))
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

bool TextView::pointsIntoPieces(int position) const
{
    if (m_caret)
        return true;
    const QTextCursor cursor = m_item->textCursor();
    return m_layout->isInPieces(position) || m_layout->isInPieces(cursor.position())
           || m_layout->isInPieces(cursor.anchor());
}

bool TextView::pointCaret(QGraphicsSceneMouseEvent &event)
{
    if (event.type() == QEvent::GraphicsSceneMousePress || event.type() == QEvent::GraphicsSceneMouseDoubleClick)
        endComposition();
    // Text that an input method composes is committed by the control first.
    if (!textCursor().block().layout()->preeditAreaText().isEmpty()) {
        stopTripleClickTimer();
        m_pointer = {};
        return false;
    }
    const bool isPress =
        event.type() == QEvent::GraphicsSceneMousePress || event.type() == QEvent::GraphicsSceneMouseDoubleClick;
    if (isPress && !m_pointer.isPointing && !pointsIntoPieces(m_layout->hitTest(event.pos(), Qt::FuzzyHit))) {
        // The control's own press, and whatever it selects by words or paragraphs from then on.
        stopTripleClickTimer();
        m_pointer = {};
        return false;
    }
    if (!isPress && !m_pointer.isPointing)
        return false;
    event.accept();
    switch (event.type()) {
    case QEvent::GraphicsSceneMousePress:
    case QEvent::GraphicsSceneMouseDoubleClick:
        showCaret();
        // The control ignores the other buttons, which then do nothing in the text.
        if (event.button() != Qt::LeftButton) {
            event.ignore();
            return true;
        }
        if (event.type() == QEvent::GraphicsSceneMousePress)
            pressCaret(event);
        else
            doubleClickCaret(event);
        m_pointer.isPointing = event.isAccepted();
        return true;
    case QEvent::GraphicsSceneMouseMove:
        if (!(event.buttons() & Qt::LeftButton))
            return true;
        if (m_pointer.mightStartDrag) {
            if ((event.pos().toPoint() - m_pointer.pressPoint.toPoint()).manhattanLength()
                <= QGuiApplication::styleHints()->startDragDistance())
                return true;
            dragSelection(event);
            return true;
        }
        dragCaret(event);
        return true;
    case QEvent::GraphicsSceneMouseRelease:
        // With the left button held, a middle click pastes X's selection, which the control does.
        if (event.button() == Qt::MiddleButton && !m_pointer.isPressed && !m_pointer.mightStartDrag) {
            m_pointer.isPointing = false;
            return false;
        }
        releaseCaret(event);
        if (!(event.buttons() & Qt::LeftButton))
            m_pointer.isPointing = false;
        return true;
    default:
        return false;
    }
}

void TextView::pressCaret(QGraphicsSceneMouseEvent &event)
{
    const QPointF point = event.pos();
    m_pointer.pressPoint = point;
    m_pointer.mightStartDrag = false;
    m_pointer.isPressed = true;
    const QTextCursor cursor = textCursor();
    // A third click selects the paragraph, its break included.
    if (m_pointer.tripleClickTimer != 0
        && (point - m_pointer.tripleClickPoint).toPoint().manhattanLength()
               < QGuiApplication::styleHints()->startDragDistance()) {
        const QTextBlock block = cursor.block();
        const QTextBlock next = block.next();
        pointTo(block.position(), next.isValid() ? next.position() : block.position() + block.length() - 1);
        m_pointer.paragraph = m_caret;
        stopTripleClickTimer();
        return;
    }
    const int hit = m_layout->hitTest(point, Qt::FuzzyHit);
    if (hit == -1) {
        event.ignore();
        return;
    }
    if (event.modifiers() == Qt::ShiftModifier) {
        if (m_pointer.paragraph && m_pointer.paragraph->hasSelection())
            extendByParagraphs(hit);
        else if (m_pointer.word && m_pointer.word->hasSelection())
            extendByWords(hit, point.x());
        else
            pointTo(cursor.anchor(), hit);
        return;
    }
    // A press inside the selection may begin a drag of it.
    if (cursor.hasSelection() && hit >= cursor.selectionStart() && hit <= cursor.selectionEnd()
        && m_layout->hitTest(point, Qt::ExactHit) != -1) {
        m_pointer.mightStartDrag = true;
        return;
    }
    pointTo(hit, hit);
    m_pointer.word.reset();
    m_pointer.paragraph.reset();
}

void TextView::dragCaret(QGraphicsSceneMouseEvent &event)
{
    const int hit = m_layout->hitTest(event.pos(), Qt::FuzzyHit);
    if (hit == -1)
        return;
    if (m_pointer.paragraph && m_pointer.paragraph->hasSelection())
        extendByParagraphs(hit);
    else if (m_pointer.word && m_pointer.word->hasSelection())
        extendByWords(hit, event.pos().x());
    else if (m_pointer.isPressed)
        pointTo(textCursor().anchor(), hit);
}

void TextView::releaseCaret(QGraphicsSceneMouseEvent &event)
{
    // A press inside the selection that began no drag places the caret.
    if (m_pointer.mightStartDrag && (event.button() & Qt::LeftButton)) {
        m_pointer.isPressed = false;
        m_pointer.mightStartDrag = false;
        const int hit = m_layout->hitTest(event.pos(), Qt::FuzzyHit);
        const int at = hit == -1 ? textCursor().position() : hit;
        pointTo(at, at);
    }
    if (std::exchange(m_pointer.isPressed, false))
        offerSelection();
}

void TextView::doubleClickCaret(QGraphicsSceneMouseEvent &event)
{
    const QPointF point = event.pos();
    QTextCursor cursor = textCursor();
    int anchor = cursor.anchor();
    int position = cursor.position();
    if (const int hit = m_layout->hitTest(point, Qt::FuzzyHit); hit != -1)
        anchor = position = hit;
    // The word under the caret, as Qt's cursor selects it, where the caret stands in a line that holds text.
    const QTextBlock block = m_item->document()->findBlock(position);
    const bool selectsWord = block.length() > 1 && caretPlace(position);
    if (selectsWord) {
        anchor = wordEdge(position, QTextCursor::StartOfWord).value_or(position);
        position = wordEdge(anchor, QTextCursor::EndOfWord).value_or(anchor);
    }
    pointTo(anchor, position);
    m_pointer.word = m_caret;
    m_pointer.tripleClickPoint = point;
    stopTripleClickTimer();
    if (m_control)
        m_pointer.tripleClickTimer = m_control->startTimer(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    if (selectsWord)
        offerSelection();
}

void TextView::extendByParagraphs(int position)
{
    const QTextCursor paragraph = *m_pointer.paragraph;
    if (position >= paragraph.selectionStart() && position <= paragraph.selectionEnd()) {
        pointTo(paragraph.anchor(), paragraph.position());
        return;
    }
    const QTextBlock block = m_item->document()->findBlock(position);
    if (position < paragraph.position()) {
        pointTo(paragraph.selectionEnd(), block.position());
    } else {
        const QTextBlock next = block.next();
        pointTo(paragraph.selectionStart(), next.isValid() ? next.position() : block.position() + block.length() - 1);
    }
    offerSelection();
}

void TextView::extendByWords(int position, double x)
{
    const QTextCursor word = *m_pointer.word;
    if (position >= word.selectionStart() && position <= word.selectionEnd()) {
        pointTo(word.anchor(), word.position());
        return;
    }
    // The word that the point lies in, where it lies in one line, and only while the point lies over it.
    const std::optional<int> start = wordEdge(position, QTextCursor::StartOfWord);
    const std::optional<QPointF> startPlace = start ? caretPlace(*start) : std::nullopt;
    if (!startPlace)
        return;
    const std::optional<int> end = wordEdge(*start, QTextCursor::EndOfWord);
    const std::optional<QPointF> endPlace = end ? caretPlace(*end) : std::nullopt;
    if (!endPlace || endPlace->y() != startPlace->y() || *end == *start)
        return;
    if (x < startPlace->x() || x > endPlace->x())
        return;
    // The word first selected stays selected on either side.
    const int anchor = position < word.position() ? word.selectionEnd() : word.selectionStart();
    pointTo(anchor, x - startPlace->x() < endPlace->x() - x ? *start : *end);
    offerSelection();
}

std::optional<int> TextView::wordEdge(int position, QTextCursor::MoveOperation operation) const
{
    // Qt's cursor finds the edges of words from the characters around it, which here go to a small document of their
    // own: in a paragraph laid out in pieces it would analyse all of it. Its answer is taken unless it lies near the
    // ends of those characters, where more of them might change it.
    const QTextDocument &document = *m_item->document();
    const QTextBlock block = document.findBlock(position);
    const int index = position - block.position();
    const int length = block.length() - 1;
    constexpr int margin = 16;
    for (int reach = 256;; reach *= 4) {
        const int from = std::max(0, index - reach);
        const int to = std::min(length, index + reach);
        QString characters(to - from, Qt::Uninitialized);
        for (int i = from; i < to; ++i)
            characters[i - from] = document.characterAt(block.position() + i);
        QTextDocument around;
        QTextCursor cursor(&around);
        cursor.insertText(characters);
        cursor.setPosition(index - from);
        const bool moved = cursor.movePosition(operation);
        const int stop = from + cursor.position();
        const bool nearStart = from > 0 && std::min(index, stop) < from + margin;
        const bool nearEnd = to < length && std::max(index, stop) > to - margin;
        if (!nearStart && !nearEnd)
            return moved ? std::optional(block.position() + stop) : std::nullopt;
    }
}

std::optional<QPointF> TextView::caretPlace(int position) const
{
    const QTextBlock block = m_item->document()->findBlock(position);
    if (!block.isValid())
        return std::nullopt;
    const QPointF origin = m_layout->blockBoundingRect(block).topLeft();
    if (const std::optional<QRectF> rect = m_layout->caretRect(position))
        return QPointF(origin.x() + rect->left(), rect->top());
    const QTextLine line = block.layout()->lineForTextPosition(position - block.position());
    if (!line.isValid())
        return std::nullopt;
    return QPointF(origin.x() + line.cursorToX(position - block.position()), origin.y() + line.y());
}

bool TextView::selectAllByKey(const QKeyEvent &event)
{
    if (!event.matches(QKeySequence::SelectAll))
        return false;
    const int end = m_item->document()->characterCount() - 1;
    // The control's cursor would look up where it stands at either end of the text.
    if (!pointsIntoPieces(0) && !m_layout->isInPieces(end))
        return false;
    pointTo(0, end);
    offerSelection();
    return true;
}

bool TextView::editsAt(int position) const
{
    return m_caret || m_layout->isInPieces(position);
}

void TextView::editInBlock(QTextCursor &cursor, bool joinsLast, const std::function<void()> &editing)
{
    // In an edit block Qt's cursor leaves finding where it stands in its line for later, and the control's caret,
    // which is not given the cursor, moves with what is edited.
    if (joinsLast)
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
    m_lineX.reset();
}

bool TextView::useClipboardByKey(const QKeyEvent &event)
{
    const bool isCopy = event.matches(QKeySequence::Copy);
    const bool isCut = event.matches(QKeySequence::Cut);
    const bool isPaste = event.matches(QKeySequence::Paste);
    QTextCursor cursor = textCursor();
    if (!(isCopy || isCut || isPaste) || !editsAt(cursor.position()))
        return false;
    QClipboard &clipboard = *QGuiApplication::clipboard();
    if (isCopy || isCut) {
        if (!cursor.hasSelection())
            return true;
        clipboard.setMimeData(new SelectionData(cursor));
        if (isCut)
            editInBlock(cursor, false, [&] { cursor.removeSelectedText(); });
        return true;
    }
    // Only plain text is pasted into attributed text, in the formats where the caret stands.
    const QMimeData *data = clipboard.mimeData(pasteSource(event));
    const QString pasted = data ? data->text() : QString();
    if (pasted.isEmpty())
        return true;
    // As one edit, over the selection, as the control makes it; the layout lays out only the paragraphs and lines it
    // changes.
    editInBlock(cursor, false, [&] { cursor.insertFragment(QTextDocumentFragment::fromPlainText(pasted)); });
    // Letters typed next join the paste's undo step, as Qt's document joins them to text that it inserted last; not
    // to a paragraph break.
    static constexpr char16_t breaks[] = {u'\n', u'\r', QChar::ParagraphSeparator};
    if (std::ranges::find(breaks, pasted.back().unicode()) == std::end(breaks))
        m_lastRun = {Run::typing, cursor.position(), m_item->document()->revision()};
    return true;
}

bool TextView::joinByKey(const QKeyEvent &event)
{
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection())
        return false;
    const int position = cursor.position();
    if (event.key() == Qt::Key_Backspace && !(event.modifiers() & ~Qt::ShiftModifier)) {
        if (position == 0 || !cursor.atBlockStart() || cursor.currentList() || cursor.blockFormat().indent() > 0
            || !(editsAt(position) || m_layout->isInPieces(position - 1)))
            return false;
        editInBlock(cursor, false, [&] {
            QTextCursor local = cursor;
            local.deletePreviousChar();
        });
        return true;
    }
    if (event.matches(QKeySequence::Delete)) {
        if (!cursor.atBlockEnd() || !cursor.block().next().isValid()
            || !(editsAt(position) || m_layout->isInPieces(position + 1)))
            return false;
        editInBlock(cursor, false, [&] {
            QTextCursor local = cursor;
            local.deleteChar();
        });
        return true;
    }
    return false;
}

bool TextView::breakByKey(const QKeyEvent &event)
{
    QTextCursor cursor = textCursor();
    const int position = cursor.position();
    if (event.matches(QKeySequence::InsertLineSeparator)) {
        if (!editsAt(position))
            return false;
        // The separator is typed as a letter is, and joins a run of typing as one does.
        const QTextDocument &document = *m_item->document();
        const bool joinsRun = !cursor.hasSelection() && m_lastRun && m_lastRun->run == Run::typing
                              && m_lastRun->position == position && m_lastRun->revision == document.revision();
        editInBlock(cursor, joinsRun, [&] { cursor.insertText(QString(QChar::LineSeparator)); });
        m_lastRun = {Run::typing, cursor.position(), document.revision()};
        return true;
    }
    // The selection is removed and the paragraph split in one change, as the control makes it, which the layout, and
    // the host's layout of the text, lay out where it happens.
    if (!event.matches(QKeySequence::InsertParagraphSeparator) || !cursor.hasSelection()
        || !m_layout->isInPieces(position)
        || m_item->document()->findBlock(cursor.anchor()) != m_item->document()->findBlock(position))
        return false;
    const QTextBlockFormat blockFormat = cursor.blockFormat();
    QTextCharFormat charFormat = cursor.charFormat();
    charFormat.clearProperty(QTextFormat::ObjectType);
    editInBlock(cursor, false, [&] { cursor.insertBlock(blockFormat, charFormat); });
    return true;
}

void TextView::offerSelection()
{
    QClipboard &clipboard = *QGuiApplication::clipboard();
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection() || !clipboard.supportsSelection())
        return;
    // A copy of a long selection takes long to make, and most selections are never pasted.
    std::optional<std::function<QTextDocumentFragment()>> fragment = laterFragment(cursor, text());
    clipboard.setMimeData(fragment ? new SelectionData(std::move(*fragment)) : new SelectionData(cursor),
                          QClipboard::Selection);
}

void TextView::dragSelection(const QGraphicsSceneMouseEvent &event)
{
    // Like the control's drag, this one goes on while the button stays down, and another move begins another once it
    // has ended; a release that reaches the view then places the caret.
    m_pointer.isPressed = false;
    QWidget *const source = event.widget();
    if (!source)
        return;
    const QPointer<QDrag> drag = new QDrag(source);
    drag->setMimeData(new SelectionData(textCursor()));
    // The drag runs an event loop of its own, which may end the editing. A drop in this view has moved the text
    // already.
    const QPointer<TextView> self(this);
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    if (self && action == Qt::MoveAction && drag && drag->target() != source) {
        QTextCursor cursor = textCursor();
        editInBlock(cursor, false, [&] { cursor.removeSelectedText(); });
    }
}

bool TextView::followDrag(QGraphicsSceneDragDropEvent &event)
{
    if (event.type() == QEvent::GraphicsSceneDragEnter)
        m_isFollowingDrag = m_caret || m_layout->hasPieces();
    if (!m_isFollowingDrag)
        return false;
    const bool isInsertable = canInsert(event.mimeData());
    switch (event.type()) {
    case QEvent::GraphicsSceneDragEnter:
    case QEvent::GraphicsSceneDragMove:
        if (!isInsertable) {
            event.ignore();
            return true;
        }
        if (event.type() == QEvent::GraphicsSceneDragEnter) {
            m_layout->setDropCaret(std::nullopt);
        } else if (const int hit = m_layout->hitTest(event.pos(), Qt::FuzzyHit); hit != -1) {
            setDropCaret(hit);
        }
        event.acceptProposedAction();
        return true;
    case QEvent::GraphicsSceneDragLeave:
        m_isFollowingDrag = false;
        setDropCaret(std::nullopt);
        return true;
    case QEvent::GraphicsSceneDrop:
        m_isFollowingDrag = false;
        setDropCaret(std::nullopt);
        if (isInsertable)
            drop(event);
        return true;
    default:
        return false;
    }
}

bool TextView::acceptsRichText() const
{
    return m_control && m_control->property("acceptRichText").toBool();
}

bool TextView::canInsert(const QMimeData *data) const
{
    if (!data || !(m_item->textInteractionFlags() & Qt::TextEditable))
        return false;
    const bool hasText = data->hasText() && !data->text().isEmpty();
    if (!acceptsRichText())
        return hasText;
    return hasText || data->hasHtml() || data->hasFormat(QStringLiteral("application/x-qrichtext"))
           || data->hasFormat(QStringLiteral("application/x-qt-richtext"));
}

void TextView::drop(QGraphicsSceneDragDropEvent &event)
{
    QTextDocument &document = *m_item->document();
    const int undoSteps = document.availableUndoSteps();
    const int revision = document.revision();
    // The cursor is placed in an edit block, where Qt's cursor leaves finding where it stands in its line for later,
    // before the one where the drop, and a move from this view that it makes, are one undo step: its undo puts the
    // caret back where that began.
    QTextCursor selection = textCursor();
    QTextCursor cursor(&document);
    {
        // The document reports the empty edit block as a change, for which the view would compare all of the text.
        const QScopedValueRollback placing(m_isPlacingCaret, true);
        cursor.beginEditBlock();
        cursor.setPosition(std::max(0, m_layout->hitTest(event.pos(), Qt::FuzzyHit)));
        cursor.endEditBlock();
    }
    cursor.beginEditBlock();
    if (event.dropAction() == Qt::MoveAction && event.source() == event.widget())
        selection.removeSelectedText();
    insertFromMimeData(cursor, *event.mimeData());
    cursor.endEditBlock();
    event.accept();
    keepCaret(cursor, cursor.position(), cursor.position());
    m_lineX.reset();
    continueRunAfterControl(undoSteps, revision);
}

void TextView::insertFromMimeData(QTextCursor &cursor, const QMimeData &data)
{
    std::optional<QTextDocumentFragment> fragment;
    const QStringList formats = data.formats();
    const QString markdown = QStringLiteral("text/markdown");
    const QString qtRichText = QStringLiteral("application/x-qrichtext");
    if (!formats.isEmpty() && formats.first() == markdown) {
        fragment = QTextDocumentFragment::fromMarkdown(QString::fromUtf8(data.data(markdown)));
    } else if (data.hasFormat(qtRichText) && acceptsRichText()) {
        fragment = QTextDocumentFragment::fromHtml(QStringLiteral("<meta name=\"qrichtext\" content=\"1\" />")
                                                       + QString::fromUtf8(data.data(qtRichText)),
                                                   m_item->document());
    } else if (data.hasHtml() && acceptsRichText()) {
        fragment = QTextDocumentFragment::fromHtml(data.html(), m_item->document());
    }
    if (!fragment) {
        if (const QString text = data.text(); !text.isNull())
            fragment = QTextDocumentFragment::fromPlainText(text);
    }
    if (fragment)
        cursor.insertFragment(*fragment);
}

void TextView::setDropCaret(std::optional<int> position)
{
    m_layout->setDropCaret(position);
    m_item->update();
}

void TextView::pointTo(int anchor, int position)
{
    keepCaret(textCursor(), anchor, position);
    m_lineX.reset();
}

void TextView::stopTripleClickTimer()
{
    if (m_pointer.tripleClickTimer != 0 && m_control)
        m_control->killTimer(std::exchange(m_pointer.tripleClickTimer, 0));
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
    Q_EMIT caretMoved();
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

bool TextView::compose(QInputMethodEvent &event)
{
    using Composition = TextDocumentLayout::Composition;
    std::optional<Composition> shown = m_layout->composition();
    QTextCursor cursor = textCursor();
    if (!shown && !m_layout->isInPieces(cursor.position()))
        return false;
    const QString preedit = event.preeditString();
    const bool isGettingInput = !event.commitString().isEmpty() || preedit != (shown ? shown->text : QString())
                                || event.replacementLength() > 0;
    if (!isGettingInput && event.attributes().isEmpty()) {
        event.ignore();
        return true;
    }
    QTextDocument &document = *m_item->document();
    const int undoSteps = document.availableUndoSteps();
    const int revision = document.revision();

    // Text is committed, a replaced range of it included, in one edit block, after the selection has gone; what was
    // composed goes first, since it is no text of the document.
    const bool edits =
        isGettingInput && (cursor.hasSelection() || !event.commitString().isEmpty() || event.replacementLength() > 0);
    // Committed text that only takes the place of what was composed takes it in the layout too.
    const QString &committed = event.commitString();
    if (edits && !cursor.hasSelection() && event.replacementStart() == 0 && event.replacementLength() == 0
        && !committed.contains(u'\n') && !committed.contains(u'\r') && !committed.contains(QChar::ParagraphSeparator))
        m_layout->commitCompositionByNextEdit();
    else if (edits)
        m_layout->setComposition(std::nullopt);
    if (isGettingInput)
        shown.reset();
    // An edit block that edits nothing still has the document report a change, which the view would take for an
    // edit of all of the text.
    std::optional<int> committedEnd;
    if (edits) {
        cursor.beginEditBlock();
        cursor.removeSelectedText();
        if (!event.commitString().isEmpty() || event.replacementLength() > 0) {
            QTextCursor replaced = cursor;
            replaced.setPosition(replaced.position() + event.replacementStart());
            replaced.setPosition(replaced.position() + event.replacementLength(), QTextCursor::KeepAnchor);
            replaced.insertText(event.commitString());
            if (!event.commitString().isEmpty())
                committedEnd = replaced.position();
        }
    }
    int anchor = cursor.anchor();
    int position = cursor.position();
    for (const QInputMethodEvent::Attribute &attribute : event.attributes()) {
        if (attribute.type == QInputMethodEvent::Selection) {
            anchor = cursor.block().position() + attribute.start;
            position = anchor + attribute.length;
        }
    }
    if (edits)
        cursor.endEditBlock();

    // What is composed from here on, in the formats that the input method gives it over those of the text before it,
    // the gaps between them in the latter, as the control lays them over its paragraph.
    std::optional<Composition> composition = shown;
    if (isGettingInput && !preedit.isEmpty())
        composition = Composition{.position = position, .text = preedit};
    if (composition) {
        const int at = composition->position - document.findBlock(composition->position).position();
        const QTextCharFormat typed = cursor.charFormat();
        QList<QTextLayout::FormatRange> formats;
        composition->caret = int(preedit.size());
        composition->hidesCaret = false;
        for (const QInputMethodEvent::Attribute &attribute : event.attributes()) {
            if (attribute.type == QInputMethodEvent::Cursor) {
                composition->caret = attribute.start;
                composition->hidesCaret = attribute.length == 0;
            } else if (attribute.type == QInputMethodEvent::TextFormat) {
                QTextCharFormat format = typed;
                format.merge(qvariant_cast<QTextFormat>(attribute.value).toCharFormat());
                if (!format.isValid())
                    continue;
                const QTextLayout::FormatRange range{at + attribute.start, attribute.length, format};
                const auto after = std::ranges::find_if(std::as_const(formats).rbegin(), std::as_const(formats).rend(),
                                                        [&](const auto &other) { return range.start >= other.start; });
                formats.insert(formats.size() - (after - formats.crbegin()), range);
            }
        }
        int start = at;
        for (qsizetype i = 0; i < formats.size(); ++i) {
            const QTextLayout::FormatRange range = formats[i];
            if (range.start > start)
                formats.insert(i++, {start, range.start - start, typed});
            start = range.start + range.length;
        }
        if (const int end = at + int(composition->text.size()); start < end)
            formats.append({start, end - start, typed});
        composition->formats = formats;
        if (!m_layout->setComposition(composition)) {
            // The control composes where the paragraph cannot stay in pieces with it.
            keepCaret(cursor, anchor, position);
            giveCaretToControl();
            QList<QInputMethodEvent::Attribute> attributes = event.attributes();
            attributes.removeIf([](const auto &attribute) { return attribute.type == QInputMethodEvent::Selection; });
            QInputMethodEvent composing(preedit, attributes);
            m_item->sendToControl(&composing);
            continueRunAfterControl(undoSteps, revision);
            return true;
        }
    } else if (m_layout->composition()) {
        m_layout->setComposition(std::nullopt);
    }
    keepCaret(cursor, anchor, position);
    m_lineX.reset();
    // Text typed where the committed text ends joins its undo step, as Qt's document joins it to the control's edit;
    // a step that edits nothing leaves a run of typing going.
    if (document.availableUndoSteps() != undoSteps)
        m_lastRun = anchor != position || !committedEnd
                        ? std::nullopt
                        : std::optional(LastRun{Run::typing, *committedEnd, document.revision()});
    else if (m_lastRun && m_lastRun->revision == revision)
        m_lastRun->revision = document.revision();
    return true;
}

void TextView::endComposition()
{
    if (!m_layout->composition())
        return;
    QGuiApplication::inputMethod()->commit();
    if (m_layout->composition()) {
        m_layout->setComposition(std::nullopt);
        m_item->update();
    }
}

void TextView::continueRunAfterControl(int undoSteps, int revision)
{
    // Qt's document joins text typed where its last insertion ends to that insertion's undo step, one that the control
    // made in an edit block of its own too, as a drop or a committed composition is. A composing step that edits
    // nothing leaves the run of typing before it as it was.
    // A paragraph break inserted last is an undo command of another kind, which typing does not join.
    const QTextDocument &document = *m_item->document();
    const QTextCursor cursor = textCursor();
    const bool endsInBreak =
        cursor.position() > 0 && document.characterAt(cursor.position() - 1) == QChar::ParagraphSeparator;
    if (document.availableUndoSteps() != undoSteps)
        m_lastRun = cursor.hasSelection() || endsInBreak
                        ? std::nullopt
                        : std::optional(LastRun{Run::typing, cursor.position(), document.revision()});
    else if (m_lastRun && m_lastRun->revision == revision)
        m_lastRun->revision = document.revision();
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
    const TextLines &lines = m_layout->lines();
    const std::size_t fitting = m_layout->lineCountWithin(m_frame.height());
    const double spare = m_frame.height() - lines.rect(fitting == 0 ? 0 : fitting - 1).bottom();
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
    if (watched == m_control && event->type() == QEvent::Timer) {
        const int timer = static_cast<QTimerEvent *>(event)->timerId();
        if (timer != 0 && timer == m_pointer.tripleClickTimer) {
            stopTripleClickTimer();
            return true;
        }
        return blinkCaret(*static_cast<QTimerEvent *>(event));
    }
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
