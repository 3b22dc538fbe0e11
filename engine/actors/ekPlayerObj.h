// One player character on the screen, assembled from the worn pieces of 12
// part slots of a player model, or shown as a unit (mount, transformation).
#pragma once
#include <cstdint>
#include <vector>

#include "engine/actors/ekPlayerModel.h"
#include "engine/actors/ekUnitImageMgr.h"
#include "include/ekPixelBuffer.h"

class ekPictureKey;

class ekPlayerObj {
public:
    enum { kModelMode = 0, kUnitMode = 1 };

    ekPlayerObj();
    ~ekPlayerObj() { Release(); }

    int Initialize(int modelKind, ekPlayerModel* model);
    int SelectAction(int action, ekPlayerModel* model);
    int ChangeAction(int action);
    int PutOn(int part, int piece);
    void PutOnAll(const int* pieces, int count);
    void TakeOffAll();
    void Release();
    void SetUnitAppearance(ekUnitImageMgr* manager, int unit);
    void RestoreModel();
    void SetDirection(int direction);
    void SetTarget(float x, float y);
    void MoveStep(int elapsedMs);
    int GetDirectionTo(float x, float y) const;
    // Modes: 0 opaque, 1 alpha = value, 2 additive, 3 brightness = value.
    void Draw(int x, int y, int mode, int value, ekPixelBuffer* dst);
    // What Draw with mode and value would draw, wherever the view.
    void AddPictureKey(int mode, int value, ekPictureKey& key);
    int HitTest(int x, int y);
    int GetUnitFrameTime() const;

    // The frame within the direction; set by the caller.
    void SetFrame(int frame) { m_cFrame = int8_t(frame); }
    void SetAppearanceMode(int mode) { m_nMode = mode; }
    void SetPosition(float x, float y) { m_fX = x; m_fY = y; }
    void SetSpeed(float speed) { m_fSpeed = speed; }
    float GetX() const { return m_fX; }
    float GetY() const { return m_fY; }
    float GetTargetX() const { return m_fTargetX; }
    float GetTargetY() const { return m_fTargetY; }
    int GetDirection() const { return m_cDir; }
    int GetDirCount() const { return m_cDirCount; }
    int GetAction() const { return m_cAction; }
    int GetFrame() const { return m_cFrame; }
    int GetFramesPerDir() const { return m_cFramesPerDir; }
    int GetModelKind() const { return m_cModelKind; }
    int GetWornMask() const { return m_nWornMask; }
    // -1 for none or a slot outside 0..11.
    int GetPiece(int part) const { return part >= 0 && part < kPlayerPartCount ? m_pieces[part] : -1; }
    int GetUnit() const { return m_nUnit; }
    int GetAppearanceMode() const { return m_nMode; }
    int GetWidth() const { return m_nWidth; }
    int GetRise() const { return m_nRise; }
    const std::vector<const ekImageFrame*>& GetFrames() const { return m_frames; }
    ekPlayerAction* GetActionRecord() const { return m_pAction; }

    ekPlayerObj(const ekPlayerObj&) = delete;
    ekPlayerObj& operator=(const ekPlayerObj&) = delete;

private:
    void BuildFrames();
    void ComputeSize();
    // Loads the piece of a slot in the current action record and keeps the
    // mask bit true to the reference held.
    int Wear(int part, int piece);
    // Drops the references of every worn slot in the current action record.
    void ReleaseWorn();
    // Loads every worn slot in the current action record.
    void LoadWorn();
    void ReleaseUnit();
    void TakeUnitAction();
    // First record index of the current (direction, frame); -1 after clamping.
    int CurrentIndex();

    int8_t m_cDir = 0;
    int8_t m_cDirCount = 0;
    int8_t m_cAction = 0;
    int8_t m_cFrame = 0;
    int8_t m_cFramesPerDir = 0;
    int8_t m_cModelKind = 0;
    int32_t m_nWornMask = 0;
    int32_t m_pieces[kPlayerPartCount];
    int32_t m_nUnit = -1;
    ekUnitImageMgr* m_pUnits = nullptr;
    bool m_bUnitOpen = false;  // the unit action holds a reference of ours
    int32_t m_nMode = kModelMode;
    ekPlayerModel* m_pModel = nullptr;
    ekPlayerAction* m_pAction = nullptr;
    int32_t m_nWidth = 0;
    int32_t m_nRise = 0;
    std::vector<const ekImageFrame*> m_frames;
    float m_fX = 0, m_fY = 0;
    float m_fTargetX = 0, m_fTargetY = 0;
    float m_fSpeed = 0;
};
