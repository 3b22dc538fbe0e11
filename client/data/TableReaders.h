// The ways the resource tables are read, on the tables' own tokenizer:
// rows of column tokens joined by "," tokens, records of a fixed field
// count, whole lines scanned as numbers, and "," / ";" number rows.
#pragma once
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/ekTextTokenizer.h"

namespace tables {

// The decimal conversion of the tables: sign and leading digits, 32 bits.
inline int32_t ToInt(const char* text) { return ParseDecimal(text); }
inline int32_t ToInt(const std::string& text) { return ParseDecimal(text.c_str()); }
// True when the text starts (after blanks) with an optional sign and a digit.
bool ReadsAsNumber(const char* text);
// Copies at most size - 1 bytes and always terminates.
void CopyText(char* out, size_t size, const std::string& text);
// Braces become double quotes: how the data files write a quote that would
// otherwise open a quoted token.
void BracesToQuotes(std::string& text);

// Rows of N columns read as 2N - 1 tokens: column, ",", column, ... column.
class CsvRowReader {
public:
    enum Result { kRow, kBad, kEmpty };

    // braces: every token has its braces turned into double quotes.
    // emptyEnds: an empty first token ends the table (kEmpty) instead of
    // reading as an empty column.
    CsvRowReader(ekTextTokenizer& tokenizer, int columns, bool braces = false, bool emptyEnds = false);

    // The next row; one cut short by the end of the text is kBad, as a
    // short row is anywhere else. After kBad the columns read so far stay
    // available.
    Result Read();
    int Count() const { return static_cast<int>(m_columns.size()); }
    const std::string& Text(int column) const { return m_columns[static_cast<size_t>(column)]; }
    int32_t Int(int column) const { return ToInt(Text(column)); }

private:
    std::string Next();

    ekTextTokenizer& m_tokenizer;
    int m_nColumns;
    bool m_bBraces;
    bool m_bEmptyEnds;
    std::vector<std::string> m_columns;
};

// Reads rows until the end of the text, handing each to each(rows);
// stops at the first row that is not kRow and returns its result.
template <typename Each>
CsvRowReader::Result ReadRows(ekTextTokenizer& tokenizer, CsvRowReader& rows, Each each) {
    while (!tokenizer.IsEnd()) {
        const CsvRowReader::Result result = rows.Read();
        if (result != CsvRowReader::kRow)
            return result;
        each(rows);
    }
    return CsvRowReader::kRow;
}

// Records of exactly N fields, one a line; the tokenizer is reset when the
// reader goes.
class CsvRecordReader {
public:
    CsvRecordReader(ekTextTokenizer& tokenizer, int fields);

    // False at the end or at a line of another field count.
    bool Next() { return ekCsvRecord::Read(m_record, m_ref, true); }
    // Whether the reading ended at the end of the text, and not at a line
    // of another field count (which may be the last line).
    bool AtEnd() { return m_record.empty() && m_ref.Get()->IsEnd() != 0; }
    const std::string& Text(int field) const { return m_record[static_cast<size_t>(field)]; }
    int32_t Int(int field) const { return ToInt(Text(field)); }

private:
    ekTokenizerRef m_ref;
    ekCsvRecord m_record;
};

// Every non-empty line of the loaded text (the separator set must be "\n").
std::vector<std::string> ReadLines(ekTextTokenizer& tokenizer);

// Numbers of one line separated by commas: each read skips at most 100
// characters up to and including the next ",".
class LineScanner {
public:
    explicit LineScanner(const std::string& line) : m_stream(line) {}
    template <typename T>
    LineScanner& operator>>(T& value) {
        if (m_bStarted)
            m_stream.ignore(100, ',');
        m_bStarted = true;
        m_stream >> value;
        return *this;
    }
    // The text up to the next "," (the comma is consumed).
    LineScanner& Name(std::string& out) {
        if (m_bStarted)
            m_stream.ignore(100, ',');
        m_bStarted = false;
        std::getline(m_stream, out, ',');
        return *this;
    }
    bool Failed() const { return m_stream.fail(); }

private:
    std::istringstream m_stream;
    bool m_bStarted = false;
};

}  // namespace tables
