// The equipment slots: position codes, filling and counts, tooltips and
// their rate-limited detail requests, and the weapon's kind.
#include <gtest/gtest.h>

#include "client/data/CPlayerEquip.h"
#include "client/shell/net/PacketTypes.h"
#include "tests/client/data/ModelFixture.h"

namespace {

using modeltest::DetailRequest;
using tooltiptest::ItemRow;

// Checks the worn equipment: ten slots, each tied to a position code, filled from the same tables
// as the bag. Init sets up the codes and binds the tables and tooltip; SetSlot then needs the rows
// that Load() brings in. Tooltips depend on a slot's cached detail and ask the server for it when
// it is absent, while the weapon mask is worked out from the item in slot 2.
class CPlayerEquipTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        // A fatal failure in SetUp keeps the test body from running on an equipment without
        // tables.
        ASSERT_EQ(1, equip.Init(&tables, &tooltip));
    }
    CPlayerEquip equip;
};

TEST_F(CPlayerEquipTest, PositionCodesAndSlots) {
    // codes[slot] is the position code of that slot, and the lookup must work both ways: slot 2
    // has code 10, and code 10 leads back to slot 2. This runs before Load(), so the codes do not
    // depend on the table rows.
    const int codes[] = {0, 5, 10, 11, 12, 13, 14, 9, 4, 8};
    for (int slot = 0; slot < 10; ++slot) {
        EXPECT_EQ(codes[slot], IntVectorAt(equip.GetPositionCodes(), slot));
        EXPECT_EQ(slot, equip.GetSlotOfPosition(codes[slot]));
    }
    EXPECT_EQ(2, equip.GetSlotOfPosition(10));
    EXPECT_EQ(9, equip.GetSlotOfPosition(8));
    for (int code : {1, 2, 3, 6, 7, 15, -1})
        EXPECT_EQ(-1, equip.GetSlotOfPosition(code)) << code;
    // An index outside the vector reads as -1.
    EXPECT_EQ(-1, IntVectorAt(equip.GetPositionCodes(), 10));
    EXPECT_EQ(-1, IntVectorAt(equip.GetPositionCodes(), -1));

    Load();
    EXPECT_EQ(1, equip.SetSlot(4, 1001, 2, 7));
    EXPECT_EQ(0, equip.SetSlot(4, 1001, 0, 7));  // count 0: refused, slot kept
    EXPECT_EQ(2, equip.GetSlotCount(4));
    EXPECT_EQ(0, equip.SetSlot(10, 1001, 1, 0));
    EXPECT_EQ(0, equip.SetSlot(3, 4242, 1, 0));
    EXPECT_TRUE(report().has("客户端找不到物品信息4242"));
    // 2 - 2 leaves 0, which frees the slot.
    equip.AddSlotCount(4, -2);
    EXPECT_EQ(0, equip.GetSlotCount(4));
    EXPECT_FALSE(equip.GetSlotRecord(4)->IsUsed());

    // Drops the position codes along with the tables: code 10 led to slot 2 before.
    equip.Release();
    EXPECT_EQ(nullptr, equip.GetTables());
    EXPECT_EQ(-1, equip.GetSlotOfPosition(10));
}

TEST_F(CPlayerEquipTest, TooltipsAskForTheirDetailOnceASecond) {
    Load();
    Connect();
    equip.SetSlot(2, 1001, 1, 80 * 65536 + 35);
    equip.SetSlot(9, 1001, 1, 0);
    EXPECT_EQ(nullptr, equip.GetSlotTooltip(2));
    // 300 ms after the first request slot 2 stays quiet, while slot 9 has its own timer and asks
    // at once. The 700 ms further down complete the second.
    Advance(300);
    EXPECT_EQ(nullptr, equip.GetSlotTooltip(2));
    EXPECT_EQ(nullptr, equip.GetSlotTooltip(9));
    EXPECT_EQ(nullptr, equip.GetSlotTooltip(5));  // free: nothing asked
    EXPECT_EQ((std::vector<testserver::Record>{DetailRequest(PacketType::KELGP_C_TYPE_QUERYEQUIPSLOTDETAIL, 2),
                                               DetailRequest(PacketType::KELGP_C_TYPE_QUERYEQUIPSLOTDETAIL, 9)}),
              Requests());
    Advance(700);
    EXPECT_EQ(nullptr, equip.GetSlotTooltip(2));
    EXPECT_EQ((std::vector<testserver::Record>{DetailRequest(PacketType::KELGP_C_TYPE_QUERYEQUIPSLOTDETAIL, 2)}),
              Requests());

    SBagSlot* slot = equip.GetSlotRecord(2);
    slot->m_bDetailCached = 1;
    slot->m_Props = {tooltiptest::Prop(1, 10)};
    const char* text = equip.GetSlotTooltip(2);
    ASSERT_NE(nullptr, text);
    EXPECT_NE(std::string::npos, std::string(text).find("STR_P_ENDU 35/80\n攻击+%d"));
    equip.DropSlotDetail(2);
    EXPECT_TRUE(equip.GetSlotRecord(2)->m_Props.empty());
    // Dropping the detail does not reset the timer. No time has passed since the last request, so
    // this call sends nothing and the one after Advance(1000) accounts for the single record.
    EXPECT_EQ(nullptr, equip.GetSlotTooltip(2));
    Advance(1000);
    equip.GetSlotTooltip(2);
    EXPECT_EQ((std::vector<testserver::Record>{DetailRequest(PacketType::KELGP_C_TYPE_QUERYEQUIPSLOTDETAIL, 2)}),
              Requests());
}

TEST_F(CPlayerEquipTest, WeaponKindMask) {
    std::vector<tablestest::Columns> items, equipment;
    for (int kind = 0; kind <= 8; ++kind) {
        items.push_back(ItemRow(3000 + kind, 259, "w"));
        // Column 0 is the item id and column 1 the weapon kind that the mask is made from.
        equipment.push_back(tablestest::Sample("EquipLib.csv", {{0, std::to_string(3000 + kind)}, {1, std::to_string(kind)}}));
    }
    // An item without an EquipLib row has no kind, so it gives the same mask as an empty slot.
    items.push_back(ItemRow(3100, 259, "no record"));
    WriteRows("ItemLib.csv", items);
    WriteRows("EquipLib.csv", equipment);
    Load();
    EXPECT_EQ(1, equip.GetWeaponKindMask());  // nothing worn
    // Indexed by kind: kind 1 gives 128, kind 5 gives 2. Kinds 0 and 8 both give 1, the same as no
    // weapon.
    const int masks[] = {1, 128, 64, 16, 32, 2, 4, 8, 1};
    for (int kind = 0; kind <= 8; ++kind) {
        ASSERT_EQ(1, equip.SetSlot(2, 3000 + kind, 1, 0));
        EXPECT_EQ(masks[kind], equip.GetWeaponKindMask()) << kind;
    }
    equip.SetSlot(2, 3100, 1, 0);
    EXPECT_EQ(1, equip.GetWeaponKindMask());
    equip.SetSlot(3, 3003, 1, 0);  // a weapon outside slot 2 does not count
    equip.ClearViews();
    EXPECT_EQ(1, equip.GetWeaponKindMask());
}

}  // namespace
