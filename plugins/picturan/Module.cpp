// The image-file plug-in's exports and class table.
#include "base/ekModule.h"
#include "plugins/picturan/ekGraphFile.h"

namespace {
const PluginClassEntry kClassTable[] = {
    {"graphfile", "graph file load interface", ekGraphFileFactory},
    {nullptr, nullptr, nullptr},
};
}  // namespace

EK_PLUGIN_MODULE(Graphfile, kClassTable)
