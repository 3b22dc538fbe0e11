// A picture with a fixed number of image slots, one drawn at a time by
// its current index: the duel's ready marks, its confirm and agree
// checks. A click on it is reported (1) to the dialog; the index changes
// only when the owner sets it.
#pragma once
#include <string>
#include <vector>

#include "ui/core/wsControl.h"

class StatePicture : public wsControl {
public:
    enum { kNotifyClick = 1, kPathChars = 128 };

    ~StatePicture() override;

    void Draw(ekPixelBuffer* surface) override;
    void Update(unsigned) override {}
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;

    // Set once: a second call does nothing.
    void SetSlotCount(int count);
    int GetSlotCount() const { return int(m_Slots.size()); }
    // The old image goes first; a null or empty path leaves the slot
    // empty. Slots out of range are ignored.
    void SetSlotImage(int slot, const char* path);
    const char* GetSlotPath(int slot) const;
    // Any index: one without an image draws nothing.
    void SetState(int index) { m_nState = index; }
    int GetState() const { return m_nState; }
    // The image the current index draws, -1 when none.
    int CurrentImage() const;

private:
    struct Slot {
        int image = -1;
        std::string path;
    };
    std::vector<Slot> m_Slots;
    int m_nState = 0;
    int m_bPressed = 0;
};
