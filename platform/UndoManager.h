#pragma once

#include <platform/Bundle.h>
#include <platform/Export.h>
#include <platform/Weak.h>

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace qz {

/// An undo history of closures that register their own inverse while they play.
///
/// What is registered during one event forms one group, which is undone as one, in reverse order. That group closes
/// when control is back in the event loop that delivered the event, at the latest before the next input event,
/// undo() or redo(). The nested loop of a dialog does not close it.
class PLATFORM_EXPORT UndoManager : public QObject
{
    Q_OBJECT

public:
    explicit UndoManager(QObject *parent = nullptr);
    ~UndoManager() override;

    /// Registers `step`, to be called as `step(*target)`; during undo it goes to the redo side. The target, a
    /// Trackable or QObject, is held weakly and its steps are skipped once it has gone. The step owns its captures.
    template<typename Target, typename Step>
    void registerUndo(Target *target, Step step)
    {
        if (!isUndoRegistrationEnabled())
            return;
        const Weak<Target> weak(target);
        addStep({identityOf(target), [weak] { return weak.get() != nullptr; },
                 [weak, step = std::move(step)]() mutable { step(*weak); }});
    }

    /// Names the group that is open, is about to open or has just closed in this event; the last name wins.
    /// Ignored while registration is disabled.
    void setActionName(const QString &name);

    /// Explicit groups nest and may span events. One that stays empty vanishes and leaves redo alone.
    void beginUndoGrouping();
    void endUndoGrouping();
    /// The number of explicit groups that are open.
    int groupingLevel() const;

    /// Whether a gesture holds an explicit group of its own.
    enum class GestureGrouping { none, grouped };
    /// A gesture under way, such as a drag or a held key, that a slot of aboutToPlay() ends, so that what it did is
    /// registered before undo() or redo() plays. While one is open, undo is offered even on an empty history, and in
    /// spite of the explicit group that a grouped gesture holds from its beginning to its end; any other explicit
    /// group still refuses it. Counted; prefer UndoGesture.
    void beginGesture(GestureGrouping grouping = GestureGrouping::none);
    void endGesture(GestureGrouping grouping = GestureGrouping::none);
    /// The number of gestures that are open.
    int gestureLevel() const;

    /// Ends the current event's group now. For code that makes several separate edits without an event loop.
    void closeEventGroup();

    /// Counted. Prefer UndoDisabler.
    void disableUndoRegistration();
    void enableUndoRegistration();
    bool isUndoRegistrationEnabled() const;

    /// False while a group is playing, or while an explicit group is open that no gesture holds. True during a
    /// gesture, which ends before undo() plays.
    bool canUndo() const;
    bool canRedo() const;
    bool isUndoing() const;
    bool isRedoing() const;
    QString undoActionName() const;
    QString redoActionName() const;

    void removeAllActions();
    /// Drops the undo and redo steps aimed at `target`, and the groups that this leaves empty.
    template<typename Target>
    void removeAllActions(const Target *target)
    {
        removeSteps(identityOf(target));
    }

    /// How steps name their target: the complete object, the same whichever base class the pointer has.
    template<typename Target>
    static const void *identityOf(const Target *target)
    {
        return dynamic_cast<const void *>(target);
    }

public Q_SLOTS:
    void undo();
    void redo();

Q_SIGNALS:
    /// canUndo(), canRedo() or an action name may have changed.
    void changed();
    /// The first step of a group of new edits, aimed at `target` (as identityOf() gives it), is about to be
    /// registered. A step that a slot registers comes first in the group, and so is undone last.
    void willOpenGroup(const void *target);
    /// A group of new edits has entered the history.
    void didCloseGroup();
    /// undo() or redo() has been called and has not yet done anything. What is under way may finish here: its
    /// registrations join the open group, which is then the one that undo() takes back.
    void aboutToPlay();
    /// A group is about to be played, after the open one has closed: what is registered from now until didUndo() or
    /// didRedo() is the inverse of that group.
    void willUndo();
    void willRedo();
    void didUndo();
    void didRedo();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Step
    {
        const void *target;
        std::function<bool()> isAlive;
        std::function<void()> play;
    };
    struct Private;

    void addStep(Step step);
    void removeSteps(const void *target);

    std::unique_ptr<Private> d;
};

/// Disables registration for its lifetime. The manager may be null, and may go first.
class PLATFORM_EXPORT UndoDisabler
{
public:
    explicit UndoDisabler(UndoManager *manager);
    ~UndoDisabler();
    Q_DISABLE_COPY_MOVE(UndoDisabler)

private:
    QPointer<UndoManager> m_manager;
};

/// Holds an explicit group open for its lifetime. The manager may be null, and may go first.
class PLATFORM_EXPORT UndoGroup
{
public:
    explicit UndoGroup(UndoManager *manager);
    ~UndoGroup();
    Q_DISABLE_COPY_MOVE(UndoGroup)

private:
    QPointer<UndoManager> m_manager;
};

/// Holds a gesture open for its lifetime. The manager may be null, and may go first.
class PLATFORM_EXPORT UndoGesture
{
public:
    explicit UndoGesture(UndoManager *manager,
                         UndoManager::GestureGrouping grouping = UndoManager::GestureGrouping::none);
    ~UndoGesture();
    Q_DISABLE_COPY_MOVE(UndoGesture)

private:
    QPointer<UndoManager> m_manager;
    UndoManager::GestureGrouping m_grouping;
};

/// Registers `(target->*setter)(oldValue)` with `target->undoManager()`, if there is one:
/// `recordUndo(this, &Element::setOpacity, std::exchange(m_opacity, opacity), undoNames::opacity);`
/// The name, a LocalizedText or QString, may be left out.
template<typename Target, typename Setter, typename Value, typename... Name>
void recordUndo(Target *target, Setter setter, Value oldValue, const Name &...name)
{
    static_assert(sizeof...(Name) <= 1);
    UndoManager *manager = target->undoManager();
    if (!manager || !manager->isUndoRegistrationEnabled())
        return;
    manager->registerUndo(
        target, [setter, value = std::move(oldValue)](Target &object) { std::invoke(setter, object, value); });
    (manager->setActionName(name), ...);
}

} // namespace qz
