// What the benchmarks that print a ratio against a peer share: the run
// set-up, a reporter that keeps each benchmark's median time, and the
// closing lines that compare them with their goals.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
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
            if (r.error_occurred) {
                m_errors.push_back(r.benchmark_name() + ": " + r.error_message);
                continue;
            }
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
    // What stopped benchmarks with an error, one line each.
    const std::vector<std::string>& Errors() const { return m_errors; }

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
    std::vector<std::string> m_errors;
};

// Whether value meets the goal under op: ">=", ">", "<=" or "<", each as
// written.
inline bool GoalMet(double value, const std::string& op, double goal) {
    if (op == ">=")
        return value >= goal;
    if (op == ">")
        return value > goal;
    if (op == "<=")
        return value <= goal;
    return op == "<" && value < goal;
}

// One closing line: a figure against its goal.
inline void PrintGoal(const char* what, double value, const char* op, double goal) {
    std::printf("%-62s %8.2f (goal %s %.2f) %s\n", what, value, op, goal, GoalMet(value, op, goal) ? "met" : "MISSED");
}

// A goal whose figure is missing (its benchmark did not run or failed).
inline void PrintNotMeasured(const char* what, const char* op, double goal) {
    std::printf("%-62s %8s (goal %s %.2f) NOT MEASURED\n", what, "-", op, goal);
}

// Reference time / our time: above 1 means ours is faster.
inline void PrintSpeedup(const RatioReporter& r, const char* what, const std::string& ours,
                         const std::string& reference, double goal) {
    const double o = r.Seconds(ours), ref = r.Seconds(reference);
    if (o > 0 && ref > 0)
        PrintGoal(what, ref / o, ">=", goal);
    else
        PrintNotMeasured(what, ">=", goal);
}

// Our time / the peer's: how much more our work costs, at most goal.
inline void PrintSlowdown(const RatioReporter& r, const char* what, const std::string& ours, const std::string& peer,
                          double goal) {
    const double o = r.Seconds(ours), p = r.Seconds(peer);
    if (o > 0 && p > 0)
        PrintGoal(what, o / p, "<=", goal);
    else
        PrintNotMeasured(what, "<=", goal);
}

// Stops the program with an error when a check made before timing fails:
// the figures would compare different work.
inline void Require(bool ok, const char* what) {
    std::printf("%s: %s\n", what, ok ? "yes" : "NO");
    if (!ok) {
        std::fprintf(stderr, "the check failed, nothing was timed: %s\n", what);
        std::exit(1);
    }
}

// Runs the registered benchmarks (repeated as above), then the closing
// lines. 1 when a benchmark stopped with an error.
inline int RunWithGoals(int argc, char** argv, const std::function<void(const RatioReporter&)>& closing) {
    if (!InitializeRepeated(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    closing(reporter);
    benchmark::Shutdown();
    for (const std::string& e : reporter.Errors())
        std::fprintf(stderr, "benchmark failed: %s\n", e.c_str());
    return reporter.Errors().empty() ? 0 : 1;
}

}  // namespace ekbench
