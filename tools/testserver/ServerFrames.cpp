/*
 * Builds frames for the client and cuts the client's byte stream back into records. A frame is a
 * fixed-size header, left readable, followed by a record whose bytes are scrambled by type and
 * length. The reader works in two layers: NextFrame finds frame borders in the buffered bytes, and
 * Next descrambles what it returns. AppendEcho skips the plain text altogether by joining both
 * substitutions into one table set.
 */
#include "tools/testserver/ServerFrames.h"

#include "client/shell/net/PacketScrambler.h"
#include "client/shell/net/SKelGPHeader.h"

namespace testserver {

std::string EncodeFrame(uint16_t type, const std::string& record) {
    // The header takes a 16-bit length, so a record must not exceed 65535 bytes.
    const uint16_t length = static_cast<uint16_t>(record.size());
    std::string frame(SKelGPHeader::kSize + record.size(), '\0');
    SKelGPHeader::For(type, length).Write(reinterpret_cast<unsigned char*>(&frame[0]));
    frame.replace(SKelGPHeader::kSize, record.size(), record);
    ServerScrambleRecord(&frame[SKelGPHeader::kSize], type, length);
    return frame;
}

namespace {

SubstTableSet MakeEchoTables() {
    SubstTableSet echo;
    // The inner lookup undoes the client's sending table, the outer one applies the inverse of its
    // receiving table; swapping them would give the client different bytes.
    for (size_t k = 0; k < echo.size(); ++k)
        for (int b = 0; b < 256; ++b)
            echo[k][b] = RecvSubstInverse[k][SendSubstInverse[k][b]];
    return echo;
}

}  // namespace

void AppendEcho(std::string_view frame, std::string* out) {
    static const SubstTableSet echo = MakeEchoTables();
    // The output may already hold queued frames, so the offset is taken before appending and only
    // the new record is substituted, in place.
    const size_t at = out->size();
    out->append(frame.data(), frame.size());
    const SKelGPHeader h = SKelGPHeader::Read(reinterpret_cast<const unsigned char*>(frame.data()));
    SubstituteRecord(echo, &(*out)[at + SKelGPHeader::kSize], h.wType, h.RecordLength());
}

bool FrameReader::NextFrame(std::string_view* frame) {
    // Keep the buffer from growing with the stream.
    if (m_nAt > 65536 || m_nAt == m_pending.size()) {
        // Erasing moves the buffer's contents, so a view from an earlier call must be used up
        // before the next one.
        m_pending.erase(0, m_nAt);
        m_nAt = 0;
    }
    if (m_bBroken || m_pending.size() - m_nAt < SKelGPHeader::kSize)
        return false;
    const SKelGPHeader h = SKelGPHeader::Read(reinterpret_cast<const unsigned char*>(m_pending.data() + m_nAt));
    const int32_t size = h.FrameSize();
    // Advancing by less than a header would never reach a real frame border again, so the flag
    // stays set and later calls return false.
    if (size < SKelGPHeader::kSize) {
        m_bBroken = true;
        return false;
    }
    // Nothing is consumed here; the same header is read again once more bytes have been fed.
    if (m_pending.size() - m_nAt < static_cast<size_t>(size))
        return false;
    *frame = std::string_view(m_pending.data() + m_nAt, static_cast<size_t>(size));
    m_nAt += static_cast<size_t>(size);
    return true;
}

bool FrameReader::Next(Record* record) {
    std::string_view frame;
    if (!NextFrame(&frame))
        return false;
    const SKelGPHeader h = SKelGPHeader::Read(reinterpret_cast<const unsigned char*>(frame.data()));
    record->type = h.wType;
    record->bytes.assign(frame.data() + SKelGPHeader::kSize, h.RecordLength());
    ServerDescrambleRecord(&record->bytes[0], h.wType, h.RecordLength());
    return true;
}

}  // namespace testserver
