/*
 * Loads, searches and unloads shared libraries through the dl functions, keeping the failure text
 * per thread. A success leaves the earlier text in place, so moduleError is meaningful only right
 * after a failure.
 */
#include "platform/DynamicModule.h"

#include <dlfcn.h>

namespace platform {

namespace {
thread_local std::string t_error;

void keepError() {
    const char* text = dlerror();
    t_error = text ? text : "";
}
}  // namespace

ModuleHandle loadModule(const char* path) {
    if (!path || !*path) {
        t_error = "empty module path";
        return nullptr;
    }
    // Clears any older loader error, so that keepError picks up this call's.
    dlerror();
    void* module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!module)
        keepError();
    return module;
}

void* findSymbol(ModuleHandle module, const char* name) {
    if (!module || !name) {
        t_error = "no module or symbol name";
        return nullptr;
    }
    dlerror();
    void* symbol = dlsym(module, name);
    if (!symbol)
        keepError();
    return symbol;
}

void freeModule(ModuleHandle module) {
    if (module)
        dlclose(module);
}

std::string moduleError() { return t_error; }

}  // namespace platform
