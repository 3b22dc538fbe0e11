// What the UI helpers need of the player set for the own player's look:
// the equipped items it wears and its appearance mode. The player set of
// the scene implements it (through an adapter of the scene's while the
// set has no such operations).
#pragma once
#include <cstdint>

class ekPlayerObj;

class IOwnPlayerLook {
public:
    // Appearance modes: 32 fixed model, 16 transformed, 8 NPC look, 4
    // vehicle, 2 special action set, 1 equipment.
    enum { kModeEquipment = 1 };

    // The item worn in an equipment slot (-1 none) becomes part of the own
    // player's appearance.
    virtual void SetEquippedItem(int slot, int32_t itemId) = 0;
    virtual int GetAppearanceMode() = 0;
    // The first mode in the order 32, 16, 8, 4, 2, 1 that the mask allows
    // and the own player qualifies for.
    virtual int SelectAppearanceMode(int allowedModes) = 0;
    // On the own player's actor when model is null, else on that model.
    virtual void ApplyAppearance(int mode, ekPlayerObj* model) = 0;
    // The state effects the worn items and the marks give.
    virtual void RefreshStateEffects() = 0;

protected:
    ~IOwnPlayerLook() = default;
};
