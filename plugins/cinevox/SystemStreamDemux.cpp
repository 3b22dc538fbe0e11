/*
 * Pulls one elementary stream's payload out of a multiplexed MPEG-1 system stream. NextPacket
 * walks from start code to start code and stops with m_nLeft set to the payload bytes of a wanted
 * packet; RawRead copies those and calls it again whenever m_nLeft reaches 0. Once m_bEnd is set,
 * NextPacket finds nothing more until the stream is opened again.
 */
#include "plugins/cinevox/SystemStreamDemux.h"

#include <algorithm>

namespace {

enum : int {
    kEndCode = 0xB9,
    kPackStart = 0xBA,
    kSystemHeader = 0xBB,
    kPackHeaderBytes = 8,
    kSystemHeaderFixed = 6,
    kStreamEntryBytes = 3,
};

}  // namespace

SystemStreamDemux::~SystemStreamDemux() { Close(); }

int SystemStreamDemux::Open(MediaStream* inner, int streamId, int skipSystemHeader) {
    Close();
    if (!inner || inner == this || !(inner->Flags() & kStreamReadable))
        return -1;
    m_pInner = inner;
    m_nStreamId = streamId & 0xFF;
    m_nSkipSystemHeader = skipSystemHeader;
    m_nLeft = 0;
    m_bEnd = false;
    // The first packet is found here, so a stream without one fails to open, and the first read
    // starts with m_nLeft already set.
    if (!NextPacket()) {
        m_pInner = nullptr;
        return -1;
    }
    SetOpen(kStreamReadable, 0);
    return 0;
}

int SystemStreamDemux::Close() {
    const int result = MediaStream::Close();
    m_pInner = nullptr;
    m_nLeft = 0;
    m_bEnd = false;
    return result;
}

// The marker byte is only peeked at, so the counts skipped below include it. With length 7 and a
// first byte of 0x21, five bytes go to the time stamp and *left is 2.
bool SystemStreamDemux::ReadPacketHeader(int64_t length, int64_t* left) {
    // Header bytes come off the length; those that would pass it end the
    // packet there, so a packet never reaches into the next one.
    int64_t budget = length;
    auto skip = [&](int64_t n) {
        n = std::min(n, budget);
        m_pInner->Read(nullptr, n);
        budget -= n;
    };
    // Any run of 0xFF stuffing bytes may come before the header fields.
    while (budget > 0 && m_pInner->PeekByte() == 0xFF)
        skip(1);
    int64_t b = budget > 0 ? m_pInner->PeekByte() : -1;
    if (b >= 0 && (b & 0xC0) == 0x40) {
        skip(2);  // buffer scale and size
        b = budget > 0 ? m_pInner->PeekByte() : -1;
    }
    *left = 0;
    // With the budget used up, the packet is merely empty and the search goes on; with budget
    // left, the inner stream has ended.
    if (b < 0)
        return budget == 0;  // the header took the whole packet
    if ((b & 0xF0) == 0x20)
        skip(5);  // presentation time stamp
    else if ((b & 0xF0) == 0x30)
        skip(10);  // presentation and decoding time stamps
    else if (b == 0x0F)
        skip(1);
    else {
        skip(budget);
        return false;
    }
    *left = budget;
    return true;
}

bool SystemStreamDemux::SkipSystemHeader() {
    const int64_t length = m_pInner->ReadBE16();
    if (length < 0)
        return false;
    if (m_nSkipSystemHeader)
        return m_pInner->Read(nullptr, length) == length;
    // The fixed part, then one entry per stream while the next byte says
    // one follows; a length too short for them ends the stream.
    if (length < kSystemHeaderFixed)
        return false;
    // A length of 12 leaves 6 here, which is two entries of 3 bytes.
    int64_t rest = length - kSystemHeaderFixed;
    if (m_pInner->Read(nullptr, kSystemHeaderFixed) < kSystemHeaderFixed)
        return false;
    for (;;) {
        const int64_t b = m_pInner->PeekByte();
        // Stream entries have their top bit set. At rest 0 the peeked byte already belongs to
        // whatever follows the header.
        if (b < 0 || !(b & 0x80) || rest == 0)
            break;
        if (rest < kStreamEntryBytes)
            return false;
        if (m_pInner->Read(nullptr, kStreamEntryBytes) < kStreamEntryBytes)
            return false;
        rest -= kStreamEntryBytes;
    }
    return m_pInner->Read(nullptr, rest) == rest;
}

bool SystemStreamDemux::NextPacket() {
    m_nLeft = 0;
    while (!m_bEnd) {
        const int64_t code = m_pInner->PeekBE32();
        if (code < 0)
            break;
        // A start code is 00 00 01 and an id: 0x000001C0 shifted by 8 gives 1, with id 0xC0.
        // Anything else moves on by a single byte, so a code is found at any alignment.
        if ((code >> 8) != 1) {
            m_pInner->Read(nullptr, 1);
            continue;
        }
        m_pInner->Read(nullptr, 4);
        const int id = int(code & 0xFF);
        // The second test keeps pack, system header and end codes from being taken for packets,
        // whatever id was asked for.
        if (id == m_nStreamId && id > kSystemHeader) {
            const int64_t length = m_pInner->ReadBE16();
            if (length < 0)
                break;
            int64_t left = 0;
            if (!ReadPacketHeader(length, &left))
                break;
            // A packet without payload does not end the stream; the loop goes on to the next code.
            if (left > 0) {
                m_nLeft = left;
                return true;
            }
        } else if (id == kEndCode) {
            m_pInner->Read(nullptr, 1);
            break;
        } else if (id == kPackStart) {
            if (m_pInner->Read(nullptr, kPackHeaderBytes) < kPackHeaderBytes)
                break;
        } else if (id == kSystemHeader) {
            if (!SkipSystemHeader())
                break;
        } else if (id > kSystemHeader) {
            const int64_t length = m_pInner->ReadBE16();
            if (length < 0 || m_pInner->Read(nullptr, length) < length)
                break;
        }
        // Ids below the end code: nothing more to step over.
    }
    m_bEnd = true;
    return false;
}

int64_t SystemStreamDemux::RawRead(void* buffer, int64_t n) {
    auto* out = static_cast<uint8_t*>(buffer);
    int64_t got = 0;
    while (got < n) {
        if (m_nLeft == 0 && !NextPacket())
            break;
        const int64_t want = std::min(n - got, m_nLeft);
        const int64_t r = m_pInner->Read(out + got, want);
        got += r;
        m_nLeft -= r;
        // The packet promised more than the inner stream held, so the end flag is set and the
        // bytes got so far are returned.
        if (r < want) {
            m_nLeft = 0;
            m_bEnd = true;
            break;
        }
    }
    return got;
}

int64_t SystemStreamDemux::DoControl(int code, void* pointer, int64_t value) {
    if (code == kCtlAtEnd)
        return m_bEnd ? 1 : 0;
    return MediaStream::DoControl(code, pointer, value);
}
