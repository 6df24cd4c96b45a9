#include <platform/DeferredSettings.h>

#include <QEvent>

namespace qz {

bool DeferredSettings::event(QEvent *event)
{
    constexpr int delayInMilliseconds = 1000;

    // QSettings posts one such request, and no other until that has been served.
    if (event->type() == QEvent::UpdateRequest) {
        m_delay.start(delayInMilliseconds, this);
        return true;
    }
    if (event->type() != QEvent::Timer)
        return QSettings::event(event);

    m_delay.stop();
    QEvent request(QEvent::UpdateRequest);
    return QSettings::event(&request);
}

} // namespace qz
