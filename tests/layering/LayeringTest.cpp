// The layers may include only what lies below them: base below engine below
// ui below client; plug-ins stand on include/, base/ and platform/ only.
// Inside a layer, folders by concern stand only on those listed before them.
// Nothing outside tests/ includes test code.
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
    {"tests", {}},
};

// The folders of a layer, lowest first.
const std::map<std::string, std::vector<std::string>> kSubOrder = {
    {"engine", {"core", "raster", "image", "map", "actors", "magic"}},
    {"ui", {"core", "text", "controls", "dialogs"}},
};

// Position of the folder after the layer's name in a path such as
// "engine/raster/ekSprite.h"; -1 when the layer has no order or the path
// names no known folder.
int subRank(const std::string& layer, const std::string& path) {
    auto order = kSubOrder.find(layer);
    if (order == kSubOrder.end())
        return -1;
    const size_t start = layer.size() + 1;
    const size_t slash = path.find('/', start);
    if (slash == std::string::npos)
        return -1;
    const std::string sub = path.substr(start, slash - start);
    for (size_t i = 0; i < order->second.size(); ++i)
        if (order->second[i] == sub)
            return int(i);
    return -1;
}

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
        if (layer == "tests" || !fs::exists(root / layer))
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
                const std::string from = fs::relative(entry.path(), root).generic_string();
                if (!allowed.count(top)) {
                    violations.push_back(from + " includes " + m[1].str());
                } else if (top == layer && kSubOrder.count(layer)) {
                    const int own = subRank(layer, from);
                    const int used = subRank(layer, m[1]);
                    if (own < 0 || used < 0 || used > own)
                        violations.push_back(from + " includes " + m[1].str() + " (folder order)");
                }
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
