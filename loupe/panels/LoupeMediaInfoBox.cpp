/*
 * Lays out pairs of read-only fields in rows and paints the rounded box and the dividers around
 * them. A row is known by its index in m_values, which is the position of its key in the
 * constructor's list. The row widget itself is not stored but reached as the value field's parent.
 */
#include <loupe/panels/LoupeForm.h>
#include <loupe/panels/LoupeMediaInfoBox.h>
#include <platform/controls/Controls.h>
#include <platform/controls/Field.h>
#include <platform/controls/PlainText.h>

#include <QPainter>

namespace qz {

namespace {

constexpr int rowPadding = 4;
constexpr double cornerRadius = 4;
constexpr QColor backgroundColor{0, 0, 0, 51};
constexpr double lineWidth = 0.5;

// Text can be selected after a click, but Tab passes it by.
Field *makeSelectableText()
{
    Field *text = makeBorderlessField();
    text->setReadOnly(true);
    text->setFocusPolicy(Qt::ClickFocus);
    return text;
}

} // namespace

LoupeMediaInfoBox::LoupeMediaInfoBox(const QStringList &keys)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins({});
    column->setSpacing(0);

    for (const QString &key : keys) {
        Field *label = makeSelectableText();
        label->setString(key);
        Field *value = makeSelectableText();
        value->setAccessibleName(key);
        m_values.append(value);

        // Both fields become children of this widget through its layout; setRowVisible and
        // paintEvent rely on that. Equal stretch gives each field half the width.
        auto *row = new QWidget;
        auto *halves = new QHBoxLayout(row);
        halves->setContentsMargins(defaultSiblingSpacing, rowPadding, defaultSiblingSpacing, rowPadding);
        halves->setSpacing(defaultSiblingSpacing);
        halves->addWidget(label, 1);
        halves->addWidget(value, 1);
        column->addWidget(row);
    }
}

// The row must be a valid index; it is not checked.
void LoupeMediaInfoBox::setValue(int row, const QString &value)
{
    m_values[row]->setString(value);
    // Qt shows tool tips that look like markup as rich text, so the value is converted first.
    m_values[row]->setToolTip(shownAsPlainText(value));
}

void LoupeMediaInfoBox::clearValues()
{
    for (int row = 0; row < m_values.size(); ++row)
        setValue(row, {});
}

// The box paints the dividers itself, so it must be redrawn when a row comes or goes.
void LoupeMediaInfoBox::setRowVisible(int row, bool visible)
{
    m_values[row]->parentWidget()->setVisible(visible);
    update();
}

void LoupeMediaInfoBox::showOnlyRows(const QList<int> &rows)
{
    for (int row = 0; row < m_values.size(); ++row)
        setRowVisible(row, rows.contains(row));
}

void LoupeMediaInfoBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, lineWidth));
    painter.setBrush(backgroundColor);
    // A stroke is centred on its path, so moving the edge in by half the line, 0.25, keeps all of
    // it inside the widget.
    constexpr double halfLine = lineWidth / 2;
    painter.drawRoundedRect(QRectF(rect()).adjusted(halfLine, halfLine, -halfLine, -halfLine), cornerRadius,
                            cornerRadius);

    // Draws a divider above each visible row but the first. Hidden rows do not use up isFirst:
    // with row 0 hidden and rows 1 and 2 at y 0 and 24, the one line is at 23.75.
    bool isFirst = true;
    for (const Field *value : std::as_const(m_values)) {
        const QWidget *row = value->parentWidget();
        if (row->isVisibleTo(this) && !std::exchange(isFirst, false))
            painter.drawLine(QLineF(0, row->y() - halfLine, width(), row->y() - halfLine));
    }
}

} // namespace qz
