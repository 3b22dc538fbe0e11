/*
 * Holds one slot per battle place and passes movement, hit tests and drawing on to the slot's
 * actor, which is either a unit or a player. Init prepares the font, the image cache and the
 * plates, ResetLayout gives the slots their screen places, and SetFighter then fills them; a
 * refilled slot is cleared first. The slots own their actors, so the pointers handed out end with
 * ClearSlot, ResetAll or Release. The drawing calls take the position as their index and accept an
 * empty slot. Draw and AddPictureKey must stay in step, since the key describes what Draw would
 * show.
 */
#include "client/battle/fighters/FighterSlotTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/ekClock.h"
#include "base/ekReport.h"
#include "client/battle/fighters/CFightHitedObjImgLoader.h"
#include "client/battle/fighters/TargetMarker.h"
#include "client/data/CIDParseTool.h"
#include "client/world/GameMagic.h"
#include "client/world/MapPixel.h"
#include "engine/actors/ekSpecEffect.h"
#include "engine/raster/ekPictureKey.h"
#include "ui/core/wsObject.h"
#include "ui/text/wsTextCopy.h"

namespace {

// Indexed by fight position: the first ten places are side A at the upper left, the rest side B at
// the lower right. Places 5 to 9 and 10 to 14 are the rows nearest each other. All three tables
// must keep this order, as the position alone selects the place.
const FightSlotPoint kSmallLayout[kFightPositionCount] = {
    {318, 116}, {203, 110}, {174, 176}, {85, 196},  {49, 265},  {377, 151}, {262, 147},
    {232, 210}, {142, 230}, {106, 298}, {490, 207}, {474, 278}, {378, 301}, {338, 370},
    {214, 360}, {560, 239}, {534, 310}, {441, 331}, {403, 402}, {270, 398},
};
const FightSlotPoint kMiddleLayout[kFightPositionCount] = {
    {361, 115}, {254, 138}, {217, 220}, {106, 245}, {61, 331},  {433, 161}, {328, 184},
    {290, 263}, {177, 287}, {133, 373}, {612, 259}, {592, 347}, {472, 376}, {422, 463},
    {305, 491}, {700, 299}, {667, 388}, {551, 414}, {504, 502}, {385, 530},
};
const FightSlotPoint kLargeLayout[kFightPositionCount] = {
    {440, 148}, {316, 172}, {268, 277}, {134, 308}, {77, 408},  {528, 206}, {400, 232},
    {354, 327}, {220, 357}, {163, 461}, {867, 358}, {741, 383}, {692, 486}, {560, 518},
    {503, 624}, {954, 418}, {827, 444}, {780, 540}, {644, 567}, {590, 674},
};

// The kind decides which of the two actor pointers a slot uses, so each SetFighter overload checks
// it against the actor type it receives.
bool IsPlayerKind(int kind) { return kind == FighterSlot::kKindPlayer || kind == FighterSlot::kKindOwnPlayer; }
bool IsUnitKind(int kind) { return kind == FighterSlot::kKindNpc || kind == FighterSlot::kKindPet; }

// An attached effect draws until its play has run past its end.
bool EffectFinished(const ekMagicObj& magic) {
    // A negative project index counts as finished, so such an effect is not drawn. At elapsed
    // equal to the end time the effect still draws; one unit later it does not.
    return magic.GetProjectIndex() < 0 || magic.GetElapsed() > magic.GetEndTime();
}

}  // namespace

FighterSlotTable::FighterSlotTable() = default;

FighterSlotTable::~FighterSlotTable() {
    // Unbinding comes first, while the slots and plates still exist.
    TargetMarker::Unbind(this);
    Release();
}

int FighterSlotTable::Init(GameMagic* magic) {
    // Old plates go first because they were given pointers to the image cache and the font that
    // are replaced below.
    FreeHpBars();
    m_pFont.reset(wsQueryFont());
    if (!m_pFont)
        return 0;
    if (!m_Images.Init(kImageBytes, kImageHandles))
        return 0;
    for (auto& bar : m_pHpBars) {
        bar.reset(new PlayerHpBar());
        // A failure here leaves the later plates null, which is why readers of m_pHpBars test for
        // null. The magic pointer is set only once every plate is ready.
        if (!bar->Init(&m_Images, m_pFont.get()))
            return 0;
    }
    m_pMagic = magic;
    return 1;
}

void FighterSlotTable::FreeHpBars() {
    for (auto& bar : m_pHpBars) bar.reset();
}

void FighterSlotTable::Release() {
    ResetAll();
    // The plates give their images back before the cache goes.
    FreeHpBars();
    m_Images.Reset();
    // The font goes after the plates too, since Init gave them its bare pointer.
    m_pFont.reset();
}

// One side below its limit is enough for the small layout: 1024 by 500 gets it. Only exactly 800
// by 600 gets the middle one, so 800 by 768 already uses the large one.
const FightSlotPoint* FighterSlotTable::LayoutFor(int screenWidth, int screenHeight) {
    if (screenWidth < 800 || screenHeight < 600)
        return kSmallLayout;
    if (screenWidth == 800 && screenHeight == 600)
        return kMiddleLayout;
    return kLargeLayout;
}

// The offset changes sign with the side, so one pair of constants serves both sides.
FightSlotPoint FighterSlotTable::FrontOf(int pos, int x, int y) {
    return IsSideB(pos) ? FightSlotPoint{x - kFrontDx, y - kFrontDy} : FightSlotPoint{x + kFrontDx, y + kFrontDy};
}

FighterSlot* FighterSlotTable::GetSlot(int pos) { return IsFightPosition(pos) ? &m_Slots[pos] : nullptr; }

const FighterSlot* FighterSlotTable::GetSlot(int pos) const {
    return IsFightPosition(pos) ? &m_Slots[pos] : nullptr;
}

PlayerHpBar* FighterSlotTable::GetHpBar(int pos) { return IsFightPosition(pos) ? m_pHpBars[pos].get() : nullptr; }

// Negative ids are refused because -1 marks a slot without a fighter, which AddAttributePoint
// relies on.
bool FighterSlotTable::CanTake(int pos, const void* actor, int64_t id, const char* name) {
    return IsFightPosition(pos) && actor && id >= 0 && name;
}

// Starts the slot's battle state afresh for the new fighter and counts it, so the slot must have
// been cleared before, or the count would run ahead. Hit points, screen place, draw entry and
// pending points are not touched here.
void FighterSlotTable::Take(int pos, int kind, int64_t id, const char* name, int model) {
    FighterSlot& s = m_Slots[pos];
    s.m_nId = id;
    s.m_nKind = kind;
    wsCopyText(s.m_szName, sizeof s.m_szName, name);
    s.m_nModel = model;
    s.m_btAction = FighterSlot::kNoAction;
    s.m_btState = FighterSlot::kIdle;
    for (int32_t& item : s.m_nItems) item = -1;
    s.m_nStateTime = -1;
    s.m_nStateTotal = -1;
    s.m_nMagicIndex = -1;
    s.m_nPointCounter = 0;
    s.m_bDown = 0;
    s.m_bDefending = 0;
    s.m_nFadeAlpha = 255;
    // The size belongs to the effect set that is later passed to ekSpecEffect as ekEffectBits.
    s.m_Effects.size = int32_t(sizeof(FighterEffectSet));
    s.m_Effects.low = s.m_Effects.high = 0;
    ClearAttributePoints(pos);
    ++m_nFighterCount;
}

// A result of 1 means the table now owns the actor; 0 means the caller still does. The checks run
// before ClearSlot, so a refusal leaves the fighter already there in place. The actor must not be
// the one the slot holds, as ClearSlot would delete it first.
int FighterSlotTable::SetFighter(int pos, int kind, ekPlayerObj* actor, int64_t id, const char* name, int model) {
    if (!IsPlayerKind(kind) || !CanTake(pos, actor, id, name))
        return 0;
    ClearSlot(pos);
    m_Slots[pos].m_pPlayer.reset(actor);
    Take(pos, kind, id, name, model);
    return 1;
}

int FighterSlotTable::SetFighter(int pos, int kind, ekUnitObj* actor, int64_t id, const char* name, int model) {
    if (!IsUnitKind(kind) || !CanTake(pos, actor, id, name))
        return 0;
    // Clearing drops either kind of actor, so a slot that held a player does not end up with both
    // pointers set.
    ClearSlot(pos);
    m_Slots[pos].m_pUnit.reset(actor);
    Take(pos, kind, id, name, model);
    return 1;
}

void FighterSlotTable::ClearSlot(int pos) {
    FighterSlot* s = GetSlot(pos);
    // Stopping at a slot without an actor keeps the fighter count from being lowered twice. It
    // also keeps pending points that arrived before their fighter, as SetFighter comes through
    // here.
    if (!s || !s->HasActor())
        return;
    s->m_pPlayer.reset();
    s->m_pUnit.reset();
    s->m_nId = -1;
    s->m_btAction = FighterSlot::kNoAction;
    s->m_btPlayback = 0;
    s->m_Actions.clear();
    s->m_PendingPoints.clear();
    --m_nFighterCount;
}

// A fresh slot has no screen place either, so ResetLayout has to run before new fighters are stood
// in the slots.
void FighterSlotTable::ResetAll() {
    m_nFighterCount = 0;
    for (FighterSlot& s : m_Slots) {
        // The actor, its queue and its points go with the old slot.
        s = FighterSlot();
        s.m_btAction = 0;
        s.m_btPlayback = FighterSlot::kNoAction;
    }
}

void FighterSlotTable::ResetLayout(const ekSize* screen) {
    ResetAll();
    // Without a screen size the places keep a fresh slot's defaults; everything else is still
    // reset.
    const FightSlotPoint* layout = screen ? LayoutFor(screen->width, screen->height) : nullptr;
    for (int pos = 0; pos < kSlotCount; ++pos) {
        FighterSlot& s = m_Slots[pos];
        s.m_btAction = FighterSlot::kNoAction;
        s.m_btPlayback = 0;
        s.m_nDrawEntry = -1;
        s.m_nId = -1;
        s.m_nHp = s.m_nMaxHp = 0;
        s.m_nPointCounter = 0;
        s.m_szName[0] = 0;
        s.m_nMagicIndex = -1;
        s.m_nKind = FighterSlot::kKindEmpty;
        if (layout) {
            s.m_nScreenX = layout[pos].x;
            s.m_nScreenY = layout[pos].y;
            const FightSlotPoint front = FrontOf(pos, s.m_nScreenX, s.m_nScreenY);
            s.m_nFrontX = front.x;
            s.m_nFrontY = front.y;
        }
    }
}

// Moves the actor one step towards its target. An actor already at its target takes the arrival
// branch on every call and has its action replaced by rest, so a caller should step only fighters
// that are meant to walk.
void FighterSlotTable::MoveActorStep(int pos, int elapsedMs) {
    FighterSlot* s = GetSlot(pos);
    if (!s || !s->HasActor())
        return;
    float x, y, tx, ty;
    if (s->m_pUnit) {
        x = s->m_pUnit->GetX(), y = s->m_pUnit->GetY();
        tx = s->m_pUnit->GetTargetX(), ty = s->m_pUnit->GetTargetY();
    } else {
        x = s->m_pPlayer->GetX(), y = s->m_pPlayer->GetY();
        tx = s->m_pPlayer->GetTargetX(), ty = s->m_pPlayer->GetTargetY();
    }
    // Both axes must be within one pixel: 0.5 off in x but 1.5 off in y still walks. Setting the
    // exact target afterwards removes the remaining distance.
    if (std::fabs(x - tx) <= 1.0f && std::fabs(y - ty) <= 1.0f) {
        // Arrived: at rest, turned back towards the screen.
        SetActorPosition(pos, tx, ty);
        ChangeActorAction(pos, kRestAction);
        const int before = s->m_pUnit ? s->m_pUnit->GetDirection() : s->m_pPlayer->GetDirection();
        // Folds the walking direction into two: 0, 1, 6 and 7 end as 1, the others as 0. A walk in
        // direction 6 thus ends in 1, one in direction 3 in 0.
        const bool right = before == 0 || before == 1 || before == 6 || before == 7;
        SetActorDirection(pos, right ? 1 : 0);
        return;
    }
    if (s->m_pUnit) {
        // A unit is given its own target again before each step; a player was already turned to
        // its heading by SetActorTarget.
        s->m_pUnit->SetTarget(tx, ty);
        s->m_pUnit->MoveStep(elapsedMs);
    } else {
        s->m_pPlayer->MoveStep(elapsedMs);
    }
}

// Either pointer may be null when that coordinate is not wanted. On a result of 0 neither is
// written.
int FighterSlotTable::GetActorPosition(int pos, float* x, float* y) const {
    const FighterSlot* s = GetSlot(pos);
    if (!s || !s->HasActor())
        return 0;
    if (x)
        *x = s->m_pUnit ? s->m_pUnit->GetX() : s->m_pPlayer->GetX();
    if (y)
        *y = s->m_pUnit ? s->m_pUnit->GetY() : s->m_pPlayer->GetY();
    return 1;
}

void FighterSlotTable::SetActorPosition(int pos, float x, float y) {
    if (ekUnitObj* u = GetUnitActor(pos))
        u->SetPosition(x, y);
    else if (ekPlayerObj* p = GetPlayerActor(pos))
        p->SetPosition(x, y);
}

// Only a player is turned towards the target here; for a unit just the target is set.
void FighterSlotTable::SetActorTarget(int pos, float x, float y) {
    if (ekUnitObj* u = GetUnitActor(pos)) {
        u->SetTarget(x, y);
    } else if (ekPlayerObj* p = GetPlayerActor(pos)) {
        p->SetTarget(x, y);
        p->SetDirection(p->GetDirectionTo(x, y));
    }
}

int FighterSlotTable::GetActorAction(int pos) const {
    if (const ekUnitObj* u = GetUnitActor(pos))
        return u->GetAction();
    if (const ekPlayerObj* p = GetPlayerActor(pos))
        return p->GetAction();
    // An empty slot answers like a resting fighter, so this call cannot tell the two apart.
    return kRestAction;
}

int FighterSlotTable::ChangeActorAction(int pos, int action) {
    if (ekUnitObj* u = GetUnitActor(pos))
        return u->ChangeAction(action);
    if (ekPlayerObj* p = GetPlayerActor(pos))
        return p->ChangeAction(action);
    return 0;
}

// For a player a direction outside its current count is ignored and the old one stays; a unit
// receives the value unchecked.
void FighterSlotTable::SetActorDirection(int pos, int direction) {
    if (ekUnitObj* u = GetUnitActor(pos))
        u->SetDirection(direction);
    else if (ekPlayerObj* p = GetPlayerActor(pos))
        if (direction >= 0 && direction < p->GetDirCount())
            p->SetDirection(direction);
}

int FighterSlotTable::GetActorFrame(int pos) const {
    if (const ekUnitObj* u = GetUnitActor(pos))
        return u->GetFrame();
    if (const ekPlayerObj* p = GetPlayerActor(pos))
        return p->GetFrame();
    return 0;
}

void FighterSlotTable::SetActorSpeed(int pos, float speed) {
    if (ekUnitObj* u = GetUnitActor(pos))
        u->SetSpeed(speed);
    else if (ekPlayerObj* p = GetPlayerActor(pos))
        p->SetSpeed(speed);
}

// Null for a bad position, an empty slot or a slot holding a unit, so callers can try both actor
// kinds in turn without further tests. The slot keeps ownership.
ekPlayerObj* FighterSlotTable::GetPlayerActor(int pos) const {
    const FighterSlot* s = GetSlot(pos);
    return s ? s->m_pPlayer.get() : nullptr;
}

ekUnitObj* FighterSlotTable::GetUnitActor(int pos) const {
    const FighterSlot* s = GetSlot(pos);
    return s ? s->m_pUnit.get() : nullptr;
}

// The mask is 128 flags in two words, with the high word as the first argument. Flags are only
// added; removing them is left to the Clear calls.
void FighterSlotTable::OrMask(int pos, uint64_t high, uint64_t low) {
    if (FighterSlot* s = GetSlot(pos)) {
        s->m_Effects.high |= high;
        s->m_Effects.low |= low;
    }
}

// Bit 70, for example, becomes bit 6 of the high word. The 1 is widened before the shift because
// an int could not reach the upper bits, and a bit outside 0 to 127 changes nothing.
void FighterSlotTable::SetMaskBit(int bit, int pos) {
    if (bit >= 0 && bit < 64)
        OrMask(pos, 0, uint64_t(1) << bit);
    else if (bit >= 64 && bit < 128)
        OrMask(pos, uint64_t(1) << (bit - 64), 0);
}

// Clears the bits set in the arguments and leaves the others as they are.
void FighterSlotTable::ClearMaskBits(int pos, uint64_t high, uint64_t low) {
    if (FighterSlot* s = GetSlot(pos)) {
        s->m_Effects.high &= ~high;
        s->m_Effects.low &= ~low;
    }
}

void FighterSlotTable::ClearMaskBit(int bit, int pos) {
    if (bit >= 0 && bit < 64)
        ClearMaskBits(pos, 0, uint64_t(1) << bit);
    else if (bit >= 64 && bit < 128)
        ClearMaskBits(pos, uint64_t(1) << (bit - 64), 0);
}

void FighterSlotTable::ClearMask(int pos) {
    if (FighterSlot* s = GetSlot(pos))
        s->m_Effects.high = s->m_Effects.low = 0;
}

void FighterSlotTable::AddAttributePoint(int pos, uint32_t key, uint32_t value, uint32_t extra) {
    FighterSlot* s = GetSlot(pos);
    if (!s)
        return;
    // Take empties m_Attributes when a fighter arrives, so a point for a slot without one waits in
    // the pending list, in order of arrival. With a fighter present the newest point goes to the
    // front.
    if (s->m_nId == -1)
        s->m_PendingPoints.push_back({key, value, extra});
    else
        s->m_Attributes.push_front({key, value, extra});
}

void FighterSlotTable::RemoveAttributePoint(int pos, uint32_t key) {
    FighterSlot* s = GetSlot(pos);
    if (!s)
        return;
    // The list is singly linked and can only erase after a node, so before trails one step behind.
    // Only the first match goes, which is the newest of several points with the same key. Pending
    // points are not searched.
    auto before = s->m_Attributes.before_begin();
    for (auto it = s->m_Attributes.begin(); it != s->m_Attributes.end(); before = it++)
        if (it->key == key) {
            s->m_Attributes.erase_after(before);
            return;
        }
    ekReport(0, "删除一个不存在的属性点(%d)", int(key));
}

void FighterSlotTable::ClearAttributePoints(int pos) {
    if (FighterSlot* s = GetSlot(pos)) {
        s->m_Attributes.clear();
        std::memset(s->m_nAttributeCounters, 0, sizeof s->m_nAttributeCounters);
    }
}

int FighterSlotTable::SetDrawEntry(int pos, int entry) {
    FighterSlot* s = GetSlot(pos);
    if (!s)
        return 0;
    s->m_nDrawEntry = entry;
    return 1;
}

int FighterSlotTable::GetDrawEntry(int pos) const {
    const FighterSlot* s = GetSlot(pos);
    return s ? s->m_nDrawEntry : -1;
}

// The stable sort keeps actions with the same start in the order they were queued: starts of 300,
// 100, 100 become 100, 100, 300 with the two at 100 still in sequence.
void FighterSlotTable::SortActionQueues() {
    for (FighterSlot& s : m_Slots)
        std::stable_sort(s.m_Actions.begin(), s.m_Actions.end(),
                         [](const FightAction& a, const FightAction& b) { return a.start < b.start; });
}

// z tells whether a fighter is there: 1 with its place in whole pixels, or 0 with x and y at 0.
// All three pointers are written untested.
void FighterSlotTable::GetPosition(int index, int* x, int* y, int* z) {
    float fx = 0, fy = 0;
    const int has = GetActorPosition(index, &fx, &fy);
    *x = has ? MapPixel(double(fx)) : 0;
    *y = has ? MapPixel(double(fy)) : 0;
    *z = has ? 1 : 0;
}

int FighterSlotTable::GetFrameCount(int index) {
    int frames;
    if (const ekUnitObj* u = GetUnitActor(index))
        frames = u->GetFramesPerDir();
    else if (const ekPlayerObj* p = GetPlayerActor(index))
        frames = p->GetFramesPerDir();
    else
        return 0;
    // An actor that reports no frames still counts as one, so 0 is left to mean an empty slot.
    return frames > 0 ? frames : 1;
}

// A box 16 wide and 40 high around the actor's place: at 100, 200 it runs from 92, 168 to 108,
// 208. The result points to one member shared by all slots, so the next call overwrites it.
const ekRect* FighterSlotTable::GetBounds(int index) {
    float fx, fy;
    if (!GetActorPosition(index, &fx, &fy))
        return nullptr;
    const int x = MapPixel(double(fx)), y = MapPixel(double(fy));
    m_tBounds = {x - 8, y - 32, x + 8, y + 8};
    return &m_tBounds;
}

int FighterSlotTable::HitTest(int index, int x, int y) {
    if (ekUnitObj* u = GetUnitActor(index))
        return u->HitTest(x, y);
    if (ekPlayerObj* p = GetPlayerActor(index))
        return p->HitTest(x, y);
    return 0;
}

// Gathers what the fighter's picture depends on, so that a change in it changes the key. Anything
// new that Draw takes into account has to be added here as well, or an outdated picture could pass
// as current.
void FighterSlotTable::AddPictureKey(int index, int frame, int drawMode, int drawValue, ekPictureKey& key) {
    FighterSlot* s = GetSlot(index);
    if (!s || !s->HasActor()) {
        key.Add(0);
        return;
    }
    ekUnitObj* unit = s->m_pUnit.get();
    ekPlayerObj* player = s->m_pPlayer.get();
    const ekMagicObj* magic = m_pMagic ? m_pMagic->GetEffect(s->m_nMagicIndex) : nullptr;
    // Markers and magic move on their own clocks.
    if (TargetMarker::DrawsAt(index, s->m_nHp) || (magic && !EffectFinished(*magic))) {
        // What these show changes with time and not with the values below, so no key can stand for
        // it.
        key.MarkUnknown();
        return;
    }
    if ((s->m_Effects.low | s->m_Effects.high) != 0)
        ekSpecEffect::AddEffectsKey(reinterpret_cast<const ekEffectBits*>(&s->m_Effects), key);
    key.Add(unit ? unit->GetDirection() : player->GetDirection());
    key.Add(unit && m_pTables ? m_pTables->GetNpcShadow(unit->GetUnit()) : 0);
    // Draw asks only whether the fighter is alive at this point; the exact hit points enter with
    // the plate.
    key.Add(s->m_nHp > 0);
    // The same condition as ownHint in Draw; the two must be changed together.
    key.Add(unit ? index == OwnPetFightPos && OwnFightPos <= kFightPositionCount : index == OwnFightPos);
    if (unit) {
        // The frame is set before the actor adds its own key, so that the key is for the requested
        // frame. The actor keeps that frame afterwards.
        unit->SetFrame(frame);
        unit->AddPictureKey(drawMode, drawValue, key);
        key.Add(unit->GetX());
        key.Add(unit->GetY());
    } else {
        player->SetFrame(frame);
        player->AddPictureKey(drawMode, drawValue, key);
        key.Add(player->GetX());
        key.Add(player->GetY());
    }
    const PlayerHpBar* bar = m_pHpBars[index].get();
    key.Add(bar);
    if (bar) {
        // The whole buffer is added, so bytes left behind the terminator can make two keys differ
        // for the same text, but a changed name is not missed.
        key.AddBytes(bar->m_szName, sizeof bar->m_szName);
        key.Add(bar->m_nNameColor);
        key.Add(bar->m_nMaxHp);
        key.Add(bar->m_nHp);
        key.Add(bar->m_nMaxValue);
        key.Add(bar->m_nValue);
        key.AddBytes(bar->m_szText, sizeof bar->m_szText);
        key.Add(bar->m_bOwn);
        key.Add(bar->m_bShown);
        key.Add(bar->m_bCatchSign);
        key.Add(bar->m_bCaught);
    }
}

// Paints from back to front: shadow, command markers, back effects, own hint, hover, the magic's
// back half, the actor, front effects, the magic's front half and last the plate. The order of the
// calls alone decides what covers what.
void FighterSlotTable::Draw(int index, int frame, int x, int y, ekPixelBuffer* dest, int drawMode, int drawValue) {
    FighterSlot* s = GetSlot(index);
    if (!s || !s->HasActor() || !dest)
        return;
    ekUnitObj* unit = s->m_pUnit.get();
    ekPlayerObj* player = s->m_pPlayer.get();
    const float fx = unit ? unit->GetX() : player->GetX();
    const float fy = unit ? unit->GetY() : player->GetY();
    // sx and sy are the fighter's place relative to the view origin x, y. The actor and the magic
    // are given x and y themselves instead.
    const int sx = MapPixel(double(fx + 0.5f)) - x;
    const int sy = MapPixel(double(fy + 0.5f)) - y;
    const uint32_t now = ekGetTime();
    const bool alive = s->m_nHp > 0;

    const int direction = unit ? unit->GetDirection() : player->GetDirection();
    // Players, and units when there are no tables, use shadow 0.
    const int shadow = unit && m_pTables ? m_pTables->GetNpcShadow(unit->GetUnit()) : 0;
    ekSpecEffect::DrawShadow(0, shadow, sx, sy, direction, dest);
    TargetMarker::DrawCommandMarkers(index, s->m_nHp, sx, sy, now, dest);
    // The cast requires FighterEffectSet to keep the same layout as ekEffectBits.
    const ekEffectBits* effects = reinterpret_cast<const ekEffectBits*>(&s->m_Effects);
    const bool anyEffect = (s->m_Effects.low | s->m_Effects.high) != 0;
    if (anyEffect)
        ekSpecEffect::DrawBackEffects(effects, sx, sy, dest);
    const bool ownHint = unit ? index == OwnPetFightPos && OwnFightPos <= kFightPositionCount : index == OwnFightPos;
    if (ownHint && alive)
        CFightHitedObjImgLoader::DrawCentred(CFightHitedObjImgLoader::kOwnHint, sx, sy, dest);
    TargetMarker::DrawHover(index, s->m_nHp, sx, sy, now, dest);

    ekMagicObj* magic = m_pMagic ? m_pMagic->GetEffect(s->m_nMagicIndex) : nullptr;
    // A finished effect is skipped but its index stays in the slot. AddPictureKey applies the same
    // test, so the key is usable again once the effect has ended.
    if (magic && EffectFinished(*magic))
        magic = nullptr;
    if (magic) {
        // Set on every draw and before either half is painted, so the effect follows a moving
        // fighter.
        magic->SetPosition(fx, fy);
        magic->DrawBack(x, y, dest);
    }
    if (unit) {
        unit->SetFrame(frame);
        unit->Draw(x, y, drawMode, drawValue, dest);
    } else {
        player->SetFrame(frame);
        player->Draw(x, y, drawMode, drawValue, dest);
    }
    if (anyEffect)
        ekSpecEffect::DrawFrontEffects(effects, sx, sy, dest);
    if (magic)
        magic->DrawFront(x, y, dest);
    if (PlayerHpBar* bar = m_pHpBars[index].get())
        bar->Draw(sx + kHpBarDx, sy + kHpBarDy, dest);
}
