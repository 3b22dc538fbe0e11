/*
 * Loads a shared library from the test program's folder, calls a function found in it, then checks
 * that failed lookups and loads give null and leave an error text.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/DynamicModule.h"
#include "tests/support/TempDir.h"

TEST(DynamicModule, LoadsResolvesAndExplainsFailures) {
    const std::string folder = ektest::programFolder() + "/";
    platform::ModuleHandle m = platform::loadModule((folder + "ektestnosym.so").c_str());
    ASSERT_NE(nullptr, m) << platform::moduleError();
    auto fn = reinterpret_cast<int (*)()>(platform::findSymbol(m, "NotAPlugin"));
    ASSERT_NE(nullptr, fn);
    // Calling through the pointer proves it leads to the real function, which a non-null address
    // alone would not.
    EXPECT_EQ(7, fn());

    EXPECT_EQ(nullptr, platform::findSymbol(m, "CreateObject"));
    EXPECT_NE(std::string::npos, platform::moduleError().find("CreateObject"));
    EXPECT_EQ(nullptr, platform::findSymbol(nullptr, "x"));

    EXPECT_EQ(nullptr, platform::loadModule((folder + "no-such-module.so").c_str()));
    EXPECT_NE(std::string::npos, platform::moduleError().find("no-such-module.so"));
    EXPECT_EQ(nullptr, platform::loadModule(""));
    EXPECT_FALSE(platform::moduleError().empty());
    platform::freeModule(nullptr);
}
