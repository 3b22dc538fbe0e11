/*
 * Tests the client world's sets of magic effects, players and placed map objects. The sets hand
 * out slot indexes, give a freed slot to the next entry, and answer -1 with a report line once
 * their limit is reached. Effects and players are also entered in an object manager when Init has
 * bound one, and their records keep the index of that entry. For map objects, Init reads the type
 * list from disk, and AddGameObject combines a type's folder with a name to open an MGFF picture
 * that several objects can share.
 */
#include <gtest/gtest.h>

#include <string>

#include "client/world/CFamilyIconCache.h"
#include "client/world/GameMagic.h"
#include "client/world/GamePlayer.h"
#include "client/world/clGameObject.h"
#include "engine/map/ekObjectMgr.h"
#include "tests/support/ReportCapture.h"
#include "tests/support/TempDir.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "tests/support/Surface16.h"
#include "tools/mgff/MgffWriter.h"

namespace {

TEST(GameMagicTest, FreedSlotsAreReusedAndOnlyBoundSetsGetDrawRecords) {
    ekObjectMgr objects;
    GameMagic magic;
    ASSERT_EQ(0, magic.Init(nullptr));
    ASSERT_EQ(1, magic.Init(&objects));
    for (int i = 0; i < 3; ++i) ASSERT_EQ(i, magic.AddEffect(nullptr, 10 + i, new ekMagicObj()));
    EXPECT_EQ(3, objects.GetLiveCount());
    magic.RemoveAt(1);
    EXPECT_EQ(2, objects.GetLiveCount());
    // An empty slot, a negative index and 3, one past the last slot, must be ignored: the live
    // count stays at 2.
    magic.RemoveAt(1);
    magic.RemoveAt(-1);
    magic.RemoveAt(3);
    EXPECT_EQ(2, magic.GetLiveCount());
    EXPECT_EQ(1, magic.AddEffect(nullptr, 20, new ekMagicObj()));
    // It lives on the stack, so a refused object must stay with the caller; the set may not delete
    // it.
    ekMagicObj refused;
    EXPECT_EQ(-1, magic.AddEffect(nullptr, -1, &refused));
    EXPECT_EQ(-1, magic.AddEffect(nullptr, 21, nullptr));

    magic.RemoveAll();
    EXPECT_EQ(0, magic.GetSlotCount());
    EXPECT_EQ(nullptr, magic.GetObjectMgr());
    // RemoveAll also dropped the manager, so this effect takes slot 0 without an entry there and
    // its drawRecord is -1.
    EXPECT_EQ(0, magic.AddEffect(nullptr, 30, new ekMagicObj()));
    EXPECT_EQ(-1, magic.GetSlot(0)->drawRecord);
}

TEST(GameMagicTest, ReleaseFinishedKeepsTheBinding) {
    ekObjectMgr objects;
    GameMagic magic;
    ASSERT_EQ(1, magic.Init(&objects));
    magic.AddEffect("cast", 1, new ekMagicObj());
    // The effect just added already counts as finished here, so one call empties slot 0. Unlike
    // RemoveAll, the call leaves the manager bound.
    magic.ReleaseFinished();
    EXPECT_EQ(0, magic.GetLiveCount());
    EXPECT_EQ(nullptr, magic.GetEffect(0));
    EXPECT_EQ(&objects, magic.GetObjectMgr());
}

TEST(GameMagicTest, FullSetRefusesWithItsLimit) {
    GameMagic magic;
    for (int i = 0; i < GameMagic::kMaxSlots; ++i) ASSERT_EQ(i, magic.AddEffect(nullptr, i, new ekMagicObj()));
    // Capturing starts after the filling, so the line found below comes from the refused add.
    ektest::ReportCapture log;
    ekMagicObj extra;
    EXPECT_EQ(-1, magic.AddEffect(nullptr, 5000, &extra));
    EXPECT_TRUE(log.has("GameMagic:Too much game Magic: Max Magic COUNT is 1024."));
}

TEST(GamePlayerTest, RemoveAllKeepsOnlyTheGivenId) {
    // The id to keep arrives in two halves and both must match. The players are added with 0 as
    // third argument, so 100301 with 0 keeps one of the three, while 100301 with -1 keeps none.
    struct Case {
        uint32_t keepLow;
        int32_t keepHigh;
        int left;
    } cases[] = {{100301, 0, 1}, {0xFFFFFFFFu, -1, 0}, {100301, -1, 0}, {5, 0, 0}};
    for (const Case& c : cases) {
        GamePlayer players;
        for (uint32_t id : {100300u, 100301u, 100302u}) ASSERT_GE(players.AddPlayer("p", id, 0, new ekPlayerObj()), 0);
        players.RemoveAll(c.keepLow, c.keepHigh);
        EXPECT_EQ(c.left, players.GetCount());
        EXPECT_EQ(c.left ? 1 : -1, players.FindIndex(100301));
    }
}

TEST(GamePlayerTest, FullSetRefusesAndReusesAFreedRecordFirst) {
    ekObjectMgr objects;
    CFamilyIconCache emblems;
    GameMagic magic;
    GamePlayer players;
    ASSERT_EQ(0, players.Init(nullptr, &magic, &objects));
    ASSERT_EQ(1, players.Init(&emblems, &magic, &objects));
    ekPlayerObj refused;
    EXPECT_EQ(-1, players.AddPlayer("x", 1, -1, &refused));
    EXPECT_EQ(-1, players.AddPlayer("x", 1, 0, nullptr));
    for (int i = 0; i < GamePlayer::kMaxPlayers; ++i) ASSERT_EQ(i, players.AddPlayer("p", 200000 + i, 0, new ekPlayerObj()));
    ektest::ReportCapture log;
    ekPlayerObj extra;
    EXPECT_EQ(-1, players.AddPlayer("late", 1, 0, &extra));
    EXPECT_TRUE(log.has("GamePlayer:Too much game NPC: Max NPC COUNT is 512."));
    players.RemoveAt(7);
    // Slot 7 is the only free one. The name's 14 characters take at least two bytes each, so it is
    // cut to 16 bytes, and the measured length shows that a terminator follows them.
    EXPECT_EQ(7, players.AddPlayer("名字超过十六个字节的玩家名字", 1, 0, new ekPlayerObj()));
    EXPECT_EQ(16u, std::string(players.GetRecord(7)->m_szName).size());
    EXPECT_EQ(1, players.GetId(7));
    EXPECT_EQ(GamePlayer::kDrawKind, objects.GetRecord(players.GetRecord(7)->m_nDrawIndex)->kind);
}

// Members are destroyed in reverse order, so the object set goes first, while the folder and the
// capture still exist.
class ObjectTypesTest : public ::testing::Test {
protected:
    ektest::TempDir dir{true};
    ektest::ReportCapture log;
    clGameObject objects;
};

TEST_F(ObjectTypesTest, TypesReadUpToTheFirstSectionWithoutName) {
    dir.write("Object/Object.ini",
              "[type00]\r\nName = house\r\nPath = town\\house\r\n[type01]\r\nName = tree\r\nPath = wood\r\n"
              "[type03]\r\nName = lost\r\nPath = lost\r\n");
    ASSERT_EQ(1, objects.Init(""));
    // There is no [type02], so reading stops there and [type03] is not reached: two types, not
    // three.
    ASSERT_EQ(2u, objects.GetTypes().size());
    EXPECT_STREQ("town\\house", objects.GetTypes()[0].m_szPath);
    EXPECT_STREQ("tree", objects.GetTypes()[1].m_szName);
    EXPECT_EQ(uint32_t(clGameObject::kImageBytes), objects.GetImages().GetPoolLimit());
}

TEST_F(ObjectTypesTest, NameWithoutPathOrMissingFileFailsInit) {
    EXPECT_EQ(0, objects.Init("Elsewhere"));
    EXPECT_TRUE(log.has("clGameObject:LoadObjTypeSet() failed: Open file object.ini failed!"));
    // A section with a Name counts as present, so its lacking Path is an error that fails the
    // load, not the end of the list.
    dir.write("Object/Object.ini", "[type00]\r\nName = house\r\n");
    EXPECT_EQ(0, objects.Init(nullptr));
    EXPECT_TRUE(log.has("Object:LoadObjConfig() failed: Read config error!"));
}

// Builds a one-frame MGFF file in memory. The depth comes back as the placed object's z, which
// lets the tests tell which file a picture was read from.
std::string ObjectImage(uint32_t depth = 3) {
    ekSpritePtr sprite = mgff::PatternSprite(8, 8, 1);
    mgff::Frame frame;
    frame.depth = depth;
    frame.sprite = sprite.get();
    std::string bytes;
    EXPECT_TRUE(mgff::BuildMgff({frame}, mgff::Options(), &bytes));
    return bytes;
}

TEST_F(ObjectTypesTest, ObjectsTakeFreeSlotsUpToTheLimit) {
    dir.write("Object/Object.ini", "[type00]\r\nName = house\r\nPath = house\r\n");
    dir.write("Object/house/a.mgff", ObjectImage());
    ASSERT_EQ(1, objects.Init(nullptr));
    EXPECT_EQ(-1, objects.AddGameObject(-1, 1, "a", 0, 0, nullptr));
    EXPECT_EQ(-1, objects.AddGameObject(1, 1, "a", 0, 0, nullptr));  // no such row
    EXPECT_EQ(-1, objects.AddGameObject(0, 1, nullptr, 0, 0, nullptr));
    EXPECT_TRUE(objects.GetSlots().empty());
    const ekRecolorKey none = {0, 0, 0};
    ASSERT_EQ(0, objects.AddGameObject(0, 1, "a", 10, 20, &none));
    EXPECT_EQ(1, objects.GetImages().GetHandleRecord(objects.GetSlots()[0].image)->unkeyed);
    EXPECT_FLOAT_EQ(3, objects.GetSlots()[0].z);
    int x, y, z;
    objects.GetPosition(0, &x, &y, &z);
    EXPECT_EQ(20, y);
    EXPECT_EQ(3, z);
    EXPECT_EQ(1, objects.GetFrameCount(0));
    // x, y and z still hold 10, 20 and 3 from slot 0, so a sum of 0 shows that an unused slot
    // writes zeros.
    objects.GetPosition(1, &x, &y, &z);
    EXPECT_EQ(0, x + y + z);
    EXPECT_EQ(nullptr, objects.GetBounds(1));

    // A failed image leaves its slot free for the next object.
    EXPECT_EQ(-1, objects.AddGameObject(0, 2, "missing", 0, 0, nullptr));
    EXPECT_TRUE(log.has("clGameObject::AddGameObject(type = 0,id = 2,name = missing) failed! "));
    EXPECT_EQ(1, objects.AddGameObject(0, 3, "a", 0, 0, nullptr));
    // Slots 0 and 1 are taken, so filling starts at 2. Id 3 is in use by slot 1 and is accepted
    // again, so ids need not be unique.
    for (int i = 2; i < int(clGameObject::kMaxObjects); ++i) ASSERT_EQ(i, objects.AddGameObject(0, i, "a", 0, 0, nullptr));
    log.clear();
    EXPECT_EQ(-1, objects.AddGameObject(0, 9001, "a", 0, 0, nullptr));
    EXPECT_TRUE(log.has("GameObject:Too much game objects : Max Obj COUNT is 9000."));
    EXPECT_EQ(size_t(clGameObject::kMaxObjects), objects.GetSlots().size());
    objects.ClearObjects();
    EXPECT_EQ(0, objects.GetImages().GetUsedCount());
}

// Objects of one type and name share one picture while any of them is
// placed; once they are cleared, or the types say other folders, the next
// object reads its file again.
TEST_F(ObjectTypesTest, ObjectsOfOneNameShareAPictureUntilTheyAreCleared) {
    dir.write("Object/Object.ini", "[type00]\r\nName = house\r\nPath = house\r\n[type01]\r\nName = tree\r\nPath = tree\r\n");
    dir.write("Object/house/a.mgff", ObjectImage(3));
    dir.write("Object/tree/a.mgff", ObjectImage(5));
    ASSERT_EQ(1, objects.Init(nullptr));
    const ekRecolorKey red = {30, 0, 0};
    ASSERT_EQ(0, objects.AddGameObject(0, 1, "a", 0, 0, nullptr));
    ASSERT_EQ(1, objects.AddGameObject(0, 2, "a", 0, 0, nullptr));
    ASSERT_EQ(2, objects.AddGameObject(1, 3, "a", 0, 0, nullptr));
    // The recolour key is part of what must match: slots 3 and 4 share one picture, apart from the
    // plain one of slots 0 and 1.
    ASSERT_EQ(3, objects.AddGameObject(0, 4, "a", 0, 0, &red));
    ASSERT_EQ(4, objects.AddGameObject(0, 5, "a", 0, 0, &red));
    const std::vector<SGameObjectSlot>& slots = objects.GetSlots();
    EXPECT_EQ(slots[0].image, slots[1].image);
    EXPECT_EQ(slots[3].image, slots[4].image);
    EXPECT_NE(slots[0].image, slots[3].image);
    EXPECT_EQ(0, objects.GetImages().GetHandleRecord(slots[3].image)->unkeyed);
    EXPECT_FLOAT_EQ(5, slots[2].z);
    // Five objects need three pictures: the plain house, the tree and the red house.
    EXPECT_EQ(3, objects.GetImages().GetUsedCount());

    // Changed on disk while placed: the open picture still serves.
    dir.write("Object/house/a.mgff", ObjectImage(7));
    ASSERT_EQ(5, objects.AddGameObject(0, 6, "a", 0, 0, nullptr));
    EXPECT_FLOAT_EQ(3, slots[5].z);
    objects.ClearObjects();
    EXPECT_EQ(0, objects.GetImages().GetUsedCount());
    ASSERT_EQ(0, objects.AddGameObject(0, 7, "a", 0, 0, nullptr));
    EXPECT_FLOAT_EQ(7, slots[0].z);

    // The house type now looks in the tree folder.
    dir.write("Object/Object.ini", "[type00]\r\nName = house\r\nPath = tree\r\n");
    ASSERT_EQ(1, objects.LoadObjTypeSet());
    // Slot 0 still holds the old house picture, yet this object of the same type and name opens
    // Object/tree/a.mgff, with depth 5, instead of sharing it.
    ASSERT_EQ(1, objects.AddGameObject(0, 8, "a", 0, 0, nullptr));
    EXPECT_FLOAT_EQ(5, slots[1].z);
    objects.ClearObjects();
    EXPECT_EQ(0, objects.GetImages().GetUsedCount());
}

TEST_F(ObjectTypesTest, DrawModesAndHitsFollowTheAnchor) {
    // A 4 x 4 square of 0x4208 anchored at its foot's middle (2, 4).
    ekPixelBuffer* square = ekCreatePixelBuffer(4, 8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) square->rows[y][x] = 0x4208;
    ekSpritePtr sprite = ekEncodeSprite(square, 0xF81F);
    ekFreePixelBuffer(&square);
    mgff::Frame frame;
    frame.anchorX = 2;
    frame.anchorY = 4;
    frame.sprite = sprite.get();
    std::string bytes;
    ASSERT_TRUE(mgff::BuildMgff({frame}, mgff::Options(), &bytes));
    dir.write("Object/Object.ini", "[type00]\r\nName = sign\r\nPath = sign\r\n");
    dir.write("Object/sign/s.mgff", bytes);
    ASSERT_EQ(1, objects.Init(nullptr));
    ASSERT_EQ(0, objects.AddGameObject(0, 1, "s", 10, 20, nullptr));

    // Drawn with the camera at (4, 4): the square's top-left lands on
    // (10 - 2 - 4, 20 - 4 - 4).
    const struct {
        // Per channel 0x4208 is 8, 16, 8 and 0x8410 is 16, 32, 16: on the empty surface modes 0
        // and 1 copy the colour and mode 2 doubles it.
        int mode;
        uint16_t colour;
    } modes[] = {{1, 0x4208}, {0, 0x4208}, {2, 0x8410}};
    for (const auto& m : modes) {
        ektest::Surface16 out(20, 20);
        objects.Draw(0, 0, 4, 4, out.get(), m.mode, 0);
        // The square covers x 4 to 7 and y 12 to 15, so the first two points are opposite corners
        // and the last two lie just outside.
        EXPECT_EQ(m.colour, out.at(4, 12)) << m.mode;
        EXPECT_EQ(m.colour, out.at(7, 15)) << m.mode;
        EXPECT_EQ(0, out.at(3, 12)) << m.mode;
        EXPECT_EQ(0, out.at(4, 16)) << m.mode;
    }
    ektest::Surface16 bright(20, 20);
    objects.Draw(0, 0, 4, 4, bright.get(), 3, 50);
    const uint16_t b = bright.at(5, 13);
    EXPECT_GT(b >> 11, 0x4208 >> 11);
    EXPECT_GT((b >> 5) & 63, (0x4208 >> 5) & 63);
    EXPECT_NE(0x8410, b);

    // Hits use world coordinates without the camera: x from 10 - 2 = 8 to 11, y from 20 - 4 = 16
    // to 19. 12 and 20 are the first values outside, and slot 1 is empty.
    EXPECT_EQ(1, objects.HitTest(0, 8, 16));
    EXPECT_EQ(1, objects.HitTest(0, 11, 19));
    EXPECT_EQ(0, objects.HitTest(0, 12, 19));
    EXPECT_EQ(0, objects.HitTest(0, 8, 20));
    EXPECT_EQ(0, objects.HitTest(1, 8, 16));
}

}  // namespace
