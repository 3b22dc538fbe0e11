/*
 * Loads the static game tables through one loader each and keeps the parsed rows in a single
 * Tables object behind m_pTables. The class is its own tokenizer, so it reads one file at a time
 * and the loaders run strictly one after another. Two shared paths serve them: LoadRecords reads
 * records of a fixed field count, and LoadColumns reads rows of columns and logs the loader's own
 * texts. The position of a loader in Init is also the table number that TableSize reports on.
 */
#include "client/data/CIDParseTool.h"

#include <cstring>

#include "base/ekReport.h"
#include "client/data/CIDParseTables.h"
#include "client/data/TableReaders.h"

// Tables is only declared in the class header, so the constructor and destructor must be defined
// here, where its full definition is included; unique_ptr needs it to delete the object.
CIDParseTool::CIDParseTool() : m_pTables(new Tables) {}

CIDParseTool::~CIDParseTool() { ReleaseTables(); }

int CIDParseTool::Init() {
    using Loader = int (CIDParseTool::*)();
    // Index plus one is the table number used by Tables::Size: entry 0 is table 1 (items) and
    // LoadEffect2NpcImg at index 37 is table 38. A loader added or moved here needs the same
    // change there and in kTableCount; with too few entries the remaining ones would be null
    // member pointers, which the loop would call.
    static const Loader kLoaders[kTableCount] = {
        &CIDParseTool::LoadStaticItemLib,
        &CIDParseTool::LoadStaticItemPropLib,
        &CIDParseTool::LoadStaticEquipLib,
        &CIDParseTool::LoadStaticItemPropDescTable,
        &CIDParseTool::LoadStaticEquipPropDescTable,
        &CIDParseTool::LoadStaticEQPropSortTable,
        &CIDParseTool::LoadStaticItemPropSortTable,
        &CIDParseTool::LoadStaticTradeItemLib,
        &CIDParseTool::LoadStaticTradeItemPropLib,
        &CIDParseTool::LoadStaticSkillLib,
        &CIDParseTool::LoadStaticSkillPropLib,
        &CIDParseTool::LoadStaticMagicLib,
        &CIDParseTool::LoadStaticMagicPropLib,
        &CIDParseTool::LoadStaticNPCChangeEquip,
        &CIDParseTool::LoadStaticNpcInfoLib,
        &CIDParseTool::LoadStaticNpcDirectionAndOtherLib,
        &CIDParseTool::LoadMonsterAttackEffect,
        &CIDParseTool::LoadFightSound,
        &CIDParseTool::LoadNpcEffect,
        &CIDParseTool::LoadMonsterImgID,
        &CIDParseTool::LoadStaticMainTaskTable,
        &CIDParseTool::LoadStaticRegionIndex,
        &CIDParseTool::LoadStaticSpecTaskIndex,
        &CIDParseTool::LoadStaticPhaseTaskTable,
        &CIDParseTool::LoadStaticSubTaskTable,
        &CIDParseTool::LoadStaticPrizeItemTable,
        &CIDParseTool::LoadStaticPrizeItemPropTable,
        &CIDParseTool::LoadStaticSpecialItemLib,
        &CIDParseTool::LoadStaticPetLib,
        &CIDParseTool::LoadStaticPetAbilityStone,
        &CIDParseTool::LoadStaticRecipeTable,
        &CIDParseTool::LoadStaticRecipeProductLib,
        &CIDParseTool::LoadStatic65535PropLib,
        &CIDParseTool::LoadStaticMapNameInfoTable,
        &CIDParseTool::LoadEventTaskSpringTable,
        &CIDParseTool::LoadStaticPetSkillLib,
        &CIDParseTool::LoadStaticPetSkillTree,
        &CIDParseTool::LoadEffect2NpcImg,
        &CIDParseTool::LoadStaticMazeTable,
        &CIDParseTool::LoadStaticSpecialStatusLib,
        &CIDParseTool::LoadStaticItemStatusPropLib,
        &CIDParseTool::LoadStaticStatusPropDescLib,
        &CIDParseTool::LoadVehicleInfoLib,
        &CIDParseTool::LoadStaticVehiclePartLib,
        &CIDParseTool::LoadStaticContainerInfoLib,
        &CIDParseTool::LoadNpcShadowMap,
        &CIDParseTool::LoadStaticMapHls,
        &CIDParseTool::LoadStaticEnhancePointLib,
        &CIDParseTool::LoadStaticMarrySkill,
        &CIDParseTool::LoadStaticMapIndexTable,
    };
    for (Loader loader : kLoaders)
        if (!(this->*loader)())
            return 0;
    return 1;
}

void CIDParseTool::ReleaseTables() {
    // The destructor calls this, and an exception leaving a destructor ends the process, so
    // failures are logged instead. The Tables object itself stays allocated, only emptied, so Init
    // can fill it again.
    try {
        m_pTables->Clear();
    } catch (...) {
        ekReport(kLevelError, "Some exception catched in CIDParseTool::~CIDParseTool()！");
    }
}

size_t CIDParseTool::TableSize(int table) const { return m_pTables->Size(table); }

// Works in place and keeps the length. A zero replacement is refused because it would cut the text
// at the first match. With '{', '}' and a double quote, {a} becomes "a".
void CIDParseTool::ReplaceChars(char* text, const SCharReplace& replace) {
    if (!text || !replace.first || !replace.replacement)
        return;
    for (; *text; ++text)
        if (*text == replace.first || (replace.second && *text == replace.second))
            *text = replace.replacement;
}

// Null text gives 0, and so does a search for the zero character, since the loop ends at the
// terminator. Counting ',' in "a,b,c" gives 2.
int CIDParseTool::CountChar(char c, const char* text) {
    int n = 0;
    for (; text && *text; ++text)
        if (*text == c)
            ++n;
    return n;
}

// Every file goes through this one tokenizer, so a loader must finish with a file before it opens
// the next.
bool CIDParseTool::Open(const char* path, const char* separators) {
    Reset();
    SetSeparators(separators);
    return LoadFile(path) != 0;
}

CIDParseTool::RecordsEnd CIDParseTool::ReadRecordFile(
    const char* path, int fields, const std::function<bool(const tables::CsvRecordReader&)>& each) {
    // Newline separates tokens here just as the comma does, whereas LoadColumns splits at commas
    // only.
    if (!Open(path, ",\n"))
        return kNotLoaded;
    tables::CsvRecordReader records(*this, fields);
    while (records.Next())
        if (!each(records))
            return kStopped;
    // Next also returns false when it gives up before the end of the text; kEarly tells that apart
    // from a complete reading, and LoadRecords treats it as a failure only when strict.
    return records.AtEnd() ? kAtEnd : kEarly;
}

int CIDParseTool::LoadRecords(const char* path, int fields, bool strict, const char* failed,
                              const std::function<void()>& clear,
                              const std::function<bool(const tables::CsvRecordReader&)>& each) {
    // Emptying first keeps a second load from mixing new rows with old ones.
    clear();
    const RecordsEnd end = ReadRecordFile(path, fields, each);
    // Without strict, a callback that stops the reading still gives 1 and the rows stored before
    // it stay; with strict, the same stop empties the table and gives 0.
    if (end == kNotLoaded || (strict && end != kAtEnd)) {
        clear();
        // The text goes through "%s" so that a percent sign in it is not taken as a format.
        ekReport(kLevelError, "%s", failed);
        return 0;
    }
    return 1;
}

// The text itself is the format string, so its conversions must match the arguments passed: the
// path and then the line when it holds %s, otherwise the line alone.
void CIDParseTool::LogColumnsText(const char* text, const char* path) {
    if (!text)
        return;
    if (std::strstr(text, "%s"))
        ekReport(kLevelError, text, path, GetLine());
    else
        ekReport(kLevelError, text, GetLine());
}

int CIDParseTool::LoadColumns(const SColumnsFile& file, const std::function<void(const tables::CsvRowReader&)>& each) {
    if (!Open(file.path, ",")) {
        LogColumnsText(file.openFailed, file.path);
        return 0;
    }
    // The empty text doubles as a switch: only when it is set is the reader told to end the table
    // at an empty first token.
    tables::CsvRowReader rows(*this, file.columns, file.braces, file.empty != nullptr);
    const tables::CsvRowReader::Result end = tables::ReadRows(*this, rows, each);
    // Ending this way is logged but still counts as success.
    if (end == tables::CsvRowReader::kEmpty)
        LogColumnsText(file.empty, file.path);
    // Rows already handed to each are not taken back here, unlike in LoadRecords, so a failed load
    // can leave a partly filled table.
    if (end == tables::CsvRowReader::kBad) {
        LogColumnsText(file.failed, file.path);
        return 0;
    }
    return 1;
}

// The assignment also zeroes the plain effectImages array and empties the result lists of the
// prize lookups. A member added to Tables is covered without a change here.
void CIDParseTool::Tables::Clear() {
    // A fresh set frees every array and empties every container at once.
    *this = Tables();
}

size_t CIDParseTool::Tables::Size(int table) const {
    // These arrays have a fixed size, so an allocated one reports kMonsterCount however many rows
    // the file filled.
    auto rows = [](const auto& array) -> size_t { return array ? size_t(kMonsterCount) : 0; };
    switch (table) {
    case 1: return items.size();
    case 2: return itemProps.size();
    case 3: return equips.size();
    // Counts the keys that point into the array, not its 1024 rows.
    case 4: return itemPropDesc.keys.size();
    case 5: return equipPropDesc.keys.size();
    case 6: return equipPropSort.keys.size();
    case 7: return itemPropSort.keys.size();
    case 8: return tradeLists.size();
    case 9: return tradeProps.size();
    case 10: return skills.size();
    case 11: return skillProps.size();
    case 12: return magics.size();
    case 13: return magicProps.size();
    case 14: return npcChangeEquip.size();
    case 15: return npcInfo.size();
    // Counts the list, not the map by id, so two rows sharing an id count as 2.
    case 16: return npcDirectionList.size();
    case 17: return rows(attackEffects);
    case 18: return fightSounds.Allocated() ? size_t(kMonsterCount) : 0;
    case 19: return rows(monsterEffects);
    case 20: return rows(monsterImages);
    case 21: return mainTasks.size();
    case 22: return regions.size();
    case 23: return specTasks.size();
    // Counts tasks, not phases: one task with three phases adds 1. Marriage skills are likewise
    // counted by id, not by level.
    case 24: return phases.size();
    case 25: return subTasks.size();
    case 26: return prizeItems.size();
    case 27: return prizeProps.size();
    case 28: return specialItems.size();
    case 29: return pets.size();
    case 30: return stones.size();
    case 31: return recipes.size();
    case 32: return recipeProducts.size();
    case 33: return props65535.size();
    case 34: return mapNames.size();
    case 35: return events.size();
    case 36: return petSkills.size();
    case 37: return petSkillTrees.size();
    case 38: {
        // The array exists even before loading, so only non-zero images are counted; a code whose
        // image is 0 looks the same as an absent one.
        size_t n = 0;
        for (int32_t image : effectImages)
            n += image != 0;
        return n;
    }
    case 39: return mazes.size();
    case 40: return statuses.size();
    case 41: return itemStatusProps.size();
    case 42: return statusPropDesc.size();
    case 43: return vehicles.size();
    case 44: return vehicleParts.size();
    case 45: return containers.size();
    case 46: return npcShadows.size();
    case 47: return mapHls.size();
    case 48: return enhancePoints.size();
    case 49: return marrySkills.size();
    case 50: return mapIndex.size();
    // A number outside 1 to 50 gives 0, the same answer as an empty table.
    default: return 0;
    }
}
