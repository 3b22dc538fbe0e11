// Tables 31 to 33, 41, 43 to 45 and 48: recipes and their products, the
// "65535" texts, item status conditions, vehicles, containers, enhancement.
#include "client/data/RecipeTables.h"

#include <cstring>
#include <sstream>

#include "base/ekReport.h"
#include "client/data/CIDParseTables.h"
#include "client/data/TableReaders.h"
#include "client/shell/text/GameString.h"

using tables::CsvRecordReader;
using tables::CsvRowReader;

// Less one each for branch 0 these make 2 + 7 + 3 = 12, the number of names GetBranchName loads,
// so a change here must be matched there.
const int kProduceBranchCounts[3] = {3, 8, 4};

namespace {

// A line has seven leading numbers, six pairs of item and count, a name and a description: 7 + 12
// + 2 = 21.
enum { kRecipeFields = 21, kMaterialPairs = 6 };

// Reads the number at the front of the field and ignores what follows, so "12abc" gives 12. A
// field without a number or with one too big for int fails and leaves out unchanged.
bool ReadNumber(const std::string& field, int32_t& out) {
    std::istringstream s(field);
    int v = 0;
    s >> v;
    if (s.fail())
        return false;
    out = v;
    return true;
}

// One complete recipe line; false when a field does not hold.
bool ParseRecipe(const std::string (&fields)[kRecipeFields], SRecipeInfo& r) {
    int32_t v[19] = {};
    // The seven leading numbers and the first material pair must be present and not negative; 0 is
    // allowed.
    for (int i = 0; i <= 8; ++i)
        if (fields[i].empty() || !ReadNumber(fields[i], v[i]) || v[i] < 0)
            return false;
    // The other five pairs are optional. Reading stops at the first empty field, and the values
    // after it stay 0, which ends the material list below.
    for (int i = 9; i <= 18 && !fields[i].empty(); ++i)
        if (!ReadNumber(fields[i], v[i]))
            return false;
    // Longer texts are refused, not cut: one byte is kept for the terminator, so a name may have
    // 127 bytes and a description 512.
    if (fields[19].size() > sizeof(r.name) - 1 || fields[20].size() > sizeof(r.description) - 1)
        return false;
    r.id = v[0];
    r.order = v[1];
    r.kind = v[2];
    r.level = v[3];
    r.product = v[4];
    r.value5 = v[5];
    r.branch = v[6];
    // Takes pairs up to the first without a positive item and count. Values 501, 2, 502, 1, 0, 0
    // give two materials, and any pair after the gap is ignored.
    for (int i = 7; i < 7 + 2 * kMaterialPairs; i += 2) {
        if (v[i] <= 0 || v[i + 1] < 1)
            break;
        r.materials.push_back({v[i], v[i + 1]});
    }
    tables::CopyText(r.name, sizeof(r.name), fields[19]);
    tables::CopyText(r.description, sizeof(r.description), fields[20]);
    return true;
}

}  // namespace

// Collects tokens into fields and counts commas until a newline closes the record. The delimiters
// arrive as tokens of their own, which is how an empty field is noticed. One bad line fails the
// whole table.
int CIDParseTool::LoadStaticRecipeTable() {
    static const char kPath[] = "ResLib\\RecipeLib.csv";
    auto& recipes = m_pTables->recipes;
    // Every failure empties the table, so no caller finds half of it.
    auto fail = [&] {
        recipes.clear();
        ekReport(kLevelError, "CIDParseTool::LoadStaticRecipeTable(): Load %s failed! line = %d", kPath, GetLine());
        return 0;
    };
    recipes.clear();
    if (!Open(kPath, ",\n"))
        return fail();
    std::string fields[kRecipeFields];
    int index = 0;
    auto clear = [&] {
        for (auto& f : fields)
            f.clear();
        index = 0;
    };
    for (;;) {
        const char* token = NextToken();
        // An empty token alone does not end the loop; the reader must also report its end.
        if (!*token && IsEnd())
            return 1;
        if (std::strcmp(token, ",") == 0) {
            // A comma moves on to the next field. A full line has 20 of them, so the 21st would
            // index past the array and fails the load.
            if (++index >= kRecipeFields)
                return fail();
        } else if (std::strcmp(token, "\n") == 0) {
            // A line without a comma, such as a blank one, is skipped and not treated as an error.
            if (index == 0) {
                clear();
                continue;
            }
            // The index must stand on the description, the last field; a line with fewer commas is
            // incomplete.
            if (index != kRecipeFields - 1)
                return fail();
            SRecipeInfo r;
            if (!ParseRecipe(fields, r))
                return fail();
            recipes.emplace(r.id, std::move(r));
            // Without this, an empty field in the next line would keep this line's text.
            clear();
        } else {
            fields[index] = token;
        }
    }
}

int CIDParseTool::LoadStaticRecipeProductLib() {
    static const char kPath[] = "ResLib\\RecipeProductProp.csv";
    auto& products = m_pTables->recipeProducts;
    products.clear();
    // Only the newline is given as a delimiter here, unlike the recipe table, which also names the
    // comma.
    if (!Open(kPath, "\n")) {
        ekReport(kLevelError, "IDParseTool : LoadStaticRecipeProductLib 失败, 文件ResLib\\RecipeProductProp.csv不存在");
        return 0;
    }
    if (!ReadPropertyLines(*this, products)) {
        // Lines read before the bad one are dropped too, so the table is complete or empty.
        products.clear();
        ekReport(kLevelError, "CIDParseTool::LoadStaticRecipeProductLib(): Load %s failed!", kPath);
        return 0;
    }
    return 1;
}

int CIDParseTool::LoadStatic65535PropLib() {
    static const char kFailed[] = "CIDParseTool::LoadStatic65535PropLib(): Load %s failed! line = %d";
    static const SColumnsFile kFile = {"ResLib\\65535PropLib.csv", 2, kFailed, kFailed, nullptr, true};
    auto& props = m_pTables->props65535;
    props.clear();
    return LoadColumns(kFile, [&](const CsvRowReader& r) {
        S65535Prop p;
        p.id = r.Int(0);
        // 513 is the 512 bytes of text plus the terminator.
        tables::CopyText(p.text, 513, r.Text(1));
        // The key is unsigned, so an id of -1 is stored under 4294967295; Get65535Prop makes the
        // same conversion to find it.
        props.emplace(uint32_t(p.id), p);
    });
}

int CIDParseTool::LoadStaticItemStatusPropLib() {
    auto& items = m_pTables->itemStatusProps;
    return LoadRecords("ResLib\\ItemStatusPropLib.csv", 3, true, "CIDParseTool::LoadStaticItemStatusPropLib() failed!",
                       [&] { items.clear(); },
                       [&](const CsvRecordReader& r) {
                           // Rows with the same item gather in one record: 7,1,10 and 7,2,20 give
                           // item 7 two conditions. A later row with the same status key replaces
                           // the value.
                           SItemStatusProp& item = items[r.Int(0)];
                           item.itemId = r.Int(0);
                           item.conditions[r.Int(1)] = r.Int(2);
                           return true;
                       });
}

int CIDParseTool::LoadVehicleInfoLib() {
    auto& vehicles = m_pTables->vehicles;
    return LoadRecords("ResLib\\VehicleInfo.csv", 6, true, "CIDParseTool::LoadVehicleInfoLib() failed!",
                       [&] { vehicles.clear(); },
                       [&](const CsvRecordReader& r) {
                           SVehicleInfo v{r.Int(0), r.Int(1), r.Int(2), r.Int(3), r.Int(4), r.Int(5)};
                           // Any kind is accepted; counts and images must not be negative.
                           if (v.id < 0 || v.itemCapacity < 0 || v.partSlots < 0 || v.image1 < 0 || v.image2 < 0) {
                               ekReport(kLevelError, "记录无效, ID: %d", v.id);
                               return false;
                           }
                           vehicles.emplace(v.id, v);
                           return true;
                       });
}

int CIDParseTool::LoadStaticVehiclePartLib() {
    auto& parts = m_pTables->vehicleParts;
    return LoadRecords("ResLib\\VehiclePart.csv", 4, true, "CIDParseTool::LoadStaticVehiclePartLib() failed!",
                       [&] { parts.clear(); },
                       [&](const CsvRecordReader& r) {
                           // The columns are not in the order of the struct: the slot comes from
                           // the last column, after the two texts.
                           parts.emplace(r.Int(0), SVehiclePart{r.Int(0), r.Int(3), r.Text(1), r.Text(2)});
                           return true;
                       });
}

int CIDParseTool::LoadStaticContainerInfoLib() {
    auto& containers = m_pTables->containers;
    return LoadRecords("ResLib\\ContainerInfoLib.csv", 3, true, "CIDParseTool::LoadStaticContainerInfoLib() failed!",
                       [&] { containers.clear(); },
                       [&](const CsvRecordReader& r) {
                           // Columns 1 and 2 change places: the row 900,5,20 gives capacity 20 and
                           // value 5.
                           containers.emplace(r.Int(0), SContainerInfo{r.Int(0), r.Int(2), r.Int(1)});
                           return true;
                       });
}

int CIDParseTool::LoadStaticEnhancePointLib() {
    auto& points = m_pTables->enhancePoints;
    return LoadRecords("ResLib\\EnhancePointLib.csv", 3, true, "CIDParseTool::LoadStaticEnhancePointLib() failed!",
                       [&] { points.clear(); },
                       [&](const CsvRecordReader& r) {
                           points.emplace(r.Int(0), SEnhancePoint{r.Int(0), r.Int(1), r.Int(2)});
                           return true;
                       });
}

// RecipeData stores this pointer in its lists. Loading the recipe table again destroys the
// records, so those lists must be rebuilt afterwards.
const SRecipeInfo* CIDParseTool::GetRecipe(int id) const { return FindIn(m_pTables->recipes, id); }

const SRecipeProductList* CIDParseTool::GetRecipeProduct(int id) const { return FindIn(m_pTables->recipeProducts, id); }

const S65535Prop* CIDParseTool::Get65535Prop(int id) const { return FindIn(m_pTables->props65535, uint32_t(id)); }

const SItemStatusProp* CIDParseTool::GetItemStatusProp(int item) const { return FindIn(m_pTables->itemStatusProps, item); }

// An id without a record is logged as an error here and in GetVehiclePart, while the other record
// lookups return null silently.
const SVehicleInfo* CIDParseTool::GetVehicleInfo(int id) const {
    const SVehicleInfo* v = FindIn(m_pTables->vehicles, id);
    if (!v)
        ekReport(kLevelError, "VehicleInfo.csv中找不到ID为%d的记录", id);
    return v;
}

const SVehiclePart* CIDParseTool::GetVehiclePart(int id) const {
    const SVehiclePart* p = FindIn(m_pTables->vehicleParts, id);
    if (!p)
        ekReport(kLevelError, "VehiclePart.csv中找不到ID为%d的记录", id);
    return p;
}

const SContainerInfo* CIDParseTool::GetContainerInfo(int item) const { return FindIn(m_pTables->containers, item); }

const SEnhancePoint* CIDParseTool::GetEnhancePoint(int id) const { return FindIn(m_pTables->enhancePoints, id); }

namespace {

// The texts of "<prefix>1" to "<prefix><count>" from the string table.
std::vector<std::string> NameList(const char* prefix, int count) {
    std::vector<std::string> names;
    // The keys count from 1: "STR_PROD" with count 3 reads STR_PROD1, STR_PROD2 and STR_PROD3.
    for (int i = 0; i < count; ++i)
        names.emplace_back(GetGameStringByKey((prefix + std::to_string(i + 1)).c_str()));
    return names;
}

// Kinds count from 1 and the vector from 0. The returned text belongs to the vector, so the
// callers keep theirs static.
const char* NameOf(const std::vector<std::string>& names, int kind) {
    return kind >= 1 && size_t(kind) <= names.size() ? names[size_t(kind) - 1].c_str() : nullptr;
}

}  // namespace

// The names are read once, at the first call, so the string table must be loaded by then and a
// later change to it doesn't show. The same holds for the name getters below.
const char* CIDParseTool::GetGatherName(int kind) const {
    static const std::vector<std::string> names = NameList("STR_GATHER", 4);
    return NameOf(names, kind);
}

const char* CIDParseTool::GetProduceName(int kind) const {
    static const std::vector<std::string> names = NameList("STR_PROD", 3);
    return NameOf(names, kind);
}

const char* CIDParseTool::GetProducePrefix(int kind) const {
    static const std::vector<std::string> names = NameList("STR_PROD_PRE", 3);
    return NameOf(names, kind);
}

const std::string* CIDParseTool::GetBranchName(int kind, int branch) const {
    // Branch names run on from kind to kind; branch 0 (any) has none.
    static const std::vector<std::string> names = NameList("STR_XBRANCH", 12);
    // The kind is checked before it indexes the counts. Branch 0 is refused because it has no name
    // of its own.
    if (kind < 1 || kind > 3 || branch <= 0 || branch >= kProduceBranchCounts[kind - 1])
        return nullptr;
    // Skips the named branches of the lower kinds. Kind 2, branch 3 starts at 2 and adds 2 for
    // kind 1, giving index 4, which is STR_XBRANCH5. Kind 3, branch 3 gives 2 + 2 + 7 = 11, the
    // last name.
    int index = branch - 1;
    for (int k = 0; k < kind - 1; ++k)
        index += kProduceBranchCounts[k] - 1;
    return &names[size_t(index)];
}
