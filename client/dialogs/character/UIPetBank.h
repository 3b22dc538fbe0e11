// The pet bank "PetBank": the three carried pets in the top row and up to
// six bank places below, places past the capacity closed. "Move" on one
// side offers "Place" (an empty place) or the flashing replace (a pet) on
// the other; the pets move when the server's result comes. "View" opens a
// read-only detail window per row, "Buy" another place with the cage item
// or the buy dialog that leads to the store. Every rule is the server's:
// the dialog only sends requests (417 to 420) and shows the models.
#pragma once
#include <cstdint>
#include <functional>

#include "client/dialogs/common/WindowHolders.h"
#include "ui/core/wsDialogBase.h"

class CPetRecord;
class CPlayerBag;
class ItemBoxCtrl;
class ItemDescDlg;
class ItemTooltip;
class PetBankData;
class PetList;
class UIPetBaseProperty;
class wsBlinkButton;
class wsButton;
class wsLabel;
class wsPicture;

// What the bank needs of its scene; each may be missing.
struct PetBankLinks {
    std::function<void(wsDialogBase*)> registerTalk;  // the NPC talk state
    std::function<void()> openStore;
    std::function<void(const char*)> chat;  // a line on the system channel
};

class UIPetBank : public wsDialogBase, public IDlgListener {
public:
    enum { kCarried = 3, kPlaces = 6, kRows = kCarried + kPlaces };
    enum { kCloseId = 1930, kBuyId = 1931, kBuyItemId = 1933 };
    enum { kViewId = 1940, kMoveId = 1950, kPlaceId = 1960, kReplaceId = 1970, kHeadId = 1980 };
    enum { kBuyOkId = 1448, kBuyCancelId = 1449 };
    enum { kCageItem = 32049, kCageCount = 1, kFlashMs = 300, kFullNoticeMs = 5000 };
    enum RowState { kEmpty = 0, kShown = 1, kClosed = 2 };
    enum MoveMode { kNoMove = 0, kBankSource = 1, kCarriedSource = 2 };

    struct Row {
        int x = 0, y = 0;
        int index = 0;  // 0-2 carried, 3-8 bank
        int state = -1;
        wsPicture* back = nullptr;
        wsPicture* head = nullptr;
        wsPicture* frame = nullptr;
        wsLabel* level = nullptr;
        wsLabel* name = nullptr;
        wsButton* view = nullptr;
        wsButton* move = nullptr;
        wsBlinkButton* replace = nullptr;
        wsBlinkButton* place = nullptr;
    };

    ~UIPetBank() override;

    // 1; a missing cage item only logs (then "Buy" always asks the server).
    int Init(PetBankData* bank, PetList* pets, CPlayerBag* bag = nullptr, ItemDescDlg* desc = nullptr,
             ItemTooltip* tooltip = nullptr);
    void SetLinks(const PetBankLinks& links) { m_Links = links; }
    int OnCreate() override;
    void OnShow(int shown) override;
    // Destroys the pet windows and the buy dialog.
    void Destroy();
    // The row's detail window, made the first time and shown; null when it
    // cannot be made.
    UIPetBaseProperty* OpenPetProperty(int row);
    void RefreshOpenPetProperty(int bankIndex);
    void RefreshSlot(int bankIndex);
    void RefreshCarried(int index);

    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;
    int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) override;

    const Row& GetRow(int row) const { return m_Rows[row]; }
    wsDialogBase* GetBuyDialog() const { return m_BuyDialog.m_pWindow; }
    int GetMoveMode() const { return m_nMoveMode; }
    int HasCageItem() const { return m_bCageLoaded; }

private:
    int BuildRow(Row& row, int index);
    void SetPet(Row& row, const CPetRecord* pet);
    void SetClosed(Row& row);
    void SetPlaceMode(Row& row, int on);
    // Every row's place buttons off.
    void ClearMove();
    CPetRecord* PetOfRow(int row) const;
    void Move(int row);
    void Place(int row);
    void View(int row);
    void Buy();
    void ShowBuyDialog();
    void Send(uint16_t type, const unsigned char* record, int length);
    void SendEmpty(uint16_t type);

    Row m_Rows[kRows];
    wsButton* m_pClose = nullptr;
    wsButton* m_pBuy = nullptr;
    ItemBoxCtrl* m_pBuyItem = nullptr;
    wsLabel* m_pBuyQuant = nullptr;
    wsDialogRef m_BuyDialog;
    UIPetBaseProperty* m_pPetWindows[kRows] = {};
    PetBankData* m_pBank = nullptr;
    PetList* m_pPets = nullptr;
    CPlayerBag* m_pBag = nullptr;
    ItemDescDlg* m_pDesc = nullptr;
    ItemTooltip* m_pTooltip = nullptr;
    PetBankLinks m_Links;
    int m_bInit = 0;
    int m_bCageLoaded = 0;
    int m_nMoveMode = kNoMove;
    int m_nSourceGroup = 0;  // 0 carried, 1 bank
    int m_nSourceIndex = -1;
};
