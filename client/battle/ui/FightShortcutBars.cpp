/*
 * Runs the player's shortcut bar with its page selector and the fighting pet's skill bar. Build
 * creates the controls and must succeed before the bars can show anything; the refresh methods
 * then copy icons and counts from the game data into the cells. Clicks, right clicks and hot keys
 * end in UseShortcut or UsePetSkill, which only hand a slot request to the desktop. Dragging goes
 * through the shared pick state: a left click picks a shortcut up or puts the held thing down, and
 * a right click uses a slot or cancels the hold.
 */
#include "client/battle/ui/FightShortcutBars.h"

#include <cstdio>
#include <string>
#include <vector>

#include "client/battle/ui/FightCommands.h"
#include "client/battle/ui/FightPick.h"
#include "client/battle/ui/FightShortcutList.h"
#include "client/battle/ui/IFightDesktop.h"
#include "client/data/CGameDataSet.h"
#include "client/dialogs/common/DialogLayout.h"
#include "client/shell/text/GameString.h"
#include "client/world/CursorPickState.h"
#include "engine/image/ekCursor.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

constexpr const char* kMaskFolder = "UIGame\\UIFightDesktop\\";

std::string Mask(const char* name) { return std::string(kMaskFolder) + name + ".mgff"; }

// The numbers start at 1, so a count of 3 with "f%d" gives f1, f2 and f3.
std::vector<std::string> Numbered(const char* format, int count) {
    std::vector<std::string> paths;
    for (int i = 1; i <= count; ++i) {
        char path[64];
        std::snprintf(path, sizeof path, format, i);
        paths.push_back(path);
    }
    return paths;
}

// The four pictures of one part of the page selector.
void PartImages(ShortcutPageSelector* selector, int part, const char* stem) {
    const std::string s = std::string(kMaskFolder) + stem;
    selector->SetPartImages(part, (s + "(normal).mgff").c_str(), (s + "(pass).mgff").c_str(),
                            (s + "(down).mgff").c_str(), (s + "(distable).mgff").c_str());
}

bool IsSlot(int slot) { return slot >= 0 && slot < FightShortcutBars::kSlotCount; }

// The index of an id in a learned list, -1 when it is not there.
template <class List>
int IndexOfId(List& list, int number, int id) {
    // A held skill or magic carries its id, while a shortcut slot stores a position in the learned
    // list, so the id has to be looked up before it is stored.
    for (int i = 0; i < list.Count(number); ++i)
        if (list.GetEntry(number, i)->m_nId == id)
            return i;
    return -1;
}

FightCmdRequest SlotRequest(int actor, int slot) {
    FightCmdRequest r;
    r.actor = actor;
    r.group = kCmdGroupSlot;
    r.code = slot;
    return r;
}

}  // namespace

int FightShortcutBars::Build(wsDialogBase* desktop, const Binding& binding) {
    m_Binding = binding;
    if (!desktop)
        return 0;
    // The label and mask strips sit 2 pixels right of and below their list (13, 43 against 11,
    // 41). Their id is -1, which OnCtrlNotify does not handle; only the two lists and the selector
    // have ids of their own.
    const ControlRow rows[] = {
        ControlRowOf<FightShortcutList>("ShortcutBar", {11, 41, 222, 36}, kShortcutBarId, nullptr, 0, &m_pShortcutList),
        ControlRowOf<CellStripCtrl>("ShortcutBar", {13, 43, 222, 36}, -1, nullptr, 0, &m_pFKeyLabels),
        ControlRowOf<CellStripCtrl>("ShortcutBar", {13, 43, 222, 36}, -1, nullptr, 0, &m_pShortcutMask),
        ControlRowOf<ShortcutPageSelector>("FlipButton", {240, 42, 15, 35}, kPageSelectorId, nullptr, 0,
                                           &m_pPageSelector),
        ControlRowOf<FightShortcutList>("ShortcutBar", {293, 41, 185, 36}, kPetBarId, nullptr, 0, &m_pPetSkillList),
        ControlRowOf<CellStripCtrl>("ShortcutBar", {295, 43, 185, 36}, -1, nullptr, 0, &m_pPetKeyLabels),
        ControlRowOf<CellStripCtrl>("ShortcutBar", {295, 43, 185, 36}, -1, nullptr, 0, &m_pPetSkillMask),
    };
    if (!BuildControls(desktop, rows))
        return 0;

    const int cell = FightShortcutList::kCellSize, gap = FightShortcutList::kGap;
    // Each page is one row of the list and each slot one cell, which is why a slot number is page
    // * kPageCells + cell.
    m_pShortcutList->Layout(kPages, kPageCells, binding.digits);
    m_pShortcutList->SetMaskImages(Mask("iconmasknormal").c_str(), Mask("iconmaskdown").c_str(),
                                   Mask("iconmaskattach").c_str(), Mask("iconmaskactive").c_str());
    m_pFKeyLabels->SetImages(Numbered("UIGame\\UIShortcutBar\\f%d.mgff", kPageCells), cell, cell, gap, 0);
    m_pFKeyLabels->Enable(0);
    // The same grey picture is repeated for each cell; the strip stays hidden until
    // EnablePlayerBar(0) shows it.
    m_pShortcutMask->SetImages(std::vector<std::string>(kPageCells, Mask("iconmaskdisable")), cell, cell, gap, 0);
    m_pShortcutMask->Enable(0);
    m_pShortcutMask->Show(0);

    // The selector takes the highest page, not the number of pages, since pages count from 0.
    m_pPageSelector->Setup(kPages - 1, ekRect{5, 15, 10, 23});
    m_pPageSelector->SetPartRect(1, ekRect{0, 0, 15, 12});
    m_pPageSelector->SetPartRect(2, ekRect{0, 26, 15, 35});
    PartImages(m_pPageSelector, 1, "快捷栏-翻页符上");
    PartImages(m_pPageSelector, 2, "快捷栏-翻页符下");

    m_pPetSkillList->Layout(1, kPetCells, binding.digits);
    // The pet's bar passes no pictures for the down and active masks.
    m_pPetSkillList->SetMaskImages(Mask("iconmasknormal").c_str(), nullptr, Mask("iconmaskattach").c_str(), nullptr);
    m_pPetKeyLabels->SetImages(Numbered("UIGame\\UIShortcutBar\\Key%d.mgff", kPetCells), cell, cell, gap, 0);
    m_pPetKeyLabels->Enable(0);
    m_pPetSkillMask->SetImages(std::vector<std::string>(kPetCells, Mask("iconmaskdisable")), cell, cell, gap, 0);
    m_pPetSkillMask->Enable(0);
    m_pPetSkillMask->Show(0);
    m_nPage = 0;
    return 1;
}

void FightShortcutBars::RefreshShortcutBar() {
    CGameDataSet* data = m_Binding.data;
    if (!m_pShortcutList || !data || !data->m_Shortcuts.GetBag())
        return;
    // Fills the cells of all pages, not just the visible one, so turning a page needs no refresh.
    for (int i = 0; i < kSlotCount; ++i) {
        const SShortcutView view = data->m_Shortcuts.Describe(i);
        // A count is shown from 2 up; a single item or a slot without a number gets no text.
        const std::string count = view.m_nNumber >= 2 ? std::to_string(view.m_nNumber) : std::string();
        m_pShortcutList->SetCell(i, view.m_pIcon, count.empty() ? nullptr : count.c_str());
    }
}

void FightShortcutBars::RefreshPetSkillBar() {
    const CPetRecord* pet = m_Binding.data ? m_Binding.data->m_Pets.GetFightPet() : nullptr;
    // Without a fighting pet the bar is emptied, so the skills of a pet that left do not stay on
    // show.
    if (!pet) {
        ClearPetSkillBar();
        return;
    }
    if (!m_pPetSkillList)
        return;
    for (int i = 0; i < kPetCells; ++i) {
        // An empty skill slot passes a null icon, which replaces what the cell showed before.
        const SSkillEntry* entry = pet->GetSkillSlot(i);
        m_pPetSkillList->SetCell(i, entry ? entry->m_strIcon.c_str() : nullptr, nullptr);
    }
}

void FightShortcutBars::ClearPetSkillBar() {
    if (m_pPetSkillList)
        m_pPetSkillList->ClearCells();
}

void FightShortcutBars::ClearShortcutSlot(int slot) {
    if (!IsSlot(slot) || !m_Binding.data)
        return;
    m_Binding.data->m_Shortcuts.ClearSlot(slot);
    // If the cleared slot is the one being dragged, its mark in the list goes too.
    if (m_pShortcutList && m_pShortcutList->m_nDragSource == slot)
        m_pShortcutList->m_nDragSource = -1;
    RefreshShortcutBar();
}

void FightShortcutBars::SetShortcutPage(int page) {
    // The page already shown is turned away as well, so a selector notice that repeats it changes
    // nothing.
    if (page < 0 || page >= kPages || page == m_nPage)
        return;
    m_nPage = page;
    if (m_pShortcutList) {
        // The cells stay where they are; only the first visible row moves to the new page.
        m_pShortcutList->m_matrix.SetFirstVisible(page, 0);
        m_pShortcutList->m_bReset = 1;
    }
    if (m_pPageSelector)
        m_pPageSelector->SetState(page);
}

void FightShortcutBars::UseShortcutKey(int key) {
    // A key counts within the visible page: on page 1, key 0 means slot kPageCells.
    if (key >= 0 && key < kPageCells)
        UseShortcut(m_nPage * kPageCells + key);
}

void FightShortcutBars::UseShortcut(int slot) {
    if (IsSlot(slot) && m_Binding.desktop)
        m_Binding.desktop->IssueRequest(SlotRequest(kCmdActorPlayer, slot));
}

void FightShortcutBars::UsePetSkill(int slot) {
    const CPetRecord* pet = m_Binding.data ? m_Binding.data->m_Pets.GetFightPet() : nullptr;
    if (pet && slot >= 0 && slot < kPetCells && m_Binding.desktop)
        m_Binding.desktop->IssueRequest(SlotRequest(kCmdActorPet, slot));
}

void FightShortcutBars::Notice(const char* text) { wsMessageBoxDlg::ShowNotice(text, kNoticeMs, 0); }

// For use after a drop has been carried out: shows the new slots, then ends the cursor's drag and
// empties the pick state. A refused drop must not come here, or the player would lose what is in
// hand.
void FightShortcutBars::EndHold() {
    RefreshShortcutBar();
    EndCursorDrag(m_Binding.cursor);
    ResetPickFully(m_Binding.pick);
}

// Writes the held thing into a slot and returns true only if it did. It uses the pick state and
// the data unchecked, so the caller must have tested both, as OnShortcutDrop does.
bool FightShortcutBars::PutHeld(int cell) {
    CursorPickState& pick = *m_Binding.pick;
    CGameDataSet& data = *m_Binding.data;
    ShortcutSlots& slots = data.m_Shortcuts;
    // The source slot is the id of the control the thing came from. The value depends on the mode:
    // a bag position for an item, the id for a skill or magic.
    const int source = pick.m_Source.slot, value = pick.m_Source.value;
    switch (pick.m_nMode) {
    case kPickBagItem: {
        if (pick.m_nKind != kHeldItem)
            return false;
        if (!slots.IsItemUsable(value)) {
            Notice(GAME_TEXT("STR_CANT_PUT_SHORT"));
            return false;
        }
        if (source != kBagGridId)
            return false;
        // An item that already has a shortcut is refused with a notice and stays in hand.
        if (slots.FindItemShortcut(value, 0) >= 0) {
            Notice(GAME_TEXT("STR_ALERY_PUT_SHORT"));
            return false;
        }
        // The bag position is split into a page from 1 and a cell from 0: position 0 becomes page
        // 1, cell 0, and position kPageSize becomes page 2, cell 0.
        slots.SetSlot(cell, SShortcutSlot::kItem, value / ShortcutSlots::kPageSize + 1, value % ShortcutSlots::kPageSize);
        return true;
    }
    case kPickEquipment: Notice(GAME_TEXT("STR_CANT_PUT_EQU_SHORT")); return false;
    case kPickSkill: {
        // The skill lists have consecutive control ids, so the distance from the first one gives
        // the list number, 1 to 4.
        const int list = source - kFirstSkillListId + 1;
        const int index = pick.m_nKind == kHeldSkill && list >= 1 && list <= 4 ? IndexOfId(data.m_Skills, list, value) : -1;
        if (index < 0)
            return false;
        // Skill lists 1 to 4 are stored as 6 to 9 and magic lists 1 to 3 as 10 to 12, so the two
        // ranges never overlap.
        slots.SetSlot(cell, SShortcutSlot::kSkill, 5 + list, index);
        return true;
    }
    case kPickMagic: {
        const int list = source - kFirstMagicListId + 1;
        const int index = pick.m_nKind == kHeldMagic && list >= 1 && list <= 3 ? IndexOfId(data.m_Magics, list, value) : -1;
        if (index < 0)
            return false;
        slots.SetSlot(cell, SShortcutSlot::kMagic, 9 + list, index);
        return true;
    }
    default: return false;
    }
}

void FightShortcutBars::OnShortcutDrop(int cell) {
    if (!IsSlot(cell) || !m_Binding.pick || !m_Binding.data)
        return;
    CursorPickState& pick = *m_Binding.pick;
    ShortcutSlots& slots = m_Binding.data->m_Shortcuts;
    // With an empty hand the click picks the shortcut up. The slot keeps its content meanwhile and
    // is only marked as the drag source, so a cancelled drag loses nothing.
    if (pick.m_nMode == kPickNothing) {
        if (!slots.IsSet(cell))
            return;
        const SPickSource from = {0, kShortcutBarId, cell};
        pick.Set(kHeldShortcut, 1, 1, &from);
        pick.m_nMode = kPickShortcut;
        if (m_Binding.cursor)
            m_Binding.cursor->BeginDrag(m_Binding.dragImages, slots.Describe(cell).m_pIcon);
        if (m_pShortcutList)
            m_pShortcutList->m_nDragSource = cell;
        return;
    }
    if (pick.m_nMode == kPickShortcut) {
        if (pick.m_nKind != kHeldShortcut)
            return;
        const int from = pick.m_Source.value;
        // The source slot may have been cleared during the drag. If both slots are empty there is
        // nothing to move, but the hold still ends below.
        if (slots.IsSet(from) || slots.IsSet(cell))
            slots.MoveSlot(from, cell);
        if (m_pShortcutList)
            m_pShortcutList->m_nDragSource = -1;
        EndHold();
        return;
    }
    // When PutHeld refuses, the hold goes on and the player can try another place.
    if (PutHeld(cell))
        EndHold();
}

void FightShortcutBars::OnShortcutRightClick(int cell) {
    if (!IsSlot(cell) || !m_Binding.pick)
        return;
    CursorPickState& pick = *m_Binding.pick;
    if (pick.m_nMode == kPickNothing) {
        UseShortcut(cell);
        return;
    }
    if (pick.m_nMode == kPickFight) {
        // The new command takes the waiting one's place.
        SelectCursor(m_Binding.cursor, kCursorArrow);
        // The old hold must be cleared before the new request goes out; done afterwards, it would
        // also wipe any target wait that request had set up.
        ResetPickFully(&pick);
        UseShortcut(cell);
        return;
    }
    // With anything else in hand a right click only cancels the hold; the slot under it is not
    // used.
    EndCursorDrag(m_Binding.cursor);
    SelectCursor(m_Binding.cursor, kCursorArrow);
    ResetPickFully(&pick);
    if (m_pShortcutList)
        m_pShortcutList->m_nDragSource = -1;
}

// Returns 1 for the ids of the two bars and the selector, even when the notice had no effect, and
// 0 for other controls.
int FightShortcutBars::OnCtrlNotify(int code, int ctrlId) {
    switch (ctrlId) {
    case kShortcutBarId:
        if (!m_pShortcutList)
            return 1;
        // The tip is fetched when the pointer enters a cell, so it describes what the slot holds
        // at that moment.
        if (code == CellListCtrl::kNotifyHover && m_pShortcutList->m_nHover >= 0 && m_Binding.data)
            m_pShortcutList->SetCellTip(m_Binding.data->m_Shortcuts.GetTooltip(m_pShortcutList->m_nHover));
        else if (code == CellListCtrl::kNotifyClick)
            OnShortcutDrop(m_pShortcutList->m_nSelected);
        else if (code == CellListCtrl::kNotifyRightClick)
            OnShortcutRightClick(m_pShortcutList->m_nRightSelected);
        return 1;
    case kPageSelectorId:
        if (m_pPageSelector)
            SetShortcutPage(m_pPageSelector->GetState());
        return 1;
    // The pet's bar answers hovering and right clicks only; its skills cannot be dragged or
    // replaced here.
    case kPetBarId: {
        if (!m_pPetSkillList)
            return 1;
        const CPetRecord* pet = m_Binding.data ? m_Binding.data->m_Pets.GetFightPet() : nullptr;
        if (code == CellListCtrl::kNotifyHover && m_pPetSkillList->m_nHover >= 0) {
            const SSkillEntry* entry = pet ? pet->GetSkillSlot(m_pPetSkillList->m_nHover) : nullptr;
            if (entry)
                m_pPetSkillList->SetCellTip(entry->m_strTooltip.c_str());
        } else if (code == CellListCtrl::kNotifyRightClick) {
            const int cell = m_pPetSkillList->m_nRightSelected;
            if (cell >= 0 && cell < m_pPetSkillList->m_matrix.GetCount())
                UsePetSkill(cell);
        }
        return 1;
    }
    default: return 0;
    }
}

// Maps three ranges of command ids to a key, a page or a pet skill by subtracting the first id of
// the range, so the ids in each range must be consecutive. A 0 tells the caller the key was not
// one of these.
int FightShortcutBars::OnHotKey(int commandId) {
    if (commandId >= kKeyShortcutF1 && commandId < kKeyShortcutF1 + kPageCells)
        UseShortcutKey(commandId - kKeyShortcutF1);
    else if (commandId >= kKeyPageF1 && commandId < kKeyPageF1 + kPages)
        SetShortcutPage(commandId - kKeyPageF1);
    else if (commandId >= kKeyPetShortcut1 && commandId <= kKeyPetShortcut5)
        UsePetSkill(commandId - kKeyPetShortcut1);
    else
        return 0;
    return 1;
}

void FightShortcutBars::EnablePlayerBar(int on) {
    if (m_pShortcutList)
        m_pShortcutList->Enable(on);
    if (m_pPageSelector)
        m_pPageSelector->Enable(on);
    // The mask is the reverse of the enabled state: it covers the bar while the bar is off.
    if (m_pShortcutMask)
        m_pShortcutMask->Show(on ? 0 : 1);
}

void FightShortcutBars::EnablePetBar(int on) {
    if (m_pPetSkillList)
        m_pPetSkillList->Enable(on);
    if (m_pPetSkillMask)
        m_pPetSkillMask->Show(on ? 0 : 1);
}

// Any actor but the pet means the player's bar. A cell outside the list becomes -1, so passing -1
// removes the mark.
void FightShortcutBars::SetCurrentCell(int actor, int cell) {
    FightShortcutList* list = actor == kCmdActorPet ? m_pPetSkillList : m_pShortcutList;
    if (list)
        list->m_nCurrentCell = list->m_matrix.IsCell(cell) ? cell : -1;
}
