// The map scene's UI manager: its set-up and what a failed step leaves,
// the bars the first visit shows, what it remembers across a battle, the
// close-window key and the dialogs it closes with their requests, and the
// packet dispatcher's table with its automatic team refusal.
#include <gtest/gtest.h>

#include <cstring>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "client/data/CGameDataSet.h"
#include "client/data/CPlayerDataState.h"
#include "client/data/PlayerBuffs.h"
#include "client/dialogs/character/CUIEquipDlg.h"
#include "client/dialogs/character/PlayerModelView.h"
#include "client/dialogs/character/CUIPropertyDlg.h"
#include "client/dialogs/character/UIEndurance.h"
#include "client/dialogs/character/UIHeadImage.h"
#include "ui/controls/wsLabel.h"
#include "client/dialogs/character/UIMagicSkill.h"
#include "client/dialogs/character/UIPetHeadImage.h"
#include "client/dialogs/character/UIPetBaseProperty.h"
#include "client/dialogs/character/UIPetProperty.h"
#include "ui/controls/wsButton.h"
#include "client/dialogs/character/UIShortcutBar.h"
#include "client/dialogs/character/UISkillStudy.h"
#include "client/dialogs/maps/CUIGreenHand.h"
#include "client/dialogs/maps/MapWindows.h"
#include "client/dialogs/maps/DesktopButtons.h"
#include "client/dialogs/maps/UIMapDesktop.h"
#include "client/dialogs/maps/UIQuestion.h"
#include "client/dialogs/maps/UISystemSet.h"
#include "client/dialogs/maps/UITaskDlg.h"
#include "client/dialogs/social/CChatDlg.h"
#include "client/dialogs/social/CUIChat.h"
#include "client/dialogs/social/CUITeam.h"
#include "client/dialogs/social/DuelDialogs.h"
#include "client/dialogs/social/OuterChatPanel.h"
#include "client/dialogs/social/RelationDialogs.h"
#include "client/dialogs/social/UIStatistics.h"
#include "client/dialogs/maps/UIMapPopMenu.h"
#include "client/dialogs/social/CUIFamily.h"
#include "client/dialogs/trade/AccountLockDialogs.h"
#include "client/dialogs/trade/MallDialogs.h"
#include "client/dialogs/trade/NpcShopDialogs.h"
#include "client/dialogs/trade/PlayerTrade.h"
#include "client/dialogs/trade/StallManager.h"
#include "client/dialogs/trade/UIBank.h"
#include "client/dialogs/trade/UIRepair.h"
#include "client/dialogs/trade/UISysModalNPCDialog.h"
#include "client/shell/core/ISecondWindow.h"
#include "client/shell/core/MessengerAccess.h"
#include "tests/support/client/RecordingMessenger.h"
#include "client/shell/text/GameString.h"
#include "client/shell/text/GameStringSlots.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "client/world/CursorPickState.h"
#include "tests/client/data/ModelFixture.h"
#include "tests/client/dialogs/character/BarImages.h"
#include "tests/client/dialogs/common/BoxImages.h"
#include "tests/client/mainscene/MainSceneFixture.h"
#include "tests/support/Surface16.h"
#include "tests/support/ui/FakeVideo.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/controls/wsSlider.h"
#include "engine/image/ekScreenFx.h"
#include "base/ekRegistry.h"
#include "ui/controls/wsCheckBox.h"
#include "ui/controls/wsLabel.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/ItemDescDlg.h"

#include "client/shell/net/PacketTypes.h"
#include "tools/helpdata/HelpWriter.h"
#include "tools/testserver/WorldScript.h"

namespace {

using testserver::Record;

std::string U32(uint32_t v) {
    return std::string{char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24 & 0xFF)};
}

// The volume the settings' sliders give the music or the 3D sound.
template <class Device>
class VolumeDevice final : public ektest::Counted<Device> {
public:
    void SetMasterVolume(int v) override { volume = v; }
    int volume = 1;
};

class MapUIMgrTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        // The refusal's text is the inviter's name alone.
        std::string table = tooltiptest::KeysAsTexts();
        const std::string key = "STR_AUTO_REJECT_TRAM";
        table.replace(table.find(key + "=" + key), 2 * key.size() + 1, key + "=%s");
        dir().write("ResLib/gamestring.txt", table);
        // The description window's frame, without which it cannot be made.
        ImageAt("UIGame/AssembleDlgBK.mgff", "frame", 16, 16,
                std::vector<uint16_t>(ItemDescDlg::kFrameCount, uitest::kGrey));
        // The battlefield panel's scroll bars, without which it cannot be made.
        for (const char* part : {"", "downbt", "downbtdown", "upbt", "upbtdown"})
            ImageAt(std::string("UIGame/UIQQ/scrollbar") + part + ".mgff", std::string("sb") + part, 15, 10,
                    uitest::kCyan);
        // The quantity boxes the shop dialogs keep.
        boxtest::WriteBoxImages(dir());
        bartest::WriteBarImages(dir());
        IICF* registry = ekGetRegistry();
        registry->RegisterObject(&sound, "I3DAudio");
        registry->RegisterObject(&tasks, "ITaskMgr");
        init.client = &client;
        init.windows = &mgr();
        init.data = &data;
        init.player = &player;
        init.playerState = &state;
        init.pick = &pick;
    }
    void TearDown() override {
        ui.Release();
        ModelFixture::TearDown();
    }

    int Init() { return ui.Init(init); }
    bool Shown(wsDialogBase* w) { return w && mgr().IsWindow(w) && w->IsVisible(); }
    void Show(wsDialogBase* w) { ASSERT_EQ(1, mgr().ShowWindow(w, 1)); }
    int Packet(uint16_t type, const std::string& record) {
        return ui.Dispatch(type, reinterpret_cast<const unsigned char*>(record.data()), record.size());
    }
    // Every dialog pointer of the record and the controllers.
    std::vector<const void*> Pointers() const {
        std::vector<const void*> all = {ui.Team(), ui.LittleMaps(), ui.BattleField(), ui.Stall(),
                                        ui.Desktop(), ui.Chat(), ui.m_pWndMgr};
        for (const DialogRow& row : SceneDialogRows(SceneDialogs::kMapScene))
            all.push_back(row.Window(ui));
        return all;
    }

    VolumeDevice<devices::Quiet3DAudio> sound;
    // Published by the tests that want it.
    VolumeDevice<devices::QuietAudio> music;
    maintest::SceneTasks tasks;
    CGameDataSet data;
    CPlayerDataState state;
    CursorPickState pick;
    SMapUIInit init;
    clMapUIMgr ui;
};

TEST_F(MapUIMgrTest, TheFirstVisitShowsTheBarsAndTheLittleMapAndReleaseLeavesNothing) {
    const int before = int(mgr().GetNormalList().size());
    wsDialogBase* friends = mgr().TCreateWindow<wsDialogBase>("FriendLIst", 0, 0, 0, 10, 10);
    ASSERT_EQ(1, Init());
    for (const void* p : Pointers())
        EXPECT_NE(nullptr, p);
    EXPECT_EQ(&ui, g_pPlayerBuffs ? g_pPlayerBuffs->m_pMapUIMgr : &ui);
    EXPECT_EQ(ui.Team(), g_pUITeam);
    EXPECT_TRUE(ui.Group().Contains(friends)) << "the messenger's friend list, found by name";
    EXPECT_TRUE(ui.Group().Contains(ui.m_pBank));
    EXPECT_FALSE(ui.Group().Contains(ui.m_pShortcutBar)) << "the bars are not closed by the key";
    EXPECT_TRUE(Shown(ui.m_pShortcutBar)) << "folded";
    EXPECT_EQ(0, ui.m_pShortcutBar->m_bExpanded);
    EXPECT_FALSE(Shown(ui.m_pEquipDlg));

    ui.Enter();
    EXPECT_TRUE(Shown(ui.Desktop()->m_pWindow));
    EXPECT_TRUE(Shown(ui.m_pShortcutBar));
    EXPECT_EQ(1, ui.m_pShortcutBar->m_bExpanded) << "unfolded";
    EXPECT_TRUE(Shown(ui.LittleMaps()->m_pLittleMap));
    EXPECT_TRUE(Shown(ui.m_pHeadImage));
    EXPECT_TRUE(Shown(CUIChat::s_pChatOutput));
    EXPECT_TRUE(Shown(CUIChat::s_pChatInput));

    ui.Release();
    ui.Release();
    for (const void* p : Pointers())
        EXPECT_EQ(nullptr, p);
    EXPECT_EQ(nullptr, g_pUITeam);
    EXPECT_EQ(before + 1, int(mgr().GetNormalList().size())) << "only the friend list stays";
}

TEST_F(MapUIMgrTest, TheCityFightIconsMayFailAndAnyLaterFailureLeavesNothing) {
    ui.SetRefuseStep([](const char* step) { return std::string(step) == "cityficon"; });
    ASSERT_EQ(1, Init());
    EXPECT_EQ(nullptr, ui.m_pCityFightIcon);
    ui.Enter();  // and the scene goes on without them
    ui.Release();

    const int before = int(mgr().GetNormalList().size());
    for (const char* step : {"EquipDlg", "UIBank", "PlayerHeadDlg", "UIStatistics", "battlefield", "LockSuccess"}) {
        SCOPED_TRACE(step);
        ui.SetRefuseStep([step](const char* s) { return std::string(s) == step; });
        EXPECT_EQ(0, Init());
        for (const void* p : Pointers())
            EXPECT_EQ(nullptr, p);
        EXPECT_EQ(before, int(mgr().GetNormalList().size()));
        ui.Release();
    }
}

TEST_F(MapUIMgrTest, WhatWasOpenComesBackAfterTheBattleUnlessTheDesktopWasHidden) {
    ASSERT_EQ(1, Init());
    ui.Enter();
    Show(ui.m_pPropertyDlg);
    Show(ui.m_pRelationConfirm);
    ui.Leave();
    EXPECT_EQ(1, ui.Remembered(DialogId::PropertyDlg));
    EXPECT_EQ(1, ui.Remembered(DialogId::RelationConfirm));
    EXPECT_EQ(2, ui.Remembered(DialogId::MagicSkill));
    EXPECT_EQ(1, ui.RememberedWindow(clMapUIMgr::kRememberBagRefresh));
    EXPECT_FALSE(Shown(ui.m_pPropertyDlg));
    EXPECT_FALSE(Shown(ui.m_pRelationConfirm));
    EXPECT_FALSE(Shown(ui.Desktop()->m_pWindow));

    ui.Enter();
    EXPECT_TRUE(Shown(ui.m_pPropertyDlg));
    EXPECT_TRUE(Shown(ui.m_pRelationConfirm)) << "an open confirm box is open again";
    EXPECT_FALSE(Shown(ui.m_pMagicSkill));

    // With the desktop hidden, leaving records nothing and hides nothing.
    mgr().ShowWindow(ui.Desktop()->m_pWindow, 0);
    mgr().ShowWindow(ui.m_pPropertyDlg, 0);
    Show(ui.m_pMagicSkill);
    ui.Leave();
    EXPECT_EQ(1, ui.Remembered(DialogId::PropertyDlg));
    EXPECT_EQ(2, ui.Remembered(DialogId::MagicSkill));
    EXPECT_TRUE(Shown(ui.m_pMagicSkill));
}

TEST_F(MapUIMgrTest, TheCloseKeyClosesTheFrontDialogAndSomeDialogsCloseThemselves) {
    Connect();
    ASSERT_EQ(1, Init());
    ui.Enter();
    EXPECT_EQ(0, ui.CloseTopDialog()) << "no group dialog is open";
    Requests();

    Show(ui.m_pMagicSkill);
    Show(ui.m_pBank);
    EXPECT_EQ(1, ui.CloseTopDialog());
    EXPECT_FALSE(Shown(ui.m_pBank));
    // The bank's close request: four zero bytes.
    std::vector<Record> closed;
    for (const Record& r : Requests())
        if (r.type == PacketType::KELGP_C_TYPE_BANKCLOSE)
            closed.push_back(r);
    ASSERT_EQ(1u, closed.size());
    EXPECT_EQ(std::string(4, '\0'), closed[0].bytes);
    EXPECT_TRUE(Shown(ui.m_pMagicSkill));
    EXPECT_EQ(1, ui.CloseTopDialog());
    EXPECT_FALSE(Shown(ui.m_pMagicSkill));

    ui.m_pReceivePK->SetChallenger(0x01020304, "Rival");
    Show(ui.m_pReceivePK);
    EXPECT_EQ(1, ui.CloseDialog(ui.m_pReceivePK));
    EXPECT_FALSE(Shown(ui.m_pReceivePK));
    Show(ui.m_pStudyDlg);
    ui.m_pStudyDlg->m_bShown = 1;
    EXPECT_EQ(1, ui.CloseDialog(ui.m_pStudyDlg));
    EXPECT_FALSE(Shown(ui.m_pStudyDlg));
    EXPECT_EQ(0, ui.m_pStudyDlg->m_bShown);
    EXPECT_EQ(0, ui.CloseDialog(ui.m_pStudyDlg)) << "no longer visible";
    const std::vector<Record> sent = Requests();
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(PacketType::KELGP_C_TYPE_DUELREFUSE, sent[0].type);
    EXPECT_EQ(U32(0x01020304) + U32(0), sent[0].bytes);
    EXPECT_EQ(PacketType::KELGP_C_TYPE_STUDYCLOSE, sent[1].type);
    EXPECT_EQ(U32(uint32_t(ui.m_pStudyDlg->CloseId())), sent[1].bytes) << "the close button's id";

    ui.m_pTaskDlg->m_pSecondPage = mgr().TCreateWindow<wsDialogBase>("UITaskDlg", 0, 0, 0, 10, 10);
    for (wsDialogBase* w : {static_cast<wsDialogBase*>(ui.m_pRelationConfirm), ui.m_pTaskDlg->m_pSecondPage}) {
        SCOPED_TRACE(w->Name());
        Show(w);
        EXPECT_EQ(0, ui.CloseDialog(w));
        EXPECT_TRUE(Shown(w)) << "it closes itself";
        mgr().ShowWindow(w, 0);
    }
    // The relations panel and the hall of fame are hidden by the key.
    for (wsDialogBase* w : {static_cast<wsDialogBase*>(ui.m_pRelation), static_cast<wsDialogBase*>(ui.m_pStatistics)}) {
        SCOPED_TRACE(w->Name());
        Show(w);
        EXPECT_EQ(1, ui.CloseDialog(w));
        EXPECT_FALSE(Shown(w));
    }
    EXPECT_TRUE(Requests().empty());
}

// Every dialog of the close group closes by the key but the one that
// closes itself; the busy test sees the shops, the trade, the bank,
// the market and the repair.
TEST_F(MapUIMgrTest, EveryGroupDialogClosesByTheKeyAndOnlyTheTradingOnesKeepThePlayerBusy) {
    ASSERT_EQ(1, Init());
    ui.Enter();
    IMapScene* scene = ui.HandlerContext().scene;
    ASSERT_NE(nullptr, scene);
    const std::vector<wsDialogBase*> selfClosing = {ui.m_pRelationConfirm};
    const std::vector<wsDialogBase*> busy = {ui.m_pTradeDlg, ui.m_pNPCTradeSale, ui.m_pNPCTrade,
                                             ui.m_pBank,     ui.m_pMarket,       ui.m_pRepair};
    int closed = 0;
    for (const DialogRow& row : SceneDialogRows(SceneDialogs::kMapScene)) {
        wsDialogBase* w = row.Window(ui);
        if (!w || !ui.Group().Contains(w))
            continue;
        SCOPED_TRACE(w->Name());
        Show(w);
        const bool isBusy = std::find(busy.begin(), busy.end(), w) != busy.end();
        EXPECT_EQ(isBusy ? 1 : 0, scene->BusyDialogOpen());
        const bool stays = std::find(selfClosing.begin(), selfClosing.end(), w) != selfClosing.end();
        EXPECT_EQ(stays ? 0 : 1, ui.CloseDialog(w));
        EXPECT_EQ(stays, Shown(w));
        mgr().ShowWindow(w, 0);
        closed += stays ? 0 : 1;
    }
    EXPECT_EQ(30, closed);
    EXPECT_EQ(0, scene->BusyDialogOpen());
}

// A command the manager carries out shows its work.
TEST_F(MapUIMgrTest, AHandledCommandDoesItsWork) {
    ASSERT_EQ(1, Init());
    ui.Enter();
    IMapUIHost* host = ui.HandlerContext().host;
    ASSERT_NE(nullptr, host);
    host->ToggleEquipment();
    EXPECT_TRUE(Shown(ui.m_pEquipDlg));
    ui.Leave();
    EXPECT_FALSE(Shown(ui.m_pEquipDlg));
    // The recipe dialog and the help browser toggle by their commands.
    for (const auto& [command, name] : {std::pair<MapCommand, const char*>{MapCommand::kToggleRecipe, "RecipeDlg"},
                                        {MapCommand::kToggleHelp, "HelpDlg"}}) {
        host->Command(command, 0);
        EXPECT_TRUE(Shown(mgr().FindWindow(name))) << name;
        host->Command(command, 0);
        EXPECT_FALSE(Shown(mgr().FindWindow(name))) << name;
    }
    // The desktop's mall command shows the mall.
    host->Command(MapCommand::kOpenStore, 0);
    EXPECT_TRUE(Shown(mgr().FindWindow("Store")));
    // Without a waiting choice the pet it would take changes nothing.
    host->Command(MapCommand::kPickTarget, 0);
    EXPECT_EQ(CursorPickState::kModeNone, pick.m_nMode);
}

TEST_F(MapUIMgrTest, TheSystemButtonTogglesTheSettingsWithTheScreenSizesFree) {
    ASSERT_EQ(1, Init());
    ui.Enter();
    IMapUIHost* host = ui.HandlerContext().host;
    UISystemSet* settings = ui.m_pSystemSet;
    ASSERT_NE(nullptr, settings);
    ASSERT_NE(nullptr, settings->m_pSize640);
    settings->LockResolutionOptions();
    host->Command(MapCommand::kToggleSystemSet, 0);
    EXPECT_TRUE(Shown(settings));
    EXPECT_TRUE(settings->m_pSize640->m_bEnabled) << "a battle's lock does not outlive it";
    host->Command(MapCommand::kToggleSystemSet, 0);
    EXPECT_FALSE(Shown(settings));
    // "Back to the game" hides it, and only hides it.
    host->Command(MapCommand::kToggleSystemSet, 0);
    ui.OnControlEvent(settings, 1, 1111, nullptr);
    EXPECT_FALSE(Shown(settings));
    host->Command(MapCommand::kHideSettings, 0);
    EXPECT_FALSE(Shown(settings));
}

// The music slider drives "IAudio", the effect slider the 3D sound; a new
// screen size reaches the window system's desktop and the map's bar.
TEST_F(MapUIMgrTest, TheSettingsReachTheSoundDevicesAndANewScreenSizeTheDesktop) {
    ekGetRegistry()->RegisterObject(&music, "IAudio");
    const ekRef<uitest::FakeVideo> video(new uitest::FakeVideo);
    ekGetRegistry()->RegisterObject(video.get(), "IVideo");
    const int fxWidth = ekScreenFx::State().screenWidth, fxHeight = ekScreenFx::State().screenHeight;
    ASSERT_EQ(1, Init());
    ui.Enter();
    UISystemSet* settings = ui.m_pSystemSet;
    ASSERT_TRUE(settings && settings->m_pMusic && settings->m_pEffects && settings->m_pSize1024);
    settings->m_pMusic->SetPos(90);
    settings->m_pEffects->SetPos(50);
    ui.OnControlEvent(settings, 0, 1102, settings->m_pMusic);
    ui.OnControlEvent(settings, 0, 1103, settings->m_pEffects);
    EXPECT_EQ(-100, music.volume);
    EXPECT_EQ(-2500, sound.volume);

    settings->m_pSize1024->SetState(1);
    ui.OnControlEvent(settings, 1, 1116, settings->m_pSize1024);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{1024, 768}}), video->sets);
    const ekRect& desktop = mgr().GetDesktopRect();
    EXPECT_EQ(1024, desktop.right - desktop.left);
    EXPECT_EQ(768, desktop.bottom - desktop.top);
    ASSERT_NE(nullptr, ui.Desktop());
    const ekRect& bar = ui.Desktop()->m_pWindow->m_tWndRect;
    EXPECT_EQ(1024 - 384, bar.left) << "the bar keeps to the new corner";
    EXPECT_EQ(768 - 30, bar.top);
    ekScreenFx::State().screenWidth = fxWidth;
    ekScreenFx::State().screenHeight = fxHeight;
}

TEST_F(MapUIMgrTest, TheDispatcherGivesEachTypeItsHandlerAndItsResult) {
    ASSERT_EQ(1, Init());
    const std::string record(64, '\0');
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_HELPFLAGS, record));

    for (uint16_t type :
         {PacketType::KELGP_G_TYPE_PLAYERINIT, PacketType::KELGP_G_TYPE_PLAYERINITAGAIN,
          PacketType::KELGP_G_TYPE_PETVITALS, PacketType::KELGP_G_TYPE_PLAYERACTIONSTATE,
          PacketType::KELGP_G_TYPE_LEVELUP, PacketType::KELGP_G_TYPE_CRAFTLEVELUP, PacketType::KELGP_G_TYPE_STALLBEGUN,
          PacketType::KELGP_G_TYPE_ITEMDELETE, PacketType::KELGP_G_TYPE_SHOWPET}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(0, Packet(type, record)) << "the scene's own table sees it too";
    }
    EXPECT_TRUE(ui.HasPlayerInit());
    for (uint16_t type :
         {PacketType::KELGP_G_TYPE_IGNORED4807, PacketType::KELGP_G_TYPE_IGNORED4808, PacketType::KELGP_G_TYPE_NPCTEXT,
          PacketType::KELGP_G_TYPE_BATTLEFIELDMARK, PacketType::KELGP_G_TYPE_FAMILYMEMBERONLINE,
          PacketType::KELGP_G_TYPE_STUDENTLIST, PacketType::KELGP_G_TYPE_STATISTICS, PacketType::KELGP_G_TYPE_QUESTION,
          PacketType::KELGP_G_TYPE_PETBANKCAPACITY}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(1, Packet(type, record));
    }

    // These do their own work and still reach the team and the bank: the
    // bank takes its contents and opens.
    Show(ui.m_pEquipDlg);
    for (uint16_t type : {uint16_t(PacketType::KELGP_G_TYPE_PETLEARNEXP), uint16_t(0x7777)}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(0, Packet(type, record)) << "neither the team nor the bank takes it";
    }
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_BANKCONTENTS, record));
    EXPECT_TRUE(Shown(ui.m_pBank));
    EXPECT_FALSE(Shown(ui.m_pEquipDlg));

    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_ENTERNEXTPHASE, record));
    EXPECT_TRUE(report().has("Bad packet:KELGP_G_TYPE_ENTERNEXTPHASE !"));

    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_GOLDSILVER, U32(1) + U32(250) + U32(7)));
    EXPECT_EQ(250, data.m_Bag.GetGold());
    EXPECT_EQ(7, data.m_Bag.GetSilver());
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_GOLDSILVER, U32(1) + U32(9)));
    EXPECT_EQ(250, data.m_Bag.GetGold()) << "a short record changes nothing";
}

// Entering asks once for each part of the player's data; the world
// script's answers fill the bag, the equipment and the shortcuts; change
// character sends the layout received and posts the role selection and
// the reconnect; log out posts the log-in.
TEST_F(MapUIMgrTest, EnteringAsksForThePlayersDataAndLeavingSendsTheLayoutBack) {
    // A potion in bag slot 3 for the shortcut: the bar keeps no equipment.
    WriteRows("ItemLib.csv", {tablestest::Sample("ItemLib.csv"), tooltiptest::ItemRow(5001, 1024, "potion")});
    testserver::WorldSettings settings;
    settings.bag = {{5001, 0, 3, 2}};
    settings.equipment = {{1001, 40, 0, 1}};
    settings.shortcuts = {"IF03"};
    settings.npcs.clear();  // the data answers alone
    testserver::WorldScript world(settings);
    testserver::Script script;
    world.Install(&script);
    testserver::TestGameServer worldServer(script, 10000);
    ASSERT_TRUE(worldServer.Start());
    ASSERT_EQ(1, client.Connect("127.0.0.1", worldServer.Port()));
    Load();
    SEffectContext effects;
    ASSERT_EQ(1, data.Init(&player, &tables, &effects));
    ASSERT_EQ(1, Init());

    std::string own(302, '\0');
    own[266] = char(255);
    EXPECT_EQ(0, Packet(PacketType::KELGP_G_TYPE_PLAYERINIT, own)) << "the scene's table still sees it";
    // The data's seven answers and the newbie help's flags.
    const nettest::Drained answers = nettest::Drain(client, 8);
    ASSERT_EQ(8u, answers.records.size());
    for (const testserver::Record& r : answers.records)
        Packet(r.type, r.bytes);
    int asked = 0;
    for (const std::string& line : world.Lines())
        asked += line.rfind("answered ", 0) == 0;
    EXPECT_EQ(8, asked);
    const std::vector<std::string> lines = world.Lines();
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "answered 7938"));
    EXPECT_EQ(2, data.m_Bag.GetSlotCount(3));
    EXPECT_EQ(1, data.m_Equip.GetSlotCount(0));
    EXPECT_EQ(3, data.m_Shortcuts.GetSlot(0)->m_nIndex);

    ui.OnControlEvent(ui.m_pSystemSet, 0, 1112, nullptr);
    const std::vector<ekEvent> posted = tasks.logic.WaitForPosts(2, 2000);
    ASSERT_GE(posted.size(), 2u);
    EXPECT_EQ(5u, posted[posted.size() - 2].eventClass);
    EXPECT_EQ(2, posted[posted.size() - 2].param);
    EXPECT_EQ(7u, posted.back().eventClass);
    EXPECT_EQ(300u, posted.back().code);
    bool saved = false;
    for (const std::string& line : world.Lines())
        saved = saved || line.rfind("layout IF03", 0) == 0;
    EXPECT_TRUE(saved) << "the layout goes out before the connection closes";
    // The newbie help's used ids too, 8 bytes: the server's reply cleared
    // them, then 0 and 48 (no pages on these tables, so only marked) and
    // 9 (the bag's capacity) were used.
    bool flags = false;
    for (const std::string& line : world.Lines())
        flags = flags || line == "help flags 1 2 0 0 0 0 1 0";
    EXPECT_TRUE(flags) << ::testing::PrintToString(world.Lines());

    ui.OnControlEvent(ui.m_pSystemSet, 0, 1113, nullptr);
    const std::vector<ekEvent> out = tasks.logic.WaitForPosts(posted.size() + 1, 2000);
    EXPECT_EQ(5u, out.back().eventClass);
    EXPECT_EQ(1, out.back().param) << "back to the log-in";
    ui.Release();
    data.Release();
}

TEST_F(MapUIMgrTest, AFamilyRecordWithoutAFamilyDropsAPendingFamilyInvitation) {
    ASSERT_EQ(1, Init());
    player.m_Family.m_nId = -1;
    pick.m_nMode = clMapUIMgr::kFamilyInvitePick;
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_FAMILYMEMBERREMOVED, std::string(32, '\0')));
    EXPECT_EQ(int(CursorPickState::kModeNone), pick.m_nMode);
    pick.m_nMode = clMapUIMgr::kFamilyInvitePick;
    player.m_Family.m_nId = 5;
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_FAMILYDISSOLVED, std::string(32, '\0')));
    EXPECT_EQ(int(clMapUIMgr::kFamilyInvitePick), pick.m_nMode) << "still in a family";
}

TEST_F(MapUIMgrTest, APetPictureTakesTheHeldItemAndLetsThePickGo) {
    ASSERT_EQ(1, Init());
    data.m_Pets.AddPet(501);
    data.m_Pets.SetFightPetIndex(0);
    SPickSource source{0, 0, 3};
    pick.Set(4, 1, 0, &source);
    pick.m_nMode = CursorPickState::kModeApply;
    ui.OnControlEvent(ui.m_pPetHeadImage, 1, 1009, nullptr);
    EXPECT_EQ(int(CursorPickState::kModeNone), pick.m_nMode);
    EXPECT_EQ(0, pick.m_nKind);
    // With nothing held a row's picture opens that pet's details.
    ui.OnControlEvent(ui.m_pPetDlg, 1, 781, nullptr);
    ASSERT_NE(nullptr, ui.m_pPetDlg->m_pDetails[0]);
    EXPECT_TRUE(ui.m_pPetDlg->m_pDetails[0]->IsVisible());
}

TEST_F(MapUIMgrTest, TeamInvitationsAreRefusedWhenTheSettingsSaySoWithTheNameCutToFit) {
    Connect();
    ASSERT_EQ(1, Init());
    const std::string head = U32(0) + U32(0xA1B2C3D4) + U32(0) + U32(0);
    ASSERT_NE(nullptr, ui.m_pSystemSet->m_pTeamCheck);
    ui.m_pSystemSet->m_pTeamCheck->SetState(1);
    EXPECT_EQ(0, Packet(PacketType::KELGP_G_TYPE_TEAMINVITATION, head + "Ann"));
    EXPECT_TRUE(Shown(ui.Team()->m_InviteBox.m_pBox)) << "the team shows the invitation";

    ui.m_pSystemSet->m_pTeamCheck->SetState(0);
    std::string longName;
    for (int i = 0; i < 150; ++i) longName += "\xB0\xA1";
    struct Case {
        const char* what;
        std::string record;
        std::string line;
    } cases[] = {
        {"a name", head + std::string("Ann\0junk", 8), "Ann"},
        {"a name that runs to the record's end", head + "Bo", "Bo"},
        {"no name at all", head, ""},
        {"a name longer than the line, cut between characters", head + longName, longName.substr(0, 258)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_TEAMINVITATION, c.record));
        const auto& lines = ui.Chat()->ChatDlg()->m_History.Lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(clMapUIMgr::kAutoRejectChannel, lines.back().channel);
        EXPECT_EQ("#FFFFFF#[STR_CHANNEL_NAME10]" + c.line, lines.back().text);
    }
    const std::vector<Record> sent = Requests();
    ASSERT_EQ(4u, sent.size());
    for (const Record& r : sent) {
        EXPECT_EQ(PacketType::KELGP_C_TYPE_TEAMREFUSE, r.type);
        EXPECT_EQ(U32(0xA1B2C3D4) + U32(0), r.bytes);
    }
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_TEAMINVITATION, U32(0) + "ab"))
        << "too short for the inviter: dropped";
    EXPECT_TRUE(Requests().empty());
}

// The team pick's click sends request 48 with the own level and profession
// (the scene knows no own name here: the name stays zero).
TEST_F(MapUIMgrTest, TheTeamPickSendsTheTeamRequestWithTheOwnValues) {
    Connect();
    ASSERT_EQ(1, Init());
    player.m_Info.m_wLevel = 12;
    player.m_Info.m_btProfession = 3;
    ui.GetSceneDialogs()->SendTeamRequest(200001, "Ann");
    const std::vector<Record> sent = Requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(48, sent[0].type);
    EXPECT_EQ(U32(200001) + U32(0) + U32(12) + U32(3) + std::string(17, '\0'), sent[0].bytes);
}

// What the scene asks of the dialogs reaches the dialog that owns it, and
// the player data reaches the manager's views while it is up.
TEST_F(MapUIMgrTest, TheSceneDialogsCallTheDialogsThatOwnThemAndTheViewsHookFollowsTheManager) {
    ASSERT_EQ(1, Init());
    EXPECT_EQ(static_cast<IPlayerViews*>(&ui), g_pMapViews);
    ISceneDialogs* dialogs = ui.GetSceneDialogs();
    ASSERT_NE(nullptr, dialogs);
    GetRecordingMessenger().Clear();
    CUIEquipDlg* equip = ui.m_pEquipDlg;
    dialogs->SetEquipModelView(2);
    EXPECT_EQ(2, equip->m_nModelView);
    EXPECT_FALSE(equip->m_pModelView->IsVisible()) << "the second view shows";
    dialogs->SetEquipModelView(1);
    EXPECT_TRUE(equip->m_pModelView->IsVisible());
    // The held bag item dropped on the map asks first.
    data.m_Bag.SetCapacity(20);
    SBagSlot* held = data.m_Bag.GetSlotRecord(3);
    held->m_nState = 1;
    held->m_nItemId = 1001;
    held->m_nCount = 1;
    pick.m_nMode = CUIEquipDlg::kModeBag;
    pick.m_Source = {CUIEquipDlg::kPickOwner, CUIEquipDlg::kBagGridId, 3};
    dialogs->DiscardHeldItem();
    EXPECT_TRUE(equip->m_pDiscardConfirm->m_pDialog->IsVisible());
    EXPECT_EQ(3, equip->m_Discard.slot);
    EXPECT_EQ(CUIEquipDlg::kBagGridId, equip->m_Discard.sourceId);
    // The players' records moved: the area map shows the own path again.
    AreaMapDlg* area = ui.LittleMaps()->m_pAreaMap;
    area->m_pImageCtrl->SetPathSource(nullptr);
    dialogs->BindTeamLeaderPath();
    EXPECT_EQ(static_cast<IMapPathSource*>(area), area->m_pImageCtrl->m_pPath);
    // A teach list reaches the study dialog, which shows even when the
    // list is too short to read.
    dialogs->RefreshSkillStudy(reinterpret_cast<const unsigned char*>("abc"), 3);
    EXPECT_TRUE(Shown(ui.m_pStudyDlg));
    EXPECT_EQ(1, ui.m_pStudyDlg->m_bShown);
    ui.m_pStudyDlg->Hide();
    data.m_Shortcuts.SetSlot(4, SShortcutSlot::kSkill, 6, 0);
    dialogs->ClearShortcutSlot(4);
    EXPECT_FALSE(data.m_Shortcuts.IsSet(4)) << "the bar's slot";
    // A stalling player's double click opens the view of that stall.
    dialogs->QueryStall(200001);
    EXPECT_EQ(200001u, ui.Stall()->GetViewOwner());
    EXPECT_TRUE(ui.Stall()->m_pGetStallDlg->IsVisible());
    ui.Stall()->CloseAll();
    // The NPC markers reach the little map, once it has its map's picture
    // (scale 0.5 here).
    LittleMapDlg* little = ui.LittleMaps()->m_pLittleMap;
    const NavMapMarkers& markers = little->m_pImageCtrl->m_Markers;
    dialogs->AddNpcMarker(6, 55, "Smith", 10, 20);
    EXPECT_TRUE(markers.m_Markers.empty()) << "no picture, no marker";
    little->m_fScaleX = little->m_fScaleY = 0.5f;
    dialogs->AddNpcMarker(6, 55, "Smith", 10, 20);
    ASSERT_EQ(1u, markers.m_Markers.size());
    EXPECT_EQ("Smith", markers.m_Markers[0].name);
    EXPECT_EQ(6, markers.m_Markers[0].kind);
    EXPECT_EQ(55, markers.m_Markers[0].objectId);
    EXPECT_EQ(10, markers.m_Markers[0].y);
    dialogs->MoveNpcMarker(55, 4, 8);
    EXPECT_EQ(2, markers.m_Markers[0].x);
    dialogs->RemoveNpcMarker(55);
    EXPECT_TRUE(markers.m_Markers.empty());
    // The family invitation reaches the family controller, which refuses
    // it without a family.
    Notices();
    dialogs->InviteToFamily(200001);
    EXPECT_EQ(std::vector<std::string>{"STR_NO_JOIN_INVIST"}, Notices());
    // The console's "showplayers" reaches the little map's picture.
    ui.ShowMapPlayers(1);
    EXPECT_EQ(1, little->m_pImageCtrl->m_bShowPlayers);
    ui.ShowMapPlayers(0);
    EXPECT_EQ(0, little->m_pImageCtrl->m_bShowPlayers);
    // The titles and the shown title reach the property dialog.
    dialogs->SetTitleList({"a", "b"});
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), ui.m_pPropertyDlg->m_Titles);
    std::strcpy(player.m_Info.m_szTitle, "Hero");
    dialogs->RefreshTitle();
    EXPECT_STREQ("Hero", ui.m_pPropertyDlg->m_pTitle->Name());
    // The pet views: the pet window's rows follow the pet list.
    data.m_Pets.AddPet(501);
    data.m_Pets.SetShownPetIndex(0);
    dialogs->RefreshPetViews();
    EXPECT_EQ(1, ui.m_pPetDlg->GetRow(0).shown->GetState());
    EXPECT_TRUE(ui.m_pPetDlg->GetRow(0).rename->m_bEnabled);
    dialogs->AddMessengerFriend("Ann");
    EXPECT_EQ(std::vector<std::string>{"Ann"}, GetRecordingMessenger().friendsAdded);

    // The bar's trade icon reaches the desktop command as (501, 1): the
    // trade pick begins.
    pick.Reset();
    wsDialogBase* desktop = ui.Desktop()->m_pWindow;
    desktop->Notify(1, UIMapDesktop::kItemId, desktop->GetControl(UIMapDesktop::kItemId));
    EXPECT_EQ(11, pick.m_nMode);
    pick.Reset();
    // The scene's reset clears the property and task alerts.
    ui.Desktop()->SetPropertyAlert(1);
    ui.Desktop()->SetTaskAlert(1);
    ui.ResetAll();
    EXPECT_EQ(0, ui.Desktop()->m_pProperty->GetAlert(0));
    EXPECT_EQ(0, ui.Desktop()->m_pTask->m_bAlert);

    // The trade pick asks for a trade with a player; a lower id is no player.
    Connect();
    dialogs->RequestTrade(99999);
    dialogs->RequestTrade(200001);
    const std::vector<Record> trade = Requests();
    ASSERT_EQ(1u, trade.size());
    EXPECT_EQ(96, trade[0].type);
    EXPECT_EQ(U32(200001) + std::string(21, '\0'), trade[0].bytes);

    // The player menu opens at the point for the player and goes again.
    dialogs->ShowPopMenu(5, 6, 200001);
    ASSERT_TRUE(Shown(ui.PopMenu()->m_pWindow));
    EXPECT_EQ(200001, ui.PopMenu()->m_nTarget);
    EXPECT_EQ(1, dialogs->PopMenuContains(6, 7));
    dialogs->HidePopMenu();
    EXPECT_EQ(0, dialogs->IsPopMenuShown());

    // The dialogs whose range the talk state watches, by mode; 3 (the NPC
    // dialog box) is the scene's own question.
    wsDialogBase* talk[] = {ui.m_pNPCTrade, ui.m_pNPCTradeSale, ui.m_pBank, nullptr, ui.m_pTradeDlg, ui.m_pStudyDlg};
    for (int mode = 0; mode < 6; ++mode) {
        SCOPED_TRACE(mode);
        if (talk[mode])
            Show(talk[mode]);
        EXPECT_EQ(talk[mode] ? 1 : 0, dialogs->IsTalkDialogShown(mode));
        dialogs->HideTalkDialog(mode);
        EXPECT_EQ(0, dialogs->IsTalkDialogShown(mode));
        EXPECT_FALSE(Shown(talk[mode]));
    }

    // A click on an NPC talks while one of the shop dialogs is hidden: both
    // take the NPC, the NPC dialog box its name.
    EXPECT_EQ(1, dialogs->OpenNpcTalk(55, "Smith"));
    EXPECT_EQ(55, ui.m_pNPCTrade->m_nNpcId);
    EXPECT_EQ(55, ui.m_pNPCTradeSale->m_nNpcId);
    EXPECT_EQ("Smith", ui.NpcDialog()->m_strNpcName);
    Show(ui.m_pNPCTrade);
    Show(ui.m_pNPCTradeSale);
    EXPECT_EQ(0, dialogs->OpenNpcTalk(56, "Miller"));
    EXPECT_EQ(55, ui.m_pNPCTrade->m_nNpcId);

    ui.Release();
    EXPECT_EQ(nullptr, g_pMapViews);
}

// The NPC shop is the process's shop view only while it is shown.
TEST_F(MapUIMgrTest, TheNpcShopIsTheShopViewWhileItIsShown) {
    ASSERT_EQ(1, Init());
    EXPECT_EQ(nullptr, g_pNpcShopView);
    Show(ui.m_pNPCTrade);
    EXPECT_EQ(static_cast<INpcShopView*>(ui.m_pNPCTrade), g_pNpcShopView);
    data.m_ShopBuy.BindOwners(&data.m_Bag, nullptr);
    data.m_ShopBuy.SetCurrency(1, 0);
    data.m_Bag.SetMoney(2500);
    g_pNpcShopView->RefreshCurrencyAmount();
    const std::vector<std::string>& amount = ui.m_pNPCTrade->m_pAmount->m_vecLines;
    EXPECT_EQ("2500", amount.empty() ? "" : amount[0]) << "the money shown";
    mgr().ShowWindow(ui.m_pNPCTrade, 0);
    EXPECT_EQ(nullptr, g_pNpcShopView);
    Show(ui.m_pNPCTrade);
    ui.Release();
    EXPECT_EQ(nullptr, g_pNpcShopView) << "gone with its dialog";
}

// After a battle the map is entered again: the area map walks on to its
// target through the scene the program binds, and only while it waits.
TEST_F(MapUIMgrTest, ResumingTheAutoPathWalksToTheAreaMapsTargetThroughTheScene) {
    struct World final : IMapScene {
        int CurrentMap() override { return 1; }
        int DistanceTo(uint32_t) override { return -1; }
        std::string NameOf(uint32_t) override { return {}; }
        int InStall() override { return 0; }
        int BusyDialogOpen() override { return 0; }
        int HasTeam() override { return 0; }
        void RemoveCompanion(int) override {}
        int MoveOwnPlayerTo(int x, int y) override {
            walks.push_back(std::to_string(x) + "," + std::to_string(y));
            return 1;
        }
        int OwnPathEnd(int* x, int* y) override {
            *x = 700;
            *y = 800;
            return 1;
        }
        void MapSize(int* w, int* h) override { *w = *h = 0; }
        std::vector<std::string> walks;
    } world;
    ASSERT_EQ(1, Init());
    ui.BindSceneQueries(&world);
    AreaMapDlg* area = ui.LittleMaps()->m_pAreaMap;
    ui.ResumeAutoPath();
    EXPECT_TRUE(world.walks.empty()) << "no target";
    area->WalkTo(690, 790);
    ui.SetMapPlayerPos(100, 100);
    ui.ResumeAutoPath();
    EXPECT_EQ((std::vector<std::string>{"690,790", "700,800"}), world.walks) << "on to where the path ended";
    EXPECT_EQ(static_cast<IMapPathSource*>(area), area->m_pImageCtrl->m_pPath) << "the walk's path shows";
    ui.SetMapPlayerPos(700, 800);
    ui.ResumeAutoPath();
    EXPECT_EQ(2u, world.walks.size()) << "arrived";
    ui.BindSceneQueries(nullptr);
}

}  // namespace

namespace {

TEST_F(MapUIMgrTest, TheDetachedChatHasItsOwnWindowsThatDrawTakeTheMouseAndReceiveTheLines) {
    ASSERT_EQ(1, Init());
    ASSERT_EQ(1, ui.InitOuterChat(&tasks, &mgr()));
    OuterChatPanel* panel = ui.OuterChat().Panel();
    ASSERT_NE(nullptr, panel);
    EXPECT_NE(&mgr(), panel->m_pManager) << "the detached window's own manager";
    CUIChat* chat = ui.Chat();

    ui.MoveChatToOuterPanel();
    chat->AddChannelMessage("outside", 0);
    EXPECT_NE(std::string::npos, panel->m_pChat->GetText().find("outside"));
    EXPECT_FALSE(Shown(CUIChat::s_pChatOutput)) << "the game window's chat closes";

    ui.LayoutOuterChat(450);
    EXPECT_EQ(450, panel->Height());
    ektest::Surface16 picture(OuterChatPanel::kWidth, 450);
    Advance(1000);
    ui.RenderOuterChat(picture.get(), 16);
    EXPECT_EQ(OuterChatPanel::kFrameFill, picture.get()->rows[5][3]);
    EXPECT_EQ(OuterChatPanel::kTextFill, picture.get()->rows[440][100]);

    tasks.logic.posted.clear();
    const uint32_t back = 14u | uint32_t(450 - 12) << 16;
    ui.OuterChatInput(ISecondWindow::kMouseMove, back, 0);
    ui.OuterChatInput(ISecondWindow::kLeftDown, back, 0);
    ui.OuterChatInput(ISecondWindow::kLeftUp, back, 0);
    const std::vector<std::pair<uint32_t, uint32_t>> attach = {{8, 155}, {9, 504}};
    EXPECT_EQ(attach, tasks.logic.Codes());

    ui.MoveChatToMainWindow();
    chat->AddChannelMessage("inside", 0);
    EXPECT_EQ(std::string::npos, panel->m_pChat->GetText().find("inside"));
    EXPECT_NE(std::string::npos, chat->ChatDlg()->m_pOutput->GetText().find("inside"));
    EXPECT_TRUE(Shown(CUIChat::s_pChatOutput));

    ui.MoveChatToOuterPanel();
    ui.ReleaseOuterChat();
    EXPECT_EQ(nullptr, chat->GetSink()) << "a released panel is never written into";
    chat->AddChannelMessage("after", 0);
}

// The question comes through the dispatcher; a visit to the battle hides
// it, still pending, and the next entry shows it again. A log-out forgets it.
TEST_F(MapUIMgrTest, APendingQuestionComesBackWhenTheMapIsEntered) {
    ASSERT_EQ(1, Init());
    ui.Enter();
    UIQuestion* question = ui.m_pQuestion;
    ASSERT_NE(nullptr, question);
    Packet(PacketType::KELGP_G_TYPE_QUESTION, std::string("\x07\0\0\0\0\0\x01\x01\x02\x02\x03", 11));
    EXPECT_TRUE(Shown(question));
    EXPECT_EQ(3, question->GetAnswerCount());
    ui.Leave();
    EXPECT_FALSE(Shown(question));
    ui.Enter();
    EXPECT_TRUE(Shown(question)) << "still unanswered";
    ui.Leave();
    ui.ResetAll();
    ui.Enter();
    EXPECT_FALSE(Shown(question));
}

// "Leave the game" with a messenger offers the lock box, clear and with the
// manager listening; without one it goes back to the log-in at once.
TEST_F(MapUIMgrTest, LeavingTheGameOffersTheLockBoxOnlyWithAMessenger) {
    ASSERT_EQ(1, Init());
    ui.Enter();
    UISystemSet* settings = ui.m_pSystemSet;
    UIQuitLock* quit = ui.m_pQuitLock;
    ASSERT_TRUE(settings && quit && quit->m_pHasLock);
    tasks.logic.posted.clear();
    InstallMessenger(&GetRecordingMessenger(), nullptr);
    Show(settings);
    quit->m_pHasLock->SetState(1);
    quit->m_pListener = nullptr;
    ui.OnControlEvent(settings, 1, 1113, nullptr);
    InstallMessenger(nullptr, nullptr);
    EXPECT_FALSE(Shown(settings));
    EXPECT_TRUE(Shown(quit));
    EXPECT_EQ(0, quit->m_pHasLock->GetState()) << "the lock is the player's own choice";
    EXPECT_EQ(static_cast<IDlgListener*>(&ui), quit->m_pListener);
    EXPECT_TRUE(tasks.logic.posted.empty()) << "nothing leaves before the box is answered";

    mgr().ShowWindow(quit, 0);
    Show(settings);
    ui.OnControlEvent(settings, 1, 1113, nullptr);
    EXPECT_FALSE(Shown(quit));
    const std::vector<ekEvent> posted = tasks.logic.WaitForPosts(1, 2000);
    ASSERT_EQ(1u, posted.size());
    EXPECT_EQ(5u, posted[0].eventClass);
    EXPECT_EQ(1, posted[0].param) << "back to the log-in";
}

// "btnQuit" leaves at once with the box clear; set, it asks the messenger
// and stays. The answer shows "LockSuccess" (any non-zero result) or the
// failure notice; the system button then ends the program.
TEST_F(MapUIMgrTest, TheLockBoxAsksTheMessengerAndItsAnswerShowsTheConfirmationOrANotice) {
    ASSERT_EQ(1, Init());
    ui.Enter();
    UIQuitLock* quit = ui.m_pQuitLock;
    UILockSuccess* done = ui.m_pLockSuccess;
    ASSERT_TRUE(quit && done);
    RecordingMessenger& messenger = GetRecordingMessenger();
    messenger.Clear();
    tasks.logic.posted.clear();
    Show(quit);
    ui.OnControlEvent(quit, 0, UIQuitLock::kQuitId, nullptr);
    EXPECT_FALSE(Shown(quit));
    EXPECT_TRUE(messenger.calls.empty()) << "no lock asked";
    EXPECT_EQ(1, messenger.logouts);
    std::vector<ekEvent> posted = tasks.logic.WaitForPosts(1, 2000);
    ASSERT_EQ(1u, posted.size());
    EXPECT_EQ(5u, posted[0].eventClass);
    EXPECT_EQ(1, posted[0].param) << "back to the log-in";

    Show(quit);
    quit->m_pHasLock->SetState(1);
    ui.OnControlEvent(quit, 0, UIQuitLock::kQuitId, nullptr);
    EXPECT_EQ(std::vector<std::string>{"RequestAccountLock"}, messenger.calls);
    EXPECT_TRUE(Shown(quit)) << "it waits for the answer";
    EXPECT_EQ(1u, tasks.logic.posted.size());

    Notices();
    OnLockAccountResult(0, &ui);
    EXPECT_EQ(5000, NoticeMs());
    EXPECT_EQ(std::vector<std::string>{GAME_TEXT("STR_LOCK_ACCOUNT_FALIED")}, Notices());
    EXPECT_TRUE(Shown(quit));
    EXPECT_FALSE(Shown(done));
    for (int result : {1, 0xFFFF}) {
        Show(quit);
        mgr().ShowWindow(done, 0);
        OnLockAccountResult(result, &ui);
        EXPECT_FALSE(Shown(quit)) << result;
        EXPECT_TRUE(Shown(done)) << result;
        EXPECT_EQ(static_cast<IDlgListener*>(&ui), done->m_pListener);
    }

    // The system button while a lock box shows: both go, the program ends.
    Show(quit);
    ui.HandlerContext().host->Command(MapCommand::kToggleSystemSet, 0);
    EXPECT_FALSE(Shown(quit));
    EXPECT_FALSE(Shown(done));
    posted = tasks.logic.WaitForPosts(2, 2000);
    ASSERT_EQ(2u, posted.size());
    EXPECT_EQ(3u, posted.back().eventClass);
    EXPECT_EQ(1u, posted.back().code);
}

// The newbie help hears the desktop's commands and the player menu's
// entries before their work, the shortcut bar's fold buttons, and the
// records with the own player's values; the desktop's tip aims at the
// desktop's window.
TEST_F(MapUIMgrTest, TheNewbieHelpHearsTheDesktopTheMenuTheShortcutBarAndTheOwnPlayer) {
    ASSERT_EQ(1, Init());
    ui.Enter();
    const GreenHandHelp& help = data.m_GreenHand;
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_HELPFLAGS, std::string(7, '\0')));
    for (int id : {10, 11, 35, 4, 19, 20}) ASSERT_EQ(0, help.IsShown(id)) << id;
    ui.Desktop()->m_pWindow->Notify(0, 501, nullptr);
    EXPECT_EQ(1, help.IsShown(10));
    EXPECT_EQ(1, help.IsShown(11));
    ui.PopMenu()->m_pWindow->Notify(1, 4, nullptr);
    EXPECT_EQ(1, help.IsShown(35)) << "menu entry 4";
    ui.m_pShortcutBar->OnCtrlNotify(wsButton::kNotifyClick, UIShortcutBar::kCloseId, nullptr);
    EXPECT_EQ(1, help.IsShown(4)) << "a fold button";
    player.m_Info.m_nId = 77;
    player.m_Info.m_btProfession = 4;
    Packet(PacketType::KELGP_G_TYPE_LEVELUP, std::string(4, '\0') + U32(76));
    EXPECT_EQ(0, help.IsShown(19)) << "another player's level";
    Packet(PacketType::KELGP_G_TYPE_LEVELUP, std::string(4, '\0') + U32(77));
    EXPECT_EQ(1, help.IsShown(19)) << "the own profession's pages";
    EXPECT_EQ(1, help.IsShown(20));

    dir().write("Reslib/helpTip.csv", helpdata::BuildHelpTipFile(helpdata::SampleHelpTips()));
    for (const char* part : {"bg_up", "bg_mid", "bg_down"})
        ImageAt(std::string("UIGame/UITipHelp/") + part + ".mgff", part, 260, 10, uitest::kGrey);
    CUIGreenHand* green = ui.GreenHand();
    green->Trigger(3);
    UITipHelp* tip = green->m_pTips->FindBubble(3);
    ASSERT_NE(nullptr, tip);
    EXPECT_EQ(ui.Desktop()->m_pWindow, tip->m_pTarget);
}

}  // namespace

namespace {

// The manager's own newbie help hears its durability figure: a refresh
// that shows a worn-out piece queues pages 14 and 15, a mouse move over
// the figure page 16.
TEST_F(MapUIMgrTest, TheDurabilityFigureReachesTheManagersNewbieHelp) {
    ASSERT_EQ(1, Init());
    ui.Enter();
    const GreenHandHelp& help = data.m_GreenHand;
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_HELPFLAGS, std::string(7, '\0')));
    for (int id : {14, 15, 16}) ASSERT_EQ(0, help.IsShown(id)) << id;
    SBagSlot* worn = data.m_Equip.GetSlotRecord(3);
    ASSERT_NE(nullptr, worn);
    worn->m_nState = 1;
    worn->m_nItemId = 1001;
    worn->m_nInstance = 2;
    UIEndurance* figure = ui.m_pEndurance;
    ASSERT_NE(nullptr, figure);
    figure->Refresh();
    ASSERT_TRUE(Shown(figure));
    EXPECT_EQ(1, help.IsShown(14));
    EXPECT_EQ(1, help.IsShown(15));
    EXPECT_EQ(0, help.IsShown(16));
    Move(figure->m_tWndRect.left + 30, figure->m_tWndRect.top + 20);
    EXPECT_EQ(1, help.IsShown(16));
}

}  // namespace
