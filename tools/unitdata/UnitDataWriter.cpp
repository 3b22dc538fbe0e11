/*
 * Builds the bytes and text records of the unit tables in memory and writes finished contents to
 * disk. The builders only return a byte vector or a string and touch no file, so records can be
 * joined freely before one call to WriteFile. The unit and NPC part records share the same name
 * columns and the same closing values, while the byte table has a fixed size set by its two
 * counts.
 */
#include "tools/unitdata/UnitDataWriter.h"

#include <filesystem>
#include <fstream>

namespace unitdata {

std::vector<uint8_t> BuildActionTable(uint8_t dirs, uint8_t framesPerDir,
                                      const std::array<std::vector<int8_t>, kParts>& ranks) {
    const size_t table = size_t(dirs) * framesPerDir;
    // The braces make a list of two bytes here; parentheses would make dirs copies of
    // framesPerDir. With 8 directions and 10 frames the result is 2 + 12 * 80 = 962 bytes.
    std::vector<uint8_t> out{dirs, framesPerDir};
    // Entries past the table size are dropped, so each part takes the same room. The cast keeps
    // the bit pattern: rank -1 is stored as 255.
    for (const auto& t : ranks)
        for (size_t i = 0; i < table; ++i) out.push_back(i < t.size() ? uint8_t(t[i]) : 0);
    return out;
}

std::vector<uint8_t> BuildUniformActionTable(uint8_t dirs, uint8_t framesPerDir, const std::array<int8_t, kParts>& rank) {
    std::array<std::vector<int8_t>, kParts> ranks;
    for (int p = 0; p < kParts; ++p) ranks[size_t(p)].assign(size_t(dirs) * framesPerDir, rank[size_t(p)]);
    return BuildActionTable(dirs, framesPerDir, ranks);
}

namespace {

std::string Names(const std::vector<std::string>& names) {
    std::string s;
    // Runs over kActions, not over names, so the columns after the names keep their place. One
    // name "a" gives ",a" and then 22 times ",-1"; names past the last action are ignored.
    for (int a = 0; a < kActions; ++a) {
        const std::string n = size_t(a) < names.size() ? names[size_t(a)] : std::string();
        s += "," + (n.empty() ? std::string("-1") : n);
    }
    return s;
}

std::string Tail(int hue, int saturation, int lightness, int fourth) {
    return "," + std::to_string(hue) + "," + std::to_string(saturation) + "," + std::to_string(lightness) + "," +
           std::to_string(fourth) + ";\n";
}

}  // namespace

std::string UnitIndexRecord(int id, const std::vector<std::string>& names, int hue, int saturation, int lightness,
                            int fourth) {
    return std::to_string(id) + Names(names) + Tail(hue, saturation, lightness, fourth);
}

// Without periods the record is just the id and ";".
std::string FrameTimeRecord(int id, const std::vector<int>& periods) {
    std::string s = std::to_string(id);
    for (int p : periods) s += "," + std::to_string(p);
    return s + ";\n";
}

std::string NpcPartRecord(int id, int part, const std::vector<std::string>& names, int hue, int saturation,
                          int lightness, int fourth) {
    return std::to_string(id) + "," + std::to_string(part) + Names(names) + Tail(hue, saturation, lightness, fourth);
}

// Lightness comes before saturation here, unlike in Tail, and the line ends without ";".
std::string CharPartLine(int slot, int piece, int model, int image, int hue, int lightness, int saturation, int tag) {
    std::string s;
    for (int v : {slot, piece, model, image, hue, lightness, saturation, tag})
        s += (s.empty() ? "" : ",") + std::to_string(v);
    return s + "\n";
}

std::string EffectRecord(int number, int fps, int front, int additive, const std::string& name) {
    return std::to_string(number) + "," + std::to_string(fps) + "," + std::to_string(front) + "," +
           std::to_string(additive) + "," + name + ";\n";
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    // The folder error is not looked at: if the folder is missing, opening the file fails and the
    // result is false.
    std::error_code ec;
    const std::filesystem::path p(path);
    if (p.has_parent_path())
        std::filesystem::create_directories(p.parent_path(), ec);
    // Binary mode keeps "\n" and table bytes unchanged on platforms that translate line ends.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Built from a range, the string keeps zero bytes inside the table.
    return WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

}  // namespace unitdata
