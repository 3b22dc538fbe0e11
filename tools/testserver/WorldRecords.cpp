/*
 * Turns plain values into the packet type and bytes of the records the test server sends, and
 * reads the client's team report back into players and waypoints. Most builders append their
 * fields in wire order through the little-endian helpers, so the order of the statements is the
 * layout; OwnPlayerRecord instead fills fixed offsets in a zeroed string. The builders share no
 * state and send nothing: the caller gets a Record and hands it to a Peer. ParseTeamReport goes
 * the other way, checking the lengths before it reads.
 */
#include "client/shell/net/PacketTypes.h"
#include "tools/testserver/WorldRecords.h"

#include <initializer_list>

namespace testserver {
namespace {

void U8(std::string* s, uint8_t v) { s->push_back(char(v)); }
// Low byte first, so 0x1234 goes out as 34 12. U32 is built on this, and 0x12345678 becomes 78 56
// 34 12.
void U16(std::string* s, uint16_t v) {
    U8(s, uint8_t(v));
    U8(s, uint8_t(v >> 8));
}
void U32(std::string* s, uint32_t v) {
    U16(s, uint16_t(v));
    U16(s, uint16_t(v >> 16));
}

// The caller must have checked that four bytes exist at this offset. The casts through uint8_t
// keep a byte of 0x80 or more from spreading its sign into the higher bits.
uint32_t Read32(std::string_view r, size_t at) {
    return uint32_t(uint8_t(r[at])) | uint32_t(uint8_t(r[at + 1])) << 8 | uint32_t(uint8_t(r[at + 2])) << 16 |
           uint32_t(uint8_t(r[at + 3])) << 24;
}

}  // namespace

Record MovePlayersRecord(uint16_t mapId, const std::vector<MovingPlayer>& players, int count) {
    std::string r;
    // A count of zero or more is written as given while the entries below still all follow, so the
    // announced number can differ from the real one. The field is one byte and holds 255 at most.
    U8(&r, uint8_t(count < 0 ? players.size() : size_t(count)));
    U8(&r, 0);
    U16(&r, mapId);
    for (const MovingPlayer& p : players) {
        U32(&r, p.id);
        U8(&r, uint8_t(p.waypoints.size()));
        r.append(3, '\0');
        for (const Waypoint& w : p.waypoints) {
            U32(&r, uint32_t(w.x));
            U32(&r, uint32_t(w.y));
        }
    }
    return {PacketType::KELGP_G_TYPE_MOVEPLAYERS, r};
}

Record PlayerJumpRecord(uint32_t id, int32_t x, int32_t y) {
    std::string r(4, '\0');
    U32(&r, id);
    U32(&r, uint32_t(x));
    U32(&r, uint32_t(y));
    return {PacketType::KELGP_G_TYPE_PLAYERJUMP, r};
}

namespace {

// Appends exactly width bytes, which must be at least 1. The text is cut to width - 1 first, so a
// NUL remains at the end: with width 17, a name of 20 bytes keeps 16.
void Text(std::string* r, const std::string& text, size_t width) {
    std::string field = text.substr(0, width - 1);
    field.resize(width, '\0');
    *r += field;
}

}  // namespace

Record CostarRecord(const std::vector<ShownPlayer>& players) {
    std::string r(4, '\0');
    r[0] = char(players.size());
    for (const ShownPlayer& p : players) {
        // Every entry must come to 130 bytes whatever the texts are: 60 bytes of words, 9 single
        // bytes, then fields of 17, 25 and 19. This puts x at +36, the flags at +60 and the name
        // at +69.
        std::string e;
        U32(&e, p.id);
        U32(&e, p.familyId);
        for (int k = 0; k < 6; ++k) U32(&e, 0);
        U32(&e, 0xFFFFFFFFu);
        U32(&e, uint32_t(p.x));
        U32(&e, uint32_t(p.y));
        U32(&e, 0);
        U32(&e, 0);
        U32(&e, 0xFFFFFFFFu);
        U32(&e, 0xFFFFFFFFu);
        e += char(p.flags & 0xFF);
        e += char(p.flags >> 8);
        e += char(p.escortMode);
        e += '\0';
        e += char(1);  // the male figures
        e += std::string(4, '\0');
        Text(&e, p.name, 17);
        Text(&e, p.title, 25);
        Text(&e, "", 19);
        r += e;
    }
    return {PacketType::KELGP_G_TYPE_COSTARSTATE, r};
}

Record NpcStateRecord(const std::vector<ShownNpc>& npcs, int count) {
    std::string r(8, '\0');
    r[4] = char(count < 0 ? int(npcs.size()) : count);
    for (const ShownNpc& n : npcs) {
        U32(&r, n.id);
        U32(&r, n.unit);
        // The point count stands before the name, not next to the points. With the name the fixed
        // part is 44 bytes, so an NPC with one point takes 52.
        r += char(n.points.size());
        Text(&r, n.name, 35);
        for (const Waypoint& p : n.points) {
            U32(&r, uint32_t(p.x));
            U32(&r, uint32_t(p.y));
        }
    }
    return {PacketType::KELGP_G_TYPE_NPCSTATE, r};
}

Record PlayerWalkRecord(uint32_t id, const std::vector<Waypoint>& points) {
    std::string r(4, '\0');
    U32(&r, id);
    // Three zero bytes put the count at +11, and the points start at +12.
    r += std::string(3, '\0');
    r += char(points.size());
    for (const Waypoint& p : points) {
        U32(&r, uint32_t(p.x));
        U32(&r, uint32_t(p.y));
    }
    return {PacketType::KELGP_G_TYPE_PLAYERWALK, r};
}

Record PlayersLeaveRecord(const std::vector<uint32_t>& ids) {
    std::string r(4, '\0');
    r += char(ids.size() & 0xFF);
    r += char(ids.size() >> 8);
    r += std::string(2, '\0');
    for (uint32_t id : ids) U32(&r, id);
    return {PacketType::KELGP_G_TYPE_PLAYERSLEAVE, r};
}

Record SayRecord(uint32_t id, const std::string& text) { return SpokenRecord(PacketType::KELGP_G_TYPE_SAY, id, text); }

// The text starts at +12 and ends with a NUL; no length is stored.
Record SpokenRecord(uint16_t type, uint32_t id, const std::string& text) {
    std::string r(4, '\0');
    U32(&r, id);
    U32(&r, 0);
    r += text;
    r += '\0';
    return {type, r};
}

Record MoveTickRecord() { return {PacketType::KELGP_G_TYPE_MOVETICK, std::string()}; }

Record TeamPlacedRecord(int32_t x, int32_t y, uint16_t count) {
    std::string r;
    U32(&r, uint32_t(x));
    U32(&r, uint32_t(y));
    U16(&r, count);
    return {PacketType::KELGP_G_TYPE_TEAMPLACED, r};
}

// Walks the record with one offset that stays within its size, so the subtractions below cannot
// wrap. Members are gathered in a local list and handed over after the last check, so a refused
// report leaves the caller's list as it was. Both out pointers may be null.
bool ParseTeamReport(std::string_view record, std::vector<MovingPlayer>* members, std::string* why) {
    auto fail = [why](const char* reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (record.size() < 4)
        return fail("shorter than its head");
    if (record[1] || record[2] || record[3])
        return fail("head bytes 1 to 3 are not zero");
    const size_t count = uint8_t(record[0]);
    size_t at = 4;
    std::vector<MovingPlayer> got;
    for (size_t k = 0; k < count; ++k) {
        if (record.size() - at < 8)
            return fail("a member does not fit");
        MovingPlayer p;
        p.id = Read32(record, at);
        const size_t n = uint8_t(record[at + 4]);
        if (record[at + 5] || record[at + 6] || record[at + 7])
            return fail("member bytes 5 to 7 are not zero");
        at += 8;
        // Dividing the bytes left by 8 gives the waypoints that fit: 20 bytes left hold two, so a
        // count of 3 is refused before anything is read.
        if ((record.size() - at) / 8 < n)
            return fail("the waypoints do not fit");
        for (size_t w = 0; w < n; ++w, at += 8)
            p.waypoints.push_back({int32_t(Read32(record, at)), int32_t(Read32(record, at + 4))});
        got.push_back(p);
    }
    // The report must end exactly here. Two members with one waypoint each need 4 + 2 * 16 = 36
    // bytes.
    if (at != record.size())
        return fail("bytes after the last member");
    if (members)
        *members = got;
    return true;
}

Record OwnPlayerRecord(uint32_t id, uint32_t x, uint32_t y, uint8_t sex, const std::string& name) {
    std::string r(kOwnPlayerRecordBytes, '\0');
    auto put = [&r](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            r[at + size_t(i)] = char(uint8_t(v >> (8 * i)));
    };
    put(0, id);
    put(32, x);
    put(36, y);
    // A living player: maximum HP and MP, then HP and MP.
    put(116, 100);
    put(120, 50);
    put(124, 100);
    put(128, 50);
    put(204, 0xFFFFFFFFu);  // no appearance value
    r[248] = char(sex);
    r[251] = char(255);
    r[266] = char(255);
    // Replaces as many bytes as it inserts, so the record keeps its 302 bytes. A name of 16 bytes
    // fills the field without a NUL of its own.
    r.replace(268, name.size() < 16 ? name.size() : 16, name.substr(0, 16));
    return {PacketType::KELGP_G_TYPE_PLAYERINITAGAIN, r};
}

namespace {

// Twelve bytes per item, shared by the bag and the equipment records; a change here changes both.
void PutItem(std::string* r, const WorldItem& item) {
    U32(r, item.id);
    U32(r, item.durability);
    U16(r, item.slot);
    U16(r, item.count);
}

}  // namespace

Record BagRecord(uint16_t capacity, const std::vector<WorldItem>& items) {
    std::string r(4, '\0');
    U16(&r, capacity);
    U16(&r, uint16_t(items.size()));
    r += std::string(4, '\0');
    r[8] = 1;  // reset
    for (const WorldItem& item : items) PutItem(&r, item);
    return {PacketType::KELGP_G_TYPE_BAGCAPACITY, r};
}

Record EquipmentRecord(const std::vector<WorldItem>& items) {
    std::string r(4, '\0');
    U32(&r, uint32_t(items.size()));
    for (const WorldItem& item : items) PutItem(&r, item);
    return {PacketType::KELGP_G_TYPE_EQUIPMENT, r};
}

// The zero bytes include the count at +4, so this equals a LevelsRecord without entries.
Record EmptyListRecord(uint16_t type) { return {type, std::string(8, '\0')}; }

Record LevelsRecord(uint16_t type, const std::vector<LevelEntry>& entries) {
    std::string r(8, '\0');
    r[4] = char(uint8_t(entries.size()));
    for (const LevelEntry& e : entries)
        for (uint16_t v : {e.id, e.level}) {
            r += char(v & 0xFF);
            r += char(v >> 8);
        }
    return {type, r};
}

Record ShortcutLayoutRecord(const std::vector<std::string>& codes) {
    std::string r;
    // A code that is not exactly four bytes long also becomes "E000", so the later codes keep
    // their places and the record is always 120 bytes.
    for (size_t i = 0; i < 30; ++i) r += i < codes.size() && codes[i].size() == 4 ? codes[i] : "E000";
    return {PacketType::KELGP_G_TYPE_SHORTCUTLIST, r};
}

Record ChangeMapRecord(uint32_t mapId, uint32_t musicId, uint32_t x, uint32_t y) {
    std::string r;
    U32(&r, mapId);
    U32(&r, musicId);
    U32(&r, x);
    U32(&r, y);
    return {PacketType::KELGP_G_TYPE_CHANGEMAP, r};
}

Record BroadcastRecord(const std::string& text) {
    std::string r;
    // The length leaves out the NUL that follows the text. A text of 2000 bytes is cut to 1023,
    // written as FF 03.
    const size_t length = text.size() < 1023 ? text.size() : 1023;
    r.push_back(char(length & 0xFF));
    r.push_back(char(length >> 8));
    r += text.substr(0, length);
    r.push_back('\0');
    return {PacketType::KELGP_G_TYPE_SYSTEMBROADCAST, r};
}

Record ConsoleBroadcastRecord() { return BroadcastRecord("开发者控制台已开启:按数字1左边的键(~)打开或关闭。"); }

Record EnterRefusedRecord(uint32_t reason) {
    std::string r;
    U32(&r, reason);
    return {PacketType::KELGP_G_TYPE_ENTERGAMEFAIL, r};
}

Record BattleStartRecord(int32_t first, int32_t battleId, int32_t x, int32_t y) {
    std::string r;
    for (int32_t v : {first, battleId, x, y}) U32(&r, uint32_t(v));
    return {PacketType::KELGP_G_TYPE_BATTLESTART, r};
}

Record FamilyIconRequest(uint32_t familyId) {
    std::string r;
    U32(&r, 0);
    U32(&r, familyId);
    return {PacketType::KELGP_C_TYPE_QUERYFAMILYICON, r};
}

}  // namespace testserver
