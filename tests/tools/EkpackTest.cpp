// The archive tool packs a folder, lists it and extracts an entry byte for
// byte: fixtures and the sample data are made with it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/TempDir.h"

extern char** environ;

namespace {

// Runs the tool with its output sent to a file; the exit status.
int run(const std::vector<std::string>& args, const std::string& output) {
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(Ekpack, PackListExtract) {
    ektest::TempDir dir;
    const std::string tool = ektest::programFolder() + "/ekpack";
    std::string big(200000, 'x');
    for (size_t i = 0; i < big.size(); i += 7)
        big[i] = char('a' + i % 26);
    dir.write("in/ResLib/gamestring.txt", "STR_GAME_NAME = Tarnwick\r\n");
    dir.write("in/map/big.bin", big);
    const std::string archive = dir.file("Game.Data");

    ASSERT_EQ(0, run({tool, "pack", archive, dir.file("in")}, dir.file("pack.txt")));
    ASSERT_EQ(0, run({tool, "list", archive}, dir.file("list.txt")));
    const std::string list = dir.read("list.txt");
    EXPECT_NE(std::string::npos, list.find("ResLib\\gamestring.txt"));
    EXPECT_NE(std::string::npos, list.find("map\\big.bin"));

    ASSERT_EQ(0, run({tool, "extract", archive, "MAP\\BIG.BIN", dir.file("out.bin")}, dir.file("x.txt")));
    EXPECT_EQ(big, dir.read("out.bin"));  // names are found whatever their case
    EXPECT_NE(0, run({tool, "extract", archive, "missing", dir.file("none.bin")}, dir.file("y.txt")));
    EXPECT_NE(0, run({tool, "bogus"}, dir.file("z.txt")));
}
