// The NPC dialog box (a record of the UI manager): its window and text
// output, once built, and the answer it sends when the player picks a line
// or closes it.
#pragma once
#include <cstdint>
#include <string>

#include "client/dialogs/common/DialogCalls.h"

class CKelGameClient;
class IDlgListener;
class wsDialogBase;
class wsWndMgr;

class UISysModalNPCDialog {
public:
    enum : uint16_t { kAnswerType = 81 };
    enum { kAnswerLength = 8, kCloseId = 600, kLineId = 601 };

    UISysModalNPCDialog() = default;
    ~UISysModalNPCDialog() { Destroy(); }
    UISysModalNPCDialog(const UISysModalNPCDialog&) = delete;
    UISysModalNPCDialog& operator=(const UISysModalNPCDialog&) = delete;

    int Create(CKelGameClient* client, wsWndMgr* manager, IDlgListener* listener);
    // Destroys the window and forgets the record and the text.
    void Destroy();
    void OnCommand(int code, int ctrlId);
    // Sends the chosen line (0: closed) as the answer; 1 when it went out.
    int SendAnswer(uint32_t line);
    // The name label: the NPC the player clicked, or the tip for some.
    void SetNpcName(const char* name);

    CKelGameClient* m_pClient = nullptr;
    wsWndMgr* m_pManager = nullptr;
    wsDialogBase* m_pWindow = nullptr;
    wsDialogBase* m_pTextOutput = nullptr;
    std::string m_strNpcName;
    DialogCalls m_Calls{"UISysModalNPCDialog"};
};
