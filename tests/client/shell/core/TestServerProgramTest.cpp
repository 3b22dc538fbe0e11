// The testserver program as it is run by hand: it prints the port it
// picked, echoes records with --echo and ends by itself once idle.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/client/shell/NetFixture.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace {

// Reads the child's output until a line holding "127.0.0.1:" ends, within
// a few seconds.
std::string ReadListeningLine(int fd) {
    std::string text;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
        const size_t at = text.find("127.0.0.1:");
        if (at != std::string::npos && text.find('\n', at) != std::string::npos)
            return text.substr(at + 10, text.find('\n', at) - at - 10);
        pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        char buffer[256];
        const ssize_t n = read(fd, buffer, sizeof(buffer));
        if (n <= 0)
            break;
        text.append(buffer, static_cast<size_t>(n));
    }
    return std::string();
}

// The exit status within timeoutMs; -1 (and the child killed) otherwise.
int WaitForExit(pid_t pid, int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 10) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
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
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const char* argv[] = {program.c_str(), "--idle", "1", "--echo", nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    ASSERT_EQ(spawned, 0);

    const std::string port = ReadListeningLine(out[0]);
    ASSERT_FALSE(port.empty());
    {
        CKelGameClient client(64, 5, 4096, 4096);
        ASSERT_EQ(client.Connect("127.0.0.1", static_cast<uint16_t>(std::stoi(port))), 1);
        const testserver::Record r = nettest::Rec(0x0FFF, 13);
        EXPECT_EQ(nettest::Send(client, r), 1);
        EXPECT_EQ(nettest::Drain(client, 1).records, std::vector<testserver::Record>{r});
    }
    const auto closed = std::chrono::steady_clock::now();
    EXPECT_EQ(WaitForExit(pid, 5000), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - closed, std::chrono::milliseconds(900));
    close(out[0]);
}
