/*
 * Builds fighters as actors and enters them into the slot table, the object manager, the HP plates
 * and, when one is set, the fight UI. The order matters: an actor is made, stood at its slot's
 * screen place plus the camera, and handed to SetFighter; the draw object, items, effect mask and
 * name follow, because taking a slot resets its items and mask. The slot layout, the camera and
 * the target lists must therefore be ready before a fighter is made. A local unique_ptr owns the
 * actor until SetFighter accepts it; from then on the slot does.
 */
#include "client/battle/fighters/FighterCreation.h"

#include <memory>

#include "base/ekPixel565.h"
#include "base/ekReport.h"
#include "client/battle/FightParts.h"
#include "client/data/CIDParseTool.h"
#include "client/data/CPlayerData.h"
#include "client/data/PetModels.h"
#include "client/shell/text/GameString.h"
#include "client/shell/text/GameStringSlots.h"
#include "client/world/GamePlayer.h"
#include "engine/actors/ekPlayerModel.h"
#include "engine/map/ekObjectMgr.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

enum {
    kRestAction = 4,
    kDownAction = 9,
    kObjectFlag = 1,
    kFramePeriodMs = 100,
    kNoticeCreatePlayer = 5,
    kNoticeCreateCostar = 6,
    kNoticeCreatePet = 8,
    kNoticeCreateNpc = 9,
};

constexpr uint32_t kCatchableRgb = 0xFF00FF;

const CPetRecord* FindPet(const PetList* pets, int petId) {
    if (!pets)
        return nullptr;
    for (int i = 0; i < pets->GetCount(); ++i)
        if (const CPetRecord* pet = pets->GetAt(i))
            if (pet->m_nPetId == petId)
                return pet;
    return nullptr;
}

// Both halves pass through uint32_t so that a negative low half cannot spread its sign into the
// high half: id -1 with idHigh 0 gives 4294967295, which the slot table accepts. A negative idHigh
// makes the whole id negative, and SetFighter refuses it.
int64_t IdOf(int id, int idHigh) { return int64_t(uint64_t(uint32_t(idHigh)) << 32 | uint32_t(id)); }

}  // namespace

// The tests run from the highest band down, so each needs only its lower bound. With an own level
// of 20, a fighter of level 25 gives d = 5 and 0xFF8080, one of level 17 gives -3 and 0x00E605,
// and one of level 13 gives -7 and the last colour.
uint32_t LevelDifferenceRgb(int d) {
    if (d >= 7)
        return 0xFF0000;
    if (d >= 4)
        return 0xFF8080;
    if (d >= 1)
        return 0xFFF064;
    if (d == 0)
        return 0xFFFFFF;
    if (d >= -3)
        return 0x00E605;
    if (d >= -6)
        return 0x9AB2FF;
    return 0xA0A0A0;
}

uint16_t LevelDifferenceColour(int d) { return ekRgb888To565(LevelDifferenceRgb(d)); }

// Scales the facing to the number of directions in integer arithmetic: with 8 directions side B
// gets 7 and side A gets 3, with 4 they get 3 and 1, and with 1 both get 0. A count of 0 or less
// is taken as 1, so the result stays a valid index.
int FighterFacing(int pos, int directionCount) {
    const int n = directionCount > 0 ? directionCount : 1;
    return pos >= kSideSize ? n * 7 / 8 : n * 3 / 8;
}

void ShowFighterDown(FighterSlotTable* slots, ekObjectMgr* objects, int pos) {
    FighterSlot* s = slots ? slots->GetSlot(pos) : nullptr;
    if (!s)
        return;
    if (ekUnitObj* unit = s->m_pUnit.get()) {
        unit->ChangeAction(kDownAction);
    } else if (ekPlayerObj* player = s->m_pPlayer.get()) {
        player->ChangeAction(kDownAction);
    }
    if (objects && s->m_nDrawEntry >= 0) {
        objects->SetAnimation(s->m_nDrawEntry, 1, 0);
        if (const ekObjectRecord* r = objects->GetRecord(s->m_nDrawEntry)) {
            // Played once from its first frame and held on the last.
            const_cast<ekObjectRecord*>(r)->frame = 0;
            const_cast<ekObjectRecord*>(r)->time = 0;
        }
    }
}

// Null covers both a missing model table and an index outside it; callers treat either as a failed
// creation.
ekPlayerModel* FighterCreation::Model(int index) const {
    if (!m_pWorld->models || index < 0 || index >= FightWorld::kPlayerModels)
        return nullptr;
    return &m_pWorld->models[index];
}

// The action first: a player's direction count comes with its action.
template <class Actor>
void FighterCreation::Stand(Actor* actor, int pos) const {
    // The slot is used without a null test, so pos must have passed IsFightPosition in the caller.
    const FighterSlot* s = m_pSlots->GetSlot(pos);
    actor->ChangeAction(kRestAction);
    actor->SetPosition(m_fCameraX + float(s->m_nScreenX), m_fCameraY + float(s->m_nScreenY));
    actor->SetDirection(FighterFacing(pos, actor->GetDirCount()));
}

void FighterCreation::AddDrawObject(int pos, int objectKind) {
    const int entry = m_pObjects ? m_pObjects->AddObject(m_pSlots, objectKind, pos) : -1;
    if (entry >= 0) {
        if (objectKind == kFighterObjectPlayer)
            m_pObjects->SetFlags(entry, kObjectFlag);
        m_pObjects->SetFramePeriod(entry, kFramePeriodMs);
    }
    // Stored even when it is -1: ClearSlot leaves the draw entry alone, so this is what drops the
    // entry of an earlier fighter at this place.
    m_pSlots->SetDrawEntry(pos, entry);
}

// Must run after SetFighter, which zeroes the slot's mask. OrMask takes the high word first, so
// the value of GetItemMask2 lands in bits 64 to 127 and that of GetItemMask1 in bits 0 to 63.
void FighterCreation::MergeItemMask(int pos, int item) {
    if (!m_pWorld->tables)
        return;
    m_pSlots->OrMask(pos, m_pWorld->tables->GetItemMask2(item), m_pWorld->tables->GetItemMask1(item));
}

// The colour is kept twice, in the slot and on the plate, and the table's picture key reads the
// plate's copy. The slot itself is not tested, so pos must be valid.
void FighterCreation::SetNameColour(int pos, uint16_t colour) {
    m_pSlots->GetSlot(pos)->m_nNameColor = colour;
    if (PlayerHpBar* bar = m_pSlots->GetHpBar(pos))
        bar->m_nNameColor = colour;
}

int FighterCreation::OwnLevel() const { return m_pWorld->player ? m_pWorld->player->m_Info.m_wLevel : 0; }

void FighterCreation::Register(int pos, const char* name, int level, int type) {
    if (m_pUI)
        m_pUI->SetFighterInfo(name, pos, level, type);
}

int FighterCreation::InitPlayer(int pos, int petPos, int petId, int petIdHigh, int petModel) {
    if (!IsFightPosition(pos))
        return 0;
    GamePlayer* players = m_pWorld->players;
    const int ownIndex = players ? players->GetOwnIndex() : -1;
    if (!m_pWorld->player || ownIndex < 0) {
        ekReport(kLevelError, "clGameFightRender::InitPlayer(fight pos = %d,petpos = %d,PetID = %d): Invalid Player!",
                 pos, petPos, petId);
        return 0;
    }
    const SPlayerInfo& own = m_pWorld->player->m_Info;
    const auto playerFailed = [&] {
        wsMessageBoxDlg::ShowNotice(GAME_TEXT("STR_CREATEPLAY_ERR"), kNoticeMs, kNoticeCreatePlayer);
        ekReport(kLevelError, "clGameFightRender::InitPlayer():Create Player %s failed!", own.m_szName);
    };
    std::unique_ptr<ekPlayerObj> actor(new ekPlayerObj());
    ekPlayerModel* model = Model(own.m_btSex);
    if (!model || !actor->Initialize(0, model)) {
        actor.reset();
        playerFailed();
    } else {
        players->ApplyAppearance(ownIndex, players->GetAppearanceMode(ownIndex), actor.get());
        Stand(actor.get(), pos);
        actor->SetSpeed(float(kSpeed));
        ekPlayerObj* raw = actor.get();
        // An id below 0 is refused, and m_nOwnId starts at -1, so SetOwnId has to come before this
        // call. On refusal the unique_ptr still holds the actor and deletes it on return.
        if (!m_pSlots->SetFighter(pos, FighterSlot::kKindOwnPlayer, raw, m_nOwnId, own.m_szName, own.m_btSex)) {
            playerFailed();
            return 0;
        }
        actor.release();
        FighterSlot* s = m_pSlots->GetSlot(pos);
        int32_t look[6];
        own.GetAppearance(look);
        // A negative look entry means nothing is worn there; it is stored as it is but adds
        // nothing to the mask.
        for (int i = 0; i < 6; ++i) {
            s->m_nItems[i] = look[i];
            if (look[i] >= 0)
                MergeItemMask(pos, look[i]);
        }
        AddDrawObject(pos, kFighterObjectPlayer);
        if (PlayerHpBar* bar = m_pSlots->GetHpBar(pos)) {
            bar->SetName(own.m_szName);
            bar->m_bCaught = 0;
        }
        Register(pos, own.m_szName, own.m_wLevel, 0);
    }

    // Either value below 0 means there is no own pet. A place that is not negative but lies
    // outside the table is reported as an error instead, and the player stays made.
    if (petPos < 0 || petId < 0)
        return 1;
    if (!IsFightPosition(petPos)) {
        ekReport(kLevelError, "clGameFightRender::InitPlayer(): Error Fight Pos Detected! Pos = %d", petPos);
        return 1;
    }
    // A pet that cannot be made leaves the player made.
    const auto petFailed = [&] {
        wsMessageBoxDlg::ShowNotice(GAME_TEXT("STR_CREATEPET_ERR"), kNoticeMs, kNoticeCreatePet);
        ekReport(kLevelError, "clGameFightRender::InitPlayer():Create Player's Pet %d failed!", petId);
        return 1;
    };
    std::unique_ptr<ekUnitObj> pet(new ekUnitObj());
    if (!m_pWorld->units || !pet->Initialize(m_pWorld->units, petModel))
        return petFailed();
    Stand(pet.get(), petPos);
    // The slot's name is left empty because SetFighter refuses a null name but not an empty one;
    // the pet's name goes to the plate and the UI below.
    if (!m_pSlots->SetFighter(petPos, FighterSlot::kKindPet, pet.get(), IdOf(petId, petIdHigh), "", -1))
        return petFailed();
    pet.release();
    AddDrawObject(petPos, kFighterObjectPet);
    const CPetRecord* record = FindPet(m_pWorld->pets, petId);
    // A pet without a record counts as level 0: with an own level of 30 the difference is -30,
    // which gives the lowest colour band.
    SetNameColour(petPos, LevelDifferenceColour((record ? record->m_nLevel : 0) - OwnLevel()));
    if (PlayerHpBar* bar = m_pSlots->GetHpBar(petPos))
        bar->SetName(record ? record->m_szName : "");
    Register(petPos, record ? record->m_szName : "", record ? record->m_nLevel : 0, 0);
    return 1;
}

int FighterCreation::InitCostar(int pos, int id, int idHigh, const char* name, const uint16_t items[6], int model) {
    if (!IsFightPosition(pos))
        return 0;
    const char* shown = name ? name : "";
    const auto failed = [&] {
        wsMessageBoxDlg::ShowNotice(GAME_TEXT("STR_CREATECOSTAR_ERR"), kNoticeMs, kNoticeCreateCostar);
        ekReport(kLevelError, "clGameFightRender::InitCostar():Create Costar %s failed!", shown);
        return 0;
    };
    ekPlayerModel* playerModel = Model(model);
    std::unique_ptr<ekPlayerObj> actor(new ekPlayerObj());
    // A model the table does not have is refused like a failed creation.
    if (!playerModel || !actor->Initialize(0, playerModel))
        return failed();
    const CIDParseTool* tables = m_pWorld->tables;
    // Translates an item to the piece the actor wears; without tables every item becomes -1.
    auto piece = [&](int item) { return tables ? tables->GetNpcChangeEquip2(item) : -1; };
    if (items[5] == kNoItem) {
        if (!actor->PutOn(5, 0))
            ekReport(kLevelError, "ekPlayerObj::PutOn(cPart = %d,iPiece = %d) failed: Load part image failed!", 5, 0);
    } else {
        actor->PutOn(5, piece(items[5]));
    }
    // items[1] stands in when items[3] is empty and is then used directly as the piece number,
    // while items[3] goes through the table.
    actor->PutOn(2, items[3] == kNoItem ? items[1] : piece(items[3]));
    if (items[2] != kNoItem)
        actor->PutOn(4, piece(items[2]));
    if (items[4] != kNoItem)
        actor->PutOn(9, piece(items[4]));
    Stand(actor.get(), pos);
    actor->SetSpeed(float(kSpeed));
    if (!m_pSlots->SetFighter(pos, FighterSlot::kKindPlayer, actor.get(), IdOf(id, idHigh), shown, model))
        return failed();
    actor.release();
    FighterSlot* s = m_pSlots->GetSlot(pos);
    // An empty item widens to 65535 here, whereas an empty entry of the own player's look is
    // negative.
    for (int i = 0; i < 6; ++i) s->m_nItems[i] = items[i];
    // The mask follows the same fallbacks from items[3] to items[1], and takes items[0] when
    // items[5] is empty.
    MergeItemMask(pos, items[5] == kNoItem ? items[0] : items[5]);
    MergeItemMask(pos, items[3] == kNoItem ? items[1] : items[3]);
    for (int i : {2, 4})
        if (items[i] != kNoItem)
            MergeItemMask(pos, items[i]);
    AddDrawObject(pos, kFighterObjectPlayer);
    // The name in list A wins over the one passed in and also brings the level; an unlisted
    // fighter registers with level 0.
    const FighterNameEntry* listed = m_pLists ? m_pLists->FindA(pos) : nullptr;
    const char* plate = listed ? listed->name : shown;
    if (PlayerHpBar* bar = m_pSlots->GetHpBar(pos))
        bar->SetName(plate);
    Register(pos, plate, listed ? listed->level : 0, 0);
    return 1;
}

// The kind has to be one that SetFighter accepts for a unit actor, an NPC or a pet; any other ends
// in the failure notice and the actor is deleted.
int FighterCreation::InitNpc(int pos, int id, int idHigh, int unitType, int kind, const char* name) {
    if (!IsFightPosition(pos))
        return 0;
    const char* shown = name ? name : "";
    const auto failed = [&] {
        wsMessageBoxDlg::ShowNotice(GAME_TEXT("STR_CREATESAMES_ERR"), kNoticeMs, kNoticeCreateNpc);
        ekReport(kLevelError, "clGameFightRender::InitNpc():Create NPC %s failed!", shown);
        return 0;
    };
    std::unique_ptr<ekUnitObj> actor(new ekUnitObj());
    if (!m_pWorld->units || !actor->Initialize(m_pWorld->units, unitType))
        return failed();
    // Sets action, place and a direction by side; the direction is replaced next, so this call has
    // to come first.
    Stand(actor.get(), pos);
    // Monster sheets face one way per side, whatever their direction count.
    actor->SetDirection(pos >= kSideSize ? 1 : 0);
    if (!m_pSlots->SetFighter(pos, kind, actor.get(), IdOf(id, idHigh), shown, -1))
        return failed();
    actor.release();
    AddDrawObject(pos, kFighterObjectNpc);
    const CIDParseTool* tables = m_pWorld->tables;
    // The casts through uint32_t keep a negative table value from filling the upper 32 bits of its
    // mask word.
    if (tables)
        m_pSlots->OrMask(pos, uint64_t(uint32_t(tables->GetMonsterEffect2(id))),
                         uint64_t(uint32_t(tables->GetMonsterEffect4(id))));
    const FighterNameEntry* listed = m_pLists ? m_pLists->FindC(pos) : nullptr;
    const int level = listed ? listed->level : 0;
    PlayerHpBar* bar = m_pSlots->GetHpBar(pos);
    // Level 1 in list C marks an NPC that can be caught. A pet of level 1 fails the kind test and
    // an unlisted NPC has level 0, so both are coloured by level difference.
    if (level == 1 && kind == FighterSlot::kKindNpc) {
        SetNameColour(pos, ekRgb888To565(kCatchableRgb));
        if (bar)
            bar->m_bCatchSign = 1;
    } else {
        SetNameColour(pos, LevelDifferenceColour(level - OwnLevel()));
    }
    const SNpcInfo* info = tables ? tables->GetNpcInfo(id) : nullptr;
    // An NPC without a table entry still gets a plate, with the stock text for unknown NPCs, while
    // its slot keeps the name passed in.
    const char* plate = info ? info->name.c_str() : GAME_TEXT("STR_UNKONW_NPC");
    if (bar)
        bar->SetName(plate);
    Register(pos, plate, level, info ? info->value6 : 0);
    return 1;
}
