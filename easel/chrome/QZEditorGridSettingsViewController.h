#pragma once

#include <platform/Observation.h>

#include <QWidget>

#include <optional>

class QCheckBox;

namespace qz {

class EaselViewController;
class Field;
class QZSegmentedColorWell;
class Stepper;

/// The content of the toolbar's grid popover. While it is bound, every edit lands in the canvas's options at once.
class QZEditorGridSettingsViewController : public QWidget
{
    Q_OBJECT

public:
    explicit QZEditorGridSettingsViewController(EaselViewController &canvas);

    void bind();
    void unbind();

    /// The spacing is shown in this unit, and in points without one.
    void setUnitLabel(const std::optional<QString> &label);
    /// Canvas points per unit, and so per step.
    void setUnitRatio(std::optional<double> ratio);

    QCheckBox *showGridCheckbox() const { return m_showGridCheckbox; }
    QZSegmentedColorWell *gridColorWell() const { return m_gridColorWell; }
    Field *gridSpacingTextField() const { return m_spacing.field; }
    Stepper *gridSpacingStepper() const { return m_spacing.stepper; }
    Field *gridSubdivisionsTextField() const { return m_subdivisions.field; }
    Stepper *gridSubdivisionsStepper() const { return m_subdivisions.stepper; }

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    struct NumberRow
    {
        Field *field;
        Stepper *stepper;
    };

    static NumberRow makeNumberRow(double minimum, double maximum);
    void setupMajorGridFormatter();
    void showOptions();

    EaselViewController &m_canvas;
    std::optional<QString> m_unitLabel;
    std::optional<double> m_unitRatio;
    QCheckBox *m_showGridCheckbox;
    QZSegmentedColorWell *m_gridColorWell;
    NumberRow m_spacing;
    NumberRow m_subdivisions;
    Observations m_bindings;
};

} // namespace qz
