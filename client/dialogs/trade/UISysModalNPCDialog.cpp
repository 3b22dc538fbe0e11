#include "client/dialogs/trade/UISysModalNPCDialog.h"

#include "client/dialogs/common/WindowHolders.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketWriter.h"

int UISysModalNPCDialog::Create(CKelGameClient* client, wsWndMgr* manager, IDlgListener*) {
    m_Calls.Note("Create");
    m_pClient = client;
    m_pManager = manager;
    return 1;
}

void UISysModalNPCDialog::Destroy() {
    m_pTextOutput = nullptr;
    m_strNpcName.clear();
    DestroyHeldWindow(m_pManager, m_pWindow);
}

void UISysModalNPCDialog::OnCommand(int code, int ctrlId) { m_Calls.Note("OnCommand", {code, ctrlId}); }

void UISysModalNPCDialog::SetNpcName(const char* name) {
    m_strNpcName = name ? name : "";
    m_Calls.Note("SetNpcName");
}

int UISysModalNPCDialog::SendAnswer(uint32_t line) {
    m_Calls.Note("SendAnswer", {line});
    if (!m_pClient)
        return 0;
    unsigned char record[kAnswerLength];
    PacketWriter out(record, sizeof record);
    out.U32(0);
    out.U32(line);
    const int length = out.Finish();
    return length ? m_pClient->SendPacket(record, kAnswerType, length) : 0;
}
