// The little (navigation) map beside the game view: the map around the own
// character in a circle, its markers and exit arrows, the coordinates, the
// buttons to the other maps, the auto-path and mail buttons and four
// buttons choosing how other characters are drawn. The map manager does
// the windows' switching; this dialog plays the clicks, keeps the display
// choice and shows the hovered marker's name in a tag.
#pragma once
#include <cstdint>

#include "base/ekRef.h"
#include "client/dialogs/common/UIPlayerName.h"
#include "client/dialogs/maps/AreaMapWalk.h"
#include "client/dialogs/maps/MapImageCtrl.h"
#include "include/I3DAudio.h"
#include "ui/core/wsDialogBase.h"

class wsBlinkButton;
class wsButton;
class wsLabel;
class wsPicture;
class wsValueBar;
class NoticeAnimPicture;

class LittleMapDlg : public wsDialogBase {
public:
    void AddPictureKey(ekPictureKey& key) override { AddDialogKeyAs(this, key); }
    enum {
        kOnOffId = 320,
        kAreaId = 321,
        kWorldId = 323,
        kImageCtrlId = 324,
        kNamesAndRolesId = 325,
        kNoRolesId = 326,
        kRolesOnlyId = 327,
        kNamesOnlyId = 328,
        kMailId = 329,
        kAutoPathId = 429,
    };
    static constexpr uint16_t kTagColour = 0xF000;
    static constexpr const char* kOpenSound = "sound\\8050100.wav";
    static constexpr const char* kCloseSound = "sound\\8050101.wav";

    ~LittleMapDlg() override;

    // The sound, the controls and the name tag; 0 when one is missing.
    int Init();
    void Release();
    // Loads "lmap\MAP%05d.mgff"; the scales are image over map size, 0
    // without an image. The current map is not loaded again.
    void SetMap(int mapId);
    void SetMapName(const char* name);
    // 0 to 99999; others are ignored.
    void SetPlayerPos(int x, int y);
    void AddPlayerDot(int x, int y, int playerId, int extra, int highlight);
    void ClearPlayerDots();
    void AddGateMarker(int kind, int x, int y);
    void ClearGateMarkers();
    void SetGiftNotice(int on, unsigned delayMs);
    // The scene's per-frame list of other players (friends highlighted).
    void AddPathPoint(uint32_t id, int kind, int sameFamily, int x, int y);
    void HideNameTag();

    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;

    IAreaMapWalk* m_pScene = nullptr;
    wsLabel* m_pMapName = nullptr;
    wsBlinkButton* m_pMail = nullptr;
    wsBlinkButton* m_pAutoPath = nullptr;
    wsValueBar* m_pPosX = nullptr;
    wsValueBar* m_pPosY = nullptr;
    wsButton* m_pOnOff = nullptr;
    wsButton* m_pArea = nullptr;
    wsButton* m_pWorld = nullptr;
    wsPicture* m_pBack = nullptr;
    wsPicture* m_pFrame = nullptr;
    MapImageCtrl* m_pImageCtrl = nullptr;
    wsButton* m_pDisplay[4] = {};  // 325, 326, 327, 328
    ekRef<I3DAudio> m_pSound;
    int32_t m_nMapId = -1;
    int32_t m_nPlayerX = -1, m_nPlayerY = -1;
    UIPlayerName m_NameTag;
    int32_t m_bHoverTag = 0;
    NoticeAnimPicture* m_pGift = nullptr;
    float m_fScaleX = 0.0f, m_fScaleY = 0.0f;

private:
    int CreateControls();
    void ChooseDisplay(int buttonId);
    void PlaySound(const char* file);
};
