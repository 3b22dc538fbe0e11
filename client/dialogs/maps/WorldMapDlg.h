// The world map: one picture of the whole world, dragged to scroll, with
// buttons back to the little and the area map (switched by the map
// manager).
#pragma once
#include <cstdint>

#include "base/ekRef.h"
#include "client/dialogs/common/UIPlayerName.h"
#include "client/dialogs/maps/AreaMapWalk.h"
#include "include/I3DAudio.h"
#include "ui/core/wsDialogBase.h"

class wsButton;
class wsLabel;
class wsPicture;
class WorldMapImageCtrl;

class WorldMapDlg : public wsDialogBase {
public:
    enum { kOnOffId = 330, kAreaId = 331, kLittleMapId = 332, kImageCtrlId = 334 };
    enum { kPickOverMap = 17, kPickNone = 1, kCursorNormal = 0x1000, kCursorDrag = 0xA00A };
    static constexpr const char* kImage = "worldmap\\worldmap01.mgff";
    static constexpr const char* kOpenSound = "sound\\8050100.wav";
    static constexpr const char* kCloseSound = "sound\\8050101.wav";

    ~WorldMapDlg() override;

    // The controls, the name tag, the layout and the sound; 0 when one is
    // missing.
    int Init();
    void Release();
    // The name "STR_WORLDMAP" and the picture loaded anew.
    void Refresh();
    // 666 x 503 with the picture 628 x 462 at 800 or wider, else 513 x 378
    // with it 501 x 337, both at (34, 35).
    void OnDesktopResize(int width, int height) override;
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;
    void HideNameTag() { m_NameTag.Show(0); }
    using wsDialogBase::Show;
    // Hiding hides the name tag too.
    static void Show(WorldMapDlg* dialog, int show);

    IAreaMapWalk* m_pScene = nullptr;
    wsLabel* m_pMapName = nullptr;
    wsButton* m_pOnOff = nullptr;
    wsButton* m_pArea = nullptr;
    wsButton* m_pLittleMap = nullptr;
    wsPicture* m_pBack = nullptr;
    WorldMapImageCtrl* m_pImageCtrl = nullptr;
    ekRef<I3DAudio> m_pSound;
    UIPlayerName m_NameTag;
    int32_t m_bLarge = 0;

private:
    int CreateControls();
};
