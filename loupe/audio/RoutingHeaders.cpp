/*
 * Builds the titles at the edges of the routing matrix. A column title is painted turned a quarter
 * to the left, while a row title keeps a fixed width and is cut in the middle when it is too long.
 * Both headers style their label through setUp() and wrap it with frame(), and callers set the
 * text on the label itself.
 */
#include <loupe/audio/RoutingHeaders.h>
#include <platform/controls/Controls.h>

#include <QBoxLayout>
#include <QStylePainter>

namespace qz {

namespace {

constexpr int titleMargin = 2;
constexpr int rowTitleWidth = 100;

/// A title within the limit of characters can still be too wide for its row header.
class ElidingLabel : public QLabel
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        // Only the painted text is shortened; text() still returns the full title.
        QStylePainter(this).drawItemText(rect(), int(alignment()), palette(), isEnabled(),
                                         fontMetrics().elidedText(text(), Qt::ElideMiddle, width()), foregroundRole());
    }
};

void setUp(QLabel *label, Qt::Alignment alignment)
{
    label->setTextFormat(Qt::PlainText);
    label->setFont(systemFont(ControlSize::compact));
    label->setAlignment(alignment);
}

void frame(QWidget *header, QLabel *title)
{
    auto *layout = new QVBoxLayout(header);
    layout->setContentsMargins(QMargins() + titleMargin);
    layout->addWidget(title);
}

} // namespace

VerticalLabel::VerticalLabel(const QString &text, Qt::Alignment alignment)
    : QLabel(text)
{
    setUp(this, alignment);
}

void VerticalLabel::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    // Turning about the top-left corner alone would put the text above the widget, so the origin
    // first moves to the bottom left. In a label 20 wide and 100 high, the point (100, 0) of the
    // transposed rectangle lands at (0, 0).
    painter.translate(0, height());
    painter.rotate(-90);
    painter.drawItemText(rect().transposed(), int(alignment()), palette(), isEnabled(), text(), foregroundRole());
}

LoupeAudioOutputChannelHeaderView::LoupeAudioOutputChannelHeaderView(QWidget *parent)
    : QWidget(parent)
    , m_titleField(new VerticalLabel({}, Qt::AlignLeft | Qt::AlignVCenter))
{
    frame(this, m_titleField);
}

LoupeAudioMediaChannelHeaderView::LoupeAudioMediaChannelHeaderView(QWidget *parent)
    : QWidget(parent)
    , m_titleField(new ElidingLabel)
{
    setUp(m_titleField, Qt::AlignRight | Qt::AlignVCenter);
    m_titleField->setFixedWidth(rowTitleWidth);
    frame(this, m_titleField);
}

} // namespace qz
