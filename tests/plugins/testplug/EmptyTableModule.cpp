/*
 * Builds a plug-in module whose class table has only the closing null row, so it offers no class.
 */
#include "base/ekModule.h"

namespace {
const PluginClassEntry kClassTable[] = {
    {nullptr, nullptr, nullptr},
};
}  // namespace

EK_PLUGIN_MODULE(Empty, kClassTable)
