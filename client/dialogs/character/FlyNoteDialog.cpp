/*
 * Runs a small two-button menu whose return button is locked during a cool-down. StartCoolDown
 * only stores the length and the start; Update compares them with the clock each time and sets the
 * button and its tip. Show moves this menu's own targeting mode between the pick state and
 * m_pSavedMode, so exactly one of them owns it.
 */
#include "client/dialogs/character/FlyNoteDialog.h"

#include "base/ekClock.h"
#include "base/ekFormat.h"
#include "base/ekRegistry.h"
#include "client/dialogs/common/DialogLayout.h"
#include "client/shell/text/GameString.h"
#include "ui/controls/wsButton.h"

int FlyNoteDialog::Init() {
    m_pSound = ekRef<I3DAudio>(ekGetPublished<I3DAudio>("I3DAudio"));
    const ControlRow rows[] = {
        ControlRowOf<wsButton>("noteok", {7, 7, 46, 19}, kRecordId, "按钮记录",
                               kLayoutDistableImage | kLayoutAnchorRight | kLayoutAnchorBottom, &m_pRecord),
        ControlRowOf<wsButton>("notece", {7, 26, 46, 19}, kReturnId, "按钮返回",
                               kLayoutDistableImage | kLayoutAnchorRight | kLayoutAnchorBottom, &m_pReturn),
    };
    if (!m_pSound || !BuildControls(this, rows, "UIGame\\UIKickout\\fly\\")) {
        // Destroying the controls leaves both button pointers dangling, so they are cleared with
        // it.
        DestroyAllCtrl();
        m_pRecord = m_pReturn = nullptr;
        m_pSound.reset();
        return 0;
    }
    return 1;
}

void FlyNoteDialog::StartCoolDown(uint32_t lengthMs, uint32_t now) {
    m_nCoolDownMs = lengthMs;
    m_nCoolDownStart = now;
}

void FlyNoteDialog::Update(unsigned deltaMs) {
    wsDialogBase::Update(deltaMs);
    if (!m_pReturn)
        return;
    // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFF00 to 0x100 is 512 ms.
    // The start must come from the same clock as ekGetTime.
    const uint32_t passed = ekGetTime() - m_nCoolDownStart;
    if (passed < m_nCoolDownMs) {
        // Minutes are rounded down: 150000 ms left shows 2, and the last minute shows 0 with the
        // button still disabled.
        m_pReturn->SetTipText(ekFormat(GAME_TEXT("STR_FLY_CD"), int((m_nCoolDownMs - passed) / kMinuteMs)).c_str());
        m_pReturn->Enable(0);
    } else {
        m_pReturn->SetTipText(GAME_TEXT("STR_FLY_CAN_USE"));
        m_pReturn->Enable(1);
    }
}

int FlyNoteDialog::Show(int flag) {
    if (!flag) {
        m_pSavedMode.reset();
        if (m_pPick) {
            auto* mode = dynamic_cast<ItemTargetMode*>(m_pPick->GetTargetMode());
            // Modes and cancel handlers that belong to another owner are left in place.
            if (mode && mode->m_pOwner == this) {
                mode->Deactivate();
                m_pSavedMode.reset(static_cast<ItemTargetMode*>(m_pPick->ReleaseTargetMode()));
            }
            auto* done = dynamic_cast<EquipTargetDone*>(m_pPick->GetCancelHandler());
            if (done && done->m_pOwner == this)
                m_pPick->DropCancelHandler();
        }
        return wsDialogBase::Show(0);
    }
    if (m_pSavedMode && m_pPick) {
        auto* current = dynamic_cast<ItemTargetMode*>(m_pPick->GetTargetMode());
        if (!current || current->m_pOwner != this) {
            if (current)
                current->Deactivate();
            m_pSavedMode->Activate();
            m_pPick->SetTargetMode(m_pSavedMode.release());
        }
    }
    // Does nothing if the mode was handed over above; otherwise the saved mode is dropped, for
    // example when this menu already has a current one.
    m_pSavedMode.reset();
    return wsDialogBase::Show(1);
}
