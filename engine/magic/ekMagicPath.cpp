/*
 * Splits paths into the fixed-size fields of mgPathInfo and builds the relative folder of a
 * source. Split comes first, since MakeRelativePath puts its folder after the absolute path stored
 * there. Both kinds of slash separate folders.
 */
#include "engine/magic/ekMagicPath.h"

#include <cctype>
#include <cstring>
#include <vector>

#include <unistd.h>

#include "base/ekFile.h"
#include "platform/File.h"

namespace {

std::string currentFolder() {
    char buffer[kMaxPath * 4];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

bool isSep(char c) { return c == '\\' || c == '/'; }

bool isAbsolute(const char* name) {
    if (isSep(name[0]))
        return true;
    // A drive letter alone is enough, so "C:a" counts as absolute. For an empty name the letter
    // test fails before name[1] is read.
    return std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
}

void copyField(char* field, const std::string& text) {
    std::strncpy(field, text.c_str(), mgPathInfo::kFieldSize - 1);
    // strncpy writes no terminator when the text fills the field; longer text is cut to 255
    // characters.
    field[mgPathInfo::kFieldSize - 1] = '\0';
}

// Splits "folder\name.ext": the folder keeps its trailing separator.
void splitInto(const std::string& path, char* folder, char* fileName, char* extension) {
    size_t cut = path.find_last_of("\\/");
    std::string dir = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
    std::string file = cut == std::string::npos ? path : path.substr(cut + 1);
    // Searched in the file part alone, so a dot in a folder name does not count. "FX\ICE.A.EKM"
    // gives "FX\", "ICE.A" and ".EKM".
    size_t dot = file.rfind('.');
    copyField(folder, dir);
    copyField(fileName, dot == std::string::npos ? file : file.substr(0, dot));
    copyField(extension, dot == std::string::npos ? std::string() : file.substr(dot));
}

}  // namespace

bool mgIsContainedName(const char* name) {
    // Sources are named relative to the program folder; the file layer's
    // rule says whether such a name stays inside it.
    return name && !isAbsolute(name) && ekIsContainedName(name);
}

void mgPathInfo::Split(const char* path) {
    std::string abs = path ? path : "";
    if (!abs.empty() && !isAbsolute(abs.c_str()))
        abs = currentFolder() + "/" + abs;
    if (abs.size() > kMaxPath - 1)
        abs.resize(kMaxPath - 1);
    absolutePath = abs;
    std::string upper = abs;
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    drive[0] = '\0';
    // The drive is kept apart from the folder: "c:\fx\a.ekm" gives "C:" and "\FX\".
    if (upper.size() >= 2 && upper[1] == ':') {
        drive[0] = upper[0];
        drive[1] = ':';
        drive[2] = '\0';
        upper.erase(0, 2);
    }
    splitInto(upper, folder, fileName, extension);
}

int mgPathInfo::MakeRelativePath(const char* name) {
    if (!mgIsContainedName(name))
        return 0;
    std::vector<std::string> parts;
    platform::collapsePath(name, &parts, false);
    std::string rel = "\\";
    for (size_t i = 0; i + 1 < parts.size(); ++i)
        rel += parts[i] + "\\";
    const std::string& file = parts.back();
    // Tested before the fields are written, so a name that is too long changes nothing.
    if (absolutePath.size() + rel.size() + file.size() > kMaxPath - 1)
        return 0;
    // The file's folder, its name and extension replace ours; the base
    // drive and absolute path stay.
    splitInto(file, folder, fileName, extension);
    copyField(folder, absolutePath + rel);
    // The leading dot and the terminator need room too: 254 characters just fill the 256 bytes.
    if (rel.size() > kFieldSize - 2)
        return 0;
    copyField(relativeFolder, "." + rel);
    return 1;
}
