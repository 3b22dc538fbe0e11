// What the mouse currently holds: nothing (mode 1), an item or action
// being applied (mode 2), a pending choice of a player (modes 8 to 11) or
// what a dialog sets. The scenes pick the cursor shape from it.
#pragma once
#include <cstdint>

// What the pick state owns while an item is used on a target, and the
// drag image's picture: destroyed when the pick state lets go of it.
class CursorPickObject {
public:
    virtual ~CursorPickObject() = default;
};

// A figure of the map a held item may be used on: kind 1 NPC, 2 player,
// 3 companion, and its index in its set.
struct SMapTarget {
    int32_t kind;
    int32_t value;
};

// The pick state's first owned object while an item waits for its target,
// as the map offers it a figure: 1 when the item was used on it.
class IItemTarget : public CursorPickObject {
public:
    virtual int TryUseOnKindC(const SMapTarget& target) = 0;
};

// The pick state's second owned object: it ends the targeting (resetting
// the pick state, which destroys both objects).
class IItemTargetDone : public CursorPickObject {
public:
    virtual void OnDone() = 0;
};

struct SPickSource {
    int32_t owner;
    int32_t slot;
    int32_t value;
};

struct SDragImageRecord {
    int32_t values[5];
};

class CursorPickState {
public:
    enum { kModeNone = 1, kModeApply = 2 };

    CursorPickState() = default;
    ~CursorPickState();

    // Nothing without a source; the mode is the caller's to set.
    void Set(int kind, int count, int flag, const SPickSource* source);
    // Mode 1, parameters cleared, both owned objects destroyed.
    void Reset();
    // Mode, parameters and extra 0, drag image and owned objects cleared.
    void Clear();
    void ResetDragImage();
    void ClearDragImage();
    // The pick state owns both from here on.
    void SetOwnedObjects(CursorPickObject* targetMode, CursorPickObject* cancelHandler);
    void SetDragImage(const SDragImageRecord& record, CursorPickObject* image);

    int32_t m_nMode = kModeNone;
    int32_t m_nKind = 0;
    int32_t m_nCount = 0;
    int32_t m_nFlag = 0;
    SPickSource m_Source = {0, 0, 0};
    int32_t m_nExtra = 0;
    SDragImageRecord m_DragImage = {};

    CursorPickObject* GetDragObject() const { return m_pDragObject; }
    CursorPickObject* GetTargetMode() const { return m_pTargetMode; }
    CursorPickObject* GetCancelHandler() const { return m_pCancelHandler; }

    CursorPickState(const CursorPickState&) = delete;
    CursorPickState& operator=(const CursorPickState&) = delete;

private:
    void ClearParameters();
    void ReleaseOwned();

    CursorPickObject* m_pDragObject = nullptr;
    CursorPickObject* m_pTargetMode = nullptr;
    CursorPickObject* m_pCancelHandler = nullptr;
};
