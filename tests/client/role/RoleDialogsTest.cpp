// The logo screen, the create dialog (sex, hair piece, head image, name)
// and the two-button role dialogs "Dr", "Rr" and "Crn", driven by clicks,
// keys and character messages.
#include <gtest/gtest.h>

#include <cstring>

#include "client/login/UILogoDlg.h"
#include "client/role/RoleConfirmDlgs.h"
#include "client/role/UICreateRoleDlg.h"
#include "platform/window/WinMessage.h"
#include "tests/client/shell/ShellUiFixture.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsCheckBox.h"
#include "ui/controls/wsMultiEdit.h"
#include "ui/controls/wsPicture.h"

namespace {

using shelltest::ShellUiFixture;

// Scan code 1 is the Escape key, wrapped as the key-down message that Key() sends.
constexpr uint32_t kEscape = wsKeyDown(0x01);

class CreateRoleTest : public ShellUiFixture {
protected:
    // The owner is a log, so a test can tell what the dialog passes on from what it handles
    // itself. SetRole starts from NewRole(), which the tests expect to be male with hair piece 0
    // and head image 0.
    void SetUp() override {
        ShellUiFixture::SetUp();
        dlg = OpenDialog<UICreateRoleDlg>(297, 148, 206, 304, "create");
        ASSERT_NE(nullptr, dlg);
        dlg->SetOwner(&owner);
        dlg->SetRole(SRoleEntry::NewRole());
    }
    wsControl* Ctrl(int id) { return dlg->GetControl(id); }

    UICreateRoleDlg* dlg = nullptr;
    uitest::NotifyLog owner;
};

// Male hair pieces run from 0 to 4 and female ones from 5 to 9. Switching sex keeps the position
// within the range by adding or taking away 5, so 0 becomes 5 and then 0 again, and the two boxes
// stay opposite.
TEST_F(CreateRoleTest, SexSwitchMovesThePartTwoPieceAndBack) {
    EXPECT_EQ(1u, dlg->GetRole().sex);
    EXPECT_EQ(1, dlg->m_pMale->GetState());
    EXPECT_EQ(0, dlg->m_pFemale->GetState());
    ClickControl(Ctrl(UICreateRoleDlg::kFemaleBoxId));
    EXPECT_EQ(0u, dlg->GetRole().sex);
    EXPECT_EQ(5, dlg->GetRole().piece2);
    EXPECT_EQ(0, dlg->m_pMale->GetState());
    EXPECT_EQ(1, dlg->m_pFemale->GetState());
    ClickControl(Ctrl(UICreateRoleDlg::kMaleBoxId));
    EXPECT_EQ(1u, dlg->GetRole().sex);
    EXPECT_EQ(0, dlg->GetRole().piece2);
    EXPECT_TRUE(owner.notes.empty()) << "the controls report to the dialog, not to its owner";
}

// The hair range depends on the sex: left at 5 stays at 5 for a female role, though 4 would be a
// valid male piece. Switching at 9 gives 4, the top of the male range.
TEST_F(CreateRoleTest, HairAndHeadStopAtTheirEnds) {
    ClickControl(Ctrl(UICreateRoleDlg::kFemaleBoxId));
    ClickControl(Ctrl(UICreateRoleDlg::kHairLeftId));
    EXPECT_EQ(5, dlg->GetRole().piece2) << "HL at piece 5 of a female role";
    // Four clicks lead from 5 to 9; the other two must have no effect.
    for (int i = 0; i < 6; ++i)
        ClickControl(Ctrl(UICreateRoleDlg::kHairRightId));
    EXPECT_EQ(9, dlg->GetRole().piece2);
    ClickControl(Ctrl(UICreateRoleDlg::kMaleBoxId));
    EXPECT_EQ(4, dlg->GetRole().piece2);
    ClickControl(Ctrl(UICreateRoleDlg::kHairRightId));
    EXPECT_EQ(4, dlg->GetRole().piece2);

    ClickControl(Ctrl(UICreateRoleDlg::kHeadLeftId));
    EXPECT_EQ(0, dlg->GetRole().headImage);
    // 24 clicks reach the last head image and six more press against the end.
    for (int i = 0; i < 30; ++i)
        ClickControl(Ctrl(UICreateRoleDlg::kHeadRightId));
    EXPECT_EQ(24, dlg->GetRole().headImage);
    // One step back gives 23, so the surplus clicks weren't stored up anywhere.
    ClickControl(Ctrl(UICreateRoleDlg::kHeadLeftId));
    EXPECT_EQ(23, dlg->GetRole().headImage);
}

// A refused name shows a notice, keeps the dialog open and tells the owner nothing. An accepted
// one is stored in the role, closes the dialog and reports kOkId. The notice's number differs by
// reason: 8 for too short, 7 for not allowed.
TEST_F(CreateRoleTest, NamesAreCheckedBeforeTheOwnerHearsOfThem) {
    dlg->SetFocusCtrl(dlg->m_pName);
    Type("abc");
    ClickControl(Ctrl(UICreateRoleDlg::kOkId));
    EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"STR_NAME_SHORT", 8}}), Notices());
    EXPECT_TRUE(owner.notes.empty());
    EXPECT_TRUE(dlg->IsVisible());

    ClearNotices();
    // The refused text stays in the edit, so it is cleared before the next name is typed.
    dlg->m_pName->Clear();
    dlg->SetFocusCtrl(dlg->m_pName);
    Type("xbadx");
    ClickControl(Ctrl(UICreateRoleDlg::kOkId));
    EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"STR_NAME_INVALID", 7}}), Notices());

    ClearNotices();
    dlg->m_pName->Clear();
    dlg->SetFocusCtrl(dlg->m_pName);
    Type("hero7\r");  // Enter in the name confirms
    ASSERT_EQ(1u, owner.notes.size());
    EXPECT_EQ(UICreateRoleDlg::kOkId, owner.notes[0].id);
    EXPECT_STREQ("hero7", dlg->GetRole().name);
    EXPECT_FALSE(dlg->IsVisible());

    // Confirming closed the dialog; it has to be shown again before Escape can reach it.
    mgr().ShowWindow(dlg, 1);
    Key(kEscape);
    ASSERT_EQ(2u, owner.notes.size());
    EXPECT_EQ(UICreateRoleDlg::kCancelId, owner.notes[1].id);
}

// With no models there is nothing to build: BuildPreview returns 0 and the ready flag stays 0.
// Drawing the dialog must still work in that state.
TEST_F(CreateRoleTest, NoPreviewWithoutModels) {
    EXPECT_EQ(0, dlg->BuildPreview());
    EXPECT_EQ(0, dlg->m_bPreviewReady);
    Render();  // draws the dialog only
}

class RoleConfirmTest : public ShellUiFixture {};

// Runs the same four inputs through all three dialogs by their common base. 1446 is the confirm
// button's id and 1447 the cancel button's.
TEST_F(RoleConfirmTest, EscapeCancelsAndEnterTakesTheFocusedButton) {
    uitest::NotifyLog log;
    UIDeleteRoleDlg* del = OpenDialog<UIDeleteRoleDlg>(100, 100, 223, 139, "Dr");
    UIRestoreRoleDlg* restore = OpenDialog<UIRestoreRoleDlg>(100, 100, 223, 139, "Rr");
    UIChangeRoleNameDlg* rename = OpenDialog<UIChangeRoleNameDlg>(100, 100, 220, 140, "Crn");
    // The three dialogs lie on the same spot, so all are hidden first and then shown one at a
    // time; otherwise a click or key could land on a neighbour.
    for (RoleConfirmDlg* d : {static_cast<RoleConfirmDlg*>(del), static_cast<RoleConfirmDlg*>(restore),
                              static_cast<RoleConfirmDlg*>(rename)}) {
        ASSERT_NE(nullptr, d);
        d->m_pListener = &log;
        mgr().ShowWindow(d, 0);
    }
    for (RoleConfirmDlg* d : {static_cast<RoleConfirmDlg*>(del), static_cast<RoleConfirmDlg*>(restore),
                              static_cast<RoleConfirmDlg*>(rename)}) {
        SCOPED_TRACE(d->Name());
        log.clear();
        mgr().ShowWindow(d, 1);
        // The default focus decides what a hasty Enter does: deleting and restoring start on
        // cancel, while renaming starts in the edit because a name has to be typed first.
        if (d == rename)
            EXPECT_EQ(rename->m_pName, g_pFocusCtrl) << "the new name takes the focus";
        else
            EXPECT_EQ(d->m_pCancel, g_pFocusCtrl) << "cancel takes the focus";
        Key(kEscape);
        d->SetFocusCtrl(d->m_pConfirm);
        // Enter reaches the focused button as character 13, so the result depends on the
        // SetFocusCtrl call just before it.
        Message(platform::kWmChar, 13, 1);
        d->SetFocusCtrl(d->m_pCancel);
        Message(platform::kWmChar, 13, 1);
        ClickControl(d->m_pConfirm);
        std::vector<int> ids;
        for (const auto& n : log.notes)
            if (n.id != UIChangeRoleNameDlg::kNameId)  // the name edit's own reports
                ids.push_back(n.id);
        // In order: Escape, Enter on confirm, Enter on cancel, a click on confirm.
        EXPECT_EQ((std::vector<int>{1447, 1446, 1447, 1446}), ids);
        mgr().ShowWindow(d, 0);
    }
}

// The rename dialog answers a filtered word with STR_NAME_INVALID2, where the create dialog shows
// STR_NAME_INVALID. Confirm() returns 0 and leaves the dialog open on refusal, and returns 1 and
// closes it on success.
TEST_F(RoleConfirmTest, NewNameUsesTheNewNameNotices) {
    uitest::NotifyLog log;
    UIChangeRoleNameDlg* rename = OpenDialog<UIChangeRoleNameDlg>(100, 100, 220, 140, "Crn");
    ASSERT_NE(nullptr, rename);
    rename->m_pListener = &log;
    rename->SetFocusCtrl(rename->m_pName);
    Type("badguy");
    EXPECT_EQ(0, rename->Confirm());
    EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"STR_NAME_INVALID2", 7}}), Notices());
    EXPECT_TRUE(rename->IsVisible());
    rename->m_pName->Clear();
    Type("goodguy");
    EXPECT_EQ(1, rename->Confirm());
    EXPECT_FALSE(rename->IsVisible());
}

class LogoTest : public ShellUiFixture {};

// Each image is one plain colour, so a single pixel tells which of them was drawn there.
TEST_F(LogoTest, PictureByWidthAndEveryWayOnReportsLogoGoOn) {
    PutImage("UIGame/UILogin/Logoscreen/背景800", 800, 600, uitest::kBlue);
    PutImage("UIGame/UILogin/Logoscreen/开始按钮(nor)", 148, 36, uitest::kGreen);
    uitest::NotifyLog log;
    UILogoDlg* logo = mgr().TCreateWindow<UILogoDlg>("LogoScreen", 0, 0, 0, 1, 1);
    ASSERT_NE(nullptr, logo);
    logo->m_pListener = &log;
    mgr().ShowWindow(logo, 1);
    Render(300);  // past the fade
    EXPECT_EQ(uitest::kBlue, Pixel(10, 10));
    EXPECT_EQ(uitest::kGreen, Pixel(326, 282));  // the button at ((800 - 148) / 2, (600 - 36) / 2)
    // One pixel up and left of the button's corner at (326, 282) must still be background, which
    // pins the centring exactly.
    EXPECT_EQ(uitest::kBlue, Pixel(325, 281));
    // The key and the click must be indistinguishable to the listener: the same id with code 1.
    Key(wsKeyDown(kScanEnter));
    ClickControl(logo->m_pGoOn);
    ASSERT_EQ(2u, log.notes.size());
    for (const auto& n : log.notes) {
        EXPECT_EQ(1, n.code);
        EXPECT_EQ(UILogoDlg::kGoOnId, n.id);
    }
}

}  // namespace
