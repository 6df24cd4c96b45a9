/*
 * Shows one borrowed widget at a time and gives it back without a parent, so that destroying the
 * slot does not delete it.
 */
#include <loupe/shell/LentWidgetSlot.h>
#include <platform/controls/Controls.h>

#include <QVBoxLayout>

namespace qz {

LentWidgetSlot::LentWidgetSlot(QWidget *parent)
    : QWidget(parent)
{
    (new QVBoxLayout(this))->setContentsMargins({});
}

LentWidgetSlot::~LentWidgetSlot()
{
    setWidget(nullptr);
}

QWidget *LentWidgetSlot::widget() const
{
    // The pointer stays set when another parent takes the widget, so the parent is checked too.
    return m_widget && m_widget->parentWidget() == this ? m_widget.data() : nullptr;
}

void LentWidgetSlot::setWidget(QWidget *widget)
{
    QWidget *present = this->widget();
    if (widget == present)
        return;
    if (present)
        detachWidget(present);

    m_widget = widget;
    if (!widget)
        return;
    // Asked before the widget is detached, since losing its parent may hide it.
    const bool staysHidden = isExplicitlyHidden(widget);
    detachWidget(widget);
    attachWidget(layout(), widget);
    // Left to the layout, it would appear one turn of the event loop late.
    if (isVisible() && !staysHidden)
        widget->show();
}

} // namespace qz
