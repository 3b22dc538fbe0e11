// The server's side of the frame format: records from the client are
// unscrambled, records to the client scrambled so that its receive tables
// restore them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace testserver {

struct Record {
    uint16_t type = 0;
    std::string bytes;
};
inline bool operator==(const Record& a, const Record& b) { return a.type == b.type && a.bytes == b.bytes; }

// Header and scrambled record, ready to send.
std::string EncodeFrame(uint16_t type, const std::string& record);
// Appends a frame from the client as the client must receive it back: one
// pass per byte that undoes its scrambling and applies ours.
void AppendEcho(std::string_view frame, std::string* out);

// Cuts the byte stream from a client into records.
class FrameReader {
public:
    void Feed(const char* bytes, size_t count) { m_pending.append(bytes, count); }
    // The next complete record, false when none is complete yet or the
    // stream is broken.
    bool Next(Record* record);
    // The same, as the frame's bytes still scrambled; valid until Feed.
    bool NextFrame(std::string_view* frame);
    // A header announced a size no frame can have.
    bool Broken() const { return m_bBroken; }

private:
    std::string m_pending;
    size_t m_nAt = 0;
    bool m_bBroken = false;
};

}  // namespace testserver
