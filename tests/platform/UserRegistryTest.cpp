/*
 * Covers a small registry kept as an INI file, from the top down to the file itself. The first
 * test writes through the registry and compares the exact text and modes on disk, the second works
 * on the INI reader and writer alone, and the third checks where the file belongs under the user's
 * environment. Section and key names match whatever their case, and a name or value that would
 * break the file's layout is refused.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "platform/IniFile.h"
#include "platform/UserRegistry.h"
#include "tests/support/TempDir.h"

namespace {

mode_t ModeOf(const std::string& path) {
    struct stat st;
    // A path that cannot be examined gives 0, which matches neither of the modes expected below.
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

TEST(UserRegistry, ValuesLiveInAPrivateIniFile) {
    ektest::TempDir dir;
    const std::string file = dir.file("cfg/tarnwick/registry.ini");
    const platform::UserRegistry registry(file);
    std::string value;
    // Neither the file nor its folder exists yet; reading just fails, and the first write creates
    // both.
    EXPECT_FALSE(registry.read("Software\\vorn", "Path", &value));

    ASSERT_TRUE(registry.write("Software\\vorn", "Path", "/opt/game one"));
    ASSERT_TRUE(registry.write("Software\\other", "Path", "/elsewhere"));
    ASSERT_TRUE(registry.write("SOFTWARE\\VORN", "path", "/opt/game two"));  // names fold case
    EXPECT_TRUE(registry.read("Software\\vorn", "Path", &value));
    EXPECT_EQ("/opt/game two", value);
    EXPECT_TRUE(registry.read("Software\\other", "Path", &value));
    EXPECT_EQ("/elsewhere", value);
    // The third write replaced the first value in place: there is still one line for it, with
    // section and key spelled as they were first written.
    EXPECT_EQ("[Software\\vorn]\nPath=/opt/game two\n[Software\\other]\nPath=/elsewhere\n", dir.read("cfg/tarnwick/registry.ini"));
    EXPECT_EQ(0700u, ModeOf(dir.file("cfg/tarnwick")));
    EXPECT_EQ(0600u, ModeOf(file));

    // A value that would start a line of its own is refused.
    EXPECT_FALSE(registry.write("Software\\vorn", "Path", "/x\n[Software\\other]"));
    // A bracket would close the section header early, and an equals sign in a key would move the
    // point where key and value part.
    EXPECT_FALSE(registry.write("Software\\vorn]", "Path", "/x"));
    EXPECT_FALSE(registry.write("Software\\vorn", "Pa=th", "/x"));
    // The refused writes must leave the stored value as it was.
    EXPECT_TRUE(registry.read("Software\\vorn", "Path", &value));
    EXPECT_EQ("/opt/game two", value);
}

TEST(UserRegistry, IniKeysGoIntoTheirSection) {
    ektest::TempDir dir;
    dir.write("a.ini", "; kept\r\n[one]\r\nx = 1\r\n\r\n[two]\r\ny=2\r\n");
    platform::IniFile ini;
    ASSERT_TRUE(ini.load(dir.file("a.ini")));
    std::string value;
    EXPECT_TRUE(ini.get("ONE", "X", &value));
    EXPECT_EQ("1", value);
    EXPECT_FALSE(ini.get("two", "x", &value));
    ASSERT_TRUE(ini.set("one", "z", "3"));
    ASSERT_TRUE(ini.set("three", "w", "4"));
    ASSERT_TRUE(ini.save(dir.file("a.ini")));
    // Lines that were not set keep their text, such as the blanks in "x = 1", but CRLF becomes LF.
    // The new key goes after the last key of its section, ahead of the blank line, and a new
    // section goes to the end.
    EXPECT_EQ("; kept\n[one]\nx = 1\nz=3\n\n[two]\ny=2\n[three]\nw=4\n", dir.read("a.ini"));

    // Blanks around names count for nothing, in a read as in a write.
    ASSERT_TRUE(ini.set(" two ", "v ", "5"));
    for (const char* key : {"v", "v ", " v"}) {
        // Without this a failed read could pass on the value left from the round before.
        value.clear();
        EXPECT_TRUE(ini.get("two ", key, &value)) << key;
        EXPECT_EQ("5", value) << key;
    }
    EXPECT_TRUE(ini.get("one", " x", &value));
    EXPECT_EQ("1", value);
    ASSERT_TRUE(ini.set("one ", " x", "6"));
    EXPECT_TRUE(ini.get("one", "x", &value));
    EXPECT_EQ("6", value);
    // Nine lines were saved above and v added the tenth; setting x to 6 replaced its line and
    // added none.
    EXPECT_EQ(10u, ini.lines().size());  // both changed in place
}

TEST(UserRegistry, TheFileIsInTheUsersConfigFolder) {
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string previous = savedConfig ? savedConfig : "";
    setenv("XDG_CONFIG_HOME", "/home/u/.cfg", 1);
    EXPECT_EQ("/home/u/.cfg/tarnwick/registry.ini", platform::userRegistryFile());
    unsetenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // Without an absolute HOME nothing is expected of the path here.
    if (home && home[0] == '/') {
        EXPECT_EQ(std::string(home) + "/.config/tarnwick/registry.ini", platform::userRegistryFile());
    }
    // If the variable was not set at first, the unsetenv above has already put things back.
    if (savedConfig)
        setenv("XDG_CONFIG_HOME", previous.c_str(), 1);
}

}  // namespace
