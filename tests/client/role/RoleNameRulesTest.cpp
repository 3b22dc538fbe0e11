/*
 * Checks role names at two levels: CheckRoleName sorts a name into a numeric result, and
 * ValidateName turns a refusal into one on-screen notice. ValidateName adds a minimum length and a
 * word filter, and its choice of notice depends on the dialog asking. The fixture writes its own
 * text table and fills its own filter, so most cases don't depend on the program's word lists. The
 * last test leaves the filter argument out and so runs against the shared one, which has to be
 * loaded first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/role/RoleNameRules.h"
#include "client/shell/text/CWordFilter.h"
#include "tests/support/TempDir.h"

namespace {

// 0 passes, 1 is a null or empty name, 2 a byte other than an ASCII letter or digit, and 3 a
// reserved word inside the name. In the 17-byte case "g" is the 16th byte and "m" the 17th, so the
// word is cut in half and not found.
TEST(RoleNameRules, CheckRoleName) {
    struct Case {
        const char* name;
        int result;
    } cases[] = {
        {nullptr, 1},
        {"", 1},
        {"abcd", 0},
        {"Zz09", 0},
        {"ab cd", 2},
        {"ab_c", 2},
        {"ab\xC4\xE3", 2},                // a GBK character
        {"xgmx", 3},                      // reserved words match in any case
        {"GMaster", 3},
        {"theOvaso", 3},
        {"aaaaaaaaaaaaaagm", 3},          // 16 bytes, the word at the end
        {"aaaaaaaaaaaaaaagm", 0},         // only the first 16 bytes are searched
        {"CMer", 0},                      // left to the word filter
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, CheckRoleName(c.name)) << (c.name ? c.name : "(null)");
}

struct Notice {
    std::string text;
    int lifetimeMs;
    int userValue;
};

class ValidateNames : public ::testing::Test {
protected:
    void SetUp() override {
        // Texts are read once and kept, so every test writes the same table.
        dir.write("ResLib/gamestring.txt",
                  "STR_NAME_NULL=null\r\nSTR_NAME_SHORT=short\r\nSTR_NAME_NULL2=null2\r\n"
                  "STR_NAME_INVALID2=invalid2\r\nSTR_NAME_EXISTS=exists\r\nSTR_NAME_INVALID=invalid\r\n");
        const char* const mask[] = {"bad", ""};
        const char* const none[] = {""};
        // One list out of six holds a word, so a refusal by this filter can only come from "bad".
        filter.Load({mask, none, none, none, none, none});
    }

    // The notice a name gets in a dialog, or an empty text when it passes.
    Notice Validate(const char* name, NameDialog dialog) {
        std::vector<Notice> shown;
        const int result = ValidateName(
            name, dialog, [&](const char* text, int ms, int value) { shown.push_back({text, ms, value}); }, filter);
        // Return value and notice must agree: 1 means that nothing was shown, and a refusal shows
        // exactly one notice.
        EXPECT_EQ(result == 1, shown.empty()) << (name ? name : "(null)");
        EXPECT_LE(shown.size(), 1u);
        return shown.empty() ? Notice{"", 0, 0} : shown[0];
    }

    ektest::TempDir dir{true};
    CWordFilter filter;
};

// The cases also fix the order of the checks. Length counts bytes and comes before the character
// check: one GBK character is two bytes and "short", two are four bytes and get "invalid2".
// "isBAD" passes because the filter minds case, unlike the reserved words.
TEST_F(ValidateNames, EachRefusalShowsItsNotice) {
    struct Case {
        const char* name;
        NameDialog dialog;
        const char* text;
        int userValue;
    } cases[] = {
        {"abcd", NameDialog::Create, "", 0},
        {"Hero2024", NameDialog::ChangeName, "", 0},
        {nullptr, NameDialog::Create, "null", 8},
        {"", NameDialog::ChangeName, "null", 8},
        {"abc", NameDialog::Create, "short", 8},
        {"\xC4\xE3", NameDialog::Create, "short", 8},
        {"\xC4\xE3\xBA\xC3", NameDialog::Create, "invalid2", 7},
        {"ab cd", NameDialog::Create, "invalid2", 7},
        {"ab.cd", NameDialog::ChangeName, "invalid2", 7},
        {"xgmx", NameDialog::Create, "exists", 7},
        {"isbad", NameDialog::Create, "invalid", 7},
        {"isbad", NameDialog::ChangeName, "invalid2", 7},
        {"isBAD", NameDialog::Create, "", 0},
    };
    for (const Case& c : cases) {
        const Notice n = Validate(c.name, c.dialog);
        EXPECT_EQ(c.text, n.text) << (c.name ? c.name : "(null)");
        if (!n.text.empty()) {
            EXPECT_EQ(5000, n.lifetimeMs);
            EXPECT_EQ(c.userValue, n.userValue) << c.name;
        }
    }
}

// Without a filter argument the name is judged by GetWordFilter(). "xCMx" is refused and "xcmx"
// passes, so case matters here too, and the single notice belongs to the first name.
TEST_F(ValidateNames, TheProgramFilterJudgesByDefault) {
    GetWordFilter().Load();
    std::vector<std::string> shown;
    const NoticeFn notice = [&](const char* text, int, int) { shown.push_back(text); };
    EXPECT_EQ(0, ValidateName("xCMx", NameDialog::Create, notice));
    EXPECT_EQ(1, ValidateName("xcmx", NameDialog::Create, notice));
    EXPECT_EQ(std::vector<std::string>{"invalid"}, shown);
}

}  // namespace
