// Tables 34, 36 to 40, 42, 46, 47, 49 and 50: map names, pet skills and
// skill trees, effect images, mazes, statuses, NPC shadows, map colours,
// marriage skills and the map index.
#include "client/data/WorldTables.h"

#include <algorithm>

#include "base/ekReport.h"
#include "client/data/CIDParseTables.h"
#include "client/data/TableReaders.h"

using tables::CsvRecordReader;
using tables::CsvRowReader;

namespace {

// kCellSize is the edge of a skill cell's square on the screen. kLevelCount bounds the level read
// from the file before it indexes SPetSkillInfo::levels, so the assert below ties it to the real
// size of that array.
enum { kCellSize = 40, kLevelCount = 10 };
static_assert(sizeof(SPetSkillInfo::levels) / sizeof(SPetSkillLevel) == kLevelCount, "a block per skill level");

// Where a cell of the skill trees sits on the screen.
struct CellPosition {
    int16_t x;
    int16_t y;
};

// Row 2, column 3 gives 3 x 65536 + 2 = 196610. The 64-bit arithmetic keeps a large column from
// overflowing. Positions and trees must both build their keys here, or the lookup in
// LoadStaticPetSkillTree finds nothing.
int64_t CellKey(int64_t row, int64_t column) { return column * 65536 + row; }

}  // namespace

// Refills mapNames from empty. emplace leaves an entry that is already there alone, so the first
// row of a repeated id wins.
int CIDParseTool::LoadStaticMapNameInfoTable() {
    static const char kFailed[] = "CIDParseTool::LoadStaticMapNameInfoTable(): Load %s failed!";
    static const SColumnsFile kFile = {"ResLib\\MapNameLib.csv", 2, kFailed, kFailed, nullptr, false};
    auto& names = m_pTables->mapNames;
    names.clear();
    return LoadColumns(kFile, [&](const CsvRowReader& r) {
        SMapNameInfo m;
        m.id = r.Int(0);
        tables::CopyText(m.name, sizeof(m.name), r.Text(1));
        names.emplace(m.id, m);
    });
}

// Runs in two passes, because a level record can only be attached to a skill that is already in
// the map. Repeated, unknown or out-of-range records are reported and leave the result at 1; 0
// means that one of the two files could not be loaded.
int CIDParseTool::LoadStaticPetSkillLib() {
    auto& skills = m_pTables->petSkills;
    skills.clear();
    RecordsEnd end = ReadRecordFile("ResLib\\PetSkill.csv", 3, [&](const CsvRecordReader& r) {
        SPetSkillInfo s;
        s.id = r.Int(0);
        s.name = r.Text(1);
        s.description = r.Text(2);
        // The first record of a repeated id stays. The report reads column 0 again instead of
        // s.id, since s has been offered for moving by then.
        if (!skills.emplace(s.id, std::move(s)).second)
            ekReport(kLevelError, "在宠物技能表(PetSkill.csv) 中找到重复的技能项%d", r.Int(0));
        return true;
    });
    if (end == kNotLoaded) {
        ekReport(kLevelError, "Load PetSkill.csv Failed,Can't Load File");
        return 0;
    }
    int record = 0;
    end = ReadRecordFile("ResLib\\PetSkillLevel.csv", 8, [&](const CsvRecordReader& r) {
        // Counted before the checks, so the reports number the records from 1.
        ++record;
        // The key packs level x 65536 + skill id.
        const int32_t key = r.Int(0);
        // A key of 196620 is 3 x 65536 + 12: the remainder 12 finds the skill and the quotient 3
        // is the level.
        auto skill = skills.find(key % 65536);
        if (skill == skills.end()) {
            ekReport(kLevelError,
                     "宠物技能等级 (PetSkillLevel.csv) 中出现了技能表(PetSkill.csv)中未出现的技能等级, "
                     "\t\t\t\t\t\t\t第%d行(除去空行、注释)",
                     record);
            return true;
        }
        const int32_t level = key / 65536;
        // Levels count from 1 but the array from 0, so this test has to come before the index
        // below. A key under 65536 yields level 0 and ends here.
        if (level < 1 || level > kLevelCount) {
            ekReport(kLevelError, "宠物技能等级%d超出范围, 第%d行(除去空行、注释)", level, record);
            return true;
        }
        SPetSkillLevel& block = skill->second.levels[level - 1];
        block.text = r.Text(7);
        // Each backslash in the text column stands for a line break; one more break is added after
        // the last line.
        std::replace(block.text.begin(), block.text.end(), '\\', '\n');
        block.text += '\n';
        // Columns 1 and 2 fill the two fields crosswise: the later column is requirementA.
        block.requirementB = r.Int(1);
        block.requirementA = r.Int(2);
        // Columns 3 to 6 are stored still packed, in the same form as the key.
        for (int i = 0; i < 4; ++i)
            block.prerequisites[i] = r.Int(3 + i);
        return true;
    });
    if (end == kNotLoaded) {
        ekReport(kLevelError, "Load PetSkillLevel.csv Failed,Can't Load File");
        // Without the level file the skills would only hold default levels, so the table is
        // emptied rather than left half filled.
        skills.clear();
        return 0;
    }
    return 1;
}

// Reads the screen positions into a local map first, then builds the trees and looks up each
// cell's place there. A missing file returns 0 with the trees empty, since both files are opened
// before the first tree is made. A line that cannot be read is reported and skipped.
int CIDParseTool::LoadStaticPetSkillTree() {
    auto& trees = m_pTables->petSkillTrees;
    trees.clear();
    if (!Open("ResLib\\PetSkillPos.csv", "\n")) {
        ekReport(kLevelError, "IDParseTool : LoadStaticPetSkillTree 失败, 文件ResLib\\PetSkillPos.csv不存在");
        return 0;
    }
    std::map<int64_t, CellPosition> positions;
    // Line numbers in the reports of this method start at 0, in both loops.
    int line = 0;
    for (const std::string& text : tables::ReadLines(*this)) {
        int16_t row = 0, column = 0, x = 0, y = 0;
        tables::LineScanner scan(text);
        scan >> row >> column >> x >> y;
        if (scan.Failed())
            ekReport(kLevelError, "文件ResLib\\PetSkillPos.csv第%d行(除注释、空行)解析失败", line);
        else
            positions[CellKey(row, column)] = {x, y};
        ++line;
    }

    // This parser is the source of the lines for both files, so the second one may be opened only
    // when the first loop is done.
    if (!Open("ResLib\\PetSkillTree.csv", "\n")) {
        ekReport(kLevelError, "IDParseTool : LoadStaticPetSkillTree 失败, 文件ResLib\\PetSkillTree.csv不存在");
        return 0;
    }
    line = 0;
    for (const std::string& text : tables::ReadLines(*this)) {
        // Taken and advanced at once, because the continue paths below would skip a step at the
        // end of the loop.
        const int n = line++;
        int32_t colour = 0, number = 0, mask = 0;
        tables::LineScanner scan(text);
        scan >> colour >> number >> mask;
        if (scan.Failed()) {
            ekReport(kLevelError, "LoadStaticPetSkillTree　分析PetSkillTree.csv 第%d行(除注释、空行)失败", n);
            continue;
        }
        // The entry for a colour is made by its first readable line, even when a check below then
        // skips that line.
        SPetSkillPos& pos = trees[colour];
        pos.skillColour = colour;
        // Numbers 1 to 3 select trees[0] to trees[2]; anything else would index outside the array.
        if (number < 1 || number > 3) {
            ekReport(kLevelError, "宠物类型%d的技能树编号%d越界, PetSkillTree.csv第%d行(除注释、空行)", colour, number, n);
            continue;
        }
        SPetSkillTree& tree = pos.trees[number - 1];
        // A tree counts as present once it has a cell. The earlier line is kept and the repeated
        // one dropped.
        if (!tree.cells.empty()) {
            ekReport(kLevelError, "发现重复的技能树%d, PetSkillTree.csv第%d行(除注释、空行)", number - 1, n);
            continue;
        }
        tree.abilityMask = mask;
        scan.Name(tree.name);
        // The rest of the line is a run of id, row and column. The scanner fails when no full
        // triple is left, which is the normal way out, so nothing is reported.
        for (;;) {
            int32_t id = 0, row = 0, column = 0;
            scan >> id >> row >> column;
            if (scan.Failed())
                break;
            // Starts as a square at 0, 0. A skill without a position is reported but still joins
            // the tree with this box.
            SPetSkillCell cell{id, 0, 0, kCellSize, kCellSize};
            auto at = positions.find(CellKey(row, column));
            if (at == positions.end()) {
                ekReport(kLevelError, "找不到行%d列%d对应的技能坐标", row, column);
            } else {
                cell.left = at->second.x;
                cell.top = at->second.y;
                // A position of 100, 60 gives a right edge of 140 and a bottom edge of 100.
                cell.right = cell.left + kCellSize;
                cell.bottom = cell.top + kCellSize;
            }
            tree.cells.push_back(cell);
        }
    }
    return 1;
}

// Fills a flat array indexed by effect code. It is zeroed first, so a code without a row reads as
// image 0, and rows with the same code overwrite each other.
int CIDParseTool::LoadEffect2NpcImg() {
    static const char kFailed[] = "CIDParseTool::LoadEffect2NpcImg(): Load %s failed!";
    static const SColumnsFile kFile = {"ResLib\\effectcode2ImgID.csv", 2, kFailed, kFailed,
                                       "CIDParseTool::LoadEffect2NpcImg(): %s is Empty!", false};
    int32_t* images = m_pTables->effectImages;
    std::fill(images, images + Tables::kEffectCodes, 0);
    return LoadColumns(kFile, [&](const CsvRowReader& r) {
        // Codes beyond the table share its last entry.
        images[std::min<uint32_t>(uint32_t(r.Int(0)), Tables::kEffectCodes - 1)] = r.Int(1);
    });
}

// Keeps only the ids, for the membership test in IsMazeMap. Once the file is open the result is 1,
// even if no token was a number.
int CIDParseTool::LoadStaticMazeTable() {
    auto& mazes = m_pTables->mazes;
    mazes.clear();
    if (!Open("ResLib\\maze.csv", ",")) {
        ekReport(kLevelError, "Load Maze.csv Failed,Can't Load File");
        return 0;
    }
    // Only tokens that are numbers name maps: the "," between them and the
    // empty token at the end do not stand for map 0.
    while (!IsEnd()) {
        const char* token = NextToken();
        if (!IsSeparatorToken() && tables::ReadsAsNumber(token))
            mazes.insert(tables::ToInt(token));
    }
    return 1;
}

// The clearing is passed in as a callback, so LoadRecords decides when the old table goes. Column
// 2 does not become a field of its own; it only supplies the stem of the icon path.
int CIDParseTool::LoadStaticSpecialStatusLib() {
    auto& statuses = m_pTables->statuses;
    return LoadRecords("ResLib\\SpecialStatusLib.csv", 6, true, "CIDParseTool::LoadStaticSpecialStatusLib() failed!",
                       [&] { statuses.clear(); },
                       [&](const CsvRecordReader& r) {
                           SSpecialStatusInfo s;
                           s.id = r.Int(0);
                           s.name = r.Text(1);
                           s.valueA = r.Int(3);
                           s.valueB = r.Int(4);
                           s.description = r.Text(5);
                           // The finished path is cut to 259 characters at most.
                           s.icon = ("UIGame\\Icon\\" + r.Text(2) + ".mgff").substr(0, 259);
                           // A record with a negative id or valueA is not stored, and LoadRecords
                           // is told so by the false.
                           if (s.id < 0 || s.valueA < 0)
                               return false;
                           statuses.emplace(s.id, std::move(s));
                           return true;
                       });
}

// The first three columns together form the key. Assignment is used here, so the last record of a
// repeated key wins.
int CIDParseTool::LoadStaticStatusPropDescLib() {
    auto& texts = m_pTables->statusPropDesc;
    return LoadRecords("ResLib\\StatusPropDesc.csv", 4, true, "CIDParseTool::LoadStaticStatusPropDescLib() failed!",
                       [&] { texts.clear(); },
                       [&](const CsvRecordReader& r) {
                           texts[std::make_tuple(r.Int(0), r.Int(1), r.Int(2))] = r.Text(3);
                           return true;
                       });
}

// Shadow numbers are capped at 7, so a 9 in the file is stored as 7. Only the upper end is
// limited. The first row of an image wins.
int CIDParseTool::LoadNpcShadowMap() {
    static const char kFailed[] = "CIDParseTool::LoadNpcShadowMap(): Load %s failed!";
    static const SColumnsFile kFile = {"ResLib\\NpcShadow.csv", 2, kFailed, kFailed,
                                       "CIDParseTool::LoadNpcShadowMap(): %s is Empty!", false};
    auto& shadows = m_pTables->npcShadows;
    shadows.clear();
    return LoadColumns(kFile, [&](const CsvRowReader& r) { shadows.emplace(r.Int(0), std::min(r.Int(1), 7)); });
}

int CIDParseTool::LoadStaticMapHls() {
    auto& hls = m_pTables->mapHls;
    return LoadRecords("ResLib\\maphls.csv", 7, false, "Load maphls.csv Failed,Can't Load File", [&] { hls.clear(); },
                       [&](const CsvRecordReader& r) {
                           SMapHls h;
                           h.map = r.Int(0);
                           h.first[0] = r.Int(1);
                           // The last two columns of each triple change places: 10, 20, 30 in the
                           // file is stored as 10, 30, 20. The second triple, columns 4 to 6,
                           // follows the same pattern.
                           h.first[1] = r.Int(3);
                           h.first[2] = r.Int(2);
                           h.second[0] = r.Int(4);
                           h.second[1] = r.Int(6);
                           h.second[2] = r.Int(5);
                           hls[h.map] = h;
                           return true;
                       });
}

int CIDParseTool::LoadStaticMarrySkill() {
    auto& skills = m_pTables->marrySkills;
    return LoadRecords("ResLib\\MarrySkill.csv", 5, false, "Load MarrySkill.csv Failed,Can't Load File",
                       [&] { skills.clear(); },
                       [&](const CsvRecordReader& r) {
                           // The braces follow the field order of SMarrySkill, not the column
                           // order: column 1 is text1 and comes after the numbers.
                           SMarrySkill s{r.Int(0), r.Int(2), r.Int(3), r.Text(1), r.Text(4)};
                           // Kept by order; equal orders stay in file order.
                           std::vector<SMarrySkill>& list = skills[s.id];
                           // Finds the first entry with a greater order. With orders 1, 2, 2, 5 in
                           // the list, a new 2 goes in front of the 5. The search reads s.order,
                           // so it must precede the move of s.
                           auto at = std::upper_bound(list.begin(), list.end(), s.order,
                                                      [](int32_t order, const SMarrySkill& m) { return order < m.order; });
                           list.insert(at, std::move(s));
                           return true;
                       });
}

int CIDParseTool::LoadStaticMapIndexTable() {
    auto& index = m_pTables->mapIndex;
    return LoadRecords("ResLib\\mapindextable.csv", 2, false, "Load mapindextable.csv Failed,Can't Load File",
                       [&] { index.clear(); },
                       [&](const CsvRecordReader& r) {
                           index[r.Int(0)] = r.Int(1);
                           return true;
                       });
}

// Returns null for an unknown id. The pointer leads into the table itself and must not be kept
// across a reload.
const char* CIDParseTool::GetMapName(int id) const {
    const SMapNameInfo* m = FindIn(m_pTables->mapNames, id);
    return m ? m->name : nullptr;
}

const SPetSkillInfo* CIDParseTool::GetPetSkill(int id) const { return FindIn(m_pTables->petSkills, id); }

const SPetSkillPos* CIDParseTool::GetPetSkillPos(int skillColour) const {
    return FindIn(m_pTables->petSkillTrees, skillColour);
}

// Uses the same clamp as the loader. The unsigned cast turns a negative code into a huge number,
// so -1 also reads the last entry.
int CIDParseTool::GetEffectImage(int code) const {
    return m_pTables->effectImages[std::min<uint32_t>(uint32_t(code), Tables::kEffectCodes - 1)];
}

bool CIDParseTool::IsMazeMap(int id) const { return m_pTables->mazes.count(id) != 0; }

const SSpecialStatusInfo* CIDParseTool::GetSpecialStatus(int id) const { return FindIn(m_pTables->statuses, id); }

// 0 is returned for an image without a row and cannot be told from a row that says 0.
int CIDParseTool::GetNpcShadow(int image) const {
    const int32_t* shadow = FindIn(m_pTables->npcShadows, image);
    return shadow ? *shadow : 0;
}

const SMapHls* CIDParseTool::GetMapHls(int id) const { return FindIn(m_pTables->mapHls, id); }

// An id gets its list together with its first record, so an unknown id yields null and not an
// empty list.
const std::vector<SMarrySkill>* CIDParseTool::GetMarrySkills(int id) const {
    return FindIn(m_pTables->marrySkills, id);
}

// Hands out the live table, not a copy; a reload changes it under the caller.
const std::map<int32_t, std::vector<SMarrySkill>>& CIDParseTool::GetMarrySkillTable() const {
    return m_pTables->marrySkills;
}

// -1 marks an unknown id, which leaves 0 free as a real index.
int CIDParseTool::GetMapIndex(int id) const {
    const int32_t* file = FindIn(m_pTables->mapIndex, id);
    return file ? *file : -1;
}
