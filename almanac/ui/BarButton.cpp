/*
 * Draws a tool button as its bare icon filling the square, over a highlight while it has the
 * focus.
 */
#include <almanac/AlmanacBundle.h>
#include <almanac/ui/BarButton.h>

#include <QPainter>

namespace qz {

BarButton::BarButton(const char *objectName, int side)
{
    setObjectName(objectName);
    setAttribute(Qt::WA_Hover);
    setFixedSize(side, side);
}

void BarButton::setLook(const char *image, const char *descriptionKey)
{
    setIcon(almanacBundle().icon(image));
    setToolTip(almanacBundle().text(descriptionKey));
    setAccessibleName(toolTip());
}

void BarButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (hasFocus())
        painter.fillRect(rect(), palette().highlight());
    // Pressed wins over hovered: 0.5 while down, 1 under the mouse, 0.8 at rest.
    painter.setOpacity(isDown() ? 0.5 : underMouse() ? 1 : 0.8);
    icon().paint(&painter, rect());
}

} // namespace qz
