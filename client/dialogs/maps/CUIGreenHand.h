// The newbie help (not a window): the tips it queues and shows in "HelpTip"
// and "HelpDlgTip". It sees every packet of both scenes first and keeps
// only the shortcut of its own tips (0x4601); until its own work comes its
// other operations note their calls and succeed.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/ekRef.h"
#include "client/dialogs/common/ChatLinks.h"
#include "client/dialogs/common/DialogCalls.h"

class CKelGameClient;
class GreenHandHelp;
class wsDialogBase;
class wsWndMgr;

class CUIGreenHand final : public IChatHelp {
public:
    // The tips of the first battle and the help page it queues.
    enum { kBattleTipCommands = 7, kBattleTipTargets = 8, kBattlePage = 46 };

    CUIGreenHand();
    ~CUIGreenHand() override;
    CUIGreenHand(const CUIGreenHand&) = delete;
    CUIGreenHand& operator=(const CUIGreenHand&) = delete;

    // The one newbie help of the process; null before Init and after
    // Release.
    static CUIGreenHand* Instance();
    // A map button's help page with its tips (45 the area map, 48 the
    // auto-path button).
    void OnMapButton(int helpId);

    int Init(wsWndMgr* manager, GreenHandHelp* help, CKelGameClient* client);
    int BuildDlg();
    // Destroys the tip windows and gives the client back.
    void Release();
    void LoadShownTips(const uint8_t* record, size_t length);
    void OnCommand(wsDialogBase* dialog, int code, int ctrlId);
    void OnFightEvent(int kind);
    // The chat input gained the focus.
    void OnChatEvent() override;
    void OnGameEvent(int kind);
    // 1 when it consumed the packet, which only its own type is.
    int OnPacket(uint16_t type, const uint8_t* record, size_t length);
    void SendShownTips();
    void UpdatePageButtons();
    // The tip windows: shown, aimed at a window, closed (-1: every tip).
    void ShowTip(int tip);
    void SetTipTarget(int tip, wsDialogBase* target);
    void CloseTip(int tip);
    // A battle begins: the first one shows the battle tips aimed at the
    // fight desktop and queues the battle's help page; later ones close
    // every tip.
    void EnterBattle(wsDialogBase* desktop);

    wsWndMgr* m_pManager = nullptr;
    GreenHandHelp* m_pHelp = nullptr;
    DialogCalls m_Calls{"CUIGreenHand"};
    int32_t m_bBattleHelp = 0;  // the battle tips have been shown

private:
    ekRef<CKelGameClient> m_Client;
};
