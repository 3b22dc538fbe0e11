// The small controls of the map windows: a label whose colour blinks, a
// picture drawn at its frame's offset, a notice animation played once after
// a delay with its sound, and the world map's dragged image.
#pragma once
#include <cstdint>
#include <string>

#include "ui/controls/wsLabel.h"
#include "ui/controls/wsPicture.h"

class BlinkLabel : public wsLabel {
public:
    static constexpr uint16_t kLitColour = 0xFFFF;
    static constexpr uint16_t kDimColour = 0x9751;
    static constexpr unsigned kPeriodMs = 300;

    // Flips between the two colours once more than a period has gathered.
    void Update(unsigned ms) override;

    uint32_t m_dwElapsed = 0;
    int32_t m_bLit = 0;
};

class HotSpotPicture : public wsPicture {
public:
    // The current frame at the control's corner moved by the frame's offset.
    void Draw(ekPixelBuffer* surface) override;
};

class NoticeAnimPicture : public wsPicture {
public:
    static constexpr const char* kSound = "sound\\8050145.wav";
    static constexpr unsigned kFrameMs = 50;

    // Plays the frames once, the first after delayMs.
    void Start(unsigned delayMs);
    // Hidden at once.
    void Stop();
    void Draw(ekPixelBuffer* surface) override;
    void AddPictureKey(ekPictureKey& key) override;
    void Update(unsigned ms) override;
    // It lies over other controls without taking the pointer from them.
    int PtInCtrl(int, int) override { return 0; }

    uint32_t m_dwElapsed = 0;
    int32_t m_nFrame = 0;
    int32_t m_nFrames = 0;
    uint32_t m_dwDelay = 0;
    int32_t m_nRestartDelay = -1;
    // The sound goes once per Start, not at every update of the first frame.
    int32_t m_bSoundPlayed = 0;
};

class WorldMapImageCtrl : public wsControl {
public:
    ~WorldMapImageCtrl() override;
    int OnCreate() override { return 1; }
    int CanFocus() override { return 1; }
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void Draw(ekPixelBuffer* surface) override;
    void Update(unsigned) override {}
    // A press takes the focus; a drag scrolls the other way, each axis only
    // while it stays within the image. Never consumes the event.
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    void SetImage(const char* path);

    int32_t m_nImage = -1;
    int32_t m_nScrollX = 0, m_nScrollY = 0;
    int32_t m_nLastX = 0, m_nLastY = 0;
};

// What the three map image controls report to their dialog as the pointer
// enters (7) or leaves (6) them.
enum { kMapImageLeft = 6, kMapImageEntered = 7, kMapMarkerHoverChanged = 51 };
void MapImageCtrlEnter(wsControl* ctrl);
void MapImageCtrlLeave(wsControl* ctrl);

// The window manager's alpha as drawing takes it: 255 outside fades.
uint8_t MapImageAlpha(wsControl* ctrl);

// A map button's tip: the key's text, a blank and the key bound to the
// map scene's hot-key command.
std::string MapButtonTip(const char* key, int hotKeyCommand);

// A square button of the area and world maps' corner, with its four
// pictures (the last may be null) and its tip.
struct MapCornerButton {
    const char* name;
    int x, y, size, id;
    const char* images[4];
    const char* tip;
    int hotKey;
};
class wsButton;
class wsDialogBase;
// Makes each row's button on dialog into its slot; false when one fails.
bool CreateMapCornerButtons(wsDialogBase* dialog, const MapCornerButton* rows, wsButton** const* slots, int count);

// The x and y read-outs of the area and little maps: digit pictures, the
// letter and a colon before the number; each bar at its row's place, w x h.
struct MapCoordBar {
    const char* name;
    int x, y;
};
class wsValueBar;
// Makes both bars into their slots; false when one fails.
bool CreateMapCoordBars(wsDialogBase* dialog, const MapCoordBar (&rows)[2], int w, int h, wsValueBar** const (&slots)[2]);

// What the area and world maps share of their input. The pointer over
// the image: a press inside it takes the drag cursor, a release anywhere
// the normal one; false for other codes.
class IAreaMapWalk;
class I3DAudio;
enum { kMapCursorNormal = 0x1000, kMapCursorDrag = 0xA00A };
bool MapImagePress(IAreaMapWalk* scene, uint32_t code, bool inside);
// Escape clicks the dialog's button back to the little map; 1 when the
// dialog has it.
int MapEscapeToButton(wsDialogBase* dialog, uint32_t code, int buttonId);
// A map window's click sounds: its on/off button closes while the window
// is shown and opens while hidden; its two switching buttons open.
void PlayMapButtonSound(I3DAudio* sound, int ctrlId, bool shown, int onOffId, const int (&switchIds)[2]);
