// Slots owning private copies of sprites and buffers.
#include <gtest/gtest.h>

#include "engine/raster/ekFrameSlots.h"
#include "engine/raster/ekSpriteDraw.h"
#include "tests/engine/SpriteFixture.h"

namespace {

// An index of -1 asks for an empty slot: three stores fill slots 0 to 2, and the fourth finds none
// left and returns 0. An index outside 0..count - 1 gives null from Get and 0 from a store.
TEST(FrameSlots, NegativeIndexFillsTheFirstEmptySlot) {
    ekFrameSlots slots;
    ASSERT_EQ(1, slots.Create(3));
    ekSpritePtr s = MixedSprite();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(1, slots.SetSprite(s.get(), -1)) << i;
    EXPECT_EQ(0, slots.SetSprite(s.get(), -1));
    for (int i = 0; i < 3; ++i) EXPECT_NE(nullptr, slots.Get(i)->Sprite());
    EXPECT_EQ(nullptr, slots.Get(-1));
    EXPECT_EQ(nullptr, slots.Get(3));
    EXPECT_EQ(0, slots.SetSprite(s.get(), 3));
    EXPECT_EQ(0, slots.SetSprite(nullptr, 0));
    // A filled slot is replaced in place; Create starts over with empty slots.
    Buffer b = Backdrop(2, 2);
    EXPECT_EQ(1, slots.SetBuffer(1, b.get()));
    EXPECT_EQ(ekFrameSlot::kBuffer, slots.Get(1)->type);
    ASSERT_EQ(1, slots.Create(2));
    EXPECT_EQ(2, slots.count);
    EXPECT_EQ(nullptr, slots.Get(0)->data);
    slots.Clear();
    EXPECT_EQ(0, slots.count);
    EXPECT_EQ(nullptr, slots.Get(0));
}

TEST(FrameSlots, CopiesOutliveTheCallersPictures) {
    ekFrameSlots slots;
    ASSERT_EQ(1, slots.Create(2));
    ekSpritePtr s = MixedSprite();
    Buffer expected = Backdrop(8, 6);
    ekDrawSprite(1, 1, s.get(), expected.get(), 255);
    ASSERT_EQ(1, slots.SetSprite(s.get(), 0));
    // Freed before the slot is drawn: a slot that kept only the caller's pointer would read
    // released memory here.
    s.reset();
    Buffer got = Backdrop(8, 6);
    ekDrawSprite(1, 1, slots.Get(0)->Sprite(), got.get(), 255);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(expected->rows[y][x], got->rows[y][x]);

    Buffer picture = Backdrop(3, 2);
    const uint16_t corner = picture->rows[1][2];
    // Slot 0 is taken, so -1 lands in slot 1, which is read back below.
    ASSERT_EQ(1, slots.SetBuffer(-1, picture.get()));
    picture.reset();
    const ekPixelBuffer* copy = slots.Get(1)->Buffer();
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(3, copy->width);
    // The pitch counts bytes: 3 pixels of 2 bytes.
    EXPECT_EQ(6, copy->pitch);
    EXPECT_EQ(corner, copy->rows[1][2]);
    // The sizes agree with each other, but there is no row table to copy from.
    const ekPixelBuffer noRows{2, 2, 4, nullptr};
    EXPECT_EQ(0, slots.SetBuffer(0, &noRows));
    EXPECT_NE(nullptr, slots.Get(0)->data);  // a refused store leaves the slot as it was
}

TEST(FrameSlots, RefusesASpriteWhoseCopyWouldNotFit) {
    ekFrameSlots slots;
    ASSERT_EQ(1, slots.Create(1));
    ekSpritePtr s = MixedSprite();
    // An alpha table whose flag is clear: GetSize does not count it.
    s->flags &= ~uint32_t(kSpriteAlpha);
    // A copy that went by this count would run past a block sized without it, so the store must
    // return 0 and leave the slot empty.
    s->alphaSize = 100000;
    EXPECT_EQ(0, slots.SetSprite(s.get(), 0));
    EXPECT_EQ(nullptr, slots.Get(0)->data);
}

}  // namespace
