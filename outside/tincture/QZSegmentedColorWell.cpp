/*
 * Implements a colour well made of two buttons: a swatch that shows the current colour and opens a
 * grid of ready-made ones, and a button that opens the system's colour dialog. Both ways of
 * choosing end in pickColor, which stores the colour and then announces it as picked, while
 * setColor announces a change alone. Opening the dialog first closes the popups that hold the
 * well, and they return once the dialog has finished and the focus is back.
 */
#include <outside/tincture/QZSegmentedColorWell.h>
#include <outside/tincture/TinctureBundle.h>
#include <platform/controls/Controls.h>
#include <platform/controls/Popover.h>
#include <platform/controls/Theme.h>
#include <platform/controls/WindowFrame.h>

#include <QColorDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QToolButton>
#include <QWindow>

namespace qz {
namespace {

constexpr int swatchColumns = 10;
constexpr int swatchRows = 5;

// Row 0 runs from grey(1) to grey(0), and the other rows take the hue from the column and the
// lightness from the row: row 3, column 3 has hue 90 and lightness 128. Raising a count without
// extending its table would fill the rest with zeros, without an error.
QColor swatchColor(int row, int column)
{
    if (row == 0)
        return grey(1 - column / (swatchColumns - 1.0));
    constexpr int hues[swatchColumns] = {0, 28, 52, 90, 130, 180, 210, 240, 275, 320};
    constexpr int lightness[swatchRows - 1] = {205, 165, 128, 75};
    return QColor::fromHsl(hues[column], 255, lightness[row - 1]).toRgb();
}

/// A button whose face is a colour.
class Swatch : public QToolButton
{
public:
    // The colour is asked for at each painting, so the well's own swatch follows its colour with
    // no more than an update().
    explicit Swatch(std::function<QColor()> color)
        : m_color(std::move(color))
    {}

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QToolButton::paintEvent(event);
        // The inset leaves the button's frame in sight, with its hover and pressed looks.
        const QRect face = rect().adjusted(3, 3, -3, -3);
        const QColor color = m_color();
        QPainter painter(this);
        painter.setOpacity(isEnabled() ? 1 : 0.4);
        // An invalid colour means none, shown as a red stroke across the bare button.
        if (!color.isValid()) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::red);
            return painter.drawLine(face.bottomLeft(), face.topRight());
        }
        // White under a grey pattern shows through a translucent colour, and an opaque one covers
        // both.
        painter.fillRect(face, Qt::white);
        painter.fillRect(face, QBrush(grey(0.6), Qt::Dense4Pattern));
        painter.fillRect(face, color);
    }

private:
    std::function<QColor()> m_color;
};

/// A popup that opens while the focus is still on its way from a dialog to `owner` is closed again at once.
void showOnceFocusHasReturned(QWidget *popup, QWidget *owner)
{
    if (!owner->isVisible())
        return;
    // This object carries the connection. As the popup's child it goes when the popup does, so the
    // handler cannot run for a popup that is gone, and deleting it ends the waiting.
    auto *wait = new QObject(popup);
    const auto showIfReturned = [=] {
        if (QGuiApplication::focusWindow() == owner->windowHandle()) {
            wait->deleteLater();
            popup->show();
        }
    };
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, wait, showIfReturned, Qt::QueuedConnection);
    owner->activateWindow();
    // If the owner already has the focus, no change will be signalled, so the state is checked
    // once directly.
    showIfReturned();
}

} // namespace

QZSegmentedColorWell::QZSegmentedColorWell(QWidget *parent)
    : QZSegmentedColorWell(QZColorWellSystemPickerStyle::opaque, parent)
{}

QZSegmentedColorWell::QZSegmentedColorWell(QZColorWellSystemPickerStyle systemPickerStyle, QWidget *parent)
    : QWidget(parent)
    , m_swatchButton(new Swatch([this] { return m_color; }))
    , m_pickerButton(makeIconButton(tinctureBundle().icon("wheel"), tinctureBundle().text("QZ_COLOR_PICKER")))
{
    m_swatchButton->setToolTip(tinctureBundle().text("QZ_COLOR_SWATCHES"));
    m_swatchButton->setAccessibleName(m_swatchButton->toolTip());
    // The swatch has no size of its own and takes what the row leaves: 34 of the hinted 55 pixels
    // beside the picker button's 21.
    m_swatchButton->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_pickerButton->setAutoRaise(false);
    m_pickerButton->setIconSize({14, 14});
    m_pickerButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    m_pickerButton->setFixedWidth(21);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins({});
    row->setSpacing(0);
    row->addWidget(m_swatchButton, 1);
    row->addWidget(m_pickerButton);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    connect(m_swatchButton, &QToolButton::clicked, this, &QZSegmentedColorWell::showSwatches);
    connect(m_pickerButton, &QToolButton::clicked, this, &QZSegmentedColorWell::showPicker);
    setSystemPickerStyle(systemPickerStyle);
}

QZSegmentedColorWell::~QZSegmentedColorWell()
{
    // The dialog is a child of a window and not of the well, so it would otherwise stay open after
    // the well has gone.
    delete m_picker;
}

void QZSegmentedColorWell::setColor(const QColor &color)
{
    m_color = color;
    m_swatchButton->update();
    Q_EMIT colorChanged();
}

void QZSegmentedColorWell::setSystemPickerStyle(QZColorWellSystemPickerStyle style)
{
    m_pickerStyle = style;
    m_pickerButton->setVisible(style != QZColorWellSystemPickerStyle::none);
}

void QZSegmentedColorWell::pickColor(const QColor &color)
{
    // The colour is stored before it is announced, so slots of either signal already read the new
    // one.
    setColor(color);
    Q_EMIT colorPicked(color);
}

void QZSegmentedColorWell::dismissPicker()
{
    if (m_picker)
        m_picker->close();
}

QSize QZSegmentedColorWell::sizeHint() const
{
    return {55, 22};
}

void QZSegmentedColorWell::showSwatches()
{
    auto *popover = new Popover(Popover::Behavior::transient, this);
    auto *content = new QWidget;
    // A click on a swatch closes the popover from within that swatch's own signal. Deferring the
    // deletion keeps the swatch and its handler alive until the click has been dealt with.
    connect(popover, &Popover::closed, popover, &QObject::deleteLater);
    connect(popover, &QObject::destroyed, [content] { delete content; });

    auto *grid = new QGridLayout(content);
    grid->setSpacing(0);
    grid->setContentsMargins(6, 6, 6, 6);
    for (int row = 0; row < swatchRows; ++row) {
        for (int column = 0; column < swatchColumns; ++column) {
            const QColor color = swatchColor(row, column);
            auto *swatch = new Swatch([color] { return color; });
            swatch->setAutoRaise(true);
            swatch->setFixedSize(22, 22);
            swatch->setAccessibleName(color.name());
            connect(swatch, &QToolButton::clicked, this, [this, popover, color] {
                // The popover closes first, so whatever answers the pick does not run beneath an
                // open popup.
                popover->close();
                pickColor(color);
            });
            grid->addWidget(swatch, row, column);
        }
    }
    popover->setContent(content);
    popover->showRelativeTo(this);
}

void QZSegmentedColorWell::showPicker()
{
    // An open popup would take the dialog's input, and as its parent would take the dialog away when it closes.
    // So it steps aside, and comes back when the dialog has ended.
    QWidgetList popups;
    QWidget *owner = window();
    // With the well in popup B, opened from popup A in a window, B closes and then A, the list
    // becomes A, B, and the owner ends as the window. The list puts the outermost first so that a
    // popup is asked to return before those opened from it.
    while (owner->windowType() == Qt::Popup && owner->parentWidget()) {
        popups.prepend(owner);
        owner->close();
        owner = owner->parentWidget()->window();
    }

    // A dialog that is still open is used again, so its colorSelected is not connected twice.
    if (!m_picker) {
        m_picker = new QColorDialog(owner);
        m_picker->setAttribute(Qt::WA_DeleteOnClose);
        keepWindowOnScreen(*m_picker);
        connect(m_picker, &QColorDialog::colorSelected, this, &QZSegmentedColorWell::pickColor);
    }
    // The popups return whether a colour was chosen or the dialog cancelled. The popup is the
    // connection's context, so one deleted in the meantime is not touched.
    for (QWidget *popup : std::as_const(popups))
        connect(m_picker, &QDialog::finished, popup, [popup, owner] { showOnceFocusHasReturned(popup, owner); });
    m_picker->setOption(QColorDialog::ShowAlphaChannel, m_pickerStyle == QZColorWellSystemPickerStyle::withAlpha);
    // The dialog needs a valid colour to start from, so white stands in for none, and the well
    // keeps its own colour until one is selected.
    m_picker->setCurrentColor(m_color.isValid() ? m_color : QColor(Qt::white));
    m_picker->show();
    m_picker->raise();
}

} // namespace qz
