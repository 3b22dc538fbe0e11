// The chat tokenizer on a 200-byte line with faces and colours, against
// boost::regex_search with the compiled pattern alone: the split around the
// matches should cost little over the search it is built on.
#include <benchmark/benchmark.h>

#include <boost/regex.hpp>
#include <string>
#include <vector>

#include "bench/BenchRatio.h"
#include "client/world/ChatTokenizer.h"

namespace {

// The piece is 47 bytes long, so five appends make 235 and the cut to 200 leaves the fifth ending
// inside its colour code, at "#00FF0".
std::string Line() {
    std::string s;
    while (s.size() < 200)
        s += "hi $5 #00FF00#green \xb0\xa1\xb0\xa2 #Tongue $$ ## #Cry ok ";
    s.resize(200);
    return s;
}

void BM_ChatTokenizer_Tokenize(benchmark::State& state) {
    const std::string line = Line();
    std::vector<ChatToken> tokens;
    for (auto _ : state) {
        // Clearing keeps the vector's storage, so later passes can reuse it.
        tokens.clear();
        ChatTokenizer::Tokenize(line, tokens);
        benchmark::DoNotOptimize(tokens.data());
    }
}

void BM_ChatTokenizer_RegexSearchOnly(benchmark::State& state) {
    const std::string line = Line();
    // Compiled once, ahead of the timed loop, so that the peer's time holds searching only.
    static const boost::regex re(ChatTokenizer::BuildPattern(), boost::regex::perl);
    boost::smatch m;
    for (auto _ : state) {
        auto begin = line.cbegin();
        int n = 0;
        // Each search resumes where the last match ended; this needs matches that are not empty,
        // or begin would never advance.
        while (begin != line.cend() && boost::regex_search(begin, line.cend(), m, re)) {
            begin = m[0].second;
            ++n;
        }
        benchmark::DoNotOptimize(n);
    }
}

}  // namespace

BENCHMARK(BM_ChatTokenizer_Tokenize);
BENCHMARK(BM_ChatTokenizer_RegexSearchOnly);

int main(int argc, char** argv) {
    return ekbench::RunWithGoals(argc, argv, [](const ekbench::RatioReporter& r) {
        // The names must equal the registered functions' names, or the lookup gives 0 and the goal
        // prints as not measured.
        const double ours = r.Seconds("BM_ChatTokenizer_Tokenize");
        const double peer = r.Seconds("BM_ChatTokenizer_RegexSearchOnly");
        const char* what = "chat tokenizer / boost::regex_search alone (cost)";
        if (ours > 0 && peer > 0)
            ekbench::PrintGoal(what, ours / peer, "<=", 1.5);
        else
            ekbench::PrintNotMeasured(what, "<=", 1.5);
    });
}
