// A part of another stream, from a start offset for a length, shown as a
// stream of its own at position 0. Over a stream that seeks, the start and
// length are held inside the inner stream's size; over one that cannot,
// the range must start at the inner stream's position and is read-only.
#pragma once
#include "plugins/cinevox/MediaStream.h"

class RangeStream final : public MediaStream {
public:
    RangeStream() = default;
    ~RangeStream() override;

    // 0 or -1. The inner stream is not owned and must outlive the range.
    int Open(MediaStream* inner, int64_t start, int64_t length);
    int Close() override;

    int64_t Start() const { return m_nStart; }
    int64_t Length() const { return m_nLength; }

protected:
    int64_t RawRead(void* buffer, int64_t n) override;
    int64_t RawPeek(void* buffer, int64_t n) override;
    int64_t RawWrite(const void* data, int64_t n) override;
    int64_t RawSeek(int64_t position) override;

private:
    MediaStream* m_pInner = nullptr;
    int64_t m_nStart = 0;
    int64_t m_nAt = 0;  // position in the range
    int64_t m_nLength = 0;
};
