#include <platform/controls/Controller.h>

#include <QShowEvent>

namespace qz {

Controller::Controller(QWidget *parent)
    : QWidget(parent)
{}

Controller::~Controller()
{
    // QWidget's destructor deletes the children, which must no longer reach us.
    expireWeakReferences();
}

std::shared_ptr<QObject> Controller::representedObject() const
{
    return m_representedObject;
}

void Controller::setRepresentedObject(std::shared_ptr<QObject> object)
{
    m_representedObject.swap(object);
}

void Controller::ensureLoaded()
{
    if (m_stage != Stage::unloaded)
        return;
    m_stage = Stage::loading;
    loadView();
    m_stage = Stage::loaded;
    viewDidLoad();
}

void Controller::setVisible(bool visible)
{
    // Qt leaves the place of a window that only the user has moved to the window manager when it is shown again.
    if (!visible && isWindow() && isVisible())
        setAttribute(Qt::WA_Moved);
    // Before Qt sizes the widget and shows its children.
    if (visible)
        ensureLoaded();
    QWidget::setVisible(visible);
}

void Controller::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ensureLoaded();
    if (!std::exchange(m_hasAppeared, true))
        viewWillAppear();
}

void Controller::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous() && std::exchange(m_hasAppeared, false))
        viewWillDisappear();
}

} // namespace qz
