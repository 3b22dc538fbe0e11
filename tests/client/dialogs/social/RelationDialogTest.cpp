// The relations panel over the relation model, on a connection to the test
// server: the master and apprentice list by the own role, the marriage
// list's relation texts, the buddy list asked for once, grey rows of
// players who are away, the moral value, the confirm boxes answering
// through the model, the close-window key, the tabs as they show, and the
// marriage skill grid's count digits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/data/PlayerTexts.h"
#include "client/data/RelationData.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/dialogs/social/MarrySkillGrid.h"
#include "client/dialogs/social/RelationDialogs.h"
#include "client/shell/net/PacketTypes.h"
#include "tests/client/dialogs/social/SocialFixture.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/controls/wsListView.h"
#include "ui/controls/wsTabCtrl.h"
#include "ui/core/wsWndMgr.h"

namespace {

using socialtest::Bytes;
using socialtest::Text;
using testserver::Record;

// Binds a relation panel to a RelationData model and to a client on the test server, then compares
// what the panel shows and sends with literal values. The panel tests write model fields directly,
// refresh the panel or open a confirm box, and read back list cells, label texts and the records
// the server received. Entry gives its entries level 30, 77 points and join level 12, so expected
// cells can be spelled out. The skill grid test at the end stands apart: it needs no model or
// connection and judges drawn pixels.
RelationEntry Entry(const std::string& name, int connected, int kind = 0) {
    RelationEntry e;
    e.m_strName = name;
    e.m_nLevel = 30;
    e.m_nConnected = connected;
    e.m_nPoints = 77;
    e.m_nJoinLevel = 12;
    e.m_nKind = kind;
    return e;
}

// Holds the model, the panel and the confirm box that is made outside the panel and handed to it
// by Bind. The model is a fixture member, so it still exists when TearDown destroys the panel
// listening to it.
class RelationDialogTest : public socialtest::SocialFixture {
protected:
    void SetUp() override {
        SocialFixture::SetUp();
        // An empty argument leaves the string table with its keys as texts, which is why the tests
        // can expect "STR_MASTER" in a cell. The call also connects, so it comes before Bind
        // passes the client on.
        SetUpSocial("");
        // Entry sets no profession, so the picture put here is the one for profession 0; the icon
        // check in column 2 depends on it.
        PutImage(std::string("UIGame/UIProfessionIcon/") + GetProfessionName(0), 22, 22, uitest::kGreen);
        confirm = mgr().TCreateWindow<UIRelationConfirm>("UIRelationConfirm", 0, 585, 450, 211, 95);
        panel = mgr().TCreateWindow<UIRelation>("UIRelation", 0, 100, 100, 495, 295);
        confirm->SetBackImage("UIGame\\UIQQ\\QQConfirmBG.mgff");
        panel->SetBackImage("UIGame\\UIRelation\\师父面板bg.mgff");
        ASSERT_NE(nullptr, panel);
        panel->Bind(&model, confirm, &client);
    }
    void TearDown() override {
        // The panel goes while the base fixture is still up. A test that destroys the panel itself
        // sets the pointer to null, so the dead window is not passed here again.
        mgr().TDestroyWindow(panel);
        SocialFixture::TearDown();
    }
    // Reads one column from top to bottom. Comparing the result with a vector checks row count,
    // order and texts in one step, and an empty list gives an empty vector.
    std::vector<std::string> Column(wsListView* list, int column) const {
        std::vector<std::string> texts;
        for (int row = 0; row < list->GetRowCount(); ++row) texts.push_back(list->GetCell(row, column)->text);
        return texts;
    }

    RelationData model;
    UIRelationConfirm* confirm = nullptr;
    UIRelation* panel = nullptr;
};

TEST_F(RelationDialogTest, TheMasterListFollowsTheRoleAndTheBuddyListIsAskedForOnce) {
    model.m_nRole = RelationData::kNoRole;
    model.m_Teacher = Entry("Teacher", 1);
    panel->RefreshList();
    // The second refresh is there for the request check below: two refreshes, yet one query
    // record.
    panel->RefreshList();
    // The teacher entry is already filled in, but without a role it must not become a row.
    EXPECT_EQ(0, panel->m_pRelationList->GetRowCount());
    // Requests returns what has arrived since the previous call; the check for no further requests
    // at the end of this test relies on that.
    EXPECT_EQ((std::vector<Record>{{PacketType::KELGP_C_TYPE_QUERYBUDDIES, std::string(4, '\0')}}), Requests());

    model.m_nRole = RelationData::kStudent;
    panel->RefreshList();
    EXPECT_EQ((std::vector<std::string>{"Teacher"}), Column(panel->m_pRelationList, 0));
    EXPECT_EQ("STR_MASTER", panel->m_pRelationList->GetCell(0, 4)->text);
    // The entry carries join level 12, but a student's view of the master leaves that column
    // empty.
    EXPECT_EQ("", panel->m_pRelationList->GetCell(0, 5)->text);

    // A teacher with the list: every text of an away student is grey.
    model.m_nRole = RelationData::kTeacher;
    // Marks the student list as already received. The refresh then has no reason to ask the server
    // for it, which the empty request check below confirms.
    model.m_bStudentListReceived = 1;
    model.m_Students = {Entry("Here", 1), Entry("Away", 0)};
    model.m_nGraduatedCount = 4;
    panel->RefreshList();
    EXPECT_EQ((std::vector<std::string>{"Here", "Away"}), Column(panel->m_pRelationList, 0));
    // Row 1 is the away student: level 30, points 77, the role text and join level 12. Column 2 is
    // left out because it shows an icon.
    EXPECT_EQ((std::vector<std::string>{"30", "77", "STR_STUD", "12"}),
              (std::vector<std::string>{panel->m_pRelationList->GetCell(1, 1)->text,
                                        panel->m_pRelationList->GetCell(1, 3)->text,
                                        panel->m_pRelationList->GetCell(1, 4)->text,
                                        panel->m_pRelationList->GetCell(1, 5)->text}));
    // Colours are compared in their low 16 bits. Column 2 is skipped here too, as it holds a
    // picture rather than text.
    for (int column : {0, 1, 3, 4, 5}) {
        EXPECT_EQ(UIRelation::kOnline, panel->m_pRelationList->GetCell(0, column)->colour & 0xFFFF);
        EXPECT_EQ(UIRelation::kOffline, panel->m_pRelationList->GetCell(1, column)->colour & 0xFFFF) << column;
    }
    EXPECT_NE(-1, panel->m_pRelationList->GetCell(0, 2)->image) << "the profession icon";
    EXPECT_EQ("4", Text(panel->m_pOutCount));
    EXPECT_TRUE(Requests().empty()) << "no second list request, no student list asked for";

    model.m_nMoralityPoints = -15;
    // A plain field assignment tells nobody, so the listeners are notified by hand. The label has
    // to follow without another RefreshList.
    model.NotifyListeners();
    EXPECT_EQ("-15", Text(panel->m_pMoral));

    ShowDialogWindow(panel, 1);
    // One millisecond past the fade time, so that the dumped frame shows the dialog after its
    // fade.
    Render(wsDialogBase::kFadeMs + 1);
    DumpFrame();
}

TEST_F(RelationDialogTest, TheMarriageListNamesFriendsAndCouplesOnly) {
    // The third argument is the kind that picks the text in column 4: 1 gives the friend text, 2
    // the couple text, and 3 an empty cell, though its row stays in the list.
    model.m_Buddies = {Entry("Friend", 1, 1), Entry("Spouse", 1, 2), Entry("Other", 0, 3)};
    panel->RefreshList();
    EXPECT_EQ((std::vector<std::string>{"STR_INTIMATE_FRIEND", "STR_COUPLE", ""}), Column(panel->m_pMarryList, 4));
    EXPECT_EQ(-1, panel->GetSelectedBuddyRow());
    EXPECT_EQ(-1, panel->ShowMarrySkills());
    // The selection is written straight into the list, without a mouse click. Row 1 is "Spouse"
    // with kind 2, so the skills call returns that entry's 77 points.
    panel->m_pMarryList->m_nSelRow = 1;
    EXPECT_EQ(1, panel->GetSelectedBuddyRow());
    EXPECT_EQ(77, panel->ShowMarrySkills()) << "the couple's points";
    // Three entries make rows 0 to 2, so 7 is a selection the list no longer covers. It must read
    // as no selection instead of indexing the buddies.
    panel->m_pMarryList->m_nSelRow = 7;
    EXPECT_EQ(-1, panel->GetSelectedBuddyRow()) << "below the last row";

    ShowDialogWindow(panel, 1);
    // Selecting the tab has to swap the two lists: the marriage list appears and the relation list
    // goes.
    panel->m_pTabs->SelectTab(UIRelation::kMarriageTab);
    EXPECT_TRUE(panel->m_pMarryList->IsVisible());
    EXPECT_FALSE(panel->m_pRelationList->IsVisible());
    Render(wsDialogBase::kFadeMs + 1);
    DumpFrame();
    // The close-window key hides the panel.
    EXPECT_EQ(1, panel->CloseByKey());
    EXPECT_FALSE(panel->IsVisible());
}

TEST_F(RelationDialogTest, TheConfirmBoxesAnswerThroughTheModel) {
    struct Case {
        IRelationDialog::Source box;
        // A pointer to member, so that one loop can reach either of the panel's own boxes through
        // panel->*c.own.
        UIRelationConfirm* UIRelation::*own;
        uint16_t answer;
    };
    const Case cases[] = {
        {IRelationDialog::kMarriageBox, &UIRelation::m_pAskMarry, PacketType::KELGP_C_TYPE_MARRIAGEANSWER},
        {IRelationDialog::kBuddyBox, &UIRelation::m_pAskRelation, PacketType::KELGP_C_TYPE_BUDDYANSWER},
    };
    for (const Case& c : cases) {
        UIRelationConfirm* box = panel->*c.own;
        panel->ShowConfirm(c.box, "Bob asks", "Bob");
        EXPECT_TRUE(box->IsVisible());
        EXPECT_STREQ("Bob", panel->GetConfirmName(c.box));
        EXPECT_EQ("Bob asks", box->m_pMessage->GetText());
        // Sends the reject button's notification directly. The box must close and one record must
        // go out, with the packet type of this box and five zero bytes.
        box->Notify(1, UIRelationConfirm::kRejectId, nullptr);
        EXPECT_FALSE(box->IsVisible());
        EXPECT_EQ((std::vector<Record>{{c.answer, Bytes({0, 0, 0, 0, 0})}}), Requests());
    }
    // The map scene's master-apprentice box answers through the bound client.
    panel->ShowConfirm(IRelationDialog::kRelationBox, "Teach me", "Cid");
    EXPECT_TRUE(confirm->IsVisible());
    confirm->Notify(1, UIRelationConfirm::kAcceptId, nullptr);
    EXPECT_FALSE(confirm->IsVisible());
    // Binding the panel away leaves the model without a dialog.
    mgr().TDestroyWindow(panel);
    // Keeps TearDown from handing over the destroyed panel. The listener count of 0 shows that
    // destruction also unhooked it from the model.
    panel = nullptr;
    EXPECT_EQ(0u, model.GetListenerCount());
}

class MarrySkillGridTest : public uitest::UiFixture {};

TEST_F(MarrySkillGridTest, CountsAboveOneDrawTheirDigitsFromTheRight) {
    // Ten different colours, so a single pixel tells which digit was drawn there.
    const uint16_t colours[10] = {0x0011, 0x0022, 0x0033, 0x0044, 0x0055, 0x0066, 0x0077, 0x0088, 0x0099, 0x00AA};
    // The files are named by character code, not by digit: '0' + 2 is 50, so digit 2 is read from
    // 50.mgff.
    for (int d = 0; d < 10; ++d)
        ImageAt("UIGame/Digital/white12/" + std::to_string('0' + d) + ".mgff", "d" + std::to_string(d), 6, 8,
                colours[d]);
    ImageAt("UIGame/icon.mgff", "icon", 40, 40, uitest::kBlue);
    wsDialogBase* dialog = mgr().TCreateWindow<wsDialogBase>("grid", 0, 0, 0, 200, 100);
    MarrySkillGrid* grid = dialog->TCreateControl<MarrySkillGrid>("MarrySkill", 28, 35, 120, 40, 97);
    ASSERT_NE(nullptr, grid);
    grid->SetLayout(1, 3, 40, 40);
    ASSERT_EQ(3, grid->GetCellCount());
    grid->SetCell(0, "UIGame\\icon.mgff", 1, 0, "one");
    grid->SetCell(1, "UIGame\\icon.mgff", 12, 0, "twelve");
    grid->SetCell(2, "UIGame\\icon.mgff", 0, 0, "none");
    // Valid cells are 0 to 2. Index 3 is one past the end, and the grid has to survive the call.
    grid->SetCell(3, "UIGame\\icon.mgff", 5, 0, "outside");
    dialog->ShowWindow(1);
    Render(wsDialogBase::kFadeMs + 1);
    // Cell 1 spans x 68 .. 108, y 35 .. 75: "2" at 101, "1" at 94, 65 high.
    EXPECT_EQ(colours[2], Pixel(108 - 7, 75 - 10));
    EXPECT_EQ(colours[1], Pixel(108 - 14, 75 - 10));
    // Digits step left by 7 pixels from the right edge: 101 for "2", 94 for "1". At 87 a third
    // digit would start, but 12 has two, so the icon shows.
    EXPECT_EQ(uitest::kBlue, Pixel(108 - 21, 75 - 10));
    EXPECT_EQ(uitest::kBlue, Pixel(68 - 7, 75 - 10)) << "a count of 1 draws no digit";
    // Cell 2 spans x 108 to 148, so this point would be blue if the icon were drawn for a count of
    // 0.
    EXPECT_EQ(uitest::kBlack, Pixel(130, 50)) << "a count of 0 draws nothing";
    // The mouse selects the cell under it; the tip is that cell's.
    Move(70, 40);
    // With the grid starting at x 28 and cells 40 wide, (70 - 28) / 40 gives cell 1.
    EXPECT_EQ(1, grid->GetSelected());
    EXPECT_STREQ("twelve", grid->GetTipText());
    // (130 - 28) / 40 is cell 2. It was given the tip "none", but with a count of 0 its tip stays
    // empty.
    Move(130, 40);
    EXPECT_STREQ("", grid->GetTipText());
}

}  // namespace
