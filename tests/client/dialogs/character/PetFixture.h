// The pet dialogs' fixtures: a pet list, bag and pick state with the
// sample pictures, the pet window made over them, and its pet head,
// detail window and skill branches.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/data/CPlayerBag.h"
#include "client/data/PetModels.h"
#include "client/dialogs/character/PetSkillTabCtrl.h"
#include "client/dialogs/character/PetSlotAdapter.h"
#include "client/dialogs/character/UIPetBaseProperty.h"
#include "client/dialogs/character/UIPetFightDesktop.h"
#include "client/dialogs/character/UIPetHeadControls.h"
#include "client/dialogs/character/UIPetHeadImage.h"
#include "client/dialogs/common/FightCmdRequest.h"
#include "client/dialogs/character/UIPetProperty.h"
#include "client/dialogs/common/ProtectPrompt.h"
#include "client/login/ProtectPromptDlg.h"
#include "client/login/UIProtectDlg.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/IChatChannels.h"
#include "client/world/CursorPickState.h"
#include "tests/client/data/ModelFixture.h"
#include "tests/client/dialogs/DialogFixture.h"
#include "tests/client/dialogs/character/BarImages.h"
#include "tests/client/dialogs/common/RecordingSound.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsIconSlotList.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsProgressBar.h"
#include "ui/controls/wsTabCtrl.h"
#include "ui/controls/wsValueBar.h"
#include "ui/dialogs/ItemDescDlg.h"


namespace pettest {

using testserver::Record;
using tooltiptest::ItemRow;
using tooltiptest::Prop;

// Builds the world the pet dialogs need in layers, each fixture adding one window to the one
// below. The base writes the table rows, loads and connects, and then binds the pet list and the
// bag to the tables. No window is made in SetUp(), so a test adds its pets first and then calls
// Make(), MakeHead() or MakeDetail(). The chat and the prompt maker are reached through globals
// that TearDown() clears again. Recorders for chat lines, sounds and fight requests let a test
// read what a window did.
class Chat final : public IChatChannels {
public:
    void AddChannelMessage(const char* text, int channel) override { lines.push_back(std::to_string(channel) + ":" + text); }
    std::vector<std::string> lines;
};

// Builds a request body that may hold zero bytes, which a string literal would end at. Each value
// is cut to one byte: Bytes({0, 1}) has length 2.
inline std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(char(v));
    return s;
}

// The base of the pet fixtures. Its models and its pick state are members, so they stay valid for
// the windows that are given pointers to them.
class PetWindowTest : public modeltest::ModelFixture {
protected:
    // Item ids of the two rows written below: one is a skill stone, the other a thing that is not.
    enum { kStone = 6002, kPotion = 1500 };

    // The rows have to be on disk before Load(), and the tables loaded before the list and the bag
    // are bound to them.
    void SetUp() override {
        ModelFixture::SetUp();
        bartest::WriteBarImages(dir());
        // Skill 1 at levels 1 to 3, skill 7 at level 1.
        WriteRows("SkillLib.csv", {tablestest::Sample("SkillLib.csv"), tablestest::Sample("SkillLib.csv", {{1, "2"}}),
                                   tablestest::Sample("SkillLib.csv", {{1, "3"}}),
                                   tablestest::Sample("SkillLib.csv", {{0, "7"}})});
        // Skill stones of pet property 1: skill 1 at levels 1 and 3, skill 9 at level 2.
        WriteRows("PetAbilityStone.csv", {{"2", "1", "1", "1", "1", "重击"}, {"2", "1", "3", "1", "1", "重击三"},
                                          {"2", "9", "2", "1", "1", "横扫"}});
        WriteRows("ItemLib.csv", {tablestest::Sample("ItemLib.csv"), ItemRow(kStone, 2081, "stone", {{6, "5"}}),
                                  ItemRow(kPotion, 1024, "potion")});
        Load();
        sound.Publish();
        Connect();
        // The windows get their prompt from this maker, which is global and therefore taken back
        // in TearDown().
        SetProtectPromptMaker(&MakeProtectPromptDlg);
        pets.Bind(&player, &tables, &tooltip);
        bag.Bind(&tables, &tooltip, &player);
        bag.SetCapacity(20);
        g_pChatChannels = &chat;
    }
    // Both globals are reset before the base tears down; the chat one points at a member of this
    // fixture.
    void TearDown() override {
        g_pChatChannels = nullptr;
        SetProtectPromptMaker(nullptr);
        ModelFixture::TearDown();
    }

    // A pet with HP 80 of 100 and full MP, so one bar has something to restore and the other has
    // not. The pair 90 and 100 shows as 9000 on the battle row's loyalty bar.
    CPetRecord* AddPet(int level, const char* name = "Fluffy") {
        CPetRecord* pet = pets.AddPet(1);
        pet->m_nLevel = int16_t(level);
        std::snprintf(pet->m_szName, sizeof pet->m_szName, "%s", name);
        pet->m_nMaxHP = 100;
        pet->m_nHP = 80;
        pet->m_nMaxMP = 50;
        pet->m_nMP = 50;
        pet->m_wValue60 = 100;
        pet->m_wValue62 = 90;
        // Clears the slots from index 3 on and leaves the first three as AddPet made them.
        pet->ClearSkillSlotsFrom(3);
        return pet;
    }
    // The description window comes first because Create takes it. Pets added earlier appear with
    // the Refresh() near the end, after the links are in place, and Take() then drops the sounds
    // of the set-up.
    void Make() {
        desc = mgr().TCreateWindow<ItemDescDlg>("ItemDesc", kWndTip, 0, 0, 10, 10);
        dlg = mgr().TCreateWindow<UIPetProperty>("PlayerPet", 0, 0, 0, 303, 467);
        ASSERT_NE(nullptr, dlg);
        ASSERT_EQ(1, dlg->Create(&client, &pets, desc, &bag, &player));
        PetDialogLinks links;
        links.pick = &pick;
        // Read at the time of the call, so a test can open or close the stall after Make().
        links.stallOpen = [this] { return stallOpen; };
        links.resetTargetViews = [this] { ++targetResets; };
        dlg->SetLinks(links);
        dlg->Refresh();
        sound.Take();
    }
    // The box's own stepping, then its notification.
    void ClickBox(PetCheckBox* box, int id) {
        // OnCtrlNotify does not turn the box itself, so its state is switched between 0 and 1
        // first, as the handler expects to find the new state.
        box->SetState(box->GetState() ? 0 : 1);
        dlg->OnCtrlNotify(1, id, box);
    }
    // A stone of skill id at level in bag slot 3, its detail loaded.
    void PutStone(int id, int level, int property = 1, int item = kStone, bool detail = true) {
        // Slot 3 matches the source { 0, 0, 3 } that the tests put into the pick state.
        ASSERT_EQ(1, bag.SetSlot(3, item, 1, 0));
        SBagSlot* slot = bag.GetSlot(3);
        // The skill and its level share one property value, with the id in the upper 16 bits:
        // skill 1 at level 3 is 65539. The second property is the pet property the stone is for.
        slot->m_Props = {Prop(60351, (id << 16) | level), Prop(60352, property)};
        slot->m_bDetailCached = detail ? 1 : 0;
    }

    uitest::RecordingSound sound;
    Chat chat;
    PetList pets;
    CPlayerBag bag;
    CursorPickState pick;
    ItemDescDlg* desc = nullptr;
    UIPetProperty* dlg = nullptr;
    int stallOpen = 0;
    int targetResets = 0;
};

class PetHeadTest : public PetWindowTest {
protected:
    // Places the small head without showing it. The flags are read through the fixture, so a test
    // can change them after this call.
    void MakeHead() {
        head = mgr().TCreateWindow<UIPetHeadImage>("PlayerHeadDlg", 0, 800 - 308, 0, 141, 62);
        ASSERT_NE(nullptr, head);
        ASSERT_EQ(1, head->Create(&pets, &player));
        head->m_fnStateFlags = [this] { return flags; };
    }
    // Sends the press one pixel inside the control's corner. The head receives it and has to find
    // out for itself which control was hit.
    void RightPress(const wsControl* c) {
        head->OnEvent(kRButtonDown, wsPackPoint(c->m_tWndRect.left + 1, c->m_tWndRect.top + 1), 0);
    }
    UIPetHeadImage* head = nullptr;
    int64_t flags = 0;
};

class PetDetailTest : public PetWindowTest {
protected:
    // The window gets a new adapter that follows the fighting pet of the list. Whether actions are
    // allowed is set after Build(), and 0 gives the read-only view.
    void MakeDetail(int operable = 1) {
        detail = mgr().TCreateWindow<UIPetBaseProperty>("petproperty", 0, 175, 130, 450, 340);
        ASSERT_NE(nullptr, detail);
        ASSERT_EQ(1, detail->Build(new FightPetSlotAdapter(&pets), nullptr));
        detail->m_bActionsAllowed = operable;
    }
    // Gives the first line, or an empty text for a label without lines, where front() would be
    // undefined.
    static std::string Text(const wsLabel* l) { return l->m_vecLines.empty() ? "" : l->m_vecLines.front(); }
    UIPetBaseProperty* detail = nullptr;
};

// For the tests that need skill branches; the other detail tests do without these rows.
class PetBranchTest : public PetDetailTest {
protected:
    void SetUp() override {
        PetDetailTest::SetUp();
        // Three branches of pet property 1, the tables read again.
        WriteRows("PetSkillTree.csv", {{"1", "1", "1", "基础", "1", "0", "0"},
                                       {"1", "2", "4", "防护", "1", "0", "0"},
                                       {"1", "3", "64", "破坏", "1", "0", "0"}});
        // The base has loaded the tables already, so rows written after it are not seen until the
        // tables are read again.
        ASSERT_EQ(1, tables.Init());
    }
};

// Keeps a copy of each request and answers 1, so a test can look at what was issued without a
// battle running.
class Issuer final : public IFightCmdIssuer {
public:
    int IssueFightRequest(const FightCmdRequest& request) override {
        requests.push_back(request);
        return 1;
    }
    std::vector<FightCmdRequest> requests;
};

}  // namespace pettest
