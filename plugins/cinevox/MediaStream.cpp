/*
 * Buffers reads and writes for streams that supply the Raw methods, and adds peeking, bit access,
 * a tee and numbered controls. In a chain, reads, writes, seeks and controls go to the last
 * stream, so its position, flags and buffers are the ones that count. A derived class calls
 * SetOpen once its source is ready. Read-ahead leaves the raw stream beyond m_nPos, and a seek, a
 * write or a resize has to settle that difference first. Seekable streams write straight through,
 * while one-way output may wait in a write buffer, so closing has to flush.
 */
#include "plugins/cinevox/MediaStream.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Buffers are asked for by outside callers: keep them to a sane size.
constexpr int64_t kMaxBuffer = int64_t(64) << 20;

}  // namespace

MediaStream::MediaStream() = default;

// In a destructor the Raw methods reached are the ones of this class, which write nothing; a
// derived class that buffers output flushes in its own destructor, as FileStream does.
MediaStream::~MediaStream() { MediaStream::Close(); }

MediaStream* MediaStream::Last() {
    MediaStream* s = this;
    while (s->m_pNext)
        s = s->m_pNext;
    return s;
}

// An owned stream that is replaced is deleted, one not owned is just let go. Chaining a stream to
// itself unlinks it, as Last() would never end on such a loop.
void MediaStream::Chain(MediaStream* next, bool owned) {
    if (m_pNext && m_bOwnNext && m_pNext != next)
        delete m_pNext;
    m_pNext = next == this ? nullptr : next;
    m_bOwnNext = m_pNext && owned;
}

void MediaStream::SetOpen(int flags, int64_t size) {
    m_nFlags = flags | kStreamOpen;
    m_nPos = 0;
    m_nSize = size;
    m_nBufFill = m_nBufOff = m_nBufStart = 0;
    m_nWriteFill = 0;
    m_nReadBitsLeft = 0;
    m_nWriteBits = 0;
    m_nWriteBitCount = 0;
    m_bEndHit = m_bError = false;
}

bool MediaStream::FlushOutput() {
    if (!(m_nFlags & kStreamWritable))
        return true;
    // The bits go first: their last byte passes through Write and may land in the buffer flushed
    // next.
    FlushBits();
    return FlushWriteBuffer();
}

// Drops the buffers, the fill byte and the tee, so they have to be set again after the next
// opening; the bit orders and the bit fill stay. The tee is only forgotten, while a chained stream
// is deleted if owned and closed if not.
void MediaStream::ResetClosed() {
    m_nFlags = 0;
    m_nPos = m_nSize = 0;
    m_pHeap.reset();
    m_pBuf = nullptr;
    m_nBufCap = m_nBufFill = m_nBufOff = m_nBufStart = 0;
    m_pWriteHeap.reset();
    m_pWriteBuf = nullptr;
    m_nWriteCap = m_nWriteFill = 0;
    m_nReadBitsLeft = 0;
    m_nWriteBits = 0;
    m_nWriteBitCount = 0;
    m_nFillByte = -1;
    m_bEndHit = m_bError = false;
    m_pTee = nullptr;
    if (m_pNext) {
        MediaStream* next = m_pNext;
        const bool owned = m_bOwnNext;
        m_pNext = nullptr;
        m_bOwnNext = false;
        if (owned)
            delete next;
        else
            next->Close();
    }
}

int MediaStream::Close() {
    const bool ok = FlushOutput();
    ResetClosed();
    return ok ? 0 : -1;
}

int64_t MediaStream::RawRead(void*, int64_t) { return 0; }
int64_t MediaStream::RawPeek(void*, int64_t) { return 0; }
int64_t MediaStream::RawWrite(const void*, int64_t) { return 0; }
int64_t MediaStream::RawSeek(int64_t position) { return position; }

// After 10 bytes read from a 256-byte fill the raw stream stands 246 bytes past m_nPos; this moves
// it back. A stream that cannot seek loses the unread bytes.
void MediaStream::GiveBackReadAhead() {
    if (m_nBufFill == 0)
        return;
    const bool moved = RawPosition() != m_nPos;
    m_nBufFill = m_nBufOff = 0;
    m_nBufStart = m_nPos;
    if (moved && (m_nFlags & kStreamSeekable))
        m_nPos = RawSeek(m_nPos);
}

// Marks the end as hit after a short transfer, and pads the caller's buffer when a fill byte is
// set. The padding is not in the count that Read and Peek return.
void MediaStream::Fill(uint8_t* out, int64_t got, int64_t n) {
    if (got >= n)
        return;
    m_bEndHit = true;
    if (out && m_nFillByte >= 0)
        std::memset(out + got, m_nFillByte, size_t(n - got));
}

int64_t MediaStream::Read(void* buffer, int64_t n) {
    if (m_pNext)
        return Last()->Read(buffer, n);
    if (!(m_nFlags & kStreamReadable) || n < 1)
        return 0;
    // A null buffer skips. The bytes still pass through Read, so the tee gets them and one-way
    // streams can skip too.
    if (!buffer) {
        uint8_t scratch[256];
        int64_t skipped = 0;
        while (skipped < n) {
            const int64_t want = std::min<int64_t>(n - skipped, sizeof scratch);
            const int64_t got = Read(scratch, want);
            skipped += got;
            if (got < want)
                break;
        }
        return skipped;
    }
    m_nReadBitsLeft = 0;
    auto* out = static_cast<uint8_t*>(buffer);
    int64_t got = 0;
    // With 20 bytes buffered and a capacity of 256, a read of 300 takes those 20 and then 280
    // straight from the stream; a read of 100 takes the 20, refills the buffer and copies 80.
    while (got < n) {
        const int64_t avail = m_nBufFill - m_nBufOff;
        if (avail > 0) {
            const int64_t k = std::min(avail, n - got);
            std::memcpy(out + got, m_pBuf + m_nBufOff, size_t(k));
            m_nBufOff += k;
            got += k;
            m_nPos += k;
            continue;
        }
        // The buffer is used up: the raw stream stands at the position.
        m_nBufFill = m_nBufOff = 0;
        m_nBufStart = m_nPos;
        const int64_t left = n - got;
        if (m_nBufCap == 0 || left >= m_nBufCap) {
            // Large reads go straight to the stream.
            const int64_t r = RawRead(out + got, left);
            if (r <= 0)
                break;
            got += r;
            m_nPos += r;
            continue;
        }
        const int64_t r = RawRead(m_pBuf, m_nBufCap);
        if (r <= 0)
            break;
        m_nBufFill = r;
    }
    Fill(out, got, n);
    if (m_pTee && got > 0)
        m_pTee->Write(out, got);
    return got;
}

int64_t MediaStream::Peek(void* buffer, int64_t n) {
    if (m_pNext)
        return Last()->Peek(buffer, n);
    if (!(m_nFlags & kStreamReadable) || n < 1 || !buffer)
        return 0;
    auto* out = static_cast<uint8_t*>(buffer);
    int64_t got = 0;
    if ((m_nFlags & kStreamSeekable) && !m_bPeekThrough) {
        const int64_t at = m_nPos;
        // Read and Seek both clear the bit count, so it is saved and put back last.
        const int bits = m_nReadBitsLeft;
        MediaStream* tee = m_pTee;
        m_pTee = nullptr;  // peeked bytes reach the tee when they are read
        got = Read(out, n);
        m_pTee = tee;
        Seek(at);
        m_nReadBitsLeft = bits;
        return got;
    }
    if (m_nBufCap >= n) {
        // Read ahead into the buffer, keeping what is unread at its front.
        const int64_t unread = m_nBufFill - m_nBufOff;
        // With 6 of 256 bytes unread, a peek of 12 moves the 6 to the front and asks the stream
        // for up to 250 more. m_nPos does not change, since nothing is consumed.
        if (unread < n) {
            if (unread > 0)
                std::memmove(m_pBuf, m_pBuf + m_nBufOff, size_t(unread));
            m_nBufStart += m_nBufOff;
            m_nBufFill = unread;
            m_nBufOff = 0;
            while (m_nBufFill < n) {
                const int64_t r = RawRead(m_pBuf + m_nBufFill, m_nBufCap - m_nBufFill);
                if (r <= 0)
                    break;
                m_nBufFill += r;
            }
        }
        got = std::min(n, m_nBufFill - m_nBufOff);
        std::memcpy(out, m_pBuf + m_nBufOff, size_t(got));
    } else {
        // The peek is larger than the buffer: the unread bytes come first, and RawPeek supplies
        // the rest from where the raw stream stands, without using it up.
        const int64_t unread = m_nBufFill - m_nBufOff;
        if (unread > 0)
            std::memcpy(out, m_pBuf + m_nBufOff, size_t(unread));
        got = unread;
        const int64_t r = RawPeek(out + unread, n - unread);
        if (r > 0)
            got += r;
    }
    Fill(out, got, n);
    return got;
}

bool MediaStream::FlushWriteBuffer() {
    if (m_nWriteFill == 0)
        return true;
    const int64_t w = RawWrite(m_pWriteBuf, m_nWriteFill);
    const bool whole = w == m_nWriteFill;
    if (!whole)
        m_bError = true;
    // The buffer is emptied even when the write fell short; the bytes are not tried again, and
    // m_bError records it.
    m_nWriteFill = 0;
    return whole;
}

int64_t MediaStream::Write(const void* data, int64_t n) {
    if (m_pNext)
        return Last()->Write(data, n);
    if (!(m_nFlags & kStreamWritable) || n < 1 || !data)
        return 0;
    int64_t written = 0;
    if (m_nFlags & kStreamSeekable) {
        // Written straight through at the position.
        GiveBackReadAhead();
        written = std::max<int64_t>(0, RawWrite(data, n));
        m_nPos += written;
        m_nSize = std::max(m_nSize, m_nPos);
    } else if (m_nWriteCap > 0) {
        const auto* in = static_cast<const uint8_t*>(data);
        while (written < n) {
            // With 30 bytes waiting in a buffer of 100, a write of 250 adds 70, flushes, and sends
            // the other 180 straight through. Going direct needs an empty buffer, or the bytes
            // would leave out of order.
            if (m_nWriteFill == 0 && n - written >= m_nWriteCap) {
                const int64_t w = std::max<int64_t>(0, RawWrite(in + written, n - written));
                written += w;
                break;
            }
            const int64_t k = std::min(n - written, m_nWriteCap - m_nWriteFill);
            std::memcpy(m_pWriteBuf + m_nWriteFill, in + written, size_t(k));
            m_nWriteFill += k;
            written += k;
            if (m_nWriteFill == m_nWriteCap && !FlushWriteBuffer())
                break;
        }
        m_nPos += written;
        m_nSize = m_nPos;
    } else {
        written = std::max<int64_t>(0, RawWrite(data, n));
        m_nPos += written;
        m_nSize = m_nPos;
    }
    if (written < n)
        m_bError = true;
    return written;
}

// Returns the position reached, and a stream that cannot seek returns the one it has, so callers
// compare the result with what they asked for.
int64_t MediaStream::Seek(int64_t position) {
    if (m_pNext)
        return Last()->Seek(position);
    if (!(m_nFlags & kStreamSeekable))
        return m_nPos;
    if (position < 0)
        position = 0;
    m_nReadBitsLeft = 0;
    // A buffer holding bytes 1000 to 1255 serves a seek to 1100 by setting the offset to 100.
    // Position 1256 is accepted too: the buffer is then used up and the raw stream stands just
    // there.
    if (m_nBufFill > 0 && position >= m_nBufStart && position <= m_nBufStart + m_nBufFill) {
        m_nBufOff = position - m_nBufStart;
        m_nPos = position;
        return m_nPos;
    }
    if (m_nBufFill == 0 && position == m_nPos)
        return m_nPos;
    m_nBufFill = m_nBufOff = 0;
    const int64_t at = RawSeek(position);
    m_nPos = at >= 0 ? at : m_nPos;
    m_nBufStart = m_nPos;
    return m_nPos;
}

// The chain's last stream holds the live position, so the target is worked out from that one.
int64_t MediaStream::SeekRelative(int64_t offset) { return Seek(Last()->m_nPos + offset); }

int64_t MediaStream::SeekFromEnd(int64_t offset) { return Seek(Last()->m_nSize + offset); }

// bytes is at most 4, the size of b. The wide result keeps the -1 of a short read apart from
// 0xFFFFFFFF. Bytes 01 02 give 258 big-endian and 513 little-endian.
int64_t MediaStream::ReadValue(int bytes, bool bigEndian, bool peek) {
    uint8_t b[4];
    if ((peek ? Peek(b, bytes) : Read(b, bytes)) < bytes)
        return -1;
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= uint32_t(b[i]) << (8 * (bigEndian ? bytes - 1 - i : i));
    return v;
}

int64_t MediaStream::ReadByte() { return ReadValue(1, true, false); }
int64_t MediaStream::ReadBE16() { return ReadValue(2, true, false); }
int64_t MediaStream::ReadBE32() { return ReadValue(4, true, false); }
int64_t MediaStream::ReadLE32() { return ReadValue(4, false, false); }
int64_t MediaStream::PeekByte() { return ReadValue(1, true, true); }
int64_t MediaStream::PeekBE16() { return ReadValue(2, true, true); }
int64_t MediaStream::PeekBE32() { return ReadValue(4, true, true); }
int64_t MediaStream::PeekLE32() { return ReadValue(4, false, true); }

// With 5 bits left, skipping 20 uses those 5, then one whole byte, then 7 bits of the next,
// leaving 1. It stops early when the input ends.
void MediaStream::SkipBits(int64_t count) {
    if (m_pNext)
        return Last()->SkipBits(count);
    while (count > 0) {
        if (m_nReadBitsLeft == 0) {
            // Whole bytes at once, then the rest of one.
            if (count >= 8) {
                const int64_t bytes = count / 8;
                if (Read(nullptr, bytes) < bytes)
                    return;
                count -= bytes * 8;
                continue;
            }
            uint8_t b;
            if (Read(&b, 1) < 1)
                return;
            m_nReadBitsLeft = 8;
        }
        const int k = int(std::min<int64_t>(count, m_nReadBitsLeft));
        m_nReadBitsLeft -= k;
        count -= k;
    }
}

void MediaStream::AlignBits() { Last()->m_nReadBitsLeft = 0; }

// Writing 6 in 3 bits to an empty byte gives 0xC0 in order 0, high bit first from the top, and
// 0x06 in order 1, low bit first from the bottom. Full bytes go to Write; the rest waits for more
// bits or FlushBits.
void MediaStream::WriteBits(uint32_t value, int count) {
    if (m_pNext)
        return Last()->WriteBits(value, count);
    for (int i = 0; i < count && i < 32; ++i) {
        // High bit first: the value's bits from the top of count.
        const uint32_t bit = m_nWriteBitOrder ? (value >> i) & 1 : (value >> (count - 1 - i)) & 1;
        if (m_nWriteBitOrder)
            m_nWriteBits |= bit << m_nWriteBitCount;
        else
            m_nWriteBits |= bit << (7 - m_nWriteBitCount);
        if (++m_nWriteBitCount == 8) {
            const uint8_t byte = uint8_t(m_nWriteBits);
            m_nWriteBits = 0;
            m_nWriteBitCount = 0;
            Write(&byte, 1);
        }
    }
}

void MediaStream::FlushBits() {
    if (m_pNext)
        return Last()->FlushBits();
    if (m_nWriteBitCount == 0)
        return;
    // With a bit fill of 1, the 3 bits of 0xC0 are completed to 0xDF in order 0, and those of 0x06
    // to 0xFE in order 1.
    for (int i = m_nWriteBitCount; i < 8; ++i)
        m_nWriteBits |= uint32_t(m_nBitFill & 1) << (m_nWriteBitOrder ? i : 7 - i);
    const uint8_t byte = uint8_t(m_nWriteBits);
    m_nWriteBits = 0;
    m_nWriteBitCount = 0;
    Write(&byte, 1);
}

bool MediaStream::SetReadCapacity(int64_t capacity) {
    if (capacity < 0 || capacity > kMaxBuffer)
        return false;
    if (m_nFlags & kStreamSeekable)
        GiveBackReadAhead();
    const int64_t unread = m_nBufFill - m_nBufOff;
    capacity = std::max(capacity, unread);  // unread bytes of a one-way stream stay
    uint8_t* buf = m_inline;
    std::unique_ptr<uint8_t[]> heap;
    // Allocated before the buffer is replaced, so a failure leaves the old one in use.
    if (capacity > int64_t(sizeof m_inline)) {
        heap.reset(new (std::nothrow) uint8_t[size_t(capacity)]);
        if (!heap)
            return false;
        buf = heap.get();
    }
    // The old and new buffers may both be m_inline, hence memmove; the old heap block must live
    // until this copy is done.
    if (unread > 0)
        std::memmove(buf, m_pBuf + m_nBufOff, size_t(unread));
    m_nBufStart += m_nBufOff;
    m_nBufFill = unread;
    m_nBufOff = 0;
    m_pHeap = std::move(heap);
    m_pBuf = capacity ? buf : nullptr;
    m_nBufCap = capacity;
    return true;
}

bool MediaStream::SetWriteCapacity(int64_t capacity) {
    if (capacity < 0 || capacity > kMaxBuffer || !FlushWriteBuffer())
        return false;
    m_pWriteHeap.reset();
    m_pWriteBuf = m_writeInline;
    if (capacity > int64_t(sizeof m_writeInline)) {
        m_pWriteHeap.reset(new (std::nothrow) uint8_t[size_t(capacity)]);
        if (!m_pWriteHeap) {
            m_nWriteCap = 0;
            return false;
        }
        m_pWriteBuf = m_pWriteHeap.get();
    }
    m_nWriteCap = capacity;
    return true;
}

// DoControl is virtual, so the last stream's own class answers first and passes on what it does
// not handle, as FileStream does.
int64_t MediaStream::Control(int code, void* pointer, int64_t value) { return Last()->DoControl(code, pointer, value); }

int64_t MediaStream::DoControl(int code, void* pointer, int64_t value) {
    const bool seekable = m_nFlags & kStreamSeekable;
    switch (code) {
    case kCtlPosition: return m_nPos;
    case kCtlCount: return seekable ? m_nPos : m_nSize;
    case kCtlInputEnd:
        if (!(m_nFlags & kStreamReadable))
            return 1;
        return m_nBufFill == m_nBufOff && DoControl(kCtlAtEnd, nullptr, 0) ? 1 : 0;
    case kCtlOutputEnd:
        if (!(m_nFlags & kStreamWritable))
            return 1;
        if (seekable)
            return m_nPos == m_nSize && !(m_nFlags & kStreamCuttable) ? 1 : 0;
        return DoControl(kCtlClassOutputEnd, nullptr, 0);
    case kCtlSize: return m_nSize;
    case kCtlEndHit: return m_bEndHit;
    case kCtlTakeEndHit: {
        const bool hit = m_bEndHit;
        m_bEndHit = false;
        return hit;
    }
    case kCtlError: return m_bError;
    case kCtlTakeError: {
        const bool error = m_bError;
        m_bError = false;
        return error;
    }
    case 13:
    case 14: return m_nSize - m_nPos;
    // Answers the capacity in force, which can exceed the request: with 40 unread bytes in a
    // one-way stream, asking for 10 gives 40.
    case kCtlSetReadBuffer: return SetReadCapacity(value) ? m_nBufCap : -1;
    case kCtlReadBuffer: return m_nBufCap;
    case kCtlBuffered: return m_nBufFill - m_nBufOff;
    // Seekable streams do not use the write buffer, so the request sizes their read buffer
    // instead.
    case kCtlSetWriteBuffer:
        if (seekable)
            return SetReadCapacity(value) ? m_nBufCap : -1;
        return SetWriteCapacity(value) ? m_nWriteCap : -1;
    case kCtlWriteBuffer: return seekable ? m_nBufCap : m_nWriteCap;
    case kCtlReadOffset: return m_nBufOff;
    case kCtlSetFillByte: {
        const int old = m_nFillByte;
        m_nFillByte = value < 0 ? -1 : int(value & 0xFF);
        return old;
    }
    case kCtlFillByte: return m_nFillByte;
    case kCtlSetReadBitOrder: {
        const int old = m_nReadBitOrder;
        m_nReadBitOrder = value ? 1 : 0;
        return old;
    }
    case 24: return m_nReadBitOrder;
    case kCtlSetWriteBitOrder: {
        const int old = m_nWriteBitOrder;
        m_nWriteBitOrder = value ? 1 : 0;
        return old;
    }
    case 26: return m_nWriteBitOrder;
    case kCtlSetBitFill: {
        const int old = m_nBitFill;
        m_nBitFill = value ? 1 : 0;
        return old;
    }
    case 28: return m_nBitFill;
    case kCtlFlushWrite: return FlushWriteBuffer() ? 0 : -1;
    case 30: m_nWriteFill = 0; return 0;
    // On a one-way stream only 32 empties the read buffer; kCtlFlushRead leaves it alone.
    case kCtlFlushRead:
    case 32:
        // A stream that seeks gets its read-ahead back; one that cannot
        // drops it.
        if (seekable)
            GiveBackReadAhead();
        else if (code == 32)
            m_nBufFill = m_nBufOff = 0;
        return 0;
    case kCtlFlushBoth:
    case 34: {
        const bool ok = code == kCtlFlushBoth ? FlushWriteBuffer() : (m_nWriteFill = 0, true);
        if (seekable)
            GiveBackReadAhead();
        else if (code == 34)
            m_nBufFill = m_nBufOff = 0;
        return ok ? 0 : -1;
    }
    case kCtlFinishReading:
        m_nReadBitsLeft = 0;
        if (seekable)
            GiveBackReadAhead();
        else {
            m_nBufFill = m_nBufOff = 0;
            m_nFlags &= ~kStreamReadable;
        }
        return 0;
    case kCtlFinishWriting: {
        const bool ok = FlushOutput();
        // With the flag gone, later writes take nothing and the flush in Close has nothing to do.
        m_nFlags &= ~kStreamWritable;
        return ok ? 0 : -1;
    }
    case kCtlFlushBits: FlushBits(); return 0;
    case kCtlAtEnd: return m_nPos == m_nSize ? 1 : 0;
    case kCtlSetTee: {
        // The pointer must have been made from a MediaStream*, as the cast checks nothing. A
        // stream is not its own tee, since Read would then write back into it.
        auto* tee = static_cast<MediaStream*>(pointer);
        m_pTee = tee == this ? nullptr : tee;
        return 0;
    }
    default: return 0;
    }
}
