// One dialog at (100, 100), 400 x 300, shown and active, whose controls
// report to log; frames rendered past the fade.
#pragma once
#include <functional>
#include <iterator>

#include "engine/raster/ekPictureKey.h"
#include "tests/support/ui/UiFixture.h"

namespace uitest {

class ControlFixture : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        dlg = OpenDialog(kLeft, kTop, 400, 300);
        ASSERT_NE(nullptr, dlg);
        dlg->m_pListener = &log;
    }
    // A frame with every window opaque.
    void Settle() { Render(wsDialogBase::kFadeMs + 1); }

    // A control made in the dialog and one change of an input its drawing reads.
    struct KeyCase {
        const char* what;
        std::function<wsControl*()> make;
        std::function<void(wsControl*)> change;
    };
    // Each control, left alone, keeps its key through further frames; the
    // change gives another key. The dialog's controls go after each case.
    template <size_t N>
    void ExpectKeysFollowChanges(const KeyCase (&cases)[N]) {
        auto keyOf = [](wsControl* c) {
            ekPictureKey key;
            c->AddPictureKey(key);
            return key;
        };
        for (const KeyCase& c : cases) {
            wsControl* ctrl = c.make();
            ASSERT_NE(nullptr, ctrl) << c.what;
            Settle();
            Render();
            const ekPictureKey before = keyOf(ctrl);
            ASSERT_TRUE(before.IsKnown()) << c.what;
            Render();
            Render();
            EXPECT_TRUE(before.Same(keyOf(ctrl))) << c.what << ": left alone";
            c.change(ctrl);
            Render();
            const ekPictureKey after = keyOf(ctrl);
            EXPECT_TRUE(after.IsKnown()) << c.what;
            EXPECT_FALSE(before.Same(after)) << c.what << ": changed";
            dlg->DestroyAllCtrl();
        }
    }

    static constexpr int kLeft = 100;
    static constexpr int kTop = 100;
    wsDialogBase* dlg = nullptr;
    NotifyLog log;
};

}  // namespace uitest
