// mgffmake writes the pattern it is asked for, and nothing on a malformed
// request, a request for help or a lack of memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/image/ekMGFFFormat.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

namespace {

std::string Tool() { return ektest::programFolder() + "/mgffmake"; }

}  // namespace

TEST(Mgffmake, WritesTheFramesAskedFor) {
    ektest::TempDir dir;
    const std::string out = dir.file("a.mgff");
    // The anchor's value starts with a dash, as options do, so this request also shows that the
    // word after --anchor is read as its value. The rest of the test needs the file, so a failed
    // run ends it here and prints the tool's log.
    ASSERT_EQ(0, ektest::runProgram({Tool(), out, "--version", "3", "--frames", "2", "--size", "8x6", "--anchor",
                                     "-3,4"},
                                    dir.file("log.txt")))
        << dir.read("log.txt");
    const std::string bytes = dir.read("a.mgff");
    ekMGFFReader reader;
    ASSERT_TRUE(reader.Begin(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    EXPECT_EQ(uint32_t(kMGFFPalette8), reader.Version());
    EXPECT_EQ(2u, reader.FrameCount());
    // The first frame record: the anchor as given, negative too.
    const size_t at = kMGFFPaletteAt + 2 * size_t(reader.PaletteCount());
    // The record begins with the anchor's X, stored in four bytes, low byte first: -3 is FD FF FF
    // FF. Each char passes through uint8_t before it is widened, because a signed char 0xFD would
    // fill the upper bits with ones and spoil the other bytes.
    EXPECT_EQ(-3, int32_t(uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
                          uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24));
}

TEST(Mgffmake, RefusesMalformedRequestsAndWritesNothing) {
    ektest::TempDir dir;
    const std::string out = dir.file("x.mgff");
    // Each message is looked for as a part of the log, so the start of a message is enough where
    // only the refused option matters.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--frames", "3x"}, "--frames wants a whole number from 1 to 1000, not \"3x\""},
        {{"--frames", "0"}, "--frames wants"},
        {{"--frames", ""}, "--frames wants"},
        {{"--frames"}, "--frames wants"},
        {{"--version", "4"}, "--version wants 1, 2 or 3"},
        {{"--size", "10x20junk"}, "--size wants WxH"},
        {{"--size", "10"}, "--size wants WxH"},
        {{"--size", "0x5"}, "--size wants WxH"},
        {{"--anchor", "3,"}, "--anchor wants X,Y"},
        {{"--anchor", "3;4"}, "--anchor wants X,Y"},
        {{"--anchor", "1,2,3"}, "--anchor wants X,Y"},
        {{"--colour", "red"}, "unknown option \"--colour\""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {Tool(), out};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.message);
        EXPECT_EQ(2, ektest::runProgram(args, dir.file("log.txt")));
        EXPECT_NE(std::string::npos, dir.read("log.txt").find(c.message)) << dir.read("log.txt");
        // The cases share one output path, so a file left by one of them would also fail those
        // after it.
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

TEST(Mgffmake, HelpPrintsTheUsageAndWritesNothing) {
    ektest::TempDir dir{true};
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{Tool(), "--help"}, {Tool(), "out.mgff", "--help"}, {Tool(), "-h"}}) {
        EXPECT_EQ(0, ektest::runProgram(args, dir.file("log.txt")));
        // Position 0, not merely found: nothing may be printed ahead of the usage.
        EXPECT_EQ(0u, dir.read("log.txt").find("usage: mgffmake OUT.mgff"));
    }
    // In the first request --help stands where the output name belongs, so a tool that took it for
    // a name would leave a file called that.
    EXPECT_FALSE(std::filesystem::exists(dir.file("--help")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.mgff")));
}

TEST(Mgffmake, RunningOutOfMemoryIsAClearError) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers need more address space than the limit leaves";
#endif
    // Four frames of 4096 x 4096 fit the limit; the file built from them
    // does not.
    ektest::TempDir dir;
    const std::string out = dir.file("big.mgff");
    // Four frames are 67,108,864 pixels against a limit of 201,326,592 bytes, three for each
    // pixel. The exit code is 1 here, while a malformed request gives 2.
    EXPECT_EQ(1, ektest::runProgram({Tool(), out, "--frames", "4", "--size", "4096x4096"}, dir.file("log.txt"),
                                    size_t(192) << 20));
    EXPECT_NE(std::string::npos, dir.read("log.txt").find("mgffmake: out of memory")) << dir.read("log.txt");
    EXPECT_FALSE(std::filesystem::exists(out));
}
