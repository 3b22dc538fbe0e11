// Fixtures of the magic tests: a client folder of their own (the current
// folder) with project files from the writer, images in a FakeImages
// cache, and small wave files.
#pragma once
#include <string>

#include "tests/engine/FakeImages.h"
#include "tests/support/TempDir.h"
#include "tools/magic/MagicWriter.h"

class MagicFolder {
public:
    MagicFolder() : m_dir(true) {}

    // An image source: a file on disk (sources must exist) and its frames
    // in the cache under the same name.
    void Image(FakeImages* images, const std::string& name, int frames, FakeFrame f = FakeFrame()) {
        m_dir.write(Native(name), "mgff");
        images->Add(name, frames, f);
    }
    void Wave(const std::string& name, uint32_t dataBytes, uint32_t avg = 44100, uint16_t channels = 1,
              uint16_t tag = 1) {
        m_dir.write(Native(name), magicdata::WaveBytes(dataBytes, avg, channels, tag));
    }
    void Write(const std::string& name, const std::string& bytes) { m_dir.write(Native(name), bytes); }
    void Project(const std::string& name, const magicdata::Project& p) {
        Write("magic\\" + name + ".ekm", magicdata::WriteProject(p));
    }

    static std::string Native(std::string name) {
        for (char& c : name)
            if (c == '\\')
                c = '/';
        return name;
    }

    ektest::TempDir m_dir;
};

// One key of an image or wave source.
inline magicdata::Key MagicKey(int start, int source, int sound = -1, int x = 0, int y = 0, uint8_t mode = 0) {
    magicdata::Key k;
    k.start = start;
    k.source = source;
    k.sound = sound;
    k.x = x;
    k.y = y;
    k.drawMode = mode;
    return k;
}

inline magicdata::Key MagicFlagKey(uint32_t flags, int start = 0) {
    magicdata::Key k;
    k.flags = flags;
    k.start = start;
    return k;
}
