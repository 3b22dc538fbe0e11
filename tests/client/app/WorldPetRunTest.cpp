// The pet window on loopback: the server's new pet (0x4230) fights
// (0x47A4), the pet head shows it, "ALT+P" opens the pet window, and a
// click on the fighting pet's box asks the server for no fighting pet
// (request 261 with 255).
#include <gtest/gtest.h>

#include "client/dialogs/character/UIPetHeadImage.h"
#include "client/dialogs/character/UIPetProperty.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "client/shell/net/PacketTypes.h"
#include "tests/client/app/WorldRunFixture.h"

namespace {

testserver::WorldSettings PetWorld() {
    testserver::WorldSettings w;
    std::string pet(103, '\0'), fighting(5, '\0');
    pet[4] = 31;  // the pet's id
    fighting[4] = 0;
    w.steps.push_back({1,
                       {{PacketType::KELGP_G_TYPE_NEWPET, pet}, {PacketType::KELGP_G_TYPE_FIGHTPET, fighting}},
                       false});
    return w;
}

class WorldPetRunTest : public worldrun::WorldRunFixture {
protected:
    WorldPetRunTest() : WorldRunFixture(PetWorld()) {}
};

TEST_F(WorldPetRunTest, AltPOpensThePetWindowAndItsFightBoxAsksTheServer) {
    EnterWorld();
    if (HasFatalFailure())
        return;
    for (int i = 0; i < 30; ++i) Turn();
    auto* ui = dynamic_cast<clMapUIMgr*>(mainScene->GetUI());
    ASSERT_NE(nullptr, ui);
    WalkRight(38, 50);
    PetList& pets = res->m_DataSet.m_Pets;
    ASSERT_TRUE(TurnUntil([&] { return pets.GetFightIndex() == 0; })) << "the pet never fought";
    ASSERT_TRUE(TurnUntil([&] { return ui->m_pPetHeadImage->IsVisible() != 0; })) << "the pet head stayed hidden";

    logic->PostEvent(kEventKeyboard, kInputKeyDown | 0x19, kInputKeyDown | 0x19, kModifierAlt, nullptr);
    UIPetProperty* dlg = ui->m_pPetDlg;
    ASSERT_TRUE(TurnUntil([&] { return dlg->IsVisible() != 0; })) << "ALT+P did not open the pet window";
    EXPECT_EQ(1, dlg->GetRow(0).fight->GetState());
    for (int i = 0; i < 20; ++i) Turn();
    Dump("pet-window");

    Click(dlg->GetRow(0).fight);
    ASSERT_TRUE(TurnUntil([&] {
        for (const testserver::Record& r : server->Received())
            if (r.type == PacketType::KELGP_C_TYPE_SETFIGHTPET && r.bytes == std::string(4, '\0') + char(0xFF))
                return true;
        return false;
    })) << "no request for no fighting pet";
    EXPECT_EQ(1, dlg->GetRow(0).fight->GetState()) << "the mark waits for the server";
}

}  // namespace
