// Whether OpenGL on this machine can only draw on the processor, told
// without loading it: Mesa's stack alone holds tens of megabytes and a
// dozen threads once loaded, so the window picks its renderer first.
#pragma once
#include <string>

namespace platform {

// True when LIBGL_ALWAYS_SOFTWARE asks for it (alwaysSoftware, any value
// but empty, "0" or "false"), or when devFolder ("/dev") holds no GPU
// device node to render through: neither NVIDIA's "nvidia0" nor a "card"
// or "renderD" entry in "dri". Unsure means a GPU may be there: false.
bool OpenGlDrawsOnProcessor(const char* alwaysSoftware, const std::string& devFolder);

}  // namespace platform
