#pragma once

#include <outside/sundry/Export.h>
#include <platform/Weak.h>

#include <QObject>

#include <functional>

namespace qz {

/// Receives the requests of a row of transport buttons and tells them what to show. Offsets are seconds.
class SUNDRY_EXPORT TransportControlDelegate : public virtual Trackable
{
public:
    virtual bool isPlaying() const = 0;
    virtual bool isTransportEnabled() const = 0;

    /// Calls `handler` after each change of isPlaying() or isTransportEnabled(), until `context` is destroyed or the
    /// connection is broken.
    virtual QMetaObject::Connection onTransportStateChanged(QObject *context, std::function<void()> handler) = 0;

    virtual void goToStart(double offset) = 0;
    virtual void goToEnd(double offset) = 0;
    virtual void skipBackward(double offset) = 0;
    virtual void skipForward(double offset) = 0;
    virtual void rewind() = 0;
    virtual void fastForward() = 0;
    virtual void stepBackward() = 0;
    virtual void stepForward() = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
};

} // namespace qz
