// The fifty static game tables under "ResLib\": read once at start-up,
// held while the client runs, looked up by id. Lookups return the record
// held in the table (valid until ReleaseTables) or the absent value.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/data/FightTables.h"
#include "client/data/ItemTables.h"
#include "client/data/NpcTables.h"
#include "client/data/PetTables.h"
#include "client/data/RecipeTables.h"
#include "client/data/ShopTables.h"
#include "client/data/SkillTables.h"
#include "client/data/TaskTables.h"
#include "client/data/WorldTables.h"
#include "engine/core/ekTextTokenizer.h"

namespace tables {
class CsvRecordReader;
class CsvRowReader;
}

struct SCharReplace {
    char first;
    char second;  // 0: only the first
    char replacement;
};

class CIDParseTool : public ekTextTokenizer {
public:
    enum { kTableCount = 50 };

    CIDParseTool();
    ~CIDParseTool() override;

    // Loads the fifty tables in order; 0 at the first loader that fails
    // (the tables before it stay loaded, the later ones keep what they
    // held: nothing, unless they were loaded before).
    int Init();
    void ReleaseTables();
    // Entries held by table 1..50 of the load order; 0 when it is empty.
    size_t TableSize(int table) const;

    // Every character equal to first or second becomes the replacement.
    static void ReplaceChars(char* text, const SCharReplace& replace);
    static int CountChar(char c, const char* text);

    // The loaders, in load order; each returns 1 or 0.
    int LoadStaticItemLib();
    int LoadStaticItemPropLib();
    int LoadStaticEquipLib();
    int LoadStaticItemPropDescTable();
    int LoadStaticEquipPropDescTable();
    int LoadStaticEQPropSortTable();
    int LoadStaticItemPropSortTable();
    int LoadStaticTradeItemLib();
    int LoadStaticTradeItemPropLib();
    int LoadStaticSkillLib();
    int LoadStaticSkillPropLib();
    int LoadStaticMagicLib();
    int LoadStaticMagicPropLib();
    int LoadStaticNPCChangeEquip();
    int LoadStaticNpcInfoLib();
    int LoadStaticNpcDirectionAndOtherLib();
    int LoadMonsterAttackEffect();
    int LoadFightSound();
    int LoadNpcEffect();
    int LoadMonsterImgID();
    int LoadStaticMainTaskTable();
    int LoadStaticRegionIndex();
    int LoadStaticSpecTaskIndex();
    int LoadStaticPhaseTaskTable();
    int LoadStaticSubTaskTable();
    int LoadStaticPrizeItemTable();
    int LoadStaticPrizeItemPropTable();
    int LoadStaticSpecialItemLib();
    int LoadStaticPetLib();
    int LoadStaticPetAbilityStone();
    int LoadStaticRecipeTable();
    int LoadStaticRecipeProductLib();
    int LoadStatic65535PropLib();
    int LoadStaticMapNameInfoTable();
    int LoadEventTaskSpringTable();
    int LoadStaticPetSkillLib();
    int LoadStaticPetSkillTree();
    int LoadEffect2NpcImg();
    int LoadStaticMazeTable();
    int LoadStaticSpecialStatusLib();
    int LoadStaticItemStatusPropLib();
    int LoadStaticStatusPropDescLib();
    int LoadVehicleInfoLib();
    int LoadStaticVehiclePartLib();
    int LoadStaticContainerInfoLib();
    int LoadNpcShadowMap();
    int LoadStaticMapHls();
    int LoadStaticEnhancePointLib();
    int LoadStaticMarrySkill();
    int LoadStaticMapIndexTable();

    // Items and equipment. Description and order keys are
    // (property group << 16) | (property id & 0xFFFF).
    const SItemInfo* GetItemInfo(int id) const;
    const SItemPropList* GetItemPropList(int id) const;
    uint64_t GetItemMask1(int id) const;  // 0 when absent
    uint64_t GetItemMask2(int id) const;
    int GetItemField9(int id) const;  // the fight magic, 0 when absent
    const SEquipInfo* GetEquipInfo(int id) const;
    const SPropDesc* GetItemPropDesc(int key) const;
    const SPropDesc* GetEquipPropDesc(int key) const;
    const SPropSort* GetEquipPropSort(int key) const;
    const SPropSort* GetItemPropSort(int key) const;

    // Shops.
    int GetTradeItemCount(int listId) const;  // -1 when there is no such list
    const STradeItemList* GetTradeItemList(int listId) const;
    const SItemPropList* GetTradeItemProp(int listId, int slot) const;

    // Skills and magic by (id, level).
    const SSkillInfo* GetSkillInfo(int id, int level) const;
    const SMagicInfo* GetMagicInfo(int id, int level) const;

    // NPCs and monsters.
    int GetNpcChangeEquip1(int item) const;  // -1 when absent
    int GetNpcChangeEquip2(int item) const;
    const SNpcInfo* GetNpcInfo(int id) const;
    int GetNpcDirectionValue2(int id) const;  // -1 for ids of 0 or less
    int GetNpcDirectionValue6(int id) const;
    const SNpcDirection* GetNpcDirection(int id) const;
    // Every row of "NPCDirection.csv" in file order.
    const std::vector<SNpcDirection>& GetNpcDirectionList() const;

    // Fight effects and sounds by monster id (0..1999).
    const char* GetFightSoundPath(int soundKey, int selector) const;
    const char* GetFightSoundIndex(int monster) const;
    // The death sounds: a monster's (category 3, null outside the table or
    // when none) and the player's by model selector 0 or 1.
    const char* GetFightDeathSound(int monster) const;
    const char* GetPlayerDeathSound(int selector) const;
    int GetMonsterEffect2(int monster) const;  // 0 outside the table
    int GetMonsterEffect4(int monster) const;
    int GetMonsterAttackEffect(int monster) const;  // -1 outside the table
    int GetMonsterAttackEffectFlag(int monster) const;
    int GetMonsterImgID(int monster) const;  // -1 outside the table

    // Tasks.
    const SMainTaskInfo* GetMainTask(int id) const;
    // Every main task in ascending id order, for the task dialogs' walks.
    const std::map<uint32_t, SMainTaskInfo>& GetMainTasks() const;
    const SPhaseTaskInfo* GetPhaseTask(int taskId, int phase) const;
    const SSubTaskInfo* GetSubTask(int taskId, int phase, int subTask) const;
    // These two fill one list each and return it: use it before the next call.
    const std::vector<SPrizeItem>* GetPrizeItems(int taskId);
    const std::vector<SPrizeItemProp>* GetPrizeItemProps(int taskId, int itemId);
    int GetRegionIndex(const char* place) const;  // -1 when unknown
    int GetRegionCount() const;
    const SRegionIndexEntry* GetRegion(int number) const;
    int GetSpecTaskCount() const;
    const SSpecTaskIndexEntry* GetSpecTask(int index) const;
    const char* GetEventDescription(int id) const;

    // Pets.
    const SPetInfo* GetPetInfo(int id) const;
    const SPetAbilityStone* GetPetAbilityStone(int64_t key) const;

    // Recipes, items beyond the item table, vehicles.
    const SRecipeInfo* GetRecipe(int id) const;
    const SRecipeProductList* GetRecipeProduct(int id) const;
    const S65535Prop* Get65535Prop(int id) const;
    const SItemStatusProp* GetItemStatusProp(int item) const;
    const SVehicleInfo* GetVehicleInfo(int id) const;  // logs an absent id
    const SVehiclePart* GetVehiclePart(int id) const;  // logs an absent id
    const SContainerInfo* GetContainerInfo(int item) const;
    const SEnhancePoint* GetEnhancePoint(int id) const;
    // Production names from the string table, fetched at the first call.
    const char* GetGatherName(int kind) const;     // kinds 1..4
    const char* GetProduceName(int kind) const;    // kinds 1..3
    const char* GetProducePrefix(int kind) const;  // kinds 1..3
    const std::string* GetBranchName(int kind, int branch) const;

    // Maps, pet skills, statuses.
    const char* GetMapName(int id) const;
    const SPetSkillInfo* GetPetSkill(int id) const;
    const SPetSkillPos* GetPetSkillPos(int skillColour) const;
    int GetEffectImage(int code) const;
    bool IsMazeMap(int id) const;
    const SSpecialStatusInfo* GetSpecialStatus(int id) const;
    int GetNpcShadow(int image) const;  // 0 when absent
    const SMapHls* GetMapHls(int id) const;
    // The marriage skills of an id in ascending order; null when absent.
    const std::vector<SMarrySkill>* GetMarrySkills(int id) const;
    // Every marriage skill id with its levels, ids ascending.
    const std::map<int32_t, std::vector<SMarrySkill>>& GetMarrySkillTable() const;
    int GetMapIndex(int id) const;  // -1 when absent

private:
    struct Tables;

    // Resets the tokenizer, sets its separators and loads the file.
    bool Open(const char* path, const char* separators);
    enum RecordsEnd { kNotLoaded, kStopped, kEarly, kAtEnd };
    // Reads a file as records of exactly `fields` fields, handing each to
    // each (false stops the reading); tells how the reading ended.
    RecordsEnd ReadRecordFile(const char* path, int fields,
                              const std::function<bool(const tables::CsvRecordReader&)>& each);
    // The end of an index table's reading: 1 when the file loaded, no row
    // stopped it and it holds rows; else notLoaded or isEmpty is logged
    // (a stopping row logs itself).
    static int IndexLoaded(RecordsEnd end, bool empty, const char* notLoaded, const char* isEmpty);
    // Records into each after clear(). A file that does not load fails and,
    // when strict, so does a reading that stops before the end of the text:
    // then clear() runs again and failed is logged.
    int LoadRecords(const char* path, int fields, bool strict, const char* failed, const std::function<void()>& clear,
                    const std::function<bool(const tables::CsvRecordReader&)>& each);

    // A file of column rows and the texts of its loader (null: no text). A
    // text that names the path with %s takes it first; then, as in every
    // text, the line counter.
    struct SColumnsFile {
        const char* path;
        int columns;
        const char* failed;      // a malformed row
        const char* openFailed;  // the file does not open
        const char* empty;       // set: an empty first token ends the table
        bool braces;             // braces in every token become double quotes
    };
    // Every row of the file into each; 1 at the end of the text.
    int LoadColumns(const SColumnsFile& file, const std::function<void(const tables::CsvRowReader&)>& each);
    void LogColumnsText(const char* text, const char* path);
    int LoadPropDescTable(bool equip);
    int LoadPropSortTable(bool equip);

    std::unique_ptr<Tables> m_pTables;
};
