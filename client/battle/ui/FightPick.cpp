/*
 * Packs a waiting battle command into the cursor pick state and unpacks it again.
 * SetFightPickTarget sets mode and sub-mode, then stores the cursors and the target rule as five
 * numbers in the drag record, with the command in the held object. The readers take the same
 * positions back out, so they mean something only while such a command waits.
 */
#include "client/battle/ui/FightPick.h"

#include "client/world/CursorPickState.h"
#include "engine/image/ekCursor.h"

namespace {

// Positions in the drag record's values; the writer and both readers must keep to the same order.
enum { kIdle, kValid, kInvalid, kLife, kMask };

}  // namespace

int FightPickSubMode(const CursorPickState& pick) { return pick.m_nExtra; }

bool IsTargetWaitSubMode(int subMode) { return subMode == 2 || subMode == 3 || subMode == 4 || subMode == 12; }

FightCursorSet FightPickCursors(const CursorPickState& pick) {
    const int32_t* v = pick.m_DragImage.values;
    return {v[kIdle], v[kValid], v[kInvalid]};
}

FightTargetRule FightPickRule(const CursorPickState& pick) {
    const int32_t* v = pick.m_DragImage.values;
    return {v[kLife], v[kMask]};
}

CFightCmdBase* FightPickCommand(const CursorPickState& pick) {
    // Other modes may hold another kind of object or none; the cast then gives null.
    const auto* held = dynamic_cast<const FightCmdArg*>(pick.GetDragObject());
    return held ? held->GetCommand() : nullptr;
}

void SetFightPick(CursorPickState* pick, int subMode) {
    if (!pick)
        return;
    pick->m_nMode = kPickFight;
    pick->m_nExtra = subMode;
}

void SetFightPickTarget(CursorPickState* pick, CFightCmdBase* command, const FightCursorSet& cursors,
                        const FightTargetRule& rule) {
    if (!pick)
        return;
    SetFightPick(pick, kFightPickTarget);
    SDragImageRecord record = {};
    record.values[kIdle] = cursors.idle;
    record.values[kValid] = cursors.valid;
    record.values[kInvalid] = cursors.invalid;
    record.values[kLife] = rule.life;
    record.values[kMask] = rule.mask;
    // Only the pointer is wrapped, so the command must stay alive until the pick is reset.
    pick->SetDragImage(record, new FightCmdArg(command));
}

void ResetFightPick(CursorPickState* pick) {
    if (pick)
        pick->ResetDragImage();
}

void ResetPickFully(CursorPickState* pick) {
    if (!pick)
        return;
    pick->Reset();
    pick->ResetDragImage();
}

void SelectCursor(ekCursor* cursor, int shape) {
    if (cursor)
        cursor->Select(shape);
}

void EndCursorDrag(ekCursor* cursor) {
    if (cursor)
        cursor->EndDrag();
}
