// The role half of the protocol: the packet pump of the role-selection
// scene and a handler per server record, each reading through the record
// readers of RoleRecords.h with the record's length.
#include "client/role/clGameRoleSelRender.h"

#include <cstdlib>

#include "base/ekRef.h"
#include "base/ekRegistry.h"
#include "base/ekReport.h"
#include "client/shell/core/IQQSystem.h"
#include "client/shell/core/MessengerAccess.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketReader.h"
#include "client/role/UILockAccountTip.h"
#include "client/role/UIRoleSelectDlg.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/text/GameString.h"
#include "engine/image/ekScreenFx.h"
#include "include/IAudio.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

void Notice(const char* text, int lifetimeMs, int userValue) {
    wsMessageBoxDlg::ShowNotice(text, lifetimeMs, userValue);
}

}  // namespace

// Drains the client's queue in one call: each packet is taken, dispatched and freed before the
// next one is asked for, until the client answers kNoPacket. A closed connection ends the loop at
// once with a notice that leads back to the login.
void clGameRoleSelRender::PacketPump() {
    if (!m_pClient)
        return;
    for (;;) {
        const intptr_t packet = m_pClient->GetPacket();
        if (packet == CKelGameClient::kNoPacket)
            return;
        // Counts the closed marker too, since the step comes before that test; an empty queue is
        // not counted.
        ++m_nPacketsTaken;
        // The closed marker is a special value, not a packet, so this path returns without reading
        // a header or freeing anything.
        if (packet == CKelGameClient::kClosedPacket) {
            Notice(GAME_TEXT("STR_LOGIN_ERR"), kRefusalMs, kBackToLogin);
            return;
        }
        const SKelGPHeader header = CKelGameClient::PacketHeader(packet);
        // What is left after the header is the record. The result is signed, so a frame shorter
        // than its header gives a negative number, which the next line turns into 0; cast straight
        // to size_t it would become a huge length.
        const int32_t size = header.FrameSize() - SKelGPHeader::kSize;
        Dispatch(header.wType, CKelGameClient::PacketRecord(packet), size > 0 ? size_t(size) : 0);
        // Also after a refusal ended the connection: the pool outlives it.
        m_pClient->FreePacket(packet);
    }
}

// Finds the handler by a linear search for the record type and calls it through its member
// pointer. A type outside the table is dropped without a report, and PacketPump still frees its
// packet.
void clGameRoleSelRender::Dispatch(uint16_t type, const unsigned char* record, size_t size) {
    using Handler = void (clGameRoleSelRender::*)(const unsigned char*, size_t);
    static constexpr struct {
        uint16_t type;
        Handler handler;
    } kHandlers[] = {
        {PacketType::KELGP_G_TYPE_LOGINFAIL, &clGameRoleSelRender::OnLoginRefused},
        {PacketType::KELGP_G_TYPE_ROLELIST, &clGameRoleSelRender::NetEventRoleList},
        {PacketType::KELGP_G_TYPE_CREATEROLERESULT, &clGameRoleSelRender::NetEventCreateRoleResult},
        {PacketType::KELGP_G_TYPE_DELETEROLERESULT, &clGameRoleSelRender::NetEventDeleteRoleResult},
        {PacketType::KELGP_G_TYPE_ENTERGAMEFAIL, &clGameRoleSelRender::OnEnterRefused},
        {PacketType::KELGP_G_TYPE_RESTOREROLERESULT, &clGameRoleSelRender::NetEventRestoreRoleResult},
        {PacketType::KELGP_G_TYPE_ENTERGAMEOK, &clGameRoleSelRender::OnEnterAccepted},
    };
    for (const auto& entry : kHandlers)
        if (entry.type == type) {
            (this->*entry.handler)(record, size);
            return;
        }
}

// A record too short for its code is reported and changes nothing. With a readable code the user
// is told the reason, and then the role list is emptied and the buttons are disabled, whatever the
// code was.
void clGameRoleSelRender::OnLoginRefused(const unsigned char* record, size_t size) {
    uint32_t code = 0;
    if (!ReadResultCode32(record, size, &code)) {
        PacketReader::ReportShort("clGameRoleSelRender::OnLoginRefused", PacketType::KELGP_G_TYPE_LOGINFAIL, size);
        return;
    }
    // Code 2 has no case of its own here and gets the default text, while OnEnterRefused does give
    // 2 a text: the two code tables are separate and must not be merged.
    switch (code) {
    case 0: Notice(GAME_TEXT("STR_LOGIN_ERR2"), kRefusalMs, kBackToLogin); break;
    case 1: Notice(GAME_TEXT("STR_LOGIN_ERR3"), kRefusalMs, kBackToLogin); break;
    case 3: Notice(GAME_TEXT("STR_LOGIN_ERR4"), kRefusalMs, kBackToLogin); break;
    case 4: Notice(GAME_TEXT("STR_LOGIN_ERR5"), kRefusalMs, kBackToLogin); break;
    case 5: Notice(GAME_TEXT("STR_LOGIN_ERR6"), kRefusalMs, kBackToLogin); break;
    // The one code without a notice: the lock tip is shown in its place and its buttons decide
    // what follows. Without the tip or the window manager nothing is shown, but the list is still
    // reset below.
    case 6:
        if (m_pLockTip && m_pWndMgr)
            m_pWndMgr->ShowWindow(m_pLockTip, 1);
        break;
    case 100: Notice(GAME_TEXT("STR_LOGIN_ERR7"), kRefusalMs, kBackToLogin); break;
    default: Notice(GAME_TEXT("STR_LOGIN_ERR8"), kRefusalMs, kBackToLogin); break;
    }
    m_RoleSelect.ResetRoleList();
    if (UIRoleSelectDlg* select = m_RoleSelect.GetSelectDlg())
        select->EnableButtons(0);
}

// Picks the text first because it is used twice, in the report and in the notice. Code 8 leads to
// a reconnect within the role selection; the other codes, unknown ones included, lead back to the
// login step.
void clGameRoleSelRender::OnEnterRefused(const unsigned char* record, size_t size) {
    uint32_t code = 0;
    if (!ReadResultCode32(record, size, &code)) {
        PacketReader::ReportShort("clGameRoleSelRender::OnEnterRefused", PacketType::KELGP_G_TYPE_ENTERGAMEFAIL, size);
        return;
    }
    const char* text;
    switch (code) {
    case 0: text = GAME_TEXT("STR_LOGIN_ERR2"); break;
    case 1: text = GAME_TEXT("STR_LOGIN_ERR3"); break;
    case 2: text = GAME_TEXT("STR_LOGIN_ERR9"); break;
    case 3: text = GAME_TEXT("STR_LOGIN_ERR5"); break;
    case 4: text = GAME_TEXT("STR_LOGIN_ERR17"); break;
    case 5: text = GAME_TEXT("STR_LOGIN_ERR10"); break;
    case 8: text = GAME_TEXT("STR_LOGIN_ERR11"); break;
    case 10: text = GAME_TEXT("STR_LOGIN_ERR12"); break;
    case 20: text = GAME_TEXT("STR_LOGIN_ERR13"); break;
    case 100: text = GAME_TEXT("STR_LOGIN_ERR14"); break;
    default: text = GAME_TEXT("STR_LOGIN_ERR15"); break;
    }
    // The text goes through "%s", so a percent sign in it is not read as a format.
    ekReport(101, "%s", text);
    // This path switches to the role-selection step, asks for the reconnect and closes the old
    // connection. It must return here, or the login step below would be posted as well.
    if (code == 8) {
        Notice(text, kReconnectMs, kReconnecting);
        Post(kEventGameStep, kGameStepSwitch, kStepRoleSel);
        Post(kEventRoleSel, kRoleSelReconnect, 0);
        if (m_pClient)
            m_pClient->Close();
        return;
    }
    Notice(text, kEnterRefusalMs, kBackToLogin);
    Post(kEventGameStep, kGameStepSwitch, kStepLogin);
}

// Nothing of the scene is touched until the whole entry block has been read; a short record leaves
// the loading screen off and the game step as it was.
void clGameRoleSelRender::OnEnterAccepted(const unsigned char* record, size_t size) {
    SWorldEntryBlock block{};
    if (!ReadEnterGameOk(record, size, &block)) {
        PacketReader::ReportShort("clGameRoleSelRender::OnEnterAccepted", PacketType::KELGP_G_TYPE_ENTERGAMEOK, size);
        return;
    }
    ekScreenFxState& fx = ekScreenFx::State();
    // The test for an empty list also prevents a modulo by zero; -1 then stands for no picture.
    // With 3 preloaded pictures a random 7 picks index 1.
    fx.loadingHandle = fx.preloaded.empty() ? -1 : fx.preloaded[size_t(std::rand()) % fx.preloaded.size()];
    fx.loadingShown = 1;
    EnterGame(block);
}

// Hands over to the main step. The role list has already been cleared by CloseForEntering when the
// request went out, so the role, name and id come from the copies that SendEnterGame kept.
void clGameRoleSelRender::EnterGame(const SWorldEntryBlock& block) {
    if (IQQSystem* messenger = GetMessengerInterface()) {
        const SRoleEntry& role = m_RoleSelect.GetEnteredRole();
        messenger->SetOwnRole(int(role.sex), int(role.level), int(role.profession));
        messenger->Connect(m_RoleSelect.GetEnteredName().c_str(), m_RoleSelect.GetEnteredId());
    }
    // Set before the step switch is posted: PacketPump is still in its loop and asks the client
    // for another packet as soon as this handler returns.
    if (m_pClient)
        m_pClient->m_bHoldPackets = 1;
    // The posted event carries only a pointer, and the block passed in is a local of
    // OnEnterAccepted. The copy goes into the shared entry block so that the address stays valid
    // after this call.
    SWorldEntryBlock& kept = GetWorldEntryBlock();
    kept = block;
    Post(kEventRoleSel, kRoleSelDrawNow, 0);
    Post(kEventGameStep, kGameStepSwitch, kStepMain);
    Post(kEventMain, kMainEnterWorld, reinterpret_cast<intptr_t>(&kept));
    if (const ekRef<IAudio> audio{ekGetPublished<IAudio>("IAudio")})
        for (int channel = 0; channel < kAudioChannels; ++channel)
            audio->Stop(channel);
}

void clGameRoleSelRender::NetEventRoleList(const unsigned char* record, size_t size) {
    SKelGPRoleListG list{};
    if (!ReadRoleList(record, size, &list)) {
        PacketReader::ReportShort("clGameRoleSelRender::NetEventRoleList", PacketType::KELGP_G_TYPE_ROLELIST, size);
        return;
    }
    // The announced count is capped before the comparison, so a list larger than the client can
    // hold does not by itself cause the warning. The warning does not stop the list: the roles
    // read completely are still shown.
    const int announced = list.count < kMaxRoles ? list.count : kMaxRoles;
    if (list.read < announced)
        ekReport(kLevelWarning, "clGameRoleSelRender::NetEventRoleList(): %d roles announced, %d complete", announced,
                 list.read);
    m_RoleSelect.OnRoleList(list);
}

void clGameRoleSelRender::NetEventCreateRoleResult(const unsigned char* record, size_t size) {
    SKelGPCreateRoleResultG result{};
    if (!ReadCreateRoleResult(record, size, &result)) {
        PacketReader::ReportShort("clGameRoleSelRender::NetEventCreateRoleResult",
                                  PacketType::KELGP_G_TYPE_CREATEROLERESULT, size);
        return;
    }
    // Refusals are passed on as well: OnCreateResult has to clear the pending flag for them too.
    m_RoleSelect.OnCreateResult(result);
}

// The delete and restore results carry a one-byte code, unlike the 32-bit codes of the two
// refusals above, so the readers are not interchangeable.
void clGameRoleSelRender::NetEventDeleteRoleResult(const unsigned char* record, size_t size) {
    uint8_t code = 0;
    if (!ReadResultCode8(record, size, &code)) {
        PacketReader::ReportShort("clGameRoleSelRender::NetEventDeleteRoleResult",
                                  PacketType::KELGP_G_TYPE_DELETEROLERESULT, size);
        return;
    }
    m_RoleSelect.OnDeleteResult(code);
}

void clGameRoleSelRender::NetEventRestoreRoleResult(const unsigned char* record, size_t size) {
    uint8_t code = 0;
    if (!ReadResultCode8(record, size, &code)) {
        PacketReader::ReportShort("clGameRoleSelRender::NetEventRestoreRoleResult",
                                  PacketType::KELGP_G_TYPE_RESTOREROLERESULT, size);
        return;
    }
    // The role meant is not in the record; OnRestoreResult finds it by the index remembered when
    // the question was asked.
    m_RoleSelect.OnRestoreResult(code);
}
