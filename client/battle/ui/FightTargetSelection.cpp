/*
 * Turns the mouse and the arrow keys in a battle into a selected fighter and into commands on it.
 * The selection lives in TargetMarker's shared state, while m_nHovered is the fighter under the
 * mouse; UpdatePickCursor enters the attack pick only when the two agree. The mode in
 * CursorPickState then decides what a mouse button does: attack, choose a target for a waiting
 * command, or let go of what is held. The arrow keys build an ordered list of candidates and leave
 * the choice to SelectFirst.
 */
#include "client/battle/ui/FightTargetSelection.h"

#include "client/battle/fighters/FighterSlotTable.h"
#include "client/battle/fighters/TargetMarker.h"
#include "client/battle/ui/CmdManager.h"
#include "client/battle/ui/FightPick.h"
#include "client/battle/ui/IFightDesktop.h"
#include "client/shell/text/GameString.h"
#include "client/world/CursorPickState.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

enum { kRowSize = 5, kRows = 4, kHeldNoticeMs = 1000 };

int Selected() { return TargetMarker::State().hover; }

bool IsEnemyClass(int cls) { return cls == kTargetPlayerA || cls == kTargetPetA || cls == kTargetNpcA; }

}  // namespace

void FightTargetSelection::Bind(CmdManager* commands, IFightDesktop* desktop, IFightSelectionViews* views,
                                CursorPickState* pick, ekCursor* cursor) {
    m_pCommands = commands;
    m_pDesktop = desktop;
    m_pViews = views;
    m_pPick = pick;
    m_pCursor = cursor;
}

// A slot with id -1 counts as empty, and without a table no position is selectable. At 0 hit
// points the kind alone decides, so a pet still passes.
bool FightTargetSelection::IsSelectable(int position) {
    const FighterSlotTable* table = TargetMarker::State().table;
    const FighterSlot* slot = table ? table->GetSlot(position) : nullptr;
    if (!slot || slot->m_nId == -1)
        return false;
    const int kind = slot->m_nKind;
    return slot->m_nHp > 0 || kind == FighterSlot::kKindPlayer || kind == FighterSlot::kKindPet ||
           kind == FighterSlot::kKindOwnPlayer;
}

void FightTargetSelection::RefreshLists() {
    if (m_pViews)
        m_pViews->RefreshEffectLists();
}

int FightTargetSelection::UpdatePickCursor() {
    if (!m_pPick)
        return 0;
    const TargetMarkerState& s = TargetMarker::State();
    // The first test keeps "no fighter under the mouse" from matching an empty selection of -1.
    const bool onSelected = m_nHovered >= 0 && m_nHovered == s.hover;
    if (m_pPick->m_nMode == kPickNothing) {
        if (!onSelected || !IsEnemyClass(s.hoverClass))
            return 0;
        SelectCursor(m_pCursor, kCursorAttackTarget);
        SetFightPick(m_pPick, kFightPickAttack);
        return 1;
    }
    if (m_pPick->m_nMode != kPickFight)
        return 0;
    const int sub = FightPickSubMode(*m_pPick);
    // The attack pick lasts only while the mouse stays on the selected fighter; moving off it
    // brings back the arrow and frees the pick for other uses.
    if (sub == kFightPickAttack) {
        if (onSelected)
            return 1;
        SelectCursor(m_pCursor, kCursorArrow);
        ResetFightPick(m_pPick);
        return 0;
    }
    // While a command waits for its target only the cursor changes, and the result stays 0 because
    // this is not click-to-attack.
    if (IsTargetWaitSubMode(sub)) {
        const FightCursorSet cursors = FightPickCursors(*m_pPick);
        const FightTargetRule rule = FightPickRule(*m_pPick);
        if (m_nHovered < 0)
            SelectCursor(m_pCursor, cursors.idle);
        else
            SelectCursor(m_pCursor, CmdManager::IsValidTarget(m_nHovered, rule.life, rule.mask) ? cursors.valid
                                                                                               : cursors.invalid);
    }
    return 0;
}

int FightTargetSelection::OnBattleLeftPress() {
    // Selecting comes before the click so that the click already sees the new selection: a first
    // press on an enemy selects it and arms the attack, a second one gives the command. In a fight
    // pick the selection stays, as the click there names a target instead.
    if (m_nHovered >= 0 && (!m_pPick || m_pPick->m_nMode != kPickFight))
        TargetMarker::SetHover(m_nHovered);
    RefreshLists();
    return OnBattleLeftClick();
}

int FightTargetSelection::OnBattleLeftClick() {
    if (!m_pPick)
        return 0;
    switch (m_pPick->m_nMode) {
    case kPickNothing:
        UpdatePickCursor();
        return 0;
    case kPickBagItem:
        // An item held over the battle view is put back.
        if (m_pPick->m_nKind) {
            wsMessageBoxDlg::ShowNotice(GAME_TEXT("STR_OBJ_ERR3"), kHeldNoticeMs, 0);
            ResetPickFully(m_pPick);
            EndCursorDrag(m_pCursor);
            SelectCursor(m_pCursor, kCursorArrow);
        }
        // Returns 0 even after putting the item back, so the caller sees the click as unused.
        return 0;
    case kPickShortcut: {
        // A shortcut dropped on the battle view is removed.
        if (m_pPick->m_nKind != kHeldShortcut)
            return 0;
        // The slot number is read while the pick still holds it, before the reset.
        const int slot = m_pPick->m_Source.value;
        ResetPickFully(m_pPick);
        EndCursorDrag(m_pCursor);
        if (m_pDesktop)
            m_pDesktop->ClearShortcutSlot(slot);
        return 1;
    }
    case kPickFight: {
        if (m_nHovered < 0)
            return 0;
        const int sub = FightPickSubMode(*m_pPick);
        if (sub == kFightPickAttack) {
            if (m_pDesktop)
                m_pDesktop->PlayerCommand(kCmdAttack);
            return 1;
        }
        if (IsTargetWaitSubMode(sub)) {
            if (m_pCommands)
                m_pCommands->OnTargetChosen(m_nHovered);
            return 1;
        }
        return 0;
    }
    default: return 0;
    }
}

int FightTargetSelection::OnBattleRightPress() {
    // Runs whatever the pick mode, so a right press clears the dialogs' selections even when there
    // is nothing to cancel.
    if (m_pViews)
        m_pViews->ResetSelections();
    if (!m_pPick)
        return 0;
    switch (m_pPick->m_nMode) {
    case kPickBagItem:
        if (m_pPick->m_nKind == 1) {
            ResetPickFully(m_pPick);
            EndCursorDrag(m_pCursor);
            return 1;
        }
        if (m_pPick->m_nKind == 2) {
            ResetPickFully(m_pPick);
            SelectCursor(m_pCursor, kCursorArrow);
            return 1;
        }
        return 0;
    case kPickSkill:
    case kPickMagic:
    case kPickShortcut:
        ResetPickFully(m_pPick);
        EndCursorDrag(m_pCursor);
        SelectCursor(m_pCursor, kCursorArrow);
        return 1;
    case kPickFight:
        // The pick is left as it is, so a left click can still give the player's own attack.
        if (FightPickSubMode(*m_pPick) == kFightPickAttack) {
            if (m_pDesktop)
                m_pDesktop->PetCommand(kCmdAttack);
            return 1;
        }
        // The waiting command stays with the command manager until it clears.
        ResetFightPick(m_pPick);
        SelectCursor(m_pCursor, kCursorArrow);
        return 1;
    default: return 0;
    }
}

// The order of the candidates is the priority. Repeated positions do no harm, as one that failed
// before just fails again. When none qualifies the old selection stays.
int FightTargetSelection::SelectFirst(const std::vector<int>& candidates) {
    for (int position : candidates) {
        if (!IsSelectable(position))
            continue;
        TargetMarker::SetHover(position);
        UpdatePickCursor();
        RefreshLists();
        return 0;
    }
    return 1;
}

// Rows are the groups 0-4, 5-9, 10-14 and 15-19; the columns count within.
int FightTargetSelection::MoveSelectionLeftKey() {
    // Left goes to higher columns. The rest of the own row comes first, then the same columns of
    // the first three rows: from 7 (row 1, column 2) the candidates are 8, 9, then 3, 4, 8, 9, 13,
    // 14.
    const int a = Selected();
    if (!IsFightPosition(a))
        return 0;
    const int row = a / kRowSize, column = a % kRowSize;
    std::vector<int> c;
    for (int p = a + 1; p <= row * kRowSize + kRowSize - 1; ++p) c.push_back(p);
    for (int r = 0; r < 3; ++r)
        for (int p = r * kRowSize + column + 1; p <= r * kRowSize + kRowSize - 1; ++p) c.push_back(p);
    return SelectFirst(c);
}

int FightTargetSelection::MoveSelectionRightKey() {
    const int a = Selected();
    if (!IsFightPosition(a))
        return 0;
    const int row = a / kRowSize, column = a % kRowSize;
    std::vector<int> c;
    // At column 0 nothing lies further right, so the current fighter goes first and keeps the
    // selection while it is selectable.
    if (column == 0)
        c.push_back(a);
    // Nearest first, towards column 0: from 7 this gives 6, 5, and the loop below adds 1, 0, 6, 5,
    // 11, 10.
    for (int p = a - 1; p >= row * kRowSize; --p) c.push_back(p);
    for (int r = 0; r < 3; ++r)
        for (int p = r * kRowSize + column - 1; p >= r * kRowSize; --p) c.push_back(p);
    return SelectFirst(c);
}

int FightTargetSelection::MoveSelectionUpKey() {
    const int a = Selected();
    if (!IsFightPosition(a))
        return 0;
    std::vector<int> c;
    // The same column is tried first, then whole rows, nearest row first: from 12 that is 7, 2,
    // then 5 to 9, then 0 to 4.
    for (int p = a - kRowSize; p >= 0; p -= kRowSize) c.push_back(p);
    for (int r = a / kRowSize - 1; r >= 0; --r)
        for (int p = r * kRowSize; p < (r + 1) * kRowSize; ++p) c.push_back(p);
    return SelectFirst(c);
}

int FightTargetSelection::MoveSelectionDownKey() {
    const int a = Selected();
    if (!IsFightPosition(a))
        return 0;
    std::vector<int> c;
    // The mirror of the up key: from 7 the candidates are 12, 17, then 10 to 14, then 15 to 19.
    for (int p = a + kRowSize; p < kFightPositionCount; p += kRowSize) c.push_back(p);
    for (int r = a / kRowSize + 1; r < kRows; ++r)
        for (int p = r * kRowSize; p < (r + 1) * kRowSize; ++p) c.push_back(p);
    return SelectFirst(c);
}

void FightTargetSelection::ReselectAfterLoss() {
    // A move also returns 0 when there is no valid selection, so in that case the chain stops at
    // the first call and nothing gets selected. The lost fighter's position must therefore still
    // be the selection when this runs, since the search starts from it.
    if (MoveSelectionLeftKey() == 0 || MoveSelectionRightKey() == 0 || MoveSelectionUpKey() == 0)
        return;
    MoveSelectionDownKey();
}
