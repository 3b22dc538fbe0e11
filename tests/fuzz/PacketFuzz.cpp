// Server records are outside input: each decoder reads only what the record
// holds, whatever its length, and gives back only what it read.
//
// Input: the packet type (two bytes, little-endian), then the record. Each
// scene adds the decoders of its records to the table. Records whose type
// belongs to the scene that receives them (the battle's end records) are
// chosen by types of the 0xF0xx block, which no server record uses.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "base/ekRegistry.h"
#include "client/data/CGameDataSet.h"
#include "client/data/CIDParseTool.h"
#include "client/data/CPlayerData.h"
#include "client/data/CPlayerDataState.h"
#include "client/data/FightRecords.h"
#include "client/data/PlayerBuffs.h"
#include "client/data/PlayerInitScene.h"
#include "client/dialogs/common/ScrollListBox.h"
#include "client/dialogs/social/BattleFieldDialogs.h"
#include "client/dialogs/social/UIBattleField.h"
#include "client/dialogs/social/UICityFightIcon.h"
#include "client/shell/core/IGameResources.h"
#include "client/shell/role/RoleRecords.h"
#include "engine/raster/ekSpriteBuilder.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tests/support/ui/RecordingFont.h"
#include "tools/mgff/MgffWriter.h"
#include "ui/core/wsWndMgr.h"

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

void RoleList(const unsigned char* r, size_t n) {
    SKelGPRoleListG list;
    std::memset(&list, 0xA5, sizeof list);
    const bool ok = ReadRoleList(r, n, &list);
    Check(ok == (n >= 1));
    if (!ok)
        return;
    Check(list.read >= 0 && list.read <= kMaxRoles && list.read <= list.count);
    Check(list.read == 0 || kRoleListFirst + kRoleInfoSize * size_t(list.read) <= n);
    for (int k = 0; k < list.read; ++k) {
        Check(list.roles[k].name[16] == 0);
        const SRoleEntry e = RoleEntryOf(list.roles[k], nullptr);
        Check(e.name[16] == 0 && e.headImage == -1);
    }
}

void Code32(const unsigned char* r, size_t n) {
    uint32_t code = 0xDEADBEEF;
    Check(ReadResultCode32(r, n, &code) == (n >= 4));
}

void Code8(const unsigned char* r, size_t n) {
    uint8_t code = 0;
    Check(ReadResultCode8(r, n, &code) == (n >= 1));
}

void CreateResult(const unsigned char* r, size_t n) {
    SKelGPCreateRoleResultG result{};
    Check(ReadCreateRoleResult(r, n, &result) == (n >= 6));
}

void EnterOk(const unsigned char* r, size_t n) {
    SWorldEntryBlock block{};
    Check(ReadEnterGameOk(r, n, &block) == (n >= 21));
}

// Resources that answer only the own player's id.
struct OwnId final : IGameResources {
    int InitAllResource() override { return 1; }
    int LoadGameImages(wsWndMgr*) override { return 1; }
    void ReleaseGameImages() override {}
    void CheckRelease() override {}
    void ResetPlayers() override {}
    void CreatePlayerBuffs() override {}
    void FreePlayerBuffs() override {}
    void Release() override {}
    ekCursor* GetCursor() override { return nullptr; }
    int64_t GetOwnPlayerId() const override { return 7; }
};

// The player data, its pets and the models a battle's end touches, made
// once (empty tables: items and statuses are unknown to them) and put back
// to one starting state for every input: three pets, every equipment slot
// and the first bag slots holding an item.
struct PlayerModels {
    OwnId resources;
    CIDParseTool tables;
    SEffectContext context;
    CPlayerData player;
    CGameDataSet set;
    CPlayerDataState state;
    PlayerBuffs buffs;

    PlayerModels() {
        set.Init(&player, &tables, &context);
        state.Init(&resources, &set.m_Bag, &set.m_Pets);
        buffs.m_pStatus = &set.m_Status;
        g_pPlayerBuffs = &buffs;
    }
    void Reset() {
        player.ClearCostars();
        std::memset(&player.m_Info, 0, sizeof player.m_Info);
        player.m_Info.m_nId = 7;
        player.m_Info.m_wLevel = 69;
        set.ResetScene();
        set.m_Pets.Clear();
        for (int i = 0; i < 3; ++i)
            set.m_Pets.AddPet(i)->m_nLevel = 70;
        set.m_Bag.SetCapacity(40);
        for (int i = 0; i < 10; ++i) {
            for (SBagSlot* slot : {set.m_Equip.GetSlotRecord(i), set.m_Bag.GetSlotRecord(i)}) {
                slot->m_nState = 1;
                slot->m_nItemId = 1;
                slot->m_nCount = 1;
                slot->m_nInstance = 100 << 16 | 100;
                slot->m_bDetailCached = 1;
                slot->m_Props = {SItemProp{60116, 0, 5, 0, 0, 0}};
            }
        }
    }
    void CheckInvariants() {
        const PetList& pets = set.m_Pets;
        Check(pets.GetCount() <= PetList::kMaxPets);
        Check(pets.GetFightIndex() == -1 || pets.GetAt(pets.GetFightIndex()));
        Check(pets.GetShownIndex() == -1 || pets.GetAt(pets.GetShownIndex()));
        for (int i = 0; i < pets.GetCount(); ++i) {
            const CPetRecord* pet = pets.GetAt(i);
            Check(pet->m_szName[16] == 0);
            Check(pet->m_SkillLevels.size() <= CPetRecord::kMaxLevelWords);
            for (const auto& level : pet->m_SkillLevels)
                Check(level.second >= 1 && level.second <= CPetRecord::kMaxSkillLevel);
        }
        Check(player.m_Info.m_szName[16] == 0);
        Check(player.GetCostarCount() <= 255);
    }
    // What a battle's end keeps true: experience inside its level, no
    // negative learning experience, no fighting pet without life.
    void CheckFightInvariants(int fightPet) {
        CheckInvariants();
        Check(player.m_Info.m_nExp >= 0);
        for (int i = 0; i < set.m_Pets.GetCount(); ++i)
            Check(set.m_Pets.GetAt(i)->m_nLearnExp >= 0);
        if (const CPetRecord* pet = set.m_Pets.GetAt(fightPet))
            Check(pet->m_nHP >= 1);
    }
};

PlayerModels& Models() {
    static PlayerModels* models = new PlayerModels();
    return *models;
}

void PlayerRecord(uint16_t type, const unsigned char* r, size_t n) {
    PlayerModels& m = Models();
    m.Reset();
    CPlayerData::OnPacket(type, r, n, &m.player, &m.state);
    m.CheckInvariants();
}

void InitScene(const unsigned char* r, size_t n) {
    SPlayerInitScene scene;
    Check(ReadPlayerInitScene(r, n, &scene) == (n >= kPlayerInitFixedSize));
    Check(scene.m_strTeacher.size() < 254 && scene.m_strTeacher.size() <= n);
    PlayerModels& m = Models();
    m.Reset();
    m.buffs.ApplyInitEffects(scene);
}

// Every entry a reader gives back lies inside the record.
void FightFull(const unsigned char* r, size_t n) {
    SFightResultFull full;
    const bool read = ReadFightResultFull(r, n, &full);
    Check(read == (n >= kFightResultFullSize));
    Check(full.m_Items.size() <= full.m_btItemCount && full.m_Pets.size() <= full.m_btPetCount);
    Check(full.m_Items.empty() || kFightResultFullSize + 12 * (full.m_Items.size() + full.m_Pets.size()) <= n);
    PlayerModels& m = Models();
    m.Reset();
    CPlayerData::ApplyFightResult(&m.player, &m.set, r, n);
    m.set.m_FightResult.Fill(r, n);
    m.CheckFightInvariants(read ? full.m_btFightPet : -1);
}

void FightShort(const unsigned char* r, size_t n, bool b) {
    SFightEndCommon end;
    const size_t fixed = b ? kFightResultShortBSize : kFightResultShortASize;
    const bool read = b ? ReadFightResultShortB(r, n, &end) : ReadFightResultShortA(r, n, &end);
    Check(read == (n >= fixed));
    Check(end.m_Pets.empty() || fixed + 12 * end.m_Pets.size() <= n);
    PlayerModels& m = Models();
    m.Reset();
    if (b)
        CPlayerData::ApplyFightResult3(&m.player, r, n, &m.set);
    else
        CPlayerData::ApplyFightResult2(&m.player, r, n, &m.set);
    m.CheckFightInvariants(read ? end.m_btFightPet : -1);
}

void FightShortA(const unsigned char* r, size_t n) { FightShort(r, n, false); }
void FightShortB(const unsigned char* r, size_t n) { FightShort(r, n, true); }

void FightLoss(const unsigned char* r, size_t n) {
    SFightResultLoss loss;
    const bool read = ReadFightResultLoss(r, n, &loss);
    Check(read == (n >= kFightResultLossSize));
    const size_t used = kFightResultLossSize + 12 * (loss.m_Items.size() + loss.m_Pets.size()) +
                        4 * (loss.m_EmptiedPositions.size() + loss.m_EmptiedSlots.size());
    Check(used <= (n < kFightResultLossSize ? kFightResultLossSize : n));
    PlayerModels& m = Models();
    m.Reset();
    CPlayerData::ApplyFightResult4(&m.player, &m.set, r, n);
    m.CheckFightInvariants(read ? loss.m_btFightPet : -1);
}

// The battlefield marks only its own bit.
struct StateBits final : IPlayerStateBits {
    void SetPlayerStateBits(uint64_t, uint32_t bits, int) override { Check(bits == UIBattleField::kInBattleFieldBit); }
    void SetOwnStateBits(uint32_t bits, int) override { Check(bits == UIBattleField::kInBattleFieldBit); }
};

// The map UI's panels on a window manager without a screen: a font that
// draws nothing and the scroll bar's pictures in the scratch folder, which
// is the current folder before any file is looked for. Made once; every
// input starts from an emptied panel.
struct MapPanels {
    ektest::RecordingFont font;
    StateBits players;
    wsWndMgr windows;
    std::unique_ptr<UIBattleField> battleField;
    UICityFightIcon* cityFight = nullptr;

    MapPanels() {
        fuzz::Folder();
        ekSpriteBuilder b(4, 4);
        const uint16_t row[4] = {1, 2, 3, 4};
        for (int y = 0; y < 4; ++y) {
            b.Pixels(row, 4);
            b.EndRow();
        }
        const ekSpritePtr sprite = b.Finish();
        mgff::Frame frame;
        frame.sprite = sprite.get();
        std::string image;
        Check(mgff::BuildMgff({frame}, mgff::Options(), &image));
        for (const char* part : {"", "downbt", "downbtdown", "upbt", "upbtdown"})
            Check(fuzz::WriteFile(std::string("UIGame/UIQQ/scrollbar") + part + ".mgff",
                                  reinterpret_cast<const uint8_t*>(image.data()), image.size()));
        ekCreateRegistry();
        ekGetRegistry()->RegisterObject(&font, "IWinFont");
        const ekSize desktop{800, 600};
        const ekRect clip{0, 0, 800, 568};
        Check(windows.Init(nullptr, 1u << 22, 256, &desktop, &clip) == 1);
        battleField = std::make_unique<UIBattleField>();
        Check(battleField->Create(&windows, &players) == 1);
        cityFight = windows.TCreateWindow<UICityFightIcon>("cityficon", 0, 7, 176, 1, 1);
        Check(cityFight != nullptr);
    }
};

MapPanels& Panels() {
    static MapPanels* panels = new MapPanels();
    return *panels;
}

// Whatever a record holds, the room lines stand for the rooms kept, the
// queue has one entry with a row of its own, and the state is one the
// panel knows.
template <uint16_t Type>
void BattleField(const unsigned char* r, size_t n) {
    UIBattleField& p = *Panels().battleField;
    p.Reset();
    p.m_nRequestedRoom = n ? r[0] : 0;
    Check(p.OnPacket(Type, r, n) == 1);
    const ScrollListBox* list = p.m_pBattleQueue->m_pRoomList;
    Check(size_t(list->GetCount()) == p.m_Rooms.size());
    for (const BattleRoomEntry& room : p.m_Rooms)
        Check(room.m_nState < 3);
    Check(Type != 0x4420 || p.m_Rooms.size() * 4 + 8 <= (n < 8 ? 8 : n));
    Check(p.m_Queue.size() <= 1 && p.m_pWaitQueue->GetRowCount() == int(p.m_Queue.size()));
    Check(p.m_nState >= 0 && p.m_nState <= 8 && p.m_nState != 7);
    // The buttons and countdowns on what the record left.
    p.m_pBattleQueue->m_pRoomList->SetCurSel(0);
    for (int id : {int(kBattleQueueJoin), int(kWaitQueueEnter), int(kBattleStateButton), int(kWaitQueueLeave)})
        p.OnDlgCommand(nullptr, 1, id, nullptr);
    p.m_pEnterConfirm->Update(16);
    p.m_pBattleInfo->Update(16);
    Check(p.m_pWaitQueue->GetRowCount() == 0 && p.m_Queue.empty());
}

// Each notice leaves at most one entry with its icon; a fight's fighters
// lie inside the record, each name inside its field.
template <int Kind>
void CityFight(const unsigned char* r, size_t n) {
    UICityFightIcon* p = Panels().cityFight;
    p->Clear();
    const int added = Kind == 0   ? p->OnNotice42E0(r, n)
                      : Kind == 1 ? p->OnNotice42E1(r, n, 200)
                      : Kind == 2 ? p->OnNotice42E2(r, n, 200)
                                  : p->OnNotice42E3(r, n);
    Check(size_t(added) == p->m_Entries.size() && p->GetControlCount() == added);
    for (const CityFightStatusItem& e : p->m_Entries) {
        Check(e.m_pIcon != nullptr);
        Check(e.m_Fighters.empty() || 12 + 24 * e.m_Fighters.size() <= n);
        for (const CityFightFighter& f : e.m_Fighters)
            Check(f.m_strName.size() <= UICityFightIcon::kFighterNameBytes);
        Check(e.m_strFamilyName.size() + 17 <= (n < 17 ? 17 : n));
    }
    p->Update(1001);
    p->Update(uint32_t(-1));
    Check(p->m_Entries.empty());
}

struct Decoder {
    uint16_t type;
    void (*decode)(const unsigned char* record, size_t size);
};

// Every player record type, each through the one decoder.
template <uint16_t Type>
void Player(const unsigned char* r, size_t n) {
    PlayerRecord(Type, r, n);
}

const Decoder kDecoders[] = {
    // role selection
    {KELGP_G_TYPE_LOGINFAIL, Code32},
    {KELGP_G_TYPE_ROLELIST, RoleList},
    {KELGP_G_TYPE_CREATEROLERESULT, CreateResult},
    {KELGP_G_TYPE_DELETEROLERESULT, Code8},
    {KELGP_G_TYPE_ENTERGAMEFAIL, Code32},
    {KELGP_G_TYPE_RESTOREROLERESULT, Code8},
    {KELGP_G_TYPE_ENTERGAMEOK, EnterOk},
    // the player data
    {kPlayerInit, Player<kPlayerInit>},
    {kPlayerInit, InitScene},
    {kPlayerInitAgain, Player<kPlayerInitAgain>},
    {kPlayerCostarLook, Player<kPlayerCostarLook>},
    {kPlayerSP, Player<kPlayerSP>},
    {kPlayerVitals, Player<kPlayerVitals>},
    {kPlayerWeaponSkills, Player<kPlayerWeaponSkills>},
    {kPlayerMagicLevels, Player<kPlayerMagicLevels>},
    {kPlayerSkillLevels, Player<kPlayerSkillLevels>},
    {kPlayerExp, Player<kPlayerExp>},
    {kPlayerPetVitals, Player<kPlayerPetVitals>},
    {kPlayerPK, Player<kPlayerPK>},
    {kPlayerPetExp, Player<kPlayerPetExp>},
    {kPlayerPetLearnExp, Player<kPlayerPetLearnExp>},
    {kPlayerLevelUp, Player<kPlayerLevelUp>},
    {kPlayerNewPet, Player<kPlayerNewPet>},
    {kPlayerPetUpdate, Player<kPlayerPetUpdate>},
    {kPlayerProfessionLearned, Player<kPlayerProfessionLearned>},
    {kPlayerProduceBranch, Player<kPlayerProduceBranch>},
    {kPlayerProfessionExp, Player<kPlayerProfessionExp>},
    {kPlayerProfessionGrade, Player<kPlayerProfessionGrade>},
    {kPlayerRecipeList, Player<kPlayerRecipeList>},
    {kPlayerNewRecipe, Player<kPlayerNewRecipe>},
    {kPlayerAttributesReset, Player<kPlayerAttributesReset>},
    {kPlayerAttributesSet, Player<kPlayerAttributesSet>},
    {kPlayerCostars, Player<kPlayerCostars>},
    {kPlayerPointsSpent, Player<kPlayerPointsSpent>},
    {kPlayerFightPet, Player<kPlayerFightPet>},
    {kPlayerShownPet, Player<kPlayerShownPet>},
    // a battle's end records, as the battle scene hands them on
    {0xF001, FightFull},
    {0xF002, FightShortA},
    {0xF003, FightShortB},
    {0xF004, FightLoss},
    // the battlefield panel's records
    {0x40F0, BattleField<0x40F0>},
    {0x4420, BattleField<0x4420>},
    {0x4421, BattleField<0x4421>},
    {0x4423, BattleField<0x4423>},
    {0x4424, BattleField<0x4424>},
    {0x4425, BattleField<0x4425>},
    {0x4426, BattleField<0x4426>},
    {0x4427, BattleField<0x4427>},
    {0x4428, BattleField<0x4428>},
    {0x47B5, BattleField<0x47B5>},
    // the city-fight panel's notices
    {0x42E0, CityFight<0>},
    {0x42E1, CityFight<1>},
    {0x42E2, CityFight<2>},
    {0x42E3, CityFight<3>},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > 0xFFFF + 2)  // a record's length fits its header
        return 0;
    const uint16_t type = uint16_t(data[0] | data[1] << 8);
    // A copy of exactly the record's size, so that reading past it is seen.
    unsigned char* record = static_cast<unsigned char*>(std::malloc(size - 2 ? size - 2 : 1));
    std::memcpy(record, data + 2, size - 2);
    for (const Decoder& d : kDecoders)
        if (d.type == type)
            d.decode(record, size - 2);
    std::free(record);
    return 0;
}
