// The records of the role selection. They carry no leading word: the first
// field is at offset 0. Server records are read through a bounded reader
// (false: too short for its fields); client records are built in a zeroed
// buffer, texts as in the log-in record (a length byte L = min(length,
// 128) + 1, then the first L - 1 bytes and a zero).
#pragma once
#include <cstddef>
#include <cstdint>

#include "client/login/LoginAccountBlock.h"
#include "client/role/SRoleEntry.h"

class IGameResources;

// The client's protocol version, sent with every enter request.
constexpr uint32_t kClientProtocolVersion = 0x02000017;
constexpr int kMaxRoles = 4;
constexpr size_t kRoleInfoSize = 56;
constexpr size_t kRoleListFirst = 4;
// The largest role request: three texts at their longest and the fields.
constexpr size_t kRoleRecordMax = 30 + 3 * (128 + 1);

// One role of the list as the server describes it.
struct SKelGPRoleInfo {
    uint32_t id;
    int32_t basePiece5;
    int32_t basePiece2;
    int32_t look2;  // -1 none
    int32_t look4;
    int32_t look9;
    int32_t look5;
    uint32_t deleteMs;  // 0: not deleted
    uint16_t level;
    uint8_t sex;  // 1 male, 0 female
    uint8_t profession;
    uint8_t protectedFlag;
    uint8_t newNameRequired;
    char name[17];  // 16 bytes and a terminator
};

struct SKelGPRoleListG {
    uint8_t count;  // as announced
    int read;       // complete records read, at most four
    SKelGPRoleInfo roles[kMaxRoles];
};

struct SKelGPCreateRoleResultG {
    uint32_t id;
    uint8_t code;
    uint8_t protectedFlag;
};

// The five values and the byte of the enter acceptance, kept for the main
// scene, which gives them their meaning.
struct SWorldEntryBlock {
    uint32_t values[5];
    uint8_t flag;
};

// The one world-entry block of the process, posted with (8, 156).
SWorldEntryBlock& GetWorldEntryBlock();

// False only without the count byte; roles past the record's end are not
// read (read then tells how many were).
bool ReadRoleList(const unsigned char* record, size_t size, SKelGPRoleListG* out);
// 0x4001 and 0x4005: the uint32 code.
bool ReadResultCode32(const unsigned char* record, size_t size, uint32_t* code);
// 0x4004 and 0x4006: the uint8 code.
bool ReadResultCode8(const unsigned char* record, size_t size, uint8_t* code);
bool ReadCreateRoleResult(const unsigned char* record, size_t size, SKelGPCreateRoleResultG* out);
bool ReadEnterGameOk(const unsigned char* record, size_t size, SWorldEntryBlock* out);

// The role as the list keeps it: worn looks become pieces through the
// resources' change-equipment table (none without resources), parts 5 and
// 2 show their base pieces where they wear nothing.
SRoleEntry RoleEntryOf(const SKelGPRoleInfo& info, IGameResources* resources);

// Each writes the record from the account in clear into buffer (zeroing
// all of it) and returns its length, 0 when it does not fit.
int BuildCreateRoleRecord(const SRoleEntry& role, const LoginAccountBlock& account, unsigned char* buffer,
                          size_t size);
// protectionPassword: null or empty for a role without one.
int BuildDeleteRoleRecord(uint32_t id, const LoginAccountBlock& account, const char* protectionPassword,
                          unsigned char* buffer, size_t size);
// newName: null to enter under the old name.
int BuildEnterGameRecord(uint32_t id, const LoginAccountBlock& account, const char* newName, unsigned char* buffer,
                         size_t size);
int BuildRestoreRoleRecord(uint32_t id, const LoginAccountBlock& account, unsigned char* buffer, size_t size);
