// The eight stall windows. Each reports its controls to the stall manager
// (its listener) and keeps no logic beyond building its controls; the
// put-on and view windows turn their close request into their close
// button.
#pragma once
#include "ui/core/wsDialogBase.h"

class CursorPickState;
class StallItemGrid;
class StallNumScrollCtrl;
class wsButton;
class wsChatOutput;
class wsEdit;
class wsLabel;
class wsMultiEdit;
class wsTabCtrl;
class ekCursor;

// The stall windows' pointer: every mouse move over them selects the
// normal shape (4096) while nothing is held and another shape shows.
struct StallCursor {
    enum { kSelectShape = 4096 };
    void OnMove() const;
    ekCursor* cursor = nullptr;
    CursorPickState* pick = nullptr;
};

// The control ids the manager routes by.
enum : int {
    kStallNameOkId = 1501,
    kStallNameCancelId = 1502,
    kStallConfirmOkId = 1531,
    kStallConfirmCancelId = 1532,
    kStallPutOnCloseId = 1510,
    kStallInfoId = 1511,
    kStallGridId = 1513,
    kStallMinimiseId = 1514,
    kStallOutId = 1515,
    kStallFirstPageId = 1516,  // .. 1520
    kStallQtyMaxId = 1540,
    kStallQtyPriceOkId = 1541,
    kStallQtyPriceCancelId = 1542,
    kStallBuyMaxId = 1560,
    kStallBuyOkId = 1561,
    kStallBuyCancelId = 1562,
    kStallRenameOkId = 1571,
    kStallRenameCancelId = 1572,
    kStallMinButtonId = 1580,
    kStallViewCloseId = 1590,
    kStallViewGridId = 1591,
    kStallViewRefreshId = 1592,
    kStallViewClose2Id = 1593,
};

// "StallInputName" and "StallName": a name edit and OK / Cancel.
class UIStallNameBox : public wsDialogBase {
public:
    int Build(int okId, int cancelId);
    wsMultiEdit* m_pEdit = nullptr;
};
class UIStallInputName : public UIStallNameBox {};
class UIStallName : public UIStallNameBox {};

class UIStallPutOn : public wsDialogBase {
public:
    enum { kPages = 5 };
    int Build();
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;

    StallCursor m_Cursor;
    StallItemGrid* m_pPages[kPages] = {};
    wsTabCtrl* m_pTab = nullptr;
    StallItemGrid* m_pStall = nullptr;
    wsLabel* m_pSaleTotal = nullptr;
    wsLabel* m_pMoney = nullptr;
};

class UIInputQtyPrice : public wsDialogBase {
public:
    int Build();
    wsEdit* m_pPrice = nullptr;
    wsEdit* m_pQty = nullptr;
    StallNumScrollCtrl* m_pPriceSpin = nullptr;
    StallNumScrollCtrl* m_pQtySpin = nullptr;
};

class UIStallMinButton : public wsDialogBase {
public:
    int Build();
};

class UIGetStall : public wsDialogBase {
public:
    int Build();
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;

    StallCursor m_Cursor;
    wsChatOutput* m_pName = nullptr;
    StallItemGrid* m_pGrid = nullptr;
    wsLabel* m_pFreeSlot = nullptr;
    wsLabel* m_pMoney = nullptr;
};

// The purchase's quantity box.
class UIInputQty : public wsDialogBase {
public:
    int Build();
    wsEdit* m_pEdit = nullptr;
    StallNumScrollCtrl* m_pSpin = nullptr;
};

class UIGetConfirm : public wsDialogBase {
public:
    int Build();
    wsChatOutput* m_pInfo = nullptr;
    wsButton* m_pOk = nullptr;
};
