// The game client "Tarnwick".
#include <string>
#include <vector>

#include "client/shell/core/ClientStartup.h"

int main(int argc, char** argv) { return RunClientProcess(std::vector<std::string>(argv + 1, argv + argc)); }
