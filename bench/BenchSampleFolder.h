// What the scene benchmarks start from: the sample folder written into a
// fresh scratch folder that becomes the current one, and the engine's
// registry with the font and graphics plug-ins registered, as start-up
// leaves them for the scenes.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "base/ekRegistry.h"
#include "include/IGraphicx.h"
#include "include/IWinFont.h"
#include "tools/samplefolder/SampleFolder.h"

namespace ekbench {

// False when a step fails (what was made stays for the process's end).
inline bool OpenSampleRegistry(const char* name, std::string* folder, IWinFont** font, IGraphicx** graphics) {
    namespace fs = std::filesystem;
    *folder = (fs::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    if (!mkdtemp(folder->data()))
        return false;
    fs::current_path(*folder);
    bool ok = samplefolder::WriteLooseFiles(*folder);
    ekCreateRegistry();
    IICF* registry = ekGetRegistry();
    ok = ok && ekLoadLib("glyphora") == 1 && ekLoadLib("pixelane") == 1;
    *font = ok ? static_cast<IWinFont*>(registry->CreateObject("font", "IWinFont", 2)) : nullptr;
    *graphics = ok ? static_cast<IGraphicx*>(registry->CreateObject("graphics", "IGraphicx", 1)) : nullptr;
    ok = ok && *font && *graphics && (*font)->CreateFont(134, 400, nullptr);
    if (!ok)
        return false;
    registry->RegisterObject(*font, "IWinFont");
    registry->RegisterObject(*graphics, "IGraphicx");
    return true;
}

}  // namespace ekbench
