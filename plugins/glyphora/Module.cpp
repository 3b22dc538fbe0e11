// The font plug-in's exports and class table.
#include "base/ekModule.h"
#include "plugins/glyphora/ekFont.h"

namespace {
const PluginClassEntry kClassTable[] = {
    {"font", "GDI font Port", ekFontFactory},
    {nullptr, nullptr, nullptr},
};
}  // namespace

EK_PLUGIN_MODULE_ID(Font, kClassTable, "IWinFont")
