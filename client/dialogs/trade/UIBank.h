// The bank "UIBank": sixty item places on pages, the banked money and the
// money box. Its packets answer 0 until the bank's own work comes; its
// other operations note their calls and succeed.
#pragma once
#include <cstddef>
#include <cstdint>

#include "client/data/SBagSlot.h"
#include "client/dialogs/common/ChangeAdapter.h"
#include "client/dialogs/common/DialogCalls.h"
#include "client/dialogs/common/WindowHolders.h"
#include "include/ekObject.h"
#include "ui/core/wsDialogBase.h"

class CGameDataSet;
class CKelGameClient;
class CPlayerDataState;
class ItemDescDlg;

class UIBank : public wsDialogBase, public IDlgListener {
public:
    enum { kSlots = 60, kIds = 13 };
    // The close-window key tells the server the bank closes.
    int CloseByKey() override;

    // The sixty places, each free at first.
    struct SlotSet {
        ~SlotSet() { DialogCalls::Journal("UIBank slots"); }
        SBagSlot m_Slots[kSlots];
    };

    ~UIBank() override;

    // Binds the bank to what it works with; 0 when every one of them is
    // missing. Keeps the description window for its tips.
    int Create(CGameDataSet* data, CKelGameClient* client, CPlayerDataState* state, ItemDescDlg* itemDesc,
               IEngineObject* other);
    // Unbinds the bag, gives the interfaces back, destroys the money box
    // and clears the fields.
    void Destroy();
    using wsDialogBase::Show;
    // Hiding also hides the description window and clears the pending
    // state; null dialog: nothing.
    static void Show(UIBank* dialog, int show);
    void ClearSlots();
    // 1 when the packet was the bank's; 0 until the bank's own work comes.
    int OnPacket(uint16_t type, const uint8_t* record, size_t length);
    void RefreshSlotTip(int cell);
    void RefreshTooltips();
    void SendClose();
    void OnBagChanged();

    int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) override;

    SBagSlot* GetSlot(int index) { return index >= 0 && index < kSlots ? &m_Slots.m_Slots[index] : nullptr; }

    int32_t m_nIds[kIds] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t m_nPending = 0;
    // Set when a bank packet changed the bag; the UI manager refreshes the
    // sell views and clears it.
    int32_t m_bBagChanged = 0;
    ItemDescDlg* m_pItemDesc = nullptr;
    UISysModalQuantity m_MoneyBox{"UIBank money box"};
    DialogCalls m_Calls{"UIBank"};

private:
    SlotSet m_Slots;
    ChangeAdapter<UIBank> m_BagListener{this, &UIBank::OnBagChanged, nullptr, "UIBank adapter"};
};
