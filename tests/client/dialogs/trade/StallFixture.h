// What the stall's tests share: records as bytes, a scene that records
// what the stall asks of it, and the stall over a bag of three items (two
// of them may be sold on a stall) with its windows on the desktop.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "client/data/CPlayerBag.h"
#include "client/dialogs/trade/StallHost.h"
#include "client/dialogs/trade/StallItemGrid.h"
#include "client/dialogs/trade/StallManager.h"
#include "client/shell/net/PacketTypes.h"
#include "tests/client/data/ModelFixture.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsEdit.h"

namespace stalltest {

using Bytes = std::string;

// Low byte first, and the shift binds tighter than the mask: 300 gives the bytes 2C 01.
inline Bytes U16(int v) { return Bytes{char(v & 0xFF), char(v >> 8 & 0xFF)}; }
inline Bytes U32(uint32_t v) { return U16(int(v & 0xFFFF)) + U16(int(v >> 16)); }
inline Bytes Zeros(size_t n) { return Bytes(n, '\0'); }

constexpr uint32_t kOwnId = 100001, kOwner = 100002;
// SetUp gives each of these ids its own item row; the middle one differs from the others in column
// 17.
constexpr int kSellable = 1001, kUnsellable = 1002, kStack = 1003;

// A goods record of a viewed stall: slot and count in the order the
// record type gives them, then n properties.
inline Bytes Goods(uint32_t item, uint32_t price, uint32_t key, int first, int second, int props = 0) {
    // The leading U32 makes the whole chain a string, so each char after it is appended as one
    // byte and not added as a number. The fixed part is 20 bytes.
    Bytes b = U32(item) + U32(0) + U32(price) + U32(key) + char(first) + char(second) + char(props) + '\0';
    // A property takes 16 bytes, so a record with two of them is 52 bytes long.
    for (int i = 0; i < props; ++i) b += U32(1) + U32(0) + U32(5) + Zeros(4);
    return b;
}

// Answers the stall's questions from plain fields that a test sets beforehand, and logs its orders
// as text or bytes to compare afterwards.
struct FakeHost : IStallHost {
    struct Sent {
        uint16_t type;
        Bytes bytes;
    };
    int Send(uint16_t type, const void* record, int length) override {
        // Copies the bytes, so the log stays valid after the caller's buffer is gone.
        sent.push_back({type, Bytes(static_cast<const char*>(record), size_t(length))});
        return 1;
    }
    void PostChat(int channel, const char* text) override { chat.push_back(std::to_string(channel) + " " + text); }
    void ShowNotice(const char* text, int ms) override { notices.push_back(std::string(text) + " " + std::to_string(ms)); }
    uint32_t OwnId() override { return kOwnId; }
    std::string NameOf(uint32_t id) override { return id == kOwner ? "Ann" : ""; }
    int IsTradeShown() override { return trade; }
    int IsRepairShown() override { return repair; }
    int InTeam() override { return team; }
    // Replaces the player's whole entry, while SetStallName appends to it, so a rename shows up
    // behind the last state.
    void SetPlayerStall(uint32_t id, int action, int stalling, const char* name) override {
        players[id] = std::to_string(action) + " " + std::to_string(stalling) + " " + name;
    }
    void SetStallName(uint32_t id, const char* name) override { players[id] += std::string(" renamed ") + name; }
    void OnOwnStallBegun() override { ++begun; }
    void RefreshBagViews() override { ++bagViews; }
    void SetMessengerStatus(int s) override { status = s; }

    std::vector<Sent> sent;
    std::vector<std::string> chat, notices;
    std::map<uint32_t, std::string> players;
    int trade = 0, repair = 0, team = 0, begun = 0, bagViews = 0, status = -1;
};

class StallTest : public modeltest::ModelFixture {
public:
    void SetUp() override {
        ModelFixture::SetUp();
        std::vector<tablestest::Columns> items;
        for (int id : {kSellable, kUnsellable, kStack}) {
            // Columns that are not set below keep the sample row's values.
            std::vector<std::string> row = tabledata::SampleRow("ItemLib.csv");
            row[0] = std::to_string(id);
            row[3] = "700";  // the suggested price
            row[4] = "200";
            // The column that decides whether an item may be sold on a stall: with "1" its page
            // cell stays hidden, with "3" it is offered.
            row[17] = id == kUnsellable ? "1" : "3";
            items.push_back(row);
        }
        WriteRows("ItemLib.csv", items);
        Load();
        ImageAt("UIGame/Icon/sword.mgff", "sword", 32, 32, uitest::kRed);
        ImageAt("UIGame/UIStall/PutOnBK.mgff", "putonbk", 242, 485, uitest::kGrey);
        ImageAt("UIGame/UIStall/UIGetBK.mgff", "getbk", 240, 286, uitest::kBlue);
        bag.Bind(&tables, &tooltip, &player);
        bag.SetCapacity(40);
        bag.SetMoney(1000);
        // A failure here ends SetUp and gtest skips the test body, so no test runs on a stall that
        // was not created.
        ASSERT_EQ(1, stall.Create(nullptr, &bag, &tables, &mgr()));
        stall.SetHost(&host);
        stall.SetTooltip(&tooltip);
    }
    void TearDown() override {
        // The stall goes first, because it was created on the base fixture's tables and window
        // manager.
        stall.Destroy();
        ModelFixture::TearDown();
    }

    void Packet(uint16_t type, const Bytes& record) {
        // Each packet sent through here must be accepted with 1, so a record the stall turns down
        // fails the test at once.
        EXPECT_EQ(1, stall.OnPacket(type, reinterpret_cast<const unsigned char*>(record.data()), record.size()));
    }
    void Begin() { Packet(PacketType::KELGP_G_TYPE_STALLBEGUN, U32(kOwnId) + '\0' + "Shop" + '\0'); }
    // Calls the command handler directly, without the mouse, so it also reaches a button whose
    // window is hidden.
    void Click(wsDialogBase* d, int id, int code = wsButton::kNotifyClick) { stall.OnDlgCommand(d, code, id, d->GetControl(id)); }
    // A grid's report for a cell.
    void Grid(wsDialogBase* d, int id, int cell, int code) {
        auto* grid = static_cast<StallItemGrid*>(d->GetControl(id));
        // The report carries no cell number, so the cell has to be set on the grid before the
        // handler runs.
        grid->SetCell(cell);
        stall.OnDlgCommand(d, code, id, grid);
    }
    // The box must have been opened by a grid report first, as that report chose the item this
    // count and price are for.
    void PutOnBox(const char* count, const char* price) {
        stall.m_pQtyPriceDlg->m_pQty->SetText(count);
        stall.m_pQtyPriceDlg->m_pPrice->SetText(price);
        Click(stall.m_pQtyPriceDlg, kStallQtyPriceOkId);
    }
    // Gives the records in the order they were sent, or an empty vector if there were none of this
    // type.
    std::vector<Bytes> Sent(uint16_t type) {
        std::vector<Bytes> out;
        for (const auto& s : host.sent)
            if (s.type == type)
                out.push_back(s.bytes);
        return out;
    }
    // Returns the last notice and forgets them all, so a second call gives "" until the stall
    // shows a new one.
    std::string Notice() {
        std::string last = host.notices.empty() ? "" : host.notices.back();
        host.notices.clear();
        return last;
    }

    // Members are destroyed in reverse order, so the stall goes before the bag and the host it
    // points to.
    CPlayerBag bag;
    FakeHost host;
    StallManager stall;
};

}  // namespace stalltest
