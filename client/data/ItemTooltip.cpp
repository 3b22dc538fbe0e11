/*
 * Turns an item id, its instance value and its property list into one marked-up tooltip text.
 * Build finds the item record and picks a builder by the item's kind; the builder has a parser
 * collect the properties it reads by id, then appends the text piece by piece. Colours are marks
 * of "#" and a decimal number inside the text, and 65535 is the one the builders return to. Build
 * adds to the text already there, so a caller who wants a fresh tooltip calls Reset first and
 * GetText afterwards. The tables must be bound, while the player and the known recipes may be
 * missing.
 */
#include "client/data/ItemTooltip.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "base/ekReport.h"
#include "client/data/CIDParseTool.h"
#include "client/data/CPlayerData.h"
#include "client/data/ShortcutSlots.h"
#include "client/shell/text/GameString.h"
#include "client/shell/text/UiLookups.h"

namespace {

// Property ids the tooltips read themselves.
enum : int32_t {
    kPropMap = 60111,
    // Holds x in the low 16 bits and y in the high ones, as kPropTaskPoint does.
    kPropPoint = 60112,
    kPropTaskPoint = 60114,
    kPropEvent = 60115,
    // Either of these two ids can carry the filled amount of a container.
    kPropFilledA = 60116,
    kPropFilledB = 60117,
    kPropPetLevel = 60200,  // also the highest level a catch item takes
    kPropPetId = 60201,
    kPropGrowth = 60202,
    kPropStrength = 60210,
    kPropAgility = 60211,
    kPropResistance = 60212,
    kPropIntelligence = 60213,
    kPropSpirit = 60214,
    kPropAbilities = 60215,
    kPropAptitudeFirst = 60220,
    kPropAptitudeLast = 60229,
    // This and the next id pack the id of the magic or skill into the high 16 bits and its level
    // into the low ones.
    kPropStoneMagic = 60350,
    kPropStoneSkill = 60351,
    kPropStoneValue = 60352,
    kPropEnhance = 60361,
    // A mount without this property, or with 0 in it, is shown as not activated.
    kPropActiveUntil = 60400,
    // Marks that the item has a special text; the text is looked up by the item id, not by the
    // property's value.
    kPropSpecialText = 65535,
};

// The two 16-bit halves of a value, unsigned.
uint32_t Low16(int32_t value) { return uint32_t(value) & 0xFFFFu; }
// The cast comes before the shift so that zeros move in from above: -1 gives 65535, not -1.
uint32_t High16(int32_t value) { return uint32_t(value) >> 16; }

std::string Colour(int colour) { return "#" + std::to_string(colour); }

// Takes the value of one or two ids out of a list and copies the other properties in their order.
// When the ids occur more than once the last value wins; when they are absent the value is 0, just
// like a stored 0. The output must not be the list itself, since its properties are cleared first.
void SplitProps(const SItemPropList& list, SSplitProps* out, int32_t first, int32_t second) {
    out->props.clear();
    out->value = 0;
    for (const SItemProp& p : list) {
        if (p.id == first || p.id == second)
            out->value = p.value;
        else
            out->props.push_back(p);
    }
}

}  // namespace

// Fields whose property is missing keep what the caller put there, so a fresh SStoneProps is
// expected. The result is 1 even for a list with no stone property; an unknown stone shows up only
// when its record is looked up.
int ParseStoneProps(SStoneProps* stone, const SItemPropList& list) {
    for (const SItemProp& p : list) {
        if (p.id == kPropStoneMagic || p.id == kPropStoneSkill) {
            // A value of 0x00120003 is id 18 at level 3.
            stone->id = int32_t(High16(p.value));
            stone->level = int32_t(Low16(p.value));
            // Gives 1 for a magic and 2 for a skill; BuildStoneTip chooses its table by these
            // numbers.
            stone->kind = p.id - 60349;
        } else if (p.id == kPropStoneValue) {
            stone->value = p.value;
        }
    }
    return 1;
}

int64_t MakeStoneKey(const SStoneProps& stone) {
    return PetAbilityStoneKey(stone.kind, stone.id, stone.level, stone.value);
}

// Succeeds once a map of 0 or more was seen; a point alone is not enough. Both the map and the
// point take the last property of their kind.
bool ParseRecordPointProps(SRecordPoint* point, const SItemPropList& list) {
    bool mapSeen = false;
    for (const SItemProp& p : list) {
        if (p.id == kPropMap) {
            point->map = p.value;
            mapSeen = mapSeen || p.value >= 0;
        } else if (p.id == kPropPoint) {
            // A value of 0x00280064 is the point 100, 40.
            point->x = int32_t(Low16(p.value));
            point->y = int32_t(High16(p.value));
        }
    }
    return mapSeen;
}

// The special text is an extra: whether parsing succeeds still depends on the map.
bool ParseTeleportProps(STeleportPoint* point, const SItemPropList& list) {
    for (const SItemProp& p : list)
        if (p.id == kPropSpecialText)
            point->special = 1;
    return ParseRecordPointProps(point, list);
}

// Only the event is required. Map and point are optional, and a missing one leaves the field as
// the caller had it.
bool ParseTaskTriggerProps(STaskTrigger* trigger, const SItemPropList& list) {
    bool eventSeen = false;
    for (const SItemProp& p : list) {
        if (p.id == kPropMap) {
            trigger->map = p.value;
        } else if (p.id == kPropTaskPoint) {
            trigger->x = int32_t(Low16(p.value));
            trigger->y = int32_t(High16(p.value));
        } else if (p.id == kPropEvent) {
            trigger->event = p.value;
            eventSeen = true;
        }
    }
    return eventSeen;
}

// Needs the pet's id to succeed; the other values are optional. Ids without a field of their own
// are kept in others, where a repeated id holds its last value, and BuildPetCardTip picks the
// aptitudes out of them.
bool ParsePetCardProps(const SItemPropList& list, SPetCardInfo* card) {
    bool petSeen = false;
    for (const SItemProp& p : list) {
        switch (p.id) {
        case kPropPetLevel: card->petLevel = p.value; break;
        case kPropPetId:
            card->petId = p.value;
            petSeen = true;
            break;
        case kPropGrowth: card->growthRate = p.value; break;
        case kPropStrength: card->strength = p.value; break;
        case kPropAgility: card->agility = p.value; break;
        case kPropResistance: card->resistance = p.value; break;
        case kPropIntelligence: card->intelligence = p.value; break;
        case kPropSpirit: card->spirit = p.value; break;
        case kPropAbilities: card->abilityMask = p.value; break;
        default: card->others[p.id] = p.value; break;
        }
    }
    return petSeen;
}

void SplitMountProps(const SItemPropList& list, SSplitProps* out) {
    // A mount has one value to take out, so the same id is given twice.
    SplitProps(list, out, kPropActiveUntil, kPropActiveUntil);
}

void SplitContainerProps(const SItemPropList& list, SSplitProps* out) {
    // Both ids write to the same value; if a list has both, the later one counts.
    SplitProps(list, out, kPropFilledA, kPropFilledB);
}

std::string FormatThousandths(int32_t value) {
    std::ostringstream out;
    // A stream prints six significant digits and no trailing zeros by default: 1500 gives 1.5,
    // 2000 gives 2 and 1234567 gives 1234.57.
    out << float(double(value) * 0.001);
    return out.str();
}

// Replaces the fields of a description, one letter between two "@", by numbers of the property.
// Each round copies the plain text up to the next "@", looks for the one after it and then either
// writes the number or keeps the text. With a value of -30, "Life -@A@ now" becomes "Life -30
// now".
std::string FormatPropText(const std::string& text, const SItemProp& prop) {
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        const size_t open = text.find('@', at);
        if (open == std::string::npos) {
            out.append(text, at, std::string::npos);
            break;
        }
        out.append(text, at, open - at);
        const size_t close = text.find('@', open + 1);
        // Without a second "@" there is no field left; the rest is copied as it stands, the single
        // "@" included.
        if (close == std::string::npos) {
            out.append(text, open, std::string::npos);
            break;
        }
        std::string field;
        // Exactly one character must stand between the marks, so "@@" is no field.
        bool known = close == open + 2;
        if (known) {
            switch (text[open + 1]) {
            // Widened first, because the smallest int32_t has no positive counterpart in 32 bits.
            // The sign can go, since AddPropertyLines has already chosen the negative text by it.
            case 'A': field = std::to_string(std::llabs(int64_t(prop.value))); break;
            case 'B': field = FormatThousandths(prop.second); break;
            case 'C': field = std::to_string(prop.fourth); break;
            case 'D': field = std::to_string(prop.fifth); break;
            case 'E': field = std::to_string(prop.group); break;
            case 'T': field = FormatThousandths(prop.value); break;
            case 'X': field = std::to_string(Low16(prop.value)); break;
            case 'Y': field = std::to_string(High16(prop.value)); break;
            default: known = false; break;
            }
        }
        if (known) {
            out += field;
            at = close + 1;
        } else {
            // The first "@" and what follows up to the next one stay; the
            // scan goes on from that next "@".
            out.append(text, open, close - open);
            // In "a@b @A@" the first two marks enclose "b ", which is no field; going on from the
            // second mark still finds A. The position grows each round, so the loop ends.
            at = close;
        }
    }
    return out;
}

// Without a bound player a shared default record is used, so the builders can compare levels and
// attributes without testing for null.
const SPlayerInfo& ItemTooltip::Player() const {
    static const SPlayerInfo none{};
    return m_pPlayer ? m_pPlayer->m_Info : none;
}

// Adds the tooltip of one item to the text and does not reset it, which BuildRecipeTip needs when
// it nests a product's tooltip in its own. Without tables, for an unknown item, or for a kind not
// handled below, the text stays as it was.
void ItemTooltip::Build(int32_t itemId, int32_t instance, const SItemPropList& props) {
    if (!m_pTables)
        return;
    const SItemInfo* item = m_pTables->GetItemInfo(itemId);
    if (!item) {
        ekReport(kLevelError, "客户端缺少物品信息%d", itemId);
        return;
    }
    switch (item->kind) {
    case 256: case 512: case 1024: case 2049: case 2050: case 2051: case 2052: case 2053: case 2054: case 2064:
    case 2085: case 2087: case 2088: case 4096: case 8192: case 16384: case 32768:
        BuildGeneralTip(*item, props);
        break;
    case 2048:
        // Only two keys open doors; every other key reads as a plain item.
        if (itemId == 32020 || itemId == 32024)
            BuildDoorKeyTip(*item, props);
        else
            BuildGeneralTip(*item, props);
        break;
    case 2080: BuildPetCardTip(*item, props); break;
    case 2081: BuildStoneTip(*item, props); break;
    case 2082: BuildCatchItemTip(*item, props); break;
    case 2083: BuildRecipeTip(*item); break;
    case 2084: BuildTaskTriggerTip(*item, props); break;
    case 2086: BuildTeleportTip(*item, props); break;
    default:
        // Kinds 257 to 266 are the equipment. The instance is handed on only here, because it
        // carries the durability.
        if (item->kind >= 257 && item->kind <= 266)
            BuildEquipTip(*item, instance, props);
        break;
    }
}

// The name stands in its grade's colour, and the closing mark keeps that colour off whatever is
// appended next.
void ItemTooltip::AddHeader(const SItemInfo& item) {
    Append(Colour(GetItemGradeColor(item.nameColour)));
    Append(item.name);
    Append("#65535");
}

void ItemTooltip::AddNotTradeable(const SItemInfo& item) {
    if (!(item.flags & 1))
        Append(GAME_TEXT("STR_P_NO_TRADE"));
}

// A required level of 1 or less adds no line. The text for an unmet level comes first among the
// parameters, whereas the attribute table in BuildEquipTip lists the met text first.
void ItemTooltip::AddLevelLine(const SItemInfo& item, const char* unmet, const char* met) {
    if (item.level <= 1)
        return;
    if (int(Player().m_wLevel) < item.level) {
        Append(unmet);
        Append(" ");
        AppendNumber(item.level);
        Append("#65535");
    } else {
        Append(met);
        Append(" ");
        AppendNumber(item.level);
    }
}

// Writes the name, then the limits that suit the kind, then the level and the properties. Kinds
// without a case here, such as 2085 and the keys that open no door, end after the name because
// default returns. A new plain kind thus needs a case both in Build and here.
void ItemTooltip::BuildGeneralTip(const SItemInfo& item, const SItemPropList& props) {
    AddHeader(item);
    switch (item.kind) {
    case 256:
    case 4096: AddNotTradeable(item); break;
    case 512: case 1024: case 2049: case 2064: case 2087: case 2088: case 16384: case 32768:
        AddNotTradeable(item);
        AddUseTargetLines(item.usePlace, item.targets);
        break;
    case 2050: case 2051: case 2052: case 2053: case 2054:
        Append(" ");
        Append(GAME_TEXT("STR_RICK_ITEM_TIP"));
        AddNotTradeable(item);
        AddUseTargetLines(item.usePlace, item.targets);
        break;
    case 8192: Append(GAME_TEXT("STR_P_TASK_ITEM_TIP")); break;
    default: return;  // the name alone
    }
    AddLevelLine(item, GAME_TEXT("STR_P_REQ_LEVEL"), GAME_TEXT("STR_P_REQ_LEVEL2"));
    AddPropertyLines(item.id, props, false);
}

// Writes the parts all equipment shares, from the name down to the attribute requirements, and
// then one of three endings: activation date and bag size for a mount, fill level for a container,
// durability for the rest. Without an equipment record the tooltip ends after the name and its
// enhancement.
void ItemTooltip::BuildEquipTip(const SItemInfo& item, int32_t instance, const SItemPropList& props) {
    AddHeader(item);
    // The first enhancement goes right behind the name, as in "Sword+5". AddPropertyLines passes
    // over this id for equipment, so it does not return as a line of its own.
    for (const SItemProp& p : props)
        if (p.id == kPropEnhance) {
            Append("+");
            AppendNumber(p.value);
            break;
        }
    const SEquipInfo* equip = m_pTables->GetEquipInfo(item.id);
    if (!equip)
        return;
    const SVehicleInfo* vehicle = nullptr;
    // This kind shows a rank taken from the equipment level in place of a part name.
    if (item.kind == 259) {
        if (const char* rank = GetRankText(equip->level)) {
            Append(" (#59378");
            Append(rank);
            Append("#65535)");
        }
    } else if (item.kind == 266) {
        Append(" (#59378Mount#65535)");
        // A set vehicle also selects the mount's ending further down; without a record the tooltip
        // stops here.
        vehicle = m_pTables->GetVehicleInfo(item.id);
        if (!vehicle)
            return;
        Append("\n");
        Append(GetVehicleLevelText(vehicle->kind));
        Append(" ");
        Append(GAME_TEXT("STR_VEHICLE_NAME"));
    } else if (const char* part = GetEquipPartNameB(item.kind)) {
        Append("#65535 (#59378");
        Append(part);
        Append("#65535)");
    }
    if (const char* kindName = GetEquipKindName(equip->profession)) {
        // Both branches begin the line; they differ only in the colour, which tells whether the
        // player's profession can use the item.
        Append(IsItemForCharKind(equip->profession, Player().m_btProfession) ? "\n#59378" : "\n#63488");
        Append(kindName);
        Append("#65535");
    }
    AddNotTradeable(item);
    AddLevelLine(item, GAME_TEXT("STR_P_REQ_LEVEL3"), GAME_TEXT("STR_P_REQ_LEVEL4"));

    // The rows must stand in the order of m_nAttr, because the loop below uses one index for both.
    const struct {
        uint16_t need;
        const char* met;
        const char* unmet;
    } attributes[SPlayerInfo::kAttributes] = {
        {equip->strength, GAME_TEXT("STR_P_REQ_STRENG"), GAME_TEXT("STR_P_REQ_STRENG2")},
        {equip->sense, GAME_TEXT("STR_P_REQ_SENCE"), GAME_TEXT("STR_P_REQ_SENCE2")},
        {equip->resistance, GAME_TEXT("STR_P_REQ_HP"), GAME_TEXT("STR_P_REQ_HP2")},
        {equip->agility, GAME_TEXT("STR_P_REQ_AGIL"), GAME_TEXT("STR_P_REQ_AGIL2")},
        {equip->luck, GAME_TEXT("STR_P_REQ_LUCK"), GAME_TEXT("STR_P_REQ_LUCK2")},
    };
    for (int i = 0; i < SPlayerInfo::kAttributes; ++i) {
        const auto& a = attributes[i];
        // A need of 0 is no requirement and gives no line.
        if (!a.need)
            continue;
        const bool unmet = Low16(Player().m_nAttr[i]) < a.need;
        Append(unmet ? a.unmet : a.met);
        Append(" ");
        AppendNumber(a.need);
        if (unmet)
            Append("#65535");
    }

    if (vehicle) {
        SSplitProps split;
        // Takes the activation date out of the properties, so it is shown once, as a date, and not
        // again among the property lines.
        SplitMountProps(props, &split);
        Append(GAME_TEXT("STR_VEHICLE_TIME"));
        Append(" ");
        if (split.value != 0) {
            Append(FormatDateByCharset(uint32_t(split.value)));
        } else {
            Append("#2016");
            Append(GAME_TEXT("STR_VEHICLE_NO_ACTIVE"));
            Append("#65535");
        }
        Append(GAME_TEXT("STR_VEHICLE_PACKET_SIZE"));
        Append(" ");
        AppendNumber(vehicle->itemCapacity);
        AddPropLines(item.id, split.props);
        return;
    }
    const SContainerInfo* container = m_pTables->GetContainerInfo(item.id);
    if (!container) {
        Append(GAME_TEXT("STR_P_ENDU"));
        Append(" ");
        // The instance packs two numbers: 0x00640032 is shown as 50/100.
        AppendNumber(Low16(instance));
        Append("/");
        AppendNumber(High16(instance));
        AddPropLines(item.id, props);
        return;
    }
    SSplitProps split;
    // The filled amount leaves the list here, so the property lines at the end do not repeat it.
    SplitContainerProps(props, &split);
    const uint32_t filled = uint32_t(split.value), capacity = uint32_t(container->capacity);
    // The product needs 64 bits, as 100 times an amount above 42949672 no longer fits into 32. A
    // capacity of 0 or less counts as 100 percent, which also avoids dividing by zero. 30 of 120
    // gives 25.
    const uint32_t percent = container->capacity > 0 ? uint32_t(uint64_t(filled) * 100 / capacity) : 100;
    const std::string colour = std::to_string(GetGradeValueColor(int(percent)));
    Append(GAME_TEXT("STR_ENGINE_TIP"));
    // The space ends the colour's digits; without it the amount would run into them.
    Append(colour + " ");
    AppendNumber(filled);
    Append("#65535/");
    AppendNumber(container->capacity);
    Append(GAME_TEXT("STR_SCALE_TIP"));
    Append(colour + " ");
    AppendNumber(percent);
    Append("%#65535");
    AddPropLines(item.id, split.props);
}

void ItemTooltip::BuildDoorKeyTip(const SItemInfo& item, const SItemPropList& props) {
    AddHeader(item);
    AddNotTradeable(item);
    AddUseTargetLines(item.usePlace, item.targets);
    AddLevelLine(item, GAME_TEXT("STR_P_REQ_LEVEL"), GAME_TEXT("STR_P_REQ_LEVEL2"));
    Append(GAME_TEXT("STR_P_OPENDOOR"));
    SRecordPoint point;
    // Without a map of 0 or more the key has no place to show, and a fixed text stands there
    // instead of coordinates.
    if (ParseRecordPointProps(&point, props)) {
        if (const char* map = m_pTables->GetMapName(point.map)) {
            Append("\n");
            Append(map);
            Append("(");
        } else {
            Append(GAME_TEXT("STR_P_UNKONW_MAP"));
        }
        AppendNumber(point.x);
        Append(",");
        AppendNumber(point.y);
        Append(")");
    } else {
        Append(GAME_TEXT("STR_P_RECORD_POINT"));
    }
    Append("#65535");
}

// A card without a pet id and a card whose pet is unknown each end early with a text of their own.
// Otherwise the heading is the pet's name, not the item's, and the card's values follow.
void ItemTooltip::BuildPetCardTip(const SItemInfo& item, const SItemPropList& props) {
    SPetCardInfo card;
    if (!ParsePetCardProps(props, &card)) {
        Append(GAME_TEXT("STR_P_MG_CARD"));
        return;
    }
    Append("#65504");
    const SPetInfo* pet = m_pTables->GetPetInfo(card.petId);
    if (!pet) {
        Append(GAME_TEXT("STR_P_MG_CARD_TIP"));
        return;
    }
    Append(pet->name);
    Append("#65535(#2016");
    Append(GAME_TEXT("STR_SEALED"));
    Append("#65535)");
    AddNotTradeable(item);
    // The required level is the pet record's, not the item's; the colour alone tells whether the
    // player reaches it.
    Append(int(Player().m_wLevel) < pet->level ? "#63488" : "#65535");
    Append(GAME_TEXT("STR_P_REQ_LEVEL_2"));
    Append(" ");
    AppendNumber(pet->level);
    Append("#65535");
    Append(GAME_TEXT("STR_P_PET_LEVEL"));
    Append(" ");
    AppendNumber(card.petLevel);
    Append("#65535\n");
    Append(GAME_TEXT("STR_P_TYPE"));
    Append(" ");
    const char* type = GetPetPropName(pet->skillColour);
    Append(type ? type : GAME_TEXT("STR_P_UNKNOW_TYPE"));

    const struct {
        const char* key;
        int32_t value;
    } values[] = {
        {GAME_TEXT("STR_P_STRENG"), card.strength}, {GAME_TEXT("STR_P_INTEL"), card.intelligence},
        {GAME_TEXT("STR_P_AGILT"), card.agility},   {GAME_TEXT("STR_P_RESIS"), card.resistance},
        {GAME_TEXT("STR_P_SPIRT"), card.spirit},    {GAME_TEXT("STR_P_GROW_RATE"), card.growthRate},
    };
    for (const auto& v : values) {
        Append("\n");
        Append(v.key);
        Append(" #65504");
        // A value of 0, which includes one the card did not carry if its field starts at 0, is
        // shown as "?".
        if (v.value)
            AppendNumber(v.value);
        else
            Append("?");
        Append("#65535");
    }
    for (const auto& other : card.others) {
        Append("\n");
        if (other.first >= kPropAptitudeFirst && other.first <= kPropAptitudeLast) {
            Append(GetFastnessText(other.first));
            Append(" +#65504");
            // Aptitudes are stored with 100 added, so 115 reads +15. The subtraction is done in 64
            // bits to hold for the smallest value too.
            AppendNumber(int64_t(other.second) - 100);
            Append("#65535");
        } else {
            // An id outside the aptitude range has no name here, so the number itself is shown.
            AppendNumber(other.first);
            Append(GAME_TEXT("STR_P_UNKONW"));
        }
    }
    if (const SPetSkillPos* trees = m_pTables->GetPetSkillPos(pet->skillColour)) {
        bool any = false;
        for (const SPetSkillTree& tree : trees->trees) {
            // One shared bit is enough: a card mask of 5 lists trees with mask 1 or 4 but not one
            // with 2.
            if (!(tree.abilityMask & card.abilityMask))
                continue;
            // The heading waits for the first match, so a card that fits no tree gets none.
            if (!any)
                Append(GAME_TEXT("STR_P_ABLESERIE_TIP"));
            any = true;
            Append(" ");
            Append(tree.name);
        }
        if (any)
            Append("#65535");
    }
    Append(GAME_TEXT("STR_P_PETCARD_TIP"));
}

// Takes name and pet level from the stone's record and the effect from the magic or skill it
// teaches. An unknown stone gets a single text; a stone whose magic or skill is unknown ends after
// the pet level.
void ItemTooltip::BuildStoneTip(const SItemInfo& item, const SItemPropList& props) {
    SStoneProps stone;
    ParseStoneProps(&stone, props);
    const SPetAbilityStone* record = m_pTables->GetPetAbilityStone(MakeStoneKey(stone));
    if (!record) {
        Append(GAME_TEXT("STR_P_UNKONW_STONE_TIP"));
        return;
    }
    if (!record->name.empty()) {
        Append(Colour(GetItemGradeColor(item.nameColour)));
        Append(record->name);
        Append("#65535");
    } else {
        Append("#65535");
        Append(GAME_TEXT("STR_P_UNKONW_STONE"));
    }
    AddNotTradeable(item);
    Append("\n");
    Append(GAME_TEXT("STR_P_TYPE"));
    Append(": ");
    // The stone's value names the pet type here and is also part of the key that found the record.
    const char* type = GetPetPropName(stone.value);
    Append(type ? type : GAME_TEXT("STR_P_UNKNOW_TYPE"));
    Append("\n");
    Append(GAME_TEXT("STR_P_REQ_PET_LEVEL"));
    Append(": ");
    AppendNumber(record->petLevel);

    // Both pointers are set together, so testing the name below covers the description too. They
    // point into the table's record and copy nothing.
    const std::string* name = nullptr;
    const std::string* description = nullptr;
    if (stone.kind == 1) {
        if (const SMagicInfo* magic = m_pTables->GetMagicInfo(stone.id, stone.level)) {
            name = &magic->name;
            description = &magic->description;
        }
    } else if (stone.kind == 2) {
        if (const SSkillInfo* skill = m_pTables->GetSkillInfo(stone.id, stone.level)) {
            name = &skill->name;
            description = &skill->description;
        }
    }
    if (!name)
        return;
    Append("\n");
    Append(GAME_TEXT("STR_P_ITEM_EFFECT"));
    Append(" ");
    Append(*name);
    Append(" of ");
    Append(GAME_TEXT("STR_P_LEVEL_IS"));
    Append(" ");
    AppendNumber(stone.level);
    Append(GAME_TEXT("STR_P_BOOK_DESC"));
    Append(*description);
}

void ItemTooltip::BuildCatchItemTip(const SItemInfo& item, const SItemPropList& props) {
    // Looked up before anything is appended: an item without this property is logged and adds no
    // text at all.
    const auto level = std::find_if(props.begin(), props.end(), [](const SItemProp& p) { return p.id == kPropPetLevel; });
    if (level == props.end()) {
        ekReport(kLevelError, "无法解析捕捉道具%d的属性", item.id);
        return;
    }
    Append("#65535");
    Append(item.name);
    AddNotTradeable(item);
    if (item.level > 1) {
        if (int(Player().m_wLevel) < item.level)
            Append("#63488");
        Append(GAME_TEXT("STR_P_REQ_LEVEL2"));
        Append(" ");
        AppendNumber(item.level);
    }
    Append(GAME_TEXT("STR_P_CATCH_LEVEL_REQ"));
    AppendNumber(level->value);
    Append(GAME_TEXT("STR_P_IS_PET"));
}

// Lists the recipe's production, grade and branch, then the product and its materials. An unknown
// production or branch ends the tooltip on the spot, so product and materials are shown only when
// both could be named or no branch is asked for.
void ItemTooltip::BuildRecipeTip(const SItemInfo& item) {
    const SRecipeInfo* recipe = m_pTables->GetRecipe(item.id);
    if (!recipe) {
        Append(GAME_TEXT("STR_P_NO_ITEM"));
        return;
    }
    if (const char* prefix = m_pTables->GetProducePrefix(recipe->kind)) {
        Append("#65504");
        Append(prefix);
        Append(":#65535");
    } else {
        Append(GAME_TEXT("STR_P_UNKNOW_RECIPE"));
    }
    Append(item.name);
    AddNotTradeable(item);

    const SPlayerInfo& player = Player();
    // Grade and branch count as met only together with the production itself, so a player of
    // another production sees every requirement in the unmet colour.
    const bool sameKind = recipe->kind == player.m_btProduceKind;
    Append(sameKind ? "#65535" : "#63488");
    Append(GAME_TEXT("STR_P_PRO_REQ"));
    Append(" ");
    const char* produce = m_pTables->GetProduceName(recipe->kind);
    if (!produce) {
        Append(GAME_TEXT("STR_P_UNKONW_PRO"));
        Append(" ");
        return;
    }
    Append(produce);
    Append(" ");
    Append(sameKind && player.m_btProduceGrade >= recipe->level ? "#65535" : "#63488");
    AppendNumber(recipe->level);
    Append(GAME_TEXT("STR_P_LEVEL"));

    if (recipe->branch != 0) {
        Append(sameKind && player.m_btProduceBranch == recipe->branch ? "#65535" : "#63488");
        Append(GAME_TEXT("STR_P_BRACH_REQ"));
        Append(" ");
        // Tested before the kind is used as an index: kinds 1 to 3 read counts 0 to 2. The branch
        // must stay below its count, so a count of 4 admits the branches 1 to 3.
        const bool knownKind = recipe->kind >= 1 && recipe->kind <= 3;
        const std::string* branch =
            knownKind && recipe->branch >= 1 && recipe->branch < kProduceBranchCounts[recipe->kind - 1]
                ? m_pTables->GetBranchName(recipe->kind, recipe->branch)
                : nullptr;
        if (!branch) {
            Append(GAME_TEXT("STR_P_UNKONW_BRACH"));
            Append("\n");
            return;
        }
        Append(*branch);
    }
    if (m_pRecipes && m_pRecipes->HasRecipe(item.id))
        Append(GAME_TEXT("STR_P_ALERY_KNOW"));
    Append(GAME_TEXT("STR_P_RESULT"));

    if (const SItemInfo* product = m_pTables->GetItemInfo(recipe->product)) {
        // The product's own tooltip, one level deep.
        if (m_nRecipeDepth == 0) {
            static const SItemPropList none;
            // The product's properties are filed under the recipe's id, not the product's.
            const SItemPropList* props = m_pTables->GetRecipeProduct(item.id);
            // Cut to 16 bits so that the product below fits: even 65535 times 65537 is just the
            // largest uint32_t.
            const uint32_t durability = Low16(product->durability);
            // Build can come back here when the product is itself a recipe. The raised depth makes
            // that inner call leave out its own product, so a recipe that yields itself cannot
            // nest without end. It must be lowered again, or later recipes would lose their
            // product.
            ++m_nRecipeDepth;
            // Times 65537 writes the durability into both halves of the instance: 50 becomes
            // 0x00320032, shown as 50/50, a piece in full repair.
            Build(product->id, int32_t(durability * 65537u), props ? *props : none);
            --m_nRecipeDepth;
        }
    } else {
        Append(GAME_TEXT("STR_P_NO_ITEM"));
        Append("\n");
    }
    Append(GAME_TEXT("STR_P_REQ_MATRIAL"));
    for (const SRecipeMaterial& m : recipe->materials) {
        // An unused material slot has an item or a count of 0 or less. A material without an item
        // record is left out as well.
        if (m.item <= 0 || m.count <= 0)
            continue;
        if (const SItemInfo* material = m_pTables->GetItemInfo(m.item)) {
            Append("\n");
            Append(material->name);
            Append(" x");
            AppendNumber(m.count);
        }
    }
}

void ItemTooltip::BuildTaskTriggerTip(const SItemInfo& item, const SItemPropList& props) {
    STaskTrigger trigger;
    // Parsed before any text is added, so an item without an event is logged and contributes
    // nothing.
    if (!ParseTaskTriggerProps(&trigger, props)) {
        ekReport(kLevelError, "无法解析任务触发品%d的属性", item.id);
        return;
    }
    Append("#65504");
    Append(item.name);
    AddNotTradeable(item);
    if (item.level > 1) {
        Append(int(Player().m_wLevel) < item.level ? "#63488" : "#65535");
        Append(GAME_TEXT("STR_P_REQ_LEVEL2"));
        Append(" ");
        AppendNumber(item.level);
    }
    // A map of -1 means that no place is given. The point is shown only under a map, and 0, 0
    // counts as no point.
    if (trigger.map != -1) {
        Append(GAME_TEXT("STR_P_USE_ADDR"));
        const char* map = m_pTables->GetMapName(trigger.map);
        Append(map ? map : GAME_TEXT("STR_P_ANY_MAP"));
        if (trigger.x != 0 || trigger.y != 0) {
            Append(GAME_TEXT("STR_P_USE_POINT"));
            AppendNumber(trigger.x);
            Append("#65535Y: ");
            AppendNumber(trigger.y);
        }
    }
    Append("#65535\n");
    const char* event = m_pTables->GetEventDescription(trigger.event);
    Append(event ? event : GAME_TEXT("STR_P_UNKNOW_EVENT"));
}

void ItemTooltip::BuildTeleportTip(const SItemInfo& item, const SItemPropList& props) {
    AddHeader(item);
    AddNotTradeable(item);
    AddUseTargetLines(item.usePlace, item.targets);
    AddLevelLine(item, GAME_TEXT("STR_P_REQ_LEVEL"), GAME_TEXT("STR_P_REQ_LEVEL2"));
    STeleportPoint point;
    // The name, the limits and the level are already written at this point; a failure leaves out
    // only the destination.
    if (!ParseTeleportProps(&point, props)) {
        ekReport(kLevelError, "无法解析传送道具%d的属性", item.id);
        return;
    }
    Append("#1631");
    // The special text stands before the destination; a missing record skips it without a word.
    if (point.special)
        if (const S65535Prop* special = m_pTables->Get65535Prop(item.id)) {
            Append("\n");
            Append(special->text);
        }
    Append("\n");
    const char* map = m_pTables->GetMapName(point.map);
    Append(map ? map : GAME_TEXT("STR_UNKONW_MAP"));
    Append("(");
    AppendNumber(point.x);
    Append(",");
    AppendNumber(point.y);
    Append(")#65535");
}

// Writes one line for each property that has a text, sorted and coloured by the sort table;
// equipment and other items use separate tables. The last colour stays in force at the end, so
// text appended afterwards has to set its own where that matters.
void ItemTooltip::AddPropertyLines(int32_t itemId, const SItemPropList& props, bool equipment) {
    if (!m_pTables)
        return;
    struct Entry {
        int32_t order;
        int32_t colour;
        // Points into the caller's list, which stays unchanged while the entries live.
        const SItemProp* prop;
    };
    std::vector<Entry> entries;
    entries.reserve(props.size());
    for (const SItemProp& p : props) {
        if (equipment && p.id == kPropEnhance)
            continue;
        const SPropSort* sort = equipment ? m_pTables->GetEquipPropSort(PropKey(p)) : m_pTables->GetItemPropSort(PropKey(p));
        // A property without a sort record gets order 1024, behind those with smaller orders, and
        // colour 1631.
        entries.push_back({sort ? sort->order : 1024, sort ? sort->colour : 1631, &p});
    }
    // Stable, so properties of the same order keep the order of the list.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });

    // Takes it that the text so far ended in 65535. A mark is written only on a change: the
    // colours 1631, 1631, 65535 need two marks.
    int32_t colour = 65535;
    for (const Entry& e : entries) {
        if (e.colour != colour) {
            Append(Colour(e.colour));
            colour = e.colour;
        }
        const SItemProp& p = *e.prop;
        // This property has no description to fill in; its text belongs to the item, and the loop
        // goes on to the next entry.
        if (p.id == kPropSpecialText) {
            if (const S65535Prop* special = m_pTables->Get65535Prop(itemId)) {
                Append("\n");
                Append(special->text);
            }
            continue;
        }
        const SPropDesc* desc = equipment ? m_pTables->GetEquipPropDesc(PropKey(p)) : m_pTables->GetItemPropDesc(PropKey(p));
        // Without a description, equipment shows a text for an unknown property, while other items
        // show nothing.
        if (desc) {
            Append("\n");
            Append(FormatPropText(p.value >= 0 ? desc->positive : desc->negative, p));
        } else if (equipment) {
            Append(GAME_TEXT("STR_P_UNKONW_PROP"));
        }
    }
}

// A place other than 0 or 1 adds no line. The targets are a bit mask: 5 lists the player and
// oneself. With no known bit set, the heading and the closing colour are left out too.
void ItemTooltip::AddUseTargetLines(int usePlace, int targets) {
    if (usePlace == 0)
        Append(GAME_TEXT("STR_P_NOFIGHT_ITEM"));
    else if (usePlace == 1)
        Append(GAME_TEXT("STR_P_FIGHT_ITEM"));
    const struct {
        int bit;
        const char* name;
    } names[] = {
        {1, GAME_TEXT("STR_PLAYER")}, {2, GAME_TEXT("STR_PET")}, {4, GAME_TEXT("STR_SELF")},
        {8, GAME_TEXT("STR_SELFPET")}, {16, GAME_TEXT("STR_NPC")}, {32, "NPC"},
    };
    int written = 0;
    for (const auto& n : names) {
        if (!(targets & n.bit))
            continue;
        // The count is 0 only for the first name, which gets the heading; the later ones get the
        // separator.
        Append(written++ ? GAME_TEXT("STR_DUNHAO") : GAME_TEXT("STR_TARGET_LIMITATION"));
        Append(n.name);
    }
    if (written)
        Append("#65535");
}

// Lists the weapons a skill or magic asks for. A mask of 0 means no requirement and adds nothing;
// bit 0 stands for all weapons and overrides the other bits.
void ItemTooltip::AddEquipSlotLines(int weaponMask) {
    if (weaponMask == 0)
        return;
    // Looked up once and kept.
    static const struct {
        int bit;
        const char* name;
    } names[] = {
        {2, GAME_TEXT("STR_ARM_1")},  {64, GAME_TEXT("STR_ARM_2")}, {128, GAME_TEXT("STR_ARM_3")},
        {32, GAME_TEXT("STR_ARM_4")}, {16, GAME_TEXT("STR_ARM_5")}, {8, GAME_TEXT("STR_ARM_6")},
        {4, GAME_TEXT("STR_ARM_7")},
    };
    Append(GAME_TEXT("STR_P_REQ_EQU"));
    if (weaponMask & 1) {
        Append(GAME_TEXT("STR_P_ALL_EQU"));
    } else {
        int written = 0;
        for (const auto& n : names) {
            if (!(weaponMask & n.bit))
                continue;
            // Names stand four to a line: each but the first of a line has a separator before it,
            // and the fourth is followed by a break. Five names give four, a break and one more.
            if (written % 4 != 0)
                Append(GAME_TEXT("STR_DUNHAO"));
            Append(n.name);
            if (++written % 4 == 0)
                Append("\n");
        }
    }
    Append("#65535");
}

// Adds nothing without tables or for an unknown id and level. Like Build it appends to the text
// already there, so several levels can be put together in one tooltip.
void ItemTooltip::AddSkillLevelLines(int id, int level) {
    const SSkillInfo* skill = m_pTables ? m_pTables->GetSkillInfo(id, level) : nullptr;
    if (!skill)
        return;
    Append("#65535");
    Append(skill->name);
    if (const char* kind = GetAttackSkillKindText(skill->category)) {
        Append(" (#59378");
        Append(kind);
        Append("#65535)");
    }
    Append(GAME_TEXT("STR_SKILL_LEVEL2"));
    Append(" ");
    AppendNumber(level);
    AddEquipSlotLines(skill->weapons);
    // Skills of category 6 show neither cost nor store points.
    if (skill->category != 6) {
        // A negative cost means no cost line, while 0 is written out. A costKind of 1 makes the
        // number a percentage.
        if (skill->mpCost >= 0) {
            Append(GAME_TEXT("STR_P_MP"));
            AppendNumber(skill->mpCost);
            if (skill->costKind == 1)
                Append("%");
        }
        Append(GAME_TEXT("STR_P_STOREPOINT"));
        AppendNumber(skill->storePoints);
        Append("#65535");
    }
    Append("\n");
    Append(skill->description);
}

// The counterpart of AddSkillLevelLines for magic, with two differences: no category leaves out
// the costs, and negative store points are hidden, whereas a skill writes them whatever their
// value.
void ItemTooltip::AddMagicLevelLines(int id, int level) {
    const SMagicInfo* magic = m_pTables ? m_pTables->GetMagicInfo(id, level) : nullptr;
    if (!magic)
        return;
    Append("#65535");
    Append(magic->name);
    if (const char* kind = GetMagicKindText(magic->category)) {
        Append(" (#59378");
        Append(kind);
        Append("#65535)");
    }
    Append(GAME_TEXT("STR_P_MAGIC_LEVEL"));
    Append(" ");
    AppendNumber(level);
    AddEquipSlotLines(magic->weapons);
    if (magic->mpCost >= 0) {
        Append(GAME_TEXT("STR_P_MP2"));
        Append(" ");
        AppendNumber(magic->mpCost);
        if (magic->costKind == 1)
            Append("%");
    }
    if (magic->storePoints >= 0) {
        Append(GAME_TEXT("STR_P_STOREPOINT"));
        Append(" ");
        AppendNumber(magic->storePoints);
        Append("#65535");
    }
    Append("\n");
    Append(magic->description);
}
