// The archive and the file object against their references, side by side:
//   - a 16 MiB entry read through ekFile, against zlib's uncompress (and,
//     for the record, libdeflate) of the same stored blocks from memory;
//   - opening and closing an entry through ekFile, with 0 or 1000 files in
//     the current folder, against the archive's own open and close;
//   - the name lookup against std::unordered_map at 10,000 and 100,000
//     names;
//   - mounting and building archives of 10,000 and 100,000 entries, per
//     entry (linear growth keeps the two figures level).
#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/ekArchive.h"
#include "base/ekArchiveBuilder.h"
#include "base/ekArchiveFormat.h"
#include "base/ekArchiveNameIndex.h"
#include "base/ekFile.h"
#include "bench/BenchRatio.h"
#include "platform/File.h"

namespace {

namespace fs = std::filesystem;

const uint32_t kEntrySize = 16u << 20;

// std::exit runs the destructors of statics already built, so a scratch folder made earlier is
// still removed.
[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "ArchiveBench: %s\n", what.c_str());
    std::exit(1);
}

// Binary mode keeps every byte as stored. A file that cannot be opened gives an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// A scratch folder for the run, removed at exit.
struct Scratch {
    std::string root;
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "ArchiveBench-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so pattern then holds the real
        // path.
        if (!mkdtemp(pattern.data())) Fail("no scratch folder");
        root = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        // The error_code form reports a failed removal instead of throwing out of a destructor.
        fs::remove_all(root, ec);
    }
};
// Built on first use. BigEntry's constructor calls this, so the folder is complete before that
// entry is, and is destroyed after it, once the archive in it has been closed.
Scratch& TheScratch() {
    static Scratch scratch;
    return scratch;
}

// Names as the game's resources are named, unique, mixed case.
std::string ResourceName(uint32_t i) {
    char name[96];
    // The frame field holds the whole of i, which makes the name unique. For i = 12345 the unit is
    // 12, the action 308 % 25 = 8 and the frame 12345.
    std::snprintf(name, sizeof name, "Object\\Unit%03u\\Action%02u\\Frame%05u.mgff", i / 1000 % 1000, i / 40 % 25, i);
    return name;
}

// ---- reading ----------------------------------------------------------

struct BigEntry {
    std::string text;
    std::string path;
    std::vector<std::string> stored;  // each block's stored bytes
    std::vector<uint32_t> raw;        // and its raw size
    ekArchive archive;

    // Makes the text, writes it as the single entry of an archive, pulls the stored blocks out of
    // that file for the reference decoders, then mounts the archive for ekFile.
    BigEntry() {
        text.reserve(kEntrySize);
        // A fixed seed gives the same text, and so the same work, on every run. The unsigned
        // arithmetic wraps at 32 bits.
        uint32_t seed = 12345;
        while (text.size() < kEntrySize) {
            seed = seed * 1103515245 + 12345;
            text += "unit " + std::to_string(seed >> 20) + ",action " + std::to_string((seed >> 8) & 31) +
                    ",frame time " + std::to_string((seed >> 3) & 255) + "\r\n";
        }
        // The last line added may run past the end; the comparisons in main need exactly
        // kEntrySize bytes.
        text.resize(kEntrySize);
        path = TheScratch().root + "/Big.Data";
        if (!ekWriteArchive(path.c_str(), {{"data\\big.csv", text}})) Fail("cannot write " + path);
        // The stored blocks, straight from the file.
        const std::string bytes = Slurp(path);
        const uint8_t* b = reinterpret_cast<const uint8_t*>(bytes.data());
        // Offset of the entry's first block, counted from the start of the file. As used below, a
        // block has 16 bytes of header, with the raw size at 4, the stored size at 8 and the next
        // block's offset at 12, followed by its stored bytes. An offset below 16 ends the chain.
        uint32_t block = ekGetLE32(b + 40 + 32 + 12);
        while (block >= 16) {
            raw.push_back(ekGetLE32(b + block + 4));
            stored.push_back(bytes.substr(block + 16, ekGetLE32(b + block + 8)));
            block = ekGetLE32(b + block + 12);
        }
        if (!archive.OpenArchive(path.c_str())) Fail("cannot mount " + path);
        // Makes this the archive that ekFile opens from. BM_Build swaps in its own for a while and
        // must put this one back.
        ekSetArchiveManager(&archive);
    }
    ~BigEntry() {
        // Unset before closing, so the global pointer does not outlive the archive.
        ekSetArchiveManager(nullptr);
        archive.CloseAll();
    }
};

// The first call pays for generating, compressing and mounting. main makes that call before any
// benchmark runs, so none of it is timed.
BigEntry& Big() {
    static BigEntry entry;
    return entry;
}

// The buffer must hold kEntrySize bytes. The name differs in case from the one the entry was
// written under, so the lookup has to normalise it.
bool ReadThroughFile(std::vector<char>& out) {
    ekFile file;
    return file.OpenRead("Data\\Big.csv") && file.Read(out.data(), int(kEntrySize));
}

bool ZlibUncompress(const BigEntry& e, std::vector<char>& out) {
    char* at = out.data();
    for (size_t i = 0; i < e.stored.size(); ++i) {
        // Going in, got is the room for this block; coming out, it is the number of bytes decoded,
        // which is where the next block starts. The blocks thus land end to end in the buffer.
        uLongf got = e.raw[i];
        if (uncompress(reinterpret_cast<Bytef*>(at), &got, reinterpret_cast<const Bytef*>(e.stored[i].data()),
                       e.stored[i].size()) != Z_OK)
            return false;
        at += got;
    }
    return true;
}

bool LibdeflateDecode(libdeflate_decompressor* d, const BigEntry& e, std::vector<char>& out) {
    char* at = out.data();
    for (size_t i = 0; i < e.stored.size(); ++i) {
        // With null for the actual size, libdeflate succeeds only if the block decodes to exactly
        // raw[i] bytes, so the position can move on by that figure.
        if (libdeflate_zlib_decompress(d, e.stored[i].data(), e.stored[i].size(), at, e.raw[i], nullptr) !=
            LIBDEFLATE_SUCCESS)
            return false;
        at += e.raw[i];
    }
    return true;
}

void BM_ReadThroughFile(benchmark::State& state) {
    // Called for its effect: the archive must be mounted and set before ekFile can open the entry.
    Big();
    // Allocated once outside the loop, so the timing covers opening and reading but not the
    // buffer.
    std::vector<char> out(kEntrySize);
    for (auto _ : state) {
        if (!ReadThroughFile(out)) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(out.data());
    }
    // Widened before multiplying: 200 rounds of 16 MiB already pass what a signed 32-bit integer
    // holds.
    state.SetBytesProcessed(int64_t(state.iterations()) * kEntrySize);
}

void BM_ZlibUncompress(benchmark::State& state) {
    BigEntry& e = Big();
    std::vector<char> out(kEntrySize);
    for (auto _ : state) {
        if (!ZlibUncompress(e, out)) state.SkipWithError("uncompress failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kEntrySize);
}

void BM_LibdeflateDecode(benchmark::State& state) {
    BigEntry& e = Big();
    std::vector<char> out(kEntrySize);
    // One decompressor serves all rounds, which keeps its allocation out of the timing.
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    for (auto _ : state) {
        if (!LibdeflateDecode(d, e, out)) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(out.data());
    }
    libdeflate_free_decompressor(d);
    state.SetBytesProcessed(int64_t(state.iterations()) * kEntrySize);
}

// main finds the results by these function names given as strings, so a renamed benchmark must be
// renamed there too.
BENCHMARK(BM_ReadThroughFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibdeflateDecode)->Unit(benchmark::kMillisecond);

// ---- opening ----------------------------------------------------------

// The current folder during an open benchmark: empty, or 1000 files.
std::string OpenFolder(int files) {
    const std::string folder = TheScratch().root + "/cwd" + std::to_string(files);
    // The library may call a benchmark function several times while settling on an iteration
    // count; the folder is filled only the first time.
    if (!fs::exists(folder)) {
        fs::create_directories(folder);
        for (int i = 0; i < files; ++i) std::ofstream(folder + "/file" + std::to_string(i) + ".dat") << i;
    }
    return folder;
}

// Changes the current folder for the life of the object. The member initialiser saves the old
// folder before the constructor body leaves it, and the destructor goes back, so later benchmarks
// start where they would have.
struct InFolder {
    std::string previous = fs::current_path().string();
    explicit InFolder(const std::string& folder) { fs::current_path(folder); }
    ~InFolder() { fs::current_path(previous); }
};

void BM_OpenThroughFile(benchmark::State& state) {
    Big();
    InFolder here(OpenFolder(int(state.range(0))));
    for (auto _ : state) {
        ekFile file;
        if (!file.OpenRead("Data\\Big.csv")) state.SkipWithError("open failed");
        // Closing is part of the timed round, as it is in BM_OpenInArchive, so the two compare
        // like with like.
        file.Close();
    }
}

// The baseline for BM_OpenThroughFile: the same entry under the same name and in the same folder,
// but without the ekFile layer.
void BM_OpenInArchive(benchmark::State& state) {
    BigEntry& e = Big();
    InFolder here(OpenFolder(int(state.range(0))));
    for (auto _ : state) {
        void* entry = e.archive.OpenFile("Data\\Big.csv");
        if (!entry) state.SkipWithError("open failed");
        e.archive.CloseFile(entry);
    }
}

// The argument is the number of files in the folder and becomes part of the result's name, such as
// BM_OpenThroughFile/1000, which main asks for.
BENCHMARK(BM_OpenThroughFile)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenInArchive)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

// ---- lookups ----------------------------------------------------------

// The normalised names and their hash pairs; the index the archive keeps
// of the pairs and the same pairs in std::unordered_map; and, for the
// record, the names themselves in std::unordered_map. All answer the same
// slot for every name.
struct Names {
    std::vector<std::string> keys;  // as normalised for lookup
    std::vector<uint32_t> hash1, hash2;
    std::vector<uint32_t> order;  // probe order, shuffled
    ekArchiveNameIndex index;
    std::unordered_map<uint64_t, uint32_t> pairs;
    std::unordered_map<std::string, uint32_t> byName;

    explicit Names(uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) {
            // One more than the longest name, for the closing zero.
            char key[kArchiveMaxName + 1];
            ekArchiveNormalizeName(ResourceName(i).c_str(), key);
            keys.push_back(key);
            uint32_t h1, h2;
            ekArchiveHashNames(key, &h1, &h2);
            hash1.push_back(h1);
            hash2.push_back(h2);
            order.push_back(i);
        }
        // Each structure is built in a loop of its own, so that no one's
        // nodes lie scattered among the others' (or the names') on the heap.
        for (uint32_t i = 0; i < count; ++i) index.Insert(hash1[i], hash2[i], i);
        // Reserving up front saves the map from rehashing while it fills.
        pairs.reserve(count);
        // The first hash fills the upper 32 bits and the second the lower, so two keys are equal
        // only if both hashes are: 1 and 2 give 0x100000002.
        for (uint32_t i = 0; i < count; ++i) pairs.emplace(uint64_t(hash1[i]) << 32 | hash2[i], i);
        byName.reserve(count);
        for (uint32_t i = 0; i < count; ++i) byName.emplace(keys[i], i);
        // Lookups in insertion order would walk memory in step and flatter the caches. The fixed
        // seed repeats the same order on every run.
        std::shuffle(order.begin(), order.end(), std::mt19937(5));
        // Proves every name present, which lets the benchmarks use find results unchecked. It also
        // catches two names with the same hash pair: emplace keeps the first slot, so the second
        // name would get the wrong one.
        for (uint32_t i = 0; i < count; ++i) {
            if (index.Find(hash1[i], hash2[i]) != i || pairs.find(uint64_t(hash1[i]) << 32 | hash2[i])->second != i ||
                ByName(keys[i]) != i || byName.find(keys[i])->second != i)
                Fail("lookups disagree");
        }
    }
    // The key must already be normalised, since it is hashed as it stands.
    uint32_t ByName(const std::string& key) const {
        uint32_t h1, h2;
        ekArchiveHashNames(key.c_str(), &h1, &h2);
        return index.Find(h1, h2);
    }
};

// Keeps one set for counts up to 10,000 and one for larger counts, each built on first use. The
// count matters only on that first call, so a third size would silently share one of the two sets;
// the benchmarks use just 10,000 and 100,000.
Names& TheNames(uint32_t count) {
    static std::unique_ptr<Names> small, large;
    std::unique_ptr<Names>& n = count <= 10000 ? small : large;
    if (!n) n.reset(new Names(count));
    return *n;
}

// The lookup proper: a name's hash pair to its slot.
void BM_LookupArchiveIndex(benchmark::State& state) {
    Names& n = TheNames(uint32_t(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        const uint32_t at = n.order[i];
        // The hashes were worked out beforehand, so only the probe is timed, plus the array reads
        // that the rival loop makes as well.
        benchmark::DoNotOptimize(n.index.Find(n.hash1[at], n.hash2[at]));
        // A compare and reset is cheaper than a division, which would weigh on so short a loop.
        if (++i == n.order.size()) i = 0;
    }
}

void BM_LookupUnorderedMap(benchmark::State& state) {
    Names& n = TheNames(uint32_t(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        const uint32_t at = n.order[i];
        // Packed just as in the Names constructor; a different order of the two hashes would miss.
        benchmark::DoNotOptimize(n.pairs.find(uint64_t(n.hash1[at]) << 32 | n.hash2[at])->second);
        if (++i == n.order.size()) i = 0;
    }
}

// From the name: the archive must hash it twice with the format's hashes,
// the map once with its own.
void BM_LookupByNameArchive(benchmark::State& state) {
    Names& n = TheNames(uint32_t(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        // Includes hashing but not normalising, because the keys are stored normalised.
        benchmark::DoNotOptimize(n.ByName(n.keys[n.order[i]]));
        if (++i == n.order.size()) i = 0;
    }
}

void BM_LookupByNameUnorderedMap(benchmark::State& state) {
    Names& n = TheNames(uint32_t(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(n.byName.find(n.keys[n.order[i]])->second);
        if (++i == n.order.size()) i = 0;
    }
}

BENCHMARK(BM_LookupArchiveIndex)->Arg(10000)->Arg(100000);
BENCHMARK(BM_LookupUnorderedMap)->Arg(10000)->Arg(100000);
BENCHMARK(BM_LookupByNameArchive)->Arg(10000)->Arg(100000);
BENCHMARK(BM_LookupByNameUnorderedMap)->Arg(10000)->Arg(100000);

// ---- mounting and building ---------------------------------------------

std::vector<ekArchiveItem> Items(uint32_t count) {
    std::vector<ekArchiveItem> items;
    items.reserve(count);
    // The contents are only 9 to 13 bytes for the counts used here, so the work per entry counts
    // for more than the data.
    for (uint32_t i = 0; i < count; ++i) items.push_back({ResourceName(i), "frame " + std::to_string(i) + "\r\n", {}});
    return items;
}

std::string BuiltArchive(uint32_t count) {
    const std::string path = TheScratch().root + "/Mount" + std::to_string(count) + ".Data";
    // Written on the first call for a count and reused by later ones, since the benchmark function
    // may be entered repeatedly.
    if (!fs::exists(path) && !ekWriteArchive(path.c_str(), Items(count))) Fail("cannot write " + path);
    return path;
}

void BM_Mount(benchmark::State& state) {
    const uint32_t count = uint32_t(state.range(0));
    const std::string path = BuiltArchive(count);
    for (auto _ : state) {
        // A new object every round, so that each mount starts from nothing. Closing it is timed
        // along with opening.
        ekArchive archive;
        if (!archive.OpenArchive(path.c_str())) state.SkipWithError("mount failed");
        archive.CloseAll();
    }
    // Counts entries rather than mounts, so the reported rate can be compared between the two
    // sizes.
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
}

void BM_Build(benchmark::State& state) {
    const uint32_t count = uint32_t(state.range(0));
    // The list is made before the loop, so the timing covers writing the archive and not
    // formatting names.
    const std::vector<ekArchiveItem> items = Items(count);
    const std::string path = TheScratch().root + "/Build" + std::to_string(count) + ".Data";
    for (auto _ : state) {
        if (!ekWriteArchive(path.c_str(), items)) state.SkipWithError("build failed");
    }
    // What was built reads back.
    ekArchive check;
    ekFile file;
    // Zero-filled so that the text read in ends in a zero and can be compared as a C string.
    char got[64] = {};
    ekSetArchiveManager(&check);
    const uint32_t probe = count / 2;
    const std::string want = items[probe].bytes;
    // The tests run in order, each needing the one before. The size is matched before Read, which
    // keeps the read within got. For 10,000 entries the probe is 5000 and the text is "frame 5000"
    // with its line end, 12 bytes.
    if (!check.OpenArchive(path.c_str()) || !file.OpenRead(ResourceName(probe).c_str()) ||
        file.GetSize() != int(want.size()) || !file.Read(got, file.GetSize()) || want != got)
        state.SkipWithError("the archive does not read back");
    file.Close();
    check.CloseAll();
    // Later benchmarks read through the big archive, and check is about to go out of scope, so the
    // global must not be left pointing at it.
    ekSetArchiveManager(&Big().archive);
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
}

BENCHMARK(BM_Mount)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Build)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

// Compares the three decoders on the big entry, runs the benchmarks, then prints each ratio, some
// against a goal and some just for the record.
int main(int argc, char** argv) {
    // Both sides must give the same bytes before either is timed.
    BigEntry& e = Big();
    // The buffers start out filled with 0, 1 and 2, so they cannot match by chance if a decoder
    // leaves its own untouched.
    std::vector<char> ours(kEntrySize), zlib(kEntrySize, 1), deflate(kEntrySize, 2);
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    // Our bytes are checked against the original text, then the other two against ours, so all
    // four agree. A failed decode stops the chain.
    const bool same = ReadThroughFile(ours) && ZlibUncompress(e, zlib) && LibdeflateDecode(d, e, deflate) &&
                      std::memcmp(ours.data(), e.text.data(), kEntrySize) == 0 && ours == zlib && ours == deflate;
    libdeflate_free_decompressor(d);
    ekbench::Require(same, "same bytes as zlib and libdeflate");
    return ekbench::RunWithGoals(argc, argv, [](const ekbench::RatioReporter& r) {
        ekbench::PrintSpeedup(r, "16 MiB entry, ekFile vs zlib uncompress (speed)", "BM_ReadThroughFile",
                            "BM_ZlibUncompress", 2.5);
        const double deflate = r.Seconds("BM_LibdeflateDecode"), zlib = r.Seconds("BM_ZlibUncompress");
        // zlib's time over libdeflate's, so above 1 means libdeflate is the faster. The test keeps
        // a zero time out of the divisor.
        if (deflate > 0) std::printf("%-62s %8.2f (for the record)\n", "libdeflate alone vs zlib uncompress (speed)", zlib / deflate);
        for (const char* files : {"0", "1000"}) {
            const std::string what = std::string("open + close, ekFile / archive's own, ") + files + " files (cost)";
            // The file count completes both result names, so each cost is taken between runs in
            // the same folder.
            ekbench::PrintSlowdown(r, what.c_str(), std::string("BM_OpenThroughFile/") + files,
                                   std::string("BM_OpenInArchive/") + files, 2.0);
        }
        for (const char* n : {"10000", "100000"}) {
            const double ours = r.Seconds(std::string("BM_LookupArchiveIndex/") + n),
                         map = r.Seconds(std::string("BM_LookupUnorderedMap/") + n);
            const std::string what = std::string("name lookup / std::unordered_map, ") + n + " names (cost)";
            // Cost is our time over the map's: 20 ns against 10 ns gives 2.0, just within the
            // goal.
            if (ours > 0 && map > 0) ekbench::PrintGoal(what.c_str(), ours / map, "<=", 2.0);
        }
        for (const char* n : {"10000", "100000"}) {
            const double ours = r.Seconds(std::string("BM_LookupByNameArchive/") + n),
                         map = r.Seconds(std::string("BM_LookupByNameUnorderedMap/") + n);
            const std::string what = std::string("  the same from the name, hashing included, ") + n + " (cost)";
            // Printed without a goal.
            if (ours > 0 && map > 0) std::printf("%-62s %8.2f (for the record)\n", what.c_str(), ours / map);
        }
        for (const char* kind : {"Mount", "Build"}) {
            // Time per entry at each size. If 10,000 entries take 10 ms and 100,000 take 150 ms,
            // that is 1 and 1.5 microseconds each, a ratio of 1.5 and right at the limit;
            // quadratic growth would give about 10.
            const double small = r.Seconds(std::string("BM_") + kind + "/10000") / 10000,
                         large = r.Seconds(std::string("BM_") + kind + "/100000") / 100000;
            const std::string what = std::string(kind) + ", per entry at 100,000 / at 10,000";
            if (small > 0 && large > 0) ekbench::PrintGoal(what.c_str(), large / small, "<=", 1.5);
        }
    });
}
