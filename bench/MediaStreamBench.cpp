// Reading a 5 MB music file in the decode thread's 4608-byte blocks
// through FileStream, and through a RangeStream over it, against plain
// read(2) of the same file: large reads bypass the streams' buffers, so
// the streams should cost little more than the calls themselves.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchRatio.h"
#include "plugins/cinevox/FileStream.h"
#include "plugins/cinevox/RangeStream.h"

namespace {

// The file is not a whole number of blocks: 5242880 bytes make 1137 reads of 4608 and a last one
// of 3584, so each pass also covers a short read before the 0 that ends it.
constexpr int kBlock = 4608;
constexpr size_t kFileSize = 5u << 20;

// The file, in a scratch folder made the current one (stream names pass
// the file layer's containment check).
struct Music {
    std::string folder;
    Music() {
        char pattern[] = "/tmp/streambench.XXXXXX";
        if (!mkdtemp(pattern) || chdir(pattern) != 0)
            std::abort();
        folder = pattern;
        std::vector<unsigned char> bytes(kFileSize);
        uint32_t x = 12345;
        for (unsigned char& b : bytes)
            b = (unsigned char)((x = x * 1103515245u + 12345u) >> 24);
        FILE* f = std::fopen("music.mp3", "wb");
        // fclose is checked too, because buffered bytes may reach the disk only there and fail
        // then.
        if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0)
            std::abort();
    }
    // The file goes by its relative name, so the scratch folder must still be the current one at
    // exit; rmdir only removes an empty folder, hence the order.
    ~Music() {
        unlink("music.mp3");
        rmdir(folder.c_str());
    }
};

// The first call writes the file and changes the current folder, so it has to come before anything
// opens "music.mp3".
Music& TheMusic() {
    static Music music;
    return music;
}

// Adds up one byte in 64, 72 for a full block, so the result depends on the data read while the
// summing adds little to the time.
uint64_t Sum(const unsigned char* p, int64_t n) {
    uint64_t s = 0;
    for (int64_t i = 0; i < n; i += 64)
        s += p[i];
    return s;
}

// Rewinds first, so one descriptor serves every iteration; the loop stops at end of file (0) and
// on an error (-1) alike.
uint64_t ReadPlain(int fd, std::vector<unsigned char>& block) {
    lseek(fd, 0, SEEK_SET);
    uint64_t sum = 0;
    for (ssize_t got; (got = read(fd, block.data(), block.size())) > 0;)
        sum += Sum(block.data(), got);
    return sum;
}

uint64_t ReadStream(MediaStream& s, std::vector<unsigned char>& block) {
    s.Seek(0);
    uint64_t sum = 0;
    for (int64_t got; (got = s.Read(block.data(), int64_t(block.size()))) > 0;)
        sum += Sum(block.data(), got);
    return sum;
}

void BM_PlainRead(benchmark::State& state) {
    TheMusic();
    const int fd = open("music.mp3", O_RDONLY | O_CLOEXEC);
    std::vector<unsigned char> block(kBlock);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadPlain(fd, block));
    close(fd);
}

void BM_FileStream(benchmark::State& state) {
    TheMusic();
    FileStream file;
    file.Open("music.mp3", kFileReadSeek);
    std::vector<unsigned char> block(kBlock);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadStream(file, block));
}

void BM_RangeStream(benchmark::State& state) {
    TheMusic();
    FileStream file;
    file.Open("music.mp3", kFileReadSeek);
    // Declared after the file it reads through, so it is destroyed first.
    RangeStream range;
    range.Open(&file, 0, file.Size());
    std::vector<unsigned char> block(kBlock);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadStream(range, block));
}

BENCHMARK(BM_PlainRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FileStream)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RangeStream)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Every side must read the same bytes before any is timed.
    TheMusic();
    std::vector<unsigned char> block(kBlock);
    const int fd = open("music.mp3", O_RDONLY | O_CLOEXEC);
    FileStream file;
    RangeStream range;
    // The order matters: the range needs an open file and its size, and && stops at the first
    // failure.
    const bool open = fd >= 0 && file.Open("music.mp3", kFileReadSeek) == 0 && range.Open(&file, 0, file.Size()) == 0;
    const uint64_t plain = open ? ReadPlain(fd, block) : 0;
    // Both streams share one file position, which works because the passes run one after the other
    // and each begins with Seek(0).
    const bool same = open && plain == ReadStream(file, block) && plain == ReadStream(range, block);
    if (fd >= 0)
        close(fd);
    std::printf("same bytes as read(2): %s\n", same ? "yes" : "NO");
    if (!same)
        return 1;
    return ekbench::RunWithGoals(argc, argv, [](const ekbench::RatioReporter& r) {
        const double plain = r.Seconds("BM_PlainRead");
        for (const char* which : {"FileStream", "RangeStream"}) {
            const double ours = r.Seconds(std::string("BM_") + which);
            const std::string what = std::string("5 MB in 4608-byte reads, ") + which + " / read(2) (cost)";
            // A time that is not above zero prints no line, which also keeps plain from being a
            // zero divisor.
            if (ours > 0 && plain > 0)
                ekbench::PrintGoal(what.c_str(), ours / plain, "<=", 1.2);
        }
    });
}
