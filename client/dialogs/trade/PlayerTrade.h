// The trade between two players: the trade dialog "TradeDlg" (five own
// cells, the other side's offer, the money box) and the box that shows a
// trade request. The operations note their calls and succeed until the
// trade's own work comes.
#pragma once
#include <cstdint>

#include "client/dialogs/common/ChangeAdapter.h"
#include "client/dialogs/common/DialogCalls.h"
#include "client/dialogs/common/WindowHolders.h"
#include "ui/core/wsDialogBase.h"

class CPlayerBag;
class TradeData;

// The trade dialog's further sub-window with three state words.
struct TradeSubWindowRecord {
    explicit TradeSubWindowRecord(const char* step = nullptr) : m_pStep(step) {}
    ~TradeSubWindowRecord();
    TradeSubWindowRecord(const TradeSubWindowRecord&) = delete;
    TradeSubWindowRecord& operator=(const TradeSubWindowRecord&) = delete;

    // The window destroyed when it exists; the window and the words zero.
    void Destroy();

    wsWndMgr* m_pManager = nullptr;
    wsDialogBase* m_pWindow = nullptr;
    int32_t m_nState[3] = {};
    const char* m_pStep;
};

class UITrade : public wsDialogBase, public IDlgListener {
public:
    // The close-window key cancels the trade.
    int CloseByKey() override;

    ~UITrade() override;

    int Init(TradeData* trade, CPlayerBag* bag);
    // Unbinds the bag, destroys the money box and the sub-dialogs and
    // clears the fields.
    void Destroy();
    using wsDialogBase::Show;
    static void Show(UITrade* dialog, int show);
    void ClearAll();
    void ClearCells();
    void RefreshOtherItems();
    void RefreshOtherMoney();
    void RefreshOwnMoney();
    void RefreshSlotTip(int cell);
    void RequestTrade(uint32_t playerId);
    void SendCancel();
    void SendCommit();
    void SendLock();
    void OnBagChanged();
    void OnMoneyBoxCommand(int code, int ctrlId);

    int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) override;

    int32_t m_nSelectedOwn = -1;
    int32_t m_nSelectedOther = -1;
    uint32_t m_nRequesterId = 0;  // stored by the trade request
    UISysModalQuantity m_MoneyBox{"UITrade money box"};
    TradeSubWindowRecord m_SubWindow{"UITrade sub-window"};
    DialogCalls m_Calls{"UITrade"};

private:
    ChangeAdapter<UITrade> m_BagListener{this, &UITrade::OnBagChanged, nullptr, "UITrade adapter"};
};

// The trade request box (a record of the UI manager): its window, once
// made, reports to the listener given.
class UISysModalRequestTrade {
public:
    UISysModalRequestTrade() = default;
    ~UISysModalRequestTrade() { Destroy(); }
    UISysModalRequestTrade(const UISysModalRequestTrade&) = delete;
    UISysModalRequestTrade& operator=(const UISysModalRequestTrade&) = delete;

    int Create(wsWndMgr* manager, IDlgListener* listener);
    void Destroy();
    void SetRequester(const char* name);

    wsWndMgr* m_pManager = nullptr;
    wsDialogBase* m_pWindow = nullptr;
    IDlgListener* m_pListener = nullptr;
    DialogCalls m_Calls{"UISysModalRequestTrade"};
};
