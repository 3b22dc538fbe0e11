// The testserver program as it is run by hand: it prints the port it
// picked, echoes records with --echo, says when a connection ends, ends by
// itself once idle and tells its options with --help.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "tests/client/shell/NetFixture.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

// POSIX leaves it to the program to declare environ. It is handed to posix_spawn so that the child
// runs with the test's own environment.
extern char** environ;

namespace {

// Reads the child's output into text until done(text), within a few
// seconds; false when it does not come.
bool ReadUntil(int fd, const std::function<bool(const std::string&)>& done, std::string* text) {
    // The steady clock keeps the limit right even if the system time is changed during the wait.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The text is tested before anything is read. One read may bring several lines, so what a
    // later call waits for can already be in text.
    while (!done(*text)) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        pollfd p = {fd, POLLIN, 0};
        // Waiting at most 100 ms at a time brings the loop back to the deadline even when the
        // child stays silent. A time-out and an interrupted poll both just go round again.
        if (poll(&p, 1, 100) <= 0)
            continue;
        char buffer[256];
        const ssize_t n = read(fd, buffer, sizeof(buffer));
        // Zero means that every write end of the pipe is closed, so no further output can come and
        // waiting longer is pointless.
        if (n <= 0)
            return false;
        text->append(buffer, static_cast<size_t>(n));
    }
    return true;
}

bool ReadUntil(int fd, const std::string& what, std::string* text) {
    return ReadUntil(fd, [&](const std::string& t) { return t.find(what) != std::string::npos; }, text);
}

// The port of the child's "127.0.0.1:PORT" line; empty when none came.
std::string ReadListeningLine(int fd, std::string* text) {
    const auto ended = [](const std::string& t) {
        const size_t at = t.find("127.0.0.1:");
        return at != std::string::npos && t.find('\n', at) != std::string::npos;
    };
    if (!ReadUntil(fd, ended, text))
        return std::string();
    const size_t at = text->find("127.0.0.1:") + 10;
    return text->substr(at, text->find('\n', at) - at);
}

// The exit status within timeoutMs; -1 (and the child killed) otherwise.
int WaitForExit(pid_t pid, int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 10) {
        int status = 0;
        // A child ended by a signal has no exit status and also gives -1, which no normal exit can
        // give.
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    // The killed child still has to be waited for, or it stays behind as a zombie. This call
    // blocks, which is fine after SIGKILL.
    waitpid(pid, nullptr, 0);
    return -1;
}

}  // namespace

TEST(TestServerProgram, PicksAPortEchoesAndEndsWhenIdle) {
    const std::string program = ektest::programFolder() + "/testserver";
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child in the order they are added: standard output becomes the pipe
    // first, then the read end the child has no use for is closed.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const char* argv[] = {program.c_str(), "--idle", "1", "--echo", nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its own write end. With it open, read would never report the end
    // of the output after the child exits.
    close(out[1]);
    ASSERT_EQ(spawned, 0);

    std::string output;
    const std::string port = ReadListeningLine(out[0], &output);
    ASSERT_FALSE(port.empty());
    {
        // The client lives only in this block. Its end closes the connection, which brings the
        // "client disconnected" line and starts the idle second.
        CKelGameClient client(64, 5, 4096, 4096);
        ASSERT_EQ(client.Connect("127.0.0.1", static_cast<uint16_t>(std::stoi(port))), 1);
        const testserver::Record r = nettest::Rec(0x0FFF, 13);
        EXPECT_EQ(nettest::Send(client, r), 1);
        EXPECT_EQ(nettest::Drain(client, 1).records, std::vector<testserver::Record>{r});
    }
    EXPECT_TRUE(ReadUntil(out[0], "connection 0 ended: the client disconnected\n", &output)) << output;
    const auto closed = std::chrono::steady_clock::now();
    EXPECT_EQ(WaitForExit(pid, 5000), 0);
    // The test starts its clock on reading the line, slightly after the server noticed the end, so
    // a little less than the full second of --idle 1 may be measured.
    EXPECT_GE(std::chrono::steady_clock::now() - closed, std::chrono::milliseconds(900));
    close(out[0]);
}

TEST(TestServerProgram, HelpTellsEveryOptionAndWhatTheCodesShow) {
    ektest::TempDir dir;
    const int code = ektest::runProgram({ektest::programFolder() + "/testserver", "--help"}, dir.file("help.txt"));
    const std::string help = dir.read("help.txt");
    EXPECT_EQ(0, code) << help;
    // The two spaces before and the one after tie the match to an option's own entry. A mention
    // inside a sentence, or a longer word that begins the same way, does not count.
    for (const char* option : {"--port N", "--idle SECONDS", "--echo", "--login", "--roles N", "--deleted K",
                               "--new-name K", "--protected K", "--refuse-login CODE", "--create-code CODE",
                               "--delete-code CODE", "--restore-code CODE", "--refuse-enter CODE",
                               "--refuse-enter-once CODE"})
        EXPECT_NE(std::string::npos, help.find(std::string("  ") + option + " ")) << option << " in\n" << help;
    for (const char* meaning : {"0 wrong account or password", "6 the account is locked", "8 reconnecting"})
        EXPECT_NE(std::string::npos, help.find(meaning)) << meaning << " in\n" << help;
    // An unknown option has an exit code of its own, 2, so that a caller can tell it from the 0 of
    // --help.
    EXPECT_EQ(2, ektest::runProgram({ektest::programFolder() + "/testserver", "--bogus"}, dir.file("bad.txt")));
}
