#include <loupe/audio/RoutingHeaders.h>
#include <loupe/panels/LoupeForm.h>
#include <platform/controls/Controls.h>

#include <QStylePainter>

namespace qz {

namespace {

constexpr int titleMargin = 2;
constexpr int rowTitleWidth = 100;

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
    setTextFormat(Qt::PlainText);
    setFont(systemFont(ControlSize::Small));
    setAlignment(alignment);
}

void VerticalLabel::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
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
    , m_titleField(makeCaption({}))
{
    m_titleField->setFixedWidth(rowTitleWidth);
    frame(this, m_titleField);
}

} // namespace qz
