// The tokenizer every text data file is read with: words, quoted texts and
// one-character separators, with white space and C comments skipped; a
// record reader on top of it for CSV-like tables; and the number helpers.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class ekCsvRecord;
class ekTokenizerRef;

class ekTextTokenizer {
public:
    enum { kSeparatorSize = 80, kTokenSize = 1024 };
    static const char* const kDefaultSeparators;

    ekTextTokenizer();
    virtual ~ekTextTokenizer();

    // Drops the text and the token; the separator set and the counters stay.
    virtual void Reset();
    // Loads the whole file through ekFile. 0, with no text, on any failure.
    virtual int LoadFile(const char* path);
    // 1 with no text, at the end, or at a control character other than
    // TAB, LF and CR.
    virtual int IsEnd();
    // The next token; "" at the end. Never null.
    virtual const char* NextToken();
    virtual int IsSeparatorToken();
    // Whether the last token was a quoted text: an empty token that is not
    // one came from the end of the text.
    int IsQuotedToken() const { return m_bQuoted; }
    virtual void Rewind();
    virtual int LoadMemory(const void* data, int size);
    virtual const char* GetText();
    // Byte offset at which the last word or separator token began.
    virtual int GetOffset();
    // The set's length, or 0 (set unchanged) for a null, empty or too long set.
    virtual int SetSeparators(const char* set);
    virtual const char* GetSeparators();

    bool IsSeparator(char c) const;
    // The fields of one line; LF joins the separator set for good.
    ekCsvRecord ReadRecord();

    int GetLine() const { return m_nLine; }

    ekTextTokenizer(const ekTextTokenizer&) = delete;
    ekTextTokenizer& operator=(const ekTextTokenizer&) = delete;

private:
    void Adopt(char* text, int size);
    bool At(const char* p, char a, char b) const { return p + 1 < m_pEnd && p[0] == a && p[1] == b; }
    // Skips a block comment whose "/*" is at the cursor; false at the end.
    bool SkipBlockComment();

    char m_szSeparators[kSeparatorSize];
    char* m_pText = nullptr;
    char* m_pCursor = nullptr;
    char* m_pEnd = nullptr;
    int32_t m_nLine = 0;
    int32_t m_bSeparator = 0;
    int32_t m_bQuoted = 0;
    char m_szToken[kTokenSize];
};

// The fields of one record.
class ekCsvRecord : public std::vector<std::string> {
public:
    // Reads the next record, skipping empty lines. With exact, true only
    // when the field count equals the holder's expected count; otherwise
    // true when the record has a field.
    static bool Read(ekCsvRecord& record, ekTokenizerRef& ref, bool exact);
};

// A tokenizer used by a record loader, owned or borrowed.
class ekTokenizerRef {
public:
    ekTokenizerRef() = default;
    ~ekTokenizerRef();

    // A new tokenizer of its own; null when allocation fails.
    ekTextTokenizer* Create();
    // Borrows the given tokenizer, or makes one of its own when it is null.
    ekTextTokenizer* Attach(ekTextTokenizer* tokenizer);

    ekTextTokenizer* Get() const { return m_pTokenizer; }
    int GetFieldCount() const { return m_nFieldCount; }
    void SetFieldCount(int count) { m_nFieldCount = count; }

    ekTokenizerRef(const ekTokenizerRef&) = delete;
    ekTokenizerRef& operator=(const ekTokenizerRef&) = delete;

private:
    void Drop();

    ekTextTokenizer* m_pTokenizer = nullptr;
    int32_t m_bOwns = 0;
    int32_t m_nFieldCount = 0;
};

// An optional sign and the leading decimal digits, as atol reads them,
// saturated to 32 bits; no digits or null gives 0.
int32_t ParseDecimal(const char* text);
// "0x" and hexadecimal digits; a text with "." as a real number truncated
// toward zero; else a decimal integer. Saturates to 32 bits; null gives 0.
int32_t ParseNumber(const char* text);
// Leading hexadecimal digits, wrapping modulo 2^32.
uint32_t ParseHex(const char* text);
bool HasDecimalPoint(const char* text);
