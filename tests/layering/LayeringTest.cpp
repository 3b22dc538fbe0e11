// The layers may include only what lies below them: base below engine below
// ui below client; plug-ins stand on include/, base/ and platform/ only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::map<std::string, std::set<std::string>> kAllowed = {
    {"platform", {"platform"}},
    {"include", {"include"}},
    {"base", {"base", "include", "platform"}},
    {"engine", {"engine", "base", "include", "platform"}},
    {"ui", {"ui", "engine", "base", "include", "platform"}},
    {"client", {"client", "ui", "engine", "base", "include", "platform"}},
    {"plugins", {"plugins", "base", "include", "platform"}},
};

std::string topFolder(const std::string& include) {
    auto slash = include.find('/');
    return slash == std::string::npos ? std::string() : include.substr(0, slash);
}

}  // namespace

TEST(Layering, EveryIncludeStaysInItsLayerOrBelow) {
    const fs::path root = EK_SOURCE_DIR;
    const std::regex includeLine(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<std::string> violations;
    for (const auto& [layer, allowed] : kAllowed) {
        if (!fs::exists(root / layer))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / layer)) {
            const auto ext = entry.path().extension();
            if (ext != ".h" && ext != ".cpp")
                continue;
            std::ifstream in(entry.path());
            std::string line;
            while (std::getline(in, line)) {
                std::smatch m;
                if (!std::regex_search(line, m, includeLine))
                    continue;
                const std::string top = topFolder(m[1]);
                if (top.empty() || !kAllowed.count(top))
                    continue;  // local or third-party include
                if (!allowed.count(top))
                    violations.push_back(fs::relative(entry.path(), root).string() + " includes " + m[1].str());
            }
        }
    }
    for (const auto& v : violations)
        ADD_FAILURE() << v;
}

TEST(Layering, PluginsDoNotIncludeEachOther) {
    const fs::path root = fs::path(EK_SOURCE_DIR) / "plugins";
    const std::regex includeLine(R"re(^\s*#\s*include\s*"plugins/([^/"]+)/)re");
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file())
            continue;
        const std::string own = fs::relative(entry.path(), root).begin()->string();
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            std::smatch m;
            if (std::regex_search(line, m, includeLine) && m[1] != own)
                ADD_FAILURE() << entry.path() << " includes plug-in " << m[1];
        }
    }
}
