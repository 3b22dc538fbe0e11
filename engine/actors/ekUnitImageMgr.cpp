/*
 * Keeps the image handles of each unit action open in the shared cache and counts who uses them.
 * Init reads the tables into m_units and sizes m_slots to match; until then FindSlot refuses every
 * id and the calls built on it return 0 or null. Open fills a slot's handle list, and a non-empty
 * list is what marks the slot as loaded. Frame calls go through Loaded, which opens a missing slot
 * first. SetActionFrame moves the shared images and GetFrame reads their current frame, so the two
 * are called in that order.
 */
#include "engine/actors/ekUnitImageMgr.h"

#include <cstdio>
#include <cstring>

#include "base/ekReport.h"

namespace {

bool IsAction(int action) { return action >= 0 && action < kUnitActionCount; }

bool HasKey(const ekRecolorKey& k) { return k.hue || k.saturation || k.lightness; }

}  // namespace

// Clear closes handles through m_pImages, so the image cache must outlive a manager that has been
// initialised.
ekUnitImageMgr::~ekUnitImageMgr() { Clear(); }

std::string ekUnitImageMgr::PathOf(const char* file) const {
    return std::string(m_szFolder) + "\\" + file;
}

int ekUnitImageMgr::Init(const char* folder, uint32_t poolBytes) {
    Clear();
    if (!folder || !*folder) {
        ekReport(kLevelError, "ekUnitImageMgr::Init(): no file path!");
        return 0;
    }
    // A folder longer than 259 characters is cut off here.
    std::snprintf(m_szFolder, sizeof m_szFolder, "%s", folder);
    // The index table goes first because the part table rejects units that are not yet in m_units.
    if (!LoadIndexFile("UnitIndex.ini")) {
        ekReport(kLevelError, "ekUnitImageMgr::Init(): Load Index file(%s) failed!", "UnitIndex.ini");
        return 0;
    }
    if (!LoadFrameTimeFile("UnitFrameTime.csv")) {
        ekReport(kLevelError, "ekUnitImageMgr::Init(): Load frame time file(%s) failed!", "UnitFrameTime.csv");
        return 0;
    }
    if (!LoadPartInfoFile("NPCPartDb.csv")) {
        ekReport(kLevelError, "ekUnitImageMgr::Init(): Load Part DB file(%s) failed!", "NPCPartDb.csv");
        return 0;
    }
    // Sized by the number of units, not by the highest id: ids 0, 1 and 5 give three slots, and
    // FindSlot refuses 5.
    m_slots.assign(m_units.size(), Record());
    if (!m_pImages)
        return 0;
    return m_pImages->Init(poolBytes, kHandleCount);
}

void ekUnitImageMgr::Clear() {
    // The cached actions are closed first: the cache reports every image
    // still open when it is reset.
    for (Record& r : m_slots)
        for (Slot& s : r.actions) Unload(s);
    if (m_pImages && (!m_slots.empty() || m_nLoaded))
        m_pImages->Reset();
    m_slots.clear();
    m_units.clear();
    m_nLoaded = 0;
}

ekUnitImageMgr::Slot* ekUnitImageMgr::FindSlot(int unit, int action) {
    if (unit < 0 || size_t(unit) >= m_slots.size() || !IsAction(action))
        return nullptr;
    return &m_slots[size_t(unit)].actions[action];
}

const ekUnitImageMgr::Slot* ekUnitImageMgr::FindSlot(int unit, int action) const {
    return const_cast<ekUnitImageMgr*>(this)->FindSlot(unit, action);
}

const ekUnitInfo* ekUnitImageMgr::GetUnitInfo(int unit) const {
    auto it = m_units.find(unit);
    return it == m_units.end() ? nullptr : &it->second;
}

int ekUnitImageMgr::GetReferenceCount(int unit, int action) const {
    const Slot* s = FindSlot(unit, action);
    return s ? s->references : 0;
}

bool ekUnitImageMgr::IsLoaded(int unit, int action) const {
    const Slot* s = FindSlot(unit, action);
    return s && !s->handles.empty();
}

int ekUnitImageMgr::Open(int unit, int action) {
    Slot* slot = FindSlot(unit, action);
    const ekUnitInfo* info = GetUnitInfo(unit);
    if (!slot || !info || info->parts.empty() || !m_pImages)
        return 0;
    if (!slot->handles.empty()) {
        slot->references = slot->references >= 0x7FFFFFFE ? 1 : slot->references + 1;
        return 1;
    }
    // The base part must have an image for the action, while extra parts may lack one. This also
    // ensures that a successful Open leaves at least one handle, which the readers of handles[0]
    // rely on.
    if (info->parts[0].names[action].empty())
        return 0;
    for (const ekUnitPart& part : info->parts) {
        const std::string& name = part.names[action];
        if (name.empty())
            continue;
        const std::string path = PathOf(name.c_str()) + ".mgff";
        const int h = m_pImages->Open(path.c_str(), HasKey(part.key) ? &part.key : nullptr, 0);
        // A failed image is stored as well, so the handles after it do not move up. Closing loops
        // skip the negative entries.
        slot->handles.push_back(h);
        if (h < 0) {
            ekReport(1, "ekUnitImageMgr::Open(iUnit = %d,iAct = %d): iUnit is valid but iAct = -1", unit, action);
            continue;
        }
        // Exactly 2048 frames still pass; 2049 in one part abandons the open for all parts.
        if (m_pImages->GetFrameCount(h) > kMaxActionFrames) {
            ekReport(kLevelError,
                     "ekUnitImageMgr::Open(iUnit = %d,iAct = %d): Too much frame-count for NPC!NPC Image's "
                     "Frame-counts for each action must be less than 256*8",
                     unit, action);
            ekReport(kLevelError, "ekUnitImageMgr::Open(): File name for prior message:%s", path.c_str());
            // Nothing would ever release a slot left half open.
            for (int32_t o : slot->handles)
                if (o >= 0)
                    m_pImages->Close(o);
            slot->handles.clear();
            return 0;
        }
    }
    slot->references = 1;
    ++m_nLoaded;
    return 1;
}

// The early return keeps m_nLoaded in step: it falls once for each loaded slot, however often
// Unload is called.
void ekUnitImageMgr::Unload(Slot& slot) {
    if (slot.handles.empty())
        return;
    if (m_pImages)
        for (int32_t h : slot.handles)
            if (h >= 0)
                m_pImages->Close(h);
    slot.handles.clear();
    slot.references = 0;
    --m_nLoaded;
}

// Takes the action first and the unit second, the reverse of Open.
void ekUnitImageMgr::ReleaseAction(int action, int unit) {
    Slot* slot = FindSlot(unit, action);
    if (!slot)
        return;
    --slot->references;
    // With 20 or fewer actions loaded, an unused one stays open, so the next Open only raises its
    // count. With 21 loaded, the one released to zero is closed.
    if (slot->references <= 0 && m_nLoaded > kCachedActions)
        Unload(*slot);
}

void ekUnitImageMgr::CheckRelease() {
    for (Record& r : m_slots)
        for (Slot& s : r.actions)
            if (s.references < 0) {
                Unload(s);
                // Unload returns early for a slot that was not loaded and leaves its negative
                // count, so it is reset here.
                s.references = 0;
            }
    ekReport(0, "ekUnitImageMgr::CheckRelease(): Memory unloaded!");
}

// An open made here counts as one reference, just like a direct Open; a slot already loaded gains
// none.
ekUnitImageMgr::Slot* ekUnitImageMgr::Loaded(int unit, int action) {
    Slot* slot = FindSlot(unit, action);
    if (!slot)
        return nullptr;
    if (slot->handles.empty() && !Open(unit, action))
        return nullptr;
    return slot;
}

uint16_t ekUnitImageMgr::GetFrameCount(int unit, int action) {
    Slot* slot = Loaded(unit, action);
    if (!slot || !m_pImages)
        return 0;
    return uint16_t(m_pImages->GetFrameCount(slot->handles[0]));
}

const ekImageFrame* ekUnitImageMgr::GetFrame(int unit, int action, int index) {
    Slot* slot = Loaded(unit, action);
    if (!slot || !m_pImages || index < 0 || size_t(index) >= slot->handles.size())
        return nullptr;
    return m_pImages->GetCurrentFrame(slot->handles[size_t(index)]);
}

void ekUnitImageMgr::SetActionFrame(int unit, int action, int frame) {
    Slot* slot = Loaded(unit, action);
    if (!slot || !m_pImages)
        return;
    const int count = m_pImages->GetFrameCount(slot->handles[0]);
    if (count <= 0)
        return;
    // All parts get the same frame number, wrapped by the first part's count: frame 10 of 8
    // becomes 2.
    for (int32_t h : slot->handles) m_pImages->SetFrame(h, frame % count);
}

int ekUnitImageMgr::GetPartCount(int action, int unit) {
    if (!FindSlot(unit, action))
        return 0;
    const ekUnitInfo* info = GetUnitInfo(unit);
    return info ? int(info->parts.size()) : 0;
}

int ekUnitImageMgr::GetFrameTime(int unit, int action) {
    if (!FindSlot(unit, action))
        return 0;
    const ekUnitInfo* info = GetUnitInfo(unit);
    if (!info || size_t(action) >= info->periods.size())
        return 0;
    const int p = info->periods[size_t(action)];
    // Periods outside 1 to 999 ms read as 0, the same answer as for a missing entry.
    return p >= 1 && p <= 999 ? p : 0;
}
