// What a bag item used on something else waits for while the mouse holds
// it: an enhancement stone for a piece of equipment in the bag (kind
// 2087), a cleaning item for a pet card (ids 32023, 32027), an item for
// another player on the map (kind 2088). Each target the player points at
// or clicks is offered to the mode, which sets the cursor, says why not
// (chat channel 7 and a 5000 ms notice) or sends the request: 77 {u32 0,
// u8 item slot, u8 target slot} on a bag item, 74 {u32 0, i32 player id
// (-1 when gone), u8 item slot} on another player.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "client/world/CursorPickState.h"

class CKelGameClient;
class CPlayerBag;
struct SEnhancePoint;

// A bag slot offered as a target; kind 0 is none.
struct SBagTarget {
    int32_t kind;
    int32_t slot;
};

// The own player (-1) or a pet.
using SOwnTarget = int32_t;

// What a mode needs of the game.
struct ItemTargetContext {
    CPlayerBag* bag = nullptr;
    CKelGameClient* client = nullptr;
    // Selects a cursor shape (the game's cursor's Select).
    std::function<void(int)> selectCursor;
    // The own player's index in the scene's player list, and the id of
    // the player at an index (-1 when none is there).
    std::function<int()> ownIndex;
    std::function<int32_t(int)> playerId;
};

class ItemTargetMode : public IItemTarget {
public:
    enum { kNoticeMs = 5000, kNormalCursor = 4096 };

    ItemTargetMode(const ItemTargetContext& context, int itemSlot) : m_Context(context), m_nItemSlot(itemSlot) {}

    // 1 when used; a refusal says why when the mode knows.
    int TryUseOnKindA(SOwnTarget target);
    int TryUseOnKindB(const SBagTarget& target);
    int TryUseOnKindC(const SMapTarget& target) override;
    // The cursor for the target; 1 when the item may be used there.
    int HoverKindA(SOwnTarget target);
    int HoverKindB(const SBagTarget& target);
    int HoverKindC(const SMapTarget& target);
    void ResetCursor();

    virtual int GetCursor(int valid) const = 0;
    // Put aside while its window is hidden (the cursor back to the
    // invalid shape), and back in force.
    virtual void Deactivate() { m_bActive = 0; }
    virtual void Activate() {
        m_bActive = 1;
        ResetCursor();
    }
    int IsActive() const { return m_bActive; }
    // The window whose mode this is (a fly menu's), or null.
    const void* m_pOwner = nullptr;
    int GetItemSlot() const { return m_nItemSlot; }
    const std::string& GetMessage() const { return m_strMessage; }

protected:
    virtual int ValidateKindA(SOwnTarget target) = 0;
    virtual int ValidateKindB(const SBagTarget& target) = 0;
    virtual int ValidateKindC(const SMapTarget& target) = 0;
    virtual void ActOnKindA(SOwnTarget) {}
    virtual void ActOnKindB(const SBagTarget& target);
    virtual void ActOnKindC(const SMapTarget&) {}
    // A used bag slot inside the capacity.
    bool IsItemTarget(const SBagTarget& target) const;
    int Refuse(const char* key);
    int Finish(int valid);
    void Select(int valid);

    ItemTargetContext m_Context;
    int32_t m_nItemSlot;
    std::string m_strMessage;
    int m_bActive = 1;
};

class EnhanceEquipTargetMode final : public ItemTargetMode {
public:
    enum { kKind = 2087, kLimitProperty = 60361, kLimit = 12 };
    // stone: the stone's enhancement record (type, level); not held.
    EnhanceEquipTargetMode(const ItemTargetContext& context, int itemSlot, const SEnhancePoint* stone)
        : ItemTargetMode(context, itemSlot), m_pStone(stone) {}
    int GetCursor(int valid) const override { return valid ? 40981 : 4109; }

private:
    int ValidateKindA(SOwnTarget) override;
    int ValidateKindB(const SBagTarget& target) override;
    int ValidateKindC(const SMapTarget& target) override;

    const SEnhancePoint* m_pStone;
};

class PetItemTargetMode final : public ItemTargetMode {
public:
    enum { kCleanA = 32023, kCleanB = 32027, kPetCard = 2080 };
    using ItemTargetMode::ItemTargetMode;
    int GetCursor(int valid) const override { return valid ? 40967 : 4103; }

private:
    int ValidateKindA(SOwnTarget) override;
    int ValidateKindB(const SBagTarget& target) override;
    int ValidateKindC(const SMapTarget& target) override;
};

class OtherPlayerTargetMode final : public ItemTargetMode {
public:
    enum { kKind = 2088, kPlayer = 2 };
    using ItemTargetMode::ItemTargetMode;
    int GetCursor(int valid) const override { return valid ? 40982 : 4110; }

private:
    int ValidateKindA(SOwnTarget) override { return 0; }
    int ValidateKindB(const SBagTarget&) override { return 0; }
    int ValidateKindC(const SMapTarget& target) override;
    void ActOnKindC(const SMapTarget& target) override;
};

// The mode for a bag item by its kind and id; null when it needs none.
std::unique_ptr<ItemTargetMode> MakeItemTargetMode(const ItemTargetContext& context, int itemSlot);

class ItemGridCtrl;

// Ends a targeting that was used: the bag grid's right selection goes, the
// pick state is reset (which destroys this object and the mode) and the
// cursor is the normal one.
class EquipTargetDone final : public IItemTargetDone {
public:
    const void* m_pOwner = nullptr;  // as the mode's

    EquipTargetDone(ItemGridCtrl* bagGrid, CursorPickState* pick, std::function<void(int)> selectCursor)
        : m_pBagGrid(bagGrid), m_pPick(pick), m_SelectCursor(std::move(selectCursor)) {}
    void OnDone() override;

private:
    ItemGridCtrl* m_pBagGrid;
    CursorPickState* m_pPick;
    std::function<void(int)> m_SelectCursor;
};
