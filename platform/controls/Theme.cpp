/*
 * Gives a widget tree a dark palette and a style based on Fusion, and extends both to widgets that
 * join later. applyDarkTheme() sets the palette on the root, then the single DarkThemeSpreader
 * walks down the tree, shares one DarkStyle among the widgets that have no style of their own, and
 * installs itself as an event filter on each. Through that filter it adopts new children once they
 * are polished and recolours the lists of combo boxes whenever they show. DarkStyle mostly lets
 * Fusion draw, but hands it altered copies of the options.
 */
#include <platform/controls/Theme.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <QWidget>

namespace qz {
namespace {

/// Fusion marks the outlines of fields and check boxes, the ticks of a slider and a button that stays down with
/// darker shades, which cannot be seen on a dark window.
class DarkStyle : public QProxyStyle
{
public:
    DarkStyle()
        : QProxyStyle(QStringLiteral("Fusion"))
    {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        // The cast yields null for options of another type, so it also tells whether this is a
        // button at all.
        const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
        if (button && element == PE_PanelButtonCommand && button->state.testFlag(State_On)
            && !button->features.testFlag(QStyleOptionButton::HasMenu)) {
            // Fusion fills the panel from the Button role. Putting the highlight there in a copy
            // makes a checked button stand out and leaves the caller's option untouched.
            QStyleOptionButton lit = *button;
            lit.palette.setBrush(QPalette::Button, lit.palette.highlight());
            QProxyStyle::drawPrimitive(element, &lit, painter, widget);
            return;
        }
        if (element == PE_FrameLineEdit) {
            QStyleOption outlined = *option;
            // Fusion derives the outline from the Window colour by darkening it, so a lighter
            // Window gives a lighter outline.
            outlined.palette.setColor(QPalette::Window, grey(0.36));
            QProxyStyle::drawPrimitive(element, &outlined, painter, widget);
            return;
        }

        QProxyStyle::drawPrimitive(element, option, painter, widget);
        // testFlags() needs both flags to be set. Fusion then draws the box in its focus colour,
        // which the grey outline below would cover.
        const bool hasFocusRing = option->state.testFlags(State_HasFocus | State_KeyboardFocusChange);
        if (element != PE_IndicatorCheckBox || hasFocusRing)
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(grey(option->state & State_Enabled ? 0.5 : 0.3));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5));
        painter->restore();
    }

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *result) const override
    {
        // On a dark ground the etching only smears the text.
        return hint == SH_EtchDisabledText ? 0 : QProxyStyle::styleHint(hint, option, widget, result);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        // Other code that asks for the extent, such as a scroll area's layout, gets the same width
        // that the drawing below assumes.
        return metric == PM_ScrollBarExtent ? scrollBarExtent : QProxyStyle::pixelMetric(metric, option, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        if (control == CC_ScrollBar)
            return drawScrollBar(*option, *painter, widget);
        // The slider is drawn in full first. The second pass is limited to the tick marks, so it
        // paints lighter ones over the dark ones without touching groove or handle.
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        const auto *slider = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (control != CC_Slider || !slider || !slider->subControls.testFlag(SC_SliderTickmarks))
            return;
        QStyleOptionSlider ticks = *slider;
        ticks.subControls = SC_SliderTickmarks;
        ticks.palette.setColor(QPalette::Window, grey(0.7));
        QProxyStyle::drawComplexControl(control, &ticks, painter, widget);
    }

    // A scroll bar has no arrow buttons: its groove takes their place.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl part,
                         const QWidget *widget) const override
    {
        const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (control != CC_ScrollBar || !bar)
            return QProxyStyle::subControlRect(control, option, part, widget);
        // With empty rectangles, no click can hit an arrow button.
        if (part == SC_ScrollBarAddLine || part == SC_ScrollBarSubLine)
            return {};

        const QPoint arrow = bar->orientation == Qt::Vertical ? QPoint(0, scrollBarExtent) : QPoint(scrollBarExtent, 0);
        QStyleOptionSlider longer = *bar;
        // The base style sets aside one extent at each end for arrows. A vertical bar 200 long is
        // passed on as 224, its groove comes back as 12 to 212, and the shift by −12 makes that 0
        // to 200. The knob is computed in the same way, so drawing and mouse handling agree.
        longer.rect.setBottomRight(bar->rect.bottomRight() + 2 * arrow);
        return QProxyStyle::subControlRect(control, &longer, part, widget).translated(-arrow);
    }

private:
    static constexpr int scrollBarExtent = 12;

    void drawScrollBar(const QStyleOptionComplex &option, QPainter &painter, const QWidget *widget) const
    {
        constexpr int inset = 3;
        // 12 / 2 − 3 gives 3, half of the 6 pixels that the inset leaves of the knob's width, so
        // its ends are half circles.
        constexpr double radius = scrollBarExtent / 2.0 - inset;
        const QRect knob = subControlRect(CC_ScrollBar, &option, SC_ScrollBarSlider, widget);
        painter.save();
        painter.fillRect(option.rect, option.palette.base());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The knob lights up while the pointer is over it or drags it.
        painter.setBrush(grey(option.activeSubControls.testFlag(SC_ScrollBarSlider) ? 0.55 : 0.38));
        painter.drawRoundedRect(knob.adjusted(inset, inset, -inset, -inset), radius, radius);
        painter.restore();
    }
};

/// Menus are filled with the base colour, and would melt into the list that they open over.
QPalette menuPalette()
{
    QPalette palette = darkPalette();
    palette.setColor(QPalette::Base, grey(0.21));
    return palette;
}

/// Qt hands neither a style down to children nor a palette down to windows.
class DarkThemeSpreader : public QObject
{
public:
    static DarkThemeSpreader &instance()
    {
        // The spreader is a child of the application and is deleted with it. The QPointer then
        // turns null, and a later application gets a new spreader instead of a dangling one.
        static QPointer<DarkThemeSpreader> spreader;
        if (!spreader)
            spreader = new DarkThemeSpreader;
        return *spreader;
    }

    void adopt(QWidget *widget)
    {
        // Installing the same filter again merely moves it to the front, so a widget can be
        // adopted twice without seeing events twice.
        widget->installEventFilter(this);
        // With this, a window takes over its parent's palette where it has none of its own.
        widget->setAttribute(Qt::WA_WindowPropagation);
        // A style that was set on the widget itself is kept.
        if (!widget->testAttribute(Qt::WA_SetStyle))
            widget->setStyle(m_style);
        // The standard buttons' icons are drawn for a light ground.
        if (auto *button = qobject_cast<QAbstractButton *>(widget);
            button && qobject_cast<QDialogButtonBox *>(button->parent()))
            button->setIcon({});
        // The desktop may define palettes of its own for menus and item views.
        if (widget->isWindow() && !widget->testAttribute(Qt::WA_SetPalette))
            widget->setPalette(widget->inherits("QMenu") ? menuPalette() : darkPalette());
        // Child windows are among these children too, so dialogs and menus that already exist are
        // covered.
        for (QWidget *child : widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            adopt(child);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // ChildPolished comes when the child is fully constructed, so its class and its own
        // settings can be relied on, which is not so at ChildAdded. A child that already has the
        // style was reached through its parent and is skipped.
        if (event->type() == QEvent::ChildPolished) {
            auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child());
            if (child && child->style() != m_style)
                adopt(child);
        } else if (event->type() == QEvent::Show && qobject_cast<QComboBox *>(watched->parent())) {
            // A combo box gives its list the desktop's menu colours whenever its own style or palette changes.
            if (auto *list = static_cast<QWidget *>(watched); list->isWindow()) {
                // The line edit of a combo box is its child as well, hence the test for a window.
                // The container and the view inside it both get the palette, with Window equal to
                // Base so that the margins around the list match it.
                QPalette palette = menuPalette();
                palette.setBrush(QPalette::Window, palette.base());
                list->setPalette(palette);
                static_cast<QComboBox *>(list->parent())->view()->setPalette(palette);
            }
        }
        // The filter only observes; the widget still receives the event.
        return false;
    }

private:
    DarkThemeSpreader()
        : QObject(qApp)
        , m_style(new DarkStyle)
    {
        // QWidget::setStyle() does not take ownership, so the spreader owns the style that its
        // widgets share.
        m_style->setParent(this);
    }

    QStyle *m_style;
};

} // namespace

QPalette darkPalette()
{
    const QColor accent(0x2f, 0x7d, 0xe1);
    const std::pair<QPalette::ColorRole, QColor> colors[] = {
        {QPalette::Window, grey(0.17)},      {QPalette::WindowText, grey(0.9)},
        {QPalette::Base, grey(0.11)},        {QPalette::AlternateBase, grey(0.14)},
        {QPalette::Text, grey(0.92)},        {QPalette::PlaceholderText, grey(0.52)},
        {QPalette::Button, grey(0.26)},      {QPalette::ButtonText, grey(0.92)},
        {QPalette::BrightText, grey(1)},     {QPalette::Light, grey(0.38)},
        {QPalette::Midlight, grey(0.32)},    {QPalette::Mid, grey(0.28)},
        {QPalette::Dark, grey(0.09)},        {QPalette::Shadow, grey(0.03)},
        {QPalette::Highlight, accent},       {QPalette::HighlightedText, grey(1)},
        {QPalette::Link, accent.lighter()},  {QPalette::LinkVisited, accent.lighter()},
        {QPalette::ToolTipBase, grey(0.22)}, {QPalette::ToolTipText, grey(0.92)},
    };

    QPalette palette;
    // Without a group, setColor() sets the colour for all groups, so the disabled shades have to
    // follow this loop or they would be overwritten.
    for (const auto &[role, color] : colors)
        palette.setColor(role, color);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText})
        palette.setColor(QPalette::Disabled, role, grey(0.47));
    palette.setColor(QPalette::Disabled, QPalette::Button, grey(0.21));
    // A disabled selection or checked button turns grey instead of keeping the accent.
    palette.setColor(QPalette::Disabled, QPalette::Highlight, grey(0.33));
    return palette;
}

void applyDarkTheme(QWidget *widget)
{
    // adopt() gives palettes to windows alone, so a root that is a plain child widget depends on
    // this line. Its children inherit the palette from it.
    widget->setPalette(darkPalette());
    DarkThemeSpreader::instance().adopt(widget);
}

} // namespace qz
