// The view of a map: its top-left corner moves smoothly towards a target
// corner each frame and never shows anything outside the map. It also
// tracks which 600 x 450 region the own player stands in and the 3 x 3
// window of regions around it. All positions are map pixels.
#pragma once
#include <cstdint>

class clGameCamera {
public:
    enum { kRegionWidth = 600, kRegionHeight = 450 };

    // Current corner, clamped below the map size.
    void SetPosition(float x, float y);
    // Target corner and view size; the view's right and bottom edges are
    // kept one pixel inside the map.
    void SetView(float x, float y, int viewWidth, int viewHeight);
    // Stores both; the current speed drops to minSpeed.
    void SetSpeedRange(float minSpeed, float maxSpeed);
    // Stores the size and starts over at (0, 0) with no region.
    void SetMapSize(int width, int height);
    // Player position; a new region moves the region window.
    void UpdateRegion(float x, float y);
    // One frame of movement towards the target.
    void Step(int elapsedMs, int viewWidth, int viewHeight);

    float GetX() const { return m_fX; }
    float GetY() const { return m_fY; }
    float GetTargetX() const { return m_fTargetX; }
    float GetTargetY() const { return m_fTargetY; }
    int GetMapWidth() const { return m_nMapWidth; }
    int GetMapHeight() const { return m_nMapHeight; }
    int GetViewWidth() const { return m_nViewWidth; }
    int GetViewHeight() const { return m_nViewHeight; }
    float GetMaxSpeed() const { return m_fMaxSpeed; }
    float GetSpeed() const { return m_fSpeed; }
    float GetDistance() const { return m_fDistance; }
    void SetAcceleration(float factor) { m_fAcceleration = factor; }
    int32_t GetRegionId() const { return m_nRegionId; }
    int32_t GetPreviousRegionId() const { return m_nPreviousRegionId; }
    int GetRegionsAcross() const { return m_nRegionsAcross; }
    int GetRegionsDown() const { return m_nRegionsDown; }
    int GetWindowX() const { return m_nWindowX; }
    int GetWindowY() const { return m_nWindowY; }
    int GetWindowRight() const { return m_nWindowRight; }
    int GetWindowBottom() const { return m_nWindowBottom; }

private:
    void UpdateDistance();

    float m_fX = 0, m_fY = 0;
    float m_fTargetX = 0, m_fTargetY = 0;
    int32_t m_nMapWidth = 1, m_nMapHeight = 1;
    int32_t m_nViewWidth = 0, m_nViewHeight = 0;
    float m_fMinSpeed = 2.0f;
    float m_fMaxSpeed = 12.0f;
    float m_fSpeed = 2.0f;
    float m_fDistance = 0;
    float m_fAcceleration = 1.0f;
    int32_t m_nRegionId = -1;
    int32_t m_nPreviousRegionId = -1;
    int32_t m_nRegionsAcross = 1, m_nRegionsDown = 1;
    int32_t m_nWindowX = 0, m_nWindowY = 0;
    int32_t m_nWindowRight = 3 * kRegionWidth, m_nWindowBottom = 3 * kRegionHeight;
};
