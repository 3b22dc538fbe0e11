// Loading one plug-in module and fetching its class table.
#pragma once
#include "base/ekFile.h"
#include "base/ekObjectImpl.h"

class IPlgLoader : public IEngineObject {
public:
    // The module's class table, or null (the reason is reported).
    virtual const PluginClassEntry* Load() = 0;

protected:
    ~IPlgLoader() = default;
};

// Lives on the caller's stack for one load; the module stays loaded.
class ekPlgLoader final : public ekObjectImpl<ekPlgLoader, IPlgLoader> {
public:
    static constexpr const char* kInterfaceName = "IPlgLoader";
    static constexpr int kVersion = 1;

    // path: the module's file on disk; at most kMaxPath - 1 characters kept.
    explicit ekPlgLoader(const char* path);
    ~ekPlgLoader() = default;

    const PluginClassEntry* Load() override;
    const char* GetPath() const { return m_szPath; }

private:
    char m_szPath[kMaxPath] = {};
};

// Turns a plug-in name as "config.ini" writes it into the module's path in
// the program folder: a trailing ".dll" (any case) is dropped and ".so"
// added. Names holding "/", "\" or ".." are refused (empty result), as are
// empty names and paths that do not fit kMaxPath.
std::string ekPluginPath(const char* name);
