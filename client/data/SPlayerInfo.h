// The own character's record, filled from the server's player records and
// read directly by the dialogs.
#pragma once
#include <cstdint>

struct SPlayerInfo {
    enum {
        kAttributes = 5,  // strength, sense, resistance, agility, luck
        kCombatValues = 11,
        kResistances = 10,
        kWeaponSkills = 9,
    };
    // Weapon kinds in the two weapon-skill arrays; double weapons use
    // slot 6 for progress and slot 7 for the grade.
    enum WeaponSlot {
        kWeaponLong = 0,
        kWeaponShort = 1,
        kWeaponSoft = 3,
        kWeaponDistance = 4,
        kWeaponHidden = 5,
        kWeaponDoubleProgress = 6,
        kWeaponDoubleGrade = 7,
        kWeaponUnarmed = 8,
    };

    uint32_t m_nId;          // -1 until a role has been chosen
    int32_t m_nAppear1;      // -1 when none
    int32_t m_nAppear6;      // shown instead of item 1 when not -1
    int32_t m_nAppear2to5[4];  // item 3, when not -1, is shown instead of item 2
    int32_t m_nHP;
    int32_t m_nMP;
    int32_t m_nMaxHP;
    int32_t m_nMaxMP;
    int32_t m_nSpare;
    int32_t m_nExp;          // inside the current level
    int32_t m_nSP;
    uint16_t m_wFreePoints;
    uint16_t m_wLevel;
    uint16_t m_wPK;
    int32_t m_nAttr[kAttributes];
    int32_t m_nAttrBonus[kAttributes];
    int32_t m_nAttrStatus[kAttributes];  // kept by the property page
    int32_t m_nCombat[kCombatValues];
    int32_t m_nCombatBonus[kCombatValues];
    int32_t m_nCombatStatus[kCombatValues];  // kept by the property page
    int32_t m_nResistA[kResistances];
    int32_t m_nResistB[kResistances];
    int32_t m_nResistC[kResistances];  // kept by the property page
    int32_t m_nWeaponProgress[kWeaponSkills];  // percent
    int32_t m_nWeaponGrade[kWeaponSkills];
    uint8_t m_btProfession;
    uint8_t m_btSex;         // 1 male, 0 female; also the player model index
    uint8_t m_btPetCount;
    char m_szName[17];
    char m_szTitle[25];
    int32_t m_bProtected;    // the account has a protection password
    int32_t m_nGatherExp;
    int32_t m_nProduceExp;
    uint8_t m_btGatherKind;
    uint8_t m_btGatherGrade;   // 4 when newly learned
    uint8_t m_btProduceKind;
    uint8_t m_btProduceBranch;
    uint8_t m_btProduceGrade;  // 4 when newly learned

    // The six appearance items in wire order: 1, 2, 3, 4, 5, 6.
    void GetAppearance(int32_t out[6]) const {
        out[0] = m_nAppear1;
        for (int i = 0; i < 4; ++i)
            out[1 + i] = m_nAppear2to5[i];
        out[5] = m_nAppear6;
    }
};
