// Tables 21 to 28 and 35: tasks, their phases and sub tasks, prizes, the
// region and special-task indexes, special items and event descriptions.
#include "client/data/TaskTables.h"

#include "base/ekReport.h"
#include "client/data/CIDParseTables.h"
#include "client/data/TableReaders.h"

using tables::CsvRecordReader;
using tables::CsvRowReader;

namespace {

// Region, special-task and phase numbers index vectors that grow to them.
constexpr int32_t kMaxIndex = 65535;

// Checked before a number from a file sizes a vector: a negative one would turn into a huge
// size_t. With 65535 as the last valid number, a vector grows to 65536 entries at most.
bool ValidIndex(int32_t n) { return n >= 0 && n <= kMaxIndex; }

// Takes the text by value, so the replacement happens in a copy and the reader's own text stays as
// it was.
std::string Braced(std::string text) {
    tables::BracesToQuotes(text);
    return text;
}

}  // namespace

// The parts are added, not masked, so keys stay distinct while task and phase each lie within 0 to
// 65535. Task 3, phase 2, sub task 1 gives 4294967296 + 196608 + 2 = 4295163906.
uint64_t SubTaskKey(int64_t task, int64_t phase, int64_t subTask) {
    return (uint64_t(subTask) << 32) + (uint64_t(task) << 16) + uint64_t(phase);
}

// Works in two passes: the rows fill the map first, then each follow-up link is turned round into
// the predecessor of the task it names. The file itself has no predecessor column.
int CIDParseTool::LoadStaticMainTaskTable() {
    static const char kFailed[] = "CIDParseTool::LoadStaticMainTaskTable(): Load %s failed! line(%d)";
    static const SColumnsFile kFile = {"ResLib\\TaskLib\\MainTask.csv", 14, kFailed, kFailed, nullptr, false};
    auto& tasks = m_pTables->mainTasks;
    tasks.clear();
    const int ok = LoadColumns(kFile, [&](const CsvRowReader& r) {
        SMainTaskInfo t;
        t.id = r.Int(0);
        t.minLevel = r.Int(1);
        t.maxLevel = r.Int(2);
        tables::CopyText(t.name, sizeof(t.name), r.Text(3));
        t.value4 = r.Int(4);
        t.orderKey = r.Int(5);
        t.storyFlag = r.Int(6);
        t.specialCategory = r.Int(7);
        t.followUp = r.Int(8);
        t.prizeMoney = r.Int(9);
        t.prizeExperience = r.Int(10);
        t.prizePotential = r.Int(11);
        t.prizeMode = uint16_t(r.Int(12));
        t.value13 = uint16_t(r.Int(13));
        // Over-large prizes are kept; the dialogs show them capped.
        if (uint32_t(t.prizeMoney) > 1000000u)
            ekReport(kLevelError, "CIDParseTool::LoadStaticMainTaskTable(): 任务奖励金钱超过上限！任务ID：%d，金钱数：%d", t.id,
                     t.prizeMoney);
        // The unsigned comparison also reports a negative amount, since -1 becomes 4294967295. The
        // potential below is compared signed, so a negative one is not reported.
        if (uint32_t(t.prizeExperience) > 1000000u)
            ekReport(kLevelError, "CIDParseTool::LoadStaticMainTaskTable(): 任务奖励经验超过上限！任务ID：%d，经验值：%d", t.id,
                     t.prizeExperience);
        if (t.prizePotential > 1000000)
            ekReport(kLevelError, "CIDParseTool::LoadStaticMainTaskTable(): 任务奖励潜能超过上限！任务ID：%d，潜能：%d", t.id,
                     t.prizePotential);
        // emplace keeps the first row of a task id; a later row with the same id is dropped,
        // though its prizes have been checked by then.
        tasks.emplace(uint32_t(t.id), t);
    });
    // A failed load returns before the linking, so rows stored up to then keep predecessor 0.
    if (!ok)
        return 0;
    // Needs the whole table, because a follow-up may stand in a later row. Task 5 with follow-up 9
    // gives task 9 the predecessor 5. If two tasks name the same follow-up, the one with the
    // higher id is visited last and stays.
    for (auto& entry : tasks) {
        const SMainTaskInfo& task = entry.second;
        if (task.followUp == -1)
            continue;
        auto next = tasks.find(uint32_t(task.followUp));
        // A follow-up that names no task is only reported; the table still counts as loaded.
        if (next == tasks.end())
            ekReport(200, "任务%d的后置任务%d无效", task.id, task.followUp);
        else
            next->second.predecessor = task.id;
    }
    return 1;
}

// Turns the way the reading ended into the loaders' 1 or 0. A stopped read adds no message here,
// because the row handlers report the bad number before they return false. A file that was read
// but left its table empty counts as a failure.
int CIDParseTool::IndexLoaded(RecordsEnd end, bool empty, const char* notLoaded, const char* isEmpty) {
    if (end == kNotLoaded)
        ekReport(kLevelError, "%s", notLoaded);
    else if (end != kStopped && empty)
        ekReport(kLevelError, "%s", isEmpty);
    return end != kNotLoaded && end != kStopped && !empty;
}

// Fills two structures from the same rows: the regions by number, with their places, and the
// region number by place name for GetRegionIndex. Numbers without a row remain as empty entries,
// so rows for regions 0 and 3 alone make a vector of four.
int CIDParseTool::LoadStaticRegionIndex() {
    auto& regions = m_pTables->regions;
    auto& places = m_pTables->places;
    regions.clear();
    places.clear();
    const RecordsEnd end = ReadRecordFile("ResLib\\TaskLib\\RegionIndex.csv", 3, [&](const CsvRecordReader& r) {
        const int32_t number = r.Int(0);
        if (!ValidIndex(number)) {
            ekReport(kLevelError, "Load RegionIndex.csv Failed,Bad Region %d", number);
            return false;
        }
        if (regions.size() < size_t(number) + 1)
            regions.resize(size_t(number) + 1);
        // Taken after the resize, which may move the entries and would leave an earlier reference
        // dangling.
        SRegionIndexEntry& entry = regions[size_t(number)];
        // The first row of a region names it; a place named twice keeps the last.
        if (entry.places.empty()) {
            entry.number = number;
            entry.name = r.Text(1);
        }
        // Added after the test above, which recognises a region's first row by its still empty
        // list of places.
        entry.places.push_back(r.Text(2));
        places[r.Text(2)] = number;
        return true;
    });
    return IndexLoaded(end, regions.empty(), "Load RegionIndex.csv Failed,Can't Load File", "Load RegionIndex.csv Failed,Table Is empty");
}

// The index in the file is the position in the vector. Skipped positions hold an entry with index
// 0 and an empty name.
int CIDParseTool::LoadStaticSpecTaskIndex() {
    auto& entries = m_pTables->specTasks;
    entries.clear();
    const RecordsEnd end = ReadRecordFile("ResLib\\TaskLib\\SpecTaskIndex.csv", 2, [&](const CsvRecordReader& r) {
        const int32_t i = r.Int(0);
        if (!ValidIndex(i)) {
            ekReport(kLevelError, "Load SpecTaskIndex.csv Failed,Bad Index %d", i);
            return false;
        }
        if (entries.size() < size_t(i) + 1)
            entries.resize(size_t(i) + 1);
        // Assigns the whole entry, so the last row with an index wins.
        entries[size_t(i)] = {i, r.Text(1)};
        return true;
    });
    return IndexLoaded(end, entries.empty(), "Load SpecTaskIndex.csv Failed,Can't Load File", "Load Special Task Table Failed,Is Empty!");
}

// Keeps one vector per task id, with the phase number as position, which lets GetPhaseTask reach a
// phase without a search.
int CIDParseTool::LoadStaticPhaseTaskTable() {
    auto& phases = m_pTables->phases;
    phases.clear();
    const RecordsEnd end = ReadRecordFile("ResLib\\TaskLib\\phasetask.csv", 11, [&](const CsvRecordReader& r) {
        SPhaseTaskInfo p;
        p.taskId = r.Int(0);
        p.phase = r.Int(1);
        // Tested before the map is touched, so a row with a bad phase does not create an empty
        // entry for its task.
        if (!ValidIndex(p.phase)) {
            ekReport(kLevelError, "Load phasetask.csv Failed,Bad Phase %d", p.phase);
            return false;
        }
        p.title = Braced(r.Text(2));
        p.place = Braced(r.Text(3));
        p.placeX = r.Int(4);
        p.placeY = r.Int(5);
        p.reportTo = Braced(r.Text(6));
        p.reportPlace = Braced(r.Text(7));
        p.x = r.Int(8);
        p.y = r.Int(9);
        p.description = Braced(r.Text(10));
        // Phases no row names stay empty; a later row of a phase replaces it.
        std::vector<SPhaseTaskInfo>& task = phases[p.taskId];
        if (size_t(p.phase) >= task.size())
            task.resize(size_t(p.phase) + 1);
        // The record is moved last, after its phase has served as size and position; its texts
        // must not be read from p afterwards.
        task[size_t(p.phase)] = std::move(p);
        return true;
    });
    return IndexLoaded(end, phases.empty(), "Load phasetask.csv Failed,Can't Load File", "Load phase Task Table Failed,Is Empty!");
}

// Runs its own row loop instead of LoadColumns, so that it can count the colour marks in the texts
// and name the last good row when a row fails. An empty table is not treated as a failure.
int CIDParseTool::LoadStaticSubTaskTable() {
    static const char kFailed[] = "CIDParseTool::LoadStaticEquipLib(): Load ResLib\\TaskLib\\SubTask.csv failed!";
    if (!Open("ResLib\\TaskLib\\SubTask.csv", ",")) {
        ekReport(kLevelError, kFailed);
        return 0;
    }
    auto& subTasks = m_pTables->subTasks;
    // Cleared only once the file is open: when opening fails, the table loaded before stays in
    // place.
    subTasks.clear();
    long long lastTask = 0, lastPhase = 0, lastSub = 0;
    CsvRowReader rows(*this, 5, true);
    while (!IsEnd()) {
        const CsvRowReader::Result result = rows.Read();
        // The row's numbers are read before its result is checked, because the colour report needs
        // them. The counts guard a short row, whose absent columns read as 0.
        const long long task = rows.Count() > 0 ? rows.Int(0) : 0;
        const long long phase = rows.Count() > 1 ? rows.Int(1) : 0;
        const long long sub = rows.Count() > 2 ? rows.Int(2) : 0;
        // An odd count of "#" leaves a colour code open; the row still loads.
        for (int c = 3; c < rows.Count(); ++c)
            if (CountChar('#', rows.Text(c).c_str()) % 2 != 0)
                ekReport(kLevelError, "SubTask.csv Error %lld,%lld,%lld \n", task, phase, sub);
        // Reports the last row that loaded, since the numbers of the failing one may be absent; a
        // failure in the first row gives 0, 0, 0. Rows stored before the failure stay in the
        // table.
        if (result != CsvRowReader::kRow) {
            ekReport(kLevelError, kFailed);
            ekReport(kLevelError, "Near Task %lld, Phase %lld, SubTask %lld", lastTask, lastPhase, lastSub);
            return 0;
        }
        SSubTaskInfo s;
        s.key = SubTaskKey(task, phase, sub);
        tables::CopyText(s.running, sizeof(s.running), rows.Text(3));
        tables::CopyText(s.finished, sizeof(s.finished), rows.Text(4));
        // The first row of a key is kept; a repeated key does not replace its texts.
        subTasks.emplace(s.key, s);
        lastTask = task;
        lastPhase = phase;
        lastSub = sub;
    }
    return 1;
}

// The task id is stored in the record and is also the key by which GetPrizeItems gathers a task's
// rows.
int CIDParseTool::LoadStaticPrizeItemTable() {
    static const char kFailed[] = "CIDParseTool::LoadStaticEquipLib(): Load %s failed!";
    static const SColumnsFile kFile = {"ResLib\\TaskLib\\PrizeItems.csv", 4, kFailed, kFailed, nullptr, false};
    auto& prizes = m_pTables->prizeItems;
    prizes.clear();
    return LoadColumns(kFile, [&](const CsvRowReader& r) {
        prizes.emplace(r.Int(0), SPrizeItem{r.Int(0), r.Int(1), r.Int(2), r.Int(3)});
    });
}

namespace {

// Loader and lookup must both build their keys here. Task 2 with item 5 gives 8589934597. A
// negative item is sign-extended and borrows from the task half: task 2 with item -1 gives
// 8589934591.
int64_t PrizePropKey(int32_t task, int32_t item) { return int64_t((uint64_t(uint32_t(task)) << 32) + uint64_t(int64_t(item))); }

}  // namespace

// Columns do not map to the fields in file order: column 3 is the value, column 4 the second
// number and column 5 the group. Column 8 is not stored.
int CIDParseTool::LoadStaticPrizeItemPropTable() {
    static const char kFailed[] = "CIDParseTool::LoadStaticPrizeItemPropTable(): Load %s failed!";
    static const SColumnsFile kFile = {"ResLib\\TaskLib\\PrizeItemProp.csv", 9, kFailed, kFailed, nullptr, false};
    auto& props = m_pTables->prizeProps;
    props.clear();
    return LoadColumns(kFile, [&](const CsvRowReader& r) {
        SPrizeItemProp p;
        p.key = PrizePropKey(r.Int(0), r.Int(1));
        p.prop.id = r.Int(2);
        p.prop.second = r.Int(4);
        p.prop.value = r.Int(3);
        p.prop.fourth = r.Int(6);
        p.prop.fifth = r.Int(7);
        p.prop.group = r.Int(5);
        props.emplace(p.key, p);
    });
}

int CIDParseTool::LoadStaticSpecialItemLib() {
    // The text names the prize-property loader.
    static const char kFailed[] = "CIDParseTool::LoadStaticPrizeItemPropTable(): Load %s failed! line = %d";
    static const SColumnsFile kFile = {"ResLib\\SpecialItemLib.csv", 2, kFailed, kFailed, nullptr, false};
    auto& items = m_pTables->specialItems;
    items.clear();
    return LoadColumns(kFile, [&](const CsvRowReader& r) { items.emplace(r.Int(0), SSpecialItem{r.Int(0), r.Int(1)}); });
}

int CIDParseTool::LoadEventTaskSpringTable() {
    static const char kFailed[] = "CIDParseTool::LoadEventTaskSpringTable(): Load %s failed! line = %d";
    static const SColumnsFile kFile = {"ResLib\\EventDescription.csv", 2, kFailed, kFailed, nullptr, false};
    auto& events = m_pTables->events;
    events.clear();
    return LoadColumns(kFile, [&](const CsvRowReader& r) {
        SEventDescription e;
        e.id = r.Int(0);
        // The text goes into a fixed array of 256 bytes inside the record, which is why the copy
        // is given the array's size.
        tables::CopyText(e.text, sizeof(e.text), r.Text(1));
        events.emplace(e.id, e);
    });
}

// The result points into the table, so it must not be kept across another LoadStaticMainTaskTable,
// which clears the map.
const SMainTaskInfo* CIDParseTool::GetMainTask(int id) const { return FindIn(m_pTables->mainTasks, uint32_t(id)); }

const std::map<uint32_t, SMainTaskInfo>& CIDParseTool::GetMainTasks() const { return m_pTables->mainTasks; }

// The unsigned comparison rejects negative phases as well, since -1 becomes 4294967295. A phase
// that was skipped in the file is not null: it comes back as a record with task id 0 and empty
// texts.
const SPhaseTaskInfo* CIDParseTool::GetPhaseTask(int taskId, int phase) const {
    const std::vector<SPhaseTaskInfo>* task = FindIn(m_pTables->phases, taskId);
    if (!task || uint32_t(phase) >= task->size())
        return nullptr;
    return &(*task)[uint32_t(phase)];
}

const SSubTaskInfo* CIDParseTool::GetSubTask(int taskId, int phase, int subTask) const {
    return FindIn(m_pTables->subTasks, SubTaskKey(uint32_t(taskId), uint32_t(phase), uint32_t(subTask)));
}

// The rows are copied into one list shared by all calls. The next call, even for a task without
// prizes, empties it, so callers must finish with or copy the result first.
const std::vector<SPrizeItem>* CIDParseTool::GetPrizeItems(int taskId) {
    auto& found = m_pTables->prizeItemsFound;
    found.clear();
    auto range = m_pTables->prizeItems.equal_range(taskId);
    if (range.first == range.second)
        return nullptr;
    for (auto it = range.first; it != range.second; ++it)
        found.push_back(it->second);
    return &found;
}

// Uses a shared list as GetPrizeItems does. A missing key gives null only if no higher key exists;
// otherwise the loop adds nothing and an empty list is returned, so callers must handle both.
const std::vector<SPrizeItemProp>* CIDParseTool::GetPrizeItemProps(int taskId, int itemId) {
    auto& found = m_pTables->prizePropsFound;
    found.clear();
    const auto& props = m_pTables->prizeProps;
    const int64_t key = PrizePropKey(taskId, itemId);
    auto it = props.lower_bound(key);
    if (it == props.end())
        return nullptr;
    for (; it != props.end() && it->first == key; ++it)
        found.push_back(it->second);
    return &found;
}

// Returns -1 for a null name and for an unknown place; 0 is a valid region number.
int CIDParseTool::GetRegionIndex(const char* place) const {
    if (!place)
        return -1;
    const int32_t* region = FindIn(m_pTables->places, place);
    return region ? *region : -1;
}

// This is the highest region number plus 1, gaps included, not the number of regions that have
// rows.
int CIDParseTool::GetRegionCount() const { return static_cast<int>(m_pTables->regions.size()); }

// A number inside a gap yields an entry with no name and no places rather than null.
const SRegionIndexEntry* CIDParseTool::GetRegion(int number) const {
    const auto& regions = m_pTables->regions;
    return number >= 0 && size_t(number) < regions.size() ? &regions[size_t(number)] : nullptr;
}

int CIDParseTool::GetSpecTaskCount() const { return static_cast<int>(m_pTables->specTasks.size()); }

const SSpecTaskIndexEntry* CIDParseTool::GetSpecTask(int index) const {
    const auto& entries = m_pTables->specTasks;
    return index >= 0 && size_t(index) < entries.size() ? &entries[size_t(index)] : nullptr;
}

// The text belongs to the table and is valid until the events are loaded again.
const char* CIDParseTool::GetEventDescription(int id) const {
    const SEventDescription* e = FindIn(m_pTables->events, id);
    return e ? e->text : nullptr;
}
