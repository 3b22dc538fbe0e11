#include "plugins/cinevox/ekVideoRenderer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

const char* const kVideoRendererClassId = "{0649DE1F-DADB-4B00-B243-1EEF6F38E341}";

namespace {

// Frames are at most this big on a side: the sizes come from the stream.
constexpr int32_t kMaxSide = 8192;

// A pixel buffer of width x height with a pitch of width x 2, its rows in
// one block after the row table.
ekPixelBuffer* CreateFrame(int32_t width, int32_t height) {
    const size_t rows = size_t(height) * sizeof(uint16_t*);
    const size_t pixels = size_t(width) * size_t(height) * 2;
    auto* block = static_cast<uint8_t*>(std::calloc(1, sizeof(ekPixelBuffer) + rows + pixels));
    if (!block)
        return nullptr;
    auto* b = reinterpret_cast<ekPixelBuffer*>(block);
    b->width = width;
    b->height = height;
    b->pitch = width * 2;
    b->rows = reinterpret_cast<uint16_t**>(block + sizeof(ekPixelBuffer));
    auto* first = reinterpret_cast<uint16_t*>(block + sizeof(ekPixelBuffer) + rows);
    for (int32_t y = 0; y < height; ++y)
        b->rows[y] = first + size_t(y) * size_t(width);
    return b;
}

}  // namespace

ekVideoRenderer::~ekVideoRenderer() { FreeFrame(); }

void ekVideoRenderer::FreeFrame() {
    std::free(m_pFrame);
    m_pFrame = nullptr;
}

int ekVideoRenderer::CheckMediaType(const VideoMediaType* type) const {
    if (!type)
        return kRendererPointer;
    if (type->formatType != kFormatVideoInfo)
        return kRendererInvalidArg;
    if (type->majorType != kMediaTypeVideo)
        return kRendererFail;
    return type->subtype == kSubtypeRgb24 ? kRendererOk : kRendererFail;
}

int ekVideoRenderer::SetMediaType(const VideoMediaType* type) {
    if (!type)
        return kRendererPointer;
    std::lock_guard<std::mutex> guard(m_lock);
    FreeFrame();
    const int32_t width = type->width;
    const int32_t height = type->height < 0 ? -type->height : type->height;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        m_nWidth = m_nHeight = m_nStride = 0;
        return kRendererOk;  // no frame: samples are refused
    }
    m_nWidth = width;
    m_nHeight = height;
    m_nStride = (width * 3 + 3) & ~3;
    m_pFrame = CreateFrame(width, height);
    return kRendererOk;
}

int ekVideoRenderer::DoRenderSample(const VideoSample* sample) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_pFrame)
        return kRendererFail;
    if (!sample || !sample->data)
        return kRendererPointer;
    // A sample shorter than the picture is refused rather than read past.
    if (sample->size < int64_t(m_nStride) * m_nHeight)
        return kRendererFail;
    // Stored bottom row first: source row r is picture row height - 1 - r.
    for (int32_t r = 0; r < m_nHeight; ++r) {
        const uint8_t* src = sample->data + size_t(r) * size_t(m_nStride);
        uint16_t* dst = m_pFrame->rows[m_nHeight - 1 - r];
        for (int32_t x = 0; x < m_nWidth; ++x) {
            const uint8_t b = src[3 * x], g = src[3 * x + 1], red = src[3 * x + 2];
            dst[x] = uint16_t((red >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
        }
    }
    return kRendererOk;
}

bool ekVideoRenderer::DrawTo(ekPixelBuffer* target) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!target || !m_pFrame || !target->rows)
        return false;
    // Centred with integer halves; alpha 255 is a plain copy, clipped.
    const int x0 = (target->width - m_pFrame->width) / 2;
    const int y0 = (target->height - m_pFrame->height) / 2;
    for (int y = 0; y < m_pFrame->height; ++y) {
        const int ty = y0 + y;
        if (ty < 0 || ty >= target->height)
            continue;
        const int from = std::max(0, -x0);
        const int to = std::min(m_pFrame->width, target->width - x0);
        if (to > from)
            std::memcpy(target->rows[ty] + x0 + from, m_pFrame->rows[y] + from, size_t(to - from) * 2);
    }
    return true;
}
