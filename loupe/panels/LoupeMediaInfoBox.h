#pragma once

#include <QWidget>

namespace qz {

class Field;

/// A rounded box of read-only facts, one to a row: its name in the left half, its value in the right.
class LoupeMediaInfoBox : public QWidget
{
public:
    explicit LoupeMediaInfoBox(const QStringList &keys);

    /// The value is also its own tool tip, since it may be shortened.
    void setValue(int row, const QString &value);
    void clearValues();

    void setRowVisible(int row, bool visible);
    void showOnlyRows(const QList<int> &rows);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<Field *> m_values;
};

} // namespace qz
