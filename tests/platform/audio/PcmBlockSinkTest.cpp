// The PCM block sink on the pull back end: blocks play in order and are
// marked done as they finish, 8-bit samples widen, reset drops the queue.
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/PcmBlockSink.h"

namespace {

std::vector<int16_t> Pull(platform::PcmBlockSink& sink, int frames) {
    std::vector<int16_t> out(size_t(frames) * size_t(sink.output()->channels()), 777);
    EXPECT_TRUE(sink.output()->pull(out.data(), frames));
    return out;
}

TEST(PcmBlockSink, PlaysBlocksInOrderAcrossPulls) {
    platform::PcmBlockSink sink;
    ASSERT_TRUE(sink.open("test", 8000, 2, 16, "pull"));
    const int16_t a[] = {1, 2, 3, 4, 5, 6};
    const int16_t b[] = {7, 8};
    platform::PcmBlock first, second;
    first.data = reinterpret_cast<const uint8_t*>(a);
    first.bytes = sizeof a;
    second.data = reinterpret_cast<const uint8_t*>(b);
    second.bytes = sizeof b;
    ASSERT_TRUE(sink.write(&first));
    ASSERT_TRUE(sink.write(&second));
    EXPECT_FALSE(first.done);
    EXPECT_FALSE(sink.idle());
    EXPECT_EQ((std::vector<int16_t>{1, 2, 3, 4}), Pull(sink, 2));
    EXPECT_FALSE(first.done);
    EXPECT_EQ((std::vector<int16_t>{5, 6, 7, 8, 0, 0}), Pull(sink, 3));
    EXPECT_TRUE(first.done);
    EXPECT_TRUE(second.done);
    EXPECT_TRUE(sink.idle());
    sink.drain(1);  // idle: returns at once
    platform::PcmBlock empty;
    EXPECT_FALSE(sink.write(&empty));
}

TEST(PcmBlockSink, EightBitSamplesWiden) {
    platform::PcmBlockSink sink;
    ASSERT_TRUE(sink.open("test", 8000, 1, 8, "pull"));
    const uint8_t bytes[] = {128, 255, 0, 192};
    platform::PcmBlock block;
    block.data = bytes;
    block.bytes = sizeof bytes;
    sink.write(&block);
    EXPECT_EQ((std::vector<int16_t>{0, 32512, -32768, 16384, 0}), Pull(sink, 5));
}

TEST(PcmBlockSink, ResetSilencesAtOnceAndMarksEveryBlockDone) {
    platform::PcmBlockSink sink;
    ASSERT_TRUE(sink.open("test", 8000, 1, 16, "pull"));
    const int16_t samples[] = {9, 9, 9, 9};
    platform::PcmBlock blocks[2];
    for (auto& block : blocks) {
        block.data = reinterpret_cast<const uint8_t*>(samples);
        block.bytes = sizeof samples;
        sink.write(&block);
    }
    EXPECT_EQ((std::vector<int16_t>{9}), Pull(sink, 1));
    sink.reset();
    EXPECT_TRUE(blocks[0].done);
    EXPECT_TRUE(blocks[1].done);
    EXPECT_EQ((std::vector<int16_t>{0, 0}), Pull(sink, 2));
    sink.close();
    EXPECT_FALSE(sink.write(&blocks[0]));
    EXPECT_FALSE(sink.open("test", 8000, 3, 16, "pull"));
    EXPECT_FALSE(sink.open("test", 8000, 1, 12, "pull"));
}

}  // namespace
