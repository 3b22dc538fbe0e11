/*
 * Runs the player's own stall and the view of another player's. It holds the item lists and the
 * windows that show them, and the grids point straight at those lists. Control notices arrive in
 * OnDlgCommand, which passes them to the step they stand for, such as opening, renaming or ending
 * the stall. Create must succeed before the windows can be used; the lists exist from construction
 * and are emptied while their windows still live, since the images in them belong to those
 * windows' image sources.
 */
#include "client/dialogs/trade/StallManager.h"

#include <string>

#include "base/ekFormat.h"
#include "base/ekReport.h"
#include "client/data/CIDParseTool.h"
#include "client/data/CPlayerBag.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/dialogs/common/WindowTable.h"
#include "client/dialogs/trade/StallHost.h"
#include "client/dialogs/trade/StallItemGrid.h"
#include "client/dialogs/trade/StallNumScrollCtrl.h"
#include "client/dialogs/trade/StallText.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/net/PacketWriter.h"
#include "client/shell/text/CWordFilter.h"
#include "client/shell/text/GameString.h"
#include "client/world/CursorPickState.h"
#include "engine/image/ekCursor.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsMultiEdit.h"
#include "ui/controls/wsTabCtrl.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

const int kBox = kAnchorBottom | kAnchorHalfHeight;  // stays centred vertically
const int kRightBox = kAnchorRight | kBox;           // and keeps its distance to the right

const WindowRow kInputName{"StallInputName", Half(-164), Half(-125), 164, 90, 0, kBox,
                           "UIGame\\UIStall\\DlgInputNameBK.mgff", {}};
const WindowRow kPutOn{"StallPutOn", FromEnd(-247), Half(-485), 242, 485, 0, kRightBox,
                       "UIGame\\UIStall\\PutOnBK.mgff", {40, 2, 173, 28}};
const WindowRow kGetStall{"GetStall", FromEnd(-242), Half(-286), 240, 286, 0, kRightBox,
                          "UIGame\\UIStall\\UIGetBK.mgff", {40, 2, 173, 28}};
// The offset of -442 plus the width of 193 ends at -249, two pixels short of the put-on window's
// -247, so this box sits beside that window and not over it.
const WindowRow kQtyPrice{"InputQtyPrice", FromEnd(-442), Half(-125), 193, 125, 0, kBox,
                          "UIGame\\UIStall\\QtyPriceBK.mgff", {}};
const WindowRow kBuyQty{"InputQty", FromEnd(-442), Half(-125), 193, 125, 0, kBox,
                        "UIGame\\UISysModalQuantity\\BackGroundQuantity.mgff", {10, 10, 127, 26}};
const WindowRow kGetConfirm{"GetConfirm", FromEnd(-442), Half(-125), 193, 125, 0, kBox,
                            "UIGame\\UIQQ\\QQConfirmBG.mgff", {}};
const WindowRow kStallName{"StallName", FromEnd(-442), Half(-125), 193, 125, 0, kBox,
                           "UIGame\\UIStall\\DlgInputNameBK.mgff", {}};
const WindowRow kMinButton{"MinButton", At(15), At(188), 48, 49, 0, 0, nullptr, {}};

bool Shown(wsDialogBase* w) { return w && w->IsVisible(); }

// Tolerates a missing manager or window, so callers can show and hide windows without checking
// whether they were built.
void ShowWindow(wsWndMgr* manager, wsDialogBase* w, int show) {
    if (manager && w)
        manager->ShowWindow(w, show);
}

// A name's length as the server counts it: bytes, a double-byte
// character two.
size_t NameBytes(const std::string& name) { return name.size(); }

}  // namespace

StallManager::StallManager() {
    ClearStallList(m_StallItems);
    for (StallItemList& page : m_PageItems) ClearStallList(page);
    ClearStallList(m_ViewItems);
}

StallManager::~StallManager() { Destroy(); }

// Stops with 0 at the first window that can't be made or built. Those already made stay in their
// members, where Destroy finds them.
int StallManager::Create(CKelGameClient* client, CPlayerBag* bag, CIDParseTool* tables, wsWndMgr* manager) {
    if (!manager)
        return 0;
    m_pClient = client;
    m_pBag = bag;
    m_pItemLib = tables;
    m_pWndMgr = manager;
    const ekRect& desk = manager->GetDesktopRect();
    const int w = desk.right - desk.left, h = desk.bottom - desk.top;
    // The window type is deduced from the member being filled, and every window made here reports
    // to this manager.
    auto make = [&](auto*& out, const WindowRow& row, wsDialogBase* parent) {
        using T = std::remove_reference_t<decltype(*out)>;
        out = MakeWindow<T>(manager, row, w, h, nullptr, parent);
        if (out)
            out->m_pListener = this;
        return out != nullptr;
    };
    // The order matters: the put-on and get-stall windows must exist before the smaller boxes that
    // take them as parents.
    if (!make(m_pInputNameDlg, kInputName, nullptr) || !m_pInputNameDlg->Build(kStallNameOkId, kStallNameCancelId))
        return 0;
    if (!make(m_pPutOnDlg, kPutOn, nullptr) || !m_pPutOnDlg->Build())
        return 0;
    // The grids keep the address of these lists. Clearing a list refills the same vector object,
    // so the address stays good for the manager's lifetime.
    for (int i = 0; i < kPages; ++i) m_pPutOnDlg->m_pPages[i]->SetList(&m_PageItems[i]);
    m_pPutOnDlg->m_pStall->SetList(&m_StallItems);
    if (!make(m_pGetStallDlg, kGetStall, nullptr) || !m_pGetStallDlg->Build())
        return 0;
    m_pGetStallDlg->m_pGrid->SetList(&m_ViewItems);
    if (!make(m_pQtyPriceDlg, kQtyPrice, m_pPutOnDlg) || !m_pQtyPriceDlg->Build())
        return 0;
    if (!make(m_pBuyQtyDlg, kBuyQty, m_pGetStallDlg) || !m_pBuyQtyDlg->Build())
        return 0;
    if (!make(m_pGetConfirmDlg, kGetConfirm, m_pGetStallDlg) || !m_pGetConfirmDlg->Build())
        return 0;
    if (!make(m_pStallNameDlg, kStallName, m_pPutOnDlg) || !m_pStallNameDlg->Build(kStallRenameOkId, kStallRenameCancelId))
        return 0;
    if (!make(m_pMinButtonDlg, kMinButton, nullptr) || !m_pMinButtonDlg->Build())
        return 0;
    // A cursor given before Create could not reach any dialog, so it is handed out again now that
    // they exist.
    SetCursor(m_pCursor, m_pPick);
    return 1;
}

// The image ids are given back through the owner's image source before the entries are reset, as
// the reset sets each id to -1 and the image could no longer be found. Without an owner the
// entries are only reset.
void StallManager::ClearList(StallItemList& list, wsDialogBase* owner) {
    if (owner && owner->m_pImageSource)
        for (StallItem& item : list)
            if (item.m_nImage >= 0)
                owner->m_pImageSource->ReleaseImage(item.m_nImage);
    ClearStallList(list);
}

// May be called before or after Create: the two pointers are kept, and only windows that exist get
// the shape.
void StallManager::SetCursor(ekCursor* cursor, CursorPickState* pick) {
    m_pCursor = cursor;
    m_pPick = pick;
    const StallCursor shape{cursor, pick};
    if (m_pPutOnDlg)
        m_pPutOnDlg->m_Cursor = shape;
    if (m_pGetStallDlg)
        m_pGetStallDlg->m_Cursor = shape;
    for (StallNumScrollCtrl* spin : {m_pQtyPriceDlg ? m_pQtyPriceDlg->m_pPriceSpin : nullptr,
                                     m_pQtyPriceDlg ? m_pQtyPriceDlg->m_pQtySpin : nullptr,
                                     m_pBuyQtyDlg ? m_pBuyQtyDlg->m_pSpin : nullptr})
        if (spin)
            spin->m_Cursor = shape;
}

void StallManager::Destroy() {
    // The lists are emptied while the put-on and get-stall windows still exist, because their
    // image sources have to release the icons.
    ClearOwnStall();
    ClearList(m_ViewItems, m_pGetStallDlg);
    auto drop = [this](auto*& window) {
        wsDialogBase* w = window;
        // Clearing the member before the window goes means that anything called back during the
        // destruction sees null and not a dying window.
        window = nullptr;
        DestroyHeldWindow(m_pWndMgr, w);
    };
    // The children go with their parents; the pointers are cleared first.
    drop(m_pQtyPriceDlg);
    drop(m_pBuyQtyDlg);
    drop(m_pGetConfirmDlg);
    drop(m_pStallNameDlg);
    drop(m_pInputNameDlg);
    drop(m_pPutOnDlg);
    drop(m_pGetStallDlg);
    drop(m_pMinButtonDlg);
}

void StallManager::Notice(const char* text) {
    if (m_pHost)
        m_pHost->ShowNotice(text, kNoticeMs);
    else
        wsMessageBoxDlg::ShowNotice(text, kNoticeMs, 0);
}

void StallManager::Chat(const char* text) {
    if (m_pHost)
        m_pHost->PostChat(kChatChannel, text);
}

// With a stall running this only shows or hides the put-on window. Otherwise an open trade, an
// open repair window or a team refuses it, and the first that applies gives the one notice shown.
void StallManager::ToggleStallSetup() {
    if (m_bStalling) {
        TogglePutOn();
        return;
    }
    if (m_pHost && m_pHost->IsTradeShown()) {
        Notice(GAME_TEXT("STR_STALL_DENY_TRADE"));
        return;
    }
    if (m_pHost && m_pHost->IsRepairShown()) {
        Notice(GAME_TEXT("STR_STALL_DENY_SPEC"));
        return;
    }
    if (m_pHost && m_pHost->InTeam()) {
        Notice(GAME_TEXT("STR_STALL_DENY_TEAM"));
        return;
    }
    if (!m_pInputNameDlg)
        return;
    wsMultiEdit* edit = m_pInputNameDlg->m_pEdit;
    // The default name is filled in only when the field is empty, so a name typed earlier survives
    // closing and reopening the box.
    if (edit && !*edit->GetText())
        edit->AppendString(GAME_TEXT("STR_STALL_DEFAULT_NAME"));
    ShowWindow(m_pWndMgr, m_pInputNameDlg, 1);
    m_pInputNameDlg->SetFocusCtrl(edit);
}

void StallManager::TogglePutOn() { ShowPutOn(Shown(m_pPutOnDlg) ? 0 : 1); }

// The small button stands in for the put-on window: one is shown as the other hides, which leaves
// the player a way back to a minimised stall.
void StallManager::ShowPutOn(int show) {
    ShowWindow(m_pWndMgr, m_pPutOnDlg, show);
    ShowWindow(m_pWndMgr, m_pMinButtonDlg, show ? 0 : 1);
}

void StallManager::HideOwnWindows() {
    for (wsDialogBase* w : std::initializer_list<wsDialogBase*>{m_pInputNameDlg, m_pPutOnDlg, m_pQtyPriceDlg,
                                                                m_pStallNameDlg, m_pMinButtonDlg})
        ShowWindow(m_pWndMgr, w, 0);
}

void StallManager::ClearOwnStall() {
    ClearList(m_StallItems, m_pPutOnDlg);
    for (StallItemList& page : m_PageItems) ClearList(page, m_pPutOnDlg);
}

// Ends the stall at once on this side, without waiting for an answer. The item lists stay as they
// are here; Reset is what empties them.
void StallManager::SendEndStall() {
    HideOwnWindows();
    Send(PacketType::KELGP_C_TYPE_ENDSTALL, "\0\0\0\0", 4, "Send Packet KELGP_C_TYPE_ENDSTALL Failed!");
    m_bStalling = 0;
}

// Leaves a viewed stall first, then ends the own one if it is running. The name box is hidden in
// either case, since it can be open before any stall exists.
void StallManager::Close() {
    if (m_nViewOwner)
        CloseAll();
    if (m_bStalling)
        SendEndStall();
    ShowWindow(m_pWndMgr, m_pInputNameDlg, 0);
}

// Puts the local state back to no stall without sending anything: windows hidden, lists emptied,
// and the player's pose, mark and stall name cleared through the host.
void StallManager::Reset() {
    HideOwnWindows();
    ClearOwnStall();
    if (m_pHost) {
        m_pHost->SetPlayerStall(m_pHost->OwnId(), 0, 0, "");
        m_pHost->SetMessengerStatus(kMessengerOnline);
    }
    m_bStalling = 0;
}

// An empty or overlong name is ignored silently and the box stays open; a name the word filter
// rejects gets a notice. This only asks for the stall to begin: m_bStalling is not set here.
void StallManager::OpenStall() {
    if (!m_pInputNameDlg || !m_pInputNameDlg->m_pEdit)
        return;
    const std::string name = m_pInputNameDlg->m_pEdit->GetText();
    if (name.empty() || NameBytes(name) > kNameBytes)
        return;
    if (!GetWordFilter().IsNameAllowed(name)) {
        Notice(GAME_TEXT("STR_INVALID_NAME_STALL"));
        return;
    }
    ShowWindow(m_pWndMgr, m_pInputNameDlg, 0);
    SendName(PacketType::KELGP_C_TYPE_BEGINSTALL, name, "Send Packet KELGP_C_TYPE_BEGINSTALL Failed!");
}

void StallManager::Rename() {
    if (!m_pStallNameDlg || !m_pStallNameDlg->m_pEdit)
        return;
    const std::string name = m_pStallNameDlg->m_pEdit->GetText();
    if (name.empty())
        return;
    if (!GetWordFilter().IsNameAllowed(name)) {
        Notice(GAME_TEXT("STR_STALL_NAME_INVALID"));
        return;
    }
    // The new name is kept so that the rename box can start from it the next time it opens.
    m_strStallName = name;
    SendName(PacketType::KELGP_C_TYPE_CHANGESTALLINFO, name, "Send Packet KELGP_C_TYPE_BEGINSTALL Failed!");
    ShowWindow(m_pWndMgr, m_pStallNameDlg, 0);
}

// A bag slot can be sold when it exists, is not of the task kind, and its item's table entry
// carries the stall flag. An item without a table entry can't be sold.
bool StallManager::Sellable(int bagIndex) const {
    SBagSlot* slot = m_pBag ? m_pBag->GetSlot(bagIndex) : nullptr;
    if (!slot || slot->m_nKind == kTaskKind)
        return false;
    const SItemInfo* info = m_pItemLib ? m_pItemLib->GetItemInfo(slot->m_nItemId) : nullptr;
    return info && (info->flags & kStallTradeFlag);
}

bool StallManager::OnStall(int bagIndex) const {
    // Free entries must be skipped: their bag index is 0 by default, so without the test bag slot
    // 0 would seem to be on the stall whenever an entry was free.
    for (const StallItem& item : m_StallItems)
        if (!item.m_bHidden && item.m_nBagIndex == bagIndex)
            return true;
    return false;
}

// Gives an empty tip until the slot's details have been cached, so callers can't show a
// half-filled one.
std::string StallManager::BagTip(int bagIndex) const {
    SBagSlot* slot = m_pBag ? m_pBag->GetSlot(bagIndex) : nullptr;
    return slot && slot->m_bDetailCached ? ConvertDecimalColourCodes(slot->m_strTooltip) : std::string();
}

// Builds the bag pages anew from the bag. The old icons are released first, as every sellable item
// loads its image again below.
void StallManager::RebuildPages() {
    for (StallItemList& page : m_PageItems) ClearList(page, m_pPutOnDlg);
    const int capacity = m_pBag ? m_pBag->GetCapacity() : 0;
    // One tab per full kStallSlots of capacity stays visible: a capacity of 40 gives 2, so tabs 0
    // and 1 are kept and later ones hidden.
    if (m_pPutOnDlg && m_pPutOnDlg->m_pTab)
        for (int i = 0; i < kPages; ++i) m_pPutOnDlg->m_pTab->HideTab(i, i < capacity / kStallSlots ? 0 : 1);
    for (int index = 0; index < capacity && index < kPages * kStallSlots; ++index) {
        // Items that can't be sold leave their cell hidden and are not closed up, so a cell's
        // place always tells its bag index: index 27 is page 1, cell 7.
        if (!Sellable(index))
            continue;
        SBagSlot* slot = m_pBag->GetSlot(index);
        StallItem& item = m_PageItems[index / kStallSlots][size_t(index % kStallSlots)];
        item.m_nItemId = slot->m_nItemId;
        item.m_nPrice = slot->m_nTableValue;
        item.m_nBagIndex = index;
        item.m_nCount = slot->m_nCount;
        item.m_bHidden = 0;
        item.m_strIcon = slot->m_strIcon;
        item.m_nImage = m_pPutOnDlg && m_pPutOnDlg->m_pImageSource
                            ? m_pPutOnDlg->m_pImageSource->LoadImage(slot->m_strIcon.c_str(), nullptr)
                            : -1;
        // The price line is added only to a cached tip; without details the tip stays empty and no
        // tooltip appears.
        if (slot->m_bDetailCached)
            item.m_strTip = BagTip(index) +
                            ekFormat("\n#FFFFFF#%s:#FFFF00#%d", GAME_TEXT("STR_ADVICE_PRICE"), slot->m_nTableValue);
    }
    // Clearing the pages also wiped their on-stall marks, so they are set again from the stall
    // list, after the cells have been filled.
    for (const StallItem& item : m_StallItems)
        if (!item.m_bHidden)
            SetPageOnStall(item.m_nBagIndex, 1);
}

void StallManager::SetPageOnStall(int bagIndex, int on) {
    // Goods that are not from the own bag carry index -1 and have no page cell, so they are passed
    // over here.
    if (bagIndex < 0 || bagIndex >= kPages * kStallSlots)
        return;
    m_PageItems[bagIndex / kStallSlots][size_t(bagIndex % kStallSlots)].m_bOnStall = on;
}

void StallManager::RefreshTotals() {
    if (!m_pPutOnDlg)
        return;
    long long total = 0;
    // The price is widened before multiplying: 2,000,000 times 2,000 is 4,000,000,000, more than a
    // 32-bit int can hold.
    for (const StallItem& item : m_StallItems)
        if (!item.m_bHidden)
            total += static_cast<long long>(item.m_nPrice) * item.m_nCount;
    if (m_pPutOnDlg->m_pMoney)
        m_pPutOnDlg->m_pMoney->SetName(std::to_string(m_pBag ? m_pBag->GetMoney() : 0).c_str());
    if (m_pPutOnDlg->m_pSaleTotal)
        m_pPutOnDlg->m_pSaleTotal->SetName(std::to_string(total).c_str());
}

bool StallManager::Holding() const { return m_pPick && m_pPick->m_nMode == kPickMode; }

// The cursor's drag and the pick state are ended together; with only one of them reset, the drawn
// cursor and Holding could disagree.
void StallManager::EndPick() {
    if (m_pCursor)
        m_pCursor->EndDrag();
    if (m_pPick)
        m_pPick->Reset();
}

// Commands are sorted by control id; the notice code matters only for the grids, which tell
// presses, clicks and tip requests apart by it.
int StallManager::OnDlgCommand(wsDialogBase*, int code, int ctrlId, wsControl* ctrl) {
    // The cast holds only for grid controls, so this is called only under grid ids and after ctrl
    // was found not to be null.
    auto cellOf = [ctrl] { return static_cast<StallItemGrid*>(ctrl)->GetCell(); };
    switch (ctrlId) {
    case kStallNameOkId: OpenStall(); break;
    case kStallNameCancelId: ShowWindow(m_pWndMgr, m_pInputNameDlg, 0); break;
    case kStallPutOnCloseId:
    case kStallMinimiseId:
    case kStallMinButtonId:
        // Close and minimise always give 0. The small button gives 1 while the put-on window is
        // hidden and 0 while it is shown.
        ShowPutOn(ctrlId == kStallMinButtonId && !Shown(m_pPutOnDlg) ? 1 : 0);
        break;
    case kStallInfoId:
        if (m_pStallNameDlg && m_pStallNameDlg->m_pEdit) {
            // The field is emptied first because the current name is appended; otherwise it would
            // follow whatever text was left from last time.
            m_pStallNameDlg->m_pEdit->Clear();
            m_pStallNameDlg->m_pEdit->AppendString(m_strStallName.c_str());
            ShowWindow(m_pWndMgr, m_pStallNameDlg, 1);
            m_pStallNameDlg->SetFocusCtrl(m_pStallNameDlg->m_pEdit);
        }
        break;
    case kStallGridId:
        if (ctrl)
            OnStallGridCommand(code, cellOf());
        break;
    case kStallOutId: SendEndStall(); break;
    case kStallQtyMaxId:
        // The spin control holds the upper limit, so the button copies that limit into the field
        // as text.
        if (m_pQtyPriceDlg && m_pQtyPriceDlg->m_pQty)
            m_pQtyPriceDlg->m_pQty->SetText(std::to_string(m_pQtyPriceDlg->m_pQtySpin->GetMax()).c_str());
        break;
    case kStallQtyPriceOkId: PutOn(); break;
    case kStallQtyPriceCancelId: ShowWindow(m_pWndMgr, m_pQtyPriceDlg, 0); break;
    case kStallRenameOkId: Rename(); break;
    case kStallRenameCancelId: ShowWindow(m_pWndMgr, m_pStallNameDlg, 0); break;
    case kStallViewCloseId:
    case kStallViewClose2Id: CloseAll(); break;
    case kStallViewRefreshId:
        // Refreshing needs a stall being viewed. The record is eight bytes, four zeros and then
        // the owner's id.
        if (m_nViewOwner) {
            uint8_t record[8] = {};
            PacketWriter w(record, sizeof record);
            w.Zeros(4);
            w.U32(m_nViewOwner);
            Send(PacketType::KELGP_C_TYPE_QUERYSTALL, record, 8, "Send Packet KELGP_C_TYPE_QUERYSTALL Failed!");
        }
        break;
    case kStallViewGridId:
        if (ctrl)
            OnViewGridCommand(code, cellOf());
        break;
    case kStallBuyMaxId:
        if (m_pBuyQtyDlg && m_pBuyQtyDlg->m_pEdit)
            m_pBuyQtyDlg->m_pEdit->SetText(std::to_string(m_pBuyQtyDlg->m_pSpin->GetMax()).c_str());
        break;
    case kStallBuyOkId: OnBuyQtyOk(); break;
    case kStallBuyCancelId: ShowWindow(m_pWndMgr, m_pBuyQtyDlg, 0); break;
    case kStallConfirmOkId: OnConfirmOk(); break;
    case kStallConfirmCancelId: ShowWindow(m_pWndMgr, m_pGetConfirmDlg, 0); break;
    default:
        // The page grids have consecutive ids from kStallFirstPageId, so the difference is the
        // page number: the first id plus 2 is page 2, counted from 0.
        if (ctrlId >= kStallFirstPageId && ctrlId < kStallFirstPageId + kPages && ctrl)
            OnPageCommand(ctrlId - kStallFirstPageId, code, cellOf());
        break;
    }
    return 0;
}
