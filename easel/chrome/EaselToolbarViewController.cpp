#include <easel/EaselBundle.h>
#include <easel/canvas/EaselDocumentView.h>
#include <easel/canvas/EaselViewController.h>
#include <easel/canvas/UnitRatio.h>
#include <easel/chrome/EaselToolbarViewController.h>
#include <easel/chrome/EaselZoomControl.h>
#include <easel/chrome/EditorToolbarButton.h>
#include <easel/chrome/QZEditorGridSettingsViewController.h>
#include <easel/chrome/ReadOutField.h>
#include <easel/chrome/StandardToolbarButton.h>
#include <easel/element/EaselImageName.h>
#include <platform/controls/Controls.h>
#include <platform/controls/Popover.h>

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <bit>

namespace qz {
namespace {

constexpr QMargins stackMargins(17, 2, 16, 2);
constexpr int positionLabelSpace = 2;
constexpr int positionFieldSpace = 4;
constexpr int minimumFieldWidth = 55;
constexpr int rightStackSpacing = 12;
constexpr float backgroundOpacity = 0.94f;

QZCustomNumberFormatter valueFormatter(const std::optional<QString> &unitLabel, std::optional<double> unitRatio)
{
    const QString label = unitLabel.value_or(QString()).trimmed();
    QZCustomNumberFormatter formatter(label, false, unitLabel ? unitRatio.value_or(1) : 1);
    formatter.usesGroupingSeparator = true;
    if (!unitLabel) {
        formatter.maximumFractionDigits = 0;
    } else if (!label.isEmpty()) {
        formatter.minimumFractionDigits = 1;
        formatter.maximumFractionDigits = 1;
    }
    return formatter;
}

/// Equal to the bit, as −0 and 0 may read differently.
bool isSameValue(std::optional<double> a, std::optional<double> b)
{
    return a.has_value() == b.has_value() && (!a || std::bit_cast<quint64>(*a) == std::bit_cast<quint64>(*b));
}

} // namespace

EaselToolbarViewController::EaselToolbarViewController(EaselViewController &canvas)
    : QWidget(&canvas)
    , m_canvas(canvas)
    , m_unitLabel(easelBundle().text("QZ_POINTS_SPACED_ABBREVIATION"))
    , m_rightStack(new QHBoxLayout)
    , m_gridButton(standardToolbarButton(EaselImageName::gridButtonIcon, "QZ_GRID_SETTINGS"))
    , m_rulerButton(standardToolbarButton(EaselImageName::rulerButtonIcon, "QZ_RULERS"))
    , m_zoomControl(new EaselZoomControl(canvas))
    , m_gridSettings(std::make_unique<QZEditorGridSettingsViewController>(canvas))
    , m_gridSettingsPopover(new Popover(Popover::Behavior::transient, this))
{
    setAttribute(Qt::WA_NoMousePropagation);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_gridSettingsPopover->setContent(m_gridSettings.get());

    m_rightStack->setObjectName("rightStack");
    m_rightStack->setSpacing(rightStackSpacing);
    m_rightStack->addWidget(m_gridButton);
    m_rightStack->addWidget(m_rulerButton);
    m_rightStack->addWidget(m_zoomControl);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(stackMargins);
    row->addLayout(makeReadOuts());
    row->addStretch(1);
    row->addLayout(m_rightStack);
    setupFormatters();

    connect(m_gridButton, &QToolButton::clicked, this, &EaselToolbarViewController::gridButtonAction);
    connect(m_rulerButton, &QToolButton::clicked, this, [this] {
        m_canvas.toggleRulers();
        syncButtonStates();
    });
}

EaselToolbarViewController::~EaselToolbarViewController()
{
    setAdditionalItems({});
}

QHBoxLayout *EaselToolbarViewController::makeReadOuts()
{
    auto *leftStack = new QHBoxLayout;
    leftStack->setObjectName("leftStack");
    leftStack->setSpacing(0);
    for (const auto &[quantity, name] : {std::pair(X, "X"), {Y, "Y"}, {W, "W"}, {H, "H"}}) {
        QLabel *label = makeLabel(QString(name) + u':');
        label->setFont(systemFont(ControlSize::compact, QFont::Bold));
        // Of a fixed size, so that a new text lays nothing out again: a label asks its window for that at every text
        // unless its size is fixed both ways. It is as high as its one line, level with the name beside it.
        auto *field = m_readOuts[quantity].field = new ReadOutField;
        field->setTextFormat(Qt::PlainText);
        field->setFont(systemFont(ControlSize::compact));
        field->setText(QStringLiteral("0"));
        field->setFixedHeight(field->sizeHint().height());
        field->clear();
        field->setObjectName(name);
        if (quantity != X)
            leftStack->addSpacing(positionFieldSpace);
        leftStack->addWidget(label);
        leftStack->addSpacing(positionLabelSpace);
        leftStack->addWidget(field, 0, Qt::AlignVCenter);
    }
    return leftStack;
}

void EaselToolbarViewController::setUnitLabel(const std::optional<QString> &label)
{
    m_unitLabel = label;
    setupFormatters();
    m_gridSettings->setUnitLabel(label);
}

void EaselToolbarViewController::setUnitRatio(std::optional<double> ratio)
{
    m_unitRatio = ratio ? std::optional(usableUnitRatio(*ratio)) : std::nullopt;
    setupFormatters();
    m_gridSettings->setUnitRatio(ratio);
}

void EaselToolbarViewController::setupFormatters()
{
    m_formatter = valueFormatter(m_unitLabel, m_unitRatio);
    // Each field is measured again, as its text may keep its characters but not its width.
    for (ReadOut &readOut : m_readOuts) {
        readOut.field->setFixedWidth(minimumFieldWidth);
        readOut.field->clear();
        readOut.formattedValue.reset();
    }
    for (ReadOut &readOut : m_readOuts)
        showValue(readOut);
}

void EaselToolbarViewController::setXPosition(std::optional<double> position)
{
    setValue(X, position);
}

void EaselToolbarViewController::setYPosition(std::optional<double> position)
{
    setValue(Y, position);
}

void EaselToolbarViewController::setSelectionWidth(std::optional<double> width)
{
    setValue(W, width);
}

void EaselToolbarViewController::setSelectionHeight(std::optional<double> height)
{
    setValue(H, height);
}

void EaselToolbarViewController::setValue(Quantity quantity, std::optional<double> value)
{
    ReadOut &readOut = m_readOuts[quantity];
    readOut.value = value;
    readOut.shownValue = (quantity == W || quantity == H) && value == 0.0 ? std::nullopt : value;
    showValue(readOut);
}

void EaselToolbarViewController::showValue(ReadOut &readOut)
{
    // A drag shows the same size at every step: the field and the row have nothing to do then, and the text need not
    // be made again.
    if (readOut.formattedValue && isSameValue(*readOut.formattedValue, readOut.shownValue))
        return;
    readOut.formattedValue = readOut.shownValue;
    const QString text = readOut.shownValue ? m_formatter.text(*readOut.shownValue) : m_formatter.notANumberSymbol;
    if (text == readOut.field->text())
        return;
    // The toolbar is translucent, so the canvas beneath a field repaints with it. Marked on the canvas as well, the
    // field's area joins the canvas's own repaint of the same event, and the canvas paints once for both rather than
    // once for each: the window paints a widget that paints opaquely on its own unless the rest of what it repaints
    // meets the widget's area.
    if (QWidget *canvasView = m_canvas.canvasView(); canvasView && canvasView->isVisible()) {
        // Within one window the widgets' own offsets place it, without the screen's.
        const QPoint corner =
            canvasView->window() == readOut.field->window()
                ? canvasView->mapFrom(canvasView->window(), readOut.field->mapTo(readOut.field->window(), QPoint()))
                : canvasView->mapFromGlobal(readOut.field->mapToGlobal(QPoint()));
        const QRect field(corner, readOut.field->size());
        canvasView->update(field & canvasView->rect());
    }
    readOut.field->setText(text);
    // The fields stay equally wide and do not shrink back, so that the row stands still while the pointer moves.
    const int width = readOut.field->textAdvance() + 1;
    if (width > readOut.field->minimumWidth()) {
        for (const ReadOut &each : m_readOuts)
            each.field->setFixedWidth(width);
    }
}

QList<QWidget *> EaselToolbarViewController::additionalItems() const
{
    QList<QWidget *> items(m_additionalItems.cbegin(), m_additionalItems.cend());
    items.removeAll(nullptr);
    return items;
}

void EaselToolbarViewController::setAdditionalItems(const QList<QWidget *> &items)
{
    for (QWidget *item : additionalItems()) {
        if (item->parentWidget() == this)
            detachWidget(item);
    }
    m_additionalItems = {items.cbegin(), items.cend()};
    int position = 0;
    for (QWidget *item : additionalItems())
        attachWidget(m_rightStack, item, [&] { m_rightStack->insertWidget(position++, item, 0, Qt::AlignVCenter); });
}

void EaselToolbarViewController::syncButtonStates()
{
    m_gridButton->setChecked(m_canvas.isGridShowing());
    m_rulerButton->setChecked(m_canvas.rulersAreVisible());
    m_zoomControl->resetZoomButtonState();
}

void EaselToolbarViewController::gridButtonAction()
{
    if (QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier))
        m_canvas.setIsGridShowing(!m_canvas.isGridShowing());
    else
        showGridSettingsPopover();
    syncButtonStates();
}

void EaselToolbarViewController::showGridSettingsPopover()
{
    m_canvas.dismissCanvasToolbarPopovers();
    m_gridSettingsPopover->showRelativeTo(m_gridButton, Qt::BottomEdge);
}

void EaselToolbarViewController::closeGridSettingsPopover()
{
    m_gridSettingsPopover->hide();
}

void EaselToolbarViewController::paintEvent(QPaintEvent *)
{
    QColor background = palette().color(QPalette::Window);
    background.setAlphaF(backgroundOpacity);
    QPainter(this).fillRect(rect(), background);
}

} // namespace qz
