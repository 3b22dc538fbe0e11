// What the benchmarks that print a ratio against a peer share: the run
// set-up and a reporter that keeps each benchmark's time.
#pragma once
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace ekbench {

// The machine may be busy: with no arguments each benchmark runs five
// times, interleaved with the others, and the ratios use the medians.
// False when an argument is not understood.
inline bool InitializeRepeated(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    static char reps[] = "--benchmark_repetitions=5";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char minTime[] = "--benchmark_min_time=0.2";
    if (argc == 1)
        args.insert(args.end(), {reps, interleave, minTime});
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    return !benchmark::ReportUnrecognizedArguments(count, args.data());
}

// Keeps each benchmark's time by name ("BM_X" or "BM_X/64/1" with its
// arguments): the median of the repetitions when there are several.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred)
                continue;
            std::string name = r.run_name.function_name;
            if (!r.run_name.args.empty())
                name += "/" + r.run_name.args;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                m_medians[name] = r.GetAdjustedRealTime();
            else if (r.run_type == Run::RT_Iteration)
                m_times[name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // 0 when the benchmark did not run.
    double Time(const std::string& name) const {
        auto m = m_medians.find(name);
        if (m != m_medians.end())
            return m->second;
        auto t = m_times.find(name);
        return t != m_times.end() ? t->second : 0.0;
    }

private:
    std::map<std::string, double> m_medians;
    std::map<std::string, double> m_times;
};

}  // namespace ekbench
