// The anti-bot question against the test server: how many answers a record
// gives, the answer byte for byte, the keys and clicks that move the
// choice, confirming without one, and a pending question coming back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/dialogs/maps/UIQuestion.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/IChatChannels.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/text/GameString.h"
#include "client/shell/text/GameStringSlots.h"
#include "tests/client/data/ModelFixture.h"
#include "tests/support/FrameDump.h"
#include "ui/controls/CellListCtrl.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWinMessage.h"
#include "ui/core/wsWndMgr.h"

namespace {

using testserver::Record;

// Keeps the lines sent to the chat channels with their channel number, in order. The dialog
// reaches it through the global pointer that the fixture sets.
struct ChannelLog : IChatChannels {
    void AddChannelMessage(const char* text, int channel) override { lines.push_back({text, channel}); }
    std::vector<std::pair<std::string, int>> lines;
};

// L, three bytes never read, then the (category, picture) pairs.
std::string QuestionRecord(uint16_t answerBytes, const std::vector<std::pair<int, int>>& answers) {
    // The size is given explicitly because the header holds zero bytes. For a length of 7 and
    // three pairs the record is 07 00, three zeros and six more bytes, 11 in all.
    std::string r(5, '\0');
    r[0] = char(answerBytes & 0xFF);
    r[1] = char(answerBytes >> 8);
    for (const auto& a : answers) {
        r += char(a.first);
        r += char(a.second);
    }
    return r;
}

// Runs the dialog against the connected test server, so a case can feed in a question record, act
// by mouse or key and then read the requests that were sent. The dialog starts hidden, which lets
// Shown() tell whether a question opened it.
class QuestionDialogTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        // The connection is made before Init hands the client to the dialog.
        Connect();
        g_pChatChannels = &channels;
        dlg = mgr().TCreateWindow<UIQuestion>("Question", 0, 293, 61, 315, 218);
        ASSERT_NE(nullptr, dlg);
        ASSERT_EQ(1, dlg->Init(&client));
        mgr().ShowWindow(dlg, 0);
    }
    void TearDown() override {
        // The log is a member of this fixture, so the global pointer must not outlive it.
        g_pChatChannels = nullptr;
        ModelFixture::TearDown();
    }
    // The stated length is passed apart from the pairs, so a case can claim more answers than the
    // record holds. The bytes live only until this call returns.
    void Ask(uint16_t answerBytes, const std::vector<std::pair<int, int>>& answers) {
        const std::string r = QuestionRecord(answerBytes, answers);
        dlg->OnQuestion(reinterpret_cast<const uint8_t*>(r.data()), r.size());
    }
    // Three answers of category 0.
    void AskThree() { Ask(7, {{0, 1}, {0, 2}, {0, 3}}); }
    // A click on the middle of answer i's cell (half a gap in, 56 apart),
    // apart in time so that no two make a double click.
    void ClickAnswer(int i) {
        // The middle of picture i is at left + 8 + 56 * i + 20; for the third, i = 2, that is 140
        // from the list's left edge.
        const ekRect& list = dlg->GetAnswers()->m_tWndRect;
        Advance(1000);
        Click(list.left + 8 + 56 * i + 20, list.top + 20);
    }
    void ClickBeside() {
        const ekRect& list = dlg->GetAnswers()->m_tWndRect;
        Advance(1000);
        // The first picture covers 8 to 48 and the second starts at 8 + 56 = 64, so 55 falls
        // between them.
        Click(list.left + 55, list.top + 20);  // in the gap after the first
    }
    void ClickOk() { ClickControl(dlg->GetControl(UIQuestion::kOkId)); }
    // Enter arrives as a character message through OnWinMessage, while the arrow keys come as scan
    // codes through OnEvent. The dialog has to handle both ways in.
    int Enter() { return dlg->OnWinMessage(wsHwnd{}, kWsMsgChar, kWsCharEnter, 0); }
    int KeyDown(uint8_t scan) { return dlg->OnEvent(wsKeyDown(scan), 0, 0); }
    bool Shown() { return dlg->IsVisible() != 0; }

    ChannelLog channels;
    UIQuestion* dlg = nullptr;
};

TEST_F(QuestionDialogTest, TheLengthGivesTheAnswersAndOnlyThreeToFiveAreAsked) {
    // The list holds six pairs despite its name, because the row with length 13 needs all of them.
    const std::vector<std::pair<int, int>> five = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}};
    // The count is (length - 1) / 2, rounded down: 7 and 8 both give 3, and 11 gives 5. Length 5
    // gives 2 and 13 gives 6, which fall outside three to five and are not asked.
    struct Case {
        uint16_t length;
        size_t pairs;  // pairs present in the record
        int cells;     // 0: not asked
    } cases[] = {
        {7, 3, 3}, {11, 5, 5}, {8, 3, 3}, {5, 2, 0}, {13, 6, 0},
        {11, 3, 0},  // says five, holds three: dropped
        {0, 0, 0},   // (0 - 1) / 2 is 0
    };
    for (const Case& c : cases) {
        // Hidden first, so that being visible afterwards is the work of this record. A refused
        // record also clears the question before it: after length 8 is accepted, length 5 leaves
        // nothing pending and no cells.
        mgr().ShowWindow(dlg, 0);
        Ask(c.length, std::vector<std::pair<int, int>>(five.begin(), five.begin() + std::ptrdiff_t(c.pairs)));
        EXPECT_EQ(c.cells > 0, Shown()) << c.length;
        EXPECT_EQ(c.cells > 0, dlg->IsPending() != 0) << c.length;
        EXPECT_EQ(c.cells, dlg->GetAnswers()->m_matrix.GetCount()) << c.length;
        EXPECT_EQ(-1, dlg->GetChosen()) << c.length;
    }
    // A record cut inside its header is dropped too.
    const std::string cut = QuestionRecord(7, {}).substr(0, 3);
    // Three bytes reach past the length but not to the end of the five-byte header. The call after
    // it covers no record at all.
    dlg->OnQuestion(reinterpret_cast<const uint8_t*>(cut.data()), cut.size());
    dlg->OnQuestion(nullptr, 0);
    EXPECT_EQ(0, dlg->IsPending());
    EXPECT_TRUE(Requests().empty());
}

TEST_F(QuestionDialogTest, TheThirdPictureAndOkSendTheIndex) {
    AskThree();
    ClickAnswer(2);
    EXPECT_EQ(2, dlg->GetChosen());
    ClickOk();
    const std::vector<Record> sent = Requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(PacketType::KELGP_C_TYPE_ANSWERQUESTION, sent[0].type);
    // The chosen index is the last of five bytes. The length is spelled out because the zeros
    // would otherwise end the string at its first byte.
    EXPECT_EQ(std::string("\x01\x00\x00\x00\x02", 5), sent[0].bytes);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(0, dlg->IsPending());
    // Answered: showing it again brings nothing back.
    UIQuestion::Show(dlg, 1);
    EXPECT_FALSE(Shown());
}

TEST_F(QuestionDialogTest, LeftAndRightMoveAChoiceButNeverMakeOne) {
    // A length of 9 gives (9 - 1) / 2 = 4 answers.
    Ask(9, {{0, 1}, {0, 2}, {0, 3}, {0, 4}});
    // Both keys are taken, as the 1 shows, but with nothing chosen they have no place to move from
    // and the choice stays at -1.
    EXPECT_EQ(1, KeyDown(kScanRight));
    EXPECT_EQ(1, KeyDown(kScanLeft));
    EXPECT_EQ(-1, dlg->GetChosen());
    ClickAnswer(0);
    // The choice stops at both ends and does not wrap: left at 0 stays at 0, and the fourth right
    // stays at 3.
    struct Step {
        uint8_t scan;
        int chosen;
    } steps[] = {{kScanLeft, 0}, {kScanRight, 1}, {kScanRight, 2}, {kScanRight, 3}, {kScanRight, 3}, {kScanLeft, 2}};
    for (const Step& s : steps) {
        EXPECT_EQ(1, KeyDown(s.scan));
        EXPECT_EQ(s.chosen, dlg->GetChosen());
        EXPECT_EQ(s.chosen, dlg->GetAnswers()->m_nSelected) << "the list follows";
    }
    EXPECT_TRUE(Requests().empty());
}

TEST_F(QuestionDialogTest, AClickBesideThePicturesKeepsTheChoice) {
    AskThree();
    ClickBeside();
    EXPECT_EQ(-1, dlg->GetChosen());
    ClickAnswer(1);
    ClickBeside();
    EXPECT_EQ(1, dlg->GetChosen());
    EXPECT_EQ(1, dlg->GetAnswers()->m_nSelected);
    // A fifth cell would have its middle at 8 + 4 * 56 + 20 = 252, while the third picture ends at
    // 160.
    ClickAnswer(4);  // right of the three pictures
    EXPECT_EQ(1, dlg->GetChosen());
}

TEST_F(QuestionDialogTest, EnterWithoutAChoiceAsksForOneAndStays) {
    AskThree();
    // Drops notices from earlier, so that the next call returns just what Enter caused.
    Notices();
    EXPECT_EQ(1, Enter());
    EXPECT_TRUE(Shown());
    EXPECT_EQ(std::vector<std::string>{GAME_TEXT("STR_SEL_ANSWER")}, Notices());
    // The same text goes out twice: as a notice and as a line on the system channel.
    ASSERT_EQ(1u, channels.lines.size());
    EXPECT_EQ(GAME_TEXT("STR_SEL_ANSWER"), channels.lines[0].first);
    EXPECT_EQ(IChatChannels::kSystemChannel, channels.lines[0].second);
    ClickOk();  // Ok does the same
    // Notices() was emptied above, so one entry means that the Ok button asked once more.
    EXPECT_EQ(1u, Notices().size());
    EXPECT_TRUE(Requests().empty());

    ClickAnswer(0);
    EXPECT_EQ(1, Enter());
    EXPECT_FALSE(Shown());
    const std::vector<Record> sent = Requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(std::string("\x01\x00\x00\x00\x00", 5), sent[0].bytes);
}

TEST_F(QuestionDialogTest, APendingQuestionComesBackAtANewPlace) {
    // Show opens the dialog only while a question is pending, so before the first record it does
    // nothing.
    UIQuestion::Show(dlg, 1);
    EXPECT_FALSE(Shown()) << "nothing asked";
    AskThree();
    UIQuestion::Show(dlg, 0);
    EXPECT_EQ(1, dlg->IsPending()) << "hiding keeps the question";
    UIQuestion::Show(dlg, 1);
    EXPECT_TRUE(Shown());
    // The place is checked as a range: left 50 to 474 and top 61 to 361. At 315 by 218 the dialog
    // then ends at 789 and 579 at most, inside 800 by 600.
    const ekRect& r = dlg->m_tWndRect;
    EXPECT_GE(r.left, 50);
    EXPECT_LT(r.left, 50 + 425);
    EXPECT_GE(r.top, 61);
    EXPECT_LT(r.top, 61 + 301);
    // Unlike hiding, Reset drops the question itself and its cells, so nothing is left to come
    // back.
    dlg->Reset();
    EXPECT_EQ(0, dlg->IsPending());
    EXPECT_EQ(0, dlg->GetAnswers()->m_matrix.GetCount());
}

TEST_F(QuestionDialogTest, AnUnknownCategoryHasNoPictureButCanBeChosen) {
    // The category picks the folder and the picture number the file. Category 8 has a folder,
    // while 9 and 255 have none and give an empty path.
    EXPECT_EQ("UIGame\\QuestionImage\\分类图标\\宠物宝宝\\12.mgff", UIQuestion::AnswerImagePath(8, 12));
    EXPECT_EQ("UIGame\\QuestionImage\\分类图标\\衣服\\0.mgff", UIQuestion::AnswerImagePath(0, 0));
    EXPECT_EQ("", UIQuestion::AnswerImagePath(9, 1));
    EXPECT_EQ("", UIQuestion::AnswerImagePath(255, 1));
    ImageAt("UIGame/QuestionImage/分类图标/衣服/1.mgff", "shirt", 40, 40, uitest::kRed);
    Ask(7, {{0, 1}, {9, 1}, {0, 1}});
    // A picture that was found has an image number above zero; the cell without one has zero or
    // less.
    EXPECT_LT(0, dlg->GetAnswers()->m_matrix.GetCell(0)->GetImage());
    EXPECT_GE(0, dlg->GetAnswers()->m_matrix.GetCell(1)->GetImage());
    ClickAnswer(1);
    ClickOk();
    const std::vector<Record> sent = Requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(std::string("\x01\x00\x00\x00\x01", 5), sent[0].bytes);
}

TEST_F(QuestionDialogTest, TheQuestionIsDrawn) {
    ImageAt("UIGame/UIQuestion/bg.mgff", "question background", 315, 218, uitest::kGrey);
    const char* folders[] = {"衣服", "武器", "宠物宝宝"};
    const uint16_t colours[] = {uitest::kRed, uitest::kGreen, uitest::kBlue};
    for (int i = 0; i < 3; ++i)
        ImageAt(std::string("UIGame/QuestionImage/分类图标/") + folders[i] + "/1.mgff", folders[i], 40, 40, colours[i]);
    // Categories 0, 4 and 8 match the three folders above in order, so a colour in the wrong cell
    // means a wrong folder.
    Ask(7, {{0, 1}, {4, 1}, {8, 1}});
    ClickAnswer(1);
    Render(wsDialogBase::kFadeMs + 1);
    ektest::DumpFrame(*frame(), "Question");
    const ekRect& list = dlg->GetAnswers()->m_tWndRect;
    // These are the middles of the first and third pictures. The second is the chosen one, and its
    // colour is not checked.
    EXPECT_EQ(uitest::kRed, Pixel(list.left + 8 + 20, list.top + 20));
    EXPECT_EQ(uitest::kBlue, Pixel(list.left + 8 + 2 * 56 + 20, list.top + 20));
}

}  // namespace
