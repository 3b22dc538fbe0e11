// A temporary client folder (the current directory) holding the sample
// tables, a table service to load them and the log lines it writes.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "client/data/CIDParseTool.h"
#include "tests/support/ReportCapture.h"
#include "tests/support/TempDir.h"
#include "tools/tabledata/TableWriter.h"

namespace tablestest {

using Columns = std::vector<std::string>;

// The file's rows in its own layout.
inline std::string Rows(const std::string& name, const std::vector<Columns>& rows) {
    const tabledata::TableFile* file = tabledata::FindFile(name);
    std::string text;
    for (const Columns& row : rows)
        text += tabledata::Row(row, file ? file->style : tabledata::Style::Columns);
    return text;
}

// The file's sample row with some columns changed: {{index, text}, ...}.
inline Columns Sample(const std::string& name, const std::vector<std::pair<int, std::string>>& changes = {}) {
    Columns row = tabledata::SampleRow(name);
    for (const auto& c : changes)
        row.at(size_t(c.first)) = c.second;
    return row;
}

class TableTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tabledata::WriteMinimalTables(dir.path())); }

    // Replaces a table file with the given text.
    void Write(const std::string& name, const std::string& text) {
        ASSERT_TRUE(tabledata::WriteTable(dir.path(), name, text));
    }
    void WriteRows(const std::string& name, const std::vector<Columns>& rows) { Write(name, Rows(name, rows)); }
    void Remove(const std::string& name) {
        std::string path = tabledata::FindFile(name)->path;
        std::replace(path.begin(), path.end(), '\\', '/');
        std::filesystem::remove(dir.file(path));
    }
    bool Logged(const std::string& text) const { return log.has(text); }

    ektest::TempDir dir{true};
    CIDParseTool tool;
    ektest::ReportCapture log;
};

}  // namespace tablestest
