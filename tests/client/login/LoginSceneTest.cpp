// The login scene driven by synthetic input: its layout, the log-in with
// the settings it writes and the record the server receives, the hand-over
// to the role selection, each failure, returning to it, the soft keyboard,
// the credits and the function buttons.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "client/shell/core/ConsoleSwitches.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "client/login/CreditsScroller.h"
#include "client/login/LoginSoftKeyboard.h"
#include "client/login/UILogoDlg.h"
#include "tests/support/WaitFor.h"
#include "tests/client/shell/LoginSceneFixture.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsCheckBox.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsEffectLabel.h"
#include "ui/controls/wsMultiEdit.h"

namespace {

using Codes = std::vector<std::pair<uint32_t, uint32_t>>;

// Turns the window's edges into left, top, width and height, the form the layout checks are
// written in: edges 257, 160, 542, 332 become {257, 160, 285, 172}.
std::vector<int> Rect(const wsObject* w) {
    const ekRect& r = w->m_tWndRect;
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

using ektest::WaitFor;

// The shared base of the suites here. Those that need another set-up override one hook of the
// fixture (Config, Client or WithAudio) and reuse LogIn, so each failure is reached by the same
// typing and clicking as a log-in that succeeds.
class LoginSceneTest : public shelltest::LoginSceneFixture {
protected:
    // Account and password typed as the player types them, then Ok.
    void LogIn(const char* account, const char* password) {
        // The focus is set explicitly because typed characters go to the focused control, and a
        // returning scene may have put the focus on the password instead.
        dlg->SetFocusCtrl(dlg->m_pAccount);
        Type(account);
        Type("\r");  // Enter in the account goes on to the password
        EXPECT_EQ(dlg->m_pPassword, g_pFocusCtrl);
        Type(password);
        SceneClick(dlg->m_pOk);
        // The click posts the log-in as a message (6, 100) instead of running it on the spot.
        // Without Deliver a test would look at the scene before the log-in has been attempted.
        Deliver();
    }
    // Draws the scene once and returns 1 if the strip at the lower left holds a pixel of the
    // version line's colour, otherwise 0. It is a flag, not a count of pixels. The strip starts at
    // x = 5, so a right bound above 0 means that something was found.
    int VersionPixels() {
        Render(300);
        scene->Render(frame(), 0, 16);
        return int(Bounds(ekRect{5, 580, 200, 594}, 0xEE21).right > 0);
    }
};

TEST_F(LoginSceneTest, LayoutOfTheDialogs) {
    EXPECT_TRUE(scene->GetLogo()->IsVisible());
    EXPECT_FALSE(dlg->IsVisible());
    EXPECT_EQ((std::vector<int>{257, 160, 285, 172}), Rect(dlg));
    for (int id : {640, 641, 642, 643, 644, 649})
        EXPECT_NE(nullptr, dlg->GetControl(id)) << id;
    EXPECT_EQ((std::vector<int>{337, 192, 130, 21}), Rect(dlg->m_pAccount));
    EXPECT_EQ((std::vector<int>{34, 403, 139, 146}), Rect(scene->GetAccountsDlg()));
    for (int id : {630, 631, 632, 633})
        EXPECT_NE(nullptr, scene->GetAccountsDlg()->GetControl(id)) << id;
    EXPECT_EQ((std::vector<int>{288, 230, 223, 139}), Rect(scene->GetConnectFailed()));
    EXPECT_TRUE(mgr().IsTopMost(scene->GetConnectFailed()));
    for (int id : {1, 2})
        EXPECT_NE(nullptr, scene->GetConnectFailed()->GetControl(id)) << id;
    LoginSoftKeyboard* keys = scene->GetSoftKeyboard();
    ASSERT_NE(nullptr, keys);
    EXPECT_EQ((std::vector<int>{227, 374, 345, 141}), Rect(keys));
    EXPECT_TRUE(mgr().IsTopMost(keys));
    EXPECT_FALSE(keys->IsVisible());

    // This has to come before PastTheLogo, since VersionPixels draws the scene in whatever state
    // it is in at that moment.
    EXPECT_EQ(0, VersionPixels()) << "no version line while the logo shows";
    PastTheLogo();
    EXPECT_FALSE(scene->GetLogo()->IsVisible());
    EXPECT_TRUE(dlg->IsVisible());
    EXPECT_TRUE(scene->GetAccountsDlg()->IsVisible());
    EXPECT_EQ(dlg->m_pAccount, g_pFocusCtrl) << "an empty account takes the focus";
    EXPECT_EQ("测试服", dlg->m_pServerName->m_vecLines.at(0));
    // The label is 300 wide and its text takes 60, so an offset of 240 ends the text exactly at
    // the label's right edge.
    EXPECT_EQ(300 - 6 * 10, dlg->m_pServerName->m_nTextOffsetH) << "right-aligned";
    EXPECT_EQ(1, VersionPixels());
    // The sampled point lies above the server name, whose label starts at y = 30, so the text
    // cannot cover the background there.
    EXPECT_EQ(kBackground800, Pixel(600, 20));
    // The server's name, top right, outlined in black on the picture.
    const ekRect label{500, 30, 800, 47};
    EXPECT_EQ((std::vector<int>{500, 30, 300, 17}), Rect(dlg->m_pServerName));
    // Two colours are looked for in the same rectangle: the first is the text itself, the second
    // its black outline.
    EXPECT_GT(Bounds(label, 0xFF12).right, 0);
    EXPECT_GT(Bounds(label, 0x0000).right, 0);

    // The overlay uses the same colour as the version line but sits in the top left corner. That
    // corner is checked empty first, so that a hit after the switch can only come from the
    // overlay.
    EXPECT_EQ(0, Bounds(ekRect{0, 0, 200, 60}, 0xEE21).right);
    SetInfoOverlay(true);
    scene->Render(frame(), 0, 16);
    // The switch is set back right after the frame is drawn, so that it does not stay on after
    // this test. The pixels already in the frame are enough for the check below.
    SetInfoOverlay(false);
    EXPECT_GT(Bounds(ekRect{0, 0, 200, 60}, 0xEE21).right, 0) << "the console's overlay";
}

// Logs in twice with the same fields, first with the save box clear and then with it ticked,
// because the box decides whether the account name reaches the settings.
TEST_F(LoginSceneTest, OkWritesTheSettingsSendsTheRecordAndHandsOver) {
    PastTheLogo();
    LogIn("hero", "pw12");
    const std::string saved = SavedConfig();
    // Although "hero" was typed, the account is written as a single blank: one space belongs to
    // the separator and the second is the value. The same goes for the area.
    for (const char* line : {"saveaccount = 0", "loginmode = 0", "account =  ", "area =  "})
        EXPECT_NE(std::string::npos, saved.find(line)) << line << " in\n" << saved;
    EXPECT_EQ("hero", GetRecordingMessenger().account);
    EXPECT_EQ(4u, GetRecordingMessenger().passwordLength);

    // The record reaches the server some time after the click, so the test polls for it. ASSERT is
    // used because the next lines index the first entry.
    ASSERT_TRUE(WaitFor([&] { return Logins().size() == 1; }));
    EXPECT_EQ("hero", Logins()[0].account);
    EXPECT_EQ("pw12", Logins()[0].password);
    const auto received = server->Received();
    ASSERT_EQ(1u, received.size());
    EXPECT_EQ(0x0FFF, received[0].type);
    // The length 13 is passed because the text contains zero bytes, at the first of which a plain
    // literal would be cut off. It adds up as 3 leading bytes, "hero" and its zero (5), "pw12" and
    // its zero (5).
    EXPECT_EQ(std::string("\0\x05\x05hero\0pw12\0", 13), received[0].bytes);

    // The order is part of the check: the log-in request comes first, then the change of scene,
    // then the message that carries the account block.
    EXPECT_EQ((Codes{{6, 100}, {5, 1}, {7, 200}}), tasks.logic.Codes());
    EXPECT_EQ(2, tasks.logic.posted[1].param) << "to the role selection";
    const auto* block = reinterpret_cast<const LoginAccountBlock*>(tasks.logic.posted[2].param);
    // The message carries the address of the dialog's own block, not a copy. Whoever handles it
    // reads the dialog's memory, so the dialog must still exist by then.
    ASSERT_EQ(&dlg->Block(), block);
    EXPECT_STREQ("hero", block->account);
    // After a successful log-in the password stays in the block for the next scene to read,
    // whereas a failed connection empties it.
    EXPECT_STREQ("pw12", block->password);

    // With the box checked the account is kept.
    SceneClick(dlg->m_pSave);
    // The tick reaches the block with the click itself, before Ok is pressed.
    EXPECT_EQ(1u, dlg->Block().saveAccount);
    SceneClick(dlg->m_pOk);
    // There is no Deliver between the click and this check, so the settings must be written while
    // the click on Ok is handled, not when the posted log-in runs.
    EXPECT_NE(std::string::npos, SavedConfig().find("account = hero"));
    EXPECT_NE(std::string::npos, SavedConfig().find("saveaccount = 1"));
}

TEST_F(LoginSceneTest, EnterOnTheKeyboardCommitsAndLogsInFromTheDialogOnly) {
    // While the logo shows, Enter reaching the scene only commits: the
    // log-in event does nothing with the dialog hidden.
    const ekEvent enter{kEventKeyboard, wsKeyDown(kScanEnter), 0, 0, nullptr};
    scene->OnSubscribedEvent(&enter);
    Deliver();
    // The message is posted even though the dialog is hidden. It is the handling of the log-in
    // that looks at the dialog, which is why no connection follows.
    EXPECT_EQ((Codes{{6, 100}}), tasks.logic.Codes());
    EXPECT_EQ(scene.get(), tasks.logic.posted[0].target);
    EXPECT_EQ(0, server->Connections());

    PastTheLogo();
    dlg->SetFocusCtrl(dlg->m_pAccount);
    Type("hero");
    // With the account field focused, Enter would only move on to the password. Taking the focus
    // away lets the key act as the scene's own Enter.
    dlg->SetFocusCtrl(nullptr);
    SceneKey(wsKeyDown(0x9C));  // keypad Enter
    Deliver();
    ASSERT_TRUE(WaitFor([&] { return Logins().size() == 1; }));
    EXPECT_EQ("", Logins()[0].password) << "an empty password goes out as it is";
}

// Adds nothing to the base and only gives the failure test a suite name of its own.
class LoginFailures : public LoginSceneTest {};

class NoServerAddress : public LoginSceneTest {
protected:
    // The port is given but the address is left out, so the log-in has to stop before it tries to
    // connect.
    std::string Config() const override { return "[NET]\r\nserverport = 1\r\n"; }
};

TEST_F(NoServerAddress, ShowsANotice) {
    PastTheLogo();
    LogIn("hero", "pw");
    EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"STR_READ_CONF_FAILED", 0}}), Notices());
    EXPECT_EQ(5000, wsMessageBoxDlg::GetBox(0)->GetNotices()[0].remainingMs);
    EXPECT_TRUE(dlg->IsVisible());
    // Only the request itself was posted. The absence of (5, 1) and (7, 200) shows that the scene
    // was not handed over.
    EXPECT_EQ((Codes{{6, 100}}), tasks.logic.Codes());
    EXPECT_EQ(0, server->Connections());
}

TEST_F(LoginFailures, ConnectFailureShowsItsDialog) {
    server->Stop();  // nothing listens on the port any more
    PastTheLogo();
    LogIn("hero", "pw");
    wsDialogBase* failed = scene->GetConnectFailed();
    EXPECT_TRUE(failed->IsVisible());
    EXPECT_EQ((Codes{{6, 100}}), tasks.logic.Codes());
    EXPECT_EQ(0, dlg->Block().password[0]) << "the password does not stay in the block";
    // The two buttons differ: 1 just closes the dialog, while 2 closes it and also posts (3, 1),
    // the message that quitting posts too.
    SceneClick(failed->GetControl(1));
    EXPECT_FALSE(failed->IsVisible());
    // Button 1 has hidden the dialog, so it is shown again to give button 2 something to be
    // clicked on.
    mgr().ShowWindow(failed, 1);
    SceneClick(failed->GetControl(2));
    EXPECT_FALSE(failed->IsVisible());
    EXPECT_EQ((Codes{{6, 100}, {3, 1}}), tasks.logic.Codes());
}

class DefaultPort : public LoginSceneTest {
protected:
    // The address is given but the port is left out, so the connection must go to the built-in
    // port 8484.
    std::string Config() const override { return "[NET]\r\nserverip = 127.0.0.1\r\n"; }
};

TEST_F(DefaultPort, IsTheGamePort) {
    // A second server beside the fixture's own. It has to listen on the fixed port 8484, which
    // another program may hold, and in that case the test is skipped rather than failed.
    testserver::TestGameServer game(testserver::Script{}, 10000);
    if (!game.Start(8484))
        GTEST_SKIP() << "port 8484 is taken on this machine";
    PastTheLogo();
    LogIn("hero", "pw");
    ASSERT_TRUE(game.WaitForRecords(1, 5000));
    EXPECT_EQ(0x0FFF, game.Received()[0].type);
    game.Stop();
}

class SendFailure : public LoginSceneTest {
protected:
    // Gives the scene a client on which the log-in ends in the message box instead of the
    // connect-failed dialog. The override returns a member of this class, so the fixture may call
    // it only once construction is over, from SetUp onwards.
    CKelGameClient& Client() override { return unconnected; }
    shelltest::UnconnectedClient unconnected;
};

TEST_F(SendFailure, ShowsTheMessageBox) {
    PastTheLogo();
    LogIn("hero", "pw");
    wsMessageBoxDlg* box = wsMessageBoxDlg::GetBox(wsMessageBoxDlg::kMessageBox);
    EXPECT_TRUE(box->IsVisible());
    // The box goes by the name of the message it shows, which tells this failure from others that
    // use the same box.
    EXPECT_STREQ("STR_LOGIN_FAILED", box->Name());
    EXPECT_EQ((Codes{{6, 100}}), tasks.logic.Codes());
    SceneClick(box->GetOkButton());
    EXPECT_FALSE(box->IsVisible());
    EXPECT_EQ(dlg->m_pAccount, g_pFocusCtrl);
}

TEST_F(LoginSceneTest, ReturningEmptiesThePasswordAndPlaysTheMusic) {
    PastTheLogo();
    LogIn("hero", "pw12");
    // The log-in must have reached the server before the scene is left, so that there is a live
    // connection for the return to close.
    ASSERT_TRUE(WaitFor([&] { return Logins().size() == 1; }));
    scene->Leave(2);
    EXPECT_FALSE(dlg->IsVisible());
    // The hold flag is set and the recorders are emptied on purpose: what is checked after Enter
    // can then only be the work of Enter, not something left from the first visit.
    Client().m_bHoldPackets = 1;
    audio.music.clear();
    audio.stopped.clear();
    GetRecordingMessenger().logouts = 0;
    resources.m_nScreenWidth = 1024;  // the desktop grew meanwhile

    scene->Enter(2);
    EXPECT_TRUE(dlg->IsVisible()) << "the dialogs show at once";
    EXPECT_EQ(dlg->m_pPassword, g_pFocusCtrl);
    // An emptied edit returns a null pointer, not an empty string.
    EXPECT_EQ(nullptr, dlg->m_pPassword->GetText());
    EXPECT_EQ(0, dlg->Block().password[0]);
    EXPECT_FALSE(Client().IsConnected());
    EXPECT_EQ(0, Client().m_bHoldPackets);
    EXPECT_EQ(64u, audio.stopped.size());
    EXPECT_EQ(std::vector<std::string>{"music\\musi0018.mp3 looping"}, audio.music);
    EXPECT_EQ(1, GetRecordingMessenger().logouts);
    EXPECT_EQ(scene.get(), wsMessageBoxDlg::GetBox(wsMessageBoxDlg::kMessageBox)->m_pListener);
    Render(300);
    scene->Render(frame(), 0, 16);
    // This is the same point that shows the 800-wide background in the layout test, so the picture
    // was chosen anew from the width at entry.
    EXPECT_EQ(kBackground1024, Pixel(600, 20));
}

TEST_F(LoginSceneTest, SoftKeyboardEnterLogsInWithoutTheSettings) {
    PastTheLogo();
    // Taken after the logo and before any key is pressed, so that the comparison at the end covers
    // only what the soft keyboard's log-in does.
    const std::string before = SavedConfig();
    SceneClick(dlg->m_pKeyboard);
    LoginSoftKeyboard* keys = scene->GetSoftKeyboard();
    ASSERT_TRUE(keys->IsVisible());
    dlg->m_pAccount->AppendString("hero");
    // A character key has its character as its id, so 'k' and '9' can be looked up directly. The
    // keyboard puts them into the password field, and its Enter then posts the log-in.
    for (int id : {int('k'), int('9'), int(LoginSoftKeyboard::kEnterId)})
        SceneClick(keys->GetControl(id));
    EXPECT_FALSE(keys->IsVisible());
    Deliver();
    ASSERT_TRUE(WaitFor([&] { return Logins().size() == 1; }));
    EXPECT_EQ("k9", Logins()[0].password);
    EXPECT_EQ(before, SavedConfig()) << "the soft keyboard writes no settings";
    EXPECT_EQ((Codes{{6, 100}, {5, 1}, {7, 200}}), tasks.logic.Codes());
}

TEST_F(LoginSceneTest, CreditsRunUntilAPressAndBack) {
    PastTheLogo();
    SceneClick(scene->GetAccountsDlg()->GetControl(clGameLoginRender::kCreditsId));
    EXPECT_FALSE(dlg->IsVisible());
    EXPECT_FALSE(scene->GetAccountsDlg()->IsVisible());
    EXPECT_EQ(CreditsScroller::kRunning, GetCreditsScroller().GetState());
    SceneKey(wsKeyDown(0x1E));
    EXPECT_EQ(CreditsScroller::kRunning, GetCreditsScroller().GetState()) << "other keys leave the credits";
    Render(300);
    for (int i = 0; i < 3; ++i)
        scene->Render(frame(), 0, 25);
    EXPECT_EQ(0, Pixel(400, 10)) << "the black bar over the top";
    // Here it is the release of Escape that ends the credits and brings the dialogs back. With the
    // dialogs showing, the same release quits.
    SceneKey(wsKeyUp(0x01));
    EXPECT_EQ(CreditsScroller::kHidden, GetCreditsScroller().GetState());
    EXPECT_TRUE(dlg->IsVisible());
}

// The scene steps and draws apart, as the frame task drives it: a turn in
// which nothing changed keeps its picture (what drawing it would give, to
// the pixel), a turn after a change is drawn, and windows whose drawing it
// cannot read, the fades and the credits are drawn every turn.
TEST_F(LoginSceneTest, AStillTurnKeepsItsPictureAndAChangeDrawsAgain) {
    // Copies the frame row by row, taking only the visible width of each. A copy is needed because
    // the next turn clears and redraws the same buffer.
    auto pixels = [&] {
        const ekPixelBuffer* f = frame();
        std::vector<uint16_t> out;
        for (int y = 0; y < f->height; ++y)
            out.insert(out.end(), f->rows[y], f->rows[y] + f->width);
        return out;
    };
    // One turn as the frame task runs it, drawn whatever Step says, on a
    // cleared frame.
    auto turn = [&](int delta) {
        // The clock moves by the same amount that Step and Draw are given, so anything that reads
        // the clock agrees with anything that adds up the deltas.
        Advance(unsigned(delta));
        const int step = scene->Step(0, delta);
        // Without clearing, pixels left from the turn before would make a Draw that puts nothing
        // on the frame look right.
        ekClearPixelBuffer(frame());
        scene->Draw(frame(), 0, delta);
        return step;
    };
    EXPECT_EQ(IVideoTask::kMoved, turn(16)) << "the logo";
    EXPECT_EQ(IVideoTask::kMoved, turn(0));
    PastTheLogo();
    // 30 turns of 16 ms are 480 ms. Turns that still belonged to the fade would be counted as
    // moved below.
    for (int i = 0; i < 30; ++i)
        turn(16);  // the dialogs' fade
    // Two seconds of the focused account field, its caret blinking.
    std::vector<uint16_t> kept = pixels();
    int still = 0, moved = 0;
    for (int i = 0; i < 120; ++i) {
        if (turn(16) == IVideoTask::kStill) {
            ++still;
            EXPECT_EQ(kept, pixels()) << i;
        } else {
            ++moved;
            // The reference follows each drawn change, so later still turns are compared with the
            // latest picture, for example the one with the caret now hidden.
            kept = pixels();
        }
    }
    // Of the 120 turns, 1920 ms in all, at most 19 may be drawn. That leaves room for the caret's
    // blinking but not for a scene that redraws without cause.
    EXPECT_GT(still, 100);
    EXPECT_GT(moved, 0) << "the caret";

    struct Change {
        const char* what;
        std::function<void()> make;
        bool shows;  // the fixture's pictures show it
    };
    // The order matters: moving the pointer away is a change only because the entry before it put
    // the pointer over Ok.
    const Change changes[] = {
        {"a character typed", [&] { Type("k"); }, true},
        {"the pointer over Ok",
         [&] {
             const ekRect& r = dlg->m_pOk->m_tWndRect;
             Event(kEventMouse, kMouseMoved, intptr_t(wsPackPoint(r.left + 2, r.top + 2)));
         },
         false},
        {"the pointer away", [&] { Event(kEventMouse, kMouseMoved, intptr_t(wsPackPoint(5, 5))); }, false},
        {"the save box ticked", [&] { SceneClick(dlg->m_pSave); }, false},
    };
    for (const Change& c : changes) {
        // A delta of 0 keeps the caret and the fades from adding a change of their own. The
        // sequence still, moved, still shows that one change costs one drawn turn and no more.
        EXPECT_EQ(IVideoTask::kStill, turn(0)) << c.what;
        kept = pixels();
        c.make();
        EXPECT_EQ(IVideoTask::kMoved, turn(0)) << c.what;
        if (c.shows) {
            EXPECT_NE(kept, pixels()) << c.what;
        }
        EXPECT_EQ(IVideoTask::kStill, turn(0)) << c.what;
    }
    // The soft keyboard is a window whose drawing the scene cannot read.
    SceneClick(dlg->m_pKeyboard);
    ASSERT_TRUE(scene->GetSoftKeyboard()->IsVisible());
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(IVideoTask::kMoved, turn(16)) << i;
}

class NoMusic : public LoginSceneTest {
protected:
    // Without audio there is no player for the credits' music, and the click must then leave the
    // dialogs as they were.
    bool WithAudio() const override { return false; }
};

TEST_F(NoMusic, CreditsNeedTheMediaPlayer) {
    PastTheLogo();
    SceneClick(scene->GetAccountsDlg()->GetControl(clGameLoginRender::kCreditsId));
    EXPECT_TRUE(dlg->IsVisible());
    EXPECT_EQ(CreditsScroller::kHidden, GetCreditsScroller().GetState());
}

TEST_F(LoginSceneTest, FunctionButtonsOpenOnlyWebPagesAndQuitToTheUpdater) {
    PastTheLogo();
    wsDialogBase* buttons = scene->GetAccountsDlg();
    // Counted beforehand, so that beeps made while the logo passed do not matter.
    const size_t beepsBefore = beeps().size();
    SceneKey(0xFF5300B7);  // a held Print Screen, with no video object to take the frame from
    ASSERT_EQ(beepsBefore + 1, beeps().size());
    EXPECT_EQ(0x10, beeps().back()) << "the error beep";
    SceneClick(buttons->GetControl(clGameLoginRender::kRegisterId));
    EXPECT_EQ(std::vector<std::string>{"http://example.com/reg"}, launcher.opened);
    // The web address before this was opened, but this button's address points to a file. The list
    // therefore stays at one entry and the refusal goes to the report under the entry's name.
    SceneClick(buttons->GetControl(clGameLoginRender::kPayId));
    EXPECT_EQ(1u, launcher.opened.size()) << "a file address is not opened";
    EXPECT_TRUE(report().has("[URL] \"pay\""));

    // Escape works in two steps, like pressing a button: the key going down moves the focus to the
    // quit button, and its release triggers it.
    SceneKey(wsKeyDown(0x01));
    EXPECT_EQ(buttons->GetControl(clGameLoginRender::kQuitId), g_pFocusCtrl) << "Escape moves to quit";
    SceneKey(wsKeyUp(0x01));
    EXPECT_EQ((Codes{{3, 1}}), tasks.logic.Codes());
    ASSERT_EQ(1u, launcher.started.size());
    // The leading slash shows that the updater is started by its full path, not by a name that
    // depends on the current directory.
    EXPECT_EQ('/', launcher.started[0].front());
    EXPECT_NE(std::string::npos, launcher.started[0].rfind("/Update.exe"));
    EXPECT_TRUE(launcher.startArguments.empty());

    const ekEvent close{kEventSystem, kSystemCloseRequest, 0, 0, nullptr};
    // A request from the system to close the window posts the same (3, 1) as the quit button.
    scene->OnSubscribedEvent(&close);
    EXPECT_EQ((Codes{{3, 1}, {3, 1}}), tasks.logic.Codes());
}

}  // namespace
