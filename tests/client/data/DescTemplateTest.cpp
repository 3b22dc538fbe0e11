// Status descriptions expanded from their placeholders and the effect's
// properties.
#include <gtest/gtest.h>

#include <string>

#include "client/data/DescTemplate.h"
#include "tests/support/TempDir.h"

namespace {

// Expands status texts in which <arguments=function> stands for a computed value, and compares the
// results. Each case goes through Expand, which lends the fixture's property map to the functions
// for that one call.
class DescTemplateTest : public ::testing::Test {
protected:
    // The text that replaces a placeholder which cannot be expanded.
    void SetUp() override { dir.write("ResLib/gamestring.txt", "STR_ERROR_1=(error)\r\n"); }
    std::string Expand(const std::string& text) { return DescTemplate::Expand(text, &props); }

    ektest::TempDir dir{true};
    DescTemplate::PropMap props{{101, -30}, {7, 12}};
};

TEST_F(DescTemplateTest, PlaceholdersFunctionsAndNesting) {
    // Inner placeholders go first: <101=prop> becomes -30, and abs then makes it 30. comp compares
    // as text, so "10" sorts before "9" and gives -1. sel picks the group whose number stands
    // before the first bracket.
    const struct {
        const char* text;
        const char* out;
    } cases[] = {
        {"no brackets at all", "no brackets at all"},
        {"Defence <<101=prop>=abs> points", "Defence 30 points"},
        {"<101=prop>", "-30"},
        {"<55=prop>", ""},
        {"<x=prop>", ""},  // no digits read as property 0
        {"<5:7=sum>", "12"},
        {"<5=sum>", ""},
        {"<<7=prop>:<101=prop>=sum>", "-18"},
        {"<10:9=comp>", "-1"},
        {"<7:7=comp>", "0"},
        {"<b:a=comp>", "1"},
        {"<2[1:low][2:high][3:top]=sel>", "high"},
        {"<4[1:low]=sel>", ""},
        {"<3[1:a][3:b:c]=sel>", "b:c"},
        {"<1[1 low]=sel>", ""},  // no ":" inside the group
        {"<noselection=sel>", ""},
        {"<hello>", "hello"},
        {"<x=nosuch>", "x=nosuch"},
        {"a<b>c<d>e", "abcde"},
        {"<>", ""},
        {"tail >", "tail >"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.out, Expand(c.text)) << c.text;
}

TEST_F(DescTemplateTest, AnUnclosedOrTooDeepPlaceholderEndsTheText) {
    EXPECT_EQ("before (error)", Expand("before <abc"));
    // The inner placeholder is closed but the outer is not, so the inner result is lost with it.
    EXPECT_EQ("x (error)", Expand("x <<7=prop> and more"));
    EXPECT_EQ("a-30(error)", Expand("a<101=prop><b"));

    std::string deep = "ok ";
    for (int i = 0; i < DescTemplate::kMaxDepth; ++i)
        deep += "<";
    deep += "v";
    for (int i = 0; i < DescTemplate::kMaxDepth; ++i)
        deep += ">";
    EXPECT_EQ("ok v", Expand(deep));
    // One level more than kMaxDepth: the text before the placeholder stays and the rest gives way
    // to the error.
    EXPECT_EQ("ok (error)", Expand("ok <" + deep.substr(3) + ">"));

    // Ten thousand levels would have run out of stack.
    EXPECT_EQ("(error)", Expand(std::string(10000, '<') + std::string(10000, '>')));
}

TEST_F(DescTemplateTest, PropertiesAreReadOnlyDuringTheirExpansion) {
    EXPECT_EQ("-30", Expand("<101=prop>"));
    EXPECT_EQ("", DescTemplate::FnProp("101"));
    EXPECT_EQ("", DescTemplate::Expand("<101=prop>", nullptr));
    // abs works on the text and takes off one leading minus.
    EXPECT_EQ("-", DescTemplate::FnAbs("--"));
    // Had this replaced prop, the next line would give "101".
    DescTemplate::Register("prop", &DescTemplate::FnAbs);  // the first stays
    EXPECT_EQ("-30", Expand("<101=prop>"));
}

}  // namespace
