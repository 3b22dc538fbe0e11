// The pet window: its rows as the pet list makes them, the check boxes'
// requests, the stone checks, the rename, release and password path, the
// boxes' requests and Escape, and the skill slot adapters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/client/dialogs/character/PetFixture.h"

using namespace pettest;

namespace {

// Drives the pet window with its boxes and skill slot adapters, the pet head image, the detail
// window and the battle pet window through window events and control notifications. Typically a
// test fills the pet list, builds a window over it, clicks or calls that window, then compares the
// controls with the requests recorded for the server. Requests() and Notices() empty what they
// return, so a check covers what happened since the previous one. The window does not change pet
// data by itself: it asks, and the marks move once the list has changed and is read again.
TEST(PetTables, LearningExperienceByLevel) {
    // The need at 99 is written as 22 steps of 4190 above level 77: 32100 + 92180 = 124280. Level
    // 100 breaks that line, with 130000 instead of 128470. The last level with a need is 209; 210
    // and -1 lie just outside the range and must give 0.
    const struct {
        int level, need;
    } cases[] = {{0, 10}, {15, 270}, {76, 27910}, {77, 32100}, {99, 32100 + 4190 * 22}, {100, 130000},
                 {120, 245000}, {209, 807480}, {210, 0}, {-1, 0}};
    for (const auto& c : cases) EXPECT_EQ(c.need, PetLearnExpTable(c.level)) << c.level;
}

// An empty pet list still builds all the rows, so a row's controls can be read without a pet
// behind them; what changes is that they are off and that opening details gives a null pointer.
TEST_F(PetWindowTest, WithoutPetsTheRowsAreOffAndTheBoxesIgnoreClicks) {
    Make();
    for (int r = 0; r < UIPetProperty::kRows; ++r) {
        const PetRowControls& c = dlg->GetRow(r);
        for (wsButton* b : {c.rename, c.details, c.release, c.picture}) EXPECT_FALSE(b->m_bEnabled) << r;
        // The point is two pixels inside the box's corner, so the press does hit it. The result 0
        // together with the unchanged state shows that the press was refused, not that it missed.
        EXPECT_EQ(0, c.fight->OnEvent(kLButtonDown, wsPackPoint(c.fight->m_tWndRect.left + 2, c.fight->m_tWndRect.top + 2), 0));
        EXPECT_EQ(0, c.fight->GetState());
    }
    EXPECT_EQ(nullptr, dlg->OpenPetDetails(0));
    EXPECT_TRUE(Requests().empty());
}

// Clamping belongs to the display step alone. If it were written back into the record, later code
// would work with a hit point or loyalty value that the server did not send.
TEST_F(PetWindowTest, ShownValuesAreClampedAndTheRecordKeepsTheServers) {
    CPetRecord* weak = AddPet(12);
    weak->m_nHP = 0;
    weak->m_wValue62 = 120;
    CPetRecord* top = AddPet(70);
    // Experience 3 at level 70 has a bar maximum of 1, so the digits show 3 x 10000 / 1 = 30000.
    // The maximum of 1 also keeps that division away from zero.
    top->m_nExp = 3;
    Make();
    const PetRowControls& a = dlg->GetRow(0);
    EXPECT_EQ(1, a.hp->GetValue());
    EXPECT_EQ(1, a.hpBar->GetValue());
    EXPECT_EQ(100, a.loyaltyBar->GetValue());
    // The digits hold hundredths of a percent while the bar holds whole percent: loyalty 120 is
    // cut to 100 for the bar and to 10000 for the digits.
    EXPECT_EQ(10000, a.loyalty->GetValue());
    EXPECT_EQ(0, weak->m_nHP) << "only the shown value is clamped";
    EXPECT_EQ(120, weak->m_wValue62);
    const PetRowControls& b = dlg->GetRow(1);
    EXPECT_EQ(1, b.expBar->GetMax());
    EXPECT_EQ(30000, b.exp->GetValue());
    EXPECT_TRUE(b.rename->m_bEnabled);
    EXPECT_FALSE(dlg->GetRow(2).rename->m_bEnabled);
    Render();
    DumpFrame();
}

// A row's detail window is made at the first click and kept. Later clicks switch its visibility
// and return the same pointer, so callers must not take a non-null result to mean that the window
// is showing.
TEST_F(PetWindowTest, EachRowOpensItsDetailWindowOnceAndToggles) {
    AddPet(5);
    AddPet(6);
    Make();
    UIPetBaseProperty* second = dlg->OpenPetDetails(1);
    ASSERT_NE(nullptr, second);
    // Windows are staggered by 20 pixels a row in both directions: row 0 opens at (300, 0) and row
    // 1 at (320, 20).
    EXPECT_EQ(dialogtest::Rect(320, 20, 250, 406), dialogtest::Rect(second->m_tWndRect));
    EXPECT_STREQ("", second->Name());
    EXPECT_TRUE(second->IsVisible());
    ASSERT_NE(nullptr, second->m_pAdapter);
    EXPECT_EQ(1, second->m_pAdapter->GetIndex());
    // Moving the window away first proves that showing it again sets the position, and does not
    // merely leave it where it was.
    mgr().MoveWindow(second, 5, 5, 250, 406, 0);
    EXPECT_EQ(second, dlg->OpenPetDetails(1)) << "made only when the row has none";
    EXPECT_FALSE(second->IsVisible()) << "a second click hides it";
    EXPECT_EQ(second, dlg->OpenPetDetails(1));
    EXPECT_TRUE(second->IsVisible());
    EXPECT_EQ(dialogtest::Rect(320, 20, 250, 406), dialogtest::Rect(second->m_tWndRect)) << "back in its place";
    UIPetBaseProperty* first = dlg->OpenPetDetails(0);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(dialogtest::Rect(300, 0, 250, 406), dialogtest::Rect(first->m_tWndRect));
    EXPECT_EQ(nullptr, dlg->OpenPetDetails(2)) << "no pet";
    EXPECT_EQ(nullptr, dlg->OpenPetDetails(-1));
    // The detail windows go with the pet window. Pointers returned by OpenPetDetails are therefore
    // invalid after this call, which is why they are passed to IsWindow and not dereferenced.
    mgr().TDestroyWindow(dlg);
    EXPECT_FALSE(mgr().IsWindow(first));
    EXPECT_FALSE(mgr().IsWindow(second));
}

// A click sends a request and leaves the mark as it was. The mark follows the pet list's fight
// index, so a request the server turns down needs no undoing in the window.
TEST_F(PetWindowTest, CheckBoxesAskTheServerAndWaitForItsUpdate) {
    AddPet(5);
    AddPet(6);
    pets.SetFightPetIndex(0);
    Make();
    EXPECT_EQ(1, dlg->GetRow(0).fight->GetState());
    // Control ids step by 6 from row to row: the fight boxes of rows 0 and 1 are 785 and 791, the
    // shown boxes 786 and 792.
    ClickBox(dlg->GetRow(0).fight, 785);
    EXPECT_EQ(1, dlg->GetRow(0).fight->GetState()) << "until the update arrives";
    ClickBox(dlg->GetRow(1).fight, 791);
    EXPECT_EQ(0, dlg->GetRow(1).fight->GetState());
    ClickBox(dlg->GetRow(1).shown, 792);
    // The byte after the four zeros is the pet's row. Clicking the box that is already marked
    // sends 255 instead, which asks for no fighting pet.
    EXPECT_EQ((std::vector<Record>{{261, Bytes({0, 0, 0, 0, 255})},
                                   {261, Bytes({0, 0, 0, 0, 1})},
                                   {262, Bytes({0, 0, 0, 0, 1})}}),
              Requests());
    // Changing the index does not repaint the boxes; UpdateFightPetMark reads it and moves the
    // mark from row 0 to row 1.
    pets.SetFightPetIndex(1);
    dlg->UpdateFightPetMark();
    EXPECT_EQ(0, dlg->GetRow(0).fight->GetState());
    EXPECT_EQ(1, dlg->GetRow(1).fight->GetState());

    // With a stall open the click ends in a chat line and no request, and the box stays unmarked.
    stallOpen = 1;
    ClickBox(dlg->GetRow(0).shown, 786);
    EXPECT_EQ(0, dlg->GetRow(0).shown->GetState());
    EXPECT_EQ(std::vector<std::string>{"7:STR_IN_STALL_TIP"}, chat.lines);
    EXPECT_TRUE(Requests().empty());
}

// The order of the checks decides which notice the player sees when a stone fails more than one of
// them. Reordering them in CanUseStoneOnPet changes the expected texts below.
TEST_F(PetWindowTest, StonesAreCheckedInOrder) {
    CPetRecord* pet = AddPet(10);
    // A slot packs the skill id into the high 16 bits and its level into the low ones, so this is
    // 65536 + 2 = 65538. Slot 2 is left unset and serves as the empty slot.
    pet->SetSkillSlot(0, (1 << 16) | 2);  // skill 1 at level 2
    pet->SetSkillSlot(1, (7 << 16) | 1);
    Make();
    // Each row differs from a valid use in one or a few fields. "held already" targets the empty
    // slot 2 while skill 1 sits in slot 0, so the search runs over the pet's other slots too.
    // "level gap" offers level 4 where level 2 is held, one step too far. "wrong property" and
    // "level 2 on empty" differ in the property alone, 3 against 1, which shows that the property
    // is checked before the empty slot.
    const struct Case {
        const char* what;
        int item, id, level, property, skillSlot, petLevel;
        bool detail;
        std::string notice;
        int opened;  // 1 study, 2 replace
    } cases[] = {
        {"not a stone", kPotion, 1, 1, 1, 2, 10, true, "STR_INVALID_OP_TIP3", 0},
        {"no detail yet", kStone, 1, 1, 1, 2, 10, false, "", 0},
        {"past the slots", kStone, 1, 1, 1, 3, 10, true, "STR_PET_SOLT_NO", 0},
        {"pet too low", kStone, 1, 1, 1, 2, 4, true, "STR_PET_LEVEL_REQ", 0},
        {"held already", kStone, 1, 2, 1, 2, 10, true, "STR_PET_ALERY_STUD", 0},
        {"level gap", kStone, 1, 4, 1, 2, 10, true, "STR_PET_STONE_LEVEL_REQ", 0},
        {"wrong property", kStone, 9, 2, 3, 2, 10, true, "STR_PET_NO_STUD", 0},
        {"unknown stone", kStone, 8, 1, 1, 2, 10, true, "STR_PET_INVALID_STONE", 0},
        {"level 1 on empty", kStone, 9, 1, 1, 2, 10, true, "STR_PET_INVALID_STONE", 0},
        {"level 1 of skill 1 on empty", kStone, 1, 1, 1, 2, 10, true, "STR_PET_ALERY_STUD", 0},
        {"level 2 on empty", kStone, 9, 2, 1, 2, 10, true, "STR_PET_MUST_1", 0},
        {"level 3 on its skill", kStone, 1, 3, 1, 0, 10, true, "", 2},
        {"level 3 on another skill", kStone, 1, 3, 1, 1, 10, true, "STR_PET_MUST_1", 0},
    };
    for (const Case& c : cases) {
        pet->m_nLevel = int16_t(c.petLevel);
        PutStone(c.id, c.level, c.property, c.item, c.detail);
        // Drops notices left from earlier steps, so the list read after the call holds this case's
        // notice alone.
        Notices();
        const int got = dlg->CanUseStoneOnPet(3, 0, c.skillSlot);
        EXPECT_EQ(c.opened ? 1 : 0, got) << c.what;
        // The duration has to be read while the notice is still queued, before the Notices() call
        // below takes it out. The pet level notice stays for 5000 ms, the others for 2000.
        if (!c.notice.empty()) {
            EXPECT_EQ(c.notice == "STR_PET_LEVEL_REQ" ? 5000 : 2000, NoticeMs()) << c.what;
        }
        const std::vector<std::string> notices = Notices();
        EXPECT_EQ(c.notice.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.notice}, notices) << c.what;
        EXPECT_EQ(c.opened == 2, dlg->m_ReplaceBox.IsShown()) << c.what;
        // Closes the box a passing case has opened; otherwise the next refused case would find it
        // still shown and fail.
        dlg->m_ReplaceBox.Show(0);
    }
    // Only the stone without its detail asked for it.
    EXPECT_EQ((std::vector<Record>{modeltest::DetailRequest(69, 3)}), Requests());
    // Slot 0 comes from the case that opened the box. The last case aimed at slot 1 and was
    // refused, so it must not have replaced the stored slot.
    EXPECT_EQ(0, dlg->m_ReplaceBox.m_nSkillSlot);
}

// A level 1 stone needs an empty slot and a skill the pet does not have yet. Slot 0 holds skill 7,
// so stone 1 passes for slot 2.
TEST_F(PetWindowTest, LevelOneStoneOnAnEmptySlotOpensTheStudyBoxAndItsOkSends260) {
    CPetRecord* pet = AddPet(10);
    pet->SetSkillSlot(0, (7 << 16) | 1);
    Make();
    PutStone(1, 1);
    // The result 1 means that the box was opened, not that the skill was learned; the request
    // waits for the OK button, 812.
    EXPECT_EQ(1, dlg->CanUseStoneOnPet(3, 0, 2));
    EXPECT_TRUE(dlg->m_StudyBox.IsShown());
    EXPECT_EQ(std::vector<std::string>{"sound\\8050102.wav"}, sound.Take());
    dlg->OnDlgCommand(dlg->m_StudyBox.m_pWindow, 1, 812, nullptr);
    EXPECT_FALSE(dlg->m_StudyBox.IsShown());
    // After the four zeros come the arguments remembered from CanUseStoneOnPet: bag slot 3, pet 0,
    // skill slot 2.
    EXPECT_EQ((std::vector<Record>{{260, Bytes({0, 0, 0, 0, 3, 0, 2})}}), Requests());
}

// Escape must be consumed by the box, result 1, and must take the cancel path, so closing a box
// this way sends nothing.
TEST_F(PetWindowTest, EscapeInEveryBoxCancelsIt) {
    AddPet(10);
    Make();
    PetBoxBase* boxes[] = {&dlg->m_RenameBox, &dlg->m_StudyBox, &dlg->m_ReplaceBox, &dlg->m_ReleaseBox};
    for (PetBoxBase* box : boxes) {
        box->Show(1);
        EXPECT_EQ(1, box->m_pWindow->OnEvent(wsKeyDown(kScanEscape), 0, 0)) << box->OkId();
        EXPECT_FALSE(box->IsShown()) << box->OkId();
    }
    // The count of 2 comes from the study and the replace box, one reset from each. The rename and
    // release boxes add none, as they have no skill slot marked.
    EXPECT_EQ(2, targetResets) << "the stone boxes clear the slots' marks";
    EXPECT_TRUE(Requests().empty());

    PetCardConfirmBox& card = dlg->m_CardBox;
    dlg->OpenPetCard("Fluffy", 3, 9);
    EXPECT_TRUE(card.IsShown());
    EXPECT_EQ(1, card.m_pWindow->OnEvent(wsKeyDown(kScanEscape), 0, 0));
    EXPECT_FALSE(card.IsShown()) << "819 cancels";
    EXPECT_TRUE(Requests().empty());
    // The card box has to be opened again because Escape closed it; its OK is 818. Of the three
    // arguments the 9 is the one seen in the request's bytes.
    dlg->OpenPetCard("Fluffy", 3, 9);
    dlg->OnDlgCommand(card.m_pWindow, 1, 818, nullptr);
    EXPECT_FALSE(card.IsShown());
    EXPECT_EQ((std::vector<Record>{{73, Bytes({0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0, 0, 9, 1})}}),
              Requests());
}

TEST_F(PetWindowTest, NamesOfLettersOnlyWithoutReservedWords) {
    // Digits, spaces and bytes outside ASCII are refused, and so is an empty name. The search for
    // reserved words ignores case and covers the first 16 characters: in "abcdefghijklmnGM" the GM
    // sits at 15 and 16 and is found, in "abcdefghijklmnopGM" it sits at 17 and 18 and is not.
    const struct {
        const char* name;
        int free;
    } cases[] = {{"Fluffy", 1},        {"", 0},      {"Rex2", 0},        {"Big Dog", 0}, {"\xB9\xB7", 0},
                 {"xxgmxx", 0},        {"Ovaso", 0}, {"abcdefghijklmnopGM", 1}, {"abcdefghijklmnGM", 0}};
    for (const auto& c : cases) EXPECT_EQ(c.free, PetRenameBox::IsNameFree(c.name)) << c.name;

    AddPet(10);
    AddPet(10, "Second");
    Make();
    // 788 is row 1's rename button, so the box must remember pet 1 rather than the first pet.
    dlg->OnCtrlNotify(1, 788, nullptr);
    EXPECT_TRUE(dlg->m_RenameBox.IsShown());
    EXPECT_EQ(1, dlg->m_RenameBox.m_nPet);
    dlg->m_RenameBox.m_pEdit->SetText("Gmdog");
    Notices();
    // A refused name also closes the box. The player sees the notice and has to press rename
    // again, as the test does before trying "Rover".
    dlg->OnDlgCommand(dlg->m_RenameBox.m_pWindow, 1, 810, nullptr);
    EXPECT_EQ(2000, NoticeMs());
    EXPECT_EQ(7, wsMessageBoxDlg::GetBox(wsMessageBoxDlg::kNoticeBox)->GetNotices().front().userValue);
    EXPECT_EQ(std::vector<std::string>{"STR_PET_NAME_INVALID"}, Notices());
    EXPECT_FALSE(dlg->m_RenameBox.IsShown());
    dlg->OnCtrlNotify(1, 788, nullptr);
    dlg->m_RenameBox.m_pEdit->SetText("Rover");
    dlg->OnDlgCommand(dlg->m_RenameBox.m_pWindow, 1, 810, nullptr);
    // The name field has a fixed 17 bytes, 16 characters and a closing zero, so "Rover" is
    // followed by 12 zeros.
    std::string name = Bytes({0, 0, 0, 0, 1}) + "Rover" + std::string(12, '\0');
    EXPECT_EQ((std::vector<Record>{{256, name}}), Requests());
}

// For a protected account the release box's OK does not send anything yet. It opens the password
// window and keeps the pet in m_nSelected until that window is confirmed or closed.
TEST_F(PetWindowTest, ReleaseAsksThePasswordWhenTheAccountIsProtected) {
    AddPet(10);
    player.m_Info.m_bProtected = 1;
    Make();
    ASSERT_NE(nullptr, dlg->m_pPassword);
    auto* pwd = static_cast<UIProtectDlg*>(dlg->m_pPassword->GetWindow());
    dlg->OnCtrlNotify(1, 784, nullptr);
    EXPECT_TRUE(dlg->m_ReleaseBox.IsShown());
    dlg->OnDlgCommand(dlg->m_ReleaseBox.m_pWindow, 1, 816, nullptr);
    EXPECT_TRUE(pwd->IsVisible());
    EXPECT_EQ(0, dlg->m_nSelected);
    pwd->m_pEdit->SetText("1234");
    // Closing drops the selection and the typed text, so a later confirmation cannot release a pet
    // chosen earlier. No request results: the list checked at the end holds the confirmed one
    // alone.
    pwd->Close();
    EXPECT_EQ(-1, dlg->m_nSelected);
    EXPECT_EQ(nullptr, pwd->m_pEdit->GetText()) << "wiped";

    dlg->OnCtrlNotify(1, 784, nullptr);
    dlg->OnDlgCommand(dlg->m_ReleaseBox.m_pWindow, 1, 816, nullptr);
    // The 17 digits are one more than the field takes. The last 7 is cut, and 16 digits plus a
    // closing zero are sent.
    pwd->m_pEdit->SetText("12345678901234567");
    pwd->Confirm();
    EXPECT_EQ(nullptr, pwd->m_pEdit->GetText()) << "wiped";
    EXPECT_EQ(-1, dlg->m_nSelected);
    EXPECT_EQ((std::vector<Record>{{259, Bytes({0, 0, 0, 0, 0}) + "1234567890123456" + std::string(1, '\0')}}),
              Requests());
    // The password must not show up in the log either, so every reported line is searched for its
    // first ten digits.
    for (const std::string& line : report().lines()) EXPECT_EQ(std::string::npos, line.find("1234567890")) << line;
}

// 817 cancels and clears the selection without a request. Without protection 816 sends at once,
// skipping the password window.
TEST_F(PetWindowTest, ReleaseWithoutProtectionSendsAnEmptyPassword) {
    AddPet(10);
    Make();
    dlg->OnCtrlNotify(1, 784, nullptr);
    dlg->OnDlgCommand(dlg->m_ReleaseBox.m_pWindow, 1, 817, nullptr);
    EXPECT_EQ(-1, dlg->m_nSelected);
    dlg->OnCtrlNotify(1, 784, nullptr);
    dlg->OnDlgCommand(dlg->m_ReleaseBox.m_pWindow, 1, 816, nullptr);
    // The record keeps its length when there is no password: 4 zeros, 1 byte for pet 0 and 17 for
    // the empty password make 22.
    EXPECT_EQ((std::vector<Record>{{259, std::string(22, '\0')}}), Requests());
}

// An adapter holds an index or looks one up, and checks at the call whether a pet is there. It can
// therefore outlive changes in the list, and a missing pet gives a null tip and a result of 0.
TEST_F(PetWindowTest, AdaptersFollowTheirPet) {
    CPetRecord* a = AddPet(10);
    CPetRecord* b = AddPet(10);
    b->m_nSkillPoints = 2;
    Make();
    FightPetSlotAdapter fight(&pets, dlg);
    EXPECT_EQ(nullptr, fight.GetTip(1)) << "no fighting pet";
    EXPECT_EQ(0, fight.LearnSkill(1));
    EXPECT_EQ(-1, fight.GetIndex());
    // The adapter was built before this line, so the tip and index that now appear show that the
    // fight index is not copied at construction.
    pets.SetFightPetIndex(1);
    EXPECT_NE(nullptr, fight.GetTip(1));
    EXPECT_EQ(1, fight.GetIndex()) << "read again at the call";
    EXPECT_EQ(1, fight.LearnSkill(1));
    PetSlotAdapter row(&pets, 0, dlg);
    a->m_nSkillPoints = 0;
    EXPECT_EQ(0, row.LearnSkill(1)) << "no skill points";
    PetSlotAdapter gone(&pets, 2, dlg);
    EXPECT_EQ(0, gone.LearnSkill(1));
    EXPECT_EQ(nullptr, gone.GetTip(1));

    PetBankData bank;
    bank.Bind(&tables, &tooltip);
    bank.SetCapacity(2);
    // The banked pet has 3 skill points, so the refusal to learn below comes from its being in the
    // bank, not from a lack of points.
    bank.CreateAt(0, 1)->m_nSkillPoints = 3;
    bank.GetAtAndFlag(0);
    BankPetSlotAdapter banked(&bank, 0);
    EXPECT_NE(nullptr, banked.GetTip(1));
    EXPECT_EQ(0, banked.LearnSkill(1));
    PutStone(1, 1);
    EXPECT_EQ(0, banked.CanDrop(2, 3));
    // One request for the whole test: the fighting pet 1 learning with its 2 points. The refusals
    // by the empty row, the pet without points and the bank sent nothing.
    EXPECT_EQ((std::vector<Record>{{263, Bytes({0, 0, 0, 0, 1, 0, 1})}}), Requests());
}

}  // namespace

namespace {

// Refresh decides both visibility and content: it returns 0 and leaves the head hidden without a
// fighting pet, and returns 1 and shows it with one.
TEST_F(PetHeadTest, ShowsTheFightingPetWithItsLoyaltyTip) {
    CPetRecord* pet = AddPet(10);
    pet->m_wValue62 = 50;
    pet->m_nExp = 600;
    MakeHead();
    EXPECT_EQ(0, UIPetHeadImage::Refresh(&player, head, &pets)) << "no fighting pet";
    EXPECT_FALSE(head->IsVisible());
    pets.SetFightPetIndex(0);
    EXPECT_EQ(1, UIPetHeadImage::Refresh(&player, head, &pets));
    EXPECT_TRUE(head->IsVisible());
    EXPECT_EQ(5000, head->m_pLoyaltyDigits->GetValue());
    // The tip scales the percentage to a maximum that depends on the level: half of 166 is 83 at
    // level 10, and a tenth of 40 is 4 at level 1.
    EXPECT_STREQ("83/166\nSTR_PET_LOY_TIP6", head->m_pLoyaltyDigits->GetTipText());
    EXPECT_EQ(5000, head->m_pExpDigits->GetValue());
    EXPECT_STREQ("600/1200", head->m_pExpDigits->GetTipText());
    EXPECT_EQ(std::vector<std::string>{"10"}, head->m_pLevel->m_vecLines);
    Render();
    DumpFrame();

    // Loyalty above the maximum is cut to 10000, a maximum of 0 gives 0 instead of a division by
    // zero, and 1 of 3 is rounded down to 3333.
    const struct {
        int loyalty, maximum, percent;
    } cases[] = {{120, 100, 10000}, {0, 0, 0}, {50, 100, 5000}, {1, 3, 3333}};
    for (const auto& c : cases) EXPECT_EQ(c.percent, UIPetHeadImage::LoyaltyPercent(c.loyalty, c.maximum));
    EXPECT_EQ("", UIPetHeadImage::LoyaltyTip(0, 0, 10, true));
    EXPECT_EQ("4/40\nSTR_PET_LOY2", UIPetHeadImage::LoyaltyTip(10, 100, 1, false));
    // A pet deep into its levels: experience x 10000 needs more than 32 bits.
    pet->m_nLevel = 69;
    // Half of the need, 3794800, times 10000 is 37948000000, far past 2147483647; the right answer
    // is still 5000.
    pet->m_nExp = 7589600 / 2;
    UIPetHeadImage::Refresh(&player, head, &pets);
    EXPECT_EQ(5000, head->m_pExpDigits->GetValue());
}

// Two conditions hold a press back: a full bar and the battle flag. The first two presses meet one
// each, so the three requests come from the later ones, with 3 for HP, 4 for MP and 5 for loyalty.
TEST_F(PetHeadTest, ARightPressRestoresABarThatIsNotFullOutsideABattle) {
    CPetRecord* pet = AddPet(10);
    pets.SetFightPetIndex(0);
    MakeHead();
    UIPetHeadImage::Refresh(&player, head, &pets);
    RightPress(head->m_pMp);  // full
    flags = UIPetHeadImage::kInBattleFlag;
    RightPress(head->m_pHp);
    flags = 0;
    RightPress(head->m_pHp);
    pet->m_nMP = 10;
    RightPress(head->m_pMp);
    RightPress(head->m_pLoyalty);
    EXPECT_EQ((std::vector<Record>{{78, Bytes({0, 0, 0, 0, 3})}, {78, Bytes({0, 0, 0, 0, 4})},
                                   {78, Bytes({0, 0, 0, 0, 5})}}),
              Requests());
}

}  // namespace

namespace {

// Refresh turns raw pet values into text: growth gets two decimals, combat value 0 is raised to at
// least 2000, and a resistance is shown as its distance from 100, so 85 becomes -15, padded to
// four characters.
TEST_F(PetDetailTest, ShowsGrowthCombatValuesResistancesAndLearning) {
    CPetRecord* pet = AddPet(10);
    pet->m_dGrowth = 1.2345;
    pet->m_nValue32 = 1500;
    pet->m_btValues[0] = 100;  // poison
    pet->m_btValues[1] = 85;   // slow
    pet->m_nLearnLevel = 76;
    pet->m_nLearnExp = 100;
    MakeDetail();
    UIPetBaseProperty::Refresh(pet, detail);
    EXPECT_EQ("1.23", Text(detail->m_pAttributes[5]));
    EXPECT_EQ("2000", Text(detail->m_pBase[4])) << "combat value 0 below 2000";
    EXPECT_EQ("   0", Text(detail->m_pResists[5])) << "poison";
    EXPECT_EQ(" -15", Text(detail->m_pResists[7])) << "slow";
    EXPECT_EQ("76", Text(detail->m_pLearnLevel));
    EXPECT_EQ(27910, detail->m_pLearnDigits->GetMax());
    mgr().ShowWindow(detail, 1);
    Render();
    DumpFrame();

    pet->m_dGrowth = 0.8;
    // Level 210 is still printed although its need is 0, so the bar's maximum is 0. Level 211
    // leaves the text empty and is reported.
    pet->m_nLearnLevel = 210;
    UIPetBaseProperty::Refresh(pet, detail);
    EXPECT_EQ("????", Text(detail->m_pAttributes[5]));
    EXPECT_EQ("210", Text(detail->m_pLearnLevel));
    EXPECT_EQ(0, detail->m_pLearnDigits->GetMax());
    pet->m_nLearnLevel = 211;
    UIPetBaseProperty::Refresh(pet, detail);
    EXPECT_EQ("", Text(detail->m_pLearnLevel));
    EXPECT_TRUE(report().has("宠物技能界面解析到无效的学习等级211"));
    UIPetBaseProperty::Refresh(nullptr, detail);
    EXPECT_FALSE(detail->IsVisible());
}

// Server properties are applied to a PetStatusView copied from the pet, so a temporary effect
// shows in the window without changing the stored pet.
TEST_F(PetDetailTest, StatusPropertiesChangeACopyWithinTheirLimits) {
    CPetRecord* pet = AddPet(10);
    pet->m_wValues[11] = 1;  // combat value 1
    pet->m_wValues[6] = 900;  // dodge
    pet->m_nValue32 = 3000;
    for (uint8_t& r : pet->m_btValues) r = 100;
    MakeDetail();
    detail->ApplyAttributeUpdate(&pets, {{2900, 50}});
    EXPECT_TRUE(detail->IsVisible() == 0) << "no fighting pet hides it";
    pets.SetFightPetIndex(0);
    // Limits work in two ways. Dodge 900 + 500 stops at 1000, while 40000 on combat value 1 is
    // ignored and leaves it at 1. The two properties on poison combine within one view, from 100
    // to 98. An unknown id changes nothing and is reported.
    const struct {
        std::vector<PetStatusProp> props;
        int combat1, dodge, combat0, poison;
    } cases[] = {
        {{{2900, 50}}, 51, 900, 3000, 100},
        {{{3300, 50}}, 1, 900, 3000, 100},
        {{{2900, 40000}}, 1, 900, 3000, 100},
        {{{6100, 500}}, 1, 1000, 3000, 100},
        {{{17200, 100}, {17600, 5000}}, 1, 900, 2500, 100},
        {{{18950, 3}}, 1, 900, 3000, 103},
        {{{19200, 3}, {12100, 1}}, 1, 900, 3000, 98},
        {{{11000, 9}}, 1, 900, 3000, 100},
    };
    for (const auto& c : cases) {
        // A fresh view for each case keeps the effects from adding up; the 51 of the first case is
        // back to 1 in the second.
        PetStatusView view = PetStatusView::Of(*pet);
        view.Apply(c.props.data(), c.props.size());
        EXPECT_EQ(c.combat1, view.combat[1]) << c.props[0].id;
        EXPECT_EQ(c.dodge, view.combat[5]) << c.props[0].id;
        EXPECT_EQ(c.combat0, view.combat0) << c.props[0].id;
        EXPECT_EQ(c.poison, view.resistance[0]) << c.props[0].id;
    }
    EXPECT_TRUE(report().has("UIPetBaseProperty:未知属性11000"));
    detail->ApplyAttributeUpdate(&pets, {{2900, 50}});
    EXPECT_EQ("  51", Text(detail->m_pBase[1]));
    EXPECT_EQ(1, pet->m_wValues[11]) << "the pet list is never written";
}

}  // namespace

namespace {

// Tabs are filled in the order of the bits found, not by bit position: 1 | 64 = 65 gives the list
// {1, 64}, and 64 takes the second tab. The third has no bit and stays hidden.
TEST_F(PetBranchTest, TwoKnownBranchBitsShowTheFirstTwoTabs) {
    CPetRecord* pet = AddPet(10);
    pet->m_nValue8 = 1 | 64;
    MakeDetail();
    UIPetBaseProperty::Refresh(pet, detail);
    EXPECT_EQ((std::vector<int32_t>{1, 64}), detail->m_vecBranchBits);
    EXPECT_EQ(0, detail->m_pBranches->m_tabs[0].hidden);
    EXPECT_EQ(0, detail->m_pBranches->m_tabs[1].hidden);
    EXPECT_EQ(1, detail->m_pBranches->m_tabs[2].hidden);
}

}  // namespace

namespace {

// In battle a change of pet is an order to the fight, so it goes to the issuer as a
// FightCmdRequest and not to the server as request 261.
TEST_F(PetWindowTest, TheBattlePetWindowOrdersThePetChangeAndClosesOnlyWithNothingHeld) {
    AddPet(5);
    AddPet(6, "Second");
    Issuer issuer;
    auto* bar = mgr().TCreateWindow<UIPetFightDesktop>("PetFightDesktop", 0, 3, 70, 330, 460);
    ASSERT_EQ(1, bar->Create());
    bar->Bind(&pets, nullptr, &issuer, &pick);
    bar->RefreshSkillSlots();
    mgr().ShowWindow(bar, 1);
    EXPECT_TRUE(bar->m_Rows[1].fight->m_bEnabled);
    EXPECT_FALSE(bar->m_Rows[2].fight->m_bEnabled) << "no pet in row 3";
    Render();
    DumpFrame();

    bar->OnCtrlNotify(1, 791, bar->m_Rows[1].fight);
    ASSERT_EQ(1u, issuer.requests.size());
    const FightCmdRequest& r = issuer.requests[0];
    EXPECT_EQ((std::vector<int>{0, 1, 3, 0}), (std::vector<int>{r.actor, r.group, r.code, r.param}));
    EXPECT_EQ(FightCmdArg::kNumber, r.arg.GetType());
    // The number is the row of the clicked box: 791 belongs to row 1.
    EXPECT_EQ(1, r.arg.GetNumber());

    UIPetBaseProperty* details = bar->OpenPetDetails(1);
    ASSERT_NE(nullptr, details);
    EXPECT_EQ(dialogtest::Rect(320, 20, 250, 406), dialogtest::Rect(details->m_tWndRect));

    // A stone dropped on a skill slot does nothing in a battle.
    PutStone(1, 1);
    SPickSource source{0, 0, 3};
    pick.Set(1, 1, 1, &source);
    pick.m_nMode = CursorPickState::kModeApply;
    bar->OnCtrlNotify(2, 800, bar->m_Rows[1].skills);
    // The mode is still "apply", so the stone stays in the player's hand instead of being used up
    // by the click.
    EXPECT_EQ(int(CursorPickState::kModeApply), pick.m_nMode);
    EXPECT_TRUE(Requests().empty());

    bar->m_pListener = nullptr;
    // Escape is consumed even when the window stays open; the result 1 does not tell whether it
    // closed.
    EXPECT_EQ(1, bar->OnEvent(wsKeyDown(kScanEscape), 0, 0));
    EXPECT_TRUE(bar->IsVisible()) << "something is held";
    pick.Reset();
    bar->OnEvent(wsKeyDown(kScanEscape), 0, 0);
    EXPECT_FALSE(bar->IsVisible());
}

}  // namespace
