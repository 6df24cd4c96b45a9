/*
 * Makes the small controls that windows share, and settles how they take the wheel, lose the focus
 * and change parents. The makers return widgets without a parent, which the caller or a layout has
 * to take over. detachWidget() and attachWidget() both work on Qt's flag for an explicit show or
 * hide: the first keeps it only for a widget hidden on purpose, the second borrows it to hold back
 * the layout's own delayed show.
 */
#include <platform/controls/Controls.h>
#include <platform/controls/Theme.h>

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

namespace qz {
namespace {

class WheelGuard : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *control, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel || static_cast<QWidget *>(control)->hasFocus())
            return false;
        // The filter keeps the event from the control, and left ignored it goes on to the parent,
        // so that the panel scrolls instead.
        event->ignore();
        return true;
    }
};

} // namespace

QFont systemFont(ControlSize size, QFont::Weight weight)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(size == ControlSize::compact ? 11 : 13);
    font.setWeight(weight);
    return font;
}

QLabel *makeLabel(const QString &text, ControlSize size)
{
    auto *label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setFont(systemFont(size));
    label->setText(text);
    return label;
}

QToolButton *makeIconButton(const QIcon &icon, const QString &description)
{
    auto *button = new QToolButton;
    button->setAutoRaise(true);
    button->setIcon(icon);
    button->setToolTip(description);
    button->setAccessibleName(description);
    return button;
}

QString withoutMnemonic(QString text)
{
    return text.replace(u'&', QStringLiteral("&&"));
}

void popUpBelow(QMenu *menu, QWidget *button)
{
    // The click that closes the menu is not passed on to the button, which would open it again.
    menu->setAttribute(Qt::WA_NoMouseReplay);
    menu->setMinimumWidth(button->width());
    QObject::connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void ignoreWheelUnlessFocused(QWidget *control)
{
    // With WheelFocus the first turn of the wheel would bring the focus, and the guard would then
    // let it through.
    if (control->focusPolicy() == Qt::WheelFocus)
        control->setFocusPolicy(Qt::StrongFocus);
    control->installEventFilter(new WheelGuard(control));
}

void paintRoundedFrame(QWidget *widget, const QColor &background, const QColor &border, double borderWidth)
{
    constexpr double cornerRadius = 3;
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(border, borderWidth));
    painter.setBrush(background);
    // Half the line width is taken off each side: a 0.5 border moves the rectangle in by 0.25, and
    // the stroke stays inside the widget.
    painter.drawRoundedRect(QRectF(widget->rect()) - QMarginsF(1, 1, 1, 1) * (borderWidth / 2), cornerRadius,
                            cornerRadius);
}

void paintRecess(QWidget *widget)
{
    paintRoundedFrame(widget, grey(0, 0.2), grey(0, 0.6), 0.5);
}

bool isTransientFocusLoss(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason;
}

bool isExplicitlyHidden(const QWidget *widget)
{
    return widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

void detachWidget(QWidget *widget)
{
    // Asked first, because losing the parent hides the widget as well.
    const bool staysHidden = isExplicitlyHidden(widget);
    widget->setParent(nullptr);
    widget->setAttribute(Qt::WA_WState_ExplicitShowHide, staysHidden);
}

void attachWidget(QLayout *layout, QWidget *widget, const std::function<void()> &insert)
{
    const auto add = [&] { insert ? insert() : layout->addWidget(widget); };
    const QWidget *parent = layout->parentWidget();
    // Here the parent's own show brings the widget up, or it is meant to stay hidden.
    if (!parent || !parent->isVisible() || isExplicitlyHidden(widget))
        return add();

    // The layout leaves a widget alone that it takes to be hidden on purpose.
    detachWidget(widget);
    widget->setAttribute(Qt::WA_WState_ExplicitShowHide);
    add();
    widget->setAttribute(Qt::WA_WState_ExplicitShowHide, false);

    const auto showIfAttached = [widget] {
        if (widget->parentWidget() && !isExplicitlyHidden(widget))
            widget->show();
    };
    // Queued on the widget, so the call lapses if that is deleted, and one detached meanwhile has
    // no parent and is not shown as a window.
    QMetaObject::invokeMethod(widget, showIfAttached, Qt::QueuedConnection);
}

Separator::Separator(const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
{
    setFixedHeight(1);
}

void Separator::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void Separator::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), m_color.isValid() ? m_color : palette().color(QPalette::Mid));
}

} // namespace qz
