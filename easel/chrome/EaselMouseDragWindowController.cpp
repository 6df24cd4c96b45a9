#include <easel/chrome/EaselMouseDragWindowController.h>
#include <platform/controls/Controls.h>
#include <platform/controls/Theme.h>
#include <platform/controls/WindowFrame.h>

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTextLayout>

#include <cmath>
#include <limits>
#include <utility>

namespace qz {
namespace {

constexpr int margin = 5;
constexpr int textSize = 12;
constexpr double cornerRadius = 3;
constexpr QPoint offsetFromPointer(15, -20);
/// How far past its ink box a glyph's antialiased edge may colour a pixel, in points.
constexpr double inkSlack = 2;

/// The most pieces shaped for one font that the read-out keeps. A read-out shows digits and a few runs between them.
constexpr qsizetype mostShapedPieces = 64;

bool isDigit(QChar character)
{
    return character >= u'0' && character <= u'9';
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
    // Swapped rather than moved, so that both lists keep their room from step to step.
    std::swap(m_pieces, m_piecesBefore);
    const double widthBefore = m_textWidth;
    layOutText();
    resize(sizeHint());
    update(changedArea(m_piecesBefore, widthBefore));
}

QRegion EaselMouseDragView::changedArea(const QList<Piece> &before, double widthBefore) const
{
    // At a fractional scale the plate is drawn anew, and the points of a part share pixels with their neighbours.
    const double scale = devicePixelRatioF();
    if (scale != std::round(scale) || widthBefore != m_textWidth || before.size() != m_pieces.size())
        return rect();
    QRegion area;
    for (qsizetype i = 0; i < m_pieces.size(); ++i) {
        const Piece &was = before[i];
        const Piece &is = m_pieces[i];
        if (was.x != is.x)
            return rect();
        if (was.text == is.text)
            continue;
        area += was.ink.toAlignedRect();
        area += is.ink.toAlignedRect();
    }
    return area & rect();
}

const EaselMouseDragView::ShapedPiece &EaselMouseDragView::shaped(const QString &piece)
{
    if (const auto known = m_shaped.constFind(piece); known != m_shaped.cend())
        return *known;
    if (m_shaped.size() >= mostShapedPieces)
        m_shaped.clear();
    // Laid out on this widget, as its painter would resolve the font, in one line as long as it takes.
    auto layout = std::make_shared<QTextLayout>(piece, font(), this);
    // Else it lets go of its glyphs once it has drawn them, and shapes them again for the next repaint.
    layout->setCacheEnabled(true);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->beginLayout();
    layout->createLine().setLineWidth(std::numeric_limits<int>::max() / 256);
    layout->endLayout();
    const QFontMetricsF metrics(font());
    return *m_shaped.insert(piece, {metrics.horizontalAdvance(piece), std::move(layout), metrics.boundingRect(piece)});
}

void EaselMouseDragView::layOutText()
{
    if (m_shapedDpi != logicalDpiY()) {
        m_shaped.clear();
        m_digitWidth.reset();
        m_shapedDpi = logicalDpiY();
    }
    // Every digit has the room of the widest, so that a changing number does not make the text tremble.
    if (!m_digitWidth) {
        const QFontMetricsF metrics(font());
        m_digitWidth = 0;
        for (char digit = '0'; digit <= '9'; ++digit)
            m_digitWidth = std::max(*m_digitWidth, metrics.horizontalAdvance(QChar(digit)));
    }
    m_pieces.clear();
    const double baseline = margin + fontMetrics().ascent();
    double x = 0;
    for (auto start = m_text.cbegin(); start != m_text.cend();) {
        const auto end = isDigit(*start) ? start + 1 : std::find_if(start, m_text.cend(), isDigit);
        const QString piece(start, end - start);
        const ShapedPiece &shape = shaped(piece);
        const QRectF ink =
            shape.ink.translated(margin + x, baseline).adjusted(-inkSlack, -inkSlack, inkSlack, inkSlack);
        m_pieces.append({x, piece, shape.layout, ink});
        x += isDigit(*start) ? *m_digitWidth : shape.advance;
        start = end;
    }
    m_textWidth = x;
}

QSize EaselMouseDragView::sizeHint() const
{
    return {int(std::ceil(m_textWidth)) + 2 * margin, fontMetrics().height() + 2 * margin};
}

void EaselMouseDragView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        m_shaped.clear();
        m_digitWidth.reset();
        layOutText();
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

void EaselMouseDragView::paintEvent(QPaintEvent *event)
{
    const auto drawPlate = [this](QPainter &painter) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(grey(0.08));
        painter.drawRoundedRect(rect(), cornerRadius, cornerRadius);
    };
    QPainter painter(this);
    // The window is cleared to transparent before each repaint, so the plate drawn there once comes out alike when
    // copied, where its pixels lie on the device's one for one.
    const QTransform toDevice = painter.deviceTransform();
    const double scale = toDevice.m11();
    const QSizeF onDevice = QSizeF(size()) * scale;
    const bool liesOnPixels =
        toDevice.type() <= QTransform::TxScale && toDevice.m22() == scale && toDevice.dx() == std::round(toDevice.dx())
        && toDevice.dy() == std::round(toDevice.dy()) && onDevice.width() == std::round(onDevice.width())
        && onDevice.height() == std::round(onDevice.height());
    if (!liesOnPixels) {
        drawPlate(painter);
    } else {
        if (m_plate.isNull() || m_plate.size() != onDevice.toSize() || m_plate.devicePixelRatio() != scale) {
            m_plate = QPixmap(onDevice.toSize());
            m_plate.setDevicePixelRatio(scale);
            m_plate.fill(Qt::transparent);
            QPainter platePainter(&m_plate);
            drawPlate(platePainter);
        }
        painter.drawPixmap(QPoint(), m_plate);
        painter.setRenderHint(QPainter::Antialiasing);
    }
    painter.setPen(Qt::white);
    // A screen of another resolution resolves the font anew.
    if (m_shapedDpi != logicalDpiY())
        layOutText();
    const double baseline = margin + fontMetrics().ascent();
    // Shaped when the text was set, and drawn with the baseline where drawing the piece as text would put it.
    for (const Piece &piece : m_pieces) {
        // The digits that a step leaves alone lie outside what it repaints.
        if (piece.layout->lineCount() != 1)
            painter.drawText(QPointF(margin + piece.x, baseline), piece.text);
        else if (event->region().intersects(piece.ink.toAlignedRect()))
            piece.layout->draw(&painter, QPointF(margin + piece.x, baseline - piece.layout->lineAt(0).ascent()));
    }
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
