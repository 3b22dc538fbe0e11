/*
 * Turns a flat list of keyed help entries into a tree and searches it for text. Load collects the
 * entries in m_Entries, BuildTree expands them from the key "root" into m_Items, and the entries
 * are then discarded. Items refer to their children by path number, so the search walks m_Items
 * through GetItem and can find its way back up from the path alone.
 */
#include "client/data/HelpTree.h"

#include "base/ekReport.h"
#include "client/data/HelpEntryReader.h"

void SHelpItem::Release() {
    m_strKey.clear();
    m_strText.clear();
    m_vChildren.clear();
}

void HelpTree::Clear() {
    m_Items.clear();
    m_Entries.clear();
}

int HelpTree::Load(const char* fileName) {
    Clear();
    const int read = ReadHelpEntries(fileName, [this](std::vector<std::string>& lines) { AddEntry(lines); });
    if (!read) {
        m_Entries.clear();
        ekReport(kLevelError, "加载帮助文件失败");
        return 0;
    }
    BuildTree();
    return 1;
}

void HelpTree::AddEntry(std::vector<std::string>& lines) {
    if (m_Entries.count(lines[0])) {
        ekReport(kLevelError, "插入重复的项: %s", lines[0].c_str());
        return;
    }
    Entry& entry = m_Entries[lines[0]];
    const std::string& children = lines[1];
    if (children.empty() || children[0] != '-') {
        size_t begin = 0;
        for (;;) {
            const size_t comma = children.find(',', begin);
            // At the last key comma is npos, and the huge length makes substr take the rest of the
            // line. Empty pieces are kept: "a,,b" gives three keys, the middle one empty.
            entry.children.push_back(children.substr(begin, comma - begin));
            if (comma == std::string::npos)
                break;
            begin = comma + 1;
        }
    }
    for (size_t i = 2; i < lines.size(); ++i)
        entry.text += lines[i];
}

void HelpTree::BuildTree() {
    m_nBuiltItems = 0;
    m_nBuiltBytes = 0;
    m_bTooLarge = false;
    SHelpItem root;
    // Without a "root" entry the tree stays empty, yet Load returns 1.
    if (m_Entries.count("root") && BuildItem("root", 0, 0, root))
        m_Items.emplace(0, std::move(root));
    m_Entries.clear();
}

bool HelpTree::BuildItem(const std::string& key, uint32_t path, int depth, SHelpItem& item) {
    if (m_bTooLarge)
        return false;
    auto found = m_Entries.find(key);
    // A child key that has no entry of its own still becomes an item, a leaf with a title and no
    // text.
    const Entry* entry = found == m_Entries.end() ? nullptr : &found->second;
    const size_t bytes = key.size() + (entry ? entry->text.size() : 0);
    if (m_nBuiltItems >= kMaxItems || m_nBuiltBytes + bytes > size_t(kMaxTextBytes)) {
        ekReport(kLevelError, "HelpTree::BuildTree(): too many items, %s and the items after it dropped",
                 key.c_str());
        m_bTooLarge = true;
        return false;
    }
    // The depth limit also ends cycles: an entry naming itself as a child is repeated down to
    // depth 4 and stops there, where the path has no byte left.
    const bool withChildren = entry && depth < kMaxDepth;
    if (withChildren && entry->children.size() > size_t(kMaxChildren)) {
        ekReport(kLevelError, "HelpTree::BuildTree(): %s has %u children, more than %d", key.c_str(),
                 unsigned(entry->children.size()), int(kMaxChildren));
        // Drops this item alone; the caller goes on with the next sibling, which takes over its
        // number.
        return false;
    }
    ++m_nBuiltItems;
    m_nBuiltBytes += bytes;

    item.m_strKey = key;
    if (entry)
        item.m_strText = entry->text;
    if (!withChildren)
        return true;
    for (const std::string& childKey : entry->children) {
        // Numbered by the children actually built, so that byte d of a
        // path is always one more than its index in the parent's list.
        const uint32_t number = uint32_t(item.m_vChildren.size() + 1);
        // The second child of path 0x01 is built at depth 1: 0x01 | (2 << 8) gives 0x0201.
        const uint32_t childPath = path | (number << (8 * depth));
        SHelpItem child;
        if (!BuildItem(childKey, childPath, depth + 1, child)) {
            // Past the size bounds, building stops at all levels, but the parents keep the
            // children they already have.
            if (m_bTooLarge)
                break;
            continue;
        }
        m_Items.emplace(int32_t(childPath), std::move(child));
        item.m_vChildren.push_back(int32_t(childPath));
    }
    return true;
}

const SHelpItem* HelpTree::GetItem(int path) const {
    auto found = m_Items.find(path);
    return found == m_Items.end() ? nullptr : &found->second;
}

int HelpTree::FindItemRecursive(int path, int firstChild, const char* text) const {
    const SHelpItem* item = GetItem(path);
    if (!item || !text)
        return -1;
    if (firstChild == -1) {
        if (item->m_strKey.find(text) != std::string::npos || item->m_strText.find(text) != std::string::npos)
            return path;
        firstChild = 0;
    }
    if (firstChild < 0)
        return -1;
    for (size_t i = size_t(firstChild); i < item->m_vChildren.size(); ++i) {
        const int found = FindItemRecursive(item->m_vChildren[i], -1, text);
        if (found != -1)
            return found;
    }
    return -1;
}

int HelpTree::FindItem(int start, const char* text) const {
    // An empty text would match the first item tested, since find("") succeeds at position 0.
    if (!text || !*text)
        return -1;
    if (start == -1)
        return FindItemRecursive(0, -1, text);
    if (!GetItem(start))
        return -1;
    // Passing 0 instead of -1 skips the start item itself, so repeating a search from its last hit
    // moves on.
    int found = FindItemRecursive(start, 0, text);
    if (found != -1)
        return found;
    // Up the tree: at each level the search goes on with the siblings after
    // the item the path came through.
    uint32_t path = uint32_t(start);
    // The highest non-zero byte tells the depth at which start hangs; the root and its children
    // both give level 0.
    int level = 0;
    for (int n = 3; n > 0; --n) {
        if ((path >> (8 * n)) & 0xFF) {
            level = n;
            break;
        }
    }
    for (int n = level; n >= 0; --n) {
        // A child's number is its index plus one, so it serves directly as the index of the next
        // sibling. From 0x0201 the search takes the children of 0x01 from index 2, then those of
        // the root from index 1.
        const int next = int((path >> (8 * n)) & 0xFF);
        path &= ~(uint32_t(0xFF) << (8 * n));
        found = FindItemRecursive(int32_t(path), next, text);
        if (found != -1)
            return found;
    }
    return -1;
}
