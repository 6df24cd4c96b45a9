#pragma once

#include <QWidget>

class QLabel;

namespace qz {

/// The dark panel that says what the next click of the pen tool does. It keeps itself at the top centre of its parent,
/// and its height follows the text.
class EaselPenToolViewController : public QWidget
{
    Q_OBJECT

public:
    explicit EaselPenToolViewController(QWidget *parent);

    QString text() const;
    void setText(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void place();

    QLabel *m_textField;
};

} // namespace qz
