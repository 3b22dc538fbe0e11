/*
 * Builds text from a printf-style format and a list of typed arguments. ekFormatList copies plain
 * text, has ReadSpec parse each conversion, and picks an Append function by the conversion letter.
 * That function looks at the argument's kind and composes a new one-value format for snprintf, so
 * the format's own text is never handed to snprintf and the type it reads is the type passed.
 * ekFormatListTo takes the same path and cuts the result to a buffer.
 */
#include "base/ekFormat.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/ekDBCS.h"

namespace {

// One conversion as read from the format.
struct Conversion {
    std::string flags;
    // In width and precision -1 means not given, which differs from 0: "%.0f" prints no decimals,
    // "%f" prints six.
    int width = -1;
    int precision = -1;
    int cut = 0;  // 8 or 16 for hh and h, 32 for I32
    char conversion = 0;
};

bool IsFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int ReadNumber(const char** p) {
    int n = 0;
    while (IsDigit(**p)) {
        // Digits past the limit are still consumed but no longer added, so n cannot overflow:
        // "99999" stops growing at 9999 and returns 1024.
        if (n < kMaxField)
            n = n * 10 + (**p - '0');
        ++*p;
    }
    return n < kMaxField ? n : kMaxField;
}

int Clamp(int64_t n) { return n < 0 ? 0 : n > kMaxField ? kMaxField : static_cast<int>(n); }

// The flags the conversion takes, so that the printf call below is always
// well defined.
std::string FlagsFor(const std::string& flags, const char* allowed) {
    std::string kept;
    // A flag is dropped when printf leaves it undefined for the conversion, such as "#" with "d",
    // and a repeated flag is kept once.
    for (char c : flags)
        if (std::strchr(allowed, c) && kept.find(c) == std::string::npos)
            kept += c;
    return kept;
}

// The conversion must take exactly one value of type T. snprintf returns the full length even when
// the text is cut, so a 300-byte result fails the first try and is written again into 301 bytes.
template <class T>
void Append(std::string* out, const std::string& conversion, T value) {
    char small[256];
    int n = std::snprintf(small, sizeof small, conversion.c_str(), value);
    if (n < 0)
        return;
    if (static_cast<size_t>(n) < sizeof small) {
        out->append(small, static_cast<size_t>(n));
        return;
    }
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(&big[0], big.size(), conversion.c_str(), value);
    out->append(big.data(), static_cast<size_t>(n));
}

std::string Head(const Conversion& s, const char* allowedFlags, bool precision) {
    std::string head = "%" + FlagsFor(s.flags, allowedFlags);
    if (s.width >= 0)
        head += std::to_string(s.width);
    if (precision && s.precision >= 0)
        head += "." + std::to_string(s.precision);
    return head;
}

// The precision limits the length here, also for a null text: "%.3s" gives "(nu".
void AppendText(std::string* out, const Conversion& s, const char* text) {
    Append(out, Head(s, "-", true) + "s", text ? text : "(null)");
}

// A shift by 64 is undefined, so the full width is handled apart.
uint64_t Cut(uint64_t v, int bits) { return bits >= 64 ? v : v & ((uint64_t(1) << bits) - 1); }

int64_t SignExtend(uint64_t v, int bits) {
    if (bits >= 64)
        return static_cast<int64_t>(v);
    // Flipping the sign bit and subtracting it extends the sign. With 8 bits, 0xFF becomes 0x7F
    // and then -1, while 0x7F becomes 0xFF and then 127.
    const uint64_t sign = uint64_t(1) << (bits - 1);
    v = Cut(v, bits);
    return static_cast<int64_t>((v ^ sign) - sign);
}

// The argument as the bits printf would have read for an integer
// conversion, and the width of those bits.
uint64_t IntegerBits(const ekFormatArg& a, int* bits) {
    *bits = a.bits();
    switch (a.kind()) {
    case ekFormatArg::kSigned:
        return static_cast<uint64_t>(a.asSigned());
    case ekFormatArg::kUnsigned:
        return a.asUnsigned();
    default: {
        *bits = 64;
        // A real loses its fraction toward zero, so -3.7 gives -3. NaN and values near or beyond
        // the 64-bit limits are caught first, because converting a double that does not fit is
        // undefined.
        const double d = std::trunc(a.asReal());
        if (!(d == d))
            return 0;
        if (d >= 9.2e18)
            return static_cast<uint64_t>(INT64_MAX);
        if (d <= -9.2e18)
            return static_cast<uint64_t>(INT64_MIN);
        return static_cast<uint64_t>(static_cast<int64_t>(d));
    }
    }
}

// A "*" width or precision.
int64_t IntegerArg(const ekFormatArg& a) {
    int bits;
    // The sign is taken at the argument's own width, so an unsigned 32-bit 0xFFFFFFFF counts as -1
    // here.
    const uint64_t v = IntegerBits(a, &bits);
    return SignExtend(v, bits);
}

void AppendInteger(std::string* out, const Conversion& s, const ekFormatArg& a) {
    if (a.kind() == ekFormatArg::kText) {
        AppendText(out, s, a.asText());
        return;
    }
    int bits;
    uint64_t v = IntegerBits(a, &bits);
    // A prefix can only narrow the value: 300 under "%hhd" keeps its low 8 bits and prints 44,
    // while an 8-bit argument under "%I32d" stays at 8 bits.
    if (s.cut && s.cut < bits)
        bits = s.cut;
    // "%C" is printf's wide character, which would read another type than
    // the one handed over: a number under it is one byte, as under "%c".
    const char c = s.conversion == 'C' ? 'c' : s.conversion;
    if (c == 'd' || c == 'i') {
        Append(out, Head(s, "-+ 0", true) + "lld", static_cast<long long>(SignExtend(v, bits)));
    } else if (c == 'c') {
        const char ch = static_cast<char>(v & 0xFF);
        Append(out, Head(s, "-", false) + "c", ch);
    } else {
        const char* flags = c == 'u' ? "-0" : "-#0";
        std::string conv = c == 'p' ? "llx" : std::string("ll") + c;
        // A negative argument was widened to 64 bits, so it is cut back to its own width first: an
        // int of -1 under "%x" prints ffffffff, not sixteen digits.
        Append(out, Head(s, flags, true) + conv, static_cast<unsigned long long>(Cut(v, bits)));
    }
}

void AppendReal(std::string* out, const Conversion& s, const ekFormatArg& a) {
    double d;
    switch (a.kind()) {
    case ekFormatArg::kText:
        AppendText(out, s, a.asText());
        return;
    case ekFormatArg::kSigned:
        d = static_cast<double>(a.asSigned());
        break;
    case ekFormatArg::kUnsigned:
        d = static_cast<double>(a.asUnsigned());
        break;
    default:
        d = a.asReal();
    }
    Append(out, Head(s, "-+ #0", true) + s.conversion, d);
}

// An integer becomes decimal text first, so the precision cuts characters: 1234 under "%.2s" gives
// "12". For a real the precision counts significant digits, as "%g" does.
void AppendAsText(std::string* out, const Conversion& s, const ekFormatArg& a) {
    switch (a.kind()) {
    case ekFormatArg::kText:
        AppendText(out, s, a.asText());
        return;
    case ekFormatArg::kSigned:
        AppendText(out, s, std::to_string(a.asSigned()).c_str());
        return;
    case ekFormatArg::kUnsigned:
        AppendText(out, s, std::to_string(a.asUnsigned()).c_str());
        return;
    default:
        Append(out, Head(s, "-", true) + "g", a.asReal());
    }
}

void AppendChar(std::string* out, const Conversion& s, const ekFormatArg& a) {
    if (a.kind() == ekFormatArg::kText) {
        const char* t = a.asText();
        // An empty or null text gives only the padding of the width; passing its closing zero to
        // "%c" would put a zero byte in the output.
        if (t && *t)
            Append(out, Head(s, "-", false) + "c", *t);
        else
            AppendText(out, s, "");
        return;
    }
    AppendInteger(out, s, a);
}

// Reads the conversion after a "%" at *p; false when the text there is no
// conversion (it is then copied as it stands).
bool ReadSpec(const char** p, Conversion* s, const ekFormatArg* args, size_t count, size_t* next) {
    // The parse runs on a copy, and *p moves only on success. *next may already have moved past a
    // "*" argument on failure, so the caller must restore it.
    const char* q = *p;
    while (IsFlag(*q))
        s->flags += *q++;
    if (*q == '*') {
        ++q;
        if (*next >= count)
            return false;
        const int64_t w = IntegerArg(args[(*next)++]);
        if (w < 0)
            s->flags += '-';  // a negative width asks for left alignment
        // Clamped before it is negated: the lowest value has no opposite.
        s->width = Clamp(w < 0 ? (w < -int64_t(kMaxField) ? int64_t(kMaxField) : -w) : w);
    } else if (IsDigit(*q)) {
        s->width = ReadNumber(&q);
    }
    if (*q == '.') {
        ++q;
        if (*q == '*') {
            ++q;
            if (*next >= count)
                return false;
            const int64_t n = IntegerArg(args[(*next)++]);
            // A negative precision counts as not given, as in printf.
            s->precision = n < 0 ? -1 : Clamp(n);
        } else {
            s->precision = ReadNumber(&q);
        }
    }
    // Longer prefixes are tried before their beginnings: "I64d" taken as a bare "I" would leave
    // "64d", which is no conversion.
    if (q[0] == 'h' && q[1] == 'h') {
        s->cut = 8;
        q += 2;
    } else if (q[0] == 'h') {
        s->cut = 16;
        ++q;
    } else if (q[0] == 'I' && q[1] == '6' && q[2] == '4') {
        q += 3;
    } else if (q[0] == 'I' && q[1] == '3' && q[2] == '2') {
        s->cut = 32;
        q += 3;
    } else if (q[0] == 'l' && q[1] == 'l') {
        q += 2;
    } else if (q[0] && std::strchr("lLqjztI", q[0])) {
        ++q;
    }
    // strchr also finds the closing zero of its set, so the end of the format has to be ruled out
    // first.
    if (!*q || !std::strchr("diuoxXcCsSfFeEgGaApn%", *q))
        return false;
    s->conversion = *q++;
    *p = q;
    return true;
}

}  // namespace

std::string ekFormatList(const char* format, const ekFormatArg* args, size_t count) {
    std::string out;
    if (!format)
        return out;
    size_t next = 0;
    const char* p = format;
    while (*p) {
        if (*p != '%') {
            const char* q = std::strchr(p, '%');
            const size_t n = q ? static_cast<size_t>(q - p) : std::strlen(p);
            out.append(p, n);
            p += n;
            continue;
        }
        const char* start = p++;
        Conversion s;
        const size_t before = next;
        // For "%y" only the "%" is written here; the scan resumes at "y", which is then copied as
        // plain text.
        if (!ReadSpec(&p, &s, args, count, &next)) {
            next = before;
            out += '%';
            p = start + 1;
            continue;
        }
        if (s.conversion == '%') {
            out += '%';
            continue;
        }
        if (next >= count) {
            out.append(start, static_cast<size_t>(p - start));
            continue;
        }
        const ekFormatArg& a = args[next++];
        switch (s.conversion) {
        // The argument is used up all the same, so the conversions after it keep their own.
        case 'n':
            break;
        case 's':
        case 'S':
            AppendAsText(&out, s, a);
            break;
        case 'c':
        case 'C':
            AppendChar(&out, s, a);
            break;
        case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
            AppendReal(&out, s, a);
            break;
        default:
            AppendInteger(&out, s, a);
        }
    }
    return out;
}

size_t ekFormatListTo(char* buffer, size_t size, const char* format, const ekFormatArg* args, size_t count) {
    if (!buffer || size == 0)
        return 0;
    // The whole text is built before the buffer is written, so an argument may point into that
    // buffer.
    const std::string text = ekFormatList(format, args, count);
    size_t n = text.size() < size - 1 ? text.size() : size - 1;
    // If the first byte left out is a trail byte, its lead byte goes too: two letters and one
    // double-byte character in a buffer of 4 give n = 3, then 2.
    if (n < text.size() && n > 0 && ekIsDBCSTrail(static_cast<int>(n), text.c_str()))
        --n;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return n;
}
