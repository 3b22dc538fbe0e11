// The game's texts by key, from "ResLib\gamestring.txt". Each key has one
// fixed slot number, the same at every call site, so that a text is looked
// up once and then read from its slot.
#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/shell/text/GameStringSlots.h"

// The text of key, or "(null)" when the key or the file is missing. The
// pointer stays valid until the program ends. The texts are formats: give
// them to ekFormat, never to printf.
const char* GetGameString(int slot, const char* key);
// The same for a key made at run time (such as "STR_PRO_ID" and a number):
// its slot comes from kGameStringSlots; a key the table does not know gives
// "(null)" and a log line.
const char* GetGameStringByKey(const char* key);
// The text of a key for a line shown to the player (a chat line, a
// notice): a key the table lacks gives an empty text, never "(null)", and
// one log line naming the key however often it is asked for.
const char* GetGameLineText(const char* key);
// A copy of the text of a key made at run time that has no slot, for a
// table that keeps its own copies (built once); "(null)" when missing.
std::string GetGameStringCopy(const char* key);

class GameStringTable {
public:
    static constexpr const char* kFileName = "ResLib\\gamestring.txt";
    static constexpr const char* kMissing = "(null)";

    // Loads the file on first use (again after a failed load), then fills
    // the slot from the table. A filled slot keeps its text whatever key
    // is asked with it.
    const char* GetText(int slot, const char* key);
    // The text of a key without taking a slot.
    std::string CopyText(const char* key);

    // Takes a file's contents as the loaded table; a later record replaces
    // an earlier one of the same key.
    void LoadMemory(const char* data, size_t size);
    bool IsLoaded() const { return !m_bNotLoaded; }

private:
    bool Load();

    bool m_bNotLoaded = true;
    std::map<std::string, std::string> m_texts;
    std::vector<std::unique_ptr<std::string>> m_slots;
};
