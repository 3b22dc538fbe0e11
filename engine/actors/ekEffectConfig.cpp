// Reading "effect.ini": records of five comma-separated fields ended by a
// semicolon; effects are numbered by their order in the file.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/ekFile.h"
#include "base/ekReport.h"
#include "engine/actors/ekSpecEffect.h"
#include "engine/actors/ekSpecEffectState.h"
#include "engine/core/ekTextTokenizer.h"

// Opens the image and appends its record; the position in s.effects is the effect's number, so
// nothing is appended when the open fails. Needs the image source in the shared state to be set
// beforehand.
int ekSpecEffect::AddEffect(const char* name, int period, int front, int additive) {
    ekspec::State& s = ekspec::Get();
    if (!name || !s.images)
        return 0;
    char path[kMaxPath];
    std::snprintf(path, sizeof path, "%s\\%s.mgff", ekspec::kMagicFolder, name);
    const int h = s.images->Open(path, nullptr, 0);
    if (h < 0) {
        ekReport(kLevelError, "ekSpecEffect::AddEffect(%s):Load File failed!", name);
        return 0;
    }
    // A rate above 1000 frames per second would give period 0, and Update
    // could never use the time up.
    ekEffectRecord r = ekspec::EmptyRecord(period < 1 ? 1 : period);
    r.handle = h;
    r.frameCount = s.images->GetFrameCount(h);
    // One full pass in milliseconds: 12 frames per second gives a period of 1000 / 12 = 83, and
    // ten frames then last 830.
    r.duration = r.period * r.frameCount;
    r.front = front ? 1 : 0;
    r.additive = additive ? 1 : 0;
    s.effects.push_back(r);
    return 1;
}

// Replaces the whole effect list from the file. Fields gather in locals until a semicolon hands
// them to AddEffect. An error after the list was emptied returns 0 and keeps the records added so
// far.
int ekSpecEffect::LoadEffectConfig(const char* file) {
    ekspec::State& s = ekspec::Get();
    if (!file || !*file)
        return 0;
    char path[kMaxPath];
    std::snprintf(path, sizeof path, "%s\\%s", "ResLib", file);
    ekTextTokenizer tok;
    tok.SetSeparators(",;\n");
    // Tested before the old effects are dropped, so a file that cannot be read leaves the current
    // list as it was.
    if (!tok.LoadFile(path))
        return 0;

    // The records hold the image handles, so these are closed before clear() forgets them.
    if (s.images)
        for (const ekEffectRecord& r : s.effects)
            if (r.handle >= 0)
                s.images->Close(r.handle);
    s.effects.clear();

    int field = 0, fps = 1, front = 0, additive = 0, records = 0;
    std::string name;
    bool lastComma = false;
    while (!tok.IsEnd()) {
        const char* t = tok.NextToken();
        if (tok.IsSeparatorToken()) {
            const char c = t[0];
            if (c == ',') {
                // Two commas in a row mean an empty field, which fails the load; a value,
                // semicolon or line end in between resets the flag.
                if (lastComma) {
                    ekReport(kLevelError, "ekSpecEffect::LoadEffectConfig(%s): error data in record %d! File Position = %d.",
                             file, records, tok.GetOffset());
                    return 0;
                }
                // field counts the commas of the record, so 0 to 4 are its five fields and a fifth
                // comma is one too many.
                if (++field > 4) {
                    ekReport(kLevelError,
                             "ekSpecEffect::LoadEffectConfig(%s): Too much data in one record! File Position = %d.", file,
                             tok.GetOffset());
                    return 0;
                }
                lastComma = true;
                continue;
            }
            lastComma = false;
            if (c == ';') {
                // A wrong field count is only reported; the record still goes to AddEffect with
                // the values it has.
                if (field != 4)
                    ekReport(kLevelError,
                             "ekSpecEffect::LoadEffectConfig(%s):Error data record in effect index file! Line: %d. File "
                             "Position = %d",
                             file, tok.GetLine(), tok.GetOffset());
                // One failed effect ends the load. Skipping it would shift the numbers of all
                // effects after it.
                if (!AddEffect(name.c_str(), 1000 / fps, front, additive)) {
                    ekReport(kLevelError, "ekSpecEffect::LoadEffectConfig(%s):Call AddEffect() error!", file);
                    return 0;
                }
                ++records;
                fps = 1;
                front = 0;
                additive = 1;
                name.clear();
                field = 0;
            } else if (c == '\n') {
                // A line end does not close a record; only the semicolon does, so a record may run
                // over several lines.
                ekReport(0, "LoadEffectConfig(): Get %d Lines!", tok.GetLine());
            } else {
                ekReport(kLevelError, "ekSpecEffect::LoadEffectConfig(%s): Unknown Token:%s! File Position = %d.", file, t,
                         tok.GetOffset());
                return 0;
            }
            continue;
        }
        lastComma = false;
        // An empty token at the end of the file is the normal finish. Fields read since the last
        // semicolon are then dropped.
        if (!*t) {
            if (tok.IsEnd())
                break;
            ekReport(kLevelError, "ekSpecEffect::LoadEffectConfig(%s): Load index data failed! File Position = %d.",
                     file, tok.GetOffset());
            return 0;
        }
        switch (field) {
        case 1: {
            const int v = ParseNumber(t);
            // Keeps fps at 1 or more, because 1000 is divided by it when the record closes.
            fps = v > 0 ? v : 1;
            break;
        }
        case 2: front = ParseNumber(t) != 0; break;
        case 3: additive = ParseNumber(t) != 0; break;
        // Takes at most kNameChars characters of a longer name.
        case 4: name.assign(t, strnlen(t, kNameChars)); break;
        default: break;
        }
    }
    ekReport(1, "ekSpecEffect::LoadEffectConfig(%s): %d effect loaded!", file, int(s.effects.size()));
    return 1;
}
