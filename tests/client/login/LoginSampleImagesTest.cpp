// The sample client folder holds every image the login and role-selection
// scenes and the role and protection dialogs show, every text they ask for,
// and a caption in every button picture.
#include <gtest/gtest.h>

#include <functional>

#include "client/login/LoginSoftKeyboard.h"
#include "client/login/UILogoDlg.h"
#include "client/login/UIProtectDlg.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/role/RoleConfirmDlgs.h"
#include "client/role/UICreateRoleDlg.h"
#include "client/role/UILockAccountTip.h"
#include "client/role/UIRoleSelectDlg.h"
#include "client/role/clGameRoleSelRender.h"
#include "client/shell/text/GameString.h"
#include "tests/client/shell/LoginSceneFixture.h"
#include "tests/support/FrameDump.h"
#include "tests/support/Surface16.h"
#include "tools/samplefolder/SampleFolder.h"
#include "tools/samplefolder/SampleImages.h"
#include "ui/controls/wsButton.h"
#include "ui/dialogs/wsTip.h"

namespace {

class LoginSampleImagesTest : public shelltest::ShellUiFixture {
protected:
    // Every dialog of the login and role screens made from the sample
    // folder, shown in each layout; seen gets them while they live.
    void ShowEverything(const std::function<void(const std::vector<wsDialogBase*>&)>& seen) {
        ASSERT_TRUE(samplefolder::WriteLooseFiles(dir().path()));
        shelltest::SceneResources resources;
        shelltest::FakeTaskMgr tasks;
        CKelGameClient client(64, 5, 4096, 4096);
        clGameLoginRender scene;
        ASSERT_EQ(1, scene.Init(&tasks, SceneContext{&mgr(), &resources, &client}));
        scene.Enter(0);
        // (The message boxes keep the fixture's pictures.)
        std::vector<wsDialogBase*> dialogs = {scene.GetLogo(), scene.GetLoginDlg(), scene.GetAccountsDlg(),
                                              scene.GetConnectFailed(), scene.GetSoftKeyboard()};
        for (wsDialogBase* w : {static_cast<wsDialogBase*>(scene.GetLoginDlg()), scene.GetAccountsDlg(),
                                scene.GetConnectFailed(), static_cast<wsDialogBase*>(scene.GetSoftKeyboard())})
            mgr().ShowWindow(w, 1);
        scene.GetSoftKeyboard()->OnCtrlNotify(1, LoginSoftKeyboard::kCapsId, nullptr);  // the capitals too
        dialogs.push_back(mgr().TCreateWindow<UICreateRoleDlg>("create", 0, 297, 148, 206, 304));
        dialogs.push_back(mgr().TCreateWindow<UIDeleteRoleDlg>("Dr", 0, 288, 230, 223, 139));
        dialogs.push_back(mgr().TCreateWindow<UIRestoreRoleDlg>("Rr", 0, 288, 230, 223, 139));
        dialogs.push_back(mgr().TCreateWindow<UIChangeRoleNameDlg>("Crn", 0, 290, 230, 220, 140));
        dialogs.push_back(mgr().TCreateWindow<UIDeleteRoleProtectDlg>("del", 0, 318, 221, 163, 157));
        dialogs.push_back(mgr().TCreateWindow<UIProtectPasswordDlg>("bv", 0, 114, 188, 164, 160));
        dialogs.push_back(mgr().TCreateWindow<UINumberInputDlg>("in", 0, 314, 288, 164, 160));
        Render(300);
        scene.Render(frame(), 0, 16);
        ektest::DumpFrame(*frame(), "LoginSample-login");
        clGameRoleSelRender roles;
        ASSERT_EQ(1, roles.Init(&tasks, SceneContext{&mgr(), &resources, &client}));
        roles.Enter(1);
        mgr().ShowWindow(roles.GetLockTip(), 1);
        SRoleEntry entry = SRoleEntry::NewRole();
        UIRoleSelectDlg* select = roles.GetRoleSelect().GetSelectDlg();
        dialogs.push_back(select);
        dialogs.push_back(roles.GetLockTip());
        for (int k = 0; k < 2; ++k)
            select->ShowRole(entry, k);
        select->SetCountdown(1000, 1);
        select->UpdateButtons();
        roles.Render(frame(), 0, 16);
        ektest::DumpFrame(*frame(), "LoginSample-roles");
        mgr().SetDesktopSize(640, 480);  // the small slots
        roles.GetRoleSelect().ShowDialogs(1);
        roles.Render(frame(), 0, 16);
        ektest::DumpFrame(*frame(), "LoginSample-roles-small");
        mgr().SetDesktopSize(800, 600);
        seen(dialogs);
    }
};

TEST_F(LoginSampleImagesTest, NothingTheLoginShowsIsMissing) {
    ShowEverything([&](const std::vector<wsDialogBase*>&) {
        for (const std::string& line : report().lines()) {
            EXPECT_EQ(std::string::npos, line.find("Open file for read failed")) << line;
            EXPECT_EQ(std::string::npos, line.find("failed")) << line;
        }
    });
    for (const char* key : shelltest::kKeys)
        EXPECT_STRNE(key, GetGameStringByKey(key)) << key << " has a text of its own";
    for (const char* key : shelltest::kRoleKeys)
        EXPECT_STRNE(key, GetGameStringByKey(key)) << key << " has a text of its own";
}

// Every picture of every button carries its caption, in every state: the
// only buttons without are the soft keyboard's character keys, whose
// characters are drawn over a blank key, and the buttons drawn on their
// dialog's own picture (no picture of their own).
TEST_F(LoginSampleImagesTest, EveryButtonPictureCarriesItsCaption) {
    int checked = 0;
    ShowEverything([&](const std::vector<wsDialogBase*>& dialogs) {
        for (wsDialogBase* dialog : dialogs) {
            ASSERT_NE(nullptr, dialog);
            for (wsControl* control : dialog->m_vecCtrls) {
                auto* button = dynamic_cast<wsButton*>(control);
                if (!button || (dynamic_cast<SoftKeyButton*>(button) && button->m_nCtrlId >= 33 &&
                                button->m_nCtrlId <= 126))
                    continue;
                for (int id : button->m_nImages) {
                    if (id <= 0)
                        continue;
                    int w = 0, h = 0;
                    button->m_pImageSource->GetFrameSize(id, &w, &h);
                    ektest::Surface16 picture(w, h, 0xF81F);
                    button->m_pImageSource->DrawImage(id, 0, 0, picture.get());
                    EXPECT_GE(picture.count(samplefolder::kCaptionColour), 8)
                        << "button \"" << button->m_szName << "\" (id " << button->m_nCtrlId << ") of "
                        << dialog->m_szName << ", image " << id;
                    ++checked;
                }
            }
        }
    });
    EXPECT_GT(checked, 100) << "the pictures of every dialog's buttons";
}

// The tool tip of the log-in's fields, in the sample folder's frame: one
// rim round the whole box, the inside one colour below the text, no seams
// where the frame's parts meet.
TEST_F(LoginSampleImagesTest, TheTipsFrameIsOneFrame) {
    ASSERT_TRUE(samplefolder::WriteLooseFiles(dir().path()));
    wsTip* tip = mgr().TCreateWindow<wsTip>("UITipDlg", kWndTip, 0, 0, 100, 100);
    ASSERT_NE(nullptr, tip);
    tip->SetBorder("UIGame\\AssembleDlgBk.mgff");
    ASSERT_GT(tip->GetBorder(), 0);
    tip->m_nTextSize = 12;
    tip->SetMaxWidth(16 * 12);
    tip->SetText(GetGameStringByKey("STR_LOGIN_PASSWD_TIP"));
    ektest::Surface16 surface(400, 300, 0x0000);
    tip->Draw(surface.get());
    ektest::DumpFrame(*surface.get(), "LoginSample-tip");
    // The box the frame's tiles cover: whole 16-pixel tiles, one more than
    // the text and its margin need.
    const int x0 = tip->GetTipX(), y0 = tip->GetTipY();
    const int w = ((tip->GetTipWidth() + 21) / 16 + 1) * 16, h = ((tip->GetTipHeight() + 21) / 16 + 1) * 16;
    const uint16_t rim = surface.at(x0 + w / 2, y0), inside = surface.at(x0 + w / 2, y0 + h - 8);
    EXPECT_NE(rim, inside);
    std::string seams;
    for (int x = x0 + 4; x < x0 + w - 4; ++x) {
        if (surface.at(x, y0) != rim || surface.at(x, y0 + h - 1) != rim)
            seams += " rim at x " + std::to_string(x);
        if (surface.at(x, y0 + h - 8) != inside)
            seams += " inside at x " + std::to_string(x);
    }
    for (int y = y0 + 4; y < y0 + h - 4; ++y)
        if (surface.at(x0, y) != rim || surface.at(x0 + w - 1, y) != rim)
            seams += " rim at y " + std::to_string(y);
    EXPECT_EQ("", seams);
}

}  // namespace
