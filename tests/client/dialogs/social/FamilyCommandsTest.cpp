// The family commands with their permission and selection checks, the
// requests as the test server receives them, and the server's family
// records: invitations, the board, the own removal.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/client/dialogs/social/FamilyFixture.h"

namespace {

using namespace familytest;
using testserver::Record;

// Each test joins a family through a server record, selects a member and presses commands on the
// family windows, then compares the notices, the chat and the records the server received. Join
// sets the starting point: the own rights, the number of members and the master, with members
// alternating between online and offline. Notices(), Requests() and chat.Take() hand over what has
// gathered and empty it, so the order of the comparisons matters. Confirmation boxes stand between
// a command and its request, and the pending member is kept in the controller until the box is
// answered.
class FamilyCommandsTest : public FamilyFixture {};

// OK compares the word from the box's controls with the member's stored rights and sends only when
// they differ.
TEST_F(FamilyCommandsTest, AnEditOfPermissionsSendsOnlyAChangedWord) {
    Join(0xFFFFFFFF);
    Open(family.m_pMain);
    Packet(PacketType::KELGP_G_TYPE_FAMILYMEMBERRIGHTS, scenetest::Record(12).U32(4, kCid).U32(8, 22));
    // Join leaves Cid offline, and the rights box opens only for an online member.
    Packet(PacketType::KELGP_G_TYPE_FAMILYMEMBERONLINE, Id(kCid));
    Select(kCid);
    Command(family.m_pMain, CUIFamily::kPotenceId);
    ASSERT_TRUE(Shown(family.m_pPotence));
    EXPECT_EQ("480,232 186x177", Rect(family.m_pPotence));
    // The box keeps its member in m_nPending, and -1 means that no member is waiting.
    EXPECT_EQ(kCid, family.m_nPending);
    Command(family.m_pPotence, CUIFamily::kPotenceOkId);
    EXPECT_FALSE(Shown(family.m_pPotence));
    EXPECT_EQ(-1, family.m_nPending);
    EXPECT_TRUE(Requests().empty()) << "22 unchanged";
    EXPECT_EQ(Lines{"rights of Cid"}, Notices());

    // With 1 stored, the untouched box gives the word 8 on OK. The two differ, so this time the
    // request goes out with 8.
    Packet(PacketType::KELGP_G_TYPE_FAMILYMEMBERRIGHTS, scenetest::Record(12).U32(4, kCid).U32(8, 1));
    Command(family.m_pMain, CUIFamily::kPotenceId);
    EXPECT_EQ(1, family.m_pPotence->m_pSet->GetState());
    Command(family.m_pPotence, CUIFamily::kPotenceOkId);
    EXPECT_EQ((std::vector<Record>{{PacketType::KELGP_C_TYPE_FAMILYRIGHTS, U32s({0, uint32_t(kCid), 8})}}), Requests());
    EXPECT_EQ(Lines{"rights of Cid"}, Notices());

    // An offline member is refused.
    Select(kEve);
    // Eve is offline from Join and gets no online record, so a notice appears in place of the box.
    Command(family.m_pMain, CUIFamily::kPotenceId);
    EXPECT_FALSE(Shown(family.m_pPotence));
    EXPECT_EQ(Lines{"STR_FAMILY_OBJ_ERR"}, Notices());
}

// Five members are the most for which the extra box appears; with six the first OK already sends
// the request.
TEST_F(FamilyCommandsTest, FiringAndLeavingASmallFamilyAskTheLastMembersBoxFirst) {
    const struct {
        const char* what;
        int count;
        bool leave;
        bool asksLast;
    } cases[] = {
        {"fire in 5", 5, false, true}, {"fire in 6", 6, false, false},
        {"leave 5", 5, true, true},    {"leave 6", 6, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The own player is master when firing and an ordinary member when leaving, where Bob is
        // master.
        Join(0xFFFFFFFF, c.count, c.leave ? kBob : kOwn);
        Open(family.m_pMain);
        Select(kCid);
        Command(family.m_pMain, c.leave ? CUIFamily::kLeaveId : CUIFamily::kDelId);
        wsDialogBase* first = c.leave ? static_cast<wsDialogBase*>(family.m_pLeaveBox) : family.m_pFireBox;
        ASSERT_TRUE(Shown(first));
        if (!c.leave) {
            EXPECT_EQ("STR_FAMILY_FIRE_TIP/Cid?", LabelText(family.m_pFireBox->m_pTip));
        }
        Command(first, CUIFamily::kBoxOkId);
        EXPECT_FALSE(Shown(first));
        EXPECT_EQ(c.asksLast, Shown(family.m_pLastMembersBox));
        // With the extra box open nothing has been sent yet; its own OK releases the request.
        if (c.asksLast) {
            EXPECT_TRUE(Requests().empty());
            Command(family.m_pLastMembersBox, CUIFamily::kBoxOkId);
        }
        // Leaving and firing share one record type; leaving simply names the own player as the one
        // to remove.
        const uint32_t gone = c.leave ? uint32_t(kOwn) : uint32_t(kCid);
        EXPECT_EQ((std::vector<Record>{{PacketType::KELGP_C_TYPE_FAMILYREMOVE, U32s({0, gone})}}), Requests());
        EXPECT_EQ(c.leave ? 1 : 0, family.m_bLeaveRequested);
        EXPECT_EQ(-1, family.m_nPending);
        // The server's removal record would clear this flag, but none arrives here, so the test
        // clears it before the next case.
        family.m_bLeaveRequested = 0;
    }
}

TEST_F(FamilyCommandsTest, MemberCommandsPassThePermissionAndSelectionChecks) {
    // Each row passes the checks before the one it names. 0xFB is 0xFF without bit 4, the bit that
    // firing needs. Cid is offline from Join, which is what stops him as heir.
    const struct {
        const char* what;
        uint32_t rights;
        int32_t selected;
        int ctrl;
        std::string notice;
    } cases[] = {
        {"no right to fire", 0xFB, kCid, CUIFamily::kDelId, "STR_NO_POWER"},
        {"nobody chosen", 0xFF, -1, CUIFamily::kDelId, "STR_FAMILY_SEL2"},
        {"oneself", 0xFF, kOwn, CUIFamily::kDelId, "STR_FAMILY_NO_SELF"},
        {"not a member", 0xFF, 99, CUIFamily::kMasterId, "STR_FAMILY_INVALD_MEMBER"},
        {"the master", 0xFF, kBob, CUIFamily::kDelId, "STR_FAMILY_NO_FIRE_MASTER"},
        {"an offline heir", 0xFF, kCid, CUIFamily::kMasterId, "STR_FAMILY_OBJ_ERR2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Bob is master in every row, so the own player gets as far as the member checks by the
        // rights word and not by being master.
        Join(c.rights, 6, kBob);
        Select(c.selected);
        Command(family.m_pMain, c.ctrl);
        EXPECT_EQ(Lines{c.notice}, Notices());
        EXPECT_FALSE(Shown(family.m_pFireBox));
        EXPECT_FALSE(Shown(family.m_pMasterBox));
    }
    // Without a family the same buttons answer with notices of their own, and no selection is
    // needed.
    family.Reset();
    model.Reset();
    Command(family.m_pMain, CUIFamily::kDismissId);
    EXPECT_EQ(Lines{"STR_FAMILY_IS_FIRE"}, Notices());
    Command(family.m_pMain, CUIFamily::kLeaveId);
    EXPECT_EQ(Lines{"STR_FAMILY_NO_JOIN"}, Notices());
    EXPECT_TRUE(Requests().empty());
}

TEST_F(FamilyCommandsTest, TheBoardWaitsAMinuteBetweenPressesAndSendsOnlyANewText) {
    ektest::ManualTime time;
    // This static value outlives the controller, so a press in an earlier test would otherwise
    // count towards the wait here.
    CUIFamily::s_bBoardPressed = 0;
    Join(0xFFFFFFFF);
    Open(family.m_pMain);
    const struct {
        uint32_t after;
        bool opens;
    } presses[] = {{0, true}, {59999, false}, {60000, true}, {1, false}};
    // Each number is the time since the previous press: 59999 ms after the first opening is
    // refused, another 60000 ms opens the box, and 1 ms after that is refused again.
    for (const auto& p : presses) {
        time.Advance(p.after);
        Command(family.m_pMain, CUIFamily::kBoardId);
        EXPECT_EQ(p.opens, Shown(family.m_pBoardBox)) << p.after;
        EXPECT_EQ(p.opens ? Lines{} : Lines{"STR_FAMILY_UPDATE_TIME"}, Notices());
        if (p.opens) {
            EXPECT_EQ("408,260 214x148", Rect(family.m_pBoardBox));
        }
        // Hides the box again, so that the next press is judged by whether it opens it.
        mgr().ShowWindow(family.m_pBoardBox, 0);
    }
    wsMultiEdit* edit = family.m_pBoardBox->m_pContent;
    // "hello" is the board text from Join, so it sends nothing. An empty text goes out as one
    // space. The length byte counts the terminator: 2 for the space and 5 for "news".
    const struct {
        std::string typed;
        std::vector<Record> sent;
    } texts[] = {
        {"hello", {}},
        {"", {{PacketType::KELGP_C_TYPE_FAMILYBOARD, U32s({0}) + std::string("\x02 \0", 3)}}},
        {"news", {{PacketType::KELGP_C_TYPE_FAMILYBOARD, U32s({0}) + std::string("\x05news\0", 6)}}},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.typed);
        // Opened directly and not by the board button, so the wait of a minute plays no part.
        Open(family.m_pBoardBox);
        edit->Clear();
        edit->AppendString(t.typed.c_str());
        Command(family.m_pBoardBox, CUIFamily::kInputOkId);
        EXPECT_FALSE(Shown(family.m_pBoardBox));
        EXPECT_EQ(t.sent, Requests());
    }
}

TEST_F(FamilyCommandsTest, InvitationsGoOnlyToNearPlayersWithoutAFamily) {
    Join(0xFFFFFFFF);
    // 401 is one step too far; at 400, further down, the invitation goes out.
    players.FindActorById(kGil)->SetPosition(401, 0);
    // Cid is also in the member list, but the family id set on the scene's player decides: 8 is
    // not the own family, so the notice is "other" and not "here".
    players.SetFamilyId(players.FindIndex(kCid), 8);
    const struct {
        uint32_t target;
        std::string notice;
    } cases[] = {{kGil, "Gil far"}, {kBob, "Bob here"}, {kCid, "Cid other"}, {99, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        family.InviteToFamily(c.target);
        EXPECT_EQ(c.notice.empty() ? Lines{} : Lines{c.notice}, Notices());
    }
    // Each refusal also writes a line to channel 7, the unknown player's included.
    EXPECT_EQ((Lines{"7 Gil far", "7 Bob here", "7 Cid other", "7 STR_PLAYER_OUT"}), chat.Take())
        << "an unknown player: a line without a notice";
    EXPECT_TRUE(Requests().empty());
    players.FindActorById(kGil)->SetPosition(400, 0);
    family.InviteToFamily(kGil);
    EXPECT_EQ(Lines{"invited Gil"}, Notices());
    EXPECT_EQ((std::vector<Record>{{PacketType::KELGP_C_TYPE_FAMILYINVITE, U32s({0, uint32_t(kGil)})}}), Requests());

    // The invite button starts the pick and hides the main window.
    Open(family.m_pMain);
    Command(family.m_pMain, CUIFamily::kAddId);
    EXPECT_EQ(int(CUIFamily::kInvitePick), pick.m_nMode);
    EXPECT_FALSE(Shown(family.m_pMain));
    // With no family of one's own even a near player cannot be invited.
    model.Reset();
    family.InviteToFamily(kGil);
    EXPECT_EQ(Lines{"STR_NO_JOIN_INVIST"}, Notices());
}

TEST_F(FamilyCommandsTest, TheRequestsHaveTheirLayouts) {
    Join(0xFFFFFFFF, 6, kOwn);
    Open(family.m_pMain);
    Select(kBob);
    Command(family.m_pMain, CUIFamily::kMasterId);
    Command(family.m_pMasterBox, CUIFamily::kBoxOkId);
    Command(family.m_pMain, CUIFamily::kDismissId);
    EXPECT_EQ("STR_FAMILY_DISMISS", LabelText(family.m_pDismissBox->m_pTip));
    Command(family.m_pDismissBox, CUIFamily::kBoxOkId);
    // Two words, then two name fields of 17 bytes each: 3 + 14 and 4 + 13, with zeros filling the
    // rest.
    const std::string invitation = U32s({77, 0}) + std::string("Bob").append(14, '\0') + std::string("Clan").append(13, '\0');
    // An invitation is taken only by a player without a family.
    model.Reset();
    Packet(PacketType::KELGP_G_TYPE_FAMILYINVITATION, invitation);
    Command(family.m_pInviteBox, CUIFamily::kBoxOkId);
    // The requests about the own family begin with a zero word, while the acceptance begins with
    // the invitation's id, 77.
    EXPECT_EQ((std::vector<Record>{{PacketType::KELGP_C_TYPE_FAMILYMASTER, U32s({0, uint32_t(kBob)})},
                                   {PacketType::KELGP_C_TYPE_FAMILYDISSOLVE, U32s({0})},
                                   {PacketType::KELGP_C_TYPE_FAMILYACCEPT, U32s({77, 0})}}),
              Requests());
    EXPECT_EQ(-1, family.m_nInvitation);
    EXPECT_STREQ("", family.m_szInviter);
}

TEST_F(FamilyCommandsTest, InvitationsAreHeldOneAtATimeAndSplitAfter26Bytes) {
    // The inviter's field runs from byte 8 to byte 25 and is filled up with zeros; the family name
    // takes the rest of the record, however long it is.
    auto invite = [&](int32_t id, const std::string& inviter, const std::string& clan) {
        std::string r = U32s({uint32_t(id), 0}) + inviter.substr(0, 17);
        r.resize(25, '\0');
        r += clan;
        return r;
    };
    std::string gbk;
    for (int i = 0; i < 8; ++i) gbk += "\xB0\xA1";
    // " asks you into " has 15 bytes, so "Bobbyb" and "Clanx" make 6 + 15 + 5 = 26 and fit, and
    // one more letter wraps. A two-byte character is not split: after "Bobbybobby" 25 bytes are
    // used, and the whole character moves on. In the last row both names are cut to 16 bytes.
    const struct {
        std::string inviter, clan;
        Lines lines;
    } cases[] = {
        {"Bo", "Clan", {"Bo asks you into Clan"}},
        {"Bobby", "Clan", {"Bobby asks you into Clan"}},
        {"Bobbyb", "Clanx", {"Bobbyb asks you into Clanx"}},
        {"Bobbyb", "Clanxy", {"Bobbyb asks you into Clanx", "y"}},
        {"Bobby", "\xB0\xA1\xB0\xA1", {"Bobby asks you into \xB0\xA1\xB0\xA1"}},
        {"Bobbybobb", "\xB0\xA1\xB0\xA1", {"Bobbybobb asks you into \xB0\xA1", "\xB0\xA1"}},
        {"Bobbybobby", "\xB0\xA1\xB0\xA1", {"Bobbybobby asks you into ", "\xB0\xA1\xB0\xA1"}},
        {std::string(20, 'x'), gbk + gbk + "zz", {std::string(16, 'x') + " asks you ", "into " + gbk}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines[0]);
        Packet(PacketType::KELGP_G_TYPE_FAMILYINVITATION, invite(5, c.inviter, c.clan));
        EXPECT_EQ(c.lines, family.m_pInviteBox->m_pTip->m_vecLines);
        // Lets go of the held invitation, or the next row's record would be ignored.
        family.Reset();
    }
    Notices();
    Packet(PacketType::KELGP_G_TYPE_FAMILYINVITATION, invite(5, "Bob", "Clan"));
    Packet(PacketType::KELGP_G_TYPE_FAMILYINVITATION, invite(6, "Cid", "Other"));
    EXPECT_EQ(5, family.m_nInvitation) << "one held at a time";
    EXPECT_EQ(Lines{"Bob asks you into Clan"}, Notices());
    family.Reset();
    // -1 is the mark for "no invitation", so a record with that id is not held.
    Packet(PacketType::KELGP_G_TYPE_FAMILYINVITATION, invite(-1, "Bob", "Clan"));
    EXPECT_EQ(-1, family.m_nInvitation);
    Join(0);
    Packet(PacketType::KELGP_G_TYPE_FAMILYINVITATION, invite(5, "Bob", "Clan"));
    EXPECT_EQ(-1, family.m_nInvitation) << "with a family";
    EXPECT_FALSE(Shown(family.m_pInviteBox));
    // A record of two bytes is too short to read; it still counts as handled, and the report names
    // the method.
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_FAMILYINVITATION, std::string("\1\0", 2)));
    EXPECT_TRUE(report().has("CUIFamily::OnInvitation"));
}

TEST_F(FamilyCommandsTest, TheBoardRecordKeepsItsTextInsideTheRecordAndTheLimit) {
    Join(0xFFFFFFFF);
    // The first byte is the length. 132 bytes are accepted; at 133 the old board stays and is
    // posted again. A length of 9 with five bytes behind it changes and posts nothing. The last
    // row keeps the tag in the model but alters its opening part in the chat line.
    const struct {
        std::string record;
        std::string board;
        Lines posted;
    } cases[] = {
        {std::string("\x04news", 5), "news", {"2 news"}},
        {std::string(1, char(133)) + std::string(133, 'y'), "news", {"2 news"}},
        {std::string(1, char(132)) + std::string(132, 'z'), std::string(132, 'z'), {"2 " + std::string(132, 'z')}},
        {std::string("\x09short", 6), std::string(132, 'z'), {}},
        {std::string("\x0C[URL]x[/URL]", 13), "[URL]x[/URL]", {"2 [URl]x[/URL]"}},
    };
    for (const auto& c : cases) {
        Packet(PacketType::KELGP_G_TYPE_FAMILYBOARD, c.record);
        EXPECT_EQ(c.board, model.GetFamily()->m_szNotice);
        EXPECT_EQ(c.posted, chat.Take());
    }
    EXPECT_TRUE(report().has("CUIFamily::OnBoard"));
}

TEST_F(FamilyCommandsTest, TheOwnRemovalTellsTheFreedomOnlyWhenNotAsked) {
    // The notice needs both: a removal that was not asked for and a family whose emblem is loaded.
    const struct {
        bool asked;
        bool emblem;
        bool told;
    } cases[] = {{false, true, true}, {true, true, false}, {false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.asked) + std::to_string(c.emblem));
        Join(0xFFFFFFFF);
        if (!c.emblem)
            emblems.Remove(kFamilyId);
        family.m_bLeaveRequested = c.asked ? 1 : 0;
        // Opens the information window so that its icon holds a reference to the emblem before the
        // removal arrives.
        Command(family.m_pMain, CUIFamily::kEmblemId);
        EXPECT_EQ(c.emblem, family.m_pInfo->m_pIcon->m_Ref.Get() != nullptr);
        Packet(PacketType::KELGP_G_TYPE_FAMILYMEMBERREMOVED, Id(kOwn));
        // The icon has to let go of its reference, as the family's emblem goes away with the
        // family.
        EXPECT_TRUE(family.m_pInfo->m_pIcon->m_Ref.Empty()) << "no emblem the family gave back";
        mgr().ShowWindow(family.m_pInfo, 0);
        EXPECT_EQ(c.told ? Lines{"STR_FAMILY_FREE"} : Lines{}, Notices());
        EXPECT_EQ(0, family.m_bLeaveRequested);
        EXPECT_EQ(-1, model.GetFamily()->m_nId);
        EXPECT_EQ(0, family.m_pMain->m_pList->GetRowCount());
        EXPECT_EQ(0, family.m_pMain->m_pLeave->m_bEnabled);
    }
}

}  // namespace
