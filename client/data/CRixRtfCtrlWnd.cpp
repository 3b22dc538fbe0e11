#include "client/data/CRixRtfCtrlWnd.h"

#include <cstring>
#include <string>

#include "base/ekReport.h"
#include "client/shell/text/GameString.h"
#include "engine/core/ekTextTokenizer.h"

namespace {

// A run of text cells as it is collected: at most 259 bytes, a
// double-byte character kept whole.
class Run {
public:
    enum { kCapacity = 259 };

    void Add(const char* bytes, size_t n) {
        if (m_text.size() + n <= kCapacity)
            m_text.append(bytes, n);
    }
    // Appends the run to the row in the colour and empties it.
    void Flush(wsRtfWnd& wnd, int row, uint16_t colour) {
        if (!m_text.empty())
            wnd.AppendText(row, m_text.c_str(), int(m_text.size()), 0, colour, -1);
        m_text.clear();
    }

private:
    std::string m_text;
};

// Whether the text ends in control characters that begin with a tab, a
// line feed or a carriage return. The tokenizer passes such an end after a
// plain token; the file format reads it as one more row, an empty one,
// which is malformed.
bool EndsInEmptyRow(const char* text) {
    const size_t n = std::strlen(text);
    size_t i = n;
    while (i > 0 && static_cast<unsigned char>(text[i - 1]) < 0x20) --i;
    return i < n && (text[i] == '\t' || text[i] == '\n' || text[i] == '\r');
}

}  // namespace

std::vector<STaskDescPattern>& CRixRtfCtrlWnd::Patterns() {
    static std::vector<STaskDescPattern> patterns;
    return patterns;
}

int CRixRtfCtrlWnd::LoadStaticTaskDescPattle() {
    static const char kFailed[] = "CRixRtfCtrlWnd::LoadStaticTaskDescPattle: Load %s failed!";
    ekTextTokenizer tokens;
    tokens.SetSeparators(",");
    if (!tokens.LoadFile(kPatternFile)) {
        ekReport(kLevelError, kFailed, kPatternFile);
        return 0;
    }
    std::vector<STaskDescPattern>& patterns = Patterns();
    patterns.clear();
    while (!tokens.IsEnd()) {
        STaskDescPattern pattern;
        const char* code = tokens.NextToken();
        const bool codeOk = !tokens.IsSeparatorToken();
        pattern.code[0] = code[0];
        const bool commaOk = tokens.NextToken()[0] == ',' && tokens.IsSeparatorToken();
        const char* colour = commaOk ? tokens.NextToken() : "";
        if (!codeOk || !commaOk || tokens.IsSeparatorToken()) {
            ekReport(kLevelError, kFailed, kPatternFile);
            return 0;
        }
        pattern.colour = uint16_t(ParseDecimal(colour));
        patterns.push_back(pattern);
        if (tokens.IsEnd() && !tokens.IsQuotedToken() && EndsInEmptyRow(tokens.GetText())) {
            ekReport(kLevelError, kFailed, kPatternFile);
            return 0;
        }
    }
    return 1;
}

uint16_t CRixRtfCtrlWnd::LookupPatternColour(char code) {
    for (const STaskDescPattern& pattern : Patterns())
        if (pattern.code[0] == code)
            return pattern.colour;
    return kWhite;
}

int CRixRtfCtrlWnd::InitTaskDescPatterns() {
    if (LoadStaticTaskDescPattle())
        return 1;
    DeleteAllRows();
    Patterns().clear();
    return 0;
}

void CRixRtfCtrlWnd::AppendRuns(const char* text, size_t length, int row) {
    Run run;
    size_t i = 0;
    // The next character from i into the run: a lead byte takes its
    // trail byte with it, a zero byte is left out.
    auto take = [&] {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c & 0x80) {
            const size_t n = i + 1 < length ? 2 : 1;
            run.Add(text + i, n);
            i += n;
        } else {
            if (c)
                run.Add(text + i, 1);
            ++i;
        }
    };
    while (i < length) {
        if (text[i] != '#' || i + 1 >= length) {
            take();
            continue;
        }
        run.Flush(*this, row, kWhite);
        const uint16_t colour = LookupPatternColour(text[i + 1]);
        i += 2;
        while (i < length && text[i] != '#') take();
        run.Flush(*this, row, colour);
        if (i < length)
            ++i;  // the closing "#"
    }
    run.Flush(*this, row, kWhite);
}

void CRixRtfCtrlWnd::AppendTaskText(const char* text, int row) {
    if (!GetBuffer() || !text || !*text)
        return;
    AppendRuns(text, std::strlen(text), row);
}

void CRixRtfCtrlWnd::AppendUnfinishedText(int row, const char* text, int length) {
    if (!GetBuffer() || !text || !*text)
        return;
    InsertText(row, "!", 1, 0, kYellow, -1);
    AppendRuns(text, length > 0 ? strnlen(text, size_t(length)) : 0, row);
    const char* mark = GAME_TEXT("STR_UNFINAL");
    InsertText(row, mark, int(std::strlen(mark)), 0, kWhite, -1);
}

void CRixRtfCtrlWnd::AppendFinishedText(int row, const char* text) {
    if (!GetBuffer() || !text || !*text)
        return;
    InsertText(row, "?", 1, 0, kYellow, -1);
    AppendText(row, text, int(std::strlen(text)), 0, kGrey, -1);
    const char* mark = GAME_TEXT("STR_FINAL");
    InsertText(row, mark, int(std::strlen(mark)), 0, kGrey, -1);
}

void CRixRtfCtrlWnd::RebuildRowFinished(int row, const char* text) {
    if (row < 0 || row >= GetRowCount())
        return;
    DeleteRow(row);
    SRtfRow empty;
    empty.lineGap = m_cLineGap;
    InsertRow(row, &empty);
    AppendFinishedText(row, text);
}
