/*
 * Applies NPC, shop, trade and duel packets to the client's data, then asks the host to show the
 * result. The table near the end picks the handler by packet type, and a handler that reads fields
 * here passes a record lacking one to DropShortRecord. The handlers share the trade, duel, shop
 * and bag data, so packets build on one another: TradeComplete settles the sums held in the trade
 * data, and DuelReady divides the duel's stake by the head counts DuelStart stored.
 */
#include "client/mainscene/ui/handlers/TradeNpcDuelPackets.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "client/data/CGameDataSet.h"
#include "client/data/CIDParseTool.h"
#include "client/data/CPlayerData.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/net/PacketWriter.h"

namespace {

// Gives 0 while there is no own player, so the comparisons below then treat a nonzero id as
// somebody else's.
uint32_t OwnId(MapUIContext& c) { return c.player ? c.player->m_Info.m_nId : 0; }

// Mode and count sit at offsets 4 and 5, the entries start at 8. Each entry is a 16-bit length,
// the text and padding. In mode 1 the first entry is plain white text and the later ones are
// links; in mode 0 all are links. Another mode yields an empty text, but the page still opens.
int NpcText(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint8_t mode, count;
    if (!(in.Seek(4) && in.U8(&mode) && in.U8(&count) && in.Seek(8)))
        return DropShortRecord(c, "NpcText", type, n);
    // A record without entries leaves the former text in place and opens no page.
    if (count == 0)
        return 1;
    std::string text;
    for (int k = 0; k < count; ++k) {
        const size_t start = in.Offset();
        uint16_t length;
        // A bad entry ends the loop only, so the entries read before it are still shown.
        if (!in.U16(&length) || length > in.Remaining()) {
            c.host->Log(100, FormatGbk(128, "NPC text entry %d runs past the record", k));
            break;
        }
        // The copy takes the full stated length and is then cut at its first zero byte, so zeros
        // inside the field don't end up in the joined text.
        std::string entry(reinterpret_cast<const char*>(r + in.Offset()), length);
        entry.resize(std::strlen(entry.c_str()));
        if (mode == 1 && k == 0)
            text += "#FFFFFF#" + entry + "\n";
        else if (mode == 0 || mode == 1)
            text += "#ABB5FC#[URL]" + entry + "[/URL]\n";
        // The length field and text together are rounded up to a multiple of 4: a length of 5
        // takes 7 bytes and steps 8, a length of 6 steps exactly 8.
        const size_t size = std::max<size_t>((size_t(length) + 5) / 4 * 4, 2 + size_t(length));
        // The step is capped at the record's end because the last entry may come without its
        // padding.
        if (!in.Seek(std::min(start + size, n)))
            break;
    }
    c.npcText = text;
    c.host->OpenNpcPage();
    return 1;
}

// Mode 0 opens the buying side for the goods list the record names, mode 1 the selling side; other
// modes do nothing.
int ShopOpened(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint8_t mode, list;
    if (!(in.Seek(4) && in.U8(&mode) && in.U8(&list)))
        return DropShortRecord(c, "ShopOpened", type, n);
    if (mode == 0) {
        CIDParseTool* tables = c.data->GetTables();
        // Missing tables give -1, which the test below treats like an empty list: the goods are
        // reset to none and the shop opens with 0.
        const int count = tables ? tables->GetTradeItemCount(list) : -1;
        c.data->m_ShopBuy.ResetGoods(count < 1 ? 0 : count);
        if (count < 1) {
            c.host->OpenNpcShop(0);  // empty, no talk mode
            return 1;
        }
        c.data->m_ShopBuy.LoadShop(list);
        c.host->OpenNpcShop(count);
    } else if (mode == 1) {
        c.host->OpenNpcSell();
    }
    return 1;
}

// Results 1 and 2 only show a notice. Result 0 also books the signed change: a negative one is
// spent in the shop's currency, otherwise it is added to the bag's money.
int ShopResult(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    int32_t change;
    uint8_t result;
    if (!(in.Seek(4) && in.I32(&change) && in.U8(&result)))
        return DropShortRecord(c, "ShopResult", type, n);
    if (result == 1) {
        c.host->ShowNotice(c.host->Text("STR_ITEMSOLT_FULL"), 1000);
    } else if (result == 2) {
        c.host->ShowNotice(c.host->Text("STR_MONEY_FAILED"), 1000);
    } else if (result == 0) {
        c.host->ShowNotice(c.host->Text("STR_TRADE_SCUESS"), 1000);
        c.host->PlaySound("sound\\8050147.wav");
        if (change < 0) {
            // A change of -250 spends 250. INT32_MIN has no positive counterpart in 32 bits, so it
            // spends INT32_MAX instead of overflowing on negation.
            if (CurrencyKind* currency = c.data->m_ShopBuy.GetCurrency())
                currency->Spend(change == INT32_MIN ? INT32_MAX : -change);
        } else {
            // The sum is formed unsigned because signed overflow is undefined in C++.
            c.data->m_Bag.SetMoney(int32_t(uint32_t(c.data->m_Bag.GetMoney()) + uint32_t(change)));
            c.data->m_Bag.NotifyMoneyChanged();
        }
    }
    return 1;
}

// The name fills the record from offset 8 to its end, so its length is n - 8; the two reads before
// it ensure that n is at least 8.
int TradeRequest(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint32_t value, requester;
    if (!(in.U32(&value) && in.U32(&requester)))
        return DropShortRecord(c, "TradeRequest", type, n);
    char name[260] = {};
    CopyGbk(name, sizeof name, reinterpret_cast<const char*>(r + 8), n - 8);
    // An automatic refusal returns before the trade data is touched, so nothing of the refused
    // request is stored.
    if (!c.acceptTrade) {
        SendIdAnswer(c, PacketType::KELGP_C_TYPE_TRADEREFUSE, requester);
        c.host->PostChat(9, FormatGbk(260, c.host->Text("STR_AUTO_REJECT_TRADE"), name).c_str());
        return 1;
    }
    if (c.player)
        c.data->m_Trade.SetOtherName(name);
    c.data->m_Trade.SetRequest(requester, value);
    c.host->ShowTradeRequest(name);
    return 1;
}

int TradeCancelled(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint32_t player;
    if (!in.U32(&player))
        return DropShortRecord(c, "TradeCancelled", type, n);
    c.data->m_Trade.ClearOtherName();
    c.host->ShowTradeDialog(0);
    // The notice is for the other side's cancelling only; a player who cancelled sees just the
    // dialog close.
    if (player != OwnId(c))
        c.host->ShowNotice(c.host->Text("STR_TRADE_CANCEL"), 1000);
    return 1;
}

int TradeOffer(MapUIContext& c, uint16_t, const unsigned char* r, size_t n) {
    c.data->m_Trade.SetOtherOffer(r, n);
    c.host->RefreshTrade();
    return 1;
}

int TradeComplete(MapUIContext& c, uint16_t, const unsigned char*, size_t) {
    TradeData& t = c.data->m_Trade;
    t.ClearOtherName();
    c.host->ShowTradeDialog(0);
    const int32_t own = t.GetOfferedMoney(), other = t.GetOtherMoney();
    if (own > 0 || other > 0) {
        // The sum is done in 64 bits and then clamped to the 32-bit range. With 100 in the bag, 50
        // received and 30 given, the bag ends at 120.
        const int64_t money = int64_t(c.data->m_Bag.GetMoney()) + other - own;
        c.data->m_Bag.SetMoney(int32_t(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, money))));
    }
    c.data->m_Bag.NotifyMoneyChanged();
    const char* done = c.host->Text("STR_TRADE_COMPLETE");
    c.host->PostChat(7, done);
    c.host->ShowNotice(done, 5000);
    return 1;
}

// The record carries only the challenger's id, at offset 0, and the kind at 12; the name comes
// from the scene and stays empty without one. As with trades, a refusal is sent before any duel
// data changes.
int DuelChallenge(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint32_t challenger;
    uint8_t kind;
    if (!(in.U32(&challenger) && in.Seek(8) && in.U8(&kind)))
        return DropShortRecord(c, "DuelChallenge", type, n);
    char name[260] = {};
    if (c.scene) {
        const std::string found = c.scene->NameOf(challenger);
        CopyGbk(name, sizeof name, found.c_str(), found.size());
    }
    if (!c.acceptDuel) {
        SendIdAnswer(c, PacketType::KELGP_C_TYPE_DUELREFUSE, challenger);
        c.host->PostChat(9, FormatGbk(260, c.host->Text("STR_AUTO_REJECT_PK"), name).c_str());
        return 1;
    }
    c.data->m_Duel.SetChallenger(name);
    c.data->m_Duel.SetChallengerId(challenger);
    c.host->Refresh(MapView::kDuelRequest, int(kind));
    return 1;
}

// The arrangement's rows: at most 5 a side.
int DuelStart(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint32_t countA, countB;
    if (!(in.Seek(4) && in.U32(&countA) && in.U32(&countB)))
        return DropShortRecord(c, "DuelStart", type, n);
    DuelData& duel = c.data->m_Duel;
    duel.ClearRows();
    bool ownOnA = false;
    for (int side = 0; side < 2; ++side) {
        const uint32_t count = side ? countB : countA;
        for (uint32_t k = 0; k < count; ++k) {
            SDuelRow row;
            char name[16];
            if (!(in.U32(&row.id) && in.U16(&row.level) && in.U8(&row.profession) && in.Bytes(name, 16) && in.Skip(1)))
                return DropShortRecord(c, "DuelStart", type, n);
            if (side == 0 && row.id == OwnId(c))
                ownOnA = true;
            CopyGbk(row.name, sizeof row.name, name, 16);
            duel.AddRow(side, row);
        }
    }
    // The own side is B unless the own id was found among A's rows. The counts stored are those of
    // the record, and DuelReady later divides by them.
    duel.SetParticipants(ownOnA ? DuelData::kSideA : DuelData::kSideB, int32_t(countA), int32_t(countB));
    c.host->Refresh(MapView::kDuelDialog, 1);
    return 1;
}

// Another player's state only updates the view; the stake flag and the bag change for the own
// player alone, and money moves only in state 0.
int DuelReady(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint32_t player;
    uint8_t state;
    if (!(in.Seek(4) && in.U32(&player) && in.U8(&state)))
        return DropShortRecord(c, "DuelReady", type, n);
    c.data->m_Duel.SetReadyPlayer(player);
    c.host->Refresh(MapView::kDuelReady, state);
    if (player != OwnId(c))
        return 1;
    CPlayerBag& bag = c.data->m_Bag;
    DuelData& duel = c.data->m_Duel;
    const int32_t s = duel.GetStake();
    // Whole-number shares leave a remainder, which falls to the leader: a stake of 100 among three
    // on side A is 33 each and 34 for the leader.
    const bool leader = duel.GetLeader() == player;
    // A side without participants takes no share.
    const int32_t nA = duel.GetCountA(), nB = duel.GetCountB();
    if (state == 1) {
        duel.SetStakeSet(true);
    } else if (state == 2) {
        duel.SetStakeSet(false);
    } else if (state == 0) {
        if (duel.IsStakeSet() && nA > 0)
            bag.SetMoney(bag.GetMoney() + s / nA + (leader ? s % nA : 0));
        duel.SetStakeSet(false);
        const int32_t divisor = duel.GetOwnSide() == DuelData::kSideA ? nA : nB;
        if (divisor > 0)
            bag.SetMoney(bag.GetMoney() - s / divisor);
        if (leader && nA > 0)
            bag.SetMoney(bag.GetMoney() - s % nA);
    }
    bag.NotifyMoneyChanged();
    return 1;
}

// Without a scene the other side's name stays as it was, for example as TradeRequest stored it.
int TradeStart(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint32_t other;
    if (!(in.Seek(4) && in.U32(&other)))
        return DropShortRecord(c, "TradeStart", type, n);
    if (c.scene) {
        const std::string name = c.scene->NameOf(other);
        char copy[128] = {};
        CopyGbk(copy, sizeof copy, name.c_str(), name.size());
        c.data->m_Trade.SetOtherName(copy);
    }
    if (c.player) {
        // One byte longer than the name field, so a name that fills the field still has room for
        // its ending zero.
        char own[sizeof c.player->m_Info.m_szName + 1] = {};
        CopyGbk(own, sizeof own, c.player->m_Info.m_szName, sizeof c.player->m_Info.m_szName);
        c.data->m_Trade.SetOwnName(own);
    }
    c.host->ShowTradeDialog(1);
    return 1;
}

int TradeLocks(MapUIContext& c, uint16_t type, const unsigned char*, size_t) {
    if (type == PacketType::KELGP_G_TYPE_TRADEOFFERRESET)
        c.data->m_Trade.ClearOtherOffer();
    // The reset passes 0 and the other two types their distance from it, so the view's state
    // depends on how these packet types are numbered.
    c.host->SetTradeOtherSide(type - PacketType::KELGP_G_TYPE_TRADEOFFERRESET);
    return 1;
}

int DuelStake(MapUIContext& c, uint16_t type, const unsigned char* r, size_t n) {
    PacketReader in(r, n);
    uint32_t player, value = 0;
    // Only the A type needs a value; for the B type the test stops before reading one and value
    // stays 0.
    if (!(in.Seek(4) && in.U32(&player) && (type == PacketType::KELGP_G_TYPE_DUELSTAKEB || in.U32(&value))))
        return DropShortRecord(c, "DuelStake", type, n);
    DuelData& duel = c.data->m_Duel;
    const int side = duel.FindSide(player);
    if (player == OwnId(c))
        duel.SetStakeSet(type == PacketType::KELGP_G_TYPE_DUELSTAKEA);
    if (type == PacketType::KELGP_G_TYPE_DUELSTAKEA)
        duel.AddStake(int32_t(value));
    else if (side)
        duel.ClearStake();
    // The side goes into the bits above the low byte and the set flag into bit 0: side 1 gives 257
    // with a stake added and 256 with it cleared. A player found on no side refreshes nothing.
    if (side)
        c.host->Refresh(MapView::kDuelStake, side << 8 | (type == PacketType::KELGP_G_TYPE_DUELSTAKEA ? 1 : 0));
    return 1;
}

int DuelClosed(MapUIContext& c, uint16_t, const unsigned char*, size_t n) {
    if (n == 0)
        return 1;
    c.data->m_Duel.Close();
    c.host->Refresh(MapView::kDuelDialog, 0);
    return 1;
}

// TradeLocks and DuelStake stand in several rows and tell their cases apart by the type they are
// given.
constexpr MapUIHandlerRow kRows[] = {
    {PacketType::KELGP_G_TYPE_NPCTEXT, NpcText},
    {PacketType::KELGP_G_TYPE_NPCSHOPOPEN, ShopOpened},
    {PacketType::KELGP_G_TYPE_NPCSHOPRESULT, ShopResult},
    {PacketType::KELGP_G_TYPE_TRADEREQUEST, TradeRequest},
    {PacketType::KELGP_G_TYPE_TRADECANCELLED, TradeCancelled},
    {PacketType::KELGP_G_TYPE_TRADEOFFER, TradeOffer},
    {PacketType::KELGP_G_TYPE_TRADECOMPLETE, TradeComplete},
    {PacketType::KELGP_G_TYPE_DUELCHALLENGE, DuelChallenge},
    {PacketType::KELGP_G_TYPE_DUELSTART, DuelStart},
    {PacketType::KELGP_G_TYPE_DUELREADY, DuelReady},
    {PacketType::KELGP_G_TYPE_TRADESTART, TradeStart},
    {PacketType::KELGP_G_TYPE_TRADEOFFERRESET, TradeLocks},
    {PacketType::KELGP_G_TYPE_TRADELOCKED, TradeLocks},
    {PacketType::KELGP_G_TYPE_TRADECONFIRMED, TradeLocks},
    {PacketType::KELGP_G_TYPE_DUELSTAKEA, DuelStake},
    {PacketType::KELGP_G_TYPE_DUELSTAKEB, DuelStake},
    {PacketType::KELGP_G_TYPE_DUELCLOSED, DuelClosed},
};

}  // namespace

const MapUIHandlerTable& TradeNpcDuelHandlers() {
    // The row count follows from the array's size, so a new packet needs only a new row.
    static const MapUIHandlerTable table{kRows, sizeof kRows / sizeof kRows[0]};
    return table;
}

// The buffer is exactly the two 32-bit fields; another field needs a larger one.
void SendIdAnswer(MapUIContext& c, uint16_t type, uint32_t id) {
    unsigned char record[8];
    PacketWriter out(record, sizeof record);
    out.U32(id);
    out.U32(0);
    c.host->Send(type, record, int(out.Finish()));
}
