// The hot-key tables of the map scene ("Main") and the battle scene
// ("Fight"): numbered commands bound to a key and exact modifiers, with the
// defaults and the user's rebindings from "CustomKey.cfg".
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class ekTextTokenizer;

struct HotKeyEntry {
    int32_t commandId = 0;
    uint32_t keyCode = 0;    // kInputKeyDown | scan code
    uint32_t modifiers = 0;  // kModifierCtrl, kModifierShift, kModifierAlt, matched exactly
    std::string commandName;
    std::string keyText;     // as shown to the user, e.g. "ALT+C"
};

class CHotKeyTable {
public:
    using Entries = std::map<int32_t, HotKeyEntry>;  // walked in ascending command id

    static constexpr const char* kCustomKeyFile = "CustomKey.cfg";

    // Each made empty on first use and kept until DestroyTables.
    static CHotKeyTable& GetMainTable();
    static CHotKeyTable& GetFightTable();
    static void DestroyTables();

    // Fills both tables with the defaults, then applies "CustomKey.cfg".
    static void LoadDefaults();
    // 1 when the file held at least one binding, else 0.
    static int LoadCustomKeys(const char* path = kCustomKeyFile);
    // The bindings of a loaded file, in file order (command name, key code,
    // modifiers and key text; no command id).
    static std::vector<HotKeyEntry> ReadCustomKeys(ekTextTokenizer& text);
    // Rebinds the first command of each name, in the Main and the Fight table.
    static void ApplyCustomKeys(const std::vector<HotKeyEntry>& bindings);

    void AddEntry(int32_t commandId, const char* commandName, const char* keyText, uint32_t keyCode,
                  uint32_t modifiers);
    // An id already present keeps its entry.
    void Insert(const HotKeyEntry& entry);
    void Remove(int32_t commandId);
    // A copy, or an empty entry when the id is absent.
    HotKeyEntry GetEntry(int32_t commandId) const;
    std::string GetKeyText(int32_t commandId) const;
    // The lowest command id bound to exactly this key and these modifiers; 0 for none.
    int32_t FindCommand(uint32_t keyCode, uint32_t modifiers) const;

    const Entries& GetEntries() const { return m_entries; }

private:
    void Rebind(const HotKeyEntry& binding);

    Entries m_entries;
};
