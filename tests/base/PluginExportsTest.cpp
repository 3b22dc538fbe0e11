// Every plug-in module carries the same five exports; only "CreateObject"
// is unmangled, and GetClassID names one class.
#include <gtest/gtest.h>

#include <string>

#include "platform/DynamicModule.h"
#include "tests/support/TempDir.h"

namespace {

// Builds the Itanium C++ name of a free function: _Z, the length of the name, the name, then the
// argument codes. "Video_SetReportFilename" has 23 characters, so with "PKc" it becomes
// _Z23Video_SetReportFilenamePKc.
std::string mangled(const std::string& name, const char* args) {
    return "_Z" + std::to_string(name.size()) + name + args;
}

}  // namespace

TEST(PluginExports, EveryModuleHasTheFrameExports) {
    // The three names are independent: cinevox uses its module name as prefix but answers with the
    // class "audio".
    struct Case {
        const char* module;
        const char* prefix;
        const char* classId;
    } cases[] = {
        {"screenix", "Video", "video"},       {"keystrel", "Input", "input"},
        {"pixelane", "Graphics", "graphics"}, {"picturan", "Graphfile", "graphfile"},
        {"glyphora", "Font", "IWinFont"},     {"sonarix", "sonarix", "sonarix"},
        {"cinevox", "cinevox", "audio"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.module);
        platform::ModuleHandle m = platform::loadModule((ektest::programFolder() + "/" + c.module + ".so").c_str());
        // Everything below needs the handle, so a failed load ends the whole test, later modules
        // included.
        ASSERT_NE(nullptr, m) << platform::moduleError();
        EXPECT_NE(nullptr, platform::findSymbol(m, "CreateObject"));
        auto count = reinterpret_cast<long (*)()>(platform::findSymbol(m, "_Z13GetClassCountv"));
        auto classId = reinterpret_cast<const char* (*)(long)>(platform::findSymbol(m, "_Z10GetClassIDl"));
        // Both pointers are called next, so a missing export has to stop the test here.
        ASSERT_TRUE(count && classId);
        EXPECT_EQ(1, count());
        EXPECT_STREQ(c.classId, classId(0));
        // An index past the single class must answer null.
        EXPECT_EQ(nullptr, classId(1));
        EXPECT_NE(nullptr, platform::findSymbol(m, mangled(std::string(c.prefix) + "_SetReportFilename", "PKc").c_str()));
        EXPECT_NE(nullptr, platform::findSymbol(m, mangled(std::string(c.prefix) + "_SetReportLevel", "i").c_str()));
        EXPECT_EQ(nullptr, platform::findSymbol(m, "ekReport"));  // the base library stays private
    }
}
