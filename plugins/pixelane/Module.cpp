// The drawing plug-in's exports and class table.
#include "base/ekModule.h"
#include "plugins/pixelane/ekGraphicx.h"

namespace {
const PluginClassEntry kClassTable[] = {
    {"graphics", "hi-color 565 graphics plug-in", ekGraphicxFactory},
    {nullptr, nullptr, nullptr},
};
}  // namespace

EK_PLUGIN_MODULE(Graphics, kClassTable)
