// The 3D-sound plug-in's exports and class table.
#include "base/ekModule.h"
#include "plugins/sonarix/ek3DSound.h"

namespace {
const PluginClassEntry kClassTable[] = {
    {"sonarix", "sonarix class", ek3DSoundFactory},
    {nullptr, nullptr, nullptr},
};
}  // namespace

EK_PLUGIN_MODULE(sonarix, kClassTable)
