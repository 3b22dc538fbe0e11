/*
 * Keeps the map's players in slot-numbered records, and turns each record into the figure, effects
 * and name lines drawn on the map. AddPlayer fills a slot and registers its index with the object
 * manager; Draw, DrawOverlay, HitTest and AddPictureKey then work from that index. Setters mostly
 * just store values: new looks show after ApplyAppearance, and changed state marks or item effects
 * after RefreshMarks or RefreshStateEffects. Slots are emptied and reused but not erased, so a
 * player's index holds until that player is removed. Init has to come first, as names need its
 * font and family emblems its cache.
 */
#include "client/world/GamePlayer.h"

#include <cstdio>
#include <cstring>

#include "base/ekPixel565.h"
#include "base/ekReport.h"
#include "client/data/CIDParseTool.h"
#include "client/data/CPlayerData.h"
#include "client/world/ActorPlacement.h"
#include "client/world/CFamilyIconCache.h"
#include "client/world/GameMagic.h"
#include "client/world/MapLabelWriter.h"
#include "client/world/MapPixel.h"
#include "engine/actors/ekSpecEffect.h"
#include "engine/actors/ekUnitImageMgr.h"
#include "engine/actors/ekUnitObj.h"
#include "engine/map/ekObjectMgr.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "engine/raster/ekSpriteDraw.h"
#include "ui/core/wsObject.h"
#include "engine/raster/ekPictureKey.h"

namespace {

// Name colours by level as 24-bit RGB, reduced to 565 only when drawn. SetNameColorLevel clamps
// its index to 0..4, so a change in the number of entries must be matched there.
const uint32_t kLevelColours[5] = {0xFFFFFF, 0xFF7D7D, 0xFF0000, 0xC80000, 0x4B4B4B};
const uint32_t kFamilyColour = 0x64FFFF;
const uint32_t kTitleColour = 0xFFFFB4;
const uint32_t kSecondTextColour = 0xC8C8FF;
const uint32_t kStallColour = 0xFFFF00;
const char kEscortImage[] = "UIGame\\Dart\\押镖标志.mgff";
const char kRobbingImage[] = "UIGame\\Dart\\劫镖标志.mgff";

// The six appearance items; -1 where the item is empty.
struct Looks {
    // Counted from 1, so the state word i lands in item[i + 1]; item[0] is a filler that LooksOf
    // sets to -1.
    int32_t item[7];  // item[1] .. item[6]
};

// Returns false, with out left untouched, when there is no player data or no state for this id;
// callers must not read the items then.
bool LooksOf(const CPlayerData* players, uint64_t id, Looks* out) {
    int32_t words[6];
    if (!players || !players->GetCostarState(id, words))
        return false;
    out->item[0] = -1;
    // An empty item arrives as 0xFFFF and becomes -1, the value the rest of the code tests. With
    // words[3] == 0xFFFF, item[4] is -1 and the hair falls back to item[2].
    for (int i = 0; i < 6; ++i)
        out->item[i + 1] = words[i] == 0xFFFF ? -1 : words[i];
    return true;
}

// The items the figure wears: the first of each alternative pair, then two
// more parts.
void WornItems(const Looks& l, int32_t out[4]) {
    // Item 6 wins over item 1, and item 4 over item 2. With item[6] = -1 and item[1] = 20, out[0]
    // is 20; when both are empty the -1 passes through, so readers have to skip it.
    out[0] = l.item[6] != -1 ? l.item[6] : l.item[1];
    out[1] = l.item[4] != -1 ? l.item[4] : l.item[2];
    out[2] = l.item[3];
    out[3] = l.item[5];
}

// A frame of the effect module's cache with its bottom-right corner at
// (right, bottom); false when there is none to draw.
bool DrawBesides(int handle, int right, int bottom, ekPixelBuffer* dst, int* left = nullptr, int* top = nullptr) {
    // The image source may be absent and handles start at -1, so both are tested before a frame is
    // asked for.
    ekImageSource* images = ekSpecEffect::GetImageSource();
    const ekImageFrame* f = images && handle >= 0 ? images->GetCurrentFrame(handle) : nullptr;
    if (!f || !f->sprite)
        return false;
    // The corner is exclusive: a sprite 16 wide with right = 100 covers columns 84 to 99, ending
    // just before the text that starts at 100. left and top are written only when something was
    // drawn.
    const int l = right - f->sprite->width, t = bottom - f->sprite->height;
    ekDrawSprite(l, t, f->sprite, dst, 255);
    if (left)
        *left = l;
    if (top)
        *top = t;
    return true;
}

// What DrawBesides would show: the picture's frame moves with the effects' clock.
void AddBesidesKey(int handle, ekPictureKey& key) {
    ekImageSource* images = ekSpecEffect::GetImageSource();
    // The handle goes in even when there is no frame, so two different pictures without a frame
    // still give different keys.
    key.Add(handle);
    AddFigureFrameKey(images && handle >= 0 ? images->GetCurrentFrame(handle) : nullptr, key);
}

}  // namespace

// Numbers outside 0..127 are ignored. Number 70 goes to word 1 (70 / 64), bit 6 (70 % 64); the
// 64-bit one is needed because a plain int could not be shifted past bit 31.
void SPlayerEffectSet::Set(int number, bool on) {
    if (number < 0 || number >= 128)
        return;
    const uint64_t bit = uint64_t(1) << (number % 64);
    if (on)
        m_nWords[number / 64] |= bit;
    else
        m_nWords[number / 64] &= ~bit;
}

// The range test comes first and && stops there, so a bad number reads as not set instead of
// indexing outside the two words.
bool SPlayerEffectSet::Has(int number) const {
    return number >= 0 && number < 128 && (m_nWords[number / 64] >> (number % 64) & 1);
}

GamePlayer::~GamePlayer() {
    ReleaseFont();
    // A negative keepHigh matches nobody, so this frees every record along with its figure, emblem
    // and path nodes.
    RemoveAll(0xFFFFFFFFu, -1);
    ReleaseImages();
}

// Closes the handles only while the effect module still has an image source, but resets them to -1
// either way, so a later Init opens the pictures again.
void GamePlayer::ReleaseImages() {
    if (ekImageSource* images = ekSpecEffect::GetImageSource())
        for (int32_t handle : {m_nEscortImage, m_nRobbingImage})
            if (handle >= 0)
                images->Close(handle);
    m_nEscortImage = m_nRobbingImage = -1;
}

// Returns 0 and changes nothing when the emblem cache or the magic set is null. The object manager
// is optional; without it players get no draw object.
int GamePlayer::Init(CFamilyIconCache* emblems, GameMagic* magic, ekObjectMgr* objects) {
    if (!emblems || !magic)
        return 0;
    ReleaseFont();
    // A second Init starts with an empty table, so no player from the earlier setup stays on with
    // an index into the old effect set or object manager.
    RemoveAll(0xFFFFFFFFu, -1);
    m_pEmblems = emblems;
    m_pMagic = magic;
    m_pObjects = objects;
    m_pFont.reset(wsQueryFont());
    // The stall sign is the effect module's; the escort flags load once.
    ekImageSource* images = ekSpecEffect::GetImageSource();
    // The handle test keeps a repeated Init from opening the picture twice and losing the first
    // handle; the same holds for the robbing picture.
    if (images && m_nEscortImage < 0 && images->Exists(kEscortImage))
        m_nEscortImage = images->Open(kEscortImage, nullptr, 0);
    if (images && m_nRobbingImage < 0 && images->Exists(kRobbingImage))
        m_nRobbingImage = images->Open(kRobbingImage, nullptr, 0);
    return 1;
}

void GamePlayer::ReleaseFont() { m_pFont.reset(); }

// Hands out the lowest free slot, and grows the table only when there is none. The slot is not
// marked as taken here: AddPlayer does that by filling in the record, and also raises the count.
int GamePlayer::AllocSlot() {
    for (size_t i = 0; i < m_Records.size(); ++i)
        if (m_Records[i].IsFree()) {
            // Resets the slot once more, so that nothing left in a free record reaches the next
            // player.
            ReleaseRecord(m_Records[i]);
            return int(i);
        }
    if (m_Records.size() >= kMaxPlayers) {
        ekReport(kLevelError, "GamePlayer:Too much game NPC: Max NPC COUNT is %d.", int(kMaxPlayers));
        return -1;
    }
    m_Records.emplace_back();
    return int(m_Records.size() - 1);
}

// On success the table owns the actor and deletes it with the record. On -1 (negative high id,
// null actor or full table) the actor still belongs to the caller.
int GamePlayer::AddPlayer(const char* name, uint32_t idLow, int32_t idHigh, ekPlayerObj* actor) {
    if (idHigh < 0 || !actor)
        return -1;
    const int index = AllocSlot();
    if (index < 0)
        return -1;
    SGamePlayerRecord& r = m_Records[size_t(index)];
    r.m_nIdLow = idLow;
    r.m_nIdHigh = uint32_t(idHigh);
    r.m_pActor = actor;
    // A name too long for the buffer is cut and still terminated; null becomes an empty name.
    std::snprintf(r.m_szName, sizeof r.m_szName, "%s", name ? name : "");
    if (m_pObjects) {
        // The slot index is what the object manager gets to identify this player, so a record must
        // not move to another slot while it is in use. The frame period set here lasts until
        // ChangeAction takes one from the figure.
        r.m_nDrawIndex = m_pObjects->AddObject(this, kDrawKind, index);
        m_pObjects->SetFlags(r.m_nDrawIndex, kObjFlagOwnPeriod);
        m_pObjects->SetFramePeriod(r.m_nDrawIndex, kFramePeriod);
    }
    ++m_nCount;
    return index;
}

// Swaps the figure and name while id, path, flags and effects stay. Takes the actor over when it
// returns 1; the new figure does not get the player's look until ApplyAppearance is called.
int GamePlayer::ReplaceActor(int index, const char* name, ekPlayerObj* actor) {
    SGamePlayerRecord* r = At(index);
    if (!r || !actor)
        return 0;
    // Passing the figure already in use must not delete it, or the record would keep a dangling
    // pointer.
    if (r->m_pActor != actor)
        delete r->m_pActor;
    r->m_pActor = actor;
    std::snprintf(r->m_szName, sizeof r->m_szName, "%s", name ? name : "");
    return 1;
}

// Gives back what the record owns, then resets it. The order matters, as the reset wipes the
// pointers being released. The count is left to the callers, since AllocSlot also uses this on
// slots that were not counted.
void GamePlayer::ReleaseRecord(SGamePlayerRecord& record) {
    delete record.m_pActor;
    CFamilyIconCache::Drop(record.m_pEmblem);
    if (m_pNodes)
        m_pNodes->FreeList(record.m_Path.first);
    record = SGamePlayerRecord();
}

void GamePlayer::RemoveAt(int index) {
    if (!InUse(index))
        return;
    ReleaseRecord(m_Records[size_t(index)]);
    --m_nCount;
}

// Frees everyone except the one player whose id halves match, normally used with that player's own
// id; the kept player also keeps the same index.
void GamePlayer::RemoveAll(uint32_t keepLow, int32_t keepHigh) {
    for (size_t i = 0; i < m_Records.size(); ++i) {
        SGamePlayerRecord& r = m_Records[i];
        if (r.IsFree())
            continue;
        if (keepHigh >= 0 && r.m_nIdLow == keepLow && r.m_nIdHigh == uint32_t(keepHigh))
            continue;
        ReleaseRecord(r);
        --m_nCount;
    }
}

// Scans in slot order and returns -1 when the id is not there. Free slots are skipped, so a
// default id in one of them cannot match.
int GamePlayer::FindIndex(uint64_t id) const {
    for (size_t i = 0; i < m_Records.size(); ++i) {
        const SGamePlayerRecord& r = m_Records[i];
        if (!r.IsFree() && r.Id() == id)
            return int(i);
    }
    return -1;
}

// An unknown id gives index -1, which GetRecord turns into null. The text lives in the record and
// goes away with it, so it should not be held on to.
const char* GamePlayer::FindName(uint64_t id) const {
    const SGamePlayerRecord* r = GetRecord(FindIndex(id));
    return r ? r->m_szName : nullptr;
}

ekPlayerObj* GamePlayer::GetActor(int index) const { return InUse(index) ? m_Records[size_t(index)].m_pActor : nullptr; }

// The id comes back signed so that -1 can mean nobody; AddPlayer turns away negative high halves,
// which keeps real ids clear of that value.
int64_t GamePlayer::GetId(int index) const { return InUse(index) ? int64_t(m_Records[size_t(index)].Id()) : -1; }

ekPlayerObj* GamePlayer::FindActorByName(const char* name) const {
    const int64_t id = FindIdByName(name);
    return id < 0 ? nullptr : FindActorById(uint64_t(id));
}

// An exact, case-sensitive match against the stored name; the lowest slot wins if two are equal.
// Records without a figure are passed over.
int64_t GamePlayer::FindIdByName(const char* name) const {
    if (!name)
        return -1;
    for (const SGamePlayerRecord& r : m_Records)
        if (!r.IsFree() && r.m_pActor && std::strcmp(r.m_szName, name) == 0)
            return int64_t(r.Id());
    return -1;
}

int GamePlayer::GetDrawIndex(int index) const { return InUse(index) ? m_Records[size_t(index)].m_nDrawIndex : -1; }

// Lets the caller fill the list in place. Its nodes have to come from m_pNodes, the pool that
// ReleaseRecord returns them to.
tPathList* GamePlayer::GetPathList(int index) {
    SGamePlayerRecord* r = At(index);
    return r ? &r->m_Path : nullptr;
}

uint32_t GamePlayer::GetAppearanceFlags(int index) const {
    return InUse(index) ? m_Records[size_t(index)].m_nLookFlags : 0;
}

// Writing through this pointer changes the flags only; the marks drawn from them follow at the
// next RefreshMarks.
uint32_t* GamePlayer::GetStateFlags(int index) {
    SGamePlayerRecord* r = At(index);
    return r ? &r->m_nStateFlags : nullptr;
}

// A return of 1 says that the player exists, not that there is a family: a negative id is stored
// for none.
int GamePlayer::GetFamilyId(int index, int* familyId) const {
    if (!InUse(index) || !familyId)
        return 0;
    *familyId = m_Records[size_t(index)].m_nFamilyId;
    return 1;
}

int GamePlayer::GetCostarNpcIndex(int index) const {
    return InUse(index) ? m_Records[size_t(index)].m_nCostarNpcIndex : -1;
}

int GamePlayer::GetDartNpcIndex(int index) const {
    return InUse(index) ? m_Records[size_t(index)].m_nDartNpcIndex : -1;
}

void GamePlayer::FindFamilyMember(int familyId, std::vector<int>* indexes) const {
    if (!indexes)
        return;
    indexes->clear();
    indexes->reserve(10);
    for (size_t i = 0; i < m_Records.size(); ++i)
        if (!m_Records[i].IsFree() && m_Records[i].m_nFamilyId == familyId)
            indexes->push_back(int(i));
}

const SGamePlayerRecord* GamePlayer::GetRecord(int index) const {
    return InUse(index) ? &m_Records[size_t(index)] : nullptr;
}

void GamePlayer::SetTitle(int index, const char* title) {
    if (SGamePlayerRecord* r = At(index))
        std::snprintf(r->m_szTitle, sizeof r->m_szTitle, "%s", title ? title : "");
}

void GamePlayer::SetStallName(int index, const char* name) {
    if (SGamePlayerRecord* r = At(index))
        r->m_strStallName = name ? name : "";
}

void GamePlayer::SetSecondText(int index, const char* text) {
    if (SGamePlayerRecord* r = At(index))
        r->m_strSecondText = text ? text : "";
}

// Stores the slot and nothing more. AttachEffect also ties the effect to this player, and
// DetachEffect also removes it from the magic set.
void GamePlayer::SetEffectIndex(int index, int slot) {
    if (SGamePlayerRecord* r = At(index))
        r->m_nEffectIndex = slot;
}

void GamePlayer::SetCostarNpcIndex(int index, int npc) {
    if (SGamePlayerRecord* r = At(index))
        r->m_nCostarNpcIndex = npc;
}

void GamePlayer::SetDartNpcIndex(int index, int npc) {
    if (SGamePlayerRecord* r = At(index))
        r->m_nDartNpcIndex = npc;
}

void GamePlayer::SetDrawIndex(int index, int draw) {
    if (SGamePlayerRecord* r = At(index))
        r->m_nDrawIndex = draw;
}

// The level is stored as given, while the colour uses the clamped one: level 7 takes entry 4 and
// level -2 takes entry 0.
void GamePlayer::SetNameColorLevel(int level, int index) {
    SGamePlayerRecord* r = At(index);
    if (!r)
        return;
    r->m_nNameColorLevel = level;
    r->m_nNameColor = kLevelColours[level < 0 ? 0 : level > 4 ? 4 : level];
}

void GamePlayer::SetTeamFlag(int index, int on) {
    SGamePlayerRecord* r = At(index);
    if (r && r->m_pActor)
        SetStateFlag(index, kStateTeam, on);
}

void GamePlayer::SetStateFlag(int index, uint32_t bits, int on) {
    if (SGamePlayerRecord* r = At(index))
        r->m_nStateFlags = on ? r->m_nStateFlags | bits : r->m_nStateFlags & ~bits;
}

void GamePlayer::SetLookFlag(int index, uint32_t bits, int on) {
    if (SGamePlayerRecord* r = At(index))
        r->m_nLookFlags = on ? r->m_nLookFlags | bits : r->m_nLookFlags & ~bits;
}

// Goes into a set of its own, because RefreshStateEffects rebuilds the drawn set from nothing; the
// change is visible after that call.
void GamePlayer::SetItemEffect(int index, int number, int on) {
    if (SGamePlayerRecord* r = At(index))
        r->m_ItemEffects.Set(number, on != 0);
}

// Clears the bits for all players but leaves their marks as they are, so RefreshAllMarks has to
// follow when a mark's flag is among them.
void GamePlayer::ClearStateFlag(uint32_t bits) {
    for (SGamePlayerRecord& r : m_Records)
        if (!r.IsFree())
            r.m_nStateFlags &= ~bits;
}

// An unchanged id returns early and keeps the emblem in hand; ReacquireFamilyEmblem is the way to
// fetch it anew for the same family.
void GamePlayer::SetFamilyId(int index, int familyId) {
    SGamePlayerRecord* r = At(index);
    if (!r || r->m_nFamilyId == familyId)
        return;
    CFamilyIconCache::Drop(r->m_pEmblem);
    r->m_pEmblem = m_pEmblems ? m_pEmblems->Acquire(familyId) : nullptr;
    r->m_nFamilyId = familyId;
}

// Leaving the family (a negative id) also clears the title. Returns 0 only when the player is not
// in the table.
int GamePlayer::SetFamilyIdById(int64_t id, int familyId) {
    const int index = FindIndex(uint64_t(id));
    if (index < 0)
        return 0;
    SetFamilyId(index, familyId);
    if (familyId < 0)
        SetTitle(index, nullptr);
    return 1;
}

void GamePlayer::ReacquireFamilyEmblem(int index) {
    SGamePlayerRecord* r = At(index);
    if (!r)
        return;
    CFamilyIconCache::Drop(r->m_pEmblem);
    r->m_pEmblem = m_pEmblems ? m_pEmblems->Acquire(r->m_nFamilyId) : nullptr;
}

// m_nGroups tells which parts of the update are filled in, and the others keep their old values:
// 0x6 changes the vehicle and the transformation only. The figure itself changes when
// ApplyAppearance runs.
void GamePlayer::SetAppearanceFlags(int index, const PlayerLookUpdate& update) {
    SGamePlayerRecord* r = At(index);
    if (!r)
        return;
    if (update.m_nGroups & 0x2)
        r->m_nVehicleId = int32_t(update.m_nWords[6]);
    if (update.m_nGroups & 0x4) {
        r->m_nTransform = update.m_nTransform;
        SetLookFlag(index, kLookTransformed, update.m_nTransform != -1);
    }
    if (update.m_nGroups & 0x8) {
        SetLookFlag(index, kLookActionSet8, (update.m_nActionBits & 8) != 0);
        SetLookFlag(index, kLookActionSet4, (update.m_nActionBits & 4) != 0);
    }
    if (update.m_nGroups & 0x10)
        r->m_nNpcLook = update.m_nNpcLook;
}

// The table is in order of priority and the first mode that is both allowed and qualifies wins. A
// transformed player on a vehicle gets the transformed look, or the vehicle when the caller leaves
// the former out of allowed. Equipment fits everyone, so 0 means no such player or no allowed mode
// that fits.
int GamePlayer::SelectAppearanceMode(int index, int allowed) const {
    const SGamePlayerRecord* r = GetRecord(index);
    if (!r)
        return 0;
    const struct {
        int mode;
        bool qualifies;
    } modes[] = {
        {kLookModeFixed, r->m_nIdHigh == 0 && r->m_nIdLow < uint32_t(kFirstFreeId)},
        {kLookModeTransformed, (r->m_nLookFlags & kLookTransformed) != 0},
        {kLookModeNpc, r->m_nNpcLook != -1},
        {kLookModeVehicle, r->m_nVehicleId != -1},
        {kLookModeActionSet, (r->m_nLookFlags & (kLookActionSet4 | kLookActionSet8)) != 0},
        {kLookModeEquipment, true},
    };
    for (const auto& m : modes)
        if ((allowed & m.mode) && m.qualifies)
            return m.mode;
    return 0;
}

// Finds the unit number for a mode, or -1 when there is none. Equipment has none, as that look is
// built from parts in ApplyAppearance.
int GamePlayer::AppearanceModel(int index, int mode) const {
    const SGamePlayerRecord* r = GetRecord(index);
    if (!r)
        return -1;
    const bool set1 = r->m_pActor && r->m_pActor->GetModelKind() == 1;
    switch (mode) {
        case kLookModeActionSet:
            // Action set 8 outranks set 4 and is the same for both model kinds; only set 4 tells
            // them apart, with 120 for kind 1 and 291 for the others.
            return r->m_nLookFlags & kLookActionSet8 ? 48 : set1 ? 120 : 291;
        case kLookModeVehicle: {
            const SVehicleInfo* v = m_Sources.tables && r->m_nVehicleId != -1
                                        ? m_Sources.tables->GetVehicleInfo(r->m_nVehicleId)
                                        : nullptr;
            return v ? (set1 ? v->image1 : v->image2) : -1;
        }
        case kLookModeNpc:
            return r->m_nNpcLook;
        case kLookModeTransformed:
            return m_Sources.tables && r->m_nTransform != -1 ? m_Sources.tables->GetEffectImage(r->m_nTransform) : -1;
        case kLookModeFixed:
            return set1 ? 1194 : 1195;
        default:
            return -1;
    }
}

// Dresses the record's own figure, or another one passed in actor. Even then the unit number
// depends on the model kind of the record's own figure, through AppearanceModel.
int GamePlayer::ApplyAppearance(int index, int mode, ekPlayerObj* actor) {
    SGamePlayerRecord* r = At(index);
    if (!r)
        return 0;
    if (!actor)
        actor = r->m_pActor;
    if (!actor)
        return 0;
    if (mode == kLookModeEquipment) {
        // Goes back to the figure's own model before parts are put on, which undoes a unit look
        // set earlier. A player without equipment data stays in that plain model, and this still
        // counts as success.
        actor->RestoreModel();
        Looks l;
        if (!LooksOf(m_Sources.players, r->Id(), &l))
            return 1;
        const CIDParseTool* tables = m_Sources.tables;
        auto piece = [tables](int32_t item) { return item == -1 || !tables ? -1 : tables->GetNpcChangeEquip2(item); };
        // Face and coat first, the hair (or its base style), then two more.
        const int coat = l.item[6] != -1 ? piece(l.item[6]) : 0;
        // An item in slot 4 is looked up in the tables, while the fallback item[2] is already a
        // part number and is used as it stands.
        const int hair = l.item[4] != -1 ? piece(l.item[4]) : l.item[2];
        const int parts[4][2] = {{5, coat}, {2, hair}, {4, piece(l.item[3])}, {9, piece(l.item[5])}};
        // Negative numbers mean no such piece and are skipped. Zero is a real piece: with item[6]
        // empty, coat is 0 and part 5 is put on with number 0.
        for (const auto& p : parts)
            if (p[1] >= 0)
                actor->PutOn(p[0], p[1]);
        return 1;
    }
    const int unit = AppearanceModel(index, mode);
    if (unit < 0 || !m_Sources.units)
        return 0;
    actor->SetUnitAppearance(m_Sources.units, unit);
    return 1;
}

void GamePlayer::RefreshAppearanceById(uint64_t id) {
    const int index = FindIndex(id);
    if (index >= 0)
        ApplyAppearance(index, GetAppearanceMode(index));
}

void GamePlayer::DetachEffect(int index) {
    SGamePlayerRecord* r = At(index);
    if (!r || r->m_nEffectIndex < 0)
        return;
    // The slot is forgotten right after removal; otherwise a later detach could remove another
    // effect that has since been given the same slot.
    if (m_pMagic)
        m_pMagic->RemoveAt(r->m_nEffectIndex);
    r->m_nEffectIndex = -1;
}

// Does not remove an effect the player already has, so call DetachEffect first, as PlayEffectOn
// does. Nothing changes when the slot holds no effect.
void GamePlayer::AttachEffect(int index, int slot) {
    SGamePlayerRecord* r = At(index);
    ekMagicObj* m = m_pMagic ? m_pMagic->GetEffect(slot) : nullptr;
    if (!r || !m)
        return;
    // A target of its own keeps the set from drawing it on its own.
    m->ownerValue1 = index;
    m->ownerFlag = 0;
    if (r->m_pActor)
        m->SetPosition(r->m_pActor->GetX(), r->m_pActor->GetY());
    r->m_nEffectIndex = slot;
}

int GamePlayer::PlayEffectOn(int index, int magicId) {
    if (!At(index) || !m_pMagic)
        return -1;
    // The old effect goes first, so a player carries one at a time; if the new one cannot be
    // played, the player is left with none. The position 0, 0 below is replaced by the figure's in
    // AttachEffect.
    DetachEffect(index);
    const int slot = m_pMagic->PlayEffect(magicId, 0, 0, GameMagic::kPlayState);
    if (slot >= 0)
        AttachEffect(index, slot);
    return slot;
}

// Copies three state flags into their effect bits, setting or clearing just those, so it can run
// alone without losing the effects from worn items.
void GamePlayer::RefreshMarks(int index) {
    SGamePlayerRecord* r = At(index);
    if (!r)
        return;
    r->m_StateEffects.Set(kBattleMarkBit, (r->m_nStateFlags & kStateBattleMark) != 0);
    r->m_StateEffects.Set(kCityFightBit, (r->m_nStateFlags & kStateCityFight) != 0);
    r->m_StateEffects.Set(kSecondMarkBit, (r->m_nStateFlags & kStateSecondMark) != 0);
}

void GamePlayer::RefreshAllMarks() {
    for (size_t i = 0; i < m_Records.size(); ++i)
        if (!m_Records[i].IsFree())
            RefreshMarks(int(i));
}

void GamePlayer::RefreshStateEffects(int index) {
    SGamePlayerRecord* r = At(index);
    if (!r)
        return;
    // Rebuilt from nothing so that effects of items taken off disappear; worn items, marks and
    // item effects are then added in turn.
    r->m_StateEffects.Clear();
    Looks l;
    if (m_Sources.tables && LooksOf(m_Sources.players, r->Id(), &l)) {
        int32_t worn[4];
        WornItems(l, worn);
        for (int32_t item : worn) {
            if (item == -1)
                continue;
            r->m_StateEffects.m_nWords[0] |= m_Sources.tables->GetItemMask1(item);
            r->m_StateEffects.m_nWords[1] |= m_Sources.tables->GetItemMask2(item);
        }
    }
    // Runs before the item effects are merged because it also clears bits: done last, it would
    // switch off an item effect that shares a number with a mark.
    RefreshMarks(index);
    r->m_StateEffects.m_nWords[0] |= r->m_ItemEffects.m_nWords[0];
    r->m_StateEffects.m_nWords[1] |= r->m_ItemEffects.m_nWords[1];
}

void GamePlayer::UpdateFlagAnimation(int elapsedMs) {
    for (SGamePlayerRecord& r : m_Records) {
        if (r.IsFree() || !(r.m_nStateFlags & kStateCityFight))
            continue;
        r.m_nFlagMs += elapsedMs;
        // The remainder is carried over, so the speed does not depend on how often this is called:
        // an elapsed time of two and a half frames moves the flag two frames and keeps the half.
        while (r.m_nFlagMs >= kFlagFrameMs) {
            r.m_nFlagMs -= kFlagFrameMs;
            ++r.m_nFlagFrame;
        }
    }
    // Draw and FilterFlags read these cached values to tell friend from foe, so a change of the
    // own player's family counts from the next call on. Without an own player they fall back to -1
    // and 0.
    const SGamePlayerRecord* own = GetRecord(GetOwnIndex());
    m_nOwnFamilyId = own ? own->m_nFamilyId : -1;
    m_bOwnCityFight = own && (own->m_nStateFlags & kStateCityFight) ? 1 : 0;
}

void GamePlayer::ChangeAction(int index, int action) {
    SGamePlayerRecord* r = At(index);
    // Asking for the current action does nothing, so a repeated call neither restarts the movement
    // nor resets the frame period.
    if (!r || !r->m_pActor || r->m_pActor->GetAction() == action)
        return;
    r->m_pActor->ChangeAction(action);
    if (m_pObjects && r->m_nDrawIndex >= 0) {
        const int period = r->m_pActor->GetUnitFrameTime();
        // Each action has its own frame time, so the draw object is retimed with it; a time of
        // zero or less takes the default period.
        m_pObjects->SetFramePeriod(r->m_nDrawIndex, period > 0 ? period : kObjDefaultPeriod);
    }
}

void GamePlayer::AdvancePath(ekNodePool* nodes, int index, int elapsedMs) {
    SGamePlayerRecord* r = At(index);
    if (!r || !r->m_pActor)
        return;
    ekPlayerObj* actor = r->m_pActor;
    if (ActorStepAlongPath(actor, r->m_Path, nodes, elapsedMs))
        return;
    // A walk ends standing; other poses (a stall) stay.
    if (actor->GetAction() == 1)
        ChangeAction(index, 0);
}

// The display options apply to other players only; the own player is shown in full, as is
// everybody when no options are set.
uint32_t GamePlayer::OptionsOf(const SGamePlayerRecord& r) const {
    if (IsOwn(r) || !m_pOptions)
        return kShowEverything;
    return m_pOptions->m_nPlayers;
}

uint32_t GamePlayer::FilterFlags(const SGamePlayerRecord& r) const {
    uint32_t f = 0;
    if (r.m_nStateFlags & kStateBattleMark)
        f |= 4;
    if (r.m_nStateFlags & kStateCityFight)
        f |= 1;
    if (r.m_nStateFlags & kStateFilterBit)
        f |= 2;
    if (r.m_nStateFlags & kStateTeam)
        f |= 8;
    if (r.m_nStateFlags & kStateStall)
        f |= 0x10;
    // Exactly one of 0x20 (own family) and 0x40 (anyone else) is set. The test for >= 0 keeps two
    // players without a family from counting as relatives.
    f |= r.m_nFamilyId >= 0 && r.m_nFamilyId == m_nOwnFamilyId ? 0x20 : 0x40;
    return f;
}

// Tests a map position against the sign where DrawOverlay last put it. The figure is used
// unchecked, so callers make sure there is one, as HitTest does.
bool GamePlayer::StallSignHit(const SGamePlayerRecord& r, int x, int y) const {
    if (r.m_strStallName.empty())
        return false;
    ekImageSource* images = ekSpecEffect::GetImageSource();
    const int handle = ekSpecEffect::GetFlag(3).handle;
    const ekImageFrame* f = images && handle >= 0 ? images->GetCurrentFrame(handle) : nullptr;
    if (!f || !f->sprite)
        return false;
    // The stored offset is relative to the figure, so it survives scrolling. With the figure at
    // map x 500, the view at 400 and the sign drawn at 70, the offset is 70 - 100 = -30 and the
    // sign starts at map x 470.
    const int left = MapPixel(double(r.m_pActor->GetX())) + r.m_nStallSignX;
    const int top = MapPixel(double(r.m_pActor->GetY())) + r.m_nStallSignY;
    return x >= left && x < left + f->sprite->width && y >= top && y < top + f->sprite->height;
}

void GamePlayer::GetPosition(int index, int* x, int* y, int* z) { ActorMapPosition(GetActor(index), x, y, z); }

int GamePlayer::GetFrameCount(int index) { return ActorFrameCount(GetActor(index)); }

const ekRect* GamePlayer::GetBounds(int index) { return ActorFootprint(GetActor(index), &m_tBounds); }

int GamePlayer::HitTest(int index, int x, int y) {
    SGamePlayerRecord* r = At(index);
    if (!r || !r->m_pActor || !(OptionsOf(*r) & kShowFigures))
        return 0;
    if (m_btPickFilter != kNoFilter) {
        const uint32_t filter = m_btPickFilter, flags = FilterFlags(*r);
        const uint32_t relation = filter & 0x60, others = filter & ~0x60u;
        // When the filter names a family relation, that must match, plus at least one of the other
        // bits if there are some. Filter 0x28 takes a team mate of the own family (0x28) but not
        // one from outside (0x48); filter 0x09 takes anyone with either bit.
        const bool ok = relation ? (flags & relation) && (!others || (flags & others)) : (flags & filter) != 0;
        if (!ok)
            return 0;
    }
    // The sign stands beside the figure, so it is tried first and a hit there picks the player
    // too.
    if (StallSignHit(*r, x, y))
        return 1;
    return r->m_pActor->HitTest(x, y);
}

// Paints from back to front: shadow, city-fight flag, rear effects, figure, front effects.
// AddPictureKey must cover whatever this reads, so a new condition here needs its counterpart
// there.
void GamePlayer::Draw(int index, int frame, int x, int y, ekPixelBuffer* dest, int drawMode, int drawValue) {
    SGamePlayerRecord* r = At(index);
    if (!m_bEnabled || !r || !r->m_pActor)
        return;
    ekPlayerObj* actor = r->m_pActor;
    actor->SetFrame(frame);
    // sx and sy are the figure's place on the screen, which the effect module wants; the figure
    // and the magic take the view origin x, y and work out their own place.
    const int sx = MapPixel(double(actor->GetX())) - x;
    const int sy = MapPixel(double(actor->GetY())) - y;
    const uint32_t options = OptionsOf(*r);
    if ((options & kShowShadows) && actor->GetAction() != 9)
        ekSpecEffect::DrawShadow(0, r->m_nVehicleId != -1 ? 1 : 0, sx, sy, actor->GetDirection(), dest);
    if (!(options & kShowFigures))
        return;
    if (r->m_nStateFlags & kStateCityFight) {
        const bool friendly = m_bOwnCityFight && r->m_nFamilyId >= 0 && r->m_nFamilyId == m_nOwnFamilyId;
        ekSpecEffect::DrawPKFlag(friendly ? 1 : 0, &r->m_nFlagFrame, dest, sx, sy - actor->GetRise(), 255);
    }
    // The cast relies on both types having the same layout, two words of 64 bits, so neither can
    // change alone.
    const ekEffectBits* effects = reinterpret_cast<const ekEffectBits*>(&r->m_StateEffects);
    ekMagicObj* magic = m_pMagic ? m_pMagic->GetEffect(r->m_nEffectIndex) : nullptr;
    const bool any = (r->m_StateEffects.m_nWords[0] | r->m_StateEffects.m_nWords[1]) != 0;
    if (any)
        ekSpecEffect::DrawBackEffects(effects, sx, sy, dest);
    if (magic) {
        // The effect is moved at each draw, so it keeps up with a walking player.
        magic->SetPosition(actor->GetX(), actor->GetY());
        magic->DrawBack(x, y, dest);
    }
    actor->Draw(x, y, drawMode, drawValue, dest);
    if (any)
        ekSpecEffect::DrawFrontEffects(effects, sx, sy, dest);
    if (magic)
        magic->DrawFront(x, y, dest);
}

// Gathers what Draw and DrawOverlay would show, so that equal keys mean an equal picture.
// Something drawn but not added here could change on the map without the key noticing.
void GamePlayer::AddPictureKey(int index, int frame, int drawMode, int drawValue, ekPictureKey& key) {
    SGamePlayerRecord* r = At(index);
    key.Add(m_bEnabled);
    if (!m_bEnabled || !r || !r->m_pActor) {
        key.Add(0);
        return;
    }
    ekPlayerObj* actor = r->m_pActor;
    actor->SetFrame(frame);
    const uint32_t options = OptionsOf(*r);
    // The city-fight flag waves and magic moves on its own clock.
    const bool any = (r->m_StateEffects.m_nWords[0] | r->m_StateEffects.m_nWords[1]) != 0;
    const ekMagicObj* magic = m_pMagic ? m_pMagic->GetEffect(r->m_nEffectIndex) : nullptr;
    // With figures hidden neither of the two is drawn, so the key can still be worked out and the
    // code goes on.
    if ((options & kShowFigures) && ((r->m_nStateFlags & kStateCityFight) || magic)) {
        key.MarkUnknown();
        return;
    }
    if ((options & kShowFigures) && any)
        ekSpecEffect::AddEffectsKey(reinterpret_cast<const ekEffectBits*>(&r->m_StateEffects), key);
    key.Add(options);
    key.Add(actor->GetX());
    key.Add(actor->GetY());
    key.Add(actor->GetDirection());
    key.Add(actor->GetAction());
    key.Add(actor->GetRise());
    key.Add(r->m_nVehicleId != -1);
    if (options & kShowFigures)
        actor->AddPictureKey(drawMode, drawValue, key);
    // DrawOverlay draws nothing in these cases, so texts and pictures beside the name do not
    // belong in the key.
    if (!(options & kShowNames) || !m_pFont)
        return;
    key.Add(m_pFont.get());
    key.Add(r->m_pEmblem);
    if ((options & kShowFamily) && r->m_pEmblem) {
        // The image counts apart from the emblem because DrawOverlay leaves out the whole family
        // line while GetImage gives null.
        key.Add(r->m_pEmblem->GetImage());
        key.AddText(r->m_pEmblem->m_szName);
    }
    key.AddText(r->m_szTitle);
    key.AddText(r->m_szName);
    key.Add(r->m_nNameColor);
    key.Add(r->m_nStateFlags);
    key.AddText(r->m_strSecondText);
    key.AddText(r->m_strStallName);
    // Same order of precedence as in DrawOverlay; the two chains have to be changed together.
    if (r->m_nStateFlags & kStateTeam)
        AddBesidesKey(ekSpecEffect::GetFlag(2).handle, key);
    else if (r->m_nStateFlags & (kStateEscort | kStateSuperEscort))
        AddBesidesKey(m_nEscortImage, key);
    else if (r->m_nStateFlags & kStateRobbing)
        AddBesidesKey(m_nRobbingImage, key);
    if ((options & kShowStallNames) && !r->m_strStallName.empty())
        AddBesidesKey(ekSpecEffect::GetFlag(3).handle, key);
}

void GamePlayer::DrawOverlay(int index, int x, int y, ekPixelBuffer* dest) {
    SGamePlayerRecord* r = At(index);
    if (!m_bEnabled || !r || !r->m_pActor || !m_pFont)
        return;
    const uint32_t options = OptionsOf(*r);
    if (!(options & kShowNames))
        return;
    ekPlayerObj* actor = r->m_pActor;
    const int sx = MapPixel(double(actor->GetX())) - x;
    const int sy = MapPixel(double(actor->GetY())) - y;
    // Lines start from the figure's position raised by GetRise, so the texts move up with a figure
    // that is lifted. The order of the Line calls below is the order in which the lines are
    // stacked.
    MapLabelWriter labels(m_pFont.get(), dest, sx, sy - actor->GetRise());
    char line[32];
    if ((options & kShowFamily) && r->m_pEmblem) {
        if (const ekPixelBuffer* emblem = r->m_pEmblem->GetImage()) {
            MapLabelWriter::Bracket(line, sizeof line, r->m_pEmblem->m_szName, 21);
            const int left = labels.Line(line, ekRgb888To565(kFamilyColour));
            // The emblem sits 18 pixels left of the text and one above its top, so the line has to
            // be written first to learn where it starts.
            ekBltPixelBuffer(dest, left - 18, labels.y() - 1, emblem, 255);
        }
    }
    // A title of a single byte counts as none and takes up no line.
    if ((options & kShowTitles) && std::strlen(r->m_szTitle) > 1)
        labels.Line(r->m_szTitle, ekRgb888To565(kTitleColour));
    const int nameLeft = labels.Line(r->m_szName, ekRgb888To565(r->m_nNameColor));
    // Read before the next Line call moves y; it is the lower edge of the name, on which the
    // picture beside it stands.
    const int bottom = labels.y() + m_pFont->GetCharHeight();
    // One picture at most: the team flag hides the escort flag, which in turn hides the robbing
    // flag.
    if (r->m_nStateFlags & kStateTeam)
        DrawBesides(ekSpecEffect::GetFlag(2).handle, nameLeft, bottom, dest);
    else if (r->m_nStateFlags & (kStateEscort | kStateSuperEscort))
        DrawBesides(m_nEscortImage, nameLeft, bottom, dest);
    else if (r->m_nStateFlags & kStateRobbing)
        DrawBesides(m_nRobbingImage, nameLeft, bottom, dest);
    if ((options & kShowSecondText) && !r->m_strSecondText.empty()) {
        // The font is shared by all the lines, so each of the last two texts sets the size it
        // needs instead of relying on what was drawn before.
        m_pFont->SetFontSize(wsGetDefaultFontSize());
        labels.Line(r->m_strSecondText.c_str(), ekRgb888To565(kSecondTextColour));
    }
    if ((options & kShowStallNames) && !r->m_strStallName.empty()) {
        m_pFont->SetFontSize(MapLabelWriter::kMapFontSize);
        const int left = labels.Line(r->m_strStallName.c_str(), ekRgb888To565(kStallColour));
        int signLeft, signTop;
        if (DrawBesides(ekSpecEffect::GetFlag(3).handle, left, labels.y() + m_pFont->GetCharHeight(), dest, &signLeft,
                        &signTop)) {
            // Kept relative to the figure for StallSignHit, and only when the sign was really
            // drawn, since signLeft and signTop have no value otherwise.
            r->m_nStallSignX = signLeft - sx;
            r->m_nStallSignY = signTop - sy;
        }
    }
}
