// The social dialogs and controllers as the UI managers find them: the
// team's four box records and their releases, the team rows of the fight
// positions, the duel sides, the relation dialog's own boxes, the chat as
// the shell's channels and the hall of fame's packet.
#include <gtest/gtest.h>

#include <string>

#include "client/data/CTeamMemberList.h"
#include "client/dialogs/social/CUITeam.h"
#include "client/dialogs/social/DuelDialogs.h"
#include "client/dialogs/social/RelationDialogs.h"
#include "client/dialogs/social/UIStatistics.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/net/PacketTypes.h"
#include "tests/client/dialogs/DialogFixture.h"
#include "tests/client/shell/ShellUiFixture.h"

namespace {

using dialogtest::CountedObject;
using dialogtest::Rect;

class SocialDialogsTest : public shelltest::ShellUiFixture {
protected:
    wsDialogBase* Box() { return mgr().TCreateWindow<wsDialogBase>("box", 0, 0, 0, 10, 10); }
};

TEST_F(SocialDialogsTest, EachTeamBoxRecordReleasesAsItsShapeSays) {
    CountedObject sound;
    {
        // With a window: the words go with it; without: only the interface.
        TeamKickOutRecord kick;
        kick.m_pManager = &mgr();
        kick.m_pWindow = Box();
        kick.m_nWords[0] = kick.m_nIds[1] = kick.m_nLastWord = 5;
        kick.m_Interface = ekRef<IEngineObject>::Share(&sound);
        wsDialogBase* w = kick.m_pWindow;
        kick.Release();
        EXPECT_FALSE(mgr().IsWindow(w));
        EXPECT_EQ(0, kick.m_nWords[0]);
        EXPECT_EQ(0, kick.m_nLastWord);
        EXPECT_EQ(-1, kick.m_nIds[1]);
        EXPECT_EQ(1, sound.refs);
        kick.m_nWords[0] = kick.m_nIds[1] = 6;
        kick.m_Interface = ekRef<IEngineObject>::Share(&sound);
        kick.Release();
        EXPECT_EQ(6, kick.m_nWords[0]) << "no window: the words stay";
        EXPECT_EQ(6, kick.m_nIds[1]);
        EXPECT_EQ(1, sound.refs);
    }
    {
        // The word and the ids are reset whether or not a window was there.
        TeamLeaveRecord leave;
        leave.m_pManager = &mgr();
        leave.m_nWord = leave.m_bFlag = leave.m_nIds[0] = 3;
        leave.Release();
        EXPECT_EQ(0, leave.m_nWord);
        EXPECT_EQ(-1, leave.m_nIds[0]);
        EXPECT_EQ(3, leave.m_bFlag) << "the flag goes with a window only";
        leave.m_pWindow = Box();
        leave.Release();
        EXPECT_EQ(0, leave.m_bFlag);
        EXPECT_EQ(nullptr, leave.m_pWindow);
    }
    {
        UIStatisticsRecord invite;
        invite.m_pManager = &mgr();
        invite.m_pWindow = Box();
        invite.m_nWords[2] = 9;
        invite.m_Interface = ekRef<IEngineObject>::Share(&sound);
        UIStatistics::Destroy(invite);
        EXPECT_EQ(nullptr, invite.m_pWindow);
        EXPECT_EQ(0, invite.m_nWords[2]);
        EXPECT_EQ(1, sound.refs);
    }
    {
        // The manager is forgotten with the window only.
        TeamLeaderRecord leader;
        leader.m_pManager = &mgr();
        leader.m_nWords[1] = 4;
        leader.Release();
        EXPECT_EQ(&mgr(), leader.m_pManager);
        EXPECT_EQ(4, leader.m_nWords[1]);
        leader.m_pWindow = Box();
        leader.Release();
        EXPECT_EQ(nullptr, leader.m_pManager);
        EXPECT_EQ(0, leader.m_nWords[1]);
    }
    EXPECT_EQ(0u, mgr().GetNormalList().size());
}

TEST_F(SocialDialogsTest, TheTeamStartsEmptyAndFindsItsMembersByFightPosition) {
    CTeamMemberList team;
    for (uint32_t id : {11u, 22u, 33u, 44u})
        team.m_Members.push_back(STeamMember{id, {}, "", {}});
    CUITeam controller;
    EXPECT_EQ(1, controller.m_bVisible);
    for (int32_t id : controller.m_nIds)
        EXPECT_EQ(-1, id);
    EXPECT_EQ(std::string(CUITeam::kNameBytes, '\0'), std::string(controller.m_szInviter, CUITeam::kNameBytes));
    EXPECT_EQ(0u, controller.GetMemberIdBySlot(15)) << "without the team";

    ASSERT_EQ(1, controller.Create(&mgr(), nullptr, &team));
    struct Case {
        int position;
        uint32_t id;
    } cases[] = {{15, 44}, {16, 22}, {17, 11}, {18, 33}, {19, 0}, {14, 0}, {20, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.id, controller.GetMemberIdBySlot(c.position)) << c.position;
    EXPECT_EQ(0, controller.OnPacket(PacketType::KELGP_G_TYPE_TEAMLIST, nullptr, 0))
        << "the team's packets wait for its own work";
}

TEST_F(SocialDialogsTest, TheTeamControllerDestroysItsWindowsWhenItGoes) {
    {
        CUITeam controller;
        ASSERT_EQ(1, controller.Create(&mgr(), nullptr, nullptr));
        controller.m_pTeamDlg = Box();
        controller.m_KickOutBox.m_pWindow = Box();
        controller.m_LeaveBox.m_pWindow = Box();
        controller.m_InviteBox.m_pWindow = Box();
        controller.m_LeaderBox.m_pWindow = Box();
        EXPECT_EQ(5u, mgr().GetNormalList().size());
    }
    EXPECT_EQ(0u, mgr().GetNormalList().size());
}

TEST_F(SocialDialogsTest, TheDuelKnowsWhichSideAPlayerIsOn) {
    UIPlayerPK* duel = mgr().TCreateWindow<UIPlayerPK>("PlayerPK", 0, 0, 0, 285, 319);
    for (auto& side : duel->m_Slots)
        for (const SDuelSlot& slot : side)
            EXPECT_EQ(-1, slot.m_nPlayerId);
    for (int32_t id : duel->m_nSlotIds)
        EXPECT_EQ(-1, id);
    EXPECT_EQ(0, duel->FindSide(0xFFFFFFFFu)) << "a free place is nobody's";
    duel->m_Slots[0][4].m_nPlayerId = 100;
    duel->m_Slots[1][0].m_nPlayerId = 200;
    EXPECT_EQ(1, duel->FindSide(100));
    EXPECT_EQ(2, duel->FindSide(200));
    EXPECT_EQ(0, duel->FindSide(300));
    duel->Destroy();
    EXPECT_EQ(0, duel->FindSide(100));

    UIReceivePK* receive = mgr().TCreateWindow<UIReceivePK>("ReceivePK", 0, 0, 0, 211, 95);
    EXPECT_EQ(-1, receive->m_nChallengerId);
    receive->SetChallenger(100234, "someone");
    EXPECT_EQ(100234, receive->m_nChallengerId) << "kept for the refusal";
}

TEST_F(SocialDialogsTest, TheRelationDialogMakesItsTwoAskBoxesAndTakesThemAlong) {
    UIRelation* relation = mgr().TCreateWindow<UIRelation>("UIRelation", 0, 0, 0, 425, 295);
    ASSERT_NE(nullptr, relation);
    for (UIRelationConfirm* box : {relation->m_pAskMarry, relation->m_pAskRelation}) {
        ASSERT_NE(nullptr, box);
        EXPECT_EQ(Rect(800 - 215, 600 - 150, 211, 95), Rect(box->m_tWndRect));
        EXPECT_EQ(kAnchorRight | kAnchorBottom, box->m_nAnchor);
        EXPECT_FALSE(box->IsVisible());
    }
    EXPECT_STREQ("AskMarryConfirm", relation->m_pAskMarry->Name());
    EXPECT_STREQ("AskRelationConfirm", relation->m_pAskRelation->Name());
    mgr().TDestroyWindow(relation);
    EXPECT_EQ(0u, mgr().GetNormalList().size());
}

TEST_F(SocialDialogsTest, TheHallOfFameShowsItselfForItsPacket) {
    UIStatistics* fame = mgr().TCreateWindow<UIStatistics>("UIStatistics", 0, 0, 0, 404, 319);
    const uint8_t record[] = {0, 0, 0, 0, 1};
    EXPECT_EQ(1, fame->OnPacket(record, sizeof record));
    EXPECT_TRUE(fame->IsVisible());
}

}  // namespace
