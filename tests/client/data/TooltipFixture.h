// The sample tables with rows of the tests' own, a string table whose
// texts are their keys (so a tooltip shows which key it wrote), a player
// and a tooltip builder bound to both.
#pragma once
#include <string>
#include <vector>

#include "client/data/CPlayerData.h"
#include "client/data/ItemTooltip.h"
#include "client/shell/text/GameString.h"
#include "tests/client/data/TableFixture.h"

namespace tooltiptest {

using tablestest::Columns;
using tablestest::Sample;

// Every key of the slot table, its text the key itself (the two level
// formats followed by their number). The table is read once per program,
// so every test writes the same one.
inline std::string KeysAsTexts() {
    std::string table;
    for (const GameStringSlotEntry& e : kGameStringSlots) {
        const std::string key = e.key;
        const bool one = key == "STR_SKILL_LEVEL" || key == "STR_MAGIC_LEVEL" || key == "STR_STA_REM_TIME2";
        const bool two = key == "STR_STA_REM_TIME0" || key == "STR_STA_REM_TIME1";
        table += key + "=" + key + (one ? " %d" : two ? " %d %d" : "") + "\r\n";
    }
    return table;
}

// An item row: the sample sword with no targets, no use place and a white
// name, and the columns given changed (0 id, 1 kind, 2 durability,
// 5 targets, 6 level, 7 use place, 15 name colour, 16 name, 17 flags).
inline Columns ItemRow(int id, int kind, const std::string& name, std::vector<std::pair<int, std::string>> more = {}) {
    more.insert(more.begin(), {{0, std::to_string(id)}, {1, std::to_string(kind)}, {16, name}, {15, "1"}, {5, "0"}, {7, "9"}});
    return Sample("ItemLib.csv", more);
}

inline SItemProp Prop(int id, int value, int group = 0) {
    SItemProp p;
    p.id = id;
    p.value = value;
    p.group = group;
    return p;
}

class TooltipTest : public tablestest::TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        dir.write("ResLib/gamestring.txt", KeysAsTexts());
        tooltip.Bind(&tool, &player, &player);
    }
    // Loads every table; rows written before replace the samples.
    void Load() { ASSERT_EQ(1, tool.Init()); }
    std::string Tip(int item, int instance = 0, const SItemPropList& props = {}) {
        tooltip.Reset();
        tooltip.Build(item, instance, props);
        return tooltip.GetText();
    }

    CPlayerData player;
    ItemTooltip tooltip;
};

}  // namespace tooltiptest
