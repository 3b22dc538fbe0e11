// One unit standing on the screen: position, target, facing, the current
// action and the frame records of every part for each (direction, frame).
#pragma once
#include <cstdint>
#include <vector>

#include "engine/actors/ekUnitImageMgr.h"
#include "include/ekPixelBuffer.h"

class ekPictureKey;

class ekUnitObj {
public:
    struct Frame {
        const ekImageFrame* first = nullptr;
        std::vector<const ekImageFrame*> others;
    };

    ekUnitObj() = default;
    ~ekUnitObj() { Release(); }

    int Initialize(ekUnitImageMgr* manager, int unit);
    int SetAction(ekUnitImageMgr* manager, int action);
    int ChangeAction(int action);
    void Release();
    void SetFrame(int frame);
    // (x, y): the map position of the destination's top-left corner.
    // Modes: 0 opaque, 1 alpha = value, 2 additive, 3 brightness = value,
    // 4 scaled to value x the sprite's size.
    void Draw(int x, int y, int mode, int value, ekPixelBuffer* dst);
    // What Draw with mode and value would draw, wherever the view.
    void AddPictureKey(int mode, int value, ekPictureKey& key);
    int HitTest(int x, int y);
    int GetDirectionTo(float x, float y) const;
    void SetTarget(float x, float y);
    void MoveStep(int elapsedMs);
    int GetFrameTime() const;

    void SetPosition(float x, float y) { m_fX = x; m_fY = y; }
    void SetSpeed(float speed) { m_fSpeed = speed; }
    void SetDirection(int direction) { m_cDir = int8_t(direction); }
    float GetX() const { return m_fX; }
    float GetY() const { return m_fY; }
    float GetTargetX() const { return m_fTargetX; }
    float GetTargetY() const { return m_fTargetY; }
    int GetDirection() const { return m_cDir; }
    int GetDirCount() const { return m_cDirCount; }
    int GetAction() const { return m_cAction; }
    int GetFrame() const { return m_cFrame; }
    int GetFramesPerDir() const { return m_cFramesPerDir; }
    int GetUnit() const { return m_nUnit; }
    int GetWidth() const { return m_nWidth; }
    int GetRise() const { return m_nRise; }
    const std::vector<Frame>& GetFrames() const { return m_frames; }

    ekUnitObj(const ekUnitObj&) = delete;
    ekUnitObj& operator=(const ekUnitObj&) = delete;

private:
    void BuildFrames();
    // The current frame's entry, or null after clamping the direction.
    const Frame* Current();

    int8_t m_cDir = 4;
    int8_t m_cDirCount = 0;
    int8_t m_cAction = 0;
    int8_t m_cFrame = 0;
    int8_t m_cFramesPerDir = 0;
    int32_t m_nUnit = -1;
    ekUnitImageMgr* m_pManager = nullptr;
    int32_t m_nWidth = 0;
    int32_t m_nRise = 0;
    std::vector<Frame> m_frames;
    float m_fX = 0, m_fY = 0;
    float m_fTargetX = 0, m_fTargetY = 0;
    float m_fSpeed = 0;
};

// Frames per direction of an action image, as the unit and player objects
// keep it in a signed byte.
int8_t ekFramesPerDir(int frameCount, int dirCount);
// Draws one frame record of a figure: sprite at (X + left - anchor x - x,
// Y + top - anchor y - y) with X, Y the rounded position.
void ekDrawFigureFrame(const ekImageFrame* f, float px, float py, int x, int y, int mode, int value,
                       ekPixelBuffer* dst);
int ekHitFigureFrame(const ekImageFrame* f, float px, float py, int x, int y);
// What ekDrawFigureFrame reads of the frame record.
void AddFigureFrameKey(const ekImageFrame* f, ekPictureKey& key);
