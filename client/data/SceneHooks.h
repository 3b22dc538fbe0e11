// What the player data and its models ask of the parts above them: the
// UI managers' dialogs, the battle scene's state and the NPC shop dialog
// (the chat window's g_pChatChannels is in GamePointers.h). Each part
// implements its interface and sets the pointer while it is up; a null
// pointer means the part is not there, and the call is left out.
#pragma once

#include "client/shell/core/IChatChannels.h"  // the chat window, g_pChatChannels (GamePointers.h)

// The dialogs a scene's UI manager refreshes when the player data changes
// under them. A UI manager answers those it has; the others do nothing.
class IPlayerViews {
public:
    virtual ~IPlayerViews() = default;
    // The property page's combat values, status-effect bonuses included.
    virtual void RefreshCombatValues() {}
    // The status dialog applies the status-effect list's change notes.
    virtual void ApplyStatusChanges() {}
    // The pet dialogs.
    virtual void RefreshPetViews() {}
    // The vehicle parts, the endurance dialog and the equipment hover of
    // an equipment position.
    virtual void RefreshVehicleAndEndurance(int /*position*/) {}
    // The own figure dressed again from the equipment.
    virtual void EquipmentToAppearance() {}
};

// The battle scene's view of the battlefield.
class IFightState {
public:
    virtual ~IFightState() = default;
    // Non-zero when the client shows the battlefield mirrored.
    virtual int GetMirrorFlag() const = 0;
    // The own character's battlefield position.
    virtual int GetOwnPosition() const = 0;
};

// The NPC shop dialog, while it is open.
class INpcShopView {
public:
    virtual ~INpcShopView() = default;
    // Shows the current currency's amount again.
    virtual void RefreshCurrencyAmount() = 0;
};

extern IPlayerViews* g_pMapViews;     // the map scene's UI manager, while it is set up
extern IFightState* g_pFightState;    // the battle scene, once it is up
extern INpcShopView* g_pNpcShopView;  // the NPC shop dialog, while it is open
