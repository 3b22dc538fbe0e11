/*
 * Draws whole-frame effects over a finished scene from one shared state: a fade that darkens the
 * frame, the loading picture, the map picture and the flash balls. Init builds the sprite cache
 * that the pictures are opened in, so it has to run before them. DrawFade advances the fade clock,
 * darkens the frame and then lays the loading and map pictures over it undarkened. StepMapPicture
 * may run ahead of it to age the map picture, and AddPictureKey describes that same coming draw.
 */
#include "engine/image/ekScreenFx.h"

#include <cstdio>

#include "engine/raster/ekPixelBufferOps.h"
#include "engine/raster/ekSpriteDraw.h"

namespace {

constexpr uint32_t kFadeStep = 41;  // ms per fade step
constexpr uint32_t kFadeFirst = 42;  // the clock a step first needs
constexpr int kFadeDelta = 8;
constexpr int kFadeInEnd = 135;
constexpr int kFadeOutEnd = 8;
constexpr uint8_t kDimLevel = 192;
constexpr uint32_t kMapOpaque = 2000;  // ms before a mode-2 picture fades

}  // namespace

ekScreenFxState& ekScreenFx::State() {
    static ekScreenFxState s;
    return s;
}

int ekScreenFx::Init(int screenWidth, int screenHeight) {
    ekScreenFxState& s = State();
    // The cache is made anew; what it held is given back first.
    Release();
    s.screenWidth = screenWidth;
    s.screenHeight = screenHeight;
    s.fadeType = kFadeNone;
    s.fadeLevel = 0;
    s.fadeClock = 0;
    s.loadingShown = 0;
    s.loadingHandle = -1;
    if (!s.cache.Init(10485760, 64))
        return 0;
    s.flashBall = s.cache.Open("UIGame\\UIScreenMagic\\FlashBall\\FlashBall1.mgff");
    return s.flashBall != -1 ? 1 : 0;
}

void ekScreenFx::Release() {
    ekScreenFxState& s = State();
    // Our own pictures are not leaks; anything else still open is.
    FreePreloaded();
    ClearMapPicture(s);
    if (s.flashBall != -1)
        s.cache.Close(s.flashBall);
    s.flashBall = -1;
    s.loadingShown = 0;
    s.loadingHandle = -1;
    s.cache.Reset();
}

int ekScreenFx::PreloadImage(const char* path) {
    ekScreenFxState& s = State();
    if (s.cache.GetHandleCount() <= 0)
        return 0;
    const int h = s.cache.Open(path);
    if (h == -1)
        return 0;
    // One entry per successful call, so a path preloaded twice is also closed twice.
    s.preloaded.push_back(h);
    return 1;
}

void ekScreenFx::FreePreloaded() {
    ekScreenFxState& s = State();
    for (int h : s.preloaded) s.cache.Close(h);
    s.preloaded.clear();
}

void ekScreenFx::ClearMapPicture(ekScreenFxState& s) {
    if (s.mapHandle != -1)
        s.cache.Close(s.mapHandle);
    s.mapMode = 0;
    s.mapId = 0;
    s.mapHandle = -1;
    s.mapElapsed = 0;
    s.mapDuration = 0;
    s.mapAlpha = 255;
    s.mapStepped = false;
}

void ekScreenFx::ShowMapLoadImage(int mapId, int mode, uint32_t duration) {
    ekScreenFxState& s = State();
    // The old picture goes even when the new one cannot be opened; a failure leaves mode 0, not
    // the last map's picture.
    ClearMapPicture(s);
    if (mode == 0 || duration == 0)
        return;
    char path[64];
    std::snprintf(path, sizeof path, "UIGame\\MapLoadImage\\map%05d.mgff", mapId);
    const int h = s.cache.Open(path);
    if (h == -1)
        return;
    s.mapMode = mode;
    s.mapId = mapId;
    s.mapHandle = h;
    s.mapElapsed = 0;
    s.mapDuration = duration;
}

void ekScreenFx::StepMapPicture(uint32_t elapsed) {
    ekScreenFxState& s = State();
    if (s.mapMode == 0)
        return;
    // The first step sets the clock to 1 whatever elapsed is, so time that passed before it does
    // not shorten the showing.
    s.mapElapsed = s.mapElapsed == 0 ? 1 : s.mapElapsed + elapsed;
    const ekSprite* sprite = s.cache.GetCurrentSprite(s.mapHandle);
    if (!sprite || s.mapElapsed > s.mapDuration || s.loadingShown) {
        ClearMapPicture(s);
        return;
    }
    s.mapAlpha = 255;
    // The clock is above 2000 and not above the duration here, so the divisor is at least 1. With
    // a duration of 3000, a clock of 2500 gives 255 - 127 = 128 and 3000 gives 0.
    if (s.mapMode == 2 && s.mapElapsed > kMapOpaque)
        s.mapAlpha = uint8_t(255 - (s.mapElapsed - kMapOpaque) * 255u / (s.mapDuration - kMapOpaque));
    s.mapStepped = true;
}

void ekScreenFx::AddPictureKey(ekPictureKey& key) {
    ekScreenFxState& s = State();
    if (s.fadeType != kFadeNone || s.loadingShown) {
        key.MarkUnknown();
        return;
    }
    key.Add(s.mapMode);
    if (s.mapMode == 0)
        return;
    // Not yet stepped, the next draw moves the clock itself.
    if (!s.mapStepped) {
        key.MarkUnknown();
        return;
    }
    key.Add(s.mapHandle);
    key.Add(s.cache.GetCurrentSprite(s.mapHandle));
    key.Add(s.mapAlpha);
    key.Add(s.screenWidth);
    key.Add(s.screenHeight);
}

void ekScreenFx::DrawFade(uint32_t elapsed, ekPixelBuffer* frame) {
    ekScreenFxState& s = State();
    if (s.fadeType == kFadeIn || s.fadeType == kFadeToBlack) {
        s.fadeClock += elapsed;
    } else {
        // No fade running: nothing is owed to the next one.
        s.fadeClock = 0;
    }
    // A step needs more than 41 ms, and a slow frame makes up several at once: a clock of 42 gives
    // 1 step, 83 gives 2. Taking off 41 per step leaves 1 to 41 ms for the next frame.
    const uint32_t steps = s.fadeClock >= kFadeFirst ? (s.fadeClock - kFadeFirst) / kFadeStep + 1 : 0;
    const int delta = steps > 32 ? 256 : int(steps) * kFadeDelta;

    switch (s.fadeType) {
        case kFadeNone:
            s.fadeLevel = 0;
            break;
        case kFadeDim:
            s.fadeLevel = kDimLevel;
            ekDarkenPixelBuffer(frame, kDimLevel);
            break;
        case kFadeIn:
            // Darkened before the level moves, so the first frame shows the level the scene set.
            ekDarkenPixelBuffer(frame, s.fadeLevel);
            if (s.fadeLevel < kFadeInEnd && steps) {
                const int level = s.fadeLevel + delta;
                s.fadeLevel = uint8_t(level > 255 ? 255 : level);
                s.fadeClock -= steps * kFadeStep;
            }
            // From level 0 the fade ends at 136, after 17 steps of 8; the next frame is not
            // darkened.
            if (s.fadeLevel >= kFadeInEnd) {
                s.fadeLevel = 0;
                s.fadeType = kFadeNone;
            }
            break;
        case kFadeToBlack:
            ekDarkenPixelBuffer(frame, s.fadeLevel);
            if (s.fadeLevel > kFadeOutEnd && steps) {
                const int level = s.fadeLevel - delta;
                s.fadeLevel = uint8_t(level < 0 ? 0 : level);
                s.fadeClock -= steps * kFadeStep;
            }
            // From 255, 31 steps reach 7 and end the fade. The type stays, so later frames are
            // darkened with level 0 until a scene changes it; PostNotification has cleared its
            // task manager by then and posts nothing more.
            if (s.fadeLevel <= kFadeOutEnd) {
                s.fadeLevel = 0;
                PostNotification(s);
            }
            break;
        default:
            break;
    }

    if (s.loadingShown)
        if (const ekMGFFFrame* f = s.cache.GetCurrentFrame(s.loadingHandle))
            ekDrawSpriteOpaque(frame, f->sprite, int32_t(f->top), int32_t(f->left));

    if (s.mapMode == 0)
        return;
    // A step made ahead counts for this draw. Clearing the mark below lets the next draw move the
    // clock again.
    if (!s.mapStepped)
        StepMapPicture(elapsed);
    s.mapStepped = false;
    const ekSprite* sprite = s.cache.GetCurrentSprite(s.mapHandle);
    // The step may just have dropped the picture, so the mode is tested again.
    if (s.mapMode == 0 || !sprite)
        return;
    ekDrawSprite((s.screenWidth - sprite->width) / 2, (s.screenHeight - sprite->height) / 3, sprite, frame, s.mapAlpha);
}

void ekScreenFx::DrawFlashBalls(int x, int y, uint32_t elapsed, ekPixelBuffer* frame) {
    ekScreenFxState& s = State();
    if (s.flashBall == -1 || !frame)
        return;
    const int frames = s.cache.GetFrameCount(s.flashBall);
    if (frames <= 0)
        return;
    // The clock moves once per call, not per frame. With 5 frames, a clock of 720 shows frame 7 %
    // 5 = 2.
    s.flashClock += elapsed;
    const uint32_t index = (s.flashClock / kFlashFrameMs) % uint32_t(frames);
    s.cache.SetFrame(s.flashBall, int(index));
    const ekMGFFFrame* f = s.cache.GetCurrentFrame(s.flashBall);
    if (!f || !f->sprite)
        return;
    // The picture's anchor on the point.
    const int64_t left = int64_t(x) + int64_t(f->left) - int64_t(f->anchorX);
    const int64_t top = int64_t(y) + int64_t(f->top) - int64_t(f->anchorY);
    // Summed in 64 bits and limited to 2^20 either way, so the narrowing to int loses nothing.
    if (left < -(1 << 20) || left > (1 << 20) || top < -(1 << 20) || top > (1 << 20))
        return;
    ekDrawSprite(int(left), int(top), f->sprite, frame, 255);
}
