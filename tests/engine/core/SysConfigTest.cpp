/*
 * Checks the ini reader and writer against real files in a temporary folder. Most tests hand their
 * text to the fixture's Load, which writes config.ini, opens it and reads it into lines held in
 * memory; GetString, GetValue, SetString and SetValue then work on those lines. Edits reach the
 * disk only through Save or SaveAs, so the tests compare GetLines for the memory side and the
 * file's bytes for the disk side.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "base/ekRegistry.h"
#include "engine/core/ekSysConfig.h"
#include "tests/support/TempDir.h"

namespace {

// Holds one configuration object per test; the pointer stays null until Load or the test itself
// creates it, which is why TearDown checks.
class SysConfigTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (m_config)
            m_config->Release();
    }

    // Writes text as config.ini and loads it.
    ekSysConfig* Load(const std::string& text, int writable = 1) {
        m_dir.write("config.ini", text);
        // Call the helper once per test: the pointer is overwritten without a Release.
        m_config = new ekSysConfig;
        EXPECT_EQ(1, m_config->Open(path().c_str(), writable));
        EXPECT_EQ(1, m_config->Load());
        return m_config;
    }

    std::string Get(const char* section, const char* key) {
        char buffer[260];
        // A failed lookup becomes a marker text, so a missing key can be told from a key with an
        // empty value.
        if (!m_config->GetString(section, key, buffer, sizeof(buffer)))
            return "<missing>";
        return buffer;
    }

    std::string path() const { return m_dir.file("config.ini"); }

    ektest::TempDir m_dir{true};
    ekSysConfig* m_config = nullptr;
};

TEST_F(SysConfigTest, SectionAndKeyMatching) {
    // [screen]junk opens a section separate from [Screen], and the doubled = and the spaces before
    // 600 are skipped. widthmax stands before width, so asking for width stops at widthmax, which
    // begins with the same letters, and gives 1600 instead of 800.
    Load("top = 1\r\n"
         "[Screen]\r\nwidth = 640\r\n"
         "[screen]junk\r\nwidthmax = 1600\r\nwidth = 800 ;comment\r\nheight==  600\r\n"
         "[ not a header\r\nbpp = 16\r\n"
         "[io]\r\n;width = 3\r\nsearchpath = data\r\n");
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        // Sections match exactly; text after "]" is ignored.
        {"Screen", "width", "640"},
        // A longer key listed first wins by prefix.
        {"screen", "widthmax", "1600"},
        {"screen", "width", "1600"},
        {"screen", "height", "600"},
        // A "[" line without "]" does not end the section.
        {"screen", "bpp", "16"},
        {"SCREEN", "width", "<missing>"},
        {"io", "width", "<missing>"},
        {"io", ";width", "<missing>"},
        {"io", "searchpath", "data"},
        // No section: the whole file from the first line.
        {nullptr, "top", "1"},
        {"", "width", "640"},
        {"", "searchpath", "data"},
        {"screen", "top", "<missing>"},
        {"missing", "width", "<missing>"},
        {"screen", "", "<missing>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, Get(c.section, c.key)) << (c.section ? c.section : "(null)") << " / " << c.key;
}

TEST_F(SysConfigTest, ValueKeepsCommentAndIntStopsAtIt) {
    Load("[screen]\r\nwidth = 800 ;comment\r\nratio = 1.5\r\nbig = 99999999999\r\nlow = -99999999999\r\n");
    EXPECT_EQ("800 ;comment", Get("screen", "width"));
    EXPECT_EQ(800, *static_cast<int*>(m_config->GetValue("screen", "width", kConfigInt)));
    EXPECT_FLOAT_EQ(1.5f, *static_cast<float*>(m_config->GetValue("screen", "ratio", kConfigFloat)));
    EXPECT_STREQ("1.5", static_cast<char*>(m_config->GetValue("screen", "ratio", kConfigString)));
    // long is wider here than on the original: 32-bit saturation.
    EXPECT_EQ(INT_MAX, *static_cast<int*>(m_config->GetValue("screen", "big", kConfigInt)));
    EXPECT_EQ(INT_MIN, *static_cast<int*>(m_config->GetValue("screen", "low", kConfigInt)));
    EXPECT_EQ(nullptr, m_config->GetValue("screen", "width", 4));
    EXPECT_EQ(nullptr, m_config->GetValue("screen", "none", kConfigInt));
}

TEST_F(SysConfigTest, GetStringLimits) {
    // The start of the long line takes 7 of the 259 characters that count, so 252 of the 300 x
    // remain.
    Load("key = abcdef\r\nnoequals\r\n" + std::string("long = ") + std::string(300, 'x') + "\r\n");
    char small[4];
    // Four bytes hold three characters and the terminator: abcdef is cut to abc and the call still
    // succeeds.
    EXPECT_EQ(1, m_config->GetString(nullptr, "key", small, sizeof(small)));
    EXPECT_STREQ("abc", small);
    // One byte would leave room for the terminator alone, and that is refused rather than answered
    // with an empty string.
    EXPECT_EQ(0, m_config->GetString(nullptr, "key", small, 1));
    EXPECT_EQ(0, m_config->GetString(nullptr, "key", nullptr, 4));
    EXPECT_EQ("<missing>", Get(nullptr, "noequals"));
    // Only the first 259 characters of a line count.
    EXPECT_EQ(std::string(259 - 7, 'x'), Get(nullptr, "long"));
}

TEST_F(SysConfigTest, SetStringPlacesNewKeys) {
    Load("first = 1\r\n[screen]\r\nwidth = 800\r\n[sound]\r\nmusicvol = 5\r\n");
    // A new key goes straight below its section header, before width; an existing key is replaced
    // in place; a new section is appended after a blank line; a key without a section goes to the
    // top of the file.
    EXPECT_EQ(1, m_config->SetString("screen", "height", "600"));
    EXPECT_EQ(1, m_config->SetString("sound", "musicvol", "7"));
    EXPECT_EQ(1, m_config->SetString("net", "serverip", "127.0.0.1"));
    EXPECT_EQ(1, m_config->SetString(nullptr, "nosound", "1"));
    const std::vector<std::string> expected = {
        "nosound = 1", "first = 1",     "[screen]", "height = 600", "width = 800", "[sound]",
        "musicvol = 7", "",             "[net]",    "serverip = 127.0.0.1",
    };
    EXPECT_EQ(expected, m_config->GetLines());
}

TEST_F(SysConfigTest, SetStringRefusals) {
    Load("[a]\r\n");
    const std::string key(100, 'k');
    // The separator adds 3 characters: 100 + 3 + 157 makes 260, one over the limit of 259, while
    // 156 gives exactly 259.
    EXPECT_EQ(0, m_config->SetString("a", key.c_str(), std::string(157, 'v').c_str()));  // 257 in all
    EXPECT_EQ(1, m_config->SetString("a", key.c_str(), std::string(156, 'v').c_str()));
    EXPECT_EQ(259u, m_config->GetLines()[1].size());
    EXPECT_EQ(0, m_config->SetString("a", "", "x"));
    EXPECT_EQ(0, m_config->SetString("a", "k", nullptr));
    // A line break would smuggle further keys into the file.
    EXPECT_EQ(0, m_config->SetString("a", "servername", "x\r\nvideodriver = other"));
    EXPECT_EQ(0, m_config->SetString("a\nb", "k", "x"));
    // The header and the one accepted key: a refused call leaves the lines untouched.
    EXPECT_EQ(2u, m_config->GetLines().size());
}

TEST_F(SysConfigTest, SetValueTypes) {
    Load("[s]\r\n");
    int i = -42;
    float f = 2.5f;
    EXPECT_EQ(1, m_config->SetValue("s", "i", &i, kConfigInt));
    EXPECT_EQ(1, m_config->SetValue("s", "f", &f, kConfigFloat));
    EXPECT_EQ(1, m_config->SetValue("s", "t", "text", kConfigString));
    EXPECT_EQ(0, m_config->SetValue("s", "x", &i, 9));
    EXPECT_EQ(0, m_config->SetValue("s", "x", nullptr, kConfigInt));
    EXPECT_EQ("-42", Get("s", "i"));
    EXPECT_EQ("2.500000", Get("s", "f"));
    EXPECT_EQ("text", Get("s", "t"));
}

TEST_F(SysConfigTest, SaveDropsEmptyLinesAndWritesCrLf) {
    // The text mixes blank lines, a doubled carriage return, a bare line feed and a last line
    // without an end; saving brings them all to one CRLF per line.
    Load("\r\n[screen]\r\n\r\n\r\nwidth = 800\r\r\n\nheight = 600");
    EXPECT_EQ(1, m_config->SetString("screen", "bpp", "16"));
    EXPECT_EQ(1, m_config->Save());
    EXPECT_EQ("[screen]\r\nbpp = 16\r\nwidth = 800\r\nheight = 600\r\n", m_dir.read("config.ini"));
    // The file is now shorter than when it was opened: Load reads what is there.
    EXPECT_EQ(1, m_config->SetString("screen", "bpp", "32"));
    EXPECT_EQ(1, m_config->Save());
    // Loading again replaces the lines in memory: the count below stays 4 instead of doubling.
    EXPECT_EQ(1, m_config->Load());
    EXPECT_EQ("32", Get("screen", "bpp"));
    EXPECT_EQ(4u, m_config->GetLines().size());
}

TEST_F(SysConfigTest, LinuxLineEndsAreLineEnds) {
    Load("[screen]\nwidth = 1024\n\nheight = 768\n");
    EXPECT_EQ("1024", Get("screen", "width"));
    EXPECT_EQ("768", Get("screen", "height"));
    EXPECT_EQ(1, m_config->Save());
    EXPECT_EQ("[screen]\r\nwidth = 1024\r\nheight = 768\r\n", m_dir.read("config.ini"));
}

TEST_F(SysConfigTest, ReadOnlyLoadsButDoesNotSave) {
    const std::string text = "[screen]\r\nwidth = 800\r\n";
    Load(text, 0);
    EXPECT_EQ("800", Get("screen", "width"));
    // The flag guards the file and not the memory: the edit succeeds, Save fails, and SaveAs later
    // carries the 1024 into the copy.
    EXPECT_EQ(1, m_config->SetString("screen", "width", "1024"));
    EXPECT_EQ(0, m_config->Save());
    EXPECT_EQ(text, m_dir.read("config.ini"));
    // SaveAs writes elsewhere and leaves the open file alone.
    EXPECT_EQ(1, m_config->SaveAs(m_dir.file("copy.ini").c_str()));
    EXPECT_EQ("[screen]\r\nwidth = 1024\r\n", m_dir.read("copy.ini"));
    EXPECT_EQ(text, m_dir.read("config.ini"));
    EXPECT_EQ(0, m_config->SaveAs(m_dir.file("no/such/folder.ini").c_str()));
}

TEST_F(SysConfigTest, ClosedObjectRefuses) {
    m_config = new ekSysConfig;
    EXPECT_EQ(0, m_config->Load());
    EXPECT_EQ(0, m_config->Save());
    EXPECT_EQ(0, m_config->Open(m_dir.file("missing.ini").c_str(), 0));
    // Writable opens create the file.
    EXPECT_EQ(1, m_config->Open(m_dir.file("new.ini").c_str(), 1));
    EXPECT_EQ(1, m_config->Load());
    EXPECT_EQ(1, m_config->SetString("a", "b", "c"));
    // Close drops the lines too, the unsaved key among them.
    m_config->Close();
    EXPECT_TRUE(m_config->GetLines().empty());
    EXPECT_EQ(0, m_config->Save());
}

TEST_F(SysConfigTest, AnswersItsInterface) {
    ekCreateRegistry();
    m_config = new ekSysConfig;
    IEngineObject* same = m_config->QueryInterface(ekInterfaceId("ISysConfig"), 1);
    EXPECT_EQ(static_cast<IEngineObject*>(m_config), same);
    // QueryInterface returned the same object with a reference added, which the caller has to give
    // back; asking for version 2 gets null.
    EXPECT_EQ(2, m_config->GetRefCount());
    same->Release();
    EXPECT_EQ(nullptr, m_config->QueryInterface(ekInterfaceId("ISysConfig"), 2));
    EXPECT_EQ(1, m_config->GetVersion());
}

}  // namespace
