// The social dialogs and controllers as the UI managers find them: the
// hall of fame's record, the duel sides, the relation dialog's own boxes, the chat as
// the shell's channels and the hall of fame's packet.
#include <gtest/gtest.h>

#include <string>

#include "client/dialogs/social/DuelDialogs.h"
#include "client/dialogs/social/RelationDialogs.h"
#include "client/dialogs/social/UIStatistics.h"
#include "client/shell/core/GamePointers.h"
#include "tests/client/dialogs/DialogFixture.h"
#include "tests/client/shell/ShellUiFixture.h"

namespace {

using dialogtest::CountedObject;
using dialogtest::Rect;

// Creates social windows through the window manager and checks their starting state, how they
// answer direct calls, and what they release when destroyed. The tests share nothing but the
// fixture's manager, whose list of normal windows must be empty again after a dialog and its boxes
// are gone. Box supplies a small plain dialog where a test needs just some window to own.
class SocialDialogsTest : public shelltest::ShellUiFixture {
protected:
    wsDialogBase* Box() { return mgr().TCreateWindow<wsDialogBase>("box", 0, 0, 0, 10, 10); }
};

TEST_F(SocialDialogsTest, TheHallOfFameRecordReleasesItsWindowAndInterface) {
    CountedObject sound;
    UIStatisticsRecord record;
    record.m_pManager = &mgr();
    record.m_pWindow = Box();
    // A nonzero word, so that the check after Destroy can see it being cleared.
    record.m_nWords[2] = 9;
    record.m_Interface = ekRef<IEngineObject>::Share(&sound);
    UIStatistics::Destroy(record);
    EXPECT_EQ(nullptr, record.m_pWindow);
    EXPECT_EQ(0, record.m_nWords[2]);
    // One reference is left: the record gave up its own hold and no more.
    EXPECT_EQ(1, sound.refs);
    EXPECT_EQ(0u, mgr().GetNormalList().size());
}

TEST_F(SocialDialogsTest, TheDuelKnowsWhichSideAPlayerIsOn) {
    UIPlayerPK* duel = mgr().TCreateWindow<UIPlayerPK>("PlayerPK", 0, 0, 0, 285, 319);
    for (auto& side : duel->m_Slots)
        for (const SDuelSlot& slot : side)
            EXPECT_EQ(-1, slot.m_nPlayerId);
    for (int32_t id : duel->m_nSlotIds)
        EXPECT_EQ(-1, id);
    // 0xFFFFFFFF has the same 32 bits as the -1 that marks a free place, so a plain comparison
    // would report a side here.
    EXPECT_EQ(0, duel->FindSide(0xFFFFFFFFu)) << "a free place is nobody's";
    // The last place tried on one side and the first on the other. FindSide returns the side's
    // index plus one, leaving 0 for a player on neither.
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
    for (const char* part : {"", "downbt", "downbtdown", "upbt", "upbtdown"})
        PutImage(std::string("UIGame/UIQQ/scrollbar") + part, 15, 10, 0x07FF);
    UIRelation* relation = mgr().TCreateWindow<UIRelation>("UIRelation", 0, 0, 0, 425, 295);
    ASSERT_NE(nullptr, relation);
    for (UIRelationConfirm* box : {relation->m_pAskMarry, relation->m_pAskRelation}) {
        ASSERT_NE(nullptr, box);
        // On an 800 by 600 screen this is 585, 450; the anchors tie the box to the lower right
        // corner.
        EXPECT_EQ(Rect(800 - 215, 600 - 150, 211, 95), Rect(box->m_tWndRect));
        EXPECT_EQ(kAnchorRight | kAnchorBottom, box->m_nAnchor);
        EXPECT_FALSE(box->IsVisible());
    }
    EXPECT_STREQ("AskMarryConfirm", relation->m_pAskMarry->Name());
    EXPECT_STREQ("AskRelationConfirm", relation->m_pAskRelation->Name());
    mgr().TDestroyWindow(relation);
    // Only the relation dialog was destroyed, so an empty list means both ask boxes went with it.
    EXPECT_EQ(0u, mgr().GetNormalList().size());
}

TEST_F(SocialDialogsTest, TheHallOfFameShowsItselfForItsPacket) {
    UIStatistics* fame = mgr().TCreateWindow<UIStatistics>("UIStatistics", 0, 0, 0, 404, 319);
    // The test never shows the window itself, so its visibility below comes from this record.
    const uint8_t record[] = {0, 0, 0, 0, 1};
    EXPECT_EQ(1, fame->OnPacket(record, sizeof record));
    EXPECT_TRUE(fame->IsVisible());
}

}  // namespace
