// The fight UI manager: its windows and their failure, entering and
// leaving a battle, the control routing, the web pages of the settings,
// and its packet dispatcher.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/ekRegistry.h"
#include "client/shell/net/PacketTypes.h"
#include "include/I3DAudio.h"
#include "client/battle/ui/FightConfirmBox.h"
#include "client/battle/ui/FightShortcutList.h"
#include "client/battle/ui/UIFightDesktop.h"
#include "client/battle/ui/UIQQSys.h"
#include "client/battle/ui/clFightUIMgr.h"
#include "client/data/CPlayerDataState.h"
#include "client/data/PlayerBuffs.h"
#include "client/dialogs/character/CUIEquipDlg.h"
#include "client/dialogs/common/ItemGridCtrl.h"
#include "client/dialogs/character/CUIPropertyDlg.h"
#include "client/dialogs/character/EffectLists.h"
#include "client/dialogs/character/UIEndurance.h"
#include "client/dialogs/character/UIHeadImage.h"
#include "client/dialogs/character/UIPetBaseProperty.h"
#include "client/dialogs/character/UIPetFightDesktop.h"
#include "client/dialogs/character/UIPetHeadImage.h"
#include "client/dialogs/maps/UIHelpDlg.h"
#include "client/data/CTeamMemberList.h"
#include "client/dialogs/social/CUITeam.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "ui/controls/wsAlertButton.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsIconList.h"
#include "ui/controls/wsLabel.h"
#include "ui/core/wsInput.h"
#include "ui/dialogs/ItemDescDlg.h"
#include "client/dialogs/character/UIMagicSkill.h"
#include "client/dialogs/maps/UISystemSet.h"
#include "ui/controls/wsSlider.h"
#include "client/shell/core/MessengerAccess.h"
#include "tests/support/client/RecordingMessenger.h"
#include "client/shell/core/SceneEvents.h"
#include "platform/Launcher.h"
#include "tests/client/dialogs/common/BoxImages.h"
#include "tests/client/battle/ui/FightCommandFixture.h"
#include "tests/client/shell/FakeTasks.h"
#include "tests/support/FrameDump.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "ui/core/wsWndMgr.h"

namespace {

using fightcmdtest::FightCommand;
using testserver::Record;

// Keeps each address handed to openAddress in call order and claims success, so a test can compare
// the list with what the manager let through. Starting a program and opening a folder report
// failure and leave no trace.
class RecordingLauncher final : public platform::Launcher {
public:
    long startProgram(const std::string&, const std::vector<std::string>&, const std::string&) override { return -1; }
    bool openAddress(const std::string& address) override {
        opened.push_back(address);
        return true;
    }
    bool openFolder(const std::string&) override { return false; }
    std::vector<std::string> opened;
};

// Makes the sound object through the registry, as the program would, and publishes it under the
// name that the effect slider test looks up. The Release gives back only the creator's reference;
// the published one keeps the object usable. A failed ASSERT in here leaves just this helper, so
// SetUp has to wrap the call to stop as well.
void Publish3DSound() {
    IICF* registry = ekGetRegistry();
    ASSERT_EQ(1, ekLoadLib("sonarix"));
    auto* object = static_cast<I3DAudio*>(registry->CreateObject("sonarix", "I3DAudio", 1));
    ASSERT_NE(nullptr, object);
    registry->RegisterObject(object, "I3DAudio");
    object->Release();
}

// A request as the recording client sees it: the type and a body of four zero bytes. The tests
// compare it with the list requests that carry no argument.
Record Zero(uint16_t type) { return {type, std::string(4, '\0')}; }

// The battle as the effect lists read it.
class StillFight final : public IFightEffects {
public:
    // Read on each call, so a test can change the selection in the middle of its run. It starts at
    // 20, away from the positions 7 and 8 that the effect test fills.
    int SelectedPosition() const override { return selected; }
    int OwnPosition() const override { return 12; }
    int OwnPetPosition() const override { return -1; }
    bool IsMirrored() const override { return false; }
    int OwnLevel() const override { return 5; }
    // Effects exist at the own position, 12, and nowhere else. A list that asks for another
    // position therefore stays empty whatever `own` holds.
    std::vector<FighterEffect> EffectsAt(int position) const override {
        return position == 12 ? own : std::vector<FighterEffect>();
    }

    int selected = 20;
    std::vector<FighterEffect> own;
};

// A zeroed record of n bytes, which the tests then fill at fixed offsets. For most types the
// payload starts at byte 4, while the shortcut codes start at byte 0. A length below the full size
// plays a record cut short.
std::vector<unsigned char> Bytes(size_t n) { return std::vector<unsigned char>(n, 0); }

// Wires one manager to the fakes and to the base fixture's player, data and fighters. The manager
// holds pointers to state, launcher and fight, so `ui` is declared after them: members are
// destroyed in reverse order, and it goes first.
class FightUIMgrTest : public fightcmdtest::FightCommandFixture {
protected:
    void SetUp() override {
        // The base comes first because it supplies the window manager, cursor, pick state and data
        // that the services below point at.
        FightCommandFixture::SetUp();
        // Events that the manager posts, such as the mouse move after a slot detail or the quit,
        // end up in tasks.logic.posted through this object.
        ekGetRegistry()->RegisterObject(&tasks, "ITaskMgr");
        ASSERT_NO_FATAL_FAILURE(Publish3DSound());
        FightUIServices s;
        s.player = &player;
        s.state = &state;
        s.data = &data;
        s.pick = &pick;
        s.cursor = cursor;
        s.fighters = &fighters;
        s.effects = &fight;
        // Services and launcher are handed over before any Init, because the windows take what
        // they need from them while they are being made, as the effect lists do with `fight`.
        ui.SetServices(s);
        ui.SetLauncher(&launcher);
        // The item description's frame, which its Init needs.
        boxtest::WriteBoxImages(dir());
        ImageAt("UIGame/AssembleDlgBK.mgff", "descframe", 16, 16,
                std::vector<uint16_t>(ItemDescDlg::kFrameCount, uitest::kGrey));
        // The spectator lists' pictures.
        for (const char* part : {"", "downbt", "downbtdown", "upbt", "upbtdown"})
            ImageAt(std::string("UIGame/UIQQ/scrollbar") + part + ".mgff", std::string("sb") + part, 15, 10,
                    uitest::kCyan);
        ImageAt("UIGame/UIWatcherList/观战界面-主bg.mgff", "full", 144, 365, uitest::kGrey);
        ImageAt("UIGame/UIWatcherList/观战界面-主bg640.mgff", "short", 144, 265, uitest::kGrey);
        // The one string table of the program, with the portrait's tip
        // format.
        dir().write("ResLib/gamestring.txt", tooltiptest::KeysAsTexts() + "STR_OPEN_PROP=prop %d\r\n");
        // The count of windows before the manager adds its own. After Release, and after a refused
        // creation, the list has to be back at exactly this number.
        baseline = mgr().GetNormalList().size();
        // The flag is static and outlives a manager, so a test that leaves the desktop minimised
        // would change what the next Enter shows. It is cleared here and again in TearDown.
        clFightUIMgr::SetDesktopMinimised(0);
        GetRecordingMessenger().Clear();
    }
    void TearDown() override {
        // The manager's windows must leave the window manager before the base takes that down.
        // Calling it after a test that has released already is fine, since Release can be
        // repeated.
        ui.Release();
        GetRecordingMessenger().Clear();
        clFightUIMgr::SetDesktopMinimised(0);
        FightCommandFixture::TearDown();
    }
    // Kept out of SetUp so that a test can first set flags, globals or a refused step that Init
    // reads. The commands link is started only when the windows were made; a failed Init just
    // returns 0.
    int Init() {
        const int ok = ui.Init(&mgr(), &client, 800, 600);
        if (ok)
            ui.GetCommandsLink()->Init();
        return ok;
    }
    // Takes the control id before the notice code so that the code can default to 0, the plain
    // click. OnDlgCommand wants the two the other way round, hence the swap.
    int Command(wsDialogBase* dialog, int ctrlId, int code = 0) { return ui.OnDlgCommand(dialog, code, ctrlId, nullptr); }
    // Returns what the dispatcher answers: 1 when it took the record, 0 when the record is left to
    // someone else. A record dropped for being too short still counts as taken.
    int Packet(uint16_t type, const std::vector<unsigned char>& r) { return ui.Dispatch(type, r.data(), r.size()); }
    // A null window counts as not visible. EXPECT_FALSE on this therefore also passes for a window
    // that was never made, so tests that care check the pointer separately.
    static bool Visible(wsDialogBase* w) { return w && w->IsVisible(); }

    shelltest::FakeTaskMgr tasks;
    CPlayerDataState state;
    RecordingLauncher launcher;
    StillFight fight;
    clFightUIMgr ui;
    size_t baseline = 0;
};

// Fourteen windows are compared by row and the item description by name alone, which makes
// fifteen. The positions follow from the 800 by 600 screen: the fight desktop, for one, sits at
// 800 - 491 = 309 and 600 - 82 = 518.
TEST_F(FightUIMgrTest, InitMakesTheFifteenWindowsAtTheirRows) {
    ASSERT_EQ(1, Init());
    struct Row {
        wsDialogBase* window;
        const char* name;
        // An anchor of -1 marks a window whose anchor isn't compared. The width and height are the
        // window's own, while x and y may be centred on other figures: the skill book's y is (600
        // - 401) / 2 = 99 although it is 382 high.
        int x, y, w, h, anchor;
    };
    // Must match the size that the fixture's Init passes, or each row placed from the right, the
    // bottom or the middle would be off.
    const int W = 800, H = 600;
    const Row rows[] = {
        {ui.m_pEquipDlg, "EquipDlg", 5, 5, 55, 205, -1},
        {ui.m_pMagicSkill, "MagicSkill", W - 520, (H - 401) / 2, 260, 382, 13},
        {ui.m_pPetHeadImage, "PlayerHeadDlg", W - 308, 0, 141, 62, 4},
        {ui.GetFightDesktop(), "FightDesktop", W - 491, H - 82, 490, 82, 12},
        {ui.m_pPetFightDesktop, "PetFightDesktop", 3, (H - 460) / 2, 330, 460, 9},
        {ui.m_pHeadImage, "PlayerHeadDlg", W - 167, 0, 167, 72, 4},
        {ui.GetStartUp(), "FightDesktopStartUp", W - 218, H - 28, 28, 25, 12},
        {ui.m_pPropertyDlg, "NewProperty", (W - 261) / 2, (H - 411) / 2, 261, 411, 15},
        {ui.GetQQSys(), "QQSys", W - 45, 75, 31, 72, 4},
        {ui.m_pPetBaseProperty, "UIPetBaseProperty", (W - 460) / 2, (H - 400) / 2, 460, 400, -1},
        {ui.m_pHelpDlg, "HelpDlg", (W - 614) / 2, (H - 460) / 2, 320, 181, -1},
        {ui.m_pEffectList, "EffectList", 0, 4, 1, 1, 2},
        {ui.m_pSelfEffectList, "SelfEffectList", W - 302, 61, 1, 1, 4},
        {ui.m_pItemCoolDown, "cooldown", W - 80, 80, 23, 23, 4},
    };
    for (const Row& r : rows) {
        // Fatal, because the lines below read through the pointer.
        ASSERT_NE(nullptr, r.window) << r.name;
        EXPECT_STREQ(r.name, r.window->Name());
        const ekRect& rect = r.window->m_tWndRect;
        EXPECT_EQ(r.x, rect.left) << r.name;
        EXPECT_EQ(r.y, rect.top) << r.name;
        EXPECT_EQ(r.w, rect.right - rect.left) << r.name;
        EXPECT_EQ(r.h, rect.bottom - rect.top) << r.name;
        if (r.anchor >= 0) {
            EXPECT_EQ(r.anchor, r.window->m_nAnchor) << r.name;
        }
    }
    ASSERT_NE(nullptr, ui.m_pItemDesc);
    EXPECT_STREQ("ItemDesc", ui.m_pItemDesc->Name());
    EXPECT_FALSE(Visible(ui.GetFightDesktop()));
    EXPECT_FALSE(Visible(ui.m_pPropertyDlg));
    EXPECT_FALSE(Visible(ui.m_pPetHeadImage)) << "hidden until a battle begins";
    // The messenger bar and the start-up bar carry their buttons; the
    // settings wait hidden, telling this manager.
    ASSERT_NE(nullptr, ui.GetQQSys()->m_pSystemButton);
    EXPECT_NE(nullptr, ui.GetQQSys()->m_pQQButton);
    ASSERT_NE(nullptr, ui.GetQQSys()->m_pSystemSet);
    EXPECT_FALSE(Visible(ui.GetQQSys()->m_pSystemSet));
    EXPECT_EQ(static_cast<IDlgListener*>(&ui), ui.GetQQSys()->m_pSystemSet->m_pListener);
    EXPECT_NE(nullptr, ui.GetStartUp()->m_pOpen);
    // The global points into the manager itself, so Release has to clear it; that is checked
    // further down.
    EXPECT_EQ(&ui.GetVictor(), g_pFightVictor);
    EXPECT_NE(nullptr, ui.GetWatcherLists());

    ui.Release();
    EXPECT_EQ(nullptr, g_pFightVictor);
    EXPECT_EQ(baseline, mgr().GetNormalList().size()) << "every window went";
    // The second call finds nothing left to free and must do no harm. TearDown will make a third.
    ui.Release();
}

// Each name makes Init fail at a different point, from the first window to the last boxes. The
// same manager is used throughout, so every round also shows that Init can start over after a
// failure.
TEST_F(FightUIMgrTest, AFailedCreationReleasesEverythingMadeSoFar) {
    for (const char* step :
         {"EquipDlg", "FightDesktop", "QQSys", "cooldown", "Desktop", "Victory", "PetForPlayer", "Watchers"}) {
        // Returning true makes the named step fail as if its creation had gone wrong. Comparing as
        // std::string matches the text, not the address of the literal.
        ui.m_RefuseStep = [step](const char* s) { return std::string(s) == step; };
        EXPECT_EQ(0, Init()) << step;
        EXPECT_EQ(baseline, mgr().GetNormalList().size()) << step;
        EXPECT_EQ(nullptr, ui.GetFightDesktop()) << step;
        EXPECT_EQ(nullptr, ui.m_pEquipDlg) << step;
        EXPECT_EQ(nullptr, g_pFightVictor) << step;
    }
}

TEST_F(FightUIMgrTest, EnterAsksForThePropertyListsOnceAndTheMinimisedFlagOutlivesTheBattle) {
    ASSERT_EQ(1, Init());
    // Requests() hands over what was sent so far and empties the record, so the comparison below
    // sees nothing from Init.
    Requests();
    ui.Enter();
    EXPECT_TRUE(Visible(ui.GetFightDesktop()));
    EXPECT_FALSE(Visible(ui.GetStartUp()));
    ui.Leave();
    ui.Enter();
    Command(ui.m_pHeadImage, clFightUIMgr::kHeadClickId);
    // Two Enters and a head click together send a single pair. The first Enter asks and marks the
    // lists as asked, and the later steps find the mark.
    EXPECT_EQ((std::vector<Record>{Zero(58), Zero(59)}), Requests());
    EXPECT_TRUE(Visible(ui.m_pPropertyDlg)) << "the head click opens the property dialog";

    Command(ui.GetFightDesktop(), clFightUIMgr::kMinimiseId);
    EXPECT_TRUE(Visible(ui.GetStartUp()));
    EXPECT_FALSE(Visible(ui.GetFightDesktop()));
    ui.Leave();
    EXPECT_FALSE(Visible(ui.GetStartUp()));
    // A manager made anew still knows.
    ui.Release();
    ASSERT_EQ(1, Init());
    // The new manager was told nothing about the old one. It shows the start-up bar because the
    // static flag was still set when Enter chose between the two windows.
    ui.Enter();
    EXPECT_TRUE(Visible(ui.GetStartUp()));
    EXPECT_FALSE(Visible(ui.GetFightDesktop()));
    Command(ui.GetStartUp(), clFightUIMgr::kStartUpOpenId);
    EXPECT_TRUE(Visible(ui.GetFightDesktop()));
    EXPECT_FALSE(Visible(ui.GetStartUp()));
    EXPECT_EQ(0, clFightUIMgr::IsDesktopMinimised());
}

// The mark lives in the shared player state, not in the manager. Set beforehand, it silences both
// Enter and the head click; cleared, it lets the next Enter ask again and set it back to 1.
TEST_F(FightUIMgrTest, ThePropertyListsFlagIsTheOneTheMapSceneSets) {
    state.m_bFlags[CPlayerDataState::kPropertyListsAsked] = 1;
    ASSERT_EQ(1, Init());
    Requests();
    ui.Enter();
    Command(ui.m_pHeadImage, clFightUIMgr::kHeadClickId);
    EXPECT_TRUE(Requests().empty()) << "the map scene asked already";
    EXPECT_TRUE(Visible(ui.m_pPropertyDlg));
    state.m_bFlags[CPlayerDataState::kPropertyListsAsked] = 0;
    ui.Enter();
    EXPECT_EQ((std::vector<Record>{Zero(58), Zero(59)}), Requests());
    EXPECT_EQ(1, state.m_bFlags[CPlayerDataState::kPropertyListsAsked]);
}

TEST_F(FightUIMgrTest, EnterPutsThePlayersIdIntoThePortraitTip) {
    ASSERT_EQ(1, Init());
    ui.Enter();  // without a portrait: nothing to set
    // Init makes no portrait here, so the test makes a button and hangs it on the head image by
    // hand.
    wsControl* portrait = ui.m_pHeadImage->TCreateControl<wsButton>("PlayerHeadButton", 103, 8, 57, 57, 350);
    ASSERT_NE(nullptr, portrait);
    ui.m_pHeadImage->m_pPortrait = portrait;
    // The tip comes from the table's "prop %d", which prints the unsigned id as a signed number.
    // 4711 stays 4711, while 0xFFFFFFFF comes out as -1.
    const struct {
        uint32_t id;
        const char* tip;
    } rows[] = {{4711, "prop 4711"}, {0xFFFFFFFFu, "prop -1"}};
    for (const auto& r : rows) {
        player.m_Info.m_nId = r.id;
        // The tip is written on Enter, so a changed id shows only after the battle is left and
        // entered again.
        ui.Leave();
        ui.Enter();
        EXPECT_STREQ(r.tip, portrait->GetTipText()) << r.id;
    }
}

TEST_F(FightUIMgrTest, TheMessengerButtonsReachTheMessengerAndThenTheirDialogs) {
    ASSERT_EQ(1, Init());
    ui.Enter();
    RecordingMessenger& messenger = GetRecordingMessenger();
    UIQQSys* bar = ui.GetQQSys();
    Command(bar, clFightUIMgr::kMessengerId);
    EXPECT_EQ(1, messenger.panelToggles);
    EXPECT_FALSE(Visible(bar->m_pSystemSet)) << "the messenger's id leaves the settings alone";
    // The bar's own buttons still work: "System" opens the settings.
    Command(bar, UIQQSys::kSystemId);
    EXPECT_EQ(1, messenger.panelToggles);
    EXPECT_TRUE(Visible(bar->m_pSystemSet));
    ui.ToggleFriendList();
    EXPECT_EQ(1, messenger.friendListToggles);

    // A head click sets the messenger button's alert while messages wait.
    wsAlertButton* alert = ui.m_pHeadImage->TCreateControl<wsAlertButton>("playerQQ", 23, 47, 81, 17);
    ASSERT_NE(nullptr, alert);
    ui.m_pHeadImage->m_pMessageButton = alert;
    Command(ui.m_pHeadImage, clFightUIMgr::kHeadClickId);
    EXPECT_EQ(wsAlertButton::kStateNormal, alert->GetState()) << "nothing unread";
    // New messages alone don't touch the button. Its state is worked out at the head click, so a
    // second click is needed before the alert shows.
    messenger.unread = 2;
    Command(ui.m_pHeadImage, clFightUIMgr::kHeadClickId);
    EXPECT_EQ(wsAlertButton::kStateAlert, alert->GetState());
}

TEST_F(FightUIMgrTest, TheBuffListAndThePetNoticesReachTheBattlesDialogs) {
    PlayerBuffs buffs;
    // Has to be set before Init, which is where the manager hooks itself into the buff list. The
    // list then reaches the property page through m_pFightUIMgr.
    g_pPlayerBuffs = &buffs;
    ASSERT_EQ(1, Init());
    ASSERT_EQ(static_cast<IPlayerViews*>(&ui), buffs.m_pFightUIMgr);
    player.m_Info.m_nCombat[3] = 40;
    player.m_Info.m_nCombatBonus[3] = 2;
    buffs.m_pFightUIMgr->RefreshCombatValues();
    // The page adds the bonus to the base value: 40 + 2 = 42.
    EXPECT_STREQ("42", ui.m_pPropertyDlg->m_pCombat[3]->Name()) << "the property page shows the new value";

    // The pet fighter's statuses change the fighting pet's view, not the
    // pet list.
    CPetRecord* pet = data.m_Pets.AddPet(1);
    pet->m_wValues[11] = 10;  // combat value 1
    data.m_Pets.SetFightPetIndex(0);
    Fighter(13, 1, 7, 100);
    // The fighter's attribute point adds 50 to the pet's stored 10, so the view reads 60. The
    // record itself must still hold 10 afterwards, as the status belongs to the battle and not to
    // the pet.
    fighters.AddAttributePoint(13, 2900, 50, 0);
    IFightUI& fight = ui;
    fight.ApplyPetAttributes(13);
    ASSERT_NE(nullptr, ui.m_pPetBaseProperty->m_pBase[1]);
    EXPECT_EQ(std::vector<std::string>{"  60"}, ui.m_pPetBaseProperty->m_pBase[1]->m_vecLines);
    EXPECT_EQ(10, pet->m_wValues[11]);
    // One more point now waits for fighter 13, but the refresh names position 255. With no fighter
    // there the view must keep its old text.
    fighters.AddAttributePoint(13, 3300, 5, 0);
    fight.ApplyPetAttributes(255);
    EXPECT_EQ(std::vector<std::string>{"  60"}, ui.m_pPetBaseProperty->m_pBase[1]->m_vecLines) << "no fighter at 255";
    // The battle's view is read-only and follows whichever pet fights.
    EXPECT_EQ(0, ui.m_pPetBaseProperty->m_bActionsAllowed);
    ASSERT_NE(nullptr, ui.m_pPetBaseProperty->m_pAdapter);
    EXPECT_NE(nullptr, ui.m_pPetBaseProperty->m_pAdapter->GetTip(1));

    // Release takes the manager out of the buff list while that list still exists. The global is
    // cleared next, because `buffs` is a local and ends with the test.
    ui.Release();
    EXPECT_EQ(nullptr, buffs.m_pFightUIMgr);
    g_pPlayerBuffs = nullptr;
}

// A slot's detail: the tips that show that slot go, the shop's price tip
// is made anew, and a mouse move at the cursor rebuilds the tip under it.
TEST_F(FightUIMgrTest, ASlotDetailDropsTheTipsOfThatSlotAndPostsAMouseMove) {
    ASSERT_EQ(1, Init());
    ui.Enter();
    Bag(3, 40);
    data.m_Shortcuts.SetSlot(4, 1, 1, 3);  // bag position 3 on the bar
    FightShortcutList* bar = ui.GetFightDesktop()->GetBars().GetShortcutList();
    ASSERT_NE(nullptr, bar);
    // Gives the window manager a known cursor position. The move posted after each slot detail has
    // to carry the same point, 321 by 234.
    mgr().OnEvent(kMouseMoved, wsPackPoint(321, 234), 0);
    CUIEquipDlg* equip = ui.m_pEquipDlg;
    // The equipment grid numbers its cells in its own way, and the position codes turn a slot into
    // its cell. The hover must be set by cell, whereas the record names the slot.
    const int slot3Cell = data.m_Equip.GetPositionCodes()[3];
    const struct {
        uint16_t type;
        int hovered;
        bool bagTipGoes;  // the equipment dialog's bag tip of slot 3
        bool equipHoverGoes;
        bool barTipGoes;
    } rows[] = {
        {PacketType::KELGP_G_TYPE_BAGSLOTDETAIL, 4, true, false, true},
        {PacketType::KELGP_G_TYPE_BAGSLOTDETAIL, 5, true, false, false},  // another cell's tip stays
        {PacketType::KELGP_G_TYPE_EQUIPSLOTDETAIL, 4, false, true, false},  // no equipment on the bar
    };
    // Puts both grids back under the cursor before each record, since the record before may have
    // dropped a tip or a hover.
    auto hoverDialog = [&] {
        equip->m_pBagGrid->m_nHover = 3;
        equip->m_pBagGrid->SetCellTip("bag tip");
        equip->m_pEquipGrid->m_nHover = slot3Cell;
    };
    for (const auto& r : rows) {
        bar->m_nHover = r.hovered;
        bar->SetCellTip("tip");
        hoverDialog();
        tasks.logic.posted.clear();
        // The shop may have no view for the slot, in which case this check is skipped. Otherwise
        // the "old" text shows whether the price tip was made again.
        if (SBagSlot* view = data.m_ShopSell.GetView(3))
            view->m_strTooltip = "old";
        std::vector<unsigned char> record = Bytes(8);
        // The slot number stands at byte 4. The same 3 means a bag position or an equipment slot,
        // depending on the record's type.
        record[4] = 3;
        Packet(r.type, record);
        EXPECT_EQ(r.bagTipGoes, equip->m_pBagGrid->GetTipText()[0] == 0) << r.type;
        EXPECT_EQ(r.equipHoverGoes ? -1 : slot3Cell, equip->m_pEquipGrid->m_nHover) << r.type;
        EXPECT_EQ(r.barTipGoes, bar->GetTipText()[0] == 0) << r.type << " " << r.hovered;
        if (SBagSlot* view = data.m_ShopSell.GetView(3)) {
            // Both sides are truth values: the price tip must change for a bag detail and must
            // stay "old" for an equipment detail.
            EXPECT_EQ(r.type == PacketType::KELGP_G_TYPE_BAGSLOTDETAIL, view->m_strTooltip != "old") << r.type;
        }
        ASSERT_EQ(1u, tasks.logic.posted.size()) << r.type;
        const ekEvent& move = tasks.logic.posted[0];
        EXPECT_EQ(uint32_t(kEventMouse), move.eventClass);
        EXPECT_EQ(uint32_t(kMouseMoved), move.code);
        EXPECT_EQ(intptr_t(wsPackPoint(321, 234)), move.param);
    }
    // A record too short for its slot changes no tip and posts nothing.
    tasks.logic.posted.clear();
    hoverDialog();
    Packet(PacketType::KELGP_G_TYPE_BAGSLOTDETAIL, Bytes(5));
    EXPECT_TRUE(tasks.logic.posted.empty());
    EXPECT_STREQ("bag tip", equip->m_pBagGrid->GetTipText());
}

TEST_F(FightUIMgrTest, TheSkillBookAndEquipmentButtonsAskForMissingLists) {
    ASSERT_EQ(1, Init());
    ui.Enter();
    Requests();
    Command(ui.GetFightDesktop(), clFightUIMgr::kSkillBookId);
    Command(ui.GetFightDesktop(), clFightUIMgr::kEquipmentId);
    // The order counts: the skill book sends 61 and then 60, the equipment button 64 and then 65.
    // The dialogs open at once, without waiting for the answers.
    EXPECT_EQ((std::vector<Record>{Zero(61), Zero(60), Zero(64), Zero(65)}), Requests());
    EXPECT_TRUE(Visible(ui.m_pMagicSkill));
    EXPECT_TRUE(Visible(ui.m_pEquipDlg));
    for (int flag : {CPlayerDataState::kSkillLevelsLoaded, CPlayerDataState::kMagicLevelsLoaded,
                     CPlayerDataState::kBagLoaded, CPlayerDataState::kEquipLoaded})
        state.m_bFlags[flag] = 1;
    // With the four lists marked as loaded nothing is asked for, and the second press closes what
    // the first one opened.
    Command(ui.GetFightDesktop(), clFightUIMgr::kSkillBookId);
    Command(ui.GetFightDesktop(), clFightUIMgr::kEquipmentId);
    EXPECT_TRUE(Requests().empty());
    EXPECT_FALSE(Visible(ui.m_pMagicSkill));
    EXPECT_FALSE(Visible(ui.m_pEquipDlg));
    // Notice 1 (the command cleared) only drops the selections.
    Command(ui.GetFightDesktop(), clFightUIMgr::kSkillBookId, 1);
    EXPECT_FALSE(Visible(ui.m_pMagicSkill));
}

TEST_F(FightUIMgrTest, TheOwnHeadTakesAWaitingCommandOnTheOwnPosition) {
    ASSERT_EQ(1, Init());
    ui.Enter();
    ui.SetOwnDisplayPosition(12);
    Bag(0, 40);
    Requests();
    // The command doesn't go out yet. It waits in pick mode for a target, and the head click below
    // supplies one: the own display position, 12.
    ASSERT_EQ(1, ui.GetCmdManager()->IssueCommand(0, 1, 5, 0, FightCmdArg(int64_t(0))));
    ASSERT_EQ(kPickFight, pick.m_nMode);
    Command(ui.m_pHeadImage, clFightUIMgr::kHeadClickId);
    // While a command waits, the click is used up as its target. It neither opens the property
    // dialog nor asks for the lists, though this Enter's requests were drained earlier.
    EXPECT_EQ(std::vector<Record>{FightCommand(12, 0, 0, 0)}, Requests()) << "no property requests either";
    EXPECT_FALSE(Visible(ui.m_pPropertyDlg));
}

TEST_F(FightUIMgrTest, ADialogsRequestReachesTheCommandsAsHanded) {
    ASSERT_EQ(1, Init());
    ui.Enter();
    ui.SetOwnDisplayPosition(12);
    Bag(3, 40);
    Requests();
    // Goes through the interface that dialogs hold, to show that actor, group, code and argument
    // arrive unchanged. The argument 3, the bag slot, is the last number of the command sent after
    // the head click.
    IFightCmdIssuer& issuer = ui;
    FightCmdRequest item{kCmdActorPlayer, kCmdGroupMenu, kCmdItem, 0, FightCmdArg(int64_t(3))};
    ASSERT_EQ(1, issuer.IssueFightRequest(item));
    Command(ui.m_pHeadImage, clFightUIMgr::kHeadClickId);
    EXPECT_EQ(std::vector<Record>{FightCommand(12, 0, 0, 3)}, Requests());
    const FightCmdRequest& last = ui.GetCmdManager()->GetLastRequest(kCmdActorPlayer);
    EXPECT_EQ(kCmdGroupMenu, last.group);
    EXPECT_EQ(kCmdItem, last.code);
    EXPECT_EQ(FightCmdArg::kNumber, last.arg.GetType());
    EXPECT_EQ(3, last.arg.GetNumber());
}

TEST_F(FightUIMgrTest, ThePetForPlayerBoxSendsTheCommandOnItsPosition) {
    ASSERT_EQ(1, Init());
    Requests();
    FightConfirmBox* box = ui.GetPetForPlayerBox();
    ui.SetPetForPlayerPosition(13);
    mgr().ShowWindow(box, 1);
    Command(box, clFightUIMgr::kPetForPlayerOkId);
    EXPECT_EQ(std::vector<Record>{FightCommand(13, 1, 10, 0)}, Requests());
    EXPECT_FALSE(Visible(box));
    // 255 stands for no position, so OK sends nothing. Without that check a command would go out
    // for a fighter that isn't there.
    ui.SetPetForPlayerPosition(255);
    Command(box, clFightUIMgr::kPetForPlayerOkId);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(FightUIMgrTest, QuitShowsTheTipAndTheConfirmBoxWhoseOkQuits) {
    ASSERT_EQ(1, Init());
    ui.Enter();
    ui.ToggleSystemSettings();
    UISystemSet* settings = ui.GetQQSys()->m_pSystemSet;
    ASSERT_NE(nullptr, settings);
    // Empties the notices collected so far, so that the comparison below holds the quit tip alone.
    Notices();
    Command(settings, clFightUIMgr::kQuitId);
    EXPECT_FALSE(Visible(settings));
    EXPECT_EQ(5000, NoticeMs());
    EXPECT_EQ(std::vector<std::string>{"STR_FOCUS_QUIT_TIP"}, Notices());
    FightConfirmBox* confirm = ui.GetConfirmBox();
    ASSERT_TRUE(Visible(confirm));
    EXPECT_EQ(std::vector<std::string>{"STR_FOCUS_QUIT_TITLE"}, confirm->m_pText->m_vecLines);
    Command(confirm, clFightUIMgr::kConfirmCancelId);
    EXPECT_FALSE(Visible(confirm));
    EXPECT_TRUE(tasks.logic.posted.empty());
    // Cancel closed the box without posting anything. It is shown again here so that OK can be
    // tried on the same box.
    confirm->ShowWithFocus();
    Command(confirm, clFightUIMgr::kConfirmOkId);
    EXPECT_FALSE(Visible(confirm));
    EXPECT_EQ((std::vector<std::pair<uint32_t, uint32_t>>{{kEventSystem, kSystemQuit}}), tasks.logic.Codes());
}

TEST_F(FightUIMgrTest, TheSettingsPagesOpenOnlyWebAddressesThroughTheLauncher) {
    ASSERT_EQ(1, Init());
    ui.ToggleSystemSettings();
    UISystemSet* settings = ui.GetQQSys()->m_pSystemSet;
    ASSERT_NE(nullptr, settings);
    // Of the four addresses tried, the first alone reaches the launcher. The file address, the one
    // with a space and further text after it, and the empty one are all dropped.
    ui.m_strHomePage = "https://home.example/";
    ui.m_strHelpPage = "file:///etc/passwd";
    Command(settings, clFightUIMgr::kHomePageId);
    Command(settings, clFightUIMgr::kHelpPageId);
    ui.m_strHomePage = "http://a.example/ --x";
    Command(settings, clFightUIMgr::kHomePageId);
    ui.m_strHomePage = "";
    Command(settings, clFightUIMgr::kHomePageId);
    EXPECT_EQ(std::vector<std::string>{"https://home.example/"}, launcher.opened);

    // The effect slider (50 here) sets the 3D sound's volume to -(v - 100)^2.
    ekRef<I3DAudio> sound(ekGetPublished<I3DAudio>("I3DAudio"));
    ASSERT_TRUE(sound);
    ASSERT_NE(nullptr, settings->m_pEffects);
    // At 50 the volume becomes -(50 - 100)^2 = -2500; at 100 the formula would give 0.
    settings->m_pEffects->SetPos(50);
    Command(settings, clFightUIMgr::kEffectVolumeId);
    EXPECT_EQ(-2500, sound->GetMasterVolume());
}

TEST_F(FightUIMgrTest, TheDispatcherAppliesTheBagListAndTheShortcutCodes) {
    ASSERT_EQ(1, Init());
    // A bag list of 50 with the reset flag: 40 slots, one entry.
    std::vector<unsigned char> bag = Bytes(24);
    // The record asks for 50 slots, yet the bag ends up with 40. The header runs to byte 12 and
    // the single entry fills the remaining twelve bytes.
    bag[4] = 50;
    bag[6] = 1;
    bag[8] = 1;
    bag[12] = 40;  // item 40
    bag[16] = 1;   // value 1
    bag[20] = 3;   // slot 3
    bag[22] = 2;   // count 2
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_BAGCAPACITY, bag));
    EXPECT_EQ(40, data.m_Bag.GetCapacity());
    EXPECT_EQ(1, state.m_bFlags[CPlayerDataState::kBagLoaded]);
    EXPECT_EQ(2, data.m_Bag.GetSlotCount(3));
    // A list cut short keeps what it had.
    bag.resize(10);
    // Ten bytes end inside the header. The dispatcher still answers 1, but the bag must not be
    // reset or resized from half a record.
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_BAGCAPACITY, bag));
    EXPECT_EQ(40, data.m_Bag.GetCapacity());

    // The bar keeps only shortcuts whose items are in the bag.
    Bag(27, 40);
    Bag(5, 41);
    Bag(2, 42);
    // Room for thirty codes of four characters each. One byte less and the whole list is dropped,
    // as the last part of the test shows.
    std::vector<unsigned char> codes = Bytes(120);
    const char* entries[] = {"IS07", "IF05", "XY01", "IF9a"};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 4; ++i) codes[size_t(4 * k + i)] = uint8_t(entries[k][i]);
    // Slots 2 and 3 are filled beforehand with item 2, which is in the bag. If a bad code cleared
    // or changed its slot, the index would no longer read 2.
    data.m_Shortcuts.SetSlot(2, 1, 1, 2);
    data.m_Shortcuts.SetSlot(3, 1, 1, 2);
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_SHORTCUTLIST, codes));
    EXPECT_EQ(1, state.m_bFlags[CPlayerDataState::kShortcutsLoaded]);
    for (int k = 0; k < 4; ++k)
        ASSERT_NE(nullptr, data.m_Shortcuts.GetSlot(k)) << k;
    // Looks the slot up and copies it on each call, so the checks after the short record read the
    // current state.
    auto slot = [&](int k) { return *data.m_Shortcuts.GetSlot(k); };
    EXPECT_EQ(1, slot(0).m_nSource);
    EXPECT_EQ(1, slot(0).m_nValue);
    EXPECT_EQ(27, slot(0).m_nIndex) << "IS07: item 27";
    EXPECT_EQ(5, slot(1).m_nIndex);
    EXPECT_EQ(2, slot(2).m_nIndex) << "unknown letters leave the slot";
    EXPECT_EQ(2, slot(3).m_nIndex) << "digits that are none leave it too";
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_SHORTCUTLIST, Bytes(119))) << "short: dropped";
    EXPECT_EQ(27, slot(0).m_nIndex);
}

// The equipment list during a battle: its entries stored, the loaded flag
// set the first time, and the battle's equipment dialog refreshed each time.
TEST_F(FightUIMgrTest, AnEquipmentListRefreshesTheBattlesEquipmentDialog) {
    ASSERT_EQ(1, Init());
    ItemGridCtrl* grid = ui.m_pEquipDlg->m_pEquipGrid;
    const int cell = data.m_Equip.GetPositionCodes()[2];
    // The weapon's cell shows its count once the dialog is refreshed.
    auto shown = [&] {
        // Reads the cell and then blanks it. A "2" at the next call can therefore come only from a
        // new refresh, not from the one before.
        const char* text = grid->m_matrix.GetCell(cell)->GetText();
        const std::string was = text ? text : "";
        grid->SetCell(cell, nullptr, "");
        return was;
    };
    std::vector<unsigned char> list = Bytes(20);
    // The header takes 8 bytes and an entry 12, so the 20 bytes hold just one of the two announced
    // entries. That one is stored and the missing one is ignored.
    list[4] = 2;    // two entries, the second cut off by the record's end
    list[8] = 40;   // item 40
    list[16] = 2;   // slot 2
    list[18] = 2;   // count 2
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_EQUIPMENT, list));
    EXPECT_EQ(2, data.m_Equip.GetSlotCount(2));
    EXPECT_EQ(1, state.m_bFlags[CPlayerDataState::kEquipLoaded]);
    EXPECT_EQ("2", shown());
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_EQUIPMENT, list));
    EXPECT_EQ("2", shown());
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_EQUIPMENT, Bytes(6))) << "short: dropped";
    EXPECT_EQ("2", shown()) << "refreshed all the same";
}

TEST_F(FightUIMgrTest, TheDispatcherLeavesTheResultAndTheItemDeleteToThePump) {
    ASSERT_EQ(1, Init());
    std::vector<unsigned char> result = Bytes(120);
    // An answer of 0 tells the caller that the record is still to be handled, which is what keeps
    // the result and the item delete with the pump.
    EXPECT_EQ(0, Packet(PacketType::KELGP_G_TYPE_BATTLERESULTA, result));
    EXPECT_EQ(0, Packet(PacketType::KELGP_G_TYPE_ITEMDELETE, Bytes(8)));
    // Types without a row go to the team dispatcher, and only those.
    CTeamMemberList members;
    CUITeam team;
    team.m_pTeam = &members;
    // The dispatcher finds the team dialog through this global. It points at a local, so it has to
    // be cleared again before the test ends.
    g_pUITeam = &team;
    EXPECT_EQ(0, Packet(0x7123, Bytes(8)));
    // A member joining the team the own player founds.
    TeamScene scene;
    scene.player = &player;
    team.SetScene(scene);
    std::vector<unsigned char> joined = Bytes(64);
    // Writes the own player's id into bytes 4 to 7, lowest byte first. Naming the own player makes
    // the record one about this player's team.
    for (int i = 0; i < 4; ++i) joined[size_t(4 + i)] = uint8_t(player.m_Info.m_nId >> (8 * i));
    joined[8] = 5;
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_TEAMJOINED, joined));
    g_pUITeam = nullptr;
    // The team was empty before, so the count of two is the own player and the one who joined.
    EXPECT_EQ(2, members.GetCount());
    // Money and gold are the bag's.
    std::vector<unsigned char> money = Bytes(8);
    money[4] = 0x10;
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_MONEY, money));
    EXPECT_EQ(16, data.m_Bag.GetMoney());
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_GOLDSILVER, Bytes(6))) << "short: dropped";
    EXPECT_EQ(0, data.m_Bag.GetGold());
}

TEST_F(FightUIMgrTest, TheEffectListsReadTheBattleAndTakeItsFighters) {
    ASSERT_EQ(1, Init());
    UIEffectList* target = ui.m_pEffectList;
    ASSERT_EQ(&fight, target->m_pFight);
    ASSERT_EQ(&fight, ui.m_pSelfEffectList->m_pFight);
    // Selected before the fighter's data arrives, because the target list shows a name only for
    // the selected position.
    fight.selected = 7;
    ui.SetFighterInfo("wolf", 7, 5, 1);
    ASSERT_EQ(1u, target->m_pName->m_vecLines.size());
    EXPECT_EQ("wolf", target->m_pName->m_vecLines[0]);
    // A pet coming in takes the name and level, the type sign stays.
    ui.SetEffectListEntry(7, "pup", 9);
    EXPECT_EQ("pup", target->m_pName->m_vecLines[0]);
    EXPECT_EQ("9", target->m_pLevel->m_vecLines[0]);
    EXPECT_EQ(1, target->m_nTypes[7]);
    ui.SetEffectListEntry(8, "cub", 2);
    EXPECT_EQ("cub", target->m_strNames[8]);
    EXPECT_EQ("pup", target->m_pName->m_vecLines[0]) << "not the selected one";
    // Neither a position of 20 nor a null name may disturb what is stored, so position 8 keeps
    // "cub".
    ui.SetEffectListEntry(20, "stray", 1);
    ui.SetEffectListEntry(8, nullptr, 1);
    EXPECT_EQ("cub", target->m_strNames[8]);

    // The effect is placed at the own position, so the refresh puts one icon on the own list. Its
    // picture is named after the effect's number, here 1.
    fight.own = {{1, 65400}};
    ui.RefreshEffectLists();
    ASSERT_EQ(1, ui.m_pSelfEffectList->m_pList->GetIconCount());
    EXPECT_EQ("UIGame\\UIEffectIcon\\1.mgff", ui.m_pSelfEffectList->m_pList->GetIcon(0)->name);
}

}  // namespace
