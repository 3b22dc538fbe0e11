// The PCM block sink on the pull back end: blocks play in order and are
// marked done as they finish, 8-bit samples widen, reset drops the queue.
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/PcmBlockSink.h"

namespace {

// The buffer starts out as 777, so a sample the sink fails to write shows up in the comparison.
// Its size is frames times channels: 3 stereo frames are 6 samples.
std::vector<int16_t> Pull(platform::PcmBlockSink& sink, int frames) {
    std::vector<int16_t> out(size_t(frames) * size_t(sink.Output()->Channels()), 777);
    EXPECT_TRUE(sink.Output()->Pull(out.data(), frames));
    return out;
}

TEST(PcmBlockSink, PlaysBlocksInOrderAcrossPulls) {
    platform::PcmBlockSink sink;
    // With the "pull" back end the test itself asks for the samples, so it decides exactly how far
    // playback has come at each check.
    ASSERT_TRUE(sink.Open("test", 8000, 2, 16, "pull"));
    const int16_t a[] = {1, 2, 3, 4, 5, 6};
    const int16_t b[] = {7, 8};
    // The sink sets "done" in these very objects, so a block has to stay alive until it is
    // finished or reset.
    platform::PcmBlock first, second;
    first.data = reinterpret_cast<const uint8_t*>(a);
    first.bytes = sizeof a;
    second.data = reinterpret_cast<const uint8_t*>(b);
    second.bytes = sizeof b;
    ASSERT_TRUE(sink.Write(&first));
    ASSERT_TRUE(sink.Write(&second));
    EXPECT_FALSE(first.done);
    EXPECT_FALSE(sink.IsIdle());
    // Two stereo frames take 4 of the first block's 6 samples, so it is not done yet.
    EXPECT_EQ((std::vector<int16_t>{1, 2, 3, 4}), Pull(sink, 2));
    EXPECT_FALSE(first.done);
    // One pull crosses the border between blocks: 5 and 6 finish the first, 7 and 8 are the whole
    // second, and silence fills the third frame.
    EXPECT_EQ((std::vector<int16_t>{5, 6, 7, 8, 0, 0}), Pull(sink, 3));
    EXPECT_TRUE(first.done);
    EXPECT_TRUE(second.done);
    EXPECT_TRUE(sink.IsIdle());
    sink.Drain(1);  // idle: returns at once
    // A block that was given no samples is refused.
    platform::PcmBlock empty;
    EXPECT_FALSE(sink.Write(&empty));
}

TEST(PcmBlockSink, EightBitSamplesWiden) {
    platform::PcmBlockSink sink;
    ASSERT_TRUE(sink.Open("test", 8000, 1, 8, "pull"));
    const uint8_t bytes[] = {128, 255, 0, 192};
    platform::PcmBlock block;
    block.data = bytes;
    block.bytes = sizeof bytes;
    sink.Write(&block);
    // Unsigned 8-bit samples are centred on 128 and scaled by 256: 255 gives 127 * 256 = 32512, 0
    // gives -32768 and 192 gives 16384. The fifth frame lies past the end and is silent.
    EXPECT_EQ((std::vector<int16_t>{0, 32512, -32768, 16384, 0}), Pull(sink, 5));
}

TEST(PcmBlockSink, ResetSilencesAtOnceAndMarksEveryBlockDone) {
    platform::PcmBlockSink sink;
    ASSERT_TRUE(sink.Open("test", 8000, 1, 16, "pull"));
    const int16_t samples[] = {9, 9, 9, 9};
    platform::PcmBlock blocks[2];
    for (auto& block : blocks) {
        block.data = reinterpret_cast<const uint8_t*>(samples);
        block.bytes = sizeof samples;
        sink.Write(&block);
    }
    // Leaves the first block partly played and the second untouched, so the reset meets both
    // cases.
    EXPECT_EQ((std::vector<int16_t>{9}), Pull(sink, 1));
    sink.Reset();
    EXPECT_TRUE(blocks[0].done);
    EXPECT_TRUE(blocks[1].done);
    EXPECT_EQ((std::vector<int16_t>{0, 0}), Pull(sink, 2));
    sink.Close();
    // A closed sink takes no more blocks, even one it had accepted before.
    EXPECT_FALSE(sink.Write(&blocks[0]));
    // Three channels are refused, and so are 12-bit samples in the next check.
    EXPECT_FALSE(sink.Open("test", 8000, 3, 16, "pull"));
    EXPECT_FALSE(sink.Open("test", 8000, 1, 12, "pull"));
}

}  // namespace
