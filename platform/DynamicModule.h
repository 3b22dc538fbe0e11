// Shared-library modules: load by path, resolve a symbol, the reason of the
// last failure. Modules are loaded with every symbol bound at once and
// none of theirs made visible to later loads.
#pragma once
#include <string>

namespace platform {

using ModuleHandle = void*;

// Null on failure (see moduleError).
ModuleHandle loadModule(const char* path);
// Null when the module lacks the symbol.
void* findSymbol(ModuleHandle module, const char* name);
void freeModule(ModuleHandle module);
// The loader's text for the last failure of this thread; empty when none.
std::string moduleError();

}  // namespace platform
