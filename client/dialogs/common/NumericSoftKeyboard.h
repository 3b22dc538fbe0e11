// An on-screen keypad of ten digits, a delete and a confirm key, placed
// inside another dialog, whose digit keys change places at every Shuffle so
// that the digits of a password are not typed where a watcher expects.
// The keys report to the dialog like any of its buttons; the dialog maps a
// key back to its digit as id - kFirstDigitId.
#pragma once
#include <cstdint>

class wsButton;
class wsDialogBase;

struct NumericSoftKeyboard {
    enum { kConfirmId = 1455, kDeleteId = 1456, kFirstDigitId = 1460, kDigits = 10, kKeySize = 23 };

    // Builds the keys at (x, y) from the dialog's top-left. 1, or 0 after a
    // log line when a key cannot be made (the keys made so far stay).
    int Create(wsDialogBase* dialog, int x, int y);
    // Moves the digit keys to new places, seeded from the millisecond clock.
    void Shuffle();
    // The same with a seed of the caller's: one seed, one layout.
    void ShuffleWith(uint32_t seed);

    // Offset of a slot from the origin.
    static void SlotOffset(int slot, int* x, int* y);

    wsDialogBase* dialog = nullptr;
    wsButton* confirm = nullptr;
    wsButton* del = nullptr;
    wsButton* keys[kDigits] = {};  // key d shows the digit d
    int32_t originX = 0;
    int32_t originY = 0;
    int32_t shown = 0;  // set by the owner while the shuffled keypad shows
};
