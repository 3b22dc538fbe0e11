/*
 * Splits a text into tokens and builds records of fields from them. LoadFile and LoadMemory make a
 * private copy, Adopt tidies its line ends and sets the cursor, and NextToken moves the cursor on,
 * leaving each token in one reused buffer with flags for its kind. ReadRecord adds LF to the
 * separators and gathers tokens up to it, and ekCsvRecord::Read skips blank records on top of
 * that. ekTokenizerRef remembers whether its tokenizer is owned or borrowed. The number parsers at
 * the end work on any C string.
 */
#include "engine/core/ekTextTokenizer.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/ekFile.h"

const char* const ekTextTokenizer::kDefaultSeparators = "(){}[]';,:+=-*/~!@#$%^&|\\<>";

namespace {

// Takes an unsigned char so that bytes from 0x80 up do not count as control characters.
bool IsControl(unsigned char c) { return c < 0x20; }

// CR LF becomes LF, a CR at the very end goes, and ^Z ends the text.
int NormalizeLineEnds(char* text, int size) {
    // Works in place, as out never passes i, and needs size + 1 bytes for the terminator. A CR
    // inside a line stays: "a\r\nb\rc\r" becomes "a\nb\rc".
    int out = 0;
    for (int i = 0; i < size; ++i) {
        char c = text[i];
        if (c == 0x1A)
            break;
        if (c == '\r') {
            if (i + 1 >= size || text[i + 1] == '\n')
                continue;
        }
        text[out++] = c;
    }
    text[out] = '\0';
    return out;
}

}  // namespace

ekTextTokenizer::ekTextTokenizer() {
    std::strcpy(m_szSeparators, kDefaultSeparators);
    m_szToken[0] = '\0';
}

ekTextTokenizer::~ekTextTokenizer() { Reset(); }

// Ends the life of what GetText returned. The separator set is kept for the next text.
void ekTextTokenizer::Reset() {
    std::free(m_pText);
    m_pText = m_pCursor = m_pEnd = nullptr;
    std::memset(m_szToken, 0, sizeof(m_szToken));
}

// Takes ownership of text, which must come from malloc, since Reset frees it, and must hold size +
// 1 bytes.
void ekTextTokenizer::Adopt(char* text, int size) {
    int length = NormalizeLineEnds(text, size);
    m_pText = m_pCursor = text;
    m_pEnd = text + length;
    m_nLine = 0;
}

// The previous text is dropped first, so it is gone even when the load fails.
int ekTextTokenizer::LoadFile(const char* path) {
    Reset();
    ekFile file;
    if (!file.Open(path, 1))
        return 0;
    int size = file.GetSize();
    if (size < 0)
        return 0;
    // One byte more than the file so that the text is always terminated.
    char* text = static_cast<char*>(std::malloc(static_cast<size_t>(size) + 1));
    if (!text)
        return 0;
    if (size > 0 && !file.Read(text, size)) {
        std::free(text);
        return 0;
    }
    Adopt(text, size);
    return 1;
}

// Null data with size 0 is accepted and loads as an empty text.
int ekTextTokenizer::LoadMemory(const void* data, int size) {
    Reset();
    if (size < 0 || (!data && size > 0))
        return 0;
    char* text = static_cast<char*>(std::malloc(static_cast<size_t>(size) + 1));
    if (!text)
        return 0;
    if (size > 0)
        std::memcpy(text, data, static_cast<size_t>(size));
    Adopt(text, size);
    return 1;
}

// A control byte at the cursor other than tab, LF or CR counts as the end too, even with text
// after it.
int ekTextTokenizer::IsEnd() {
    if (!m_pText || m_pCursor >= m_pEnd)
        return 1;
    unsigned char c = static_cast<unsigned char>(*m_pCursor);
    return IsControl(c) && c != '\t' && c != '\n' && c != '\r' ? 1 : 0;
}

// strchr also finds the terminator of the set, so without the first test a NUL would pass as a
// separator.
bool ekTextTokenizer::IsSeparator(char c) const { return c != '\0' && std::strchr(m_szSeparators, c) != nullptr; }

bool ekTextTokenizer::SkipBlockComment() {
    int depth = 1;
    m_pCursor += 2;
    while (depth > 0) {
        if (m_pCursor >= m_pEnd)
            return false;
        if (At(m_pCursor, '/', '*')) {
            ++depth;
            m_pCursor += 2;
        } else if (At(m_pCursor, '*', '/')) {
            --depth;
            m_pCursor += 2;
        } else {
            ++m_pCursor;
        }
    }
    return true;
}

// The result is overwritten by the next call, so copy it to keep it. At the end of the text the
// token is empty.
const char* ekTextTokenizer::NextToken() {
    m_bSeparator = 0;
    m_bQuoted = 0;
    std::memset(m_szToken, 0, sizeof(m_szToken));
    if (IsEnd())
        return m_szToken;

    // White space and comments.
    for (;;) {
        while (m_pCursor < m_pEnd && static_cast<unsigned char>(*m_pCursor) <= 0x20) {
            if (*m_pCursor++ == '\n') {
                ++m_nLine;
                // LF becomes a token only when it is in the separator set, as ReadRecord arranges;
                // otherwise it just counts a line.
                if (IsSeparator('\n')) {
                    m_szToken[0] = '\n';
                    m_bSeparator = 1;
                    return m_szToken;
                }
            }
        }
        if (m_pCursor >= m_pEnd)
            return m_szToken;
        if (At(m_pCursor, '/', '/')) {
            while (m_pCursor < m_pEnd && *m_pCursor != '\n')
                ++m_pCursor;
            if (m_pCursor >= m_pEnd)
                return m_szToken;
            ++m_pCursor;
            continue;
        }
        if (At(m_pCursor, '/', '*')) {
            if (!SkipBlockComment())
                return m_szToken;
            continue;
        }
        break;
    }

    int n = 0;
    // Up to the closing quote everything is taken as it stands, separators, comment marks and line
    // breaks included. There is no escape for a quote.
    if (*m_pCursor == '"') {
        if (++m_pCursor >= m_pEnd)
            return m_szToken;
        m_bQuoted = 1;
        while (m_pCursor < m_pEnd && *m_pCursor != '"' && n < kTokenSize - 1)
            m_szToken[n++] = *m_pCursor++;
        // The closing quote, or the byte after a text cut at the limit.
        if (m_pCursor < m_pEnd)
            ++m_pCursor;
        return m_szToken;
    }

    // Separators come one at a time: "==" gives two tokens.
    if (IsSeparator(*m_pCursor)) {
        m_szToken[0] = *m_pCursor++;
        m_bSeparator = 1;
        return m_szToken;
    }

    // A word: inner and trailing blanks are part of it.
    while (m_pCursor < m_pEnd && n < kTokenSize - 1) {
        char c = *m_pCursor;
        if (IsControl(static_cast<unsigned char>(c)) || IsSeparator(c))
            break;
        if (At(m_pCursor, '/', '*')) {
            if (!SkipBlockComment())
                break;
            continue;
        }
        if (c == '"' || At(m_pCursor, '/', '/'))
            break;
        m_szToken[n++] = c;
        ++m_pCursor;
    }
    // Line ends after a word are used up here, so IsEnd is already true after the last word of
    // "a\n". An LF that is a separator is left for the next call to return.
    if (m_pCursor < m_pEnd && IsControl(static_cast<unsigned char>(*m_pCursor))) {
        while (m_pCursor < m_pEnd && IsControl(static_cast<unsigned char>(*m_pCursor))) {
            if (*m_pCursor == '\n') {
                if (IsSeparator('\n'))
                    break;
                ++m_nLine;
            }
            ++m_pCursor;
        }
    }
    return m_szToken;
}

int ekTextTokenizer::IsSeparatorToken() { return m_bSeparator; }

void ekTextTokenizer::Rewind() {
    m_pCursor = m_pText;
    m_nLine = 0;
}

const char* ekTextTokenizer::GetText() { return m_pText; }

// Counts back from the cursor by the token's length: after "ab" in "ab=1" that is 2 - 2 = 0. It is
// the token's start when the cursor stands right behind it.
int ekTextTokenizer::GetOffset() {
    return static_cast<int>(m_pCursor - m_pText) - static_cast<int>(std::strlen(m_szToken));
}

// Returns the new set's length. An empty set or one too long for the buffer gives 0 and leaves the
// old set in force.
int ekTextTokenizer::SetSeparators(const char* set) {
    if (!set)
        return 0;
    size_t length = std::strlen(set);
    if (length == 0 || length >= kSeparatorSize)
        return 0;
    std::memcpy(m_szSeparators, set, length + 1);
    return static_cast<int>(length);
}

const char* ekTextTokenizer::GetSeparators() { return m_szSeparators; }

// The added LF stays in the set afterwards, so later NextToken calls return it as well.
ekCsvRecord ekTextTokenizer::ReadRecord() {
    ekCsvRecord fields;
    if (!IsSeparator('\n')) {
        size_t length = std::strlen(m_szSeparators);
        // A full set has no room for LF; the record then ends at the text's end.
        if (length + 1 < kSeparatorSize) {
            m_szSeparators[length] = '\n';
            m_szSeparators[length + 1] = '\0';
        }
    }
    if (IsEnd())
        return fields;
    // pending means a field is due but not yet seen. With ',' as separator, "a,,b" gives "a", ""
    // and "b": the second ',' arrives while a field is still due.
    bool pending = true;
    for (;;) {
        const char* token = NextToken();
        if (!*token) {
            if (pending)
                fields.emplace_back();
            return fields;
        }
        if (IsSeparatorToken()) {
            if (pending)
                fields.emplace_back();
            pending = true;
            if (token[0] == '\n')
                return fields;
        } else {
            fields.emplace_back(token);
            pending = false;
        }
        // The last record may lack its LF. "a," at the end of the text still gives a second, empty
        // field.
        if (IsEnd()) {
            if (pending)
                fields.emplace_back();
            return fields;
        }
    }
}

bool ekCsvRecord::Read(ekCsvRecord& record, ekTokenizerRef& ref, bool exact) {
    record.clear();
    if (ekTextTokenizer* tokenizer = ref.Get()) {
        // A blank line reads as one empty field and is passed over. The end of the text gives no
        // fields at all, which ends the loop.
        do {
            record = tokenizer->ReadRecord();
        } while (record.size() == 1 && record[0].empty());
    }
    if (exact)
        return static_cast<int>(record.size()) == ref.GetFieldCount();
    return !record.empty();
}

// With a field count set, the text is freed even in a tokenizer that is only borrowed.
ekTokenizerRef::~ekTokenizerRef() {
    if (m_nFieldCount > 0) {
        if (m_pTokenizer)
            m_pTokenizer->Reset();
        m_nFieldCount = 0;
    }
    Drop();
}

// Deletes only what Create made; a borrowed tokenizer is just forgotten.
void ekTokenizerRef::Drop() {
    if (m_bOwns)
        delete m_pTokenizer;
    m_pTokenizer = nullptr;
    m_bOwns = 0;
}

// Returns null when memory runs out, since the allocation does not throw.
ekTextTokenizer* ekTokenizerRef::Create() {
    Drop();
    m_pTokenizer = new (std::nothrow) ekTextTokenizer;
    m_bOwns = m_pTokenizer ? 1 : 0;
    return m_pTokenizer;
}

// A tokenizer passed in stays the caller's and must outlive this object, whose destructor may
// still reset it. Null asks for an owned one.
ekTextTokenizer* ekTokenizerRef::Attach(ekTextTokenizer* tokenizer) {
    if (!tokenizer)
        return Create();
    Drop();
    m_pTokenizer = tokenizer;
    return m_pTokenizer;
}

// Stops at the first character that is no hex digit and skips no "0x". Beyond eight digits the low
// 32 bits remain: "123456789" gives 0x23456789.
uint32_t ParseHex(const char* text) {
    uint32_t value = 0;
    for (; text && *text; ++text) {
        char c = *text;
        uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<uint32_t>(c - 'A' + 10);
        else
            break;
        value = value * 16 + digit;
    }
    return value;
}

bool HasDecimalPoint(const char* text) { return text && std::strchr(text, '.') != nullptr; }

// Only a lower-case "0x" marks hex, and the bits are kept as they are: "0xFFFFFFFF" gives -1. A
// number with a point is cut towards zero, "-2.7" to -2.
int32_t ParseNumber(const char* text) {
    if (!text)
        return 0;
    if (text[0] == '0' && text[1] == 'x')
        return static_cast<int32_t>(ParseHex(text + 2));
    if (HasDecimalPoint(text)) {
        double v = std::trunc(std::atof(text));
        if (std::isnan(v))
            return 0;
        // The limits are tested before the cast, because converting a double outside the range of
        // int32_t is undefined.
        if (v >= static_cast<double>(INT32_MAX))
            return INT32_MAX;
        if (v <= static_cast<double>(INT32_MIN))
            return INT32_MIN;
        return static_cast<int32_t>(v);
    }
    return ParseDecimal(text);
}

// Clamps instead of wrapping: "3000000000" gives 2147483647. Reading stops at the first non-digit,
// so "12px" gives 12 and text without a number 0.
int32_t ParseDecimal(const char* text) {
    if (!text)
        return 0;
    // long is 64-bit here; the data was written for a 32-bit conversion.
    long long v = std::strtoll(text, nullptr, 10);
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}
