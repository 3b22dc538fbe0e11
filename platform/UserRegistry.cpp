/*
 * Keeps a user's string values in an ini file, with the key path as section and the name as entry.
 * Each read loads the file afresh, and each write loads it, changes one value and saves it, so an
 * object holds nothing but the file's path between calls. When the environment gives no absolute
 * folder the path is empty, and both calls return false.
 */
#include "platform/UserRegistry.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "platform/IniFile.h"

namespace platform {

namespace {

// Makes every missing folder of path, each private to the user.
bool makeFolders(const std::string& path) {
    // For "/home/u/.config" this makes "/home", "/home/u", then the whole path, as mkdir needs the
    // parent to exist. Starting at 1 skips the root slash.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

std::string folderOf(const std::string& file) {
    const size_t slash = file.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string() : file.substr(0, slash);
}

}  // namespace

UserRegistry::UserRegistry() : m_file(userRegistryFile()) {}

UserRegistry::UserRegistry(std::string file) : m_file(std::move(file)) {}

bool UserRegistry::read(const std::string& key, const std::string& name, std::string* value) const {
    IniFile ini;
    return !m_file.empty() && ini.load(m_file) && ini.get(key, name, value);
}

bool UserRegistry::write(const std::string& key, const std::string& name, const std::string& value) const {
    const std::string folder = folderOf(m_file);
    if (folder.empty() || !makeFolders(folder))
        return false;
    IniFile ini;
    ini.load(m_file);  // a missing file starts empty
    return ini.set(key, name, value) && ini.save(m_file);
}

std::string userRegistryFile() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/')
        return std::string(config) + "/tarnwick/registry.ini";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.config/tarnwick/registry.ini";
    return std::string();
}

}  // namespace platform
