// The player trade as the map UI drives it from the server's notices: the
// offer moved between the bag's copy and the five slots, the money box, the
// lock and confirm boxes with the requests they send, and the request box;
// the dialog's frames go through DumpFrame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/data/CGameDataSet.h"
#include "client/data/CPlayerDataState.h"
#include "client/data/TradeData.h"
#include "client/dialogs/trade/PlayerTrade.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "client/shell/net/PacketTypes.h"
#include "client/world/CursorPickState.h"
#include "tests/client/data/ModelFixture.h"
#include "tests/client/dialogs/DialogFixture.h"
#include "tests/client/dialogs/character/BarImages.h"
#include "tests/client/dialogs/common/BoxImages.h"
#include "tests/client/mainscene/MainSceneFixture.h"
#include "tests/support/FrameDump.h"
#include "tools/tabledata/TableWriter.h"
#include "ui/controls/NumScrollCtrl.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsCheckBox.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsIconSlotList.h"
#include "ui/controls/wsLabel.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/ItemDescDlg.h"

namespace {

using Record = testserver::Record;

std::string U16(int v) { return std::string{char(v & 0xFF), char(v >> 8 & 0xFF)}; }
std::string U32(uint32_t v) { return U16(int(v & 0xFFFF)) + U16(int(v >> 16)); }

// The bag: 1001 x5, 1002 (not tradeable), 1003 (a task item), then one
// each of 1004 to 1008.
constexpr int kBag[][2] = {{1001, 5}, {1002, 1}, {1003, 1}, {1004, 1}, {1005, 2}, {1006, 1}, {1007, 1}, {1008, 1}};

class PlayerTradeTest : public modeltest::ModelFixture {
public:
    void SetUp() override {
        ModelFixture::SetUp();
        ImageAt("UIGame/AssembleDlgBK.mgff", "frame", 16, 16,
                std::vector<uint16_t>(ItemDescDlg::kFrameCount, uitest::kGrey));
        for (const char* part : {"", "downbt", "downbtdown", "upbt", "upbtdown"})
            ImageAt(std::string("UIGame/UIQQ/scrollbar") + part + ".mgff", std::string("sb") + part, 15, 10,
                    uitest::kCyan);
        ImageAt("UIGame/UITrade/background.mgff", "tradebg", 444, 312, uitest::kGrey);
        ImageAt("UIGame/UITrade/SelfAffirmStatus.mgff", "selflock", 15, 12, uitest::kGreen);
        ImageAt("UIGame/UITrade/OtherAffirmStatus.mgff", "otherlock", 15, 12, uitest::kYellow);
        ImageAt("UIGame/UITrade/ActiveTradeTitle.mgff", "title", 30, 11, uitest::kOrange);
        ImageAt("UIGame/Icon/sword.mgff", "sword", 32, 32, uitest::kRed);
        ImageAt("UIGame/UISysModalRequsetTrade/RequestTradeBG.mgff", "requestbg", 211, 95, uitest::kBlue);
        boxtest::WriteBoxImages(dir());
        bartest::WriteBarImages(dir());
        // The items of the bag: 1002 may not be traded, 1003 is a task's.
        std::vector<tablestest::Columns> items;
        for (const auto& b : kBag) {
            std::vector<std::string> row = tabledata::SampleRow("ItemLib.csv");
            row[0] = std::to_string(b[0]);
            if (b[0] == 1002)
                row[17] = "0";
            if (b[0] == 1003)
                row[1] = std::to_string(UITrade::kTaskKind);
            items.push_back(row);
        }
        WriteRows("ItemLib.csv", items);
        IICF* registry = ekGetRegistry();
        registry->RegisterObject(&sound, "I3DAudio");
        registry->RegisterObject(&tasks, "ITaskMgr");
        Connect();
        Load();
        ASSERT_EQ(1, data.Init(&player, &tables, &effects));
        init.client = &client;
        init.windows = &mgr();
        init.data = &data;
        init.player = &player;
        init.playerState = &state;
        init.pick = &pick;
        ASSERT_EQ(1, ui.Init(init));
        FillBag(100);
        Requests();
    }
    void TearDown() override {
        ui.Release();
        ModelFixture::TearDown();
    }

    void FillBag(int32_t money) {
        CPlayerBag& bag = data.m_Bag;
        bag.SetCapacity(40);
        for (int i = 0; i < int(sizeof kBag / sizeof kBag[0]); ++i)
            bag.GetSlotRecord(i)->Fill(*tables.GetItemInfo(kBag[i][0]), kBag[i][1], 0);
        bag.SetMoney(money);
        state.m_bFlags[CPlayerDataState::kBagLoaded] = 1;
    }
    int Packet(uint16_t type, const std::string& record) {
        return ui.Dispatch(type, reinterpret_cast<const unsigned char*>(record.data()), record.size());
    }
    // The trade opened by the server with player 100001.
    UITrade& Open() {
        EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_TRADESTART, U32(0) + U32(100001)));
        EXPECT_TRUE(Shown(ui.m_pTradeDlg));
        return *ui.m_pTradeDlg;
    }
    bool Shown(wsDialogBase* w) { return w && mgr().IsWindow(w) && w->IsVisible(); }
    // A grid's report as if the mouse were on cell c.
    void Grid(wsIconSlotList* grid, int cell, int code) {
        grid->SetCurrentCell(cell);
        ui.m_pTradeDlg->OnCtrlNotify(code, grid->m_nCtrlId, grid);
    }
    void Left(wsIconSlotList* grid, int cell) { Grid(grid, cell, wsIconSlotList::kNotifyRelease); }
    void Right(wsIconSlotList* grid, int cell) { Grid(grid, cell, wsIconSlotList::kNotifyRightRelease); }
    // A click in the middle of a control of the shown dialog.
    void ClickOn(wsControl* c) {
        Click((c->m_tWndRect.left + c->m_tWndRect.right) / 2, (c->m_tWndRect.top + c->m_tWndRect.bottom) / 2);
    }
    void Box(UISysModalQuantity& box, const char* text, int id) {
        box.m_pEdit->SetText(text);
        box.m_pWindow->Notify(1, id, box.m_pWindow->GetControl(id));
    }
    std::string Text(wsLabel* label) { return label->m_vecLines.empty() ? "" : label->m_vecLines[0]; }
    int ViewCount(int index) {
        const SBagSlot* v = data.m_Trade.GetView(index);
        return v && v->IsUsed() ? v->m_nCount : 0;
    }
    int OfferCount(int slot) {
        const STradeSlot* s = data.m_Trade.GetOfferSlot(slot);
        return s ? s->m_nCount : 0;
    }
    // The notice texts and the first one's time since the last call.
    std::pair<std::vector<std::string>, int> Heard() {
        const int ms = NoticeMs();
        return {Notices(), ms};
    }

    maintest::SilentSound sound;
    maintest::SceneTasks tasks;
    SEffectContext effects;
    CGameDataSet data;
    CPlayerDataState state;
    CursorPickState pick;
    SMapUIInit init;
    clMapUIMgr ui;
};

using Said = std::pair<std::vector<std::string>, int>;

TEST_F(PlayerTradeTest, AStackGoesInPartsIntoOneSlotAndComesBackWhole) {
    UITrade& t = Open();
    wsIconSlotList* page = t.m_pBagPage[0];
    // 3 of 5 through the box leave 2.
    Left(page, 0);
    EXPECT_EQ(UITrade::kPickMode, pick.m_nMode);
    EXPECT_EQ(UITrade::kKind, pick.m_nKind);
    EXPECT_FALSE(t.m_QtyBox.IsHidden());
    Box(t.m_QtyBox, "3", UISysModalQuantity::kOkId);
    Left(t.m_pOffer, 0);
    EXPECT_EQ(CursorPickState::kModeNone, pick.m_nMode);
    EXPECT_EQ(3, OfferCount(0));
    EXPECT_EQ(2, ViewCount(0));
    // The same bag slot again adds to its offer slot; the rest empties the view.
    Right(page, 0);
    EXPECT_EQ(5, OfferCount(0));
    EXPECT_EQ(0, OfferCount(1));
    EXPECT_EQ(0, ViewCount(0));
    // Taken back it stands in its view again with its count.
    Right(t.m_pOffer, 0);
    EXPECT_EQ(0, OfferCount(0));
    EXPECT_EQ(5, ViewCount(0));
    EXPECT_EQ(5, page->GetItem(0)->count);

    // A drop back on the grid it came from lets go.
    Left(page, 3);
    Left(page, 3);
    EXPECT_EQ(CursorPickState::kModeNone, pick.m_nMode);
    // The other side's grid is never a source.
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_TRADEOFFER,
                        U32(0) + char(0) + char(1) + U16(0) + U32(1001) + U32(0) + U16(1) + U16(0)));
    ASSERT_NE(nullptr, data.m_Trade.GetOtherSlot(0));
    Left(t.m_pOtherOffer, 0);
    Right(t.m_pOtherOffer, 0);
    EXPECT_EQ(CursorPickState::kModeNone, pick.m_nMode);
    EXPECT_EQ(5, ViewCount(0));
}

TEST_F(PlayerTradeTest, RefusedOffersSayWhyAndLeaveTheOfferAsItWas) {
    UITrade& t = Open();
    wsIconSlotList* page = t.m_pBagPage[0];
    Notices();
    struct Case {
        const char* name;
        void (PlayerTradeTest::*click)(wsIconSlotList*, int);
        int cell;
        Said said;
        int mode;  // the pick mode after
    } cases[] = {
        {"a task item right-clicked", &PlayerTradeTest::Right, 2, {{"STR_TRADE_TASK_NO"}, 2000}, 1},
        {"a task item taken", &PlayerTradeTest::Left, 2, {{"STR_TRADE_TASK_NO"}, 2000}, 1},
        {"an untradeable item right-clicked", &PlayerTradeTest::Right, 1, {{"STR_ITEM_NO_TRADE"}, 2000}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (this->*c.click)(page, c.cell);
        EXPECT_EQ(c.said, Heard());
        EXPECT_EQ(c.mode, pick.m_nMode);
        EXPECT_TRUE(data.m_Trade.IsOfferEmpty());
    }
    // An untradeable item may be taken, but its drop on the offer lets go.
    Left(page, 1);
    EXPECT_EQ(UITrade::kPickMode, pick.m_nMode);
    Left(t.m_pOffer, 0);
    EXPECT_EQ((Said{{"STR_ITEM_NO_TRADE"}, 2000}), Heard());
    EXPECT_EQ(CursorPickState::kModeNone, pick.m_nMode);

    // Five slots in use: a sixth item dropped stays held; right-clicked it
    // finds no slot.
    for (int cell : {0, 3, 4, 5, 6}) Right(page, cell);
    EXPECT_EQ(5, data.m_Trade.CountOffered());
    Left(page, 7);
    Left(t.m_pOffer, 0);
    EXPECT_EQ((Said{{"STR_TRADE_SOLT_FULL"}, 1000}), Heard());
    EXPECT_EQ(UITrade::kPickMode, pick.m_nMode) << "still held";
    Right(page, 7);
    EXPECT_EQ(CursorPickState::kModeNone, pick.m_nMode) << "a right click lets go of what is held";
    Right(page, 7);
    EXPECT_EQ((Said{{"STR_TRADE_FULL"}, 2000}), Heard());
    EXPECT_EQ(1, ViewCount(7));
    EXPECT_EQ(5, data.m_Trade.CountOffered());
}

TEST_F(PlayerTradeTest, MoneyMovesWithinItsLimitsAndShowsAtMostAMilliard) {
    UITrade& t = Open();
    UISysModalQuantity& box = t.m_MoneyBox;
    Notices();
    ClickOn(t.m_pBagMoneyButton);
    ASSERT_FALSE(box.IsHidden());
    EXPECT_EQ(UITrade::kBoxMoneyIn, t.GetBoxMode());
    struct Case {
        const char* name;
        const char* typed;
        int id;
        Said said;
        int32_t own, offered;
        std::string edit;  // what the edit holds after
        bool hidden;
    } cases[] = {
        {"nothing", "0", UISysModalQuantity::kMoneyOkId, {{"STR_TIP_INPUTNUM"}, 5000}, 100, 0, "0", false},
        {"above the bag's", "150", UISysModalQuantity::kMoneyOkId, {{"STR_TIP_INPUTNUM_ERR"}, 5000}, 100, 0, "0", false},
        {"sixty", "60", UISysModalQuantity::kMoneyOkId, {{}, -1}, 40, 60, "60", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Box(box, c.typed, c.id);
        EXPECT_EQ(c.said, Heard());
        EXPECT_EQ(c.own, data.m_Trade.GetOwnMoney());
        EXPECT_EQ(c.offered, data.m_Trade.GetOfferedMoney());
        EXPECT_EQ(c.edit, std::string(box.m_pEdit->GetText() ? box.m_pEdit->GetText() : ""));
        EXPECT_EQ(c.hidden, box.IsHidden());
    }
    EXPECT_EQ("40", Text(t.m_pBagMoney));
    EXPECT_EQ("60", Text(t.m_pOfferMoney));

    // Back from the offer: the spin off the limit is refused.
    ClickOn(t.m_pOfferMoneyButton);
    EXPECT_EQ(UITrade::kBoxMoneyOut, t.GetBoxMode());
    box.m_pSpin->SetMax(1000);
    box.m_pSpin->SetValue(61);
    box.m_pWindow->Notify(1, UISysModalQuantity::kMoneyNumScrollId, box.m_pSpin);
    EXPECT_EQ((Said{{"STR_TIP_ERR_OP"}, 2000}), Heard());
    Box(box, "60", UISysModalQuantity::kMoneyOkId);
    EXPECT_EQ(100, data.m_Trade.GetOwnMoney());
    EXPECT_EQ(0, data.m_Trade.GetOfferedMoney());
    // An offer larger than the bag ever held never lifts the money left
    // above the money at the start.
    data.m_Trade.SetOfferedMoney(500);
    ClickOn(t.m_pOfferMoneyButton);
    Box(box, "500", UISysModalQuantity::kMoneyOkId);
    EXPECT_EQ(100, data.m_Trade.GetOwnMoney());

    // No money left in the bag: nothing to offer.
    data.m_Trade.SetOwnMoney(0);
    ClickOn(t.m_pBagMoneyButton);
    EXPECT_EQ((Said{{"STR_TRADE_NO_MONEY"}, 2000}), Heard());

    // More than a milliard shows as one.
    Packet(PacketType::KELGP_G_TYPE_TRADECANCELLED, U32(7));
    FillBag(1500000000);
    Open();
    EXPECT_EQ("1000000000", Text(t.m_pBagMoney));
}

// Each click on the lock or confirm box: the trade state, the title, the
// confirm box and what goes out.
TEST_F(PlayerTradeTest, TheLockAndConfirmBoxesSendTheOfferItsWithdrawalAndTheConfirmation) {
    UITrade& t = Open();
    for (int cell : {0, 3, 4}) Right(t.m_pBagPage[0], cell);
    ClickOn(t.m_pBagMoneyButton);
    Box(t.m_MoneyBox, "50", UISysModalQuantity::kMoneyOkId);
    Requests();
    const std::string offer = U32(0) + U32(50) + char(3) + std::string(3, '\0') + U32(0) + U16(5) + U16(0) + U32(3) +
                              U16(1) + U16(0) + U32(4) + U16(2) + U16(0);
    const std::string zero = U32(0);
    struct Step {
        const char* name;
        wsCheckBox* box;
        int state, title, confirmShown;
        Record sent;
    } steps[] = {
        {"lock", t.m_pLock, UITrade::kLocked, 1, 1, {PacketType::KELGP_C_TYPE_TRADEOFFER, offer}},
        {"confirm", t.m_pConfirm, UITrade::kLocked, 1, 1, {PacketType::KELGP_C_TYPE_TRADECONFIRM, zero}},
        {"confirmation withdrawn", t.m_pConfirm, UITrade::kOpen, 0, 0, {PacketType::KELGP_C_TYPE_TRADEWITHDRAW, zero}},
        {"lock again", t.m_pLock, UITrade::kLocked, 1, 1, {PacketType::KELGP_C_TYPE_TRADEOFFER, offer}},
        {"unlock", t.m_pLock, UITrade::kOpen, 0, 0, {PacketType::KELGP_C_TYPE_TRADEWITHDRAW, zero}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        ClickOn(s.box);
        EXPECT_EQ(s.state, t.GetTradeState());
        EXPECT_EQ(s.title, t.m_pLockTitle->GetState());
        EXPECT_EQ(s.confirmShown, t.m_pConfirm->IsVisible() ? 1 : 0);
        if (s.state == UITrade::kOpen) {
            EXPECT_EQ(0, t.m_pLock->GetState());
        }
        const std::vector<Record> sent = Requests();
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ(s.sent.type, sent[0].type);
        EXPECT_EQ(s.sent.bytes, sent[0].bytes);
    }
    EXPECT_EQ(36u, offer.size());

    // The other side's notices set its two boxes; a withdrawal also takes
    // back the own confirmation while locked.
    ClickOn(t.m_pLock);
    ClickOn(t.m_pConfirm);
    struct Notice {
        uint16_t type;
        int locked, confirmed, ownConfirm;
    } notices[] = {{PacketType::KELGP_G_TYPE_TRADELOCKED, 1, 0, 1},
                   {PacketType::KELGP_G_TYPE_TRADECONFIRMED, 1, 1, 1},
                   {PacketType::KELGP_G_TYPE_TRADEOFFERRESET, 0, 0, 0},
                   {PacketType::KELGP_G_TYPE_TRADELOCKED, 1, 0, 0}};
    for (const Notice& n : notices) {
        SCOPED_TRACE(n.type);
        EXPECT_EQ(1, Packet(n.type, U32(0)));
        EXPECT_EQ(n.locked, t.m_pOtherLock->GetState());
        EXPECT_EQ(n.confirmed, t.m_pOtherConfirm->GetState());
        EXPECT_EQ(n.ownConfirm, t.m_pConfirm->GetState());
    }
    for (int i = 0; i < 20; ++i) Render(50);
    ektest::DumpFrame(*frame(), "Trade");

    // The close button asks to cancel and hides the dialog.
    Requests();
    t.OnCtrlNotify(1, UITrade::kCloseId, nullptr);
    EXPECT_FALSE(Shown(&t));
    std::vector<Record> sent = Requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(Record({PacketType::KELGP_C_TYPE_TRADECANCEL, zero}).bytes, sent[0].bytes);
    EXPECT_EQ(PacketType::KELGP_C_TYPE_TRADECANCEL, sent[0].type);
    // Opened before the bag came, it asks for the bag.
    state.m_bFlags[CPlayerDataState::kBagLoaded] = 0;
    Open();
    sent = Requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(PacketType::KELGP_C_TYPE_QUERYBAG, sent[0].type);
    EXPECT_EQ(zero, sent[0].bytes);
}

TEST_F(PlayerTradeTest, TheRequestBoxNamesTheRequesterAndItsCloseRequestRefuses) {
    UISysModalRequestTrade& box = *ui.TradeRequestBox();
    ASSERT_NE(nullptr, box.m_pWindow);
    EXPECT_STREQ("Quantity", box.m_pWindow->Name());
    EXPECT_EQ(dialogtest::Rect(800 - 215, 600 - 150, 211, 95), dialogtest::Rect(box.m_pWindow->m_tWndRect));
    EXPECT_EQ(kAnchorRight | kAnchorBottom, box.m_pWindow->m_nAnchor);

    // A name of 60 bytes: the text stops at 47.
    const std::string name(60, 'N');
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_TRADEREQUEST, U32(1) + U32(100001) + name + '\0'));
    ASSERT_TRUE(Shown(box.m_pWindow));
    EXPECT_EQ(std::string(47, 'N'), Text(box.m_pText));
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_TRADEREQUEST, U32(1) + U32(100001) + "Bob" + '\0'));
    EXPECT_EQ("BobSTR_REQ_TRADE", Text(box.m_pText));
    for (int i = 0; i < 10; ++i) Render(50);
    ektest::DumpFrame(*frame(), "TradeRequest");

    // The close request refuses: 98 {requester, 0}, the box hidden.
    box.m_pWindow->OnEvent(0xFF510001u, 0, 0);
    EXPECT_FALSE(Shown(box.m_pWindow));
    std::vector<Record> sent = Requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(98, sent[0].type);
    EXPECT_EQ(U32(100001) + U32(0), sent[0].bytes);
    // Its accept button accepts.
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_TRADEREQUEST, U32(1) + U32(100001) + "Bob" + '\0'));
    box.m_pWindow->Notify(1, UISysModalRequestTrade::kAcceptId, box.m_pWindow->GetControl(UISysModalRequestTrade::kAcceptId));
    sent = Requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(97, sent[0].type);
    EXPECT_EQ(U32(100001) + U32(0), sent[0].bytes);
}

}  // namespace
