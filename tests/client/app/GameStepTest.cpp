// The game-step controller over the real engine and plug-ins: the start-up
// steps with the pumps between them, their failures, the step switches with
// each scene's subscriptions, and the shut-down.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/client/StandInScene.h"
#include "client/battle/clGameFightRender.h"
#include "client/battle/ui/clFightUIMgr.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/app/clGameRes.h"
#include "client/shell/core/CFormatTipDlg.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/Volume.h"
#include "client/shell/text/CHotKeyTable.h"
#include "client/role/clGameRoleSelRender.h"
#include "engine/image/ekScreenFx.h"
#include "include/IWinFont.h"
#include "tests/client/app/GameStepFixture.h"
#include "tests/support/ui/UiFixture.h"
#include "tools/mgff/MgffWriter.h"
#include "ui/dialogs/wsMessageBoxDlg.h"
#include "ui/dialogs/wsTip.h"

using gstest::Trace;

namespace {

using Strings = std::vector<std::string>;

// Everything Init does that the trace sees, the pumps between the steps.
const Strings kInitTrace = {
    "pump",                                        // font settings
    "load pixelane", "pump", "pump",               // drawing
    "load glyphora", "pump", "pump",               // font
    "load sonarix", "pump", "pump",                // 3D sound
    "pump",                                        // music
    "pump",                                        // the step event
    "pump",                                        // window manager
    "pump",                                        // tool tip
    "pump",                                        // format tip
    "fight images", "pump",                        //
    "pump",                                        // message boxes
    "resources init", "resources images",          // no pump between these
    "buffs", "pump",                               //
    "pump",                                        // cursor
    "pump",                                        // screen effects and loading pictures
    "Login.Init", "pump",
};

// Numbers the pumps in a trace, so the quit test can place its n-th pump and check the total of
// 18.
int Pumps(const Strings& trace) { return int(std::count(trace.begin(), trace.end(), "pump")); }

class GameStepInit : public gstest::GameStepFixture {};

// The whole trace is compared at once, so a step added, dropped or moved in Init() needs the same
// change in kInitTrace.
TEST_F(GameStepInit, RunsItsStepsInOrderAndPostsTheLogin) {
    ASSERT_EQ(1, step->Init(taskMgr));
    EXPECT_EQ(kInitTrace, Trace());
    EXPECT_EQ(step.get(), g_pGameStep);

    // What the steps leave behind.
    for (const char* name : {"IGraphicx", "IWinFont", "I3DAudio"})
        EXPECT_NE(registry->published.end(), std::find(registry->published.begin(), registry->published.end(), name))
            << name;
    // FindWindow() is asked by window name and the cast proves the class behind it. The ASSERT
    // that follows keeps a null pointer from the checks below.
    auto* tip = dynamic_cast<wsTip*>(step->m_UIMgr.FindWindow("UITipDlg"));
    ASSERT_NE(nullptr, tip);
    EXPECT_TRUE(step->m_UIMgr.IsTipWindow(tip));
    EXPECT_EQ(tip, step->m_UIMgr.GetTipWindow());
    EXPECT_EQ(100u, step->m_UIMgr.GetTipDelay());
    EXPECT_EQ(12, tip->m_nTextSize);
    // The widest tip line follows the text size, sixteen times it: 16 * 12 = 192 here, and 16 * 14
    // = 224 with the configured font further down.
    EXPECT_EQ(16 * 12, tip->GetMaxWidth());
    EXPECT_NE(-1, tip->GetBorder());
    ASSERT_NE(nullptr, wsMessageBoxDlg::GetBox(wsMessageBoxDlg::kMessageBox));
    ASSERT_NE(nullptr, wsMessageBoxDlg::GetBox(wsMessageBoxDlg::kNoticeBox));
    ASSERT_NE(nullptr, CFormatTipDlg::GetInstance());
    EXPECT_EQ(CFormatTipDlg::GetInstance(), step->m_UIMgr.FindWindow("FTip"));
    EXPECT_TRUE(step->m_UIMgr.IsTipWindow(CFormatTipDlg::GetInstance()));
    EXPECT_EQ(GameStep::kImageHandles, step->m_UIMgr.GetImageCache()->GetHandleCount());
    // 41943040 is 40 * 1024 * 1024.
    EXPECT_EQ(41943040u, step->m_UIMgr.GetImageCache()->GetPoolLimit());
    const ekRect clip = step->m_UIMgr.GetClipRect();
    EXPECT_EQ((std::vector<int>{0, 0, 800, 568}), (std::vector<int>{clip.left, clip.top, clip.right, clip.bottom}));
    // The login scene must get the controller's own window manager and client by address, and the
    // resources the fixture supplied. Equal copies would not pass.
    EXPECT_EQ(&step->m_UIMgr, login->context.windows);
    EXPECT_EQ(resources, login->context.resources);
    EXPECT_EQ(&step->GetGameClient(), login->context.client);
    EXPECT_FALSE(CHotKeyTable::GetMainTable().GetEntries().empty());
    EXPECT_TRUE(boxes.shown.empty());

    // The login comes with the first turn of the main loop.
    EXPECT_FALSE(HasSink("Login"));
    // Init() only posts the step event. One Update() delivers it, which is why the login's sink is
    // missing just before this line and present just after.
    logic->Update(0);
    EXPECT_EQ(kStepLogin, step->GetCurrentStep());
    EXPECT_TRUE(HasSink("Login"));
    EXPECT_EQ(resources, g_pGameRes);
    EXPECT_EQ(&step->GetGameClient(), g_pGameClient);
    EXPECT_EQ(login, g_pLoginScene);
}

// Runs the start-up once for each of its pumps, with the quit seen at that pump. Init() must
// return 0, show no box and leave g_pGameStep null wherever it was stopped.
TEST_F(GameStepInit, AQuitSeenByAnyPumpCancelsTheRest) {
    const int total = Pumps(kInitTrace);
    ASSERT_EQ(18, total);
    for (int quitAt = 1; quitAt <= total; ++quitAt) {
        SCOPED_TRACE(quitAt);
        // Each turn needs an untouched fixture. gtest has already called SetUp() and will call
        // TearDown() at the end, so this order keeps the two paired.
        TearDown();
        SetUp();
        // Set after SetUp(), so that it acts on the fixture this turn uses.
        queue.quitAt = quitAt;
        report.clear();
        EXPECT_EQ(0, step->Init(taskMgr));
        EXPECT_TRUE(report.has("Error: Cancel Init by Quit message!"));
        // The trace stops where that pump would have been.
        Strings expected;
        // The pump that sees the quit leaves no entry of its own. With quitAt = 3 the list becomes
        // "pump", "load pixelane", "pump": at the next "pump" two are already counted, 2 + 1 == 3,
        // and the loop ends. With quitAt = 1 it stays empty.
        for (const std::string& item : kInitTrace) {
            if (item == "pump" && Pumps(expected) + 1 == quitAt)
                break;
            expected.push_back(item);
        }
        EXPECT_EQ(expected, Trace());
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_EQ(nullptr, g_pGameStep);
    }
}

// One way for the start-up to go wrong, with what must be seen afterwards. A result of 1 marks a
// failure that is logged but tolerated, 0 one that ends Init().
struct InitFailure {
    const char* name;
    // Runs between SetUp() and Init(). It is a plain function pointer, so the lambdas in the table
    // can't capture and must get everything they change through these parameters.
    void (*arrange)(ektest::RecordingRegistry& r, gstest::RecordingResources& res, int& fightImages,
                    ILogicTask* logic, gstest::RecordingScene& other);
    // Must be among the lines reported since the arranging was done.
    const char* log;
    int result;
    // The one box text expected. The full list of boxes is compared, so null demands that none was
    // shown and a second box would fail too.
    const char* box;  // null: none
};

// The rows cover both ways a plug-in can fail, its library not loading and its interface not being
// created. Only the missing music object and the missing battle target images let the start-up go
// on, and only the two resource failures tell the player with a box.
const InitFailure kFailures[] = {
    {"pixelane missing",
     [](auto&, auto&, int&, ILogicTask*, auto&) { gstest::RefusedPlugin() = "pixelane"; },
     "Error: Load plg pixelane.dll failed!", 0, nullptr},
    {"drawing refused", [](auto& r, auto&, int&, ILogicTask*, auto&) { r.refused.insert("IGraphicx"); },
     "Error: CreateInterface IGraphicx failed!", 0, nullptr},
    {"glyphora missing",
     [](auto&, auto&, int&, ILogicTask*, auto&) { gstest::RefusedPlugin() = "glyphora"; },
     "Error: Load plg glyphora.dll failed!", 0, nullptr},
    {"font refused", [](auto& r, auto&, int&, ILogicTask*, auto&) { r.refused.insert("IWinFont"); },
     "Error: CreateInterface IWinFont failed!", 0, nullptr},
    {"sonarix missing",
     [](auto&, auto&, int&, ILogicTask*, auto&) { gstest::RefusedPlugin() = "sonarix"; },
     "Error: Load plg sonarix.dll failed!", 0, nullptr},
    {"3D sound refused", [](auto& r, auto&, int&, ILogicTask*, auto&) { r.refused.insert("I3DAudio"); },
     "Error: CreateInterface I3DAudio failed!", 0, nullptr},
    {"no music object", [](auto& r, auto&, int&, ILogicTask*, auto&) { r.hidden.insert("IAudio"); },
     "Error: Creat sound interface failed!.", 1, nullptr},
    {"step event taken",
     [](auto&, auto&, int&, ILogicTask* logic, auto& other) { logic->AddEvent(5, 1, &other); },
     "Error: GameStep: AddEvent() failed! Can't create game step!", 0, nullptr},
    {"no battle target images", [](auto&, auto&, int& fight, ILogicTask*, auto&) { fight = 0; },
     "Warning: GameStep:m_GameRes::CFightHitedObjImgLoader.InitRes() failed!", 1, nullptr},
    {"message box images missing",
     [](auto&, auto&, int&, ILogicTask*, auto&) { std::remove("UIGame/UIMessageBox/selectcell1.mgff"); },
     "Error: GameStep: Init() failed! wsMessageBoxDlg Init faild!", 0, nullptr},
    {"resources fail", [](auto&, auto& res, int&, ILogicTask*, auto&) { res.initResult = 0; },
     "Error: GameStep:m_GameRes::InitAllResource() failed! Some data file not found or error!", 0, "Gorsewind|资源丢失"},
    {"digit images fail", [](auto&, auto& res, int&, ILogicTask*, auto&) { res.imagesResult = 0; },
     "Error: GameStep:m_GameRes::m_GameImage::LoadAllImage() failed! Some data file not found or error!", 0,
     "Gorsewind|资源丢失"},
};

// Plays each row of kFailures on a fresh fixture, then shuts down, so Uninit() is also run after
// start-ups that stopped halfway.
TEST_F(GameStepInit, FailuresStopTheStartUpOrAreTolerated) {
    for (const InitFailure& f : kFailures) {
        SCOPED_TRACE(f.name);
        TearDown();
        SetUp();
        // Made anew for each row and gone at the end of the turn. The row that takes the step
        // event registers its address with the logic task.
        gstest::RecordingScene other("other");
        f.arrange(*registry, *resources, fightImagesResult, logic, other);
        // Drops what the set-up and the arranging reported, so the line looked for below must come
        // from Init().
        report.clear();
        EXPECT_EQ(f.result, step->Init(taskMgr));
        EXPECT_TRUE(report.has(f.log)) << (report.lines().empty() ? "" : report.lines().back());
        EXPECT_EQ(f.box ? Strings{f.box} : Strings{}, boxes.shown);
        step->Uninit();
        // Done for every row, though only one adds the event. It must come before the scene goes
        // out of scope, or the logic task would keep a pointer to a dead object.
        logic->RemoveEvent(5, 1, &other);
    }
}

// Login is the last step. Its failure shows as a trace ending in "Login.Init" without the pump
// that follows on success, and unlike lost resources it shows no box.
TEST_F(GameStepInit, LoginThatFailsToComeUpEndsIt) {
    login->initResult = 0;
    EXPECT_EQ(0, step->Init(taskMgr));
    EXPECT_TRUE(report.has("Error: GameStep:m_LoginRender.Init() failed!"));
    EXPECT_EQ("Login.Init", Trace().back());
    EXPECT_TRUE(boxes.shown.empty());
}

// The values used when the configuration has no font section: character set 134, and size 12 both
// for the windows and in the controller.
TEST_F(GameStepInit, DefaultFontIsGbkWeight400Size12) {
    ASSERT_EQ(1, step->Init(taskMgr));
    IWinFont* font = static_cast<IWinFont*>(ekGetRegistry()->GetObject("IWinFont"));
    ASSERT_NE(nullptr, font);
    EXPECT_EQ(134, font->GetCharset());
    // The font fetched from the registry is given back here, before the fixture shuts the
    // controller down.
    font->Release();
    EXPECT_EQ(12, wsGetDefaultFontSize());
    EXPECT_EQ(12, step->GetFontSize());
}

// A fixture of its own because the extra settings come in through a virtual method, not through a
// call a test could make.
class GameStepConfigured : public gstest::GameStepFixture {
protected:
    std::string ExtraConfig() const override {
        // Character set 1 and size 14 differ from the defaults 134 and 12, so a setting that was
        // ignored would show.
        return "[font]\r\ncharset = 1\r\nweight = 700\r\nsize = 14\r\nname = 宋体\r\n"
               "[sound]\r\nmusicvol = -300\r\nsfxvol = -200\r\n";
    }
};

TEST_F(GameStepConfigured, FontSettingsReplaceTheDefaults) {
    ASSERT_EQ(1, step->Init(taskMgr));
    IWinFont* font = static_cast<IWinFont*>(ekGetRegistry()->GetObject("IWinFont"));
    ASSERT_NE(nullptr, font);
    EXPECT_EQ(1, font->GetCharset());
    font->Release();
    EXPECT_EQ(14, wsGetDefaultFontSize());
    auto* tip = dynamic_cast<wsTip*>(step->m_UIMgr.FindWindow("UITipDlg"));
    ASSERT_NE(nullptr, tip);
    EXPECT_EQ(14, tip->m_nTextSize);
    EXPECT_EQ(16 * 14, tip->GetMaxWidth());
    // The default size belongs to the whole process, not to the fixture. Left at 14 it would reach
    // later tests that count on 12.
    wsSetDefaultFontSize(12);
}

// The loading pictures kept in the screen-effect cache, by file name.
Strings Preloaded() {
    Strings names;
    ekScreenFxState& s = ekScreenFx::State();
    // The state keeps handles only, so each name is read back from the cache record. The order is
    // that of loading, which the test compares as well.
    for (int h : s.preloaded)
        names.push_back(s.cache.GetHandleRecord(h)->path);
    return names;
}

// The pictures of all three sets exist in every case, so only the screen width can decide which
// set is loaded. A width of 800 must give Lload0001.mgff and Lload0002.mgff and nothing else.
TEST_F(GameStepInit, LoadingPicturesFollowTheScreenWidth) {
    const std::string folder = "UIGame\\LoadMap\\";
    for (const char* prefix : {"load", "Lload", "Mload"})
        for (int i = 1; i <= 2; ++i) {
            const std::string name = std::string(prefix) + "000" + std::to_string(i) + ".mgff";
            // One plain 4 by 4 frame is enough, since only the paths of the loaded files are
            // checked.
            ekSpritePtr sprite = uitest::SolidSprite(4, 4, 0xF800);
            std::string bytes;
            ASSERT_TRUE(mgff::BuildMgff({{0, 0, 0, 0, 0, sprite.get()}}, {}, &bytes));
            dir.write("UIGame/LoadMap/" + name, bytes);
        }
    struct Case {
        int width;
        const char* prefix;
    };
    for (const Case& c : {Case{1024, "load"}, Case{800, "Lload"}, Case{640, "Mload"}}) {
        SCOPED_TRACE(c.width);
        TearDown();
        SetUp();
        // Has to be set before Init(), which picks and loads the pictures as one of its steps.
        resources->m_nScreenWidth = c.width;
        ASSERT_EQ(1, step->Init(taskMgr));
        const std::string p = folder + c.prefix;
        EXPECT_EQ((Strings{p + "0001.mgff", p + "0002.mgff"}), Preloaded());
        EXPECT_EQ(c.width, ekScreenFx::State().screenWidth);
    }
}

// Starts each test with the login scene current, so the traces below begin with that scene being
// left.
class GameStepSwitch : public gstest::GameStepFixture {
protected:
    void SetUp() override {
        GameStepFixture::SetUp();
        StartAtLogin();
    }

    // Sends every pair; returns those that reached scene.
    static std::vector<std::pair<uint32_t, uint32_t>> Reaching(ILogicTask* logic, gstest::RecordingScene& scene,
                                                                const std::vector<std::pair<uint32_t, uint32_t>>& pairs) {
        // Forgets what the scene heard earlier, so the result belongs to this round of sending
        // alone.
        scene.received.clear();
        for (const auto& p : pairs)
            logic->SendEvent(p.first, p.second, 0, 0, nullptr);
        // In order of arrival with repeats kept, so comparing it with the pairs sent also catches
        // an event delivered twice.
        return scene.received;
    }

    // A quit takes effect with a turn of the main loop, so one turn is run before asking.
    bool QuitPosted() {
        logic->Update(0);
        return logic->IsQuit() != 0;
    }
};

using Pairs = std::vector<std::pair<uint32_t, uint32_t>>;

// Each pair holds the first two arguments of SendEvent(). The same pair may stand in several
// lists: {3, 0xFFFFFFFF} is in all four, so the scenes are told apart by who is subscribed at the
// time, not by the events.
const Pairs kLoginPairs = {{6, 100}, {6, 101}, {1, 0xFF51001C}, {1, 0xFF51009C}, {3, 0xFFFFFFFF}};
const Pairs kRoleSelPairs = {{7, 200},        {7, 300},        {3, 0xFFFFFFFF}, {1, 0xFF510002}, {1, 0xFF510006},
                             {1, 0xFF51000B}, {1, 0xFF5100D0}, {1, 0xFF5100C8}, {1, 0xFF51001C}, {7, 102}};
const Pairs kMainPairs = {{2, 0xFF0100FF}, {2, 0xFF0400FF}, {8, 0xFF0500FF}, {8, 0xFF400000}, {2, 0xFF1100FE},
                          {8, 150},        {8, 151},        {8, 153},        {8, 154},        {8, 155},
                          {8, 162},        {8, 160},        {8, 170},        {3, 0xFFFFFFFF}, {8, 156},
                          {1, 0xFF5100CB}, {1, 0xFF5100CD}, {1, 0xFF5100C8}, {1, 0xFF5100D0}, {1, 0xFF510058},
                          {1, 0xFF5200CB}, {1, 0xFF5200CD}, {1, 0xFF5200C8}, {1, 0xFF5200D0}};
// Shares {2, 0xFF0100FF}, {8, 0xFF0500FF} and {2, 0xFF1100FE} with the main scene, whose
// subscriptions must therefore be gone by the time the battle is current.
const Pairs kFightPairs = {{9, 500},        {9, 503},        {9, 504},        {9, 505},        {2, 0xFF0100FF},
                           {8, 0xFF0500FF}, {2, 0xFF1100FE}, {9, 170},        {3, 0xFFFFFFFF}, {1, 0xFF5100CB},
                           {1, 0xFF5100CD}, {1, 0xFF5100C8}, {1, 0xFF5100D0}};

// Adds each key of the table as an event of type 1. The list is taken by value, so the constants
// stay as they are. Call it while the controller is up, because Uninit() empties the main table
// and no keys would then be added.
Pairs WithHotKeys(Pairs pairs, const CHotKeyTable& table) {
    for (const auto& entry : table.GetEntries())
        pairs.push_back({1, entry.second.keyCode});
    return pairs;
}

// Pairs that reach nobody while no scene is current (the cursor's move is
// not a scene's).
Pairs AllScenePairs() {
    Pairs all = kLoginPairs;
    // Shared pairs end up in the list more than once. That does no harm, as the list is only sent
    // where nothing may arrive.
    for (const Pairs* p : {&kRoleSelPairs, &kMainPairs, &kFightPairs})
        all.insert(all.end(), p->begin(), p->end());
    return all;
}

// Walks through the four steps in turn. At each one the current scene must hear exactly its own
// pairs, and the other three must hear nothing, not even their own.
TEST_F(GameStepSwitch, EachSceneHearsItsOwnEventsWhileCurrent) {
    struct Case {
        int step;
        gstest::RecordingScene* scene;
        Pairs pairs;
    };
    const std::vector<Case> cases = {
        {kStepLogin, login, kLoginPairs},
        {kStepRoleSel, roleSel, kRoleSelPairs},
        {kStepMain, mainScene, WithHotKeys(kMainPairs, CHotKeyTable::GetMainTable())},
        {kStepFight, fight, WithHotKeys(kFightPairs, CHotKeyTable::GetFightTable())},
    };
    // Holds the hot keys too, which AllScenePairs() leaves out, so a scene that kept its key
    // subscriptions after leaving would be caught.
    const Pairs everything = [&] {
        Pairs all = AllScenePairs();
        for (const Case& c : cases)
            all.insert(all.end(), c.pairs.begin(), c.pairs.end());
        return all;
    }();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene->name);
        Switch(c.step);
        EXPECT_EQ(c.step, step->GetCurrentStep());
        EXPECT_TRUE(HasSink(c.scene->name.c_str()));
        EXPECT_EQ(c.pairs, Reaching(logic, *c.scene, c.pairs));
        for (const Case& other : cases) {
            if (other.scene == c.scene)
                continue;
            EXPECT_FALSE(HasSink(other.scene->name.c_str()));
            EXPECT_TRUE(Reaching(logic, *other.scene, everything).empty()) << other.scene->name;
        }
    }
    EXPECT_FALSE(QuitPosted());
}

// The number after Leave is the step being gone to, hence "Main.Leave 7". The step is recorded
// although no scene belongs to it, and no quit follows, unlike step 0.
TEST_F(GameStepSwitch, StepsBeyondFourLeaveEverySceneAndEnterNone) {
    Switch(kStepMain);
    Trace().clear();
    Switch(7);
    EXPECT_EQ((Strings{"Main.Leave 7"}), Trace());
    EXPECT_EQ(7, step->GetCurrentStep());
    for (const char* name : {"Login", "RoleSel", "Main", "Fight"})
        EXPECT_FALSE(HasSink(name)) << name;
    for (gstest::RecordingScene* s : {login, roleSel, mainScene, fight})
        EXPECT_TRUE(Reaching(logic, *s, AllScenePairs()).empty()) << s->name;
    EXPECT_FALSE(QuitPosted());
}

// The current scene is left first, with 0 as its next step. The quit itself is seen after the next
// turn of the loop.
TEST_F(GameStepSwitch, StepZeroQuits) {
    Switch(kStepNone);
    EXPECT_EQ((Strings{"Login.Leave 0"}), Trace());
    EXPECT_TRUE(QuitPosted());
}

// A switch to the step already current is carried out in full. The resources are checked and the
// players reset between leaving and entering, and the subscriptions must come back once each, not
// doubled.
TEST_F(GameStepSwitch, LoginAgainIsLeftAndEnteredAgain) {
    Switch(kStepLogin);
    EXPECT_EQ((Strings{"Login.Leave 1", "resources check", "resources reset players", "Login.Enter 0"}), Trace());
    EXPECT_TRUE(HasSink("Login"));
    EXPECT_EQ(kLoginPairs, Reaching(logic, *login, kLoginPairs));
}

// Goes from login through steps 2, 3, 4, 2 and 3. The second visits to role selection and main
// show no Init, and the battle's Init comes before main is entered. Main is entered with the step
// it was reached from, 2, while the others get 0.
TEST_F(GameStepSwitch, ScenesComeUpOnceAndMainBringsUpTheBattle) {
    Switch(kStepRoleSel);
    Switch(kStepMain);
    Switch(kStepFight);
    Switch(kStepRoleSel);
    Switch(kStepMain);
    EXPECT_EQ((Strings{"Login.Leave 2", "RoleSel.Init", "RoleSel.Enter 0",           //
                       "RoleSel.Leave 3", "Main.Init", "Fight.Init", "Main.Enter 2",  //
                       "Main.Leave 4", "Fight.Enter 0",                               //
                       "Fight.Leave 2", "RoleSel.Enter 0",                            //
                       "RoleSel.Leave 3", "Main.Enter 2"}),
              Trace());
    // Only these three scenes have a flag here. Login is up as well but adds nothing to the value.
    EXPECT_EQ(GameStep::kRoleSelReady | GameStep::kMainReady | GameStep::kFightReady, step->GetInitScenes());
    EXPECT_EQ(roleSel, g_pRoleSelScene);
    EXPECT_EQ(mainScene, g_pMainScene);
    EXPECT_EQ(fight, g_pFightScene);
    EXPECT_FALSE(QuitPosted());
}

// Main itself comes up and only the battle fails, yet main is not entered, gets no sink and leaves
// its global pointer null.
TEST_F(GameStepSwitch, ASceneThatFailsToComeUpQuitsAndIsNotTriedAgain) {
    fight->initResult = 0;
    Switch(kStepMain);
    EXPECT_TRUE(report.has("Error: GameStep:m_FightRender.Init() failed!"));
    EXPECT_FALSE(HasSink("Main"));
    EXPECT_EQ(nullptr, g_pMainScene);
    EXPECT_TRUE(QuitPosted());
    Trace().clear();
    Switch(kStepMain);
    // No Init is repeated, for main or for the battle. The 3 is the previous step: the failed
    // switch had already made main the current step. There is no "Main.Leave" because main had not
    // been entered.
    EXPECT_EQ((Strings{"Main.Enter 3"}), Trace());
    // Main's flag is set although the battle failed, and this is what keeps both from being tried
    // again.
    EXPECT_EQ(GameStep::kMainReady, step->GetInitScenes());
}

// The scene still current is left before any scene is released, and the resources go last. Scenes
// that were never brought up are released as well.
TEST_F(GameStepSwitch, UninitSavesTheVolumesOnceAndReleasesEverything) {
    SetMusicVolume(-1200);
    SetEffectVolume(-300);
    // The release of the resources throws. Uninit() must catch that, report it and still finish.
    resources->throwOnRelease = true;
    step->Uninit();
    const std::string saved = dir.read("config.ini");
    EXPECT_NE(std::string::npos, saved.find("musicvol = -1200")) << saved;
    EXPECT_NE(std::string::npos, saved.find("sfxvol = -300")) << saved;
    EXPECT_TRUE(report.has("Error: 释放出错 %d"));
    EXPECT_EQ((Strings{"fight images freed", "Login.Leave 0", "Login.Release", "RoleSel.Release", "Main.Release",
                       "Fight.Release", "buffs freed", "resources release images", "resources release"}),
              Trace());
    EXPECT_EQ(nullptr, CFormatTipDlg::GetInstance());
    EXPECT_TRUE(CHotKeyTable::GetMainTable().GetEntries().empty());
    EXPECT_EQ(nullptr, step->GetTaskMgr());

    // A different volume from the one saved, so that a second save would change config.ini and
    // fail the comparison below.
    SetMusicVolume(0);
    Trace().clear();
    step->Uninit();
    EXPECT_TRUE(Trace().empty());
    EXPECT_EQ(saved, dir.read("config.ini"));
    SetMusicVolume(0);
    // Both volumes outlive the fixture, so they are put back to 0 for the tests that follow.
    SetEffectVolume(0);
}

// The controller keeps the parts it is given and makes only the rest, once.
TEST(GameStepParts, OnlyThePartsLeftOutAreMade) {
    GameStepParts given;
    // One part is enough to show both sides: this scene must come back as the same object, and the
    // empty places must be filled.
    given.login = std::make_unique<StandInScene>("given");
    // Taken before the move, which leaves given.login empty.
    IGameScene* login = given.login.get();
    const GameStepParts parts = CompleteGameStepParts(std::move(given));
    EXPECT_EQ(login, parts.login.get());
    // The casts check that the parts made are the game's own classes, not just any scene or
    // resource object.
    EXPECT_NE(nullptr, dynamic_cast<clGameRes*>(parts.resources.get()));
    EXPECT_NE(nullptr, dynamic_cast<clGameRoleSelRender*>(parts.roleSel.get()));
    EXPECT_NE(nullptr, dynamic_cast<clMainGameRender*>(parts.main.get()));
    // The battle is the game's own, with its dialogs.
    auto* fight = dynamic_cast<clGameFightRender*>(parts.fight.get());
    ASSERT_NE(nullptr, fight);
    EXPECT_NE(nullptr, dynamic_cast<clFightUIMgr*>(fight->GetFightUI()));
}

}  // namespace
