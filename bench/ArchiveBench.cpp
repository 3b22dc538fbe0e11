// Reading a 16 MiB entry through ekFile from an archive, next to zlib's own
// uncompress of the same stored blocks from memory.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "base/ekArchive.h"
#include "base/ekArchiveBuilder.h"
#include "base/ekArchiveFormat.h"
#include "base/ekFile.h"
#include "platform/File.h"
#include "platform/TempFile.h"

namespace {

const uint32_t kEntrySize = 16u << 20;

struct Fixture {
    std::string path;
    std::vector<std::string> stored;  // each block's stored bytes
    std::vector<uint32_t> raw;        // and its raw size
    ekArchive archive;

    Fixture() {
        std::string text;
        text.reserve(kEntrySize);
        uint32_t seed = 12345;
        while (text.size() < kEntrySize) {
            seed = seed * 1103515245 + 12345;
            text += "unit " + std::to_string(seed >> 20) + ",action " + std::to_string((seed >> 8) & 31) +
                    ",frame time " + std::to_string((seed >> 3) & 255) + "\r\n";
        }
        text.resize(kEntrySize);
        path = platform::tempFolder() + "/ArchiveBench." + std::to_string(getpid()) + ".Data";
        if (!ekWriteArchive(path.c_str(), {{"data\\big.csv", text}})) {
            fprintf(stderr, "cannot write %s\n", path.c_str());
            exit(1);
        }
        // The stored blocks, straight from the file.
        std::ifstream in(path, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        std::string bytes = all.str();
        const uint8_t* b = reinterpret_cast<const uint8_t*>(bytes.data());
        uint32_t block = ekGetLE32(b + 40 + 32 + 12);
        while (block >= 16) {
            raw.push_back(ekGetLE32(b + block + 4));
            stored.push_back(bytes.substr(block + 16, ekGetLE32(b + block + 8)));
            block = ekGetLE32(b + block + 12);
        }
        archive.OpenArchive(path.c_str());
        ekSetArchiveManager(&archive);
    }
    ~Fixture() {
        ekSetArchiveManager(nullptr);
        archive.CloseAll();
        platform::removeFile(path.c_str());
    }
};

Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

void BM_ReadThroughFile(benchmark::State& state) {
    Fixture& data = Data();
    std::vector<char> out(kEntrySize);
    for (auto _ : state) {
        ekFile file;
        if (!file.OpenRead("Data\\Big.csv") || !file.Read(out.data(), int(kEntrySize))) {
            state.SkipWithError("read failed");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kEntrySize);
    (void)data;
}

void BM_ZlibUncompress(benchmark::State& state) {
    Fixture& data = Data();
    std::vector<uint8_t> out(kEntrySize);
    for (auto _ : state) {
        uint8_t* at = out.data();
        for (size_t i = 0; i < data.stored.size(); ++i) {
            uLongf got = data.raw[i];
            uncompress(at, &got, reinterpret_cast<const Bytef*>(data.stored[i].data()), data.stored[i].size());
            at += got;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kEntrySize);
}

BENCHMARK(BM_ReadThroughFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMillisecond);

// Prints the throughput of the file path as a share of zlib's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                m_time[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        double file = m_time["BM_ReadThroughFile"], zlib = m_time["BM_ZlibUncompress"];
        if (file > 0 && zlib > 0)
            printf("ekFile throughput / zlib uncompress throughput: %.3f\n", zlib / file);
    }

private:
    std::map<std::string, double> m_time;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
