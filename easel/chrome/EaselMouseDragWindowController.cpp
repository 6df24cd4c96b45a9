#include <easel/chrome/EaselMouseDragWindowController.h>
#include <platform/controls/Controls.h>
#include <platform/controls/Theme.h>
#include <platform/controls/WindowFrame.h>

#include <QEvent>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace qz {
namespace {

constexpr int margin = 5;
constexpr int textSize = 12;
constexpr double cornerRadius = 3;
constexpr QPoint offsetFromPointer(15, -20);

/// Gives every digit the room of the widest, so that a changing number does not make the text tremble.
/// Calls `place(x, piece)` for each digit and each run between digits, and answers the whole width.
template<typename Place>
double layOut(const QString &text, const QFontMetricsF &metrics, Place place)
{
    double digitWidth = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        digitWidth = std::max(digitWidth, metrics.horizontalAdvance(QChar(digit)));

    const auto isDigit = [](QChar character) { return character >= u'0' && character <= u'9'; };
    double x = 0;
    for (auto start = text.cbegin(); start != text.cend();) {
        const auto end = isDigit(*start) ? start + 1 : std::find_if(start, text.cend(), isDigit);
        const QString piece(start, end - start);
        place(x, piece);
        x += isDigit(*start) ? digitWidth : metrics.horizontalAdvance(piece);
        start = end;
    }
    return x;
}

} // namespace

EaselMouseDragView::EaselMouseDragView(QWidget *parent)
    : QWidget(parent)
{
    QFont textFont = systemFont(ControlSize::regular, QFont::Medium);
    textFont.setPixelSize(textSize);
    setFont(textFont);
}

void EaselMouseDragView::setText(const QString &text)
{
    // A drag repeats the text at many steps, in which only the window moves.
    if (text == m_text)
        return;
    m_text = text;
    layOutText();
    resize(sizeHint());
    update();
}

void EaselMouseDragView::layOutText()
{
    m_pieces.clear();
    m_textWidth = layOut(m_text, QFontMetricsF(font()), [&](double x, const QString &piece) {
        m_pieces.append({x, piece});
    });
}

QSize EaselMouseDragView::sizeHint() const
{
    return {int(std::ceil(m_textWidth)) + 2 * margin, fontMetrics().height() + 2 * margin};
}

void EaselMouseDragView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        layOutText();
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

void EaselMouseDragView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(grey(0.08));
    painter.drawRoundedRect(rect(), cornerRadius, cornerRadius);
    painter.setPen(Qt::white);
    const double baseline = margin + fontMetrics().ascent();
    for (const Piece &piece : m_pieces)
        painter.drawText(QPointF(margin + piece.x, baseline), piece.text);
}

EaselMouseDragWindowController::EaselMouseDragWindowController(QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint | Qt::WindowTransparentForInput
                          | Qt::WindowDoesNotAcceptFocus)
    , m_mouseDragView(new EaselMouseDragView(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void EaselMouseDragWindowController::showText(const QString &text, QPointF globalPointer)
{
    m_mouseDragView->setText(text);
    const QSize size = m_mouseDragView->size();
    QRect frame(globalPointer.toPoint() + offsetFromPointer - QPoint(0, size.height()), size);
    if (const QScreen *screen = screenNearest(globalPointer)) {
        const QRect area = screen->geometry();
        frame.moveRight(std::min(frame.right(), area.right()));
        frame.moveTop(std::max(frame.top(), area.top()));
        // Its position and width are rounded to device pixels apart, which may carry it a pixel past the screen.
        frame = insideOnDevicePixels(frame, {}, area, deviceScaleOf(*screen), frame.size());
    }
    setGeometry(frame);
    show();
}

} // namespace qz
