/*
 * Answers the map scene from public fields that a test sets beforehand, and notes most calls in
 * m_Calls. The Notify methods check their flag first, so a refused call leaves no note, while
 * CloseTopDialog notes the request even when it closes nothing. Packets are logged by type in
 * offered instead of in the notes.
 */
#include "tests/support/client/MapUIStandIn.h"

#include <algorithm>

#include "client/shell/core/GameConsole.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketTypes.h"

int MapUIStandIn::Init(const SMapUIInit& init) {
    m_Calls.StandIn("Init", {init.screenWidth, init.screenHeight});
    return initResult;
}

void MapUIStandIn::Release() { m_Calls.StandIn("Release"); }

int MapUIStandIn::OnPacket(intptr_t packet) {
    // These two values stand for no packet and a closed connection, so they must return before
    // PacketHeader reads a header from them.
    if (packet == CKelGameClient::kNoPacket || packet == CKelGameClient::kClosedPacket)
        return 0;
    const uint16_t type = CKelGameClient::PacketHeader(packet).wType;
    // Recorded before the answer is chosen, so packets that are not consumed are listed too.
    offered.push_back(type);
    // The system broadcast opens the developer console to the keys.
    if (type == PacketType::KELGP_G_TYPE_SYSTEMBROADCAST)
        GetGameConsole().SetEnabled(true);
    return std::find(consumedTypes.begin(), consumedTypes.end(), type) != consumedTypes.end() ? 1 : 0;
}

int MapUIStandIn::CloseTopDialog() {
    m_Calls.StandIn("CloseTopDialog");
    // With openDialogs at 2, three calls answer 1, 1 and 0 and leave three notes.
    if (openDialogs <= 0)
        return 0;
    --openDialogs;
    return 1;
}

int MapUIStandIn::NotifyDesktop(int controlId, int code) {
    if (!desktopExists)
        return 0;
    m_Calls.StandIn("NotifyDesktop", {controlId, code});
    return 1;
}

int MapUIStandIn::NotifyHeadImage(int controlId, int code) {
    if (!headImageExists)
        return 0;
    m_Calls.StandIn("NotifyHeadImage", {controlId, code});
    return 1;
}

int MapUIStandIn::NotifyPetHead(int controlId, int code) {
    if (!petHeadShown)
        return 0;
    m_Calls.StandIn("NotifyPetHead", {controlId, code});
    return 1;
}

int MapUIStandIn::InitOuterChat(ITaskMgr*, wsWndMgr*) {
    m_Calls.StandIn("InitOuterChat");
    return outerChatResult;
}

// Leaves no note; only the answer shows that the key was looked up.
int MapUIStandIn::OnChatHistoryKey(uint32_t code) {
    return std::find(historyKeys.begin(), historyKeys.end(), code) != historyKeys.end() ? 1 : 0;
}

int MapUIStandIn::GetChatRect(ekRect* rect) {
    // On 0 the caller's rectangle stays untouched.
    if (!chatShown || !rect)
        return 0;
    *rect = chatRect;
    return 1;
}

void MapUIStandIn::CloseNpcDialog() {
    m_Calls.StandIn("CloseNpcDialog");
    // IsNpcDialogShown answers 0 from here on, until a test sets the flag again.
    npcDialogShown = 0;
}

int MapUIStandIn::StallOnPacket(uint16_t type, const unsigned char*, size_t) {
    m_Calls.StandIn("StallOnPacket", {type});
    return 0;
}

int MapUIStandIn::OnDlgCommand(wsDialogBase*, int code, int ctrlId, wsControl*) {
    m_Calls.StandIn("OnDlgCommand", {code, ctrlId});
    return 0;
}
