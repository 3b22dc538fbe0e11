// Which NPC dialog group is open, so that walking away from the NPC closes
// it with a line in the chat: the NPC shop (0), sell dialog (1), bank (2),
// NPC dialog box (3), player trade (4), skill study (5), or the dialogs
// registered by the market, pet bank and repair (7); -1 none.
#pragma once
#include <cstdint>
#include <set>

class clMainGameRender;
class wsDialogBase;

class NpcTalkState {
public:
    enum Mode {
        kNone = -1,
        kShop = 0,
        kSell = 1,
        kBank = 2,
        kDialogBox = 3,
        kTrade = 4,
        kSkillStudy = 5,
        kRegistered = 7,
    };
    enum : int { kShopClose = 86, kTradeClose = 102, kBankClose = 107, kSkillClose = 111 };
    enum : uint32_t { kTalkWaitMs = 1000 };

    explicit NpcTalkState(clMainGameRender* scene) : m_pScene(scene) {}
    ~NpcTalkState() { ClearDialogSet(); }

    // A shown dialog joins the set (mode 7).
    void RegisterDialog(wsDialogBase* dialog);
    // The own player walked off: the open group is closed, its close
    // request sent, and the chat told.
    void CloseOnLeave();
    // Whether one was hidden (then the chat is told).
    bool HideRegisteredDialogs();
    void ClearDialogSet() { m_Dialogs.clear(); }

    // The talk request in flight: while it is unanswered and younger than
    // kTalkWaitMs a click on the same NPC asks nothing more, so the two
    // presses of a double click talk once.
    bool IsTalkPending(uint32_t npcId, uint32_t now) const;
    void NoteTalkSent(uint32_t npcId, uint32_t now);
    // The open group. The talk page, a shop or the sale page answers the
    // talk; the answers are counted, so a walk to the NPC begun before one
    // came does not talk again when it arrives.
    void SetMode(int mode);
    uint32_t GetAnswers() const { return m_nAnswers; }

    int m_nMode = kNone;

    NpcTalkState(const NpcTalkState&) = delete;
    NpcTalkState& operator=(const NpcTalkState&) = delete;

private:
    bool IsShown(int mode);
    void SendClose(int type);
    void EndDrag();

    clMainGameRender* m_pScene;
    std::set<wsDialogBase*> m_Dialogs;
    uint32_t m_nTalkNpc = 0;
    uint32_t m_dwTalkSent = 0;
    bool m_bTalkPending = false;
    uint32_t m_nAnswers = 0;
};
