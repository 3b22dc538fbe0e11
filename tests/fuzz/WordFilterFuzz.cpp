// Arbitrary bytes as chat text: mask them with the game's lists and one
// extra word taken from the input, and neutralize their link tags.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "client/shell/text/CWordFilter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 12))  // chat lines are short
        return 0;
    static CWordFilter filter;
    static bool loaded = filter.Load() == 1;
    (void)loaded;
    // The first byte gives the length of the extra mask word that follows.
    size_t wordSize = size ? data[0] % 8 : 0;
    if (wordSize + 1 > size)
        wordSize = 0;
    const std::string word(reinterpret_cast<const char*>(data) + (size ? 1 : 0), wordSize);
    const size_t textStart = size ? 1 + wordSize : 0;
    const std::string text(reinterpret_cast<const char*>(data) + textStart, size - textStart);

    const bool added = filter.AddWord(word);
    const std::string masked = filter.MaskWords(text);
    filter.IsNameAllowed(text);
    if (added)
        filter.RemoveWords(word);
    if (masked.size() != text.size())
        __builtin_trap();
    for (size_t i = 0; i < text.size(); ++i)
        if (masked[i] != text[i] && masked[i] != '*')
            __builtin_trap();

    std::vector<char> tagged(text.begin(), text.end());
    tagged.push_back('\0');
    NeutralizeUrlTags(tagged.data());
    const size_t length = std::strlen(tagged.data());
    if (std::strstr(tagged.data(), "[URL]") || length != std::strlen(text.c_str()))
        __builtin_trap();
    for (size_t i = 0; i < length; ++i)
        if (tagged[i] != text[i] && !(text[i] == 'L' && tagged[i] == 'l'))
            __builtin_trap();
    return 0;
}
