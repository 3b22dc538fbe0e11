// The numeric keypad: its keys inside the owner dialog, and shuffles that
// always give every digit a place of its own.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "client/dialogs/common/NumericSoftKeyboard.h"
#include "tests/support/ui/UiFixture.h"
#include "ui/controls/wsButton.h"

namespace {

// Builds the keypad in a dialog and compares where its digit keys stand with the slots SlotOffset
// gives. Places is the common measure: it takes the dialog's corner and the pad's origin off each
// key's position, so layouts read before and after a move of the dialog can be compared directly.
// Create has to succeed before the keys can be measured.
class NumericSoftKeyboardTest : public uitest::UiFixture {
protected:
    // Where each digit's key stands, from the keypad's origin.
    std::vector<std::pair<int, int>> Places(const NumericSoftKeyboard& pad, const wsDialogBase* dlg) {
        std::vector<std::pair<int, int>> out;
        for (wsButton* key : pad.keys)
            out.push_back({key->m_tWndRect.left - dlg->m_tWndRect.left - pad.originX,
                           key->m_tWndRect.top - dlg->m_tWndRect.top - pad.originY});
        return out;
    }
};

TEST_F(NumericSoftKeyboardTest, KeysStandInTheDialogAndReportTheirIds) {
    wsDialogBase* dlg = OpenDialog(100, 50, 164, 160);
    NumericSoftKeyboard pad;
    ASSERT_EQ(1, pad.Create(dlg, 18, 72));
    // Ten digit keys, confirm and delete.
    EXPECT_EQ(12, dlg->GetControlCount());
    EXPECT_EQ(pad.confirm, dlg->GetControl(NumericSoftKeyboard::kConfirmId));
    EXPECT_EQ(pad.del, dlg->GetControl(NumericSoftKeyboard::kDeleteId));
    const ekRect& r = pad.confirm->m_tWndRect;
    // The dialog's corner (100, 50) plus the origin (18, 72) is (118, 122), so the confirm key
    // stands at (75, 25) in the pad and is 52 x 24.
    EXPECT_EQ((std::vector<int>{193, 147, 245, 171}), (std::vector<int>{r.left, r.top, r.right, r.bottom}));
    for (int d = 0; d < NumericSoftKeyboard::kDigits; ++d) {
        ASSERT_EQ(pad.keys[d], dlg->GetControl(1460 + d));
        int x = 0, y = 0;
        NumericSoftKeyboard::SlotOffset(d, &x, &y);
        EXPECT_EQ(std::make_pair(x, y), Places(pad, dlg)[size_t(d)]) << "before a shuffle key " << d << " is in slot " << d;
    }

    uitest::NotifyLog log;
    dlg->m_pListener = &log;
    Click(pad.keys[7]->m_tWndRect.left + 3, pad.keys[7]->m_tWndRect.top + 3);
    ASSERT_EQ(1u, log.notes.size());
    EXPECT_EQ(1467, log.notes[0].id);
}

TEST_F(NumericSoftKeyboardTest, ShufflesArePermutationsAndFollowTheSeed) {
    wsDialogBase* dlg = OpenDialog(10, 20, 164, 160);
    NumericSoftKeyboard pad;
    ASSERT_EQ(1, pad.Create(dlg, 18, 72));
    std::set<std::vector<std::pair<int, int>>> layouts;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        pad.ShuffleWith(seed);
        const auto places = Places(pad, dlg);
        const std::set<std::pair<int, int>> distinct(places.begin(), places.end());
        // A set drops duplicates, so ten entries mean no two keys share a place; with the slot
        // check below, that makes each layout a permutation.
        ASSERT_EQ(10u, distinct.size()) << "seed " << seed;
        for (const auto& p : places) {
            bool isSlot = false;
            for (int s = 0; s < 10; ++s) {
                int x = 0, y = 0;
                NumericSoftKeyboard::SlotOffset(s, &x, &y);
                isSlot = isSlot || p == std::make_pair(x, y);
            }
            EXPECT_TRUE(isSlot);
        }
        layouts.insert(places);
    }
    // A shuffle that ignored its seed would leave a single layout here.
    EXPECT_GT(layouts.size(), 50u);

    pad.ShuffleWith(77);
    const auto first = Places(pad, dlg);
    pad.ShuffleWith(78);
    // Seed 78 comes between, so a match shows that the layout depends on the seed and not on the
    // order the keys had before.
    pad.ShuffleWith(77);
    EXPECT_EQ(first, Places(pad, dlg));
    // Keys are placed from where the dialog stands now.
    dlg->MoveBy(30, 40);
    pad.ShuffleWith(77);
    EXPECT_EQ(first, Places(pad, dlg));
}

TEST_F(NumericSoftKeyboardTest, CreateFailsWithoutADialog) {
    NumericSoftKeyboard pad;
    EXPECT_EQ(0, pad.Create(nullptr, 0, 0));
    pad.Shuffle();  // nothing to move
}

}  // namespace
