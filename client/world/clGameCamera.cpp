/*
 * Moves a view corner towards a target corner at a speed that changes by a factor each frame.
 * SetMapSize comes first, because the other clamps use its size; SetView then sets the target and
 * Step closes the distance. UpdateRegion works apart from this movement, from the position it is
 * given.
 */
#include "client/world/clGameCamera.h"

#include <cmath>

namespace {
// Tiny and negative coordinates are stored as exactly 0.
float Floor0(float v) { return v < 0.0001f ? 0.0f : v; }
}  // namespace

void clGameCamera::UpdateDistance() {
    const float dx = m_fTargetX - m_fX, dy = m_fTargetY - m_fY;
    m_fDistance = std::sqrt(dx * dx + dy * dy);
}

void clGameCamera::SetPosition(float x, float y) {
    if (x > float(m_nMapWidth - 1))
        x = float(m_nMapWidth - 1);
    if (y > float(m_nMapHeight - 1))
        y = float(m_nMapHeight - 1);
    m_fX = Floor0(x);
    m_fY = Floor0(y);
    UpdateDistance();
}

void clGameCamera::SetView(float x, float y, int viewWidth, int viewHeight) {
    m_nViewWidth = viewWidth;
    m_nViewHeight = viewHeight;
    // On a map 1000 wide with a view of 800, x = 300 becomes 199, so the right edge lies at 999. A
    // map narrower than the view gives a negative corner here, which Floor0 must then raise to 0.
    if (x + float(viewWidth) >= float(m_nMapWidth))
        x = float(m_nMapWidth - viewWidth - 1);
    if (y + float(viewHeight) >= float(m_nMapHeight))
        y = float(m_nMapHeight - viewHeight - 1);
    m_fTargetX = Floor0(x);
    m_fTargetY = Floor0(y);
    UpdateDistance();
}

void clGameCamera::SetSpeedRange(float minSpeed, float maxSpeed) {
    m_fMinSpeed = minSpeed;
    m_fMaxSpeed = maxSpeed;
    m_fSpeed = minSpeed;
}

void clGameCamera::SetMapSize(int width, int height) {
    m_nMapWidth = width;
    m_nMapHeight = height;
    m_nRegionsAcross = width / kRegionWidth + 1;
    m_nRegionsDown = height / kRegionHeight + 1;
    m_fX = m_fY = 0;
    UpdateDistance();
    m_nRegionId = m_nPreviousRegionId = -1;
    m_nWindowX = m_nWindowY = 0;
    m_nWindowRight = 3 * kRegionWidth;
    m_nWindowBottom = 3 * kRegionHeight;
}

void clGameCamera::UpdateRegion(float x, float y) {
    const int column = int(x + 0.5f) / kRegionWidth;
    const int row = int(y + 0.5f) / kRegionHeight;
    const int32_t id = int32_t(uint32_t(row) << 16 | (uint32_t(column) & 0xFFFF));
    // Staying in the same region changes nothing, so the previous id keeps naming the region that
    // was left.
    if (id == m_nRegionId)
        return;
    m_nPreviousRegionId = m_nRegionId;
    m_nRegionId = id;
    // Position (1300, 500) is column 2, row 1, so the window spans 600 to 2400 across and 0 to
    // 1350 down. In column 0 it starts at -600.
    m_nWindowX = (column - 1) * kRegionWidth;
    m_nWindowY = (row - 1) * kRegionHeight;
    m_nWindowRight = m_nWindowX + 3 * kRegionWidth;
    m_nWindowBottom = m_nWindowY + 3 * kRegionHeight;
}

void clGameCamera::Step(int elapsedMs, int viewWidth, int viewHeight) {
    const float step = float(elapsedMs) * m_fSpeed * 0.001f;
    UpdateDistance();
    // Snapping to the target prevents overshooting, and the test for 0 guards the division below
    // even when no time has passed.
    if (m_fDistance == 0.0f || m_fDistance < step) {
        m_fX = m_fTargetX;
        m_fY = m_fTargetY;
        m_fSpeed = m_fMinSpeed;
        return;
    }
    m_fSpeed *= m_fAcceleration;
    if (m_fSpeed < m_fMinSpeed)
        m_fSpeed = m_fMinSpeed;
    if (m_fSpeed > m_fMaxSpeed)
        m_fSpeed = m_fMaxSpeed;
    // The offset divided by the distance is a unit direction: a target 30 right and 40 down with a
    // step of 5 moves the corner 3 and 4.
    m_fX += (m_fTargetX - m_fX) / m_fDistance * step;
    m_fY += (m_fTargetY - m_fY) / m_fDistance * step;
    if (m_fX + float(viewWidth) >= float(m_nMapWidth))
        m_fX = float(m_nMapWidth - viewWidth - 1);
    if (m_fY + float(viewHeight) >= float(m_nMapHeight))
        m_fY = float(m_nMapHeight - viewHeight - 1);
    m_fX = Floor0(m_fX);
    m_fY = Floor0(m_fY);
}
