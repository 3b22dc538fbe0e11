// The user's settings file ("registry.ini") from untrusted bytes, read and
// written through the user registry with key paths, names and values from
// the input. A write that is taken reads back as written (blanks around
// the value dropped), whatever blanks stand around the names; one that is
// refused leaves the file as it was.
//
// Input: four parts (see FuzzParts.h): the file, a key path, a name, a value.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/UserRegistry.h"
#include "tests/fuzz/FuzzInputFile.h"

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

std::string Text(const fuzz::Part& part) { return std::string(reinterpret_cast<const char*>(part.data), part.size); }

std::string Trimmed(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t");
    return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16))
        return 0;
    const std::vector<fuzz::Part> parts = fuzz::Split(data, size, 4);
    if (!fuzz::WriteFile("registry.ini", parts[0]))
        return 0;
    const std::string file = fuzz::Folder() + "/registry.ini";
    const platform::UserRegistry registry(file);
    const std::string key = Text(parts[1]), name = Text(parts[2]), value = Text(parts[3]);

    std::string read;
    for (const char* k : {"Software\\vorn", "", "[", " "})
        for (const char* n : {"Path", "", "=", " Path "})
            registry.read(k, n, &read);
    registry.read(key, name, &read);

    const std::string before = Contents(file);
    if (!registry.write(key, name, value)) {
        Check(Contents(file) == before);
        return 0;
    }
    for (const std::string& asked : {name, " " + name, name + "\t"}) {
        read.clear();
        Check(registry.read(key, asked, &read));
        Check(read == Trimmed(value));
    }
    Check(registry.read(" " + key + " ", name, &read) && read == Trimmed(value));
    return 0;
}
