// The newbie help (not a window): game situations trigger help ids 0 to
// 48, each acted on once per character. A used id queues its page of
// "GreenHand.csv" and, for a few ids, shows a tip bubble at the window
// concerned. The button window "HelpTip" shows while pages wait; it opens
// the page dialog "HelpDlgTip". Which ids were used travels to and from
// the server (7938 asks, 0x4601 answers, 7939 reports).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/ekRef.h"
#include "client/data/SPlayerInfo.h"
#include "client/dialogs/common/ChatLinks.h"
#include "client/dialogs/common/HelpTriggers.h"
#include "client/dialogs/maps/HelpTips.h"
#include "ui/core/wsDialogBase.h"

class CKelGameClient;
class GreenHandHelp;
class wsButton;
class wsCheckBox;
class wsLabel;
class wsRtfWnd;
class wsSlider;
class wsWndMgr;

// What the packet triggers read of the own player: the maxima are HP and
// MP, the kind the profession.
struct GreenHandPlayer {
    uint32_t id = 0;
    uint32_t maxA = 0, maxB = 0;
    uint32_t level = 0;
    uint32_t kind = 0;

    static GreenHandPlayer Of(const SPlayerInfo& info) {
        GreenHandPlayer p;
        p.id = info.m_nId;
        p.maxA = uint32_t(info.m_nMaxHP);
        p.maxB = uint32_t(info.m_nMaxMP);
        p.level = info.m_wLevel;
        p.kind = info.m_btProfession;
        return p;
    }
};

class CUIGreenHandDlg : public wsDialogBase {
public:
    enum { kCloseId = 1301, kScrollId = 1302, kPrevId = 1304, kNextId = 1305, kSwitchId = 1306, kContentId = 1307 };
    int Build();
    void ShowPage(const char* title, const char* content);

    wsLabel* m_pTitle = nullptr;
    wsRtfWnd* m_pContent = nullptr;
    wsCheckBox* m_pSwitch = nullptr;
    wsButton* m_pPrev = nullptr;
    wsButton* m_pNext = nullptr;
    wsSlider* m_pScroll = nullptr;
};

class CUIGreenHand final : public IChatHelp, public IHelpTriggers, public IDlgListener {
public:
    // The tips of the first battle and the help page it queues.
    enum { kBattleTipCommands = 7, kBattleTipTargets = 8, kBattlePage = 46 };
    enum { kNotifyButtonId = 1303 };
    // The windows tips point at.
    enum TipTarget { kLittleMap, kAreaMap, kMapDesktop, kHeadImage, kBattleDesktop, kTargetCount };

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
    // Destroys the windows and the tips and gives the client back.
    void Release();
    // Help on again: only the history's and the queued ids stay used.
    void LoadShownTips();
    void OnCommand(int code, int command);
    void OnFightEvent(int kind);
    // The chat input gained the focus.
    void OnChatEvent() override;
    void OnGameEvent(int item);
    void OnEnduranceWarning() override;
    void OnEnduranceIconEvent() override;
    void OnShortcutBarEvent() override;
    // 1 when it consumed the packet, which only its own type is. Without
    // the own player the rows that test it trigger nothing.
    int OnPacket(uint16_t type, const uint8_t* record, size_t length, const GreenHandPlayer* player = nullptr);
    void SendShownTips();
    void UpdatePageButtons();
    // Queues the page once (a used id only sweeps closed tips).
    void QueueOnce(int helpId);
    // QueueOnce with the id's tips shown at their windows first.
    void Trigger(int helpId);
    void ShowTip(int tip);
    void SetTipTarget(int tip, wsDialogBase* target);
    void CloseTip(int tip);
    void SetTipWindow(TipTarget target, wsDialogBase* window) { m_pTargets[target] = window; }
    // A battle begins: the first one shows the battle tips aimed at the
    // fight desktop and queues the battle's help page; later ones close
    // every tip.
    void EnterBattle(wsDialogBase* desktop);

    int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) override;

    wsWndMgr* m_pManager = nullptr;
    GreenHandHelp* m_pHelp = nullptr;
    CUIGreenHandDlg* m_pPageDlg = nullptr;
    wsDialogBase* m_pNotifyDlg = nullptr;
    std::unique_ptr<HelpTipManager> m_pTips;
    std::vector<int> m_History;
    int32_t m_nCurrent = -1;
    wsDialogBase* m_pTargets[kTargetCount] = {};
    int32_t m_bBattleHelp = 0;  // the battle tips have been shown

private:
    wsDialogBase* TargetWindow(TipTarget target);
    void UpdateNotify();
    void OpenPages();
    void TakeNextPending();
    void ShowCurrentPage();
    void OnClose();
    // Empties the history, destroys the tips, hides the page dialog and
    // updates the notify dialog.
    void ClosePages();
    void SendFlagRequest();

    ekRef<CKelGameClient> m_Client;
};
