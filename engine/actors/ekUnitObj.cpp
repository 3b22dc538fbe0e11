/*
 * Holds one reference to a unit action and draws the figure from its own table of frame records.
 * SetAction and ChangeAction open the action, work out frames per direction and call BuildFrames,
 * which fills m_frames by direction, then frame. Draw, AddPictureKey and HitTest all take their
 * entry from Current, which may also correct the facing. A non-null m_pManager means a reference
 * is held, and Release gives it back, so the manager must outlive the object.
 */
#include "engine/actors/ekUnitObj.h"

#include "engine/actors/ekActionDir.h"
#include "engine/actors/ekMoveStep.h"
#include "engine/raster/ekPictureKey.h"
#include "engine/raster/ekSpriteDraw.h"

int8_t ekFramesPerDir(int frameCount, int dirCount) {
    if (dirCount < 1)
        dirCount = 1;
    // The remainder is dropped and the result is capped for the signed byte: 42 frames over 8
    // directions give 5, and 2048 over 8 give 127 instead of 256.
    const int q = frameCount / dirCount;
    return int8_t(q >= 128 ? 127 : q);
}

void ekDrawFigureFrame(const ekImageFrame* f, float px, float py, int x, int y, int mode, int value,
                       ekPixelBuffer* dst) {
    if (!f || !f->sprite || !dst)
        return;
    const int X = int(px + 0.5f), Y = int(py + 0.5f);
    // The subtraction is done in 64 bits, so a far-off view corner cannot overflow it.
    const int left = ekFrameLeft(*f, int64_t(X) - x), top = ekFrameTop(*f, int64_t(Y) - y);
    const ekSprite* s = f->sprite;
    switch (mode) {
    case 0: ekDrawSprite(left, top, s, dst, 255); break;
    // Only the low eight bits of value count as alpha, so 256 would draw as 0.
    case 1: ekDrawSprite(left, top, s, dst, uint8_t(value)); break;
    case 2: ekDrawSpriteAdd(left, top, s, dst); break;
    case 3: ekDrawSpriteBright(left, top, int8_t(value), s, dst); break;
    // This call takes top first and left near the end, unlike the other draw calls.
    case 4: ekDrawSpriteScaled(top, dst, s, ekSize{value * s->width, value * s->height}, left, 255); break;
    default: break;
    }
}

void AddFigureFrameKey(const ekImageFrame* f, ekPictureKey& key) {
    key.Add(f);
    if (!f)
        return;
    // The contents are added besides the address, since a record changed in place would otherwise
    // give the same key.
    key.Add(f->sprite);
    key.Add(f->left);
    key.Add(f->top);
    key.Add(f->anchorX);
    key.Add(f->anchorY);
}

int ekHitFigureFrame(const ekImageFrame* f, float px, float py, int x, int y) {
    if (!f || !f->sprite)
        return 0;
    const int X = int(px + 0.5f), Y = int(py + 0.5f);
    // Hit-tested in frame coordinates: the frame's place is taken from the
    // point's side so nothing is subtracted from a far-off position.
    return ekSpriteHitTest(f->sprite, -ekFrameLeft(*f, int64_t(X) - x), -ekFrameTop(*f, int64_t(Y) - y));
}

int ekUnitObj::Initialize(ekUnitImageMgr* manager, int unit) {
    if (m_pManager)
        Release();
    if (!manager || unit < 0 || unit >= manager->GetUnitCount())
        return 0;
    m_nUnit = unit;
    if (!SetAction(manager, 0))
        return 0;
    int64_t width = 0, rise = 0;
    int widths = 0, rises = 0;
    for (const Frame& f : m_frames) {
        if (!f.first || !f.first->sprite)
            continue;
        // Sprites without width are left out of the average: widths 40, 0 and 50 give 45.
        if (f.first->sprite->width > 0) {
            width += f.first->sprite->width;
            ++widths;
        }
        if (f.first->sprite->height > 0) {
            // The distance from the anchor up to the sprite's top: anchor 90 and top 10 give 80.
            rise += int32_t(f.first->anchorY) - int32_t(f.first->top);
            ++rises;
        }
    }
    // Measured from action 0 only; a later ChangeAction leaves both values as they are.
    m_nWidth = widths ? int32_t(width / widths) : 0;
    m_nRise = rises ? int32_t(rise / rises) : 0;
    return 1;
}

// Takes a new reference without giving back an earlier one, so it is meant for an object holding
// none; ChangeAction does the swap.
int ekUnitObj::SetAction(ekUnitImageMgr* manager, int action) {
    if (!manager || action < 0 || action >= kUnitActionCount || !manager->Open(m_nUnit, action))
        return 0;
    m_pManager = manager;
    m_cAction = int8_t(action);
    m_cDirCount = ekGetActionDirCount(action);
    m_cFramesPerDir = ekFramesPerDir(manager->GetFrameCount(m_nUnit, action), m_cDirCount);
    BuildFrames();
    return 1;
}

int ekUnitObj::ChangeAction(int action) {
    if (!m_pManager || m_nUnit == -1 || action < 0 || action >= kUnitActionCount)
        return 0;
    if (action == m_cAction)
        return 1;
    // The new action is opened before the old one is released, so a failure leaves the current
    // action and its frames in place.
    if (!m_pManager->Open(m_nUnit, action))
        return 0;
    m_pManager->ReleaseAction(m_cAction, m_nUnit);
    m_cAction = int8_t(action);
    m_cDirCount = ekGetActionDirCount(action);
    m_cFramesPerDir = ekFramesPerDir(m_pManager->GetFrameCount(m_nUnit, action), m_cDirCount);
    BuildFrames();
    return 1;
}

void ekUnitObj::Release() {
    if (m_pManager)
        m_pManager->ReleaseAction(m_cAction, m_nUnit);
    m_frames.clear();
    // Clearing the manager makes a second Release, such as the destructor's, do nothing to the
    // count.
    m_pManager = nullptr;
}

void ekUnitObj::BuildFrames() {
    m_frames.clear();
    const int dirs = m_cDirCount > 0 ? m_cDirCount : 0;
    const int per = m_cFramesPerDir > 0 ? m_cFramesPerDir : 0;
    m_frames.resize(size_t(dirs) * size_t(per));
    const int parts = m_pManager->GetPartCount(m_cAction, m_nUnit);
    for (int d = 0; d < dirs; ++d)
        for (int f = 0; f < per; ++f) {
            Frame& e = m_frames[size_t(d * per + f)];
            // GetFrame returns the images' current frame, so they must be moved first. With 5
            // frames per direction, direction 2 frame 3 is image frame 13.
            m_pManager->SetActionFrame(m_nUnit, m_cAction, d * per + f);
            e.first = m_pManager->GetFrame(m_nUnit, m_cAction, 0);
            for (int p = 1; p < parts; ++p) e.others.push_back(m_pManager->GetFrame(m_nUnit, m_cAction, p));
        }
}

void ekUnitObj::SetFrame(int frame) {
    // The mask keeps the number within 0 to 127 before the wrap: with 5 frames, 130 becomes 2, and
    // -1 becomes 127 and then 2.
    m_cFrame = m_cFramesPerDir > 0 ? int8_t((frame & 0x7F) % m_cFramesPerDir) : 0;
}

const ekUnitObj::Frame* ekUnitObj::Current() {
    const int index = m_cDir * m_cFramesPerDir + m_cFrame;
    if (m_cDir < 0 || m_cFrame < 0 || index < 0 || size_t(index) >= m_frames.size()) {
        // Out of range, the facing moves to the last direction and this call yields nothing; the
        // next call uses the corrected values. Facing 7 with 5 directions becomes 4.
        int d = m_cDirCount - 1;
        m_cDir = int8_t(d < 0 ? 0 : d);
        m_cFrame = 0;
        return nullptr;
    }
    return &m_frames[size_t(index)];
}

void ekUnitObj::Draw(int x, int y, int mode, int value, ekPixelBuffer* dst) {
    const Frame* f = Current();
    if (!f || !f->first)
        return;
    ekDrawFigureFrame(f->first, m_fX, m_fY, x, y, mode, value, dst);
    for (const ekImageFrame* o : f->others) {
        // The first missing record ends the extra parts. AddPictureKey stops at the same place, so
        // the key covers just the parts drawn.
        if (!o)
            break;
        ekDrawFigureFrame(o, m_fX, m_fY, x, y, mode, value, dst);
    }
}

void ekUnitObj::AddPictureKey(int mode, int value, ekPictureKey& key) {
    const Frame* f = Current();
    if (!f || !f->first) {
        key.Add(0);
        return;
    }
    key.Add(m_fX);
    key.Add(m_fY);
    key.Add(mode);
    key.Add(value);
    AddFigureFrameKey(f->first, key);
    for (const ekImageFrame* o : f->others) {
        if (!o)
            break;
        AddFigureFrameKey(o, key);
    }
    // Closes the part list, whose length varies, so that what is added next is set apart from it.
    key.Add(0);
}

int ekUnitObj::HitTest(int x, int y) {
    const Frame* f = Current();
    // Only the first part is tested; extra parts do not widen the clickable area.
    return f ? ekHitFigureFrame(f->first, m_fX, m_fY, x, y) : 0;
}

int ekUnitObj::GetDirectionTo(float x, float y) const {
    return ekDirectionTo(m_cDirCount, m_cDir, m_fX, m_fY, x, y);
}

void ekUnitObj::SetTarget(float x, float y) {
    m_fTargetX = x;
    m_fTargetY = y;
    m_cDir = int8_t(ekTurnToward(m_cDir, GetDirectionTo(x, y)));
}

// Changes the position only; the facing is updated when SetTarget is called.
void ekUnitObj::MoveStep(int elapsedMs) { ekMoveStep(&m_fX, &m_fY, m_fTargetX, m_fTargetY, m_fSpeed, elapsedMs); }

int ekUnitObj::GetFrameTime() const {
    return m_pManager ? m_pManager->GetFrameTime(m_nUnit, m_cAction) : 0;
}
