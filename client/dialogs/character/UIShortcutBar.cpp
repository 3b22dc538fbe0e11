/*
 * Runs a paged bar of shortcuts to bag items, skills and magics, which folds away on wide screens.
 * The shortcuts themselves live in ShortcutSlots; the bar's list holds only their pictures, which
 * RefreshSlots rebuilds from the bag, skill and magic lists. List notifications pass through
 * OnCtrlNotify to OnSlotEvent, which turns the visible cell and the page into a slot number and
 * hands it to OnDrop, OnUse or OnHover. What the cursor holds is read from a pick state reached
 * through the links, and the bar acts as if nothing were held when that is missing.
 */
#include "client/dialogs/character/UIShortcutBar.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "base/ekReport.h"
#include "client/data/CPlayerBag.h"
#include "client/data/CPlayerDataState.h"
#include "client/data/ShortcutSlots.h"
#include "client/data/SkillLists.h"
#include "client/dialogs/character/CUIEquipDlg.h"
#include "client/dialogs/character/ShortcutControls.h"
#include "client/dialogs/character/UIMagicSkill.h"
#include "client/dialogs/common/DialogLayout.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/shell/text/GameString.h"
#include "client/world/CursorPickState.h"
#include "engine/image/ekCursor.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsPicture.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/ItemDescDlg.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

const char kFolder[] = "UIGame\\UIShortcutBar\\";
const char kWideBack[] = "UIGame\\UIShortcutBar\\background.mgff";
const char kNarrowBack[] = "UIGame\\UIShortcutBar\\backgroundMini.mgff";

std::string Path(const char* name) { return std::string(kFolder) + name + ".mgff"; }

// Kinds a shortcut may not keep: they pass the drop and go at the refresh.
bool StaysOffTheBar(int kind) {
    static const int kinds[] = {512, 2049, 2064, 2080, 2081, 2083, 2084, 4096, 8192, 16384};
    return (kind >= 256 && kind <= 265) || std::find(std::begin(kinds), std::end(kinds), kind) != std::end(kinds);
}

// A shortcut stores a bag page counted from 1 and an index counted from 0. Page 3, index 5 is
// position 2 * kPageSize + 5; OnDrop does the reverse split.
int BagPosition(const SShortcutSlot& s) { return (s.m_nValue - 1) * ShortcutSlots::kPageSize + s.m_nIndex; }

}  // namespace

UIShortcutBar::~UIShortcutBar() { Reset(); }

// The dialog is built only when all the data pointers are there, and they are stored only once it
// is built. A failure resets the bar, so no half-made state stays behind.
int UIShortcutBar::Create(CPlayerDataState* state, ShortcutSlots* slots, CUIEquipDlg* equip, UIMagicSkill* book,
                          ItemDescDlg* desc, CPlayerBag* bag) {
    if (!state || !slots || !equip || !book || !desc || !bag || !BuildDlg()) {
        ekReport(kLevelError, "UIShortcutBar::Create() failed");
        Reset();
        return 0;
    }
    m_pState = state;
    m_pSlots = slots;
    m_pEquip = equip;
    m_pBook = book;
    m_pDesc = desc;
    m_pBag = bag;
    m_BagListener.Bind(&bag->ItemListeners());
    // Reset leaves the page at 1, and SetPage ignores the page that is already current. Page 0
    // makes the call go through, so the list and the page digits really are set to the first page.
    m_nPage = 0;
    SetPage(1);
    return 1;
}

int UIShortcutBar::BuildDlg() {
    const ControlRow rows[] = {
        ControlRowOf<wsButton>("CloseButton", {118, 6, 29, 6}, kCloseId, nullptr, 0, &m_pClose),
        ControlRowOf<wsPicture>("CloseButtonMinImgBk", {111, 0, 43, 18}, -1, nullptr, 0, &m_pOpenBack),
        ControlRowOf<wsButton>("CloseButtonMin", {118, 6, 29, 6}, kOpenId, nullptr, 0, &m_pOpen),
        ControlRowOf<ShortcutPageDigits>("FlipButton", {241, 12, 15, 38}, kFlipId, nullptr, 0, &m_pFlip),
        ControlRowOf<ShortcutSlotList>("ShortcutBar", {14, 15, 221, 36}, kListId, nullptr, 0, &m_pList),
    };
    if (!BuildControls(this, rows) || !m_pClose || !m_pOpen || !m_pOpenBack || !m_pFlip || !m_pList)
        return 0;
    m_pClose->SetImages(Path("closeBtnNormal").c_str(), Path("closeBtnActive").c_str(),
                        Path("closeBtnPressed").c_str(), nullptr);
    const int wide = Wide();
    m_pClose->Show(wide);
    m_nFlags = wide ? 1 : 0;
    m_pOpenBack->SetImage(Path("closeBtnMinbg").c_str());
    m_pOpenBack->Show(0);
    m_pOpen->SetImages(Path("closeBtnMinNormal").c_str(), Path("closeBtnMinActive").c_str(),
                       Path("closeBtnMinPressed").c_str(), nullptr);
    m_pOpen->Show(0);
    // The flip control counts pages from 0 and wraps at both ends, while m_nPage counts from 1.
    if (!m_pFlip->SetRange(ShortcutPageDigits::kPages - 1, wsTwinButton::kModeWrap))
        return 0;
    // Part rectangles are edges inside the 15 by 38 control: the up part ends at 12 and the down
    // part starts at 26, which leaves the gap where the digit is drawn at 15.
    m_pFlip->SetPartRect(1, {0, 0, 15, 12});
    m_pFlip->SetPartRect(2, {0, 26, 15, 38});
    m_pFlip->SetPartImages(1, Path("UpButtonNormal").c_str(), Path("UpButtonActive").c_str(),
                           Path("UpButtonPressed").c_str(), Path("UpButtonDisabled").c_str());
    m_pFlip->SetPartImages(2, Path("DownButtonNormal").c_str(), Path("DownButtonActive").c_str(),
                           Path("DownButtonPressed").c_str(), Path("DownButtonDisabled").c_str());
    m_pFlip->m_nDigitX = 5;
    m_pFlip->m_nDigitY = 15;
    // The grid shows one row of kCells cells, but the list gets items for all kSlots slots;
    // SetPage chooses which of them the row shows.
    if (!m_pList->CreateGrid(kCells, kCells, 1, 36, 36, ShortcutSlotList::kFLabels))
        return 0;
    m_pList->SetCellSize(36, 36, 1, 0);
    m_pList->AddItems(kSlots);
    m_pList->SetFrameImages("UIGame\\UIFightDesktop\\iconmasknormal.mgff", "UIGame\\UIFightDesktop\\iconmaskdown.mgff",
                            "UIGame\\UIFightDesktop\\iconmaskactive.mgff",
                            "UIGame\\UIFightDesktop\\iconmaskattach.mgff", nullptr);
    // Without a manager an 800 by 600 desktop is assumed, here and in Wide, so both choose the
    // same layout.
    const ekRect desk = m_pManager ? m_pManager->GetDesktopRect() : ekRect{0, 0, 800, 600};
    ApplyScreenWidth(desk.right - desk.left, desk.bottom - desk.top);
    return 1;
}

// Serves the destructor as well as a failed Create, so it must also work on a bar that was only
// partly built. The bag listener is unbound before the bag pointer is dropped; the controls are
// only forgotten here.
void UIShortcutBar::Reset() {
    m_BagListener.Unbind();
    m_pClose = m_pOpen = nullptr;
    m_pOpenBack = nullptr;
    m_pFlip = nullptr;
    m_pList = nullptr;
    m_strDrawn.clear();
    SetBackImage(nullptr);
    m_Background.Release();
    m_SmallBackground.Release();
    m_strFirst.clear();
    m_strSecond.clear();
    m_pState = nullptr;
    m_pSlots = nullptr;
    m_pEquip = nullptr;
    m_pBook = nullptr;
    m_pDesc = nullptr;
    m_pBag = nullptr;
    m_nPage = 1;
    m_nHoverControl = m_nHoverSlot = -1;
}

int UIShortcutBar::Wide() const {
    const ekRect desk = m_pManager ? m_pManager->GetDesktopRect() : ekRect{0, 0, 800, 600};
    return desk.right - desk.left >= kWideWidth ? 1 : 0;
}

// Loads both pictures but draws the second, the one for the folded bar. A caller that wants the
// open bar must draw the first afterwards, as ApplyScreenWidth does. The result tells only whether
// the first picture loaded.
int UIShortcutBar::SetBackground(const char* first, const char* second) {
    m_Background.Release();
    m_SmallBackground.Release();
    m_strFirst = first ? first : "";
    m_strSecond = second ? second : "";
    if (!m_strFirst.empty())
        m_Background.Load(m_pImageSource, m_strFirst.c_str());
    if (!m_strSecond.empty())
        m_SmallBackground.Load(m_pImageSource, m_strSecond.c_str());
    DrawBackground(m_strSecond);
    return m_Background ? 1 : 0;
}

void UIShortcutBar::DrawBackground(const std::string& path) {
    m_strDrawn = path;
    SetBackImage(path.empty() ? nullptr : path.c_str());
}

// Wide screens get the bar at x 200 on the top edge, narrow ones at x 0 on the bottom edge. The
// bar always ends up unfolded and shown. SetExpanded asks the manager for the desktop width again,
// so the desktop should already have the size passed in.
void UIShortcutBar::ApplyScreenWidth(int width, int height) {
    const bool wide = width >= kWideWidth;
    const int x = wide ? 200 : 0, y = wide ? 0 : height - kNarrowHeight;
    MoveBy(x - m_tWndRect.left, y - m_tWndRect.top);
    SetSize(kBarWidth, wide ? kWideHeight : kNarrowHeight);
    SetBackground(wide ? kWideBack : kNarrowBack, nullptr);
    // Control rectangles use the same coordinates as the bar's, so the move is the difference
    // between target and present place. With the bar at 200 the flip control belongs at 200 + 241
    // = 441. The bar must therefore be moved first.
    auto place = [this](wsControl* c, int cx, int cy) {
        if (c)
            c->MoveBy(m_tWndRect.left + cx - c->m_tWndRect.left, m_tWndRect.top + cy - c->m_tWndRect.top);
    };
    place(m_pFlip, wide ? 241 : 244, wide ? 12 : 5);
    place(m_pList, wide ? 14 : 13, wide ? 15 : 8);
    if (!wide)
        for (wsControl* c : {static_cast<wsControl*>(m_pClose), static_cast<wsControl*>(m_pOpen),
                             static_cast<wsControl*>(m_pOpenBack)})
            if (c)
                c->Show(0);
    DrawBackground(m_strFirst);
    SetExpanded(1);
}

// Folding keeps the window shown and swaps its contents: the list and page digits give way to the
// open button. Both buttons follow the wide layout, so a narrow bar offers neither. m_nFlags
// becomes 1 for a wide open bar, 2 for a wide folded one and 0 for a narrow one.
void UIShortcutBar::SetExpanded(int expanded) {
    const int wide = Wide();
    m_bExpanded = expanded ? 1 : 0;
    if (expanded) {
        DrawBackground(m_strFirst);
        if (m_pClose)
            m_pClose->Show(wide);
        m_nFlags = wide ? 1 : 0;
        if (m_pOpen)
            m_pOpen->Show(0);
        if (m_pOpenBack)
            m_pOpenBack->Show(0);
        if (m_pFlip)
            m_pFlip->Show(1);
        if (m_pList)
            m_pList->Show(1);
    } else {
        DrawBackground(m_strSecond);
        if (m_pClose)
            m_pClose->Show(0);
        if (m_pOpen)
            m_pOpen->Show(wide);
        m_nFlags = wide ? 2 : 0;
        if (m_pOpenBack)
            m_pOpenBack->Show(1);
        if (m_pFlip)
            m_pFlip->Show(0);
        if (m_pList)
            m_pList->Show(0);
        // The description may belong to a cell that has just been hidden.
        HideDesc();
    }
    ShowDialogWindow(this, 1);
}

void UIShortcutBar::RefreshSlots() {
    // Waits until the bag, skill levels and magic levels are all loaded. With an unfilled bag the
    // item branch below would find empty positions and erase the player's stored shortcuts.
    if (!m_pState || !m_pSlots || !m_pList || !m_pBag || !m_pState->m_bFlags[CPlayerDataState::kBagLoaded] ||
        !m_pState->m_bFlags[CPlayerDataState::kSkillLevelsLoaded] ||
        !m_pState->m_bFlags[CPlayerDataState::kMagicLevelsLoaded])
        return;
    m_pList->ClearItems();
    for (int slot = 0; slot < kSlots; ++slot) {
        SShortcutSlot* s = m_pSlots->GetSlot(slot);
        if (!s)
            continue;
        const SSkillEntry* entry = nullptr;
        switch (s->m_nSource) {
        case SShortcutSlot::kItem: {
            const SBagSlot* item = m_pBag->GetSlot(BagPosition(*s));
            // This removes the stored shortcut, not just its picture, when the bag position is
            // empty or its kind may not stay. A skill or magic without an entry only leaves a
            // blank cell and keeps its shortcut.
            if (!item || StaysOffTheBar(item->m_nKind)) {
                m_pSlots->ClearSlot(slot);
                break;
            }
            const char* icon = item->m_strIcon.c_str();
            m_pList->SetItem(slot, icon, icon, icon, nullptr, item->m_nCount, item->m_strTooltip.c_str());
            break;
        }
        case SShortcutSlot::kSkill:
            if (SkillList* skills = m_pSlots->GetSkills())
                entry = skills->GetEntry(s->m_nValue - 5, s->m_nIndex);
            break;
        case SShortcutSlot::kMagic:
            if (MagicList* magics = m_pSlots->GetMagics())
                entry = magics->GetEntry(s->m_nValue - 9, s->m_nIndex);
            break;
        default: break;
        }
        if (entry) {
            const char* icon = entry->m_strIcon.c_str();
            m_pList->SetItem(slot, icon, icon, icon, nullptr, entry->m_nLevel, entry->m_strTooltip.c_str());
        }
    }
}

void UIShortcutBar::ClearSlot(int slot) {
    if (slot < 0 || slot >= kSlots || !m_pSlots)
        return;
    m_pSlots->ClearSlot(slot);
    RefreshSlots();
}

void UIShortcutBar::SetPage(int page) {
    if (page < 1 || page > kPages || page == m_nPage)
        return;
    if (m_pList)
        m_pList->SetPage(page - 1);
    // The digit is written straight into the control. A click on the control goes the other way,
    // through OnCtrlNotify, which reads the value and updates the list and m_nPage.
    if (m_pFlip)
        m_pFlip->m_nValue = page - 1;
    m_nPage = page;
}

// Keys count from 1 within the page shown: key 3 on page 2 is slot kCells + 2. An empty slot or a
// bag that is not loaded makes the key do nothing.
void UIShortcutBar::TriggerSlotByKey(int key) {
    if (key < 1 || key > kCells || !m_pState || !m_pSlots || !m_pList ||
        !m_pState->m_bFlags[CPlayerDataState::kBagLoaded] || !m_pSlots->IsSet(key + (m_nPage - 1) * kCells - 1))
        return;
    *m_pList->GetCurrentCell() = key - 1;
    // Takes the same path as a right press on the cell, so while something is held the key ends
    // the hold instead of using the shortcut.
    OnSlotEvent(wsIconSlotList::kNotifyRightPress);
}

// Refreshes the tip of one item without rebuilding the bar. The old tip stays when no shortcut
// points to the position, the position is empty or the new text is empty.
void UIShortcutBar::UpdateSlotTip(int bagPosition) {
    if (!m_pSlots || !m_pBag || !m_pList)
        return;
    const int slot = m_pSlots->FindItemShortcut(bagPosition, 0);
    const SBagSlot* item = m_pBag->GetSlot(bagPosition);
    if (slot >= 0 && item && !item->m_strTooltip.empty())
        m_pList->SetItemTip(slot, item->m_strTooltip.c_str());
}

void UIShortcutBar::ClearStates() {
    if (m_pList)
        m_pList->ClearStates();
}

int UIShortcutBar::HeldMode() const { return m_Links.pick ? m_Links.pick->m_nMode : CursorPickState::kModeNone; }
int UIShortcutBar::HeldKind() const { return m_Links.pick ? m_Links.pick->m_nKind : 0; }

void UIShortcutBar::Notice(const char* text) { wsMessageBoxDlg::ShowNotice(text, kNoticeMs, 0); }

void UIShortcutBar::HideDesc() {
    if (m_pDesc && m_pDesc->IsVisible())
        ShowDialogWindow(m_pDesc, 0);
}

void UIShortcutBar::EndHold() {
    if (m_Links.cursor)
        m_Links.cursor->EndDrag();
    if (m_Links.pick)
        m_Links.pick->Reset();
}

void UIShortcutBar::UpdateFrameMode() {
    // Frames are switched off only while a kind is held and the pick's flag is set; otherwise they
    // are on.
    if (m_pList)
        m_pList->EnableFrames(HeldKind() && m_Links.pick && m_Links.pick->m_nFlag ? 0 : 1);
}

void UIShortcutBar::OnCtrlNotify(int code, int ctrlId, wsControl*) {
    switch (ctrlId) {
    case kCloseId:
    case kOpenId:
        if (code == wsButton::kNotifyClick) {
            if (m_Links.barUsed)
                m_Links.barUsed();
            SetExpanded(ctrlId == kOpenId ? 1 : 0);
        }
        break;
    case kFlipId:
        if (code == wsTwinButton::kNotifyStep && m_pFlip) {
            // The control has already stepped, so only the list and m_nPage have to follow; its
            // value 0 is page 1.
            const int page = m_pFlip->GetValue() + 1;
            if (m_pList)
                m_pList->SetPage(page - 1);
            m_nPage = page;
        }
        break;
    case kListId: OnSlotEvent(code); break;
    default: break;
    }
}

void UIShortcutBar::OnSlotEvent(int code) {
    if (!m_pList || !m_pSlots)
        return;
    const int cell = *m_pList->GetCurrentCell();
    // The current cell is counted within the visible page: cell 2 on page 3 is slot 2 * kCells +
    // 2. The cell may be out of range, so it is checked before the slot is used.
    const int slot = cell + (m_nPage - 1) * kCells;
    switch (code) {
    case wsIconSlotList::kNotifyRelease:
        HideDesc();
        if (cell >= 0 && cell < kCells)
            OnDrop(slot);
        break;
    case wsIconSlotList::kNotifyRightPress:
        HideDesc();
        UpdateFrameMode();
        // A right press while something is held only lets go of it and selects the cursor, through
        // the scene's function if there is one; the shortcut under it is not used.
        if (HeldMode() != CursorPickState::kModeNone) {
            if (m_Links.cursor)
                m_Links.cursor->EndDrag();
            if (m_Links.selectCursor)
                m_Links.selectCursor(4096);
            else if (m_Links.cursor)
                m_Links.cursor->Select(4096);
            if (m_Links.pick)
                m_Links.pick->Reset();
        } else if (cell >= 0 && cell < kCells) {
            OnUse(slot);
        }
        break;
    case wsIconSlotList::kNotifyHover:
        if (HeldMode() == CursorPickState::kModeNone)
            OnHover(slot, cell);
        break;
    case wsIconSlotList::kNotifyLeave:
        HideDesc();
        m_nHoverControl = m_nHoverSlot = -1;
        break;
    default: break;
    }
}

// A release on a cell either picks up its shortcut, when nothing is held, or drops what is held.
// Refused drops return without EndHold, so the object stays on the cursor for another try.
void UIShortcutBar::OnDrop(int slot) {
    CursorPickState* pick = m_Links.pick;
    const int mode = HeldMode(), kind = HeldKind();
    if (mode == CursorPickState::kModeNone) {
        if (!m_pSlots->IsSet(slot) || !pick)
            return;
        const std::vector<ekSprite*> frames = m_pList->GetItemFrames(slot);
        if (m_Links.cursor) {
            m_Links.cursor->EndDrag();
            if (!frames.empty() && m_Links.cursor->CreateDragSlots(int(frames.size())))
                for (size_t k = 0; k < frames.size(); ++k) m_Links.cursor->SetDragFrame(frames[k], int(k));
        }
        // The slot number travels as the source's value, which a later drop gives to MoveSlot. The
        // stored shortcut stays in place meanwhile, so letting go elsewhere loses nothing.
        const SPickSource source{kPickOwner, kListId, slot};
        pick->Set(kPickShortcut, 1, 1, &source);
        pick->m_nMode = kModeShortcut;
        return;
    }
    // The pick state cannot be null here: without one HeldMode reports kModeNone, and that case
    // has returned above.
    const int value = pick->m_Source.value;
    if (mode == CUIEquipDlg::kModeBag && kind == CUIEquipDlg::kPickBagItem) {
        if (!m_pSlots->IsItemUsable(value)) {
            Notice(GAME_TEXT("STR_SHORT_TIP"));
            m_pList->ClearStates();
            return;
        }
        // A bag position may have only one shortcut, so dropping an item on the slot that already
        // shows it is refused as well.
        if (m_pSlots->FindItemShortcut(value, 0) >= 0) {
            Notice(GAME_TEXT("STR_SHORT_NO_IQU"));
            return;
        }
        m_pSlots->ClearSlot(slot);
        m_pSlots->SetSlot(slot, SShortcutSlot::kItem, value / ShortcutSlots::kPageSize + 1,
                          value % ShortcutSlots::kPageSize);
        RefreshSlots();
        EndHold();
        if (m_pEquip)
            m_pEquip->EndItemDrag();
    } else if (mode == CUIEquipDlg::kModeEquip) {
        Notice(GAME_TEXT("STR_SHORT_NO_ITEM"));
    } else if ((mode == kModeSkill && kind == kPickSkill) || (mode == kModeMagic && kind == kPickMagic)) {
        const int source = pick->m_Source.slot;
        const bool skill = mode == kModeSkill;
        // The source must be one of the skill lists 155 to 158 or magic lists 159 to 161. Less 149
        // they give values that do not overlap: 157 is stored as 8 and read back as skill list 3,
        // 160 as 11 and magic list 2.
        if (skill ? source < 155 || source > 158 : source < 159 || source > 161)
            return;
        m_pSlots->ClearSlot(slot);
        m_pSlots->SetSlot(slot, skill ? SShortcutSlot::kSkill : SShortcutSlot::kMagic, source - 149, value);
        RefreshSlots();
        EndHold();
        if (m_pBook)
            m_pBook->ClearSelections();
    } else if (mode == kModeShortcut && kind == kPickShortcut) {
        m_pSlots->MoveSlot(value, slot);
        RefreshSlots();
        EndHold();
    }
}

// Only items can be used from the bar, and not while a stall is open; skills and magics just give
// a notice. A result of 0 from UseBagItem marks the cell as right-selected.
void UIShortcutBar::OnUse(int slot) {
    SShortcutSlot* s = m_pSlots->GetSlot(slot);
    if (!s)
        return;
    switch (s->m_nSource) {
    case SShortcutSlot::kItem:
        if (m_Links.stallOpen && m_Links.stallOpen())
            return;
        if (m_pEquip) {
            m_pEquip->CloseItemMenus();
            if (m_pEquip->UseBagItem(BagPosition(*s)) == 0)
                m_pList->SetCellState(slot, IconSlotCell::kRightSelected);
        }
        break;
    case SShortcutSlot::kSkill:
        m_pList->ClearStates();
        Notice(GAME_TEXT("STR_SHORT_NO_SKILL"));
        break;
    case SShortcutSlot::kMagic:
        m_pList->ClearStates();
        Notice(GAME_TEXT("STR_SHORT_NO_MAGIC"));
        break;
    default: break;
    }
}

void UIShortcutBar::OnHover(int slot, int cell) {
    UpdateFrameMode();
    SShortcutSlot* s = cell >= 0 && cell < kCells ? m_pSlots->GetSlot(slot) : nullptr;
    if (!s) {
        HideDesc();
        m_nHoverControl = m_nHoverSlot = -1;
        return;
    }
    // Further hover events on the same slot stop here, so the description is not filled again each
    // time.
    if (m_nHoverControl == kListId && m_nHoverSlot == slot)
        return;
    m_nHoverControl = kListId;
    if (m_nHoverSlot != slot) {
        HideDesc();
        m_nHoverSlot = slot;
    }
    if (s->m_nSource == SShortcutSlot::kItem && m_pBag && !m_pBag->HasSlotDetail(BagPosition(*s))) {
        m_pBag->RequestSlotDetail(BagPosition(*s));
        // Forgets the slot while its detail is on request. Otherwise the test above would stop the
        // next hover event, and the description would not appear once the detail is there.
        m_nHoverControl = m_nHoverSlot = -1;
        return;
    }
    IconSlotTipLayout* tip = m_pList->GetItemTipLayout(slot);
    const IconSlotHover* hover = m_pList->GetHoverInfo();
    if (tip && m_pDesc &&
        m_pDesc->SetContent(&tip->lines, &tip->extent, &tip->metrics, &tip->wrap, hover->tipX, hover->tipY))
        ShowDialogWindow(m_pDesc, 1);
}

int UIShortcutBar::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    if (!wsDialogBase::OnEvent(code, data, modifiers))
        return 0;
    // The base class has handled the event by now and may have ended the hold through OnSlotEvent;
    // then HeldMode is kModeNone and this is skipped. What remains is a press with the current
    // cell empty, which also lets go of the held object.
    if (code == kRButtonDown && HeldMode() != CursorPickState::kModeNone && m_pList && m_pSlots) {
        const int slot = *m_pList->GetCurrentCell() + (m_nPage - 1) * kCells;
        if (!m_pSlots->IsSet(slot))
            EndHold();
    }
    return 1;
}
