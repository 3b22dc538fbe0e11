/*
 * Turns magic ids into loaded projects held in a table of reusable slots. Acquire looks the id up
 * in the index, and LoadProject finds the named project or fills a slot from AddProject; each
 * success adds one reference for ReleaseProject to give back. A released project keeps its data
 * until its slot is reused or CheckRelease or Free drops it. Slots are not erased before Free, so
 * indices stay stable. The maximum starts at 0, so Init or SetMaximum must come before the first
 * load.
 */
#include "engine/magic/ekMagicTable.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/ekReport.h"
#include "engine/image/ekMGFFImageSource.h"
#include "engine/magic/ekMagicPath.h"
#include "engine/magic/ekMagicProject.h"
#include "engine/core/ekTextTokenizer.h"

namespace {

void copyCut(char* out, const char* text, size_t keep) {
    std::strncpy(out, text, keep);
    out[keep] = '\0';
}

// Cuts the name to fit kNameSize. The cast is needed because toupper is undefined for a negative
// char other than EOF.
void upperCopy(char* out, const char* text) {
    copyCut(out, text, ekMagicSource::kNameSize - 1);
    for (char* p = out; *p; ++p)
        *p = char(std::toupper(static_cast<unsigned char>(*p)));
}

}  // namespace

ekMagicSource::ekMagicSource(std::unique_ptr<ekImageSource> cache)
    : m_cache(cache ? std::move(cache) : std::make_unique<ekMGFFImageSource>()) {}

ekMagicSource::~ekMagicSource() { Free(); }

int ekMagicSource::Init() {
    Free();
    m_nMaximum = kDefaultMaximum;
    if (!m_cache || !m_cache->Init(0x3E800000u, 1000) || !LoadIndexFile("Magic.ini")) {
        Free();
        ekReport(0, "ekMagicSource::Init() failed: Not enough memory!");
        return 0;
    }
    return 1;
}

int ekMagicSource::LoadIndexFile(const char* fileName) {
    if (!fileName || !*fileName)
        return 0;
    std::string path = std::string("ResLib\\") + fileName;
    const char* p = path.c_str();
    ekTextTokenizer tok;
    tok.SetSeparators(",;");
    if (!tok.LoadFile(p)) {
        ekReport(kLevelError, "ekMagicSource::LoadIndexFile(%s): Can't load this file!", p);
        return 0;
    }
    // Cleared only after the file has loaded, so a missing file keeps the old index; a parse error
    // keeps the records stored before it.
    m_index.clear();

    // -1 marks a record whose id has not been read. In "12,fire,ice;" the id becomes 12, the
    // commas raise field to 1 and then 2, the names go to names[0] and names[1], and the semicolon
    // stores the record.
    int32_t id = -1;
    IndexRecord record;
    int field = 0;
    bool previousComma = false;
    while (!tok.IsEnd()) {
        const char* token = tok.NextToken();
        bool comma = false;
        if (!*token) {
            if (tok.IsEnd())
                break;
            ekReport(kLevelError, "ekMagicSource::LoadIndexFile(%s): Load index data failed! File Position = %d.", p,
                     tok.GetOffset());
            return 0;
        }
        if (tok.IsSeparatorToken() && token[0] == ',') {
            comma = true;
            if (++field > 2) {
                ekReport(kLevelError,
                         "ekMagicSource::LoadIndexFile(%s): Too much data in one record! File Position = %d.", p,
                         tok.GetOffset());
                return 0;
            }
            // Two commas in a row are refused, so a record cannot skip its first name and give the
            // second.
            if (previousComma) {
                ekReport(kLevelError, "ekMagicSource::LoadIndexFile(%s): error data in record %d! File Position = %d.",
                         p, int(m_index.size()), tok.GetOffset());
                return 0;
            }
        } else if (tok.IsSeparatorToken() && token[0] == ';') {
            if (id != -1)
                m_index.emplace(id, record);  // the first record of an id counts
            id = -1;
            record = IndexRecord();
            field = 0;
        } else if (tok.IsSeparatorToken()) {
            ekReport(kLevelError, "ekMagicSource::LoadIndexFile(%s): Unknown Token:%s! File Position = %d.", p, token,
                     tok.GetOffset());
            return 0;
        } else if (field == 0) {
            id = ParseNumber(token);
        } else {
            copyCut(record.names[field - 1], token, kIndexNameLength);
        }
        previousComma = comma;
    }
    return 1;
}

int ekMagicSource::Acquire(int magicId, int variant) {
    if (variant != 0 && variant != 1)
        return -1;
    auto it = m_index.find(magicId);
    if (it == m_index.end())
        return -1;
    return LoadProject(it->second.names[variant]);
}

int ekMagicSource::LoadProject(const char* name) {
    // An index record may lack the name for a variant. An empty name must stop here, since it
    // would match the cleared name of a slot whose load failed.
    if (!name || !*name)
        return -1;
    int index = FindProject(name);
    if (index < 0) {
        // The name comes from the index file and becomes part of a path.
        if (!mgIsContainedName(name) || std::strlen(name) > kNameSize - 1) {
            ekReport(kLevelError, "ekMagicSource::LoadProject(%s): invalid project name!", name);
            return -1;
        }
        index = AddProject();
        if (index < 0 || index >= GetEntryCount())
            return -1;
        // Taken only after AddProject, which may grow the vector and move its entries.
        Entry& e = m_entries[size_t(index)];
        std::string path = std::string("magic\\") + name + ".ekm";
        mgProject project(m_cache.get());
        project.SetExternal(e.sources.get(), e.tracks.get());
        if (!project.LoadFromFile(path.c_str()))
            return -1;
        e.references = 0;
        // Named only after a successful load; until then the slot is unnamed and unheld, and
        // AddProject can hand it out again.
        upperCopy(e.name, name);
        ++m_nLoaded;
    }
    Entry& e = m_entries[size_t(index)];
    e.inUse = 1;
    ++e.references;
    return index;
}

// Compares upper-case names, so "Fire" and "FIRE" share one entry. Released entries match too
// while their data remains; no reference is added here.
int ekMagicSource::FindProject(const char* name) {
    if (!name)
        return -1;
    char upper[kNameSize];
    upperCopy(upper, name);
    for (size_t i = 0; i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        if (!e.sources || std::strcmp(e.name, upper) != 0)
            continue;
        if (e.references < 0)
            e.references = 0;
        return e.tracks ? int(i) : -1;
    }
    return -1;
}

// Takes the first unheld slot before growing the table, which discards any released project in it.
// The slot is not marked here: a second call before LoadProject sets inUse returns the same index.
int ekMagicSource::AddProject() {
    for (size_t i = 0; i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        if (e.references > 0 || e.inUse)
            continue;
        // The old project's name goes with its data, or a failed load here
        // would leave it findable with empty data.
        e.name[0] = '\0';
        e.sources.reset(new mgSource);
        e.tracks.reset(new mgTrackSet);
        return int(i);
    }
    if (GetEntryCount() >= m_nMaximum) {
        ekReport(kLevelError, "ekMagicSource:Too much game magic: Max magic COUNT is %d.", m_nMaximum);
        return -1;
    }
    Entry e;
    e.sources.reset(new mgSource);
    e.tracks.reset(new mgTrackSet);
    m_entries.push_back(std::move(e));
    return GetEntryCount() - 1;
}

void ekMagicSource::ReleaseProject(int index) {
    if (index < 0 || index >= GetEntryCount())
        return;
    Entry& e = m_entries[size_t(index)];
    // Tests the count before the decrement: 2 becomes 1 and the entry stays held, while 1 ends the
    // hold. Name and data remain, so LoadProject can take the entry up again without reading the
    // file.
    if (e.references-- <= 1) {
        --m_nLoaded;
        e.inUse = 0;
        e.references = 0;
    }
}

const ekMagicSource::Entry* ekMagicSource::GetEntry(int index) const {
    return index >= 0 && index < GetEntryCount() ? &m_entries[size_t(index)] : nullptr;
}

// Hides released data even while it is in memory, because the next AddProject may replace it.
const ekMagicSource::Entry* ekMagicSource::Held(int index) const {
    const Entry* e = GetEntry(index);
    return e && e->references > 0 && e->inUse ? e : nullptr;
}

mgTrackSet* ekMagicSource::GetTrackSet(int index) const {
    const Entry* e = Held(index);
    return e ? e->tracks.get() : nullptr;
}

mgSource* ekMagicSource::GetSourceList(int index) const {
    const Entry* e = Held(index);
    return e ? e->sources.get() : nullptr;
}

void ekMagicSource::CheckRelease() {
    for (Entry& e : m_entries) {
        if (e.references > 0)
            continue;
        e.inUse = 0;
        e.references = 0;
        e.name[0] = '\0';
        e.tracks.reset();
        e.sources.reset();
    }
    ekReport(0, "ekMagicSource::CheckRelease(): Memory unloaded!");
}

void ekMagicSource::Free() {
    m_nMaximum = 0;
    if (!m_entries.empty() && (m_entries[0].references > 0 || m_entries[0].inUse))
        ekReport(kLevelWarning, "ekMagicSource::Free(): Not release sources before Free!");
    // The source lists close their images before the cache drops them all.
    m_entries.clear();
    if (m_cache)
        m_cache->Reset();
    m_index.clear();
}
