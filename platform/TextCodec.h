// The one place where game text (GBK bytes, code page 936) meets Unicode:
// fonts, the clipboard, window titles, message boxes and IME results all
// convert here. Bytes that do not convert become '?', so outside text can
// never make a conversion fail outright.
#pragma once
#include <string>
#include <string_view>

namespace platform {

std::u16string GbkToUtf16(std::string_view gbk);
std::string Utf16ToGbk(std::u16string_view text);
std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);

// One character of a code page (0 = the system's, GBK) as one UTF-16 unit;
// 0 when the bytes are not exactly one character of that code page.
char16_t DecodeCharacter(int codePage, std::string_view bytes);

}  // namespace platform
