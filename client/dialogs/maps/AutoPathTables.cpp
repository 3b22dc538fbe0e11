/*
 * Reads two comma-separated files into vectors and picks out one map's entries in menu order.
 * Entries name their category in text, and LoadEntries replaces that name with the id found in
 * m_Categories, which is why the categories have to be there first. Each load empties its own
 * vector before opening the file, so a failed load leaves no old rows behind. EntriesOf returns
 * copies, which stay valid after Clear.
 */
#include "client/dialogs/maps/AutoPathTables.h"

#include <algorithm>
#include <cstdlib>

#include "base/ekReport.h"
#include "engine/core/ekTextTokenizer.h"

namespace {

bool Open(ekTextTokenizer& tokenizer, const char* path) {
    tokenizer.SetSeparators(",\n");
    if (path && tokenizer.LoadFile(path))
        return true;
    ekReport(kLevelError, "Load %s Failed,Can't Load File", path ? path : "");
    return false;
}

}  // namespace

int AutoPathTables::LoadCategories(const char* path) {
    m_Categories.clear();
    ekTextTokenizer tokenizer;
    if (!Open(tokenizer, path))
        return 0;
    ekTokenizerRef ref;
    ref.Attach(&tokenizer);
    ref.SetFieldCount(2);
    ekCsvRecord record;
    // Column 0 is the id and column 1 the name. Reading stops at the first record without exactly
    // two fields, and the rows before it are kept.
    while (ekCsvRecord::Read(record, ref, true) && record.size() == 2)
        m_Categories.push_back({record[1], 0, std::atoi(record[0].c_str())});
    return int(m_Categories.size());
}

int AutoPathTables::LoadEntries(const char* path, const char* categoryPath) {
    m_Entries.clear();
    if (m_Categories.empty() && !LoadCategories(categoryPath))
        return 0;
    ekTextTokenizer tokenizer;
    if (!Open(tokenizer, path))
        return 0;
    ekTokenizerRef ref;
    ref.Attach(&tokenizer);
    ekCsvRecord record;
    while (ekCsvRecord::Read(record, ref, false)) {
        // Column 11 is the highest one used, so 12 fields are the minimum. Unlike in the
        // categories, a short row is reported and skipped while reading goes on.
        if (record.size() < 12) {
            ekReport(kLevelError, "Read %s error,npcID:%s", path, record.empty() ? "" : record[0].c_str());
            continue;
        }
        // A row with exactly "0" here is left out and does not count in the result.
        if (record[8] == "0")
            continue;
        SAutoPathEntry entry;
        entry.id = std::atoi(record[0].c_str());
        entry.name = record[1];
        entry.categoryId = GetCategoryId(record[2]);
        entry.title = record[3];
        entry.mapId = std::atoi(record[4].c_str());
        entry.order = std::atoi(record[6].c_str());
        entry.x = std::atoi(record[9].c_str());
        entry.y = std::atoi(record[10].c_str());
        entry.tip = record[11];
        m_Entries.push_back(std::move(entry));
    }
    return int(m_Entries.size());
}

int AutoPathTables::GetCategoryId(const std::string& name) const {
    for (const SAutoPathCategory& c : m_Categories)
        if (c.name == name)
            return c.id;
    // An entry with an unlisted category is kept under this id, and so sorts after categories with
    // smaller ids.
    return kUnknownCategory;
}

std::string AutoPathTables::GetCategoryName(int id) const {
    for (const SAutoPathCategory& c : m_Categories)
        if (c.id == id)
            return c.name;
    return {};
}

std::vector<SAutoPathMenuEntry> AutoPathTables::EntriesOf(int mapId) const {
    std::vector<SAutoPathMenuEntry> list;
    for (const SAutoPathEntry& e : m_Entries)
        if (e.mapId == mapId)
            list.push_back({0, e});
    // All entries share one map here, so category and then order decide: (2, 1) comes after (1,
    // 5). Equal pairs keep their file order because the sort is stable.
    std::stable_sort(list.begin(), list.end(), [](const SAutoPathMenuEntry& a, const SAutoPathMenuEntry& b) {
        if (a.entry.mapId != b.entry.mapId)
            return a.entry.mapId < b.entry.mapId;
        if (a.entry.categoryId != b.entry.categoryId)
            return a.entry.categoryId < b.entry.categoryId;
        return a.entry.order < b.entry.order;
    });
    return list;
}

void AutoPathTables::Clear() {
    m_Categories.clear();
    m_Entries.clear();
}
