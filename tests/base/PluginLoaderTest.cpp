/*
 * Follows a plug-in from its name in the settings to a live object: the name becomes a path in the
 * program folder, the module is loaded, its class table goes into the registry, and objects are
 * created from there. The Loader fixture gives each test a registry and gathers report lines in
 * g_lines, so a failed load is judged by its result and by its message. Some tests also look up a
 * module's exports directly, to show that its registry pointer and report are separate from the
 * program's. The remaining tests need no fixture, or need the registry to be absent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ekFile.h"
#include "base/ekPlgLoader.h"
#include "base/ekRegistry.h"
#include "base/ekReport.h"
#include "platform/DynamicModule.h"
#include "tests/plugins/testplug/ITestPlug.h"
#include "tests/support/TempDir.h"

namespace {

std::vector<std::string> g_lines;
// The text is copied into a string, so tests can examine it after the reporting call has returned.
void Collect(int, int, const char* text) { g_lines.push_back(text); }

std::string Folder() { return ektest::programFolder() + "/"; }

class Loader : public ::testing::Test {
protected:
    void SetUp() override {
        g_lines.clear();
        ekAddReportListener(Collect, 0);
        ekCreateRegistry();
        reg = ekGetRegistry();
        ASSERT_NE(nullptr, reg);
    }
    // Asks for the current registry again instead of using reg, because the pointer may have been
    // cleared. A test that sets it to null has to put it back, or the registry is not released
    // here.
    void TearDown() override {
        ekRemoveReportListener(Collect);
        if (ekGetRegistry())
            ekGetRegistry()->Release();
    }
    // The cast relies on the registry having matched "ITestPlug" version 1. The caller owns the
    // returned reference and has to release it.
    ITestPlug* Create(const char* cls = "testplug") {
        return static_cast<ITestPlug*>(reg->CreateObject(cls, "ITestPlug", 1));
    }
    IICF* reg = nullptr;
};

}  // namespace

TEST(PluginPath, NamesFromTheSettingsBecomeModulesOfTheProgramFolder) {
    const std::string plug = Folder() + "ektestplug.so";
    // An empty path means the name is refused: it holds a slash or backslash, is "..", or has
    // nothing left once ".dll" is dropped. A module that does not exist still gets a path, so its
    // absence only shows when it is loaded.
    struct Case {
        const char* name;
        std::string path;
    } cases[] = {
        {"ektestplug", plug},
        {"ektestplug.dll", plug},
        {"ektestplug.DLL", plug},
        {"EkTestPlug.Dll", plug},  // found on disk whatever the case
        {"notthere.dll", Folder() + "notthere.so"},
        {"a.dll.dll", Folder() + "a.dll.so"},  // one ".dll" is dropped
        {"../ektestplug", ""},
        {"..", ""},
        {"sub/ektestplug", ""},
        {"sub\\ektestplug", ""},
        {"/usr/lib/x", ""},
        {".dll", ""},
        {"", ""},
        {nullptr, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.path, ekPluginPath(c.name)) << (c.name ? c.name : "(null)");
    // A name of 300 characters is refused outright, not shortened.
    EXPECT_EQ("", ekPluginPath(std::string(300, 'x').c_str()));
}

TEST_F(Loader, LoadsThePluginAndCreatesItsObjects) {
    ASSERT_EQ(1, ekLoadLib("ektestplug.dll"));
    ITestPlug* plug = Create();
    ASSERT_NE(nullptr, plug);
    EXPECT_EQ(1, plug->GetRefCount());
    EXPECT_EQ(1, plug->GetVersion());
    EXPECT_EQ(reg, plug->ModuleRegistry());  // what "CreateObject" was handed
    // A wrong version or interface name gives null even though the class itself is registered.
    EXPECT_EQ(nullptr, reg->CreateObject("testplug", "ITestPlug", 2));
    EXPECT_EQ(nullptr, reg->CreateObject("testplug", "IOther", 1));
    ITestPlug* second = Create("testplug2");  // every row is registered
    ASSERT_NE(nullptr, second);
    second->Release();
    // A remaining count of 0 shows that neither the registry nor the loader kept a reference to
    // the object.
    EXPECT_EQ(0, plug->Release());
    EXPECT_TRUE(g_lines.empty());
}

TEST_F(Loader, ModuleFrameExports) {
    ASSERT_EQ(1, ekLoadLib("ektestplug"));
    platform::ModuleHandle m = platform::loadModule((Folder() + "ektestplug.so").c_str());
    ASSERT_NE(nullptr, m);
    auto count = reinterpret_cast<long (*)()>(platform::findSymbol(m, "_Z13GetClassCountv"));
    auto classId = reinterpret_cast<const char* (*)(long)>(platform::findSymbol(m, "_Z10GetClassIDl"));
    ASSERT_TRUE(count && classId);
    EXPECT_EQ(1, count());  // although the table has two rows
    EXPECT_STREQ("testplug", classId(0));
    EXPECT_EQ(nullptr, classId(1));
    EXPECT_EQ(nullptr, classId(-1));
    // "CreateObject" is the only unmangled export of the frame.
    EXPECT_EQ(nullptr, platform::findSymbol(m, "GetClassCount"));
    EXPECT_EQ(nullptr, platform::findSymbol(m, "ekReport"));
}

TEST_F(Loader, PluginKeepsItsOwnRegistryPointerAndReport) {
    ektest::TempDir dir{true};
    // The program's log is opened first, so anything the plug-in sent there by mistake would be
    // found in it.
    ekSetReportFilename(dir.file("client.log").c_str());
    ASSERT_EQ(1, ekLoadLib("ektestplug"));
    ITestPlug* plug = Create();
    ASSERT_NE(nullptr, plug);

    // The plug-in's report is its own and silent until its export names
    // a file: nothing reaches the program's log or listeners.
    plug->Say(100, "from the plug-in");
    ekReport(100, "from the program");
    EXPECT_EQ("Error: from the program\r\n", dir.read("client.log"));
    EXPECT_EQ((std::vector<std::string>{"Error: from the program"}), g_lines);

    // This handle reaches the same loaded module that plug came from: a file set through it
    // changes where plug->Say writes.
    platform::ModuleHandle m = platform::loadModule((Folder() + "ektestplug.so").c_str());
    auto setFile = reinterpret_cast<void (*)(const char*)>(platform::findSymbol(m, EK_TESTPLUG_SET_REPORT_FILENAME));
    auto setLevel = reinterpret_cast<void (*)(int)>(platform::findSymbol(m, EK_TESTPLUG_SET_REPORT_LEVEL));
    ASSERT_TRUE(setFile && setLevel);
    setFile(dir.file("plug.log").c_str());
    // With level 50 the message at 10 is dropped and the one at 100 is written.
    setLevel(50);
    plug->Say(10, "below the plug-in's level");
    plug->Say(100, "to its own file");
    EXPECT_EQ("Error: to its own file\r\n", dir.read("plug.log"));
    EXPECT_EQ("Error: from the program\r\n", dir.read("client.log"));

    // Each module holds its own registry pointer.
    auto create = reinterpret_cast<ekCreateObjectFn>(platform::findSymbol(m, "CreateObject"));
    ASSERT_NE(nullptr, create);
    // Calling with null clears the module's registry pointer, and the next call with reg sets it
    // again, which the check after ekSetRegistry(nullptr) depends on.
    const PluginClassEntry* table = create(nullptr);
    EXPECT_EQ(table, create(reg));  // the same table every call
    ekSetRegistry(nullptr);
    EXPECT_EQ(reg, plug->ModuleRegistry());
    // The program's pointer has to be back before TearDown, which releases the registry through
    // it.
    ekSetRegistry(reg);
    create(nullptr);
    EXPECT_EQ(nullptr, plug->ModuleRegistry());
    EXPECT_EQ(reg, ekGetRegistry());
    create(reg);
    plug->Release();
    // Turns off the program's file output so that later tests do not write to this log.
    ekSetReportDestination(0);
}

TEST_F(Loader, FailuresAreReportedAndRegisterNothing) {
    const std::string missing = Folder() + "ektestmissing.so";
    EXPECT_EQ(0, ekLoadLib("ektestmissing.dll"));
    ASSERT_FALSE(g_lines.empty());
    EXPECT_EQ("Error: ekPlgLoader::Load(" + missing + "):Can't find the lib file!", g_lines[0]);

    g_lines.clear();
    // This module is found, but it lacks the "CreateObject" export, which gives a different
    // message from a missing file.
    EXPECT_EQ(0, ekLoadLib("ektestnosym"));
    ASSERT_EQ(1u, g_lines.size());
    EXPECT_EQ("Error: ekPlgLoader::Load(" + Folder() + "ektestnosym.so):Can't find the symbol:\"CreateObject\"!",
              g_lines[0]);

    // Names that yield no path must still be reported, with exactly one line each.
    for (const char* refused : {"../ektestplug", "x/ektestplug", "x\\ektestplug", ""}) {
        g_lines.clear();
        EXPECT_EQ(0, ekLoadLib(refused)) << refused;
        EXPECT_EQ(1u, g_lines.size()) << refused;
    }
    EXPECT_EQ(0, ekLoadLib(nullptr));
    // After all the failed loads the class is still unknown to the registry.
    EXPECT_EQ(nullptr, Create());
}

TEST_F(Loader, EmptyClassTableLoadsAndRegistersNothing) {
    // A table without rows counts as a successful load and leaves no message.
    EXPECT_EQ(1, ekLoadLib("ektestempty"));
    EXPECT_EQ(nullptr, Create());
    EXPECT_TRUE(g_lines.empty());
}

// A plain test, since the fixture would create a registry. It also needs earlier tests to have
// released theirs.
TEST(LoaderAbsent, NoRegistryNoLoad) {
    ASSERT_EQ(nullptr, ekGetRegistry());
    EXPECT_EQ(0, ekLoadLib("ektestplug"));
}

TEST(PlgLoader, KeepsAtMost259CharactersOfItsPath) {
    // A path of 400 characters is cut to 259 without an error at construction; the failure comes
    // from Load, which finds no such module.
    const std::string longPath(400, 'p');
    ekPlgLoader loader(longPath.c_str());
    EXPECT_EQ(std::string(259, 'p'), loader.GetPath());
    EXPECT_EQ(nullptr, loader.Load());
}
