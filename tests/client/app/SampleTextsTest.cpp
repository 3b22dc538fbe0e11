// The sample string table against the keys the client names: every key of
// the slot table and every "STR_" literal of the sources has a text that a
// player reads, not the key itself. The sources are scanned, so a key a
// later change names joins the check by itself. A literal that only starts
// keys made at run time ("STR_PRO_ID" and a number) counts as named when
// the table holds such a key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "client/shell/text/GameStringSlots.h"
#include "tools/samplefolder/SampleFolder.h"

namespace {

std::map<std::string, std::string> SampleTable() {
    std::map<std::string, std::string> table;
    std::istringstream in(samplefolder::GameStringFile());
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t eq = line.find('=');
        if (eq != std::string::npos)
            table[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return table;
}

// Every "STR_..." literal of the program's and the plug-ins' sources.
std::set<std::string> NamedInSources() {
    namespace fs = std::filesystem;
    std::set<std::string> keys;
    const std::regex literal("\"(STR_[A-Za-z0-9_]+)\"");
    for (const char* folder : {"client", "ui", "engine", "plugins", "platform", "base"}) {
        const fs::path root = fs::path(EK_SOURCE_DIR) / folder;
        if (!fs::exists(root))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
                continue;
            std::ifstream file(entry.path());
            std::stringstream text;
            text << file.rdbuf();
            const std::string s = text.str();
            for (std::sregex_iterator it(s.begin(), s.end(), literal), end; it != end; ++it) keys.insert((*it)[1]);
        }
    }
    return keys;
}

bool IsStemOf(const std::string& stem, const std::map<std::string, std::string>& table) {
    for (auto it = table.lower_bound(stem); it != table.end() && it->first.compare(0, stem.size(), stem) == 0; ++it) {
        const std::string rest = it->first.substr(stem.size());
        if (!rest.empty() && rest.find_first_not_of("0123456789") == std::string::npos)
            return true;
    }
    return false;
}

TEST(SampleTexts, EveryKeyTheClientNamesHasAText) {
    const std::map<std::string, std::string> table = SampleTable();
    std::set<std::string> named = NamedInSources();
    ASSERT_GT(named.size(), 100u) << "the sources were not found under " << EK_SOURCE_DIR;
    for (const GameStringSlotEntry& entry : kGameStringSlots) named.insert(entry.key);

    std::string missing, bare;
    for (const std::string& key : named) {
        const auto it = table.find(key);
        if (it == table.end()) {
            if (!IsStemOf(key, table))
                missing += " " + key;
        } else if (it->second.empty() || it->second == key) {
            bare += " " + key;
        }
    }
    EXPECT_EQ("", missing) << "keys without a line in the sample table";
    EXPECT_EQ("", bare) << "keys whose text is empty or the key itself";
}

// The lookups made at run time find their keys too: the action judge's
// failure codes and the numbered name families.
TEST(SampleTexts, NumberedFamiliesAreWhole) {
    const std::map<std::string, std::string> table = SampleTable();
    const struct {
        const char* stem;
        std::vector<int> numbers;
    } families[] = {
        {"STR_JUDGE_FAILED", {0, 1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 14, 15, 16, 17, 18, 19, 22, 23, 24, 25, 26, 27, 29,
                              32, 33, 34, 35, 36, 37, 41, 42, 43}},
        {"STR_PET_PROP_", {1, 2, 3, 4, 5, 6}},
        {"STR_GATHER", {1, 2, 3, 4}},
        {"STR_PROD", {1, 2, 3}},
        {"STR_PROD_PRE", {1, 2, 3}},
        {"STR_XBRANCH", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"STR_PRO_ID", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
    };
    for (const auto& family : families)
        for (int n : family.numbers) {
            const std::string key = family.stem + std::to_string(n);
            const auto it = table.find(key);
            EXPECT_TRUE(it != table.end() && it->second != key) << key;
        }
}

}  // namespace
