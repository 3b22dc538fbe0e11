/*
 * Checks the path from key names to commands. Names become scan codes, modifier scan codes become
 * flags, and the main and fight tables map a key code with its flags to a command id. LoadDefaults
 * fills both tables and applies CustomKey.cfg on top, so the file must be in place before that
 * call. The two tables are shared by the whole process, so the fixture destroys them after each
 * test.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "client/shell/text/CHotKeyTable.h"
#include "client/shell/text/KeyNameTable.h"
#include "tests/support/ReportCapture.h"
#include "tests/support/TempDir.h"

namespace {

TEST(KeyNames, LookupIgnoresCaseAndFindsTheFirstRow) {
    for (const KeyNameRow& row : KeyNameTable) {
        ASSERT_NE(nullptr, row.name);
        for (const char* c = row.name; *c; ++c)
            EXPECT_FALSE(std::islower(static_cast<unsigned char>(*c))) << row.name;
    }
    // Pins the end of the table: a row added after NUM9, or an empty closing row counted by
    // kKeyNameCount, fails here.
    EXPECT_STREQ("NUM9", KeyNameTable[kKeyNameCount - 1].name);

    // Code 0 stands for "no usable key". NUMDECIMAL gives it just as the unknown F16 does, so a
    // caller cannot tell the two apart. Blanks count as part of the name: " " is a key, "ESC " is
    // not.
    struct Case {
        const char* name;
        uint32_t code;
    } cases[] = {
        {"F1", 0x3B},   {"f12", 0x58},   {"esc", 0x01},        {"Shift", 0x2A}, {"CTRL", 0x1D},
        {"alt", 0x38},  {" ", 0x39},     {"space", 0x39},      {"*", 0x37},     {"NUMSTAR", 0x37},
        {"\\", 0x2B},   {"num0", 0x52},  {"NUMDECIMAL", 0x00}, {"=", 0},        {"+", 0},
        {"ESC ", 0},    {"", 0},         {"F16", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.code, KeyNameToScanCode(c.name)) << "'" << c.name << "'";
    EXPECT_EQ(0u, KeyNameToScanCode(nullptr));
}

TEST(KeyNames, ModifierKeysGiveTheirFlags) {
    // Both scan codes of a modifier give the same flag: 1 for Ctrl, 0x100 for Shift, 0x10000 for
    // Alt. The flags share no bits, so they can be combined, as 0x101 for Ctrl with Shift. The
    // upper bits of a full key code do not hinder the match, and a code that is no modifier comes
    // back whole.
    const uint32_t cases[][2] = {
        {0x1D, 1},       {0x9D, 1},       {0x2A, 0x100},   {0x36, 0x100},           {0x38, 0x10000},
        {0xB8, 0x10000}, {0x1E, 0x1E},    {0x00, 0x00},    {0xFF51001D, 1},         {0xFF51001E, 0xFF51001E},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c[1], ScanCodeToModifier(c[0])) << std::hex << c[0];
}

class HotKeys : public ::testing::Test {
protected:
    void TearDown() override { CHotKeyTable::DestroyTables(); }

    // Fresh tables with the defaults and this file as "CustomKey.cfg".
    void Load(const std::string* file) {
        // Without this, bindings changed by an earlier load could survive into the next case. A
        // null file writes nothing, but does not remove a CustomKey.cfg already written in the
        // same test.
        CHotKeyTable::DestroyTables();
        if (file)
            dir.write("CustomKey.cfg", *file);
        CHotKeyTable::LoadDefaults();
    }

    ektest::TempDir dir{true};
};

TEST_F(HotKeys, DefaultsAndCommandLookup) {
    Load(nullptr);
    const CHotKeyTable& main = CHotKeyTable::GetMainTable();
    const CHotKeyTable& fight = CHotKeyTable::GetFightTable();
    ASSERT_EQ(31u, main.GetEntries().size());
    ASSERT_EQ(34u, fight.GetEntries().size());
    // The fight table has 34 entries but ids up to 61, so ids have gaps and cannot serve as
    // positions.
    EXPECT_EQ(31, main.GetEntries().rbegin()->first);
    EXPECT_EQ(61, fight.GetEntries().rbegin()->first);

    // Key codes are 0xFF510000 plus the scan code, so 0xFF51003B is F1. The modifiers must match
    // exactly: Shift+F1 finds 27 in the main table, while Ctrl+Shift+F1 (0x101) finds nothing and
    // gives 0. The same key may mean different commands in the two tables.
    struct Case {
        const CHotKeyTable* table;
        uint32_t code, modifiers;
        int32_t command;
    } cases[] = {
        {&main, 0xFF51003B, 0x100, 27},     {&fight, 0xFF51003B, 0x100, 51},
        {&main, 0xFF51003B, 0x101, 0},      {&fight, 0xFF51003B, 0x101, 0},
        {&main, 0xFF51003B, 0, 21},         {&fight, 0xFF51003B, 0, 45},
        {&fight, 0xFF51001E, 0x10000, 32},  {&fight, 0xFF51001E, 1, 40},
        {&main, 0xFF51001E, 0x10000, 13},   {&main, 0xFF510001, 1, 0},
        {&main, 0xFF510022, 1, 7},          {&fight, 0xFF51002E, 1, 7},
        {&fight, 0xFF510007, 0, 61},        {&main, 0xFF510007, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.command, c.table->FindCommand(c.code, c.modifiers))
            << std::hex << c.code << " " << c.modifiers << (c.table == &main ? " main" : " fight");

    // The key text comes back as it was entered, without a change of case, and the same id may be
    // bound differently in each table.
    EXPECT_EQ("Ctrl+C", fight.GetKeyText(7));
    EXPECT_EQ("CTRL+G", main.GetKeyText(7));
    EXPECT_EQ("", main.GetKeyText(40));
    // An unknown id gives an empty entry, so a commandId of 0 is the sign that nothing was found.
    const HotKeyEntry none = main.GetEntry(40);
    EXPECT_TRUE(none.commandId == 0 && none.keyCode == 0 && none.commandName.empty());
}

TEST_F(HotKeys, EntriesKeepTheirIdAndTheLowestIdWins) {
    CHotKeyTable table;
    // The higher id goes in first, so the lookup below cannot succeed by insertion order. Once id
    // 3 is removed, the entry it hid is found again.
    table.AddEntry(9, "B", "F2", 0xFF51003C, 0);
    table.AddEntry(3, "A", "F2", 0xFF51003C, 0);
    table.AddEntry(3, "C", "F3", 0xFF51003D, 0);  // the id is taken: ignored
    EXPECT_EQ(3, table.FindCommand(0xFF51003C, 0));
    EXPECT_EQ(0, table.FindCommand(0xFF51003D, 0));
    table.Remove(3);
    EXPECT_EQ(9, table.FindCommand(0xFF51003C, 0));
}

TEST_F(HotKeys, CustomKeyFileRebindsByCommandName) {
    enum Which { kMain, kFight };
    struct Expect {
        Which table;
        int32_t id;
        const char* text;
        uint32_t code, modifiers;
    };
    // The loaded flag expects the report message, which needs a line with a usable key but not a
    // matching command: "KEY_MENU =F12" sets it and rebinds nothing. For "KEY_ITEM_UI=ctrl+i", i
    // is scan code 0x17, giving 0xFF510017, ctrl gives flag 1, and the text stays in lower case.
    struct Case {
        const char* file;
        bool loaded;
        std::vector<Expect> expect;
    } cases[] = {
        {"KEY_ITEM_UI=ctrl+i\n", true, {{kMain, 4, "ctrl+i", 0xFF510017, 1}}},
        {"  KEY_MENU=  F12\n", true, {{kMain, 1, "F12", 0xFF510058, 0}, {kFight, 1, "F12", 0xFF510058, 0}}},
        // A blank before "=" is part of the command name, which then matches nothing.
        {"KEY_MENU =F12\n", true, {{kMain, 1, "ESC", 0xFF510001, 0}}},
        // A blank at the line end is part of the key name.
        {"KEY_MENU=F12 \n", false, {{kMain, 1, "ESC", 0xFF510001, 0}}},
        {"KEY_MENU=NUMDECIMAL\n", false, {{kMain, 1, "ESC", 0xFF510001, 0}}},
        {"KEY_MENU=BOGUS+F2\n", false, {{kMain, 1, "ESC", 0xFF510001, 0}}},
        {"KEY_PET_UI=CTRL+P\n", true, {{kMain, 7, "CTRL+P", 0xFF510019, 1}, {kFight, 7, "CTRL+P", 0xFF510019, 1}}},
        {"KEY_ATTACK_CMD=F7\n", true, {{kFight, 32, "F7", 0xFF510041, 0}}},
        // "=" with nothing after it takes the next line as its own and drops it.
        {"KEY_MENU=\nKEY_ITEM_UI=F7\n", false, {{kMain, 4, "ALT+E", 0xFF510012, 0x10000}}},
        {"KEY_MENU=CTRL+\nKEY_ITEM_UI=F7\nKEY_QUEST_UI=F8\n", true,
         {{kMain, 4, "ALT+E", 0xFF510012, 0x10000}, {kMain, 6, "F8", 0xFF510042, 0}}},
        // The last line counts without a line feed; the later binding wins.
        {"\n\r\nKEY_MENU=F2\nKEY_ITEM_UI=F8\r\nKEY_MENU=F12", true,
         {{kMain, 1, "F12", 0xFF510058, 0}, {kMain, 4, "F8", 0xFF510042, 0}}},
        // A first key that is no modifier stays in the modifiers: it never fires.
        {"KEY_MENU=A+F12\n", true, {{kMain, 1, "A+F12", 0xFF510058, 0x1E}}},
        {"// user keys\nKEY_MENU=\"F3\"\n", true, {{kMain, 1, "F3", 0xFF51003D, 0}}},
    };
    for (const Case& c : cases) {
        // Must exist before Load, since the message is reported during loading; one capture per
        // case keeps earlier messages out.
        ektest::ReportCapture report;
        const std::string file = c.file;
        Load(&file);
        EXPECT_EQ(c.loaded, report.has("User Key setting loaded!")) << c.file;
        for (const Expect& e : c.expect) {
            const CHotKeyTable& table = e.table == kMain ? CHotKeyTable::GetMainTable() : CHotKeyTable::GetFightTable();
            const HotKeyEntry entry = table.GetEntry(e.id);
            // Tells a real entry from the empty one that GetEntry gives for an id the table lacks.
            EXPECT_EQ(e.id, entry.commandId) << c.file;
            EXPECT_EQ(e.text, entry.keyText) << c.file;
            EXPECT_EQ(e.code, entry.keyCode) << c.file;
            EXPECT_EQ(e.modifiers, entry.modifiers) << c.file;
        }
    }
}

TEST_F(HotKeys, NoFileKeepsTheDefaults) {
    EXPECT_EQ(0, CHotKeyTable::LoadCustomKeys());
    const std::string binary("KEY_MENU=F2\n\x01" "KEY_ITEM_UI=F8\n");  // a control byte ends the text
    dir.write("CustomKey.cfg", binary);
    CHotKeyTable::DestroyTables();
    CHotKeyTable::LoadDefaults();
    // The line before the control byte is applied and the one after it is ignored, so command 4
    // keeps its default.
    EXPECT_EQ("F2", CHotKeyTable::GetMainTable().GetKeyText(1));
    EXPECT_EQ("ALT+E", CHotKeyTable::GetMainTable().GetKeyText(4));
}

}  // namespace
