// "Object.ini" from untrusted bytes: the object types of the static map
// objects.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "client/mainscene/clGameObject.h"

namespace {

// A folder of its own holding "Object.ini", made once and removed at exit.
struct Scratch {
    std::string folder;
    std::string file;
    Scratch() {
        char pattern[] = "/tmp/ekfuzz-objects-XXXXXX";
        if (!mkdtemp(pattern))
            abort();
        folder = pattern;
        file = folder + "/Object.ini";
    }
    ~Scratch() {
        unlink(file.c_str());
        rmdir(folder.c_str());
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20))
        return 0;
    static const Scratch scratch;
    FILE* f = std::fopen(scratch.file.c_str(), "wb");
    if (!f)
        return 0;
    const bool written = std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !written)
        return 0;
    clGameObject objects;
    objects.Init(scratch.folder.c_str());
    for (const SObjectType& type : objects.GetTypes())
        if (type.m_szName[sizeof type.m_szName - 1] || type.m_szPath[sizeof type.m_szPath - 1])
            abort();
    return 0;
}
