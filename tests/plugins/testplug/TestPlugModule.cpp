/*
 * Builds a plug-in whose object lets a test look inside the module: Say reports from there and
 * ModuleRegistry returns the registry pointer seen there.
 */
#include "base/ekModule.h"
#include "base/ekObjectImpl.h"
#include "tests/plugins/testplug/ITestPlug.h"

namespace {

class TestPlug final : public ekObjectImpl<TestPlug, ITestPlug> {
public:
    static constexpr const char* kInterfaceName = "ITestPlug";
    static constexpr int kVersion = 1;

    // The "%s" keeps percent signs in text from being taken as formats.
    void Say(int level, const char* text) override { ekReport(level, "%s", text); }
    IICF* ModuleRegistry() override { return ekGetRegistry(); }
};

IEngineObject* CreateTestPlug(int) { return new TestPlug; }

// Two rows, like the media plug-in: GetClassID still names only the first.
const PluginClassEntry kClassTable[] = {
    {"testplug", "test plug-in class", CreateTestPlug},
    {"testplug2", "second row, same factory", CreateTestPlug},
    {nullptr, nullptr, nullptr},
};

}  // namespace

// The first argument prefixes the exported names, so it must match the strings in ITestPlug.h.
EK_PLUGIN_MODULE(Testplug, kClassTable)
