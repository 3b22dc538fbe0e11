/*
 * Keeps the hover and the two command targets in one static state, works out the class and size of
 * a fighter from the bound slot table, and draws the markers from what was stored. Without a table
 * from Bind no position has a slot and its HP reads as 0; the hover is drawn only once Clear has
 * run. Class and size are taken when a hover or target is set, not when it is drawn, so a later
 * change in the slot shows only after the next set. Reset and NextAlive move the hover on; command
 * targets stay until set again or cleared.
 */
#include "client/battle/fighters/TargetMarker.h"

#include "client/battle/fighters/CFightHitedObjImgLoader.h"
#include "client/battle/fighters/FighterSlotTable.h"
#include "client/data/CIDParseTool.h"

namespace {

TargetMarkerState g_state;

const FighterSlot* SlotAt(int pos) { return g_state.table ? g_state.table->GetSlot(pos) : nullptr; }

// A position without a slot counts as fallen, so a hover of "none" goes through the same searches
// as a dead fighter.
int HpOf(int pos) {
    const FighterSlot* slot = SlotAt(pos);
    return slot ? slot->m_nHp : 0;
}

// The first position of side A after from (cyclic, at most ten steps) that
// passes the test, or -1.
template <class Test>
int NextOnSideA(int from, Test test) {
    // A start off side A becomes its last position, so the search begins at 0. From 8 it tries 9,
    // 0, 1 and so on, and the tenth step comes back to 8 itself.
    const int start = IsSideA(from) ? from : kSideSize - 1;
    for (int k = 1; k <= TargetMarker::kSearchSteps; ++k) {
        const int p = (start + k) % kSideSize;
        if (test(p))
            return p;
    }
    return -1;
}

void TakeHoverClass() {
    g_state.hoverClass = TargetMarker::ClassOf(g_state.hover);
    g_state.hoverBig = TargetMarker::IsBig(g_state.hover);
}

void Store(CommandTarget& target, int pos, int active) {
    if (!IsFightPosition(pos))
        return;
    target.pos = uint8_t(pos);
    target.active = active;
    target.cls = TargetMarker::ClassOf(pos);
    target.big = TargetMarker::IsBig(pos);
    // Worked out again after either target changes, since moving or switching off one of them also
    // ends the shared marker.
    const CommandTarget& a = g_state.player;
    const CommandTarget& b = g_state.pet;
    g_state.bothOnOne = a.active && b.active && a.pos == b.pos ? 1 : 0;
}

// Images come in fours: allies small, allies big, enemies small, enemies big.
int Pick(int alliesSmall, int cls, int big) {
    // A big fighter of side A with class 4 gets the base image + 2 + 1; the small own player,
    // class 32, gets the base image itself.
    return alliesSmall + ((cls & kTargetSideA) ? 2 : 0) + (big ? 1 : 0);
}

// An animated marker steps once its clock is a period old; the first
// fighter drawn after that takes the step.
void Animate(int clock, int image, uint32_t now) {
    uint32_t& last = g_state.clocks[clock];
    // The unsigned difference stays right when the millisecond clock wraps: from 0xFFFFFFF0 to
    // 0x60 it is 112, so the step is still taken.
    if (now - last >= uint32_t(TargetMarker::kFramePeriod)) {
        CFightHitedObjImgLoader::Advance(image);
        // Taking the current time, not the old one plus a period, means a long pause costs one
        // step and is not caught up.
        last = now;
    }
}

void DrawMarker(int ring, int mark, int clock, int x, int y, uint32_t now, ekPixelBuffer* surface) {
    Animate(clock, mark, now);
    CFightHitedObjImgLoader::DrawCentred(ring, x, y, surface);
    CFightHitedObjImgLoader::DrawCentred(mark, x, y, surface);
}

void DrawTarget(const CommandTarget& t, int firstMark, int clock, int x, int y, uint32_t now,
                ekPixelBuffer* surface) {
    // Class 0 has no image group of its own; Pick would treat it as a small ally.
    if (!t.cls)
        return;
    DrawMarker(Pick(CFightHitedObjImgLoader::kRingAlliesSmall, t.cls, t.big), Pick(firstMark, t.cls, t.big), clock, x,
               y, now, surface);
}

}  // namespace

int TargetMarker::Bind(FighterSlotTable* table) {
    if (!table)
        return 0;
    g_state.table = table;
    g_state.hover = 0;
    g_state.hoverClass = 0;
    g_state.hoverBig = 0;
    return 1;
}

void TargetMarker::Unbind(FighterSlotTable* table) {
    // A table destroyed after another was bound must not detach the newer one.
    if (table && g_state.table == table)
        g_state.table = nullptr;
}

void TargetMarker::Clear() {
    g_state.ready = 1;
    g_state.player = CommandTarget();
    g_state.pet = CommandTarget();
    g_state.bothOnOne = 0;
    // These positions live outside the state, so own positions assigned before this call are lost.
    OwnFightPos = kNoFightPos;
    OwnPetFightPos = kNoFightPos;
    g_state.hover = 0;
}

int TargetMarker::ClassOf(int pos) {
    const FighterSlot* slot = SlotAt(pos);
    if (!slot)
        return 0;
    const int kind = slot->m_nKind;
    if (IsSideB(pos)) {
        // The own positions are tested before the kind; otherwise an own player of kind 0 would
        // come out as an ordinary side B player.
        if (pos == OwnFightPos)
            return kTargetOwnPlayer;
        if (pos == OwnPetFightPos)
            return kTargetOwnPet;
        return kind == FighterSlot::kKindPlayer ? kTargetPlayerB : kind == FighterSlot::kKindPet ? kTargetPetB : 0;
    }
    switch (kind) {
    case FighterSlot::kKindPlayer:
    case FighterSlot::kKindOwnPlayer:
        return kTargetPlayerA;
    case FighterSlot::kKindNpc:
        return kTargetNpcA;
    case FighterSlot::kKindPet:
        return kTargetPetA;
    default:
        return 0;
    }
}

int TargetMarker::IsBig(int pos) {
    const FighterSlot* slot = SlotAt(pos);
    if (!slot || pos == OwnFightPos)
        return 0;
    const int kind = slot->m_nKind;
    if (pos != OwnPetFightPos && kind != FighterSlot::kKindNpc && kind != FighterSlot::kKindPet)
        return 0;
    // The bound table needs no null test here, because a slot was found through it.
    const CIDParseTool* tables = g_state.table->GetTables();
    // The table lookup takes only the low 32 bits of the 64-bit fighter id.
    const SNpcInfo* info = tables ? tables->GetNpcInfo(int(uint32_t(slot->m_nId))) : nullptr;
    return info && info->flag ? 1 : 0;
}

void TargetMarker::SetHover(int pos) {
    if (!IsFightPosition(pos)) {
        g_state.hover = kNoFightPos;
        g_state.hoverClass = 0;
        return;
    }
    if (IsSideB(pos) || HpOf(pos) > 0) {
        g_state.hover = uint8_t(pos);
        TakeHoverClass();
    } else {
        // The fallen position itself is dropped: Reset works from the previous hover. With 4
        // fallen and 5 hovered, the hover goes to 7 or 2 if one lives, and otherwise stays on a
        // living 5.
        Reset();
    }
}

void TargetMarker::SetPlayerTarget(int pos, int active) { Store(g_state.player, pos, active); }

void TargetMarker::SetPetTarget(int pos, int active) { Store(g_state.pet, pos, active); }

void TargetMarker::Reset() {
    if (HpOf(7) > 0) {
        g_state.hover = 7;
    } else if (HpOf(2) > 0) {
        g_state.hover = 2;
    } else if (HpOf(g_state.hover) <= 0) {
        const int next = NextOnSideA(g_state.hover, [](int p) { return HpOf(p) > 0; });
        // With nobody alive on side A the hover keeps its position, and only its class and size
        // are read again.
        if (next >= 0)
            g_state.hover = uint8_t(next);
    }
    TakeHoverClass();
}

void TargetMarker::NextAlive() {
    if (HpOf(g_state.hover) > 0)
        return;
    const int next = NextOnSideA(g_state.hover, [](int p) {
        const FighterSlot* slot = SlotAt(p);
        return slot && slot->m_nHp > 0 && slot->m_nId != -1;
    });
    if (next >= 0 && next != g_state.hover) {
        g_state.hover = uint8_t(next);
        TakeHoverClass();
    }
}

int TargetMarker::HoverImage() {
    if (IsSideA(g_state.hover))
        return g_state.hoverBig ? CFightHitedObjImgLoader::kHoverBigA : CFightHitedObjImgLoader::kHoverSmallA;
    return g_state.hoverBig ? CFightHitedObjImgLoader::kHoverBigB : CFightHitedObjImgLoader::kHoverSmallB;
}

const TargetMarkerState& TargetMarker::State() { return g_state; }

void TargetMarker::DrawCommandMarkers(int pos, int hp, int x, int y, uint32_t now, ekPixelBuffer* surface) {
    if (IsSideA(pos) && hp <= 0)
        return;
    const CommandTarget& player = g_state.player;
    const CommandTarget& pet = g_state.pet;
    // One combined marker replaces the two separate ones, which would otherwise be drawn over each
    // other. The class and size come from the player's target, as both were stored for the same
    // position.
    if (g_state.bothOnOne) {
        if (player.pos == pos)
            DrawTarget(player, CFightHitedObjImgLoader::kBothAlliesSmall, TargetMarkerState::kBothClock, x, y, now,
                       surface);
        return;
    }
    if (player.active && player.pos == pos)
        DrawTarget(player, CFightHitedObjImgLoader::kPlayerAlliesSmall, TargetMarkerState::kPlayerClock, x, y, now,
                   surface);
    if (pet.active && pet.pos == pos)
        DrawTarget(pet, CFightHitedObjImgLoader::kPetAlliesSmall, TargetMarkerState::kPetClock, x, y, now, surface);
}

void TargetMarker::DrawHover(int pos, int hp, int x, int y, uint32_t now, ekPixelBuffer* surface) {
    // The test for "none" has to come before the image is chosen, because HoverImage would give
    // that value a side B image.
    if (g_state.hover == kNoFightPos || g_state.hover != pos || g_state.hoverBig < 0 || !g_state.ready)
        return;
    if (IsSideA(pos) && hp <= 0)
        return;
    const int image = HoverImage();
    Animate(TargetMarkerState::kHoverClock, image, now);
    CFightHitedObjImgLoader::DrawCentred(image, x, y, surface);
}

bool TargetMarker::DrawsAt(int pos, int hp) {
    if (IsSideA(pos) && hp <= 0)
        return false;
    const CommandTarget& player = g_state.player;
    const CommandTarget& pet = g_state.pet;
    if (g_state.bothOnOne ? player.pos == pos : (player.active && player.pos == pos) || (pet.active && pet.pos == pos))
        return true;
    return g_state.hover != kNoFightPos && g_state.hover == pos && g_state.hoverBig >= 0 && g_state.ready;
}

uint16_t TargetRuleToClassMask(int isPlayer, int rule) {
    uint16_t mask = 0;
    if (rule & 1)
        mask |= kTargetPlayerA | kTargetPlayerB | kTargetOwnPlayer;
    if (rule & 2)
        mask = (rule & 1) ? 0xFFFF : uint16_t(mask | kTargetPetA | kTargetPetB | kTargetOwnPet);
    if (rule & 8)
        mask |= kTargetOwnPet;
    if (rule & 16)
        mask |= kTargetNpcA;
    // A rule of 20 gives 4 + 32 = 36 for a player's command and 4 + 64 = 68 for a pet's.
    if (rule & 4)
        mask |= isPlayer ? kTargetOwnPlayer : kTargetOwnPet;
    return mask;
}
