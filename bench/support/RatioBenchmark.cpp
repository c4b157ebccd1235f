/*
 * Pieces of work are timed in alternating pairs and reduced to ratios, which are gathered in one
 * process-wide list in the order they finish. Registering a ratio only stores its work in a Google
 * Benchmark callback; the measuring happens inside runRatios, so registration has to come first.
 * Each callback adds its result to the list, failed or not, and runRatios prints from that list
 * and derives the exit code from it. The lookups read the same list and find nothing before the
 * run. A direct call of measureRatio returns its result without adding it there.
 */
#include "support/RatioBenchmark.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace quillory::bench {

namespace {

constexpr int kMinimumPairs = 10;
constexpr int kMaximumWarmUpPairs = 6;

// The page faults of this thread so far.
long minorFaults()
{
    rusage usage{};
    // RUSAGE_THREAD counts the calling thread only, so faults taken by threads that the work
    // starts do not prolong the warm-up.
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

std::vector<RatioResult>& results()
{
    static std::vector<RatioResult> all;
    return all;
}

double nowMs(RatioClock clock)
{
    // Both clocks give milliseconds from an arbitrary origin, so only the difference of two
    // readings of the same clock means anything. A thread time of 2 s and 500000000 ns becomes
    // 2000 + 500 = 2500 ms.
    if (clock == RatioClock::Wall)
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    return static_cast<double>(cpu.tv_sec) * 1000.0 + static_cast<double>(cpu.tv_nsec) / 1.0e6;
}

// The time of one piece of work, in milliseconds; negative when it failed.
double timed(const BenchWork& work, RatioClock clock)
{
    const double start = nowMs(clock);
    const bool ok = work();
    const double end = nowMs(clock);
    // Neither clock runs backwards, so work that succeeded gives zero or more and -1 can only mean
    // failure.
    return ok ? end - start : -1.0;
}

}  // namespace

// The values are taken by copy, so sorting leaves the caller's list in its order.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    // With 1, 2, 3, 4 the middle index is 2 and the result (2 + 3) / 2 = 2.5; with 1, 3, 5 it is
    // index 1, the value 3. The early return for an empty list keeps middle - 1 from wrapping
    // below zero.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

RatioResult measureRatio(const std::string& name, const BenchWork& measured, const BenchWork& baseline, int repetitions,
                         double target, RatioClock clock, const BenchWork& tidy)
{
    // An empty tidy counts as success, so the loops below need no separate case for it.
    const auto tidied = [&tidy] { return !tidy || tidy(); };
    RatioResult result;
    result.name = name;
    result.target = target;
    // Asking for 3 gives 10 pairs, asking for 15 gives 15. As at least one pair is counted, the
    // smallest and largest can be taken further down without a check for empty lists.
    const int pairs = std::max(repetitions, kMinimumPairs);
    std::vector<double> ratios;
    std::vector<double> measuredTimes;
    std::vector<double> baselineTimes;
    // Warm-up pairs, not counted: they fill caches and the database's pages, and grow the
    // heap to what the two pieces of work need, so that the counted pairs do not measure
    // the system handing out fresh memory (on a busy machine a page fault costs many
    // times what it costs on an idle one). Warm-up ends with the first pair that takes
    // no new pages.
    for (int warmUp = 0; warmUp < kMaximumWarmUpPairs; ++warmUp) {
        const long faults = minorFaults();
        if (!measured() || !tidied()) {
            result.error = "the measured work failed";
            return result;
        }
        if (!baseline()) {
            result.error = "the baseline work failed";
            return result;
        }
        // The first pair can't end the warm-up, whatever it faulted, so between two and six pairs
        // run. The count spans the whole pair, tidy included.
        if (warmUp > 0 && minorFaults() == faults)
            break;
    }
    // Only the variable's presence matters, not its value. The lines are written after both times
    // of a pair have been taken, so tracing adds nothing to either.
    const bool tracePairs = std::getenv("QUILLORY_BENCH_PAIRS") != nullptr;
    for (int pair = 0; pair < pairs; ++pair) {
        const double a = timed(measured, clock);
        // The tidy runs after the clock has been read, so its cost stays out of the time; after
        // failed work it is skipped. Its own failure is reported as one of the measured work.
        if (a < 0 || !tidied()) {
            result.error = "the measured work failed";
            return result;
        }
        const double b = timed(baseline, clock);
        if (b < 0) {
            result.error = "the baseline work failed";
            return result;
        }
        // Failures have already returned, so this catches exactly zero, a run shorter than the
        // clock can tell, before it becomes a divisor.
        if (b <= 0) {
            result.error = "the baseline took no measurable time";
            return result;
        }
        if (tracePairs)
            std::fprintf(stderr, "  pair %d: %.1f ms / %.1f ms\n", pair + 1, a, b);
        // The ratio is taken within each pair, so a slow spell that covers both sides largely
        // cancels out. It can differ from the ratio of the two median times: the pairs 30/10,
        // 20/20 and 10/10 give ratios 3, 1, 1 with median 1, while the median times are 20 and 10.
        ratios.push_back(a / b);
        measuredTimes.push_back(a);
        baselineTimes.push_back(b);
    }
    result.pairs = static_cast<int>(ratios.size());
    result.median = median(ratios);
    result.min = *std::min_element(ratios.begin(), ratios.end());
    result.max = *std::max_element(ratios.begin(), ratios.end());
    result.measuredMedianMs = median(measuredTimes);
    result.measuredMinMs = *std::min_element(measuredTimes.begin(), measuredTimes.end());
    result.measuredMaxMs = *std::max_element(measuredTimes.begin(), measuredTimes.end());
    result.baselineMedianMs = median(baselineTimes);
    return result;
}

void registerRatio(const std::string& name, BenchWork measured, BenchWork baseline, int repetitions, double target,
                   RatioClock clock, BenchWork tidy)
{
    struct Work {
        BenchWork measured, baseline, tidy;
    };
    // The benchmark runs after this function has returned, so the callback shares ownership of the
    // work and keeps it alive.
    auto work = std::make_shared<Work>(Work{std::move(measured), std::move(baseline), std::move(tidy)});
    // The line says which clock timed it.
    const std::string named = clock == RatioClock::Wall ? name + ", wall clock" : name;
    // The benchmark is held to one iteration because measureRatio does its own repeating. Manual
    // time is given in seconds, so a median of 250 ms is passed as 0.25.
    benchmark::RegisterBenchmark(named.c_str(),
                                 [named, work, repetitions, target, clock](benchmark::State& state) {
                                     RatioResult result;
                                     for (auto _ : state) {
                                         result = measureRatio(named, work->measured, work->baseline, repetitions,
                                                               target, clock, work->tidy);
                                         // The iteration's time is the measured side's median, so the table shows it.
                                         state.SetIterationTime(result.measuredMedianMs / 1000.0);
                                     }
                                     if (!result.ok()) {
                                         state.SkipWithError(result.error.c_str());
                                     } else {
                                         state.counters["median"] = result.median;
                                         state.counters["min"] = result.min;
                                         state.counters["max"] = result.max;
                                         state.counters["baseline_ms"] = result.baselineMedianMs;
                                     }
                                     // A failed result is stored too; without it runRatios would
                                     // neither print the error nor return 1.
                                     results().push_back(result);
                                 })
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

std::string formatRatio(const RatioResult& result)
{
    char target[64];
    if (result.hasTarget())
        std::snprintf(target, sizeof target, "target %.2f", result.target);
    else
        std::snprintf(target, sizeof target, "printed");
    char line[768];
    if (!result.ok()) {
        std::snprintf(line, sizeof line, "%s: no figure (%s), %s", result.name.c_str(),
                      result.error.empty() ? "not run" : result.error.c_str(), target);
    } else {
        // The verdict uses the unrounded median: 1.504 against a target of 1.5 prints as 1.50 and
        // is still marked over target.
        std::snprintf(line, sizeof line, "%s: median %.2f (min %.2f - max %.2f), %s%s", result.name.c_str(),
                      result.median, result.min, result.max, target, result.withinTarget() ? "" : " - OVER TARGET");
    }
    return line;
}

std::string formatTime(const std::string& name, double medianMs, double minMs, double maxMs)
{
    char line[768];
    std::snprintf(line, sizeof line, "%s: median %.1f ms (min %.1f - max %.1f), printed", name.c_str(), medianMs, minMs,
                  maxMs);
    return line;
}

const RatioResult* ratioResultStartingWith(const std::string& start)
{
    // The pointer leads into the shared list and holds only until another result is added, which
    // may move the elements. An empty start matches the first ratio that has a figure.
    for (const RatioResult& result : results())
        if (result.ok() && result.name.compare(0, start.size(), start) == 0)
            return &result;
    return nullptr;
}

int runRatios(int argc, char** argv)
{
    // Memory that the work frees stays with the process, so that every repetition finds
    // the heap it found before instead of asking the system for fresh pages again.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    // This takes the flags it knows out of argc and argv, and has to come before the run for a
    // filter to apply.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    int exitCode = 0;
    for (const RatioResult& result : results()) {
        std::printf("%s\n", formatRatio(result).c_str());
        // A ratio over its target is only marked in its line; the exit code changes for a missing
        // figure alone.
        if (!result.ok())
            exitCode = 1;
    }
    std::fflush(stdout);
    return exitCode;
}

const std::vector<RatioResult>& ratioResults()
{
    return results();
}

}  // namespace quillory::bench
