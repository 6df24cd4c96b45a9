/*
 * Checks that a new value is missing from the settings file at first, then gets there by itself
 * while events are processed, or at the latest when the settings object is destroyed.
 */
#include <platform/DeferredSettings.h>
#include <testing/Testing.h>

#include <QCoreApplication>
#include <QFile>
#include <QTest>

namespace qz::test {
namespace {

TEST(DeferredSettings, WritesReachTheDiskLaterOrWhenTheObjectGoes)
{
    auto settings = std::make_unique<DeferredSettings>();
    // The path is copied into the lambda because the last check runs after `settings` is gone.
    const auto isOnDisk = [path = settings->fileName()](const char *line) {
        QFile file(path);
        return file.open(QFile::ReadOnly) && file.readAll().contains(line);
    };

    settings->setValue("position", 1);
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(isOnDisk("position=1"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return isOnDisk("position=1"); }, 20000));

    settings->setValue("position", 2);
    QCoreApplication::sendPostedEvents();
    settings.reset();
    EXPECT_TRUE(isOnDisk("position=2"));
}

} // namespace
} // namespace qz::test
