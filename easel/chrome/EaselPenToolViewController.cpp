/*
 * Paints a translucent rounded panel behind a white, wrapped label and keeps it in place over its
 * parent. All geometry comes from place(), which runs at construction, after each new text and
 * whenever the event filter sees the parent resize. The panel starts hidden and has to be shown
 * explicitly.
 */
#include <easel/chrome/EaselPenToolViewController.h>
#include <platform/controls/Controls.h>
#include <platform/controls/Theme.h>

#include <QEvent>
#include <QLabel>
#include <QPainter>

namespace qz {
namespace {

constexpr int penToolViewWidth = 350;
constexpr int distanceFromTop = 32;
constexpr QMargins textMargins(6, 4, 6, 5);
constexpr int textSize = 12;
constexpr double cornerRadius = 3;

} // namespace

EaselPenToolViewController::EaselPenToolViewController(QWidget *parent)
    : QWidget(parent)
    , m_textField(makeLabel())
{
    QFont textFont = systemFont(ControlSize::regular, QFont::Medium);
    textFont.setPixelSize(textSize);
    QPalette whiteText;
    whiteText.setColor(QPalette::WindowText, Qt::white);
    m_textField->setParent(this);
    m_textField->setFont(textFont);
    m_textField->setPalette(whiteText);
    m_textField->setAlignment(Qt::AlignCenter);
    m_textField->setWordWrap(true);

    // A path may well begin beneath the panel.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The parent must not be null, here and in place().
    parent->installEventFilter(this);
    place();
    hide();
}

QString EaselPenToolViewController::text() const
{
    return m_textField->text();
}

void EaselPenToolViewController::setText(const QString &text)
{
    m_textField->setText(text);
    place();
}

void EaselPenToolViewController::place()
{
    const int textWidth = penToolViewWidth - textMargins.left() - textMargins.right();
    // At least one line high, also when the text is empty.
    const QSize textBox(textWidth,
                        std::max(m_textField->heightForWidth(textWidth), m_textField->fontMetrics().height()));
    // In a parent 1000 wide the left edge is at 325; in one narrower than 350 the panel juts out
    // on both sides.
    setGeometry(
        {QPoint((parentWidget()->width() - penToolViewWidth) / 2, distanceFromTop), textBox.grownBy(textMargins)});
    // Comes after setGeometry(), as rect() must already have the new size.
    m_textField->setGeometry(rect() - textMargins);
}

bool EaselPenToolViewController::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::Resize)
        place();
    return false;
}

void EaselPenToolViewController::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(grey(0.12, 0.88));
    painter.drawRoundedRect(rect(), cornerRadius, cornerRadius);
    painter.setPen(grey(1, 0.2));
    painter.setBrush(Qt::NoBrush);
    // Inset by half a point so that the outline, 1 wide and centred on its path, lies wholly
    // inside the panel.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
}

} // namespace qz
