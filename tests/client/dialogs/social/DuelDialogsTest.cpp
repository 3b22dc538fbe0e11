// The duel dialogs on a connection to the test server: the request box's
// challenge and its far or absent target, the answer box's accept and
// refuse (also by the close-window key), and the preparation dialog's
// sides, ready marks, stake box and the requests its checks send only
// while their pictures allow them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/data/CPlayerBag.h"
#include "client/dialogs/social/DuelDialogs.h"
#include "client/dialogs/social/StatePicture.h"
#include "client/shell/net/PacketTypes.h"
#include "tests/client/dialogs/social/SocialFixture.h"
#include "ui/controls/NumScrollCtrl.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsCheckBox.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsLabel.h"
#include "ui/core/wsWndMgr.h"

namespace {

using socialtest::Bytes;
using socialtest::Text;
using testserver::Record;

// Three duel windows are built on the fixture's window manager and driven by calling their command
// handlers directly, without moving a mouse over them. Each step then compares what the window
// shows with what Requests() returns. That call also empties the list of records, so each
// comparison covers just the steps since the previous one. The preparation dialog gets its
// participants straight into its slots, and SetParticipants then brings the visible places in
// line. The tests walk through one window in several stages, so later steps depend on the state
// left by earlier ones.
constexpr uint32_t kOwn = 7, kBob = 8;

// Answers the same distance and name whatever id is asked. The defaults, -1 and an empty name,
// describe a target that is not there.
struct Targets final : IDuelTargets {
    int DistanceTo(uint32_t) override { return distance; }
    std::string NameOf(uint32_t) override { return name; }
    int distance = -1;
    std::string name;
};

class DuelDialogsTest : public socialtest::SocialFixture {
protected:
    // The base fixture and the string table come first, because the windows build their sentences
    // from those formats. Each window then gets its back image and its Init before the targets,
    // player and bag are bound to it.
    void SetUp() override {
        SocialFixture::SetUp();
        SetUpSocial("FMT_TO_WHO_PK_S=challenge %s now\r\nFMT_WHO_PK_S=%s challenges\r\n"
                    "STR_PLAYER_FAR=%s is far\r\nSTR_PLAYER_OUT=gone\r\n");
        player.m_Info.m_nId = kOwn;
        // More than the stake limit of 999999999, so the first press of the maximum button has to
        // hit that limit and not the money.
        bag.SetMoney(2000000000);
        request = mgr().TCreateWindow<UIRequestPK>("RequestPK", 0, 800 - 215, 600 - 150, 211, 95);
        receive = mgr().TCreateWindow<UIReceivePK>("ReceivePK", 0, 800 - 215, 600 - 150, 211, 95);
        duel = mgr().TCreateWindow<UIPlayerPK>("PlayerPK", 0, 800 - 508, 600 - 450, 285, 319);
        for (wsDialogBase* w : {static_cast<wsDialogBase*>(request), static_cast<wsDialogBase*>(receive),
                                static_cast<wsDialogBase*>(duel)})
            w->SetBackImage(w == duel ? "UIGame\\UIPlayerPK\\PK-bg.mgff" : "UIGame\\UIPlayerPK\\PKrequest-bg.mgff");
        // A failed ASSERT leaves SetUp at once, and gtest then skips the test body, so no test
        // runs on a window that did not initialise.
        ASSERT_EQ(1, request->Init(&client));
        ASSERT_EQ(1, receive->Init(&client));
        ASSERT_EQ(1, duel->Init(&client));
        request->BindTargets(&targets);
        duel->BindPlayer(&player, &bag);
    }
    // Both sides: the own player leading side A (or Bob when not), three
    // against two.
    void Arrange(bool ownLeads) {
        // Id 0 marks the unused third place of side B. With ownLeads false the own id 7 stands on
        // neither side.
        const uint32_t ids[2][3] = {{ownLeads ? kOwn : kBob, 21, 22}, {31, 32, 0}};
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < (side ? 2 : 3); ++i) {
                // The slots are written directly and SetParticipants follows, so the labels are
                // checked against known data: place 1 of either side has level 11 and the name
                // "A1" or "B1".
                SDuelSlot& slot = duel->m_Slots[side][i];
                slot.m_nPlayerId = int32_t(ids[side][i]);
                slot.m_nLevel = uint32_t(10 + i);
                const std::string name = (side ? "B" : "A") + std::to_string(i);
                std::copy(name.begin(), name.end(), slot.m_szName);
            }
        duel->SetParticipants(3, 2);
    }
    void Click(wsDialogBase* d, int id) { d->Notify(1, id, nullptr); }
    void ClickDuel(int id) { duel->OnDlgCommand(duel, 1, id, nullptr); }
    // Passes the stake box's window as the sender, with the duel dialog still handling the
    // command. The sender tells these ids apart from those of the dialog's own controls.
    void ClickBox(int id) { duel->OnDlgCommand(duel->m_StakeBox.m_pWindow, 1, id, nullptr); }

    Targets targets;
    CPlayerBag bag;
    UIRequestPK* request = nullptr;
    UIReceivePK* receive = nullptr;
    UIPlayerPK* duel = nullptr;
};

// The challenge is sent in all three cases; distance and absence add a chat line but do not hold
// the request back.
TEST_F(DuelDialogsTest, TheChallengeGoesOutNearOrFarAndSaysWhyWhenFar) {
    struct Case {
        int distance;
        const char* name;
        bool checked;
        std::vector<std::string> chat;
    };
    // 200 is the last distance without a message and 201 the first with one. In the third case the
    // lookup gives no name, yet the labels still read "Bob", since they take the name passed to
    // SetTarget.
    const Case cases[] = {
        {200, "Bob", false, {}},
        {201, "Bob", true, {"7 Bob is far"}},
        {-1, "", false, {"7 gone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        chat.lines.clear();
        targets.distance = c.distance;
        targets.name = c.name;
        request->SetTarget(kBob, "Bob");
        EXPECT_EQ("challenge Bob now", Text(request->m_pSentence));
        EXPECT_EQ("Bob", Text(request->m_pName));
        // The state changes before the click, so the dialog handles the command with the new mark
        // already in place. A check that already matches is left alone.
        if (c.checked != (request->m_pCheck->GetState() == 1)) {
            request->m_pCheck->SetState(c.checked ? 1 : 0);
            Click(request, UIRequestPK::kCheckId);
        }
        ShowDialogWindow(request, 1);
        Click(request, UIRequestPK::kRequestId);
        EXPECT_FALSE(request->IsVisible());
        // Nine bytes: four zeros, the target's id in little-endian order, here 8, and the check
        // mark as 1 or 0.
        EXPECT_EQ((std::vector<Record>{{PacketType::KELGP_C_TYPE_DUELCHALLENGE,
                                        Bytes({0, 0, 0, 0, int(kBob), 0, 0, 0, c.checked ? 1 : 0})}}),
                  Requests());
        EXPECT_EQ(c.chat, chat.lines);
    }
    // Cancel only hides; so does the close-window key.
    ShowDialogWindow(request, 1);
    // Here the key reports success and sends nothing, unlike in the answer box, where the same key
    // is a refusal.
    EXPECT_EQ(1, request->CloseByKey());
    EXPECT_FALSE(request->IsVisible());
    EXPECT_TRUE(Requests().empty());
    // The sentence stops at 29 characters.
    request->SetTarget(kBob, std::string(40, 'n').c_str());
    // Uncut, the sentence would have 10 + 40 + 4 = 54 characters.
    EXPECT_EQ(29u, Text(request->m_pSentence).size());
    ShowDialogWindow(request, 1);
    // One millisecond past the fade, so the dumped frame does not catch the window half
    // transparent.
    Render(wsDialogBase::kFadeMs + 1);
    DumpFrame();
}

TEST_F(DuelDialogsTest, TheAnswerBoxAcceptsOrRefusesTheChallenger) {
    // 100234 is 0x1878A, which fills three bytes and would show a wrong byte order or a cut id in
    // the records below.
    receive->SetChallenger(100234, "Bob", 1);
    EXPECT_EQ("Bob challenges", Text(receive->m_pSentence));
    EXPECT_EQ(1, receive->m_pCheck->GetState()) << "the challenger's option";
    ShowDialogWindow(receive, 1);
    Render(wsDialogBase::kFadeMs + 1);
    DumpFrame();
    // The id comes first and four zeros follow, the reverse of the challenge record.
    const std::string id = Bytes({0x8A, 0x87, 0x01, 0, 0, 0, 0, 0});
    Click(receive, UIReceivePK::kAcceptId);
    EXPECT_FALSE(receive->IsVisible());
    // Answering hides the box but keeps the challenger, so showing it again is enough to send the
    // next answer with the same id.
    ShowDialogWindow(receive, 1);
    Click(receive, UIReceivePK::kRefuseId);
    ShowDialogWindow(receive, 1);
    EXPECT_EQ(1, receive->CloseByKey());
    EXPECT_FALSE(receive->IsVisible());
    // An id that leads to no record: the list below still holds one accept and two refusals, the
    // second of them from the close-window key.
    Click(receive, 398);
    EXPECT_EQ((std::vector<Record>{{PacketType::KELGP_C_TYPE_DUELACCEPT, id},
                                   {PacketType::KELGP_C_TYPE_DUELREFUSE, id},
                                   {PacketType::KELGP_C_TYPE_DUELREFUSE, id}}),
              Requests());
    receive->SetChallenger(5, std::string(40, 'n').c_str());
    EXPECT_EQ(29u, Text(receive->m_pSentence).size());
}

TEST_F(DuelDialogsTest, TheOwnLeaderSetsTheStakeAndOnlyEnabledChecksSend) {
    // Someone else leads: no stake, the confirm check sends nothing.
    Arrange(false);
    EXPECT_EQ(0, duel->m_pSend->GetState());
    EXPECT_FALSE(duel->m_pStakeButton->m_bEnabled);
    // The commands go straight to the handler, past any disabled control, so it is the handler's
    // own look at the pictures that holds the requests back.
    ClickDuel(UIPlayerPK::kOwnConfirmId);
    ClickDuel(duel->m_pAgreeCheck->m_nCtrlId);
    EXPECT_TRUE(Requests().empty()) << "both pictures in state 0";

    Arrange(true);
    EXPECT_EQ(1, duel->m_pSend->GetState());
    EXPECT_TRUE(duel->m_pStakeButton->m_bEnabled);
    EXPECT_EQ("A0", Text(duel->m_Places[0][0].name));
    EXPECT_EQ("11", Text(duel->m_Places[0][1].level));
    EXPECT_EQ("B1", Text(duel->m_Places[1][1].name));
    EXPECT_EQ("", Text(duel->m_Places[1][2].name));
    // An occupied place starts as "not ready", while the empty third place of side B has no mark
    // at all.
    EXPECT_EQ(UIPlayerPK::kReadyNo, duel->m_Places[0][2].ready->GetState());
    EXPECT_EQ(UIPlayerPK::kReadyNone, duel->m_Places[1][2].ready->GetState());

    // The stake box: typed digits stop at nine; OK takes them.
    ShowDialogWindow(duel, 1);
    ClickDuel(UIPlayerPK::kStakeId);
    ASSERT_FALSE(duel->m_StakeBox.IsHidden());
    EXPECT_STREQ("1", duel->m_StakeBox.m_pEdit->GetText());
    // The box opens with "1" in it; clearing it lets the typed digits start from nothing, so the
    // tenth digit, 0, is the one dropped.
    duel->m_StakeBox.m_pEdit->SetText("");
    Type("1234567890");
    EXPECT_STREQ("123456789", duel->m_StakeBox.m_pEdit->GetText());
    ClickBox(UISysModalQuantity::kOkId);
    EXPECT_TRUE(duel->m_StakeBox.IsHidden());
    EXPECT_EQ(123456789, duel->GetStake());
    EXPECT_EQ("123456789", Text(duel->m_pOwnStake));
    // The maximum is the own money, at most 999999999.
    ClickDuel(UIPlayerPK::kStakeId);
    // The maximum takes effect as the stake at once, without OK: the smaller of 2000000000 and
    // 999999999.
    ClickBox(UISysModalQuantity::kMaxValueId);
    EXPECT_EQ(999999999, duel->GetStake());
    EXPECT_EQ(999999999, duel->m_StakeBox.m_pSpin->GetValue());
    // The money is read again at each press, so the changed bag gives 1500. Cancel afterwards only
    // hides the box; the stake stays 1500, as the record further down shows.
    bag.SetMoney(1500);
    ClickBox(UISysModalQuantity::kMaxValueId);
    EXPECT_EQ(1500, duel->GetStake());
    ClickBox(UISysModalQuantity::kCancelId);
    EXPECT_TRUE(duel->m_StakeBox.IsHidden());

    // Confirm and withdraw follow the check's state; the agree check only
    // once its picture is enabled.
    ClickDuel(UIPlayerPK::kOwnConfirmId);
    // The test sets the state by hand because a command sent this way does not turn the check. The
    // first press has sent the stake, and this one withdraws it.
    duel->m_pOwnConfirm->SetState(1);
    ClickDuel(UIPlayerPK::kOwnConfirmId);
    ClickDuel(duel->m_pAgreeCheck->m_nCtrlId);
    duel->m_pAgree->SetState(1);
    ClickDuel(duel->m_pAgreeCheck->m_nCtrlId);
    duel->m_pAgreeCheck->SetState(1);
    ClickDuel(duel->m_pAgreeCheck->m_nCtrlId);
    ClickDuel(UIPlayerPK::kOtherConfirmId);
    // The stake record carries eight zero bytes and then 1500 as DC 05 00 00. The agree press made
    // before its picture was enabled and the press on the other side's check leave no record.
    EXPECT_EQ((std::vector<Record>{{PacketType::KELGP_C_TYPE_DUELSTAKE, Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0xDC, 5, 0, 0})},
                                   {PacketType::KELGP_C_TYPE_DUELSTAKEWITHDRAW, std::string(8, '\0')},
                                   {PacketType::KELGP_C_TYPE_DUELAGREE, std::string(4, '\0')},
                                   {PacketType::KELGP_C_TYPE_DUELAGREEWITHDRAW, std::string(4, '\0')}}),
              Requests());
    duel->SetSideBValue(300);
    Render(wsDialogBase::kFadeMs + 1);
    DumpFrame();

    // "cancel" (and the close-window key) leaves: 153, hidden, box too.
    ClickDuel(UIPlayerPK::kStakeId);
    // The stake box is open at this point, so closing the dialog has to take the box down with it.
    EXPECT_EQ(1, duel->CloseByKey());
    EXPECT_FALSE(duel->IsVisible());
    EXPECT_TRUE(duel->m_StakeBox.IsHidden());
    EXPECT_EQ((std::vector<Record>{{PacketType::KELGP_C_TYPE_DUELLEAVE, std::string(8, '\0')}}), Requests());
}

TEST_F(DuelDialogsTest, ReadyMarksStoreEveryStateAndResetClearsBothSides) {
    Arrange(true);
    struct Case {
        uint32_t id;
        int state, side, place, mark;
    };
    // The order matters: states 3 and 9 are stored in the slot but have no picture, so their rows
    // expect the mark that an earlier row gave the same participant.
    const Case cases[] = {
        {21, 1, 0, 1, UIPlayerPK::kReadyOk},
        {32, 2, 1, 1, UIPlayerPK::kReadyNoMoney},
        {32, 3, 1, 1, UIPlayerPK::kReadyNoMoney},  // no such picture: the mark stays
        {21, 9, 0, 1, UIPlayerPK::kReadyOk},
    };
    for (const Case& c : cases) {
        duel->SetParticipantReady(c.id, c.state);
        EXPECT_EQ(uint32_t(c.state), duel->m_Slots[c.side][c.place].m_nReady);
        EXPECT_EQ(c.mark, duel->m_Places[c.side][c.place].ready->GetState());
    }
    duel->SetParticipantReady(99, 1);  // on neither side
    // Raised first so that the 0 expected after Reset proves a change.
    duel->m_pAgree->SetState(1);
    duel->Reset();
    // FindSide gives 0 for an id on neither side, which after Reset includes the own player.
    EXPECT_EQ(0, duel->FindSide(kOwn));
    EXPECT_EQ(0, duel->FindSide(32));
    EXPECT_EQ("", Text(duel->m_Places[0][0].name));
    EXPECT_EQ(UIPlayerPK::kReadyNone, duel->m_Places[0][1].ready->GetState());
    EXPECT_FALSE(duel->m_pStakeButton->m_bEnabled);
    EXPECT_EQ(0, duel->m_pAgree->GetState());
    EXPECT_EQ(0, duel->m_pSend->GetState());
    EXPECT_EQ(0, duel->GetStake());
    EXPECT_EQ(0, duel->m_nCounts[0]);
}

TEST_F(DuelDialogsTest, AStatePictureDrawsOnlyAFilledSlotInRange) {
    StatePicture* p = duel->m_pSend;
    EXPECT_EQ(2, p->GetSlotCount());
    p->SetSlotCount(5);
    EXPECT_EQ(2, p->GetSlotCount()) << "set once";
    // With two slots the valid states are 0 and 1. -1 lies below them and 2 is the first one
    // above; each gives -1 for the image.
    for (int state : {-1, 2, 7}) {
        p->SetState(state);
        EXPECT_EQ(-1, p->CurrentImage());
    }
    p->SetState(1);
    EXPECT_NE(-1, p->CurrentImage());
    // A null path empties the slot: the state is still in range, but there is no image and the
    // path reads as "".
    p->SetSlotImage(1, nullptr);
    EXPECT_EQ(-1, p->CurrentImage());
    EXPECT_STREQ("", p->GetSlotPath(1));
    // A long path is cut to kPathChars - 1 characters, which leaves room for the terminator.
    p->SetSlotImage(1, std::string(200, 'x').c_str());
    EXPECT_EQ(size_t(StatePicture::kPathChars - 1), std::string(p->GetSlotPath(1)).size());
}

}  // namespace
