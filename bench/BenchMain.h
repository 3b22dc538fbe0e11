// What every benchmark program shares: by default each benchmark runs
// several times, interleaved with the others, and the closing lines
// compare medians of those repetitions (never one sample), since the
// machine may be busy.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bench {

// Keeps the median real time per iteration (in seconds) and the median of
// each counter of every benchmark, by its full name ("BM_Draw/5/16").
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const std::string name = r.run_name.str();
            const double seconds = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (!median && r.run_type != Run::RT_Iteration) continue;
            Sample& s = median ? m_median[name] : m_single[name];
            s.seconds = seconds;
            for (const auto& [key, counter] : r.counters) s.counters[key] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Seconds per iteration; 0 when the benchmark did not run.
    double Seconds(const std::string& name) const {
        const Sample* s = Find(name);
        return s ? s->seconds : 0.0;
    }
    double Counter(const std::string& name, const std::string& key) const {
        const Sample* s = Find(name);
        if (!s) return 0.0;
        auto it = s->counters.find(key);
        return it != s->counters.end() ? it->second : 0.0;
    }

private:
    struct Sample {
        double seconds = 0;
        std::map<std::string, double> counters;
    };
    const Sample* Find(const std::string& name) const {
        auto m = m_median.find(name);
        if (m != m_median.end()) return &m->second;
        auto s = m_single.find(name);
        return s != m_single.end() ? &s->second : nullptr;
    }
    std::map<std::string, Sample> m_median, m_single;
};

// One closing line: value against its goal ("at least" or "at most").
inline void PrintGoal(const char* what, double value, const char* op, double goal) {
    const bool atLeast = op[0] == '>';
    const bool met = atLeast ? value >= goal : value <= goal;
    std::printf("%-62s %8.2f (goal %s %.2f) %s\n", what, value, op, goal, met ? "met" : "MISSED");
}

// reference time / our time: above 1 means ours is faster.
inline void PrintSpeedup(const MedianReporter& r, const char* what, const std::string& ours,
                         const std::string& reference, double goal) {
    const double o = r.Seconds(ours), ref = r.Seconds(reference);
    if (o > 0 && ref > 0) PrintGoal(what, ref / o, ">=", goal);
}

// Runs the registered benchmarks with five interleaved repetitions unless
// the command line says otherwise, then prints the closing lines.
inline int Main(int argc, char** argv, const std::function<void(const MedianReporter&)>& closing,
                const char* minTime = "--benchmark_min_time=0.2") {
    std::vector<char*> args(argv, argv + argc);
    char reps[] = "--benchmark_repetitions=5";
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char aggregates[] = "--benchmark_report_aggregates_only=true";
    std::string time = minTime;
    if (argc == 1) args.insert(args.end(), {reps, interleave, aggregates, time.data()});
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    closing(reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
