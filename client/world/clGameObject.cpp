/*
 * Keeps the objects placed on a map as slots in one vector and draws them from a cache of opened
 * images. The type table must load first, since adding an object looks up its folder there and
 * then gives the slot its own reference to an image handle. Before a draw, the cover pass can
 * store for a slot the sprite rows that still show, and the draw uses those rows once. The kept
 * rows, covers and known names all depend on slots or image handles, so they are dropped whenever
 * the images are closed or replaced.
 */
#include "client/world/clGameObject.h"

#include <cstdio>
#include <cmath>
#include <cstring>
#include <utility>

#include "base/ekReport.h"
#include "engine/core/ekSysConfig.h"
#include "engine/raster/ekSpriteDraw.h"
#include "engine/raster/ekPictureKey.h"

// Starts from nothing: earlier objects, images and types go before the new folder is taken. The
// type table loads last, so a 0 from it leaves an empty but usable cache behind.
int clGameObject::Init(const char* folder) {
    Release();
    if (!folder || !*folder)
        folder = "Object";
    // A folder that does not fit stays empty, as the type table then fails
    // to open under it.
    if (std::strlen(folder) < sizeof m_szFolder)
        std::snprintf(m_szFolder, sizeof m_szFolder, "%s", folder);
    else
        m_szFolder[0] = '\0';
    if (!m_Images.Init(kImageBytes, kImageHandles)) {
        ekReport(kLevelError, "GameObject: Alloc memory failed!");
        return 0;
    }
    return LoadObjTypeSet();
}

// Row n of the file becomes entry n of m_Types, which is the number the map's objects carry as
// their type. A table that does not open returns before anything is cleared, so the old types then
// stay.
int clGameObject::LoadObjTypeSet() {
    char path[300];
    std::snprintf(path, sizeof path, "%s\\%s", m_szFolder, "Object.ini");
    ekSysConfig* config = new ekSysConfig();
    if (!config->Open(path, 0) || !config->Load()) {
        config->Release();
        ekReport(kLevelError, "clGameObject:LoadObjTypeSet() failed: Open file object.ini failed!");
        return 0;
    }
    // Names found under the old types' folders no longer say where to look.
    m_OpenByName.clear();
    m_Types.clear();
    int result = 1;
    for (int row = 0;; ++row) {
        char section[32];
        // At least two digits: row 7 reads section "type07", row 100 reads "type100".
        std::snprintf(section, sizeof section, "%s%.2d", "type", row);
        SObjectType type;
        // The first section without a Name ends the table, so a gap in the numbering hides every
        // row after it.
        if (!config->GetString(section, "Name", type.m_szName, sizeof type.m_szName))
            break;
        // A Name without a Path is an error, not the end of the table: the result is 0, though the
        // rows read before it stay in m_Types.
        if (!config->GetString(section, "Path", type.m_szPath, sizeof type.m_szPath)) {
            ekReport(kLevelError, "Object:LoadObjConfig() failed: Read config error!");
            result = 0;
            break;
        }
        m_Types.push_back(type);
    }
    config->Close();
    config->Release();
    return result;
}

// Each used slot holds one reference to its image, so closing once per slot balances the Open or
// AddRef made for it, also where many slots share a handle. The maps go too, because their handles
// mean nothing once closed.
void clGameObject::ClearObjects() {
    m_OpenByName.clear();
    m_Covers.clear();
    m_DrawRows.clear();
    m_nCoverMask = 0;
    for (SGameObjectSlot& slot : m_Slots)
        if (slot.image != -1)
            m_Images.Close(slot.image);
    m_Slots.clear();
}

// The slots must give back their handles before the cache that issued them is reset. The folder
// name is kept.
void clGameObject::Release() {
    ClearObjects();
    m_Images.Reset();
    m_Types.clear();
}

// Takes the first free slot or appends one, then finds the image by name key or opens its file.
// Appending can move the vector, so pointers from GetSlot or GetBounds do not outlive an add.
int clGameObject::AddGameObject(int type, int id, const char* name, float x, float y, const ekRecolorKey* key) {
    // A type the table does not hold has no folder to look in.
    if (type < 0 || size_t(type) >= m_Types.size() || !name)
        return -1;
    size_t index = 0;
    while (index < m_Slots.size() && m_Slots[index].id != -1) ++index;
    if (index == m_Slots.size()) {
        // Reached only when no slot is free, so a full set still accepts an object if an earlier
        // add failed and left its slot behind.
        if (m_Slots.size() >= kMaxObjects) {
            ekReport(kLevelError, "GameObject:Too much game objects : Max Obj COUNT is %d.", int(kMaxObjects));
            return -1;
        }
        m_Slots.emplace_back();
    }
    SGameObjectSlot& slot = m_Slots[index];
    // A reused slot still holds the fields of the add that failed. The reset also zeroes the name,
    // which gives the copy below its terminator.
    slot = SGameObjectSlot();
    slot.type = type;
    slot.id = id;
    // Cut to the field, as a formatted copy would: the slot is zeroed.
    std::memcpy(slot.name, name, strnlen(name, sizeof slot.name - 1));
    slot.x = x;
    slot.y = y;

    // A key of three zeros counts as no key, so such objects share the image opened without one.
    const bool recolour = key && (key->hue || key->saturation || key->lightness);
    // The name key: whether recoloured, type, colour key (when
    // recoloured) and name; the first byte fixes where the name starts.
    std::string& known = m_NameKey;
    // For type 3 and name "tree" the key has 1 + 4 + 4 = 9 bytes, and 1 + 4 + 12 + 4 = 21 when
    // recoloured.
    known.assign(1, recolour ? '\1' : '\0');
    known.append(reinterpret_cast<const char*>(&type), sizeof type);
    if (recolour) {
        const int32_t parts[3] = {key->hue, key->saturation, key->lightness};
        known.append(reinterpret_cast<const char*>(parts), sizeof parts);
    }
    // The whole name goes in, not the cut one in the slot, because the path below is built from
    // the whole name too.
    known.append(name);
    int image = -1;
    auto found = m_OpenByName.find(known);
    // A known handle counts only if the cache still grants a reference to it; otherwise the file
    // is opened again and the entry overwritten.
    if (found != m_OpenByName.end() && m_Images.AddRef(found->second) > 0) {
        image = found->second;
    } else {
        char path[400];
        std::snprintf(path, sizeof path, "%s\\%s\\%s.mgff", m_szFolder, m_Types[size_t(type)].m_szPath, name);
        image = m_Images.Open(path, recolour ? key : nullptr, 0);
        // Only images that opened are remembered, so a name that failed is tried again by the next
        // object using it.
        if (image >= 0) m_OpenByName[known] = image;
    }
    if (image < 0) {
        // Marks the slot free again. It stays in the vector, and the next add picks it up.
        slot.id = -1;
        ekReport(kLevelError, "clGameObject::AddGameObject(type = %d,id = %d,name = %s) failed! ", type, id, name);
        return -1;
    }
    slot.image = image;
    int depth = 0;
    m_Images.GetFrameInfo(image, nullptr, nullptr, &depth);
    slot.z = float(depth);
    return int(index);
}

// The slots are copied with their handle numbers as they stand, so they depend on the image copy
// keeping the same numbering. This set's own folder stays, and later adds look there. The name map
// starts empty, as its handles belonged to the images being replaced.
void clGameObject::CopyFrom(const clGameObject& other) {
    if (&other == this)
        return;
    m_nHeader = other.m_nHeader;
    m_Types = other.m_Types;
    m_Slots = other.m_Slots;
    m_Images = other.m_Images;
    m_OpenByName.clear();
    m_Covers.clear();
    m_DrawRows.clear();
    m_nCoverMask = 0;
}

// Also returns free slots, unlike InUse; the caller has to look at the id.
const SGameObjectSlot* clGameObject::GetSlot(int index) const {
    return index >= 0 && size_t(index) < m_Slots.size() ? &m_Slots[size_t(index)] : nullptr;
}

// The gate for calls by index: an index out of range or a free slot gives null, which the callers
// turn into an empty answer.
SGameObjectSlot* clGameObject::InUse(int index) {
    if (index < 0 || size_t(index) >= m_Slots.size() || m_Slots[size_t(index)].id == -1)
        return nullptr;
    return &m_Slots[size_t(index)];
}

// All three pointers are written without a check, zeros for a slot not in use, so none may be
// null.
void clGameObject::GetPosition(int index, int* x, int* y, int* z) {
    const SGameObjectSlot* slot = InUse(index);
    *x = slot ? int(slot->x) : 0;
    *y = slot ? int(slot->y) : 0;
    *z = slot ? int(slot->z) : 0;
}

int clGameObject::GetFrameCount(int index) {
    const SGameObjectSlot* slot = InUse(index);
    return slot ? m_Images.GetFrameCount(slot->image) : 0;
}

const ekRect* clGameObject::GetBounds(int index) {
    const SGameObjectSlot* slot = InUse(index);
    return slot ? &slot->bounds : nullptr;
}

// Tests the frame selected last by Draw or AddPictureKey, not one the caller names. With slot x
// 200, left 5 and anchorX 20 the sprite starts at 185, so a map x of 190 tests its column 5.
int clGameObject::HitTest(int index, int x, int y) {
    const SGameObjectSlot* slot = InUse(index);
    const ekMGFFFrame* frame = slot ? m_Images.GetCurrentFrame(slot->image) : nullptr;
    if (!frame || !frame->sprite)
        return 0;
    const int left = int(std::lround(slot->x)) + int(frame->left) - int(frame->anchorX);
    const int top = int(std::lround(slot->y)) + int(frame->top) - int(frame->anchorY);
    return ekSpriteHitTest(frame->sprite, x - left, y - top);
}

void clGameObject::Draw(int index, int frame, int x, int y, ekPixelBuffer* dest, int drawMode, int drawValue) {
    const SGameObjectSlot* slot = InUse(index);
    if (!slot)
        return;
    DrawRows rows;
    // The rows are taken before anything can return early, so one Cover serves one Draw at most.
    // Without a Cover, or once taken, the whole sprite is drawn.
    if (size_t(index) < m_DrawRows.size()) {
        KeptRows& kept = m_DrawRows[size_t(index)];
        if (!kept.taken)
            rows = kept.rows;
        kept.taken = true;
    }
    // A null frame: the draw was left out, the frame is still selected.
    const ekMGFFFrame* f = m_Images.SelectFrame(slot->image, frame);
    if (!f || !f->sprite || !dest)
        return;
    // From map to buffer position: slot x 200, left 5, anchorX 20 and a view at x 150 give 35.
    // CoverSlot must compute the same, or its rows would not fit this draw.
    const int px = int(slot->x) + int(f->left) - int(f->anchorX) - x;
    const int py = int(slot->y) + int(f->top) - int(f->anchorY) - y;
    if (drawMode == 0) {
        // Drawn twice over: one walk gives the same pixels; rows that the
        // later draws cover are left out.
        if (rows.narrowed)
            ekDrawSpriteTwiceRows(px, py, rows.first, rows.end, f->sprite, dest);
        else
            ekDrawSpriteTwice(px, py, f->sprite, dest);
        return;
    }
    // The other modes draw the whole sprite once and ignore the narrowed rows; modes 2 and 3 then
    // add their effect on top, and an unknown mode stops here.
    ekDrawSprite(px, py, f->sprite, dest, 255);
    switch (drawMode) {
        case 2:
            ekDrawSpriteAdd(px, py, f->sprite, dest);
            break;
        case 3:
            // Clamped before the cast, which would wrap: 300 becomes 127 here, where a bare cast
            // to int8_t gives 44.
            ekDrawSpriteBright(px, py, int8_t(drawValue < -128 ? -128 : drawValue > 127 ? 127 : drawValue), f->sprite,
                               dest);
            break;
        default:
            break;
    }
}

// Adds what fixes the picture of this slot: position, image, frame and sprite with their offsets.
// It selects the frame as a side effect, so a later HitTest sees that frame. The mode and value
// are not added here.
void clGameObject::AddPictureKey(int index, int frame, int, int, ekPictureKey& key) {
    const SGameObjectSlot* slot = InUse(index);
    if (!slot) {
        key.Add(0);
        return;
    }
    // As Draw selects it.
    const ekMGFFFrame* f = m_Images.SelectFrame(slot->image, frame);
    key.Add(slot->x);
    key.Add(slot->y);
    key.Add(slot->image);
    key.Add(f);
    if (f) {
        key.Add(f->sprite);
        key.Add(f->left);
        key.Add(f->top);
        key.Add(f->anchorX);
        key.Add(f->anchorY);
    }
}

const ekSpriteCover* clGameObject::CoverOf(int image, int frame, const ekSprite* sprite) {
    // Image in the high half, frame in the low: image 2, frame 3 gives 0x200000003. The frame is
    // cast to unsigned first, so a negative one cannot spread into the image bits.
    KeptCover& kept = m_Covers[uint64_t(uint32_t(image)) << 32 | uint32_t(frame)];
    // A new entry has a null sprite and is therefore built. A failed build is remembered through
    // ok and not repeated until the sprite changes.
    if (kept.sprite != sprite) {
        kept.sprite = sprite;
        kept.ok = ekBuildSpriteCover(sprite, &kept.rows);
    }
    return kept.ok ? &kept.rows : nullptr;
}

// False means the draw can be left out. Whatever cannot be judged answers true, which costs at
// most a needless draw.
bool clGameObject::Cover(int index, int frame, int x, int y, ekCoverMask* covered) {
    const SGameObjectSlot* slot = InUse(index);
    if (!slot || !covered)
        return true;
    if (m_DrawRows.size() < m_Slots.size())
        m_DrawRows.resize(m_Slots.size());
    const uint64_t mask = covered->Generation();
    if (mask != m_nCoverMask) {
        // The first Cover under this mask: what the slots are now.
        m_nCoverMask = mask;
        m_CoverSlots.resize(m_Slots.size());
        for (size_t i = 0; i < m_Slots.size(); ++i)
            m_CoverSlots[i] = {m_Slots[i].x, m_Slots[i].y, m_Slots[i].image, m_Slots[i].id};
    }
    // Written, never read here: a read would wait on memory for every
    // object. An object asked twice keeps its last rows, as a pass made
    // anew would leave them.
    KeptRows& kept = m_DrawRows[size_t(index)];
    kept.mask = mask;
    kept.taken = false;
    return CoverSlot(*slot, frame, x, y, covered, &kept.rows);
}

// Lets a caller reuse the last cover pass if nothing it depended on has changed. On true the
// stored rows are handed out again; on false no row has been touched and the pass must be made
// anew.
bool clGameObject::RepeatCovers(const ekCoverMask& covered) {
    const uint64_t mask = covered.Generation();
    if (mask != m_nCoverMask || m_CoverSlots.size() != m_Slots.size() || m_DrawRows.size() != m_Slots.size())
        return false;
    // The frame's sprite follows from the image and frame: an open image
    // keeps its frames.
    for (size_t i = 0; i < m_Slots.size(); ++i) {
        const SGameObjectSlot& s = m_Slots[i];
        const SlotSeen& was = m_CoverSlots[i];
        if (was.x != s.x || was.y != s.y || was.image != s.image || was.id != s.id)
            return false;
    }
    // Rows left from an older mask stay taken, so their slots draw the whole sprite.
    for (KeptRows& kept : m_DrawRows)
        if (kept.mask == mask)
            kept.taken = false;
    return true;
}

bool clGameObject::CoverSlot(const SGameObjectSlot& slot, int frame, int x, int y, ekCoverMask* covered,
                             DrawRows* drawRows) {
    *drawRows = DrawRows();
    // Out of range the draw keeps whichever frame is selected by then.
    const ekMGFFFrame* f = m_Images.PeekFrame(slot.image, frame);
    if (!f || !f->sprite)
        return true;
    const int px = int(slot.x) + int(f->left) - int(f->anchorX) - x;
    const int py = int(slot.y) + int(f->top) - int(f->anchorY) - y;
    const ekSprite* s = f->sprite;
    // Widened to 64 bits so that a position near the int limit cannot overflow. A sprite 64 wide
    // at px -64 is out of the frame; at -63 its last column still shows.
    if (px >= covered->Width() || py >= covered->Height() || px + int64_t(s->width) <= 0 ||
        py + int64_t(s->height) <= 0)
        return false;  // nothing of it in the frame
    // Every mode sets the copied pixels from the sprite alone.
    const ekSpriteCover* rows = CoverOf(slot.image, frame, s);
    if (!rows)
        return true;
    // False here means that what was covered before already hides every row this sprite could
    // show.
    if (!ekCoverBySprite(*rows, px, py, covered, &drawRows->first, &drawRows->end))
        return false;
    drawRows->narrowed = true;
    return true;
}
