// The battle scene's six entry transitions and the one that runs during
// its first second.
#pragma once
#include <cstddef>
#include <vector>

#include "client/battle/ScreenTransition.h"

class ScreenTransitionSet {
public:
    ScreenTransitionSet() = default;
    virtual ~ScreenTransitionSet() { Destroy(); }
    ScreenTransitionSet(const ScreenTransitionSet&) = delete;
    ScreenTransitionSet& operator=(const ScreenTransitionSet&) = delete;

    // The six effects, in the order RaggedWipe, RowWipe, MiddleOpen,
    // SquareOpen, Dissolve, Zoom (after Destroy of any earlier ones).
    virtual bool Init();
    void Destroy();

    int GetCount() const { return int(m_effects.size()); }
    ScreenTransition* GetAt(int index) const {
        return index >= 0 && size_t(index) < m_effects.size() ? m_effects[size_t(index)] : nullptr;
    }
    // Null before the first start.
    ScreenTransition* GetCurrent() const { return m_pCurrent; }
    // Null for an index out of range.
    ScreenTransition* SetCurrent(int index) { return m_pCurrent = GetAt(index); }

private:
    std::vector<ScreenTransition*> m_effects;  // owned
    ScreenTransition* m_pCurrent = nullptr;
};

// Hands the map's snapshot to the battle: the holder (the battle scene's
// snapshot member) takes it over, freeing the one it held when that is
// another buffer; then an effect chosen by rand() becomes current, is reset
// and gets the snapshot as its old picture. A set without effects starts
// none.
void StartRandomScreenTransition(ekPixelBuffer* snapshot, ekPixelBuffer** heldSnapshot, ScreenTransitionSet* set);
