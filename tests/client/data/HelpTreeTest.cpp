#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/data/HelpTree.h"
#include "tests/support/ReportCapture.h"
#include "tests/support/TempDir.h"
#include "tools/helpdata/HelpWriter.h"

namespace {

using helpdata::HelpEntry;

const char* const kFile = "ResLib\\Help.csv";

class HelpTreeTest : public ::testing::Test {
protected:
    void Write(const std::vector<HelpEntry>& entries) { m_dir.write("ResLib/Help.csv", helpdata::BuildHelpFile(entries)); }
    void WriteRaw(const std::string& text) { m_dir.write("ResLib/Help.csv", text); }

    ektest::TempDir m_dir{true};
    ektest::ReportCapture m_report;
    HelpTree m_tree;
};

// root: a, b; a: c. The texts say where a search must land.
const std::vector<HelpEntry> kSmallTree = {
    {"root", {"a", "b"}, {"welcome"}},
    {"a", {"c"}, {"apple ", "pie"}},
    {"b", {}, {"say \"banana\""}},
    {"c", {}, {"cherry"}},
};

TEST_F(HelpTreeTest, PathsHoldOneBytePerLevel) {
    Write(kSmallTree);
    ASSERT_EQ(1, m_tree.Load(kFile));
    ASSERT_EQ(4u, m_tree.GetItems().size());
    const SHelpItem* root = m_tree.GetItem(0);
    ASSERT_NE(nullptr, root);
    EXPECT_EQ("root", root->m_strKey);
    EXPECT_EQ((std::vector<int32_t>{1, 2}), root->m_vChildren);
    ASSERT_NE(nullptr, m_tree.GetItem(1));
    EXPECT_EQ("a", m_tree.GetItem(1)->m_strKey);
    EXPECT_EQ("apple pie", m_tree.GetItem(1)->m_strText);
    EXPECT_EQ(std::vector<int32_t>{0x0101}, m_tree.GetItem(1)->m_vChildren);
    ASSERT_NE(nullptr, m_tree.GetItem(2));
    EXPECT_EQ("say \"banana\"", m_tree.GetItem(2)->m_strText);
    EXPECT_TRUE(m_tree.GetItem(2)->m_vChildren.empty());
    ASSERT_NE(nullptr, m_tree.GetItem(0x0101));
    EXPECT_EQ("c", m_tree.GetItem(0x0101)->m_strKey);
}

TEST_F(HelpTreeTest, FindGoesOnInDisplayOrderWithoutWrapping) {
    Write(kSmallTree);
    ASSERT_EQ(1, m_tree.Load(kFile));
    struct Case {
        int start;
        const char* text;
        int found;
    } cases[] = {
        {-1, "welcome", 0},     // the root itself from the top
        {-1, "cherry", 0x0101},
        {-1, "b", 2},           // a key matches as well as a text
        {0, "welcome", -1},     // from an item, only what follows it
        {0, "pie", 1},
        {1, "cherry", 0x0101},  // the start's own children first
        {0x0101, "banana", 2},  // up and on with the next sibling
        {2, "apple", -1},       // no wrap to earlier items
        {2, "welcome", -1},
        {-1, "", -1},
        {-1, "nowhere", -1},
        {7, "banana", -1},      // a start that is not in the tree
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.found, m_tree.FindItem(c.start, c.text)) << c.start << " " << c.text;
    EXPECT_EQ(-1, m_tree.FindItem(-1, nullptr));
    EXPECT_EQ(-1, m_tree.FindItemRecursive(9, -1, "cherry"));
    EXPECT_EQ(2, m_tree.FindItemRecursive(0, 1, "a"));  // children from index 1: b has "banana"
}

TEST_F(HelpTreeTest, ItemsStopAtDepthFour) {
    Write({{"root", {"d1"}, {"r"}},
           {"d1", {"d2"}, {"t"}},
           {"d2", {"d3"}, {"t"}},
           {"d3", {"d4", "x"}, {"t"}},
           {"d4", {"d5"}, {"deep"}},
           {"d5", {}, {"too deep"}}});
    ASSERT_EQ(1, m_tree.Load(kFile));
    const SHelpItem* d4 = m_tree.GetItem(0x01010101);
    ASSERT_NE(nullptr, d4);
    EXPECT_EQ("deep", d4->m_strText);
    EXPECT_TRUE(d4->m_vChildren.empty());
    // A child key without an entry still gives an item.
    ASSERT_NE(nullptr, m_tree.GetItem(0x02010101));
    EXPECT_EQ("x", m_tree.GetItem(0x02010101)->m_strKey);
    EXPECT_EQ("", m_tree.GetItem(0x02010101)->m_strText);
    EXPECT_EQ(6u, m_tree.GetItems().size());
    EXPECT_EQ(-1, m_tree.FindItem(-1, "too deep"));
    EXPECT_EQ(0x01010101, m_tree.FindItem(0x010101, "deep"));
}

TEST_F(HelpTreeTest, LinesAndEntriesAsTheReaderSeesThem) {
    WriteRaw(
        "root\r\n"
        "a, b\r\n"
        "   kept {quoted} text // gone\r\n"
        "more\r\n"
        "\r\n"
        "lonely\r\n"
        "  \r\n"
        "a\n"
        "-\n"
        "first\n"
        "\n"
        "a\n"
        "-\n"
        "second\n"
        "\n");
    ASSERT_EQ(1, m_tree.Load(kFile));
    const SHelpItem* root = m_tree.GetItem(0);
    ASSERT_NE(nullptr, root);
    EXPECT_EQ("kept \"quoted\" text more", root->m_strText);
    ASSERT_EQ(2u, root->m_vChildren.size());
    EXPECT_EQ("first", m_tree.GetItem(1)->m_strText);  // the first of two "a" stays
    EXPECT_EQ(" b", m_tree.GetItem(2)->m_strKey);       // child keys keep their blanks
    EXPECT_TRUE(m_report.has("帮助文件出现单行的项: lonely"));
    EXPECT_TRUE(m_report.has("插入重复的项: a"));
}

TEST_F(HelpTreeTest, EmptyTreeWithoutRootOrFile) {
    Write({{"top", {"a"}, {"text"}}, {"a", {}, {"text"}}});
    ASSERT_EQ(1, m_tree.Load(kFile));
    EXPECT_TRUE(m_tree.GetItems().empty());
    EXPECT_EQ(-1, m_tree.FindItem(-1, "text"));

    WriteRaw("root\n-\nno blank line after the last entry\n");
    ASSERT_EQ(1, m_tree.Load(kFile));
    EXPECT_TRUE(m_tree.GetItems().empty());

    EXPECT_EQ(0, m_tree.Load("ResLib\\Missing.csv"));
    EXPECT_TRUE(m_report.has("加载帮助文件失败"));
}

TEST_F(HelpTreeTest, ItemWithMoreChildrenThanAPathByteIsRefused) {
    // One-letter keys keep the child lines below the tokenizer's 1023 bytes.
    std::vector<std::string> many(256, "x");
    std::vector<std::string> most(255, "x");
    Write({{"root", {"many", "most"}, {"r"}}, {"many", many, {"m"}}, {"most", most, {"m"}}});
    ASSERT_EQ(1, m_tree.Load(kFile));
    const SHelpItem* root = m_tree.GetItem(0);
    ASSERT_NE(nullptr, root);
    // "most" moves up to the first place, so paths match positions.
    ASSERT_EQ(std::vector<int32_t>{1}, root->m_vChildren);
    EXPECT_EQ("most", m_tree.GetItem(1)->m_strKey);
    EXPECT_EQ(255u, m_tree.GetItem(1)->m_vChildren.size());
    ASSERT_NE(nullptr, m_tree.GetItem(0xFF01));
    EXPECT_EQ(nullptr, m_tree.GetItem(2));
    EXPECT_TRUE(m_report.has("many has 256 children"));
    EXPECT_EQ(0xFF01, m_tree.FindItem(0xFE01, "x"));
}

TEST_F(HelpTreeTest, SharedKeysCannotBlowTheTreeUp) {
    // Every level lists the next key 200 times: 200^4 items on paper.
    const std::vector<std::string> l1(200, "l1"), l2(200, "l2"), l3(200, "l3"), l4(200, "l4");
    Write({{"root", l1, {"r"}}, {"l1", l2, {"t"}}, {"l2", l3, {"t"}}, {"l3", l4, {"t"}}});
    ASSERT_EQ(1, m_tree.Load(kFile));
    EXPECT_EQ(size_t(HelpTree::kMaxItems), m_tree.GetItems().size());
    EXPECT_TRUE(m_report.has("too many items"));
    // What was built is a consistent tree: every listed child exists.
    for (const auto& [path, item] : m_tree.GetItems())
        for (int32_t child : item.m_vChildren)
            EXPECT_NE(nullptr, m_tree.GetItem(child)) << path;
}

}  // namespace
