#pragma once

#include <platform/Export.h>

#include <QBasicTimer>
#include <QSettings>

namespace qz {

/// The application's settings, for a value that is written at every step of a drag.
///
/// The whole process can read a value back at once, but it reaches the disk only a moment later or when this object
/// goes. A plain QSettings rewrites its file on each turn of the event loop, and a temporary one on each write.
class PLATFORM_EXPORT DeferredSettings : public QSettings
{
protected:
    bool event(QEvent *event) override;

private:
    QBasicTimer m_delay;
};

} // namespace qz
