// The formatter for texts that come from data files (the string table and
// the like): it knows the type of every argument, so a wrong, missing or
// extra conversion in the text gives wrong text, never a crash.
//
//   ekFormat(text, name, gold)                     -> std::string
//   ekFormatTo(buffer, sizeof(buffer), text, name, gold) -> length written
//
// Conversions are printf's (flags, width, precision, "*", "%%"); the size
// prefixes h and hh cut the value as printf does, the others ("l", "ll",
// "I64", "I32", ...) are accepted and the argument's own type decides.
// A conversion without an argument is written as it stands; a number under
// "%s" is written in decimal, a text under a number conversion as a text;
// "%n" writes nothing. Widths and precisions stop at kMaxField.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

class ekFormatArg {
public:
    enum Kind : uint8_t { kSigned, kUnsigned, kReal, kText };

    template <class T, std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>, int> = 0>
    ekFormatArg(T value) : m_nBits(static_cast<uint8_t>(sizeof(T) * 8)) {
        using U = std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::common_type<T>>;
        using V = typename U::type;
        if constexpr (std::is_signed_v<V>) {
            m_kind = kSigned;
            m_signed = static_cast<int64_t>(value);
        } else {
            m_kind = kUnsigned;
            m_unsigned = static_cast<uint64_t>(value);
        }
    }
    ekFormatArg(double value) : m_kind(kReal), m_real(value) {}
    ekFormatArg(const char* text) : m_kind(kText), m_text(text) {}
    // The text is the caller's and must outlive the call it is given to.
    ekFormatArg(const std::string& text) : m_kind(kText), m_text(text.c_str()) {}
    ekFormatArg(std::string&&) = delete;

    Kind kind() const { return m_kind; }
    int bits() const { return m_nBits; }
    int64_t asSigned() const { return m_signed; }
    uint64_t asUnsigned() const { return m_unsigned; }
    double asReal() const { return m_real; }
    const char* asText() const { return m_text; }

private:
    Kind m_kind;
    uint8_t m_nBits = 64;
    union {
        int64_t m_signed;
        uint64_t m_unsigned;
        double m_real;
        const char* m_text;
    };
};

enum { kMaxField = 1024 };

std::string ekFormatList(const char* format, const ekFormatArg* args, size_t count);
// At most size - 1 bytes and a zero, never half of a double-byte character;
// returns the bytes written before the zero.
size_t ekFormatListTo(char* buffer, size_t size, const char* format, const ekFormatArg* args, size_t count);

template <class... A>
std::string ekFormat(const char* format, const A&... args) {
    const ekFormatArg list[] = {ekFormatArg(args)..., ekFormatArg(0)};
    return ekFormatList(format, list, sizeof...(A));
}

template <class... A>
size_t ekFormatTo(char* buffer, size_t size, const char* format, const A&... args) {
    const ekFormatArg list[] = {ekFormatArg(args)..., ekFormatArg(0)};
    return ekFormatListTo(buffer, size, format, list, sizeof...(A));
}
