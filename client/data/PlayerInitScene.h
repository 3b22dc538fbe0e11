// The fields of the init record (0x4015 and 0x4201) that the map scene
// applies after the player data has taken its own: position, money,
// relations, the escape state and the status effects.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct SPlayerInitScene {
    uint32_t m_nX = 0, m_nY = 0;
    uint32_t m_nTime1001to1004[4] = {};
    uint32_t m_nTime1005 = 0;
    uint32_t m_nMask1006and1007 = 0;
    uint32_t m_nTime1014 = 0;
    uint32_t m_nTime1015 = 0;
    uint32_t m_nTime1008 = 0;
    uint32_t m_nTime1010to1013[4] = {};  // in the order 1010, 1013, 1012, 1011
    uint32_t m_nTime1009 = 0;
    uint32_t m_nFamilyId = 0;
    uint32_t m_nValue1016to1018[3] = {};
    int32_t m_nMoney = 0, m_nGold = 0, m_nSilver = 0;
    uint32_t m_nMorality = 0;
    uint32_t m_nGraduated = 0;
    uint32_t m_nTeacherId = 0;
    uint32_t m_nEscapeValue = 0;
    int16_t m_nValue1005 = 0;
    uint16_t m_wTeacherPoints = 0;
    uint16_t m_wTeacherLevel = 0;
    uint8_t m_btTeacherProfession = 0;
    uint8_t m_btEscape = 0;  // not 0: the battlefield view enters its escape state
    uint8_t m_btValue1001to1004[4] = {};
    uint8_t m_btAccountBar = 0;  // 1: refresh the account item bar
    uint8_t m_btValue1010to1013[4] = {};
    uint8_t m_btKey1015 = 0;
    uint8_t m_btKey1014 = 0;
    uint8_t m_btRelation = 255;  // 255 none, 254 teacher, else student and the teacher name's length
    std::string m_strTeacher;    // the bytes of it the record holds, up to a zero byte
};

enum { kPlayerInitFixedSize = 302, kPlayerInitPetSize = 216 };

// False, with a log line, for a record shorter than its fixed part.
bool ReadPlayerInitScene(const unsigned char* record, size_t length, SPlayerInitScene* out);
