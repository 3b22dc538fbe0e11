/*
 * Starts a real shell script and checks what it recorded, so the results rest on what a launched
 * program truly receives. One test starts the script directly and waits for it to exit; the other
 * hands it to the launcher as the opener and checks which web addresses and folders get through.
 * In both the script leaves its record beside itself, in bin/seen.txt of a temporary folder.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/Launcher.h"
#include "tests/support/TempDir.h"

namespace {

// A program that writes its folder and its arguments, one a line, to
// "seen.txt" of its folder.
std::string WriteRecorder(const ektest::TempDir& dir) {
    // The output path comes from $0, so the record lands beside the script whatever folder it was
    // started in. The quoted "$@" keeps each argument whole, and an empty one still gives a line
    // of its own.
    dir.write("bin/recorder", "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$(dirname \"$0\")/seen.txt\"\n");
    const std::string path = dir.file("bin/recorder");
    chmod(path.c_str(), 0755);
    return path;
}

// Waits a bounded time for a started program's output.
std::string WaitForFile(const ektest::TempDir& dir, const std::string& relative) {
    // At least five seconds in all, 500 rounds of 10 ms. On a timeout the result is empty, so a
    // search in it finds nothing and the caller's check fails.
    for (int i = 0; i < 500; ++i) {
        struct stat st;
        // The shell creates the file empty before the script prints into it, so its mere existence
        // is not enough.
        if (stat(dir.file(relative).c_str(), &st) == 0 && st.st_size > 0) {
            // Gives the script a moment to write the lines after the first.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return dir.read(relative);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::string();
}

TEST(Launcher, ProgramsGetTheirArgumentsLiterally) {
    ektest::TempDir dir;
    const std::string recorder = WriteRecorder(dir);
    dir.write("work/x", "");
    platform::SpawnLauncher launcher;
    // A shell would alter these: split at the blank, run what follows the semicolon, expand $(id),
    // stumble on the quotes and drop the unquoted empty one.
    const std::vector<std::string> args = {"/ID=7", "two words", "; rm -rf ~", "$(id)", "'\"", ""};
    const long pid = launcher.startProgram(recorder, args, dir.file("work"));
    ASSERT_GT(pid, 0);
    int code = -1;
    ASSERT_TRUE(launcher.wait(pid, &code));
    EXPECT_EQ(0, code);
    // The first line is the working folder from pwd. Of the two newlines at the end, one closes
    // the line of quotes and the other is the empty last argument.
    EXPECT_EQ(dir.file("work") + "\n/ID=7\ntwo words\n; rm -rf ~\n$(id)\n'\"\n\n", dir.read("bin/seen.txt"));

    EXPECT_EQ(-1, launcher.startProgram("bin/recorder", {}, ""));               // relative: refused
    EXPECT_EQ(-1, launcher.startProgram(dir.file("bin/missing"), {}, ""));
    EXPECT_EQ(-1, launcher.startProgram(recorder, {}, dir.file("no-such-folder")));
    // No start returned this number, so there is nothing to wait for.
    EXPECT_FALSE(launcher.wait(12345678, &code));
}

TEST(Launcher, OnlyWebAddressesAndFoldersAreOpened) {
    struct Case {
        const char* address;
        bool web;
    } cases[] = {
        {"http://example.com/pay?id=1", true}, {"HTTPS://example.com", true},  {"http://", false},
        {"http:///etc/passwd", false},         {"file:///etc/passwd", false},  {"javascript:alert(1)", false},
        {"ftp://example.com", false},          {"http://a b", false},          {"http://a\nb", false},
        {"-http://x", false},                  {"", false},                    {"example.com", false},
        {"http://\xB5\xC7.com", false},      {"http://a\x80" "b", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.web, platform::isWebAddress(c.address)) << c.address;

    ektest::TempDir dir;
    platform::SpawnLauncher launcher(WriteRecorder(dir));
    EXPECT_FALSE(launcher.openAddress("file:///etc/passwd"));
    EXPECT_FALSE(launcher.openFolder("relative"));
    EXPECT_FALSE(launcher.openFolder(dir.file("missing")));
    // Nothing here waits for the opener to exit, hence the polling below. The search includes the
    // newline before the address, which ends the pwd line, so the address must fill a whole line,
    // semicolon included.
    ASSERT_TRUE(launcher.openAddress("https://example.com/a;b"));
    EXPECT_NE(std::string::npos, WaitForFile(dir, "bin/seen.txt").find("\nhttps://example.com/a;b\n"));
}

}  // namespace
