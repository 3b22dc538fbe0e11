/*
 * Checks that a name exists just as long as somebody holds it, first with two objects in one
 * process, then with a forked child. The fixture gives each test a private temporary folder for
 * the lock files. The last test checks how that folder is chosen for a user, by pointing
 * XDG_RUNTIME_DIR at folders of different modes and then restoring it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/NamedMutex.h"
#include "tests/support/TempDir.h"

namespace {

class LockFolder : public ::testing::Test {
protected:
    // The mode is set outright, so the umask has no say in it. If it fails, the fatal assertion
    // keeps the test body from running.
    void SetUp() override { ASSERT_EQ(0, chmod(dir.path().c_str(), 0700)); }
    ektest::TempDir dir;
};

TEST_F(LockFolder, NamesExistWhileHeldAndMayBeHeldTwice) {
    {
        // Both objects end with this block and let go of the name, which the check through "later"
        // depends on.
        platform::LockFileMutexes first(dir.path());
        platform::LockFileMutexes second(dir.path());  // another client, as far as the lock goes
        EXPECT_FALSE(first.exists("ovaso_run_client"));
        EXPECT_TRUE(first.createAndHold("ovaso_run_client"));
        EXPECT_TRUE(first.exists("ovaso_run_client"));
        EXPECT_TRUE(second.exists("ovaso_run_client"));
        EXPECT_TRUE(second.createAndHold("ovaso_run_client"));
        EXPECT_FALSE(second.exists("ovaso_run_update"));
    }
    platform::LockFileMutexes later(dir.path());
    EXPECT_FALSE(later.exists("ovaso_run_client"));  // the file stays, but nobody holds it
    // A name becomes part of a file path, so an empty one, a slash, a leading dot or a blank is
    // refused, both for holding and for asking.
    for (const char* bad : {"", "../escape", "a/b", ".hidden", "sp ace"}) {
        EXPECT_FALSE(later.createAndHold(bad)) << bad;
        EXPECT_FALSE(later.exists(bad)) << bad;
    }
    EXPECT_FALSE(platform::LockFileMutexes("").createAndHold("x"));
}

TEST_F(LockFolder, AnotherProcessHoldsUntilItEnds) {
    // Two pipes put the processes in order without sleeping: the child reports on one that it has
    // the lock, then keeps it until a byte arrives on the other.
    int toParent[2], toChild[2];
    ASSERT_EQ(0, pipe(toParent));
    ASSERT_EQ(0, pipe(toChild));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit on both paths, so it never goes on into the parent's checks
    // or the test runner's exit handlers.
    if (child == 0) {
        platform::LockFileMutexes mine(dir.path());
        const char ok = mine.createAndHold("ovaso_run_update") ? 'y' : 'n';
        char go;
        if (write(toParent[1], &ok, 1) != 1 || read(toChild[0], &go, 1) != 1)
            _exit(2);
        _exit(0);  // no destructors: the end of the process lets go
    }
    char ok = 0;
    // Blocks until the child has tried to take the lock, so the check for the name cannot run too
    // early.
    ASSERT_EQ(1, read(toParent[0], &ok, 1));
    ASSERT_EQ('y', ok);
    platform::LockFileMutexes mine(dir.path());
    EXPECT_TRUE(mine.exists("ovaso_run_update"));
    ASSERT_EQ(1, write(toChild[1], "g", 1));
    int status = 0;
    // The child must be gone before the name is checked again, as its end is what releases the
    // lock.
    ASSERT_EQ(child, waitpid(child, &status, 0));
    EXPECT_FALSE(mine.exists("ovaso_run_update"));
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]})
        close(fd);
}

TEST_F(LockFolder, TheUserFolderIsPrivate) {
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    // Copied, because the setenv calls below may invalidate the pointer from getenv.
    const std::string previous = saved ? saved : "";

    setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
    EXPECT_EQ(dir.path() + "/tarnwick", platform::userLockFolder());
    struct stat st;
    // With lstat a symbolic link would show its own mode, not that of the folder it points to.
    ASSERT_EQ(0, lstat((dir.path() + "/tarnwick").c_str(), &st));
    EXPECT_EQ(0700u, st.st_mode & 0777);

    // A runtime folder others may enter is passed over.
    ektest::TempDir open;
    ASSERT_EQ(0, chmod(open.path().c_str(), 0777));
    setenv("XDG_RUNTIME_DIR", open.path().c_str(), 1);
    // The user id in the name gives each user a separate folder under the shared /tmp.
    const std::string fallback = "/tmp/tarnwick-" + std::to_string(getuid());
    EXPECT_EQ(fallback, platform::userLockFolder());

    // A variable that was not set is removed again, since an empty one is not the same as none.
    if (saved)
        setenv("XDG_RUNTIME_DIR", previous.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
