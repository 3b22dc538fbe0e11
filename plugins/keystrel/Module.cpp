// The input plug-in's exports and class table.
#include "base/ekModule.h"
#include "plugins/keystrel/CInputSystem.h"

namespace {
const PluginClassEntry kClassTable[] = {
    {"input", "Dx Input for Keyboard and Mouse", ekInputFactory},
    {nullptr, nullptr, nullptr},
};
}  // namespace

EK_PLUGIN_MODULE(Input, kClassTable)
