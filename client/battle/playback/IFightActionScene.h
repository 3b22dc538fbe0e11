// What decoding a round's actions needs of the battle scene: how the view
// is turned, where the own player stands, the two clocks, the time the
// fight clock is to stand still while the round plays, and the fight
// desktop's shortcut list.
#pragma once
#include <cstdint>

class IFightActionScene {
public:
    virtual ~IFightActionScene() = default;

    // The own player stands on side A while side B holds a player, so the
    // sides are shown swapped (MirrorFightPosition).
    virtual bool IsViewMirrored() const = 0;
    // As the server counts it; 255 (or -1) while watching.
    virtual int GetOwnFightPosition() const = 0;
    // The time base of every queued action, ms.
    virtual uint32_t GetPlaybackClock() const = 0;
    // The clock the item cool-down and the charge bars count on, ms.
    virtual uint32_t GetFightClock() const = 0;
    // The round's longest end, ms after the record arrived.
    virtual void SetPlaybackWait(uint32_t ms) = 0;
    // The bag's items changed under the fight desktop's shortcut list.
    virtual void RefreshShortcutList() = 0;
};
