// Runs a program of the build (a tool under test) and waits for it.
#pragma once
#include <string>
#include <vector>

namespace ektest {

// args[0] is the program's path. Its output and messages go to the file
// output; memoryLimit (bytes of address space, 0 for none) lets a test
// make it run out of memory. The exit status, or -1 when it did not exit.
int runProgram(const std::vector<std::string>& args, const std::string& output, size_t memoryLimit = 0);

}  // namespace ektest
