// The sample client folder holds every image the login and role-selection
// scenes and the role and protection dialogs show, and every text they ask
// for.
#include <gtest/gtest.h>

#include "client/shell/login/LoginSoftKeyboard.h"
#include "client/shell/login/UIProtectDlg.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/role/RoleConfirmDlgs.h"
#include "client/shell/role/UICreateRoleDlg.h"
#include "client/shell/role/UILockAccountTip.h"
#include "client/shell/role/UIRoleSelectDlg.h"
#include "client/shell/role/clGameRoleSelRender.h"
#include "client/shell/text/GameString.h"
#include "tests/client/shell/LoginSceneFixture.h"
#include "tools/samplefolder/SampleFolder.h"

namespace {

class LoginSampleImagesTest : public shelltest::ShellUiFixture {};

// Shows each window and draws each scene once, then searches the captured report for files that
// could not be opened. A missing image is therefore found by its log line and not by a failing
// call.
TEST_F(LoginSampleImagesTest, NothingTheLoginShowsIsMissing) {
    ASSERT_TRUE(samplefolder::WriteLooseFiles(dir().path()));
    shelltest::SceneResources resources;
    shelltest::FakeTaskMgr tasks;
    CKelGameClient client(64, 5, 4096, 4096);
    {
        // The scenes are given pointers to the task manager, the resources and the client. The
        // inner block ends the scenes while all of these still exist.
        clGameLoginRender scene;
        ASSERT_EQ(1, scene.Init(&tasks, SceneContext{&mgr(), &resources, &client}));
        scene.Enter(0);
        // The elements of a braced list in a range-for need one common type, hence the casts to
        // wsDialogBase.
        for (wsDialogBase* w : {static_cast<wsDialogBase*>(scene.GetLoginDlg()), scene.GetAccountsDlg(),
                                scene.GetConnectFailed(), static_cast<wsDialogBase*>(scene.GetSoftKeyboard())})
            mgr().ShowWindow(w, 1);
        scene.GetSoftKeyboard()->OnCtrlNotify(1, LoginSoftKeyboard::kCapsId, nullptr);  // the capitals too
        // These dialogs are made directly at fixed places, without the clicks that would open them
        // in the game.
        mgr().TCreateWindow<UICreateRoleDlg>("create", 0, 297, 148, 206, 304);
        mgr().TCreateWindow<UIDeleteRoleDlg>("Dr", 0, 288, 230, 223, 139);
        mgr().TCreateWindow<UIRestoreRoleDlg>("Rr", 0, 288, 230, 223, 139);
        mgr().TCreateWindow<UIChangeRoleNameDlg>("Crn", 0, 290, 230, 220, 140);
        mgr().TCreateWindow<UIDeleteRoleProtectDlg>("del", 0, 318, 221, 163, 157);
        mgr().TCreateWindow<UIProtectPasswordDlg>("bv", 0, 114, 188, 164, 160);
        mgr().TCreateWindow<UINumberInputDlg>("in", 0, 314, 288, 164, 160);
        // Drawing comes after all windows are shown or created, so that one pass covers the images
        // of every one of them.
        Render(300);
        scene.Render(frame(), 0, 16);
        clGameRoleSelRender roles;
        ASSERT_EQ(1, roles.Init(&tasks, SceneContext{&mgr(), &resources, &client}));
        roles.Enter(1);
        mgr().ShowWindow(roles.GetLockTip(), 1);
        SRoleEntry entry = SRoleEntry::NewRole();
        UIRoleSelectDlg* select = roles.GetRoleSelect().GetSelectDlg();
        // Both slots get the same new-role entry, so each is drawn filled.
        for (int k = 0; k < 2; ++k)
            select->ShowRole(entry, k);
        select->SetCountdown(1000, 1);
        select->UpdateButtons();
        roles.Render(frame(), 0, 16);
        // A second pass at the smaller desktop size covers the images used by that layout alone.
        // The dialogs are shown again after the change, and the usual size is restored afterwards.
        mgr().SetDesktopSize(640, 480);  // the small slots
        roles.GetRoleSelect().ShowDialogs(1);
        roles.Render(frame(), 0, 16);
        mgr().SetDesktopSize(800, 600);
        // The report is read once both scenes have been drawn, so one loop covers everything
        // above, and each missing file fails with its own line.
        for (const std::string& line : report().lines())
            EXPECT_EQ(std::string::npos, line.find("Open file for read failed")) << line;
    }
    // A key that comes back unchanged counts as a missing text.
    for (const char* key : shelltest::kKeys)
        EXPECT_STRNE(key, GetGameStringByKey(key)) << key << " has a text of its own";
    for (const char* key : shelltest::kRoleKeys)
        EXPECT_STRNE(key, GetGameStringByKey(key)) << key << " has a text of its own";
}

}  // namespace
