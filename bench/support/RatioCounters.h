#pragma once
// Timing helpers the benchmarks share: wall and thread processor seconds of a piece of work, and the
// ratio counters of a subject measured alternately beside its baseline.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

namespace Bench
{

/// Seconds of wall time and of this thread's processor time.
struct Seconds
{
    double wall = 0.0;
    double cpu = 0.0;
};

inline double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

/// Times `work` in wall and thread processor seconds.
template <class Work> Seconds Timed(Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    const double cpu = ThreadCpuSeconds();
    work();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            ThreadCpuSeconds() - cpu};
}

/// Alternating measurements of a subject and its baseline: the median of the per-iteration ratios of
/// wall time (robust against other work on the machine) and the ratio of total processor time.
struct RatioCounters
{
    std::vector<double> wallRatios;
    Seconds subject;
    Seconds baseline;

    void Add(Seconds s, Seconds b)
    {
        wallRatios.push_back(s.wall / b.wall);
        subject.wall += s.wall;
        subject.cpu += s.cpu;
        baseline.wall += b.wall;
        baseline.cpu += b.cpu;
    }
    void Report(benchmark::State& state, const char* subjectName, const char* baselineName, double frames,
                const std::string& prefix = "")
    {
        std::sort(wallRatios.begin(), wallRatios.end());
        const size_t n = wallRatios.size();
        state.counters[prefix + "ratio"] =
            n == 0 ? 0.0 : (n % 2 ? wallRatios[n / 2] : 0.5 * (wallRatios[n / 2 - 1] + wallRatios[n / 2]));
        state.counters[prefix + "cpu_ratio"] = subject.cpu / baseline.cpu;
        state.counters[prefix + subjectName + "_ms"] = 1000.0 * subject.wall / frames;
        state.counters[prefix + baselineName + "_ms"] = 1000.0 * baseline.wall / frames;
    }
};

} // namespace Bench
