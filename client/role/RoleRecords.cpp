/*
 * Translates between the role selection's wire records and the client's structs. Incoming records
 * are read field by field into a local struct that replaces the caller's only when all of it was
 * there. Outgoing requests put the fixed fields and the length bytes first and the texts after
 * them, in the same order as their lengths. The field order in each function is the wire format,
 * so reordering calls changes the protocol.
 */
#include "client/role/RoleRecords.h"

#include <cstring>

#include "client/shell/core/IGameResources.h"
#include "client/login/LoginRecord.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/net/PacketWriter.h"

namespace {

// The role's name field of the create request: 16 bytes and a zero.
constexpr size_t kRoleNameField = 17;

// The fields add up to kRoleInfoSize: eight of 4 bytes (32), the level (34), four single bytes
// (38), the name (54) and two skipped (56). The reads are not tested one by one; Ok() answers for
// all of them, and a short record leaves *role untouched.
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

SWorldEntryBlock& GetWorldEntryBlock() {
    static SWorldEntryBlock block{};
    return block;
}

bool ReadRoleList(const unsigned char* record, size_t size, SKelGPRoleListG* out) {
    PacketReader in(record, size);
    uint8_t count = 0;
    if (!in.U8(&count))
        return false;
    // Keeps the announced number even above kMaxRoles: with a count of 6, four roles are read and
    // count stays 6. Loops over roles must therefore use read, as entries past it are not filled
    // in.
    out->count = count;
    out->read = 0;
    const int wanted = count < kMaxRoles ? count : kMaxRoles;
    for (int k = 0; k < wanted; ++k) {
        PacketReader role(record, size);
        // Each role is found from its index, not from where the last one ended: k = 2 starts at 4
        // + 56 * 2 = 116. The first incomplete role ends the list.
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
    // Read into a local so that a short record leaves the caller's block as it was.
    SWorldEntryBlock b{};
    for (uint32_t& v : b.values)
        in.U32(&v);
    in.U8(&b.flag);
    if (!in.Ok())
        return false;
    *out = b;
    return true;
}

SRoleEntry RoleEntryOf(const SKelGPRoleInfo& info, IGameResources* resources) {
    // A look of -1 means nothing worn and is never looked up; without resources every look gives
    // -1.
    auto piece = [resources](int32_t look) { return look == -1 || !resources ? -1 : resources->GetLookPiece(look); };
    SRoleEntry e{};
    e.id = info.id;
    e.level = info.level;
    e.profession = info.profession;
    e.sex = info.sex;
    // The server's role record has no head image, so the entry starts without one.
    e.headImage = -1;
    std::memcpy(e.name, info.name, sizeof e.name);
    e.name[16] = 0;
    // The base piece stands in only when nothing is worn. A worn look whose lookup gives -1 stays
    // -1 and does not fall back to the base piece.
    e.piece5 = info.look5 != -1 ? piece(info.look5) : info.basePiece5;
    e.piece2 = info.look2 != -1 ? piece(info.look2) : info.basePiece2;
    e.piece4 = piece(info.look4);
    e.piece9 = piece(info.look9);
    e.protectedFlag = info.protectedFlag;
    return e;
}

int BuildCreateRoleRecord(const SRoleEntry& role, const LoginAccountBlock& account, unsigned char* buffer,
                          size_t size) {
    // Each length includes the terminating zero and is at most 129, so it fits its byte: a
    // six-letter account gives 7.
    const int a = RecordTextLength(account.account), p = RecordTextLength(account.password);
    PacketWriter out(buffer, size);
    out.I32(role.piece5);
    out.I32(role.piece2);
    out.U8(uint8_t(role.sex));
    out.U8(uint8_t(role.headImage));
    out.U8(uint8_t(account.loginMode));
    out.U8(uint8_t(a));
    out.U8(uint8_t(p));
    // The name has a fixed field and no length byte. It starts at offset 13, after two 4-byte
    // pieces and five single bytes, so the account always starts at 30.
    out.Text(role.name, kRoleNameField);
    out.Text(account.account, size_t(a));
    out.Text(account.password, size_t(p));
    return out.Finish();
}

int BuildDeleteRoleRecord(uint32_t id, const LoginAccountBlock& account, const char* protectionPassword,
                          unsigned char* buffer, size_t size) {
    const int a = RecordTextLength(account.account), p = RecordTextLength(account.password);
    // A role without a protection password still sends a length of 1, for the lone zero. The texts
    // start at offset 8; with a five-letter account (length 6) the password starts at 14.
    const int q = RecordTextLength(protectionPassword);
    PacketWriter out(buffer, size);
    out.U32(id);
    out.U8(uint8_t(account.loginMode));
    out.U8(uint8_t(a));
    out.U8(uint8_t(p));
    out.U8(uint8_t(q));
    out.Text(account.account, size_t(a));
    out.Text(account.password, size_t(p));
    out.Text(protectionPassword, size_t(q));
    return out.Finish();
}

int BuildEnterGameRecord(uint32_t id, const LoginAccountBlock& account, const char* newName, unsigned char* buffer,
                         size_t size) {
    const int a = RecordTextLength(account.account), p = RecordTextLength(account.password);
    // Null gives length 0, which differs from an empty name, whose length is 1 for its zero.
    const int n = newName ? RecordTextLength(newName) : 0;
    PacketWriter out(buffer, size);
    out.U32(id);
    out.U32(kClientProtocolVersion);
    out.U8(uint8_t(account.loginMode));
    out.U8(uint8_t(a));
    out.U8(uint8_t(p));
    out.U8(uint8_t(n));
    out.Text(account.account, size_t(a));
    out.Text(account.password, size_t(p));
    out.Text(newName, size_t(n));
    return out.Finish();
}

// The delete request's layout without the protection password and its length, so the texts start
// at offset 7.
int BuildRestoreRoleRecord(uint32_t id, const LoginAccountBlock& account, unsigned char* buffer, size_t size) {
    const int a = RecordTextLength(account.account), p = RecordTextLength(account.password);
    PacketWriter out(buffer, size);
    out.U32(id);
    out.U8(uint8_t(account.loginMode));
    out.U8(uint8_t(a));
    out.U8(uint8_t(p));
    out.Text(account.account, size_t(a));
    out.Text(account.password, size_t(p));
    return out.Finish();
}
