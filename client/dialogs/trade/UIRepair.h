// The special repair dialog "Repair": the bag in tab pages of twenty, the
// chosen piece of equipment, the endurance to restore in steps of 20 and
// what that costs in money and the repair material (item 32040). The
// server opens it and answers the request; closing it in special mode
// sends the end request.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/ekRef.h"
#include "client/data/ChangeListeners.h"
#include "client/dialogs/common/ChangeAdapter.h"
#include "client/dialogs/common/SpinValue.h"
#include "ui/core/wsDialogBase.h"

class CIDParseTool;
class CKelGameClient;
class CPlayerBag;
class CursorPickState;
class ekCursor;
class wsAnimImage;
class wsButton;
class ItemBoxCtrl;
class ItemGridCtrl;
class wsLabel;
class wsPicture;
class wsTabCtrl;
struct SEquipInfo;

// The NPC talk state's set of dialogs a walk away hides.
class IMapTalkRegistry {
public:
    virtual void RegisterTalkDialog(wsDialogBase* dialog) = 0;

protected:
    ~IMapTalkRegistry() = default;
};

class UIRepair : public wsDialogBase {
public:
    enum {
        kOkId = 1801,
        kCancelId = 1802,
        kTabId = 1803,
        kBarId = 1804,
        kAddId = 1805,
        kSubId = 1806,
        kCloseId = 1815,
        kItemBoxId = 1817,
        kPlayId = 1820,
    };
    enum { kMaterialId = 32040, kStep = 20, kPickMode = 20, kNoRepairKind = 266, kTabs = 5, kCells = 20 };
    enum { kColumns = 5, kCell = 40 };
    enum { kWhite = 0xFFFF, kRed = 0xF800 };

    UIRepair();
    ~UIRepair() override;

    int OnCreate() override;
    void OnShow(int shown) override;
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;

    // Keeps the bag and a reference on the client; the tables give the
    // equipment and the material (null: none).
    int Init(CPlayerBag* bag, CKelGameClient* client, CIDParseTool* tables = nullptr);
    void Release();
    void SetCursor(ekCursor* cursor, CursorPickState* pick);
    // Who hears that the dialog is shown, so a walk away hides it.
    void SetTalkRegistry(IMapTalkRegistry* talk) { m_pTalk = talk; }
    void OnItemRemoved(int slot);
    // A bag slot's detail came: a tip showing it is hidden, so that the
    // next hover builds it anew.
    void OnSlotTipChanged(int bagIndex);
    // The 0x42D5 record: read in bounds; a short record changes nothing.
    void OnRepairResult(const uint8_t* record, size_t length);
    void RefreshSelectedItem();
    void RefreshBagGrid();
    // 1 when the bag holds the material and the money the amount needs.
    int RefreshCost();
    void RequestRepair();
    void SelectItem(int bagIndex);
    void UpdatePageTabs();
    // Marks the repair as special and shows the dialog.
    void ShowSpecialRepair();

    CKelGameClient* GetClient() const { return m_Client.get(); }

    wsTabCtrl* m_pTab = nullptr;
    ItemGridCtrl* m_pBar = nullptr;
    wsButton* m_pClose = nullptr;
    wsButton* m_pOk = nullptr;
    wsButton* m_pCancel = nullptr;
    wsLabel* m_pMoney = nullptr;
    wsLabel* m_pCount = nullptr;
    wsPicture* m_pItem = nullptr;
    ItemBoxCtrl* m_pItemBox = nullptr;
    wsAnimImage* m_pPlay = nullptr;
    wsButton* m_pAdd = nullptr;
    wsButton* m_pSub = nullptr;
    wsLabel* m_pEndurance = nullptr;
    SpinValue m_Amount;
    int32_t m_nSelected = -1;
    int32_t m_bRepairing = 0;
    int32_t m_bSpecial = 0;
    int32_t m_bResultBusy = 0;
    // The material: its image, and whether the item table has it.
    int32_t m_bHasMaterial = 0;
    std::string m_strMaterialIcon;

private:
    struct MoneyListener final : IValueListener {
        explicit MoneyListener(UIRepair* owner) : m_pOwner(owner) {}
        void OnValueChanged(int32_t) override { m_pOwner->OnMoneyChanged(); }
        UIRepair* m_pOwner;
    };

    const SEquipInfo* EquipOf(int bagIndex) const;
    void OnMoneyChanged();
    void OnBagChanged();
    void OnBagRebuilt();
    void SetButtons(int ok, int steps);
    void Say(const char* text);
    void CancelPick();
    void OnBarNotify(int code);

    CPlayerBag* m_pBag = nullptr;
    CIDParseTool* m_pTables = nullptr;
    ekCursor* m_pCursor = nullptr;
    CursorPickState* m_pPick = nullptr;
    IMapTalkRegistry* m_pTalk = nullptr;
    ekRef<CKelGameClient> m_Client;
    MoneyListener m_MoneyListener{this};
    ChangeAdapter<UIRepair> m_BagListener{this, &UIRepair::OnBagChanged, &UIRepair::OnBagRebuilt, nullptr};
};
