#include <outside/sundry/LocalCalendar.h>
#include <outside/sundry/QZDatePicker.h>
#include <platform/controls/Controls.h>

#include <QKeyEvent>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>

namespace qz {

QZDatePicker::QZDatePicker(QWidget *parent)
    : QDateTimeEdit(parent)
{
    QString dateFormat = locale().dateFormat(QLocale::ShortFormat);
    dateFormat.replace(QRegularExpression(QStringLiteral("y+")), QStringLiteral("yyyy"));

    setTimeSpec(Qt::UTC);
    setDisplayFormat(dateFormat + u' ' + timeFormatWithSeconds(locale()));
    setButtonSymbols(NoButtons);
    setFocusPolicy(Qt::StrongFocus);
    setDateValue(Date::now());

    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime &shown) {
        // The zone may have changed since the range was set.
        const LocalCalendar calendar = LocalCalendar::current();
        const DateInterval pickable = calendar.pickableDates();
        m_value = std::clamp(calendar.resolve({shown.date(), shown.time()}), pickable.start, pickable.end);
        m_isEdited = true;
        Q_EMIT action();
    });
}

void QZDatePicker::updateRange()
{
    // West of UTC the first instant falls on the day before the year 1. Qt's own earliest day would hide the first 17
    // centuries, and its setter of the minimum alone refuses those before the year 100.
    const LocalCalendar calendar = LocalCalendar::current();
    const DateInterval pickable = calendar.pickableDates();
    setDateTimeRange(calendar.localTime(pickable.start).toDateTime(), calendar.localTime(pickable.end).toDateTime());
}

void QZDatePicker::setDateValue(Date value)
{
    const QSignalBlocker blocker(this);
    updateRange();
    setDateTime(LocalCalendar::current().localTime(value).toDateTime());
    m_value = m_valueBeforeEdit = value;
    m_isEdited = false;
}

void QZDatePicker::commit()
{
    if (!m_isEdited)
        return;
    interpretText();
    m_isEdited = false;
    m_valueBeforeEdit = m_value;

    // The action may run an alert, during which the picker can be destroyed.
    const QPointer self(this);
    m_isLosingFocus = true;
    Q_EMIT action();
    if (self)
        m_isLosingFocus = false;
}

void QZDatePicker::revert()
{
    setDateValue(m_valueBeforeEdit);
}

bool QZDatePicker::event(QEvent *event)
{
    // The picker has no history of its own, so Undo and Redo belong to its window.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo))
            return false;
    }
    return QDateTimeEdit::event(event);
}

void QZDatePicker::focusOutEvent(QFocusEvent *event)
{
    QDateTimeEdit::focusOutEvent(event);
    if (!isTransientFocusLoss(event->reason()))
        commit();
}

void QZDatePicker::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        revert();
        clearFocus();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        clearFocus();
        break;
    default:
        QDateTimeEdit::keyPressEvent(event);
    }
}

void QZDatePicker::wheelEvent(QWheelEvent *event)
{
    // Without the focus there would be no leaving, and so no end to the edit.
    if (hasFocus())
        QDateTimeEdit::wheelEvent(event);
    else
        event->ignore();
}

} // namespace qz
