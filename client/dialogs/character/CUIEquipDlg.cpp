/*
 * Runs the player's equipment and bag dialog, from building its controls to answering their
 * clicks. Create stores the shared objects, registers listeners with the bag and then builds the
 * parts; Destroy undoes this and also cleans up after a failed Create. The Refresh methods copy
 * slots, pages and money into the controls, which Toggle does before it shows the dialog. Control
 * notices enter through OnCtrlNotify, which passes grid events on to OnGrid, while buttons of the
 * side windows enter through OnDlgCommand. A fight scene blocks the equipment grid and the request
 * buttons.
 */
#include "client/dialogs/character/CUIEquipDlg.h"

#include <string>

#include "base/ekFormat.h"
#include "base/ekRegistry.h"
#include "base/ekReport.h"
#include "client/data/CPlayerBag.h"
#include "client/data/CPlayerEquip.h"
#include "client/data/ItemBars.h"
#include "client/data/RequestBuilders.h"
#include "client/dialogs/character/FlyNoteDialog.h"
#include "client/dialogs/character/PlayerModelView.h"
#include "client/dialogs/common/DialogLayout.h"
#include "client/dialogs/common/SceneDialogs.h"
#include "client/dialogs/common/ItemGridCtrl.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/net/PacketWriter.h"
#include "client/shell/text/GameString.h"
#include "client/dialogs/common/UIQuantityBox.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsTabCtrl.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/ItemDescDlg.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

const char kEquipFolder[] = "UIGame\\UIEquip\\";
const char kOpenSound[] = "sound\\8050102.wav";
const char kCloseSound[] = "sound\\8050103.wav";
const char kDialogClose[] = "sound\\8050107.wav";
const char kTabSound[] = "sound\\8050124.wav";
const char kChildSound[] = "sound\\8050127.wav";
const char kAdultSound[] = "sound\\8050128.wav";

// Divides and rounds up, so a partly filled last group counts: 25 in steps of 10 gives (25 + 9) /
// 10 = 3. Zero and negative values give 0.
int RoundUp(int value, int step) { return value <= 0 ? 0 : (value + step - 1) / step; }

}  // namespace

// Destroy may already have run from a failed Create, so it has to bear a second call.
CUIEquipDlg::~CUIEquipDlg() { Destroy(); }

int CUIEquipDlg::Create(CPlayerBag* bag, CPlayerEquip* equipment, VehicleItemBar* vehicles, ekPlayerObj*,
                        ItemDescDlg* itemDesc, wsWndMgr* manager, CKelGameClient* client) {
    m_pSound = ekRef<I3DAudio>(ekGetPublished<I3DAudio>("I3DAudio"));
    // Checked before the other members are stored, so a refusal has only the sound to let go.
    // Equipment and vehicles are not demanded here, which is why the methods below test those
    // pointers before use.
    if (!m_pSound || !bag || !manager || !client || !itemDesc) {
        ekReport(kLevelError, "CUIEquipDlg::Create() failed: a reference is missing");
        m_pSound.reset();
        return 0;
    }
    m_pBag = bag;
    m_pEquip = equipment;
    m_pVehicles = vehicles;
    m_pItemDesc = itemDesc;
    m_pClient = client;
    // The building steps take the manager from m_QuantityBox, so it must be set before the first
    // of them runs.
    m_QuantityBox.m_pManager = manager;
    // The dialog owns both listeners and the bag is given plain pointers to them. They must be
    // unregistered before they are freed; see Destroy.
    m_pBagListener = std::make_unique<BagListener>(this);
    m_pMoneyListener = std::make_unique<MoneyListener>(this);
    bag->RegisterItemListener(m_pBagListener.get(), 0);
    bag->RegisterMoneyListener(m_pMoneyListener.get(), 0);
    // The first step that fails stops the rest. Destroy then removes whatever was made and
    // unregisters the listeners.
    if (!Build() || !BuildVehicleDlg() || !BuildItemBoxes()) {
        ekReport(kLevelError, "CUIEquipDlg::Create() failed: the controls could not be made");
        Destroy();
        return 0;
    }
    m_nPage = 1;
    return 1;
}

// Makes the controls from one table, dresses them, and then makes the fly menu with its two boxes.
// A 0 can come after some of this exists; the caller cleans up.
int CUIEquipDlg::Build() {
    wsWndMgr* manager = m_QuantityBox.m_pManager;
    // A row with a member address at the end stores its control there, so those members are used
    // below without a test once BuildControls succeeds. The baby and adult buttons share one
    // rectangle, so only one of them may show at a time.
    const ControlRow rows[] = {
        ControlRowOf<wsButton>("cancel", {25, 38, 43, 34}, kFlyButtonId),
        ControlRowOf<wsButton>("cancel", {214, 8, 19, 19}, kCloseId),
        ControlRowOf<wsButton>("Tidy", {185, 210, 44, 27}, kTidyId, "Tidy", kLayoutDisabledImage),
        ControlRowOf<wsButton>("StallBtn", {140, 210, 44, 27}, kStallId, "摆摊", kLayoutDistableImage),
        ControlRowOf<wsButton>("money", {25, 417, 14, 14}, kMoneyId),
        ControlRowOf<wsLabel>("MoneyCaption", {158, 418, 54, 8}, kMoneyLabelId, nullptr, 0, &m_pMoney),
        ControlRowOf<wsButton>("BabyBtn", {186, 38, 43, 34}, kBabyId, nullptr, 0, &m_pBaby),
        ControlRowOf<wsButton>("Adult", {186, 38, 43, 34}, kAdultId, nullptr, 0, &m_pAdult),
        ControlRowOf<PlayerModelView>("PlayerPortrait", {72, 35, 109, 117}, kPortraitId, nullptr, 0, &m_pModelView),
        ControlRowOf<ItemGridCtrl>("Equip", {27, 77, 200, 120}, kEquipGridId, nullptr, 0, &m_pEquipGrid),
        ControlRowOf<wsTabCtrl>("Tab", {29, 216, 79, 29}, kTabId, nullptr, 0, &m_pTab),
        ControlRowOf<ItemGridCtrl>("ItemBar", {28, 244, 200, 160}, kBagGridId, nullptr, 0, &m_pBagGrid),
    };
    if (!BuildControls(this, rows, kEquipFolder))
        return 0;
    // The close button wears the common set, not the dialog's folder.
    if (auto* close = static_cast<wsButton*>(GetControl(kCloseId)))
        close->SetImages("UIGame\\UICommonRes\\closeNormal.mgff", "UIGame\\UICommonRes\\closeActive.mgff",
                         "UIGame\\UICommonRes\\closePressed.mgff", nullptr);
    // The row made this button under the name "cancel"; its real pictures come from the fly
    // folder. The static casts here hold because the table creates both ids as wsButton.
    if (auto* fly = static_cast<wsButton*>(GetControl(kFlyButtonId)))
        fly->SetImages("UIGame\\UIKickout\\fly\\fly-normal.mgff", "UIGame\\UIKickout\\fly\\fly-over.mgff",
                       "UIGame\\UIKickout\\fly\\fly-down.mgff", "UIGame\\UIKickout\\fly\\fly-disable.mgff");
    m_pBaby->SetImages("UIGame\\UIEquip\\toBabyNormal.mgff", "UIGame\\UIEquip\\toBabyActive.mgff",
                       "UIGame\\UIEquip\\toBabyPressed.mgff", "UIGame\\UIEquip\\toBabyDisable.mgff");
    m_pAdult->SetImages("UIGame\\UIEquip\\toAdultNormal.mgff", "UIGame\\UIEquip\\toAdultActive.mgff",
                        "UIGame\\UIEquip\\toAdultPressed.mgff", "UIGame\\UIEquip\\toAdultDisable.mgff");
    // Starts hidden, leaving the baby button alone in the shared place.
    m_pAdult->Show(0);
    m_pMoney->SetAlign(4);
    m_pMoney->SetTipText(GAME_TEXT("STR_MONEY_NUM_TIP"));
    m_pModelView->m_nOriginX = 50;
    m_pModelView->m_nOriginY = 95;
    m_pModelView->AddPart({69, 77, 109, 117});
    // Both grids share the first three frames; the fourth picture is given to the bag grid only.
    for (ItemGridCtrl* grid : {m_pEquipGrid, m_pBagGrid})
        grid->SetFrameImages("UIGame\\selectActive.mgff", "UIGame\\selectPressed.mgff", "UIGame\\selectWriteFor.mgff",
                             grid == m_pBagGrid ? "UIGame\\selectUseing.mgff" : nullptr);
    m_pEquipGrid->SetLayout(kColumns, 3, kCell, kCell);
    m_pBagGrid->SetLayout(kColumns, kPageRows, kCell, kCell);
    m_pTab->CreateTabs(kPages);
    m_pTab->SetLayout(wsTabCtrl::kLayoutRow, 0);
    m_pTab->LayoutTabs(0, 0, 32, 24);
    // The file names are put together from the page number and the state: page 0 when active is
    // TabPage0(active).mgff.
    for (int i = 0; i < kPages; ++i) {
        const std::string stem = "UIGame\\UICommonRes\\TabPage" + std::to_string(i);
        m_pTab->SetTabImages(i, (stem + "(normal).mgff").c_str(), (stem + "(active).mgff").c_str(),
                             (stem + "(down).mgff").c_str(), nullptr);
    }
    m_pTab->SelectTab(0);

    // The fly menu and its two boxes.
    m_pFlyMenu = manager->TCreateWindow<FlyNoteDialog>("NoteFlyPos", 0, m_tWndRect.left + 67, m_tWndRect.top + 35,
                                                       60, 52, this);
    if (!m_pFlyMenu)
        return 0;
    m_pFlyMenu->SetBackImage("UIGame\\UIKickout\\fly\\bg.mgff");
    if (!m_pFlyMenu->Init())
        return 0;
    m_pFlyMenu->ShowWindow(0);
    if (!FlyNoteBox::Create(manager, &m_FlyNote, this) || !FlyRecordBox::Create(manager, &m_FlyRecord, this))
        return 0;
    // Second pointers to windows that are owned elsewhere. Destroy clears them and frees nothing
    // through them.
    m_pFlyWindows[kFlyMenu] = m_pFlyMenu;
    m_pFlyWindows[kFlyNoteBox] = m_FlyNote.m_pBox;
    m_pFlyWindows[kFlyRecordBox] = m_FlyRecord.m_pBox;
    m_pFlyMenu->m_pListener = this;
    return 1;
}

// Takes the windows down first, then cuts the ties to the bag, and drops the shared pointers last.
// Tested pointers make it fit for a dialog that was only partly built, never created or already
// destroyed.
void CUIEquipDlg::Destroy() {
    DestroyItemBoxes();
    if (m_pStackBox) {
        // DestroyHeldWindow is given a local pointer of the base type, so the member has to be
        // cleared by hand. The fly menu below is treated the same way.
        wsDialogBase* box = m_pStackBox;
        DestroyHeldWindow(m_QuantityBox.m_pManager, box);
        m_pStackBox = nullptr;
    }
    m_QuantityBox.Destroy();
    m_FlyNote.Destroy();
    m_FlyRecord.Destroy();
    if (m_pFlyMenu) {
        wsDialogBase* menu = m_pFlyMenu;
        DestroyHeldWindow(m_QuantityBox.m_pManager, menu);
        m_pFlyMenu = nullptr;
    }
    for (wsDialogBase*& w : m_pFlyWindows) w = nullptr;
    // Unregistering comes before the two resets; the other way round the bag would keep pointers
    // to freed listeners.
    if (m_pBag) {
        m_pBag->UnregisterItemListener(m_pBagListener.get());
        m_pBag->UnregisterMoneyListener(m_pMoneyListener.get());
    }
    m_pBagListener.reset();
    m_pMoneyListener.reset();
    m_pSound.reset();
    m_pBag = nullptr;
    m_pEquip = nullptr;
    m_pVehicles = nullptr;
    m_pItemDesc = nullptr;
    m_pClient = nullptr;
}

void CUIEquipDlg::Play(const char* sound) {
    if (m_pSound)
        m_pSound->PlaySound(sound, 0);
}

// For requests that are told by their type alone: the body is four zero bytes. Without a client
// nothing is sent.
void CUIEquipDlg::Send(uint16_t type) {
    unsigned char record[4] = {};
    if (m_pClient)
        m_pClient->SendPacket(record, type, int(sizeof record));
}

void CUIEquipDlg::ShowBox(SmallBoxRecord* box, int show) { NoteBox::Show(box, show); }

// Static, and a null dialog is ignored. Hiding also closes the item description, the fly menu and
// the use confirmation. Showing first clears away side windows left from before, including the
// count box and both confirmations, so the dialog opens without an old question.
void CUIEquipDlg::Show(CUIEquipDlg* dialog, int show) {
    if (!dialog)
        return;
    // The boxes exist only after BuildItemBoxes, so both the holder and its dialog are tested.
    auto hideConfirm = [](const std::unique_ptr<UIThrowAwayItem>& box) {
        if (box && box->m_pDialog)
            ShowDialogWindow(box->m_pDialog, 0);
    };
    if (!show) {
        if (dialog->m_pItemDesc)
            ShowDialogWindow(dialog->m_pItemDesc, 0);
        // Tested for visibility so that the closing sound is heard only when a menu really closes.
        if (dialog->m_pFlyMenu && dialog->m_pFlyMenu->IsVisible()) {
            dialog->Play(kCloseSound);
            ShowDialogWindow(dialog->m_pFlyMenu, 0);
        }
        hideConfirm(dialog->m_pUseConfirm);
    } else {
        if (dialog->m_pFlyMenu && dialog->m_pFlyMenu->IsVisible()) {
            dialog->Play(kCloseSound);
            ShowDialogWindow(dialog->m_pFlyMenu, 0);
        }
        if (!dialog->m_QuantityBox.IsHidden())
            dialog->m_QuantityBox.Show(0);
        for (SmallBoxRecord* box : {&dialog->m_FlyNote, &dialog->m_FlyRecord})
            if (box->m_pBox && box->m_pBox->IsVisible())
                dialog->ShowBox(box, 0);
        hideConfirm(dialog->m_pDiscardConfirm);
        hideConfirm(dialog->m_pUseConfirm);
    }
    ShowDialogWindow(dialog, show);
}

// Position codes are indexed by equipment slot and hold grid cells: if entry 4 is 7, slot 4 is
// drawn in cell 7. Codes outside the grid are skipped, and a slot without a used record has its
// cell emptied.
void CUIEquipDlg::RefreshEquipSlots() {
    if (!m_pEquip || !m_pEquipGrid)
        return;
    const std::vector<int>& cells = m_pEquip->GetPositionCodes();
    for (int slot = 0; slot < int(cells.size()); ++slot) {
        const int cell = cells[size_t(slot)];
        if (!m_pEquipGrid->m_matrix.IsCell(cell))
            continue;
        const SBagSlot* record = m_pEquip->GetSlotRecord(slot);
        // The count is written only above 1. Its temporary string lives until the SetCell call
        // returns and no longer.
        if (record && record->IsUsed())
            m_pEquipGrid->SetCell(cell, record->m_strIcon.c_str(),
                                  record->m_nCount > 1 ? std::to_string(record->m_nCount).c_str() : "");
        else
            m_pEquipGrid->SetCell(cell, nullptr, "");
    }
}

void CUIEquipDlg::RefreshBagSlots() {
    if (!m_pBag || !m_pBagGrid)
        return;
    // In the bag, slot and cell numbers are the same. The loop ends at the capacity or at the
    // grid's last cell, whichever comes first, so the grid must be given its size beforehand. It
    // fills the rows of all pages, not just the visible ones.
    for (int slot = 0; slot < m_pBag->GetCapacity() && m_pBagGrid->m_matrix.IsCell(slot); ++slot) {
        const SBagSlot* record = m_pBag->GetSlot(slot);
        if (record)
            m_pBagGrid->SetCell(slot, record->m_strIcon.c_str(),
                                record->m_nCount > 1 ? std::to_string(record->m_nCount).c_str() : "");
        else
            m_pBagGrid->SetCell(slot, nullptr, "");
    }
}

// Fits the tabs and the grid to the bag's capacity. If kColumns were 5 and kPageRows 4, a capacity
// of 45 would need 9 rows and so 3 pages. The size is set first, then the scroll position, and the
// cells are filled last.
void CUIEquipDlg::RefreshBagPages() {
    if (!m_pBag || !m_pBagGrid || !m_pTab)
        return;
    const int rows = RoundUp(m_pBag->GetCapacity(), kColumns);
    const int pages = RoundUp(rows, kPageRows);
    for (int i = 0; i < kPages; ++i) m_pTab->HideTab(i, i < pages ? 0 : 1);
    // The selected page may have vanished with a smaller bag. This goes before the scroll position
    // is worked out from GetCurSel.
    if (m_pTab->GetCurSel() >= pages)
        m_pTab->SelectTab(0);
    m_pBagGrid->SetDimensions(1, rows, kColumns);
    m_pBagGrid->m_matrix.SetFirstVisible(m_pTab->GetCurSel() * kPageRows, m_pBagGrid->m_matrix.GetFirstColumn());
    RefreshBagSlots();
}

void CUIEquipDlg::RefreshMoney() {
    if (!m_pBag || !m_pMoney)
        return;
    m_nShownMoney = m_pBag->GetMoney();
    // Limits only the displayed amount; the bag keeps its own. Reaching the cap exactly already
    // brings up the notice, and it comes again with each refresh while the money stays that high.
    if (m_nShownMoney >= kMoneyCap) {
        m_nShownMoney = kMoneyCap;
        wsMessageBoxDlg::ShowNotice(GAME_TEXT("STR_MONEY_OVERFLOW"), kOverflowMs, 0);
    }
    char text[32];
    ekFormatTo(text, sizeof text, "%d", m_nShownMoney);
    // Clear comes first because AddLine adds to what the label already holds.
    m_pMoney->Clear();
    m_pMoney->AddLine(text);
}

// Puts the dialog back to its empty state: one bag page, no model state, no vehicles. The vehicle
// list is cleared before the vehicle refreshes so that they draw the empty list. The dialog is
// hidden directly, without the side-window handling of Show.
void CUIEquipDlg::ResetPages() {
    if (m_pBagGrid)
        m_pBagGrid->SetDimensions(1, kPageRows, kColumns);
    if (m_pEquipGrid)
        m_pEquipGrid->SetDimensions(1, 3, kColumns);
    if (m_pModelView)
        m_pModelView->ResetState();
    if (m_pVehicles)
        m_pVehicles->Clear();
    UpdateVehiclePageMode();
    RefreshVehicleParts();
    RefreshVehicleList();
    ShowVehicleOnModel();
    ShowDialogWindow(this, 0);
}

void CUIEquipDlg::RefreshView(View view) {
    if (view == kEquipView) {
        RefreshEquipSlots();
    } else if (view == kBagView) {
        RefreshBagSlots();
    } else {
        // Any other view means the tips: the hover notice is played again for a grid under the
        // mouse, so its tip is fetched afresh.
        for (int id : {kEquipGridId, kBagGridId}) {
            ItemGridCtrl* grid = id == kEquipGridId ? m_pEquipGrid : m_pBagGrid;
            if (grid && grid->m_nHover >= 0)
                OnGrid(id, CellListCtrl::kNotifyHover);
        }
    }
}

void CUIEquipDlg::Toggle() {
    if (IsVisible()) {
        Play(kDialogClose);
        Show(this, 0);
        return;
    }
    // The pages go first, since they size the bag grid and fill its slots. All of this happens
    // before the dialog appears, so no old content is seen.
    RefreshBagPages();
    RefreshEquipSlots();
    RefreshMoney();
    Show(this, 1);
}

// Hover is dealt with first and works in a fight too. There the equipment grid then refuses
// everything else, while bag clicks still go through.
void CUIEquipDlg::OnGrid(int ctrlId, int code) {
    ItemGridCtrl* grid = ctrlId == kEquipGridId ? m_pEquipGrid : m_pBagGrid;
    if (code == CellListCtrl::kNotifyHover) {
        const int cell = grid->m_nHover;
        if (cell < 0)
            return;
        // A bag cell is already the slot number, but an equipment cell must be turned back into
        // its slot, the reverse of the mapping in RefreshEquipSlots. With no source the tip stays
        // null.
        const char* tip = nullptr;
        if (grid == m_pBagGrid && m_pBag)
            tip = m_pBag->GetSlotTooltip(cell);
        else if (m_pEquip)
            tip = m_pEquip->GetSlotTooltip(m_pEquip->GetSlotOfPosition(cell));
        grid->SetCellTip(tip);
        return;
    }
    if (m_nSceneKind == SceneDialogs::kFightScene && grid == m_pEquipGrid) {
        // The grid has already marked the cell, so a plain click only has the mark taken back. A
        // right click is answered with a notice.
        if (code == CellListCtrl::kNotifyClick)
            grid->SetSelected(-1);
        else if (code == CellListCtrl::kNotifyRightClick)
            wsMessageBoxDlg::ShowNotice(GAME_TEXT("STR_DISABLE_EQUID"), kBattleRefusalMs, 0);
        return;
    }
    const bool bag = grid == m_pBagGrid;
    switch (code) {
    case CellListCtrl::kNotifyClick:
        if (bag)
            OnBagSlotClick(grid->m_nSelected);
        else
            OnEquipSlotClick(grid->m_nSelected);
        break;
    case CellListCtrl::kNotifyRightClick:
        if (bag)
            OnBagSlotRightClick(grid->m_nRightSelected);
        else
            OnEquipSlotRightClick();
        break;
    default: break;
    }
}

// Works in two stages. The first switch takes the controls that also react in a fight or send
// notices other than clicks. What is left must be a click outside a fight to reach the buttons in
// the second switch.
void CUIEquipDlg::OnCtrlNotify(int code, int ctrlId, wsControl*) {
    const bool click = code == 1;
    switch (ctrlId) {
    case kCloseId:
        if (click) {
            Play(kDialogClose);
            Show(this, 0);
        }
        return;
    case kTabId:
        if (code == wsTabCtrl::kNotifySelect && m_pBagGrid) {
            // Page 2 starts at row 2 x kPageRows. Scrolling is enough, because RefreshBagSlots has
            // filled the rows of all pages.
            m_pBagGrid->m_matrix.SetFirstVisible(m_pTab->GetCurSel() * kPageRows, 0);
            Play(kTabSound);
        }
        return;
    case kEquipGridId:
    case kBagGridId:
        // Outside a fight the vehicle code sees clicks first, and a nonzero answer means it has
        // used them up. Hover skips it and goes straight to the tips.
        if (code != CellListCtrl::kNotifyHover && m_nSceneKind != SceneDialogs::kFightScene &&
            OnVehicleGrid(ctrlId, code))
            return;
        OnGrid(ctrlId, code);
        return;
    case kVehicleBarId:
        if (code == CellListCtrl::kNotifyHover && m_pVehicleBar && m_pVehicles && m_pVehicleBar->m_nHover >= 0)
            m_pVehicleBar->SetCellTip(m_pVehicles->GetItemTooltip(m_pVehicleBar->m_nHover));
        else
            OnVehicleGrid(ctrlId, code);
        return;
    case kActiveId:
    case kOpenId:
        if (click)
            OnVehicleCheck(ctrlId);
        return;
    case kPortraitId:
        // The range test relies on enter being the lowest and click the highest of the view's
        // codes. Whatever is neither enter nor leave is passed on as a click.
        if (m_nSceneKind != SceneDialogs::kFightScene && code >= PlayerModelView::kNotifyEnter &&
            code <= PlayerModelView::kNotifyClick)
            OnPortraitNotify(code == PlayerModelView::kNotifyEnter   ? kPortraitEnter
                             : code == PlayerModelView::kNotifyLeave ? kPortraitLeave
                                                                     : kPortraitClick);
        return;
    default:
        break;
    }
    // From here on a request may be sent to the server, so fight scenes and notices other than
    // clicks stop here.
    if (m_nSceneKind == SceneDialogs::kFightScene || !click)
        return;
    switch (ctrlId) {
    case kBabyId:
        Send(PacketType::KELGP_C_TYPE_TOBABY);
        Play(kChildSound);
        break;
    case kAdultId:
        Send(PacketType::KELGP_C_TYPE_TOADULT);
        Play(kAdultSound);
        break;
    case kFlyButtonId:
        ShowFlyMenu();
        break;
    case kTidyId:
        Send(PacketType::KELGP_C_TYPE_TIDYBAG);
        break;
    // Handed on to the desktop as a notice from its own control with the same id; this dialog
    // sends nothing itself.
    case kStallId:
        if (m_pManager && m_pManager->GetDesktop())
            m_pManager->GetDesktop()->Notify(2, kStallId, m_pManager->GetDesktop()->GetControl(kStallId));
        break;
    default:
        break;
    }
}

// The base class sees the event first. Escape is then played as a click on the close button, so it
// shares that button's sound and hiding, and is reported as used.
int CUIEquipDlg::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    const int used = wsDialogBase::OnEvent(code, data, modifiers);
    if (code == wsKeyDown(kScanEscape) && IsVisible()) {
        OnCtrlNotify(1, kCloseId, GetControl(kCloseId));
        return 1;
    }
    return used;
}

void CUIEquipDlg::ShowFlyMenu() {
    if (!m_pFlyMenu)
        return;
    // MoveBy takes a distance, so the present place is subtracted. With the dialog at left 100 and
    // the menu at 50, it moves by 117 to 167. The offsets 67 and 35 repeat those used in Build.
    m_pFlyMenu->MoveBy(m_tWndRect.left + 67 - m_pFlyMenu->m_tWndRect.left,
                       m_tWndRect.top + 35 - m_pFlyMenu->m_tWndRect.top);
    // Chosen before the menu is shown, while IsVisible still tells the earlier state.
    Play(m_pFlyMenu->IsVisible() ? kCloseSound : kOpenSound);
    ShowDialogWindow(m_pFlyMenu, 1);
}

// Only stores the place; UseFlyItem puts it into the note box when that is opened. A null name
// becomes an empty one.
void CUIEquipDlg::SetPlayerPosition(const char* mapName, int x, int y) {
    m_strPlayerMap = mapName ? mapName : "";
    m_nPlayerX = x;
    m_nPlayerY = y;
}

// An empty name is kept as the sign that no map is known, and UseFlyItem then shows the
// unknown-map text.
void CUIEquipDlg::SetRecordedPosition(const char* mapName, int x, int y) {
    m_strRecordedMap = mapName ? mapName : "";
    m_nRecordedX = x;
    m_nRecordedY = y;
}

// Checked again at the moment of the answer, because the slot may have been emptied or refilled
// while the box was open. Both the flag and one of the two item ids are required.
int CUIEquipDlg::FlyItemStillThere() const {
    const SBagSlot* slot = m_bFlyItem && m_pBag ? m_pBag->GetSlot(m_nFlyItemSlot) : nullptr;
    return slot && (slot->m_nItemId == kFlyItemA || slot->m_nItemId == kFlyItemB);
}

// Serves the menu and both boxes, so their ids share one switch. The two menu entries open a box
// and clear m_bFlyItem, so ok sends the plain request. When a fly item is marked and still in its
// slot, ok sends a request that names the slot instead.
void CUIEquipDlg::UseFlyItem(wsDialogBase*, int code, int ctrlId) {
    if (code != 1)
        return;
    auto closeMenu = [this] {
        if (m_pFlyMenu && m_pFlyMenu->IsVisible()) {
            Play(kCloseSound);
            ShowDialogWindow(m_pFlyMenu, 0);
        }
    };
    switch (ctrlId) {
    case FlyNoteDialog::kRecordId:
        closeMenu();
        ShowBox(&m_FlyRecord, 0);
        FlyNoteBox::SetText(&m_FlyNote, m_strPlayerMap.c_str(), m_nPlayerX, m_nPlayerY);
        ShowBox(&m_FlyNote, 1);
        m_bFlyItem = 0;
        break;
    case FlyNoteDialog::kReturnId:
        closeMenu();
        ShowBox(&m_FlyNote, 0);
        FlyNoteBox::SetText(&m_FlyRecord,
                            m_strRecordedMap.empty() ? GAME_TEXT("STR_UNKONW_MAP") : m_strRecordedMap.c_str(),
                            m_nRecordedX, m_nRecordedY);
        ShowBox(&m_FlyRecord, 1);
        m_bFlyItem = 0;
        break;
    case FlyNoteBox::kOkId:
        ShowBox(&m_FlyNote, 0);
        if (FlyItemStillThere()) {
            // Four bytes of zero and two for the slot fill the six exactly; the array size must
            // follow if a field is added.
            unsigned char record[6];
            PacketWriter w(record, sizeof record);
            w.U32(0);
            w.U16(uint16_t(m_nFlyItemSlot));
            if (m_pClient)
                m_pClient->SendPacket(record, PacketType::KELGP_C_TYPE_FLYITEM, int(sizeof record));
        } else {
            Send(PacketType::KELGP_C_TYPE_RECORDFLY);
        }
        break;
    case FlyNoteBox::kCancelId:
        ShowBox(&m_FlyNote, 0);
        break;
    case FlyRecordBox::kOkId:
        ShowBox(&m_FlyRecord, 0);
        // With the item present this is an ordinary use request, and the drag is ended along with
        // it.
        if (FlyItemStillThere()) {
            SendUseItemReq(m_nFlyItemSlot);
            CancelDrag();
        } else
            Send(PacketType::KELGP_C_TYPE_FLYBACK);
        break;
    case FlyRecordBox::kCancelId:
        ShowBox(&m_FlyRecord, 0);
        // Only the way in through an item can have a drag to cancel; from the menu there is none.
        if (m_bFlyItem)
            CancelDrag();
        break;
    default:
        break;
    }
}

// Clicks are offered first to the stack box and the item boxes, which claim their own dialogs. The
// rest reaches UseFlyItem only from the three fly windows. The result is 0 on both ways out.
int CUIEquipDlg::OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl*) {
    if (code == 1 && (OnStackBox(dialog, ctrlId) || OnItemBox(dialog, ctrlId)))
        return 0;
    if (dialog && (dialog == m_pFlyMenu || dialog == m_FlyNote.m_pBox || dialog == m_FlyRecord.m_pBox))
        UseFlyItem(dialog, code, ctrlId);
    return 0;
}

void CUIEquipDlg::ClearHoverIfSlot(int slot) {
    // -1: both grids; a slot: the equipment cell that shows it.
    auto clear = [](ItemGridCtrl* grid, int cell) {
        // A cell of -1 matches whatever is hovered; otherwise only the named cell is cleared. A
        // grid that is null or has no hover is left alone.
        if (!grid || grid->m_nHover < 0 || (cell >= 0 && grid->m_nHover != cell))
            return;
        grid->m_nHover = -1;
        HideItemTip(grid);
    };
    if (slot < 0) {
        clear(m_pEquipGrid, -1);
        clear(m_pBagGrid, -1);
        return;
    }
    if (m_pEquip) {
        // Slot to cell, as in RefreshEquipSlots. A negative cell must not reach clear, where it
        // would mean the whole grid.
        const int cell = IntVectorAt(m_pEquip->GetPositionCodes(), slot);
        if (cell >= 0)
            clear(m_pEquipGrid, cell);
    }
}

// Needs no mapping, since bag slots and cells are the same. Unlike ClearHoverIfSlot it leaves
// m_nHover set, so a later RefreshView can bring the tip back.
void CUIEquipDlg::HideBagTipIfSlot(int slot) {
    if (m_pBagGrid && slot >= 0 && m_pBagGrid->m_nHover == slot)
        HideItemTip(m_pBagGrid);
}

// Hides through Show, so the side windows close as well, but without the sound that Toggle and the
// close button play. The 1 reports the key as used.
int CUIEquipDlg::CloseByKey() {
    Show(this, 0);
    return 1;
}
