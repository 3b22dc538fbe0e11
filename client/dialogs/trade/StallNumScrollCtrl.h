// The stall's spin control: steps the number in the edit it is attached
// to (not the control's own value), wrapping at 0 and at the maximum.
#pragma once
#include "client/dialogs/trade/StallWindows.h"
#include "ui/controls/NumScrollCtrl.h"

class wsEdit;

class StallNumScrollCtrl : public NumScrollCtrl {
public:
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;

    void SetEdit(wsEdit* edit) { m_pEdit = edit; }
    // +1 or -1 on the edit's number: empty text does not step, text that is
    // not all digits counts as 0.
    void Step(int delta);
    int IsMouseOver() const { return m_bOverPart; }

    StallCursor m_Cursor;

private:
    enum { kNone, kUp, kDown };
    bool InPart(int part, int x, int y) const;

    wsEdit* m_pEdit = nullptr;
    int m_nPressed = kNone;
    int m_bOverPart = 0;
};
