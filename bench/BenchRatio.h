// What the benchmarks that print a ratio against a peer share: the run
// set-up, a reporter that keeps each benchmark's median time, and the
// closing lines that compare them with their goals.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ekbench {

// The machine may be busy: with no arguments each benchmark runs five
// times, interleaved with the others, and the ratios use the medians.
// False when an argument is not understood.
inline bool InitializeRepeated(int argc, char** argv, const char* minTime = "--benchmark_min_time=0.2") {
    std::vector<char*> args(argv, argv + argc);
    static char reps[] = "--benchmark_repetitions=5";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static std::string time;
    time = minTime;
    if (argc == 1)
        args.insert(args.end(), {reps, interleave, time.data()});
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    return !benchmark::ReportUnrecognizedArguments(count, args.data());
}

// Keeps each benchmark's time by name ("BM_X" or "BM_X/64/1" with its
// arguments): the median of the repetitions when there are several, never
// one sample of them.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred)
                continue;
            std::string name = r.run_name.function_name;
            if (!r.run_name.args.empty())
                name += "/" + r.run_name.args;
            const Sample s = {r.GetAdjustedRealTime(),
                              r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit)};
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                m_medians[name] = s;
            else if (r.run_type == Run::RT_Iteration)
                m_times[name] = s;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // In the benchmark's own time unit; 0 when the benchmark did not run.
    double Time(const std::string& name) const { return Find(name).time; }
    // In seconds, whatever the unit; 0 when the benchmark did not run.
    double Seconds(const std::string& name) const { return Find(name).seconds; }

private:
    struct Sample {
        double time = 0, seconds = 0;
    };
    Sample Find(const std::string& name) const {
        auto m = m_medians.find(name);
        if (m != m_medians.end())
            return m->second;
        auto t = m_times.find(name);
        return t != m_times.end() ? t->second : Sample();
    }
    std::map<std::string, Sample> m_medians;
    std::map<std::string, Sample> m_times;
};

// One closing line: a figure against its goal (op ">=" at least, else at
// most).
inline void PrintGoal(const char* what, double value, const char* op, double goal) {
    const bool met = op[0] == '>' ? value >= goal : value <= goal;
    std::printf("%-62s %8.2f (goal %s %.2f) %s\n", what, value, op, goal, met ? "met" : "MISSED");
}

// Reference time / our time: above 1 means ours is faster.
inline void PrintSpeedup(const RatioReporter& r, const char* what, const std::string& ours,
                         const std::string& reference, double goal) {
    const double o = r.Seconds(ours), ref = r.Seconds(reference);
    if (o > 0 && ref > 0)
        PrintGoal(what, ref / o, ">=", goal);
}

// Runs the registered benchmarks (repeated as above), then the closing
// lines.
inline int RunWithGoals(int argc, char** argv, const std::function<void(const RatioReporter&)>& closing) {
    if (!InitializeRepeated(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    closing(reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace ekbench
