#include "client/data/HelpEntryReader.h"

#include "base/ekReport.h"
#include "client/data/TableReaders.h"
#include "engine/core/ekTextTokenizer.h"

int ReadHelpEntries(const char* fileName, const std::function<void(std::vector<std::string>& lines)>& onEntry) {
    ekTextTokenizer tokenizer;
    if (!fileName || !tokenizer.LoadFile(fileName))
        return 0;
    tokenizer.SetSeparators("\n");

    std::vector<std::string> lines;
    bool newline = false;
    // The tokenizer stops at a control character other than TAB, LF and CR,
    // so such a byte ends the file as far as the entries go.
    while (!tokenizer.IsEnd()) {
        const char* token = tokenizer.NextToken();
        if (!tokenizer.IsSeparatorToken()) {
            lines.emplace_back(token);
            tables::BracesToQuotes(lines.back());
            newline = false;
            continue;
        }
        if (!newline) {
            newline = true;
            continue;
        }
        // Second line feed in a row: a blank line ends the entry.
        if (lines.size() >= 2)
            onEntry(lines);
        else if (lines.size() == 1)
            ekReport(kLevelError, "帮助文件出现单行的项: %s", lines[0].c_str());
        lines.clear();
    }
    return 1;
}
