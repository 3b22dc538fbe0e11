// The own player's head image "PlayerHeadDlg" at the top right: portrait,
// HP, MP and experience bars with their numbers, the level, the two
// messenger buttons, the play-time sign with its warnings and, on the map,
// the PK / rob-escort switch.
#pragma once
#include <cstdint>
#include <functional>

#include "ui/core/wsDialogBase.h"

class CPlayerData;
class CursorPickState;
class ekCursor;
class MultiImageCtrl;
class wsAlertButton;
class wsButton;
class wsLabel;
class wsOffsetPicture;
class wsPicture;
class wsProgressBar;
class wsTintBar;
class wsValueBar;

// What the scene lends the head image.
struct HeadImageLinks {
    CursorPickState* pick = nullptr;
    // The game's cursor the portrait's shapes are selected on; null: none.
    ekCursor* cursor = nullptr;
    // The own player's state flags; false while he is not on the map.
    std::function<bool(uint32_t* flags)> ownFlags;
};

class UIHeadImage : public wsDialogBase {
public:
    void AddPictureKey(ekPictureKey& key) override { AddDialogKeyAs(this, key); }
    enum { kPlayTimeUnknown = 255 };
    enum Mode { kModeNone = 0, kModePK = 1, kModeRobDart = 2 };
    enum { kPortraitId = 350, kPanelId = 351, kMessengerId = 352, kPKSwitchId = 353 };
    enum : uint32_t { kWarningGapMs = 120000, kNoticeMs = 5000 };
    enum : uint32_t { kFlagNoRestore = 8, kFlagRobEscort = 0x10000 };
    // What the pick state holds when the pointer crosses the portrait, and
    // the cursor shapes it shows.
    enum { kPickUse = 4, kPickForbidden = 7, kPickTarget = 22, kModeOwnUse = 16, kOwnUseType = 5 };
    enum { kCursorUse = 40967, kCursorUseOff = 4103, kCursorForbidden = 8195 };

    ~UIHeadImage() override;

    // Keeps the screen size, then builds the controls (the PK switch only
    // on the map, battle 0) and keeps the player record.
    int Create(int screenWidth, int screenHeight, CPlayerData* player = nullptr, int battle = 0);
    void SetLinks(const HeadImageLinks& links) { m_Links = links; }
    bool IsPKMode() const { return PKState() == kModePK; }
    bool IsRobDartMode() const { return PKState() == kModeRobDart; }
    // The switch's image set; 0 without a switch.
    int PKState() const;
    void Refresh();
    // The world entry brought the play-time fields and the mode may change.
    void RefreshPKState() {
        RefreshPlayTimeIndicator();
        RefreshRobDartMode();
    }
    void RefreshPlayTimeIndicator();
    void RefreshRobDartMode();
    // Nulls the control pointers once the manager destroyed the controls.
    void ResetControls();
    // The portrait's tip; 0 while the portrait is not there.
    int SetPortraitTip(const char* text);
    // The messenger button blinks while unread messages wait; nothing
    // while the button is not there.
    void SetMessageAlert(int on);

    void Update(unsigned deltaMs) override;
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;
    // The play-time warnings and sign for the clock value now.
    void UpdatePlayTime(uint32_t now);

    // The portrait button and the messenger button "playerQQ" (owned by
    // the window); null until made.
    wsControl* m_pPortrait = nullptr;
    wsAlertButton* m_pMessageButton = nullptr;
    wsTintBar* m_pHpBar = nullptr;
    wsTintBar* m_pMpBar = nullptr;
    wsProgressBar* m_pExpBar = nullptr;
    wsValueBar* m_pHpValue = nullptr;
    wsValueBar* m_pMpValue = nullptr;
    wsValueBar* m_pExpValue = nullptr;
    wsLabel* m_pLevel = nullptr;
    wsButton* m_pPanelButton = nullptr;
    wsPicture* m_pPlayTimeBg = nullptr;
    wsOffsetPicture* m_pPlayTimeSign = nullptr;
    wsPicture* m_pPKBg = nullptr;
    MultiImageCtrl* m_pPKSwitch = nullptr;

    CPlayerData* m_pPlayer = nullptr;
    HeadImageLinks m_Links;
    int32_t m_nScreenWidth = 800;
    int32_t m_nScreenHeight = 600;
    // 0 normal, 1 tired, 2 unhealthy; unknown until the first update sets
    // the play-time picture.
    int32_t m_nPlayTimeState = kPlayTimeUnknown;
    int32_t m_nLastMinute = -1;
    uint32_t m_dwLastWarning = 0;
    int32_t m_bOverPortrait = 0;
    int32_t m_nMode = kModeNone;

private:
    int Build(int battle);
    void Warn(const char* text, uint32_t now);
    // The cursor as the pointer moves onto or off the portrait.
    void OnPortraitMove(int x, int y);
    void SelectCursor(int shape);
    void SetPlayTimeTip(int minutes);
};
