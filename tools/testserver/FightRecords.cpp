/*
 * Turns the battle structures into little-endian records: a fixed header first, then the entries
 * of each list one after another. The order of the writes and the zero fillers between them are
 * the wire layout, so a reordered or dropped write shifts everything behind it, whereas the order
 * of the struct members does not matter. Count picks the announced numbers, but the loops write
 * what the vectors really hold.
 */
#include "client/shell/net/PacketTypes.h"
#include "tools/testserver/FightRecords.h"

namespace testserver {
namespace {

void U8(std::string* s, uint8_t v) { s->push_back(char(v)); }
void U16(std::string* s, uint16_t v) {
    U8(s, uint8_t(v));
    U8(s, uint8_t(v >> 8));
}
void U32(std::string* s, uint32_t v) {
    U16(s, uint16_t(v));
    U16(s, uint16_t(v >> 16));
}
// Writes exactly field bytes, cut or filled up with zeros. A name as long as the field or longer
// takes all of it and gets no ending zero.
void Name(std::string* s, const std::string& name, size_t field) {
    std::string n = name.substr(0, field);
    n.resize(field, '\0');
    s->append(n);
}
// A negative number means the real size; anything else is sent as given, even if it differs from
// the entries. Only the low byte remains, so 300 becomes 44.
uint8_t Count(int announced, size_t held) { return uint8_t(announced < 0 ? held : size_t(announced)); }

}  // namespace

Record FightSetupRecord(int32_t petIndex, uint8_t ownPos, uint8_t petPos, const std::vector<SetupFighter>& fighters,
                        int count) {
    std::string r;
    U32(&r, 0);
    U32(&r, uint32_t(petIndex));
    U8(&r, ownPos);
    U8(&r, petPos);
    U8(&r, Count(count, fighters.size()));
    // Fills the header up to 12 bytes, where the first fighter starts.
    U8(&r, 0);
    for (const SetupFighter& f : fighters) {
        U32(&r, uint32_t(f.maxHp));
        U32(&r, uint32_t(f.hp));
        U32(&r, uint32_t(f.id));
        for (uint16_t item : f.items) U16(&r, item);
        U16(&r, f.level);
        // Filler between the level at 24 and the model at 28 of an entry; the name then starts at
        // 32 and ends the entry at 68.
        U16(&r, 0);
        U8(&r, f.model);
        U8(&r, f.pos);
        U8(&r, f.kind);
        U8(&r, 0);
        Name(&r, f.name, 36);
    }
    return {PacketType::KELGP_G_TYPE_FIGHTSETUP, r};
}

Record FightRoundRecord(const RoundState& s) {
    std::string r;
    for (uint32_t v : {s.ownHp, s.ownMp, s.ownA, s.ownB, s.petHp, s.petMp, s.petA, s.petB}) U32(&r, v);
    // The two literal zeros hold the places at offsets 35 and 42. These 13 bytes follow 32 bytes
    // of values, and the three counts at 45 to 47 close the header.
    for (uint8_t v : {s.ownPos, s.ownState, s.ownPoints, uint8_t(0), s.ownAttrFirst, s.ownAttrEnd, s.petIndex,
                      s.petPos, s.petState, s.petPoints, uint8_t(0), s.petAttrFirst, s.petAttrEnd})
        U8(&r, v);
    U8(&r, Count(s.fighterCount, s.fighters.size()));
    U8(&r, Count(s.pointCount, s.points.size()));
    U8(&r, Count(s.petCount, s.pets.size()));
    for (const RoundFighter& f : s.fighters) {
        // Negative values keep their bit pattern: -1 goes out as FF FF FF FF.
        for (int32_t v : {f.maxHp, f.hp, f.stateA, f.stateB, f.npcId}) U32(&r, uint32_t(v));
        for (uint16_t item : f.items) U16(&r, item);
        U16(&r, 0);
        for (uint8_t v : {f.model, uint8_t(0), f.state, f.points, uint8_t(0), f.pos, f.kind, f.attrFirst, f.attrEnd})
            U8(&r, v);
        // The odd width of 33 makes up for the nine single bytes before it: 20 + 8 + 2 + 9 + 33 =
        // 72.
        Name(&r, f.name, 33);
    }
    // Points and pets have no fixed offset, as they follow the fighters: with two fighters and one
    // point, the pets start at 48 + 144 + 12 = 204.
    for (const RoundPoint& p : s.points) {
        U32(&r, p.key);
        U32(&r, p.value);
        U32(&r, p.extra);
    }
    for (const RoundPetState& p : s.pets) {
        U32(&r, uint32_t(p.petIndex));
        U32(&r, p.hp);
        U32(&r, p.mp);
    }
    return {PacketType::KELGP_G_TYPE_FIGHTROUND, r};
}

Record BeginChargeRecord(uint8_t pos, uint32_t max, uint32_t value) {
    std::string r(4, '\0');
    U32(&r, max);
    U32(&r, value);
    U8(&r, pos);
    return {PacketType::KELGP_G_TYPE_BEGINCUMULATE, r};
}

Record FinishChargeRecord(uint8_t pos) {
    return {PacketType::KELGP_G_TYPE_FINISHCUMULATE, std::string(4, '\0') + char(pos)};
}

Record StopChantRecord(uint8_t pos) {
    return {PacketType::KELGP_G_TYPE_STOPINTONATE, std::string(4, '\0') + char(pos)};
}

Record BeginChantRecord(uint8_t pos, uint32_t total) {
    std::string r(4, '\0');
    U32(&r, total);
    U8(&r, pos);
    return {PacketType::KELGP_G_TYPE_BEGININTONATE, r};
}

Record ChangeStateRecord(uint8_t pos, const std::vector<StateChange>& changes, int count) {
    std::string r(8, '\0');
    U8(&r, pos);
    U8(&r, Count(count, changes.size()));
    // Fills the header up to 12 bytes, so change i starts at 12 + 12 i.
    U16(&r, 0);
    for (const StateChange& c : changes) {
        U32(&r, c.key);
        U32(&r, uint32_t(c.value));
        U32(&r, c.extra);
    }
    return {PacketType::KELGP_G_TYPE_CHANGESTATE, r};
}

}  // namespace testserver
