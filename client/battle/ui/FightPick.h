// How a battle reads and writes the cursor pick state. Mode 16 is battle
// targeting: its sub-mode is kept in the state's extra word (1 click to
// attack the hovered enemy; 2, 3, 4 and 12 a command waits for its
// target), the waiting command's cursors and target rule in the drag
// record {idle, valid, invalid, life, mask}, and the command itself, not
// owned, in the held object (a FightCmdArg).
#pragma once
#include <cstdint>

#include "client/battle/ui/FightCommands.h"

class CursorPickState;
class ekCursor;

enum : int32_t {
    kPickNothing = 1,
    kPickBagItem = 2,
    kPickEquipment = 3,
    kPickSkill = 6,
    kPickMagic = 7,
    kPickShortcut = 13,
    kPickFight = 16,
};

enum : int32_t { kFightPickAttack = 1, kFightPickTarget = 2 };

// What a held thing is (the pick state's kind), and the controls it may
// come from (its source slot).
enum : int32_t { kHeldItem = 1, kHeldShortcut = 32, kHeldSkill = 33, kHeldMagic = 34 };

int FightPickSubMode(const CursorPickState& pick);
// Sub-modes 2, 3, 4 and 12.
bool IsTargetWaitSubMode(int subMode);
FightCursorSet FightPickCursors(const CursorPickState& pick);
FightTargetRule FightPickRule(const CursorPickState& pick);
// The command held while one waits for its target; null otherwise.
CFightCmdBase* FightPickCommand(const CursorPickState& pick);

// Mode 16 with the sub-mode; for a waiting command its cursors, rule and
// a pointer to it.
void SetFightPick(CursorPickState* pick, int subMode);
void SetFightPickTarget(CursorPickState* pick, CFightCmdBase* command, const FightCursorSet& cursors,
                        const FightTargetRule& rule);
// Mode 1, sub-mode 0, the record and the held object cleared.
void ResetFightPick(CursorPickState* pick);
// Every hold let go as well (items in use included).
void ResetPickFully(CursorPickState* pick);

// The cursor shape, when there is a cursor.
void SelectCursor(ekCursor* cursor, int shape);
void EndCursorDrag(ekCursor* cursor);
