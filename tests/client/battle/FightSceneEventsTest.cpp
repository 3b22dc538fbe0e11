// The battle scene's frame, events, packet dispatch, state notices and the
// map world it keeps current.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include <cstring>
#include <deque>
#include <functional>

#include "client/battle/clGameFightRender.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/IChatChannels.h"
#include "client/shell/core/SceneEvents.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/text/CHotKeyTable.h"
#include "client/world/GameNpc.h"
#include "engine/image/ekCursor.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "ui/dialogs/wsMessageBoxDlg.h"
#include "tests/client/battle/FightSceneFixture.h"

namespace {

using fighttest::FightSceneFixture;

// Each value is cut to its low 8 bits, so the tests can write a position such as 255 as a plain
// number.
std::vector<unsigned char> Bytes(std::initializer_list<unsigned> values) {
    std::vector<unsigned char> out;
    for (unsigned v : values) out.push_back(uint8_t(v));
    return out;
}
// Writes the value low byte first and lengthens the record when the field would pass its end.
// Storing at 8 in an 8-byte record leaves 12 bytes, and tests below count on that growth to append
// fields to a short head.
void PutU32(std::vector<unsigned char>& r, size_t at, uint32_t v) {
    if (r.size() < at + 4)
        r.resize(at + 4);
    for (int i = 0; i < 4; ++i) r[at + size_t(i)] = uint8_t(v >> (8 * i));
}
// The speaker's id sits at offset 4 and the text starts at 12 with its closing zero, so "hi" makes
// a record of 15 bytes.
std::vector<unsigned char> SpokenRecord(uint32_t speaker, const char* text) {
    std::vector<unsigned char> r(12);
    PutU32(r, 4, speaker);
    r.insert(r.end(), text, text + std::strlen(text) + 1);
    return r;
}

// Each line is kept as channel first and text second, the reverse of the call's argument order, so
// the checks read first for the channel.
class RecordingChat final : public IChatChannels {
public:
    void AddChannelMessage(const char* text, int channel) override { lines.push_back({channel, text}); }
    std::vector<std::pair<int, std::string>> lines;
};

// Starts the scene before each test and gives it an 800 by 600 picture. Tests that must act before
// Init have to use the base fixture instead.
class FightEventsTest : public FightSceneFixture {
protected:
    void SetUp() override {
        FightSceneFixture::SetUp();
        ASSERT_EQ(1, Init());
        // The second number is the row length in bytes: 800 pixels of 16 bits make 1600.
        surface = ekCreatePixelBuffer(800, 1600, 600);
    }
    void TearDown() override {
        ekFreePixelBuffer(&surface);
        // A chat recorder lives in a test's body and is gone by now, so the global is cleared
        // before the base fixture takes the scene down.
        g_pChatChannels = nullptr;
        FightSceneFixture::TearDown();
    }
    int Dispatch(uint16_t type, const std::vector<unsigned char>& r) {
        return scene->DispatchPacket(type, r.data(), r.size(), 0);
    }
    void Frame(int delta) { scene->Render(surface, 0, delta); }

    ekPixelBuffer* surface = nullptr;
};

// The scene notes the number of each step as it runs it. Comparing the whole list catches a step
// that is missing, repeated or out of place, where a check of the count would not.
TEST_F(FightEventsTest, TheFrameRunsItsStepsInOrder) {
    std::vector<int> trace;
    scene->SetFrameTrace(&trace);
    Frame(20);
    std::vector<int> expected;
    for (int i = 1; i <= 19; ++i) expected.push_back(i);
    EXPECT_EQ(expected, trace);
}

// A turn as the frame task takes it; a still one is drawn all the same
// here and must give the picture kept.
int StillTurn(clGameFightRender& scene, ekPixelBuffer* surface) {
    // Step comes before the copy and Draw after it, so the copy holds what the previous turn left
    // on the surface. Drawing first would compare the new picture with itself.
    const int step = scene.Step(0, 16);
    std::vector<uint16_t> kept;
    for (int y = 0; y < surface->height; ++y)
        kept.insert(kept.end(), surface->rows[y], surface->rows[y] + surface->width);
    scene.Draw(surface, 0, 16);
    // The comparison is one-sided: a still turn must leave the same pixels, while a moved turn may
    // happen to draw the same picture without failing.
    if (step == IVideoTask::kStill) {
        size_t differ = 0;
        for (int y = 0; y < surface->height; ++y)
            for (int x = 0; x < surface->width; ++x)
                differ += kept[size_t(y) * size_t(surface->width) + size_t(x)] != surface->rows[y][x];
        EXPECT_EQ(0u, differ) << "a still turn drew another picture";
    }
    return step;
}

TEST_F(FightEventsTest, ABattleWaitingForACommandIsNotDrawnAgainUntilSomethingChanges) {
    Setup(testserver::FightSetupRecord(-1, 12, 255, {Monster(7), Monster(8)}));
    // The windows' own keys are not under test here.
    std::vector<wsDialogBase*> windows = mgr().GetNormalList();
    windows.insert(windows.end(), mgr().GetTopMostList().begin(), mgr().GetTopMostList().end());
    // The loop walks its own list of windows, not the manager's, so hiding one cannot disturb the
    // iteration.
    for (wsDialogBase* w : windows)
        mgr().ShowWindow(w, 0);
    // Gives the scene up to 400 turns of 16 ms, 6.4 seconds in all, and stops at the first still
    // one. The limit turns a scene that never settles into a failed check instead of an endless
    // loop.
    auto settles = [&] {
        for (int i = 0; i < 400; ++i)
            if (StillTurn(*scene, surface) == IVideoTask::kStill)
                return true;
        return false;
    };
    // The entry plays for a second first.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(IVideoTask::kMoved, StillTurn(*scene, surface));
    ASSERT_TRUE(settles()) << "never still";
    EXPECT_GE(scene->GetEntryTimer(), int(clGameFightRender::kEntryMs));
    // One more turn with nothing changed must be still as well, which shows that the first still
    // turn was no chance result.
    EXPECT_EQ(IVideoTask::kStill, StillTurn(*scene, surface));
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    ekUnitObj* wolf = scene->GetSlots().GetSlot(7)->m_pUnit.get();
    ASSERT_NE(nullptr, wolf);
    // Each change must show in the very next turn. The direction wraps at 8, so a fighter facing 7
    // turns to 0 and stays in range.
    const Change changes[] = {
        {"a fighter steps aside", [&] { wolf->SetPosition(wolf->GetX() + 5, wolf->GetY()); }},
        {"a fighter turns", [&] { wolf->SetDirection((wolf->GetDirection() + 1) % 8); }},
        {"the cursor is switched on", [&] { resources.cursor->SetActive(1); }},
    };
    // Waiting for stillness at the end of each pass gives the next change a quiet scene to start
    // from. Without it, a moved turn could be left over from the change before.
    for (const Change& c : changes) {
        c.make();
        EXPECT_EQ(IVideoTask::kMoved, StillTurn(*scene, surface)) << c.what;
        EXPECT_TRUE(settles()) << c.what;
    }
}

// A frame's time pays off the wait first, and just the rest reaches the fight clock. With a wait
// of 30, the first 20 ms leave 10 and the clock stands. The next 20 ms spend 10 on the wait and 10
// on the clock, and the third frame adds its full 20, which makes 30.
TEST_F(FightEventsTest, ThePlaybackWaitHoldsTheFightClock) {
    const uint32_t start = scene->GetFightClock();
    scene->SetPlaybackWait(30);
    Frame(20);
    EXPECT_EQ(10u, scene->GetPlaybackWait());
    EXPECT_EQ(start, scene->GetFightClock());
    Frame(20);
    EXPECT_EQ(0u, scene->GetPlaybackWait());
    EXPECT_EQ(start + 10, scene->GetFightClock());
    Frame(20);
    EXPECT_EQ(start + 30, scene->GetFightClock());
}

TEST_F(FightEventsTest, AResultWaitsForTheRoundToPlayOrTwoSeconds) {
    // An action due much later keeps the round playing.
    FightAction later;
    later.code = 1;
    later.start = 1000000;
    later.end = 1000001;
    // This is a reference to the slot's own queue, so pushing and clearing here changes what the
    // scene sees in its next frame.
    std::deque<FightAction>& queue = scene->GetSlots().GetSlot(3)->m_Actions;
    queue.push_back(later);
    scene->SetResultReceived(1);
    // One second is below the two-second limit and the queued action is still to come, so the
    // result has to stay pending.
    Frame(1000);
    EXPECT_EQ(0, scene->GetRoundFinished(0));
    EXPECT_EQ(1, scene->GetResultReceived());
    // With no action left the round counts as played, and a frame of 20 ms is enough to show the
    // result, long before the two seconds are up.
    queue.clear();
    Frame(20);
    EXPECT_EQ(0, scene->GetResultReceived());
    EXPECT_EQ("Result", ui.calls.back());

    queue.push_back(later);
    scene->SetResultReceived(1);
    // The second result gets a wait of its own: 1990 ms are not enough and 10 more reach 2000
    // exactly. Time carried over from the first result would have ended this wait a frame early.
    Frame(1990);
    EXPECT_EQ(1, scene->GetResultReceived());
    Frame(10);
    EXPECT_EQ(0, scene->GetResultReceived());
}

TEST_F(FightEventsTest, TheFirstSecondDrawsIntoThePrivateBufferRecreatedOnASizeChange) {
    scene->Enter(3);
    Frame(20);
    // The pointer is used before the size changes and fetched anew afterwards, since the next
    // frame replaces the buffer.
    const ekPixelBuffer* first = scene->GetEntryBuffer();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(800, first->width);
    resources.m_nScreenWidth = 1024;
    resources.m_nScreenHeight = 768;
    Frame(20);
    ASSERT_NE(nullptr, scene->GetEntryBuffer());
    EXPECT_EQ(1024, scene->GetEntryBuffer()->width);
    EXPECT_EQ(768, scene->GetEntryBuffer()->height);
    // The three frames add up to 1040 ms, past the first second. The timer then stands still,
    // which the further 20 ms frame checks.
    Frame(1000);
    EXPECT_GE(scene->GetEntryTimer(), 1000);
    const int timer = scene->GetEntryTimer();
    Frame(20);
    EXPECT_EQ(timer, scene->GetEntryTimer());
}

TEST(FightFrameRate, FiftyAtTheFiftySecondCall) {
    FrameRateCounter fps;
    int last = -1;
    // Call n comes at (n - 1) * 20 ms, so the 51st falls on 1000 ms. The 52nd, at 1020, is the
    // first to report the new rate, and the call at 1040 keeps it.
    for (int call = 1; call <= 51; ++call) last = fps.Count(uint32_t((call - 1) * 20));
    EXPECT_EQ(0, last);  // the call at 1000 ms keeps the old value
    EXPECT_EQ(50, fps.Count(1020));
    EXPECT_EQ(50, fps.Count(1040));
}

TEST_F(FightEventsTest, BattleBeginsPlacesTheCameraAndStartsTheWavWhenTheMp3Fails) {
    // The guard is lowered first so that the 1 found below can come from the begin event alone.
    scene->SetSetupGuard(0);
    scene->GetMap().GetCamera().SetMapSize(4000, 4000);
    const ekEvent begin{kEventFight, kFightBegin, 5, 0, nullptr};
    scene->OnSubscribedEvent(&begin);
    // Two cameras are checked here: the scene's own stays at X 0 while the one belonging to the
    // map is placed.
    EXPECT_FLOAT_EQ(0.0f, scene->GetCamera().GetX());
    EXPECT_FLOAT_EQ(48.0f, scene->GetMap().GetCamera().GetX());
    EXPECT_FLOAT_EQ(296.0f, scene->GetMap().GetCamera().GetY());
    EXPECT_EQ(1, scene->GetSetupGuard());
    EXPECT_EQ(-1, scene->GetMusicChannel());  // both refused by the recorder
    EXPECT_EQ(-1, scene->GetSlots().GetSlot(7)->m_nKind);  // no fighter without a kept set-up

    // Just the width changes, yet both coordinates of the map's camera follow: X goes from 48 to
    // 64 and Y from 296 to 320.
    resources.m_nScreenWidth = 1024;
    scene->OnSubscribedEvent(&begin);
    EXPECT_FLOAT_EQ(64.0f, scene->GetMap().GetCamera().GetX());
    EXPECT_FLOAT_EQ(320.0f, scene->GetMap().GetCamera().GetY());
}

TEST_F(FightEventsTest, HotKeysGiveTheDesktopCodes) {
    // The fight table is read from static state, so the defaults are loaded before any entry is
    // looked up.
    CHotKeyTable::LoadDefaults();
    const CHotKeyTable& table = CHotKeyTable::GetFightTable();
    // Indexed by command minus 32: command 33 reads entry 1 and must reach the UI as "Player 6".
    // The order is not a plain count, so a shifted table shows up at once.
    const int player[8] = {0, 6, 1, 4, 5, 2, 7, 3};
    for (int command = 32; command <= 39; ++command) {
        const HotKeyEntry e = table.GetEntry(command);
        // A command without a key has no event to send and is passed over.
        if (!e.keyCode)
            continue;
        // The event is built from the table's own key and modifiers, so the test checks the route
        // from command to UI code and does not depend on which keys are the defaults.
        const ekEvent key{kEventKeyboard, e.keyCode, 0, int(e.modifiers), nullptr};
        scene->OnSubscribedEvent(&key);
        EXPECT_EQ("Player " + std::to_string(player[command - 32]), ui.calls.back()) << command;
    }
    // The pet's commands work the same way from 40 on: command 41 must give "Pet 2".
    const int pet[5] = {0, 2, 1, 4, 5};
    for (int command = 40; command <= 44; ++command) {
        const HotKeyEntry e = table.GetEntry(command);
        if (!e.keyCode)
            continue;
        const ekEvent key{kEventKeyboard, e.keyCode, 0, int(e.modifiers), nullptr};
        scene->OnSubscribedEvent(&key);
        EXPECT_EQ("Pet " + std::to_string(pet[command - 40]), ui.calls.back()) << command;
    }
    // Escape lets the cursor go.
    pick.m_nMode = 16;
    const ekEvent escape{kEventKeyboard, 0xFF510001u, 0, 0, nullptr};
    EXPECT_EQ(1, scene->OnSubscribedEvent(&escape));
    EXPECT_EQ(CursorPickState::kModeNone, pick.m_nMode);
}

TEST_F(FightEventsTest, TheQuitNoticeQuitsOnExpiryOrClick) {
    wsMessageBoxDlg::Init(&mgr());
    wsDialogBase* notice = wsMessageBoxDlg::GetBox(wsMessageBoxDlg::kNoticeBox);
    ASSERT_NE(nullptr, notice);
    for (int code : {wsMessageBoxDlg::kNoticeExpired, wsMessageBoxDlg::kNoticeClicked}) {
        // Cleared in each pass, so the count of one below belongs to this code and not to the pass
        // before.
        tasks.logic.posted.clear();
        scene->OnDlgCommand(notice, code, clGameFightRender::kNoticeQuit, nullptr);
        ASSERT_EQ(1u, tasks.logic.posted.size());
        EXPECT_EQ(kEventSystem, tasks.logic.posted[0].eventClass);
        EXPECT_EQ(kSystemQuit, tasks.logic.posted[0].code);
    }
}

TEST_F(FightEventsTest, GuardedNoticesWaitForTheSetupAndTheFollowingBattlePostsItsEvents) {
    std::vector<unsigned char> follow(8);
    PutU32(follow, 4, 9);
    Dispatch(PacketType::KELGP_G_TYPE_BATTLESTART, follow);
    EXPECT_EQ(1, scene->GetSetupGuard());
    EXPECT_EQ(-1, scene->GetWatchedBattle());
    // The order matters as well as the content: the switch to step 4 is posted first, then the
    // begin event carrying the battle number 9 read from offset 4 of the record.
    ASSERT_EQ(2u, tasks.logic.posted.size());
    EXPECT_EQ((std::pair<uint32_t, uint32_t>{kEventGameStep, kGameStepSwitch}), tasks.logic.Codes()[0]);
    EXPECT_EQ(4, tasks.logic.posted[0].param);
    EXPECT_EQ((std::pair<uint32_t, uint32_t>{kEventFight, kFightBegin}), tasks.logic.Codes()[1]);
    EXPECT_EQ(9, tasks.logic.posted[1].param);

    Setup(testserver::FightSetupRecord(-1, 12, 255, {Monster(7)}));
    // Setup calls its handler directly, so the guard is raised by hand to put the scene back into
    // the waiting state.
    scene->SetSetupGuard(1);
    std::vector<unsigned char> charge(13);
    PutU32(charge, 4, 100);
    charge[12] = 7;
    // A guarded notice still returns 1, because its type is known, but the fighter does not start
    // to charge. The unknown type 0x7777 at the end returns 0.
    EXPECT_EQ(1, Dispatch(PacketType::KELGP_G_TYPE_BEGINCUMULATE, charge));
    EXPECT_NE(FighterSlot::kCumulating, Slot(7).m_btState);
    scene->SetSetupGuard(0);
    Dispatch(PacketType::KELGP_G_TYPE_BEGINCUMULATE, charge);
    EXPECT_EQ(FighterSlot::kCumulating, Slot(7).m_btState);
    EXPECT_EQ(0, Dispatch(0x7777, charge));
}

TEST_F(FightEventsTest, CommandRefusalsConfirmOrClearByReason) {
    Setup(testserver::FightSetupRecord(-1, 12, 255, {Monster(7)}));
    // The same reason can act or not depending on the position: 7 clears the request for the own
    // fighter at 12 and does nothing for position 3.
    struct Case {
        int reason;
        int pos;
        const char* call;  // null: nothing
    } cases[] = {
        {0, 12, "Confirm"},        {1, 12, "Confirm"},          {3, 12, "Confirm"},    {6, 12, "Confirm"},
        {7, 12, "ClearRequest 0"}, {18, 12, "ClearRequest 0"}, {2, 12, nullptr},      {19, 12, nullptr},
        {7, 3, nullptr},
    };
    for (const Case& c : cases) {
        ui.calls.clear();
        // Byte 4 carries the position and byte 5 the reason, the reverse of their order in the
        // table above.
        Dispatch(PacketType::KELGP_G_TYPE_COMMANDREFUSED, Bytes({0, 0, 0, 0, unsigned(c.pos), unsigned(c.reason)}));
        if (c.call)
            EXPECT_EQ(std::vector<std::string>{c.call}, ui.calls) << c.reason;
        else
            EXPECT_TRUE(ui.calls.empty()) << c.reason;
    }
}

TEST_F(FightEventsTest, StateNotices) {
    Setup(testserver::FightSetupRecord(-1, 12, 255, {Monster(7)}));
    // Six notices raise the counter to 5 and no further, and the text beside the HP bar shows the
    // same number.
    for (int i = 0; i < 6; ++i) Dispatch(PacketType::KELGP_G_TYPE_FINISHCUMULATE, Bytes({0, 0, 0, 0, 7}));
    EXPECT_EQ(5, Slot(7).m_nPointCounter);
    EXPECT_STREQ("5", scene->GetSlots().GetHpBar(7)->m_szText);

    // State and total are kept from before the notice, as the test asks that it leave both alone,
    // whatever they are.
    const uint8_t state = Slot(7).m_btState;
    const int32_t total = Slot(7).m_nStateTotal;
    Dispatch(PacketType::KELGP_G_TYPE_BEGININTONATE, Bytes({0, 0, 0, 0, 0, 0, 0, 0, 7}));
    EXPECT_EQ(state, Slot(7).m_btState);
    EXPECT_EQ(total, Slot(7).m_nStateTotal);

    Dispatch(PacketType::KELGP_G_TYPE_STOPINTONATE, Bytes({0, 0, 0, 0, 255}));
    EXPECT_TRUE(log.has("clGameFightRender::NetEventStopIntonate(): Error Fight Pos Detected! Pos = 255"));

    // A fall: HP loss to 0, then a later loss is skipped, a gain still applies.
    std::vector<unsigned char> change(12);
    // The position is at 8 and the number of changes at 9. The single change starts at 12 as three
    // 32-bit fields, and writing them lengthens the record from 12 to 24 bytes.
    change[8] = 7;
    change[9] = 1;
    PutU32(change, 12, 60002);
    // Kind 60002 takes its value away, so passing the current HP brings the fighter to exactly 0.
    PutU32(change, 16, uint32_t(Slot(7).m_nHp));
    PutU32(change, 20, 0);
    Dispatch(PacketType::KELGP_G_TYPE_CHANGESTATE, change);
    EXPECT_EQ(1, Slot(7).m_bDown);
    EXPECT_EQ(0, Slot(7).m_nPointCounter);
    PutU32(change, 12, 60001);
    // Kind 60001 adds a signed value: -5 is a loss, which a fallen fighter skips, while the 3 sent
    // next is a gain and counts.
    PutU32(change, 16, uint32_t(-5));
    Dispatch(PacketType::KELGP_G_TYPE_CHANGESTATE, change);
    EXPECT_EQ(0, Slot(7).m_nHp);
    PutU32(change, 16, 3);
    Dispatch(PacketType::KELGP_G_TYPE_CHANGESTATE, change);
    EXPECT_EQ(3, Slot(7).m_nHp);
    // A count beyond the record stops at its end.
    change[9] = 200;
    // The count says 200 but the record holds one change. The gain of 3 is applied once more and 3
    // becomes 6.
    Dispatch(PacketType::KELGP_G_TYPE_CHANGESTATE, change);
    EXPECT_EQ(6, Slot(7).m_nHp);
}

// A state change is the round's attribute rule: mana, the own vitals, the
// floating numbers and status effects as well as HP.
TEST_F(FightEventsTest, AStateChangeFollowsTheAttributeRuleOfTheRound) {
    player.m_Info.m_nMP = 10;
    player.m_Info.m_nMaxMP = 50;
    Setup(testserver::FightSetupRecord(-1, 12, 255, {Monster(7)}));
    scene->SetSetupGuard(0);
    // Builds a record from lists of three numbers, 12 bytes for the head and 12 for each change,
    // so two changes make 36 bytes. The count at 9 follows from the list and matches the record
    // here.
    auto change = [&](int pos, std::vector<std::vector<int32_t>> list) {
        std::vector<unsigned char> r(12 + 12 * list.size());
        r[8] = uint8_t(pos);
        r[9] = uint8_t(list.size());
        for (size_t i = 0; i < list.size(); ++i)
            for (size_t k = 0; k < 3; ++k) PutU32(r, 12 + 12 * i + 4 * k, uint32_t(list[i][k]));
        Dispatch(PacketType::KELGP_G_TYPE_CHANGESTATE, r);
    };
    // Counts the texts floating over the own fighter at 12. A position without an entry counts as
    // 0.
    auto floating = [&] {
        const AfloatEntry* e = scene->GetAfloat().GetEntry(12);
        return e ? std::distance(e->texts.begin(), e->texts.end()) : 0;
    };
    const auto before = floating();
    ui.calls.clear();
    // Both values are taken away: mana goes from 10 to 6, and HP from the fixture's 80 to 50. Each
    // adds one floating text, hence two more than before.
    change(12, {{60010, 4, 0}, {60002, 30, 0}});
    EXPECT_EQ(6, player.m_Info.m_nMP);
    EXPECT_EQ(50, player.m_Info.m_nHP);
    EXPECT_EQ(before + 2, floating()) << "-4 in mana colour, -30";
    EXPECT_EQ(1, std::count(ui.calls.begin(), ui.calls.end(), "OwnStatus 60010 4"));

    // A status effect on the wolf: two of its group put on, one taken off.
    change(7, {{2001, 1, 0}, {2005, 1, 0}, {2001, -1, 0}});
    EXPECT_EQ(1, Slot(7).m_nAttributeCounters[0]);
    ASSERT_FALSE(Slot(7).m_Attributes.empty());
    EXPECT_EQ(2005u, Slot(7).m_Attributes.front().key);
    EXPECT_EQ(1, std::distance(Slot(7).m_Attributes.begin(), Slot(7).m_Attributes.end()));
    // An unknown kind is logged and changes nothing.
    change(7, {{11802, 5, 0}});
    EXPECT_TRUE(log.has("未知属性11802"));
}

TEST_F(FightEventsTest, AMirroredChargeActsOnTheShownPosition) {
    // The own player is given position 3 here, not the 12 of the other tests, and that makes the
    // scene mirror the field.
    Setup(testserver::FightSetupRecord(-1, 3, 255, {Costar(12)}));
    ASSERT_TRUE(scene->GetMirror().Mirrored());
    scene->SetSetupGuard(0);
    std::vector<unsigned char> charge(13);
    // The record names position 2 and the charge must appear in slot 17. Code that used the
    // position as it came would change the wrong fighter.
    charge[12] = 2;
    Dispatch(PacketType::KELGP_G_TYPE_BEGINCUMULATE, charge);
    EXPECT_EQ(FighterSlot::kCumulating, Slot(17).m_btState);
}

TEST_F(FightEventsTest, SpokenLinesGoToTheirChannelsWithBubblesOverFighters) {
    RecordingChat chat;
    g_pChatChannels = &chat;
    Setup(testserver::FightSetupRecord(-1, 12, 255, {Monster(7)}));
    // The id 100050 belongs to no player of this battle: the name shown is "GM" with what lies
    // above 100000, here 50.
    Dispatch(PacketType::KELGP_G_TYPE_SAY, SpokenRecord(100050, "hi"));
    ASSERT_EQ(1u, chat.lines.size());
    EXPECT_EQ(0, chat.lines[0].first);
    EXPECT_EQ("GM50:hi", chat.lines[0].second);
    Dispatch(PacketType::KELGP_G_TYPE_FIGHTCHAT, SpokenRecord(4242, "go"));
    EXPECT_EQ(5, chat.lines.back().first);
    // Neither speaker so far stands in the battle, so no position may show a bubble although both
    // lines reached the chat.
    for (int pos = 0; pos < kFightPositionCount; ++pos) EXPECT_EQ(nullptr, scene->GetYell().GetBubble(pos)) << pos;
    // The own fighter speaks: his bubble shows.
    Dispatch(PacketType::KELGP_G_TYPE_SAY, SpokenRecord(uint32_t(fighttest::FightResources::kOwnId), "me"));
    EXPECT_EQ(1, chat.lines.back().first == 0);
    ASSERT_NE(nullptr, scene->GetYell().GetBubble(12));
    // No frame runs between the line and this check, so nothing has been taken from the bubble's
    // time yet.
    EXPECT_EQ(3000, scene->GetYell().GetBubble(12)->remaining);
}

TEST_F(FightEventsTest, TheMapWorldStaysCurrent) {
    clMainGameRender main;
    GameNpc npcs;
    SMainSceneWorld world;
    world.players = &players;
    world.npcs = &npcs;
    main.BindWorld(world);
    scene->SetMainScene(&main);

    // A walk of an absent NPC, a pet removal without a pet: nothing changes.
    std::vector<unsigned char> walk(28);
    PutU32(walk, 4, 555);
    // The result is 1 although no NPC has the id 555: the packet type is known, and the walk must
    // not create the missing NPC.
    EXPECT_EQ(1, Dispatch(PacketType::KELGP_G_TYPE_NPCWALK, walk));
    EXPECT_EQ(0, npcs.GetCount());
    std::vector<unsigned char> pet(12);
    PutU32(pet, 0, uint32_t(fighttest::FightResources::kOwnId));
    // An index of -1 stands for taking the pet away, sent here for a player who has none on the
    // map.
    PutU32(pet, 4, uint32_t(-1));
    Dispatch(PacketType::KELGP_G_TYPE_PLAYERPET, pet);
    EXPECT_EQ(0, npcs.GetCount());
    EXPECT_EQ(-1, players.GetCostarNpcIndex(players.GetOwnIndex()));

    // A map change during the battle hands the world back to the map.
    Dispatch(PacketType::KELGP_G_TYPE_CHANGEMAP, std::vector<unsigned char>(4));
    EXPECT_EQ(1, main.m_bWorldEntryPending);
    ASSERT_FALSE(tasks.logic.posted.empty());
    EXPECT_EQ(kEventGameStep, tasks.logic.posted[0].eventClass);
    // Step 3 leads back to the map, where the start of a battle posts step 4.
    EXPECT_EQ(3, tasks.logic.posted[0].param);

    // Leaving players: counts stop at the record.
    std::vector<unsigned char> leave(8);
    // The count claims nine players, but the record ends after one id. That id is the own player,
    // the single one the fixture added, so the list ends up empty.
    leave[4] = 9;
    PutU32(leave, 8, uint32_t(fighttest::FightResources::kOwnId));
    Dispatch(PacketType::KELGP_G_TYPE_PLAYERSLEAVE, leave);
    EXPECT_EQ(0, players.GetCount());
    // The map scene is a local of this test and the battle scene outlives it, so the link is cut
    // before the body ends.
    scene->SetMainScene(nullptr);
}

class FailingTransitions final : public ScreenTransitionSet {
public:
    bool Init() override { return false; }
};

// Built on the base fixture because the maker has to be in place before Init, which
// FightEventsTest already calls in its SetUp.
TEST_F(FightSceneFixture, AFailedTransitionSetIsLoggedAndInitSucceeds) {
    scene->SetTransitionMaker([] { return std::unique_ptr<ScreenTransitionSet>(new FailingTransitions); });
    ASSERT_EQ(1, Init());
    EXPECT_TRUE(log.has("init switch screen Effect Failed!"));
}

}  // namespace
