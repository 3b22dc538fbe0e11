// The effect table "ResLib\EffectList.csv": which icon and name a range of
// status ids shows in the fight's effect lists.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class ekTextTokenizer;
class wsIconList;

struct EffectRecord {
    int32_t first = 0;
    int32_t last = 0;
    std::string name;  // at most kNameBytes, never half a character
    int32_t icon = 0;
};

// A status a fighter has now.
struct FighterEffect {
    int32_t status = 0;
    uint32_t remainingMs = 0;  // 0: without an end
};

enum { kEffectNameBytes = 259, kUnlistedEffectIcon = 101 };

// Reads the rows of an already loaded text ("," separates), appending a
// record for each whole row. 0 on a missing or misplaced token; the rows
// read before stay.
int ReadEffectRows(ekTextTokenizer& tokens, std::vector<EffectRecord>* out);
// Replaces out with the file's rows; owner starts the log lines.
int LoadEffectTable(ekTextTokenizer& tokens, const char* owner, std::vector<EffectRecord>* out);
// The first record covering the status, else an unnamed icon 101.
EffectRecord FindEffect(const std::vector<EffectRecord>& records, int32_t status);
// Empties the list and its tip, then adds an icon for each status.
void FillEffectIcons(wsIconList* list, const std::vector<EffectRecord>& records,
                     const std::vector<FighterEffect>& effects);
