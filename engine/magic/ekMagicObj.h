// One playing magic: a reference to a project of the magic-source table,
// its own clock, position and play mode. Keys are drawn as sprites behind
// (DrawBack) and in front of (DrawFront) the characters; their sounds go
// to the 3D-sound object.
//
// Owner's order: construct; SetVariant; Initialize; position, target and
// speed; Play; every frame AddElapsed, MoveStep, DrawBack, DrawFront. The
// object never ends a play by itself.
#pragma once
#include <cstdint>

#include "include/ekPixelBuffer.h"

class ekMagicSource;
class I3DAudio;
class mgSource;
class mgTrack;
class mgTrackSet;

class ekMagicObj {
public:
    // Play types.
    enum { kPlaySource = 1, kPlayKey0 = 2, kPlayKey2 = 4, kPlayTrack = 5, kPlayAllTracks = 6 };

    ekMagicObj() = default;
    ~ekMagicObj();

    // Takes "I3DAudio" and a reference to the magic's project; 1 on success.
    int Initialize(int magicId, ekMagicSource* source);
    // Swaps the project for the id's other variant; 0 without a table or
    // for a variant other than 0 and 1 (the project is dropped then).
    int SelectVariant(int variant);
    // The end time (types 1, 5, 6) or the key's start (types 2 to 4); 0
    // when nothing can play.
    int Play(int playIndex, int playType, int loop);
    // Advances the play's state, then draws the keys after the divider.
    void DrawBack(int viewX, int viewY, ekPixelBuffer* dst);
    // Draws the keys up to the divider (or the single key or source).
    void DrawFront(int viewX, int viewY, ekPixelBuffer* dst);
    void MoveStep(int ms);
    // The owner state; 3 when the object holds no project.
    int GetState() const;
    int SetProjectValue(int value);
    void PlayKeySound(int key, int source, mgTrack* track);
    void StopKeySound(int key, mgTrack* track);

    void SetVariant(uint8_t variant) { m_nVariant = variant; }
    uint8_t GetVariant() const { return m_nVariant; }
    void SetPosition(float x, float y) {
        m_fX = x;
        m_fY = y;
    }
    void SetTarget(float x, float y) {
        m_fTargetX = x;
        m_fTargetY = y;
    }
    void SetSpeed(float speed) { m_fSpeed = speed; }
    float GetX() const { return m_fX; }
    float GetY() const { return m_fY; }
    float GetTargetX() const { return m_fTargetX; }
    float GetTargetY() const { return m_fTargetY; }
    void AddElapsed(uint32_t ms) { m_nElapsed += ms; }
    uint32_t GetElapsed() const { return m_nElapsed; }
    uint32_t GetEndTime() const { return m_nEnd; }
    int GetTrack() const { return m_nTrack; }
    int GetProjectIndex() const { return m_nProject; }
    int GetMagicId() const { return m_nMagicId; }

    // Kept for the owner.
    void SetState(int state) { m_nState = state; }
    int32_t ownerValue1 = -1;
    int32_t ownerValue2 = -1;
    int32_t ownerFlag = 0;

    ekMagicObj(const ekMagicObj&) = delete;
    ekMagicObj& operator=(const ekMagicObj&) = delete;

private:
    bool Resolve(mgTrackSet** tracks, mgSource** sources) const;
    void Advance(mgTrackSet* tracks, mgSource* sources);
    // Clears the played flags of a track and stops its wave keys.
    void RestartTrack(mgTrack* track, mgSource* sources);
    // The track the key play types and the track play types draw from.
    mgTrack* DrawnTrack(mgTrackSet* tracks) const;
    void DrawKey(int key, mgTrack* track, mgSource* sources, int px, int py, ekPixelBuffer* dst);
    void DrawSource(mgSource* sources, int px, int py, ekPixelBuffer* dst);
    void Drop();

    I3DAudio* m_pSound = nullptr;
    ekMagicSource* m_pSource = nullptr;
    int32_t m_nProject = -1;
    int32_t m_nMagicId = -1;
    int32_t m_nPlayType = 0;
    int32_t m_nLoop = 0;
    int32_t m_nPlayIndex = -1;
    int32_t m_nTrack = 0;  // type 1: whether the wave has started
    uint32_t m_nEnd = 0;
    uint32_t m_nElapsed = 0;
    int32_t m_nState = 0;
    uint8_t m_nVariant = 0;
    float m_fX = 0, m_fY = 0;
    float m_fTargetX = 0, m_fTargetY = 0;
    float m_fSpeed = 0;
};
