// "CharPartDB.csv": one line per piece image, eight comma-separated values
// {slot, piece, model, image, hue, lightness, saturation, tag}.
#include "engine/actors/ekCharPartDB.h"

#include <map>
#include <tuple>

#include "base/ekReport.h"
#include "engine/core/ekTextTokenizer.h"

namespace {

using Key = std::tuple<int8_t, int32_t, int8_t>;

// Built on first use and shared by the loader and both lookups.
std::map<Key, ekCharPartEntry>& Table() {
    static std::map<Key, ekCharPartEntry> table;
    return table;
}

struct Line {
    int32_t v[8];
    // Piece and image start at -1 so that Store drops a line that leaves either out.
    explicit Line(int model) : v{255, -1, model, -1, 0, 0, 0, 0} {}
};

void Store(const Line& l) {
    const int piece = l.v[1], model = l.v[2], image = l.v[3];
    if (piece < 0 || (model != 0 && model != 1) || image < 0)
        return;
    ekCharPartEntry e;
    e.image = int16_t(image);
    e.key.hue = l.v[4];
    e.key.lightness = l.v[5];
    e.key.saturation = l.v[6];
    e.tag = l.v[7];
    // The first line of a key counts.
    Table().emplace(Key(int8_t(l.v[0]), piece, int8_t(model)), e);
}

}  // namespace

// Empties the table first, so entry pointers handed out earlier dangle after a reload. A failure
// part way keeps the lines stored before it.
int LoadCharPartDB(const char* path) {
    Table().clear();
    ekTextTokenizer tok;
    tok.SetSeparators(",\n");
    if (!path || !tok.LoadFile(path)) {
        ekReport(kLevelError, "LoadCharPartDB(%s) failed!", path ? path : "");
        return 0;
    }
    int model = 0, column = 0;
    Line line(model);
    for (;;) {
        const char* t = tok.NextToken();
        if (tok.IsSeparatorToken()) {
            if (t[0] == ',') {
                ++column;
            } else if (t[0] == '\n') {
                // The next line starts with this line's model, so a line that leaves the model
                // column empty takes the one above.
                model = line.v[2];
                line = Line(model);
                column = 0;
            } else {
                ekReport(kLevelError, "LoadCharPartDB(%s): Unknown Token:%s! File Position = %d.", path, t,
                         tok.GetOffset());
                return 0;
            }
            continue;
        }
        if (!*t) {
            if (tok.IsEnd())
                return 1;
            ekReport(kLevelError, "LoadCharPartDB(%s): Load data failed! File Position = %d.", path, tok.GetOffset());
            return 0;
        }
        // Values past the eighth column are reported and skipped; the line itself was already
        // stored at column 7.
        if (column > 7) {
            ekReport(kLevelWarning, "LoadCharPartDB(%s):Too long data! File Position = %d.", path, tok.GetOffset());
            continue;
        }
        line.v[column] = ParseNumber(t);
        // The tag completes a line: one without a value in the eighth column never reaches Store.
        if (column == 7)
            Store(line);
    }
}

// Slots are keyed as int8_t, so 255, the default of a line without a slot, and -1 find the same
// entry. The range check keeps other values from wrapping onto a wrong key.
const ekCharPartEntry* ekGetCharPartEntry(int part, int piece, int model) {
    if (part < -128 || part > 255 || model < -128 || model > 127)
        return nullptr;
    auto it = Table().find(Key(int8_t(part), piece, int8_t(model)));
    return it == Table().end() ? nullptr : &it->second;
}

int ekGetCharPartValue(int part, int piece, int model) {
    const ekCharPartEntry* e = ekGetCharPartEntry(part, piece, model);
    return e ? e->image : -1;
}
