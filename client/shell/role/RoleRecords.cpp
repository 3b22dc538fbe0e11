/*
 * Turns role records from the server into structs and builds the requests to create, delete or
 * restore a role and to enter the game. The readers of whole structs fill a local copy and hand it
 * out only when the record was long enough; a role list may be cut short and keeps its complete
 * roles. The builders measure the texts, let Prepare check and clear the buffer, write fixed
 * fields and lengths, then append the texts, and return the record length or 0.
 */
#include "client/shell/role/RoleRecords.h"

#include <cstring>

#include "base/ekArchiveFormat.h"
#include "client/shell/core/IGameResources.h"
#include "client/shell/login/LoginRecord.h"
#include "client/shell/net/PacketReader.h"

namespace {

// The first L - 1 bytes of text (L from RecordTextLength); the zero after
// them is already there.
void PutText(unsigned char* at, const char* text, int length) {
    // A length of 1 is the zero alone and 0 is no text, so neither copies; length - 1 can also
    // never turn into a huge size_t.
    if (text && length > 1)
        std::memcpy(at, text, size_t(length - 1));
}

// Zeroes the buffer and checks the record fits; 0 when it does not.
bool Prepare(unsigned char* buffer, size_t size, size_t length) {
    if (!buffer || size < length)
        return false;
    // The whole buffer is cleared, not only the record's part: the builders write no terminators,
    // so the zeros after texts and short names come from here.
    std::memset(buffer, 0, size);
    return true;
}

// The reads follow the field order on the wire and must not be reordered. One Ok() at the end
// covers them all; until then *role is untouched.
bool ReadRole(PacketReader& in, SKelGPRoleInfo* role) {
    SKelGPRoleInfo r{};
    in.U32(&r.id);
    in.I32(&r.basePiece5);
    in.I32(&r.basePiece2);
    in.I32(&r.look2);
    in.I32(&r.look4);
    in.I32(&r.look9);
    in.I32(&r.look5);
    in.U32(&r.deleteMs);
    in.U16(&r.level);
    in.U8(&r.sex);
    in.U8(&r.profession);
    in.U8(&r.protectedFlag);
    in.U8(&r.newNameRequired);
    in.Bytes(r.name, 16);
    in.Skip(2);
    if (!in.Ok())
        return false;
    r.name[16] = 0;
    *role = r;
    return true;
}

}  // namespace

// One block for the whole run. EnterGame posts its address in an event, so it has to outlive that
// call; each accepted entry overwrites the last.
SWorldEntryBlock& GetWorldEntryBlock() {
    static SWorldEntryBlock block{};
    return block;
}

// count keeps the number the server announced, read the number of complete roles, so only roles[0]
// to roles[read - 1] are filled. Fails only when the count byte is missing.
bool ReadRoleList(const unsigned char* record, size_t size, SKelGPRoleListG* out) {
    PacketReader in(record, size);
    uint8_t count = 0;
    if (!in.U8(&count))
        return false;
    out->count = count;
    out->read = 0;
    const int wanted = count < kMaxRoles ? count : kMaxRoles;
    for (int k = 0; k < wanted; ++k) {
        PacketReader role(record, size);
        if (!role.Seek(kRoleListFirst + kRoleInfoSize * size_t(k)) || !ReadRole(role, &out->roles[k]))
            break;
        out->read = k + 1;
    }
    return true;
}

bool ReadResultCode32(const unsigned char* record, size_t size, uint32_t* code) {
    PacketReader in(record, size);
    return in.U32(code);
}

bool ReadResultCode8(const unsigned char* record, size_t size, uint8_t* code) {
    PacketReader in(record, size);
    return in.U8(code);
}

bool ReadCreateRoleResult(const unsigned char* record, size_t size, SKelGPCreateRoleResultG* out) {
    PacketReader in(record, size);
    SKelGPCreateRoleResultG r{};
    in.U32(&r.id);
    in.U8(&r.code);
    in.U8(&r.protectedFlag);
    if (!in.Ok())
        return false;
    *out = r;
    return true;
}

bool ReadEnterGameOk(const unsigned char* record, size_t size, SWorldEntryBlock* out) {
    PacketReader in(record, size);
    SWorldEntryBlock b{};
    for (uint32_t& v : b.values)
        in.U32(&v);
    in.U8(&b.flag);
    if (!in.Ok())
        return false;
    *out = b;
    return true;
}

// A look of -1 means none: looks 5 and 2 then fall back to the base piece, while 4 and 9 stay -1.
// With look5 = -1 and basePiece5 = 7, piece5 is 7; with look5 = 12 it is GetLookPiece(12), or -1
// without resources.
SRoleEntry RoleEntryOf(const SKelGPRoleInfo& info, IGameResources* resources) {
    auto piece = [resources](int32_t look) { return look == -1 || !resources ? -1 : resources->GetLookPiece(look); };
    SRoleEntry e{};
    e.id = info.id;
    e.level = info.level;
    e.profession = info.profession;
    e.sex = info.sex;
    e.headImage = -1;
    std::memcpy(e.name, info.name, sizeof e.name);
    e.name[16] = 0;
    e.piece5 = info.look5 != -1 ? piece(info.look5) : info.basePiece5;
    e.piece2 = info.look2 != -1 ? piece(info.look2) : info.basePiece2;
    e.piece4 = piece(info.look4);
    e.piece9 = piece(info.look9);
    e.protectedFlag = info.protectedFlag;
    return e;
}

// The texts start at 30: 13 bytes of fixed fields and 17 for the name with its zero. a and p count
// the terminators, so a = 6 and p = 9 put the account at 30, the password at 36 and make 45 bytes.
int BuildCreateRoleRecord(const SRoleEntry& role, const LoginAccountBlock& account, unsigned char* buffer,
                          size_t size) {
    const int a = RecordTextLength(account.account), p = RecordTextLength(account.password);
    const size_t length = size_t(30 + a + p);
    if (!Prepare(buffer, size, length))
        return 0;
    ekPutLE32(buffer, uint32_t(role.piece5));
    ekPutLE32(buffer + 4, uint32_t(role.piece2));
    buffer[8] = uint8_t(role.sex);
    buffer[9] = uint8_t(role.headImage);
    buffer[10] = uint8_t(account.loginMode);
    buffer[11] = uint8_t(a);
    buffer[12] = uint8_t(p);
    std::memcpy(buffer + 13, role.name, strnlen(role.name, 16));
    PutText(buffer + 30, account.account, a);
    PutText(buffer + 30 + a, account.password, p);
    return int(length);
}

int BuildDeleteRoleRecord(uint32_t id, const LoginAccountBlock& account, const char* protectionPassword,
                          unsigned char* buffer, size_t size) {
    const int a = RecordTextLength(account.account), p = RecordTextLength(account.password);
    const int q = RecordTextLength(protectionPassword);
    const size_t length = size_t(8 + a + p + q);
    if (!Prepare(buffer, size, length))
        return 0;
    ekPutLE32(buffer, id);
    buffer[4] = uint8_t(account.loginMode);
    buffer[5] = uint8_t(a);
    buffer[6] = uint8_t(p);
    buffer[7] = uint8_t(q);
    PutText(buffer + 8, account.account, a);
    PutText(buffer + 8 + a, account.password, p);
    PutText(buffer + 8 + a + p, protectionPassword, q);
    return int(length);
}

// Without a new name n is 0 and the record ends after the password: a = 6 and p = 9 give 27 bytes.
int BuildEnterGameRecord(uint32_t id, const LoginAccountBlock& account, const char* newName, unsigned char* buffer,
                         size_t size) {
    const int a = RecordTextLength(account.account), p = RecordTextLength(account.password);
    const int n = newName ? RecordTextLength(newName) : 0;
    const size_t length = size_t(12 + a + p + n);
    if (!Prepare(buffer, size, length))
        return 0;
    ekPutLE32(buffer, id);
    ekPutLE32(buffer + 4, kClientProtocolVersion);
    buffer[8] = uint8_t(account.loginMode);
    buffer[9] = uint8_t(a);
    buffer[10] = uint8_t(p);
    buffer[11] = uint8_t(n);
    PutText(buffer + 12, account.account, a);
    PutText(buffer + 12 + a, account.password, p);
    PutText(buffer + 12 + a + p, newName, n);
    return int(length);
}

int BuildRestoreRoleRecord(uint32_t id, const LoginAccountBlock& account, unsigned char* buffer, size_t size) {
    const int a = RecordTextLength(account.account), p = RecordTextLength(account.password);
    const size_t length = size_t(7 + a + p);
    if (!Prepare(buffer, size, length))
        return 0;
    ekPutLE32(buffer, id);
    buffer[4] = uint8_t(account.loginMode);
    buffer[5] = uint8_t(a);
    buffer[6] = uint8_t(p);
    PutText(buffer + 7, account.account, a);
    PutText(buffer + 7 + a, account.password, p);
    return int(length);
}
