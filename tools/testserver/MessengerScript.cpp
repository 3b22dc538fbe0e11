/*
 * Plays the messenger server from fixed settings. Install puts one handler per request type into
 * the script; each notes a line through Log and then answers from m_settings or echoes the
 * request. The free functions build the contact and message records at fixed offsets in
 * zero-filled strings, so bytes that are not set go out as zeros. The log is guarded by m_lock,
 * and the handlers only read the settings.
 */
#include "tools/testserver/MessengerScript.h"

#include <cstring>

#include "tools/testserver/RecordBytes.h"

namespace testserver {

namespace {

constexpr uint16_t kLogin = 0xF001, kFriendList = 0xF003, kStatus = 0xF005, kMessage = 0xF020;
constexpr uint16_t kLoginResult = 0xE001, kContactList = 0xE004;
constexpr uint16_t kLockAccount = 0xF090, kLockResult = 0xE090;

// Replaces as many bytes as it writes, so the buffer keeps its size and later offsets hold. At
// most 16 bytes are written, which leaves the zero after them as the end.
void PutName(std::string* bytes, size_t at, const std::string& name) {
    bytes->replace(at, std::min<size_t>(name.size(), 16), name.substr(0, 16));
}

// Stops at the first zero, after 17 bytes or at the record's end, whichever comes first; an offset
// past the end gives an empty name, so short records can still be logged.
std::string NameAt(const std::string& bytes, size_t at) {
    if (at >= bytes.size())
        return std::string();
    return std::string(bytes.c_str() + at, strnlen(bytes.c_str() + at, std::min<size_t>(17, bytes.size() - at)));
}

}  // namespace

std::vector<MessengerContactEntry> SampleMessengerContacts() {
    // The values are name, relation, status, sex, head image and id. Bob's status 0 makes him the
    // offline friend, Cid's relation 2 puts him on the black list.
    MessengerContactEntry ann{"Ann", 0, 5, 2, 1, 3001};
    MessengerContactEntry bob{"Bob", 0, 0, 1, 2, 3002};
    MessengerContactEntry cid{"Cid", 2, 5, 1, 0, 3003};
    return {ann, bob, cid};
}

std::string MessengerContactBytes(const MessengerContactEntry& e) {
    std::string b(36, '\0');
    PutName(&b, 0, e.name);
    b[17] = char(e.relation);
    b[18] = char(e.status);
    b[19] = char(e.sex);
    b[20] = char(e.headImage);
    // Lowest byte first: 3001 (0x0BB9) becomes B9 0B 00 00 at 24 to 27.
    for (int i = 0; i < 4; ++i) b[24 + i] = char(e.characterId >> (8 * i));
    return b;
}

Record MessengerContactListRecord(const std::vector<MessengerContactEntry>& entries) {
    Record r{kContactList, std::string(2, '\0')};
    // The count is a single byte. Three contacts make 2 + 3 x 36 = 110 bytes.
    r.bytes[0] = char(entries.size());
    for (const auto& e : entries) r.bytes += MessengerContactBytes(e);
    return r;
}

Record MessengerMessageRecord(const std::string& sender, const std::string& receiver, uint8_t kind,
                              const std::string& text) {
    // The text starts at 52, so four zero bytes remain behind it and end it for a reader that
    // looks for a zero.
    std::string b(56 + text.size(), '\0');
    PutName(&b, 8, sender);
    PutName(&b, 25, receiver);
    b[42] = char(kind);
    // The length goes low byte first: 300 is 2C 01.
    b[50] = char(text.size() & 0xFF);
    b[51] = char(text.size() >> 8);
    b.replace(52, text.size(), text);
    return {kMessage, b};
}

MessengerScript::MessengerScript(MessengerSettings settings) : m_settings(std::move(settings)) {}

void MessengerScript::Install(Script* script) {
    script->answers[kLogin] = [this](Peer& peer, const Record& r) {
        Log("login " + NameAt(r.bytes, 4));
        // The braces build a string of exactly two bytes, so a value of 0 is sent too and does not
        // end it.
        peer.Send(kLoginResult, std::string{char(m_settings.loginResult), char(m_settings.headImage)});
    };
    script->answers[kFriendList] = [this](Peer& peer, const Record&) {
        Log("friend list");
        const Record list = MessengerContactListRecord(m_settings.contacts);
        peer.Send(list.type, list.bytes);
    };
    script->answers[kStatus] = [this](Peer& peer, const Record& r) {
        // A record too short to hold a status is logged as -1 and still echoed.
        Log("status " + std::to_string(r.bytes.size() > 17 ? uint8_t(r.bytes[17]) : -1));
        peer.Send(r.type, r.bytes);
    };
    script->answers[kMessage] = [this](Peer& peer, const Record& r) {
        // Reads up to the first zero and does not use the length at 50.
        const std::string text = r.bytes.size() > 52 ? std::string(r.bytes.c_str() + 52) : std::string();
        Log("message to " + NameAt(r.bytes, 25) + ": " + text);
        // Without a sender the message is only logged, and the connection stays open whatever
        // closeAfterPush says.
        if (m_settings.pushSender.empty())
            return;
        const Record push = MessengerMessageRecord(m_settings.pushSender, NameAt(r.bytes, 25), 0, m_settings.pushText);
        peer.Send(push.type, push.bytes);
        Log("pushed");
        if (m_settings.closeAfterPush) {
            // The push goes out first; the close follows once it is read.
            peer.Flush();
            peer.Close();
            Log("closed");
        }
    };
    script->answers[kLockAccount] = [this](Peer& peer, const Record& r) {
        Log("lock request " + Hex(r.bytes));
        if (m_settings.lockResult < 0)
            return;
        // Only the low 16 bits are sent, low byte first: 1 goes out as 01 00, and 65536 would go
        // out as 0.
        const auto result = uint16_t(m_settings.lockResult);
        peer.Send(kLockResult, std::string{char(result & 0xFF), char(result >> 8)});
    };
}

std::vector<std::string> MessengerScript::Lines() const {
    // The copy is made under the lock, so the caller can go through it while handlers add lines.
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lines;
}

void MessengerScript::Log(const std::string& line) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_lines.push_back(line);
}

}  // namespace testserver
