/*
 * Keeps four word lists and searches texts for their entries, stepping by double-byte characters
 * so that a match never starts in the middle of one. Load empties the lists and refills them from
 * the tables; until it has run they hold nothing but words given to AddWord. MaskWords and the
 * name check both search through FindWord, but masking uses the first list alone, while a name is
 * tested against all four.
 */
#include "client/shell/text/CWordFilter.h"

#include <algorithm>
#include <cstring>

#include "client/shell/text/WordLists.h"

namespace {

void AppendTable(const char* const* table, std::vector<std::string>* list) {
    if (!table)
        return;
    for (; *table && **table; ++table)
        list->emplace_back(*table);
}

bool ContainsAny(std::string_view text, const std::vector<std::string>& list) {
    for (const std::string& entry : list)
        if (CWordFilter::FindWord(text, 0, entry) >= 0)
            return true;
    return false;
}

}  // namespace

int CWordFilter::Load() { return Load(BuiltInWordTables()); }

int CWordFilter::Load(const WordTables& tables) {
    // Emptied first, so that a second Load does not double the entries. Words added at run time
    // with AddWord go with them.
    m_mask.clear();
    m_symbols.clear();
    m_reserved.clear();
    m_banned.clear();
    AppendTable(tables.politicalTerms, &m_mask);
    AppendTable(tables.profanities, &m_mask);
    AppendTable(tables.names, &m_mask);
    AppendTable(tables.symbols, &m_symbols);
    AppendTable(tables.reserved, &m_reserved);
    AppendTable(tables.banned, &m_banned);
    return 1;
}

int CWordFilter::FindWord(std::string_view text, int start, std::string_view word) {
    if (word.empty() || start < 0)
        return -1;
    size_t p = static_cast<size_t>(start);
    while (p < text.size()) {
        // compare cuts the piece to what is left of text, so a word longer than the rest never
        // matches.
        if (text.compare(p, word.size(), word) == 0)
            return static_cast<int>(p);
        // A byte of 0x80 or above leads a double-byte character: a word
        // never starts on its trail byte.
        p += static_cast<unsigned char>(text[p]) >= 0x80 ? 2 : 1;
    }
    return -1;
}

std::string CWordFilter::MaskWords(std::string_view text) const {
    std::string copy(text);
    if (copy.empty())
        return copy;
    for (const std::string& word : m_mask) {
        int p = 0;
        while ((p = FindWord(copy, p, word)) >= 0) {
            // One star per byte keeps the length, and p moves past the stars, so even a word made
            // of stars ends the loop. With the words "ab" and "abc" in that order, the text "abc"
            // becomes "**c" and the second word no longer matches.
            copy.replace(static_cast<size_t>(p), word.size(), word.size(), '*');
            p += static_cast<int>(word.size());
        }
    }
    return copy;
}

bool CWordFilter::IsNameAllowed(std::string_view text) const {
    return !ContainsAny(text, m_mask) && !ContainsAny(text, m_symbols) &&
           !ContainsAny(text, m_banned) && !ContainsAny(text, m_reserved);
}

int CWordFilter::FindString(std::string_view word) const {
    auto found = std::find(m_mask.begin(), m_mask.end(), word);
    return found == m_mask.end() ? -1 : static_cast<int>(found - m_mask.begin());
}

bool CWordFilter::AddWord(std::string_view word) {
    // An empty word would mask nothing.
    if (word.empty() || FindString(word) >= 0)
        return false;
    m_mask.emplace_back(word);
    return true;
}

void CWordFilter::RemoveWords(std::string_view word) {
    m_mask.erase(std::remove(m_mask.begin(), m_mask.end(), word), m_mask.end());
}

CWordFilter& GetWordFilter() {
    static CWordFilter filter;
    return filter;
}

char* NeutralizeUrlTags(char* text) {
    if (!text)
        return text;
    // Byte-wise, so a tag hidden behind a lead byte is caught as well.
    for (char* p = text; (p = std::strstr(p, "[URL]")) != nullptr; p += 5)
        p[3] = 'l';
    return text;
}
