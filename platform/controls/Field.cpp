/*
 * Edits a line of text as a draft over a settled text. Typing sets m_edited; setValue() and
 * setString() settle a new text through present(), and commit() or revert() ends the draft.
 * Return, Escape and a lasting loss of focus all pass through endEditing(), which deals with the
 * draft first, then may release the focus, and announces the end last. A slot may delete the field
 * on the way, so a QPointer is checked before members are used again.
 */
#include <platform/controls/Controls.h>
#include <platform/controls/Field.h>

#include <QKeyEvent>
#include <QPointer>
#include <QStyleOptionFrame>
#include <QStylePainter>

namespace qz {

Field::Field(QWidget *parent)
    : Field(nullptr, parent)
{}

Field::Field(std::shared_ptr<const Formatter> formatter, QWidget *parent)
    : QLineEdit(parent)
    , m_formatter(std::move(formatter))
{
    // textEdited() comes only from the user's edits, not from setText(), so presenting a text does
    // not begin an edit.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (!std::exchange(m_edited, true))
            Q_EMIT editingBegan();
    });
}

Field::~Field() = default;

void Field::setFormatter(std::shared_ptr<const Formatter> formatter)
{
    m_formatter = std::move(formatter);
    if (m_value)
        setValue(m_value);
}

void Field::setValue(std::optional<double> value)
{
    m_value = value;
    present(!value ? QString() : m_formatter ? m_formatter->text(*value) : QString::number(*value));
}

void Field::setString(const QString &text)
{
    m_value.reset();
    present(text);
}

void Field::present(const QString &text)
{
    // A repeat of the settled text leaves the draft alone: over a settled "10" with "12" typed,
    // setString("10") keeps "12" and setString("11") replaces it.
    if (m_edited && text == m_settledText)
        return;
    m_settledText = text;
    revert();
}

void Field::revert()
{
    m_edited = false;
    if (text() == m_settledText)
        return;
    setText(m_settledText);
    if (!hasFocus())
        setCursorPosition(0);
}

void Field::commit()
{
    // The flag is cleared before setValue(), or present() would keep the draft: with 5 settled as
    // "5", a typed "5.0" that the formatter reads as 5 would stay "5.0".
    if (!std::exchange(m_edited, false))
        return;

    const QPointer self(this);
    const QString typed = text();
    if (!m_formatter) {
        m_settledText = typed;
    } else if (const std::optional<double> value = m_formatter->value(typed)) {
        setValue(value);
        Q_EMIT valueCommitted(*value);
    } else {
        // The formatter could not read the text: the settled one returns and neither commit signal
        // is sent.
        return revert();
    }
    if (self)
        Q_EMIT textCommitted(typed);
}

void Field::setWidthForText(const QString &widestText)
{
    constexpr int frameAndCursor = 14;
    setFixedWidth(fontMetrics().horizontalAdvance(widestText) + frameAndCursor);
}

void Field::setElideMode(Qt::TextElideMode mode)
{
    m_elideMode = mode;
    update();
}

void Field::endEditing(Ending ending)
{
    // A handler that runs an alert, and our own release of the focus, both come back here.
    if (std::exchange(m_ending, true))
        return;

    const QPointer self(this);
    ending == Ending::escape ? revert() : commit();
    if (self && ending != Ending::focusLost && m_releasesFocus)
        clearFocus();
    if (!self)
        return;
    // Cleared before the signal, so that a slot of editingEnded() that moves the focus away gets
    // an ending of its own.
    m_ending = false;
    Q_EMIT editingEnded(ending);
}

bool Field::event(QEvent *event)
{
    // With nothing typed, Undo and Redo are the document's.
    if (event->type() == QEvent::ShortcutOverride && !m_edited) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo))
            return false;
    }
    return QLineEdit::event(event);
}

void Field::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return endEditing(Ending::returnKey);
    case Qt::Key_Escape:
        // An Escape with nothing to revert may still close the popover or dialog around us.
        event->setAccepted(m_edited);
        // This follows setAccepted() because revert() clears m_edited.
        return endEditing(Ending::escape);
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void Field::keyReleaseEvent(QKeyEvent *event)
{
    // The press moved the text cursor; the window must not act on the release.
    event->setAccepted(event->key() == Qt::Key_Left || event->key() == Qt::Key_Right);
}

void Field::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (!isTransientFocusLoss(event->reason()))
        endEditing(Ending::focusLost);
}

void Field::paintEvent(QPaintEvent *event)
{
    constexpr int textInset = 2; // QLineEdit's own
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect area =
        style()->subElementRect(QStyle::SE_LineEditContents, &option, this).adjusted(textInset, 0, -textInset, 0);
    // With the focus the whole text is needed for cursor and selection, so only a field at rest is
    // elided.
    if (m_elideMode == Qt::ElideNone || hasFocus() || fontMetrics().horizontalAdvance(text()) <= area.width())
        return QLineEdit::paintEvent(event);

    QStylePainter painter(this);
    painter.drawPrimitive(QStyle::PE_PanelLineEdit, option);
    painter.drawItemText(area, int(alignment()) | Qt::AlignVCenter, palette(), isEnabled(),
                         fontMetrics().elidedText(text(), m_elideMode, area.width()), QPalette::Text);
}

} // namespace qz
