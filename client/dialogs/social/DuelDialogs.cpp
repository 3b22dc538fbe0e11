/*
 * Runs a duel from challenge to stake: one box sends a challenge, a second answers one, and a
 * larger dialog shows both sides with their readiness and stakes. Each dialog builds its controls
 * from a table of rows in Init, and its control events become packets through the shared Send
 * helper. The preparation dialog draws from its slots, so they must be filled before
 * SetParticipants is called. Its own stake passes from the stake box into m_nStake and goes out
 * only when the own confirm mark is pressed. Sending a packet does not change the marks.
 */
#include "client/dialogs/social/DuelDialogs.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/ekFormat.h"
#include "client/data/CPlayerBag.h"
#include "client/data/CPlayerData.h"
#include "client/data/PlayerTexts.h"
#include "client/dialogs/common/DialogLayout.h"
#include "client/dialogs/social/StatePicture.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/IChatChannels.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/net/PacketWriter.h"
#include "client/shell/text/GameString.h"
#include "ui/controls/NumScrollCtrl.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsCheckBox.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsLabel.h"

namespace {

const char kFolder[] = "UIGame\\UIPlayerPK\\";
const char kHook[] = "UIGame\\UIPlayerPK\\huk-normal.mgff";
// The colours are packed as 5, 6 and 5 bits. For 0xFFE292 that is FF >> 3 = 31, E2 >> 2 = 56 and
// 92 >> 3 = 18, which together make 0xFF12.
constexpr uint16_t kNameColour = 0xFF12;   // RGB 0xFFE292
constexpr uint16_t kOtherColour = 0xF800;  // RGB 0xFF0000
constexpr int kEditFocusLost = 4098;

std::string Path(const char* stem) { return std::string(kFolder) + stem + ".mgff"; }

// Replaces the label's whole text. The old lines are cleared first because AddLine would add to
// them; null or empty text leaves the label blank.
void SetLabel(wsLabel* label, const char* text) {
    if (!label)
        return;
    label->Clear();
    if (text && *text)
        label->AddLine(text);
}

void SetButtonImages(wsButton* button, const char* normal, const char* hover, const char* down,
                     const char* disabled = nullptr) {
    // The path strings are locals so that their c_str pointers stay valid through SetImages.
    // Without a disabled picture a null pointer is passed, not the empty string.
    const std::string n = Path(normal), h = Path(hover), d = Path(down), x = disabled ? Path(disabled) : "";
    button->SetImages(n.c_str(), h.c_str(), d.c_str(), disabled ? x.c_str() : nullptr);
    button->SetPressOffset(0);
}

// The position in the list is the state's number, so the order of the paths matters: the first is
// shown for state 0. A null path stands for a state without a picture.
void SetStates(StatePicture* picture, std::initializer_list<const char*> paths) {
    picture->SetSlotCount(int(paths.size()));
    int slot = 0;
    for (const char* path : paths)
        picture->SetSlotImage(slot++, path);
}

// Without a client the packet is dropped silently, so the dialogs can still handle their controls
// after Restart or Destroy has cleared the pointer.
void Send(CKelGameClient* client, uint16_t type, unsigned char* record, size_t length) {
    if (client)
        client->SendPacket(record, type, int(length));
}

// {u32 id, 4 zero bytes}: the answers to a challenge.
void SendIdRecord(CKelGameClient* client, uint16_t type, int32_t id) {
    unsigned char record[8];
    PacketWriter w(record, sizeof record);
    w.U32(uint32_t(id));
    Send(client, type, record, sizeof record);
}

// The request and answer boxes share their frame: sentence, coloured
// name, the check box and two buttons.
struct BoxControls {
    wsLabel* sentence = nullptr;
    wsLabel* name = nullptr;
    wsCheckBox* check = nullptr;
    wsButton* ok = nullptr;
    wsButton* cancel = nullptr;
};

// Fills c with the controls and returns false if any row fails. The answer box passes nameX 27,
// the sentence's own x, so there the coloured name lies over the start of the sentence; the
// request box puts it at 89.
bool BuildBox(wsDialogBase* box, int nameX, int checkId, int okId, int cancelId, BoxControls* c) {
    const ControlRow rows[] = {
        ControlRowOf<wsLabel>("rrr", {27, 17, 50, 10}, -1, nullptr, 0, &c->sentence),
        ControlRowOf<wsLabel>("rrr", {nameX, 17, 50, 10}, -1, nullptr, 0, &c->name),
        ControlRowOf<wsCheckBox>("rts", {26, 40, 15, 12}, checkId, nullptr, 0, &c->check),
        ControlRowOf<wsButton>("ssdf", {27, 62, 46, 19}, okId, nullptr, 0, &c->ok),
        ControlRowOf<wsButton>("sssdf", {136, 62, 46, 19}, cancelId, nullptr, 0, &c->cancel),
    };
    if (!BuildControls(box, rows))
        return false;
    c->sentence->Clear();
    c->name->Clear();
    c->name->SetTextColor(kNameColour);
    // State 0 is the empty box and state 1 the hook. Both dialogs rely on this numbering when they
    // read or set the check.
    c->check->CreateStates(2);
    const char unchecked[] = "UIGame\\UIUpdataCheck\\checkbox-未选中-PK.mgff";
    c->check->SetStateImages(0, unchecked, unchecked);
    c->check->SetStateImages(1, kHook, kHook);
    return true;
}

void WriteSentence(wsLabel* sentence, wsLabel* coloured, const char* format, const char* name, size_t chars) {
    char text[64];
    // The size passed is chars plus one for the end byte, but never more than the 64 bytes of the
    // buffer. With chars at 20 it is 21; with chars at 80 it is 64.
    ekFormatTo(text, chars + 1 < sizeof text ? chars + 1 : sizeof text, format, name);
    SetLabel(sentence, text);
    SetLabel(coloured, name);
}

}  // namespace

// ---- the request box ----

UIRequestPK::~UIRequestPK() { Restart(); }

// The controls are collected in a local first and taken over only after the box is complete, so a
// failed Init leaves the members as they were.
int UIRequestPK::Init(CKelGameClient* client) {
    if (!client)
        return 0;
    BoxControls c;
    if (!BuildBox(this, 89, kCheckId, kRequestId, kCancelId, &c))
        return 0;
    SetButtonImages(c.ok, "request-normal", "request-pass", "request-down");
    SetButtonImages(c.cancel, "btncancel-normal", "btncancel-pass", "btncancel-down");
    m_pSentence = c.sentence;
    m_pName = c.name;
    m_pCheck = c.check;
    m_pClient = client;
    m_nCheckState = 0;
    return 1;
}

// The id is taken even when the name is null; only the text then stays as it was. The id is what
// the request button sends.
void UIRequestPK::SetTarget(uint32_t targetId, const char* name) {
    m_nTargetId = int32_t(targetId);
    if (name)
        WriteSentence(m_pSentence, m_pName, GAME_TEXT("FMT_TO_WHO_PK_S"), name, kSentenceChars);
}

void UIRequestPK::OnCtrlNotify(int, int ctrlId, wsControl*) {
    switch (ctrlId) {
    case kCancelId: ShowDialogWindow(this, 0); return;
    case kCheckId:
        // The choice is kept as 0 or 1 here because the request record carries it as a single
        // byte.
        if (m_pCheck)
            m_nCheckState = uint8_t(m_pCheck->GetState() ? 1 : 0);
        return;
    case kRequestId: {
        const uint32_t target = uint32_t(m_nTargetId);
        unsigned char record[9];
        PacketWriter w(record, sizeof record);
        // The record has nine bytes: the target's id starts at byte 4 and the check's choice is
        // the last one, at byte 8.
        w.Seek(4);
        w.U32(target);
        w.U8(m_nCheckState);
        Send(m_pClient, PacketType::KELGP_C_TYPE_DUELCHALLENGE, record, sizeof record);
        ShowDialogWindow(this, 0);
        // The request goes out all the same: the server decides.
        const int distance = m_pTargets ? m_pTargets->DistanceTo(target) : -1;
        // A distance from 0 to kRange needs no message. A negative one, which is also used when
        // there is no m_pTargets, goes on to the message below.
        if (distance >= 0 && distance <= kRange)
            return;
        // A target with a name is reported as too far away, one without a name as gone. The second
        // text is printed through "%s", so a percent sign in it is not read as a format.
        const std::string name = m_pTargets ? m_pTargets->NameOf(target) : std::string();
        char text[260];
        if (!name.empty())
            ekFormatTo(text, sizeof text, GAME_TEXT("STR_PLAYER_FAR"), name.c_str());
        else
            ekFormatTo(text, sizeof text, "%s", GAME_TEXT("STR_PLAYER_OUT"));
        if (g_pChatChannels)
            g_pChatChannels->AddChannelMessage(text, IChatChannels::kSystemChannel);
        return;
    }
    default: return;
    }
}

// Takes the same path as the cancel button, so the key only hides the box and sends nothing.
int UIRequestPK::CloseByKey() {
    OnCtrlNotify(1, kCancelId, nullptr);
    return 1;
}

// Only forgets the pointers and the target; it destroys no control. Init and a new target are
// needed before the box can send a request again.
void UIRequestPK::Restart() {
    m_pClient = nullptr;
    m_pTargets = nullptr;
    m_pSentence = m_pName = nullptr;
    m_pCheck = nullptr;
    m_nTargetId = -1;
    m_nCheckState = 0;
}

// ---- the answer box ----

UIReceivePK::~UIReceivePK() { Restart(); }

int UIReceivePK::Init(CKelGameClient* client) {
    if (!client)
        return 0;
    BoxControls c;
    // The check box gets no id of its own here, since OnCtrlNotify reacts to the two buttons
    // alone.
    if (!BuildBox(this, 27, -1, kAcceptId, kRefuseId, &c))
        return 0;
    SetButtonImages(c.ok, "acceptfire-normal", "acceptfire-pass", "acceptfire-down");
    SetButtonImages(c.cancel, "refuse-normal", "refuse-pass", "refuse-down");
    // It shows the challenger's choice only.
    c.check->Enable(0);
    m_pSentence = c.sentence;
    m_pName = c.name;
    m_pCheck = c.check;
    m_pClient = client;
    return 1;
}

// Without a name nothing changes, not even the challenger's id, so the id answered is the one
// whose name was last written.
void UIReceivePK::SetChallenger(uint32_t challengerId, const char* name, int option) {
    if (!name)
        return;
    WriteSentence(m_pSentence, m_pName, GAME_TEXT("FMT_WHO_PK_S"), name, kSentenceChars);
    if (m_pCheck)
        m_pCheck->SetState(option ? 1 : 0);
    m_nChallengerId = int32_t(challengerId);
}

// Both buttons send the same record with the challenger's id; only the packet type tells accept
// from refuse. The box is hidden after either answer.
void UIReceivePK::OnCtrlNotify(int, int ctrlId, wsControl*) {
    if (ctrlId != kAcceptId && ctrlId != kRefuseId)
        return;
    SendIdRecord(m_pClient,
                 ctrlId == kAcceptId ? PacketType::KELGP_C_TYPE_DUELACCEPT : PacketType::KELGP_C_TYPE_DUELREFUSE,
                 m_nChallengerId);
    ShowDialogWindow(this, 0);
}

// Closing by key counts as a refusal and sends the refuse packet, so the challenge does not stay
// unanswered.
int UIReceivePK::CloseByKey() {
    OnCtrlNotify(1, kRefuseId, nullptr);
    return 1;
}

void UIReceivePK::Restart() {
    m_pClient = nullptr;
    m_pSentence = m_pName = nullptr;
    m_pCheck = nullptr;
    m_nChallengerId = -1;
}

// ---- the preparation dialog ----

UIPlayerPK::~UIPlayerPK() { Destroy(); }

// Builds the place rows of both sides, then the stake and agreement controls, then the stake box.
// If either building step fails, Destroy clears whatever was already set and 0 is returned.
int UIPlayerPK::Init(CKelGameClient* client) {
    if (!client)
        return 0;
    std::vector<ControlRow> rows;
    // The names' buffers must outlive the rows.
    static const char* const kSideA[] = {"sp", "sl", "sls", "ss"};
    static const char* const kSideB[] = {"Op", "Ol", "Ols", "Os"};
    std::string names[kSides][kPlaces][4];
    for (int side = 0; side < kSides; ++side)
        for (int i = 0; i < kPlaces; ++i) {
            const char* const* stems = side ? kSideB : kSideA;
            std::string* n = names[side][i];
            // Each place gets four row names by adding its index to the stems: place 0 of the
            // first side has sp0, sl0, sls0 and ss0.
            for (int k = 0; k < 4; ++k)
                n[k] = stems[k] + std::to_string(i);
            // The text rows are 16 apart but the ready marks 15. In place 1 of the second side the
            // texts are at y 178 and the mark at 177.
            const int y = (side ? 162 : 78) + 16 * i, ready = (side ? 162 : 78) + 15 * i;
            SideLabels& p = m_Places[side][i];
            rows.push_back(ControlRowOf<wsLabel>(n[0].c_str(), {15, y, 95, 10}, -1, nullptr, 0, &p.name));
            rows.push_back(ControlRowOf<wsLabel>(n[1].c_str(), {129, y, 11, 8}, -1, nullptr, 0, &p.level));
            rows.push_back(ControlRowOf<wsLabel>(n[2].c_str(), {157, y, 71, 10}, -1, nullptr, 0, &p.profession));
            rows.push_back(ControlRowOf<StatePicture>(n[3].c_str(), {247, ready, 71, 10}, -1, nullptr, 0, &p.ready));
        }
    const ControlRow tail[] = {
        ControlRowOf<wsButton>("sm", {55, 267, 14, 14}, kStakeId, nullptr, 0, &m_pStakeButton),
        ControlRowOf<wsLabel>("", {74, 270, 53, 8}, -1, nullptr, 0, &m_pOwnStake),
        ControlRowOf<StatePicture>("", {165, 268, 15, 12}, kOwnConfirmId, nullptr, 0, &m_pOwnConfirm),
        ControlRowOf<StatePicture>("ssfts", {133, 268, 31, 11}, -1, nullptr, 0, &m_pSend),
        ControlRowOf<StatePicture>("", {210, 289, 31, 11}, -1, nullptr, 0, &m_pAgree),
        ControlRowOf<StatePicture>("spts", {244, 289, 15, 12}, -1, nullptr, 0, &m_pAgreeCheck),
        ControlRowOf<wsButton>("om", {55, 288, 14, 14}, kOtherMoneyId, nullptr, 0, &m_pOtherMoney),
        ControlRowOf<wsLabel>("", {74, 291, 53, 8}, -1, nullptr, 0, &m_pOtherStake),
        ControlRowOf<StatePicture>("", {165, 291, 15, 12}, kOtherConfirmId, nullptr, 0, &m_pOtherConfirm),
        ControlRowOf<wsButton>("cancel", {259, 6, 19, 19}, kCancelId, nullptr, 0, &m_pCancel),
    };
    rows.insert(rows.end(), std::begin(tail), std::end(tail));
    if (!BuildControls(this, rows.data(), rows.size())) {
        Destroy();
        return 0;
    }
    for (auto& side : m_Places)
        for (SideLabels& p : side) {
            ClearPlace(p);
            // The fourth state, the first shown, has no picture.
            SetStates(p.ready, {Path("PKprepare-no-ok").c_str(), Path("PKprepare-ok").c_str(),
                                Path("PKprepare-nomoney").c_str()});
            p.ready->SetState(kReadyNone);
        }
    m_Places[0][0].name->SetTextColor(kNameColour);
    m_Places[1][0].name->SetTextColor(kNameColour);
    for (int i = 1; i < kPlaces; ++i)
        m_Places[1][i].name->SetTextColor(kOtherColour);
    // Both money buttons start disabled. SetParticipants enables only the own one, and only for
    // the player who may set the stake.
    for (wsButton* money : {m_pStakeButton, m_pOtherMoney}) {
        SetButtonImages(money, "money-normal", "money-normal", "money-down", "money-disable");
        money->Enable(0);
    }
    SetButtonImages(m_pCancel, "cancel-normal", "cancel-over", "cancel-down");
    m_pOwnStake->Clear();
    m_pOtherStake->Clear();
    // In the confirm and agree marks state 0 shows nothing and state 1 the hook. OnOwnControl
    // reads these states to choose between making and withdrawing an offer.
    SetStates(m_pOwnConfirm, {nullptr, kHook});
    SetStates(m_pOtherConfirm, {nullptr, "UIGame\\UIPlayerPK\\huk-disable.mgff"});
    // The temporary path strings live until the end of the whole call, so their pointers are valid
    // while SetStates passes them on.
    SetStates(m_pSend, {Path("send-disable").c_str(), Path("send-normal").c_str()});
    SetStates(m_pAgree, {Path("agreebegin-disable").c_str(), Path("agreebegin-normal").c_str()});
    SetStates(m_pAgreeCheck, {nullptr, kHook});

    m_StakeBox.m_pManager = m_pManager;
    // The stake box reports to this dialog, which is why OnDlgCommand has to tell the two windows
    // apart.
    if (!m_StakeBox.Create(m_pManager, this, this)) {
        Destroy();
        return 0;
    }
    if (wsEdit* edit = m_StakeBox.m_pEdit) {
        edit->SetTextColor(255);
        edit->SetCaretColor(255);
        // The edit's length counts the end byte.
        edit->SetMaxLength(kStakeChars + 1);
    }
    // The client is set last, once everything has been built.
    m_pClient = client;
    return 1;
}

// Also runs after a half-finished Init and from the destructor, so it has to cope with controls
// that were never made. The control pointers are only forgotten here, while the stake box is told
// to destroy itself.
void UIPlayerPK::Destroy() {
    for (auto& side : m_Places)
        for (SideLabels& p : side)
            p = SideLabels();
    m_pStakeButton = m_pOtherMoney = m_pCancel = nullptr;
    m_pOwnStake = m_pOtherStake = nullptr;
    m_pOwnConfirm = m_pOtherConfirm = m_pSend = m_pAgree = m_pAgreeCheck = nullptr;
    m_pClient = nullptr;
    m_StakeBox.Destroy();
    for (auto& side : m_Slots)
        for (SDuelSlot& slot : side)
            slot = SDuelSlot();
    for (int32_t& id : m_nSlotIds)
        id = -1;
}

// Returns 1 for the first side, 2 for the second and 0 when the player is in neither, so callers
// subtract one to get the index. Empty slots are skipped explicitly, because their -1 would equal
// the id 0xFFFFFFFF once cast.
int UIPlayerPK::FindSide(uint32_t playerId) const {
    for (int side = 0; side < kSides; ++side)
        for (const SDuelSlot& slot : m_Slots[side])
            if (slot.m_nPlayerId != -1 && uint32_t(slot.m_nPlayerId) == playerId)
                return side + 1;
    return 0;
}

void UIPlayerPK::ClearPlace(SideLabels& p) {
    SetLabel(p.name, nullptr);
    SetLabel(p.level, nullptr);
    SetLabel(p.profession, nullptr);
}

void UIPlayerPK::ShowPlace(SideLabels& p, const SDuelSlot& slot) {
    // The slot's name may fill its whole field without an end byte. The buffer is one byte longer
    // and zeroed, so the copy is terminated in any case.
    char name[sizeof slot.m_szName + 1] = {};
    std::memcpy(name, slot.m_szName, sizeof slot.m_szName);
    SetLabel(p.name, name);
    char level[17];
    ekFormatTo(level, sizeof level, "%d", int(slot.m_nLevel));
    SetLabel(p.level, level);
    const char* profession = GetProfessionName(int(slot.m_nProfession));
    SetLabel(p.profession, profession ? profession : "");
    // A player who has just been shown starts as not ready; SetParticipantReady changes the mark
    // later.
    if (p.ready)
        p.ready->SetState(kReadyNo);
}

// Shows the slots already filled in and starts the agreement afresh. Places past the counts are
// not touched here; Reset is what blanks them.
void UIPlayerPK::SetParticipants(int countA, int countB) {
    m_nCounts[0] = countA;
    m_nCounts[1] = countB;
    for (int side = 0; side < kSides; ++side) {
        // Only the number drawn is limited to 0 to kPlaces, which keeps the loop inside the
        // arrays; m_nCounts keeps the values as given.
        const int shown = std::min(std::max(m_nCounts[side], 0), int(kPlaces));
        for (int i = 0; i < shown; ++i)
            ShowPlace(m_Places[side][i], m_Slots[side][i]);
    }
    for (StatePicture* p : {m_pAgree, m_pAgreeCheck, m_pOtherConfirm, m_pOwnConfirm})
        if (p)
            p->SetState(0);
    // The stake belongs to the player in the first slot of the first side. Only when that is the
    // local player does the send mark go to state 1, which OnOwnControl requires before it sends a
    // stake.
    const bool own = m_pPlayer && m_Slots[0][0].m_nPlayerId != -1 && uint32_t(m_Slots[0][0].m_nPlayerId) == uint32_t(m_pPlayer->m_Info.m_nId);
    if (m_pSend)
        m_pSend->SetState(own ? 1 : 0);
    if (own && m_pStakeButton)
        m_pStakeButton->Enable(1);
}

void UIPlayerPK::SetParticipantReady(uint32_t playerId, int state) {
    const int side = FindSide(playerId);
    if (!side)
        return;
    for (int i = 0; i < kPlaces; ++i) {
        SDuelSlot& slot = m_Slots[side - 1][i];
        if (slot.m_nPlayerId == -1 || uint32_t(slot.m_nPlayerId) != playerId)
            continue;
        // The state is stored whatever its value, but shown only if the mark has a slot for it; a
        // negative state or one past the last slot leaves the picture as it was.
        slot.m_nReady = uint32_t(state);
        StatePicture* mark = m_Places[side - 1][i].ready;
        if (mark && state >= 0 && state < mark->GetSlotCount())
            mark->SetState(state);
        return;
    }
}

// Changes the label alone. The stake that will be sent is m_nStake, which OnStakeBox sets.
void UIPlayerPK::SetSideAValue(int value) {
    char text[17];
    ekFormatTo(text, sizeof text, "%d", value);
    SetLabel(m_pOwnStake, text);
}

void UIPlayerPK::SetSideBValue(int value) {
    char text[17];
    ekFormatTo(text, sizeof text, "%d", value);
    SetLabel(m_pOtherStake, text);
}

// Empties the slots, places, marks and stake but keeps the controls and the client, so the dialog
// can take another duel without a new Init.
void UIPlayerPK::Reset() {
    for (int side = 0; side < kSides; ++side)
        for (int i = 0; i < kPlaces; ++i) {
            m_Slots[side][i] = SDuelSlot();
            ClearPlace(m_Places[side][i]);
            if (m_Places[side][i].ready)
                m_Places[side][i].ready->SetState(kReadyNone);
        }
    if (m_pStakeButton)
        m_pStakeButton->Enable(0);
    for (StatePicture* p : {m_pOwnConfirm, m_pOtherConfirm, m_pSend, m_pAgree, m_pAgreeCheck})
        if (p)
            p->SetState(0);
    m_nCounts[0] = m_nCounts[1] = 0;
    m_nStake = 0;
}

// The length must not exceed the 8 bytes of the record; the callers pass 4 or 8.
void UIPlayerPK::SendZeros(uint16_t type, int length) {
    unsigned char record[8] = {};
    Send(m_pClient, type, record, size_t(length));
}

// Handles the events of two windows: those of the stake box go to OnStakeBox, its own to
// OnOwnControl, and events from other dialogs are ignored.
int UIPlayerPK::OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl*) {
    if (dialog && dialog == m_StakeBox.m_pWindow) {
        OnStakeBox(code, ctrlId);
        return 0;
    }
    if (dialog != this)
        return 0;
    OnOwnControl(ctrlId);
    // This test comes after OnOwnControl because that call may hide the dialog. The stake box must
    // not stay open once its dialog has gone.
    if (ctrlId != kOtherConfirmId && (ctrlId == kCancelId || !IsVisible()))
        m_StakeBox.Show(0);
    return 0;
}

void UIPlayerPK::OnOwnControl(int ctrlId) {
    if (ctrlId == kCancelId) {
        ShowDialogWindow(this, 0);
        SendZeros(PacketType::KELGP_C_TYPE_DUELLEAVE, 8);
    } else if (m_pAgreeCheck && ctrlId == int(m_pAgreeCheck->m_nCtrlId)) {
        // Agreeing works only while m_pAgree is in state 1. The current check then decides:
        // unchecked sends the agreement, checked withdraws it. The check itself is not switched
        // here.
        if (m_pAgree && m_pAgree->GetState() == 1)
            SendZeros(m_pAgreeCheck->GetState() == 0 ? PacketType::KELGP_C_TYPE_DUELAGREE
                                                     : PacketType::KELGP_C_TYPE_DUELAGREEWITHDRAW,
                      4);
    } else if (ctrlId == kStakeId) {
        // The box opens with the slider at 1 and its limit back at kSliderMax, since the maximum
        // button may have changed that limit the last time.
        m_StakeBox.Show(1);
        if (m_StakeBox.m_pSpin) {
            m_StakeBox.m_pSpin->SetMax(kSliderMax);
            m_StakeBox.m_pSpin->SetValue(1);
        }
    } else if (ctrlId == kOwnConfirmId) {
        if (!m_pSend || m_pSend->GetState() != 1 || !m_pOwnConfirm)
            return;
        if (m_pOwnConfirm->GetState() == 0) {
            unsigned char record[12];
            PacketWriter w(record, sizeof record);
            // The stake fills the last four of the twelve bytes, from byte 8 on.
            w.Seek(8);
            w.I32(m_nStake);
            Send(m_pClient, PacketType::KELGP_C_TYPE_DUELSTAKE, record, sizeof record);
        } else {
            SendZeros(PacketType::KELGP_C_TYPE_DUELSTAKEWITHDRAW, 8);
        }
    }
}

void UIPlayerPK::OnStakeBox(int code, int ctrlId) {
    NumScrollCtrl* slider = m_StakeBox.m_pSpin;
    switch (ctrlId) {
    // Cancelling resets the box and its slider but leaves m_nStake alone, so a stake entered
    // earlier still counts.
    case UISysModalQuantity::kCancelId:
        m_StakeBox.Show(0);
        m_StakeBox.m_nValue = 0;
        if (slider)
            slider->SetValue(1);
        return;
    case UISysModalQuantity::kOkId: {
        const char* text = m_StakeBox.m_pEdit ? m_StakeBox.m_pEdit->GetText() : nullptr;
        // An empty edit keeps the former stake. Otherwise the text is read as a decimal number, so
        // "250" sets the stake to 250 and shows it in the own label.
        if (text && *text) {
            m_nStake = int32_t(std::strtol(text, nullptr, 10));
            SetSideAValue(m_nStake);
        }
        m_StakeBox.Show(0);
        return;
    }
    case UISysModalQuantity::kMaxValueId: {
        const int32_t money = m_pBag ? m_pBag->GetMoney() : 0;
        // The most that can be staked is the player's money, held between 0 and kMaxStake. Without
        // a bag, or with a negative amount, it is 0.
        m_nStake = std::min<int32_t>(std::max<int32_t>(money, 0), kMaxStake);
        // The slider's limit is set before its value, so that the value lies within the range when
        // it arrives.
        if (slider)
            slider->SetMax(m_nStake);
        m_StakeBox.SetValue(m_nStake);
        if (slider)
            slider->SetValue(m_nStake);
        return;
    }
    case UISysModalQuantity::kEditId:
        // The slider follows typed input only when the edit loses the focus, not at each key. The
        // other direction, from slider to box, is handled at once below.
        if (code == kEditFocusLost && slider)
            slider->SetValue(m_StakeBox.m_nValue);
        return;
    case UISysModalQuantity::kNumScrollId:
        if (slider)
            m_StakeBox.SetValue(slider->GetValue());
        return;
    default: return;
    }
}

// Goes through OnDlgCommand and not straight to OnOwnControl, so that the stake box is closed too.
// As with the cancel button, the leave packet is sent.
int UIPlayerPK::CloseByKey() {
    OnDlgCommand(this, 1, kCancelId, nullptr);
    return 1;
}
