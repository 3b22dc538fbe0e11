/*
 * Presents a window of another stream as a stream of its own. Open settles the window's start and
 * length, and the raw read, peek and write cut a request to what is left of it before handing it
 * to the inner stream. They share m_nAt, the offset inside the window, which read and write
 * advance by the count really moved.
 */
#include "plugins/cinevox/RangeStream.h"

#include <algorithm>

RangeStream::~RangeStream() { Close(); }

int RangeStream::Open(MediaStream* inner, int64_t start, int64_t length) {
    Close();
    if (!inner || inner == this)
        return -1;
    int flags = inner->Flags() & ~kStreamCuttable;
    if (!(flags & kStreamOpen))
        return -1;
    if (flags & kStreamSeekable) {
        const int64_t size = inner->Size();
        // In an inner stream of 100 bytes, start 90 with length 50 becomes length 10.
        start = std::min(std::max<int64_t>(start, 0), size);
        length = std::min(std::max<int64_t>(length, 0), size - start);
    } else if ((flags & kStreamReadable) && start == inner->Position()) {
        flags = kStreamReadable;
        length = std::max<int64_t>(length, 0);
    } else {
        return -1;
    }
    m_pInner = inner;
    m_nStart = start;
    m_nAt = 0;
    m_nLength = length;
    SetOpen(flags & ~kStreamOpen, length);
    return 0;
}

int RangeStream::Close() {
    const int result = MediaStream::Close();
    m_pInner = nullptr;
    m_nStart = m_nAt = m_nLength = 0;
    return result;
}

int64_t RangeStream::RawRead(void* buffer, int64_t n) {
    const int64_t want = std::min(n, m_nLength - m_nAt);
    if (want <= 0)
        return 0;
    // Other users may have moved a seekable inner stream since the last call, so its position is
    // set again.
    if (m_pInner->Flags() & kStreamSeekable)
        m_pInner->Seek(m_nStart + m_nAt);
    const int64_t got = m_pInner->Read(buffer, want);
    m_nAt += got;
    return got;
}

int64_t RangeStream::RawPeek(void* buffer, int64_t n) {
    const int64_t want = std::min(n, m_nLength - m_nAt);
    return want > 0 ? m_pInner->Peek(buffer, want) : 0;
}

int64_t RangeStream::RawWrite(const void* data, int64_t n) {
    const int64_t want = std::min(n, m_nLength - m_nAt);
    if (want <= 0)
        return 0;
    m_pInner->Seek(m_nStart + m_nAt);
    const int64_t written = m_pInner->Write(data, want);
    m_nAt += written;
    return written;
}

int64_t RangeStream::RawSeek(int64_t position) {
    m_nAt = std::min(std::max<int64_t>(position, 0), m_nLength);
    return m_nAt;
}
