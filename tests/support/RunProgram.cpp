/*
 * Runs a program in a child process, with its output sent to a file, and turns its end into one
 * number.
 */
#include "tests/support/RunProgram.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ektest {

int runProgram(const std::vector<std::string>& args, const std::string& output, size_t memoryLimit) {
    // The pointers lead into args, which must hold at least the program path.
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0 || dup2(fd, STDERR_FILENO) < 0)
            _exit(126);
        // Set in the child, so the test process keeps its own limit.
        if (memoryLimit) {
            const struct rlimit limit = {memoryLimit, memoryLimit};
            setrlimit(RLIMIT_AS, &limit);
        }
        execve(argv[0], argv.data(), environ);
        // Reached only if execve fails; _exit skips the exit handlers copied from the test
        // process.
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    // A program killed by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace ektest
