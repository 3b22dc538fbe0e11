// The equipment dialog's fly menu "NoteFlyPos": "noteok" records the
// current position (660), "notece" flies back to the recorded one (661)
// and waits out the cool-down the server reports, its tip telling the
// minutes left. While hidden it keeps a targeting mode of its own aside
// (put out of force) and makes it current again when shown.
#pragma once
#include <cstdint>

#include <memory>

#include "base/ekRef.h"
#include "client/dialogs/common/ItemTargetModes.h"
#include "include/I3DAudio.h"
#include "ui/core/wsDialogBase.h"

class wsButton;

class FlyNoteDialog : public wsDialogBase {
public:
    enum { kRecordId = 660, kReturnId = 661, kMinuteMs = 60000 };

    // The sound object and the two buttons; 0 (and neither) on failure.
    int Init();
    // Every frame: the cool-down's tip and the return button's state.
    void Update(unsigned deltaMs) override;
    void OnCtrlNotify(int, int, wsControl*) override {}
    int Show(int flag) override;

    // The server's cool-down from now on (0: none).
    void StartCoolDown(uint32_t lengthMs, uint32_t now);

    wsButton* m_pRecord = nullptr;
    wsButton* m_pReturn = nullptr;
    uint32_t m_nCoolDownMs = 0;
    uint32_t m_nCoolDownStart = 0;
    ekRef<I3DAudio> m_pSound;
    CursorPickState* m_pPick = nullptr;  // whose modes may be this menu's; not held
    std::unique_ptr<ItemTargetMode> m_pSavedMode;
};
