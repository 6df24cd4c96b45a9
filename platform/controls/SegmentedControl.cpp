/*
 * Joins buttons edge to edge so that they look like one control. A click does not check a segment
 * by itself: it goes to the control, which applies the tracking mode through setSelected() and
 * then emits activated(), so a listener finds the new state. The selection is held nowhere but in
 * the checked states of the buttons. The click handlers capture their segment's index, which stays
 * right because segments are added and removed at the end of the row alone.
 */
#include <platform/controls/Controls.h>
#include <platform/controls/SegmentedControl.h>

#include <QAbstractButton>
#include <QBoxLayout>
#include <QPainter>

namespace qz {
namespace {

class Segment : public QAbstractButton
{
public:
    explicit Segment(SegmentedControl *control)
        : QAbstractButton(control)
    {
        setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        // Tab reaches a segment, but a click leaves the focus where it was.
        setFocusPolicy(Qt::TabFocus);
        setIconSize({14, 14});
    }

    QSize sizeHint() const override
    {
        // A label 40 wide in a font 16 high gives 60 by 24. The icon's width counts only without a
        // label, as paintEvent() draws one or the other.
        constexpr QSize padding(20, 8);
        const int content =
            text().isEmpty() ? iconSize().width() : fontMetrics().size(Qt::TextShowMnemonic, text()).width();
        return QSize(content, std::max(fontMetrics().height(), iconSize().height())) + padding;
    }

protected:
    // The control decides what a click selects.
    void nextCheckState() override {}

    void paintEvent(QPaintEvent *) override
    {
        constexpr double cornerRadius = 4;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);

        // Each segment paints its own stretch of the outline of the whole control.
        const QRectF outline = QRectF(parentWidget()->rect().translated(-pos())).adjusted(0.5, 0.5, -0.5, -0.5);
        const QColor fill = palette().color(isChecked() ? QPalette::Highlight : QPalette::Button);
        painter.setPen(palette().color(QPalette::Dark));
        painter.setBrush(isDown() ? fill.darker(120) : fill);
        // For a segment at x = 60 in a control 180 wide, the outline runs from about −60 to 120.
        // Clipping to the segment leaves the round corners to the two ends of the row.
        painter.drawRoundedRect(outline, cornerRadius, cornerRadius);
        // A divider belongs to the segment on its right, so the leftmost one has none.
        if (x() > 0)
            painter.fillRect(QRect(0, 0, 1, height()), palette().dark());

        painter.setPen(palette().color(isChecked() ? QPalette::HighlightedText : QPalette::ButtonText));
        if (text().isEmpty()) {
            QRect box(QPoint(), iconSize());
            box.moveCenter(rect().center());
            icon().paint(&painter, box, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
        } else {
            painter.drawText(rect(), Qt::AlignCenter | Qt::TextHideMnemonic, text());
        }

        // The focus ring appears only once the keyboard has been used to move the focus in this
        // window.
        if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
            painter.setOpacity(0.6);
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5), 2, 2);
        }
    }
};

} // namespace

SegmentedControl::SegmentedControl(Tracking tracking, QWidget *parent)
    : QWidget(parent)
    , m_tracking(tracking)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins({});
    row->setSpacing(0);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SegmentedControl::setSegmentCount(int count)
{
    while (segmentCount() > std::max(count, 0)) {
        QAbstractButton *button = m_segments.takeLast();
        // The button lives on until the event loop deletes it, which allows a call from its own
        // click handler. Disconnected and hidden, it can no longer activate an index that is gone.
        button->disconnect(this);
        button->hide();
        button->deleteLater();
    }
    for (int index = segmentCount(); index < count; ++index) {
        auto *button = new Segment(this);
        // A momentary segment is not checkable, so setChecked() has no effect on it and
        // isSelected() stays false.
        button->setCheckable(m_tracking != Tracking::momentary);
        connect(button, &QAbstractButton::clicked, this, [this, index] {
            // With selectOne, a click on the selected segment selects it again instead of clearing
            // it; with selectAny, each click toggles.
            setSelected(index, m_tracking == Tracking::selectOne || !isSelected(index));
            Q_EMIT activated(index);
        });
        layout()->addWidget(button);
        // A new widget joins the end of the window's tab chain, so it is moved up behind its
        // neighbour here.
        if (index > 0)
            setTabOrder(m_segments.last(), button);
        m_segments.append(button);
    }
    // The segments that remain have to be repainted too, since a different one may now carry the
    // round corners at the end.
    update();
}

void SegmentedControl::setLabels(const QStringList &labels)
{
    setSegmentCount(int(labels.size()));
    for (int index = 0; index < labels.size(); ++index)
        setLabel(index, labels[index]);
}

QString SegmentedControl::label(int index) const
{
    // In a button's text "&&" stands for one "&", so "Cut && Paste" is returned as "Cut & Paste".
    return segment(index) ? segment(index)->text().replace("&&", "&") : QString();
}

void SegmentedControl::setLabel(int index, const QString &label)
{
    if (QAbstractButton *button = segment(index))
        button->setText(withoutMnemonic(label));
}

void SegmentedControl::setIcon(int index, const QIcon &icon, const QString &description)
{
    if (QAbstractButton *button = segment(index)) {
        // The icon shows only while the label is empty.
        button->setIcon(icon);
        button->setToolTip(description);
        button->setAccessibleName(description);
    }
}

bool SegmentedControl::isSegmentEnabled(int index) const
{
    // This asks for the segment's own setting: a disabled control or window around it does not
    // count.
    return segment(index) && segment(index)->isEnabledTo(this);
}

void SegmentedControl::setSegmentEnabled(int index, bool enabled)
{
    if (QAbstractButton *button = segment(index))
        button->setEnabled(enabled);
}

int SegmentedControl::selectedSegment() const
{
    for (int index = 0; index < segmentCount(); ++index) {
        if (isSelected(index))
            return index;
    }
    return -1;
}

void SegmentedControl::setSelectedSegment(int index)
{
    // Without this return, an index out of range would clear the selection, because segment()
    // yields null for it and no button equals null. −1 goes on to the loop for just that effect.
    if (index != -1 && !segment(index))
        return;
    for (QAbstractButton *button : std::as_const(m_segments))
        button->setChecked(button == segment(index));
}

bool SegmentedControl::isSelected(int index) const
{
    return segment(index) && segment(index)->isChecked();
}

void SegmentedControl::setSelected(int index, bool selected)
{
    if (!segment(index))
        return;
    // Selecting has to clear the others in this mode. Deselecting touches one segment and may
    // leave none selected.
    if (selected && m_tracking == Tracking::selectOne)
        setSelectedSegment(index);
    else
        segment(index)->setChecked(selected);
}

} // namespace qz
