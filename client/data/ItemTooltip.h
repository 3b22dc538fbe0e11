// The tooltip text builder of every item container, and of the skills and
// magics: bound to the resource tables and the player data, emptied
// before each tooltip and appended to by the builders. The text uses the
// rich-text codes: "#" and a decimal RGB565 colour, "\n" a line break.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "client/data/SItemProp.h"

class CIDParseTool;
class CPlayerData;
struct SItemInfo;
struct SPlayerInfo;

// What a stone or book teaches (60350 magic, 60351 skill) and its value.
struct SStoneProps {
    int32_t id = -1;
    int32_t level = 0;
    int32_t kind = 0;  // 1 magic, 2 skill, 0 none
    int32_t value = 0;
};

// A map point: 60111 the map, 60112 x (low 16 bits) and y (high 16 bits).
struct SRecordPoint {
    int32_t map = -1;
    int32_t x = 0;
    int32_t y = 0;
};

// A teleport target; the flag tells that the item has its own text (65535).
struct STeleportPoint : SRecordPoint {
    int32_t special = 0;
};

// Where a task trigger item is used and the event it starts.
struct STaskTrigger {
    int32_t map = -1;
    int32_t x = 0;
    int32_t y = 0;
    int32_t event = -1;
};

// The pet sealed in a pet card.
struct SPetCardInfo {
    int32_t petId = -1;
    int32_t growthRate = 0;
    int32_t strength = 0;
    int32_t agility = 0;
    int32_t resistance = 0;
    int32_t intelligence = 0;
    int32_t spirit = 0;
    int32_t petLevel = 0;
    int32_t abilityMask = 0;
    std::map<int32_t, int32_t> others;  // every other property of the card

    void Init() { *this = SPetCardInfo(); }
    void Clear() { others.clear(); }
};

// A property list with one kind of property taken out into a value.
struct SSplitProps {
    SItemPropList props;
    int32_t value = 0;
};

// The property readers: each walks the list in order; a later property of
// the same id overwrites an earlier one.
int ParseStoneProps(SStoneProps* stone, const SItemPropList& list);  // always 1
// The key of "PetAbilityStone.csv": kind, id, level, value in 16-bit parts.
int64_t MakeStoneKey(const SStoneProps& stone);
bool ParseRecordPointProps(SRecordPoint* point, const SItemPropList& list);  // a map id >= 0 seen
bool ParseTeleportProps(STeleportPoint* point, const SItemPropList& list);
bool ParseTaskTriggerProps(STaskTrigger* trigger, const SItemPropList& list);  // an event seen
bool ParsePetCardProps(const SItemPropList& list, SPetCardInfo* card);         // a pet id seen
void SplitMountProps(const SItemPropList& list, SSplitProps* out);      // 60400: the active-until date
void SplitContainerProps(const SItemPropList& list, SSplitProps* out);  // 60116, 60117: the filled amount

// Fills the @X@ codes of a property description with the property's
// fields; anything that is not a known code stays as it is.
std::string FormatPropText(const std::string& text, const SItemProp& prop);
// value x 0.001 as a single-precision number in six significant digits.
std::string FormatThousandths(int32_t value);

class ItemTooltip {
public:
    // recipes answers which recipes are known, player the own record; the
    // model set gives the same store for both. Nulls unbind.
    void Bind(CIDParseTool* tables, CPlayerData* recipes, CPlayerData* player) {
        m_pTables = tables;
        m_pRecipes = recipes;
        m_pPlayer = player;
    }
    void Reset() { m_strText.clear(); }
    const std::string& GetText() const { return m_strText; }

    // Appends the tooltip of an item; nothing for an unknown item (logged)
    // or a kind without a layout. instance: the durability of equipment,
    // current in the low and maximum in the high 16 bits.
    void Build(int32_t itemId, int32_t instance, const SItemPropList& props);
    // Append the tooltip of a skill or a magic of a level; nothing when the
    // table has no such row.
    void AddSkillLevelLines(int id, int level);
    void AddMagicLevelLines(int id, int level);

    // The pieces the layouts share, appended to the text.
    void AddUseTargetLines(int usePlace, int targets);
    void AddEquipSlotLines(int weaponMask);
    // The property lines in the equipment variant (equipment tables,
    // "STR_P_UNKONW_PROP" for a property without a text).
    void AddPropLines(int32_t itemId, const SItemPropList& props) { AddPropertyLines(itemId, props, true); }

    CIDParseTool* GetTables() const { return m_pTables; }
    CPlayerData* GetRecipePlayer() const { return m_pRecipes; }
    CPlayerData* GetPlayer() const { return m_pPlayer; }

private:
    void BuildGeneralTip(const SItemInfo& item, const SItemPropList& props);
    void BuildEquipTip(const SItemInfo& item, int32_t instance, const SItemPropList& props);
    void BuildDoorKeyTip(const SItemInfo& item, const SItemPropList& props);
    void BuildPetCardTip(const SItemInfo& item, const SItemPropList& props);
    void BuildStoneTip(const SItemInfo& item, const SItemPropList& props);
    void BuildCatchItemTip(const SItemInfo& item, const SItemPropList& props);
    void BuildRecipeTip(const SItemInfo& item);
    void BuildTaskTriggerTip(const SItemInfo& item, const SItemPropList& props);
    void BuildTeleportTip(const SItemInfo& item, const SItemPropList& props);

    void AddHeader(const SItemInfo& item);
    void AddNotTradeable(const SItemInfo& item);
    // "level" + the item's level when above 1, in red when not met.
    void AddLevelLine(const SItemInfo& item, const char* unmet, const char* met);
    void AddPropertyLines(int32_t itemId, const SItemPropList& props, bool equipment);

    // The player's record, or a zeroed one while no player is bound.
    const SPlayerInfo& Player() const;
    void Append(const char* text) { m_strText += text ? text : ""; }
    void Append(const std::string& text) { m_strText += text; }
    void AppendNumber(int64_t value) { m_strText += std::to_string(value); }

    CIDParseTool* m_pTables = nullptr;
    CPlayerData* m_pRecipes = nullptr;
    CPlayerData* m_pPlayer = nullptr;
    std::string m_strText;
    // A recipe's product tooltip is built inside the recipe's; the product
    // of a product is left out, so recipes naming each other end.
    int m_nRecipeDepth = 0;
};
