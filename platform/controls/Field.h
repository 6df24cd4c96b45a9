#pragma once

#include <platform/Export.h>
#include <platform/controls/Formatter.h>

#include <QLineEdit>

#include <memory>

namespace qz {

/// A one-line field for a number, a time or, without a formatter, plain text.
///
/// Only text that the user changed is committed, on Return or when focus moves on; focus lost to a menu or another
/// window leaves the edit going. Escape and text that the formatter refuses bring back what was shown before. Setting
/// the contents never signals, and drops an edit in progress only if the contents differ from those before the edit.
class PLATFORM_EXPORT Field : public QLineEdit
{
    Q_OBJECT

public:
    enum class Ending { returnKey, escape, focusLost };

    explicit Field(QWidget *parent = nullptr);
    explicit Field(std::shared_ptr<const Formatter> formatter, QWidget *parent = nullptr);
    ~Field() override;

    std::shared_ptr<const Formatter> formatter() const { return m_formatter; }
    /// Shows the value anew, so call it again after changing the formatter's settings.
    void setFormatter(std::shared_ptr<const Formatter> formatter);

    std::optional<double> value() const { return m_value; }
    /// None leaves the field blank.
    void setValue(std::optional<double> value);
    /// Shows a text as it stands, and no value.
    void setString(const QString &text);

    bool hasPendingEdit() const { return m_edited; }
    /// Settle a pending edit with one of these before the field comes to stand for something else.
    void commit();
    void revert();

    /// Whether Return and Escape also give up the keyboard focus. On by default.
    void setReleasesFocus(bool releases) { m_releasesFocus = releases; }

    /// Makes the field as wide as this text needs.
    void setWidthForText(const QString &widestText);

    /// How a text that does not fit is shortened while the field does not have the focus. By default it is cut off.
    void setElideMode(Qt::TextElideMode mode);

Q_SIGNALS:
    /// The user has made the first change of an edit.
    void editingBegan();
    /// The formatter accepted an edit.
    void valueCommitted(double value);
    /// An edit was committed; with a formatter, this follows valueCommitted().
    void textCommitted(const QString &text);
    /// Follows any commit, and comes without one too.
    void editingEnded(qz::Field::Ending ending);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void present(const QString &text);
    void endEditing(Ending ending);

    std::shared_ptr<const Formatter> m_formatter;
    std::optional<double> m_value;
    QString m_settledText;
    Qt::TextElideMode m_elideMode = Qt::ElideNone;
    bool m_edited = false;
    bool m_ending = false;
    bool m_releasesFocus = true;
};

} // namespace qz
