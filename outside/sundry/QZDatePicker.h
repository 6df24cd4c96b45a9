#pragma once

#include <outside/sundry/Date.h>

#include <QDateTimeEdit>

namespace qz {

/// A text field for an instant, shown to the second in the current time zone. Return gives up the focus, and Escape
/// takes an unfinished edit back. What the user picks is an instant that a timestamp message can hold.
class SUNDRY_EXPORT QZDatePicker : public QDateTimeEdit
{
    Q_OBJECT

public:
    explicit QZDatePicker(QWidget *parent = nullptr);

    Date dateValue() const { return m_value; }
    /// Sends no action, and drops an unfinished edit.
    void setDateValue(Date value);

    /// True during the action that finishes an edit.
    bool isLosingFocus() const { return m_isLosingFocus; }

    /// Finishes the user's edit, if there is one, as leaving the picker does.
    void commit();
    /// Drops it instead.
    void revert();

Q_SIGNALS:
    /// Sent for each change the user makes, and once more when they leave the picker afterwards.
    void action();

protected:
    bool event(QEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    /// The readings in the current zone of the instants that can be picked.
    void updateRange();

    Date m_value;
    Date m_valueBeforeEdit;
    bool m_isEdited = false;
    bool m_isLosingFocus = false;
};

} // namespace qz
