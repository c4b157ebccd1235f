#pragma once
// What the benchmarks that compare the program's reading with a plain QSqlQuery share:
// the application object, a data controller on a SQLite file that the benchmark fills,
// and a reporter that prints the ratio of two benchmarks' mean times.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/DataController.h"

namespace quillory::bench {

// Keeps the mean time per iteration of each benchmark for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

// Fills a new SQLite file with makeDatabase, opens *controller on it, runs the registered
// benchmarks and prints "<label>: <measured / baseline> (target: at most <target>)".
inline int runRatioBenchmark(int argc, char** argv, TDataController*& controller,
                             const std::function<bool(const QString& file)>& makeDatabase, const char* measured,
                             const char* baseline, const char* label, double target)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.db"));
    if (!makeDatabase(file))
        return 1;
    TDataController dc;
    dc.setProvider(QStringLiteral("OLE: SQLite Embedded Database"));
    dc.setDatasource(file);
    if (!dc.open()) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(file));
        return 1;
    }
    controller = &dc;

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    controller = nullptr;
    const double a = reporter.times[measured];
    const double b = reporter.times[baseline];
    if (a > 0 && b > 0)
        std::printf("%s: %.2f (target: at most %.2f)\n", label, a / b, target);
    return 0;
}

}  // namespace quillory::bench
