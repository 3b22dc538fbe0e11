/*
 * Turns tokenizer output into rows, records and lines for the table loaders. CsvRowReader checks
 * that separators and columns alternate and keeps the column texts, which are converted to numbers
 * when asked for; the small text helpers stand alone.
 */
#include "client/data/TableReaders.h"

#include <cctype>
#include <cstring>

#include "client/data/CIDParseTool.h"

namespace tables {

// Looks no further than the first digit: " -12abc" passes, "-" and "abc" do not. The casts matter
// because the ctype calls are undefined for negative char values.
bool ReadsAsNumber(const char* text) {
    if (!text)
        return false;
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    if (*text == '+' || *text == '-')
        ++text;
    return std::isdigit(static_cast<unsigned char>(*text)) != 0;
}

void CopyText(char* out, size_t size, const std::string& text) {
    if (size == 0)
        return;
    // One byte is kept for the terminator: a size of 4 turns "sword" into "swo".
    size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

void BracesToQuotes(std::string& text) { CIDParseTool::ReplaceChars(&text[0], {'{', '}', '"'}); }

CsvRowReader::CsvRowReader(ekTextTokenizer& tokenizer, int columns, bool braces, bool emptyEnds)
    : m_tokenizer(tokenizer), m_nColumns(columns), m_bBraces(braces), m_bEmptyEnds(emptyEnds) {}

std::string CsvRowReader::Next() {
    std::string token = m_tokenizer.NextToken();
    if (m_bBraces)
        BracesToQuotes(token);
    return token;
}

CsvRowReader::Result CsvRowReader::Read() {
    m_columns.clear();
    for (int i = 0; i < m_nColumns; ++i) {
        // The separator is read before each column but the first, so three columns take five
        // tokens and nothing after the last column is consumed.
        if (i > 0 && Next() != ",")
            return kBad;
        std::string column = Next();
        if (i == 0 && m_bEmptyEnds && column.empty())
            return kEmpty;
        // An empty token that is neither quoted nor a separator is the end
        // of the text: the row lacks its column.
        const bool end = column.empty() && !m_tokenizer.IsQuotedToken();
        if (column == "," || end)
            return kBad;
        m_columns.push_back(std::move(column));
    }
    return kRow;
}

CsvRecordReader::CsvRecordReader(ekTextTokenizer& tokenizer, int fields) {
    m_ref.Attach(&tokenizer);
    m_ref.SetFieldCount(fields);
}

std::vector<std::string> ReadLines(ekTextTokenizer& tokenizer) {
    std::vector<std::string> lines;
    while (!tokenizer.IsEnd()) {
        const char* token = tokenizer.NextToken();
        // Blank lines are dropped, so an index in the result is not a line number of the file.
        if (*token && !tokenizer.IsSeparatorToken())
            lines.emplace_back(token);
    }
    return lines;
}

}  // namespace tables
