// The key rule: which frame of a key's image shows at the play's time,
// and when its sounds start.
#include "engine/image/ekImageSource.h"
#include "engine/magic/ekMagicObj.h"
#include "engine/magic/ekMagicSound.h"
#include "engine/magic/ekMagicSourceList.h"
#include "engine/magic/ekMagicTrack.h"
#include "engine/raster/ekSpriteDraw.h"

namespace {

// Brings a 64-bit frame number into the range of int instead of letting it wrap.
int clampFrame(int64_t frame) {
    return frame > 0x7FFFFFFF ? 0x7FFFFFFF : frame < -0x7FFFFFFF ? -0x7FFFFFFF : int(frame);
}

}  // namespace

// Shows one key at the play's clock. A wave key starts its sound once its start is reached; an
// image key picks its frame from the time since its start and draws it at the object's position
// plus the key's offset.
void ekMagicObj::DrawKey(int key, mgTrack* track, mgSource* sources, int px, int py, ekPixelBuffer* dst) {
    int64_t e = m_nElapsed;
    int64_t start = track->GetKeyStart(key);
    if ((track->GetKeyFlags(key) & kMagicKeySkipped) || start > e)
        return;
    int s = track->GetKeySource(key);
    if (sources->GetSourceType(s) == kMagicSourceWave) {
        // The key value makes the sound start once per round, not on every frame; Play and
        // RestartTrack set it back to 0.
        if (track->GetKeyValue(key) == 0) {
            track->SetKeyValue(key, 1);
            PlayKeySound(key, s, track);
        }
        return;
    }
    if (start + sources->GetSourceLength(s) < e)
        return;
    // The rate counts frames per second: at rate 10, 1250 ms after the start give frame 12.
    sources->SetFrame(s, clampFrame(int64_t(sources->GetRate(s)) * (e - start) / 1000));
    const ekImageFrame* frame = sources->GetCurrentFrame(s);
    if (frame && frame->sprite) {
        const mgKeyData* data = track->GetKeyData(key);
        int x = ekFrameLeft(*frame, int64_t(px) + (data ? data->x : 0));
        int y = ekFrameTop(*frame, int64_t(py) + (data ? data->y : 0));
        int mode = track->GetKeyDrawMode(key);
        if (mode == 0)
            ekDrawSprite(x, y, frame->sprite, dst, 255);
        else if (mode == 1)
            ekDrawSpriteAdd(x, y, frame->sprite, dst);
    }
    // Reached only while the image is within its time, so a key whose whole span falls between two
    // draws stays silent.
    int sound = track->GetKeySound(key);
    if (sound >= 0 && track->GetKeyValue(key) == 0) {
        track->SetKeyValue(key, 1);
        PlayKeySound(key, sound, track);
    }
}

void ekMagicObj::DrawSource(mgSource* sources, int px, int py, ekPixelBuffer* dst) {
    int s = m_nPlayIndex;
    if (sources->GetSourceType(s) == kMagicSourceWave) {
        // m_nTrack is the started mark for this play type, cleared by Play.
        if (m_nTrack == 0) {
            m_nTrack = 1;
            const char* path = sources->GetSourceRecord(s).path;
            if (m_pSound && *path)
                m_pSound->PlaySound(path, 0);
        }
        return;
    }
    // Multiplied as unsigned 64-bit numbers, which hold any product of two 32-bit values.
    sources->SetFrame(s, clampFrame(int64_t(uint64_t(uint32_t(sources->GetRate(s))) * m_nElapsed / 1000)));
    const ekImageFrame* frame = sources->GetCurrentFrame(s);
    // Placed at the object's position like the keys of the other types.
    if (frame && frame->sprite)
        ekDrawSprite(ekFrameLeft(*frame, px), ekFrameTop(*frame, py), frame->sprite, dst, 255);
}
