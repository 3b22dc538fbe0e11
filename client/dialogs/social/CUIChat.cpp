#include "client/dialogs/social/CUIChat.h"

#include "client/dialogs/common/WindowHolders.h"
#include "client/shell/core/GamePointers.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

wsDialogBase* CUIChat::s_pChatOutput = nullptr;
wsDialogBase* CUIChat::s_pChannelSelect = nullptr;
wsDialogBase* CUIChat::s_pChannelConfig = nullptr;
wsDialogBase* CUIChat::s_pFaceSelect = nullptr;
wsDialogBase* CUIChat::s_pChatInput = nullptr;

CUIChat::~CUIChat() { Release(); }

int CUIChat::Init(wsWndMgr* manager, int screenWidth, int screenHeight) {
    m_Calls.Note("Init", {screenWidth, screenHeight});
    m_pManager = manager;
    g_pChatChannels = this;
    return 1;
}

void CUIChat::Release() {
    m_Calls.Note("Release");
    for (wsDialogBase** w : {&s_pChatOutput, &s_pChannelSelect, &s_pChannelConfig, &s_pFaceSelect, &s_pChatInput})
        DestroyHeldWindow(m_pManager, *w);
    if (g_pChatChannels == this)
        g_pChatChannels = nullptr;
}

void CUIChat::AddChannelMessage(const char* text, int channel) {
    m_Calls.Note("AddChannelMessage", {channel});
    if (m_Lines.size() >= kKeepLines)
        m_Lines.pop_front();
    m_Lines.emplace_back(channel, text ? text : "");
}

void CUIChat::AppendChatOutput(const char*) { m_Calls.Note("AppendChatOutput"); }
void CUIChat::AppendSysInfo(const char*) { m_Calls.Note("AppendSysInfo"); }
void CUIChat::Relayout(wsWndMgr*, int screenWidth) { m_Calls.Note("Relayout", {screenWidth}); }
void CUIChat::SaveAndReset() { m_Calls.Note("SaveAndReset"); }
void CUIChat::SetVisible(int visible) { m_Calls.Note("SetVisible", {visible}); }

void CUIChat::ShowSystemNotice(const char* text) {
    if (!text)
        return;
    if (g_pChatChannels)
        g_pChatChannels->AddChannelMessage(text, kSystemChannel);
    wsMessageBoxDlg::ShowNotice(text, kNoticeMs, 0);
}
