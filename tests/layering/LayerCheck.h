// The layering rules of the tree and the check of every include against
// them. A layer is a top folder; it includes only the layers it stands on.
// Inside a layer with an order, a folder includes only itself and the
// folders before it; folders that share a place in the order (siblings)
// do not include each other. The longest listed folder that starts a path
// is the folder it lies in.
#pragma once
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace layering {

namespace fs = std::filesystem;

struct Folder {
    int rank = -1;  // -1: a folder the order does not know
    std::string name;
};

struct Rules {
    // Each layer and the layers it may include, itself among them.
    std::map<std::string, std::set<std::string>> allowed;
    // Top folders that hold no sources (skipped, and never unknown).
    std::set<std::string> plain;
    // The folders of a layer, lowest first; each place one or more siblings.
    std::map<std::string, std::vector<std::vector<std::string>>> order;
    // Include prefixes a layer must not use although it stands on their layer.
    std::map<std::string, std::vector<std::string>> barred;
    // Layers whose first-level folders stand alone (the plug-ins).
    std::set<std::string> standAlone;

    Folder FolderOf(const std::string& layer, const std::string& path) const {
        Folder found;
        auto it = order.find(layer);
        if (it == order.end() || path.compare(0, layer.size() + 1, layer + "/") != 0)
            return found;
        const std::string rest = path.substr(layer.size() + 1);
        for (size_t rank = 0; rank < it->second.size(); ++rank)
            for (const std::string& name : it->second[rank])
                if (rest.compare(0, name.size() + 1, name + "/") == 0 && name.size() > found.name.size())
                    found = Folder{int(rank), name};
        return found;
    }
};

// "layer=a,b|c,d layer2=...": layers apart by blanks, places joined by ","
// and siblings by "|".
inline std::map<std::string, std::vector<std::vector<std::string>>> ParseOrder(const std::string& text) {
    std::map<std::string, std::vector<std::vector<std::string>>> order;
    std::stringstream layers(text);
    std::string entry;
    while (layers >> entry) {
        const size_t equals = entry.find('=');
        if (equals == std::string::npos)
            continue;
        auto& places = order[entry.substr(0, equals)];
        std::stringstream list(entry.substr(equals + 1));
        std::string place;
        while (std::getline(list, place, ',')) {
            std::vector<std::string> siblings;
            std::stringstream names(place);
            std::string name;
            while (std::getline(names, name, '|'))
                if (!name.empty())
                    siblings.push_back(name);
            if (!siblings.empty())
                places.push_back(siblings);
        }
    }
    return order;
}

inline std::string TopOf(const std::string& path) {
    const size_t slash = path.find('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

inline bool IsSource(const fs::path& file) {
    static const std::set<std::string> kExtensions = {".h", ".hpp", ".cpp", ".cc", ".inl"};
    return kExtensions.count(file.extension().string()) != 0;
}

// Build folders and hidden ones are not part of the tree.
inline bool IsOutsideTree(const fs::path& folder) {
    const std::string name = folder.filename().string();
    return name.empty() || name[0] == '.' || name.rfind("build", 0) == 0 || fs::exists(folder / "CMakeCache.txt");
}

// The violations of one include of file (both relative to the root).
inline void CheckInclude(const Rules& rules, const std::string& layer, const std::string& from,
                         const std::string& include, std::vector<std::string>* out) {
    const std::string top = TopOf(include);
    if (top.empty() || !rules.allowed.count(top))
        return;  // a neighbour of the file, or a library's header
    const std::string line = from + " includes " + include;
    if (!rules.allowed.at(layer).count(top)) {
        out->push_back(line + " (" + layer + "/ does not stand on " + top + "/)");
        return;
    }
    if (auto barred = rules.barred.find(layer); barred != rules.barred.end())
        for (const std::string& prefix : barred->second)
            if (include.compare(0, prefix.size(), prefix) == 0)
                out->push_back(line + " (" + layer + "/ reaches " + prefix + " only through the layers above it)");
    if (top != layer)
        return;
    if (rules.standAlone.count(layer)) {
        const std::string own = TopOf(from.substr(layer.size() + 1)), used = TopOf(include.substr(layer.size() + 1));
        if (!used.empty() && own != used)
            out->push_back(line + " (" + layer + "/" + own + " stands alone)");
    }
    if (!rules.order.count(layer))
        return;
    const Folder own = rules.FolderOf(layer, from), used = rules.FolderOf(layer, include);
    if (own.rank < 0)
        return;  // reported once for the file
    if (used.rank < 0)
        out->push_back(line + " (a folder the order of " + layer + "/ does not know)");
    else if (used.rank > own.rank)
        out->push_back(line + " (" + used.name + " comes after " + own.name + ")");
    else if (used.rank == own.rank && used.name != own.name)
        out->push_back(line + " (" + own.name + " and " + used.name + " are siblings)");
}

// Every violation in the tree below root, one line each.
inline std::vector<std::string> CheckTree(const fs::path& root, const Rules& rules) {
    static const std::regex kInclude(R"re(^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>))re");
    std::vector<std::string> out;
    std::vector<fs::path> tops;
    for (const auto& entry : fs::directory_iterator(root))
        if (entry.is_directory() && !IsOutsideTree(entry.path()))
            tops.push_back(entry.path());
    std::sort(tops.begin(), tops.end());
    for (const fs::path& top : tops) {
        const std::string layer = top.filename().string();
        if (rules.plain.count(layer))
            continue;
        if (!rules.allowed.count(layer)) {
            out.push_back(layer + "/: a top folder the layers do not know");
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(top)) {
            if (!entry.is_regular_file() || !IsSource(entry.path()))
                continue;
            const std::string from = fs::relative(entry.path(), root).generic_string();
            if (rules.order.count(layer) && rules.FolderOf(layer, from).rank < 0) {
                out.push_back(from + ": in a folder the order of " + layer + "/ does not know");
                continue;
            }
            std::ifstream in(entry.path());
            std::string text;
            while (std::getline(in, text)) {
                std::smatch m;
                if (std::regex_search(text, m, kInclude))
                    CheckInclude(rules, layer, from, m[1].matched ? m[1].str() : m[2].str(), &out);
            }
        }
    }
    return out;
}

}  // namespace layering
