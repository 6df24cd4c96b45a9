#include <benchmarks/Comparison.h>

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <map>

namespace {

constexpr int repetitions = 5;

std::vector<std::string> &caseNames()
{
    static std::vector<std::string> names;
    return names;
}

class ComparisonReporter : public benchmark::ConsoleReporter
{
public:
    ComparisonReporter()
        : ConsoleReporter(OO_None)
    {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.aggregate_name == "median")
                m_medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }

    void printComparisons() const
    {
        for (const std::string &name : caseNames()) {
            const auto ours = m_medians.find(name + "/ours");
            const auto peer = m_medians.find(name + "/peer");
            if (ours != m_medians.end() && peer != m_medians.end())
                std::printf("%s %.4f %.4f %.2f\n", name.c_str(), ours->second, peer->second,
                            ours->second / peer->second);
        }
    }

private:
    std::map<std::string, double> m_medians;
};

} // namespace

qz::Comparison::Comparison(const char *name, Side ours, Side peer, benchmark::IterationCount iterations, Timing timing)
{
    caseNames().emplace_back(name);
    for (const auto &[suffix, side] : {std::pair("/ours", ours), std::pair("/peer", peer)}) {
        benchmark::internal::Benchmark *registered =
            benchmark::RegisterBenchmark((std::string(name) + suffix).c_str(), side)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(repetitions)
                ->DisplayAggregatesOnly();
        if (timing == Timing::Reported)
            registered->UseManualTime();
        else
            registered->UseRealTime();
        if (iterations > 0)
            registered->Iterations(iterations);
    }
}

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);

    const QTemporaryDir home;
    // The first screen is the offscreen platform's own; cases at another device pixel ratio show on the others, which
    // lie far enough away that no window at the first one reaches them. Their ratios are Qt's own scale factors: the
    // offscreen platform reports a ratio of its configuration to the widgets, but gives their windows backing stores
    // of one pixel to a point, on which everything would be painted at 1×.
    QFile screens(home.filePath("screens.json"));
    screens.open(QIODevice::WriteOnly);
    screens.write(R"({"screens": [
        {"name": "1x", "x": 0, "y": 0, "width": 800, "height": 600},
        {"name": "1.5x", "x": 10000, "y": 0, "width": 2880, "height": 1620},
        {"name": "2x", "x": 20000, "y": 0, "width": 3840, "height": 2160}]})");
    screens.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toUtf8());
    qputenv("QT_SCREEN_SCALE_FACTORS", "1x=1;1.5x=1.5;2x=2");
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path());
    // The offscreen platform remarks on window operations that it has no use for.
    static const QtMessageHandler print =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
            if (!message.startsWith("This plugin does not support"))
                print(type, context, message);
        });
    QApplication application(argc, argv);

    ComparisonReporter reporter;
    const std::size_t casesRun = benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printComparisons();
    return casesRun > 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
