/*
 * Draws a small battle with the sample folder's battle images and looks for the target rings in
 * the frame. The fixture writes the images as loose files, the test loads them, lays the slots out
 * for an 800 by 600 screen and puts fighters in five of them. TargetMarker works on the slot table
 * it is bound to, and the object manager draws that table once for each fighter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "client/battle/fighters/CFightHitedObjImgLoader.h"
#include "client/battle/fighters/FighterSlotTable.h"
#include "client/battle/fighters/TargetMarker.h"
#include "client/world/GameMagic.h"
#include "engine/map/ekObjectMgr.h"
#include "tests/support/ui/UiFixture.h"
#include "tools/samplefolder/SampleBattle.h"
#include "tools/samplefolder/SampleFolder.h"

namespace {

class SampleBattleTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        std::vector<ekArchiveItem> items;
        samplefolder::AddBattleImages(&items);
        for (ekArchiveItem& item : items) {
            std::string name = item.name;
            // Archive names use backslashes, while the folder on disk is written with forward
            // slashes.
            std::replace(name.begin(), name.end(), '\\', '/');
            dir().write(name, item.bytes);
        }
    }
    void TearDown() override {
        // The drawing list goes first because its entries point to the slot table. The marker
        // images are freed before the base fixture goes, since they were loaded through its image
        // manager.
        objects.Clear();
        slots.Release();
        CFightHitedObjImgLoader::FreeRes();
        UiFixture::TearDown();
    }
    void Fighter(int pos, int kind, int hp) {
        const FighterSlot* s = slots.GetSlot(pos);
        ekUnitObj* actor = new ekUnitObj();
        actor->SetPosition(float(s->m_nScreenX), float(s->m_nScreenY));
        ASSERT_EQ(1, slots.SetFighter(pos, kind, actor, 100 + pos, "f", -1));
        slots.GetSlot(pos)->m_nHp = hp;
        PlayerHpBar* bar = slots.GetHpBar(pos);
        bar->m_bShown = 1;
        bar->m_nMaxHp = 100;
        bar->m_nHp = hp;
        bar->m_nMaxValue = 5;
        // Gives the fighters different values that stay within the maximum of 5: position 7 gets
        // 1, position 16 gets 4.
        bar->m_nValue = pos % 6;
        bar->SetName("f");
        objects.AddObject(&slots, 4, pos);
    }

    GameMagic magic;
    FighterSlotTable slots;
    ekObjectMgr objects;
};

TEST_F(SampleBattleTest, MarkersAndPlatesLoadAndDrawAroundTheFighters) {
    ASSERT_EQ(1, CFightHitedObjImgLoader::InitRes(&mgr()));
    for (int i = 0; i < CFightHitedObjImgLoader::kImageCount; ++i)
        EXPECT_GT(mgr().GetFrameCount(CFightHitedObjImgLoader::GetImage(i)), 0) << i;
    ASSERT_EQ(1, slots.Init(&magic));
    for (int i = 0; i < PlayerHpBar::kImageCount; ++i) EXPECT_NE(-1, slots.GetHpBar(0)->GetImage(i)) << i;

    const ekSize screen{800, 600};
    slots.ResetLayout(&screen);
    ASSERT_EQ(1, TargetMarker::Bind(&slots));
    TargetMarker::Clear();
    for (int pos : {2, 5, 7}) Fighter(pos, 1, 60);
    Fighter(12, 2, 80);
    Fighter(16, 2, 40);
    OwnPetFightPos = 12;
    TargetMarker::SetHover(5);
    TargetMarker::SetPlayerTarget(7, 1);
    TargetMarker::SetPetTarget(16, 1);
    Render(0);
    objects.Draw(0, 0, frame());
    DumpFrame();
    // Red foot rings under the player's target, blue ones under the pet's.
    const FighterSlot& enemy = *slots.GetSlot(7);
    const FighterSlot& ally = *slots.GetSlot(16);
    // The search covers 40 pixels to each side of the slot and 20 above and below. A right edge
    // above 0 means the colour was found.
    EXPECT_GT(Bounds({enemy.m_nScreenX - 40, enemy.m_nScreenY - 20, enemy.m_nScreenX + 40, enemy.m_nScreenY + 20},
                     0xF800)
                  .right,
              0);
    EXPECT_GT(Bounds({ally.m_nScreenX - 40, ally.m_nScreenY - 20, ally.m_nScreenX + 40, ally.m_nScreenY + 20},
                     0x05FF)
                  .right,
              0);
    // A global, so it is set back for the tests that follow.
    OwnPetFightPos = 255;

    const std::vector<ekArchiveItem> game = samplefolder::GameDataFiles();
    // The images must also be in the list of game data files, not only in what AddBattleImages()
    // returns.
    for (const char* name : {"UIGame\\UISelFCmdTarget\\PlayerAndPetHitEnemyBig.mgff", "UIGame\\UIPlayerHp\\Hp.mgff"})
        EXPECT_TRUE(std::any_of(game.begin(), game.end(), [&](const ekArchiveItem& i) { return i.name == name; }))
            << name;
}

}  // namespace
