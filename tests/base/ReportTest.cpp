/*
 * Checks reporting on two levels. The module-wide ekReport puts a prefix chosen by level before
 * each message and sends the line to listeners and to one log file, while an IDebugReport object
 * writes its text without a prefix to a file, the console or both. Listener tests gather lines and
 * levels in globals through the Listening fixture; the others read the written file or captured
 * console output back. Module-wide settings outlive a test, so the test that opens the client log
 * ends by turning its output off.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "base/ekDebugReport.h"
#include "base/ekReport.h"
#include "tests/support/TempDir.h"

namespace {

std::vector<std::string> g_lines;
std::vector<int> g_levels;

void Collect(int userData, int level, const char* text) {
    // 7 is the value given when the listener was added, so every line also proves that it is
    // passed through.
    EXPECT_EQ(7, userData);
    g_levels.push_back(level);
    g_lines.push_back(text);
}

class Listening : public ::testing::Test {
protected:
    void SetUp() override {
        g_lines.clear();
        g_levels.clear();
        ASSERT_EQ(1, ekAddReportListener(Collect, 7));
    }
    void TearDown() override { ekRemoveReportListener(Collect); }
};

}  // namespace

TEST_F(Listening, PrefixFollowsTheLevel) {
    // The rows sit on both sides of each limit: below 50, negative levels included, is
    // Information, 50 to 99 is Warning, and 100 upwards is Error.
    struct Case {
        int level;
        const char* line;
    } cases[] = {
        {0, "Information: x 0"},   {40, "Information: x 40"}, {49, "Information: x 49"},
        {50, "Warning: x 50"},     {99, "Warning: x 99"},     {100, "Error: x 100"},
        {200, "Error: x 200"},     {-5, "Information: x -5"},
    };
    for (const auto& c : cases) {
        // Only the lines are cleared for each row; the levels pile up, which is why the last one
        // is compared.
        g_lines.clear();
        ekReport(c.level, "x %d", c.level);
        ASSERT_EQ(1u, g_lines.size());
        EXPECT_EQ(c.line, g_lines[0]);
        EXPECT_EQ(c.level, g_levels.back());
    }
}

TEST_F(Listening, LongMessagesAreCutTo1024Characters) {
    // The limit covers the prefix too: "Error: " takes 7 characters, which leaves 1017 of the
    // message.
    const std::string message(2000, 'm');
    ekReport(100, "%s", message.c_str());
    ASSERT_EQ(1u, g_lines.size());
    EXPECT_EQ(1024u, g_lines[0].size());
    EXPECT_EQ("Error: " + std::string(1024 - 7, 'm'), g_lines[0]);

    const std::string fits(1024 - 13, 'f');  // exactly fills a line after "Information: "
    ekReport(1, "%s", fits.c_str());
    // Index 1, because the cut line above is still in the list.
    EXPECT_EQ("Information: " + fits, g_lines[1]);
}

TEST_F(Listening, RemovedListenerHearsNothing) {
    EXPECT_EQ(0, ekAddReportListener(nullptr, 1));
    EXPECT_EQ(1, ekRemoveReportListener(Collect));
    // Removing a listener that is no longer there answers 0.
    EXPECT_EQ(0, ekRemoveReportListener(Collect));
    ekReport(100, "gone");
    EXPECT_TRUE(g_lines.empty());
    ASSERT_EQ(1, ekAddReportListener(Collect, 7));  // for TearDown
}

TEST(ModuleReport, ClientLogIsEmptiedAtOpenAndKeepsLevelAndLineEnds) {
    ektest::TempDir dir{true};
    const std::string log = dir.file("client.log");
    // Old content is planted so that emptying the file on open can be seen.
    dir.write("client.log", "a line of an earlier run\r\n");

    ekReport(100, "before any file");  // no report object yet: nowhere
    ekSetReportFilename(log.c_str());
    EXPECT_EQ("", dir.read("client.log"));

    // The level is the lowest one still written: 49 is dropped and 50 is kept.
    ekSetReportLevel(50);
    ekReport(1, "dropped");
    ekReport(49, "dropped too");
    ekReport(50, "kept %s", "warning");
    ekReport(100, "kept error");
    EXPECT_EQ("Warning: kept warning\r\nError: kept error\r\n", dir.read("client.log"));

    // Destination 0 silences the report without losing the file: once output is back on, the next
    // line follows the earlier ones.
    ekSetReportDestination(0);
    ekReport(200, "silenced");
    ekSetReportDestination(kReportToFile);
    ekReport(200, "back");
    EXPECT_EQ("Warning: kept warning\r\nError: kept error\r\nError: back\r\n", dir.read("client.log"));

    // A second start empties the file again.
    ekSetReportFilename(log.c_str());
    ekSetReportLevel(50);
    EXPECT_EQ("", dir.read("client.log"));
    ekSetReportDestination(0);
}

TEST(DebugReport, FileGetsCrLfAndConsoleGetsLf) {
    ektest::TempDir dir{true};
    IDebugReport* report = ekCreateDebugReport();
    ASSERT_EQ(1, report->Open(dir.file("both.log").c_str(), kReportToFile | kReportToConsole));
    testing::internal::CaptureStdout();
    // Both calls add the line end themselves, and it differs by destination for the same text.
    report->Write(1, "first");
    report->Printf(1, "n=%d", 5);
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ("first\nn=5\n", console);
    EXPECT_EQ("first\r\nn=5\r\n", dir.read("both.log"));
    EXPECT_EQ(0, report->Release());
}

TEST(DebugReport, UnopenedOrSilentReportsWriteNothing) {
    ektest::TempDir dir{true};
    ekDebugReport* report = new ekDebugReport;
    testing::internal::CaptureStdout();
    report->Write(200, "not open");  // destinations 4 carry no output
    // The console works without an Open call; a null format still writes nothing.
    report->SetDestination(kReportToConsole);
    report->Printf(200, nullptr);
    report->SetLevel(10);
    report->Write(9, "below level");
    report->Write(10, "at level");
    EXPECT_EQ("at level\n", testing::internal::GetCapturedStdout());

    // A file that cannot be created leaves no destination at all.
    EXPECT_EQ(0, report->Open(dir.file("missing/folder/x.log").c_str(), kReportToFile | kReportToConsole));
    testing::internal::CaptureStdout();
    // 200 is above the level of 10 set earlier, so the silence comes from the failed Open and not
    // from the level.
    report->Write(200, "lost");
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    report->Release();
}

TEST(DebugReport, PrintfCutsAt1023Characters) {
    ektest::TempDir dir{true};
    IDebugReport* report = ekCreateDebugReport();
    ASSERT_EQ(1, report->Open(dir.file("cut.log").c_str(), kReportToFile));
    report->Printf(1, "%s", std::string(3000, 'z').c_str());
    // The limit of 1023 counts the text alone; the line end is added after the cut.
    EXPECT_EQ(std::string(1023, 'z') + "\r\n", dir.read("cut.log"));
    report->Release();
}

TEST(DebugReport, LinesOfSeveralThreadsDoNotInterleave) {
    ektest::TempDir dir{true};
    IDebugReport* report = ekCreateDebugReport();
    ASSERT_EQ(1, report->Open(dir.file("threads.log").c_str(), kReportToFile));
    const int kThreads = 4, kLines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([report, t] {
            // Each thread repeats a single letter, so a line mixed from two threads would hold two
            // different letters.
            const std::string line(100, static_cast<char>('a' + t));
            for (int i = 0; i < kLines; ++i)
                report->Write(1, line.c_str());
        });
    // The threads use the bare pointer without a reference of their own, so all must finish before
    // the report is released.
    for (auto& t : threads)
        t.join();
    report->Release();

    const std::string text = dir.read("threads.log");
    // Every line is 100 letters plus CR and LF, so 4 * 200 * 102 = 81600 bytes show that none was
    // lost.
    ASSERT_EQ(static_cast<size_t>(kThreads * kLines * 102), text.size());
    for (size_t at = 0; at < text.size(); at += 102) {
        const std::string line = text.substr(at, 102);
        // Each slice is compared with its own first letter, so the threads' lines may come in any
        // order as long as each is whole.
        EXPECT_EQ(std::string(100, line[0]) + "\r\n", line) << "at " << at;
    }
}
