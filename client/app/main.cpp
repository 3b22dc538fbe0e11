// The game client "Tarnwick".
#include <string>
#include <vector>

#include "client/app/ClientStartup.h"

int main(int argc, char** argv) { return RunClientProcess(std::vector<std::string>(argv + 1, argv + argc)); }
