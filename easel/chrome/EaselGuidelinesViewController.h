#pragma once

#include <easel/Export.h>
#include <platform/controls/Controller.h>

class QCheckBox;
class QLabel;

namespace qz {

class QZSegmentedColorWell;

/// A panel of the alignment guides' options, for the host's own settings or popovers. It is wired to nothing: the host
/// connects the controls, which exist from the start, to the options of its canvases.
class EASEL_EXPORT EaselGuidelinesViewController : public Controller
{
    Q_OBJECT

public:
    explicit EaselGuidelinesViewController(QWidget *parent = nullptr);

    QLabel *alignmentGuidesLabel() const { return m_label; }
    QZSegmentedColorWell *alignmentGuidesColorWell() const { return m_colorWell; }
    QCheckBox *alignmentGuidesRelativeSpacingCheckbox() const { return m_relativeSpacing; }
    QCheckBox *alignmentGuidesRelativeSizingCheckbox() const { return m_relativeSizing; }
    QCheckBox *alignmentGuidesObjectCenterCheckbox() const { return m_objectCenter; }
    QCheckBox *alignmentGuidesObjectEdgeCheckbox() const { return m_objectEdge; }

private:
    QLabel *m_label;
    QZSegmentedColorWell *m_colorWell;
    QCheckBox *m_relativeSpacing;
    QCheckBox *m_relativeSizing;
    QCheckBox *m_objectCenter;
    QCheckBox *m_objectEdge;
};

} // namespace qz
