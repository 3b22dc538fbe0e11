// The wave-out stream on the pull back end: block sizes, what is queued,
// blocking and non-blocking writes, and draining or silencing at close.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/Time.h"
#include "plugins/cinevox/WaveOutStream.h"

namespace {

// Mono 16-bit blocks of 8 frames: 16 bytes each.
constexpr int kFrames = 8;
constexpr int kBlockBytes = 16;

std::vector<int16_t> Pull(WaveOutStream& out, int frames) {
    std::vector<int16_t> samples(size_t(frames) * size_t(out.Output()->Channels()), 99);
    out.Output()->Pull(samples.data(), frames);
    return samples;
}

std::vector<int16_t> Ramp(int n, int from = 1) {
    std::vector<int16_t> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        v[size_t(i)] = int16_t(from + i);
    return v;
}

TEST(WaveOut, BlockBytesAreFramesTimesChannelsTimesSampleBytes) {
    const struct {
        int frames, stereo, sixteen, bytes;
    } cases[] = {{4608, 1, 1, 18432}, {2304, 0, 1, 4608}, {100, 1, 0, 200}, {100, 0, 0, 100}};
    for (const auto& c : cases) {
        WaveOutStream out;
        ASSERT_EQ(0, out.Open(44100, c.stereo, c.sixteen, c.frames, 4, "pull"));
        EXPECT_EQ(c.bytes, out.BlockBytes());
        EXPECT_EQ(kStreamOpen | kStreamWritable, out.Flags());
        EXPECT_EQ(1, out.Control(39));
        EXPECT_EQ(-1, out.Control(41));
    }
    WaveOutStream out;
    EXPECT_EQ(-1, out.Open(0, 1, 1, 4608, 4, "pull"));
    EXPECT_EQ(-1, out.Open(44100, 1, 1, 0, 4, "pull"));
    EXPECT_EQ(-1, out.Open(44100, 1, 1, 4608, 4, "nonesuch"));
}

TEST(WaveOut, APartBlockIsNeitherQueuedNorPlayed) {
    WaveOutStream out;
    ASSERT_EQ(0, out.Open(44100, 1, 1, 4608, 4, "pull"));
    const std::string bytes(10000, '\x11');
    EXPECT_EQ(10000, out.Write(bytes.data(), 10000));
    for (int16_t s : Pull(out, 4608))
        ASSERT_EQ(0, s);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(0, out.Close());  // nothing queued: nothing to wait for
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(40));
}

TEST(WaveOut, FullQueueBlocksTheWriterOrShortensTheWrite) {
    WaveOutStream out;
    ASSERT_EQ(0, out.Open(8000, 0, 1, kFrames, 4, "pull"));
    const std::vector<int16_t> four = Ramp(4 * kFrames);
    EXPECT_EQ(4 * kBlockBytes, out.Write(four.data(), 4 * kBlockBytes));
    const std::vector<int16_t> more = Ramp(kFrames, 100);
    // Without blocking, a write takes what fits: nothing.
    EXPECT_EQ(1, out.Control(kCtlSetBlocking, nullptr, 0));
    EXPECT_EQ(0, out.Write(more.data(), kBlockBytes));
    EXPECT_EQ(1, out.Control(kCtlTakeError));
    // Blocking, it waits until a block has played.
    out.Control(kCtlSetBlocking, nullptr, 1);
    std::atomic<int64_t> taken{-1};
    std::thread writer([&] { taken = out.Write(more.data(), kBlockBytes); });
    platform::sleepMs(60);
    EXPECT_EQ(-1, taken.load());
    EXPECT_EQ(Ramp(kFrames), Pull(out, kFrames));
    writer.join();
    EXPECT_EQ(kBlockBytes, taken.load());
    // The new block queues behind the three still waiting.
    const std::vector<int16_t> rest = Pull(out, 4 * kFrames);
    EXPECT_EQ(Ramp(3 * kFrames, kFrames + 1), std::vector<int16_t>(rest.begin(), rest.begin() + 3 * kFrames));
    EXPECT_EQ(more, std::vector<int16_t>(rest.begin() + 3 * kFrames, rest.end()));
}

TEST(WaveOut, CloseDrainsOrSilences) {
    // Drain -1: every full block plays before the device closes.
    WaveOutStream out;
    ASSERT_EQ(0, out.Open(8000, 0, 1, kFrames, 4, "pull"));
    const std::vector<int16_t> two = Ramp(2 * kFrames + 3);
    out.Write(two.data(), int64_t(two.size() * 2));
    std::atomic<bool> closed{false};
    platform::AudioOutput* device = out.Output();
    std::thread closer([&] {
        out.Close();
        closed = true;
    });
    std::vector<int16_t> played(size_t(2 * kFrames));
    platform::sleepMs(60);
    EXPECT_FALSE(closed.load());
    device->Pull(played.data(), 2 * kFrames);
    closer.join();
    EXPECT_EQ(Ramp(2 * kFrames), played);
    // Drain 0: closing silences at once.
    ASSERT_EQ(0, out.Open(8000, 0, 1, kFrames, 4, "pull"));
    out.Write(two.data(), int64_t(two.size() * 2));
    EXPECT_EQ(-1, out.Control(kCtlSetDrain, nullptr, 0));
    const auto start = std::chrono::steady_clock::now();
    out.Close();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(40));
    EXPECT_EQ(nullptr, out.Output());
    // A device that never plays is waited for what is queued takes, and a
    // second, not for ever.
    ASSERT_EQ(0, out.Open(8000, 0, 1, kFrames, 4, "pull"));
    out.Write(two.data(), int64_t(two.size() * 2));
    const auto stalled = std::chrono::steady_clock::now();
    out.Close();
    const auto took = std::chrono::steady_clock::now() - stalled;
    EXPECT_GT(took, std::chrono::milliseconds(900));
    EXPECT_LT(took, std::chrono::milliseconds(2500));
}

}  // namespace
