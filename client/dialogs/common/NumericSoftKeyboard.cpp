/*
 * Lays out ten digit buttons with delete and confirm keys on a dialog, and rearranges the digits
 * on request. Create must run first, because it stores the dialog and origin that the shuffle
 * uses. Each digit keeps its control id and picture wherever it is placed, so only rectangles
 * change and the dialog can go on reading digits by id.
 */
#include "client/dialogs/common/NumericSoftKeyboard.h"

#include <random>
#include <string>

#include "base/ekClock.h"
#include "base/ekReport.h"
#include "ui/controls/wsButton.h"
#include "ui/core/wsDialogBase.h"

namespace {

constexpr const char* kFolder = "UIGame\\UICommonRes\\数字软键盘\\";

// A 3 x 3 block and a tenth place right of its bottom row, under the
// delete and confirm keys.
constexpr int kSlots[NumericSoftKeyboard::kDigits][2] = {
    {0, 0}, {25, 0}, {50, 0}, {0, 25}, {25, 25}, {50, 25}, {0, 50}, {25, 50}, {50, 50}, {75, 50},
};

// The key's pictures: "<stem>(normal).mgff", "(pass)" and "(down)".
void SetKeyImages(wsButton* key, const std::string& stem) {
    const std::string path = kFolder + stem;
    key->SetImages((path + "(normal).mgff").c_str(), (path + "(pass).mgff").c_str(), (path + "(down).mgff").c_str(),
                   nullptr);
}

}  // namespace

// The slot must be 0 to 9, as it indexes the table directly.
void NumericSoftKeyboard::SlotOffset(int slot, int* x, int* y) {
    *x = kSlots[slot][0];
    *y = kSlots[slot][1];
}

int NumericSoftKeyboard::Create(wsDialogBase* owner, int x, int y) {
    dialog = owner;
    originX = x;
    originY = y;
    if (!owner)
        return 0;
    confirm = owner->TCreateControl<wsButton>("confirm", x + 75, y + 25, 52, 24, kConfirmId);
    if (confirm)
        SetKeyImages(confirm, "确认");
    del = owner->TCreateControl<wsButton>("del", x + 75, y, 52, 24, kDeleteId);
    if (del)
        SetKeyImages(del, "删除");
    int made = 0;
    for (; made < kDigits; ++made) {
        keys[made] = owner->TCreateControl<wsButton>("nbtn", x + kSlots[made][0], y + kSlots[made][1], kKeySize,
                                                     kKeySize, kFirstDigitId + made);
        if (!keys[made])
            break;
    }
    // Any missing control fails the whole keypad. Controls already made stay with their pointers
    // set, and the digits have no pictures yet.
    if (!confirm || !del || made < kDigits) {
        ekReport(kLevelError, "数字软键盘创建失败");
        return 0;
    }
    for (int d = 0; d < kDigits; ++d)
        SetKeyImages(keys[d], std::to_string(d));
    return 1;
}

void NumericSoftKeyboard::Shuffle() { ShuffleWith(ekGetTime()); }

void NumericSoftKeyboard::ShuffleWith(uint32_t seed) {
    if (!dialog)
        return;
    // p[d] is the slot of digit d. It starts as the identity and is only ever swapped, so no two
    // digits share a slot.
    int p[kDigits];
    for (int i = 0; i < kDigits; ++i)
        p[i] = i;
    // The generator is fixed by the C++ standard, so equal seeds give equal layouts. Seed 1 first
    // yields 48271; modulo 9 that is 4, so p[9] and p[4] swap and digit 9 ends in slot 4.
    std::minstd_rand random(seed ? seed : 1);
    for (int k = 0; k < kDigits - 1; ++k) {
        const int n = kDigits - 1 - k;
        const int j = int(random() % uint32_t(n));
        // Compared with the step, not the place: the layouts the keypad has
        // always made.
        if (j != k)
            std::swap(p[kDigits - 1 - k], p[j]);
    }
    // Control rectangles are in the dialog's own coordinate space, so its present position is
    // added each time. With the dialog at (200, 100) and origin (10, 20), slot 4 lands at (235,
    // 145).
    const int left = dialog->m_tWndRect.left + originX, top = dialog->m_tWndRect.top + originY;
    for (int d = 0; d < kDigits; ++d) {
        if (!keys[d])
            continue;
        const int x = left + kSlots[p[d]][0], y = top + kSlots[p[d]][1];
        keys[d]->m_tWndRect = ekRect{x, y, x + kKeySize, y + kKeySize};
    }
}
