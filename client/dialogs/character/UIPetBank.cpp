/*
 * Draws nine pet rows from two models, the carried pets and the bank, and turns clicks into
 * request packets; no pet changes place in the models here. Init has to follow OnCreate, because
 * it fills controls that OnCreate makes, and OnShow adds nothing of its own until Init has run.
 * Refreshes go through SetPet or SetClosed, which record the row state that SetPlaceMode later
 * reads to choose a button. Move stores the source and Place turns it into a packet, so
 * m_nMoveMode, m_nSourceGroup and m_nSourceIndex belong together. Hiding the dialog drops a
 * started move and sends the close request.
 */
#include "client/dialogs/character/UIPetBank.h"

#include <cstring>
#include <string>

#include "base/ekFormat.h"
#include "base/ekReport.h"
#include "client/data/CIDParseTool.h"
#include "client/data/CPlayerBag.h"
#include "client/data/ItemTooltip.h"
#include "client/data/PetModels.h"
#include "client/data/PetTables.h"
#include "client/dialogs/character/PetSlotAdapter.h"
#include "client/dialogs/character/UIPetBaseProperty.h"
#include "client/dialogs/common/ItemGridCtrl.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/net/PacketWriter.h"
#include "client/shell/text/GameString.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsPicture.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

const std::string kFolder = "UIGame\\UIPetBank\\";

// "宠物寄存界面-<stem>(state).mgff" for the four button states.
struct Stems {
    std::string normal, pass, down, disabled;
};
// The stem "替换" gives "UIGame\UIPetBank\宠物寄存界面-替换(normal).mgff" and its three siblings. The
// spelling "distable" is part of the path.
Stems ButtonImages(const char* stem) {
    const std::string s = kFolder + "宠物寄存界面-" + stem;
    return {s + "(normal).mgff", s + "(pass).mgff", s + "(down).mgff", s + "(distable).mgff"};
}
template <class B>
void SetButtonImages(B* button, const char* stem) {
    // The named local keeps the four strings alive while SetImages reads their c_str() pointers.
    const Stems s = ButtonImages(stem);
    button->SetImages(s.normal.c_str(), s.pass.c_str(), s.down.c_str(), s.disabled.c_str());
}

// A row without a pet: its controls hidden and still, over the background
// of its new state.
void HideRow(UIPetBank::Row& r, const char* background, int state) {
    // The element type is spelled out because the controls are of different classes, from which no
    // common type would be deduced.
    for (wsControl* c : std::initializer_list<wsControl*>{r.head, r.frame, r.level, r.name, r.view, r.move,
                                                          r.replace, r.place})
        c->Show(0);
    // A row can lose its pet or be closed in the middle of a move, so the flashing ends here as
    // well.
    r.replace->SetBlink(0, 0);
    r.place->SetBlink(0, 0);
    r.back->SetImage((kFolder + background).c_str());
    r.state = state;
}

}  // namespace

UIPetBank::~UIPetBank() { Destroy(); }

int UIPetBank::Init(PetBankData* bank, PetList* pets, CPlayerBag* bag, ItemDescDlg* desc, ItemTooltip* tooltip) {
    m_pBank = bank;
    m_pPets = pets;
    m_pBag = bag;
    m_pDesc = desc;
    m_pTooltip = tooltip;
    // ShowBuyDialog fills in the window later; the holder gets its manager here, ahead of that.
    m_BuyDialog.m_pManager = m_pManager;
    m_bInit = 1;
    const CIDParseTool* tables = tooltip ? tooltip->GetTables() : nullptr;
    // Without a tooltip or its tables the cage counts as not loaded, which makes Buy skip the bag
    // check and leaves the item box without a tip.
    m_bCageLoaded = tables && tables->GetItemInfo(kCageItem) ? 1 : 0;
    if (!m_bCageLoaded)
        ekReport(kLevelError, "无法加载购买宠物寄存栏的物品信息");
    // Null when OnCreate has not made the controls; the icon and count are then left out and
    // nothing later fills them in.
    if (m_pBuyItem) {
        m_pBuyItem->SetCell(0, (kFolder + "宠物喂养笼子icon.mgff").c_str(), "");
    }
    if (m_pBuyQuant) {
        m_pBuyQuant->Clear();
        m_pBuyQuant->AddLine(ekFormat("%d", int(kCageCount)).c_str());
    }
    return 1;
}

int UIPetBank::OnCreate() {
    if (!wsDialogBase::OnCreate())
        return 0;
    SetBackImage((kFolder + "宠物寄存界面-bg.mgff").c_str());
    SetCaption(3, 3, 422, 23, 0);
    m_pClose = TCreateControl<wsButton>("Close", 427, 10, 19, 19, kCloseId);
    m_pBuy = TCreateControl<wsButton>("Buy", 32, 413, 114, 19, kBuyId);
    m_pBuyItem = TCreateControl<ItemBoxCtrl>("BuyItem", 200, 409, 28, 28, kBuyItemId);
    m_pBuyQuant = TCreateControl<wsLabel>("BuyQuant", 247, 418, 13, 9);
    if (!m_pClose || !m_pBuy || !m_pBuyItem || !m_pBuyQuant) {
        ekReport(kLevelError, "UIPetBank::OnCreate() failed");
        return 0;
    }
    m_pClose->SetImages("UIGame\\UICommonRes\\closeNormal.mgff", "UIGame\\UICommonRes\\closeActive.mgff",
                        "UIGame\\UICommonRes\\closePressed.mgff", nullptr);
    SetButtonImages(m_pBuy, "购买");
    m_pBuyItem->SetBox();
    m_pBuyQuant->m_nTextSize = 14;
    // One row that fails fails the whole dialog, so later code uses the row controls without null
    // checks.
    for (int a = 0; a < kRows; ++a)
        if (!BuildRow(m_Rows[a], a)) {
            ekReport(kLevelError, "UIPetBank::OnCreate() failed: a pet row");
            return 0;
        }
    return 1;
}

int UIPetBank::BuildRow(Row& r, int a) {
    r.index = a;
    // Three columns 133 wide: carried rows at y 60, bank places 0 to 2 at 197 and 3 to 5 at 300.
    // Row 7 is place 4, so x = 32 + 133 * 1 = 165 and y = 300.
    if (a < kCarried) {
        r.x = 32 + 133 * a;
        r.y = 60;
    } else {
        const int b = a - kCarried;
        r.x = 32 + 133 * (b % 3);
        r.y = b < 3 ? 197 : 300;
    }
    r.back = TCreateControl<wsPicture>("Back", r.x, r.y, 133, 103);
    r.head = TCreateControl<wsPicture>("Head", r.x + 12, r.y + 13, 48, 48, kHeadId + a);
    r.frame = TCreateControl<wsPicture>("HBG", r.x + 6, r.y + 7, 60, 59);
    r.level = TCreateControl<wsLabel>("Level", r.x + 9, r.y + 82, 11, 8);
    r.name = TCreateControl<wsLabel>("Name", r.x + 30, r.y + 82, 95, 11);
    // Lies on the same rectangle as the move button below, so the two must not show together;
    // SetPlaceMode swaps them. The ids are a base plus the row, and the bases lie 10 apart, enough
    // for nine rows without overlap.
    r.replace = TCreateControl<wsBlinkButton>("Move", r.x + 73, r.y + 9, 50, 30, kReplaceId + a);
    r.view = TCreateControl<wsButton>("View", r.x + 73, r.y + 36, 50, 30, kViewId + a);
    r.move = TCreateControl<wsButton>("Move", r.x + 73, r.y + 9, 50, 30, kMoveId + a);
    r.place = TCreateControl<wsBlinkButton>("Place", r.x + 73, r.y + 26, 50, 30, kPlaceId + a);
    if (!r.back || !r.head || !r.frame || !r.level || !r.name || !r.replace || !r.view || !r.move || !r.place)
        return 0;
    r.frame->SetImage((kFolder + "宠物选择框-头像框.mgff").c_str());
    SetButtonImages(r.replace, "替换");
    SetButtonImages(r.view, "察看");
    // The same button deposits from a carried row and takes back from a bank row; only the picture
    // differs.
    SetButtonImages(r.move, a < kCarried ? "寄存" : "取回");
    SetButtonImages(r.place, "放置");
    // Every row starts empty: the first SetPet or SetClosed lays it out.
    r.state = -1;
    for (wsControl* c : std::initializer_list<wsControl*>{r.head, r.frame, r.level, r.name, r.view, r.move,
                                                          r.replace, r.place})
        c->Show(0);
    return 1;
}

// Lays the row out only when its state changes, but rewrites head, level and name each time, since
// another pet may have come into a row already shown. A row that stays shown keeps its move or
// replace button, so a refresh does not break a running move.
void UIPetBank::SetPet(Row& r, const CPetRecord* pet) {
    if (pet) {
        if (r.state != kShown) {
            for (wsControl* c : std::initializer_list<wsControl*>{r.head, r.frame, r.level, r.name, r.view, r.move})
                c->Show(1);
            // The row may come from the empty state with its place button flashing. It starts with
            // the plain move button, and the caller turns place mode on again if a move is
            // running.
            r.replace->SetBlink(0, 0);
            r.place->SetBlink(0, 0);
            r.replace->Show(0);
            r.place->Show(0);
            r.back->SetImage((kFolder + "宠物寄存界面-携带bg.mgff").c_str());
            r.state = kShown;
        }
        // A pet without its info record yields the path "petImage\.mgff" instead of a null access.
        r.head->SetImage(
            ekFormat("UIGame\\UIPetProperty\\petImage\\%s.mgff", pet->m_pPetInfo ? pet->m_pPetInfo->image.c_str() : "")
                .c_str());
        r.level->Clear();
        r.level->AddLine(ekFormat("%d", int(pet->m_nLevel)).c_str());
        // The length is capped at 16 because a name that fills the field need not end in a zero.
        r.name->Clear();
        r.name->AddLine(std::string(pet->m_szName, strnlen(pet->m_szName, 16)).c_str());
        return;
    }
    if (r.state == kEmpty)
        return;
    HideRow(r, "宠物寄存界面-兽栏开启bg.mgff", kEmpty);
}

void UIPetBank::SetClosed(Row& r) {
    if (r.state == kClosed)
        return;
    HideRow(r, "宠物寄存界面-兽栏未开启bg.mgff", kClosed);
}

// A shown row trades move for the flashing replace, an empty one gets the flashing place button.
// Closed rows and those not yet laid out (state -1) are left alone, so they can't become targets.
void UIPetBank::SetPlaceMode(Row& r, int on) {
    if (r.state == kShown) {
        r.move->Show(on ? 0 : 1);
        r.replace->Show(on ? 1 : 0);
        r.replace->SetBlink(on, on ? kFlashMs : 0);
    } else if (r.state == kEmpty) {
        r.place->Show(on ? 1 : 0);
        r.place->SetBlink(on, on ? kFlashMs : 0);
    }
}

void UIPetBank::ClearMove() {
    m_nMoveMode = kNoMove;
    for (Row& r : m_Rows)
        SetPlaceMode(r, 0);
}

// Maps a row to its model: rows 0 to 2 are carried slots, row 5 is bank place 2. Null for a row
// out of range, a missing model or a slot without a pet.
CPetRecord* UIPetBank::PetOfRow(int row) const {
    if (row < 0 || row >= kRows)
        return nullptr;
    if (row < kCarried)
        return m_pPets ? m_pPets->GetAt(row) : nullptr;
    return m_pBank ? m_pBank->GetAt(row - kCarried) : nullptr;
}

void UIPetBank::RefreshCarried(int i) {
    if (i < 0 || i >= kCarried)
        return;
    SetPet(m_Rows[i], m_pPets ? m_pPets->GetAt(i) : nullptr);
    if (m_pPetWindows[i] && m_pPetWindows[i]->IsVisible())
        UIPetBaseProperty::Refresh(m_pPets ? m_pPets->GetAt(i) : nullptr, m_pPetWindows[i]);
    const int carried = m_pPets ? m_pPets->GetCount() : 0;
    // The new count may shift the targets during a move out of the bank: the occupied slots plus
    // one free one. With one pet carried, rows 0 and 1 are on and row 2 is off.
    if (m_nMoveMode == kBankSource)
        SetPlaceMode(m_Rows[i], i < (carried >= kCarried ? kCarried : carried + 1));
}

void UIPetBank::RefreshSlot(int i) {
    if (i < 0 || i >= kPlaces)
        return;
    Row& r = m_Rows[kCarried + i];
    if (m_pBank && i < m_pBank->GetPlaceCount()) {
        SetPet(r, m_pBank->GetAt(i));
        RefreshOpenPetProperty(i);
        // SetPet may just have switched the row between empty and shown, which hides its target
        // button, so place mode is applied again after it.
        if (m_nMoveMode == kCarriedSource)
            SetPlaceMode(r, 1);
    } else {
        SetClosed(r);
    }
}

void UIPetBank::RefreshOpenPetProperty(int i) {
    if (i < 0 || i >= kPlaces)
        return;
    UIPetBaseProperty* w = m_pPetWindows[kCarried + i];
    // The manager is asked first whether the window still exists, because the stored pointer can
    // outlive it; IsVisible must not be reached otherwise.
    if (w && m_pManager && m_pManager->IsWindow(w) && w->IsVisible())
        UIPetBaseProperty::Refresh(m_pBank ? m_pBank->GetAt(i) : nullptr, w);
}

void UIPetBank::OnShow(int shown) {
    wsDialogBase::OnShow(shown);
    if (!m_bInit)
        return;
    if (shown) {
        for (int i = 0; i < kCarried; ++i)
            RefreshCarried(i);
        // The query goes out only while the bank's data has not been received. Until then the
        // places are drawn from what the model holds now.
        if (m_pBank && !m_pBank->IsReceived()) {
            SendEmpty(PacketType::KELGP_C_TYPE_PETBANKQUERY);
            for (int i = 0; i < kPlaces; ++i)
                RefreshSlot(i);
        }
        if (m_Links.registerTalk)
            m_Links.registerTalk(this);
        return;
    }
    // Detail windows are hidden, not destroyed, so OpenPetProperty can show them again.
    for (UIPetBaseProperty* w : m_pPetWindows)
        if (w && m_pManager && m_pManager->IsWindow(w))
            ShowDialogWindow(w, 0);
    ClearMove();
    SendEmpty(PacketType::KELGP_C_TYPE_PETBANKCLOSE);
}

void UIPetBank::Destroy() {
    // The member is cleared before its window is destroyed, so nothing that runs during the
    // destruction finds the old pointer in m_pPetWindows.
    for (UIPetBaseProperty*& w : m_pPetWindows) {
        wsDialogBase* held = w;
        w = nullptr;
        DestroyHeldWindow(m_pManager, held);
    }
    m_BuyDialog.Destroy();
}

UIPetBaseProperty* UIPetBank::OpenPetProperty(int row) {
    if (row < 0 || row >= kRows || !m_pManager)
        return nullptr;
    // A reference to the stored pointer, so that the clearing and creating below change the member
    // itself.
    UIPetBaseProperty*& w = m_pPetWindows[row];
    if (w && !m_pManager->IsWindow(w))
        w = nullptr;
    if (!w) {
        w = CreateBankPetProperty(m_pManager);
        // The adapter ties the window to a slot, not to a pet: row 5 gets bank place 2, whoever
        // lives there.
        PetSlotAdapter* adapter = row < kCarried ? new PetSlotAdapter(m_pPets, row)
                                                 : new BankPetSlotAdapter(m_pBank, row - kCarried);
        // A window that could not be built is destroyed and forgotten, so the next call starts
        // afresh.
        if (w && !w->Build(adapter, m_pDesc)) {
            m_pManager->TDestroyWindow(w);
            w = nullptr;
        }
        if (!w)
            return nullptr;
    }
    ShowDialogWindow(w, 1);
    return w;
}

// Takes a row as the source and offers targets on the other side. If a move is already running,
// the targets stay as they are and only the source changes.
void UIPetBank::Move(int a) {
    const bool bank = a >= kCarried;
    if (m_nMoveMode == kNoMove) {
        if (bank) {
            const int carried = m_pPets ? m_pPets->GetCount() : 0;
            // The occupied slots can be swapped with, and one more can be filled. Two carried pets
            // give n = 3, and three also give 3, then without a free slot.
            const int n = carried >= kCarried ? kCarried : carried + 1;
            for (int i = 0; i < n; ++i)
                SetPlaceMode(m_Rows[i], 1);
        } else {
            const int places = m_pBank ? m_pBank->GetPlaceCount() : 0;
            for (int i = 0; i < places && i < kPlaces; ++i)
                SetPlaceMode(m_Rows[kCarried + i], 1);
        }
    }
    m_nMoveMode = bank ? kBankSource : kCarriedSource;
    m_nSourceGroup = bank ? 1 : 0;
    m_nSourceIndex = bank ? a - kCarried : a;
}

// Ends the move before checking anything, so a source whose pet has gone leaves no buttons
// flashing and sends nothing. The clicked row must lie on the other side from the source, because
// only the source group decides how its index is read.
void UIPetBank::Place(int a) {
    const int target = a < kCarried ? a : a - kCarried;
    const bool fromBank = m_nSourceGroup == 1;
    for (Row& r : m_Rows)
        SetPlaceMode(r, 0);
    m_nMoveMode = kNoMove;
    if (!m_pBank || !m_pPets)
        return;
    // Operation 1 puts a carried pet into an empty place, 2 takes a bank pet into an empty slot, 3
    // swaps two pets. Carried pet 0 dropped on row 5 with no pet there gives operation 1, carried
    // 0, place 2.
    int operation = 0, carried = 0, place = 0;
    if (fromBank) {
        if (!m_pBank->GetAt(m_nSourceIndex))
            return;
        operation = m_pPets->GetAt(target) ? 3 : 2;
        carried = target;
        place = m_nSourceIndex;
    } else {
        if (!m_pPets->GetAt(m_nSourceIndex))
            return;
        operation = m_pBank->GetAt(target) ? 3 : 1;
        carried = m_nSourceIndex;
        place = target;
    }
    // Four zero bytes, then operation, carried index, place index and a last byte that is 1 while
    // the bank place is not flagged: 8 bytes, exactly the buffer.
    unsigned char record[8];
    PacketWriter out(record, sizeof record);
    out.U32(0);
    out.U8(uint8_t(operation));
    out.U8(uint8_t(carried));
    out.U8(uint8_t(place));
    out.U8(m_pBank->GetFlagged(place) ? 0 : 1);
    Send(PacketType::KELGP_C_TYPE_PETBANK, record, out.Finish());
}

void UIPetBank::View(int a) {
    CPetRecord* pet = PetOfRow(a);
    if (!pet)
        return;
    UIPetBaseProperty* w = OpenPetProperty(a);
    if (!w)
        return;
    // Operation 4 asks about a single bank place and is sent only while that place is not flagged.
    // The window opens first, so a failed window neither sends the request nor flags the place.
    if (a >= kCarried && m_pBank && !m_pBank->GetFlagged(a - kCarried)) {
        unsigned char record[8];
        PacketWriter out(record, sizeof record);
        out.U32(0);
        out.U8(4);
        out.U8(0);
        out.U8(uint8_t(a - kCarried));
        out.U8(0);  // the record is 8 bytes whatever it asks
        Send(PacketType::KELGP_C_TYPE_PETBANK, record, out.Finish());
        m_pBank->GetAtAndFlag(a - kCarried);
    }
    // Shows what the record holds now, without waiting for an answer to the request.
    UIPetBaseProperty::Refresh(pet, w);
}

// Checks capacity first, so a full bank gives only the notice, with or without a cage in the bag.
// A missing bag counts as having no cage.
void UIPetBank::Buy() {
    if (m_pBank && m_pBank->GetPlaceCount() >= kPlaces) {
        const char* text = GAME_TEXT("STR_PETBANK_FULL");
        if (m_Links.chat)
            m_Links.chat(text);
        wsMessageBoxDlg::ShowNotice(text, kFullNoticeMs, 0);
        return;
    }
    if (m_bCageLoaded && (!m_pBag || m_pBag->CountItem(kCageItem) < kCageCount)) {
        ShowBuyDialog();
        return;
    }
    SendEmpty(PacketType::KELGP_C_TYPE_PETBANKBUY);
}

void UIPetBank::ShowBuyDialog() {
    if (!m_pManager)
        return;
    // Forgets a window the manager no longer knows, so that a new one is made below.
    if (m_BuyDialog.m_pWindow && !m_pManager->IsWindow(m_BuyDialog.m_pWindow))
        m_BuyDialog.m_pWindow = nullptr;
    if (!m_BuyDialog.m_pWindow) {
        const ekRect& desk = m_pManager->GetDesktopRect();
        const int w = 233, h = 134;
        // Centred by size: a desktop of 1024 by 768 puts it at (395, 317), the halves rounded
        // down.
        wsDialogBase* d = m_pManager->TCreateWindow<wsDialogBase>("Buy", 0, (desk.right - desk.left - w) / 2,
                                                                  (desk.bottom - desk.top - h) / 2, w, h);
        if (!d)
            return;
        d->SetBackImage((kFolder + "BuyDlg\\底图.mgff").c_str());
        // Sends the dialog's button commands to OnDlgCommand, which recognises it by
        // m_BuyDialog.m_pWindow.
        d->m_pListener = this;
        wsButton* ok = d->TCreateControl<wsButton>("ok", 21, 91, 84, 26, kBuyOkId);
        wsButton* cancel = d->TCreateControl<wsButton>("Cancel", 126, 91, 84, 26, kBuyCancelId);
        wsLabel* quant = d->TCreateControl<wsLabel>("Quant", 174, 54, 13, 9);
        const std::string b = kFolder + "BuyDlg\\";
        if (ok)
            ok->SetImages((b + "购买(normal).mgff").c_str(), (b + "购买(pass).mgff").c_str(),
                          (b + "购买(down).mgff").c_str(), nullptr);
        if (cancel)
            cancel->SetImages((b + "取消(normal).mgff").c_str(), (b + "取消(pass).mgff").c_str(),
                              (b + "取消(down).mgff").c_str(), nullptr);
        if (quant) {
            quant->m_nTextSize = 14;
            quant->AddLine(ekFormat("%d", int(kCageCount)).c_str());
        }
        m_BuyDialog.m_pWindow = d;
    }
    ShowDialogWindow(m_BuyDialog.m_pWindow, 1);
}

int UIPetBank::OnDlgCommand(wsDialogBase* dialog, int, int ctrlId, wsControl*) {
    // The null test is needed on its own: before the dialog is made m_pWindow is null too, and a
    // null dialog would match it.
    if (!dialog || dialog != m_BuyDialog.m_pWindow)
        return 0;
    if (ctrlId == kBuyOkId) {
        if (m_Links.openStore)
            m_Links.openStore();
        ShowDialogWindow(dialog, 0);
    } else if (ctrlId == kBuyCancelId) {
        ShowDialogWindow(dialog, 0);
    }
    // A command from the buy dialog counts as handled even if its id is neither button.
    return 1;
}

void UIPetBank::OnCtrlNotify(int code, int ctrlId, wsControl*) {
    // Comes before the click test because the item box rebuilds its tip on whatever code it sends.
    if (ctrlId == kBuyItemId) {
        if (m_bCageLoaded && m_pTooltip && m_pBuyItem) {
            m_pTooltip->Reset();
            m_pTooltip->Build(kCageItem, kCageCount, SItemPropList());
            m_pBuyItem->SetCellTip(m_pTooltip->GetText().c_str());
        }
        return;
    }
    // The ranges below turn an id back into its row: 1965 is kPlaceId + 5, so Place(5). Replace
    // leads to Place as well, which finds out from the target whether it is a swap.
    if (code != wsButton::kNotifyClick)
        return;
    if (ctrlId == kCloseId)
        ShowDialogWindow(this, 0);
    else if (ctrlId == kBuyId)
        Buy();
    else if (ctrlId >= kViewId && ctrlId < kViewId + kRows)
        View(ctrlId - kViewId);
    else if (ctrlId >= kMoveId && ctrlId < kMoveId + kRows)
        Move(ctrlId - kMoveId);
    else if (ctrlId >= kPlaceId && ctrlId < kPlaceId + kRows)
        Place(ctrlId - kPlaceId);
    else if (ctrlId >= kReplaceId && ctrlId < kReplaceId + kRows)
        Place(ctrlId - kReplaceId);
}

// Without a client, or with a length of zero or less, the request is dropped silently. The cast is
// there because SendPacket takes a non-const pointer.
void UIPetBank::Send(uint16_t type, const unsigned char* record, int length) {
    if (g_pGameClient && length > 0)
        g_pGameClient->SendPacket(const_cast<unsigned char*>(record), type, length);
}

// Still carries four zero bytes, as the longer records do at their start; a length of 0 would be
// dropped by Send.
void UIPetBank::SendEmpty(uint16_t type) {
    const unsigned char record[4] = {};
    Send(type, record, sizeof record);
}
