#include "client/shell/text/WordLists.h"

#include <string>
#include <vector>

namespace {

// Kept short on purpose: the server adds the rest of the mask list at run
// time. Comparisons are byte-wise, so each spelling is its own entry.
const char* const kPoliticalTerms[] = {"台独", "藏独", "法轮功", ""};
const char* const kProfanities[] = {"他妈的", "操你妈", "傻逼", "王八蛋", "狗日的", "fuck", "FUCK", "shit", ""};
const char* const kPoliticalNames[] = {"希特勒", "墨索里尼", ""};
const char* const kReservedWords[] = {"Tarnwick", "TARNWICK", "tarnwick", "OVASO", "ovaso", "管理员",
                                      "官方", "发言人", "客服", "系统", "GM", "CM", ""};

// The cells of each GBK symbol row (trail bytes 0xA1 to 0xFE) that hold a
// character, as inclusive trail-byte ranges.
struct TrailRange {
    unsigned char lead, first, last;
};
const TrailRange kSymbolCells[] = {
    {0xA1, 0xA1, 0xFE},                                                                      // punctuation
    {0xA2, 0xA1, 0xAA}, {0xA2, 0xB1, 0xE2}, {0xA2, 0xE5, 0xEE}, {0xA2, 0xF1, 0xFC},          // numerals
    {0xA3, 0xA1, 0xFE},                                                                      // full-width forms
    {0xA4, 0xA1, 0xF3},                                                                      // hiragana
    {0xA5, 0xA1, 0xF6},                                                                      // katakana
    {0xA6, 0xA1, 0xB8}, {0xA6, 0xC1, 0xD8}, {0xA6, 0xE0, 0xEB}, {0xA6, 0xEE, 0xF2}, {0xA6, 0xF4, 0xF5},  // Greek
    {0xA7, 0xA1, 0xC1}, {0xA7, 0xD1, 0xF1},                                                  // Cyrillic
    {0xA8, 0xA1, 0xBB}, {0xA8, 0xBD, 0xBE}, {0xA8, 0xC0, 0xC0}, {0xA8, 0xC5, 0xE9},          // pinyin, bopomofo
    {0xA9, 0xA4, 0xEF},                                                                      // box drawing
};

bool IsSymbolCell(unsigned char lead, unsigned char trail) {
    for (const TrailRange& r : kSymbolCells)
        if (r.lead == lead && trail >= r.first && trail <= r.last)
            return true;
    return false;
}

// Strings and the table of pointers to them, ended by an empty entry.
struct BuiltTable {
    std::vector<std::string> strings;
    std::vector<const char*> table;

    void Finish() {
        for (const std::string& s : strings)
            table.push_back(s.c_str());
        table.push_back("");
    }
};

std::string Cell(int lead, int trail) {
    return {static_cast<char>(lead), static_cast<char>(trail)};
}

BuiltTable MakeSymbols() {
    BuiltTable t;
    for (int lead = 0xA1; lead <= 0xA9; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail)
            if (IsSymbolCell(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)))
                t.strings.push_back(Cell(lead, trail));
    t.Finish();
    return t;
}

BuiltTable MakeBanned() {
    BuiltTable t;
    t.strings.push_back(" ");
    t.strings.push_back(Cell(0xA1, 0xA1));
    for (int lead = 0xA4; lead <= 0xA9; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail)
            if (!IsSymbolCell(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)))
                t.strings.push_back(Cell(lead, trail));
    t.Finish();
    return t;
}

}  // namespace

const char* const kReservedNameList[] = {"GM", "OVASO", "运营", "客服", ""};

const WordTables& BuiltInWordTables() {
    static const BuiltTable symbols = MakeSymbols();
    static const BuiltTable banned = MakeBanned();
    static const WordTables tables = {kPoliticalTerms, kProfanities,          kPoliticalNames,
                                      symbols.table.data(), kReservedWords, banned.table.data()};
    return tables;
}
