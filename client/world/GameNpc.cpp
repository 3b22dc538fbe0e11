/*
 * Holds the map's non-player figures in a slot table and draws each with its shadow, effects,
 * magic and labels. AddNpc takes a slot, fills it and registers it with the object manager given
 * to Init, which therefore has to run first. Draw paints the figure, DrawOverlay the labels, and
 * AddPictureKey sums up what both read, so the three have to change together. ReleaseRecord frees
 * a record's actor, emblem reference and path nodes and marks the slot free for AllocSlot.
 */
#include "client/world/GameNpc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/ekPixel565.h"
#include "base/ekReport.h"
#include "client/world/ActorPlacement.h"
#include "client/world/CFamilyIconCache.h"
#include "client/world/GameMagic.h"
#include "client/world/MapLabelWriter.h"
#include "client/world/MapPixel.h"
#include "engine/actors/ekSpecEffect.h"
#include "engine/map/ekObjectMgr.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "ui/core/wsObject.h"
#include "ui/text/wsTextCopy.h"
#include "engine/raster/ekPictureKey.h"

namespace {

const uint32_t kFamilyColour = 0x64FFFF;

// Reads the block in place, so SNpcStateBlock has to keep the layout of ekEffectBits; a field
// added or moved would shift the masks the effect module sees.
const ekEffectBits* EffectBitsOf(const SNpcStateBlock& block) {
    return reinterpret_cast<const ekEffectBits*>(&block);
}

}  // namespace

// RemoveAll hands path nodes back to m_pNodes, so a pool set there has to outlive this set.
GameNpc::~GameNpc() {
    ReleaseFont();
    RemoveAll();
}

int GameNpc::Init(ekObjectMgr* objects, GameMagic* magic, CFamilyIconCache* emblems) {
    ReleaseFont();
    RemoveAll();
    m_pObjects = objects;
    m_pMagic = magic;
    m_pEmblems = emblems;
    m_pFont.reset(wsQueryFont());
    return objects && magic ? 1 : 0;
}

void GameNpc::ReleaseFont() { m_pFont.reset(); }

void GameNpc::ReleaseRecord(SGameNpcRecord& record) {
    delete record.m_pActor;
    CFamilyIconCache::Drop(record.m_pEmblem);
    if (m_pNodes)
        m_pNodes->FreeList(record.m_Path.first);
    // Puts both id halves back to -1, which frees the slot, and nulls the pointers, so releasing
    // the same record again frees nothing twice.
    record = SGameNpcRecord();
}

int GameNpc::AllocSlot() {
    for (size_t i = 0; i < m_Records.size(); ++i)
        if (m_Records[i].IsFree()) {
            ReleaseRecord(m_Records[i]);
            return int(i);
        }
    if (m_Records.size() >= kMaxNpcs) {
        ekReport(kLevelError, "GameNpc:Too much game NPC: Max NPC COUNT is %d.", int(kMaxNpcs));
        return -1;
    }
    // Growing the vector may move the records: pointers from GetRecord, EditRecord, GetPathList or
    // FindName are void after it, indexes are not.
    m_Records.emplace_back();
    return int(m_Records.size() - 1);
}

int GameNpc::AddNpc(int64_t id, const char* name, ekUnitObj* actor, int kind) {
    if (id < 0 || !actor)
        return -1;
    const int index = AllocSlot();
    if (index < 0)
        return -1;
    SGameNpcRecord& r = m_Records[size_t(index)];
    // Id 0x500000007 is kept as low 7 and high 5.
    r.m_nIdLow = uint32_t(uint64_t(id));
    r.m_nIdHigh = uint32_t(uint64_t(id) >> 32);
    r.m_pActor = actor;
    r.m_nKind = kind;
    wsCopyText(r.m_szName, sizeof r.m_szName, name);
    // Gives 10000 to 69400 in steps of 600; a remainder of 50 gives 40000.
    r.m_nIdleDelay = (std::rand() % 100) * 600 + 10000;
    ++m_nCount;
    const int draw = m_pObjects ? m_pObjects->AddObject(this, kind, index) : -1;
    // Without an object manager draw is -1 too, so past this test m_pObjects is known to be set.
    if (draw < 0) {
        // The caller still owns the actor it gave.
        r.m_pActor = nullptr;
        ReleaseRecord(r);
        --m_nCount;
        return -2;
    }
    r.m_nDrawIndex = draw;
    const int period = actor->GetFrameTime();
    if (period > 0) {
        m_pObjects->SetFlags(draw, kObjFlagOwnPeriod);
        m_pObjects->SetFramePeriod(draw, period);
    } else {
        const ekObjectRecord* rec = m_pObjects->GetRecord(draw);
        m_pObjects->SetFlags(draw, rec ? rec->flags & ~kObjFlagOwnPeriod : 0);
        m_pObjects->SetFramePeriod(draw, kDefaultPeriod);
    }
    return index;
}

void GameNpc::RemoveAt(int index) {
    if (SGameNpcRecord* r = At(index)) {
        ReleaseRecord(*r);
        --m_nCount;
    }
}

void GameNpc::RemoveWithDrawEntry(int index) {
    SGameNpcRecord* r = At(index);
    if (!r)
        return;
    // Must come first: RemoveAt resets the record, and m_nDrawIndex with it.
    if (m_pObjects && r->m_nDrawIndex >= 0)
        m_pObjects->DelObject(r->m_nDrawIndex);
    RemoveAt(index);
}

void GameNpc::RemoveAll() {
    for (SGameNpcRecord& r : m_Records) ReleaseRecord(r);
    m_Records.clear();
    m_Records.shrink_to_fit();
    m_nCount = 0;
}

int GameNpc::UpdateDrawEntry(int index, int height) {
    SGameNpcRecord* r = At(index);
    if (!r || r->m_nDrawIndex < 0 || !m_pObjects)
        return 0;
    // height is a period here: 120 is used as it is, 0 takes the actor's frame time. If that is 0
    // as well, the old period stays and only the entry's info is refreshed.
    const int period = height ? height : (r->m_pActor ? r->m_pActor->GetFrameTime() : 0);
    if (period > 0) {
        m_pObjects->SetFlags(r->m_nDrawIndex, kObjFlagOwnPeriod);
        m_pObjects->SetFramePeriod(r->m_nDrawIndex, period);
    }
    m_pObjects->UpdateObjectInfo(r->m_nDrawIndex);
    return 1;
}

int GameNpc::FindIndex(int64_t id) const {
    // Free slots are skipped because their id is all ones and a search for -1 would match them. If
    // two records share an id, the lowest slot is found.
    for (size_t i = 0; i < m_Records.size(); ++i)
        if (!m_Records[i].IsFree() && m_Records[i].Id() == uint64_t(id))
            return int(i);
    return -1;
}

ekUnitObj* GameNpc::FindActorById(int64_t id) const { return GetActor(FindIndex(id)); }

const char* GameNpc::FindName(int64_t id) const {
    const SGameNpcRecord* r = GetRecord(FindIndex(id));
    return r ? r->m_szName : nullptr;
}

ekUnitObj* GameNpc::GetActor(int index) const { return InUse(index) ? m_Records[size_t(index)].m_pActor : nullptr; }

int64_t GameNpc::GetId(int index) const { return InUse(index) ? int64_t(m_Records[size_t(index)].Id()) : -1; }

int GameNpc::GetDrawIndex(int index) const { return InUse(index) ? m_Records[size_t(index)].m_nDrawIndex : -1; }

tPathList* GameNpc::GetPathList(int index) {
    SGameNpcRecord* r = At(index);
    return r ? &r->m_Path : nullptr;
}

const SGameNpcRecord* GameNpc::GetRecord(int index) const {
    return InUse(index) ? &m_Records[size_t(index)] : nullptr;
}

void GameNpc::SetNameText(int index, const char* text) {
    if (SGameNpcRecord* r = At(index))
        wsCopyText(r->m_szName, sizeof r->m_szName, text);
}

void GameNpc::SetTitleText(int index, const char* text) {
    if (SGameNpcRecord* r = At(index))
        wsCopyText(r->m_szTitle, sizeof r->m_szTitle, text);
}

void GameNpc::SetNameColor(int index, uint16_t colour) {
    if (SGameNpcRecord* r = At(index))
        r->m_nNameColor = colour;
}

// Draw compares with 1, so any other value hides the shadow; m_bShowName works the same way for
// the labels.
void GameNpc::SetShowShadow(int index, int show) {
    if (SGameNpcRecord* r = At(index))
        r->m_bShowShadow = show;
}

void GameNpc::SetShowName(int index, int show) {
    SGameNpcRecord* r = At(index);
    if (r && r->m_pActor)
        r->m_bShowName = show;
}

void GameNpc::SetStandAtPathEnd(int index, int stand) {
    if (SGameNpcRecord* r = At(index))
        r->m_bStandAtPathEnd = stand;
}

// GameMagic reuses its slots, so set -1 when the effect ends, or the next effect in that slot is
// drawn on this figure.
void GameNpc::SetEffectIndex(int index, int slot) {
    if (SGameNpcRecord* r = At(index))
        r->m_nEffectIndex = slot;
}

// Mind the argument order: the first is mask 4 and goes to m[3], the third is mask 2 and goes to
// m[1]. Bits are only added here; releasing the record clears them.
void GameNpc::OrStateBits(int index, uint32_t m4, uint32_t m5, uint32_t m2, uint32_t m3, uint32_t m8, uint32_t m9,
                          uint32_t m6, uint32_t m7) {
    SGameNpcRecord* r = At(index);
    if (!r)
        return;
    uint32_t* m = r->m_States.m_nMasks;  // m[k - 1] is mask k
    m[1] |= m2;
    m[2] |= m3;
    m[3] |= m4;
    m[4] |= m5;
    m[5] |= m6;
    m[6] |= m7;
    m[7] |= m8;
    m[8] |= m9;
}

void GameNpc::SetFamilyId(int index, int familyId) {
    SGameNpcRecord* r = At(index);
    if (!r || r->m_nFamilyId == familyId)
        return;
    CFamilyIconCache::Drop(r->m_pEmblem);
    r->m_pEmblem = m_pEmblems ? m_pEmblems->Acquire(familyId) : nullptr;
    // Stored even when no emblem came back, so a repeat of the same id does not ask the cache
    // again.
    r->m_nFamilyId = familyId;
}

void GameNpc::AdvancePath(ekNodePool* nodes, int index, int elapsedMs) {
    SGameNpcRecord* r = At(index);
    if (!r || !r->m_pActor)
        return;
    ekUnitObj* actor = r->m_pActor;
    if (ActorStepAlongPath(actor, r->m_Path, nodes, elapsedMs))
        return;
    // An actor already in action 0 is left alone, so the action is not changed again each frame
    // once the path is done.
    if (r->m_bStandAtPathEnd == 1 && actor->GetAction() != 0) {
        actor->ChangeAction(0);
        // Follows the change of action, so that the period comes from the new action's frame time.
        UpdateDrawEntry(index, 0);
    }
}

uint32_t GameNpc::OptionsOf(const SGameNpcRecord& r) const {
    if (IsOwnCompanion(r))
        return kShowEverything;
    if (!m_pOptions)
        return kShowEverything;
    return r.m_nKind == kKindCompanion ? m_pOptions->m_nCompanions : m_pOptions->m_nNpcs;
}

void GameNpc::GetPosition(int index, int* x, int* y, int* z) { ActorMapPosition(GetActor(index), x, y, z); }

int GameNpc::GetFrameCount(int index) { return ActorFrameCount(GetActor(index)); }

// All records share m_tBounds, so a rectangle returned from it is good only until the next call.
const ekRect* GameNpc::GetBounds(int index) { return ActorFootprint(GetActor(index), &m_tBounds); }

int GameNpc::HitTest(int index, int x, int y) {
    SGameNpcRecord* r = At(index);
    if (!r || !r->m_pActor || !(OptionsOf(*r) & kShowFigures))
        return 0;
    return r->m_pActor->HitTest(x, y);
}

void GameNpc::Draw(int index, int frame, int x, int y, ekPixelBuffer* dest, int drawMode, int drawValue) {
    SGameNpcRecord* r = At(index);
    if (!m_bEnabled || !r || !r->m_pActor)
        return;
    ekUnitObj* actor = r->m_pActor;
    actor->SetFrame(frame);
    const int sx = MapPixel(double(actor->GetX() + 0.5f)) - x;
    const int sy = MapPixel(double(actor->GetY() + 0.5f)) - y;
    const uint32_t options = OptionsOf(*r);
    if ((options & kShowShadows) && r->m_bShowShadow == 1)
        ekSpecEffect::DrawShadow(0, 0, sx, sy, actor->GetDirection(), dest);
    if (!(options & kShowFigures))
        return;
    ekMagicObj* magic = m_pMagic ? m_pMagic->GetEffect(r->m_nEffectIndex) : nullptr;
    const uint32_t* m = r->m_States.m_nMasks;
    // m[0] is mask 1, which is not an effect word, so it does not count.
    const bool effects = (m[1] | m[2] | m[3] | m[4] | m[5] | m[6] | m[7] | m[8]) != 0;
    if (effects)
        ekSpecEffect::DrawBackEffects(EffectBitsOf(r->m_States), sx, sy, dest);
    if (magic) {
        // Moves the magic to the actor at each draw, which is how it follows a walking figure. Its
        // back goes under the actor and its front over it.
        magic->SetPosition(actor->GetX(), actor->GetY());
        magic->DrawBack(x, y, dest);
    }
    actor->Draw(x, y, drawMode, drawValue, dest);
    if (effects)
        ekSpecEffect::DrawFrontEffects(EffectBitsOf(r->m_States), sx, sy, dest);
    if (magic)
        magic->DrawFront(x, y, dest);
}

// Has to take in what Draw and DrawOverlay depend on; a value left out could change the picture
// without changing the key.
void GameNpc::AddPictureKey(int index, int frame, int drawMode, int drawValue, ekPictureKey& key) {
    SGameNpcRecord* r = At(index);
    key.Add(m_bEnabled);
    if (!m_bEnabled || !r || !r->m_pActor) {
        key.Add(0);
        return;
    }
    ekUnitObj* actor = r->m_pActor;
    actor->SetFrame(frame);
    const uint32_t options = OptionsOf(*r);
    const uint32_t* m = r->m_States.m_nMasks;
    const bool effects = (m[1] | m[2] | m[3] | m[4] | m[5] | m[6] | m[7] | m[8]) != 0;
    // Magic moves on its own clock.
    if ((options & kShowFigures) && m_pMagic && m_pMagic->GetEffect(r->m_nEffectIndex)) {
        key.MarkUnknown();
        return;
    }
    if ((options & kShowFigures) && effects)
        ekSpecEffect::AddEffectsKey(EffectBitsOf(r->m_States), key);
    key.Add(options);
    key.Add(actor->GetX());
    key.Add(actor->GetY());
    key.Add(actor->GetDirection());
    key.Add(actor->GetRise());
    key.Add(r->m_bShowShadow);
    if (options & kShowFigures)
        actor->AddPictureKey(drawMode, drawValue, key);
    key.Add(r->m_bShowName);
    // Without a label DrawOverlay paints nothing, so the label's texts and colour are left out of
    // the key.
    if (r->m_bShowName != 1 || !m_pFont)
        return;
    key.Add(m_pFont.get());
    key.Add(IsOwnCompanion(*r));
    key.Add(r->m_nKind);
    key.Add(r->m_pEmblem);
    if (r->m_pEmblem) {
        key.Add(r->m_pEmblem->GetImage());
        key.AddText(r->m_pEmblem->m_szName);
    }
    key.AddText(r->m_szTitle);
    key.AddText(r->m_szName);
    key.Add(r->m_nNameColor);
}

void GameNpc::DrawOverlay(int index, int x, int y, ekPixelBuffer* dest) {
    SGameNpcRecord* r = At(index);
    if (!m_bEnabled || !r || !r->m_pActor || r->m_bShowName != 1 || !m_pFont)
        return;
    const bool own = IsOwnCompanion(*r);
    const bool companion = r->m_nKind == kKindCompanion;
    const uint32_t options = OptionsOf(*r);
    if (!own && options == 0)
        return;
    ekUnitObj* actor = r->m_pActor;
    const int sx = MapPixel(double(actor->GetX() + 0.5f)) - x;
    const int sy = MapPixel(double(actor->GetY() + 0.5f)) - y;
    MapLabelWriter labels(m_pFont.get(), dest, sx, sy - actor->GetRise());
    char line[80];
    if (!companion && (options & kShowFamily) && r->m_pEmblem) {
        // The family name is drawn only together with its emblem; without an image the whole line
        // is left out.
        if (const ekPixelBuffer* emblem = r->m_pEmblem->GetImage()) {
            MapLabelWriter::Bracket(line, sizeof line, r->m_pEmblem->m_szName, 64);
            const int left = labels.Line(line, ekRgb888To565(kFamilyColour));
            // The emblem sits left of the text: a line starting at 100 puts it at 82.
            ekBltPixelBuffer(dest, left - 18, labels.y() - 1, emblem, 255);
        }
    }
    // A one-character title is shown for an NPC but not for a companion.
    const bool titled = companion ? std::strlen(r->m_szTitle) > 1 : r->m_szTitle[0] != '\0';
    if ((options & kShowTitles) && titled) {
        MapLabelWriter::Bracket(line, sizeof line, r->m_szTitle, 32);
        labels.Line(line, r->m_nNameColor);
    }
    // The own companion gets this line even with an empty name.
    if ((options & kShowNames) && (r->m_szName[0] || own))
        labels.Line(r->m_szName, r->m_nNameColor);
}
