/*
 * Plays the server in the role selection by parsing each client record, keeping it for the test,
 * changing the list of roles and sending the result. Install registers one handler per request
 * type, and each handler runs wholly under m_lock: parse, store, log, update m_settings.roles,
 * reply. The parse functions share ReadAccount and ReadTexts, which check the variable-length tail
 * of a record before anything is taken from it. Log, Refuse and Find take no lock and expect the
 * caller to hold it. The getters copy under the same lock, so a test can look on while the server
 * runs.
 */
#include "tools/testserver/RoleScript.h"

#include <algorithm>
#include <cstdio>

#include "client/shell/net/PacketTypes.h"
#include "tools/tabledata/TableWriter.h"
#include "tools/testserver/WorldRecords.h"

namespace testserver {

namespace {

// Both limits leave out the closing zero, so a length byte on the wire may be one higher: 129 for
// a text, 17 for a new name.
constexpr size_t kTextMax = 128;
constexpr size_t kNameMax = 16;

// Reads little-endian: 17 00 00 02 gives 0x02000017. The caller must have checked that four bytes
// stand at at.
uint32_t U32(std::string_view r, size_t at) {
    return uint32_t(uint8_t(r[at])) | uint32_t(uint8_t(r[at + 1])) << 8 | uint32_t(uint8_t(r[at + 2])) << 16 |
           uint32_t(uint8_t(r[at + 3])) << 24;
}

void PutU32(std::string* out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out->push_back(char(uint8_t(v >> (8 * i))));
}

// Returns false so that a parser can give the reason and leave in one statement; why may be null.
bool Fail(std::string* why, const std::string& reason) {
    if (why)
        *why = reason;
    return false;
}

// The lengths are L bytes each (text and zero); they follow one another
// from first, and the record ends with the last of them.
struct Texts {
    std::vector<std::string> values;
    // Empty on success; otherwise values may be incomplete and must not be used.
    std::string error;
};

// Checks the lengths and their sum before reading any text, so every later index lies inside the
// record. With first at 30 and lengths 5 and 7 the record must have exactly 42 bytes.
Texts ReadTexts(std::string_view r, size_t first, const std::vector<size_t>& lengths, size_t maxText) {
    Texts out;
    size_t total = first;
    for (size_t l : lengths) {
        // A length counts the closing zero, so an empty text has length 1. A 0 would make l - 1
        // wrap around below.
        if (l < 1 || l > maxText + 1) {
            out.error = "text length " + std::to_string(l) + " out of range";
            return out;
        }
        total += l;
    }
    if (r.size() != total) {
        out.error = "length " + std::to_string(r.size()) + " where the texts make " + std::to_string(total);
        return out;
    }
    size_t at = first;
    for (size_t l : lengths) {
        const std::string_view text = r.substr(at, l - 1);
        // Looks for a zero inside the text as well, since the text would otherwise end earlier
        // than its length says.
        if (r[at + l - 1] != 0 || text.find('\0') != std::string_view::npos) {
            out.error = "a text not ended by its zero or holding one";
            return out;
        }
        out.values.emplace_back(text);
        at += l;
    }
    return out;
}

// Reads count length bytes at lengthsAt, then the texts from first on: account, password, and
// whatever follows into rest. count must be at least 2, and the caller must have checked that the
// mode and length bytes exist. On failure who may already be filled, which is why the parsers work
// on a local request.
bool ReadAccount(std::string_view r, size_t first, size_t modeAt, size_t lengthsAt, int count, RoleAccount* who,
                 std::vector<std::string>* rest, std::string* why) {
    std::vector<size_t> lengths;
    for (int i = 0; i < count; ++i)
        lengths.push_back(uint8_t(r[lengthsAt + size_t(i)]));
    Texts texts = ReadTexts(r, first, lengths, kTextMax);
    if (!texts.error.empty())
        return Fail(why, texts.error);
    who->mode = uint8_t(r[modeAt]);
    who->account = texts.values[0];
    who->password = texts.values[1];
    // A password may be empty, an account may not.
    if (who->account.empty())
        return Fail(why, "no account");
    rest->assign(texts.values.begin() + 2, texts.values.end());
    return true;
}

// Gives the password's length only, so its text does not reach the log.
std::string PasswordNote(const RoleAccount& who) {
    return "account \"" + who.account + "\" mode " + std::to_string(who.mode) + " password of " +
           std::to_string(who.password.size()) + " bytes";
}

// Shows at most 64 bytes and marks a cut with dots, which keeps a large unknown record from
// flooding the log.
std::string Hex(const std::string& bytes) {
    std::string out;
    char b[4];
    for (size_t i = 0; i < bytes.size() && i < 64; ++i) {
        std::snprintf(b, sizeof b, "%02X", unsigned(uint8_t(bytes[i])));
        out += b;
    }
    return bytes.size() > 64 ? out + "..." : out;
}

}  // namespace

// Layout: piece5 at 0, piece2 at 4, sex at 8, head at 9, mode at 10, two text lengths at 11 and
// 12, the name in 17 bytes from 13, the texts from 30. The smallest size is those 30 bytes plus
// the two closing zeros.
bool ParseCreateRole(std::string_view r, CreateRoleRequest* out, std::string* why) {
    if (r.size() < 32)
        return Fail(why, "shorter than the smallest create request");
    CreateRoleRequest c;
    std::vector<std::string> rest;
    if (!ReadAccount(r, 30, 10, 11, 2, &c.who, &rest, why))
        return false;
    const std::string_view name = r.substr(13, 17);
    const size_t end = name.find('\0');
    if (end == std::string_view::npos || end > kNameMax)
        return Fail(why, "name field not ended by a zero within 16 bytes");
    // The rest of the field must be zero too: for "Ann" that means the record's bytes 16 to 29.
    if (name.find_first_not_of('\0', end) != std::string_view::npos)
        return Fail(why, "bytes after the name's zero");
    c.piece5 = U32(r, 0);
    c.piece2 = U32(r, 4);
    c.sex = uint8_t(r[8]);
    c.head = uint8_t(r[9]);
    c.name.assign(name.substr(0, end));
    if (c.name.empty())
        return Fail(why, "empty name");
    // Written only after every check has passed, so a refused record leaves the caller's request
    // unchanged.
    if (out)
        *out = c;
    return true;
}

// Layout: id at 0, mode at 4, three text lengths at 5 to 7, the texts from 8. The third text is
// the protection password, which may be empty.
bool ParseDeleteRole(std::string_view r, DeleteRoleRequest* out, std::string* why) {
    if (r.size() < 11)
        return Fail(why, "shorter than the smallest delete request");
    DeleteRoleRequest d;
    std::vector<std::string> rest;
    if (!ReadAccount(r, 8, 4, 5, 3, &d.who, &rest, why))
        return false;
    d.id = U32(r, 0);
    d.protection = rest[0];
    if (out)
        *out = d;
    return true;
}

// Layout: id at 0, protocol version at 4, mode at 8, text lengths at 9 and 10, the new name's
// length at 11, the texts from 12.
bool ParseEnterGame(std::string_view r, EnterGameRequest* out, std::string* why) {
    if (r.size() < 14)
        return Fail(why, "shorter than the smallest enter request");
    if (U32(r, 4) != kProtocolVersion)
        return Fail(why, "protocol version " + std::to_string(U32(r, 4)));
    EnterGameRequest e;
    const size_t n = uint8_t(r[11]);
    std::vector<std::string> rest;
    RoleAccount who;
    // A length of 0 means that no third text was sent at all. It has to be handled apart, because
    // ReadTexts rejects a length of 0.
    if (n == 0) {
        if (!ReadAccount(r, 12, 8, 9, 2, &who, &rest, why))
            return false;
    } else {
        // ReadTexts alone would let a new name run to 128 bytes. A length of 17 is 16 characters
        // and the zero; a length of 1 is an empty name, refused below.
        if (n > kNameMax + 1)
            return Fail(why, "new name longer than 16 bytes");
        if (!ReadAccount(r, 12, 8, 9, 3, &who, &rest, why))
            return false;
        e.hasNewName = true;
        e.newName = rest[0];
        if (e.newName.empty())
            return Fail(why, "empty new name");
    }
    e.who = who;
    e.id = U32(r, 0);
    if (out)
        *out = e;
    return true;
}

// Layout: id at 0, mode at 4, two text lengths at 5 and 6, the texts from 7.
bool ParseRestoreRole(std::string_view r, RestoreRoleRequest* out, std::string* why) {
    if (r.size() < 9)
        return Fail(why, "shorter than the smallest restore request");
    RestoreRoleRequest s;
    std::vector<std::string> rest;
    if (!ReadAccount(r, 7, 4, 5, 2, &s.who, &rest, why))
        return false;
    s.id = U32(r, 0);
    if (out)
        *out = s;
    return true;
}

// A count of 0 or more is announced as given, even if it differs from the number of roles written.
// Two roles make 4 + 2 * 56 = 116 bytes.
std::string RoleListRecord(const std::vector<ServerRole>& roles, int count) {
    std::string out;
    out.push_back(char(uint8_t(count < 0 ? int(roles.size()) : count)));
    out.append(3, '\0');
    for (const ServerRole& role : roles) {
        PutU32(&out, role.id);
        // The order is fixed by the record: base pieces 5 and 2, then the looks 2, 4, 9 and 5.
        for (int32_t v : {role.basePiece5, role.basePiece2, role.look2, role.look4, role.look9, role.look5})
            PutU32(&out, uint32_t(v));
        PutU32(&out, role.deleteMs);
        out.push_back(char(uint8_t(role.level)));
        out.push_back(char(uint8_t(role.level >> 8)));
        out.push_back(char(role.sex));
        out.push_back(char(role.profession));
        out.push_back(char(role.protectedFlag));
        out.push_back(char(role.newNameRequired));
        // A longer name is cut and a shorter one filled with zeros, so each role keeps its 56
        // bytes. The two zeros behind the field end even a name of the full 16 bytes.
        std::string name = role.name.substr(0, kNameMax);
        name.resize(kNameMax, '\0');
        out += name;
        out.append(2, '\0');
    }
    return out;
}

// Overwrites fields in place and never changes the record's size. A record shorter than an own
// player's is left untouched, since the writes reach up to byte 284.
void WearRole(const ServerRole& role, std::string* record) {
    if (record->size() < kOwnPlayerRecordBytes)
        return;
    auto put = [record](size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i)
            (*record)[at + size_t(i)] = char(uint8_t(uint32_t(v) >> (8 * i)));
    };
    put(0, int32_t(role.id));
    const int32_t shirt = role.look5 != -1 ? role.look5 : tabledata::kSampleShirtItem + role.basePiece5;
    // Goes to bytes 4 to 27 in this order, with -1 in the first place. The order differs from that
    // of the looks in the role list, so the two must not be mixed up.
    const int32_t items[6] = {-1, role.basePiece2, role.look4, role.look2, role.look9, shirt};
    for (int i = 0; i < 6; ++i)
        put(4 + 4 * size_t(i), items[i]);
    (*record)[241] = char(role.profession);
    (*record)[244] = char(role.produceKind);
    (*record)[245] = char(role.produceBranch);
    (*record)[248] = char(role.sex);
    // Clears all 17 bytes first, so that a longer name already there leaves no tail and the last
    // byte stays zero.
    record->replace(268, 17, std::string(17, '\0'));
    record->replace(268, std::min<size_t>(role.name.size(), 16), role.name.substr(0, 16));
}

// For i = 2 this gives "Hero3" with id 100203, level 30, sex 1, profession 30, basePiece5 5 and
// basePiece2 2. A negative count gives no roles.
std::vector<ServerRole> SampleRoles(int count) {
    std::vector<ServerRole> roles;
    for (int i = 0; i < count && i < 4; ++i) {
        ServerRole r;
        r.id = kSampleRoleId + uint32_t(i);
        r.name = "Hero" + std::to_string(i + 1);
        r.level = uint16_t(10 * (i + 1));
        r.sex = uint8_t(i % 2 == 0 ? 1 : 0);
        r.profession = uint8_t(10 * (i + 1));  // the four first professions
        // Sex 1 takes pieces from 0 and sex 0 from 5, so the four roles get 0, 6, 2 and 8.
        r.basePiece2 = r.sex ? i : 5 + i;
        static const int32_t kShirts[4] = {3, 1, 5, 6};
        r.basePiece5 = kShirts[i];
        roles.push_back(r);
    }
    return roles;
}

RoleScript::RoleScript(RoleSettings settings) : m_settings(std::move(settings)) {
    // Moves the next id past every role given, so a created role cannot share one. Sample ids lie
    // below kFirstNewRoleId and change nothing; a role with id 101205 moves it to 101206.
    for (const ServerRole& r : m_settings.roles)
        if (r.id >= m_nNextId)
            m_nNextId = r.id + 1;
}

// The callback runs with m_lock held, so it must not call this object's getters: the mutex is not
// recursive and the thread would block on itself.
void RoleScript::Log(const std::string& line) {
    m_lines.push_back(line);
    if (m_log)
        m_log(line);
}

void RoleScript::Install(Script* script, LoginLog log) {
    m_log = std::move(log);
    AddLoginAnswer(
        script, [this](Peer& peer, const LoginRequest& request) { OnLogin(peer, request); },
        [this](const std::string& line) {
            // Log needs the lock, so this callback takes it itself. It must therefore not be
            // called from inside OnLogin, which already holds it.
            std::lock_guard<std::mutex> guard(m_lock);
            Log(line);
        });
    script->answers[PacketType::KELGP_C_TYPE_CREATEROLE] = [this](Peer& peer, const Record& r) { OnCreate(peer, r); };
    script->answers[PacketType::KELGP_C_TYPE_DELETEROLE] = [this](Peer& peer, const Record& r) { OnDelete(peer, r); };
    script->answers[PacketType::KELGP_C_TYPE_ENTERGAME] = [this](Peer& peer, const Record& r) { OnEnter(peer, r); };
    script->answers[PacketType::KELGP_C_TYPE_RESTOREROLE] = [this](Peer& peer, const Record& r) { OnRestore(peer, r); };
    // Records without an answer of their own are only logged: nothing is sent back, and the
    // connection stays open.
    script->fallback = [this](Peer&, const Record& r) {
        std::lock_guard<std::mutex> guard(m_lock);
        char head[64];
        std::snprintf(head, sizeof head, "record 0x%04X, %zu bytes: ", unsigned(r.type), r.bytes.size());
        Log(head + Hex(r.bytes));
    };
}

// The handlers call this before they store the request, so the request lists hold well-formed
// records only, and a bad one gets no reply.
void RoleScript::Refuse(Peer& peer, const char* what, const Record& record, const std::string& why) {
    Log(std::string("bad ") + what + " record (" + std::to_string(record.bytes.size()) + " bytes): " + why);
    peer.Close();
}

// The pointer leads into the vector of roles: it is good only while the lock is held and until a
// role is added.
ServerRole* RoleScript::Find(uint32_t id) {
    for (ServerRole& r : m_settings.roles)
        if (r.id == id)
            return &r;
    return nullptr;
}

void RoleScript::OnLogin(Peer& peer, const LoginRequest& request) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_logins.push_back(request);
    // 0 is a code of its own here, so only a negative value means no refusal. The request is
    // stored before this test, and Logins therefore includes refused ones.
    if (m_settings.loginRefusal >= 0) {
        std::string code;
        PutU32(&code, uint32_t(m_settings.loginRefusal));
        peer.Send(PacketType::KELGP_G_TYPE_LOGINFAIL, code);
        Log("refused with code " + std::to_string(m_settings.loginRefusal));
        return;
    }
    peer.Send(PacketType::KELGP_G_TYPE_ROLELIST, RoleListRecord(m_settings.roles));
    Log("role list of " + std::to_string(m_settings.roles.size()));
}

void RoleScript::OnCreate(Peer& peer, const Record& record) {
    std::lock_guard<std::mutex> guard(m_lock);
    CreateRoleRequest c;
    std::string why;
    if (!ParseCreateRole(record.bytes, &c, &why))
        return Refuse(peer, "create", record, why);
    m_creates.push_back(c);
    Log("create \"" + c.name + "\" sex " + std::to_string(c.sex) + " head " + std::to_string(c.head) + " pieces " +
        std::to_string(c.piece5) + "/" + std::to_string(c.piece2) + ", " + PasswordNote(c.who));
    // A code set by the test wins. Only a creation that would otherwise succeed is checked for
    // room, and a fifth role gets code 2.
    int code = m_settings.createCode;
    if (code == 0 && m_settings.roles.size() >= 4)
        code = 2;
    std::string reply;
    uint32_t id = 0;
    if (code == 0) {
        ServerRole role;
        role.id = id = m_nNextId++;
        role.name = c.name;
        role.sex = c.sex;
        role.basePiece5 = int32_t(c.piece5);
        role.basePiece2 = int32_t(c.piece2);
        m_settings.roles.push_back(role);
    }
    // Six bytes: the id, the code and a zero. The id stays 0 when nothing was created; the first
    // new role, 101201, goes out as 51 8B 01 00.
    PutU32(&reply, id);
    reply.push_back(char(uint8_t(code)));
    reply.push_back('\0');
    peer.Send(PacketType::KELGP_G_TYPE_CREATEROLERESULT, reply);
}

void RoleScript::OnDelete(Peer& peer, const Record& record) {
    std::lock_guard<std::mutex> guard(m_lock);
    DeleteRoleRequest d;
    std::string why;
    if (!ParseDeleteRole(record.bytes, &d, &why))
        return Refuse(peer, "delete", record, why);
    m_deletes.push_back(d);
    Log("delete " + std::to_string(d.id) + " protection password of " + std::to_string(d.protection.size()) +
        " bytes, " + PasswordNote(d.who));
    ServerRole* role = Find(d.id);
    // A code set by the test comes first, then 1 for an unknown id. Code 0 thus implies that role
    // is not null, which the next step relies on.
    const int code = m_settings.deleteCode != 0 ? m_settings.deleteCode : role ? 0 : 1;
    // The role stays in the list and only gets its time to deletion; nothing here counts it down
    // or removes it.
    if (code == 0)
        role->deleteMs = kDeletionMs;
    peer.Send(PacketType::KELGP_G_TYPE_DELETEROLERESULT, std::string(1, char(uint8_t(code))));
}

void RoleScript::OnRestore(Peer& peer, const Record& record) {
    std::lock_guard<std::mutex> guard(m_lock);
    RestoreRoleRequest s;
    std::string why;
    if (!ParseRestoreRole(record.bytes, &s, &why))
        return Refuse(peer, "restore", record, why);
    m_restores.push_back(s);
    Log("restore " + std::to_string(s.id) + ", " + PasswordNote(s.who));
    ServerRole* role = Find(s.id);
    // Chosen as in OnDelete, so code 0 again guarantees a role to write to.
    const int code = m_settings.restoreCode != 0 ? m_settings.restoreCode : role ? 0 : 1;
    if (code == 0)
        role->deleteMs = 0;
    peer.Send(PacketType::KELGP_G_TYPE_RESTOREROLERESULT, std::string(1, char(uint8_t(code))));
}

void RoleScript::OnEnter(Peer& peer, const Record& record) {
    std::lock_guard<std::mutex> guard(m_lock);
    EnterGameRequest e;
    std::string why;
    if (!ParseEnterGame(record.bytes, &e, &why))
        return Refuse(peer, "enter", record, why);
    m_enters.push_back(e);
    Log("enter " + std::to_string(e.id) + (e.hasNewName ? " as \"" + e.newName + "\"" : std::string()) + ", " +
        PasswordNote(e.who));
    // With refuseEnterOnce the first request is refused and later ones pass, because the counter
    // is then no longer 0. Without it each request is refused while enterRefusal is 0 or more.
    const bool refuse = m_settings.enterRefusal >= 0 && (!m_settings.refuseEnterOnce || m_nEnterRefusals == 0);
    if (refuse) {
        ++m_nEnterRefusals;
        std::string code;
        PutU32(&code, uint32_t(m_settings.enterRefusal));
        peer.Send(PacketType::KELGP_G_TYPE_ENTERGAMEFAIL, code);
        Log("enter refused with code " + std::to_string(m_settings.enterRefusal));
        return;
    }
    // The rename must come before the records below are sent, as WearRole takes the name from the
    // role. An unknown id changes nothing here and is still accepted.
    if (ServerRole* role = Find(e.id); role && e.hasNewName) {
        role->name = e.newName;
        role->newNameRequired = 0;
    }
    std::string accept;
    // Five values of four bytes and the flag make an acceptance of 21 bytes.
    for (uint32_t v : m_settings.entry)
        PutU32(&accept, v);
    accept.push_back(char(m_settings.entryFlag));
    peer.Send(PacketType::KELGP_G_TYPE_ENTERGAMEOK, accept);
    // Each record is copied, so filling in the role leaves the stored one with id 0, ready for the
    // next enter request.
    for (Record r : m_settings.afterAccept) {
        // The own player's record of the map names the role that entered.
        if (r.type == PacketType::KELGP_G_TYPE_PLAYERINITAGAIN && r.bytes.size() >= kOwnPlayerRecordBytes &&
            r.bytes.compare(0, 4, std::string(4, '\0')) == 0) {
            if (const ServerRole* role = Find(e.id)) {
                WearRole(*role, &r.bytes);
            } else {
                // For an id that is not in the list only the id and an empty name are put in; the
                // look and the other fields stay as the test set them.
                const Record own = OwnPlayerRecord(e.id, 0, 0, 0, std::string());
                r.bytes.replace(0, 4, own.bytes, 0, 4);
                r.bytes.replace(268, 17, own.bytes, 268, 17);
            }
        }
        peer.Send(r.type, r.bytes);
    }
    Log("entered the world");
}

// This and the getters below return copies, so the result stays fixed while the server goes on;
// call again to see later changes.
std::vector<ServerRole> RoleScript::Roles() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_settings.roles;
}
std::vector<std::string> RoleScript::Lines() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lines;
}
std::vector<LoginRequest> RoleScript::Logins() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_logins;
}
std::vector<CreateRoleRequest> RoleScript::Creates() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_creates;
}
std::vector<DeleteRoleRequest> RoleScript::Deletes() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_deletes;
}
// Includes the requests that were answered with a refusal, as OnEnter stores them before it
// decides.
std::vector<EnterGameRequest> RoleScript::Enters() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_enters;
}
std::vector<RestoreRoleRequest> RoleScript::Restores() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_restores;
}

}  // namespace testserver
