/*
 * Checks how a starting client decides, from a handful of named mutexes, whether it may run, has
 * to start the updater instead, or must give up. Fakes for the mutexes, the launcher and the
 * message box record what RunUpdaterHandshake does, and a table compares that record with the
 * expected outcome. Two further tests use a real folder: one for the path and arguments given to
 * the updater, one for several holders of lock files at the same time. The fixture puts its
 * message box in place for each test and restores the former one afterwards.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <set>
#include <string>
#include <vector>

#include "client/shell/core/UpdaterHandshake.h"
#include "client/shell/text/StartupTexts.h"
#include "platform/Launcher.h"
#include "platform/MessageBox.h"
#include "platform/NamedMutex.h"
#include "tests/support/TempDir.h"

namespace {

class FakeMutexes : public platform::NamedMutexes {
public:
    // The set stands for all names that exist, whoever made them: a test fills it beforehand, and
    // createAndHold adds to it.
    bool exists(const std::string& name) override { return names.count(name) > 0; }
    bool createAndHold(const std::string& name) override {
        // A refused creation leaves no trace in either list, so created holds successes alone, in
        // the order they were made.
        if (failCreate)
            return false;
        created.push_back(name);
        names.insert(name);
        return true;
    }

    std::set<std::string> names;
    std::vector<std::string> created;
    bool failCreate = false;
};

class FakeLauncher : public platform::Launcher {
public:
    long startProgram(const std::string& p, const std::vector<std::string>& a, const std::string& f) override {
        program = p;
        arguments = a;
        folder = f;
        ++starts;
        return 42;
    }
    bool openAddress(const std::string&) override { return false; }
    bool openFolder(const std::string&) override { return false; }

    std::string program, folder;
    std::vector<std::string> arguments;
    int starts = 0;
};

class RecordingBox : public platform::MessageBoxBackend {
public:
    platform::MessageAnswer show(const std::string& t, const std::string& x, platform::MessageButtons) override {
        title = t;
        text = x;
        ++shown;
        return platform::MessageAnswer::Ok;
    }
    std::string title, text;
    int shown = 0;
};

class Handshake : public ::testing::Test {
protected:
    // The backend is global and points into this fixture. The former one is kept and put back in
    // TearDown, or later code would call a box that no longer exists.
    void SetUp() override { previous = platform::setMessageBoxBackend(&box); }
    void TearDown() override { platform::setMessageBoxBackend(previous); }

    RecordingBox box;
    platform::MessageBoxBackend* previous = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(Handshake, Outcomes) {
    // The rows show the rule. An existing ovaso_run_client is enough to run; otherwise
    // ovaso_run_update needs ovaso_allow_client beside it. Without ovaso_run_update the updater is
    // started, even if ovaso_allow_client exists. Only a failed creation shows a box.
    struct Case {
        std::set<std::string> existing;
        bool failCreate;
        HandshakeResult result;
        Names created;
        int starts, boxes;
    } cases[] = {
        {{"ovaso_run_client"}, false, HandshakeResult::Run, {"ovaso_run_client", "ovaso_exit_update"}, 0, 0},
        {{"ovaso_run_update", "ovaso_allow_client"}, false, HandshakeResult::Run,
         {"ovaso_run_client", "ovaso_exit_update"}, 0, 0},
        {{}, false, HandshakeResult::StartedUpdater, {}, 1, 0},
        {{"ovaso_allow_client"}, false, HandshakeResult::StartedUpdater, {}, 1, 0},
        {{"ovaso_run_update"}, false, HandshakeResult::NotAllowed, {}, 0, 0},
        {{"ovaso_run_client"}, true, HandshakeResult::Failed, {}, 0, 1},
    };
    for (const Case& c : cases) {
        FakeMutexes mutexes;
        mutexes.names = c.existing;
        mutexes.failCreate = c.failCreate;
        FakeLauncher launcher;
        // The box belongs to the fixture and outlives each row, unlike the mutexes and the
        // launcher, so its count is reset by hand.
        box.shown = 0;
        EXPECT_EQ(c.result, RunUpdaterHandshake(mutexes, launcher, "/games/client", {"/ID=7"}));
        EXPECT_EQ(c.created, mutexes.created);
        EXPECT_EQ(c.starts, launcher.starts);
        EXPECT_EQ(c.boxes, box.shown);
    }
    // Just the last row shows a box, so the title and text still recorded here are from that
    // failure.
    EXPECT_EQ(kTextProductTitle, box.title);
    EXPECT_EQ(kTextRunGameFailed, box.text);
}

TEST_F(Handshake, TheUpdaterStartsByAbsolutePathWithTheClientsArguments) {
    ektest::TempDir dir;
    dir.write("update.EXE", "");  // names on disk keep whatever case they were given
    FakeMutexes mutexes;
    FakeLauncher launcher;
    const Names args = {"/ID=7", "two words"};
    EXPECT_EQ(HandshakeResult::StartedUpdater, RunUpdaterHandshake(mutexes, launcher, dir.path(), args));
    // The path must carry the file's spelling on disk, since a case-sensitive file system would
    // not find it under another one.
    EXPECT_EQ(dir.path() + "/update.EXE", launcher.program);
    EXPECT_EQ(args, launcher.arguments);
    EXPECT_EQ(dir.path(), launcher.folder);
}

TEST_F(Handshake, TwoClientsRunAtOnce) {
    ektest::TempDir dir;
    chmod(dir.path().c_str(), 0700);
    // Separate objects on one folder play separate processes: what one holds, the others see
    // through the lock files.
    platform::LockFileMutexes updater(dir.path());
    ASSERT_TRUE(updater.createAndHold("ovaso_run_update"));
    ASSERT_TRUE(updater.createAndHold("ovaso_allow_client"));
    platform::LockFileMutexes first(dir.path()), second(dir.path());
    FakeLauncher launcher;
    EXPECT_EQ(HandshakeResult::Run, RunUpdaterHandshake(first, launcher, dir.path(), {}));
    // By now the first client holds ovaso_run_client and ovaso_exit_update, and holding them must
    // not keep the second from running.
    EXPECT_EQ(HandshakeResult::Run, RunUpdaterHandshake(second, launcher, dir.path(), {}));
    EXPECT_TRUE(updater.exists("ovaso_exit_update"));
    EXPECT_EQ(0, launcher.starts);
    EXPECT_EQ(0, box.shown);
}

}  // namespace
