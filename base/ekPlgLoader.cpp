/*
 * Turns a plug-in name into a path inside the program folder, loads that module and copies its
 * class rows into the registry. ekLoadLib drives the work: ekPluginPath vets the name, a loader on
 * the stack opens the module, and the table its CreateObject returns is registered row by row. The
 * registry must exist first, because it is handed to the module.
 */
#include "base/ekPlgLoader.h"

#include <cstring>
#include <string>

#include "base/ekReport.h"
#include "platform/DynamicModule.h"
#include "platform/File.h"

ekPlgLoader::ekPlgLoader(const char* path) {
    if (path) {
        std::strncpy(m_szPath, path, kMaxPath - 1);
        m_szPath[kMaxPath - 1] = 0;
    }
}

const PluginClassEntry* ekPlgLoader::Load() {
    platform::ModuleHandle module = platform::loadModule(m_szPath);
    if (!module) {
        ekReport(100, "ekPlgLoader::Load(%s):Can't find the lib file!", m_szPath);
        ekReport(40, "ekPlgLoader::Load(%s):%s", m_szPath, platform::moduleError().c_str());
        return nullptr;
    }
    auto create = reinterpret_cast<ekCreateObjectFn>(platform::findSymbol(module, "CreateObject"));
    if (!create) {
        ekReport(100, "ekPlgLoader::Load(%s):Can't find the symbol:\"CreateObject\"!", m_szPath);
        platform::freeModule(module);
        return nullptr;
    }
    // The module keeps this pointer as its own registry, so both sides look up the same objects.
    return create(ekGetRegistry());
}

std::string ekPluginPath(const char* name) {
    if (!name || !*name)
        return std::string();
    std::string base(name);
    if (base.find('/') != std::string::npos || base.find('\\') != std::string::npos ||
        base.find("..") != std::string::npos)
        return std::string();
    // "Video.dll" becomes "Video"; a bare ".dll" becomes empty and is refused next.
    if (base.size() >= 4 && platform::equalsNoCase(base.c_str() + base.size() - 4, ".dll"))
        base.resize(base.size() - 4);
    if (base.empty())
        return std::string();
    char folder[kMaxPath] = {};
    ekGetModuleFolder(folder);
    if (!folder[0])
        return std::string();
    // The folder is absolute; each component is matched without regard to
    // case, so "ScreenIx.dll" finds "screenix.so".
    std::string path = platform::resolvePath((std::string(folder) + base + ".so").c_str());
    if (path.empty() || path[0] != '/' || path.size() >= kMaxPath)
        return std::string();
    return path;
}

int ekLoadLib(const char* fileName) {
    if (!fileName)
        return 0;
    IICF* registry = ekGetRegistry();
    if (!registry) {
        ekReport(100, "ekLoadLib(%s):no registry!", fileName);
        return 0;
    }
    const std::string path = ekPluginPath(fileName);
    if (path.empty()) {
        ekReport(100, "ekLoadLib(%s):not a plug-in name of the program folder!", fileName);
        return 0;
    }
    ekPlgLoader loader(path.c_str());
    const PluginClassEntry* table = loader.Load();
    if (!table)
        return 0;
    // A null factory ends the table. The module stays loaded, since the copied rows point into its
    // code.
    for (const PluginClassEntry* row = table; row->factory; ++row)
        registry->RegisterClass(row);
    return 1;
}
