// Clicks on the map's figures, what the cursor holds, and the arrow keys,
// on the real resources and the test server.
#include <gtest/gtest.h>

#include <cstring>

#include "client/mainscene/ISceneDialogs.h"
#include "client/data/CGameDataSet.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/SceneEvents.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/text/GameString.h"
#include "engine/core/IEventHandle.h"
#include "client/world/CursorPickState.h"
#include "client/world/GameNpc.h"
#include "client/world/GamePlayer.h"
#include "include/IInput.h"
#include "ui/core/wsInput.h"
#include "platform/window/Clipboard.h"
#include "tests/client/mainscene/MainSceneFixture.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

using maintest::MainSceneFixture;

// Takes the place of the scene's dialogs. It keeps what the tests below look at: NPC talks opened,
// held items discarded and shortcut slots cleared. The other calls do nothing or answer 0, so to
// the scene no talk page or pop-up menu is showing.
class RecordingDialogs final : public ISceneDialogs {
public:
    int IsTalkDialogShown(int) override { return 0; }
    void HideTalkDialog(int) override {}
    int OpenNpcTalk(uint32_t npcId, const char* shownName) override {
        // The name is copied into a std::string here, so it must not be null, and the record stays
        // valid after the caller's text is gone.
        talks.push_back({npcId, shownName});
        return 1;
    }
    void SetTitleList(const std::vector<std::string>&) override {}
    void RefreshTitle() override {}
    void AddNpcMarker(int, uint32_t, const char*, int, int) override {}
    void MoveNpcMarker(uint32_t, int, int) override {}
    void RemoveNpcMarker(uint32_t) override {}
    void BindTeamLeaderPath() override {}
    void RefreshPetViews() override {}
    void RefreshSkillStudy(const unsigned char*, size_t) override {}
    void SetEquipModelView(int) override {}
    int IsPopMenuShown() override { return 0; }
    int PopMenuContains(int, int) override { return 0; }
    void HidePopMenu() override {}
    void ShowPopMenu(int, int, uint64_t) override {}
    void DiscardHeldItem() override { ++discarded; }
    void ClearShortcutSlot(int slot) override { clearedSlots.push_back(slot); }
    void SendTeamRequest(uint64_t, const char*) override {}
    void InviteToFamily(uint64_t) override {}
    void AddMessengerFriend(const char*) override {}
    void RequestTrade(uint64_t) override {}
    void QueryStall(uint64_t) override {}

    std::vector<std::pair<uint32_t, std::string>> talks;
    int discarded = 0;
    std::vector<int> clearedSlots;
};

// Holds the copied text in memory, so a run neither depends on the desktop's clipboard nor
// overwrites it.
class FakeClipboard final : public platform::ClipboardBackend {
public:
    bool SetText(const std::string& utf8) override {
        text = utf8;
        return true;
    }
    bool HasText() override { return !text.empty(); }
    std::string GetText() override { return text; }
    std::string text;
};

class WorldClicksTest : public MainSceneFixture {
protected:
    // The order matters: the base makes the scene, the map entry puts the own player in it, and
    // then the recorders are attached. The last call throws away the requests sent so far, so a
    // test that counts requests starts from none.
    void SetUp() override {
        MainSceneFixture::SetUp();
        EnterMap();
        scene->SetDialogs(&dialogs);
        previousClipboard = platform::SetClipboardBackend(&clipboard);
        Requests();
    }
    // Undoes the set-up before the base takes the scene down. The recorders are members of this
    // class and die before the base's members, so neither the scene nor the platform may still
    // point at them. The scene is tested first because a failed set-up can leave none.
    void TearDown() override {
        platform::SetClipboardBackend(previousClipboard);
        if (scene)
            scene->SetDialogs(nullptr);
        MainSceneFixture::TearDown();
    }
    // Sets the hovered figure by hand instead of moving the mouse, so a test picks its target by
    // kind and index and the point need not lie on the figure. The kinds used below are 1 for an
    // NPC, 2 for a player and 3 for a companion; -1 stands for no figure.
    int Click(int kind, int index, int x = 100, int y = 100) {
        scene->m_Hover = {kind, index};
        return scene->OnWorldClick(x, y, 0);
    }
    // Hides the fixture's function of the same name, which pairs each text with its value; the
    // tests here compare the texts alone. Without a notice box the list is empty.
    std::vector<std::string> Notices() const {
        std::vector<std::string> out;
        if (wsMessageBoxDlg* box = wsMessageBoxDlg::GetBox(wsMessageBoxDlg::kNoticeBox))
            for (const auto& n : box->GetNotices()) out.push_back(n.text);
        return out;
    }
    CursorPickState& Pick() { return res->m_CursorPick; }

    RecordingDialogs dialogs;
    FakeClipboard clipboard;
    platform::ClipboardBackend* previousClipboard = nullptr;
};

TEST_F(WorldClicksTest, PlayerClicksInPkModeByDistanceAndId) {
    ui->pkMode = 1;
    scene->m_nCurrentMapId = 2;  // off the PK map list: no PK areas asked for
    // Each refused row differs from the attacked one in one respect: 250 is too far where 150 is
    // near enough, and id 99999 is refused at the same 150. The click itself is taken in all
    // three, so the return value does not tell an attack from a refusal.
    const struct {
        uint32_t id;
        int offset;
        bool attacked;
    } cases[] = {{200001, 150, true}, {200002, 250, false}, {99999, 150, false}};
    for (const auto& c : cases) {
        const int index = AddPlayer(c.id, float(kStartX + c.offset), float(kStartY));
        EXPECT_EQ(1, Click(2, index));
        const std::vector<testserver::Record> sent = Requests();
        SCOPED_TRACE(testing::Message() << c.id << " at " << c.offset);
        if (!c.attacked) {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ(PacketType::KELGP_C_TYPE_ATTACK, sent[0].type);
        // The target's id, low byte first: 0x00030D41 is 200001. The length is given because the
        // last byte is zero and would otherwise be lost as the string's end.
        EXPECT_EQ(std::string("\x41\x0D\x03\x00", 4), sent[0].bytes);
    }
}

TEST_F(WorldClicksTest, CtrlClickOnAnNpcCopiesItsNameAndStillTalks) {
    const int npc = AddNpc(55, 450, 404, GameNpc::kKindNpc, "Smith");
    input.keys.insert(kScanLeftCtrl);
    EXPECT_EQ(1, Click(1, npc));
    EXPECT_EQ("Smith", clipboard.text);
    ASSERT_EQ(1u, dialogs.talks.size());
    EXPECT_EQ(55u, dialogs.talks[0].first);
    const std::vector<testserver::Record> sent = Requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(PacketType::KELGP_C_TYPE_TALK, sent[0].type);
    // Four zero bytes, then the NPC's id as four bytes, low byte first: 0x37 is 55. The explicit
    // length keeps the zeros, which would otherwise end the string at once.
    EXPECT_EQ(std::string("\0\0\0\0\x37\0\0\0", 8), sent[0].bytes);
}

// The two presses of a double click talk once; the walk it starts talks
// again on arrival only when no page answered the press on the way. An
// unanswered talk is asked again after a second.
TEST_F(WorldClicksTest, ADoubleClickOnAnNpcTalksOnce) {
    const struct {
        bool answered;
        size_t talks;
    } cases[] = {{true, 1}, {false, 2}};
    uint32_t id = 60;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answered ? "answered on the way" : "unanswered");
        // A hundred to the left of the start is far enough that the double click has to start a
        // walk, which gives the answer time to come before he arrives.
        const int npc = AddNpc(++id, float(kStartX - 100), float(kStartY));
        EXPECT_EQ(1, Click(1, npc));
        EXPECT_EQ(1, Click(1, npc));
        EXPECT_EQ(1, scene->OnWorldDoubleClick());
        ASSERT_EQ(1, Own()->GetAction()) << "walking";
        Frame();
        // Stands in for the server's page: setting the talk mode during the walk is what marks the
        // press as answered. In the other row the mode is left alone, so the arrival sends a
        // second talk.
        if (c.answered)
            scene->GetTalkState().SetMode(NpcTalkState::kDialogBox);
        ASSERT_TRUE(FramesUntil([&] { return scene->m_nTalkNpc < 0; }));
        size_t talks = 0;
        // Counts just the talks that name this NPC, since the walk may send requests of its own.
        // The ids here are 61 and 62, so one byte holds the id and three zero bytes fill it up to
        // four.
        for (const testserver::Record& r : Requests())
            talks += r.type == 80 && r.bytes == std::string("\0\0\0\0", 4) + char(id) + std::string(3, '\0');
        EXPECT_EQ(c.talks, talks);
        // The next row must not inherit this one: the talk mode is cleared, the NPC removed, and
        // the map entered again to put the own player back at the start, from which the next NPC's
        // distance is measured.
        scene->GetTalkState().m_nMode = NpcTalkState::kNone;
        Npcs().RemoveWithDrawEntry(npc);
        EnterMap();
        Requests();
    }
    const int npc = AddNpc(70, float(kStartX + 30), float(kStartY));
    EXPECT_EQ(1, Click(1, npc));
    // One millisecond short of the wait the press is still taken but sends nothing, so the count
    // stays at 1. The ignored press does not restart the wait either: one millisecond more,
    // counted from the first press, is enough for a new request.
    Advance(NpcTalkState::kTalkWaitMs - 1);
    EXPECT_EQ(1, Click(1, npc));
    EXPECT_EQ(1u, Requests().size());
    Advance(1);
    EXPECT_EQ(1, Click(1, npc));
    EXPECT_EQ(1u, Requests().size()) << "a second on, unanswered: asked again";
}

TEST_F(WorldClicksTest, ABagItemOnAFigureShowsTheTipAndStaysHeld) {
    const int npc = AddNpc(56, 450, 404);
    Pick().m_nMode = CursorPickState::kModeApply;
    Pick().m_nKind = 1;
    EXPECT_EQ(1, Click(1, npc));
    EXPECT_EQ(std::vector<std::string>{GAME_TEXT("STR_MOUSE_MOVE_TIP")}, Notices());
    // Unlike the uses tested further down, this click leaves mode and kind as they were and does
    // not ask the dialogs to discard the item.
    EXPECT_EQ(CursorPickState::kModeApply, Pick().m_nMode);
    EXPECT_EQ(1, Pick().m_nKind);
    EXPECT_EQ(0, dialogs.discarded);
}

TEST_F(WorldClicksTest, RegionItemsAndItemsOnPlayersSendTheirRequests) {
    const int other = AddPlayer(200003, 450, 404);
    // Kind 7 is used on a point with no figure under it, kind 8 on a player. Both requests begin
    // with the count, 3, and end with the bag slot, 4, at byte 12 of 13 or byte 8 of 9. Both let
    // the pick go.
    const struct {
        int kind, hover, index;
        uint16_t type;
        size_t size;
    } cases[] = {{7, -1, -1, 75, 13}, {8, 2, other, 74, 9}};
    for (const auto& c : cases) {
        Pick().m_nMode = CursorPickState::kModeApply;
        Pick().m_nKind = c.kind;
        Pick().m_nCount = 3;
        Pick().m_Source.value = 4;
        EXPECT_EQ(1, Click(c.hover, c.index, 10, 20));
        const std::vector<testserver::Record> sent = Requests();
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ(c.type, sent[0].type);
        ASSERT_EQ(c.size, sent[0].bytes.size());
        EXPECT_EQ(3, sent[0].bytes[0]);
        EXPECT_EQ(4, sent[0].bytes[c.size - 1]);  // the bag slot last
        EXPECT_EQ(CursorPickState::kModeNone, Pick().m_nMode);
    }
}

TEST_F(WorldClicksTest, UpAndLeftStepUpLeftEveryThreeHundredMillisecondsAndNotWithShift) {
    // The scene's own key flags and the input device's held keys are both set, so that the two
    // agree on Left and Up being down.
    scene->m_bArrowKeys[0] = scene->m_bArrowKeys[2] = 1;
    input.keys = {kScanLeft, kScanUp, kScanLeftShift};
    scene->UpdateKeyboardWalk(300);
    EXPECT_EQ(0, Own()->GetAction());
    input.keys.erase(kScanLeftShift);
    // Time spent with Shift held does not count toward the step. Had the earlier 300 been kept,
    // these 299 would already start the walk; instead it takes the one millisecond after them.
    scene->UpdateKeyboardWalk(299);
    EXPECT_EQ(0, Own()->GetAction());
    scene->UpdateKeyboardWalk(1);
    EXPECT_EQ(1, Own()->GetAction());
    int x = 0, y = 0;
    // The path's end is checked and not his position, because he has only just begun to walk. The
    // tolerance of 8 allows for the target being moved to its cell.
    ASSERT_TRUE(PlayerMove::GetPathEnd(Players().GetPathList(scene->GetOwnIndex()), &x, &y));
    // Up-left, to the cell of (-48, -36).
    EXPECT_NEAR(kStartX - 48, x, 8);
    EXPECT_NEAR(kStartY - 36, y, 8);
}

}  // namespace

// An item picked for use: what lets it be used on each figure, the request
// that names the target and the texts that refuse it; the pick is let go
// whatever happened.
TEST_F(WorldClicksTest, AHeldItemIsUsedWhereItsTargetsAllowAndIsLetGoInEveryCase) {
    g_pGameClient = &client;
    const int npc = AddNpc(57, 450, 404);
    const int other = AddPlayer(200004, 450, 420);
    const int companion = AddNpc(200010, 420, 404, GameNpc::kKindCompanion);
    const int stranger = AddNpc(200011, 430, 404, GameNpc::kKindCompanion);
    // Ties the first companion to the own player. The second is of the same kind but not tied to
    // him, so the tie is what separates the two companion rows below.
    Players().SetCostarNpcIndex(scene->GetOwnIndex(), companion);
    PetList& pets = res->m_DataSet.m_Pets;
    pets.Clear();
    pets.AddPet(31);
    pets.AddPet(32);
    // Index 1 is the second of the two pets. The own companion's row expects target 1, which
    // matches this index and neither the figure's id 200010 nor the pet ids 31 and 32.
    pets.SetShownPetIndex(1);
    res->m_DataSet.m_Bag.SetCapacity(40);
    SBagSlot* slot = res->m_DataSet.m_Bag.GetSlotRecord(2);
    ASSERT_NE(nullptr, slot);
    slot->m_nState = 1;
    slot->m_nItemId = 1;
    slot->m_nCount = 1;
    // The targets are a bit mask: 0x20 allows NPCs, 0x01 the own player and 0x08 his companion. So
    // 0x0F, which lacks 0x20, is refused on an NPC, without a notice. The rows with 0xFF have all
    // these bits set and still send nothing: there the figure itself, or the lack of one, rules
    // the use out.
    const struct {
        const char* row;
        int kind, hover, index;
        int32_t targets;
        int32_t usedOn;  // the request's target; 0: no request
        const char* notice;
    } cases[] = {
        {"npc allowed", 4, 1, npc, 0x20, 57, nullptr},
        {"npc refused", 5, 1, npc, 0x0F, 0, nullptr},
        {"own player", 6, 2, scene->GetOwnIndex(), 0x01, -1, nullptr},
        {"own player refused", 16, 2, scene->GetOwnIndex(), 0x20, 0, nullptr},
        {"other player", 17, 2, other, 0xFF, 0, "STR_OBJ_ERR2"},
        {"own companion", 19, 3, companion, 0x08, 1, nullptr},
        {"other companion", 20, 3, stranger, 0xFF, 0, "STR_OBJ_ERR"},
        {"ground", 4, -1, -1, 0xFF, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // Notices outlast a row, so the old ones are dismissed first; otherwise a refusal's text
        // would show up in the rows after it.
        if (wsMessageBoxDlg* box = wsMessageBoxDlg::GetBox(wsMessageBoxDlg::kNoticeBox))
            box->DismissNotices();
        slot->m_nTargets = c.targets;
        Pick().m_nMode = CursorPickState::kModeApply;
        Pick().m_nKind = c.kind;
        Pick().m_Source.value = 2;
        Click(c.hover, c.index);
        EXPECT_EQ(CursorPickState::kModeNone, Pick().m_nMode);
        const std::vector<testserver::Record> sent = Requests();
        if (c.usedOn) {
            ASSERT_EQ(1u, sent.size());
            EXPECT_EQ(PacketType::KELGP_C_TYPE_USEITEM, sent[0].type);
            ASSERT_EQ(19u, sent[0].bytes.size());
            int32_t target = 0;
            // The target is a signed number at byte 8, and -1 there means the own player. It is
            // copied out because the bytes are a string with no promise of alignment for an
            // int32_t.
            std::memcpy(&target, sent[0].bytes.data() + 8, 4);
            EXPECT_EQ(c.usedOn, target);
            EXPECT_EQ(2, sent[0].bytes[17]);
        } else {
            EXPECT_TRUE(sent.empty());
        }
        EXPECT_EQ(c.notice ? std::vector<std::string>{GetGameStringByKey(c.notice)} : std::vector<std::string>{}, Notices());
    }
    g_pGameClient = nullptr;
}

// What the targeting mode of an item decides, and the picks that end on
// the map: a held item back to its source, a shortcut off its bar.
class Targeting final : public IItemTarget {
public:
    explicit Targeting(std::vector<std::string>* log) : m_log(log) {}
    // Accepts players (kind 2) and refuses the rest, so one pick can show both outcomes. The log
    // takes the kind and the figure's index before the answer, which lets the test check the order
    // of the calls.
    int TryUseOnKindC(const SMapTarget& t) override {
        m_log->push_back("try " + std::to_string(t.kind) + "," + std::to_string(t.value));
        return t.kind == 2;
    }
    std::vector<std::string>* m_log;
};
class Done final : public IItemTargetDone {
public:
    Done(std::vector<std::string>* log, CursorPickState* pick) : m_log(log), m_pick(pick) {}
    // The reset comes last because the pick was handed this object and lets go of its targeting
    // there; no member may be used after it.
    void OnDone() override {
        m_log->push_back("done");
        m_pick->Reset();
    }
    std::vector<std::string>* m_log;
    CursorPickState* m_pick;
};

TEST_F(WorldClicksTest, TheTargetingModeDecidesAndReturnedOrDraggedPicksEndOnTheMap) {
    const int npc = AddNpc(58, 450, 404);
    const int other = AddPlayer(200005, 450, 420);
    std::vector<std::string> log;
    Pick().m_nMode = CursorPickState::kModeApply;
    Pick().m_nKind = 22;
    // Both objects are handed over to the pick, so the test does not delete them. The log is a
    // local they point to and must outlast their last call.
    Pick().SetOwnedObjects(new Targeting(&log), new Done(&log, &Pick()));
    EXPECT_EQ(0, Click(1, npc)) << "refused: the click goes on";
    EXPECT_EQ(22, Pick().m_nKind);
    EXPECT_EQ(1, Click(2, other));
    EXPECT_EQ((std::vector<std::string>{"try 1," + std::to_string(npc), "try 2," + std::to_string(other), "done"}),
              log);
    EXPECT_EQ(CursorPickState::kModeNone, Pick().m_nMode);
    EXPECT_EQ(nullptr, Pick().GetTargetMode());

    // In mode 3, kind 23 ends on the map and 22 does not; in mode 12, kind 31 does and 30 does
    // not. Of the two that end, just the shortcut clears a slot, number 5 from the pick's source.
    // The refused picks keep their mode, hence the reset after each row.
    const struct {
        int mode, kind, result;
        size_t cleared;
    } picks[] = {{3, 23, 1, 0}, {3, 22, 0, 0}, {12, 31, 1, 1}, {12, 30, 0, 0}};
    for (const auto& p : picks) {
        SCOPED_TRACE(testing::Message() << p.mode << "/" << p.kind);
        dialogs.clearedSlots.clear();
        Pick().m_nMode = p.mode;
        Pick().m_nKind = p.kind;
        Pick().m_Source.value = 5;
        EXPECT_EQ(p.result, Click(-1, -1));
        EXPECT_EQ(p.result ? CursorPickState::kModeNone : p.mode, Pick().m_nMode);
        EXPECT_EQ(p.cleared ? std::vector<int>{5} : std::vector<int>{}, dialogs.clearedSlots);
        Pick().Reset();
    }
}

// A left press with Alt, and the held-button repeat with Alt, turn the own
// player toward the point (and attack in PK mode); a plain press walks.
TEST_F(WorldClicksTest, AltPressesAndAltRepeatsTurnTowardThePointAndAttackInPkMode) {
    ui->pkMode = 1;
    scene->m_nCurrentMapId = 2;
    const int target = AddPlayer(200006, float(kStartX + 100), float(kStartY));
    const clGameCamera& camera = res->m_GameMap.GetCamera();
    // Mouse events carry screen points, so the camera's position is taken off the world point.
    const int sx = kStartX + 100 - int(camera.GetX()), sy = kStartY - int(camera.GetY());
    const int facing = Own()->GetDirectionTo(float(kStartX + 100), float(kStartY));
    // The opposite of the wanted direction among the eight, for example 6 for 2. Starting from
    // there, a turn that did not happen cannot pass unnoticed.
    const int away = (facing + 4) % 8;
    Own()->SetDirection(away);
    scene->m_Hover = {2, target};
    // Straight to the scene's handler: the hover stays the player's.
    const ekEvent press{kEventMouse, kLButtonDown, intptr_t(wsPackPoint(sx, sy)), kModifierAlt, nullptr};
    EXPECT_EQ(1, scene->OnSubscribedEvent(&press));
    EXPECT_EQ(facing, Own()->GetDirection()) << "facing the point";
    EXPECT_EQ(0, Own()->GetAction()) << "no walk";
    const std::vector<testserver::Record> sent = Requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(PacketType::KELGP_C_TYPE_ATTACK, sent[0].type);

    // The repeat over the ground with Alt, PK mode off: he only turns; the
    // same repeat without Alt walks.
    ui->pkMode = 0;
    scene->m_Hover = {0, -1};
    Own()->SetDirection(away);
    const ekEvent held{kEventMain, kMainButtonHeld, intptr_t(wsPackPoint(sx, sy)), kModifierAlt, nullptr};
    EXPECT_EQ(1, scene->OnSubscribedEvent(&held));
    EXPECT_EQ(facing, Own()->GetDirection());
    EXPECT_EQ(0, Own()->GetAction());
    EXPECT_TRUE(Requests().empty());
    const ekEvent walk{kEventMain, kMainButtonHeld, intptr_t(wsPackPoint(sx, sy)), 0, nullptr};
    scene->OnSubscribedEvent(&walk);
    EXPECT_EQ(1, Own()->GetAction()) << "walking";
}
