/*
 * Builds the panel as a grid of two columns, with the caption and the colour well in the first row
 * and the checkboxes below the well, whose controls are made without a parent and pass to the
 * panel as the grid takes them in.
 */
#include <easel/EaselBundle.h>
#include <easel/chrome/EaselGuidelinesViewController.h>
#include <outside/tincture/QZSegmentedColorWell.h>
#include <platform/controls/Controls.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

namespace qz {

EaselGuidelinesViewController::EaselGuidelinesViewController(QWidget *parent)
    : Controller(parent)
    , m_label(makeLabel(easelBundle().text("ALIGNMENT_GUIDES"), ControlSize::regular))
    , m_colorWell(new QZSegmentedColorWell(QZColorWellSystemPickerStyle::withAlpha))
    , m_relativeSpacing(new QCheckBox(easelBundle().text("SHOW_RELATIVE_SPACING")))
    , m_relativeSizing(new QCheckBox(easelBundle().text("SHOW_RELATIVE_SIZING")))
    , m_objectCenter(new QCheckBox(easelBundle().text("SHOW_OBJECT_CENTER_GUIDES")))
    , m_objectEdge(new QCheckBox(easelBundle().text("SHOW_OBJECT_EDGE_GUIDES")))
{
    constexpr int spacing = defaultSiblingSpacing;

    setFont(systemFont());
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_colorWell->setColor(Qt::blue);

    auto *form = new QGridLayout(this);
    form->setContentsMargins(spacing, spacing, spacing, spacing);
    form->setSpacing(spacing);
    form->addWidget(m_label, 0, 0);
    form->addWidget(m_colorWell, 0, 1, Qt::AlignLeft);
    // rowCount() is 1 after the first row and grows with each box, so they land in rows 1 to 4.
    for (QCheckBox *checkBox : {m_relativeSpacing, m_relativeSizing, m_objectCenter, m_objectEdge})
        form->addWidget(checkBox, form->rowCount(), 1);
    form->setColumnStretch(1, 1);
    // Spare height stays below the rows instead of spreading them apart.
    form->setAlignment(Qt::AlignTop);
}

} // namespace qz
