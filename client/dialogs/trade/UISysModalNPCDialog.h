// The NPC dialog box (a record of the UI manager): the window "NPCDialogDlg"
// with the NPC's name, its words and the answers as links of one read-only
// text, and the answer it sends when the player picks a line or leaves.
#pragma once
#include <cstdint>
#include <string>

#include "ui/core/wsDialogBase.h"

class CKelGameClient;
class wsButton;
class wsChatOutput;
class wsLabel;
class wsScrollBar;
class wsWndMgr;

// Escape, when nothing inside took it, is a click of the close button.
class UISysModalNPCDialogWnd : public wsDialogBase {
public:
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    // The window has a listener: nothing of its own.
    void OnCtrlNotify(int, int, wsControl*) override {}
};

class UISysModalNPCDialog {
public:
    enum { kAnswerLength = 8, kCloseId = 600, kLineId = 601, kScrollId = 602 };
    enum { kWidth = 314, kHeight = 210 };

    UISysModalNPCDialog() = default;
    ~UISysModalNPCDialog() { Destroy(); }
    UISysModalNPCDialog(const UISysModalNPCDialog&) = delete;
    UISysModalNPCDialog& operator=(const UISysModalNPCDialog&) = delete;

    // 0 without a client or when the window cannot be built.
    int Create(CKelGameClient* client, wsWndMgr* manager, IDlgListener* listener);
    // The window and its controls; what was made goes again on a failure.
    int Build();
    // Destroys the window and forgets the record and the text.
    void Destroy();
    // Close (600) sends 0, a link of the text (601) its number + 1; both
    // hide the window. Anything else changes nothing.
    void OnCommand(int code, int ctrlId);
    // Sends the chosen line (0: closed) as the answer; 1 when it went out.
    int SendAnswer(uint32_t line);
    // The name label: the NPC the player clicked, or the tip for some.
    void SetNpcName(const char* name);
    // The page's text replaces the whole text; the links count from 0 again.
    void SetText(const std::string& text);
    bool IsShown() const;

    CKelGameClient* m_pClient = nullptr;
    wsWndMgr* m_pManager = nullptr;
    UISysModalNPCDialogWnd* m_pWindow = nullptr;
    wsButton* m_pClose = nullptr;
    wsLabel* m_pNameLabel = nullptr;
    wsScrollBar* m_pScroll = nullptr;
    wsChatOutput* m_pTextOutput = nullptr;
    std::string m_strNpcName;
};
