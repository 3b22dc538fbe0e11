// One dialog at (100, 100), 400 x 300, shown and active, whose controls
// report to log; frames rendered past the fade.
#pragma once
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

    static constexpr int kLeft = 100;
    static constexpr int kTop = 100;
    wsDialogBase* dlg = nullptr;
    NotifyLog log;
};

}  // namespace uitest
