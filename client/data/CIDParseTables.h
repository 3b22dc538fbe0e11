// The containers behind CIDParseTool, shared by its loader files.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "client/data/CIDParseTool.h"

// A description or order table: a fixed array of rows and the keys that
// point into it.
template <typename Entry>
struct SRangeTable {
    enum { kRows = 1024 };
    std::unique_ptr<Entry[]> rows;
    std::map<int32_t, const Entry*> keys;

    void Clear() {
        keys.clear();
        rows.reset();
    }
};

struct CIDParseTool::Tables {
    std::map<int32_t, SItemInfo> items;
    std::map<int32_t, SItemPropList> itemProps;
    std::map<int32_t, SEquipInfo> equips;
    SRangeTable<SPropDesc> itemPropDesc;
    SRangeTable<SPropDesc> equipPropDesc;
    SRangeTable<SPropSort> equipPropSort;
    SRangeTable<SPropSort> itemPropSort;

    std::map<int32_t, STradeItemList> tradeLists;
    std::map<uint64_t, SItemPropList> tradeProps;

    std::map<uint32_t, SSkillInfo> skills;
    std::map<uint64_t, SSkillPropInfo> skillProps;
    std::map<uint32_t, SMagicInfo> magics;
    std::map<uint64_t, SMagicPropInfo> magicProps;

    std::vector<SNpcChangeEquip> npcChangeEquip;
    std::map<int32_t, SNpcInfo> npcInfo;
    std::map<int32_t, SNpcDirection> npcDirection;
    std::vector<SNpcDirection> npcDirectionList;

    std::unique_ptr<SMonsterAttackEffect[]> attackEffects;
    SFightSounds fightSounds;
    std::unique_ptr<SMonsterEffect[]> monsterEffects;
    std::unique_ptr<int32_t[]> monsterImages;

    std::map<uint32_t, SMainTaskInfo> mainTasks;
    std::vector<SRegionIndexEntry> regions;
    std::map<std::string, int32_t, std::less<>> places;  // looked up by text without a copy
    std::vector<SSpecTaskIndexEntry> specTasks;
    std::map<int32_t, std::vector<SPhaseTaskInfo>> phases;
    std::map<uint64_t, SSubTaskInfo> subTasks;
    std::multimap<int32_t, SPrizeItem> prizeItems;
    std::vector<SPrizeItem> prizeItemsFound;
    std::multimap<int64_t, SPrizeItemProp> prizeProps;
    std::vector<SPrizeItemProp> prizePropsFound;
    std::map<int32_t, SSpecialItem> specialItems;

    std::map<int32_t, SPetInfo> pets;
    std::map<int64_t, SPetAbilityStone> stones;

    std::map<int32_t, SRecipeInfo> recipes;
    std::map<int32_t, SRecipeProductList> recipeProducts;
    std::map<uint32_t, S65535Prop> props65535;
    std::map<int32_t, SMapNameInfo> mapNames;
    std::map<int32_t, SEventDescription> events;
    std::map<int32_t, SPetSkillInfo> petSkills;
    std::map<int32_t, SPetSkillPos> petSkillTrees;
    enum { kEffectCodes = 255 };
    int32_t effectImages[kEffectCodes] = {};
    std::set<int32_t> mazes;
    std::map<int32_t, SSpecialStatusInfo> statuses;
    std::map<int32_t, SItemStatusProp> itemStatusProps;
    std::map<std::tuple<int32_t, int32_t, int32_t>, std::string> statusPropDesc;
    std::map<int32_t, SVehicleInfo> vehicles;
    std::map<int32_t, SVehiclePart> vehicleParts;
    std::map<int32_t, SContainerInfo> containers;
    std::map<int32_t, int32_t> npcShadows;
    std::map<int32_t, SMapHls> mapHls;
    std::map<int32_t, SEnhancePoint> enhancePoints;
    std::map<int32_t, std::vector<SMarrySkill>> marrySkills;
    std::map<int32_t, int32_t> mapIndex;

    void Clear();
    size_t Size(int table) const;
};

// Reads the loaded text's lines as item id and six property numbers (the
// item-property line layout); consecutive lines of one id form a list,
// which replaces an earlier list of that id. False at a bad line.
bool ReadPropertyLines(ekTextTokenizer& tokenizer, std::map<int32_t, SItemPropList>& lists);

// Lookup helper: the address of the value under key, or null.
template <typename Map, typename Key>
const typename Map::mapped_type* FindIn(const Map& map, const Key& key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}
