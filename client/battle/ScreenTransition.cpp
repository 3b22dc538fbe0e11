#include "client/battle/ScreenTransition.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/raster/ekPixelBufferOps.h"

namespace {

// Columns [from, to) of row i of the work buffer from a picture; what lies
// outside the picture is black.
void CopyRow(ekPixelBuffer* work, const ekPixelBuffer* from, int i, int j0, int j1) {
    j0 = std::max(j0, 0);
    j1 = std::min(j1, int(work->width));
    if (j0 >= j1)
        return;
    uint16_t* out = work->rows[i];
    int copied = j0;
    if (from && i < from->height && from->rows && j0 < from->width) {
        copied = std::min(j1, int(from->width));
        std::memcpy(out + j0, from->rows[i] + j0, size_t(copied - j0) * 2);
    }
    if (copied < j1)
        std::memset(out + copied, 0, size_t(j1 - copied) * 2);
}

// Integer t x size / divisor, wide enough for any elapsed time.
int64_t Reach(int32_t t, int size, int divisor) { return int64_t(t) * size / divisor; }

int Clamp(int64_t v, int lo, int hi) { return int(v < lo ? lo : v > hi ? hi : v); }

// The classic linear congruential rand (15-bit values) in eight lanes:
// lane k runs the one sequence k steps apart, each advancing eight steps
// at a time, so the values of a row do not wait on each other.
constexpr uint32_t kRandA = 214013u, kRandC = 2531011u;
constexpr int kLanes = 8;

struct LaneStep {
    uint32_t a = 1, c = 0;
};
constexpr LaneStep StepOf(int steps) {
    LaneStep s;
    for (int i = 0; i < steps; ++i) {
        s.a *= kRandA;
        s.c = s.c * kRandA + kRandC;
    }
    return s;
}
constexpr LaneStep kEight = StepOf(kLanes);

inline uint32_t NextValue(uint32_t& lane) {
    lane = lane * kEight.a + kEight.c;
    return (lane >> 16) & 0x7FFF;
}

// The pick as a mask: half the pixels go each way at mid-time, which no
// branch predictor follows.
inline uint16_t Pick(bool first, uint16_t a, uint16_t b) {
    const uint16_t mask = uint16_t(-int(first));
    return uint16_t((a & mask) | (b & ~mask));
}

}  // namespace

ScreenTransitionEffect::~ScreenTransitionEffect() { ekFreePixelBuffer(&m_pWork); }

void ScreenTransitionEffect::Draw(ekPixelBuffer* target) {
    if (m_pWork && target)
        ekBltPixelBuffer(target, 0, 0, m_pWork, 255);
}

void ScreenTransitionEffect::SetNewPicture(ekPixelBuffer* picture) {
    m_pNew = picture;
    if (!picture)
        return;
    if (m_pWork && m_pWork->width == picture->width && m_pWork->height == picture->height)
        return;
    ekFreePixelBuffer(&m_pWork);
    m_pWork = ekCreatePixelBuffer(picture->width, 2 * picture->width, picture->height);
}

void ScreenTransitionEffect::Update(uint32_t deltaMs) {
    const int64_t t = int64_t(m_nTime) + deltaMs;
    m_nTime = t > INT32_MAX ? INT32_MAX : int32_t(t);
    // The work buffer follows the new picture in SetNewPicture; a picture
    // resized behind its back is not composed until it is handed in again.
    if (!m_pWork || !m_pWork->rows || !m_pNew || !m_pOld || !m_pNew->rows || m_pNew->width != m_pWork->width ||
        m_pNew->height != m_pWork->height)
        return;
    Compose(m_nTime);
}

void ScreenTransitionEffect::Reset() {
    m_nTime = 0;
    ekFreePixelBuffer(&m_pWork);
}

void RaggedWipeTransition::Compose(int32_t t) {
    const int w = m_pWork->width;
    for (int i = 0; i < m_pWork->height; ++i) {
        const int split = Clamp(Reach(t, w, 1000) + std::rand() % 100, 0, w);
        CopyRow(m_pWork, m_pNew, i, 0, split);
        CopyRow(m_pWork, m_pOld, i, split, w);
    }
}

void RowWipeTransition::Compose(int32_t t) {
    const int w = m_pWork->width;
    for (int i = 0; i < m_pWork->height; ++i) {
        const bool entered = i < Reach(t, m_pWork->height, 1000) + std::rand() % 100;
        CopyRow(m_pWork, entered ? m_pNew : m_pOld, i, 0, w);
    }
}

void MiddleOpenTransition::Compose(int32_t t) {
    const int w = m_pWork->width, mid = w / 2;
    for (int i = 0; i < m_pWork->height; ++i) {
        // abs(j - mid) < e: the columns mid - e + 1 .. mid + e - 1.
        const int64_t e = Reach(t, w, 2000) + std::rand() % 100;
        const int from = Clamp(mid - e + 1, 0, w), to = Clamp(mid + e, 0, w);
        CopyRow(m_pWork, m_pOld, i, 0, from);
        CopyRow(m_pWork, m_pNew, i, from, to);
        CopyRow(m_pWork, m_pOld, i, std::max(from, to), w);
    }
}

void SquareOpenTransition::Compose(int32_t t) {
    const int w = m_pWork->width, h = m_pWork->height, midX = w / 2, midY = h / 2;
    for (int i = 0; i < h; ++i) {
        const int64_t e = Reach(t, w, 1000) + std::rand() % 100;
        if (std::abs(i - midY) >= e) {
            CopyRow(m_pWork, m_pOld, i, 0, w);
            continue;
        }
        const int from = Clamp(midX - e + 1, 0, w), to = Clamp(midX + e, 0, w);
        CopyRow(m_pWork, m_pOld, i, 0, from);
        CopyRow(m_pWork, m_pNew, i, from, to);
        CopyRow(m_pWork, m_pOld, i, std::max(from, to), w);
    }
}

void DissolveTransition::Compose(int32_t t) {
    // A fresh random value per pixel, out of 1000: the old pixel stays while
    // it lies below 1000 - t. The C library's rand() costs about 16 ns a
    // call here, near a whole frame at 1024 x 768, so one call a frame seeds
    // the generator above. A 15-bit value r stands for r x 1000 / 32768, so
    // the test is r below the time's share of 32768.
    uint32_t lanes[kLanes];
    uint32_t seed = uint32_t(std::rand());
    for (uint32_t& lane : lanes) lane = seed = seed * kRandA + kRandC;
    const int64_t keepOld = std::clamp<int64_t>(1000 - int64_t(t), 0, 1000);
    const uint32_t below = uint32_t((keepOld * 32768 + 999) / 1000);

    const int w = m_pWork->width, h = m_pWork->height;
    for (int i = 0; i < h; ++i) {
        uint16_t* out = m_pWork->rows[i];
        const uint16_t* in = m_pNew->rows[i];
        const bool oldRow = i < m_pOld->height && m_pOld->rows;
        const int oldWidth = oldRow ? std::min(w, int(m_pOld->width)) : 0;
        const uint16_t* old = oldRow ? m_pOld->rows[i] : nullptr;
        int j = 0;
        for (; j + kLanes <= oldWidth; j += kLanes) {
#pragma GCC unroll 8
            for (int k = 0; k < kLanes; ++k)
                out[j + k] = Pick(NextValue(lanes[k]) < below, old[j + k], in[j + k]);
        }
        for (; j < w; j += kLanes)
            for (int k = 0; k < kLanes && j + k < w; ++k)
                out[j + k] = Pick(NextValue(lanes[k]) < below, j + k < oldWidth ? old[j + k] : 0, in[j + k]);
    }
}

void ZoomTransition::Compose(int32_t t) {
    ekClearPixelBuffer(m_pWork);
    const ekPixelBuffer* src = t >= 500 ? m_pNew : m_pOld;
    const double s = (t >= 500 ? t - 500 : 500 - t) * 0.002;
    if (!src->rows || s <= 0)
        return;
    const int w = m_pWork->width, h = m_pWork->height;
    const double sw = w * s, sh = h * s;
    // The copy is centred; sizes are held where int still holds them (only
    // times far past the second reach there).
    const int cw = int(std::min(sw, 1e9)), ch = int(std::min(sh, 1e9));
    const int x0 = int(std::max((w - sw) / 2, -1e9)), y0 = int(std::max((h - sh) / 2, -1e9));
    const int xFrom = std::max(0, -x0), xTo = int(std::min<int64_t>(cw, int64_t(w) - x0));
    const int yFrom = std::max(0, -y0), yTo = int(std::min<int64_t>(ch, int64_t(h) - y0));
    if (xFrom >= xTo)
        return;
    m_columns.resize(size_t(xTo - xFrom));
    for (int x = xFrom; x < xTo; ++x) {
        const double sx = x / s;
        m_columns[size_t(x - xFrom)] = sx < src->width ? int32_t(sx) : -1;
    }
    for (int y = yFrom; y < yTo; ++y) {
        const double sy = y / s;
        if (sy >= src->height)
            continue;
        const uint16_t* in = src->rows[int(sy)];
        uint16_t* out = m_pWork->rows[y0 + y];
        for (int x = xFrom; x < xTo; ++x) {
            const int32_t sx = m_columns[size_t(x - xFrom)];
            if (sx >= 0)
                out[x0 + x] = in[sx];
        }
    }
}
