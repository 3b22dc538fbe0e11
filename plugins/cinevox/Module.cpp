// The media plug-in's exports and class table.
#include "base/ekModule.h"
#include "plugins/cinevox/DSMediaPlay.h"

namespace {
const PluginClassEntry kClassTable[] = {
    {"audio", "cinevox audio class", DSMediaPlayFactory},
    {"mediaplay", "cinevox class", DSMediaPlayFactory},
    {nullptr, nullptr, nullptr},
};
}  // namespace

EK_PLUGIN_MODULE(cinevox, kClassTable)
