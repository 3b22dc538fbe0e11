// The head image on loopback: an item the mouse holds from the bag,
// dropped on the own portrait, goes to the own player: the server is
// asked to equip it (request 71: from the bag slot, into the equipment,
// the place left to the server).
#include <gtest/gtest.h>

#include <string>

#include "client/dialogs/character/CUIEquipDlg.h"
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
};

TEST_F(WorldHeadImageRunTest, AHeldBagItemDroppedOnTheOwnPortraitIsEquipped) {
    EnterWorld();
    if (HasFatalFailure())
        return;
    for (int i = 0; i < 30; ++i) Turn();
    auto* ui = dynamic_cast<clMapUIMgr*>(mainScene->GetUI());
    ASSERT_NE(nullptr, ui);
    CUIEquipDlg* equip = ui->m_pEquipDlg;
    UIHeadImage* head = ui->m_pHeadImage;
    ASSERT_TRUE(equip && head);
    logic->PostEvent(kEventKeyboard, kInputKeyDown | 0x12, kInputKeyDown | 0x12, kModifierAlt, nullptr);
    ASSERT_TRUE(TurnUntil([&] {
        wsCellItem* cell = equip->m_pBagGrid->m_matrix.GetCell(3);
        return equip->IsVisible() && cell && cell->GetImage() != -1;
    })) << "the bag's item never showed";
    // The own player may wear the sword.
    SPlayerInfo& own = res->m_PlayerData.m_Info;
    own.m_btSex = 1;
    own.m_wLevel = 100;
    for (int32_t& a : own.m_nAttr) a = 100;
    const ekRect& grid = equip->m_pBagGrid->m_tWndRect;
    const int cell = CUIEquipDlg::kCell;
    ClickAt(grid.left + 3 * cell + cell / 2, grid.top + cell / 2);
    ASSERT_TRUE(TurnUntil([&] { return res->m_CursorPick.m_nMode != CursorPickState::kModeNone; }))
        << "the item was not picked up";
    Click(head->GetControl(UIHeadImage::kPortraitId));
    const std::string equipIt = std::string(4, '\0') + char(0) + char(1) + char(3) + char(0xFF);
    ASSERT_TRUE(TurnUntil([&] {
        for (const testserver::Record& r : server->Received())
            if (r.type == PacketType::KELGP_C_TYPE_EQUIPMOVE && r.bytes == equipIt)
                return true;
        return false;
    })) << "no equip request";
}

}  // namespace
