// The team invitation box at the desktop's bottom-right corner: the
// sentence naming the inviter, the name drawn over it in colour, and the
// agree and refuse buttons, which (like Escape, for refuse) it reports to
// its listener. Shown and hidden by the small boxes' sound rule.
#pragma once
#include "client/dialogs/common/SmallBoxes.h"

class WrapLabel;

struct UIRequestJoin {
    enum { kAgreeId = 405, kRefuseId = 406, kSentenceBytes = 50, kSentenceLineChars = 23 };
    enum : uint16_t { kNameColour = 0xFF12 };

    // The record's manager and sound come first; 0 when the window or a
    // control cannot be made.
    static int Build(SmallBoxRecord* record);
    // "FMT_INVIST_JOIN_TEAM_S" with the name (at most 49 bytes) and the
    // name alone, both labels cleared first.
    static void SetInviter(SmallBoxRecord* record, const char* name);
    static void Destroy(SmallBoxRecord* record) { record->Destroy(); }
    static WrapLabel* Sentence(SmallBoxRecord* record);
    static WrapLabel* Name(SmallBoxRecord* record);
};
