#pragma once

#include <outside/flourish/Export.h>
#include <platform/Observation.h>
#include <platform/controls/Controller.h>

class QCheckBox;
class QToolButton;

namespace qz {

class QZEffectDetailViewController;

/// The card of its represented QZEffect in an effects stack: a switch, buttons to move and remove it, its variables.
class FLOURISH_EXPORT QZEffectContainerViewController : public Controller
{
    Q_OBJECT

public:
    explicit QZEffectContainerViewController(QWidget *parent = nullptr);

    void setRepresentedObject(std::shared_ptr<QObject> object) override;
    void setPosition(int index, int count);

Q_SIGNALS:
    void enableRequested(bool enabled);
    /// By −1 or 1 places.
    void moveRequested(int places);
    void removeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    QCheckBox *m_switch;
    QToolButton *m_upButton;
    QToolButton *m_downButton;
    QZEffectDetailViewController *m_detail;
    Observation m_effectObservation;
};

} // namespace qz
