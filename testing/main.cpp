/*
 * Runs the GoogleTest suite under one QApplication, with settings kept in a temporary directory. A
 * message handler turns unannounced Qt warnings into test failures, and a listener reports
 * announced ones that never came, then leaves no settings or expectations to the next test.
 */
#include <testing/Testing.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// One warning uses up one entry, so a text announced twice has to occur twice.
QStringList expectedWarnings;
QtMessageHandler defaultHandler = nullptr;

/// Qt's remarks on running without a window system, a sound server or a graphics card.
bool describesTheMachine(const QString &message)
{
    constexpr const char *remarks[] = {"This plugin does not support",
                                       "PulseAudioService:", "Warning: \"Failed to connect:", "No RHI backend"};
    return std::ranges::any_of(remarks, [&](const char *remark) { return message.contains(remark); });
}

void failOnWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg || type == QtFatalMsg)
        return defaultHandler(type, context, message);
    // Checked before the expected texts, so a remark of this kind never uses one up.
    if (describesTheMachine(message))
        return;

    const auto expected =
        std::ranges::find_if(expectedWarnings, [&](const QString &text) { return message.contains(text); });
    if (expected != expectedWarnings.end())
        expectedWarnings.erase(expected);
    else
        ADD_FAILURE() << "Unexpected Qt warning: " << message.toStdString();
}

class Isolation : public testing::EmptyTestEventListener
{
    void OnTestEnd(const testing::TestInfo &) override
    {
        // Comes first, since a deferred deletion may still warn or write settings, which the steps
        // below then take in.
        qz::test::settle();
        QSettings().clear();
        for (const QString &text : std::exchange(expectedWarnings, {}))
            ADD_FAILURE() << "Missing Qt warning: " << text.toStdString();
    }
};

} // namespace

void qz::test::expectWarning(const QString &text)
{
    expectedWarnings.append(text);
}

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);

    const QTemporaryDir home;
    // Set before QApplication is constructed, because it loads its platform plugin then.
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QZ_TEST_PLATFORM", "offscreen").toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
    qputenv("XDG_CACHE_HOME", home.path().toUtf8());
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    QApplication application(argc, argv);
    QApplication::setOrganizationName("qzframeworks");
    QApplication::setApplicationName("tests");
    QApplication::setStyle("Fusion");

    defaultHandler = qInstallMessageHandler(failOnWarning);
    // The listeners take ownership. End events reach them in reverse order, so failures added
    // there precede the default printer's verdict on the test.
    testing::UnitTest::GetInstance()->listeners().Append(new Isolation);
    const int result = RUN_ALL_TESTS();
    qInstallMessageHandler(defaultHandler);
    return result;
}
