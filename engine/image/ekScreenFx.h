// Whole-frame effects drawn after the scene: fades (a fixed dimming, fade
// in, fade to black with an event at its end), the loading picture while a
// map loads and the map's title picture afterwards, fading out. One
// process-wide state; the scenes set the fade and the loading picture in
// it directly and call DrawFade once per frame.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/image/ekMGFF.h"
#include "engine/raster/ekPictureKey.h"
#include "include/ekPixelBuffer.h"

class ITaskMgr;
class IEventHandle;

enum ekFadeType {
    kFadeNone = 0,
    kFadeDim = 1,      // darkened with 192 every frame
    kFadeIn = 2,       // from the level up, then undimmed
    kFadeToBlack = 3,  // down to black, then the notification
};

struct ekScreenFxState {
    int screenWidth = 0;
    int screenHeight = 0;
    ekMGFF cache;  // 10 MiB, 64 handles
    int fadeType = kFadeNone;
    uint8_t fadeLevel = 0;  // 255 = unchanged, 0 = black
    uint32_t fadeClock = 0;  // ms since the last fade step
    // Posted (class, code, 0, 0, target) when a fade to black ends; no
    // task manager: none.
    ITaskMgr* notifyTaskMgr = nullptr;
    uint32_t notifyClass = 0;
    uint32_t notifyCode = 0;
    IEventHandle* notifyTarget = nullptr;
    std::vector<int> preloaded;
    int loadingShown = 0;
    int loadingHandle = -1;
    int mapMode = 0;  // 0 none; 2 fades out after 2000 ms
    int mapId = 0;
    int mapHandle = -1;
    uint32_t mapElapsed = 0;
    uint32_t mapDuration = 0;
    uint8_t mapAlpha = 255;   // as the next draw shows it
    bool mapStepped = false;  // the clock moved on for the next draw already
    int flashBall = -1;
    uint32_t flashClock = 0;
};

class ekScreenFx {
public:
    static ekScreenFxState& State();

    // Non-zero when the cache is set up and the flash-ball picture opens.
    static int Init(int screenWidth, int screenHeight);
    // Frees every picture.
    static void Release();
    static int PreloadImage(const char* path);
    static void FreePreloaded();
    // Replaces the map picture: "UIGame\MapLoadImage\map%05d.mgff" for
    // duration ms; mode 0 or duration 0 only clears it.
    static void ShowMapLoadImage(int mapId, int mode, uint32_t duration);
    // Moves the map picture's clock on by elapsed ms for the next DrawFade,
    // which then does not move it again: a scene that steps each turn,
    // drawn or not, calls it there, so that the picture ages by time and not
    // by frames drawn.
    static void StepMapPicture(uint32_t elapsed);
    static void DrawFade(uint32_t elapsed, ekPixelBuffer* frame);
    // What the next DrawFade draws. A fade or the loading picture changes
    // it by its own clock: unknown.
    static void AddPictureKey(ekPictureKey& key);
    // The flash balls of a fade around a screen point (the own figure):
    // the flash-ball picture's frames in turn, one every kFlashFrameMs.
    static void DrawFlashBalls(int x, int y, uint32_t elapsed, ekPixelBuffer* frame);
    enum : uint32_t { kFlashFrameMs = 100 };

private:
    static void ClearMapPicture(ekScreenFxState& s);
    static void PostNotification(ekScreenFxState& s);
};
