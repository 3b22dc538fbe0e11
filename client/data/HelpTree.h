// The in-game help: the items of "ResLib\Help.csv" as a tree addressed by
// path numbers, and the text search of the help browser.
//
// A path holds one byte per level: the root is 0, and the i-th child
// (from 1) of an item at depth d has its parent's path with byte d set to
// i. Items exist down to depth 4.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct SHelpItem {
    std::string m_strKey;  // also the title
    std::string m_strText;
    std::vector<int32_t> m_vChildren;  // paths, in display order

    void CopyFrom(const SHelpItem& other) { *this = other; }
    void Release();
};

class HelpTree {
public:
    enum {
        kMaxDepth = 4,
        kMaxChildren = 255,  // one path byte per level
        // A key may sit under many parents, so a small file can describe an
        // enormous tree; building stops at these bounds.
        kMaxItems = 65536,
        kMaxTextBytes = 32 << 20,
    };

    // Reads the file and builds the tree. 0, with the tree empty, when the
    // file cannot be read.
    int Load(const char* fileName);
    // The next item after start, in display order, whose key or text holds
    // text; start -1 searches from the root, the root included. The search
    // does not wrap. -1 when none, for an empty text or an unknown start.
    int FindItem(int start, const char* text) const;
    // The search step: with firstChild -1 the item itself is tested first;
    // then its children from firstChild on, each with its whole subtree.
    int FindItemRecursive(int path, int firstChild, const char* text) const;

    const SHelpItem* GetItem(int path) const;
    const std::map<int32_t, SHelpItem>& GetItems() const { return m_Items; }
    void Clear();

private:
    struct Entry {
        std::vector<std::string> children;
        std::string text;
    };

    void AddEntry(std::vector<std::string>& lines);
    void BuildTree();
    bool BuildItem(const std::string& key, uint32_t path, int depth, SHelpItem& item);

    std::map<int32_t, SHelpItem> m_Items;
    // Only while loading: the entries by key, and what the tree holds so far.
    std::map<std::string, Entry> m_Entries;
    size_t m_nBuiltItems = 0;
    size_t m_nBuiltBytes = 0;
    bool m_bTooLarge = false;
};
