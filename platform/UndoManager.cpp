#include <platform/Observation.h>
#include <platform/UndoManager.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QScopeGuard>
#include <QThread>

#include <algorithm>
#include <optional>
#include <ranges>

namespace qz {
namespace {

/// Code that runs before the application's loop counts as inside it, or its group would wait for that loop to end.
int loopLevel()
{
    return std::max(1, QThread::currentThread()->loopLevel());
}

bool startsUserAction(const QEvent &event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

struct UndoManager::Private
{
    struct Group
    {
        QString name;
        std::vector<Step> steps;

        bool isAlive() const
        {
            return std::ranges::any_of(steps, [](const Step &step) { return step.isAlive(); });
        }
    };
    using Stack = std::vector<Group>;
    enum class State { recording, undoing, redoing };

    /// The stretch of time during which registrations, and a name, belong together.
    struct Event
    {
        int loopLevel;
        Observation wakeUp;
    };

    static const Group *topOf(const Stack &stack)
    {
        const auto top = std::ranges::find_if(stack.rbegin(), stack.rend(), &Group::isAlive);
        return top == stack.rend() ? nullptr : &*top;
    }

    bool isIdle() const { return state == State::recording && explicitGroups == 0; }
    /// Idle once the gestures under way have ended.
    bool isIdleAfterGestures() const { return state == State::recording && explicitGroups == gestureGroups; }

    void enterEvent()
    {
        if (state != State::recording)
            return;
        if (event) {
            // A group that began inside a dialog goes on in the handler that ran the dialog.
            event->loopLevel = std::min(event->loopLevel, loopLevel());
            return;
        }
        event.emplace(Event{loopLevel(), {}});
        if (!qApp)
            return;
        qApp->installEventFilter(&q);
        const auto leave = [this] { leaveEventUnlessNested(); };
        QMetaObject::invokeMethod(&q, leave, Qt::QueuedConnection);
        // A dialog's loop uses up the queued call.
        if (auto *dispatcher = QAbstractEventDispatcher::instance())
            event->wakeUp = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &q, leave);
    }

    void leaveEventUnlessNested()
    {
        if (event && loopLevel() <= event->loopLevel)
            q.closeEventGroup();
    }

    void leaveEvent()
    {
        if (event && qApp)
            qApp->removeEventFilter(&q);
        event.reset();
    }

    void play(Stack &from, Stack &to, State playing)
    {
        // Kept until the end: a group whose targets have gone may be the last owner of the next one's.
        Stack skipped;
        for (; !from.back().isAlive(); from.pop_back())
            skipped.push_back(std::move(from.back()));
        const Group group = std::move(from.back());
        from.pop_back();

        state = playing;
        open = {group.name, {}};
        const auto finish = qScopeGuard([&] {
            if (!open.steps.empty())
                to.push_back(std::move(open));
            open = {};
            removedWhilePlaying.clear();
            state = State::recording;
        });
        for (auto step = group.steps.rbegin(); step != group.steps.rend(); ++step) {
            if (step->isAlive() && !removedWhilePlaying.contains(step->target))
                step->play();
        }
    }

    UndoManager &q;
    Stack undoStack;
    Stack redoStack;
    Group open;
    std::optional<Event> event;
    QList<const void *> removedWhilePlaying;
    State state = State::recording;
    int explicitGroups = 0;
    int gestures = 0;
    /// The explicit groups that gestures hold, which end with them.
    int gestureGroups = 0;
    int disabled = 0;
};

UndoManager::UndoManager(QObject *parent)
    : QObject(parent)
    , d(new Private{*this})
{}

UndoManager::~UndoManager()
{
    // Steps own objects whose destructors may still talk to their manager.
    ++d->disabled;
    blockSignals(true);
    removeAllActions();
}

void UndoManager::addStep(Step step)
{
    d->enterEvent();
    if (d->state == Private::State::recording && d->open.steps.empty())
        Q_EMIT willOpenGroup(step.target);
    d->open.steps.push_back(std::move(step));
    if (d->state == Private::State::recording && d->open.steps.size() == 1) {
        const Private::Stack discarded = std::exchange(d->redoStack, {});
        Q_EMIT changed();
    }
}

void UndoManager::setActionName(const QString &name)
{
    if (!isUndoRegistrationEnabled())
        return;
    d->enterEvent();
    d->open.name = name;
}

void UndoManager::beginUndoGrouping()
{
    d->enterEvent();
    if (d->explicitGroups++ == 0)
        Q_EMIT changed();
}

void UndoManager::endUndoGrouping()
{
    if (d->explicitGroups == 0) {
        qWarning("UndoManager::endUndoGrouping: no group is open");
        return;
    }
    // The steps stay open until the event ends, so that they can still be named.
    d->enterEvent();
    if (--d->explicitGroups == 0)
        Q_EMIT changed();
}

int UndoManager::groupingLevel() const
{
    return d->explicitGroups;
}

void UndoManager::beginGesture(GestureGrouping grouping)
{
    if (grouping == GestureGrouping::grouped) {
        ++d->gestureGroups;
        beginUndoGrouping();
    }
    if (d->gestures++ == 0)
        Q_EMIT changed();
}

void UndoManager::endGesture(GestureGrouping grouping)
{
    if (d->gestures == 0 || (grouping == GestureGrouping::grouped && d->gestureGroups == 0)) {
        qWarning("UndoManager::endGesture: no such gesture is open");
        return;
    }
    if (grouping == GestureGrouping::grouped) {
        --d->gestureGroups;
        endUndoGrouping();
    }
    if (--d->gestures == 0)
        Q_EMIT changed();
}

int UndoManager::gestureLevel() const
{
    return d->gestures;
}

void UndoManager::closeEventGroup()
{
    if (d->state != Private::State::recording)
        return;
    d->leaveEvent();
    if (d->explicitGroups > 0)
        return;
    Private::Group group = std::exchange(d->open, {});
    if (group.steps.empty())
        return;
    d->undoStack.push_back(std::move(group));
    Q_EMIT didCloseGroup();
    Q_EMIT changed();
}

void UndoManager::disableUndoRegistration()
{
    ++d->disabled;
}

void UndoManager::enableUndoRegistration()
{
    if (d->disabled == 0)
        qWarning("UndoManager::enableUndoRegistration: registration is not disabled");
    else
        --d->disabled;
}

bool UndoManager::isUndoRegistrationEnabled() const
{
    return d->disabled == 0;
}

bool UndoManager::canUndo() const
{
    return d->isIdleAfterGestures() && (d->gestures > 0 || d->open.isAlive() || Private::topOf(d->undoStack));
}

bool UndoManager::canRedo() const
{
    return d->isIdleAfterGestures() && Private::topOf(d->redoStack);
}

bool UndoManager::isUndoing() const
{
    return d->state == Private::State::undoing;
}

bool UndoManager::isRedoing() const
{
    return d->state == Private::State::redoing;
}

QString UndoManager::undoActionName() const
{
    const Private::Group *top = !isUndoing() && d->open.isAlive() ? &d->open : Private::topOf(d->undoStack);
    return top ? top->name : QString();
}

QString UndoManager::redoActionName() const
{
    const Private::Group *top = Private::topOf(d->redoStack);
    return top ? top->name : QString();
}

void UndoManager::undo()
{
    Q_EMIT aboutToPlay();
    closeEventGroup();
    // A gesture that has not ended here still holds its group, or has left nothing to take back.
    if (!d->isIdle() || !Private::topOf(d->undoStack))
        return;
    Q_EMIT willUndo();
    d->play(d->undoStack, d->redoStack, Private::State::undoing);
    Q_EMIT didUndo();
    Q_EMIT changed();
}

void UndoManager::redo()
{
    Q_EMIT aboutToPlay();
    closeEventGroup();
    if (!d->isIdle() || !Private::topOf(d->redoStack))
        return;
    Q_EMIT willRedo();
    d->play(d->redoStack, d->undoStack, Private::State::redoing);
    Q_EMIT didRedo();
    Q_EMIT changed();
}

void UndoManager::removeAllActions()
{
    const auto discarded =
        std::tuple(std::exchange(d->undoStack, {}), std::exchange(d->redoStack, {}), std::exchange(d->open, {}));
    Q_EMIT changed();
}

void UndoManager::removeSteps(const void *target)
{
    // Destroyed last, when the history is sound again: a step's captures may call back from their destructors.
    std::vector<Step> discarded;
    const auto strip = [&](Private::Group &group) {
        const auto aimed =
            std::ranges::stable_partition(group.steps, [&](const Step &step) { return step.target != target; });
        std::ranges::move(aimed, std::back_inserter(discarded));
        group.steps.erase(aimed.begin(), aimed.end());
    };
    for (Private::Stack *stack : {&d->undoStack, &d->redoStack}) {
        std::ranges::for_each(*stack, strip);
        std::erase_if(*stack, [](const Private::Group &group) { return group.steps.empty(); });
    }
    strip(d->open);
    if (d->state != Private::State::recording)
        d->removedWhilePlaying.append(target);
    Q_EMIT changed();
}

bool UndoManager::eventFilter(QObject *watched, QEvent *event)
{
    // One action reaches the window, then perhaps a new focus widget, the widget and its parents: the window comes
    // first. Only simulated input can skip it, and that is followed by a turn of the event loop.
    if (watched->isWindowType() && startsUserAction(*event))
        d->leaveEventUnlessNested();
    return false;
}

UndoDisabler::UndoDisabler(UndoManager *manager)
    : m_manager(manager)
{
    if (m_manager)
        m_manager->disableUndoRegistration();
}

UndoDisabler::~UndoDisabler()
{
    if (m_manager)
        m_manager->enableUndoRegistration();
}

UndoGesture::UndoGesture(UndoManager *manager, UndoManager::GestureGrouping grouping)
    : m_manager(manager)
    , m_grouping(grouping)
{
    if (m_manager)
        m_manager->beginGesture(m_grouping);
}

UndoGesture::~UndoGesture()
{
    if (m_manager)
        m_manager->endGesture(m_grouping);
}

UndoGroup::UndoGroup(UndoManager *manager)
    : m_manager(manager)
{
    if (m_manager)
        m_manager->beginUndoGrouping();
}

UndoGroup::~UndoGroup()
{
    if (m_manager)
        m_manager->endUndoGrouping();
}

} // namespace qz
