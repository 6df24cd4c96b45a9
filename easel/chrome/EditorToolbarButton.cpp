/*
 * Makes the toolbar's toggle buttons, which measure and paint themselves instead of using the
 * style's button. editorToolbarButton() sets up the common look, and standardToolbarButton()
 * builds on it with an image and texts from the bundle. The buttons are returned without a parent,
 * so the caller has to give them one.
 */
#include <easel/EaselBundle.h>
#include <easel/chrome/EditorToolbarButton.h>
#include <easel/chrome/StandardToolbarButton.h>
#include <platform/controls/Controls.h>

#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace qz {
namespace {

constexpr int buttonSide = 16;
constexpr int titleGap = 3;

class ToolbarButton : public QToolButton
{
public:
    QSize sizeHint() const override
    {
        // The gap counts only with a title: a title 30 wide makes 16 + 3 + 30 = 49, no title makes
        // 16.
        return {buttonSide + (text().isEmpty() ? 0 : titleGap + fontMetrics().horizontalAdvance(text())), buttonSide};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QColor color = palette().color(isChecked() ? QPalette::Highlight : QPalette::WindowText);
        QPixmap image =
            icon().pixmap({buttonSide, buttonSide}, devicePixelRatio(), isEnabled() ? QIcon::Normal : QIcon::Disabled,
                          isChecked() ? QIcon::On : QIcon::Off);
        // SourceIn keeps the image's alpha and replaces its colours, so a mask takes the state's
        // colour while other images keep their own. A null pixmap cannot be painted on. The inner
        // painter ends with this block, before the pixmap is drawn.
        if (icon().isMask() && !image.isNull()) {
            QPainter tint(&image);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(image.rect(), color);
        }

        QStylePainter painter(this);
        // Applies to everything drawn below, so image, title and focus frame all fade while the
        // button is held down.
        painter.setOpacity(isDown() ? 0.6 : 1);
        painter.drawItemPixmap({0, 0, buttonSide, height()}, Qt::AlignCenter, image);
        painter.setPen(color);
        painter.drawText(rect().adjusted(buttonSide + titleGap, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
        if (hasFocus()) {
            QStyleOptionFocusRect option;
            option.initFrom(this);
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
        }
    }
};

} // namespace

QToolButton *editorToolbarButton(const QIcon &image, const QString &title)
{
    auto *button = new ToolbarButton;
    button->setCheckable(true);
    button->setIcon(image);
    button->setText(title);
    button->setFont(systemFont(ControlSize::compact));
    // Only the height is fixed; the width is left to the layout, which goes by sizeHint().
    button->setFixedHeight(buttonSide);
    return button;
}

QToolButton *standardToolbarButton(const char *imageName, const char *descriptionKey)
{
    QIcon image = easelBundle().icon(imageName);
    image.setIsMask(true);
    QToolButton *button = editorToolbarButton(image);
    button->setToolTip(easelBundle().text(descriptionKey));
    // The button has no title, so assistive tools need the tool tip's text as its name.
    button->setAccessibleName(button->toolTip());
    return button;
}

} // namespace qz
