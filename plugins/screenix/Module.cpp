// The video plug-in's exports and class table.
#include "base/ekModule.h"
#include "plugins/screenix/DDrawObject.h"

namespace {
const PluginClassEntry kClassTable[] = {
    {"video", "IVideo DirectDraw Port", ekVideoFactory},
    {nullptr, nullptr, nullptr},
};
}  // namespace

EK_PLUGIN_MODULE(Video, kClassTable)
