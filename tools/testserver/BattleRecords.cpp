/*
 * Turns structs describing a battle into the byte records the client is sent, and reads the
 * client's fight command back into a struct. A round is walked twice: Size adds up its bytes, then
 * BeginActionRecord writes them into a buffer of that size, so a change of layout has to be made
 * in both. StrikeRound only fills in such a round, which still has to go through
 * BeginActionRecord. Nothing here keeps state between calls.
 */
#include "tools/testserver/BattleRecords.h"

#include <algorithm>
#include <vector>

#include "client/shell/net/PacketReader.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/net/PacketWriter.h"

namespace testserver {
namespace {

constexpr uint8_t kFill = 0xEE;

// Serves both as the count byte and as the loop bound, so a list of 300 entries is announced as
// 255 and exactly 255 are written.
template <class List>
uint8_t Count(const List& list) {
    return uint8_t(std::min<size_t>(list.size(), 255));
}

void Fill(PacketWriter& w, size_t n) {
    for (size_t i = 0; i < n; ++i)
        w.U8(kFill);
}

void Attribute(PacketWriter& w, const FightAttribute& a) {
    w.I32(a.kind);
    w.I32(a.value);
    w.I32(a.extra);
}

size_t Size(const SKelGPBeginActionG& round) {
    size_t size = kBeginActionHeaderSize + kFightStartEntrySize * Count(round.starts) +
                  kFightMoveEntrySize * Count(round.moves) + kFightStateEntrySize * Count(round.states);
    for (size_t i = 0; i < Count(round.executes); ++i) {
        const SFightExecuteEntry& e = round.executes[i];
        // Clamped the same way as in the writer, so that the two attribute counts add up to the
        // list: 5 attributes with secondAttributes 2 give 3 and 2, with 9 they give 0 and 5.
        const uint8_t second = std::min(e.secondAttributes, Count(e.attributes));
        size += FightExecuteEntrySize(Count(e.items), e.skips, Count(e.attributes) - second, second,
                                      Count(e.summons), Count(e.newPets));
    }
    for (size_t i = 0; i < Count(round.passives); ++i) {
        const SFightPassiveEntry& e = round.passives[i];
        size += FightPassiveEntrySize(e.items, e.skips, Count(e.attributes));
    }
    return size;
}

}  // namespace

Record BeginActionRecord(const SKelGPBeginActionG& round) {
    std::vector<unsigned char> bytes(Size(round));
    PacketWriter w(bytes.data(), bytes.size());
    // The header comes to 12 bytes: 4 of filler, the five counts, 3 of filler. The lists follow in
    // the order of their counts.
    Fill(w, 4);
    w.U8(Count(round.starts));
    w.U8(Count(round.moves));
    w.U8(Count(round.executes));
    w.U8(Count(round.passives));
    w.U8(Count(round.states));
    Fill(w, 3);
    for (size_t i = 0; i < Count(round.starts); ++i) {
        const SFightStartEntry& e = round.starts[i];
        w.I32(e.start);
        w.I32(e.end);
        w.I32(e.value);
        w.U8(e.code);
        w.U8(kFill);
        w.U8(e.pos);
        w.U8(kFill);
    }
    for (size_t i = 0; i < Count(round.moves); ++i) {
        const SFightMoveEntry& e = round.moves[i];
        w.I32(e.start);
        w.I32(e.end);
        w.U8(e.first);
        w.U8(e.second);
        w.U8(e.kind);
        w.U8(kFill);
    }
    for (size_t i = 0; i < Count(round.executes); ++i) {
        const SFightExecuteEntry& e = round.executes[i];
        const uint8_t attributes = Count(e.attributes);
        const uint8_t second = std::min(e.secondAttributes, attributes);
        // 17 bytes stand before the lists, without padding; the last six are the counts that tell
        // a reader where each list stops.
        w.I32(e.start);
        w.I32(e.end);
        w.U8(e.code);
        w.U8(e.actor);
        w.U8(e.target);
        w.U8(Count(e.items));
        w.U8(e.skips);
        w.U8(uint8_t(attributes - second));
        w.U8(second);
        w.U8(Count(e.summons));
        w.U8(Count(e.newPets));
        for (size_t k = 0; k < Count(e.items); ++k) {
            w.U8(kFill);
            w.U8(e.items[k].count);
            w.U8(e.items[k].bagPos);
            w.U8(kFill);
        }
        Fill(w, size_t(e.skips) * kFightItemEntrySize);
        // One run in list order: the first attributes - second entries belong to the first count,
        // the rest to the second.
        for (size_t k = 0; k < attributes; ++k)
            Attribute(w, e.attributes[k]);
        for (size_t k = 0; k < Count(e.summons); ++k) {
            const FightSummon& s = e.summons[k];
            w.U8(s.position);
            Fill(w, 3);
            w.U16(uint16_t(s.maxHp));
            w.U16(uint16_t(s.hp));
            w.U32(s.npcType);
        }
        for (size_t k = 0; k < Count(e.newPets); ++k) {
            const FightNewPet& p = e.newPets[k];
            w.U8(p.position);
            w.U8(uint8_t(p.level));
            w.U16(uint16_t(p.maxHp));
            w.U16(uint16_t(p.hp));
            w.U32(p.objectId);
            w.Bytes(p.name, kFightNewPetNameBytes);
            w.U8(kFill);
        }
    }
    for (size_t i = 0; i < Count(round.passives); ++i) {
        const SFightPassiveEntry& e = round.passives[i];
        w.I32(e.start);
        w.I32(e.end);
        w.U8(e.hit);
        w.U8(kFill);
        w.U8(e.pos);
        w.U8(e.items);
        w.U8(e.skips);
        w.U8(Count(e.attributes));
        w.U8(e.hitFlags);
        w.U8(kFill);
        // Both are bare numbers in the entry, so their places hold filler only. The sum is taken
        // as size_t and cannot wrap at 255: 200 and 100 give 300 places.
        Fill(w, (size_t(e.items) + e.skips) * kFightItemEntrySize);
        for (size_t k = 0; k < Count(e.attributes); ++k)
            Attribute(w, e.attributes[k]);
    }
    for (size_t i = 0; i < Count(round.states); ++i) {
        const SFightStateEntry& e = round.states[i];
        w.U8(e.value);
        Fill(w, 3);
        w.I32(e.start);
        w.I32(e.end);
        w.U8(e.pos);
        w.U8(e.kind);
        Fill(w, 2);
    }
    const int length = w.Finish();
    return {PacketType::KELGP_G_TYPE_BEGINACTION,
            std::string(reinterpret_cast<const char*>(bytes.data()), size_t(length))};
}

}  // namespace testserver

namespace testserver {

SKelGPBeginActionG StrikeRound(uint8_t attacker, uint8_t target, int32_t damage, int32_t from) {
    // With from 0 the wind-up ends at 200, the run at 600, the strike at 1200 and the way back at
    // 1600; the hit, 700 to 1100, lies inside the strike. Each step starts where the one before it
    // ends, so a changed length shifts all later times.
    SKelGPBeginActionG round;
    SFightStartEntry windUp;
    windUp.pos = attacker, windUp.code = 2, windUp.start = from, windUp.end = from + 200;
    SFightMoveEntry run;
    run.first = attacker, run.second = target, run.kind = SFightMoveEntry::kRunTo;
    run.start = from + 200, run.end = from + 600;
    SFightExecuteEntry strike;
    strike.actor = attacker, strike.target = target, strike.code = 2, strike.start = from + 600, strike.end = from + 1200;
    SFightPassiveEntry hit;
    hit.pos = target, hit.hit = 3, hit.start = from + 700, hit.end = from + 1100;
    hit.attributes = {{60002, damage, 0}};
    // The one going back is the second fighter of the entry.
    SFightMoveEntry back;
    back.first = target, back.second = attacker, back.kind = SFightMoveEntry::kRunBack;
    back.start = from + 1200, back.end = from + 1600;
    round.starts = {windUp};
    round.moves = {run, back};
    round.executes = {strike};
    round.passives = {hit};
    return round;
}

// One record type serves both outcomes; only the reason byte tells a taken command from a refused
// one.
Record CommandAnswerRecord(uint8_t pos, uint8_t reason) {
    unsigned char bytes[8];
    PacketWriter w(bytes, sizeof bytes);
    w.Zeros(4);
    w.U8(pos);
    w.U8(reason);
    w.Zeros(2);
    const int length = w.Finish();
    return {PacketType::KELGP_G_TYPE_COMMANDREFUSED, std::string(reinterpret_cast<const char*>(bytes), size_t(length))};
}

Record FightWinRecord(const FightWin& win) {
    unsigned char bytes[108];
    PacketWriter w(bytes, sizeof bytes);
    w.U32(win.characterId);
    w.I32(win.exp);
    // Seek goes to an absolute offset: exp ends at 8, sp starts at 20, hp at 28 and mp at 32, and
    // the two single bytes lie at 97 and 98.
    w.Seek(20);
    w.I32(win.sp);
    w.Seek(28);
    w.I32(win.hp);
    w.I32(win.mp);
    w.Seek(97);
    w.U8(win.fightPet);
    w.U8(win.outcome);
    w.Seek(sizeof bytes);
    const int length = w.Finish();
    return {PacketType::KELGP_G_TYPE_BATTLERESULTA, std::string(reinterpret_cast<const char*>(bytes), size_t(length))};
}

// The length is tested first because the fields sit at fixed offsets: target 3, actor 4, kind 5,
// value 8 to 11. They are read into a local, so out keeps its old content whenever false is
// returned.
bool ReadFightCommand(const std::string& record, FightCommand* out) {
    if (!out || record.size() != 12)
        return false;
    PacketReader r(reinterpret_cast<const unsigned char*>(record.data()), record.size());
    FightCommand c;
    r.Skip(3);
    r.U8(&c.target);
    r.U8(&c.actor);
    r.U8(&c.kind);
    r.Skip(2);
    r.U32(&c.value);
    if (!r.Ok())
        return false;
    *out = c;
    return true;
}

}  // namespace testserver
