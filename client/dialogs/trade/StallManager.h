// The stall manager (not a window): the own stall (open, put goods on,
// take them off, rename, minimise, sales, end) and the viewing of another
// player's stall with buying from it. It owns the eight stall windows'
// lists, listens to the windows, reads the stall packets and sends the
// stall requests.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "client/dialogs/trade/StallItem.h"
#include "client/dialogs/trade/StallWindows.h"
#include "ui/core/wsDialogBase.h"

class CIDParseTool;
class CKelGameClient;
class CPlayerBag;
class CursorPickState;
class IStallHost;
class ItemTooltip;
class ekCursor;

class StallManager : public IDlgListener {
public:
    enum { kPages = 5, kTaskKind = 8192, kStallTradeFlag = 2, kPickMode = 19, kPickKind = 37 };
    enum { kNoticeMs = 5000, kNameBytes = 16, kPriceLimit = 100000000, kChatChannel = 7 };
    enum { kStallAction = 6, kMessengerStalling = 4, kMessengerOnline = 5 };

    StallManager();
    virtual ~StallManager();
    StallManager(const StallManager&) = delete;
    StallManager& operator=(const StallManager&) = delete;

    // Makes the eight stall windows, hidden, with their controls and this
    // manager as listener; 0 at the first one it cannot make.
    int Create(CKelGameClient* client, CPlayerBag* bag, CIDParseTool* tables, wsWndMgr* manager);
    void Destroy();
    void SetHost(IStallHost* host) { m_pHost = host; }
    void SetTooltip(ItemTooltip* tooltip) { m_pTooltip = tooltip; }
    // Also the windows' and spin controls' pointer.
    void SetCursor(ekCursor* cursor, CursorPickState* pick);

    void ToggleStallSetup();
    void SendEndStall();
    void Close();
    void Reset();
    void CloseAll();
    // false while the own stall runs or the purchase is being confirmed.
    bool QueryStall(uint32_t ownerId);
    // 1 when the packet was the stall's.
    int OnPacket(uint16_t type, const unsigned char* record, size_t length);
    void OnStallBegun(const unsigned char* record, size_t length);
    void OnStallOver(const unsigned char* record, size_t length);

    int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) override;

    int IsStalling() const { return m_bStalling; }
    uint32_t GetViewOwner() const { return m_nViewOwner; }
    const std::string& GetStallName() const { return m_strStallName; }
    const StallItemList& GetStallItems() const { return m_StallItems; }
    const StallItemList& GetPageItems(int page) const { return m_PageItems[page]; }
    StallItemList& GetViewItems() { return m_ViewItems; }

    wsWndMgr* m_pWndMgr = nullptr;
    CKelGameClient* m_pClient = nullptr;
    CPlayerBag* m_pBag = nullptr;
    CIDParseTool* m_pItemLib = nullptr;
    UIStallInputName* m_pInputNameDlg = nullptr;
    UIStallPutOn* m_pPutOnDlg = nullptr;
    UIInputQtyPrice* m_pQtyPriceDlg = nullptr;
    UIStallName* m_pStallNameDlg = nullptr;
    UIStallMinButton* m_pMinButtonDlg = nullptr;
    UIGetStall* m_pGetStallDlg = nullptr;
    UIInputQty* m_pBuyQtyDlg = nullptr;
    UIGetConfirm* m_pGetConfirmDlg = nullptr;

private:
    // StallManager.cpp: the own stall.
    void OpenStall();
    void Rename();
    void TogglePutOn();
    void ShowPutOn(int show);
    void HideOwnWindows();
    void ClearOwnStall();
    void RebuildPages();
    void RefreshTotals();
    void OnPageCommand(int page, int code, int cell);
    void OnStallGridCommand(int code, int cell);
    void OpenQtyPrice(int count, int countLimit, int price);
    void PutOn();
    void FillStallSlot(int slot, int bagIndex, int count, int price);
    void SetPageOnStall(int bagIndex, int on);
    void PageTip(int page, int cell);
    void StallTip(int slot);
    bool Sellable(int bagIndex) const;
    bool OnStall(int bagIndex) const;
    bool Holding() const;
    void EndPick();

    // StallPackets.cpp: the server's notices and the requests.
    void OnPutOn(const unsigned char* record, size_t length);
    void OnTakenOff(const unsigned char* record, size_t length);
    void OnRenamed(const unsigned char* record, size_t length);
    void OnSold(const unsigned char* record, size_t length);
    void OnContents(const unsigned char* record, size_t length);
    void OnBuyResult(const unsigned char* record, size_t length);
    // Fills a view slot from a goods record; false for an item the tables
    // lack (count and price are set all the same when fill is true).
    bool SetViewSlot(const unsigned char* record, size_t length, bool slotFirst);
    int Send(uint16_t type, const void* record, int length, const char* failure);
    void SendName(uint16_t type, const std::string& name, const char* failure);

    // StallView.cpp: viewing and buying.
    void RefreshViewHeader();
    void OnViewGridCommand(int code, int cell);
    void StartPurchase(int cell, bool whole);
    void OnBuyQtyOk();
    void Confirm();
    void OnConfirmOk();

    // Gives the entries' icons back to the window's image source, then
    // empties the list.
    static void ClearList(StallItemList& list, wsDialogBase* owner);
    void Notice(const char* text);
    void Chat(const char* text);
    std::string BagTip(int bagIndex) const;

    IStallHost* m_pHost = nullptr;
    ItemTooltip* m_pTooltip = nullptr;
    ekCursor* m_pCursor = nullptr;
    CursorPickState* m_pPick = nullptr;
    std::string m_strStallName;
    int m_bStalling = 0;
    int m_nPickPage = 0;
    int m_nPickCell = 0;
    uint16_t m_nPickCount = 0;
    int m_nPickPrice = 0;
    int m_nTargetSlot = 0;
    uint32_t m_nViewOwner = 0;
    StallItemList m_StallItems;
    StallItemList m_PageItems[kPages];
    StallItemList m_ViewItems;
};
