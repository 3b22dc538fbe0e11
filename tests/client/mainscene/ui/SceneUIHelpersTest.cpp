// The helpers the UI managers share: the shortcut layout the server keeps
// (request 7937), the own player's look after equipment changes, and
// telling the chat windows apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/data/CPlayerEquip.h"
#include "client/data/ShortcutSlots.h"
#include "client/dialogs/character/CUIEquipDlg.h"
#include "client/dialogs/character/PlayerModelView.h"
#include "client/dialogs/character/UIEndurance.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/dialogs/social/CUIChat.h"
#include "client/mainscene/ui/DialogFactory.h"
#include "client/mainscene/ui/IOwnPlayerLook.h"
#include "client/mainscene/ui/SceneUIHelpers.h"
#include "client/shell/net/PacketTypes.h"
#include "tests/client/data/ModelFixture.h"
#include "tests/client/dialogs/DialogFixture.h"

namespace {

using dialogtest::TestScene;

// Returns the whole record as a string. The length is passed explicitly because the record is
// plain characters with no terminator.
std::string Layout(ShortcutSlots& slots) {
    // The buffer starts uninitialised, so BuildShortcutLayout has to write every byte; one it
    // skipped would show up as a stray character in the comparisons.
    unsigned char record[kShortcutLayoutLength];
    BuildShortcutLayout(slots, record);
    return std::string(reinterpret_cast<const char*>(record), sizeof record);
}

// The layout of a bar with nothing on it: "E000" for each slot, 30 slots and so 120 characters.
std::string Empty() {
    std::string codes;
    for (int i = 0; i < ShortcutSlots::kSlotCount; ++i)
        codes += "E000";
    return codes;
}

// For items the bag position is (value - 1) * 20 + index, so 3 and 7 give 47. For an index above
// 99 the tens are cut to their first character: 250 splits into "25" and 0, which gives "20". An
// unknown kind or list puts 0 in place of the sub letter but keeps the digits, as in "E058" and
// "S042".
TEST(ShortcutLayout, EachSlotIsAKindASubLetterAndTwoDigits) {
    struct Case {
        int source, value, index;
        const char* code;
    } cases[] = {
        {SShortcutSlot::kItem, 3, 7, "IT07"},    // bag position 47: page letter of 47 / 20, digits of 7
        {SShortcutSlot::kItem, 1, 0, "IF00"},
        {SShortcutSlot::kItem, 2, 13, "IS13"},
        {SShortcutSlot::kItem, 5, 19, "IH19"},   // 99
        {SShortcutSlot::kItem, 6, 0, "I000"},    // 100: past the five pages
        {SShortcutSlot::kSkill, 6, 123, "SA13"},  // "12" gives its first character
        {SShortcutSlot::kSkill, 9, 4, "SP04"},
        {SShortcutSlot::kSkill, 5, 42, "S042"},   // no such skill list
        {SShortcutSlot::kMagic, 10, 3, "MA03"},
        {SShortcutSlot::kMagic, 12, 250, "MC20"},
        {SShortcutSlot::kMagic, 13, 1, "M001"},
        {7, 0, 58, "E058"},  // no such kind
    };
    for (const Case& c : cases) {
        ShortcutSlots slots;
        // Slot 4 has neighbours on both sides. Its code starts at character 4 * 4 = 16, so a code
        // of the wrong length or place would disturb the text before or after it.
        slots.SetSlot(4, c.source, c.value, c.index);
        const std::string codes = Layout(slots);
        EXPECT_EQ(c.code, codes.substr(16, 4)) << c.code;
        EXPECT_EQ(Empty().substr(0, 16), codes.substr(0, 16)) << "the other slots stay empty";
        EXPECT_EQ(Empty().substr(20), codes.substr(20));
    }
    ShortcutSlots none;
    EXPECT_EQ(Empty(), Layout(none));
}

class ShortcutLayoutSendTest : public modeltest::ModelFixture {};

TEST_F(ShortcutLayoutSendTest, TheLayoutGoesOutOnlyOnceTheOwnPlayerIsKnown) {
    Connect();
    ShortcutSlots slots;
    slots.SetSlot(0, SShortcutSlot::kItem, 3, 7);
    // Slots 0 and 29 are the two ends of the bar, so the record checked below has a filled code at
    // each end.
    slots.SetSlot(29, SShortcutSlot::kSkill, 6, 123);
    EXPECT_EQ(0, SendShortcutLayout(&client, 0, &slots)) << "the own player's record has not come";
    EXPECT_EQ(0, SendShortcutLayout(&client, 1, nullptr));
    EXPECT_EQ(0, SendShortcutLayout(nullptr, 1, &slots));
    // One check covers the three refused calls: a player id of 0, no slots and no client each
    // return 0 and send nothing.
    EXPECT_TRUE(Requests().empty());

    EXPECT_EQ(1, SendShortcutLayout(&client, 100200, &slots));
    ShortcutSlots empty;
    EXPECT_EQ(1, SendShortcutLayout(&client, 100200, &empty));
    const std::vector<testserver::Record> sent = Requests();
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(PacketType::KELGP_C_TYPE_SHORTCUTLAYOUT, sent[0].type);
    // The 112 characters in the middle are the 28 free slots between the first and the last, 4
    // characters each.
    EXPECT_EQ("IT07" + Empty().substr(4, 112) + "SA13", sent[0].bytes);
    EXPECT_EQ(Empty(), sent[1].bytes) << "an empty bar sends thirty free slots";
}

// The player set as the helper sees it.
struct RecordingLook : IOwnPlayerLook {
    // Calls are kept as text in one list, so a test can compare which calls came, with what values
    // and in what order.
    void SetEquippedItem(int slot, int32_t itemId) override { calls.push_back("item " + Pair(slot, itemId)); }
    int GetAppearanceMode() override { return mode; }
    int SelectAppearanceMode(int allowed) override {
        calls.push_back("select " + std::to_string(allowed));
        // Returns 4 whatever is allowed. As this differs from the starting mode 1, "apply 4" can
        // only come from the selected mode.
        return selected;
    }
    void ApplyAppearance(int m, ekPlayerObj* model) override {
        // No model is written as "own", the equipment dialog's model as "view" and a different one
        // as "other". Null is tested first, so an unset view cannot match it.
        calls.push_back("apply " + std::to_string(m) + (model ? (model == view ? " view" : " other") : " own"));
    }
    void RefreshStateEffects() override { calls.push_back("effects"); }
    static std::string Pair(int a, int b) { return std::to_string(a) + "=" + std::to_string(b); }

    int mode = 1;
    int selected = 4;
    ekPlayerObj* view = nullptr;
    std::vector<std::string> calls;
};

class EquipmentLookTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        scene.m_pWndMgr = &mgr();
        for (int slot = 0; slot < CPlayerEquip::kSlotCount; ++slot) {
            SBagSlot* record = equip.GetSlotRecord(slot);
            // Slot 1 is marked unused by its state but still gets item id 101. The expected "item
            // 1=-1" thus shows that the state decides, not a leftover id.
            record->m_nState = slot == 1 ? -1 : 1;
            record->m_nItemId = 100 + slot;
        }
    }
    void TearDown() override {
        // The dialogs go first, while the fixture's window manager that the scene points to is
        // still there.
        DestroySceneDialogs(scene);
        UiFixture::TearDown();
    }
    // The equipment dialog of a scene with its model view, and the
    // durability icons.
    void MakeDialogs(int sceneKind) {
        scene.m_nSceneKind = sceneKind;
        ASSERT_EQ(1, CreateEquipDlg(scene));
        scene.m_pEquipDlg->m_pModelView =
            scene.m_pEquipDlg->TCreateControl<PlayerModelView>("PlayerPortrait", 72, 35, 109, 117, 104);
        ASSERT_NE(nullptr, scene.m_pEquipDlg->m_pModelView);
        // Can be read only once the view exists; RecordingLook compares against it to recognise
        // the dialog's model.
        look.view = scene.m_pEquipDlg->m_pModelView->GetModel();
        // The durability icons are made for the map scene alone, so the fight test runs the helper
        // without this fixture creating them.
        if (sceneKind == SceneDialogs::kMapScene) {
            ASSERT_EQ(1, CreateEndurance(scene));
        }
    }

    TestScene scene;
    CPlayerEquip equip;
    RecordingLook look;
};

TEST_F(EquipmentLookTest, OnlyTheFourShownSlotsReachTheLookThenTheModelAndTheIconsFollow) {
    MakeDialogs(SceneDialogs::kMapScene);
    // Shown beforehand, so that finding the window hidden afterwards proves the helper refreshed
    // it.
    ShowDialogWindow(scene.m_pEndurance, 1);
    EquipmentToAppearance(scene, &equip, &look);
    // Slot 1 is passed on as -1 so that an item taken off also leaves the figure. The own figure
    // is applied in its current mode 1, the dialog's model in the mode chosen from the allowed
    // value 3.
    EXPECT_EQ((std::vector<std::string>{"item 0=100", "item 1=-1", "item 2=102", "item 8=108", "apply 1 own",
                                        "effects", "select 3", "apply 4 view"}),
              look.calls);
    EXPECT_FALSE(scene.m_pEndurance->IsVisible()) << "refreshed: nothing it watches is worn out";
}

TEST_F(EquipmentLookTest, AFightModelWearsTheEquipmentAndOtherModesAreNotReapplied) {
    MakeDialogs(SceneDialogs::kFightScene);
    look.mode = 16;  // transformed: the own figure keeps its look
    EquipmentToAppearance(scene, &equip, &look);
    // In mode 16 there is no "apply 16 own", yet items and effects still go through. The fight's
    // model gets mode 1 directly, without a select call.
    EXPECT_EQ((std::vector<std::string>{"item 0=100", "item 1=-1", "item 2=102", "item 8=108", "effects",
                                        "apply 1 view"}),
              look.calls);

    // Emptied so that the check below sees only the two calls with a missing argument, neither of
    // which may reach the look.
    look.calls.clear();
    EquipmentToAppearance(scene, nullptr, &look);
    EquipmentToAppearance(scene, &equip, nullptr);
    EXPECT_TRUE(look.calls.empty());
}

class ChatWindowTest : public uitest::UiFixture {};

TEST_F(ChatWindowTest, TheFiveChatWindowsAreChatWindowsAndNothingElseIs) {
    // The five pointers are still null here, so a bare comparison would take null for a chat
    // window.
    EXPECT_FALSE(IsChatWindow(nullptr)) << "not even while the chat has no windows";
    // Addresses of the static pointers, so that the loops below can fill, check and reset the
    // pointers themselves.
    wsDialogBase** slots[] = {&CUIChat::s_pChatOutput, &CUIChat::s_pChannelSelect, &CUIChat::s_pChannelConfig,
                              &CUIChat::s_pFaceSelect, &CUIChat::s_pChatInput};
    for (wsDialogBase** slot : slots)
        *slot = mgr().TCreateWindow<wsDialogBase>("chat", 0, 0, 0, 10, 10);
    // Has the same class as the five but is stored in none of their pointers, and that is what
    // must set it apart.
    wsDialogBase* sysInfo = mgr().TCreateWindow<wsDialogBase>("SysInfoDlg", 0, 0, 0, 10, 10);
    for (wsDialogBase** slot : slots)
        EXPECT_TRUE(IsChatWindow(*slot));
    EXPECT_FALSE(IsChatWindow(sysInfo)) << "the system-information pane";
    EXPECT_FALSE(IsChatWindow(nullptr));
    // The pointers are static and outlive this test, while the windows belong to the fixture's
    // manager; left set, they would carry over into later tests.
    for (wsDialogBase** slot : slots)
        *slot = nullptr;
}

}  // namespace
