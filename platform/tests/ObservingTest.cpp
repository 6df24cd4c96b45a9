/*
 * Checks how observers hear of changes and what happens when an object on either side goes away.
 * Key paths are followed through Qt properties whose objects are replaced, notifications go
 * through the one shared center, and weak pointers are read after their objects have died. An
 * `Observation` holds a callback in place: resetting it ends the calls, even from inside a
 * callback.
 */
#include <platform/KeyPath.h>
#include <platform/NotificationCenter.h>
#include <platform/Weak.h>
#include <testing/Testing.h>

#include <thread>

namespace qz {

class Node : public QObject
{
    Q_OBJECT
    Q_PROPERTY(std::shared_ptr<qz::Node> next MEMBER next NOTIFY nextChanged)
    Q_PROPERTY(int number MEMBER number NOTIFY numberChanged)

public:
    // Runs for each node, so registering the same type again has to be harmless.
    Node() { registerKeyPathLink<Node>(); }

    std::shared_ptr<Node> next;
    int number = 0;

Q_SIGNALS:
    void nextChanged();
    void numberChanged();
};

namespace {

TEST(KeyPath, KeepsReportingAfterItsMiddleObjectIsReplaced)
{
    Node root;
    const auto first = std::make_shared<Node>();
    const auto second = std::make_shared<Node>();
    // Assigning the member emits nothing. The later changes use `setProperty`, which emits the
    // NOTIFY signal of a MEMBER property.
    root.next = first;
    QList<QVariant> seen;
    const Observation observation =
        observeKeyPath(&root, "next.number", [&] { seen.append(valueForKeyPath(&root, "next.number")); });

    first->setProperty("number", 1);
    root.setProperty("next", QVariant::fromValue(second));
    first->setProperty("number", 2);
    EXPECT_TRUE(setValueForKeyPath(&root, "next.number", 3));
    root.setProperty("next", QVariant::fromValue(std::shared_ptr<Node>()));

    // The 1 comes from `first`, the 0 from `second` taking its place, the 3 from the write through
    // the path, and the empty value from the null link. The 2 is absent, since `first` had left
    // the path by then.
    EXPECT_EQ(seen, (QList<QVariant>{1, 0, 3, {}}));
    EXPECT_FALSE(setValueForKeyPath(&root, "next.number", 4));
    EXPECT_FALSE(setValueForKeyPath(&root, "missing", 4));
}

TEST(KeyPath, RunsThroughDynamicPropertiesAndMayEndItself)
{
    QObject root;
    Node child;
    int calls = 0;
    Observation observation;
    // The path is observed before `child` exists. Setting the child is call 1 and its number 1 is
    // call 2, which ends the observation, so the number 2 goes unheard.
    observation = observeKeyPath(&root, "child.number", [&] {
        if (++calls == 2)
            observation.reset();
    });

    root.setProperty("child", QVariant::fromValue(&child));
    child.setProperty("number", 1);
    child.setProperty("number", 2);
    EXPECT_EQ(calls, 2);
}

TEST(NotificationCenter, FiltersBySenderAndSkipsAnObserverEndedMeanwhile)
{
    NotificationCenter &center = NotificationCenter::instance();
    QObject sender;
    QObject other;
    QString heard;
    Observation last;
    const Observation first = center.observe("ping", &sender, [&](const Notification &) {
        heard += "first ";
        last.reset();
    });
    last = center.observe("ping", [&](const Notification &) { heard += "last "; });

    center.post("ping", &other);
    center.post("ping", &sender);
    // The post by `other` reaches the unfiltered observer alone. The post by `sender` reaches
    // `first`, which ends `last` before its turn.
    EXPECT_EQ(heard, "last first ");
}

TEST(NotificationCenter, QueuesAPostFromAnotherThreadAndKeepsItsSharedSender)
{
    QString heard;
    const Observation observation = NotificationCenter::instance().observe(
        "ping", [&](const Notification &notification) { heard = notification.sender->objectName(); });
    auto sender = std::make_shared<QObject>();
    sender->setObjectName("item");
    std::thread([&] { NotificationCenter::instance().post("ping", sender); }).join();
    // Drops the test's own reference, so the queued notification has to keep the sender alive
    // until it is delivered.
    sender.reset();

    EXPECT_EQ(heard, "");
    test::settle();
    EXPECT_EQ(heard, "item");
}

TEST(Weak, ReadsNullOnceItsObjectHasGoneAndDoesNotFollowCopies)
{
    Weak<Trackable> plain;
    Weak<QObject> object;
    std::optional<Trackable> copy;
    {
        Trackable source;
        QObject other;
        plain = &source;
        object = &other;
        // The copy outlives the block, and `plain` must still read null rather than pass over to
        // it.
        copy = source;
        EXPECT_EQ(plain.get(), &source);
        EXPECT_EQ(object.get(), &other);
    }
    EXPECT_FALSE(plain);
    EXPECT_FALSE(object);
}

} // namespace
} // namespace qz

#include "ObservingTest.moc"
