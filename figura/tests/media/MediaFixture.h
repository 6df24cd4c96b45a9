/*
 * Makes the running test the owner of the media fills it creates, so their edits register in an
 * undo manager that the test can read and rewind. Beside it stand a counter of notifications and a
 * builder of audio channels numbered from zero.
 */
#pragma once

#include <figura/media/QZMediaFill.h>
#include <outside/wireform/ProtobufSerializableError.h>
#include <platform/NotificationCenter.h>
#include <platform/UndoManager.h>
#include <testing/Testing.h>

namespace qz::test {

/// A test that is the document: it owns fills, and lends them its undo manager and its base.
struct MediaTest : testing::Test, QZMediaFillParent
{
    UndoManager *undoManager() const override { return &undo; }
    QUrl documentRelativeBaseURL() const override { return base; }

    std::shared_ptr<QZMediaFill> owned(std::shared_ptr<QZMediaFill> fill)
    {
        fill->setOwner(this);
        return fill;
    }
    std::shared_ptr<QZMediaFill> owned(QZMediaFillType type) { return owned(QZMediaFill::create(type)); }

    // Mutable because undoManager() is const yet hands out a pointer through which edits are
    // registered.
    mutable UndoManager undo;
    QUrl base;
};

struct NotificationCount
{
    explicit NotificationCount(const QString &name, const QObject *sender = nullptr)
    {
        // The handler captures this, so a counter must stay at one address while it observes.
        const auto count = [this](const Notification &) { ++value; };
        auto &center = NotificationCenter::instance();
        observation = sender ? center.observe(name, sender, count) : center.observe(name, count);
    }

    int value = 0;
    Observation observation;
};

inline QZMediaAudioChannels makeChannels(int count)
{
    QZMediaAudioChannels channels;
    for (int index = 0; index < count; ++index)
        channels.append(std::make_shared<QZMediaAudioChannel>(index));
    return channels;
}

} // namespace qz::test
