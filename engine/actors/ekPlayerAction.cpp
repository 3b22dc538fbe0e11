/*
 * Loads one action's draw ranks and hands out the slot order and piece images that a figure is
 * built from. Load reads the rank tables from action.pof; if that fails, it measures a default
 * image and writes tables of fixed ranks instead. GetDrawOrder looks up a single rank, and
 * GetPartAtLayer sorts the slots by those ranks. Pieces go into one image set per slot, separate
 * from the tables, but they too rely on the folder, model and cache that Load sets.
 */
#include "engine/actors/ekPlayerAction.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "base/ekFile.h"
#include "base/ekReport.h"
#include "engine/actors/ekCharPartDB.h"

namespace {

// Indexed by slot and holding each rank from 0 to 11 once, so default tables have no ties. Slot 10
// has rank 1, for instance, and so comes at layer 1, directly after slot 0.
const int8_t kDefaultRank[kPlayerPartCount] = {0, 3, 4, 2, 7, 6, 5, 8, 9, 10, 1, 11};
const char* const kDefaultName[kPlayerPartCount] = {"面貌/脸型", "面部饰品", "头发/帽子", "裤子",
                                                    "腰带",      "衬衣/上衣", "靴子/鞋子", "武器",
                                                    "武器2",     "头顶",      "保留",      ""};

}  // namespace

int8_t ekDefaultPartRank(int part) { return part >= 0 && part < kPlayerPartCount ? kDefaultRank[part] : -1; }
const char* ekDefaultPartName(int part) { return part >= 0 && part < kPlayerPartCount ? kDefaultName[part] : ""; }

void ekPlayerAction::FreeTables() {
    for (auto& t : m_tables) {
        t.clear();
        // clear alone keeps the capacity; this asks for the memory back as well.
        t.shrink_to_fit();
    }
}

void ekPlayerAction::Clear() {
    FreeTables();
    for (auto& s : m_sets) s.Clear();
    m_szFolder[0] = 0;
}

void ekPlayerAction::GetPartFolder(int part, char* out, int size) const {
    if (!out || size <= 0)
        return;
    char name[16];
    // The mask limits the number to 255, so the name fits the buffer; slot 3 gives "PART03".
    std::snprintf(name, sizeof name, "PART%02d", part & 0xFF);
    const std::string folder = std::string(m_szFolder) + "\\" + name;
    std::snprintf(out, size_t(size), "%s", folder.c_str());
}

int ekPlayerAction::Load(ekImageSource* cache, const char* folder, int model) {
    if (!cache || !folder || !*folder)
        return 0;
    // Has to come before the copy below, because it empties m_szFolder, and before SetCache, while
    // the sets still have the cache they were filled from.
    Clear();
    std::snprintf(m_szFolder, sizeof m_szFolder, "%s", folder);
    m_cModel = int8_t(model);
    for (auto& s : m_sets) s.SetCache(cache);
    const std::string pof = std::string(m_szFolder) + "\\action.pof";
    const char* path = pof.c_str();
    if (LoadActionTable(path))
        return 1;
    // The first slot whose piece 0 loads decides the frame count, split over 8 directions: 80
    // frames give 10 per direction. The cap of 255 is there because the count is stored in one
    // byte. Fewer than 8 frames give 0, which CreateDefaultTable refuses.
    for (int part = 0; part < kPlayerPartCount; ++part) {
        const int frames = LoadDefaultPart(part);
        if (frames <= 0)
            continue;
        const int perDir = frames / 8 > 255 ? 255 : frames / 8;
        return CreateDefaultTable(perDir, path, 8);
    }
    return 0;
}

int ekPlayerAction::LoadActionTable(const char* path) {
    ekFile file;
    // A file that can't be opened is not reported here, since Load answers it by making default
    // tables.
    if (!path || !file.OpenRead(path)) {
        FreeTables();
        return 0;
    }
    uint8_t counts[2] = {0, 0};
    // A failed read is turned into zero directions, so it takes the same error path as a bad file.
    if (!file.Read(counts, 2))
        counts[0] = 0;
    if (counts[0] == 0) {
        ekReport(kLevelError,
                 "ekPlayerAction::LoadActionTable(%s) failed: Invalid action table file,m_ActionDir.nDir = 0", path);
        FreeTables();
        return 0;
    }
    if (counts[1] == 0)
        ekReport(kLevelError,
                 "ekPlayerAction::LoadActionTable(%s) failed: Invalid action table file, m_ActionDir.nFramePerDir = 0!",
                 path);
    // One byte per direction and frame: 8 directions of 10 frames make 80 bytes per slot, so the
    // file needs at least 2 + 12 * 80 = 962 bytes.
    const size_t table = size_t(counts[0]) * counts[1];
    // The counts must be backed by the file; a short file would otherwise
    // give tables of zero ranks that pass for real ones.
    if (size_t(file.GetSize()) < 2 + kPlayerPartCount * table) {
        ekReport(kLevelError, "ekPlayerAction::LoadActionTable(%s) failed: reading action table file  error,file crushed!",
                 path);
        FreeTables();
        return 0;
    }
    m_nDir = counts[0];
    m_nFramePerDir = counts[1];
    bool failed = false;
    for (auto& t : m_tables) {
        t.assign(table, 0);
        // After one failed read the remaining slots are not read but still get full-size tables of
        // zeros, so every table matches the counts.
        if (!failed && table && !file.Read(t.data(), int(table))) {
            ekReport(kLevelError,
                     "ekPlayerAction::LoadActionTable(%s) failed: reading action table file  error,file crushed!", path);
            failed = true;
            t.assign(table, 0);
        }
    }
    return 1;
}

int ekPlayerAction::SaveActionTable(const char* path) {
    // Kept in a named string because path may point into it until the function ends.
    const std::string own = std::string(m_szFolder) + "\\action.pof";
    if (!path || !*path)
        path = own.c_str();
    ekFile file;
    if (!file.OpenReadWrite(path)) {
        ekReport(kLevelError, "ekPlayerAction::SaveActionTable(%s) failed: open file  error,can't create file", path);
        return 0;
    }
    const uint8_t counts[2] = {m_nDir, m_nFramePerDir};
    file.Write(counts, 2);
    const size_t table = size_t(m_nDir) * m_nFramePerDir;
    for (auto& t : m_tables) {
        if (t.size() != table || (table && !file.Write(t.data(), int(table)))) {
            ekReport(kLevelError, "ekPlayerAction::SaveActionTable(%s) failed: writing action table file  error!",
                     path);
            break;
        }
    }
    // An older, longer file would keep its tail otherwise.
    file.SetEnd(int(2 + kPlayerPartCount * table));
    return 1;
}

// Gives each slot one rank for all directions and frames. Both counts must fit a byte, hence the
// limit of 255. The new tables are already in memory when saving fails and 0 is returned.
int ekPlayerAction::CreateDefaultTable(int framesPerDir, const char* path, int dirs) {
    if (framesPerDir <= 0 || dirs <= 0 || framesPerDir > 255 || dirs > 255)
        return 0;
    m_nDir = uint8_t(dirs);
    m_nFramePerDir = uint8_t(framesPerDir);
    for (int p = 0; p < kPlayerPartCount; ++p)
        m_tables[p].assign(size_t(dirs) * size_t(framesPerDir), uint8_t(kDefaultRank[p]));
    return SaveActionTable(path);
}

int ekPlayerAction::LoadPartPiece(int part, int piece) {
    if (part < 0 || part >= kPlayerPartCount)
        return 0;
    const ekCharPartEntry* e = ekGetCharPartEntry(part, piece, m_cModel);
    if (!e)
        return 0;
    char folder[kMaxPath + 16];
    GetPartFolder(part, folder, sizeof folder);
    // The piece number is also the key under which the set keeps the image, so GetFrame and
    // ReleasePiece must be given the same number.
    return ekLoadPartImage(folder, &e->key, &m_sets[part], piece, e->image, e->tag);
}

int ekPlayerAction::LoadParts(const int* pieces, int count) {
    if (!pieces || count <= 0)
        return 0;
    int ok = 1;
    for (int part = 0; part < count && part < kPlayerPartCount; ++part) {
        // A slot without an entry for this model is skipped and does not count as a failure; a
        // failed load does, but the later slots are still tried.
        if (!ekGetCharPartEntry(part, pieces[part], m_cModel))
            continue;
        if (!LoadPartPiece(part, pieces[part]))
            ok = 0;
    }
    return ok;
}

int ekPlayerAction::LoadDefaultPart(int part) {
    if (!LoadPartPiece(part, 0))
        return 0;
    const int frames = m_sets[part].GetFrameCount(0);
    // Only the count is wanted; CheckRelease may close the image again.
    m_sets[part].ReleasePiece(0);
    return frames;
}

int8_t ekPlayerAction::GetDrawOrder(int direction, int part, int frame) const {
    if (part < 0 || part >= kPlayerPartCount || direction < 0 || direction >= m_nDir || frame < 0 ||
        frame >= m_nFramePerDir)
        return -1;
    const std::vector<uint8_t>& t = m_tables[part];
    // Rows are directions: with 10 frames per direction, direction 2 and frame 3 give index 23.
    const size_t at = size_t(direction) * m_nFramePerDir + size_t(frame);
    // FreeTables leaves the counts as they were, so this size test is what makes an emptied table
    // answer -1.
    return at < t.size() ? int8_t(t[at]) : int8_t(-1);
}

// Sorts the twelve slots afresh on each call and returns the one that ends up at the layer. Ranks
// compare as signed bytes, so a stored 255 counts as -1 and sorts to the back.
int8_t ekPlayerAction::GetPartAtLayer(int frame, int layer, int direction) const {
    if (layer < 0 || layer >= kPlayerPartCount || direction < 0 || direction >= m_nDir || frame < 0 ||
        frame >= m_nFramePerDir)
        return -1;
    int8_t rank[kPlayerPartCount], id[kPlayerPartCount];
    for (int p = 0; p < kPlayerPartCount; ++p) {
        rank[p] = GetDrawOrder(direction, p, frame);
        id[p] = int8_t(p);
    }
    // The exchange sort is the tie rule: equal ranks keep the order it leaves.
    for (int d = 1; d < kPlayerPartCount; ++d)
        for (int i = d; i < kPlayerPartCount; ++i)
            if (rank[d - 1] > rank[i]) {
                // Ties depend on these exact swaps. Were slots 0, 1 and 2 ranked 2, 2, 1 and the
                // rest higher, slot 2 would change places with slot 0, giving 2, 1, 0; a stable
                // sort would give 2, 0, 1 and change the picture.
                std::swap(rank[d - 1], rank[i]);
                std::swap(id[d - 1], id[i]);
            }
    return id[layer];
}
