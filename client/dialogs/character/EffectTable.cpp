/*
 * Turns comma-separated text into records that give a range of status ids an icon and a name, and
 * fills an icon list from them. LoadEffectTable loads the file into the caller's tokenizer and
 * lets ReadEffectRows parse it. The caller keeps the records and later passes them to
 * FillEffectIcons, which looks up each status with FindEffect. No state is held here between
 * calls.
 */
#include "client/dialogs/character/EffectTable.h"

#include <cstring>

#include "base/ekDBCS.h"
#include "base/ekFormat.h"
#include "base/ekReport.h"
#include "client/shell/text/GameString.h"
#include "engine/core/ekTextTokenizer.h"
#include "ui/controls/wsIconList.h"

namespace {

const char kPath[] = "ResLib\\EffectList.csv";

// A value token: neither the separator nor the end of the text.
bool ReadValue(ekTextTokenizer& tokens, std::string* out) {
    const char* token = tokens.NextToken();
    // An empty token ends the row unless it was quoted, so a quoted empty name still counts as a
    // value.
    if (tokens.IsSeparatorToken() || (!*token && !tokens.IsQuotedToken()))
        return false;
    *out = token;
    return true;
}

bool ReadSeparator(ekTextTokenizer& tokens) {
    const char* token = tokens.NextToken();
    return tokens.IsSeparatorToken() && std::strcmp(token, ",") == 0;
}

}  // namespace

int ReadEffectRows(ekTextTokenizer& tokens, std::vector<EffectRecord>* out) {
    while (!tokens.IsEnd()) {
        // A row is five values with a comma between them; the fifth must be present but is not
        // stored.
        std::string values[5];
        for (int i = 0; i < 5; ++i)
            if ((i && !ReadSeparator(tokens)) || !ReadValue(tokens, &values[i]))
                return 0;
        EffectRecord record;
        record.icon = ParseDecimal(values[0].c_str());
        record.first = ParseDecimal(values[1].c_str());
        record.last = ParseDecimal(values[2].c_str());
        record.name = values[3];
        if (record.name.size() > kEffectNameBytes)
            record.name.resize(ekDBCSFit(record.name.c_str(), record.name.size(), kEffectNameBytes));
        out->push_back(std::move(record));
    }
    return 1;
}

int LoadEffectTable(ekTextTokenizer& tokens, const char* owner, std::vector<EffectRecord>* out) {
    out->clear();
    tokens.Reset();
    tokens.SetSeparators(",");
    if (!tokens.LoadFile(kPath)) {
        ekReport(kLevelError, "%s:%s Load faile.", owner, kPath);
        return 0;
    }
    const int read = ReadEffectRows(tokens, out);
    // Resets the tokenizer on success and failure alike, so the result is tested only afterwards.
    tokens.Reset();
    if (!read) {
        ekReport(kLevelError, "%s:%s Load failed!", owner, kPath);
        return 0;
    }
    return 1;
}

EffectRecord FindEffect(const std::vector<EffectRecord>& records, int32_t status) {
    // Both ends of a range belong to it. Where ranges overlap, the row that comes first in the
    // file wins.
    for (const EffectRecord& r : records)
        if (r.first <= status && status <= r.last)
            return r;
    EffectRecord unlisted;
    unlisted.icon = kUnlistedEffectIcon;
    return unlisted;
}

void FillEffectIcons(wsIconList* list, const std::vector<EffectRecord>& records,
                     const std::vector<FighterEffect>& effects) {
    if (!list)
        return;
    list->RemoveAll();
    list->SetTipText("");
    for (const FighterEffect& e : effects) {
        const EffectRecord record = FindEffect(records, e.status);
        const std::string path = ekFormat("UIGame\\UIEffectIcon\\%d.mgff", int(record.icon));
        // Whole seconds, rounded down: 61999 ms shows 61 and 500 ms shows 0. Only exactly 0 ms
        // gives the bare name.
        std::string tip = e.remainingMs ? ekFormat(GAME_TEXT("STR_UIEFFECT_TIP"), record.name.c_str(),
                                                   int(e.remainingMs / 1000))
                                        : record.name;
        if (tip.size() > kEffectNameBytes)
            tip.resize(ekDBCSFit(tip.c_str(), tip.size(), kEffectNameBytes));
        list->AddIcon(path.c_str(), path.c_str(), path.c_str(), nullptr, tip.c_str(), 1);
    }
}
