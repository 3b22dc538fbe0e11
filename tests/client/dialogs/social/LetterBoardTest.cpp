// The letter's title and body split at the first "$", and the notice
// board: "Message.txt" read or refused with its log line, a clicked link
// opened only when it is a web address, plain text opening nothing, and
// the text shown from the top again after closing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "client/dialogs/common/WindowHolders.h"
#include "client/dialogs/social/UIBoard.h"
#include "platform/FolderIndex.h"
#include "platform/Launcher.h"
#include "tests/client/dialogs/social/SocialFixture.h"
#include "tests/support/ReportCapture.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/controls/wsLabel.h"
#include "ui/core/wsWndMgr.h"

namespace {

using socialtest::Text;

// Gives the letter window strings and the notice board a "Message.txt", then checks the text they
// show and the addresses they hand on. This launcher takes the platform's place and just records
// an address, so a clicked link opens no browser. MakeBoard loads the file while it builds the
// board, so a test writes or removes the file first and makes a new board for each content. A link
// travels from the file through the board's text and a mouse click into the launcher's list.
struct Launcher final : platform::Launcher {
    long startProgram(const std::string&, const std::vector<std::string>&, const std::string&) override { return -1; }
    bool openAddress(const std::string& address) override {
        opened.push_back(address);
        return true;
    }
    bool openFolder(const std::string&) override { return false; }
    std::vector<std::string> opened;
};

class LetterBoardTest : public socialtest::SocialFixture {
protected:
    void SetUp() override {
        SocialFixture::SetUp();
        SetUpSocial("");
    }
    // Returns a hidden board with the file already read, or found unusable; the tests show it
    // themselves. The board gets a pointer to the launcher, which is a fixture member and so
    // outlasts the test body.
    UIBoard* MakeBoard() {
        UIBoard* board = mgr().TCreateWindow<UIBoard>("Board", 0, 310, 90, 324, 414);
        EXPECT_EQ(1, board->Init());
        board->SetLauncher(&launcher);
        board->ShowWindow(0);
        return board;
    }

    Launcher launcher;
};

TEST_F(LetterBoardTest, TheFirstDollarSplitsTitleFromBody) {
    UILetter* letter = mgr().TCreateWindow<UILetter>("Letter", 0, 228, 90, 324, 400);
    ASSERT_NE(nullptr, letter);
    letter->SetBackImage("UIGame\\UILetter\\锦囊界面.mgff");
    struct Case {
        std::string text, title, body;
    };
    // The first "$" is dropped and later ones stay in the body. Without any the whole text is the
    // title, and a "$" at either end leaves that side empty.
    const Case cases[] = {
        {"Only a title", "Only a title", ""},
        {"Title ends$", "Title ends", ""},
        {"$Body only", "", "Body only"},
        {"Tips$first line$ still the body", "Tips", "first line$ still the body"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The splitting function and the window are checked with the same cases, so a difference
        // between them shows up.
        const LetterText split = SplitLetter(c.text.data(), c.text.size());
        EXPECT_EQ(c.title, split.title);
        EXPECT_EQ(c.body, split.body);
        letter->SetContent(c.text.data(), c.text.size());
        EXPECT_EQ(c.title, Text(letter->m_pTitle));
        EXPECT_EQ(c.body, letter->m_pContent->GetText());
    }
    // The text's length is the record's: no end byte is needed.
    const std::string record = "Kept$body, then bytes past the length";
    // 9 covers "Kept$body", 4 + 1 + 4 characters; the rest of the string must not reach the
    // window.
    letter->SetContent(record.data(), 9);
    EXPECT_EQ("Kept", Text(letter->m_pTitle));
    EXPECT_EQ("body", letter->m_pContent->GetText());

    letter->SetContent("A tips bag$Open it in the town square.", 38);
    ShowDialogWindow(letter, 1);
    Render(wsDialogBase::kFadeMs + 1);
    DumpFrame();
    letter->Notify(1, UILetter::kCloseId, nullptr);
    EXPECT_FALSE(letter->IsVisible());
}

TEST_F(LetterBoardTest, AMissingOrEmptyMessageFileLeavesTheBoardUnloaded) {
    struct Case {
        bool exists;
        std::string text, log;
    };
    // An empty file logs that the notice file has no content, a missing one that it cannot be
    // found. In this order the second case has a file to remove.
    const Case cases[] = {{true, "", "公告文件无内容"}, {false, "", "找不到公告文件"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        if (c.exists) {
            dir().write("Message.txt", c.text);
        } else {
            // The plain name works because the test folder is the current directory. The removal
            // bypasses the platform's folder index, which is therefore told to look again;
            // otherwise it could still list the file.
            std::remove("Message.txt");
            platform::noteFolderChange();
        }
        // Starts before the board is made, because the line is logged during loading.
        ektest::ReportCapture log;
        UIBoard* board = MakeBoard();
        EXPECT_TRUE(log.has(c.log)) << ::testing::PrintToString(log.lines());
        EXPECT_EQ(0, board->IsLoaded());
        EXPECT_EQ("", board->m_pText->GetText());
        // The next case makes another board under the same name, so this one goes first.
        mgr().TDestroyWindow(board);
    }
}

TEST_F(LetterBoardTest, ALinkOpensItsAddressAndTheBoardReopensAtTheTop) {
    // The link is the first line and plain words the second. The 40 lines after them make the text
    // longer than its area, which the scroll check needs.
    std::string text = "[URL]http://127.0.0.1/news.html[/URL]\nplain words\n";
    for (int i = 0; i < 40; ++i) text += "line " + std::to_string(i) + "\n";
    dir().write("Message.txt", text);
    UIBoard* board = MakeBoard();
    ASSERT_EQ(1, board->IsLoaded());
    UIBoard::Show(board, 1);
    Render(wsDialogBase::kFadeMs + 1);
    DumpFrame();
    const ekRect& r = board->m_pText->m_tWndRect;
    Click(r.left + 10, r.top + 6);
    EXPECT_EQ((std::vector<std::string>{"http://127.0.0.1/news.html"}), launcher.opened);
    // Lines are 18 pixels high, so the same point 18 lower falls on "plain words". The count
    // staying at 1 shows that nothing was added.
    Click(r.left + 10, r.top + 6 + 18);
    EXPECT_EQ(1u, launcher.opened.size()) << "plain text opens nothing";

    // Scrolled down, closed and shown again: the top.
    board->m_pText->SetScrollPos(board->m_pText->GetMaxScrollPos());
    // Without this a text too short to scroll would pass the check for position 0 below without
    // testing anything.
    ASSERT_GT(board->m_pText->GetScrollPos(), 0);
    board->Notify(1, UIBoard::kCloseId, nullptr);
    EXPECT_FALSE(board->IsVisible());
    UIBoard::Show(board, 1);
    EXPECT_EQ(0, board->m_pText->GetScrollPos());
    EXPECT_EQ(1, board->CloseByKey());
    EXPECT_FALSE(board->IsVisible());
}

TEST_F(LetterBoardTest, ALinkThatIsNoWebAddressOpensNothing) {
    // Two links have another scheme, one is a bare command, and one begins like a web address but
    // holds a space. The scheme alone is therefore not enough for a link to be opened.
    for (const char* link : {"file:///etc/passwd", "javascript:alert(1)", "http://host/a b", "sh -c reboot"}) {
        SCOPED_TRACE(link);
        dir().write("Message.txt", std::string("[URL]") + link + "[/URL]\n");
        UIBoard* board = MakeBoard();
        UIBoard::Show(board, 1);
        Render(wsDialogBase::kFadeMs + 1);
        // Begins after the board has loaded, so "not opened" can come only from the click. The
        // refusal has to be logged and not just silent.
        ektest::ReportCapture log;
        const ekRect& r = board->m_pText->m_tWndRect;
        Click(r.left + 10, r.top + 6);
        EXPECT_TRUE(launcher.opened.empty());
        EXPECT_TRUE(log.has("not opened"));
        mgr().TDestroyWindow(board);
    }
}

}  // namespace
