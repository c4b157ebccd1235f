#pragma once
// The one way the benchmarks measure a ratio: two pieces of work, the measured one and
// its baseline, run interleaved (an uncounted warm-up pair, then A, B, A, B ...), each
// pair giving one ratio measured / baseline. The median of those ratios is the figure;
// the smallest and largest show how far it can be trusted. Google Benchmark stays the
// frame: every ratio is one registered benchmark (one iteration holding all pairs), its
// counters are the median, min and max, and after the run one line per ratio is printed:
//
//   name: median X.XX (min A.AA - max B.BB), target T
//
// A ratio registered with the target kNoTarget is printed for what it shows, without a
// target ("..., printed").
//
// Usage:
//   quillory::bench::registerRatio("restore / plain", restoreOnce, plainOnce, 15, 1.5);
//   return quillory::bench::runRatios(argc, argv);
#include <functional>
#include <string>
#include <vector>

namespace quillory::bench {

// One piece of work; false when it went wrong (a wrong row count ...), which stops the
// ratio with an error instead of giving a figure for work that was not done.
using BenchWork = std::function<bool()>;

// The target of a ratio that is printed only.
inline constexpr double kNoTarget = 0.0;

// How a piece of work is timed. ThreadCpu, the CPU time of the calling thread, is not
// disturbed by other programs taking turns on the processors: it is the clock for work
// done in this process that nobody waits for as a whole (the record engine reading rows).
// Wall, the elapsed time, is the clock for what the user waits for: an action that
// writes (a record moved, a wizard finished, a match stored, a report written) waits on
// the disk, which the thread's CPU time leaves out, and one that shows a window waits for
// its painting; so does work that waits on another process (a PostgreSQL server). Pin a
// wall-clock run to a quiet core (taskset -c N).
enum class RatioClock { ThreadCpu, Wall };

struct RatioResult {
    std::string name;
    double target = 0.0;
    int pairs = 0;  // the pairs counted (the warm-up pair is not)
    double median = 0.0;
    double min = 0.0;
    double max = 0.0;
    double measuredMedianMs = 0.0;
    double measuredMinMs = 0.0;  // the measured side's quickest and slowest run
    double measuredMaxMs = 0.0;
    double baselineMedianMs = 0.0;
    std::string error;  // not empty when the work failed; then there is no figure

    bool ok() const { return error.empty() && pairs > 0; }
    bool hasTarget() const { return target > 0.0; }
    bool withinTarget() const { return ok() && (!hasTarget() || median <= target); }
    // The spread around the median, as fractions: (min / median - 1, max / median - 1).
    double spreadBelow() const { return median > 0 ? min / median - 1.0 : 0.0; }
    double spreadAbove() const { return median > 0 ? max / median - 1.0 : 0.0; }
};

// The median of the values (the mean of the two middle ones for an even count).
double median(std::vector<double> values);

// Times measured and baseline interleaved over `repetitions` counted pairs (at least ten
// are taken whatever is asked) and gives the ratio's median and spread. A failing piece
// of work stops it with the error. With the environment variable QUILLORY_BENCH_PAIRS
// set, every pair's two times are written to standard error.
// `tidy`, when given, runs after each run of the measured work, untimed: it takes away
// what that work left behind (the page file a report wrote, say), which is not part of
// the work measured.
RatioResult measureRatio(const std::string& name, const BenchWork& measured, const BenchWork& baseline, int repetitions,
                         double target, RatioClock clock = RatioClock::ThreadCpu, const BenchWork& tidy = {});

// Registers a ratio as a Google Benchmark named `name`; runRatios runs it.
void registerRatio(const std::string& name, BenchWork measured, BenchWork baseline, int repetitions, double target,
                   RatioClock clock = RatioClock::ThreadCpu, BenchWork tidy = {});

// "name: median X.XX (min A.AA - max B.BB), target T" (or the error); a ratio without a
// target ends in ", printed".
std::string formatRatio(const RatioResult& result);

// "name: median X ms (min A - max B), printed": a time shown for what it is, in the
// form the ratio lines take (bench/runs.py sums both up).
std::string formatTime(const std::string& name, double medianMs, double minMs, double maxMs);

// The result of the first ratio that has run, with a figure, whose name (as printed)
// begins with `start`; nullptr when there is none.
const RatioResult* ratioResultStartingWith(const std::string& start);

// Runs the registered benchmarks (Google Benchmark's flags apply, --benchmark_filter
// included), then prints one line per ratio that ran. The exit code is 0; 1 when a
// piece of work failed.
int runRatios(int argc, char** argv);

// The results of the ratios that have run, in their order.
const std::vector<RatioResult>& ratioResults();

}  // namespace quillory::bench
