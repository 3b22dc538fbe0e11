/*
 * Follows the input method through window messages and keeps what it reports in one global state,
 * which the query functions read. HandleMessage passes language, composition and notification
 * messages to helpers that copy the input method's strings into fixed buffers, cut to fit. The
 * state is updated in windowed mode too. Full screen decides whether a message counts as handled,
 * whether finished results are posted as characters and whether GetComposition fills a reading
 * buffer. No lock guards the state, so calls from several threads would need their own.
 */
#include "ui/core/wsImeContext.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/window/InputMethod.h"
#include "platform/window/WinMessage.h"

namespace {

struct ImeState {
    int openPreference = 1;
    int disabled = 0;
    char composition[wsImeContext::kTextSize] = {};
    char reading[wsImeContext::kTextSize] = {};
    char candidates[wsImeContext::kTextSize] = {};
    // What BuildCandidateText returned: one more than the entries it listed, or 0 when it built
    // nothing.
    int candidateCount = 0;
    int cursor = 0;
    // The raw block last fetched from the input method; candidates holds the text built from it.
    std::vector<uint8_t> candidateList;
    char name[wsImeContext::kNameSize] = {};
    char shortName[wsImeContext::kShortNameSize] = {};
    int fullShape = 0;
    int symbol = 0;
    char description[wsImeContext::kDescriptionSize] = {};
    int fullScreen = 0;
};

ImeState g_ime;

// N comes from the array type, so the bound cannot disagree with the buffer. One byte is kept for
// the terminator: 300 bytes copied into a 260-byte buffer leave 259 and a zero.
template <size_t N>
void CopyCut(char (&dst)[N], const std::string& src) {
    const size_t n = std::min(src.size(), N - 1);
    std::memcpy(dst, src.data(), n);
    dst[n] = 0;
}

// Copies up to the terminator without a bound, so dst must be as large as the source buffer,
// kTextSize for the composition strings. A null output is skipped.
void CopyOut(char* dst, const char* src) {
    if (dst)
        std::memcpy(dst, src, std::strlen(src) + 1);
}

// Reads four bytes, lowest first, whatever the alignment: 2C 01 00 00 gives 300. The caller must
// have checked that at + 4 lies within the block.
uint32_t Word(const std::vector<uint8_t>& block, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(block[at + size_t(i)]) << (8 * i);
    return v;
}

// The listed candidates from the selected one on: "1.text\t2.text...",
// labels 1 to 9 and 0. Offsets and strings outside the block end the list.
int BuildCandidateText(const std::vector<uint8_t>& list, char (&out)[wsImeContext::kTextSize]) {
    out[0] = 0;
    const size_t kHeader = 24;
    // The size test comes before any Word call, because the fields read below end at byte 24.
    if (!g_ime.openPreference || g_ime.disabled || list.size() < kHeader)
        return 0;
    const uint32_t count = Word(list, 8), selection = Word(list, 12), pageSize = Word(list, 20);
    // Keeps the unsigned count - selection in the loop from wrapping to a huge number. When both
    // are equal the loop does not run.
    if (count < selection)
        return 0;
    std::string text;
    int listed = 0;
    for (uint32_t j = 0; j < pageSize && j < count - selection; ++j) {
        // The table of 4-byte string offsets follows the header: with selection 2, the first entry
        // read is at 24 + 4 * 2 = 32. The sum is 64-bit so that a huge selection cannot wrap round
        // and pass the size test.
        const uint64_t entry = kHeader + 4 * (uint64_t(selection) + j);
        if (entry + 4 > list.size())
            break;
        const uint32_t offset = Word(list, size_t(entry));
        if (offset >= list.size())
            break;
        const char* s = reinterpret_cast<const char*>(list.data()) + offset;
        // Bounded by the end of the block, since the last string may lack a terminator.
        const size_t length = strnlen(s, list.size() - offset);
        text += j % 10 == 9 ? '0' : char('1' + j % 10);
        text += '.';
        text.append(s, length);
        text += '\t';
        ++listed;
    }
    // Drops the tab after the last entry, so tabs only separate entries.
    if (!text.empty())
        text.pop_back();
    CopyCut(out, text);
    return listed + 1;
}

void ReadConversionMode(platform::InputMethod& im) {
    const uint32_t mode = im.GetConversionMode();
    g_ime.fullShape = (mode & platform::kImeModeFullShape) != 0;
    g_ime.symbol = (mode & platform::kImeModeSymbol) != 0;
}

// Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
void FreeCandidates() { std::vector<uint8_t>().swap(g_ime.candidateList); }

int OnLanguageChange(platform::InputMethod& im) {
    if (!im.IsIme()) {
        g_ime.name[0] = 0;
        g_ime.shortName[0] = 0;
        return 0;
    }
    if (g_ime.openPreference) {
        im.SetOpenStatus(true);
        im.OpenCandidateList(2);
    } else {
        im.SetOpenStatus(false);
    }
    CopyCut(g_ime.description, im.GetDescription());
    CopyCut(g_ime.name, im.GetName());
    const unsigned char first = uint8_t(g_ime.name[0]);
    // The short name is the first character of the name: two bytes when the first is 0x80 or
    // above, as in GBK, otherwise one. An empty name gives an empty short name.
    const size_t n = first == 0 ? 0 : first >= 0x80 ? 2 : 1;
    std::memcpy(g_ime.shortName, g_ime.name, n);
    g_ime.shortName[n] = 0;
    ReadConversionMode(im);
    return 0;
}

int OnComposition(platform::InputMethod& im, wsHwnd hwnd, intptr_t changed) {
    using namespace platform;
    if (changed & kGcsCompStr)
        CopyCut(g_ime.composition, im.GetComposition());
    if (changed & kGcsCompReadStr)
        CopyCut(g_ime.reading, im.GetReading());
    if (changed & kGcsCursorPos)
        g_ime.cursor = im.GetCursor() & 0xFFFF;
    // Posted only in full screen; in windowed mode the system's own character messages deliver the
    // text, and posting here as well would enter it twice.
    if ((changed & kGcsResultStr) && g_ime.fullScreen && !g_ime.disabled) {
        char result[wsImeContext::kTextSize];
        CopyCut(result, im.GetResult());
        // Double-byte characters arrive as two character messages, as
        // typed single-byte ones do.
        for (const char* p = result; *p; ++p)
            im.Post(WinMessage{hwnd, kWmChar, uint8_t(*p), 1});
    }
    return 1;
}

// The result says whether the notification is claimed. Mode and open-status changes are recorded
// but answer 0, as private ones do; the others answer 1.
int OnNotify(platform::InputMethod& im, uintptr_t command) {
    using namespace platform;
    switch (command) {
    case kImnCloseStatusWindow:
        g_ime.composition[0] = 0;
        g_ime.reading[0] = 0;
        return 1;
    case kImnOpenStatusWindow:
        return 1;
    case kImnChangeCandidate:
    case kImnOpenCandidate:
        FreeCandidates();
        g_ime.candidateList = im.GetCandidateList(0);
        g_ime.candidateCount =
            g_ime.candidateList.empty() ? 0 : BuildCandidateText(g_ime.candidateList, g_ime.candidates);
        return 1;
    case kImnCloseCandidate:
        FreeCandidates();
        g_ime.candidates[0] = 0;
        g_ime.candidateCount = 0;
        return 1;
    case kImnSetConversionMode:
    case kImnSetOpenStatus:
        ReadConversionMode(im);
        return 0;
    case kImnPrivate:
        return 0;
    default:
        return 1;
    }
}

}  // namespace

int wsImeContext::HandleMessage(wsHwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    using namespace platform;
    InputMethod& im = CurrentInputMethod();
    int r = 0;
    switch (message) {
    case kWmInputLangChangeRequest:
        // Claims the request only when input methods are not to be opened and the current one is
        // not an IME.
        r = !g_ime.openPreference && !im.IsIme();
        break;
    case kWmInputLangChange:
        r = OnLanguageChange(im);
        break;
    case kWmImeStartComposition:
        r = 1;
        break;
    case kWmImeEndComposition:
        g_ime.composition[0] = 0;
        g_ime.reading[0] = 0;
        g_ime.candidates[0] = 0;
        r = 1;
        break;
    case kWmImeComposition:
        r = OnComposition(im, hwnd, lParam);
        break;
    case kWmImeNotify:
        r = OnNotify(im, wParam);
        break;
    default:  // characters are the edit control's own
        break;
    }
    // The helpers have already updated the state by now; windowed mode only hides their answer, so
    // the message still goes on to its usual handling.
    return g_ime.fullScreen ? r : 0;
}

int wsImeContext::IsComposing() { return g_ime.composition[0] != 0; }

// The form without reading does not look at the full-screen flag, and leaves cursor and candidates
// untouched. The windowed form empties the strings but does not write cursor.
int wsImeContext::GetComposition(char* composition, char* reading, int* cursor, char* candidates) {
    if (!reading) {
        CopyOut(composition, g_ime.composition);
        return g_ime.candidateCount;
    }
    if (!g_ime.fullScreen) {
        CopyOut(composition, "");
        CopyOut(reading, "");
        CopyOut(candidates, "");
        return 0;
    }
    CopyOut(composition, g_ime.composition);
    CopyOut(reading, g_ime.reading);
    if (cursor)
        *cursor = g_ime.cursor;
    CopyOut(candidates, g_ime.candidates);
    return g_ime.candidateCount;
}

const char* wsImeContext::GetImeName() { return g_ime.name[0] ? g_ime.name : nullptr; }
const char* wsImeContext::GetImeShortName() { return g_ime.shortName[0] ? g_ime.shortName : nullptr; }
const char* wsImeContext::GetDescription() { return g_ime.description; }
int wsImeContext::IsFullShape() { return g_ime.fullShape; }
int wsImeContext::IsSymbolMode() { return g_ime.symbol; }
// Disabling stops candidate texts from being built and results from being posted from the next
// message on; composition and reading are still followed.
void wsImeContext::SetEnabled(int enable) { g_ime.disabled = !enable; }
void wsImeContext::SetFullScreen(int flag) { g_ime.fullScreen = flag != 0; }
int wsImeContext::IsFullScreen() { return g_ime.fullScreen; }
void wsImeContext::SetOpenPreference(int flag) { g_ime.openPreference = flag != 0; }

// Assigning a fresh state takes every value from the member initialisers, so a field added to
// ImeState is reset without a change here.
void wsImeContext::Reset() { g_ime = ImeState(); }
