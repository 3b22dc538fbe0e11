// "ServerList.csv" with the command line's "/ID": the first line of the
// input is the command line, the rest the list file.
#include <cstdint>
#include <cstring>
#include <string>

#include "client/login/ServerSelect.h"
#include "engine/core/ekSysConfig.h"
#include "tests/fuzz/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t* nl = static_cast<const uint8_t*>(std::memchr(data, '\n', size));
    const size_t lineSize = nl ? static_cast<size_t>(nl - data) : size;
    const std::string commandLine(reinterpret_cast<const char*>(data), lineSize);
    const size_t rest = nl ? lineSize + 1 : size;
    const std::string& path = fuzz::WriteInput(data + rest, size - rest);
    if (path.empty())
        return 0;
    ekSysConfig* config = new ekSysConfig;
    SelectServerFromCommandLine(commandLine.c_str(), config, path.c_str());
    char buffer[260];
    config->GetString("NET", "serverip", buffer, sizeof buffer);
    config->Release();
    return 0;
}
