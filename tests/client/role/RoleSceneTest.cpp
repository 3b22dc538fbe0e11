// The role-selection scene against the test server's role script: the role
// list in its slots, create, delete with its countdown, restore, the new
// name, entering the world, the refusals and their way back to the login,
// the reconnection, results and malformed records, and the layouts.
#include <gtest/gtest.h>

#include <cstring>

#include "client/login/AccountMask.h"
#include "client/login/UIProtectDlg.h"
#include "client/role/RoleConfirmDlgs.h"
#include "client/role/UICreateRoleDlg.h"
#include "client/role/UILockAccountTip.h"
#include "client/shell/net/PacketTypes.h"
#include "engine/image/ekScreenFx.h"
#include "tests/client/shell/RoleSceneFixture.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsMultiEdit.h"

namespace {

using Posted = std::vector<std::vector<intptr_t>>;
using NoticeList = std::vector<std::pair<std::string, int>>;

// Gives left, top, width and height, whereas ekRect stores the right and bottom edges. A window
// with left 570 and right 789 yields a width of 219, so layout tests can state sizes directly.
std::vector<int> Rect(const wsObject* w) {
    const ekRect& r = w->m_tWndRect;
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// Tests start with the login done and the first role list already in the slots. Derived fixtures
// override Settings() to change the roles or the answer the test server gives, or Config() to
// change the client's configuration.
class RoleSceneTest : public roletest::RoleSceneFixture {
protected:
    void ClickSlot(int k) { ClickOn(Slot(k)); }
    // Types into the focused control of the active window.
    void TypeName(const char* name) { Type(name); }
    // Reads the time a notice still has left, not the time it was created with. Calls therefore
    // come before the Frame that would use that time up.
    int NoticeMs(size_t i = 0) const {
        return wsMessageBoxDlg::GetBox(wsMessageBoxDlg::kNoticeBox)->GetNotices().at(i).remainingMs;
    }
};

TEST_F(RoleSceneTest, TheRoleListFillsItsSlots) {
    EXPECT_EQ((std::vector<int>{1, 1, 0, 0}), EnabledSlots());
    ASSERT_EQ(2u, Set().GetRoles().size());
    EXPECT_STREQ("Hero1", Slot(0)->m_szName);
    EXPECT_STREQ("Lv 10", Slot(0)->m_szLevel);
    EXPECT_STREQ("Pro1", Slot(0)->m_szProfession);
    EXPECT_EQ("ID " + std::to_string(testserver::kSampleRoleId), Slot(0)->m_szId);
    EXPECT_STREQ("Hero2", Slot(1)->m_szName);
    // The first flag stays 1 without a selection. The other two need a selected role that is not
    // deleted, which is why both turn on after the click on slot 1 below.
    EXPECT_EQ((std::vector<int>{1, 0, 0}), Buttons()) << "nothing selected yet";
    EXPECT_TRUE(select->IsVisible());
    EXPECT_TRUE(select->m_pReturn->m_bEnabled);
    for (int k = 0; k < 4; ++k)
        EXPECT_FALSE(select->GetRestoreButton(k)->IsVisible()) << k;

    ClickSlot(1);
    EXPECT_EQ(1, select->GetSelected());
    EXPECT_EQ(1, Slot(1)->GetState());
    EXPECT_EQ((std::vector<int>{1, 1, 1}), Buttons());
    ClickSlot(0);
    EXPECT_EQ(0, Slot(1)->GetState()) << "one slot is selected at a time";
    EXPECT_EQ(0, select->GetSelected());

    Frame();
    DumpFrame();
    EXPECT_EQ(kBackground, Pixel(200, 300));
    // Slots start at (570, 6) and repeat every 148 pixels. Slot 1 is sampled at (575, 159) and
    // slot 2, which has no role, at (575, 307), five pixels inside each corner.
    EXPECT_EQ(kSlotColour, Pixel(570 + 5, 6 + 148 + 5)) << "a slot with a role";
    EXPECT_EQ(kFreeSlotColour, Pixel(570 + 5, 6 + 2 * 148 + 5)) << "a free slot";

    // Keys: Down and Up move the selection, Esc returns to the login.
    SceneKey(wsKeyDown(kScanDown));
    // Slot 0 was selected by the click above, so Down reaches slot 1. The next Down would land on
    // slot 2, which is disabled, and the selection stays where it is.
    EXPECT_EQ(1, select->GetSelected());
    SceneKey(wsKeyDown(kScanDown));
    EXPECT_EQ(1, select->GetSelected()) << "no enabled slot below";
    SceneKey(wsKeyDown(kScanUp));
    EXPECT_EQ(0, select->GetSelected());
    // Empties the record of posted events, so that the comparison below sees just what Esc causes.
    TakePosted();
    SceneKey(wsKeyDown(0x01));
    // Each entry is event class, code and parameter. Class 5 with code 1 asks for a change of game
    // step, and the parameter names the step: 1 is the login, 2 the role selection, 3 the main
    // scene.
    EXPECT_EQ((Posted{{5, 1, 1}}), TakePosted());
    EXPECT_FALSE(client.IsConnected());
}

TEST_F(RoleSceneTest, TheAccountIsKeptMasked) {
    const LoginAccountBlock& kept = scene->GetAccount();
    EXPECT_STREQ("hero", kept.account);
    // The comparison is bounded to the four characters of the password, because masked bytes need
    // not end in a zero.
    EXPECT_NE(0, std::strncmp("pw12", kept.password, 4));
    // The kept block is const and stays masked; the readable password exists in this local object,
    // which lives until the end of the test.
    ClearAccount clear(kept);
    EXPECT_STREQ("pw12", clear.Get().password);
}

TEST_F(RoleSceneTest, CreateStartsFromTheDefaultRoleAndShowsTheNewOne) {
    ClickOn(select->m_pCreate);
    UICreateRoleDlg* create = Set().GetCreateDlg();
    ASSERT_TRUE(create->IsVisible());
    EXPECT_FALSE(select->IsVisible());
    const SRoleEntry& fresh = create->GetRole();
    // The new role has no id of its own yet. The all-ones value stands until the server's result
    // supplies kFirstNewRoleId, checked at the end.
    EXPECT_EQ(0xFFFFFFFFu, fresh.id);
    EXPECT_EQ((std::vector<int>{1, 255, 1, 0, 3, -1, 0, -1}),
              (std::vector<int>{int(fresh.level), int(fresh.profession), int(fresh.sex), fresh.headImage, fresh.piece5,
                                fresh.piece9, fresh.piece2, fresh.piece4}));
    // Typed characters go to the focused control, so without this focus the name below would not
    // reach the edit.
    EXPECT_EQ(create->m_pName, g_pFocusCtrl);
    TypeName("Knight");
    ClickOn(create->GetControl(UICreateRoleDlg::kOkId));
    // The pending flag is set as soon as the request goes out and is cleared by the result. In
    // between the selection dialog is back on screen, so the flag is what keeps a second create
    // from opening.
    EXPECT_TRUE(Set().IsPending());
    EXPECT_TRUE(select->IsVisible());
    // A second request while the first is out does nothing.
    ClickOn(select->m_pCreate);
    EXPECT_FALSE(create->IsVisible());

    ASSERT_TRUE(Answered());
    EXPECT_FALSE(Set().IsPending());
    ASSERT_EQ(1u, roles->Creates().size());
    const testserver::CreateRoleRequest sent = roles->Creates()[0];
    EXPECT_EQ("Knight", sent.name);
    // These are the defaults read from the fresh role above, sent on unchanged: piece5 3, piece2
    // 0, sex 1, head 0.
    EXPECT_EQ((std::vector<uint32_t>{3, 0, 1, 0}), (std::vector<uint32_t>{sent.piece5, sent.piece2, sent.sex, sent.head}));
    EXPECT_EQ("hero", sent.who.account);
    EXPECT_EQ("pw12", sent.who.password);
    // The two sample roles hold slots 0 and 1, so the new one takes slot 2, the first free slot.
    EXPECT_EQ((std::vector<int>{1, 1, 1, 0}), EnabledSlots());
    EXPECT_STREQ("Knight", Slot(2)->m_szName);
    EXPECT_EQ("ID " + std::to_string(testserver::kFirstNewRoleId), Slot(2)->m_szId);
    ASSERT_EQ(3u, Set().GetRoles().size());
    EXPECT_EQ(testserver::kFirstNewRoleId, Set().GetRoles()[2].id);
}

// Follows one role through the whole cycle: confirmation, the server's result, the running
// countdown, the restore button and the second confirmation. Slot 0 is used throughout so that its
// state can be compared at each stage.
TEST_F(RoleSceneTest, DeleteCountsDownAndRestoreEndsIt) {
    ClickSlot(0);
    ClickOn(select->m_pDelete);
    UIDeleteRoleDlg* confirm = Set().GetDeleteDlg();
    ASSERT_TRUE(confirm->IsVisible());
    EXPECT_EQ((std::vector<int>{0, 0, 0}), Buttons()) << "the buttons wait for the confirmation";
    ClickOn(confirm->m_pConfirm);
    EXPECT_FALSE(confirm->IsVisible());
    ASSERT_TRUE(Answered());
    ASSERT_EQ(1u, roles->Deletes().size());
    EXPECT_EQ(testserver::kSampleRoleId, roles->Deletes()[0].id);
    // This role has no protection flag, so no password is asked for and the field goes out empty.
    // ProtectedRole covers the other path.
    EXPECT_EQ("", roles->Deletes()[0].protection);

    EXPECT_EQ(UIRoleSelect::kDeleteDelayMs, Slot(0)->m_dwCountdown);
    EXPECT_EQ(1, Slot(0)->m_bDeleted);
    EXPECT_TRUE(select->GetRestoreButton(0)->IsVisible());
    EXPECT_FALSE(select->GetRestoreButton(1)->IsVisible());
    EXPECT_EQ((std::vector<int>{1, 0, 0}), Buttons()) << "a deleted role neither enters nor is deleted again";
    // Advance moves the clock and Frame then rebuilds the text. One second off seven full days
    // already reads "6 d 23 h", because minutes and seconds are dropped rather than rounded up.
    Advance(1000);
    Frame();
    DumpFrame();
    EXPECT_STREQ("6 d 23 h", Slot(0)->m_szCountdown);
    EXPECT_EQ(kDeletedColour, Pixel(570 + 12, 6 + 12)) << "the deleted mask";

    // The mouse cannot pick it; the keys can.
    ClickSlot(1);
    // Slot 1 is selected first so that a wrongly accepted click here would show: the selection
    // would go from 1 to 0.
    ClickSlot(0);
    EXPECT_EQ(1, select->GetSelected());
    SceneKey(wsKeyDown(kScanUp));
    EXPECT_EQ(0, select->GetSelected());
    EXPECT_EQ((std::vector<int>{1, 0, 0}), Buttons());
    // Character 13 acts as OK. The deleted role is selected at this point, so it is its deleted
    // state that stops the request, not a missing selection.
    Message(platform::kWmChar, 13, 1);
    EXPECT_TRUE(roles->Enters().empty()) << "Enter does not enter a deleted role";

    ClickOn(select->GetRestoreButton(0));
    UIRestoreRoleDlg* restore = Set().GetRestoreDlg();
    ASSERT_TRUE(restore->IsVisible());
    // The index remembers the slot whose restore button was pressed, independently of the
    // selection. It goes back to -1 once the restore has succeeded.
    EXPECT_EQ(0, Set().GetRestoreIndex());
    ClickOn(restore->m_pConfirm);
    ASSERT_TRUE(Answered());
    ASSERT_EQ(1u, roles->Restores().size());
    EXPECT_EQ(testserver::kSampleRoleId, roles->Restores()[0].id);
    EXPECT_EQ(0u, Slot(0)->m_dwCountdown);
    EXPECT_EQ(0, Slot(0)->m_bDeleted);
    EXPECT_EQ(-1, Set().GetRestoreIndex());
    EXPECT_FALSE(select->GetRestoreButton(0)->IsVisible());
    // Slot 0 is still selected, so ending its deletion is enough to bring all three buttons back
    // without another click.
    EXPECT_EQ((std::vector<int>{1, 1, 1}), Buttons());
}

// Protects the second role alone, so that its deletion has to pass through the password dialog
// between the confirmation and the request.
class ProtectedRole : public RoleSceneTest {
protected:
    testserver::RoleSettings Settings() const override {
        testserver::RoleSettings s = RoleSceneTest::Settings();
        s.roles[1].protectedFlag = 1;
        return s;
    }
};

TEST_F(ProtectedRole, AsksForItsPasswordBeforeTheRequest) {
    ClickSlot(1);
    ClickOn(select->m_pDelete);
    ClickOn(Set().GetDeleteDlg()->m_pConfirm);
    UIDeleteRoleProtectDlg* protect = Set().GetProtectDlg();
    ASSERT_TRUE(protect->IsVisible());
    EXPECT_EQ(nullptr, protect->m_pEdit->GetText());
    // The digit keys have consecutive control ids, so adding the digit to the first id finds its
    // key: 4 and 2, pressed twice, enter "4242".
    for (int digit : {4, 2, 4, 2})
        ClickOn(protect->GetControl(NumericSoftKeyboard::kFirstDigitId + digit));
    ClickOn(protect->GetControl(NumericSoftKeyboard::kConfirmId));
    EXPECT_FALSE(protect->IsVisible());
    ASSERT_TRUE(Answered());
    ASSERT_EQ(1u, roles->Deletes().size());
    EXPECT_EQ("4242", roles->Deletes()[0].protection);
    EXPECT_EQ(nullptr, protect->m_pEdit->GetText()) << "the password is wiped after use";
    EXPECT_EQ(1, Slot(1)->m_bDeleted);
}

// Fills all four slots, with the third role already deleted and one second short of leaving. A
// deleteMs other than 0 in the role list marks a role as deleted.
class FourRoles : public RoleSceneTest {
protected:
    testserver::RoleSettings Settings() const override {
        testserver::RoleSettings s;
        s.roles = testserver::SampleRoles(4);
        s.roles[2].deleteMs = 1000;
        return s;
    }
};

TEST_F(FourRoles, LeaveNoRoomForAnotherUntilOneGoes) {
    EXPECT_EQ((std::vector<int>{1, 1, 1, 1}), EnabledSlots());
    EXPECT_EQ(0, select->m_pCreate->m_bEnabled) << "one of them deleted too";
    // Hands the command straight to the handler, past the disabled button. The handler has to
    // check for room itself and must not rely on the button's state.
    Set().OnDlgCommand(select, 1, UIRoleSelectDlg::kCreateId, select->m_pCreate);
    EXPECT_FALSE(Set().GetCreateDlg()->IsVisible());
    // A create success now only clears the pending flag.
    Feed(PacketType::KELGP_G_TYPE_CREATEROLERESULT, U32(3000) + std::string("\0\0", 2));
    // The record above carries id 3000 and result code 0, a success, yet with four roles held
    // there is no slot for a fifth and the list stays as it was.
    EXPECT_EQ(4u, Set().GetRoles().size());

    Advance(1000);
    Frame();  // the countdown runs out
    Frame();  // and the role goes
    EXPECT_EQ((std::vector<int>{1, 1, 1, 0}), EnabledSlots());
    EXPECT_EQ(1, select->m_pCreate->m_bEnabled);
    // Hero3 left slot 2, so Hero4 moves up from slot 3 and the free slot is again the last one.
    EXPECT_STREQ("Hero4", Slot(2)->m_szName);
}

// Gives each of the three roles a different state: the first expires after one second, the second
// has just been deleted, the third needs a new name. When the first goes, a state left behind in
// its old slot would show up on the wrong role.
class ExpiringFirstSlot : public RoleSceneTest {
protected:
    testserver::RoleSettings Settings() const override {
        testserver::RoleSettings s;
        s.roles = testserver::SampleRoles(3);
        s.roles[0].deleteMs = 1000;
        s.roles[1].deleteMs = UIRoleSelect::kDeleteDelayMs;
        s.roles[2].newNameRequired = 1;
        return s;
    }
};

TEST_F(ExpiringFirstSlot, MovesTheOthersUpWithTheirCountdownsAndFlags) {
    ClickOn(select->GetRestoreButton(1));
    // Cancelling leaves the restore index at 1. That gives the test an index which has to move
    // when slot 0 is removed.
    Set().OnDlgCommand(Set().GetRestoreDlg(), 1, RoleConfirmDlg::kCancelId, nullptr);
    EXPECT_EQ(1, Set().GetRestoreIndex());
    EXPECT_EQ(1, Set().GetNewNameFlag(2));
    Advance(1000);
    Frame();
    Frame();
    EXPECT_EQ((std::vector<int>{1, 1, 0, 0}), EnabledSlots());
    EXPECT_STREQ("Hero2", Slot(0)->m_szName);
    EXPECT_STREQ("Hero3", Slot(1)->m_szName);
    // The value is still the full delay although a second has passed. Compare this field with the
    // delay a role was given, not with the time it has left.
    EXPECT_EQ(UIRoleSelect::kDeleteDelayMs, Slot(0)->m_dwCountdown) << "the countdown moved with its role";
    EXPECT_EQ(1, Slot(0)->m_bDeleted);
    // Hero3 now sits where the deleted Hero2 was and must not take over that slot's countdown.
    EXPECT_EQ(0u, Slot(1)->m_dwCountdown);
    EXPECT_EQ(0, Set().GetRestoreIndex()) << "the restore index follows its role";
    // The rename flag moves from slot 2 to slot 1 with Hero3, and the slot it left is cleared. A
    // flag left behind would demand a new name from the next role placed there.
    EXPECT_EQ((std::vector<int>{0, 1, 0, 0}),
              (std::vector<int>{Set().GetNewNameFlag(0), Set().GetNewNameFlag(1), Set().GetNewNameFlag(2),
                                Set().GetNewNameFlag(3)}));
    EXPECT_TRUE(select->GetRestoreButton(0)->IsVisible());
    EXPECT_FALSE(select->GetRestoreButton(1)->IsVisible());
}

class NewNameRole : public RoleSceneTest {
protected:
    testserver::RoleSettings Settings() const override {
        testserver::RoleSettings s = RoleSceneTest::Settings();
        s.roles[0].newNameRequired = 1;
        return s;
    }
};

TEST_F(NewNameRole, OkAsksForTheNameAndEntersWithIt) {
    ClickSlot(0);
    ClickOn(select->m_pOk);
    UIChangeRoleNameDlg* rename = Set().GetNewNameDlg();
    ASSERT_TRUE(rename->IsVisible());
    EXPECT_FALSE(select->IsVisible());
    // OK on such a role opens the name dialog and sends nothing; the request waits for a name that
    // passes the checks.
    EXPECT_TRUE(roles->Enters().empty());
    TypeName("ab");
    ClickOn(rename->m_pConfirm);
    // The second number of a notice is the step that runs when it ends. Step 1 leads back to the
    // login; 8 here does not, so the dialog can stay open.
    EXPECT_EQ((NoticeList{{"STR_NAME_SHORT", 8}}), Notices()) << "the dialog's own checks first";
    EXPECT_TRUE(rename->IsVisible());
    ClearNotices();
    // The click gives the edit the focus again. The text "ab" is still there, so typing "cdef"
    // makes "abcdef".
    ClickOn(rename->m_pName);
    TypeName("cdef");
    ClickOn(rename->m_pConfirm);
    EXPECT_FALSE(rename->IsVisible());
    EXPECT_FALSE(select->IsVisible()) << "every role dialog goes while the world is entered";
    ASSERT_TRUE(Answered());
    ASSERT_EQ(1u, roles->Enters().size());
    EXPECT_TRUE(roles->Enters()[0].hasNewName);
    EXPECT_EQ("abcdef", roles->Enters()[0].newName);
    EXPECT_STREQ("", rename->m_pName->GetText()) << "the edit is emptied";
    EXPECT_EQ(1, GetRecordingMessenger().connects);
    EXPECT_EQ("abcdef", GetRecordingMessenger().roleName);
    EXPECT_EQ(testserver::kSampleRoleId, GetRecordingMessenger().roleId);
}

// Gives the server an acceptance with recognisable values in the entry block, followed by two
// world records. These show whether the block arrives intact and whether later records are left
// for the next scene.
class AcceptedEntry : public RoleSceneTest {
protected:
    testserver::RoleSettings Settings() const override {
        testserver::RoleSettings s = RoleSceneTest::Settings();
        s.entry[0] = 0xA1A2A3A4;
        s.entry[4] = 77;
        s.entryFlag = 9;
        s.afterAccept = {{PacketType::KELGP_G_TYPE_PLAYERINIT, "map"}, {PacketType::KELGP_G_TYPE_PLAYERLEVEL, "more"}};
        return s;
    }
};

TEST_F(AcceptedEntry, HandsOverToTheMainScene) {
    // Two handles are offered for the loading picture and either may be chosen, so the check
    // further down accepts both.
    ekScreenFx::State().preloaded = {11, 12};
    ClickSlot(1);
    Message(platform::kWmChar, 13, 1);  // Enter acts as "ok"
    EXPECT_FALSE(select->IsVisible());
    EXPECT_EQ(int64_t(testserver::kSampleRoleId + 1), resources.ownId) << "the role is the own player before the request goes";
    EXPECT_EQ(1, GetRecordingMessenger().loginInfos);
    EXPECT_EQ("hero", GetRecordingMessenger().account);
    EXPECT_EQ(4u, GetRecordingMessenger().passwordLength);
    TakePosted();
    // The hold flag is raised by the acceptance itself, so waiting for it proves that the scene
    // has handled the record, not just that the server has sent it.
    ASSERT_TRUE(PumpUntil([&] { return client.m_bHoldPackets == 1; }));
    ASSERT_EQ(1u, roles->Enters().size());
    EXPECT_FALSE(roles->Enters()[0].hasNewName);
    EXPECT_EQ(testserver::kSampleRoleId + 1, roles->Enters()[0].id);

    EXPECT_EQ("Hero2", GetRecordingMessenger().roleName);
    EXPECT_EQ(testserver::kSampleRoleId + 1, GetRecordingMessenger().roleId);
    const SWorldEntryBlock& block = GetWorldEntryBlock();
    // The order matters: the role scene's own event, the change to step 3, then the entry block
    // for the main scene. The last event carries the block's address as its parameter, so the
    // block must stay in place until that event is handled.
    EXPECT_EQ((Posted{{7, 102, 0}, {5, 1, 3}, {8, 156, reinterpret_cast<intptr_t>(&block)}}), TakePosted());
    EXPECT_EQ(0xA1A2A3A4u, block.values[0]);
    EXPECT_EQ(77u, block.values[4]);
    EXPECT_EQ(9, block.flag);
    EXPECT_EQ(64u, audio.stopped.size());
    EXPECT_EQ(1, ekScreenFx::State().loadingShown);
    EXPECT_TRUE(ekScreenFx::State().loadingHandle == 11 || ekScreenFx::State().loadingHandle == 12);
    // The screen effects state is reached through a static call and outlives this test, so the
    // values set here are cleared for the tests that follow.
    ekScreenFx::State().preloaded.clear();
    ekScreenFx::State().loadingShown = 0;

    // The acceptance went back to the pool; what follows waits for the main scene.
    ASSERT_TRUE(PumpUntil([&] { return client.GetPool().GetUsedCount() == 2; }));
    // Both world records are waiting now. A frame that raised this counter would mean the role
    // scene had taken a record belonging to the main scene.
    const unsigned taken = scene->GetPacketsTaken();
    Frame();
    EXPECT_EQ(taken, scene->GetPacketsTaken());
    EXPECT_EQ(CKelGameClient::kNoPacket, client.GetPacket());
    // Lifting the hold by hand stands in for the main scene taking over. The first record out must
    // be PLAYERINIT, the order in which the server sent them.
    client.m_bHoldPackets = 0;
    const intptr_t next = client.GetPacket();
    ASSERT_NE(CKelGameClient::kNoPacket, next);
    EXPECT_EQ(PacketType::KELGP_G_TYPE_PLAYERINIT, CKelGameClient::PacketHeader(next).wType);
    // Whoever takes a packet has to give it back. The hold is then set again, as the hand-over
    // left it.
    client.FreePacket(next);
    client.m_bHoldPackets = 1;
}

TEST_F(RoleSceneTest, ResultCodesShowTheirNotices) {
    struct Case {
        uint16_t type;
        uint8_t code;
        NoticeList expected;
    };
    // Codes 10 and 100 share a notice within each type. The rows with an empty list are codes
    // without a message of their own, which must still end the request.
    const Case cases[] = {
        {PacketType::KELGP_G_TYPE_CREATEROLERESULT, 1, {{"STR_ROLE_ERR1", 2}}},
        {PacketType::KELGP_G_TYPE_CREATEROLERESULT, 2, {{"STR_ROLE_ERR2", 6}}},
        {PacketType::KELGP_G_TYPE_CREATEROLERESULT, 3, {{"STR_ROLE_ERR3", 6}}},
        {PacketType::KELGP_G_TYPE_CREATEROLERESULT, 10, {{"STR_ROLE_ERR4", 5}}},
        {PacketType::KELGP_G_TYPE_CREATEROLERESULT, 100, {{"STR_ROLE_ERR4", 5}}},
        {PacketType::KELGP_G_TYPE_CREATEROLERESULT, 4, {}},
        {PacketType::KELGP_G_TYPE_DELETEROLERESULT, 1, {{"STR_ROLE_ERR5", 2}}},
        {PacketType::KELGP_G_TYPE_DELETEROLERESULT, 2, {{"STR_ROLE_ERR6", 3}}},
        {PacketType::KELGP_G_TYPE_DELETEROLERESULT, 3, {{"STR_ROLE_ERR7", 4}}},
        {PacketType::KELGP_G_TYPE_DELETEROLERESULT, 10, {{"STR_ROLE_OTHERERR", 5}}},
        {PacketType::KELGP_G_TYPE_DELETEROLERESULT, 100, {{"STR_ROLE_OTHERERR", 5}}},
        {PacketType::KELGP_G_TYPE_DELETEROLERESULT, 5, {}},
        {PacketType::KELGP_G_TYPE_RESTOREROLERESULT, 1, {{"STR_ROLE_ERR8", 2}}},
        {PacketType::KELGP_G_TYPE_RESTOREROLERESULT, 2, {{"STR_ROLE_ERR9", 3}}},
        {PacketType::KELGP_G_TYPE_RESTOREROLERESULT, 10, {{"STR_ROLE_OTHERERR", 5}}},
        {PacketType::KELGP_G_TYPE_RESTOREROLERESULT, 100, {{"STR_ROLE_OTHERERR", 5}}},
        {PacketType::KELGP_G_TYPE_RESTOREROLERESULT, 3, {}},
    };
    client.Close();  // the requests below need no answer from the server
    for (const Case& c : cases) {
        ClearNotices();
        Set().SendCreateRole();  // sets the pending flag, and fails to send
        ASSERT_TRUE(Set().IsPending());
        // A create result is a four-byte id, the code and one further byte, six in all. The delete
        // and restore results are the code byte alone.
        std::string record = c.type == PacketType::KELGP_G_TYPE_CREATEROLERESULT ? U32(1) + char(c.code) + '\0'
                                                                     : std::string(1, char(c.code));
        Feed(c.type, record);
        EXPECT_EQ(c.expected, Notices()) << c.type << " code " << int(c.code);
        if (!c.expected.empty()) {
            EXPECT_EQ(5000, NoticeMs());
        }
        EXPECT_FALSE(Set().IsPending()) << "every result ends the request";
        TakePosted();
        // Lets the notice's five seconds run out completely. A notice with step 1 would post the
        // return to the login here.
        Frame(5000);
        EXPECT_TRUE(TakePosted().empty()) << "no result notice returns to the login";
    }
    EXPECT_EQ(2u, Set().GetRoles().size());
}

TEST_F(RoleSceneTest, MalformedAndForeignRecordsAreDropped) {
    client.Close();
    // Taken as a baseline before any record is fed. Dropped records must release their buffers
    // too, so the same count is expected after them.
    const unsigned free = unsigned(client.GetPool().GetFreeCount());
    // Sets the pending flag as a probe: if one of the records below were accepted as a result, the
    // flag would be cleared.
    Set().SendCreateRole();
    // Five bytes are one short of a complete create result, although the id and the code byte are
    // both present.
    Feed(PacketType::KELGP_G_TYPE_CREATEROLERESULT, std::string("\1\0\0\0\0", 5));
    EXPECT_TRUE(Set().IsPending()) << "a short result is not a result";
    EXPECT_TRUE(report().has(
        "clGameRoleSelRender::NetEventCreateRoleResult(0x4003): a record of 5 bytes is too short; dropped"));
    for (uint16_t type : {PacketType::KELGP_G_TYPE_DELETEROLERESULT, PacketType::KELGP_G_TYPE_RESTOREROLERESULT})
        Feed(type, "");
    Feed(PacketType::KELGP_G_TYPE_LOGINFAIL, "\0\0\0");
    Feed(PacketType::KELGP_G_TYPE_ENTERGAMEOK, std::string(20, '\0'));
    Feed(PacketType::KELGP_G_TYPE_IGNORED4007, "anything");
    EXPECT_TRUE(Set().IsPending());
    EXPECT_EQ(2u, Set().GetRoles().size());
    EXPECT_TRUE(Notices().empty());
    // An acceptance that is too short must not start holding packets, or the role scene would
    // receive nothing more.
    EXPECT_EQ(0, client.m_bHoldPackets);
    EXPECT_EQ(free, unsigned(client.GetPool().GetFreeCount())) << "every buffer went back";

    // A list shorter than its count shows its complete roles.
    auto three = testserver::SampleRoles(3);
    // The cut leaves 126 bytes: the four-byte count, which says 3, two whole roles of 56 bytes and
    // ten bytes of the third.
    Feed(PacketType::KELGP_G_TYPE_ROLELIST, testserver::RoleListRecord(three).substr(0, 4 + 56 * 2 + 10));
    EXPECT_EQ((std::vector<int>{1, 1, 0, 0}), EnabledSlots());
    EXPECT_TRUE(report().has("3 roles announced, 2 complete"));
    Feed(PacketType::KELGP_G_TYPE_ROLELIST, std::string("\0", 1));
    // One byte cannot even hold the count. The list is then taken as empty and the earlier roles
    // are cleared, while creating a role remains possible.
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), EnabledSlots());
    EXPECT_EQ(1, select->m_pCreate->m_bEnabled);
}

TEST_F(RoleSceneTest, LoginRefusalsByCode) {
    // Codes 2, 7, 99 and 101 share one general message; 99 and 101 lie on either side of 100,
    // which has its own. Code 6 has no notice and comes last, so the lock tip is still hidden in
    // the earlier rounds and still open after the loop.
    const std::pair<uint32_t, const char*> cases[] = {
        {0, "STR_LOGIN_ERR2"}, {1, "STR_LOGIN_ERR3"},   {3, "STR_LOGIN_ERR4"}, {4, "STR_LOGIN_ERR5"},
        {5, "STR_LOGIN_ERR6"}, {100, "STR_LOGIN_ERR7"}, {2, "STR_LOGIN_ERR8"}, {7, "STR_LOGIN_ERR8"},
        {99, "STR_LOGIN_ERR8"}, {101, "STR_LOGIN_ERR8"}, {6, nullptr},
    };
    for (const auto& [code, key] : cases) {
        ClearNotices();
        // The refusal empties the slots, so each round needs a fresh list and selection. Without
        // them the checks for empty slots and disabled buttons would pass from the second round on
        // without testing anything.
        Feed(PacketType::KELGP_G_TYPE_ROLELIST, testserver::RoleListRecord(testserver::SampleRoles(1)));
        ClickSlot(0);
        Feed(PacketType::KELGP_G_TYPE_LOGINFAIL, U32(code));
        EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), EnabledSlots()) << code;
        EXPECT_EQ((std::vector<int>{0, 0, 0}), Buttons()) << code;
        if (key) {
            EXPECT_EQ((NoticeList{{key, 1}}), Notices()) << code;
            EXPECT_EQ(8000, NoticeMs());
            EXPECT_FALSE(scene->GetLockTip()->IsVisible());
        } else {
            EXPECT_TRUE(Notices().empty());
            EXPECT_TRUE(scene->GetLockTip()->IsVisible()) << "code 6: the account is locked";
            // Its two buttons show, at (193, 196) + (67, 115) and + (260, 115).
            Frame(1000);  // past the fade
            // The sampled points work out as (295, 327) here and (488, 327) below, each 35 pixels
            // right and 16 down from its button's corner.
            EXPECT_EQ(kUnlockColour, Pixel(193 + 67 + 35, 196 + 115 + 16));
            EXPECT_EQ(kQuitColour, Pixel(193 + 260 + 35, 196 + 115 + 16));
        }
    }
    // The lock tip and an expired notice both lead back to the login.
    TakePosted();
    ClickOn(scene->GetLockTip()->GetControl(UILockAccountTip::kExitId));
    EXPECT_FALSE(scene->GetLockTip()->IsVisible());
    EXPECT_EQ((Posted{{5, 1, 1}}), TakePosted());
    Feed(PacketType::KELGP_G_TYPE_LOGINFAIL, U32(0));
    // Stops ten milliseconds before the end of the 8000. Nothing may be posted yet; the next ten
    // then bring the return to the login.
    Frame(7990);
    EXPECT_TRUE(TakePosted().empty());
    Frame(10);
    EXPECT_EQ((Posted{{5, 1, 1}}), TakePosted());
}

TEST_F(RoleSceneTest, EnterRefusalsByCode) {
    // The numbering differs from that of the login refusals: code 3 gives STR_LOGIN_ERR5 here but
    // STR_LOGIN_ERR4 there. Codes 6 and 9 both get the general message.
    const std::pair<uint32_t, const char*> cases[] = {
        {0, "STR_LOGIN_ERR2"},   {1, "STR_LOGIN_ERR3"},   {2, "STR_LOGIN_ERR9"},  {3, "STR_LOGIN_ERR5"},
        {4, "STR_LOGIN_ERR17"},  {5, "STR_LOGIN_ERR10"},  {10, "STR_LOGIN_ERR12"}, {20, "STR_LOGIN_ERR13"},
        {100, "STR_LOGIN_ERR14"}, {6, "STR_LOGIN_ERR15"}, {9, "STR_LOGIN_ERR15"},
    };
    for (const auto& [code, key] : cases) {
        ClearNotices();
        TakePosted();
        Feed(PacketType::KELGP_G_TYPE_ENTERGAMEFAIL, U32(code));
        EXPECT_EQ((NoticeList{{key, 1}}), Notices()) << code;
        EXPECT_EQ(15000, NoticeMs());
        EXPECT_TRUE(report().has(std::string("Error: ") + key)) << "logged at 101";
        // The step change does not wait for the notice, which still has its full 15 seconds. A
        // refused login is different: there the return comes when the notice ends.
        EXPECT_EQ((Posted{{5, 1, 1}}), TakePosted()) << "back to the login at once";
        EXPECT_TRUE(client.IsConnected());
    }
}

TEST_F(RoleSceneTest, EnterRefusalEightReconnectsAndLogsInAgain) {
    TakePosted();
    Feed(PacketType::KELGP_G_TYPE_ENTERGAMEFAIL, U32(8));
    EXPECT_EQ((NoticeList{{"STR_LOGIN_ERR11", 8}}), Notices());
    EXPECT_EQ(5000, NoticeMs());
    // The scene asks to be entered again as step 2 and posts itself event 300, which carries out
    // the reconnection. Both are queued, so the old connection is closed before the new one is
    // opened.
    EXPECT_EQ((Posted{{5, 1, 2}, {7, 300, 0}}), TakePosted());
    EXPECT_FALSE(client.IsConnected());
    // The test plays the step controller's part here, and the order is the one in which the two
    // events were posted.
    scene->Enter(2);  // the step entered again
    Deliver();        // then the reconnection
    EXPECT_TRUE(client.IsConnected());
    EXPECT_EQ((Posted{{5, 1, 2}}), TakePosted());
    ASSERT_TRUE(Answered());
    // The first login is the one made when the fixture started. The second is built from the
    // masked account the scene kept, so the player types nothing again.
    ASSERT_EQ(2u, roles->Logins().size());
    EXPECT_EQ("hero", roles->Logins()[1].account);
    EXPECT_EQ("pw12", roles->Logins()[1].password);
    EXPECT_EQ((std::vector<int>{1, 1, 0, 0}), EnabledSlots()) << "the new list";
    Frame(5000);
    EXPECT_TRUE(Notices().empty());
    EXPECT_TRUE(TakePosted().empty()) << "its notice does not return to the login";
}

TEST_F(RoleSceneTest, AClosedConnectionReturnsToTheLogin) {
    server->Stop();
    ASSERT_TRUE(PumpUntil([&] { return !Notices().empty(); }));
    EXPECT_EQ((NoticeList{{"STR_LOGIN_ERR", 1}}), Notices());
    EXPECT_EQ(8000, NoticeMs());
    TakePosted();
    // A click on the notice ends it as its time running out would.
    const ekRect& box = wsMessageBoxDlg::GetBox(wsMessageBoxDlg::kNoticeBox)->m_tWndRect;
    // A press of the button is enough; no release is sent. The point lies five pixels inside the
    // corner of the notice box.
    Event(kEventMouse, kLButtonDown, intptr_t(wsPackPoint(box.left + 5, box.top + 5)));
    EXPECT_EQ((Posted{{5, 1, 1}}), TakePosted());
}

TEST_F(RoleSceneTest, StartWithoutAConnectionKeepsTheScreenAndTheNoticesWayBack) {
    ClickSlot(0);
    server->Stop();
    ASSERT_TRUE(PumpUntil([&] { return !Notices().empty(); }));
    TakePosted();
    // The request cannot go out, so the dialogs must not close as they do on a successful start.
    // Closing them would also end the notice that leads the player back.
    ClickOn(select->m_pOk);
    EXPECT_TRUE(select->IsVisible());
    // Still exactly one notice: the failed start neither adds a second nor removes the first.
    EXPECT_EQ((NoticeList{{"STR_LOGIN_ERR", 1}}), Notices());
    EXPECT_EQ((std::vector<int>{1, 1, 0, 0}), EnabledSlots()) << "the list stays";
    EXPECT_TRUE(TakePosted().empty());
    Frame(8000);
    EXPECT_EQ((Posted{{5, 1, 1}}), TakePosted());
}

TEST_F(RoleSceneTest, EnteringEndsTheNoticesAndKeepsTheirWayBack) {
    // Places a notice that would return to the login after eight seconds, so the test can see what
    // entering does to it.
    wsMessageBoxDlg::ShowNotice("leaving", 8000, clGameRoleSelRender::kBackToLogin);
    ClickSlot(0);
    TakePosted();
    ClickOn(select->m_pOk);
    EXPECT_FALSE(select->IsVisible());
    EXPECT_TRUE(Notices().empty());
    // Ending a notice early runs its step at once instead of dropping it. The change to the login
    // is posted even though entering the world has begun.
    EXPECT_EQ((Posted{{5, 1, 1}}), TakePosted()) << "the notice's step still runs";
    EXPECT_TRUE(PumpUntil([&] { return roles->Enters().size() == 1; })) << "the request went out";
}

TEST_F(RoleSceneTest, ReturnPostsTheLoginAndCloses) {
    TakePosted();
    ClickOn(select->m_pReturn);
    EXPECT_EQ((Posted{{5, 1, 1}}), TakePosted());
    EXPECT_FALSE(client.IsConnected());
    const ekEvent close{kEventSystem, kSystemCloseRequest, 0, 0, nullptr};
    // The event is handed to the scene directly. The connection is already closed by then, and the
    // reply is the quit event, with no dialog in between.
    scene->OnSubscribedEvent(&close);
    EXPECT_EQ((Posted{{3, 1, 0}}), TakePosted()) << "closing the window quits without asking";
}

TEST_F(RoleSceneTest, SlotsFollowTheDesktopsWidth) {
    // At 800 pixels the slots are 143 high and 148 apart, which leaves a gap of five. At 640 both
    // height and distance are 114, so they touch. The right margin is 11 in both: 570 + 219 = 789
    // and 410 + 219 = 629.
    EXPECT_EQ((std::vector<int>{570, 6 + 148, 219, 143}), Rect(Slot(1)));
    EXPECT_EQ((std::vector<int>{655, 109 + 148, 52, 26}), Rect(select->GetRestoreButton(1)));
    EXPECT_EQ(0, Slot(1)->m_bSmall);
    EXPECT_EQ((std::vector<int>{33, 300, 178, 43}), Rect(select->m_pOk));
    EXPECT_EQ((std::vector<int>{33, 465, 178, 43}), Rect(select->m_pReturn));
    mgr().SetDesktopSize(640, 480);
    // Showing the dialogs lays them out for the new desktop size; the 800 by 600 size is put back
    // at the end.
    Set().ShowDialogs(1);
    EXPECT_EQ((std::vector<int>{410, 6 + 114, 219, 114}), Rect(Slot(1)));
    EXPECT_EQ((std::vector<int>{495, 80 + 114, 51, 26}), Rect(select->GetRestoreButton(1)));
    EXPECT_EQ(1, Slot(1)->m_bSmall);
    mgr().SetDesktopSize(800, 600);
}

// Leaves out serverip and gives just a port, so the failure comes from reading the configuration
// and not from a refused connection.
class NoServerAddress : public RoleSceneTest {
protected:
    std::string Config() const override { return "[NET]\r\nserverport = 1\r\n"; }
};

TEST_F(NoServerAddress, ReconnectingSaysSoAndStops) {
    TakePosted();
    scene->ConnectGameServer();
    EXPECT_TRUE(report().has("Error:  读取客户端配置文件失败,检查配置文件中[NET]字段的serverip设置！"));
    EXPECT_EQ((NoticeList{{"STR_LOGIN_CONN_FAILED", 1}}), Notices());
    EXPECT_EQ(8000, NoticeMs());
    // The notice has step 1, but its time has not run yet, so no return to the login has been
    // posted so far.
    EXPECT_TRUE(TakePosted().empty());
    EXPECT_FALSE(client.IsConnected());
}

TEST_F(RoleSceneTest, TheIdIsFormattedAsOne64BitValue) {
    // "%I64d" reads one 64-bit value: the id, its high word 0, never negative.
    auto one = testserver::SampleRoles(1);
    // The top bit is set on purpose: read as a signed 32-bit number this id would be -16, while
    // the correct text is 4294967280.
    one[0].id = 0xFFFFFFF0u;
    one[0].level = 99;
    Feed(PacketType::KELGP_G_TYPE_ROLELIST, testserver::RoleListRecord(one));
    EXPECT_STREQ("ID 4294967280", Slot(0)->m_szId);
    EXPECT_STREQ("Lv 70", Slot(0)->m_szLevel) << "levels stop at 70";
}

}  // namespace
