#pragma once

#include <outside/flourish/Export.h>
#include <platform/controls/Controller.h>

namespace qz {

/// Edits the variables of its represented object, a QZEffect or QZTransition, in place: one row for each.
class FLOURISH_EXPORT QZEffectDetailViewController : public Controller
{
    Q_OBJECT

public:
    /// Posted after each finished edit, with the effect or transition as its sender.
    static constexpr QLatin1StringView didEndEditingValue{"didEndEditingValue"};

    explicit QZEffectDetailViewController(QWidget *parent = nullptr);

    /// Keeps the label column wide enough to line up with the panels around it.
    bool minimumLabelWidthEnabled() const { return m_minimumLabelWidthEnabled; }
    void setMinimumLabelWidthEnabled(bool enabled);

    void setRepresentedObject(std::shared_ptr<QObject> object) override;

protected:
    void viewDidLoad() override;

private:
    void rebuild();

    QWidget *m_rows = nullptr;
    bool m_minimumLabelWidthEnabled = false;
};

} // namespace qz
