// The equipment dialog on loopback: the server's bag and equipment
// (0x4020, 0x4021) fill it once "ALT+E" has opened it, its portrait wears
// the role's figure, and its "Tidy" asks the server to sort the bag
// (request 376).
#include <gtest/gtest.h>

#include "client/dialogs/character/CUIEquipDlg.h"
#include "client/dialogs/character/PlayerModelView.h"
#include "client/role/RoleSlotCtrl.h"
#include "client/dialogs/common/ItemGridCtrl.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "client/shell/net/PacketTypes.h"
#include "tests/client/app/WorldRunFixture.h"

namespace {

// Checks that items placed in the test server's world reach the equipment dialog and that its tidy
// button sends a request back. The settings go through the fixture's constructor into the server
// script, so they must be complete before the server starts. The test then enters the world, opens
// the dialog by key, compares grids and portrait with the own player on the map, and searches the
// records the server received.
testserver::WorldSettings EquippedWorld() {
    testserver::WorldSettings w;
    w.bag = {{1001, 0, 3, 2}};
    w.equipment = {{1001, 40, 0, 1}};
    return w;
}

class WorldEquipmentRunTest : public worldrun::WorldRunFixture {
protected:
    WorldEquipmentRunTest() : WorldRunFixture(EquippedWorld()) {}
};

TEST_F(WorldEquipmentRunTest, TheHotKeyShowsTheItemsAndTidySendsTheRequest) {
    EnterWorld();
    // A fatal assertion inside EnterWorld returns only from EnterWorld, so the test has to stop
    // itself here.
    if (HasFatalFailure())
        return;
    // Thirty turns of 16 ms move the game's clock on by 480 ms.
    for (int i = 0; i < 30; ++i) Turn();
    auto* ui = dynamic_cast<clMapUIMgr*>(mainScene->GetUI());
    ASSERT_NE(nullptr, ui);
    CUIEquipDlg* equip = ui->m_pEquipDlg;
    ASSERT_NE(nullptr, equip);
    logic->PostEvent(kEventKeyboard, kInputKeyDown | 0x12, kInputKeyDown | 0x12, kModifierAlt, nullptr);
    ASSERT_TRUE(TurnUntil([&] {
        // The cell is looked up anew on every turn and may be null; an image of -1 means no icon
        // is set yet.
        wsCellItem* cell = equip->m_pBagGrid->m_matrix.GetCell(3);
        return equip->IsVisible() && cell && cell->GetImage() != -1;
    })) << "the bag's item never showed: shown " << equip->IsVisible() << " cells "
        << equip->m_pBagGrid->m_matrix.GetCount() << " used " << res->m_DataSet.m_Bag.IsSlotUsed(3) << " icon "
        << (res->m_DataSet.m_Bag.GetSlot(3) ? res->m_DataSet.m_Bag.GetSlot(3)->m_strIcon : "-") << " text "
        << (equip->m_pBagGrid->m_matrix.GetCell(3) ? equip->m_pBagGrid->m_matrix.GetCell(3)->GetText() : "-");
    // The 3 in the bag's settings is the cell and the 2 after it the number shown there.
    EXPECT_STREQ("2", equip->m_pBagGrid->m_matrix.GetCell(3)->GetText());
    EXPECT_NE(-1, equip->m_pEquipGrid->m_matrix.GetCell(0)->GetImage());  // the slot at position 0
    // The portrait stands in the role's figure, dressed in its look.
    ekPlayerObj* figure = equip->m_pModelView->GetModel();
    EXPECT_NE(nullptr, figure->GetActionRecord()) << "no figure in the portrait";
    EXPECT_EQ(PlayerModelView::kStandAction, figure->GetAction());
    EXPECT_TRUE(equip->m_pModelView->IsVisible());
    ASSERT_NE(nullptr, Own());
    EXPECT_EQ(Own()->GetWornMask(), figure->GetWornMask()) << "dressed as the role on the map";
    for (int part = 0; part < kPlayerPartCount; ++part) EXPECT_EQ(Own()->GetPiece(part), figure->GetPiece(part)) << part;
    for (int i = 0; i < 20; ++i) Turn();
    Dump("equipment");

    Click(equip->GetControl(CUIEquipDlg::kTidyId));
    ASSERT_TRUE(TurnUntil([&] {
        // The whole record list is searched because log-in and other requests are in it too; the
        // wanted body is exactly four zero bytes.
        for (const testserver::Record& r : server->Received())
            if (r.type == PacketType::KELGP_C_TYPE_TIDYBAG && r.bytes == std::string(4, '\0'))
                return true;
        return false;
    })) << "no tidy request";
}

}  // namespace
