// The own player's head image "PlayerHeadDlg" at the top right: portrait,
// experience, HP and MP bars, level, the PK-state button and the
// rob-escort mark. The operations note their calls and succeed until the
// panel's own work comes.
#pragma once
#include <cstdint>

#include "client/dialogs/common/DialogCalls.h"
#include "ui/core/wsDialogBase.h"

class wsAlertButton;

class UIHeadImage : public wsDialogBase {
public:
    enum { kPlayTimeUnknown = 255 };
    enum Mode { kModeNone = 0, kModePK = 1, kModeRobDart = 2 };

    ~UIHeadImage() override;

    // Keeps the screen size, then builds the controls.
    int Create(int screenWidth, int screenHeight);
    bool IsPKMode() const { return m_nMode == kModePK; }
    bool IsRobDartMode() const { return m_nMode == kModeRobDart; }
    void Refresh();
    void RefreshPKState();
    void RefreshRobDartMode();
    // Nulls the control pointers once the manager destroyed the controls.
    void ResetControls();
    // The portrait's tip; 0 while the portrait is not there.
    int SetPortraitTip(const char* text);
    // The messenger button blinks while unread messages wait; nothing
    // while the button is not there.
    void SetMessageAlert(int on);

    // The portrait button and the messenger button "playerQQ" (owned by
    // the window); null until made.
    wsControl* m_pPortrait = nullptr;
    wsAlertButton* m_pMessageButton = nullptr;

    int32_t m_nScreenWidth = 800;
    int32_t m_nScreenHeight = 600;
    // 0 normal, 1 tired, 2 unhealthy; unknown until the first update sets
    // the play-time picture.
    int32_t m_nPlayTimeState = kPlayTimeUnknown;
    int32_t m_nMode = kModeNone;
    DialogCalls m_Calls{"UIHeadImage"};
};
