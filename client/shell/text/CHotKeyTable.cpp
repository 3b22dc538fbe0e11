/*
 * Keeps the key bindings of two tables, one for the map and one for fights, and finds the command
 * for a pressed key. LoadDefaults fills both from the built-in lists and then lays the player's
 * "CustomKey.cfg" over them: CustomKeyReader turns the file's tokens into bindings, and Rebind
 * puts each in place of the entry with the same command name. The order matters, as custom keys
 * only change entries that already exist. The tables are made on first use and last until
 * DestroyTables.
 */
#include "client/shell/text/CHotKeyTable.h"

#include <memory>

#include "base/ekReport.h"
#include "client/shell/text/KeyNameTable.h"
#include "engine/core/ekTextTokenizer.h"
#include "include/IInput.h"

namespace {

std::unique_ptr<CHotKeyTable> g_main;
std::unique_ptr<CHotKeyTable> g_fight;

// text is only for display, while FindCommand compares scanCode and modifiers, so the two must be
// changed together: "ALT+C" goes with 0x2E and kAlt. A command that is in both lists has the same
// id and name in each, such as 7, KEY_PET_UI.
struct DefaultKey {
    int32_t id;
    const char* name;
    const char* text;
    uint8_t scanCode;
    uint32_t modifiers;
};

constexpr uint32_t kAlt = kModifierAlt;
constexpr uint32_t kCtrl = kModifierCtrl;
constexpr uint32_t kShift = kModifierShift;

const DefaultKey kMainDefaults[] = {
    {1, "KEY_MENU", "ESC", 0x01, 0},
    {2, "KEY_PLAYERINFO_UI", "ALT+C", 0x2E, kAlt},
    {3, "KEY_RELATION_UI", "ALT+R", 0x13, kAlt},
    {4, "KEY_ITEM_UI", "ALT+E", 0x12, kAlt},
    {5, "KEY_MAGIC_UI", "ALT+W", 0x11, kAlt},
    {6, "KEY_QUEST_UI", "ALT+Q", 0x10, kAlt},
    {7, "KEY_PET_UI", "CTRL+G", 0x22, kCtrl},
    {8, "KEY_PETMGR_UI", "ALT+P", 0x19, kAlt},
    {9, "KEY_TEAM_UI", "ALT+T", 0x14, kAlt},
    {10, "KEY_FAMILY_UI", "ALT+B", 0x30, kAlt},
    {11, "KEY_REQUEST_EXCHANGE", "ALT+X", 0x2D, kAlt},
    {12, "KEY_STALL_UI", "ALT+S", 0x1F, kAlt},
    {13, "KEY_SHOPPING_UI", "ALT+A", 0x1E, kAlt},
    {14, "KEY_MANUFACTURE_UI", "ALT+K", 0x25, kAlt},
    {15, "KEY_FRIENDLY_UI", "ALT+Z", 0x2C, kAlt},
    {16, "KEY_ADD_FRIEND", "ALT+D", 0x20, kAlt},
    {17, "KEY_HELP_UI", "ALT+H", 0x23, kAlt},
    {18, "KEY_MINIMAP_UI", "ALT+M", 0x32, kAlt},
    {19, "KEY_LOCALMAP_UI", "TAB", 0x0F, 0},
    {20, "KEY_WORLDMAP_UI", "ALT+N", 0x31, kAlt},
    {21, "KEY_SHORTCUT_1", "F1", 0x3B, 0},
    {22, "KEY_SHORTCUT_2", "F2", 0x3C, 0},
    {23, "KEY_SHORTCUT_3", "F3", 0x3D, 0},
    {24, "KEY_SHORTCUT_4", "F4", 0x3E, 0},
    {25, "KEY_SHORTCUT_5", "F5", 0x3F, 0},
    {26, "KEY_SHORTCUT_6", "F6", 0x40, 0},
    {27, "KEY_SHORTCUTPAGE_1", "SHIFT+F1", 0x3B, kShift},
    {28, "KEY_SHORTCUTPAGE_2", "SHIFT+F2", 0x3C, kShift},
    {29, "KEY_SHORTCUTPAGE_3", "SHIFT+F3", 0x3D, kShift},
    {30, "KEY_SHORTCUTPAGE_4", "SHIFT+F4", 0x3E, kShift},
    {31, "KEY_SHORTCUTPAGE_5", "SHIFT+F5", 0x3F, kShift},
};

// The pet window is Ctrl+C here, written in mixed case, and Ctrl+G on the map.
const DefaultKey kFightDefaults[] = {
    {1, "KEY_MENU", "ESC", 0x01, 0},
    {32, "KEY_ATTACK_CMD", "ALT+A", 0x1E, kAlt},
    {33, "KEY_REDO_CMD", "ALT+R", 0x13, kAlt},
    {34, "KEY_DEFEND_CMD", "ALT+D", 0x20, kAlt},
    {35, "KEY_ESCAPE_CMD", "ALT+F", 0x21, kAlt},
    {36, "KEY_ITEM_CMD", "ALT+E", 0x12, kAlt},
    {37, "KEY_SKILL_CMD", "ALT+W", 0x11, kAlt},
    {38, "KEY_CANCEL_CMD", "ALT+S", 0x1F, kAlt},
    {39, "KEY_CHANGEPET_CMD", "ALT+X", 0x2D, kAlt},
    {2, "KEY_PLAYERINFO_UI", "ALT+C", 0x2E, kAlt},
    {7, "KEY_PET_UI", "Ctrl+C", 0x2E, kCtrl},
    {15, "KEY_FRIENDLY_UI", "ALT+Z", 0x2C, kAlt},
    {40, "KEY_PET_ATTACK_CMD", "CTRL+A", 0x1E, kCtrl},
    {41, "KEY_PET_REDO_CMD", "CTRL+R", 0x13, kCtrl},
    {42, "KEY_PET_DEFEND_CMD", "CTRL+D", 0x20, kCtrl},
    {43, "KEY_PET_ESCAPE_CMD", "CTRL+F", 0x21, kCtrl},
    {44, "KEY_PET_CANCEL_CMD", "CTRL+S", 0x1F, kCtrl},
    {45, "KEY_SHORTCUT_F1", "F1", 0x3B, 0},
    {46, "KEY_SHORTCUT_F2", "F2", 0x3C, 0},
    {47, "KEY_SHORTCUT_F3", "F3", 0x3D, 0},
    {48, "KEY_SHORTCUT_F4", "F4", 0x3E, 0},
    {49, "KEY_SHORTCUT_F5", "F5", 0x3F, 0},
    {50, "KEY_SHORTCUT_F6", "F6", 0x40, 0},
    {51, "KEY_SHORTCUTPAGE_F1", "SHIFT+F1", 0x3B, kShift},
    {52, "KEY_SHORTCUTPAGE_F2", "SHIFT+F2", 0x3C, kShift},
    {53, "KEY_SHORTCUTPAGE_F3", "SHIFT+F3", 0x3D, kShift},
    {54, "KEY_SHORTCUTPAGE_F4", "SHIFT+F4", 0x3E, kShift},
    {55, "KEY_SHORTCUTPAGE_F5", "SHIFT+F5", 0x3F, kShift},
    {56, "KEY_PETSHORTCUT_1", "1", 0x02, 0},
    {57, "KEY_PETSHORTCUT_2", "2", 0x03, 0},
    {58, "KEY_PETSHORTCUT_3", "3", 0x04, 0},
    {59, "KEY_PETSHORTCUT_4", "4", 0x05, 0},
    {60, "KEY_PETSHORTCUT_5", "5", 0x06, 0},
    {61, "KEY_PETSHORTCUT_6", "6", 0x07, 0},
};

// The key-down flag is part of the stored code, so FindCommand matches only codes that carry it
// too.
template <size_t N>
void Fill(CHotKeyTable& table, const DefaultKey (&keys)[N]) {
    for (const DefaultKey& k : keys)
        table.AddEntry(k.id, k.name, k.text, kInputKeyDown | k.scanCode, k.modifiers);
}

// The reader of "CustomKey.cfg": one binding per pass over the tokens
// "name", "=", key [, "+", key], line feed.
class CustomKeyReader {
public:
    // Holds a reference, so the tokenizer must outlive the reader.
    explicit CustomKeyReader(ekTextTokenizer& text) : m_text(text) {}

    // Bindings read before the text breaks off are kept.
    std::vector<HotKeyEntry> ReadAll() {
        std::vector<HotKeyEntry> bindings;
        while (!m_text.IsEnd())
            if (!ReadOne(&bindings))
                break;
        return bindings;
    }

private:
    struct Token {
        std::string text;
        bool separator;
        bool IsLineFeed() const { return separator && text == "\n"; }
        bool Is(char c) const { return separator && text.size() == 1 && text[0] == c; }
    };

    // Copies the text, so a token stays usable while later ones are read.
    Token Next() {
        const char* t = m_text.NextToken();
        return {t, m_text.IsSeparatorToken() != 0};
    }

    // Skips to just behind the next line feed, so that reading goes on with a fresh line.
    void DropLine() {
        while (!m_text.IsEnd())
            if (Next().IsLineFeed())
                return;
    }

    // False when the text has ended in the middle of a binding.
    bool ReadOne(std::vector<HotKeyEntry>* bindings) {
        // "KEY_PET_UI=CTRL+G" gives the tokens KEY_PET_UI, =, CTRL, + and G: CTRL becomes the
        // modifier, G the key code, and keyText is put together again as "CTRL+G".
        HotKeyEntry binding;
        const Token name = Next();
        if (m_text.IsEnd())
            return false;
        // An empty line is a single line feed token and is passed over here, without ending the
        // whole read.
        if (name.separator)
            return true;
        binding.commandName = name.text;
        const Token equals = Next();
        if (m_text.IsEnd())
            return false;
        // A mistake only clears this flag and reading goes on, so that the tokens of the binding
        // are still used up and not taken for the next one.
        bool valid = equals.Is('=');
        const Token key = Next();
        if (key.separator)
            valid = false;
        else
            binding.keyText = key.text;

        const Token after = Next();
        // A single key ends at the line feed or at the end of the text, so the last line needs no
        // line feed.
        if (m_text.IsEnd() || after.IsLineFeed()) {
            const uint32_t code = KeyNameToScanCode(binding.keyText.c_str());
            // A key name without a scan code yields no binding, and the command keeps its default
            // key.
            if (code) {
                binding.keyCode = kInputKeyDown | code;
                if (valid)
                    bindings->push_back(binding);
            }
            if (!after.IsLineFeed() && !m_text.IsEnd())
                DropLine();
            return true;
        }

        if (!after.Is('+'))
            valid = false;
        const Token second = Next();
        if (!second.separator) {
            // The order counts: the first key gives the modifier and the second the key code, so
            // "G+CTRL" is not "CTRL+G".
            const uint32_t first = KeyNameToScanCode(binding.keyText.c_str());
            if (!first)
                valid = false;
            else
                binding.modifiers = ScanCodeToModifier(first);
            binding.keyText += "+" + second.text;
            const uint32_t code = KeyNameToScanCode(second.text.c_str());
            if (code) {
                binding.keyCode = kInputKeyDown | code;
                if (valid)
                    bindings->push_back(binding);
            }
        }
        if (!m_text.IsEnd() && !Next().IsLineFeed())
            DropLine();
        return true;
    }

    ekTextTokenizer& m_text;
};

}  // namespace

// After DestroyTables this makes a new, empty table; the defaults come back only with
// LoadDefaults.
CHotKeyTable& CHotKeyTable::GetMainTable() {
    if (!g_main)
        g_main = std::make_unique<CHotKeyTable>();
    return *g_main;
}

CHotKeyTable& CHotKeyTable::GetFightTable() {
    if (!g_fight)
        g_fight = std::make_unique<CHotKeyTable>();
    return *g_fight;
}

// References handed out by the two getters are dead after this.
void CHotKeyTable::DestroyTables() {
    g_fight.reset();
    g_main.reset();
}

// A second call does not restore changed keys, because Insert leaves ids that are already in the
// table as they are.
void CHotKeyTable::LoadDefaults() {
    Fill(GetMainTable(), kMainDefaults);
    Fill(GetFightTable(), kFightDefaults);
    if (LoadCustomKeys() == 1)
        ekReport(1, "User Key setting loaded!");
}

// Returns 1 only when the file yields at least one usable binding; otherwise the tables stay
// unchanged.
int CHotKeyTable::LoadCustomKeys(const char* path) {
    ekTextTokenizer text;
    if (!text.LoadFile(path))
        return 0;
    // The reader tests for exactly these characters as separator tokens, so they must be set
    // before the first token is read.
    text.SetSeparators("=+\n");
    const std::vector<HotKeyEntry> bindings = ReadCustomKeys(text);
    if (bindings.empty())
        return 0;
    ApplyCustomKeys(bindings);
    return 1;
}

std::vector<HotKeyEntry> CHotKeyTable::ReadCustomKeys(ekTextTokenizer& text) {
    return CustomKeyReader(text).ReadAll();
}

// Both tables get each binding, so KEY_PET_UI=ALT+G replaces Ctrl+G on the map and Ctrl+C in
// fights. When a name occurs twice, the later line wins.
void CHotKeyTable::ApplyCustomKeys(const std::vector<HotKeyEntry>& bindings) {
    for (CHotKeyTable* table : {&GetMainTable(), &GetFightTable()})
        for (const HotKeyEntry& binding : bindings)
            table->Rebind(binding);
}

// Entries are found by name, since the file has no ids; the table's id is put into the copy so
// that the entry still agrees with its key. A name not in this table is ignored, as is normal for
// commands that only the other one has.
void CHotKeyTable::Rebind(const HotKeyEntry& binding) {
    for (auto& [id, entry] : m_entries) {
        if (entry.commandName == binding.commandName) {
            HotKeyEntry bound = binding;
            bound.commandId = id;
            entry = bound;
            return;
        }
    }
}

void CHotKeyTable::AddEntry(int32_t commandId, const char* commandName, const char* keyText, uint32_t keyCode,
                            uint32_t modifiers) {
    HotKeyEntry entry;
    entry.commandId = commandId;
    entry.keyCode = keyCode;
    entry.modifiers = modifiers;
    entry.commandName = commandName ? commandName : "";
    entry.keyText = keyText ? keyText : "";
    Insert(entry);
}

// emplace does not overwrite: the first entry for an id stays until Remove or Rebind.
void CHotKeyTable::Insert(const HotKeyEntry& entry) { m_entries.emplace(entry.commandId, entry); }

void CHotKeyTable::Remove(int32_t commandId) { m_entries.erase(commandId); }

// Returns a copy, so changing it does not affect the table; an unknown id gives a default entry.
HotKeyEntry CHotKeyTable::GetEntry(int32_t commandId) const {
    auto found = m_entries.find(commandId);
    return found != m_entries.end() ? found->second : HotKeyEntry();
}

std::string CHotKeyTable::GetKeyText(int32_t commandId) const { return GetEntry(commandId).keyText; }

// The modifiers must match exactly: F1 alone finds 21 in the default main table and Shift+F1 finds
// 27. As 0 means no command, it cannot serve as an id.
int32_t CHotKeyTable::FindCommand(uint32_t keyCode, uint32_t modifiers) const {
    for (const auto& [id, entry] : m_entries)
        if (entry.keyCode == keyCode && entry.modifiers == modifiers)
            return id;
    return 0;
}
