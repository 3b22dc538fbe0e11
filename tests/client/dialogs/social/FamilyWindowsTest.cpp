// The family windows: the window set and its boxes, the family button,
// the reset and the scene's hide and restore, the permission boxes, the
// information window with its emblems and the application it sends, and
// the main window's member list. The checked frames are written as
// pictures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/client/dialogs/social/FamilyFixture.h"

namespace {

using namespace familytest;
using testserver::Record;

// Sends the family dialogs server packets, button commands and mouse clicks, then checks the
// controls, the notices and the requests that go out. A packet changes the family's state, a
// command on a window acts on that state, and the result leaves as a hidden or shown window, a
// notice line or a request record. Reading Notices(), Requests() or sound.Take() also empties that
// list, so a test reads once to drop earlier lines and again to check the step that follows. The
// windows are shared by name through one window manager, and gtest builds a new fixture for each
// test.
class FamilyWindowsTest : public FamilyFixture {};

TEST_F(FamilyWindowsTest, TheWindowSetStandsInItsPlacesHidden) {
    const struct {
        const char* name;
        // Position first, then width and height: "585,450 211x95" is a box 211 wide and 95 high at
        // 585,450.
        std::string rect;
        int anchor;
        bool desktopChild;
    } rows[] = {
        {"Main", "382,88 378x424", 13, true},       {"Info", "221,70 261x258", 0, true},
        {"Potence", "480,232 186x177", 13, false},  {"Confirm", "585,450 211x95", 12, false},
        {"Dismiss", "585,450 211x95", 12, false},   {"LToD", "585,450 211x95", 12, false},
        {"ChangeMaster", "585,450 211x95", 12, false}, {"LeaveFamily", "585,450 211x95", 12, false},
        {"Board", "408,260 214x148", 0, false},     {"Title", "318,158 164x84", 15, false},
        {"JoinFamily", "585,450 211x95", 12, true},
    };
    // The trace puts the row's window name into a failure, since the checks below look the same
    // for each row. A missing window ends the test before its pointer is used.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        wsDialogBase* w = mgr().FindWindow(row.name);
        ASSERT_NE(nullptr, w);
        EXPECT_EQ(row.rect, Rect(w));
        EXPECT_EQ(row.anchor, w->m_nAnchor);
        EXPECT_FALSE(w->IsVisible());
    }
    EXPECT_EQ(7, family.m_pMain->m_nListValue);
    // The confirm boxes' texts sit below their buttons' line or lower.
    EXPECT_EQ("649,472 150x28", Rect(family.m_pFireBox->m_pTip));
    // This tip stands 13 lower than the fire box's, 485 against 472, with the same left edge and
    // size.
    EXPECT_EQ("649,485 150x28", Rect(family.m_pLeaveBox->m_pTip));
    // In this fixture a label shows the key of its game string, so the checks compare keys and not
    // translated words.
    EXPECT_EQ("STR_FAMILY_CR_TIP", LabelText(family.m_pLastMembersBox->m_pTip));
}

// The system emblem file must be complete: one missing byte makes Init return 0 instead of leaving
// a window set with a damaged last emblem.
TEST_F(FamilyWindowsTest, AShortEmblemFileFailsTheWindowSet) {
    // The second family builds its windows in the same manager under the same names, so the
    // fixture's own set has to go first.
    family.Release();
    // The full file is 20 emblems of 256 bytes, 5120 in all. With 5119 the twentieth has 255
    // bytes.
    dir().write("UIGame/UIFamily/FamilyInfo/SysIcon.dat", samplefolder::SystemEmblems().substr(0, 5119));
    CUIFamily other;
    EXPECT_EQ(0, other.Init(&mgr(), &model, &client));
    // The failure is logged at three levels, from the cause outwards: the default icons did not
    // load, the helper dialogs were not created, and then BuildDlg as a whole failed. has() looks
    // for a line anywhere, so the order itself is not checked.
    EXPECT_TRUE(report().has("加载家族默认图标出错"));
    EXPECT_TRUE(report().has("家族辅助对话框创建失败"));
    EXPECT_TRUE(report().has("创建家族对话框失败 CUIFamily::BuildDlg"));
    // Release is called after the failed Init as well, to clear away what was built before the
    // failure.
    other.Release();
}

TEST_F(FamilyWindowsTest, TheFamilyButtonTogglesTheMainWindowWithItsSounds) {
    EXPECT_EQ(1, family.ToggleMain());
    EXPECT_TRUE(Shown(family.m_pMain));
    EXPECT_EQ(1, family.ToggleMain());
    EXPECT_FALSE(Shown(family.m_pMain));
    // Opening gives the first sound and closing the second. Take() empties the list, so the check
    // at the end of the test covers the refused toggles alone.
    EXPECT_EQ((Lines{"sound\\8050100.wav", "sound\\8050101.wav"}), sound.Take());
    // While the permission or the information window is open, the toggle returns 0 and the main
    // window stays hidden. The casts give the two pointers one common type for the braced list.
    for (wsDialogBase* blocking : {static_cast<wsDialogBase*>(family.m_pPotence), static_cast<wsDialogBase*>(family.m_pInfo)}) {
        Open(blocking);
        EXPECT_EQ(0, family.ToggleMain());
        EXPECT_FALSE(Shown(family.m_pMain));
        mgr().ShowWindow(blocking, 0);
    }
    EXPECT_TRUE(sound.Take().empty());
}

TEST_F(FamilyWindowsTest, CancelRefusesAnInvitationAndOnlyHidesTheOtherBoxes) {
    // Two 32-bit words, 33 and 0, then two text fields of 17 bytes: "Bob" with 14 zeros and "Clan"
    // with 13.
    const std::string invitation = U32s({33, 0}) + std::string("Bob").append(14, '\0') + std::string("Clan").append(13, '\0');
    Packet(PacketType::KELGP_G_TYPE_FAMILYINVITATION, invitation);
    ASSERT_TRUE(Shown(family.m_pInviteBox));
    // Drops the notices that the invitation itself caused, so that the next reading holds the
    // refusal alone.
    Notices();
    Command(family.m_pInviteBox, CUIFamily::kBoxCancelId);
    EXPECT_FALSE(Shown(family.m_pInviteBox));
    EXPECT_EQ(Lines{"refused Bob"}, Notices());
    // -1 means that no invitation is waiting; the refusal below still carries the two words 33 and
    // 0 that came with it.
    EXPECT_EQ(-1, family.m_nInvitation);
    EXPECT_EQ((std::vector<Record>{{PacketType::KELGP_C_TYPE_FAMILYREFUSE, U32s({33, 0})}}), Requests());

    // The boxes share one cancel id, so the box that sends it decides what happens. For the fire
    // box the pending member is forgotten and nothing goes to the server.
    family.m_nPending = kBob;
    Open(family.m_pFireBox);
    Command(family.m_pFireBox, CUIFamily::kBoxCancelId);
    EXPECT_FALSE(Shown(family.m_pFireBox));
    EXPECT_EQ(-1, family.m_nPending);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(FamilyWindowsTest, ResetKeepsTheMainWindowAndShowDialogsRestoresWhatWasOpen) {
    Open(family.m_pMain);
    Open(family.m_pBoardBox);
    family.m_nPending = kBob;
    // Reset closes the board box and forgets the pending member but leaves the main window open.
    family.Reset();
    EXPECT_TRUE(Shown(family.m_pMain));
    EXPECT_FALSE(Shown(family.m_pBoardBox));
    EXPECT_EQ(-1, family.m_nPending);

    Open(family.m_pPotence);
    Open(family.m_pInfo);
    // Hiding closes the three windows, and the call with 1 has to know which of them were open. It
    // brings back the main and permission windows; the information window was open too but stays
    // closed.
    family.ShowDialogs(0);
    for (wsDialogBase* w : {static_cast<wsDialogBase*>(family.m_pMain), static_cast<wsDialogBase*>(family.m_pPotence),
                            static_cast<wsDialogBase*>(family.m_pInfo)})
        EXPECT_FALSE(Shown(w));
    family.ShowDialogs(1);
    EXPECT_TRUE(Shown(family.m_pMain));
    EXPECT_TRUE(Shown(family.m_pPotence));
    EXPECT_FALSE(Shown(family.m_pInfo));
}

// Fill ticks the boxes from a permission word and Collect builds a word from the boxes. Add is 2,
// delete 4 and board 16 in both directions. The set box is ticked by 1 but collected as 8, and an
// incoming 8 ticks nothing. With all bits given, the result is 2 + 4 + 8 + 16 = 30, so bits
// without a box do not come back.
TEST_F(FamilyWindowsTest, ThePermissionBoxesReadBackOnlyTheirFourBits) {
    FamilyPotenceDlg* p = family.m_pPotence;
    const struct {
        uint32_t bits;
        int add, del, set, board;
        uint32_t collected;
    } cases[] = {
        {0, 0, 0, 0, 0, 0},          {2, 1, 0, 0, 0, 2},       {4, 0, 1, 0, 0, 4},
        {1, 0, 0, 1, 0, 8},          {16, 0, 0, 0, 1, 16},     {8, 0, 0, 0, 0, 0},
        {0xFFFFFFFF, 1, 1, 1, 1, 30}, {22, 1, 1, 0, 1, 22},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        // The same window is filled again for each case, so Fill must also clear ticks left by the
        // case before: 8 follows 16, and the board box has to go back to 0.
        p->Fill(c.bits, "Bob");
        EXPECT_EQ(c.add, p->m_pAdd->GetState());
        EXPECT_EQ(c.del, p->m_pDel->GetState());
        EXPECT_EQ(c.set, p->m_pSet->GetState());
        EXPECT_EQ(c.board, p->m_pBoard->GetState());
        EXPECT_EQ(c.collected, p->Collect());
    }
    EXPECT_EQ("Bob", LabelText(p->m_pName));
}

TEST_F(FamilyWindowsTest, TheSystemEmblemsComeFromTheirFileAndTheOwnFromFicon) {
    CUIFamilyInfo* info = family.m_pInfo;
    // 5120 bytes at 256 an emblem give 20 cells, laid out as 10 columns by 2 rows.
    ASSERT_EQ(20, info->m_pSysGrid->m_matrix.GetCount());
    EXPECT_EQ(10, info->m_pSysGrid->m_matrix.GetVisibleColumns());
    EXPECT_EQ(2, info->m_pSysGrid->m_matrix.GetVisibleRows());
    info->SetCreateMode();
    const std::string all = samplefolder::SystemEmblems();
    ASSERT_EQ(5120u, all.size());
    Open(info);
    EXPECT_EQ(0, info->OwnEmblemCount()) << "no FICON folder";
    EXPECT_EQ(0, info->m_pUserGrid->m_matrix.GetCount());
    ASSERT_NE(nullptr, info->GetSelectedEmblem());
    EXPECT_EQ(0, std::memcmp(all.data(), info->GetSelectedEmblem(), 256)) << "creation starts on emblem 0";
    // The own emblems are read when the window is shown, so it is hidden here and opened again
    // once the files are written.
    mgr().ShowWindow(info, 0);

    for (int i = 0; i < 11; ++i) dir().write("FICON/e" + std::to_string(10 + i) + ".bmp", samplefolder::OwnEmblemBitmap(30 + i));
    // Two bytes are no complete bitmap. This file must neither count as an emblem nor stop the
    // others from loading.
    dir().write("FICON/broken.bmp", "BM");
    Open(info);
    EXPECT_EQ(10, info->OwnEmblemCount()) << "the eleventh is left";
    EXPECT_EQ(10, info->m_pUserGrid->m_matrix.GetCount());
    // A click on own cell 3 selects 20 + 3, a system cell then replaces it.
    const ekRect& grid = info->m_pUserGrid->m_tWndRect;
    // Cells repeat every 21 pixels after a margin of 2, and 8 more lands inside one. Column 3 is 3
    // * 21 + 2 + 8 = 73 right of the grid's edge.
    Click(grid.left + 3 * 21 + 2 + 8, grid.top + 8);
    // One number covers both grids: 0 to 19 are system emblems, and own ones follow from 20.
    EXPECT_EQ(23, info->m_nSelected);
    ASSERT_NE(nullptr, info->GetSelectedEmblem());
    const uint8_t* own = info->GetSelectedEmblem();
    // The bitmaps were made with the numbers 30 to 40. Which file lands in cell 3 is left open, so
    // any of those values is accepted.
    EXPECT_TRUE(own[1] >= 30 && own[1] <= 40);
    const ekRect& sys = info->m_pSysGrid->m_tWndRect;
    // Rows repeat every 23 pixels after a margin of 3, so this is row 1, column 2. With 10 columns
    // that is emblem 1 * 10 + 2 = 12, whose bytes start at 12 * 256 in the file.
    Click(sys.left + 2 * 21 + 2 + 8, sys.top + 23 + 3 + 8);
    EXPECT_EQ(12, info->m_nSelected) << "row 1, column 2";
    EXPECT_EQ(0, std::memcmp(all.data() + 12 * 256, info->GetSelectedEmblem(), 256));
    // The two grids share one selection, so picking a system emblem must clear the mark in the own
    // grid.
    EXPECT_EQ(-1, info->m_pUserGrid->m_nSelected);
    // Hiding drops the own emblems and a selection among them.
    Click(grid.left + 2 + 8, grid.top + 8);
    EXPECT_EQ(20, info->m_nSelected);
    mgr().ShowWindow(info, 0);
    EXPECT_EQ(0, info->OwnEmblemCount());
    // Number 20 was the first own emblem. Its data went with the hiding, so the selection must
    // give null and not a pointer into dropped data.
    EXPECT_EQ(nullptr, info->GetSelectedEmblem());
}

TEST_F(FamilyWindowsTest, AnEmblemChangeWithoutALoadedEntrySendsNothingUntilOneIsChosen) {
    // The family is known from its member list, but no emblem entry was added for it, so the
    // window has neither a name nor an icon to show.
    ASSERT_EQ(1, Packet(PacketType::KELGP_G_TYPE_FAMILYLIST, FamilyInfo({{kOwn, 0xFFFFFFFF, 1, "Own"}}, kOwn)));
    Command(family.m_pMain, CUIFamily::kEmblemId);
    CUIFamilyInfo* info = family.m_pInfo;
    ASSERT_TRUE(Shown(info));
    EXPECT_STREQ("", info->GetTypedName());
    EXPECT_EQ(nullptr, info->m_pIcon->m_Ref.Get());
    // In an emblem change the name field is locked; typing belongs to the creation mode.
    EXPECT_EQ(0, info->m_pName->m_bEnabled);
    // OK with no emblem chosen closes the window without a request, unlike creation, where a
    // missing name keeps it open.
    Command(info, CUIFamily::kInfoOkId);
    EXPECT_FALSE(Shown(info));
    EXPECT_TRUE(Requests().empty());

    Command(family.m_pMain, CUIFamily::kEmblemId);
    const ekRect& sys = info->m_pSysGrid->m_tWndRect;
    Click(sys.left + 4 * 21 + 2 + 8, sys.top + 8);
    ASSERT_EQ(4, info->m_nSelected);
    Command(info, CUIFamily::kInfoOkId);
    // The request is four zero bytes followed by the 256 bytes of emblem 4, which start at 1024 in
    // the file.
    EXPECT_EQ((std::vector<Record>{{PacketType::KELGP_C_TYPE_FAMILYEMBLEM,
                                    U32s({0}) + samplefolder::SystemEmblems().substr(4 * 256, 256)}}),
              Requests());
}

TEST_F(FamilyWindowsTest, TheApplicationChecksItsNameAndSends304) {
    Packet(PacketType::KELGP_G_TYPE_FAMILYCREATION, std::string());
    CUIFamilyInfo* info = family.m_pInfo;
    ASSERT_TRUE(Shown(info));
    EXPECT_EQ(int(CUIFamilyInfo::kCreateMode), info->m_nMode);
    // The name is still empty, so OK gives a notice and sends nothing. The single record found
    // after the second press proves that.
    Command(info, CUIFamily::kInfoOkId);
    EXPECT_EQ(Lines{"STR_FAMILY_INPUT_NAME"}, Notices());
    EXPECT_TRUE(Shown(info)) << "stays open for the name";
    info->m_pName->AppendString("Clan");
    Command(info, CUIFamily::kInfoOkId);
    EXPECT_FALSE(Shown(info));
    // The flag stays set until the new family's list arrives. It is cleared there, once the
    // founder has been greeted.
    EXPECT_EQ(1, family.m_bCreateRequested);
    const std::vector<Record> sent = Requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(PacketType::KELGP_C_TYPE_FAMILYCREATE, sent[0].type);
    // 4 bytes, a 256-byte emblem and a 17-byte name make 277. The emblem is number 0 because
    // nothing was clicked, and the name starts at 4 + 256 = 260.
    ASSERT_EQ(277u, sent[0].bytes.size());
    EXPECT_EQ(samplefolder::SystemEmblems().substr(0, 256), sent[0].bytes.substr(4, 256));
    EXPECT_EQ(std::string("Clan").append(13, '\0'), sent[0].bytes.substr(260));

    // The family that answers with five members greets its founder.
    std::vector<Member> five = {{kOwn, 0xFFFFFFFF, 1, "Own"}, {kBob, 0, 1, "Bob"}, {kCid, 0, 1, "Cid"},
                                {kDan, 0, 1, "Dan"}, {kEve, 0, 1, "Eve"}};
    // A named string, because AddIcon is handed a pointer into it. The entry goes in before the
    // list packet, as the greeting names the family "Clan".
    const std::string emblem = samplefolder::SystemEmblems().substr(0, 256);
    emblems.AddIcon(kFamilyId, "Clan", reinterpret_cast<const uint8_t*>(emblem.data()));
    Packet(PacketType::KELGP_G_TYPE_FAMILYLIST, FamilyInfo(five, kOwn));
    EXPECT_EQ((Lines{"STR_FAMILY_CR_SCUESS", "STR_FAMILY_JOIN_SCUESS", "joined Clan"}), Notices());
    EXPECT_EQ(0, family.m_bCreateRequested);
    // With a family present, the packet that opened the window before now gives just a notice.
    Packet(PacketType::KELGP_G_TYPE_FAMILYCREATION, std::string());
    EXPECT_EQ(Lines{"STR_ALERY_EXISTS_CR_TIP"}, Notices());
}

TEST_F(FamilyWindowsTest, TheMemberListSortsStablyAndGreysOfflineMembers) {
    Open(family.m_pMain);
    // Bob and Cid share a name, Bob and Dan share level 20, and Bob alone is offline. Profession
    // 99 has no name. The checks below rest on these overlaps.
    ASSERT_EQ(1, Packet(PacketType::KELGP_G_TYPE_FAMILYLIST,
                        FamilyInfo({{kOwn, 0xFFFFFFFF, 1, "Own", 30}, {kBob, 0, 0, "Max", 20}, {kCid, 0, 1, "Max", 40},
                                    {kDan, 0, 1, "Amy", 20, 99}},
                                   kOwn)));
    FamilyMainDlg* main = family.m_pMain;
    EXPECT_EQ((Lines{"10", "11", "12", "13"}), Keys());
    // Mode 5 sorts by rising level: 11 and 13 at 20, 10 at 30, 12 at 40. Mode 6 sorts by falling
    // level, yet 11 still comes before 13; turning the list round would swap them. A third press
    // returns to mode 5.
    const struct {
        int mode;
        Lines keys;
    } presses[] = {{5, {"11", "13", "10", "12"}}, {6, {"12", "10", "11", "13"}}, {5, {"11", "13", "10", "12"}}};
    for (const auto& p : presses) {
        main->OnCtrlNotify(1, FamilyMainDlg::kSortLevelId, nullptr);
        EXPECT_EQ(p.mode, main->m_nSortMode);
        EXPECT_EQ(p.keys, Keys()) << "equal levels keep their order both ways";
    }
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        // Sets the mode that a press moves on from: 0 leads to 1 and 1 to 2. Both directions must
        // keep Bob before Cid.
        main->m_nSortMode = mode == 1 ? 0 : 1;
        main->OnCtrlNotify(1, FamilyMainDlg::kSortNameId, nullptr);
        EXPECT_EQ(mode, main->m_nSortMode);
        const Lines keys = Keys();
        const auto bob = std::find(keys.begin(), keys.end(), "11"), cid = std::find(keys.begin(), keys.end(), "12");
        EXPECT_LT(bob, cid) << "the two of the same name keep their order";
    }

    RowListCtrl::Row* bob = main->m_pList->FindRow(kBob);
    RowListCtrl::Row* cid = main->m_pList->FindRow(kCid);
    ASSERT_TRUE(bob && cid);
    int size = 0;
    uint16_t colour = 0;
    bob->Cell(FamilyMainDlg::kNameColumn)->GetFont(&size, &colour);
    // Read as a 5-6-5 colour, 0x8410 is 16, 32, 16, a middle grey for the offline member; 0xFFFF
    // is white.
    EXPECT_EQ(0x8410, colour);
    cid->Cell(FamilyMainDlg::kStateColumn)->GetFont(&size, &colour);
    EXPECT_EQ(0xFFFF, colour);
    EXPECT_STREQ("STR_OFFLINE", bob->Cell(FamilyMainDlg::kStateColumn)->GetText());
    EXPECT_NE(-1, main->m_pList->FindRow(kOwn)->Cell(FamilyMainDlg::kMarkColumn)->GetImage()) << "the master's mark";
    EXPECT_EQ(-1, bob->Cell(FamilyMainDlg::kMarkColumn)->GetImage());
    // A profession without a name: no icon, an empty profession in the tip.
    EXPECT_EQ(-1, main->m_pList->FindRow(kDan)->Cell(FamilyMainDlg::kProfessionColumn)->GetImage());
    // The tip's parts are name, rank, profession, level and online state. Dan's missing profession
    // leaves its place empty and does not shift the others.
    EXPECT_EQ("Amy|STR_FAMILY_MEMBER||20|STR_YES", main->MemberTip(kDan));
    EXPECT_EQ("Max|STR_FAMILY_MEMBER|Knight|20|STR_NO", main->MemberTip(kBob));
    EXPECT_EQ("Own|STR_FAMILY_MASTER|Knight|30|STR_YES", main->MemberTip(kOwn));
    // The count is cut to 28 characters; "SetTitile" stays off.
    EXPECT_EQ("3 of 4 members are online no", LabelText(main->m_pPeople));
    EXPECT_EQ(0, main->CommandButton(FamilyMainDlg::kTitleId)->m_bEnabled);
    EXPECT_EQ(1, main->CommandButton(FamilyMainDlg::kDismissId)->m_bEnabled);
}

TEST_F(FamilyWindowsTest, ChangesWhileHiddenApplyAtTheNextShow) {
    Join(0xFFFFFFFF);
    FamilyMainDlg* main = family.m_pMain;
    // Packets change the family's data at once, but the list control is filled on showing, so it
    // has no rows yet.
    EXPECT_EQ(0, main->m_pList->GetRowCount());
    Open(main);
    EXPECT_EQ(6, main->m_pList->GetRowCount());
    mgr().ShowWindow(main, 0);
    // A 48-byte member record: the id 40 at offset 0, a 16-bit 9 at 4, a byte 1 at 6 and the name
    // from 8.
    Packet(PacketType::KELGP_G_TYPE_FAMILYMEMBERADDED, scenetest::Record(48).U32(0, 40).U16(4, 9).U8(6, 1).Text(8, "New").Resize(48));
    Packet(PacketType::KELGP_G_TYPE_FAMILYMEMBERREMOVED, Id(kBob));
    EXPECT_EQ(6, main->m_pList->GetRowCount());
    EXPECT_NE(nullptr, main->m_pList->FindRow(kBob));
    Open(main);
    // One member came and one left, so the count is 6 again and proves nothing by itself. The
    // searches for Bob and for id 40 show that the rows were renewed.
    EXPECT_EQ(6, main->m_pList->GetRowCount());
    EXPECT_EQ(nullptr, main->m_pList->FindRow(kBob));
    ASSERT_NE(nullptr, main->m_pList->FindRow(40));
    EXPECT_STREQ("New", main->m_pList->FindRow(40)->Cell(FamilyMainDlg::kNameColumn)->GetText());
    EXPECT_EQ((Lines{"2 STR_FAMILY_JOIN_TIP3", "2 Bob left"}), chat.Take());
}

TEST_F(FamilyWindowsTest, ADoubleClickOpensAChatOnlyInTheNormalCommandMode) {
    Join(0xFFFFFFFF);
    Open(family.m_pMain);
    // The recorder is reached through a global function, so chats left by earlier steps are
    // dropped first.
    GetRecordingMessenger().chatsOpened.clear();
    Select(kCid);
    for (int mode : {int(CursorPickState::kModeNone), int(CUIFamily::kInvitePick)}) {
        pick.m_nMode = mode;
        family.m_pMain->OnCtrlNotify(RowListCtrl::kNotifyDoubleClick, FamilyMainDlg::kListId, nullptr);
    }
    // Two double clicks but one chat: while the cursor is picking someone to invite, the list
    // opens none.
    EXPECT_EQ(Lines{"Cid"}, GetRecordingMessenger().chatsOpened);
}

// Writes four pictures: the sorted member list, the creation form, the emblem change and the
// permission boxes. Each is rendered one millisecond past the fade time, so the window stands at
// its full strength.
TEST_F(FamilyWindowsTest, TheWindowsAsTheyShow) {
    Join(0xFFFFFFFF);
    Open(family.m_pMain);
    family.m_pMain->OnCtrlNotify(1, FamilyMainDlg::kSortLevelId, nullptr);
    Render(wsDialogBase::kFadeMs + 1);
    DumpFrame();
    mgr().ShowWindow(family.m_pMain, 0);
    Packet(PacketType::KELGP_G_TYPE_FAMILYCREATION, std::string());
    // The first creation packet met a family and opened no form. Resetting the model removes that
    // family, so the same packet now does. This is also why Join is called again before the emblem
    // change.
    model.Reset();
    Packet(PacketType::KELGP_G_TYPE_FAMILYCREATION, std::string());
    Render(wsDialogBase::kFadeMs + 1);
    DumpFrame();
    mgr().ShowWindow(family.m_pInfo, 0);
    Join(0xFFFFFFFF);
    Open(family.m_pMain);
    Command(family.m_pMain, CUIFamily::kEmblemId);
    Render(wsDialogBase::kFadeMs + 1);
    DumpFrame();
    mgr().ShowWindow(family.m_pInfo, 0);
    Packet(PacketType::KELGP_G_TYPE_FAMILYMEMBERONLINE, Id(kCid));
    // The permission window works on the selected row, so the selection has to come before the
    // command.
    Select(kCid);
    Command(family.m_pMain, CUIFamily::kPotenceId);
    ASSERT_TRUE(Shown(family.m_pPotence));
    Render(wsDialogBase::kFadeMs + 1);
    DumpFrame();
}

}  // namespace
