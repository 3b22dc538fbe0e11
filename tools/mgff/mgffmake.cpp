// mgffmake: writes a generated pattern as an MGFF file.
//   mgffmake OUT.mgff [--version 1|2|3] [--frames N] [--size WxH] [--alpha]
//            [--anchor X,Y]
//   mgffmake --help
// Frames are the test disc with its shading shifted per frame; the anchor
// defaults to the bottom centre, as units stand on it.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "tools/mgff/MgffWriter.h"

namespace {

const char kUsage[] =
    "usage: mgffmake OUT.mgff [--version 1|2|3] [--frames N] [--size WxH] [--alpha] [--anchor X,Y]\n"
    "  --version  1 direct colours (default), 2 16-colour palette, 3 256-colour palette\n"
    "  --frames   1 to 1000 frames (default 1)\n"
    "  --size     frame width and height, 1 to 4096 each (default 64x96)\n"
    "  --alpha    translucent rims\n"
    "  --anchor   the anchor point of every frame (default: the bottom centre)\n";

int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// text is null when the option was the last argument; it is then shown as an empty string.
int Refuse(const char* option, const char* wanted, const char* text) {
    std::fprintf(stderr, "mgffmake: %s wants %s, not \"%s\"\n", option, wanted, text ? text : "");
    return 2;
}

// A whole number in [lo, hi] and nothing after it; end receives the rest
// when given (for pairs).
bool Number(const char* text, long lo, long hi, int* out, const char** end = nullptr) {
    // strtol would skip leading blanks and take a plus sign, so these are turned away first. A
    // minus passes, as anchors may be negative.
    if (!text || !*text || std::strchr(" \t+", *text))
        return false;
    // strtol sets errno on overflow but does not clear it, so an older error would otherwise
    // reject a good number.
    errno = 0;
    char* stop = nullptr;
    const long v = std::strtol(text, &stop, 10);
    // Without end, trailing text is an error: "12x" fails here, while Pair accepts it and looks at
    // the rest itself.
    if (errno || stop == text || v < lo || v > hi || (!end && *stop))
        return false;
    if (end)
        *end = stop;
    *out = int(v);
    return true;
}

// "AsepB" with both numbers in [lo, hi].
bool Pair(const char* text, char sep, long lo, long hi, int* a, int* b) {
    // For "64x96" the first call yields 64 and leaves "x96"; the separator must match before the
    // second number is read.
    const char* rest = nullptr;
    return Number(text, lo, hi, a, &rest) && *rest == sep && Number(rest + 1, lo, hi, b);
}

int Make(int argc, char** argv) {
    const std::string out = argv[1];
    int version = 1, frames = 1, w = 64, h = 96, ax = 0, ay = 0;
    bool alpha = false, anchored = false;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--alpha") {
            alpha = true;
            continue;
        }
        if (a != "--version" && a != "--frames" && a != "--size" && a != "--anchor") {
            std::fprintf(stderr, "mgffmake: unknown option \"%s\"\n", a.c_str());
            return Usage();
        }
        // The options that get this far all take a value, so it is stepped over here. A missing
        // one is null, which Number refuses.
        ++i;
        if (a == "--version" && !Number(v, 1, 3, &version))
            return Refuse("--version", "1, 2 or 3", v);
        if (a == "--frames" && !Number(v, 1, 1000, &frames))
            return Refuse("--frames", "a whole number from 1 to 1000", v);
        if (a == "--size" && !Pair(v, 'x', 1, 4096, &w, &h))
            return Refuse("--size", "WxH with each from 1 to 4096", v);
        // The assignment inside the test records that an anchor was given; the default waits until
        // after the loop because --size may still follow.
        if (a == "--anchor" && !(anchored = Pair(v, ',', -1000000, 1000000, &ax, &ay)))
            return Refuse("--anchor", "X,Y as whole numbers", v);
    }
    // Owns the sprites, while the frames in list hold bare pointers to them, so it must live until
    // WriteMgff returns.
    std::vector<ekSpritePtr> sprites;
    std::vector<mgff::Frame> list;
    for (int i = 0; i < frames; ++i) {
        // The sizes were checked to be at least 1, so a null result is treated as lack of memory.
        sprites.push_back(mgff::PatternSprite(w, h, i, alpha));
        if (!sprites.back())
            throw std::bad_alloc();
        mgff::Frame f;
        f.anchorX = anchored ? ax : w / 2;
        f.anchorY = anchored ? ay : h;
        f.sprite = sprites.back().get();
        list.push_back(f);
    }
    mgff::Options o;
    // The option's digit becomes the low part of the version word: 2 gives 0x00010002.
    o.version = 0x00010000u + uint32_t(version);
    if (!mgff::WriteMgff(out, list, o)) {
        std::fprintf(stderr, "mgffmake: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Help is looked for among all the arguments before anything else is judged, so it works even
    // beside wrong options.
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    // Make takes argv[1] as the output name without a further check.
    if (argc < 2 || argv[1][0] == '-')
        return Usage();
    try {
        return Make(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "mgffmake: out of memory; ask for fewer or smaller frames\n");
        return 1;
    }
}
