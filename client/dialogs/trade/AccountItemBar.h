// The account item bar "ABar": the items the server keeps for the account,
// seven rows at a time with their remaining time, taken out into the bag
// by a click. Hovering shows an item's tooltip, asking the server for its
// details the first time; the times count down while the bar is shown and
// catch up when it is shown again.
#pragma once
#include <cstdint>
#include <string>

#include "client/dialogs/trade/KeyedCellListCtrl.h"
#include "ui/core/wsDialogBase.h"

class CKelGameClient;
class CUIDataAccountItemBar;
class ItemTooltip;
class wsButton;
class wsSlider;
struct TimedItemEntry;

// One entry's row: the icon, "name xcount" and the remaining time in its
// colour.
class AccountItemCell final : public wsCellItem {
public:
    ~AccountItemCell() override;
    void SetText(const char* text) override { m_strName = text ? text : ""; }
    const char* GetText() override { return m_strName.c_str(); }
    void SetImage(wsImageSource* source, const char* path) override;
    int GetImage() override { return m_nImage; }
    int HasOwner() override { return m_pSource ? 1 : 0; }
    void Draw(ekPixelBuffer* surface, const ekRect& cell, IWinFont* font, wsImageSource* source) override;
    // Null empties the text and sets colour 0.
    void SetTimeText(const char* text, uint16_t colour);
    const std::string& TimeText() const { return m_strTime; }
    uint16_t TimeColour() const { return m_wTimeColour; }

private:
    std::string m_strName;
    std::string m_strTime;
    uint16_t m_wTimeColour = 0;
    int m_nImage = -1;
    wsImageSource* m_pSource = nullptr;
};

// The bar's list: the hover and pressed highlights under the rows, the tip
// 20 pixels off the pointer.
class AccountItemListCtrl final : public KeyedCellListCtrl {
public:
    ~AccountItemListCtrl() override;
    void DrawUnderCells(ekPixelBuffer* surface) override;
    void AdjustTipOffset(int* x, int* y) override {
        *x += 20;
        *y += 20;
    }
    void SetHighlights(const char* hover, const char* pressed, const char* selected);

    void* m_pEquipDlg = nullptr;  // kept, not used

private:
    int m_nHoverImage = -1;
    int m_nPressedImage = -1;
    int m_nSelectedImage = -1;
};

class UIAccountItemBar : public wsDialogBase {
public:
    enum { kCloseId = 1901, kExitId = 1902, kScrollId = 1903, kListId = 1904 };
    enum { kShownRows = 7, kTakeOutMs = 500, kDetailMs = 1000 };
    enum : uint16_t { kDetailRequest = 67 };

    int OnCreate() override;
    void Update(unsigned ms) override;
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;
    void OnShow(int show) override;

    int Init(CUIDataAccountItemBar* items, CKelGameClient* client, ItemTooltip* tooltip);
    void Refresh();
    void RefreshIfVisible();
    // The tooltip of the entry of key; null when there is none yet (its
    // details are asked for, at most once a second).
    const char* TooltipOf(int key);

    wsButton* m_pClose = nullptr;
    wsButton* m_pExit = nullptr;
    wsSlider* m_pScroll = nullptr;
    AccountItemListCtrl* m_pList = nullptr;
    int32_t m_nScrollPos = 0;

private:
    void Fill(AccountItemCell* cell, const TimedItemEntry& entry);
    void UpdateScrollRange();
    void Scroll(int command);
    void TakeOut(int key);

    CUIDataAccountItemBar* m_pItems = nullptr;
    ItemTooltip* m_pTooltip = nullptr;
    std::string m_strTip;
};
