// The scene object: its set-up and release, the visits, the notices' ends,
// the close request and hot keys, and the swap of a loaded map into the
// live one with its bar file, music, own player and escort cart.
#include <gtest/gtest.h>

#include "client/data/IFamilyWorld.h"
#include "client/shell/core/GameConsole.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/IChatChannels.h"
#include "client/shell/text/CHotKeyTable.h"
#include "client/world/clGameMap.h"
#include "engine/map/ekTileImage.h"
#include "engine/map/ekTileSize.h"
#include "tests/support/Surface16.h"
#include "tests/client/app/GameResFixture.h"
#include "tests/client/mainscene/MainSceneFixture.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

using namespace maintest;

class MainSceneTest : public MainSceneFixture {
protected:
    std::vector<std::pair<std::string, int>> NoticesWithTime() const {
        std::vector<std::pair<std::string, int>> out;
        if (wsMessageBoxDlg* box = wsMessageBoxDlg::GetBox(wsMessageBoxDlg::kNoticeBox))
            for (const auto& n : box->GetNotices()) out.push_back({n.text, n.remainingMs});
        return out;
    }
};

class MainSceneInitTest : public MainSceneFixture {
protected:
    void BeforeScene() override { makeScene = false; }
};

// Each missing piece fails the set-up with its line, and the scene is left
// released: no world for the console, the UI manager released, no frame.
TEST_F(MainSceneInitTest, EachFailureLogsItsTextAndLeavesTheSceneReleased) {
    struct Case {
        const char* hidden;  // an object the registry hides
        int uiResult;
        const char* removed;  // a file taken away
        const char* line;
    } cases[] = {
        {"IWinFont", 1, nullptr, "Error: clMainGameRender::Init():Can't get Font interface!"},
        {"IInput", 1, nullptr, "Error: clMainGameRender::Init():Can't get input interface!"},
        {"IGraphicx", 1, nullptr, "Error: clMainGameRender::Init():Can't get graphicx interface!"},
        {"IAudio", 1, nullptr, "Error: Sound Init failed!"},
        {"I3DAudio", 1, nullptr, "Error: clMainGameRender::Init():Can't get 3DAudio interface!"},
        {"", 0, nullptr, "Error: clMainGameRender::Init():Init Map ui mgr failed!"},
        {"", 1, "object/magic/move_fast.mgff", "Error: Init PlayerMove Failed!"},
    };
    IICF* real = ekGetRegistry();
    for (const Case& c : cases) {
        gamerestest::HidingRegistry hiding(real);
        hiding.hidden.insert(c.hidden);
        ekSetRegistry(&hiding);
        const std::string kept = c.removed ? dir().read(c.removed) : std::string();
        if (c.removed)
            std::remove(dir().file(c.removed).c_str());
        auto stand = std::make_unique<MapUIStandIn>();
        MapUIStandIn* calls = stand.get();
        stand->initResult = c.uiResult;
        clMainGameRender s(std::move(stand));
        report().clear();
        EXPECT_EQ(0, s.Init(&tasks, SceneContext{&mgr(), res.get(), &client})) << c.line;
        ekSetRegistry(real);
        EXPECT_TRUE(report().has(c.line)) << c.line;
        EXPECT_EQ(nullptr, GetGameConsole().GetWorld()) << c.line;
        EXPECT_EQ(nullptr, g_pFamilyWorld) << c.line;
        EXPECT_GE(calls->Calls().Count("Release"), 1) << c.line;
        EXPECT_EQ(nullptr, s.GetClient()) << c.line;
        s.Render(frame(), 0, 16);
        EXPECT_EQ(0u, s.GetFrameCount()) << c.line;
        if (c.removed)
            dir().write(c.removed, kept);
    }
    clMainGameRender s;
    EXPECT_EQ(0, s.Init(nullptr, SceneContext{&mgr(), res.get(), &client}));
    EXPECT_TRUE(report().has("Error: clMainGameRender::Init(task,pbase):Invalid param!"));
}

TEST_F(MainSceneInitTest, AMissingOuterChatPanelOnlyWarns) {
    ui->outerChatResult = 0;
    ASSERT_EQ(1, scene->Init(&tasks, SceneContext{&mgr(), res.get(), &client}));
    EXPECT_TRUE(report().has("Warning: Outer chat dlg init failed!"));
    EXPECT_EQ(static_cast<IConsoleWorld*>(scene.get()), GetGameConsole().GetWorld());
}

TEST_F(MainSceneTest, EnterClearsThePacketHoldUnlessAWorldEntryWaits) {
    client.m_bHoldPackets = 1;
    scene->Enter(kStepRoleSel);
    EXPECT_EQ(0, client.m_bHoldPackets);
    EXPECT_EQ(1, ui->Calls().Count("SetFirstEntry"));
    EXPECT_EQ(wsMessageBoxDlg::GetBox(wsMessageBoxDlg::kNoticeBox)->m_pListener, scene.get());
    scene->Leave(kStepFight);

    client.m_bHoldPackets = 1;
    scene->m_bWorldEntryPending = 1;
    scene->Enter(kStepFight);
    EXPECT_EQ(1, client.m_bHoldPackets);
    EXPECT_EQ(1, ui->Calls().Count("ResumeAutoPath"));
}

TEST_F(MainSceneTest, TheCloseRequestIsTheDesktopBarsCloseButton) {
    ui->Calls().Clear();
    EXPECT_EQ(1, Event(kEventSystem, kSystemCloseRequest, 0));
    EXPECT_EQ(std::vector<std::string>{"NotifyDesktop(508,0)"}, ui->Calls().List());
    // Without the bar nothing happens, and the request is not taken.
    ui->desktopExists = 0;
    EXPECT_EQ(0, Event(kEventSystem, kSystemCloseRequest, 0));
}

// The hot keys click the desktop bar's controls; the close-window key
// closes the top dialog first, the close button only when none is open.
TEST_F(MainSceneTest, HotKeysActOnTheirControls) {
    CHotKeyTable::LoadDefaults();
    auto keyOf = [](int command) {
        const HotKeyEntry e = CHotKeyTable::GetMainTable().GetEntry(command);
        return std::pair<uint32_t, uint32_t>(e.keyCode, e.modifiers);
    };
    struct Case {
        int command;
        const char* note;
        int result;
    } cases[] = {
        {4, "NotifyDesktop(501,0)", 1}, {10, "NotifyDesktop(504,1)", 1}, {17, "NotifyDesktop(508,1)", 1},
        {2, "NotifyHeadImage(350,1)", 0}, {18, "ToggleMapWindow(0)", 0}, {22, "UseShortcut(2)", 0},
        {29, "SetShortcutPage(3)", 0},
    };
    for (const Case& c : cases) {
        const auto key = keyOf(c.command);
        ASSERT_NE(0u, key.first) << c.command;
        ui->Calls().Clear();
        EXPECT_EQ(c.result, Event(kEventKeyboard, key.first, intptr_t(key.first), int(key.second))) << c.command;
        EXPECT_EQ(std::vector<std::string>{c.note}, ui->Calls().List()) << c.command;
    }
    const auto menu = keyOf(1);
    ui->openDialogs = 1;
    ui->Calls().Clear();
    Event(kEventKeyboard, menu.first, intptr_t(menu.first), int(menu.second));
    EXPECT_EQ(std::vector<std::string>{"CloseTopDialog"}, ui->Calls().List());
    ui->Calls().Clear();
    Event(kEventKeyboard, menu.first, intptr_t(menu.first), int(menu.second));
    EXPECT_EQ((std::vector<std::string>{"CloseTopDialog", "NotifyDesktop(508,0)"}), ui->Calls().List());
    const auto friends = keyOf(15);
    Event(kEventKeyboard, friends.first, intptr_t(friends.first), int(friends.second));
    EXPECT_EQ(1, GetRecordingMessenger().friendListToggles);
}

// While the scene is set up the family model reaches the map's players
// through it; released, the model leaves the map alone.
TEST_F(MainSceneTest, TheFamilyModelSeesTheMapOnlyWhileTheSceneIsSetUp) {
    EnterMap();
    ASSERT_NE(nullptr, g_pFamilyWorld);
    g_pFamilyWorld->SetOwnFamilyId(12);
    EXPECT_EQ(12, Players().GetRecord(scene->GetOwnIndex())->m_nFamilyId);
    g_pFamilyWorld->DropFamilyMembers(12);
    EXPECT_EQ(-1, Players().GetRecord(scene->GetOwnIndex())->m_nFamilyId);
    scene->ReleaseAll();
    EXPECT_EQ(nullptr, g_pFamilyWorld);
}

// The notices' ends: 1 back to the login, 2 quit, 3 close and quit at once.
TEST_F(MainSceneTest, NoticeValuesDecideWhatTheirEndDoes) {
    wsDialogBase* box = wsMessageBoxDlg::GetBox(wsMessageBoxDlg::kNoticeBox);
    scene->OnDlgCommand(box, wsMessageBoxDlg::kNoticeExpired, clMainGameRender::kNoticeToLogin, nullptr);
    scene->OnDlgCommand(box, wsMessageBoxDlg::kNoticeClicked, clMainGameRender::kNoticeQuit, nullptr);
    scene->OnDlgCommand(box, wsMessageBoxDlg::kNoticeExpired, clMainGameRender::kNoticeBarFile, nullptr);
    EXPECT_EQ((std::vector<std::vector<intptr_t>>{{kEventGameStep, kGameStepSwitch, kStepLogin},
                                                  {kEventSystem, kSystemQuit, 0}}),
              TakePosted());
    EXPECT_TRUE(client.IsConnected());
    scene->OnDlgCommand(box, wsMessageBoxDlg::kNoticeExpired, clMainGameRender::kNoticeCloseAndQuit, nullptr);
    EXPECT_FALSE(client.IsConnected());
    EXPECT_EQ((std::vector<std::vector<intptr_t>>{{kEventSystem, kSystemQuit, 0}}), TakePosted());
    // Other dialogs' events go to the UI manager.
    ui->Calls().Clear();
    wsDialogBase* other = OpenDialog(10, 10, 50, 50);
    scene->OnDlgCommand(other, 1, 42, nullptr);
    EXPECT_EQ(std::vector<std::string>{"OnDlgCommand(1,42)"}, ui->Calls().List());
}

// The map comes in with its block grid, its music (the ".wav" when there
// is no ".mp3") and the own player standing where the entry put him; the
// loader is told to free its copy.
TEST_F(MainSceneTest, TheLoadedMapIsSwappedInWithItsGridMusicAndPlayer) {
    EnterMap();
    const clGameMap& map = res->m_GameMap;
    EXPECT_EQ(1, map.GetMapId());
    EXPECT_EQ(1, scene->m_nCurrentMapId);
    EXPECT_TRUE(map.GetBar().HasGrid());
    EXPECT_NE(0, map.GetBar().IsBlocked(4, 4)) << "the blocked border";
    EXPECT_EQ((std::vector<std::string>{"music\\musi0002.mp3 looping", "music\\musi0002.wav looping"}), audio.played);
    EXPECT_EQ(7, res->m_nMusicHandle);
    EXPECT_EQ(0, client.m_bHoldPackets);
    EXPECT_EQ(0, scene->m_bWorldEntryPending);
    EXPECT_EQ(1, Players().GetCount());
    ASSERT_NE(nullptr, Own());
    EXPECT_EQ(float(kStartX), Own()->GetX());
    EXPECT_EQ(float(kStartY), Own()->GetY());
    EXPECT_EQ(scene->GetOwnIndex(), res->m_nOwnIndex);
    EXPECT_EQ(kFadeIn, ekScreenFx::State().fadeType);

    // An ".mp3" that plays is kept; the old channel stops.
    audio.played.clear();
    audio.mp3s.insert("music\\musi0002.mp3");
    scene->m_MapToLoad.musicId = 2;
    scene->GetLoader().RequestLoad(1);
    const ekEvent again = WaitForLoader();
    scene->OnSubscribedEvent(&again);
    EXPECT_EQ(std::vector<std::string>{"music\\musi0002.mp3 looping"}, audio.played);
    EXPECT_EQ(std::vector<int>{7}, audio.stopped);
    EXPECT_EQ(1, Players().GetCount()) << "one own record";
}

// A bar file that does not load: the map is in, the grid is not, the
// player is told for five seconds and the loader still serves the next
// load.
TEST_F(MainSceneTest, AMissingBarFileKeepsTheMapWithoutItsGrid) {
    scene->Enter(kStepRoleSel);
    std::remove(dir().file("map/map00001.bar").c_str());
    static SWorldEntryBlock block{{1, 2, 0, 0, 0}, 0};
    Event(kEventMain, kMainEnterWorld, reinterpret_cast<intptr_t>(&block));
    const ekEvent loaded = WaitForLoader();
    ASSERT_EQ(uint32_t(kMainMapLoaded), loaded.code);
    report().clear();
    EXPECT_EQ(1, scene->OnSubscribedEvent(&loaded));
    EXPECT_TRUE(report().has("Error: clMainGameRender::NetEventInitMap():Load map bar map\\map00001.bar failed!"));
    EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"STR_LOADMAPBAR_ERR", 4}}), Notices());
    EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"STR_LOADMAPBAR_ERR", 5000}}), NoticesWithTime());
    EXPECT_FALSE(res->m_GameMap.GetBar().HasGrid());
    EXPECT_EQ(0, client.m_bHoldPackets);
    EXPECT_TRUE(audio.played.empty());
    scene->GetLoader().RequestLoad(1);
    EXPECT_EQ(uint32_t(kMainMapLoaded), WaitForLoader().code) << "the loader was freed";
}

TEST_F(MainSceneTest, AFailedLoadKeepsThePacketsHeldAndEndsTheGame) {
    scene->Enter(kStepRoleSel);
    static SWorldEntryBlock block{{77, 2, 0, 0, 0}, 0};
    Event(kEventMain, kMainEnterWorld, reinterpret_cast<intptr_t>(&block));
    const ekEvent failed = WaitForLoader();
    ASSERT_EQ(uint32_t(kMainMapLoadFailed), failed.code);
    scene->OnSubscribedEvent(&failed);
    EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"STR_LOADMAP_ERR", 3}}), Notices());
    EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"STR_LOADMAP_ERR", 10000}}), NoticesWithTime());
    EXPECT_EQ(1, client.m_bHoldPackets);
    EXPECT_EQ(kFadeIn, ekScreenFx::State().fadeType);
}

// The own player's state flag 0x8000 (super escort cart) brings its cart
// along with the map: mode 2.
TEST_F(MainSceneTest, ASuperEscortFlagGivesEscortModeTwo) {
    EnterMap();
    const int own = scene->GetOwnIndex();
    Players().SetStateFlag(own, kStateSuperEscort, 1);
    scene->GetLoader().RequestLoad(1);
    const ekEvent loaded = WaitForLoader();
    report().clear();
    scene->OnSubscribedEvent(&loaded);
    EXPECT_EQ(kStateSuperEscort, *Players().GetStateFlags(own) & (kStateEscort | kStateSuperEscort | kStateRobbing));
    // The sample folder has no cart figure: the super cart was asked for.
    EXPECT_TRUE(report().has("无法初始镖车数据"));
}

// Chat lines the scene posts.
struct RecordingChannels final : IChatChannels {
    void AddChannelMessage(const char* text, int channel) override { lines.push_back({text, channel}); }
    std::vector<std::pair<std::string, int>> lines;
};

TEST_F(MainSceneTest, TheChatStaysDetachedOnANarrowScreenAndInFullScreen) {
    RecordingChannels channels;
    g_pChatChannels = &channels;
    res->m_nScreenWidth = 640;
    ui->Calls().Clear();
    scene->AttachChat();
    EXPECT_EQ(0, ui->Calls().Count("MoveChatToMainWindow"));
    PublishConfig("[screen]\r\nfullscreen = 1\r\n");
    EXPECT_EQ(0, scene->DetachChat());
    EXPECT_EQ(0, ui->Calls().Count("MoveChatToOuterPanel"));
    g_pChatChannels = nullptr;
    EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"STR_MAIN_WIN_MIN_TOO", 7}, {"STR_FULL_NOMOVE", 7}}),
              channels.lines);
}

// A frame whose clear the scene takes over is, pixel for pixel, the frame
// drawn over a cleared surface: where the ground covers the view and where
// a hole in it shows the clear colour.
TEST_F(MainSceneTest, AFrameThatTakesTheClearEqualsOneDrawnOverACleared) {
    EnterMap();
    Frame();
    const int w = frame()->width, h = frame()->height;
    clGameMap* map = scene->GetWorld().map;
    ASSERT_NE(nullptr, map);
    const clGameCamera& camera = map->GetCamera();
    const int cx = int(camera.GetX()), cy = int(camera.GetY());
    constexpr uint16_t kClear = 0x1234;
    const int now = int(Now());
    for (const bool hole : {false, true}) {
        if (hole) {
            const ekTileSize tile = ekGetTileSize();
            map->GetTiles().SetCell(0, (cx + w / 2) / tile.width, (cy + h / 2) / tile.height, kTileEmptyCell);
        }
        EXPECT_EQ(!hole, map->GetTiles().CoversView(cx, cy, w, h));
        ektest::Surface16 cleared(w, h, kClear), taken(w, h, 0xBEEF);
        scene->Render(&cleared.buffer, now, 0);
        EXPECT_TRUE(scene->TakeClear(kClear));
        scene->Render(&taken.buffer, now, 0);
        EXPECT_EQ(int(camera.GetX()), cx);
        EXPECT_EQ(int(camera.GetY()), cy);
        EXPECT_EQ(0, taken.count(0xBEEF)) << "hole " << hole;
        int differing = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                differing += cleared.at(x, y) != taken.at(x, y);
        EXPECT_EQ(0, differing) << "hole " << hole;
    }
}

}  // namespace
