// The test server's messenger side, on a server of its own: the login
// (0xF001) is accepted with a head image (0xE001), the friend list request
// (0xF003) answered with the contacts (0xE004), status changes (0xF005)
// come back as they came, and a message the client sends (0xF020) is noted
// and answered with a message pushed from a contact, after which the
// server may end the connection; the account lock request (0xF090) is
// answered with its result (0xE090).
#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "tools/testserver/TestGameServer.h"

namespace testserver {

struct MessengerContactEntry {
    std::string name;
    uint8_t relation = 0;
    uint8_t status = 5;
    uint8_t sex = 1;
    uint8_t headImage = 0;
    uint32_t characterId = 0;
};

struct MessengerSettings {
    uint8_t loginResult = 1;
    uint8_t headImage = 3;
    std::vector<MessengerContactEntry> contacts;
    // The message pushed once the client sent one; no sender: none.
    std::string pushSender;
    std::string pushText;
    bool closeAfterPush = true;
    // The answer (0xE090) to the account lock request (0xF090): 0 refused,
    // any other value locked; below 0 no answer.
    int lockResult = 1;
};

// Three contacts: two friends (one offline) and one on the black list.
std::vector<MessengerContactEntry> SampleMessengerContacts();

// The 36-byte contact entry, the list record (count, a byte, entries) and
// a message as the server sends it (sender at 8, receiver at 25, kind at
// 42, length at 50, text at 52).
std::string MessengerContactBytes(const MessengerContactEntry& entry);
Record MessengerContactListRecord(const std::vector<MessengerContactEntry>& entries);
Record MessengerMessageRecord(const std::string& sender, const std::string& receiver, uint8_t kind,
                              const std::string& text);

class MessengerScript {
public:
    explicit MessengerScript(MessengerSettings settings = {});

    // The script keeps a pointer to this object, which must outlive the
    // server.
    void Install(Script* script);
    // "login <name>", "friend list", "status <n>", "message to <name>:
    // <text>", "pushed", "closed", "lock request <hex>", in order.
    std::vector<std::string> Lines() const;

private:
    void Log(const std::string& line);

    mutable std::mutex m_lock;
    MessengerSettings m_settings;
    std::vector<std::string> m_lines;
};

}  // namespace testserver
