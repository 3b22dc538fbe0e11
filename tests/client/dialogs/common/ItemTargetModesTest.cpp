// The item targeting modes: their cursors, the refusals with their texts
// (chat channel 7 and a 5000 ms notice) that leave the mode in force, the
// enhancement rule's level range and limit, the requests 77 and 74, and
// the end of a used targeting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/data/CPlayerBag.h"
#include "client/dialogs/common/ItemGridCtrl.h"
#include "client/dialogs/common/ItemTargetModes.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/IChatChannels.h"
#include "client/shell/net/PacketTypes.h"
#include "tests/client/data/ModelFixture.h"

namespace {

using testserver::Record;
using tooltiptest::ItemRow;

// Plays through the use of a bag item on a target: a mode is made from the item's slot, hovering
// picks a cursor, and a try either sends a request and returns 1 or returns 0, with or without a
// text. The fixture writes small item tables and fills a bag, and the context hands the bag, the
// connection, the cursor and the player lookup to the modes. A try does not end the targeting;
// that is a separate call to OnDone. This class is reached through the global chat pointer and
// notes a line as channel and text.
struct RecordingChat final : IChatChannels {
    void AddChannelMessage(const char* text, int channel) override {
        lines.push_back(std::to_string(channel) + " " + text);
    }
    std::vector<std::string> lines;
};

enum { kStone = 3000, kCard = 3100, kGift = 3200, kLow = 1002, kHigh = 1003 };

class ItemTargetModesTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        // Field 6 carries the level: 40 for the blade, inside the stone's range, and 50 for the
        // axe, one past its end.
        WriteRows("ItemLib.csv", {tablestest::Sample("ItemLib.csv"), ItemRow(kLow, 257, "blade", {{6, "40"}}),
                                  ItemRow(kHigh, 257, "axe", {{6, "50"}}), ItemRow(kStone, 2087, "stone"),
                                  ItemRow(kCard, 2080, "card"), ItemRow(kGift, 2088, "gift"),
                                  ItemRow(32023, 1024, "soap")});
        // The blade and the axe get an equipment record and the card does not, which is why the
        // stone refuses the card later.
        WriteRows("EquipLib.csv", {tablestest::Sample("EquipLib.csv", {{0, "1002"}, {1, "1"}, {2, "0"}, {3, "2"}}),
                                   tablestest::Sample("EquipLib.csv", {{0, "1003"}, {1, "1"}, {2, "0"}, {3, "2"}})});
        // Stone type 1 (weapons), level 1: equipment of levels 40 to 49.
        WriteRows("EnhancePointLib.csv", {{"3000", "1", "1"}});
        // The rows have to be written before Load, and the bag is bound to the tables before its
        // slots are filled with their ids.
        Load();
        bag.Bind(&tables, &tooltip, &player);
        bag.SetCapacity(10);
        for (const auto& s : std::vector<std::pair<int, int>>{{0, kStone}, {1, kLow}, {2, kHigh}, {3, kCard},
                                                              {4, kGift}, {5, 32023}})
            ASSERT_EQ(1, bag.SetSlot(s.first, s.second, 1, 0)) << s.second;
        Connect();
        // A global that outlives the fixture, so TearDown sets it back to null before chat is
        // gone.
        g_pChatChannels = &chat;
        context.bag = &bag;
        context.client = &client;
        context.selectCursor = [this](int id) { cursors.push_back(id); };
        // The player himself is index 0 and another player is index 1; other indexes give -1, as
        // for someone no longer in the list.
        context.ownIndex = [] { return 0; };
        context.playerId = [](int index) { return index == 1 ? 0x01020304 : -1; };
    }
    void TearDown() override {
        g_pChatChannels = nullptr;
        ModelFixture::TearDown();
    }

    CPlayerBag bag;
    RecordingChat chat;
    ItemTargetContext context;
    std::vector<int> cursors;
};

TEST_F(ItemTargetModesTest, EachModeHasItsCursors) {
    // ResetCursor selects the invalid cursor, then the hover decides: the stone over the blade in
    // slot 1 and the soap over the card in slot 3 turn valid. The gift is meant for players, so
    // over a bag slot it stays invalid.
    const struct {
        int slot, valid, invalid;
    } cases[] = {{0, 40981, 4109}, {5, 40967, 4103}, {4, 40982, 4110}};
    for (const auto& c : cases) {
        auto mode = MakeItemTargetMode(context, c.slot);
        ASSERT_NE(nullptr, mode) << c.slot;
        cursors.clear();
        mode->ResetCursor();
        mode->HoverKindB({1, c.slot == 0 ? 1 : 3});
        EXPECT_EQ((std::vector<int>{c.invalid, c.slot == 4 ? c.invalid : c.valid}), cursors) << c.slot;
    }
    EXPECT_EQ(nullptr, MakeItemTargetMode(context, 1));  // plain equipment
    EXPECT_EQ(nullptr, MakeItemTargetMode(context, 9));  // empty
}

TEST_F(ItemTargetModesTest, AStoneOnThePortraitIsRefusedAndTheModeStays) {
    auto mode = MakeItemTargetMode(context, 0);
    ASSERT_NE(nullptr, mode);
    EXPECT_EQ(0, mode->TryUseOnKindA(-1));
    EXPECT_EQ(std::vector<std::string>{"7 STR_ENHANCE_EQUIP_ONLY"}, chat.lines);
    EXPECT_EQ(5000, NoticeMs());
    EXPECT_EQ(std::vector<std::string>{"STR_ENHANCE_EQUIP_ONLY"}, Notices());
    // Still in force: a valid target afterwards is taken.
    EXPECT_EQ(1, mode->TryUseOnKindB({1, 1}));
    // The last two bytes are the slot used and the slot aimed at, 0 and 1. The length is given
    // because the text holds zero bytes, where a plain C string would end.
    EXPECT_EQ((std::vector<Record>{{PacketType::KELGP_C_TYPE_USEONITEM, std::string("\0\0\0\0\x00\x01", 6)}}),
              Requests());
}

TEST_F(ItemTargetModesTest, TheEnhancementRule) {
    auto mode = MakeItemTargetMode(context, 0);
    ASSERT_NE(nullptr, mode);
    SBagSlot* low = bag.GetSlotRecord(1);
    const struct {
        int slot;
        bool cached;
        int enhanced;
        const char* message;  // null: valid
    } cases[] = {
        {1, false, 0, nullptr},
        {2, false, 0, "STR_ENHANCE_LEVEL_NOMATCH"},  // level 50 is the maximum
        {3, false, 0, "STR_ENHANCE_EQUIP_ONLY"},     // no equipment record
        {1, true, 12, "STR_ENHANCE_LIMIT"},
        {1, true, 11, nullptr},
        {1, false, 12, nullptr},  // the detail not cached: no limit test
        {9, false, 0, ""},        // an empty slot: refused silently
    };
    for (const auto& c : cases) {
        low->m_bDetailCached = c.cached;
        // The third field holds the enhancement count, which matters once m_bDetailCached is set:
        // 12 is refused then and 11 still passes.
        low->m_Props = {SItemProp{60361, 0, c.enhanced, 0, 0, 0}};
        chat.lines.clear();
        const int used = mode->TryUseOnKindB({1, c.slot});
        // A null message stands for success and an empty one for a refusal without a line, so the
        // two must be kept apart. One mode serves all rounds, since neither outcome uses it up.
        EXPECT_EQ(c.message ? 0 : 1, used) << c.slot << " " << c.enhanced;
        EXPECT_EQ(c.message && *c.message ? std::vector<std::string>{std::string("7 ") + c.message}
                                          : std::vector<std::string>{},
                  chat.lines)
            << c.slot << " " << c.enhanced;
    }
    EXPECT_EQ(0, mode->TryUseOnKindB({0, 1}));  // kind 0 is no target
}

TEST_F(ItemTargetModesTest, AnItemForAnotherPlayer) {
    auto mode = MakeItemTargetMode(context, 4);
    ASSERT_NE(nullptr, mode);
    // A target needs kind 2 and an index other than one's own: {2, 0} is the player himself, and
    // {3, 1} fails on its kind although index 1 has an id.
    for (const SMapTarget t : {SMapTarget{2, 0}, SMapTarget{1, 5}, SMapTarget{3, 1}}) {
        chat.lines.clear();
        EXPECT_EQ(0, mode->TryUseOnKindC(t));
        EXPECT_EQ(std::vector<std::string>{"7 STR_ONLY_OTHER_PLAYER"}, chat.lines) << t.kind << " " << t.value;
    }
    chat.lines.clear();
    // Here the portrait and bag slots are refused without a text, unlike the stone on the
    // portrait.
    EXPECT_EQ(0, mode->TryUseOnKindA(-1));
    EXPECT_EQ(0, mode->TryUseOnKindB({1, 3}));
    EXPECT_TRUE(chat.lines.empty());
    Requests();
    EXPECT_EQ(1, mode->TryUseOnKindC({2, 1}));
    EXPECT_EQ(1, mode->TryUseOnKindC({2, 7}));  // gone from the list
    // The id goes out low byte first, 0x01020304 as 04 03 02 01, followed by the gift's slot 4.
    // Index 7 has no player, yet the try counts as used and sends -1 as four FF bytes.
    EXPECT_EQ(
        (std::vector<Record>{{PacketType::KELGP_C_TYPE_ITEMONPLAYER, std::string("\0\0\0\0\x04\x03\x02\x01\x04", 9)},
                             {PacketType::KELGP_C_TYPE_ITEMONPLAYER, std::string("\0\0\0\0\xFF\xFF\xFF\xFF\x04", 9)}}),
        Requests());
}

TEST_F(ItemTargetModesTest, AUsedTargetingEndsWithTheNormalCursor) {
    auto pet = MakeItemTargetMode(context, 5);
    ASSERT_NE(nullptr, pet);
    EXPECT_EQ(0, pet->TryUseOnKindB({1, 1}));  // not a pet card
    EXPECT_EQ(std::vector<std::string>{"7 STR_ONLY_PET"}, chat.lines);

    auto* dlg = mgr().TCreateWindow<wsDialogBase>("EquipDlg", 0, 0, 0, 250, 438);
    auto* grid = dlg->TCreateControl<ItemGridCtrl>("ItemBar", 28, 244, 200, 160, 106);
    grid->SetLayout(5, 4, 40, 40);
    // Marks the slot the soap came from, so that its clearing can be seen after OnDone.
    grid->SetRightSelected(5);
    CursorPickState pick;
    pick.m_nMode = CursorPickState::kModeApply;
    auto* done = new EquipTargetDone(grid, &pick, context.selectCursor);
    // The pick state takes both objects over. The unique_ptr is empty from here on, so the mode is
    // fetched back from pick, and neither object may be deleted here as well.
    pick.SetOwnedObjects(pet.release(), done);
    auto* mode = static_cast<ItemTargetMode*>(pick.GetTargetMode());
    Requests();
    cursors.clear();
    // The try sends slot 5 on slot 3, and OnDone then brings the cursor back, clears the right
    // selection and empties the pick state. Do not use mode after that, since pick no longer holds
    // it.
    ASSERT_EQ(1, mode->TryUseOnKindB({1, 3}));
    done->OnDone();
    EXPECT_EQ((std::vector<Record>{{PacketType::KELGP_C_TYPE_USEONITEM, std::string("\0\0\0\0\x05\x03", 6)}}),
              Requests());
    EXPECT_EQ(std::vector<int>{4096}, cursors);
    EXPECT_EQ(-1, grid->m_nRightSelected);
    EXPECT_EQ(nullptr, pick.GetTargetMode());
    EXPECT_EQ(CursorPickState::kModeNone, pick.m_nMode);
}

}  // namespace
