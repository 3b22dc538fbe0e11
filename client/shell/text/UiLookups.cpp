/*
 * Answers small display questions from constant tables: a game value is shifted to a zero-based
 * index, checked against the range and turned into a text, colour, path or number. Texts go
 * through KeyTable, which asks the string table once per function and keeps the pointers. The date
 * and head image functions build their results in static buffers, and the head image paths are
 * shared between three functions. The last two functions edit a caller's buffer in place.
 */
#include "client/shell/text/UiLookups.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/ekRegistry.h"
#include "client/shell/text/GameString.h"
#include "include/ISysConfig.h"

namespace {

// The texts of a run of keys, looked up together on the first call.
template <size_t N>
class KeyTable {
public:
    // Each instance is a function-local static, so this runs on the first call of its function.
    // The string table must be ready by then, because the pointers received are kept for the rest
    // of the run.
    explicit KeyTable(const char* const (&keys)[N]) {
        for (size_t i = 0; i < N; ++i)
            m_texts[i] = GetGameStringByKey(keys[i]);
    }
    // The sign is tested before the cast, so callers can subtract their base from any small value
    // and let a negative index end as null.
    const char* At(int index) const { return index >= 0 && size_t(index) < N ? m_texts[index] : nullptr; }

private:
    const char* m_texts[N];
};

const char* const kPartKeys[] = {"STR_PART_1", "STR_PART_2", "STR_PART_3", "STR_PART_4", "STR_PART_5",
                                 "STR_PART_6", "STR_PART_7", "STR_PART_8", "STR_PART_9"};

}  // namespace

const char* GetEquipPartNameA(int slot) {
    static const KeyTable<9> table(kPartKeys);
    return table.At(slot);
}

const char* GetEquipPartNameB(int part) {
    static const KeyTable<9> table(kPartKeys);
    // Part 257 is index 0 and 265 is index 8; 256 becomes -1 and gives null.
    return table.At(part - 257);
}

// Both tables are filled on the first call, whichever kind is asked for. Kind 1 gives the text of
// "STR_ARM_3".
const char* GetEquipKindName(int kind) {
    // Weapon kinds 1..7 name their arms out of key order.
    static const char* const weaponKeys[] = {"STR_ARM_3", "STR_ARM_2", "STR_ARM_5", "STR_ARM_4",
                                             "STR_ARM_1", "STR_ARM_7", "STR_ARM_6"};
    static const char* const clothingKeys[] = {
        "STR_CLOTHING_1", "STR_CLOTHING_2",  "STR_CLOTHING_3",  "STR_CLOTHING_4", "STR_CLOTHING_5",
        "STR_CLOTHING_6", "STR_CLOTHING_7",  "STR_CLOTHING_8",  "STR_CLOTHING_9", "STR_CLOTHING_10",
        "STR_CLOTHING_11", "STR_CLOTHING_12", "STR_CLOTHING_13"};
    static const KeyTable<7> weapons(weaponKeys);
    static const KeyTable<13> clothing(clothingKeys);
    if (kind >= 1 && kind <= 7)
        return weapons.At(kind - 1);
    // Everything outside 1 to 7 lands here: 101 is index 0, while 8 becomes -93 and gives null.
    return clothing.At(kind - 101);
}

const char* GetFastnessText(int value) {
    static const char* const keys[] = {"STR_FASTNESS_1", "STR_FASTNESS_2", "STR_FASTNESS_3", "STR_FASTNESS_4",
                                       "STR_FASTNESS_5", "STR_FASTNESS_6", "STR_FASTNESS_7", "STR_FASTNESS_8",
                                       "STR_FASTNESS_9", "STR_FASTNESS_10"};
    static const KeyTable<10> table(keys);
    return table.At(value - 60220);
}

const char* GetAttackSkillKindText(int kind) {
    static const char* const keys[] = {"STR_ATTACK_SKILL_1", "STR_ATTACK_SKILL_2", "STR_ATTACK_SKILL_3",
                                       "STR_ATTACK_SKILL_4", "STR_ATTACK_SKILL_5", "STR_ATTACK_SKILL_6"};
    static const KeyTable<6> table(keys);
    return table.At(kind - 1);
}

const char* GetMagicKindText(int kind) {
    // The position in this array is the kind, not the number in the key: kind 2 reads
    // "STR_MAGIC_4". Sorting the keys would change the texts shown.
    static const char* const keys[] = {"STR_MAGIC_1", "STR_MAGIC_4", "STR_MAGIC_2", "STR_MAGIC_5", "STR_MAGIC_3"};
    static const KeyTable<5> table(keys);
    return table.At(kind - 1);
}

const char* GetVehicleLevelText(int level) {
    static const char* const keys[] = {"STR_VEHICLE_LEVEL_1", "STR_VEHICLE_LEVEL_2", "STR_VEHICLE_LEVEL_3",
                                       "STR_VEHICLE_LEVEL_4"};
    static const KeyTable<4> table(keys);
    return table.At(level);
}

const char* GetRankText(int rank) {
    static const char* const ranks[] = {"Rank E", "Rank D", "Rank C", "Rank B", "Rank A", "Rank S"};
    return rank >= 1 && rank <= 6 ? ranks[rank - 1] : nullptr;
}

uint16_t GetItemGradeColor(int grade) {
    static const uint16_t colours[] = {0x8410, 0xFFFF, 0x1682, 0x039B, 0xFFE0, 0xFF12, 0xFFFF};
    return grade >= 0 && grade <= 6 ? colours[grade] : 0xFFFF;
}

uint16_t GetGradeValueColor(int value) {
    // Integer division makes bands of 25: 25 to 49 is yellow and 75 to 99 red. From 100 on the
    // quotient is 4 or more and the colour is white again.
    switch (value / 25) {
    case 1: return 0xFFE0;
    case 2: return 0x001F;
    case 3: return 0xF800;
    default: return 0xFFFF;
    }
}

const char* FormatDateByCharset(uint32_t packed) {
    static char text[259];
    // This default stays when the configuration is not published or holds no charset, and selects
    // the year-first order.
    int charset = 134;
    if (ISysConfig* config = ekGetPublished<ISysConfig>("ISysConfig")) {
        char value[32];
        if (config->GetString("font", "charset", value, sizeof value))
            charset = std::atoi(value);
        config->Release();
    }
    // 0x07D00102 splits into 2000, 1 and 2; the parts are printed without leading zeros.
    const unsigned year = packed >> 16, month = (packed >> 8) & 0xFF, day = packed & 0xFF;
    if (charset == 0)
        std::snprintf(text, sizeof text, "%u/%u/%u", month, day, year);
    else
        std::snprintf(text, sizeof text, "%u/%u/%u", year, month, day);
    return text;
}

namespace {
// Written by GetHeadImagePaths and read by the two getters below, so they describe its latest call
// and are empty before the first one.
char g_szHeadDown[260];
char g_szHeadPass[260];
}  // namespace

const char* GetHeadImagePaths(int sex, int face) {
    static char normal[260];
    // All three are cleared before the sex is checked, so a rejected call leaves no path of an
    // earlier head behind.
    normal[0] = g_szHeadDown[0] = g_szHeadPass[0] = '\0';
    if (sex != 0 && sex != 1)
        return normal;
    if (face > 24)
        face = 0;
    const char* folder = sex ? "UIGame\\UIHeadImage\\menheadimage\\" : "UIGame\\UIHeadImage\\womenheadimage\\";
    // The face is padded to two digits: face 3 reads "03(normal).mgff", and face 30, reset to 0
    // above, reads "00(normal).mgff".
    std::snprintf(normal, sizeof normal, "%s%02d(normal).mgff", folder, face);
    std::snprintf(g_szHeadDown, sizeof g_szHeadDown, "%s%02d(down).mgff", folder, face);
    std::snprintf(g_szHeadPass, sizeof g_szHeadPass, "%s%02d(pass).mgff", folder, face);
    return normal;
}

const char* GetHeadImageDownPath() { return g_szHeadDown; }
const char* GetHeadImagePassPath() { return g_szHeadPass; }

int GetLevelTableValue(int level) {
    static const int values[] = {
        5,       25,      60,      125,     225,     350,     450,     650,     900,     1200,
        1487,    1837,    2265,    2785,    3358,    4041,    4855,    5824,    6976,    8271,
        9794,    11585,   13688,   16157,   19054,   22452,   26433,   31098,   36560,   40542,
        45032,   50093,   55798,   62228,   68851,   76255,   84535,   93794,   104149,  119591,
        137273,  157516,  180686,  207200,  237535,  272236,  311923,  357304,  409189,  468500,
        536289,  613757,  702273,  803401,  918920,  1050864, 1201550, 1373619, 1570086, 1802542,
        2078479, 2407124, 2799866, 3270813, 3837492, 4521745, 5350879, 6359138, 7589600};
    // The table ends at level 69: the level cap has no further level to reach.
    return level >= 1 && size_t(level) <= sizeof values / sizeof values[0] ? values[level - 1] : 0;
}

// The kinds are those of GetEquipKindName, so 105 to 108 are the ones named by "STR_CLOTHING_5" to
// "STR_CLOTHING_8".
bool CanEnhanceEquipKind(int stoneType, int equipKind) {
    return (stoneType == 1 && equipKind >= 1 && equipKind <= 7) ||
           (stoneType == 2 && equipKind >= 105 && equipKind <= 108);
}

// Either pointer may be null when the caller wants one bound only. Neighbouring ranges share a
// bound: 50 ends stone level 1 and starts level 2.
void GetEnhanceLevelRange(int stoneLevel, int* minimum, int* maximum) {
    static const int ranges[][2] = {{40, 50}, {50, 60}, {60, 70}, {70, 71}};
    const bool known = stoneLevel >= 1 && stoneLevel <= 4;
    if (minimum)
        *minimum = known ? ranges[stoneLevel - 1][0] : 0;
    if (maximum)
        *maximum = known ? ranges[stoneLevel - 1][1] : 0;
}

char* TrimTrailingSpaces(char* text) {
    if (!text)
        return text;
    // Stopping at n > 1 leaves a text of blanks as a single space. Only the byte 0x20 is removed,
    // so a full-width space at the end stays.
    for (size_t n = std::strlen(text); n > 1 && text[n - 1] == ' '; --n)
        text[n - 1] = '\0';
    return text;
}

void TruncateDbcsWithEllipsis(char* text, int n, size_t size) {
    if (!text || size == 0)
        return;
    // A length equal to size means no terminator was found inside the buffer; such a text is
    // always cut, even when n is large.
    const size_t length = strnlen(text, size);
    if (length < size && length <= size_t(n < 0 ? 0 : n))
        return;
    // The ellipsis and the terminator take three bytes of the buffer.
    if (size < 3) {
        text[0] = '\0';
        return;
    }
    // The size check above keeps size - 3 from wrapping. The limit is signed because n may be 0 or
    // negative; then nothing is kept and the ellipsis stands alone.
    const long limit = std::min<long>(long(n) - 1, long(size - 3));
    long kept = 0;
    while (size_t(kept) < length) {
        // A byte from 0x80 up leads a two-byte character, which is kept whole or dropped. With n
        // 6, size 32 and four such characters, the limit is 5: two fit, the third would reach 6,
        // so 4 bytes stay.
        const long width = static_cast<unsigned char>(text[kept]) >= 0x80 ? 2 : 1;
        if (kept + width > limit)
            break;
        kept += width;
    }
    // Since kept is at most size - 3, the terminator lands on the last byte at the latest. The
    // ellipsis is two bytes, so the result can be n + 1 bytes long.
    text[kept] = '\xA1';
    text[kept + 1] = '\xAD';
    text[kept + 2] = '\0';
}
