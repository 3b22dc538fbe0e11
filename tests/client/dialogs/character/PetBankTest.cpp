// The pet bank: which rows offer "Place" or replace for a move, closed
// places, the move requests (417), viewing a banked pet, "Buy" by the
// places and the cage item, and the requests of showing and hiding.
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <string>
#include <vector>

#include "client/data/CPlayerBag.h"
#include "client/data/PetModels.h"
#include "client/dialogs/character/UIPetBank.h"
#include "client/shell/net/PacketTypes.h"
#include "tests/client/data/ModelFixture.h"
#include "tests/client/dialogs/character/CharacterPicturesFixture.h"
#include "tools/samplefolder/SampleCharacter.h"
#include "ui/controls/wsButton.h"

namespace {

using testserver::Record;

// Presses the bank window's buttons by id and compares the sent requests with bytes put together
// by hand. Rows 0 to 2 are the carried pets and row 3 + n is bank place n, so a button's id is its
// base plus the row. A move takes two presses, a source and then a target, and the second one
// sends. The data models stay as they are after a request, since no answer comes. A 417 body is
// four zero bytes, then the operation (1 deposit, 2 take back, 3 swap, 4 view), the carried index,
// the place and the fresh mark.
std::string Req417(int operation, int carried, int place, int fresh) {
    std::string s(8, '\0');
    s[4] = char(operation);
    s[5] = char(carried);
    s[6] = char(place);
    s[7] = char(fresh);
    return s;
}

// Holds the carried pets, the bank and the bag as plain data that a test can change at any moment;
// the window shows such a change after its rows are refreshed.
class PetBankTest : public charactertest::CharacterPicturesFixture {
protected:
    void SetUp() override {
        CharacterPicturesFixture::SetUp();
        // The item table must be written before Load() reads it. The cage row is what lets a test
        // put a cage into the bag later.
        WriteRows("ItemLib.csv", {tablestest::Sample("ItemLib.csv"),
                                  tooltiptest::ItemRow(UIPetBank::kCageItem, 1024, "cage")});
        Load();
        Connect();
        // The models are bound to the tables and the tooltip before the window is given pointers
        // to them.
        pets.Bind(&player, &tables, &tooltip);
        bankData.Bind(&tables, &tooltip);
        bag.Bind(&tables, &tooltip, &player);
        bag.SetCapacity(20);
        bank = mgr().TCreateWindow<UIPetBank>("PetBank", 0, 173, 76, 453, 448);
        ASSERT_NE(nullptr, bank);
        ASSERT_EQ(1, bank->Init(&bankData, &pets, &bag, nullptr, &tooltip));
        PetBankLinks links;
        // Both links capture the fixture, so the chat texts and the number of store openings can
        // be read after a press.
        links.chat = [this](const char* text) { chat.push_back(text); };
        links.openStore = [this] { ++storeOpened; };
        bank->SetLinks(links);
    }
    // Adds to the end of the carried list, so the first call fills row 0. The name is cut to the
    // size of its field.
    void Pet(const char* name) {
        CPetRecord* pet = pets.AddPet(1);
        std::snprintf(pet->m_szName, sizeof pet->m_szName, "%s", name);
        pet->m_nLevel = 5;
    }
    // The places are opened before they are filled. Pet ids are 40 plus the place, so place 2
    // holds pet 42. The rows are not redrawn here.
    void Banked(int places, std::initializer_list<int> filled) {
        bankData.SetCapacity(places);
        for (int i : filled) bankData.CreateAt(i, 40 + i)->m_nLevel = 9;
    }
    // Shows the bank with the models and forgets the requests it sent.
    void Open() {
        // Showing the window may send a request of its own. It is dropped at the end, so that a
        // test counts just what its presses cause.
        ShowDialogWindow(bank, 1);
        for (int i = 0; i < UIPetBank::kPlaces; ++i) bank->RefreshSlot(i);
        Requests();
    }
    // Calls the notification handler directly instead of clicking with the mouse, so a hidden or
    // covered button can be pressed too.
    void Press(int id) { bank->OnCtrlNotify(wsButton::kNotifyClick, id, bank->GetControl(id)); }
    // A row may lack one of the buttons; a null control counts as not shown.
    static bool Shown(wsControl* c) { return c && c->IsVisible(); }

    PetList pets;
    PetBankData bankData;
    CPlayerBag bag;
    UIPetBank* bank = nullptr;
    std::vector<std::string> chat;
    int storeOpened = 0;
};

TEST_F(PetBankTest, AMoveOffersPlaceOnEmptyRowsAndReplaceOnPetsOfTheOtherSide) {
    Pet("a");
    Pet("b");
    Banked(3, {0, 2});
    Open();
    // With three places open, places 3 to 5 are closed. They are the rows 6 to 8.
    for (int i = 3; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(UIPetBank::kClosed, bank->GetRow(UIPetBank::kCarried + i).state);
        EXPECT_FALSE(Shown(bank->GetRow(UIPetBank::kCarried + i).move));
    }
    // Row 4 is bank place 1, which was left free between the pets in 0 and 2.
    EXPECT_EQ(UIPetBank::kEmpty, bank->GetRow(4).state);
    // A bank pet: the two carried pets offer replace, the free row "Place".
    Press(UIPetBank::kMoveId + 3);
    EXPECT_EQ(UIPetBank::kBankSource, bank->GetMoveMode());
    // Row 3 is the source itself and keeps its move button, while the carried rows trade theirs
    // for the button that fits what they hold.
    const struct {
        int row;
        bool move, replace, place;
    } rows[] = {{0, false, true, false}, {1, false, true, false}, {2, false, false, true}, {3, true, false, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        const UIPetBank::Row& row = bank->GetRow(r.row);
        EXPECT_EQ(r.move, Shown(row.move));
        EXPECT_EQ(r.replace, Shown(row.replace));
        EXPECT_EQ(r.place, Shown(row.place));
    }
    EXPECT_TRUE(bank->GetRow(2).place->m_bBlinking);
    // Placing it on the free carried row takes it back: nothing asked yet.
    Press(UIPetBank::kPlaceId + 2);
    // The mode ends with the press and does not wait for an answer. The pet is still in bank place
    // 0, so row 3 offers replace again in the next move.
    EXPECT_EQ(UIPetBank::kNoMove, bank->GetMoveMode());
    EXPECT_FALSE(Shown(bank->GetRow(2).place));
    EXPECT_FALSE(Shown(bank->GetRow(0).replace));
    EXPECT_TRUE(Shown(bank->GetRow(0).move));

    // A carried pet: the open bank places offer, the closed ones never.
    Press(UIPetBank::kMoveId + 1);
    EXPECT_EQ(UIPetBank::kCarriedSource, bank->GetMoveMode());
    EXPECT_TRUE(Shown(bank->GetRow(3).replace));
    EXPECT_TRUE(Shown(bank->GetRow(4).place));
    // Rows 6 and up are the closed places.
    for (int a = 6; a < UIPetBank::kRows; ++a) {
        EXPECT_FALSE(Shown(bank->GetRow(a).place)) << a;
        EXPECT_FALSE(Shown(bank->GetRow(a).replace)) << a;
    }
    Press(UIPetBank::kReplaceId + 5);  // swap with bank pet 2
    Render();
    DumpFrame();

    // Collects the requests of both moves together. Each ends in 1, as neither bank pet had its
    // details asked for.
    const std::vector<Record> sent = Requests();
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(PacketType::KELGP_C_TYPE_PETBANK, sent[0].type);
    EXPECT_EQ(Req417(2, 2, 0, 1), sent[0].bytes) << "take back bank pet 0 to the empty row 2";
    EXPECT_EQ(Req417(3, 1, 2, 1), sent[1].bytes) << "swap carried pet 1 with bank pet 2";
}

TEST_F(PetBankTest, MoveRequestsByWhatTheTargetHoldsAndWhetherTheDetailsCame) {
    Pet("a");
    Banked(4, {1, 2});
    // Marks place 2, so requests about it carry 0 in the last byte, while place 1 stays unmarked
    // and gives 1.
    bankData.GetAtAndFlag(2);  // its details were asked for
    Open();
    // Row 2 and row 4 expect the same bytes: a swap names the carried pet and the place, and it
    // does not matter from which side it began. In the third row, source 4 is place 1 and target 1
    // is the free carried row.
    const struct {
        int source, target;
        std::string bytes;
    } rows[] = {
        {UIPetBank::kMoveId + 0, UIPetBank::kPlaceId + 3, Req417(1, 0, 0, 1)},    // deposit
        {UIPetBank::kMoveId + 0, UIPetBank::kReplaceId + 5, Req417(3, 0, 2, 0)},  // swap, details known
        {UIPetBank::kMoveId + 4, UIPetBank::kPlaceId + 1, Req417(2, 1, 1, 1)},    // take back
        {UIPetBank::kMoveId + 5, UIPetBank::kReplaceId + 0, Req417(3, 0, 2, 0)},  // swap from the bank
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.bytes.substr(4));
        // The models do not change between the cases, so each one finds the same pets in the same
        // places.
        Press(r.source);
        Press(r.target);
        const std::vector<Record> sent = Requests();
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ(PacketType::KELGP_C_TYPE_PETBANK, sent[0].type);
        EXPECT_EQ(r.bytes, sent[0].bytes);
    }
    // A source whose pet is gone sends nothing.
    Press(UIPetBank::kMoveId + 4);
    // The pet goes away between the two presses. The second one must look at the place again and
    // not trust what the first one found.
    bankData.RemoveAt(1);
    Press(UIPetBank::kPlaceId + 1);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(PetBankTest, ABankPetsDetailsAreAskedForOnlyTheFirstTime) {
    Pet("a");
    Banked(2, {1});
    Open();
    // Row 4 is place 1. The first press asks and marks the pet, and the second finds the mark and
    // sends nothing.
    Press(UIPetBank::kViewId + 4);
    Press(UIPetBank::kViewId + 4);
    Press(UIPetBank::kViewId + 0);  // a carried pet needs no request
    Press(UIPetBank::kViewId + 3);  // an empty place opens nothing
    const std::vector<Record> sent = Requests();
    ASSERT_EQ(1u, sent.size());
    // Operation 4 fills in the place alone; the carried index and the last byte stay 0.
    EXPECT_EQ(Req417(4, 0, 1, 0), sent[0].bytes);
    EXPECT_NE(nullptr, bankData.GetFlagged(1));
}

TEST_F(PetBankTest, BuyByThePlacesAndTheCageItem) {
    // No pet is banked here, yet the bank counts as full: what matters is that all six places are
    // open, not how many are taken.
    Banked(6, {});
    Open();
    Press(UIPetBank::kBuyId);
    EXPECT_EQ((std::vector<std::string>{"STR_PETBANK_FULL"}), chat);
    EXPECT_EQ((std::vector<std::string>{"STR_PETBANK_FULL"}), Notices());
    EXPECT_TRUE(Requests().empty());

    // One place is closed again, so there is something to buy. The button reads the bank data
    // directly, as the window is not refreshed in between.
    Banked(5, {});
    Press(UIPetBank::kBuyId);
    ASSERT_NE(nullptr, bank->GetBuyDialog());
    EXPECT_TRUE(bank->GetBuyDialog()->IsVisible()) << "no cage in the bag";
    EXPECT_TRUE(Requests().empty());
    wsDialogBase* buy = bank->GetBuyDialog();
    // Confirming without a cage opens the store once and hides the box, and no purchase is sent.
    bank->OnDlgCommand(buy, wsButton::kNotifyClick, UIPetBank::kBuyOkId, nullptr);
    EXPECT_EQ(1, storeOpened);
    EXPECT_FALSE(buy->IsVisible());

    // With one cage in slot 0 the same button skips the box and sends the purchase at once.
    ASSERT_EQ(1, bag.SetSlot(0, UIPetBank::kCageItem, 1, 0));
    Press(UIPetBank::kBuyId);
    const std::vector<Record> sent = Requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(PacketType::KELGP_C_TYPE_PETBANKBUY, sent[0].type);
    EXPECT_EQ(std::string(4, '\0'), sent[0].bytes);
}

TEST_F(PetBankTest, TheFirstShowingAsksForTheBankAndHidingTellsTheServer) {
    ShowDialogWindow(bank, 1);
    // Now that the bank has a capacity, the second showing must not ask for the contents again.
    Banked(2, {});  // the bank's contents came
    Press(UIPetBank::kCloseId);
    EXPECT_FALSE(bank->IsVisible());
    ShowDialogWindow(bank, 1);
    ShowDialogWindow(bank, 0);
    std::vector<uint16_t> types;
    // Three requests in order: the query of the first showing, the close from the button, and the
    // close from hiding the window directly.
    for (const Record& r : Requests()) types.push_back(r.type);
    EXPECT_EQ((std::vector<uint16_t>{PacketType::KELGP_C_TYPE_PETBANKQUERY, PacketType::KELGP_C_TYPE_PETBANKCLOSE,
                                     PacketType::KELGP_C_TYPE_PETBANKCLOSE}),
              types);
}

}  // namespace
