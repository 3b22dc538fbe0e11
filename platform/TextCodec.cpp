/*
 * Converts text between GBK, UTF-8 and UTF-16 through iconv and decodes single characters of a
 * code page. The public functions ask ConverterFor for the calling thread's converter of one
 * direction and let Run fill a byte string; UTF-16 passes through as little-endian bytes, packed
 * and unpacked by two helpers. Bad input leaves question marks in the text, except in
 * DecodeCharacter, which answers 0. If iconv cannot open a direction, the result is empty or 0.
 */
#include "platform/TextCodec.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <tuple>
#include <string>
#include <utility>

namespace platform {
namespace {

// iconv descriptors are not thread-safe; each thread keeps its own, one
// per direction, for its life.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter() {
        if (valid())
            iconv_close(m_cd);
    }
    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts everything; an unconvertible or cut input unit is skipped
    // and the replacement written in its place. Returns false only when the
    // converter could not be opened.
    bool Run(const char* in, size_t inLeft, std::string& out, const std::string& replacement,
             size_t unit) {
        out.clear();
        if (!valid())
            return false;
        // The descriptor is reused, so state left by an earlier text is cleared first.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char buffer[256];
        char* src = const_cast<char*>(in);
        while (inLeft > 0) {
            char* dst = buffer;
            size_t outLeft = sizeof buffer;
            size_t r = iconv(m_cd, &src, &inLeft, &dst, &outLeft);
            // iconv moves dst past what it wrote even when it then fails, so the output is kept
            // before the result is looked at.
            out.append(buffer, dst - buffer);
            if (r != static_cast<size_t>(-1))
                continue;
            // Only the buffer was full: src and inLeft already stand at the rest, and the next
            // round starts with an empty buffer.
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL: drop one input unit and mark the place.
            out += replacement;
            // unit is 2 for UTF-16 input, to stay on whole code units, and 1 otherwise. Text that
            // ends after two bytes of a three-byte UTF-8 character gives two marks, one per byte.
            size_t skip = unit < inLeft ? unit : inLeft;
            src += skip;
            inLeft -= skip;
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        // A call without input writes what the converter still holds back, such as a closing shift
        // sequence.
        char* dst = buffer;
        size_t outLeft = sizeof buffer;
        iconv(m_cd, nullptr, nullptr, &dst, &outLeft);
        out.append(buffer, dst - buffer);
        return true;
    }

    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

private:
    iconv_t m_cd;
};

std::string CodePageName(int codePage) {
    if (codePage == 0 || codePage == 936)
        return "GBK";
    if (codePage == 65001)
        return "UTF-8";
    return "CP" + std::to_string(codePage);
}

Converter& ConverterFor(const std::string& to, const std::string& from) {
    // A converter that failed to open stays in the map too, so the open is not tried again. Map
    // entries do not move, so the returned reference holds until the thread ends.
    thread_local std::map<std::pair<std::string, std::string>, Converter> converters;
    auto key = std::make_pair(to, from);
    auto it = converters.find(key);
    if (it == converters.end())
        it = converters.emplace(std::piecewise_construct, std::forward_as_tuple(key),
                                std::forward_as_tuple(to.c_str(), from.c_str()))
                 .first;
    return it->second;
}

const std::string kUtf16 = "UTF-16LE";
const std::string kQuestion8 = "?";
const std::string kQuestion16("?\0", 2);

std::u16string BytesToUtf16(const std::string& bytes) {
    std::u16string out(bytes.size() / 2, u'\0');
    // Low byte first: 2D 4E becomes 0x4E2D. An odd last byte is dropped by the halved size.
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                       static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    return out;
}

std::string Utf16ToBytes(std::u16string_view text) {
    std::string bytes(text.size() * 2, '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    return bytes;
}

}  // namespace

std::u16string GbkToUtf16(std::string_view gbk) {
    std::string bytes;
    ConverterFor(kUtf16, "GBK").Run(gbk.data(), gbk.size(), bytes, kQuestion16, 1);
    return BytesToUtf16(bytes);
}

std::string Utf16ToGbk(std::u16string_view text) {
    std::string bytes = Utf16ToBytes(text), out;
    ConverterFor("GBK", kUtf16).Run(bytes.data(), bytes.size(), out, kQuestion8, 2);
    return out;
}

std::string GbkToUtf8(std::string_view gbk) {
    std::string out;
    ConverterFor("UTF-8", "GBK").Run(gbk.data(), gbk.size(), out, kQuestion8, 1);
    return out;
}

std::string Utf8ToGbk(std::string_view utf8) {
    std::string out;
    ConverterFor("GBK", "UTF-8").Run(utf8.data(), utf8.size(), out, kQuestion8, 1);
    return out;
}

char16_t DecodeCharacter(int codePage, std::string_view bytes) {
    if (bytes.empty())
        return 0;
    Converter& cd = ConverterFor(kUtf16, CodePageName(codePage));
    if (!cd.valid())
        return 0;
    // Convert without replacement: anything but exactly one clean unit is 0.
    std::string out;
    // FFFF is not a character, so this mark cannot be mistaken for real text as a "?" could.
    const std::string marker("\xFF\xFF", 2);
    cd.Run(bytes.data(), bytes.size(), out, marker, 1);
    // Two bytes are one UTF-16 unit. "AB" gives four bytes and so does a surrogate pair; both
    // answer 0.
    if (out.size() != 2 || out == marker)
        return 0;
    return static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                 static_cast<unsigned char>(out[1]) << 8);
}

}  // namespace platform
