#include <easel/chrome/ReadOutField.h>

#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace qz {
namespace {

/// How wide a line of a label that does not wrap may grow.
constexpr double unwrappedLineWidth = 0x01000000;

/// Whether the painter draws `text` as it stands, one line with no tab, break, mnemonic or trailing space to treat.
bool isOneLine(const QString &text)
{
    if (text.isEmpty() || text.back().isSpace())
        return false;
    return std::ranges::none_of(text, [](QChar character) {
        return character == u'\t' || character == u'\r' || character == u'\n' || character == QChar::LineSeparator
               || character == QChar(ushort(0x9c));
    });
}

} // namespace

ReadOutField::ReadOutField(QWidget *parent)
    : QLabel(parent)
{}

ReadOutField::~ReadOutField() = default;

bool ReadOutField::drawsOwnLayout() const
{
    const QFont &font = this->font();
    return textFormat() == Qt::PlainText && isEnabled() && !wordWrap() && margin() == 0 && frameWidth() == 0
           && contentsRect() == rect() && alignment() == (Qt::AlignLeft | Qt::AlignVCenter) && buddy() == nullptr
           && !(textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard))
           && layoutDirection() == Qt::LeftToRight && !text().isRightToLeft() && !font.underline() && !font.overline()
           && !font.strikeOut() && isOneLine(text());
}

const QTextLayout &ReadOutField::layout()
{
    const QString text = this->text();
    if (m_layout && m_laidOutText == text && m_laidOutFont == font() && m_laidOutDpi == logicalDpiY())
        return *m_layout;
    m_laidOutText = text;
    m_laidOutFont = font();
    m_laidOutDpi = logicalDpiY();
    // As a painter on this widget lays out a line of text: the font resolved for the widget, left to right.
    m_layout = std::make_unique<QTextLayout>(text, font(), this);
    m_layout->setCacheEnabled(true);
    QTextOption option = m_layout->textOption();
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    m_layout->setTextOption(option);
    m_layout->beginLayout();
    QTextLine line = m_layout->createLine();
    line.setLineWidth(unwrappedLineWidth);
    line.setPosition({});
    m_layout->endLayout();
    return *m_layout;
}

int ReadOutField::textAdvance()
{
    if (!isOneLine(text()))
        return fontMetrics().horizontalAdvance(text());
    return qRound(layout().lineAt(0).horizontalAdvance());
}

void ReadOutField::paintEvent(QPaintEvent *event)
{
    if (!drawsOwnLayout()) {
        QLabel::paintEvent(event);
        return;
    }
    const QTextLayout &layout = this->layout();
    const QTextLine line = layout.lineAt(0);
    QPainter painter(this);
    painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
    // Centred on the line's own height, not on the whole pixels that the layout rounds it to.
    const QRectF area(contentsRect());
    const double height = line.ascent() + line.descent();
    const double top = area.y() + (area.height() - height) / 2;
    if (!area.contains(QRectF(area.x(), top, line.naturalTextWidth(), height)))
        painter.setClipRect(area, Qt::IntersectClip);
    line.draw(&painter, QPointF(area.x(), top));
}

} // namespace qz
