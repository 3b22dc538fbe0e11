/*
 * Decodes the set-up, round and watch records of a fight into structs, and fills the side flags
 * and target lists used with them. The readers take a fixed head, check it, cut announced counts
 * to what the remaining bytes can hold, then read the lists. Fields are read in record order, so
 * moving a read or a skip shifts everything after it. Attribute ranges are clamped last, once the
 * number of points is known.
 */
#include "client/battle/fighters/FightSetup.h"

#include <algorithm>
#include <cstring>

#include "base/ekReport.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/net/PacketTypes.h"

int FightMirror::Mirror(int pos) const {
    return MirrorFightPosition(pos, Mirrored());
}

// Keeps a count byte from sizing a list beyond the record. The division drops a partial last item:
// with 100 bytes left and 12 per item, 10 announced items become 8. The size per item must not be
// zero.
size_t FittingCount(const PacketReader& in, size_t announced, size_t bytes, const char* what, const char* handler) {
    const size_t room = in.Remaining() / bytes;
    if (announced > room) {
        ekReport(kLevelError, "%s(): %d %s announced, %d in the record", handler, int(announced), what, int(room));
        return room;
    }
    return announced;
}

namespace {

void ReadName(PacketReader& in, size_t fieldBytes, char (&name)[17]) {
    unsigned char raw[16] = {};
    in.Bytes(raw, sizeof raw);
    // The field must be at least 16 bytes wide, or this unsigned subtraction wraps. The callers
    // pass 33 and 36, which skips 17 and 20 bytes.
    in.Skip(fieldBytes - sizeof raw);
    std::memcpy(name, raw, sizeof raw);
    name[16] = 0;
}

// [first, end) within the points read; empty when reversed.
void ClampRange(uint8_t* first, uint8_t* end, size_t points) {
    // The end is cut first because the start is then cut against it. With 5 points, 3 to 9 becomes
    // 3 to 5, and 7 to 9 becomes the empty 5 to 5.
    const uint8_t limit = uint8_t(std::min<size_t>(points, 255));
    *end = std::min(*end, limit);
    *first = std::min(*first, *end);
}


void ReadRoundEntry(PacketReader& in, FightRoundEntry* entry) {
    FightRoundEntry& e = *entry;
    in.I32(&e.maxHp);
    in.I32(&e.hp);
    in.I32(&e.stateA);
    in.I32(&e.stateB);
    // The NPC id's two halves are items 1 and 2 of a player.
    in.I32(&e.npcId);
    // 0x00020005 gives item 5 and then item 2. The unsigned cast keeps a negative id from
    // extending its sign in the shift. Only the other four items are read from the record.
    e.items[0] = uint16_t(uint32_t(e.npcId) & 0xFFFF);
    e.items[1] = uint16_t(uint32_t(e.npcId) >> 16);
    for (int i = 2; i < 6; ++i) in.U16(&e.items[i]);
    in.Skip(2);
    in.U8(&e.model);
    in.Skip(1);
    in.U8(&e.state);
    in.U8(&e.points);
    in.Skip(1);
    in.U8(&e.pos);
    in.U8(&e.kind);
    in.U8(&e.attrFirst);
    in.U8(&e.attrEnd);
    ReadName(in, 33, e.name);
}

void ReadPoints(PacketReader& in, std::vector<FighterAttributePoint>* points) {
    for (FighterAttributePoint& p : *points) {
        in.U32(&p.key);
        in.U32(&p.value);
        in.U32(&p.extra);
    }
}

}  // namespace

// On false the output may already be partly filled. A fighter count that is too high is reported
// and cut, and does not fail the read by itself.
bool ReadFightSetup(const unsigned char* record, size_t length, FightSetupRecord* out) {
    static const char kHandler[] = "clGameFightRender::NetEventFightSetup";
    PacketReader in(record, length);
    uint8_t count = 0;
    in.Skip(4);
    in.I32(&out->petIndex);
    in.U8(&out->ownPos);
    in.U8(&out->petPos);
    in.U8(&count);
    in.Skip(1);
    if (!in.Ok()) {
        PacketReader::ReportShort(kHandler, PacketType::KELGP_G_TYPE_FIGHTSETUP, length);
        return false;
    }
    out->entries.assign(FittingCount(in, count, FightSetupEntry::kBytes, "fighters", kHandler), FightSetupEntry());
    for (FightSetupEntry& e : out->entries) {
        in.I32(&e.maxHp);
        in.I32(&e.hp);
        in.I32(&e.id);
        for (uint16_t& item : e.items) in.U16(&item);
        in.U16(&e.level);
        in.Skip(2);
        in.U8(&e.model);
        in.U8(&e.pos);
        in.U8(&e.kind);
        in.Skip(1);
        ReadName(in, 36, e.name);
    }
    return in.Ok();
}

bool ReadFightRound(const unsigned char* record, size_t length, FightRoundRecord* out) {
    static const char kHandler[] = "clGameFightRender::NetEventFightRound";
    PacketReader in(record, length);
    for (uint32_t* v : {&out->ownHp, &out->ownMp, &out->ownA, &out->ownB, &out->petHp, &out->petMp, &out->petA,
                        &out->petB})
        in.U32(v);
    // n counts the fighters, m the attribute points and k the pet states; their lists follow the
    // head in that order.
    uint8_t n = 0, m = 0, k = 0;
    in.U8(&out->ownPos);
    in.U8(&out->ownState);
    in.U8(&out->ownPoints);
    in.Skip(1);
    in.U8(&out->ownAttrFirst);
    in.U8(&out->ownAttrEnd);
    in.U8(&out->petIndex);
    in.U8(&out->petPos);
    in.U8(&out->petState);
    in.U8(&out->petPoints);
    in.Skip(1);
    in.U8(&out->petAttrFirst);
    in.U8(&out->petAttrEnd);
    in.U8(&n);
    in.U8(&m);
    in.U8(&k);
    if (!in.Ok()) {
        PacketReader::ReportShort(kHandler, PacketType::KELGP_G_TYPE_FIGHTROUND, length);
        return false;
    }
    out->entries.assign(FittingCount(in, n, FightRoundEntry::kBytes, "fighters", kHandler), FightRoundEntry());
    for (FightRoundEntry& e : out->entries) ReadRoundEntry(in, &e);
    if (!in.Ok())
        return false;
    // The room is measured only now, since FittingCount looks at the bytes still unread and the
    // fighters had to be consumed first.
    out->points.assign(FittingCount(in, m, FightRoundRecord::kPointBytes, "attribute points", kHandler),
                       FighterAttributePoint());
    ReadPoints(in, &out->points);
    out->petStates.assign(FittingCount(in, k, FightRoundRecord::kPetStateBytes, "pet states", kHandler), FightPetState());
    for (FightPetState& p : out->petStates) {
        in.I32(&p.petIndex);
        in.U32(&p.hp);
        in.U32(&p.mp);
    }
    const size_t points = out->points.size();
    ClampRange(&out->ownAttrFirst, &out->ownAttrEnd, points);
    ClampRange(&out->petAttrFirst, &out->petAttrEnd, points);
    for (FightRoundEntry& e : out->entries) ClampRange(&e.attrFirst, &e.attrEnd, points);
    return in.Ok();
}

// Writes only the entries and points; the own and pet fields of the output keep what the caller
// had in them.
bool ReadWatchSnapshot(const unsigned char* record, size_t length, FightRoundRecord* out) {
    static const char kHandler[] = "clGameFightRender::NetEventWatchSnapshot";
    PacketReader in(record, length);
    uint8_t n = 0;
    in.Skip(4);
    in.U8(&n);
    in.Skip(1);
    if (!in.Ok()) {
        PacketReader::ReportShort(kHandler, PacketType::KELGP_G_TYPE_WATCHSNAPSHOT, length);
        return false;
    }
    out->entries.assign(FittingCount(in, n, FightRoundEntry::kBytes, "fighters", kHandler), FightRoundEntry());
    for (FightRoundEntry& e : out->entries) ReadRoundEntry(in, &e);
    // The points fill the rest of the record; the entries' ranges index them
    // with one byte.
    const size_t held = std::min<size_t>(in.Remaining() / FightRoundRecord::kPointBytes, 255);
    out->points.assign(held, FighterAttributePoint());
    ReadPoints(in, &out->points);
    for (FightRoundEntry& e : out->entries) ClampRange(&e.attrFirst, &e.attrEnd, held);
    return in.Ok();
}

namespace {

// Everything from 10 up sets side B, 255 included. Flags are only set here and never cleared, so
// those of an earlier record stay until the caller resets the mirror.
void SetSide(int pos, FightMirror* mirror) {
    if (pos < kSideSize)
        mirror->sideA = 1;
    else
        mirror->sideB = 1;
}

// Works for both record types because each has ownPos and entries with kind and pos. The own
// position counts even if no entry carries it.
template <class Record>
void SetPlayerSides(const Record& record, FightMirror* mirror) {
    SetSide(record.ownPos, mirror);
    for (const auto& e : record.entries)
        if (e.kind == FighterSlot::kKindPlayer)
            SetSide(e.pos, mirror);
}

}  // namespace

void SetSideFlags(const FightSetupRecord& record, FightMirror* mirror) { SetPlayerSides(record, mirror); }

void SetSideFlags(const FightRoundRecord& record, FightMirror* mirror) { SetPlayerSides(record, mirror); }

void FightTargetLists::Clear() {
    for (FighterNameEntry* list : {a, b, c})
        for (int i = 0; i < kEntries; ++i) list[i] = FighterNameEntry();
    // Unused entries of this list hold -1, while the other two keep the default position.
    for (FighterNameEntry& e : a) e.pos = -1;
    countA = countB = countC = 0;
}

namespace {

// Returns null and changes nothing when the list is full. Otherwise the result points into the
// list itself, so the caller can go on filling the entry until Clear resets it.
FighterNameEntry* Append(FighterNameEntry* list, int32_t* count, int pos, int x, int y, int state, const char* name,
                         int level) {
    if (*count >= FightTargetLists::kEntries)
        return nullptr;
    FighterNameEntry& e = list[(*count)++];
    e = FighterNameEntry();
    e.pos = pos;
    e.x = x;
    e.y = y;
    e.state = state;
    if (name) {
        // strncpy adds no terminator when the name fills the space, so the last byte is set by
        // hand.
        std::strncpy(e.name, name, sizeof e.name - 1);
        e.name[sizeof e.name - 1] = 0;
    }
    // Keeps the low 16 bits only: 70000 would be stored as 4464.
    e.level = uint16_t(level);
    return &e;
}

}  // namespace

FighterNameEntry* FightTargetLists::AddA(int pos, int x, int y, int state, const char* name, int level) {
    return Append(a, &countA, pos, x, y, state, name, level);
}

FighterNameEntry* FightTargetLists::AddB(int pos, int x, int y, int state, const char* name, int level) {
    return Append(b, &countB, pos, x, y, state, name, level);
}

// These entries carry no name and state 0.
FighterNameEntry* FightTargetLists::AddC(int pos, int x, int y, int level) {
    return Append(c, &countC, pos, x, y, 0, nullptr, level);
}

// The first match wins if a position was added twice; null when there is none.
const FighterNameEntry* FightTargetLists::FindC(int pos) const {
    for (int i = 0; i < countC; ++i)
        if (c[i].pos == pos)
            return &c[i];
    return nullptr;
}

// The search stops at the count, so looking up -1 does not match the entries Clear left unused.
const FighterNameEntry* FightTargetLists::FindA(int pos) const {
    for (int i = 0; i < countA; ++i)
        if (a[i].pos == pos)
            return &a[i];
    return nullptr;
}
