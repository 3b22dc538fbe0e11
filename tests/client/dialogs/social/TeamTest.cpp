// The team controller on the team model, a scene of four players with
// their figures, the own player's followers, the chat and the desktop's
// alert: the team list, members joining, leaving and dismissed, leader
// changes, applications and invitations as the server sends them, each
// request the dialog and the boxes send (checked where the test server
// receives them), the fight positions, and the team dialog and the
// invitation box as they show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "client/data/CTeamMemberList.h"
#include "client/dialogs/common/RowListCtrl.h"
#include "client/dialogs/common/TeamAlert.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/dialogs/common/WrapLabel.h"
#include "client/dialogs/social/CUITeam.h"
#include "client/dialogs/social/PlayerTeamDlg.h"
#include "client/dialogs/social/UIRequestJoin.h"
#include "client/shell/core/IChatChannels.h"
#include "client/world/CursorPickState.h"
#include "client/world/GamePlayer.h"
#include "client/world/PlayerMove.h"
#include "client/shell/net/PacketTypes.h"
#include "tests/client/data/ModelFixture.h"
#include "tests/client/dialogs/common/RecordingSound.h"
#include "tools/samplefolder/SampleTeam.h"
#include "ui/controls/wsButton.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

namespace {

using testserver::Record;
using uitest::RecordingSound;

// Feeds hand-built team packets and button commands to a CUITeam controller and checks what they
// change: the member model, leader marks in the scene, followers, chat lines, the alert, and the
// requests reaching the test server. The builders below write zero-filled records at fixed
// offsets, and Packet hands them to OnPacket. SetUp places four players in the scene; Eve, id 11,
// is not among them, so texts about her fall back to her number. The own player is id 7, and
// whoever stands first in the member list is the leader.
constexpr uint32_t kOwn = 7, kBob = 8, kCid = 9, kDan = 10, kEve = 11;

// A record of n zero bytes, written field by field.
struct Rec {
    std::string b;
    explicit Rec(size_t n) : b(n, '\0') {}
    // Writes the low byte first and returns the record, so that fields can be chained. There is no
    // bounds check: at + 1 must lie within the size given to the constructor.
    Rec& u16(size_t at, unsigned v) {
        b[at] = char(v & 0xFF), b[at + 1] = char(v >> 8 & 0xFF);
        return *this;
    }
    // Low half first, so 4321, which is 0x10E1, becomes the bytes E1 10 00 00.
    Rec& u32(size_t at, uint32_t v) { return u16(at, v & 0xFFFF).u16(at + 2, v >> 16); }
    // Overwrites as many bytes as the text has, without a terminator. A text that runs past the
    // end makes the record longer: 40 letters at offset 32 of a 64-byte record give 72 bytes. The
    // long-name tests use this.
    Rec& str(size_t at, const std::string& s) {
        b.replace(at, s.size(), s);
        return *this;
    }
};

std::string U32(uint32_t v) { return Rec(4).u32(0, v).b; }

// Formats a window's place as "left,top widthxheight", for example "130,188 539x224", so a failed
// comparison shows all four numbers.
std::string dialogRect(const wsObject* w) {
    const ekRect& r = w->m_tWndRect;
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
           std::to_string(r.bottom - r.top);
}

// The team list {+4 count, 48-byte entries, name at +28}.
std::string TeamList(const std::vector<std::pair<uint32_t, std::string>>& entries, uint32_t count = ~0u) {
    Rec r(8 + 48 * entries.size());
    r.u32(4, count == ~0u ? uint32_t(entries.size()) : count);
    // Entry i starts at 8 + 48 * i with the id, then the level 20 + i, then the name 28 bytes in.
    // For i = 1 that is id at 56, level 21 at 60 and name at 84.
    for (size_t i = 0; i < entries.size(); ++i)
        r.u32(8 + 48 * i, entries[i].first).u32(12 + 48 * i, 20 + uint32_t(i)).str(36 + 48 * i, entries[i].second);
    return r.b;
}

// Leader id at 4, joining player's id at 8, level 33 at 28, name from 32 to the end of the 64
// bytes.
std::string Joined(uint32_t leader, uint32_t id, const std::string& name) {
    return Rec(64).u32(4, leader).u32(8, id).u16(28, 33).u16(30, 10).str(32, name).b;
}

// Applicant's id at 4, level 15 at 8 and name at 11, which leaves 32 bytes for the name in a
// record of 43.
std::string Application(uint32_t id, const std::string& name) {
    return Rec(43).u32(4, id).u16(8, 15).str(11, name).b;
}

// Keeps each line as the channel number, a space and the text, so "9 Bob came" checks channel and
// wording together.
struct Chat final : IChatChannels {
    void AddChannelMessage(const char* text, int channel) override {
        lines.push_back(std::to_string(channel) + " " + text);
    }
    std::vector<std::string> lines;
};

struct Alert final : ITeamAlert {
    void SetTeamAlert(int on) override { this->on = on; }
    // Starts at neither 0 nor 1, so an alert that was not touched differs from one switched off.
    int on = -1;
};

class TeamTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        // The keys ending in _S take a name and those in _D a player id. Short wordings of their
        // own let the tests tell which of the two was used.
        dir().write("ResLib/gamestring.txt",
                    tooltiptest::KeysAsTexts() +
                        "FMF_MY_JOIN_TEAM_S=joined %s\r\nFMF_MY_JOIN_TEAM_D=joined %d\r\n"
                        "FMF_WHO_JOIN_TEAM_S=%s came\r\nFMF_WHO_JOIN_TEAM_D=%d came\r\n"
                        "FMF_WHO_LEAVE_TEAM_S=%s left\r\nFMF_WHO_LEAVE_TEAM_D=%d left\r\n"
                        "FMF_BY_FIRE_S=%s dismissed\r\nFMF_WHO_IS_LEADER_S=%s leads\r\n"
                        "FMT_INVIST_JOIN_TEAM_S=%s asks you to join the team\r\n");
        std::vector<ekArchiveItem> images;
        samplefolder::AddTeamImages(&images);
        for (const ekArchiveItem& item : images) {
            std::string name = item.name;
            // The sample images carry backslashes in their names, while the test folder is written
            // with forward slashes.
            std::replace(name.begin(), name.end(), '\\', '/');
            dir().write(name, item.bytes);
        }
        sound.Publish();
        g_pChatChannels = &chat;
        Connect();
        // The own id has to agree in the player's info and in the scene's player list, since the
        // tests expect both to mean the same person.
        player.m_Info.m_nId = kOwn;
        player.m_Info.m_wLevel = 30;
        player.m_Info.m_btProfession = 20;
        players.SetOwnPlayerId(kOwn);
        for (auto [id, name] : std::vector<std::pair<uint32_t, const char*>>{
                 {kOwn, "Own"}, {kBob, "Bob"}, {kCid, "Cid"}, {kDan, "Dan"}})
            players.AddPlayer(name, id, 0, new ekPlayerObj());
        SPlayerMoveWorld world;
        world.players = &players;
        world.team = &model;
        move.Bind(nullptr, world);
        move.ResetOwnPlayer();
        pick.m_nMode = CursorPickState::kModeNone;
        // A plain dialog serves as the duel preparation window; the request test watches whether
        // it is hidden.
        duel = mgr().TCreateWindow<wsDialogBase>("PlayerPK", 0, 0, 0, 10, 10);
        ASSERT_EQ(1, team.Create(&mgr(), &client, &model));
        TeamScene scene;
        scene.player = &player;
        scene.players = &players;
        scene.move = &move;
        scene.alert = &alert;
        scene.pick = &pick;
        scene.duelPreparation = duel;
        // The scene is passed as pointers to fixture members, which therefore have to outlive the
        // controller's use of them.
        team.SetScene(scene);
        // Throws away sounds recorded during setup, so a test's first Take starts from nothing.
        sound.Take();
    }
    void TearDown() override {
        // The global points at a fixture member and must not outlive it. The controller is then
        // destroyed before the base fixture takes down what it was created with.
        g_pChatChannels = nullptr;
        team.Destroy();
        ModelFixture::TearDown();
    }

    // Passes the bytes with their real length, so cutting or extending the string is enough to
    // test the length checks. The result is 1 for a record the controller takes and 0 for one left
    // to other handlers.
    int Packet(uint16_t type, const std::string& r) {
        return team.OnPacket(type, reinterpret_cast<const uint8_t*>(r.data()), r.size());
    }
    // Reads the team flag from the scene record. A player the scene does not hold gives false as
    // well.
    bool Marked(uint32_t id) const {
        const SGamePlayerRecord* r = players.GetRecord(players.FindIndex(id));
        return r && (r->m_nStateFlags & kStateTeam);
    }
    // Keeps the model's order, so comparisons also check who leads.
    std::vector<uint32_t> Members() const {
        std::vector<uint32_t> ids;
        for (const STeamMember& m : model.m_Members) ids.push_back(m.m_nPlayerId);
        return ids;
    }
    // A team the own player leads, with these members after him.
    void Lead(const std::vector<uint32_t>& others) {
        std::vector<std::pair<uint32_t, std::string>> entries = {{kOwn, "Own"}};
        for (uint32_t id : others) entries.push_back({id, "m" + std::to_string(id)});
        ASSERT_EQ(1, Packet(PacketType::KELGP_G_TYPE_TEAMLIST, TeamList(entries)));
        ASSERT_EQ(int(others.size()) + 1, model.GetCount());
        chat.lines.clear();
    }
    void SetMark(uint32_t id, bool on) { players.SetTeamFlag(players.FindIndex(id), on ? 1 : 0); }
    // Delivers a button click straight to the controller, so the button need not be visible or
    // enabled.
    void Command(wsDialogBase* dialog, int id) { team.OnDlgCommand(dialog, wsButton::kNotifyClick, id, nullptr); }
    wsDialogBase* Dlg() { return team.m_pTeamDlg; }

    RecordingSound sound;
    Chat chat;
    Alert alert;
    GamePlayer players;
    CTeamMemberList model;
    PlayerMove move;
    CursorPickState pick;
    wsDialogBase* duel = nullptr;
    // Declared last and therefore destructed first, while the model, players and scene objects
    // above still exist.
    CUITeam team;
};

TEST_F(TeamTest, TheTeamListFormsTheTeamOrClearsItWithoutTheOwnPlayer) {
    // Led by Bob: his mark only, the join line with his name.
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_TEAMLIST, TeamList({{kBob, "Bob"}, {kOwn, "Own"}, {kCid, "Cid"}})));
    EXPECT_EQ((std::vector<uint32_t>{kBob, kOwn, kCid}), Members());
    // The builder gives entry i level 20 + i, so the second entry has 21.
    EXPECT_EQ(21u, model.m_Members[1].m_nLevel);
    EXPECT_EQ("Own", model.m_Members[1].m_strName);
    EXPECT_TRUE(Marked(kBob));
    EXPECT_FALSE(Marked(kCid));
    EXPECT_EQ(std::vector<std::string>{"9 joined Bob"}, chat.lines);
    // A leader the scene does not know is named by his id.
    chat.lines.clear();
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_TEAMLIST, TeamList({{kEve, "Eve"}, {kOwn, "Own"}})));
    EXPECT_FALSE(Marked(kBob)) << "the old leader's mark goes";
    EXPECT_EQ(std::vector<std::string>{"9 joined 11"}, chat.lines);

    // Entries stop at the record's end and at five members; a name fills
    // its field without running past it.
    const std::string full(20, 'N');
    // Six entries under a header that claims 1000. The 20-letter name fills its field up to the
    // next entry's id, so reading on for a terminator would add foreign bytes. The appended "tail"
    // is a further entry cut short.
    std::string list = TeamList({{kOwn, full}, {kBob, "b"}, {kCid, "c"}, {kDan, "d"}, {kEve, "e"}, {12, "f"}}, 1000);
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_TEAMLIST, list + "tail"));
    EXPECT_EQ(5, model.GetCount());
    EXPECT_EQ(full, model.m_Members[0].m_strName);
    // 8 + 96 + 10 bytes hold two whole entries and the start of a third, which must be ignored.
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_TEAMLIST, list.substr(0, 8 + 48 * 2 + 10)));
    EXPECT_EQ((std::vector<uint32_t>{kOwn, kBob}), Members());

    // Without the own player the team is cleared: both lists, the
    // followers (the own entry alone), the alert.
    model.m_Applications.push_back({kDan, 1, 1, "Dan"});
    alert.on = 1;
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_TEAMLIST, TeamList({{kBob, "Bob"}, {kCid, "Cid"}})));
    EXPECT_TRUE(model.m_Members.empty());
    EXPECT_TRUE(model.m_Applications.empty());
    EXPECT_EQ(1, move.GetMemberCount());
    EXPECT_EQ(kOwn, move.GetMember(0).playerId);
    EXPECT_EQ(0, alert.on);
    EXPECT_FALSE(Marked(kBob));
    // Six bytes cannot hold the 8-byte header. The record still counts as taken, but the error
    // report has to mention it.
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_TEAMLIST, U32(0) + "ab")) << "short: logged and dropped";
    EXPECT_TRUE(report().has("CUITeam::OnTeamList"));
}

TEST_F(TeamTest, AJoinOnAnEmptyTeamLedByTheOwnPlayerFoundsIt) {
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_TEAMJOINED, Joined(kBob, kCid, "Cid")));
    EXPECT_TRUE(model.m_Members.empty()) << "a foreign team's join";
    // The name has 40 letters, of which 31 are kept from its 32-byte field.
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_TEAMJOINED, Joined(kOwn, kBob, std::string(40, 'B'))));
    EXPECT_EQ((std::vector<uint32_t>{kOwn, kBob}), Members());
    // The record describes just Bob. The founder's own entry is filled from the local player,
    // whose level was set to 30.
    EXPECT_EQ(30u, model.m_Members[0].m_nLevel);
    EXPECT_EQ("Own", model.m_Members[0].m_strName);
    EXPECT_EQ(std::string(31, 'B'), model.m_Members[1].m_strName) << "the field's last byte is no name's";
    EXPECT_EQ(33u, model.m_Members[1].m_nLevel);
    EXPECT_TRUE(Marked(kOwn));
    EXPECT_FALSE(Marked(kBob));
    EXPECT_EQ(std::vector<std::string>{"9 Bob came"}, chat.lines);
    // Two followers: the own player's entry and Bob's.
    EXPECT_EQ(2, move.GetMemberCount()) << "Bob follows";
    // Id 99 is not in the scene, so the chat line shows the number although the record carries the
    // name "x".
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_TEAMJOINED, Joined(kOwn, 99, "x")));
    EXPECT_EQ("9 99 came", chat.lines.back());
}

TEST_F(TeamTest, LeavingShrinksOrDissolvesTheTeam) {
    // One of three leaving keeps the team. One of two leaving, or the leader leaving, dissolves it
    // and drops Bob's mark. When the own player is dismissed, his member list empties but Bob
    // stays marked as a leader in the scene.
    const struct {
        const char* what;
        std::vector<uint32_t> led;  // by Bob, then these
        uint16_t type;
        uint32_t gone;
        std::vector<uint32_t> left;
        bool bobMarked;
        std::string line;
    } cases[] = {
        {"a member of three", {kOwn, kCid}, PacketType::KELGP_G_TYPE_TEAMMEMBERLEFT, kCid, {kBob, kOwn}, true, "9 Cid left"},
        {"a member of two", {kOwn}, PacketType::KELGP_G_TYPE_TEAMMEMBERLEFT, kOwn, {}, false, "9 Own left"},
        {"the leader", {kOwn, kCid, kDan}, PacketType::KELGP_G_TYPE_TEAMMEMBERLEFT, kBob, {}, false, "9 Bob left"},
        {"the own player dismissed from four", {kOwn, kCid, kDan}, PacketType::KELGP_G_TYPE_TEAMMEMBERDISMISSED, kOwn, {}, true,
         "9 Own dismissed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<uint32_t, std::string>> entries = {{kBob, "Bob"}};
        for (uint32_t id : c.led) entries.push_back({id, "m"});
        ASSERT_EQ(1, Packet(PacketType::KELGP_G_TYPE_TEAMLIST, TeamList(entries)));
        chat.lines.clear();
        // The two records keep the id at different places: offset 4 of 8 bytes for leaving, offset
        // 8 of 12 for a dismissal.
        const std::string record = c.type == PacketType::KELGP_G_TYPE_TEAMMEMBERLEFT ? Rec(8).u32(4, c.gone).b : Rec(12).u32(8, c.gone).b;
        EXPECT_EQ(1, Packet(c.type, record));
        EXPECT_EQ(c.left, Members());
        EXPECT_EQ(c.bobMarked, Marked(kBob));
        EXPECT_EQ(std::vector<std::string>{c.line}, chat.lines);
        // The dismissal case expects Bob to be marked still, so the mark is taken off here by hand
        // and the team cleared before another case begins.
        SetMark(kBob, false);
        team.ClearTeam(1);
    }
    chat.lines.clear();
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_TEAMMEMBERLEFT, Rec(8).u32(4, kCid).b)) << "no team: nothing";
    EXPECT_TRUE(chat.lines.empty());
}

TEST_F(TeamTest, ALeaderChangeMovesHimFirstAndDropsTheApplicationsUnanswered) {
    Lead({kBob, kCid});
    for (uint32_t id : {kDan, kEve}) ASSERT_EQ(1, Packet(PacketType::KELGP_G_TYPE_TEAMAPPLICATION, Application(id, "a")));
    EXPECT_EQ(1, alert.on);
    // The former leader's id comes first, the new one's at offset 4.
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_TEAMLEADERCHANGED, Rec(8).u32(0, kOwn).u32(4, kCid).b));
    // Cid moves to the front and the others keep their order: 7, 8, 9 becomes 9, 7, 8.
    EXPECT_EQ((std::vector<uint32_t>{kCid, kOwn, kBob}), Members());
    EXPECT_TRUE(model.m_Applications.empty());
    EXPECT_EQ(0, alert.on);
    EXPECT_TRUE(Marked(kCid));
    EXPECT_FALSE(Marked(kOwn));
    EXPECT_EQ(std::vector<std::string>{"9 Cid leads"}, chat.lines);
    // Unlike the dialog's clear button, which sends a record for each waiting player, this drop
    // stays silent.
    EXPECT_TRUE(Requests().empty()) << "nobody is answered";
    // Naming the player who already leads must leave him in front.
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_TEAMLEADERCHANGED, Rec(8).u32(0, kCid).u32(4, kCid).b));
    EXPECT_EQ(kCid, uint32_t(model.GetLeaderId()));
}

TEST_F(TeamTest, ApplicationsReachOnlyALeaderWithRoomAndOnceAPlayer) {
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_TEAMAPPLICATION, Application(kDan, "Dan"))) << "no team";
    EXPECT_TRUE(model.m_Applications.empty());
    Lead({kBob});
    const std::string longName(40, 'L');
    // Six different players apply, one more than the list takes. Their 40-letter names are cut to
    // 31, like a joining member's.
    for (uint32_t id : {20u, 21u, 22u, 23u, 24u, 25u}) Packet(PacketType::KELGP_G_TYPE_TEAMAPPLICATION, Application(id, longName));
    EXPECT_EQ(5, model.GetApplicationCount()) << "the sixth is dropped";
    EXPECT_EQ(std::string(31, 'L'), model.m_Applications[0].m_strName);
    EXPECT_EQ(15u, model.m_Applications[0].m_nLevel);
    // Makes room first, so that the next application can be turned down only because player 20 is
    // already waiting, not because the list is full.
    model.RemoveApplicationAt(4);
    Packet(PacketType::KELGP_G_TYPE_TEAMAPPLICATION, Application(20, "again"));
    EXPECT_EQ(4, model.GetApplicationCount()) << "a second one from the same player";
    EXPECT_EQ(1, alert.on);
    EXPECT_TRUE(chat.lines.empty());
}

TEST_F(TeamTest, AnInvitationShowsTheBoxAndIsLeftForTheOtherHandlers) {
    // Inviter's id at 4 and a second value at 8; the name follows after the 16 bytes and ends with
    // the record.
    const std::string head = Rec(16).u32(4, 4321).u32(8, 99).b;
    // The result is 0 even though the controller stores the inviter and opens the box, so other
    // handlers still get the record.
    EXPECT_EQ(0, Packet(PacketType::KELGP_G_TYPE_TEAMINVITATION, head + "Bob"));
    EXPECT_EQ(4321u, team.m_nInviterId);
    EXPECT_EQ(99u, team.m_nInviterValue);
    EXPECT_STREQ("Bob", team.m_szInviter);
    EXPECT_TRUE(team.m_InviteBox.m_pBox->IsVisible());
    EXPECT_EQ((std::vector<std::string>{CUITeam::kInvitationSound, "sound\\8050102.wav"}), sound.Take());
    // Again while it shows: the box's close sound, as the show rule says.
    std::string longName;
    // 200 characters of two bytes each. The kept 258 bytes are 129 whole characters; byte 259
    // would be half of one.
    for (int i = 0; i < 200; ++i) longName += "\xB0\xA1";
    EXPECT_EQ(0, Packet(PacketType::KELGP_G_TYPE_TEAMINVITATION, head + longName));
    EXPECT_EQ((std::vector<std::string>{CUITeam::kInvitationSound, "sound\\8050103.wav"}), sound.Take());
    EXPECT_EQ(258u, std::strlen(team.m_szInviter)) << "cut between characters within 259 bytes";
    // Ten bytes are less than the fixed part, so the inviter stored before must remain.
    EXPECT_EQ(0, Packet(PacketType::KELGP_G_TYPE_TEAMINVITATION, head.substr(0, 10)));
    EXPECT_EQ(4321u, team.m_nInviterId) << "short: dropped";

    // Escape answers it refused.
    EXPECT_EQ(1, team.m_InviteBox.m_pBox->OnEvent(wsKeyDown(kScanEscape), 0, 0));
    const std::vector<Record> sent = Requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(50, sent[0].type);
    // The refusal names the inviter from the invitation, followed by four zero bytes.
    EXPECT_EQ(U32(4321) + U32(0), sent[0].bytes);
    EXPECT_FALSE(team.m_InviteBox.m_pBox->IsVisible());
}

TEST_F(TeamTest, OnlyTheTeamRecordsAreTaken) {
    const struct {
        uint16_t type;
        int taken;
    } cases[] = {{PacketType::KELGP_G_TYPE_TEAMLIST, 1},
                 {PacketType::KELGP_G_TYPE_TEAMAPPLICATION, 1},
                 {PacketType::KELGP_G_TYPE_TEAMJOINED, 1},
                 {PacketType::KELGP_G_TYPE_TEAMMEMBERLEFT, 1},
                 {PacketType::KELGP_G_TYPE_TEAMLEADERCHANGED, 1},
                 {PacketType::KELGP_G_TYPE_TEAMMEMBERDISMISSED, 1},
                 {PacketType::KELGP_G_TYPE_TEAMINVITATION, 0},
                 {PacketType::KELGP_G_TYPE_TEAMREFUSAL, 0},
                 {0x7123, 0}};
    // The contents are all zero, so the result is tied to the type alone. The type is printed
    // because the cases share this one line.
    for (const auto& c : cases) EXPECT_EQ(c.taken, Packet(c.type, std::string(64, '\0'))) << c.type;
}

TEST_F(TeamTest, TheDialogAndTheBoxesSendTheirRequests) {
    Lead({kBob, kCid});
    // Dan, Eve and player 12 become application rows 0 to 2, beside the member rows Own, Bob and
    // Cid.
    for (uint32_t id : {kDan, kEve, 12u}) Packet(PacketType::KELGP_G_TYPE_TEAMAPPLICATION, Application(id, "a"));
    ShowDialogWindow(Dlg(), 1);
    ShowDialogWindow(duel, 1);
    // The steps run in order and build on each other. Button 291 accepts row 1, Eve, so the later
    // clear reaches just Dan and 12. Button 287 stands for member row 2 and 281 for row 1; they
    // send nothing, as the record goes out when the box they open is confirmed. Buttons 283 and
    // 294 belong to rows without a player. Leaving comes last because it empties the team.
    const struct {
        const char* what;
        wsDialogBase* box;  // null: the team dialog
        int id;
        std::vector<Record> sent;
    } steps[] = {
        {"row buttons past the counts", nullptr, 283, {}},
        {"", nullptr, 294, {}},
        {"the application's accept", nullptr, 291, {{55, U32(0) + U32(kEve)}}},
        {"clear, in list order", nullptr, 273, {{56, U32(0) + U32(kDan)}, {56, U32(0) + U32(12)}}},
        {"the kick box for Cid", nullptr, 287, {}},
        {"", team.m_KickOutBox.m_pBox, 401, {{52, U32(0) + U32(0) + U32(kCid)}}},
        {"the make-leader box for Bob", nullptr, 281, {}},
        {"", team.m_LeaderBox.m_pBox, 407, {{53, U32(0) + U32(kBob)}}},
        {"agreeing to an invitation", team.m_InviteBox.m_pBox, 405,
         {{49, U32(0) + U32(0) + std::string(24, '\0') + "Own" + std::string(14, '\0')}}},
        {"the team pick", nullptr, 0, {{48, U32(kBob) + U32(0) + U32(30) + U32(20) + "Own" + std::string(14, '\0')}}},
        {"leaving", team.m_LeaveBox.m_pBox, 403, {{51, std::string(8, '\0')}}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.what) + " " + std::to_string(s.id));
        // Id 0 marks the step that is no button: it calls the request method directly, as picking
        // a player would.
        if (s.id == 0)
            team.SendTeamRequest(kBob, 30, 20, "Own");
        else
            Command(s.box ? s.box : Dlg(), s.id);
        const std::vector<Record> sent = Requests();
        // Stops the test on a wrong count, because the loop below indexes both lists with the same
        // i.
        ASSERT_EQ(s.sent.size(), sent.size());
        for (size_t i = 0; i < sent.size(); ++i) {
            EXPECT_EQ(s.sent[i].type, sent[i].type);
            EXPECT_EQ(s.sent[i].bytes, sent[i].bytes);
        }
    }
    EXPECT_TRUE(model.m_Members.empty()) << "leaving clears the team at once";
    EXPECT_FALSE(Marked(kOwn)) << "the leader's own mark goes with it";
    // It was shown before the first step, so one of the steps must have hidden it.
    EXPECT_FALSE(duel->IsVisible());
    Command(team.m_InviteBox.m_pBox, 406);
    const std::vector<Record> refused = Requests();
    ASSERT_EQ(1u, refused.size());
    EXPECT_EQ(50, refused[0].type);
    EXPECT_EQ(8u, refused[0].bytes.size());
}

TEST_F(TeamTest, TheInviteButtonStartsThePickForALeaderOnly) {
    ShowDialogWindow(Dlg(), 1);
    // With no team yet, anyone may invite: the cursor enters the pick mode and the dialog gets out
    // of the way.
    Command(Dlg(), 271);
    EXPECT_EQ(CUITeam::kTeamPick, pick.m_nMode) << "without a team";
    EXPECT_FALSE(Dlg()->IsVisible());
    pick.m_nMode = CursorPickState::kModeNone;
    // Now Bob leads, so the same button must leave the cursor alone and show a notice for 2000 ms.
    ASSERT_EQ(1, Packet(PacketType::KELGP_G_TYPE_TEAMLIST, TeamList({{kBob, "Bob"}, {kOwn, "Own"}})));
    Command(Dlg(), 271);
    EXPECT_EQ(int(CursorPickState::kModeNone), pick.m_nMode);
    EXPECT_EQ(2000, NoticeMs());
    EXPECT_EQ(std::vector<std::string>{"STR_ONLY_LEADER"}, Notices());
    // The own player leads again, but the cursor is already in another mode, which the button must
    // not replace.
    pick.m_nMode = CursorPickState::kModeApply;
    ASSERT_EQ(1, Packet(PacketType::KELGP_G_TYPE_TEAMLIST, TeamList({{kOwn, "Own"}, {kBob, "Bob"}})));
    Command(Dlg(), 271);
    EXPECT_EQ(int(CursorPickState::kModeApply), pick.m_nMode) << "something is held";
}

TEST_F(TeamTest, FightPositionsNameTheMembersStandingThere) {
    Lead({kBob, kCid, kDan});
    // Members fill the positions outwards from the middle: Own at 17, Bob at 16, Cid at 18, Dan at
    // 15. With four members 19 is empty, and 14 and 20 lie outside the row. The ids are 64 bits
    // wide so that -1 cannot be confused with a player id.
    const struct {
        int position;
        int64_t id;
    } cases[] = {{15, kDan}, {16, kOwn + 1}, {17, kOwn}, {18, kCid}, {19, -1}, {14, -1}, {20, -1}};
    for (const auto& c : cases) EXPECT_EQ(c.id, team.GetMemberIdBySlot(c.position)) << c.position;
}

TEST_F(TeamTest, TheDialogRefreshesWhenShownAndShowsMembersAndApplications) {
    PlayerTeamDlg* dlg = team.m_pTeamDlg;
    EXPECT_EQ(dialogRect(dlg), "130,188 539x224");
    Lead({kBob});
    // Lead gave Bob, row 1, level 21; the 2 passed here brings it to 23.
    team.RefreshTeamRow(1, 2);
    EXPECT_EQ(23u, model.m_Members[1].m_nLevel);
    EXPECT_EQ(1, dlg->m_bMembersPending) << "hidden: only marked";
    // While the dialog is hidden the model changes but no rows are built. Showing it builds them
    // and clears the pending mark.
    EXPECT_EQ(0, dlg->m_pMembers->GetRowCount());
    ShowDialogWindow(dlg, 1);
    EXPECT_EQ(0, dlg->m_bMembersPending);
    ASSERT_EQ(2, dlg->m_pMembers->GetRowCount());
    EXPECT_STREQ("23", dlg->m_pMembers->FindRow(1)->Cell(0)->GetText());
    uint16_t colour = 0;
    dlg->m_pMembers->FindRow(0)->Cell(2)->GetFont(nullptr, &colour);
    EXPECT_EQ(PlayerTeamDlg::kOwnNameColour, colour);
    EXPECT_EQ(dlg->m_nFlagImage, dlg->m_pMembers->FindRow(0)->Cell(3)->GetImage());
    // Without this check a flag picture that failed to load could give -1 on both sides of the
    // comparison above and still pass.
    EXPECT_GE(dlg->m_nFlagImage, 0);
    EXPECT_EQ(-1, dlg->m_pMembers->FindRow(1)->Cell(3)->GetImage());
    // Three states of a row button: disabled for the leader himself, enabled for Bob, hidden where
    // there is no member.
    EXPECT_FALSE(dlg->m_pKick[0]->m_bEnabled) << "the leader's own row";
    EXPECT_TRUE(dlg->m_pKick[1]->m_bEnabled);
    EXPECT_FALSE(dlg->m_pKick[2]->IsVisible());
    // The dialog is visible now, so the application rows have to appear without it being shown
    // again.
    for (uint32_t id : {kDan, kEve}) Packet(PacketType::KELGP_G_TYPE_TEAMAPPLICATION, Application(id, "Applicant"));
    EXPECT_EQ(2, dlg->m_pApplications->GetRowCount());
    EXPECT_TRUE(dlg->m_pAccept[1]->IsVisible());
    EXPECT_FALSE(dlg->m_pAccept[2]->IsVisible());
    EXPECT_TRUE(dlg->m_pClear->m_bEnabled);
    // Hovering a row names the member's profession in the list's tip.
    const ekRect& list = dlg->m_pMembers->m_tWndRect;
    Render(wsDialogBase::kFadeMs + 1);
    // The first move only enters the list; it takes the second one, a pixel further, to set the
    // hovered row.
    Move(list.left + 40, list.top + 10);  // entering
    Move(list.left + 41, list.top + 10);
    EXPECT_EQ(0, dlg->m_pMembers->m_nHover);
    EXPECT_EQ(std::string(model.GetMemberProfessionName(0)), dlg->m_pMembers->GetTipText());
    // Guards the comparison above, which two empty texts would also satisfy.
    EXPECT_FALSE(dlg->m_pMembers->GetTipText()[0] == 0);
    Move(0, 0);
    Render(wsDialogBase::kFadeMs + 1);
    DumpFrame();
}

TEST_F(TeamTest, TheInvitationBoxStandsAtTheCornerAndWrapsItsSentence) {
    SmallBoxRecord& box = team.m_InviteBox;
    EXPECT_STREQ("RequestJoin", box.m_pBox->Name());
    EXPECT_EQ(dialogRect(box.m_pBox), "585,450 211x95");
    WrapLabel* sentence = UIRequestJoin::Sentence(&box);
    ASSERT_NE(nullptr, sentence);
    EXPECT_EQ(UIRequestJoin::kSentenceLineChars, sentence->m_nLineChars);
    UIRequestJoin::SetInviter(&box, std::string(60, 'x').c_str());
    // The sentence is cut at 49 bytes, its lines hold 23 each (one run of
    // letters longer than a line, split).
    std::string all;
    for (const std::string& line : sentence->m_vecLines) all += line;
    // The 49 bytes are all from the name: 60 letters use up the sentence, and nothing of "asks you
    // to join the team" is left.
    EXPECT_EQ(std::string(49, 'x'), all);
    EXPECT_EQ(std::string(60, 'x').substr(0, 25), UIRequestJoin::Name(&box)->m_vecLines[0]);
    std::string gbk;
    for (int i = 0; i < 10; ++i) gbk += "\xB0\xA1";
    UIRequestJoin::SetInviter(&box, gbk.c_str());
    ASSERT_FALSE(sentence->m_vecLines.empty());
    // Ten two-byte characters and a space take 21 of the line's 23 bytes. "asks" would bring it to
    // 25, so it starts the next line.
    EXPECT_EQ(gbk + " ", sentence->m_vecLines[0]) << "the word that would not end moves on";
    ShowDialogWindow(box.m_pBox, 1);
    Render(wsDialogBase::kFadeMs + 1);
    DumpFrame();
}

}  // namespace
