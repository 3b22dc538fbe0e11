/*
 * Reads the action record into five typed lists, in the fixed order the header's counts are given.
 * One PacketReader runs through the whole record, and its failed state is what stops the reading:
 * entry readers fetch fields without checking each one, and Walk tests the reader afterwards. Each
 * reader must consume exactly its entry's size, skipped bytes included, or all entries behind it
 * would be read from the wrong place.
 */
#include "client/battle/playback/FightActionRecord.h"

#include <utility>

#include "client/shell/net/PacketReader.h"

namespace {

FightAttribute ReadAttribute(PacketReader& r) {
    FightAttribute a;
    r.I32(&a.kind);
    r.I32(&a.value);
    r.I32(&a.extra);
    return a;
}

// Appends instead of replacing, which lets ReadExecute collect both of its lists in one vector.
void ReadAttributes(PacketReader& r, unsigned count, std::vector<FightAttribute>* out) {
    for (unsigned i = 0; i < count && r.Ok(); ++i)
        out->push_back(ReadAttribute(r));
}

SFightStartEntry ReadStart(PacketReader& r) {
    SFightStartEntry e;
    r.I32(&e.start);
    r.I32(&e.end);
    r.I32(&e.value);
    r.U8(&e.code);
    r.Skip(1);  // a flag the client does not use
    r.U8(&e.pos);
    r.Skip(1);
    return e;
}

SFightMoveEntry ReadMove(PacketReader& r) {
    SFightMoveEntry e;
    r.I32(&e.start);
    r.I32(&e.end);
    r.U8(&e.first);
    r.U8(&e.second);
    r.U8(&e.kind);
    r.Skip(1);
    return e;
}

// The lists' counts stand in the entry's fixed part; each list stops with
// the reader at the record's end.
SFightExecuteEntry ReadExecute(PacketReader& r) {
    SFightExecuteEntry e;
    // All six counts come before the first list, so they are held here until their list is
    // reached.
    uint8_t items = 0, skips = 0, attributes = 0, attributes2 = 0, summons = 0, pets = 0;
    r.I32(&e.start);
    r.I32(&e.end);
    r.U8(&e.code);
    r.U8(&e.actor);
    r.U8(&e.target);
    r.U8(&items);
    r.U8(&skips);
    r.U8(&attributes);
    r.U8(&attributes2);
    r.U8(&summons);
    r.U8(&pets);
    e.skips = skips;
    e.secondAttributes = attributes2;
    for (unsigned i = 0; i < items && r.Ok(); ++i) {
        SFightUsedItem item;
        r.Skip(1);
        r.U8(&item.count);
        r.U8(&item.bagPos);
        r.Skip(1);
        e.items.push_back(item);
    }
    // These entries lie between the items and the attributes; without the skip the attributes
    // would start too early.
    r.Skip(size_t(skips) * kFightItemEntrySize);
    ReadAttributes(r, attributes, &e.attributes);
    ReadAttributes(r, attributes2, &e.attributes);
    // A summon takes 1 + 3 + 2 + 2 + 4 = 12 bytes. Its HP values are 16 bits in the record and
    // widened afterwards.
    for (unsigned i = 0; i < summons && r.Ok(); ++i) {
        FightSummon s;
        uint16_t maxHp = 0, hp = 0;
        r.U8(&s.position);
        r.Skip(3);
        r.U16(&maxHp);
        r.U16(&hp);
        r.U32(&s.npcType);
        s.maxHp = maxHp;
        s.hp = hp;
        e.summons.push_back(s);
    }
    // A new pet takes 1 + 1 + 2 + 2 + 4 + 16 + 1 = 27 bytes, the last one unused.
    for (unsigned i = 0; i < pets && r.Ok(); ++i) {
        FightNewPet p;
        uint8_t level = 0;
        uint16_t maxHp = 0, hp = 0;
        r.U8(&p.position);
        r.U8(&level);
        r.U16(&maxHp);
        r.U16(&hp);
        r.U32(&p.objectId);
        // The record's 16 bytes need not end in a terminator; the name
        // keeps them and ends after them.
        r.Bytes(p.name, kFightNewPetNameBytes);
        p.name[kFightNewPetNameBytes] = 0;
        r.Skip(1);
        p.level = level;
        p.maxHp = maxHp;
        p.hp = hp;
        e.newPets.push_back(p);
    }
    return e;
}

SFightPassiveEntry ReadPassive(PacketReader& r) {
    SFightPassiveEntry e;
    uint8_t attributes = 0;
    r.I32(&e.start);
    r.I32(&e.end);
    r.U8(&e.hit);
    r.Skip(1);  // a flag the client does not use
    r.U8(&e.pos);
    r.U8(&e.items);
    r.U8(&e.skips);
    r.U8(&attributes);
    r.U8(&e.hitFlags);
    r.Skip(1);
    // Only the counts of these entries are kept; their content is passed over to reach the
    // attributes.
    r.Skip((size_t(e.items) + e.skips) * kFightItemEntrySize);
    ReadAttributes(r, attributes, &e.attributes);
    return e;
}

SFightStateEntry ReadState(PacketReader& r) {
    SFightStateEntry e;
    r.U8(&e.value);
    r.Skip(3);
    r.I32(&e.start);
    r.I32(&e.end);
    r.U8(&e.pos);
    r.U8(&e.kind);
    r.Skip(2);
    return e;
}

// Takes up to count entries; an entry is kept only once it was read whole,
// and the first one cut by the record's end ends this walk and the later
// ones (the reader stays failed).
template <class Entry>
void Walk(PacketReader& r, unsigned count, Entry (*read)(PacketReader&), std::vector<Entry>* list, size_t* used) {
    for (unsigned i = 0; i < count && r.Ok(); ++i) {
        Entry e = read(r);
        if (!r.Ok())
            return;
        // Offset is noted only after a whole entry, so used never points into a cut one.
        list->push_back(std::move(e));
        *used = r.Offset();
    }
}

}  // namespace

size_t FightExecuteEntrySize(unsigned items, unsigned skips, unsigned attributes, unsigned attributes2,
                             unsigned summons, unsigned pets) {
    // One item and two attributes give 17 + 4 + 24 = 45 bytes. Summons are counted with the
    // attributes because both entries are 12 bytes long.
    return kFightExecuteFixedSize + kFightItemEntrySize * (size_t(items) + skips) +
           kFightAttributeEntrySize * (size_t(attributes) + attributes2 + summons) + kFightNewPetEntrySize * size_t(pets);
}

size_t FightPassiveEntrySize(unsigned items, unsigned skips, unsigned attributes) {
    return kFightPassiveFixedSize + kFightItemEntrySize * (size_t(items) + skips) +
           kFightAttributeEntrySize * size_t(attributes);
}

bool ReadBeginAction(const unsigned char* record, size_t size, SKelGPBeginActionG* out) {
    *out = SKelGPBeginActionG();
    PacketReader r(record, size);
    // The header is 4 skipped bytes, 5 counts and 3 more skipped bytes, 12 in all.
    r.Skip(4);
    for (uint8_t& count : out->counts)
        r.U8(&count);
    r.Skip(3);
    if (!r.Ok())
        return false;
    // Set before the walks, so a record whose first entry is cut reports 12 bytes used.
    out->used = r.Offset();
    const uint8_t* counts = out->counts;
    Walk(r, counts[SKelGPBeginActionG::kStart], ReadStart, &out->starts, &out->used);
    Walk(r, counts[SKelGPBeginActionG::kMove], ReadMove, &out->moves, &out->used);
    Walk(r, counts[SKelGPBeginActionG::kExecute], ReadExecute, &out->executes, &out->used);
    Walk(r, counts[SKelGPBeginActionG::kPassive], ReadPassive, &out->passives, &out->used);
    Walk(r, counts[SKelGPBeginActionG::kState], ReadState, &out->states, &out->used);
    // The reader stays failed after a cut entry, so this one test covers all five lists.
    out->complete = r.Ok();
    return true;
}
