// The modal number box a dialog keeps ("Quantity", centred): a digits-only
// edit, a spin control, a maximum button, OK and Cancel, as a count
// (ids 1 to 5) or as money (ids 620 to 624); and the throw-away question
// ("ModalThrowAwayItem"). The boxes only build their controls and carry
// the number: the owner's listener does the rest. The windows belong to
// the window manager; the records destroy them through it, and only while
// the manager still knows them.
#pragma once
#include <cstdint>

#include "ui/core/wsDialogBase.h"

class IDlgListener;
class NumScrollCtrl;
class wsButton;
class wsChatOutput;
class wsDialogBase;
class wsEdit;
class wsWndMgr;

// The box's dialogs: the close key reports a click on Cancel (id 1; the
// money box's 620) to the listener.
class UISysModalQuantityDlg : public wsDialogBase {
public:
    enum { kCancelId = 1 };
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
};

class UISysModalQuantityMoney : public wsDialogBase {
public:
    enum { kCancelId = 620 };
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
};

struct UISysModalQuantity {
    enum { kWidth = 145, kHeight = 124 };
    // The controls' ids, the money box's in the same roles.
    enum {
        kCancelId = 1,
        kOkId = 2,
        kMaxValueId = 3,
        kEditId = 4,
        kNumScrollId = 5,
        kMoneyCancelId = 620,
        kMoneyOkId = 621,
        kMoneyEditId = 622,
        kMoneyNumScrollId = 623,
        kMoneyMaxValueId = 624,
    };

    explicit UISysModalQuantity(const char* step = nullptr) : m_pStep(step) {}
    ~UISysModalQuantity();
    UISysModalQuantity(const UISysModalQuantity&) = delete;
    UISysModalQuantity& operator=(const UISysModalQuantity&) = delete;

    // The count box under parent, its reports to listener; 0 without a
    // manager or a listener, or when the box cannot be built (nothing is
    // left behind then).
    int Create(wsWndMgr* manager, IDlgListener* listener, wsDialogBase* parent);
    // Destroys a box the record holds first, clearing its parent, edit,
    // spin control and value with it.
    int BuildQuantityBox();
    // The manager and the parent are set before, the listener after.
    int BuildMoneyBox();
    // Showing gives the edit the focus, white text and "1", and the spin
    // control 1; the value stays.
    void Show(int show);
    bool IsHidden() const;
    // Kept and written into the edit.
    void SetValue(int32_t value);
    // -1 for an empty edit (the value stays); else the edit's number,
    // saturated to 32 bits, which becomes the value.
    int32_t GetValue();
    // The box destroyed when it exists; the box, parent, edit, spin
    // control and value cleared. The manager stays. 1 when a box went.
    int Destroy();

    wsWndMgr* m_pManager = nullptr;
    wsDialogBase* m_pWindow = nullptr;  // the box
    wsDialogBase* m_pParent = nullptr;
    wsEdit* m_pEdit = nullptr;
    NumScrollCtrl* m_pSpin = nullptr;
    int32_t m_nValue = 0;
    const char* m_pStep;  // names the record in the teardown journal

private:
    int Build(bool money);
    void Forget(bool value);
};

struct UIThrowAwayItem {
    enum { kCancelId = 1, kOkId = 2, kCueInfoId = 3, kWidth = 211, kHeight = 95 };

    UIThrowAwayItem() = default;
    ~UIThrowAwayItem() { Destroy(); }
    UIThrowAwayItem(const UIThrowAwayItem&) = delete;
    UIThrowAwayItem& operator=(const UIThrowAwayItem&) = delete;

    // 0 without a manager or a listener, or when the box cannot be built
    // (the record is cleared then).
    int Create(wsWndMgr* manager, IDlgListener* listener, wsDialogBase* parent);
    int Build();
    // The box destroyed when the manager still knows it; the record cleared.
    void Destroy();

    UISysModalQuantityDlg* m_pDialog = nullptr;
    wsButton* m_pOk = nullptr;
    wsButton* m_pCancel = nullptr;
    wsChatOutput* m_pCueInfo = nullptr;
    wsDialogBase* m_pParent = nullptr;
    wsWndMgr* m_pManager = nullptr;

private:
    void Clear();
};
