#pragma once

#include <outside/sundry/NumberFormatters.h>

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class QHBoxLayout;
class QToolButton;

namespace qz {

class EaselViewController;
class EaselZoomControl;
class Popover;
class QZEditorGridSettingsViewController;
class ReadOutField;

/// The strip over the canvas's bottom edge. On the left it reads out the pointer's position and the selection's size
/// in the host's unit; on the right it holds the host's items and the buttons for grid, rulers and zoom.
class EaselToolbarViewController : public QWidget
{
    Q_OBJECT

public:
    explicit EaselToolbarViewController(EaselViewController &canvas);
    ~EaselToolbarViewController() override;

    std::optional<QString> unitLabel() const { return m_unitLabel; }
    void setUnitLabel(const std::optional<QString> &label);
    /// Canvas points per unit.
    std::optional<double> unitRatio() const { return m_unitRatio; }
    void setUnitRatio(std::optional<double> ratio);

    /// In canvas points. No value shows as "----", and so does a width or height of 0.
    std::optional<double> xPosition() const { return m_readOuts[X].value; }
    void setXPosition(std::optional<double> position);
    std::optional<double> yPosition() const { return m_readOuts[Y].value; }
    void setYPosition(std::optional<double> position);
    std::optional<double> selectionWidth() const { return m_readOuts[W].value; }
    void setSelectionWidth(std::optional<double> width);
    std::optional<double> selectionHeight() const { return m_readOuts[H].value; }
    void setSelectionHeight(std::optional<double> height);

    /// The items remain the host's: one that is no longer listed is unparented.
    QList<QWidget *> additionalItems() const;
    void setAdditionalItems(const QList<QWidget *> &items);

    QToolButton *gridButton() const { return m_gridButton; }
    QToolButton *rulerButton() const { return m_rulerButton; }
    EaselZoomControl *zoomControl() const { return m_zoomControl; }
    /// Sets the three buttons to the canvas's flags.
    void syncButtonStates();

    QZEditorGridSettingsViewController *editorGridSettingsViewController() const { return m_gridSettings.get(); }
    Popover *gridSettingsPopover() const { return m_gridSettingsPopover; }
    void showGridSettingsPopover();
    void closeGridSettingsPopover();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    enum Quantity { X, Y, W, H };
    struct ReadOut
    {
        ReadOutField *field = nullptr;
        std::optional<double> value = 0.0;
        std::optional<double> shownValue;
        /// The shown value that the field's text was last made from, if it is still the text for it.
        std::optional<std::optional<double>> formattedValue;
    };

    QHBoxLayout *makeReadOuts();
    void setValue(Quantity quantity, std::optional<double> value);
    void showValue(ReadOut &readOut);
    void setupFormatters();
    void gridButtonAction();

    EaselViewController &m_canvas;
    std::optional<QString> m_unitLabel;
    std::optional<double> m_unitRatio = 1.0;
    QZCustomNumberFormatter m_formatter;
    std::array<ReadOut, 4> m_readOuts;
    QList<QPointer<QWidget>> m_additionalItems;
    QHBoxLayout *m_rightStack;
    QToolButton *m_gridButton;
    QToolButton *m_rulerButton;
    EaselZoomControl *m_zoomControl;
    std::unique_ptr<QZEditorGridSettingsViewController> m_gridSettings;
    Popover *m_gridSettingsPopover;
};

} // namespace qz
