/*
 * Parses the "key=text" file into a map and hands its texts out by slot number. The first request
 * loads the file: NextRecord cuts it into records and Unescape turns each value into the stored
 * text. A text asked for by slot is moved out of the map into that slot, which is why CopyText,
 * which takes no slot, has to look in both places. The free functions at the end share one table,
 * made on first use, and differ in how they get the slot and in what they give for a missing key.
 */
#include "client/shell/text/GameString.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <set>

#include "base/ekFile.h"
#include "base/ekReport.h"

namespace {

struct Record {
    const char* keyBegin;
    const char* keyEnd;
    const char* valueBegin;
    const char* valueEnd;
};

const char* SkipSpaces(const char* p, const char* end) {
    while (p < end && *p == ' ')
        ++p;
    return p;
}

// The next "key=text" line at or after *pos; false when none is left.
// Lines without "=" are passed over; only the blank counts as white space.
bool NextRecord(const char** pos, const char* end, Record* out) {
    const char* p = *pos;
    while (p < end) {
        const char* eq = static_cast<const char*>(std::memchr(p, '=', static_cast<size_t>(end - p)));
        if (!eq)
            return false;
        // The search for "=" may have run over lines without one, so the line start is sought
        // backwards from it. In "abc", a line break and "K=v", the walk stops behind the break and
        // the key is "K".
        const char* lineBegin = p;
        for (const char* q = eq; q > p; --q)
            if (q[-1] == '\n') {
                lineBegin = q;
                break;
            }
        const char* lineEnd = static_cast<const char*>(std::memchr(eq, '\n', static_cast<size_t>(end - eq)));
        if (!lineEnd)
            lineEnd = end;
        // A line with nothing but blanks before its first "=" has no key and is dropped. If it is
        // the last line and has no line break, p ends up beyond end, which stops the loop.
        const char* key = SkipSpaces(lineBegin, eq);
        if (key == eq) {
            p = lineEnd + 1;
            continue;
        }
        // Only leading blanks go, and only the first "=" divides: "K =a=b " gives the key "K " and
        // the value "a=b ", both with their trailing blank.
        const char* value = SkipSpaces(eq + 1, lineEnd);
        const char* valueEnd = lineEnd;
        if (valueEnd > value && valueEnd[-1] == '\r')
            --valueEnd;
        *out = {key, eq, value, valueEnd};
        *pos = lineEnd < end ? lineEnd + 1 : end;
        return true;
    }
    return false;
}

// The two characters "\n" written in the file stand for a line break.
std::string Unescape(const char* begin, const char* end) {
    std::string text;
    text.reserve(static_cast<size_t>(end - begin));
    for (const char* p = begin; p < end; ++p) {
        if (*p == '\\' && p + 1 < end && p[1] == 'n') {
            text += '\n';
            ++p;
        } else {
            text += *p;
        }
    }
    return text;
}

}  // namespace

void GameStringTable::LoadMemory(const char* data, size_t size) {
    Record r;
    const char* pos = data;
    while (NextRecord(&pos, data + size, &r))
        m_texts[std::string(r.keyBegin, r.keyEnd)] = Unescape(r.valueBegin, r.valueEnd);
    m_bNotLoaded = false;
}

bool GameStringTable::Load() {
    ekFile file;
    if (!file.Open(kFileName, 1)) {
        ekReport(kLevelError, "Can't Open File %s", kFileName);
        return false;
    }
    const int size = std::max(file.GetSize(), 0);
    // One byte more than the file, so that an empty file still gets a buffer and the terminator
    // has room. LoadMemory is given the size without that byte.
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[static_cast<size_t>(size) + 1]);
    if (!buffer) {
        ekReport(kLevelError, "Can't Read game string file,out of memory[%d]", size);
        return false;
    }
    if (size > 0 && !file.Read(buffer.get(), size)) {
        ekReport(kLevelError, "Can't Open File %s", kFileName);
        return false;
    }
    file.Close();
    buffer[size] = '\0';
    LoadMemory(buffer.get(), static_cast<size_t>(size));
    return true;
}

const char* GameStringTable::GetText(int slot, const char* key) {
    if (m_bNotLoaded && !Load())
        return kMissing;
    if (slot < 0) {
        ekReport(kLevelError, "GetGameString(%d, %s): bad slot", slot, key ? key : "");
        return kMissing;
    }
    const size_t index = static_cast<size_t>(slot);
    if (m_slots.size() <= index)
        m_slots.resize(index + 1);
    // Each slot owns its string on the heap, so a later resize of m_slots moves only the pointers,
    // and a text already handed out keeps its address.
    if (!m_slots[index]) {
        auto found = key ? m_texts.find(key) : m_texts.end();
        if (found != m_texts.end()) {
            m_slots[index] = std::make_unique<std::string>(std::move(found->second));
            m_texts.erase(found);
        } else {
            // The missing text fills the slot too, so the log line below comes once per slot. A
            // failed load returns earlier and leaves the slot empty, so the next call tries the
            // file again.
            m_slots[index] = std::make_unique<std::string>(kMissing);
            ekReport(200, "Can't Get String %s", key ? key : "");
        }
    }
    return m_slots[index]->c_str();
}

std::string GameStringTable::CopyText(const char* key) {
    if (m_bNotLoaded && !Load())
        return kMissing;
    const auto found = key ? m_texts.find(key) : m_texts.end();
    if (found != m_texts.end())
        return found->second;
    // A key with a slot that has been asked for before lives in its slot.
    const int slot = key ? GameStringSlotOf(key) : -1;
    if (slot >= 0 && size_t(slot) < m_slots.size() && m_slots[size_t(slot)])
        return *m_slots[size_t(slot)];
    ekReport(200, "Can't Get String %s", key ? key : "");
    return kMissing;
}

namespace {

GameStringTable& Table() {
    static GameStringTable table;
    return table;
}

}  // namespace

const char* GetGameString(int slot, const char* key) { return Table().GetText(slot, key); }

std::string GetGameStringCopy(const char* key) { return Table().CopyText(key); }

const char* GetGameStringByKey(const char* key) {
    const int slot = key ? GameStringSlotOf(key) : -1;
    if (slot < 0) {
        ekReport(200, "Can't Get String %s", key ? key : "");
        return GameStringTable::kMissing;
    }
    return GetGameString(slot, key);
}

const char* GetGameLineText(const char* key) {
    const int slot = key ? GameStringSlotOf(key) : -1;
    // A missing text arrives in two forms: a failed load gives the kMissing pointer itself, a key
    // absent from the file gives the slot's own copy, which only the text comparison recognises.
    if (slot >= 0) {
        // The table logs a missing key once, when its slot is filled.
        const char* text = GetGameString(slot, key);
        return text == GameStringTable::kMissing || std::strcmp(text, GameStringTable::kMissing) == 0 ? "" : text;
    }
    static std::mutex lock;
    static std::set<std::string> logged;
    std::lock_guard<std::mutex> guard(lock);
    if (logged.insert(key ? key : "").second)
        ekReport(200, "Can't Get String %s", key ? key : "");
    return "";
}
