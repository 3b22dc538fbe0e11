// The program-wide word filter: masks unwanted words in texts shown to the
// player and decides whether a chosen name (role, pet, stall, family) may be
// used. Texts are GBK bytes, compared byte for byte, case-sensitive.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// Built-in word tables, each an array of strings read up to its first empty
// entry.
struct WordTables {
    const char* const* politicalTerms;
    const char* const* profanities;
    const char* const* names;
    const char* const* symbols;
    const char* const* reserved;
    const char* const* banned;
};

class CWordFilter {
public:
    // Fills the lists from the game's own tables; 1.
    int Load();
    // Fills the lists from tables: the mask list from the political terms,
    // the profanities and the names, in that order; 1.
    int Load(const WordTables& tables);

    // The text with every byte of every mask-list word replaced by '*'.
    // Words apply in list order, each to the text the earlier ones masked.
    std::string MaskWords(std::string_view text) const;
    // False when any entry of the mask, symbol, banned-character or
    // reserved list occurs in text.
    bool IsNameAllowed(std::string_view text) const;

    // The first position at or after start where word begins a character
    // of text; -1 when there is none. An empty word is never found.
    static int FindWord(std::string_view text, int start, std::string_view word);

    // The mask list, changed at run time by the server.
    const std::vector<std::string>& MaskList() const { return m_mask; }
    // Index of the mask-list entry equal to word, or -1.
    int FindString(std::string_view word) const;
    // Appends word unless it is empty or already listed; true when added.
    bool AddWord(std::string_view word);
    // Removes every entry equal to word, keeping the order of the others.
    void RemoveWords(std::string_view word);

private:
    std::vector<std::string> m_mask;
    std::vector<std::string> m_symbols;
    std::vector<std::string> m_reserved;
    std::vector<std::string> m_banned;
};

// The one filter of the program, empty until Load.
CWordFilter& GetWordFilter();

// Turns every "[URL]" in text into "[URl]", in place, so that player text
// never forms a link tag; returns text. A null text is left alone.
char* NeutralizeUrlTags(char* text);
