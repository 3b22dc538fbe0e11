// Tables 17 to 20, the fight scene's ".ini" tables: rows of numbers
// separated by "," and ended by ";", most of them indexed by monster id.
#include "client/data/FightTables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/ekReport.h"
#include "client/data/CIDParseTables.h"

// Empties the tables before a reload and after a failed allocation. Pointers handed out by the
// sound getters into the freed tables are no longer valid after this.
void SFightSounds::Release() {
    magic.reset();
    for (auto& m : monster)
        m.reset();
    for (auto& p : player)
        p.clear();
    std::memset(defaults, 0, sizeof(defaults));
}

namespace {

struct IniTexts {
    const char* indexFailed;  // with the file position
    const char* tooManyMembers;
    const char* tooManyRows;
};

// Guards every index into the per-monster arrays, as ids come from the files and from callers
// unchecked.
bool InTable(int32_t monster) { return monster >= 0 && monster < kMonsterCount; }

// Reads rows until the end of the text: value(member, token) for each
// number or name, rowEnd() at each ";". 1 at the end or the row limit, 0
// on a malformed row.
template <typename Value, typename RowEnd>
int ReadIniRows(ekTextTokenizer& t, const IniTexts& texts, int members, int limit, Value value, RowEnd rowEnd) {
    // The position in the row, moved on by each "," and not by the values, so a member left empty
    // keeps the later ones in their places.
    int member = 0;
    int rows = 0;
    for (;;) {
        const char* token = t.NextToken();
        // An empty token is either the end of the text or a failure to read on, and only IsEnd
        // tells them apart. What earlier rows stored stays in either case.
        if (!*token) {
            if (t.IsEnd())
                return 1;
            ekReport(kLevelError, texts.indexFailed, t.GetOffset());
            return 0;
        }
        if (std::strcmp(token, ",") == 0) {
            // A row of 5 members has 4 commas; a fifth would start a member the caller has no
            // place for.
            if (++member >= members) {
                ekReport(kLevelError, texts.tooManyMembers, t.GetOffset());
                return 0;
            }
        } else if (std::strcmp(token, ";") == 0) {
            rowEnd();
            member = 0;
            // Reaching the limit is logged but counts as success: the rows so far are kept and the
            // rest of the text is not read.
            if (++rows >= limit) {
                ekReport(kLevelError, "%s", texts.tooManyRows);
                return 1;
            }
        } else {
            value(member, token);
        }
    }
}

// Rows whose first member is a monster id: store(id, member, value) for
// each later value of a row whose id is in the table.
template <typename Store>
int ReadMonsterRows(ekTextTokenizer& t, const IniTexts& texts, int members, Store store) {
    // The id of the current row, -1 until its first member is read and again after each ";", so a
    // row without an id stores nothing. For "12,3,4;" it becomes 12, then store gets (12, 1, 3)
    // and (12, 2, 4).
    int32_t index = -1;
    return ReadIniRows(
        t, texts, members, kMonsterCount,
        [&](int member, const char* token) {
            const int32_t v = ParseNumber(token);
            if (member == 0)
                index = v;
            else if (InTable(index))
                store(index, member, v);
        },
        [&] { index = -1; });
}

// Used for both the monster effect and the monster image table, so a log line with these texts can
// come from either.
const IniTexts kNpcEffectTexts = {
    "LoadNpcEffect: Load index data failed! File Position = %d.",
    "LoadNpcEffect: Too many member! File Position = %d.",
    "LoadNpcEffect:Too many EffectMonster",
};

}  // namespace

// The old table is replaced before the file is opened, so a failed load does not bring the old
// values back. A failed allocation leaves a null table, which the getters test for.
int CIDParseTool::LoadMonsterAttackEffect() {
    auto& effects = m_pTables->attackEffects;
    effects.reset(new (std::nothrow) SMonsterAttackEffect[kMonsterCount]);
    if (!effects || !Open("ResLib\\MonsterAttackEffect.ini", ",;")) {
        Reset();
        return 0;
    }
    static const IniTexts kTexts = {
        "LoadMonsterAttackEffect: Load index data failed! File Position = %d.",
        "LoadMonsterAttackEffect: Too many member! File Position = %d.",
        "LoadMonsterAttackEffeft:Too many EffectMonster",
    };
    // Member 0 is the id and does not come here, so member is 1 or 2.
    const int ok = ReadMonsterRows(*this, kTexts, 3, [&](int32_t id, int member, int32_t v) {
        (member == 1 ? effects[id].first : effects[id].second) = v;
    });
    Reset();
    return ok;
}

// Fills four kinds of sound tables from one file. Everything is released first, and a failure to
// open the file or to allocate leaves them all empty.
int CIDParseTool::LoadFightSound() {
    SFightSounds& sounds = m_pTables->fightSounds;
    sounds.Release();
    if (!Open("ResLib\\FightSound.ini", ",;")) {
        Reset();
        return 0;
    }
    sounds.magic.reset(new (std::nothrow) SSoundPath[kMagicSoundCount]());
    for (auto& m : sounds.monster)
        m.reset(new (std::nothrow) SSoundPath[kMonsterCount]());
    if (!sounds.Allocated()) {
        ekReport(kLevelError, "CIDParseTool::LoadFightSound():Not enough memory! ");
        sounds.Release();
        Reset();
        return 0;
    }
    static const IniTexts kTexts = {
        "LoadFightSound: Load index data failed! File Position = %d.",
        "LoadFightSound: Too many member! File Position = %d.",
        "LoadFightSound:Too many EffectMonster",
    };
    // Members: category, monster flag, monster id or selector, number, name.
    int32_t v[4] = {};
    // Runs when the name, the last member, is read, so the four numbers before it in the row are
    // already in v. The name "hit" becomes "sound\hit.wav".
    auto apply = [&](const char* name) {
        char path[kSoundPathSize];
        // snprintf returns the length the whole path would need, so a result of kSoundPathSize or
        // more means it was cut. Such a name is skipped, and the load goes on.
        const int n = std::snprintf(path, sizeof(path), "%s\\%s.wav", "sound", name);
        if (n < 0 || n >= kSoundPathSize) {
            ekReport(kLevelWarning, "LoadFightSound: sound name too long! File Position = %d.", GetOffset());
            return;
        }
        // Category 0 is indexed by number. Categories 1 to 3 with the monster flag set go to
        // monster[0] to monster[2] by monster id. Without the flag, third picks one of two sets,
        // category 1 storing by number and 2 and 3 going to defaults[0] and defaults[1].
        const int32_t category = v[0], monsterFlag = v[1], third = v[2], number = v[3];
        if (category == 0) {
            if (number >= 0 && number < kMagicSoundCount)
                std::memcpy(sounds.magic[number].text, path, sizeof(path));
            else
                ekReport(kLevelWarning, "LoadFightSound:%d法术编号超过范围", number);
        } else if (category >= 1 && category <= 3 && monsterFlag != 0) {
            if (InTable(third))
                std::memcpy(sounds.monster[category - 1][third].text, path, sizeof(path));
            else
                ekReport(kLevelWarning, "LoadFightSound:%d怪物ID超出范围", third);
        } else if (category == 1) {
            sounds.player[third != 0 ? 1 : 0].emplace(number, path);
        } else if (category == 2 || category == 3) {
            std::memcpy(sounds.defaults[category - 2][third != 0 ? 1 : 0], path, sizeof(path));
        } else {
            ekReport(kLevelWarning, "LoadFightSound:无法识别的 音效分类类型%d", category);
        }
    };
    // v goes back to zero at each ";", so a number left out of a row counts as 0 instead of
    // keeping the value of the row before.
    const int ok = ReadIniRows(
        *this, kTexts, 5, 5000,
        [&](int member, const char* token) {
            if (member < 4)
                v[member] = ParseNumber(token);
            else
                apply(token);
        },
        [&] { std::memset(v, 0, sizeof(v)); });
    Reset();
    return ok;
}

int CIDParseTool::LoadNpcEffect() {
    auto& effects = m_pTables->monsterEffects;
    effects.reset(new (std::nothrow) SMonsterEffect[kMonsterCount]);
    if (!effects || !Open("ResLib\\MonsterEffect.ini", ",;")) {
        Reset();
        return 0;
    }
    // Members 1 to 4 go to values[0] to values[3]: the row "7,10,20,30,40;" gives monster 7 the
    // values 10, 20, 30 and 40.
    const int ok = ReadMonsterRows(*this, kNpcEffectTexts, 5,
                                   [&](int32_t id, int member, int32_t v) { effects[id].values[member - 1] = v; });
    Reset();
    return ok;
}

int CIDParseTool::LoadMonsterImgID() {
    auto& images = m_pTables->monsterImages;
    // new leaves plain integers without a value, so the fill is what makes a monster without a row
    // read as -1, the same answer GetMonsterImgID gives for an id outside the table.
    images.reset(new (std::nothrow) int32_t[kMonsterCount]);
    if (images)
        std::fill(images.get(), images.get() + kMonsterCount, -1);
    if (!images || !Open("ResLib\\MonsterImgID.ini", ",;")) {
        Reset();
        return 0;
    }
    const int ok = ReadMonsterRows(*this, kNpcEffectTexts, 2, [&](int32_t id, int, int32_t v) { images[id] = v; });
    Reset();
    return ok;
}

// Any selector other than 0 means the second set, as when loading. The pointer belongs to the
// table and lasts until the sounds are released; null means the key has no sound.
const char* CIDParseTool::GetFightSoundPath(int soundKey, int selector) const {
    const auto& sounds = m_pTables->fightSounds.player[selector != 0 ? 1 : 0];
    auto it = sounds.find(soundKey);
    return it == sounds.end() ? nullptr : it->second.c_str();
}

// Gives the category 2 sound. For an id in the table the result is not null even if the file had
// no row for it, so callers cannot take a pointer as proof of a sound.
const char* CIDParseTool::GetFightSoundIndex(int monster) const {
    const SFightSounds& sounds = m_pTables->fightSounds;
    if (!InTable(monster) || !sounds.Allocated())
        return nullptr;
    return sounds.monster[1][monster].text;
}

// As GetFightSoundIndex, but from category 3.
const char* CIDParseTool::GetFightDeathSound(int monster) const {
    const SFightSounds& sounds = m_pTables->fightSounds;
    if (!InTable(monster) || !sounds.Allocated())
        return nullptr;
    return sounds.monster[2][monster].text;
}

// Reads the category 3 rows without the monster flag. The text lies in a fixed array that Release
// zeroes, so without such a row the result is an empty string and not null.
const char* CIDParseTool::GetPlayerDeathSound(int selector) const {
    return m_pTables->fightSounds.defaults[1][selector != 0 ? 1 : 0];
}

// The second value after the id: 20 for the row "7,10,20,30,40;". 0 stands for an id outside the
// table or a table that is not loaded.
int CIDParseTool::GetMonsterEffect2(int monster) const {
    const auto& effects = m_pTables->monsterEffects;
    return InTable(monster) && effects ? effects[monster].values[1] : 0;
}

// The fourth value after the id, 40 in the same row.
int CIDParseTool::GetMonsterEffect4(int monster) const {
    const auto& effects = m_pTables->monsterEffects;
    return InTable(monster) && effects ? effects[monster].values[3] : 0;
}

// The first value after the id. Here -1 and not 0 stands for no table or an id outside it.
int CIDParseTool::GetMonsterAttackEffect(int monster) const {
    const auto& effects = m_pTables->attackEffects;
    return InTable(monster) && effects ? effects[monster].first : -1;
}

int CIDParseTool::GetMonsterAttackEffectFlag(int monster) const {
    const auto& effects = m_pTables->attackEffects;
    return InTable(monster) && effects ? effects[monster].second : -1;
}

int CIDParseTool::GetMonsterImgID(int monster) const {
    const auto& images = m_pTables->monsterImages;
    return InTable(monster) && images ? images[monster] : -1;
}
