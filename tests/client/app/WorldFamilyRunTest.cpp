// The family on loopback: the server's family of two, whose master is the
// own player (0x42A0 kind 1, with its emblem 0x42A7), fills the family
// window "ALT+B" opens; a new board text goes out as request 310 and the
// server's board (0x42A8) shows in the window.
#include <gtest/gtest.h>

#include <cstring>

#include "client/data/SFamilyInfo.h"
#include "client/dialogs/common/CommonBoxes.h"
#include "client/dialogs/common/RowListCtrl.h"
#include "client/dialogs/social/CUIFamily.h"
#include "client/dialogs/social/FamilyMainDlg.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "client/shell/net/PacketTypes.h"
#include "tests/client/app/WorldRunFixture.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsMultiEdit.h"

namespace {

// Runs a family whose master is the own player from the server's records to the window and back.
// The master's id in the settings makes the own player the one who may write the board. The test
// waits for the family data before it opens the window, then types a text, finds it in the
// server's received records, and last expects it in the player's data and in the window.
testserver::WorldSettings FamilyWorld() {
    testserver::WorldSettings w;
    w.familyMaster = testserver::kSampleRoleId;
    return w;
}

class WorldFamilyRunTest : public worldrun::WorldRunFixture {
protected:
    WorldFamilyRunTest() : WorldRunFixture(FamilyWorld()) {}
};

TEST_F(WorldFamilyRunTest, TheFamilyKeyShowsTheMembersAndANewBoardTextComesBack) {
    EnterWorld();
    if (HasFatalFailure())
        return;
    auto* ui = dynamic_cast<clMapUIMgr*>(mainScene->GetUI());
    ASSERT_NE(nullptr, ui);
    // Held by reference, so the waits below see what later records write into it.
    const SFamilyInfo& family = ui->Player()->m_Family;
    ASSERT_TRUE(TurnUntil([&] { return family.m_nId == testserver::kSampleFamilyId; })) << "no family arrived";
    for (int i = 0; i < 10; ++i) Turn();
    FamilyMainDlg* main = ui->Family()->m_pMain;
    ASSERT_NE(nullptr, main);
    // "ALT+B".
    logic->PostEvent(kEventKeyboard, kInputKeyDown | 0x30, kInputKeyDown | 0x30, kModifierAlt, nullptr);
    // Both conditions must hold before the row lookup below, which uses its result without a null
    // check.
    ASSERT_TRUE(TurnUntil([&] { return main->IsVisible() && main->m_pList->GetRowCount() == 2; }))
        << "the members never showed: shown " << main->IsVisible() << " rows " << main->m_pList->GetRowCount();
    EXPECT_STREQ("Bob", main->m_pList->FindRow(testserver::kSampleFamilyMember)->Cell(FamilyMainDlg::kNameColumn)->GetText());
    ASSERT_FALSE(main->m_pName->m_vecLines.empty());
    EXPECT_EQ(testserver::kSampleFamilyName, main->m_pName->m_vecLines[0]);
    EXPECT_EQ(1, main->CommandButton(FamilyMainDlg::kBoardId)->m_bEnabled) << "the master may write the board";
    for (int i = 0; i < 20; ++i) Turn();
    Dump("family");

    Click(main->CommandButton(FamilyMainDlg::kBoardId));
    // The box is fetched while it may still be hidden; the wait is for it to become visible.
    UIDescInputBox* box = ui->Family()->m_pBoardBox;
    ASSERT_TRUE(TurnUntil([&] { return box->IsVisible(); })) << "no board box";
    box->m_pContent->AppendString("Meet at dawn");
    Click(box->m_pOk);
    ASSERT_TRUE(TurnUntil([&] {
        // The body is 18 bytes: four zeros, the length 0x0D, the text and its end. The length is
        // 13 because it counts the 12 characters and the closing zero. That zero is added as a
        // separate char, since appending a literal stops at its first zero.
        for (const testserver::Record& r : server->Received())
            if (r.type == PacketType::KELGP_C_TYPE_FAMILYBOARD && r.bytes == std::string(4, '\0') + "\x0DMeet at dawn" + '\0')
                return true;
        return false;
    })) << "no board request";
    // The text in the player's data changes only after the request was seen, so this wait covers
    // the server's answer.
    ASSERT_TRUE(TurnUntil([&] { return std::strcmp(family.m_szNotice, "Meet at dawn") == 0; })) << "no board answer";
    EXPECT_STREQ("Meet at dawn", main->m_pBoard->GetText());
    for (int i = 0; i < 20; ++i) Turn();
    Dump("family-board");
}

}  // namespace
