// The test server's side of the role selection. It answers a log-in with
// the account's roles (0 to 4, any of them counting down to deletion or
// waiting for a new name) or with a refusal, and then the create (2),
// delete (3), restore (5) and enter (4) requests with their results, the
// acceptance (0x4014) or an enter refusal. Every record from the client is
// checked byte for byte and logged (passwords by their length only); a
// record that is not exactly as the client must build it is logged and
// ends the connection.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "tools/testserver/LoginScript.h"
#include "tools/testserver/TestGameServer.h"

namespace testserver {

constexpr uint32_t kProtocolVersion = 0x02000017;
constexpr uint32_t kDeletionMs = 604800000;  // seven days

struct RoleAccount {
    uint8_t mode = 0;
    std::string account;
    std::string password;
};
struct CreateRoleRequest {
    RoleAccount who;
    uint32_t piece5 = 0, piece2 = 0;
    uint8_t sex = 0, head = 0;
    std::string name;
};
struct DeleteRoleRequest {
    RoleAccount who;
    uint32_t id = 0;
    std::string protection;
};
struct EnterGameRequest {
    RoleAccount who;
    uint32_t id = 0;
    bool hasNewName = false;
    std::string newName;
};
struct RestoreRoleRequest {
    RoleAccount who;
    uint32_t id = 0;
};

// Each false, with the reason, unless the record is exactly as the client
// builds it: lengths that add up, texts of at most 128 bytes ended by a
// zero and holding none, unused bytes zero.
bool ParseCreateRole(std::string_view record, CreateRoleRequest* out, std::string* why);
bool ParseDeleteRole(std::string_view record, DeleteRoleRequest* out, std::string* why);
bool ParseEnterGame(std::string_view record, EnterGameRequest* out, std::string* why);
bool ParseRestoreRole(std::string_view record, RestoreRoleRequest* out, std::string* why);

struct ServerRole {
    uint32_t id = 0;
    std::string name;  // at most 16 bytes
    uint16_t level = 1;
    uint8_t sex = 1;
    uint8_t profession = 1;
    int32_t basePiece5 = 3;
    int32_t basePiece2 = 0;
    int32_t look2 = -1, look4 = -1, look9 = -1, look5 = -1;
    // Production learned: kind 1 to 3 and its branch (0: any branch).
    uint8_t produceKind = 1;
    uint8_t produceBranch = 0;
    uint32_t deleteMs = 0;
    uint8_t protectedFlag = 0;
    uint8_t newNameRequired = 0;
};

// The 0x4002 record: the count (announced; -1 for the roles' number), three
// zero bytes, then 56 bytes per role.
std::string RoleListRecord(const std::vector<ServerRole>& roles, int count = -1);
// Writes the role into an own player's record (0x4201): id, name, sex,
// profession, production kind and branch, and the look as its six
// appearance items: the base shirt as the sample tables' shirt item (a
// part-5 look wins), the base hair piece, the looks of parts 4, 2 and 9.
void WearRole(const ServerRole& role, std::string* record);
// The first sample role's id; the others follow. Ids below 100200 stand
// for the fixed figures, so the sample roles are ordinary players above it.
enum : uint32_t { kSampleRoleId = 100201, kFirstNewRoleId = 101201 };  // a made role: kFirstNewRoleId on
// count sample roles (at most 4) named "Hero1" .. "Hero4", ids from
// kSampleRoleId.
std::vector<ServerRole> SampleRoles(int count);

struct RoleSettings {
    std::vector<ServerRole> roles;
    int loginRefusal = -1;  // 0 or more: 0x4001 with this code instead of the list
    int createCode = 0;     // 0 creates (when fewer than four roles exist)
    int deleteCode = 0;
    int restoreCode = 0;
    int enterRefusal = -1;  // 0 or more: 0x4005 with this code
    bool refuseEnterOnce = false;  // only the first enter request is refused
    uint32_t entry[5] = {1, 2, 3, 4, 5};
    uint8_t entryFlag = 6;
    // Sent behind the acceptance, for the main scene. An own player's record
    // (0x4201) with id 0 becomes the role that entered: its id, name, sex,
    // profession, production and look (WearRole).
    std::vector<Record> afterAccept;
};

class RoleScript {
public:
    explicit RoleScript(RoleSettings settings);

    // Installs the log-in and role answers, and a log of every other record
    // type. Lines go to log too (may be empty). The script keeps a pointer
    // to this object, which must outlive the server.
    void Install(Script* script, LoginLog log = {});

    // What the roles look like now, and every line logged so far.
    std::vector<ServerRole> Roles() const;
    std::vector<std::string> Lines() const;
    // The requests received, in order, of each kind.
    std::vector<LoginRequest> Logins() const;
    std::vector<CreateRoleRequest> Creates() const;
    std::vector<DeleteRoleRequest> Deletes() const;
    std::vector<EnterGameRequest> Enters() const;
    std::vector<RestoreRoleRequest> Restores() const;

private:
    void Log(const std::string& line);
    void OnLogin(Peer& peer, const LoginRequest& request);
    void OnCreate(Peer& peer, const Record& record);
    void OnDelete(Peer& peer, const Record& record);
    void OnEnter(Peer& peer, const Record& record);
    void OnRestore(Peer& peer, const Record& record);
    // Logs a bad record and ends the connection.
    void Refuse(Peer& peer, const char* what, const Record& record, const std::string& why);
    ServerRole* Find(uint32_t id);

    mutable std::mutex m_lock;
    RoleSettings m_settings;
    LoginLog m_log;
    std::vector<std::string> m_lines;
    std::vector<LoginRequest> m_logins;
    std::vector<CreateRoleRequest> m_creates;
    std::vector<DeleteRoleRequest> m_deletes;
    std::vector<EnterGameRequest> m_enters;
    std::vector<RestoreRoleRequest> m_restores;
    uint32_t m_nNextId = kFirstNewRoleId;
    int m_nEnterRefusals = 0;
};

}  // namespace testserver
