/*
 * Checks how a server is picked from the command line: the text after "/ID=" is looked up in
 * ServerList.csv, and the chosen record's name and addresses go to the configuration. Each test
 * writes the list it needs into a temporary folder, calls the function with a recording
 * configuration, then compares the return value, the ordered writes and the reports. True covers
 * both a choice made and nothing to choose; false means an unknown id or a malformed record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/login/ServerSelect.h"
#include "include/ISysConfig.h"
#include "tests/support/ReportCapture.h"
#include "tests/support/TempDir.h"

namespace {

// Records the writes, in order, as "section/key=text".
class RecordingConfig final : public ISysConfig {
public:
    int AddRef() override { return 1; }
    int Release() override { return 1; }
    int GetRefCount() override { return 1; }
    int GetVersion() override { return 1; }
    IEngineObject* QueryInterface(int, int) override { return nullptr; }
    int Open(const char*, int) override { return 1; }
    void Close() override {}
    int Load() override { return 1; }
    int Save() override { return 1; }
    int SaveAs(const char*) override { return 1; }
    int GetString(const char*, const char*, char*, int) override { return 0; }
    void* GetValue(const char*, const char*, int) override { return nullptr; }
    // The one setter that records, so the expected ports are matched as text and a write through
    // SetValue would go unnoticed.
    int SetString(const char* section, const char* key, const char* text) override {
        writes.push_back(std::string(section) + "/" + key + "=" + text);
        return 1;
    }
    int SetValue(const char*, const char*, const void*, int) override { return 1; }

    std::vector<std::string> writes;
};

// Seven fields a record: id, server, messenger, name and three the tests don't look at. The blank
// line and the "\r\n" ending must pass without a report, and the last record's empty id is what a
// bare "/ID=" matches.
const char* const kList =
    "1,game1.example:8484,chat1.example:8485,First,a,b,c\n"
    "\n"
    "7,10.0.0.7,chat7.example,Seventh,a,b,c\r\n"
    "X3,x3.example:1,x3chat.example:2,Lower,a,b,c\n"
    "3,host:9000,chat:9100,Third,a,b,c\n"
    ",empty.example,emptychat.example,Empty,a,b,c\n";

using Writes = std::vector<std::string>;

TEST(ServerSelect, CommandLineChoosesARecord) {
    struct Case {
        const char* commandLine;
        Writes writes;
    } cases[] = {
        {"/id = 7",
         {"NET/servername=Seventh", "NET/serverip=10.0.0.7", "QQ/IP=chat7.example"}},  // no colon: no ports
        {"-window /IDX=3 -fast",
         {"NET/servername=Third", "NET/serverip=host", "QQ/IP=chat", "NET/serverport=9000", "QQ/PORT=9100"}},
        {"/ID=\t1\n",
         {"NET/servername=First", "NET/serverip=game1.example", "QQ/IP=chat1.example", "NET/serverport=8484",
          "QQ/PORT=8485"}},
        {"/id=x3", {"NET/servername=Lower", "NET/serverip=x3.example", "QQ/IP=x3chat.example",
                    "NET/serverport=1", "QQ/PORT=2"}},  // ids are compared upper-cased
        {"run /ID=", {"NET/servername=Empty", "NET/serverip=empty.example", "QQ/IP=emptychat.example"}},
    };
    ektest::TempDir dir(true);
    dir.write("ServerList.csv", kList);
    for (const Case& c : cases) {
        // A new recorder for each case, since the comparison covers the whole list of writes and
        // their order.
        RecordingConfig config;
        EXPECT_TRUE(SelectServerFromCommandLine(c.commandLine, &config)) << c.commandLine;
        EXPECT_EQ(c.writes, config.writes) << c.commandLine;
    }

    // Made after the loop, so the line looked for comes from the call below.
    ektest::ReportCapture report;
    RecordingConfig config;
    EXPECT_TRUE(SelectServerFromCommandLine("/ID=3", &config));
    EXPECT_TRUE(report.has("server 3 \"Third\" at host:9000, messenger at chat:9100"));
}

TEST(ServerSelect, NothingToDo) {
    ektest::TempDir dir(true);
    RecordingConfig config;
    // "/ID 7" lacks the equals sign, so it asks for no server. The calls share one recorder, and
    // the single check at the end covers them all.
    for (const char* commandLine : {"", "-window", "/ID 7", "/ID=7"})  // the last: no list file
        EXPECT_TRUE(SelectServerFromCommandLine(commandLine, &config)) << commandLine;
    EXPECT_TRUE(SelectServerFromCommandLine(nullptr, &config));
    EXPECT_TRUE(config.writes.empty());
}

TEST(ServerSelect, UnknownIdOrBadRecordGivesFalse) {
    // A null log means that nothing at all may be reported.
    struct Case {
        const char* list;
        const char* log;
    } cases[] = {
        {kList, nullptr},  // "9" is not in the list
        {"5,a,b,Five,x,y\n9,h,c,Nine,a,b,c\n", "record \"5\" has 6 fields, 7 expected"},
        {"5,a,b,Five,x,y,z,w\n9,h,c,Nine,a,b,c\n", "record \"5\" has 8 fields, 7 expected"},
    };
    // In the last two lists the bad record 5 stands before a well-formed 9, the id asked for: the
    // lookup must fail there instead of skipping ahead to the match.
    for (const Case& c : cases) {
        ektest::TempDir dir(true);
        dir.write("ServerList.csv", c.list);
        ektest::ReportCapture report;
        RecordingConfig config;
        EXPECT_FALSE(SelectServerFromCommandLine("/ID=9", &config)) << c.list;
        EXPECT_TRUE(config.writes.empty());
        if (c.log)
            EXPECT_TRUE(report.has(c.log)) << c.list;
        else
            EXPECT_TRUE(report.lines().empty());
    }
}

}  // namespace
