// tools/setup-debian.sh run by a user without root and without sudo says
// what is missing and what to run, instead of failing on a missing sudo.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

TEST(SetupScript, WithoutRootOrSudoItSaysWhatToRun) {
    ektest::TempDir dir;
    // A PATH of its own: an ordinary user's id, nothing installed, no sudo.
    dir.write("bin/id", "#!/bin/sh\necho 1000\n");
    dir.write("bin/dpkg-query", "#!/bin/sh\nexit 1\n");
    chmod(dir.file("bin/id").c_str(), 0755);
    chmod(dir.file("bin/dpkg-query").c_str(), 0755);
    ASSERT_EQ(0, symlink("/bin/grep", dir.file("bin/grep").c_str()));
    const std::string script = std::string(EK_SOURCE_DIR) + "/tools/setup-debian.sh";
    EXPECT_EQ(1, ektest::runProgram({"/usr/bin/env", "PATH=" + dir.file("bin"), "/bin/bash", script},
                                    dir.file("log.txt")));
    const std::string log = dir.read("log.txt");
    EXPECT_NE(std::string::npos, log.find("sudo is not installed")) << log;
    EXPECT_NE(std::string::npos, log.find("apt-get install -y --no-install-recommends g++ cmake")) << log;
    EXPECT_EQ(std::string::npos, log.find("command not found")) << log;
}
