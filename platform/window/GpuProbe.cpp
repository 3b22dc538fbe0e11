/*
 * Judges from an environment value and the device nodes whether OpenGL would draw in software,
 * returning at the first test that settles it.
 */
#include "platform/window/GpuProbe.h"

#include <dirent.h>
#include <unistd.h>

#include <cstring>

namespace platform {

bool OpenGlDrawsOnProcessor(const char* alwaysSoftware, const std::string& devFolder) {
    if (alwaysSoftware && *alwaysSoftware && std::strcmp(alwaysSoftware, "0") != 0 &&
        std::strcmp(alwaysSoftware, "false") != 0)
        return true;
    if (access((devFolder + "/nvidia0").c_str(), F_OK) == 0)
        return false;
    DIR* dri = opendir((devFolder + "/dri").c_str());
    if (!dri)
        return true;
    bool device = false;
    // Names such as card0 or renderD128 count as devices; "." and ".." do not.
    while (const dirent* e = readdir(dri))
        if (!std::strncmp(e->d_name, "card", 4) || !std::strncmp(e->d_name, "renderD", 7))
            device = true;
    closedir(dri);
    return !device;
}

}  // namespace platform
