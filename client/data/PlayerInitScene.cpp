/*
 * Decodes the server's init record into an SPlayerInitScene, the structure
 * PlayerBuffs::ApplyInitEffects takes its effects from. Most fields sit at fixed offsets; the
 * teacher's name comes after a variable number of pet records, which are counted but not read
 * here. Everything is gathered in a local copy first, so a failed read leaves the caller's
 * structure untouched.
 */
#include "client/data/PlayerInitScene.h"

#include <cstring>

#include "base/ekReport.h"
#include "client/shell/net/PacketReader.h"

namespace {

// Meant for elements of four bytes or one; every size other than four goes to the byte reader.
template <class T, size_t N>
void ReadArray(PacketReader& r, T (&out)[N]) {
    for (T& v : out) {
        if constexpr (sizeof(T) == 4)
            r.U32(&v);
        else
            r.U8(&v);
    }
}

}  // namespace

bool ReadPlayerInitScene(const unsigned char* record, size_t length, SPlayerInitScene* out) {
    if (!out)
        return false;
    if (!record || length < kPlayerInitFixedSize) {
        ekReport(kLevelError, "ReadPlayerInitScene(%zu): the init record is shorter than %d bytes", length,
                 int(kPlayerInitFixedSize));
        return false;
    }
    PacketReader r(record, length);
    SPlayerInitScene s;
    // Offsets count from the start of the record, and fields between two seeks are adjacent, so
    // the order of the reads is the layout and must not change.
    r.Seek(32);
    r.U32(&s.m_nX);
    r.U32(&s.m_nY);
    r.Seek(56);
    ReadArray(r, s.m_nTime1001to1004);
    r.U32(&s.m_nTime1005);
    r.U32(&s.m_nMask1006and1007);
    r.U32(&s.m_nTime1014);
    r.U32(&s.m_nTime1015);
    r.U32(&s.m_nTime1008);
    ReadArray(r, s.m_nTime1010to1013);
    r.U32(&s.m_nTime1009);
    r.U32(&s.m_nFamilyId);
    r.Seek(132);
    ReadArray(r, s.m_nValue1016to1018);
    r.Seek(176);
    r.I32(&s.m_nMoney);
    r.I32(&s.m_nGold);
    r.I32(&s.m_nSilver);
    r.U32(&s.m_nMorality);
    r.U32(&s.m_nGraduated);
    r.U32(&s.m_nTeacherId);
    r.U32(&s.m_nEscapeValue);
    uint16_t value1005 = 0;
    r.Seek(210);
    r.U16(&value1005);
    // The 16 bits are signed: 0xFFFB becomes -5.
    s.m_nValue1005 = int16_t(value1005);
    r.Seek(236);
    r.U16(&s.m_wTeacherPoints);
    r.U16(&s.m_wTeacherLevel);
    r.U8(&s.m_btTeacherProfession);
    r.Seek(246);
    r.U8(&s.m_btEscape);
    r.Seek(255);
    ReadArray(r, s.m_btValue1001to1004);
    r.U8(&s.m_btAccountBar);
    ReadArray(r, s.m_btValue1010to1013);
    r.U8(&s.m_btKey1015);
    r.U8(&s.m_btKey1014);
    r.U8(&s.m_btRelation);
    uint8_t pets = 0;
    // Goes back to offset 249, before the bytes just read.
    r.Seek(249);
    r.U8(&pets);
    if (!r.Ok())
        return false;
    // The teacher's name follows the pets; what the record does not hold
    // of it is left out.
    const size_t at = size_t(kPlayerInitFixedSize) + size_t(pets) * kPlayerInitPetSize;
    // Below 254 the relation byte is also the name's length; 254 and 255 carry no name.
    if (s.m_btRelation < 254 && at < length) {
        // With a length of 12 but 5 bytes left, 5 are taken, and strnlen stops earlier at a zero
        // byte.
        const size_t n = s.m_btRelation < length - at ? s.m_btRelation : length - at;
        const char* name = reinterpret_cast<const char*>(record + at);
        s.m_strTeacher.assign(name, strnlen(name, n));
    }
    *out = std::move(s);
    return true;
}
