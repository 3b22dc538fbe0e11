// The head image on loopback: an item the mouse holds from the bag,
// dropped on the own portrait, goes to the own player: the server is
// asked to equip it (request 71: from the bag slot, into the equipment,
// the place left to the server). The one click is one use: a sword the
// player may not wear is refused, and the click opens nothing else.
#include <gtest/gtest.h>

#include <string>

#include "client/dialogs/character/CUIEquipDlg.h"
#include "client/dialogs/character/CUIPropertyDlg.h"
#include "client/dialogs/character/UIHeadImage.h"
#include "client/dialogs/common/ItemGridCtrl.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "client/shell/net/PacketTypes.h"
#include "tests/client/app/WorldRunFixture.h"
#include "client/data/SPlayerInfo.h"

namespace {

testserver::WorldSettings BagWorld() {
    testserver::WorldSettings w;
    w.bag = {{1001, 0, 3, 1}};
    return w;
}

class WorldHeadImageRunTest : public worldrun::WorldRunFixture {
protected:
    WorldHeadImageRunTest() : WorldRunFixture(BagWorld()) {}

    // The bag open and its item held on the mouse.
    void HoldTheBagItem() {
        EnterWorld();
        if (HasFatalFailure())
            return;
        for (int i = 0; i < 30; ++i) Turn();
        ui = dynamic_cast<clMapUIMgr*>(mainScene->GetUI());
        ASSERT_NE(nullptr, ui);
        equip = ui->m_pEquipDlg;
        head = ui->m_pHeadImage;
        ASSERT_TRUE(equip && head);
        logic->PostEvent(kEventKeyboard, kInputKeyDown | 0x12, kInputKeyDown | 0x12, kModifierAlt, nullptr);
        ASSERT_TRUE(TurnUntil([&] {
            wsCellItem* cell = equip->m_pBagGrid->m_matrix.GetCell(3);
            return equip->IsVisible() && cell && cell->GetImage() != -1;
        })) << "the bag's item never showed";
        const ekRect& grid = equip->m_pBagGrid->m_tWndRect;
        const int cell = CUIEquipDlg::kCell;
        ClickAt(grid.left + 3 * cell + cell / 2, grid.top + cell / 2);
        ASSERT_TRUE(TurnUntil([&] { return res->m_CursorPick.m_nMode != CursorPickState::kModeNone; }))
            << "the item was not picked up";
    }
    size_t Sent(uint16_t type) {
        for (int i = 0; i < 20; ++i) Turn();
        size_t n = 0;
        for (const testserver::Record& r : server->Received())
            n += r.type == type;
        return n;
    }
    clMapUIMgr* ui = nullptr;
    CUIEquipDlg* equip = nullptr;
    UIHeadImage* head = nullptr;
};

TEST_F(WorldHeadImageRunTest, AHeldBagItemDroppedOnTheOwnPortraitIsEquipped) {
    HoldTheBagItem();
    if (HasFatalFailure())
        return;
    // The own player may wear the sword.
    SPlayerInfo& own = res->m_PlayerData.m_Info;
    own.m_btSex = 1;
    own.m_wLevel = 100;
    for (int32_t& a : own.m_nAttr) a = 100;
    Click(head->GetControl(UIHeadImage::kPortraitId));
    const std::string equipIt = std::string(4, '\0') + char(0) + char(1) + char(3) + char(0xFF);
    ASSERT_TRUE(TurnUntil([&] {
        for (const testserver::Record& r : server->Received())
            if (r.type == PacketType::KELGP_C_TYPE_EQUIPMOVE && r.bytes == equipIt)
                return true;
        return false;
    })) << "no equip request";
    EXPECT_EQ(1u, Sent(PacketType::KELGP_C_TYPE_EQUIPMOVE));
    EXPECT_EQ(0u, Sent(PacketType::KELGP_C_TYPE_QUERYPROPERTYA)) << "the property dialog stays shut";
}

// A sword the own player may not wear: the one click on the portrait is
// the refused use and nothing more; the property dialog stays shut.
TEST_F(WorldHeadImageRunTest, ARefusedEquipOnThePortraitOpensNothingElse) {
    HoldTheBagItem();
    if (HasFatalFailure())
        return;
    // Press and release in one frame, as a quick hand gives them.
    const ekRect& r = head->GetControl(UIHeadImage::kPortraitId)->m_tWndRect;
    const intptr_t at = intptr_t(wsPackPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    for (uint32_t code : {uint32_t(kInputMouseMove), uint32_t(kLButtonDown), uint32_t(kLButtonUp)})
        logic->PostEvent(kEventMouse, code, at, 0, nullptr);
    EXPECT_EQ(0u, Sent(PacketType::KELGP_C_TYPE_EQUIPMOVE));
    EXPECT_EQ(0u, Sent(PacketType::KELGP_C_TYPE_QUERYPROPERTYA));
    EXPECT_FALSE(ui->m_pPropertyDlg->IsVisible());
}

}  // namespace
