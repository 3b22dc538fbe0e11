// The three unit tables: records of comma-separated values ended by ";",
// the first value the unit id.
#include <functional>
#include <string>
#include <vector>

#include "base/ekReport.h"
#include "engine/core/ekTextTokenizer.h"
#include "engine/actors/ekUnitImageMgr.h"

namespace {

// The messages are printf formats: unknown takes path, token and offset, the other two path and
// offset.
struct TableFormat {
    const char* unknown;
    const char* dataError;
    const char* tooMany;  // null: values past the last column are dropped silently
    // Counts values and commas together within one record, so 28 values with their 27 commas use
    // 55.
    int maxTokens;
    int columns;
};

using Values = std::vector<std::string>;

// 1 when the text was read to its end; every record with an id goes to use.
int ReadTable(ekTextTokenizer& tok, const std::string& path, const TableFormat& f,
              const std::function<void(const Values&)>& use) {
    Values values;
    bool haveId = false;
    int column = 0, tokens = 0;
    auto finish = [&] {
        // A record without any value, such as a stray ";", is dropped, but the counters are reset
        // either way.
        if (haveId)
            use(values);
        values.clear();
        haveId = false;
        column = 0;
        tokens = 0;
    };
    for (;;) {
        const char* t = tok.NextToken();
        if (tok.IsSeparatorToken()) {
            if (t[0] == ';') {
                finish();
            } else if (t[0] == ',') {
                // The column advances on the comma, not on the value, so "5,,7" puts 7 in column 2
                // and leaves column 1 empty.
                if (++tokens <= f.maxTokens)
                    ++column;
            } else {
                ekReport(kLevelError, f.unknown, path.c_str(), t, tok.GetOffset());
                return 0;
            }
            continue;
        }
        if (!*t) {
            if (tok.IsEnd()) {
                // The last record is delivered even when its closing ";" is missing.
                finish();
                return 1;
            }
            ekReport(kLevelError, f.dataError, path.c_str(), tok.GetOffset());
            return 0;
        }
        // Past the limit, values are ignored until the next ";" starts a new record.
        if (++tokens > f.maxTokens)
            continue;
        // The first value found is the id, whatever commas came before it, so the column starts
        // again at 0.
        if (!haveId) {
            haveId = true;
            column = 0;
        }
        if (column >= f.columns) {
            if (f.tooMany)
                ekReport(kLevelError, f.tooMany, path.c_str(), tok.GetOffset());
            continue;
        }
        // Growing to the column fills skipped ones with empty strings; columns after the last
        // value stay absent, and Number and Name handle those.
        if (values.size() <= size_t(column))
            values.resize(size_t(column) + 1);
        values[size_t(column)] = t;
    }
}

// A column beyond the end of the record reads as 0.
int Number(const Values& v, size_t i) { return i < v.size() ? ParseNumber(v[i].c_str()) : 0; }

// A missing column or a value of -1 gives an empty name, which Open takes as no image for that
// action.
std::string Name(const Values& v, size_t i) {
    if (i >= v.size() || ParseNumber(v[i].c_str()) == -1)
        return std::string();
    return v[i];
}

// names for actions 0..22 from column first, then the key and the fourth number.
void FillPart(ekUnitPart& p, const Values& v, size_t first) {
    for (int a = 0; a < kUnitActionCount; ++a) p.names[a] = Name(v, first + size_t(a));
    // The offsets 23 to 26 follow directly after the action names, so they must change together
    // with kUnitActionCount. In the index table, where first is 1, names fill columns 1 to 23, hue
    // is column 24 and the fourth number column 27.
    p.key.hue = Number(v, first + 23);
    p.key.saturation = Number(v, first + 24);
    p.key.lightness = Number(v, first + 25);
    p.fourth = Number(v, first + 26);
}

}  // namespace

int ekUnitImageMgr::LoadIndexFile(const char* file) {
    const std::string path = PathOf(file);
    ekTextTokenizer tok;
    tok.SetSeparators(",;");
    if (!tok.LoadFile(path.c_str()))
        return 0;
    const TableFormat f = {"ekUnitImageMgr::LoadIndexFile(%s): Unknown Token:%s! File Position = %d.",
                           "ekUnitImageMgr::LoadIndexFile(%s): Load index data failed! File Position = %d.", nullptr,
                           56, 28};
    return ReadTable(tok, path, f, [this](const Values& v) {
        ekUnitInfo& info = m_units[Number(v, 0)];
        info.id = Number(v, 0);
        ekUnitPart part;
        part.number = 0;
        FillPart(part, v, 1);
        // A repeated id replaces the whole part list, so the last record wins. Extra parts would
        // be lost too, which is why the part table is read after this one.
        info.parts.assign(1, part);
    });
}

int ekUnitImageMgr::LoadFrameTimeFile(const char* file) {
    const std::string path = PathOf(file);
    ekTextTokenizer tok;
    tok.SetSeparators(",;");
    if (!tok.LoadFile(path.c_str()))
        return 0;
    const TableFormat f = {"ekUnitImageMgr::LoadFrameTimeFile(%s): Unknown Token:%s! File Position = %d.",
                           "ekUnitImageMgr::LoadFrameTimeFile(%s): Load index data failed! File Position = %d.",
                           "ekUnitImageMgr::LoadFrameTimeFile(%s): Too much record in one line! File Position = %d.",
                           56, 24};
    return ReadTable(tok, path, f, [this](const Values& v) {
        // An id absent from the index table is created here without parts; it counts toward the
        // slots, but Open refuses it.
        ekUnitInfo& info = m_units[Number(v, 0)];
        info.id = Number(v, 0);
        info.periods.clear();
        // Column 1 is action 0: "3,100,80;" gives unit 3 a period of 100 ms for action 0 and 80 ms
        // for action 1, and GetFrameTime returns 0 for the rest.
        for (size_t i = 1; i < v.size(); ++i) info.periods.push_back(Number(v, i));
    });
}

int ekUnitImageMgr::LoadPartInfoFile(const char* file) {
    const std::string path = PathOf(file);
    ekTextTokenizer tok;
    tok.SetSeparators(",;");
    if (!tok.LoadFile(path.c_str())) {
        // The part table is optional.
        ekReport(kLevelWarning, "ekUnitImageMgr::LoadPartInfoFile(%s): Load Part DB file failed!", path.c_str());
        // A missing file lets Init go on, while a file that is present but malformed still makes
        // it fail.
        return 1;
    }
    const TableFormat f = {"ekUnitImageMgr::LoadPartInfoFile(%s): Unknown Token:%s! File Position = %d.",
                           "ekUnitImageMgr::LoadPartInfoFile(%s): Load Part data failed! File Position = %d.", nullptr,
                           58, 29};
    return ReadTable(tok, path, f, [this, &path](const Values& v) {
        const int id = Number(v, 0), written = Number(v, 1);
        auto it = m_units.find(id);
        if (it == m_units.end()) {
            ekReport(kLevelError, "ekUnitImageMgr::LoadPartInfoFile(%s): Invalid NPC:%d! Part = %d.", path.c_str(), id,
                     written);
            return;
        }
        ekUnitPart part;
        // Shifted by one because 0 is the base part: a written 0 is stored as 1. The largest int
        // is kept as it is, since adding one would overflow.
        part.number = written < 0x7FFFFFFF ? written + 1 : written;
        FillPart(part, v, 2);
        for (ekUnitPart& p : it->second.parts)
            if (p.number == part.number) {
                // A part with the same number is replaced in its old position. New ones are
                // appended, so file order decides the order in which parts are opened and drawn.
                p = part;
                return;
            }
        it->second.parts.push_back(part);
    });
}
