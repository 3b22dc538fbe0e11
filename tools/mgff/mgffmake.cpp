// mgffmake: writes a generated pattern as an MGFF file.
//   mgffmake OUT.mgff [--version 1|2|3] [--frames N] [--size WxH] [--alpha]
//            [--anchor X,Y]
// Frames are the test disc with its shading shifted per frame; the anchor
// defaults to the bottom centre, as units stand on it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/mgff/MgffWriter.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: mgffmake OUT.mgff [--version 1|2|3] [--frames N] [--size WxH] [--alpha] [--anchor X,Y]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string out = argv[1];
    int version = 1, frames = 1, w = 64, h = 96, ax = -1, ay = -1;
    bool alpha = false;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--version" && v) {
            version = std::atoi(v);
            ++i;
        } else if (a == "--frames" && v) {
            frames = std::atoi(v);
            ++i;
        } else if (a == "--size" && v && std::sscanf(v, "%dx%d", &w, &h) == 2) {
            ++i;
        } else if (a == "--anchor" && v && std::sscanf(v, "%d,%d", &ax, &ay) == 2) {
            ++i;
        } else if (a == "--alpha") {
            alpha = true;
        } else {
            return Usage();
        }
    }
    if (version < 1 || version > 3 || frames < 1 || frames > 1000 || w < 1 || h < 1 || w > 4096 || h > 4096)
        return Usage();
    std::vector<ekSpritePtr> sprites;
    std::vector<mgff::Frame> list;
    for (int i = 0; i < frames; ++i) {
        sprites.push_back(mgff::PatternSprite(w, h, i, alpha));
        if (!sprites.back()) {
            std::fprintf(stderr, "mgffmake: out of memory\n");
            return 1;
        }
        mgff::Frame f;
        f.anchorX = ax >= 0 ? ax : w / 2;
        f.anchorY = ay >= 0 ? ay : h;
        f.sprite = sprites.back().get();
        list.push_back(f);
    }
    mgff::Options o;
    o.version = 0x00010000u + uint32_t(version);
    if (!mgff::WriteMgff(out, list, o)) {
        std::fprintf(stderr, "mgffmake: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
