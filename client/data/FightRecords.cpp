/*
 * Decodes the battle's end records from raw bytes into structs. Each reader checks the fixed
 * part's size, fills a local struct from fixed offsets, then reads the variable entries behind it
 * and moves the result to the caller at the end. A refused record therefore leaves the caller's
 * struct untouched. A record whose entries are cut short still gives true, with fewer entries than
 * it announces.
 */
#include "client/data/FightRecords.h"

#include "base/ekReport.h"
#include "client/shell/net/PacketReader.h"

namespace {

// Items and pets both take 12 bytes: items 4 + 4 + 1 + 1 and 2 skipped, pets 4 + 4 + 2 + 1 and 1
// skipped.
enum { kEntrySize = 12, kSlotEntrySize = 4 };

// Returns false so that a reader can log and fail in one statement. A null record ends here too,
// so the logged length can be larger than the size named.
bool Refuse(const char* reader, size_t length, int size) {
    ekReport(kLevelError, "%s(%zu): the end record is shorter than %d bytes", reader, length, size);
    return false;
}

void ReadI32s(PacketReader& r, int32_t* out, int n) {
    for (int i = 0; i < n; ++i)
        r.I32(&out[i]);
}

// At most count entries, as many as the reader still holds whole.
void ReadItems(PacketReader& r, int count, std::vector<SFightItemEntry>* out) {
    // With 32 bytes left and a count of 3, two entries are read and the last 8 bytes are left
    // alone.
    for (int i = 0; i < count && r.Remaining() >= kEntrySize; ++i) {
        SFightItemEntry e;
        r.U32(&e.m_nItemId);
        r.U32(&e.m_nInstance);
        r.U8(&e.m_btSlot);
        r.U8(&e.m_btCount);
        r.Skip(2);
        out->push_back(e);
    }
}

void ReadPets(PacketReader& r, int count, std::vector<SFightPetEntry>* out) {
    for (int i = 0; i < count && r.Remaining() >= kEntrySize; ++i) {
        SFightPetEntry e;
        r.U32(&e.m_nHP);
        r.U32(&e.m_nMP);
        r.U16(&e.m_wValue62);
        r.U8(&e.m_btIndex);
        r.Skip(1);
        out->push_back(e);
    }
}

// One 4-byte entry each, the first byte the position or slot.
void ReadFirstBytes(PacketReader& r, int count, std::vector<uint8_t>* out) {
    for (int i = 0; i < count && r.Remaining() >= kSlotEntrySize; ++i) {
        uint8_t b = 0;
        r.U8(&b);
        r.Skip(3);
        out->push_back(b);
    }
}

void ReadVitalsAndEffects(PacketReader& r, SFightEndCommon* out) {
    r.I32(&out->m_nHP);
    r.I32(&out->m_nMP);
    ReadI32s(r, out->m_nEffects1016to1018, 3);
}

// The two short records differ only in where the pet part and the entries start. The durability
// values end at 64, where B goes straight on with the pet count, while A has it at 68.
bool ReadShort(const unsigned char* record, size_t length, SFightEndCommon* out, size_t petPart, size_t entries,
               const char* reader) {
    if (!out)
        return false;
    if (!record || length < entries)
        return Refuse(reader, length, int(entries));
    PacketReader r(record, length);
    SFightEndCommon e;
    // The fields start behind the first 4 bytes, as in the other end records.
    r.Seek(4);
    ReadVitalsAndEffects(r, &e);
    ReadI32s(r, e.m_nDurability, kFightEquipPositions);
    uint8_t pets = 0;
    r.Seek(petPart);
    r.U8(&pets);
    r.U8(&e.m_btFightPet);
    r.Seek(entries);
    ReadPets(r, pets, &e.m_Pets);
    *out = std::move(e);
    return true;
}

}  // namespace

// The values run from 4 to 92, the single bytes from 94 to 98, and the items start at 108. The
// announced counts stay in the struct, so a caller can compare them with the entries read.
bool ReadFightResultFull(const unsigned char* record, size_t length, SFightResultFull* out) {
    if (!out)
        return false;
    if (!record || length < kFightResultFullSize)
        return Refuse("ReadFightResultFull", length, kFightResultFullSize);
    PacketReader r(record, length);
    SFightResultFull f;
    r.Seek(4);
    r.I32(&f.m_nExp);
    r.I32(&f.m_nCounter60116);
    r.I32(&f.m_nPetExp);
    r.I32(&f.m_nPetLearnExp);
    r.I32(&f.m_nSP);
    r.I32(&f.m_nCounter60117);
    r.I32(&f.m_nHP);
    r.I32(&f.m_nMP);
    ReadI32s(r, f.m_nEffects1016to1018, 3);
    ReadI32s(r, f.m_nDurability, kFightEquipPositions);
    r.I32(&f.m_nWeaponProgress);
    r.Seek(94);
    r.U8(&f.m_btWeaponKind);
    r.U8(&f.m_btItemCount);
    r.U8(&f.m_btPetCount);
    r.U8(&f.m_btFightPet);
    r.U8(&f.m_btRevived);
    r.Seek(kFightResultFullSize);
    ReadItems(r, f.m_btItemCount, &f.m_Items);
    // The pets follow all the items the record announces.
    if (f.m_Items.size() == f.m_btItemCount)
        ReadPets(r, f.m_btPetCount, &f.m_Pets);
    *out = std::move(f);
    return true;
}

bool ReadFightResultShortA(const unsigned char* record, size_t length, SFightEndCommon* out) {
    return ReadShort(record, length, out, 68, kFightResultShortASize, "ReadFightResultShortA");
}

bool ReadFightResultShortB(const unsigned char* record, size_t length, SFightEndCommon* out) {
    return ReadShort(record, length, out, 64, kFightResultShortBSize, "ReadFightResultShortB");
}

// Same vitals and effects as the short records, but the lost experience sits at 24, so durability
// starts at 28 and the count bytes at 68.
bool ReadFightResultLoss(const unsigned char* record, size_t length, SFightResultLoss* out) {
    if (!out)
        return false;
    if (!record || length < kFightResultLossSize)
        return Refuse("ReadFightResultLoss", length, kFightResultLossSize);
    PacketReader r(record, length);
    SFightResultLoss l;
    r.Seek(4);
    ReadVitalsAndEffects(r, &l);
    r.I32(&l.m_nExpLost);
    ReadI32s(r, l.m_nDurability, kFightEquipPositions);
    uint8_t pets = 0, items = 0, positions = 0, slots = 0;
    r.U8(&pets);
    r.U8(&items);
    r.U8(&positions);
    r.U8(&slots);
    r.U8(&l.m_btFightPet);
    r.U8(&l.m_btRevived);
    r.Seek(kFightResultLossSize);
    // Each part starts where the one before ends: once a part is cut
    // short, nothing after it is where the record says.
    ReadItems(r, items, &l.m_Items);
    // If 3 items are announced and only 2 fit, the pets, positions and slots all stay empty.
    if (l.m_Items.size() == items)
        ReadPets(r, pets, &l.m_Pets);
    if (l.m_Items.size() == items && l.m_Pets.size() == pets)
        ReadFirstBytes(r, positions, &l.m_EmptiedPositions);
    if (l.m_Items.size() == items && l.m_Pets.size() == pets && l.m_EmptiedPositions.size() == positions)
        ReadFirstBytes(r, slots, &l.m_EmptiedSlots);
    *out = std::move(l);
    return true;
}
