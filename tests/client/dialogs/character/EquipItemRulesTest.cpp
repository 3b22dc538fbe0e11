// The equipment dialog's item rules: moves and their refusals, what using
// an item starts or sends, throwing away with and without the count box,
// the battle's left and right clicks, and what a right press lets go of.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/data/CPlayerBag.h"
#include "client/data/CPlayerEquip.h"
#include "client/dialogs/character/CUIEquipDlg.h"
#include "client/dialogs/common/CommonBoxes.h"
#include "client/dialogs/common/FightCmdRequest.h"
#include "client/dialogs/common/ItemGridCtrl.h"
#include "client/dialogs/common/SceneDialogs.h"
#include "client/dialogs/common/UISysModalQuantity.h"
#include "client/world/CursorPickState.h"
#include "tests/client/data/ModelFixture.h"
#include "tests/client/dialogs/common/BoxImages.h"
#include "tests/client/dialogs/common/RecordingSound.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/NumScrollCtrl.h"
#include "ui/dialogs/ItemDescDlg.h"

namespace {

using testserver::Record;
using tooltiptest::ItemRow;

// Plays the dialog's item rules with a mouse state, a battle issuer and scene callbacks that the
// fixture owns and the dialog reaches through its scene links. A case fills bag or equipment slots
// and either clicks, which lets the dialog pick an item up, or calls Held to start with one
// already on the mouse. The dialog then sends a record, shows a notice, opens a box or waits for a
// target. Box answers are given through Press, and the results are read from the mouse state and
// the collected requests, notices, sounds and cursors. Create empties the request and sound
// queues, so a case sees only its own.
enum : int {
    kSword = 1001,  // equipment, and a container
    kPotion = 5001,
    kElixir = 5002,  // flag bit 2: used at once
    kFightOnly = 5003,
    kCharm = 5004,  // kind 2084 with flag bit 0
    kRecipe = 5005,
    kCard = 5006,
    kJewel = 5007,  // a plain kind the bar and the portrait refuse
    kPetFood = 5008,
    kFlyItem = 32020,
    kConfirmItem = 9801,
};

class Issuer final : public IFightCmdIssuer {
public:
    // The request is recorded before the answer is given, so refused ones are in the list too.
    int IssueFightRequest(const FightCmdRequest& request) override {
        requests.push_back(request);
        return accept;
    }
    std::vector<FightCmdRequest> requests;
    // What the next requests are answered with; 0 makes the dialog treat the command as refused
    // and stay open.
    int accept = 1;
};

class EquipItemRulesTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        // Column 17 holds the flags: 4 is bit 2 and 1 is bit 0. Column 7 marks the battle-only
        // item. The potion, the fly item and the confirmed item all share kind 1024, so their
        // different handling cannot come from the kind.
        WriteRows("ItemLib.csv",
                  {tablestest::Sample("ItemLib.csv"), ItemRow(kPotion, 1024, "potion"),
                   ItemRow(kElixir, 1024, "elixir", {{17, "4"}}), ItemRow(kFightOnly, 1024, "bomb", {{7, "1"}}),
                   ItemRow(kCharm, 2084, "charm", {{17, "1"}}), ItemRow(kRecipe, 2083, "recipe"),
                   ItemRow(kCard, 2080, "card"), ItemRow(kJewel, 4096, "jewel"), ItemRow(kPetFood, 2050, "food"),
                   ItemRow(kFlyItem, 1024, "fly"), ItemRow(kConfirmItem, 1024, "scroll")});
        // This row is what makes the sword a container, so that using it asks whether to use or to
        // wear it.
        WriteRows("ContainerInfoLib.csv", {{std::to_string(kSword), "1", "10"}});
        Load();
        boxtest::WriteBoxImages(dir());
        // The level is given twice with the same value: here for the player the bag is bound to,
        // and again through the playerLevel link.
        player.m_Info.m_wLevel = 10;
        bag.Bind(&tables, &tooltip, &player);
        equip.Init(&tables, &tooltip);
        // Has to come before Create, which fails without a published sound object.
        sound.Publish();
        Connect();
        desc = mgr().TCreateWindow<ItemDescDlg>("ItemDesc", kWndTip, 0, 0, 10, 10);
        dlg = mgr().TCreateWindow<CUIEquipDlg>("EquipDlg", 0, 5, 5, 55, 205);
        ASSERT_NE(nullptr, dlg);
    }
    // Returns void because ASSERT_EQ needs that. A failure there ends only this helper, not the
    // test that called it.
    void Create(int sceneKind = SceneDialogs::kMapScene) {
        dlg->m_nSceneKind = sceneKind;
        ASSERT_EQ(1, dlg->Create(&bag, &equip, nullptr, nullptr, desc, &mgr(), &client));
        EquipSceneLinks links;
        links.pick = &pick;
        links.fight = &issuer;
        links.targets.selectCursor = [this](int shape) { cursors.push_back(shape); };
        // Reads the field at each call, so a test can change the number of pets after the links
        // are set.
        links.petCount = [this] { return pets; };
        links.playerLevel = [] { return 10; };
        links.canLearnRecipe = [this](int) { return recipeCheck; };
        links.systemNotice = [this](const char* text) { systemNotices.push_back(text); };
        dlg->SetSceneLinks(links);
        bag.SetCapacity(20);
        // Drops what setting up has sent and played, so the exact comparisons in the cases start
        // from nothing.
        Requests();
        sound.Take();
    }
    // Puts an item on the mouse directly, without the click that would play a sound and run the
    // pick-up rules. The source defaults to the bag grid; equipment needs its own grid id.
    void Held(int mode, int kind, int slot, int sourceId = CUIEquipDlg::kBagGridId) {
        const SPickSource source{CUIEquipDlg::kPickOwner, sourceId, slot};
        pick.Set(kind, 1, 1, &source);
        // Written after Set, so that the mode asked for is the one that holds.
        pick.m_nMode = mode;
    }
    // Type 71: four zero bytes, then one byte each for the two equipment flags and the two places.
    // Move(0, 1, 2, 0xFF) ends in 00 01 02 FF, where FF leaves the slot to the server.
    static Record Move(int fromEquip, int toEquip, int from, int to) {
        return {71, std::string("\0\0\0\0", 4) + char(fromEquip) + char(toEquip) + char(from) + char(to)};
    }
    // Type 72: four zero bytes, the equipment flag, the slot and the count in one byte each, so
    // Discard(0, 1, 12) ends in 00 01 0C.
    static Record Discard(int fromEquip, int slot, int count) {
        return {72, std::string("\0\0\0\0", 4) + char(fromEquip) + char(slot) + char(count)};
    }
    // Empties the queue just as Requests does, so a step can be checked by its types or by its
    // full records, not by both.
    std::vector<uint16_t> Types() {
        std::vector<uint16_t> types;
        for (const Record& r : Requests()) types.push_back(r.type);
        return types;
    }
    // A box's button as its listener hears it.
    void Press(wsDialogBase* box, int ctrlId) { dlg->OnDlgCommand(box, 1, ctrlId, nullptr); }

    uitest::RecordingSound sound;
    CPlayerBag bag;
    CPlayerEquip equip;
    CursorPickState pick;
    Issuer issuer;
    ItemDescDlg* desc = nullptr;
    CUIEquipDlg* dlg = nullptr;
    std::vector<int> cursors;
    std::vector<std::string> systemNotices;
    int pets = 0;
    // Answer of the recipe check: 0 allows learning, and other values are reasons against it.
    int recipeCheck = 0;
};

TEST_F(EquipItemRulesTest, MovesSendTheirRecordOrRefuse) {
    Create();
    bag.SetSlot(2, kSword, 1, 100);
    equip.SetSlot(3, kSword, 1, 100);

    // Picked up and dropped on another bag slot; then on its own slot.
    dlg->OnBagSlotClick(2);
    // The first click only picks the item up: mode, kind and source slot are remembered for the
    // second click, which sends the move.
    EXPECT_EQ(CUIEquipDlg::kModeBag, pick.m_nMode);
    EXPECT_EQ(CUIEquipDlg::kPickBagItem, pick.m_nKind);
    EXPECT_EQ(2, pick.m_Source.value);
    dlg->OnBagSlotClick(5);
    EXPECT_EQ(int(CursorPickState::kModeNone), pick.m_nMode);
    EXPECT_EQ(std::vector<Record>{Move(0, 0, 2, 5)}, Requests());
    // Dropping an item on the slot it came from ends the drag without a request, yet plays the
    // same two sounds as a real move.
    dlg->OnBagSlotClick(2);
    dlg->OnBagSlotClick(2);
    EXPECT_EQ(int(CursorPickState::kModeNone), pick.m_nMode) << "the drag ended";
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ((std::vector<std::string>{"sound\\8050116.wav", "sound\\8050117.wav", "sound\\8050116.wav",
                                        "sound\\8050117.wav"}),
              sound.Take());

    // Equipment onto equipment is refused; the bag item onto the portrait
    // lets the server choose the slot.
    Held(CUIEquipDlg::kModeEquip, CUIEquipDlg::kPickEquipItem, 3, CUIEquipDlg::kEquipGridId);
    // The refusal returns 0 and leaves the item on the mouse, so the player can still put it
    // elsewhere.
    EXPECT_EQ(0, dlg->MoveItem(4, 3, 0, 0));
    EXPECT_EQ(3000, NoticeMs());
    EXPECT_EQ(std::vector<std::string>{"STR_INVALID_OP"}, Notices());
    EXPECT_EQ(std::vector<std::string>{"sound\\8050134.wav"}, sound.Take());
    EXPECT_EQ(CUIEquipDlg::kModeEquip, pick.m_nMode) << "still held";
    pick.Reset();
    Held(CUIEquipDlg::kModeBag, CUIEquipDlg::kPickBagItem, 2);
    dlg->OnPortraitClick();
    // The worn item onto a bag slot.
    Held(CUIEquipDlg::kModeEquip, CUIEquipDlg::kPickEquipItem, 3, CUIEquipDlg::kEquipGridId);
    dlg->OnBagSlotClick(7);
    // The queue was empty before the refused move, so exactly two records also prove that the
    // refusal sent nothing.
    EXPECT_EQ((std::vector<Record>{Move(0, 1, 2, 0xFF), Move(1, 0, 3, 7)}), Requests());
}

TEST_F(EquipItemRulesTest, UsingAnItemStartsAPickABoxOrSendsAtOnce) {
    Create();
    // A result of 0 means the use still waits for a target or an answer; 1 means it is over,
    // whether something was sent, refused or simply ignored as with the jewel. The confirmed item
    // sets a pick kind but no cursor, unlike the potion.
    const struct {
        int item;
        int result;
        int pickKind;   // 0: nothing held
        int cursor;     // -1: none selected
        const char* notice;
        std::vector<uint16_t> sent;
    } cases[] = {
        {kPotion, 0, 4, 4103, nullptr, {}},
        {kElixir, 1, 0, -1, nullptr, {73}},
        {kFightOnly, 1, 0, -1, "STR_ONLY_FIGHT", {}},
        {kPetFood, 0, 7, 4107, nullptr, {}},
        {kJewel, 1, 0, -1, nullptr, {}},
        {kConfirmItem, 0, 4, -1, nullptr, {}},  // the confirmation waits, nothing held by the mouse
    };
    for (const auto& c : cases) {
        // Kind and cursors are cleared for each item, because the slot is reused and a kind left
        // from the last item would pass for this one's.
        pick.Reset();
        cursors.clear();
        bag.SetSlot(6, c.item, 5, 0);
        EXPECT_EQ(c.result, dlg->UseBagItem(6)) << c.item;
        EXPECT_EQ(c.pickKind, pick.m_nKind) << c.item;
        EXPECT_EQ(c.cursor < 0 ? std::vector<int>{} : std::vector<int>{c.cursor}, cursors) << c.item;
        EXPECT_EQ(c.notice ? std::vector<std::string>{c.notice} : std::vector<std::string>{}, Notices()) << c.item;
        EXPECT_EQ(c.sent, Types()) << c.item;
    }
    // The confirmation shows the item's name.
    EXPECT_TRUE(dlg->m_pUseConfirm->m_pDialog->IsVisible());
    // The dialog keeps the slot for the OK of the confirmation. This relies on the confirmed item
    // being the last case.
    EXPECT_EQ(6, dlg->m_nUseSlot);
}

TEST_F(EquipItemRulesTest, RecipesAndPetCardsSayWhyNot) {
    Create();
    bag.SetSlot(1, kRecipe, 1, 0);
    // Reason 4 refuses without a word. It comes last, so it also shows that the notice of the
    // reason before does not linger.
    const struct {
        int check;
        const char* notice;
    } recipes[] = {{1, "STR_PRO_LEVEL_REQ"}, {2, "STR_PRO_NO_MATCH2"}, {3, "STR_PRO_NO_MATCH"},
                   {5, "STR_ALERY_STUD"}, {4, nullptr}};
    for (const auto& r : recipes) {
        recipeCheck = r.check;
        EXPECT_EQ(1, dlg->UseBagItem(1));
        EXPECT_EQ(r.notice ? 3000 : -1, NoticeMs());
        EXPECT_EQ(r.notice ? std::vector<std::string>{r.notice} : std::vector<std::string>{}, Notices()) << r.check;
    }
    // With nothing against it the recipe is not sent yet; the use returns 0 and waits as pick kind
    // 16.
    recipeCheck = 0;
    EXPECT_EQ(0, dlg->UseBagItem(1));
    EXPECT_EQ(16, pick.m_nKind);
    pick.Reset();

    // A card naming pet kind 1 with three pets already.
    bag.SetSlot(2, kCard, 1, 0);
    SItemProp kind;
    kind.id = 60201;
    kind.value = 1;
    // Replaces the item's properties by the one that names the pet kind, so the card gets as far
    // as the count of pets.
    bag.GetSlot(2)->m_Props = {kind};
    pets = 3;
    EXPECT_EQ(1, dlg->UseBagItem(2));
    EXPECT_EQ(std::vector<std::string>{"STR_PET_FULL"}, Notices());
}

TEST_F(EquipItemRulesTest, AFlyItemWithoutItsDetailAsksOnceASecond) {
    Create();
    bag.SetSlot(3, kFlyItem, 1, 0);
    EXPECT_EQ(1, dlg->UseBagItem(3));
    EXPECT_EQ(1, dlg->UseBagItem(3));
    // Two uses without time passing in between send one type 69 request. Both return 1 and nothing
    // is picked up, since the item cannot be used before its detail is there.
    EXPECT_EQ(std::vector<uint16_t>{69}, Types());
    EXPECT_EQ(0, pick.m_nKind);
}

TEST_F(EquipItemRulesTest, TheUseConfirmationAndTheUseOrEquipBoxSendWhatTheyAsk) {
    Create();
    // 2084 goes out as 76, others as 73.
    const struct {
        // Kind 2084 has a request type of its own. Both items pass through the same box, so the
        // type must be chosen from the item when OK is pressed.
        int item;
        uint16_t type;
    } confirms[] = {{kCharm, 76}, {kConfirmItem, 73}};
    for (const auto& c : confirms) {
        bag.SetSlot(4, c.item, 1, 0);
        EXPECT_EQ(0, dlg->UseBagItem(4));
        Press(dlg->m_pUseConfirm->m_pDialog, UIThrowAwayItem::kOkId);
        EXPECT_EQ(std::vector<uint16_t>{c.type}, Types()) << c.item;
        EXPECT_EQ(int(CursorPickState::kModeNone), pick.m_nMode);
        EXPECT_FALSE(dlg->m_pUseConfirm->m_pDialog->IsVisible());
    }
    // A container asks whether to use or to wear it; wearing lets the
    // server choose the slot.
    bag.SetSlot(8, kSword, 1, 100);
    EXPECT_EQ(0, dlg->UseBagItem(8));
    EXPECT_TRUE(dlg->m_pUseOrEquip->IsVisible());
    Press(dlg->m_pUseOrEquip, UIUseOrEquipBox::kEquipId);
    EXPECT_FALSE(dlg->m_pUseOrEquip->IsVisible());
    EXPECT_EQ(std::vector<Record>{Move(0, 1, 8, 0xFF)}, Requests());
    // The slot is forgotten once the box is answered, so no old slot stays behind for a later
    // question.
    EXPECT_EQ(-1, dlg->m_nUseOrEquipSlot);
}

TEST_F(EquipItemRulesTest, ThrowingAwayAsksTheCountOfAStackOnly) {
    Create();
    bag.SetSlot(0, kPotion, 1, 0);
    bag.SetSlot(1, kPotion, 12, 0);
    // One: confirmed without the count box.
    Held(CUIEquipDlg::kModeBag, CUIEquipDlg::kPickBagItem, 0);
    // The mouse lets go as soon as the question opens, so from here on the dialog itself must
    // remember what is to be thrown away.
    dlg->DiscardItem(0, CUIEquipDlg::kBagGridId);
    EXPECT_EQ(std::vector<std::string>{"sound\\8050121.wav"}, sound.Take());
    EXPECT_EQ(int(CursorPickState::kModeNone), pick.m_nMode);
    EXPECT_TRUE(dlg->m_pDiscardConfirm->m_pDialog->IsVisible());
    Press(dlg->m_pDiscardConfirm->m_pDialog, UIThrowAwayItem::kOkId);
    EXPECT_TRUE(dlg->m_QuantityBox.IsHidden());
    EXPECT_EQ(std::vector<Record>{Discard(0, 0, 1)}, Requests());
    // Twelve, with 30 entered: twelve go.
    Held(CUIEquipDlg::kModeBag, CUIEquipDlg::kPickBagItem, 1);
    dlg->DiscardItem(1, CUIEquipDlg::kBagGridId);
    // The upper limit is already set while the first question is open, before the count box shows.
    EXPECT_EQ(12, dlg->m_QuantityBox.m_pSpin->GetMax()) << "the slider reaches the stack";
    Press(dlg->m_pDiscardConfirm->m_pDialog, UIThrowAwayItem::kOkId);
    ASSERT_FALSE(dlg->m_QuantityBox.IsHidden());
    // For a stack the first OK only leads on to the count; the request waits for the second one.
    EXPECT_TRUE(Requests().empty());
    // 30 is more than the stack holds, so the request must carry 12.
    dlg->m_QuantityBox.SetValue(30);
    Press(dlg->m_QuantityBox.m_pWindow, UISysModalQuantity::kOkId);
    EXPECT_EQ(std::vector<Record>{Discard(0, 1, 12)}, Requests());
    EXPECT_TRUE(dlg->m_QuantityBox.IsHidden());

    // The vehicle stays, with a system line.
    equip.SetSlot(CPlayerEquip::kMountSlot, kSword, 1, 100);
    Held(CUIEquipDlg::kModeEquip, CUIEquipDlg::kPickEquipItem, 9, CUIEquipDlg::kEquipGridId);
    dlg->DiscardItem(9, CUIEquipDlg::kEquipGridId);
    // This refusal goes through the systemNotice link. No question opens and the item stays on the
    // mouse.
    EXPECT_EQ(std::vector<std::string>{"STR_LOST_VECHILE"}, systemNotices);
    EXPECT_FALSE(dlg->m_pDiscardConfirm->m_pDialog->IsVisible());
    EXPECT_EQ(CUIEquipDlg::kModeEquip, pick.m_nMode);
}

TEST_F(EquipItemRulesTest, ThePortraitRefusesItemsForOthers) {
    Create();
    bag.SetSlot(2, kPotion, 1, 0);
    // Kinds 7 to 12 get one text, 2 and 17 the other. Either way the notice stands for 2000 ms and
    // the item is kept.
    for (int kind : {7, 8, 9, 10, 11, 12, 2, 17}) {
        Held(CUIEquipDlg::kModeBag, kind, 2);
        dlg->OnPortraitClick();
        EXPECT_EQ(2000, NoticeMs());
        EXPECT_EQ(std::vector<std::string>{kind >= 7 && kind <= 12 ? "STR_EVIL_OBJ" : "STR_OBJ_NO_SELF"}, Notices())
            << kind;
        EXPECT_EQ(kind, pick.m_nKind) << "still held";
        pick.Reset();
    }
    // Checked once after the loop, so it covers all eight kinds.
    EXPECT_TRUE(Requests().empty());
}

// Every kind that waits for its target goes with a right press, not only
// those of the bag's first list (9 to 11 and 16 stayed held before).
TEST_F(EquipItemRulesTest, ARightPressLetsEveryWaitingKindGo) {
    Create();
    bag.SetSlot(2, kPotion, 1, 0);
    for (int kind : {3, 4, 7, 8, 9, 10, 11, 12, 16, 18, 19, 20}) {
        Held(CUIEquipDlg::kModeBag, kind, 2);
        cursors.clear();
        // Slot 5 is empty and is not the source slot 2, so the press can only mean letting go and
        // not using an item.
        dlg->OnBagSlotRightClick(5);
        EXPECT_EQ(int(CursorPickState::kModeNone), pick.m_nMode) << kind;
        // Exactly one cursor change is expected, back to 4096.
        EXPECT_EQ(std::vector<int>{4096}, cursors) << kind;
    }
    Held(CUIEquipDlg::kModeBag, 21, 2);  // a confirmation's kind is not the mouse's
    dlg->OnBagSlotRightClick(5);
    // The confirmation still needs its state, so a right press in the bag must leave it alone.
    EXPECT_EQ(CUIEquipDlg::kModeBag, pick.m_nMode);
}

TEST_F(EquipItemRulesTest, InBattleLeftPicksUsableItemsAndRightIssuesTheCommand) {
    Create(SceneDialogs::kFightScene);
    bag.SetSlot(1, kJewel, 1, 0);
    bag.SetSlot(2, kPotion, 1, 0);
    // The left click checks usability before it picks up, so the jewel never reaches the mouse.
    dlg->OnBagSlotClick(1);
    EXPECT_EQ(3000, NoticeMs());
    EXPECT_EQ(std::vector<std::string>{"STR_NO_FIGHT_USE"}, Notices());
    EXPECT_EQ(int(CursorPickState::kModeNone), pick.m_nMode);
    dlg->OnBagSlotClick(2);
    EXPECT_EQ(CUIEquipDlg::kPickBagItem, pick.m_nKind);
    dlg->OnBagSlotClick(2);  // held: let go
    EXPECT_EQ(int(CursorPickState::kModeNone), pick.m_nMode);

    // The unusable one is issued all the same; accepted, the dialog goes.
    ShowDialogWindow(dlg, 1);
    // With the command refused the dialog has to stay open, so that the player can choose again.
    issuer.accept = 0;
    dlg->OnBagSlotRightClick(1);
    EXPECT_TRUE(dlg->IsVisible());
    issuer.accept = 1;
    dlg->OnBagSlotRightClick(1);
    EXPECT_FALSE(dlg->IsVisible());
    // Both clicks are recorded, the refused one included. The size is asserted first because
    // back() on an empty vector is undefined.
    ASSERT_EQ(2u, issuer.requests.size());
    const FightCmdRequest& r = issuer.requests.back();
    // Actor 0, group 1, code 5 and no extra parameter; the argument is a number equal to the
    // clicked slot, 1. The command goes to the issuer, and no bag request is sent beside it.
    EXPECT_EQ((std::vector<int>{0, 1, 5, 0}), (std::vector<int>{r.actor, r.group, r.code, r.param}));
    EXPECT_EQ(FightCmdArg::kNumber, r.arg.GetType());
    EXPECT_EQ(1, r.arg.GetNumber());
    EXPECT_TRUE(Requests().empty());
}

}  // namespace
