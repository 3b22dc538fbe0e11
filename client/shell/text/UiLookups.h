// Small lookups that turn game values into the texts, colours, image paths
// and ranges the dialogs and tooltips show. Texts come from the string
// table on the first call and are kept; the returned pointers are never
// freed by the caller, and a static buffer is overwritten by the next call.
#pragma once
#include <cstddef>
#include <cstdint>

// Null for any value outside the table of each.
const char* GetEquipPartNameA(int slot);     // slots 0..8: "STR_PART_1".."STR_PART_9"
const char* GetEquipPartNameB(int part);     // part ids 257..265
const char* GetEquipKindName(int kind);      // weapons 1..7, clothing 101..113
const char* GetFastnessText(int value);      // aptitudes 60220..60229
const char* GetAttackSkillKindText(int kind);  // 1..6
const char* GetMagicKindText(int kind);      // 1..5
const char* GetVehicleLevelText(int level);  // 0..3
const char* GetRankText(int rank);           // 1..6: "Rank E".."Rank S"

// RGB565 colours; 0xFFFF for anything else.
uint16_t GetItemGradeColor(int grade);
// By value / 25: 0 white, 1 yellow, 2 blue, 3 red.
uint16_t GetGradeValueColor(int value);

// A packed date (year << 16 | month << 8 | day) as year/month/day, or as
// month/day/year when [font] "charset" is 0.
const char* FormatDateByCharset(uint32_t packed);

// The "(normal)" head image of a sex (1 men, 0 women) and face (above 24
// reads as 0); empty for any other sex. The "(down)" and "(pass)" images
// of the same call are read through the next two.
const char* GetHeadImagePaths(int sex, int face);
const char* GetHeadImageDownPath();
const char* GetHeadImagePassPath();

// The experience of a pet level 1..69; 0 for any other level.
int GetLevelTableValue(int level);

// Weapons (kinds 1..7) take stone type 1, kinds 105..108 stone type 2.
bool CanEnhanceEquipKind(int stoneType, int equipKind);
// The equipment levels a stone level enhances; (0, 0) for unknown levels.
void GetEnhanceLevelRange(int stoneLevel, int* minimum, int* maximum);

// Turns trailing blanks into NUL, keeping the first character.
char* TrimTrailingSpaces(char* text);
// A text longer than n bytes keeps its longest prefix of whole characters
// of at most n - 1 bytes (less when the buffer of `size` bytes needs it)
// followed by the ellipsis; nothing is written past the buffer.
void TruncateDbcsWithEllipsis(char* text, int n, size_t size);
