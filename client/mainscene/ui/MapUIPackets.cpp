// The map scene's UI pre-dispatcher: every record the scene's pump takes
// from the network client passes here first. The newbie help sees it
// first and the player data decoder reads the own player's records; then
// the manager's own rows (the own player's entry, the battlefield, the
// family, the relations, the account services, the market, repair, the
// protection boxes, ...) answer their types, and after them the handler
// tables (the own player, the skills and tasks, the trades, the mall, the
// pets, the status effects and notices); types without a handler go to
// the team and then the bank. A manager without its models still gives
// each row's result.
#include <algorithm>
#include <iterator>
#include <string>

#include "base/ekFormat.h"
#include "base/ekReport.h"
#include "client/data/CGameDataSet.h"
#include "client/data/CPlayerData.h"
#include "client/data/RelationData.h"
#include "client/dialogs/character/CUIEquipDlg.h"
#include "client/dialogs/character/CUIPropertyDlg.h"
#include "client/dialogs/character/UIShortcutBar.h"
#include "client/dialogs/maps/CUIGreenHand.h"
#include "client/dialogs/maps/UIQuestion.h"
#include "client/dialogs/maps/UISystemSet.h"
#include "client/dialogs/social/CUIChat.h"
#include "client/dialogs/social/CUIFamily.h"
#include "client/dialogs/social/CUITeam.h"
#include "client/dialogs/social/UIBattleField.h"
#include "client/dialogs/social/UIBoard.h"
#include "client/dialogs/social/UIStatistics.h"
#include "client/dialogs/trade/MallDialogs.h"
#include "client/dialogs/trade/NpcShopDialogs.h"
#include "client/dialogs/trade/UIAccountServer.h"
#include "client/dialogs/trade/UIBank.h"
#include "client/dialogs/trade/UIRecipe.h"
#include "client/dialogs/trade/UIRepair.h"
#include "client/mainscene/ui/MapUIHost.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "client/mainscene/ui/handlers/MallItemPackets.h"
#include "client/mainscene/ui/handlers/OwnPlayerPackets.h"
#include "client/mainscene/ui/handlers/PetPackets.h"
#include "client/mainscene/ui/handlers/SkillTaskPackets.h"
#include "client/mainscene/ui/handlers/StatusRelationPackets.h"
#include "client/mainscene/ui/handlers/TradeNpcDuelPackets.h"
#include "client/shell/core/GameConsole.h"
#include "client/login/UIProtectDlg.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/net/PacketWriter.h"
#include "client/shell/text/GameString.h"
#include "client/shell/text/GameStringSlots.h"
#include "client/world/CursorPickState.h"
#include "engine/image/ekCursor.h"
#include "ui/controls/wsEdit.h"
#include "ui/core/wsWndMgr.h"

namespace {

// Carries a network record from the pump to the one place that answers it, and hands back whether
// the pump should go on with it. OnPacket cuts the packet into type, record and length; Dispatch
// then tries its stages in a fixed order, and the first one to answer ends the walk. The sorted
// rows in PacketRows are found by binary search, the handler tables through RunHandler, and the
// rest falls to DefaultChain. The stages share the manager's models, context and dialog pointers,
// many of which may be null, so handlers test them before use.
enum Result { kPassOn = 0, kConsumed = 1, kChain = 2 };

// Both ends belong to the range, and a single type is written with the same value twice. Types
// that lie between the two ends are covered as well, even though the table doesn't name them.
struct Range {
    uint16_t first, last;
    Result result;
};

// The types of the handler tables and the result each gives the scene's
// pump; a manager without its models (before Init, after Release) drops
// the record with a log line and still gives that result.
constexpr Range kModelRows[] = {
    {PacketType::KELGP_G_TYPE_NPCTEXT, PacketType::KELGP_G_TYPE_NPCTEXT, kConsumed},
    {PacketType::KELGP_G_TYPE_PROFESSION, PacketType::KELGP_G_TYPE_PROFESSION, kConsumed},
    {PacketType::KELGP_G_TYPE_PLAYERSP, PacketType::KELGP_G_TYPE_PLAYERSP, kConsumed},
    {PacketType::KELGP_G_TYPE_BAGCAPACITY, PacketType::KELGP_G_TYPE_ACCOUNTITEMADDED, kConsumed},
    {PacketType::KELGP_G_TYPE_BAGSLOTDETAIL, PacketType::KELGP_G_TYPE_ITEMUSERESULT, kConsumed},
    {PacketType::KELGP_G_TYPE_LETTER, PacketType::KELGP_G_TYPE_LETTER, kConsumed},
    {PacketType::KELGP_G_TYPE_VEHICLEBAR, PacketType::KELGP_G_TYPE_VEHICLEITEMS, kConsumed},
    {PacketType::KELGP_G_TYPE_NPCSHOPOPEN, PacketType::KELGP_G_TYPE_NPCSHOPRESULT, kConsumed},
    {PacketType::KELGP_G_TYPE_SKILLLEARNED, PacketType::KELGP_G_TYPE_SKILLLEARNED, kConsumed},
    {PacketType::KELGP_G_TYPE_TRADESTART, PacketType::KELGP_G_TYPE_TRADECOMPLETE, kConsumed},
    {PacketType::KELGP_G_TYPE_PLAYERATTRIBUTES, PacketType::KELGP_G_TYPE_FLYNOTE, kConsumed},
    {PacketType::KELGP_G_TYPE_PETVITALS, PacketType::KELGP_G_TYPE_PETVITALS, kPassOn},
    {PacketType::KELGP_G_TYPE_MORALITY, PacketType::KELGP_G_TYPE_MORALITY, kConsumed},
    {PacketType::KELGP_G_TYPE_PLAYERACTIONSTATE, PacketType::KELGP_G_TYPE_PLAYERACTIONSTATE, kPassOn},
    {PacketType::KELGP_G_TYPE_TASKACCEPTED, PacketType::KELGP_G_TYPE_SUBTASKDONE, kConsumed},
    {PacketType::KELGP_G_TYPE_TASKREMOVED, PacketType::KELGP_G_TYPE_TASKREMOVED, kConsumed},
    {PacketType::KELGP_G_TYPE_LEVELUP, PacketType::KELGP_G_TYPE_LEVELUP, kPassOn},
    {PacketType::KELGP_G_TYPE_DUELSTART, PacketType::KELGP_G_TYPE_DUELREADY, kConsumed},
    {PacketType::KELGP_G_TYPE_NEWPET, PacketType::KELGP_G_TYPE_PETLEVELUP, kConsumed},
    {PacketType::KELGP_G_TYPE_PETLEARNINGLEVELUP, PacketType::KELGP_G_TYPE_PETSKILLPOINTS, kConsumed},
    {PacketType::KELGP_G_TYPE_PROFESSIONLEARNED, PacketType::KELGP_G_TYPE_PROFESSIONEXP, kConsumed},
    {PacketType::KELGP_G_TYPE_CRAFTLEVELUP, PacketType::KELGP_G_TYPE_CRAFTLEVELUP, kPassOn},
    {PacketType::KELGP_G_TYPE_RECIPELIST, PacketType::KELGP_G_TYPE_RECIPELIST, kConsumed},
    {PacketType::KELGP_G_TYPE_NEWRECIPE, PacketType::KELGP_G_TYPE_NEWRECIPE, kConsumed},
    {PacketType::KELGP_G_TYPE_EFFECTLEVELS, PacketType::KELGP_G_TYPE_EFFECTBYCODE, kConsumed},
    {PacketType::KELGP_G_TYPE_FREEPOINTS, PacketType::KELGP_G_TYPE_EFFECT1015, kConsumed},
    {PacketType::KELGP_G_TYPE_SERVERTIME, PacketType::KELGP_G_TYPE_SERVERTIME, kConsumed},
    {PacketType::KELGP_G_TYPE_MALLPAGE, PacketType::KELGP_G_TYPE_MALLCURRENCY, kConsumed},
    {PacketType::KELGP_G_TYPE_ACCOUNTITEMTAKEN, PacketType::KELGP_G_TYPE_ACCOUNTBARREFRESH, kConsumed},
    {PacketType::KELGP_G_TYPE_EFFECTS1016TO1018, PacketType::KELGP_G_TYPE_EFFECTS1016TO1018, kConsumed},
    {PacketType::KELGP_G_TYPE_EFFECT1008OR1009, PacketType::KELGP_G_TYPE_ITEMSRECEIVED, kConsumed},
    {PacketType::KELGP_G_TYPE_INSTANTTASKLIST, PacketType::KELGP_G_TYPE_INSTANTTASKTIMER, kConsumed},
    {PacketType::KELGP_G_TYPE_EXPITEM, PacketType::KELGP_G_TYPE_DAILYITEM, kConsumed},
    {PacketType::KELGP_G_TYPE_RELATIONLIST, PacketType::KELGP_G_TYPE_RELATIONLIST, kConsumed},
    {PacketType::KELGP_G_TYPE_PLAYERDESCRIPTION, PacketType::KELGP_G_TYPE_PLAYERDESCRIPTION, kConsumed},
    {PacketType::KELGP_G_TYPE_SHORTCUTLIST, PacketType::KELGP_G_TYPE_SHORTCUTLIST, kConsumed},
    {PacketType::KELGP_G_TYPE_TRADEREQUEST, PacketType::KELGP_G_TYPE_TRADEREQUEST, kConsumed},
    {PacketType::KELGP_G_TYPE_TRADECANCELLED, PacketType::KELGP_G_TYPE_TRADECANCELLED, kConsumed},
    {PacketType::KELGP_G_TYPE_STALLBEGUN, PacketType::KELGP_G_TYPE_STALLBEGUN, kPassOn},
    {PacketType::KELGP_G_TYPE_EQUIPCHANGE, PacketType::KELGP_G_TYPE_ITEMCOUNTLOWERED, kConsumed},
    {PacketType::KELGP_G_TYPE_ITEMDELETE, PacketType::KELGP_G_TYPE_ITEMDELETE, kPassOn},
    {PacketType::KELGP_G_TYPE_POINTSSPENT, PacketType::KELGP_G_TYPE_POINTSSPENT, kConsumed},
    {PacketType::KELGP_G_TYPE_DUELCHALLENGE, PacketType::KELGP_G_TYPE_DUELCHALLENGE, kConsumed},
    {PacketType::KELGP_G_TYPE_DUELSTAKEA, PacketType::KELGP_G_TYPE_DUELCLOSED, kConsumed},
    {PacketType::KELGP_G_TYPE_TASKREMOVEDBYID, PacketType::KELGP_G_TYPE_TASKREMOVEDBYID, kConsumed},
    {PacketType::KELGP_G_TYPE_FIGHTPET, PacketType::KELGP_G_TYPE_FIGHTPET, kConsumed},
    {PacketType::KELGP_G_TYPE_SHOWPET, PacketType::KELGP_G_TYPE_SHOWPET, kPassOn},
    {PacketType::KELGP_G_TYPE_PETSKILLLEARNED, PacketType::KELGP_G_TYPE_PETSKILLLEARNED, kConsumed},
    {PacketType::KELGP_G_TYPE_VEHICLEMOUNTED, PacketType::KELGP_G_TYPE_VEHICLELEFT, kConsumed},
    {PacketType::KELGP_G_TYPE_PETREFRESH, PacketType::KELGP_G_TYPE_PETREFRESH, kConsumed},
    {PacketType::KELGP_G_TYPE_EFFECTREMOVED, PacketType::KELGP_G_TYPE_EFFECTREMOVED, kConsumed},
    {PacketType::KELGP_G_TYPE_PETBANKOPEN, PacketType::KELGP_G_TYPE_PETBANKCAPACITY, kConsumed},
    {PacketType::KELGP_G_TYPE_ENHANCERESULT, PacketType::KELGP_G_TYPE_ENHANCERESULT, kConsumed},
};

// A plain walk in which the first matching range wins, so the ranges need no order. Dispatch asks
// only after RunHandler has run nothing.
const Range* FindModelRow(uint16_t type) {
    for (const Range& r : kModelRows)
        if (type >= r.first && type <= r.last)
            return &r;
    return nullptr;
}

// The records of the own player's data among the rows: the player data
// decoder reads them before their handler.
bool IsPlayerDataRecord(uint16_t type) {
    // This list is independent of who answers the type: PETLEARNEXP has a manager row and
    // PETVITALS a model row, yet both are decoded. A type left out here reaches its handler
    // without the decoder having read the record, so a handler that shows player data would show
    // the old figures.
    switch (type) {
        case PacketType::KELGP_G_TYPE_PLAYERINIT:
        case PacketType::KELGP_G_TYPE_PLAYERINITAGAIN:
        case PacketType::KELGP_G_TYPE_PLAYERSP:
        case PacketType::KELGP_G_TYPE_PLAYERATTRIBUTES:
        case PacketType::KELGP_G_TYPE_WEAPONSKILLS:
        case PacketType::KELGP_G_TYPE_MAGICLEVELS:
        case PacketType::KELGP_G_TYPE_SKILLLEVELS:
        case PacketType::KELGP_G_TYPE_PLAYEREXP:
        case PacketType::KELGP_G_TYPE_PETVITALS:
        case PacketType::KELGP_G_TYPE_PETLEARNEXP:
        case PacketType::KELGP_G_TYPE_LEVELUP:
        case PacketType::KELGP_G_TYPE_NEWPET:
        case PacketType::KELGP_G_TYPE_PETUPDATE:
        case PacketType::KELGP_G_TYPE_PROFESSIONLEARNED:
        case PacketType::KELGP_G_TYPE_PRODUCEBRANCH:
        case PacketType::KELGP_G_TYPE_PROFESSIONEXP:
        case PacketType::KELGP_G_TYPE_CRAFTLEVELUP:
        case PacketType::KELGP_G_TYPE_RECIPELIST:
        case PacketType::KELGP_G_TYPE_NEWRECIPE:
        case PacketType::KELGP_G_TYPE_ATTRIBUTESRESET:
        case PacketType::KELGP_G_TYPE_FREEPOINTS:
        case PacketType::KELGP_G_TYPE_POINTSSPENT:
        case PacketType::KELGP_G_TYPE_FIGHTPET:
        case PacketType::KELGP_G_TYPE_SHOWPET:
            return true;
        default:
            return false;
    }
}

// The edit is emptied before the window is shown, so a box opened a second time doesn't come up
// with the text typed before. A box the manager doesn't know as a window is left alone.
void ShowEmptied(wsWndMgr* manager, UIProtectDlg* box) {
    if (!manager || !box || !manager->IsWindow(box))
        return;
    if (box->m_pEdit)
        box->m_pEdit->SetText("");
    manager->ShowWindow(box, 1);
}

}  // namespace

// The two marker values stand for no real packet and are turned away before the header is read
// from them.
int clMapUIMgr::OnPacket(intptr_t packet) {
    if (packet == CKelGameClient::kNoPacket || packet == CKelGameClient::kClosedPacket)
        return 0;
    const SKelGPHeader header = CKelGameClient::PacketHeader(packet);
    // The size is kept signed on purpose: a frame 3 bytes shorter than its header gives -3, which
    // becomes length 0. Converted straight to size_t it would turn into a huge length and the
    // readers would run past the record.
    const int32_t size = header.FrameSize() - SKelGPHeader::kSize;
    return Dispatch(header.wType, CKelGameClient::PacketRecord(packet), size > 0 ? size_t(size) : 0);
}

void clMapUIMgr::HideMallBars() {
    // The casts give the two pointers one common type, which the braced list needs. Bars that are
    // already hidden are skipped, so ShowWindow is called only for a real change.
    for (wsDialogBase* w : {static_cast<wsDialogBase*>(m_pStore), static_cast<wsDialogBase*>(m_pAccountItemBar)})
        if (w && m_pWndMgr && m_pWndMgr->IsWindow(w) && w->IsVisible())
            m_pWndMgr->ShowWindow(w, 0);
}

// The types the manager answers itself, before the handler tables: one
// row per type in type order, each giving the pump's result.
struct clMapUIMgr::PacketRows {
    using Handler = int (*)(clMapUIMgr& m, uint16_t type, const unsigned char* record, size_t length);
    // One type and the function that answers it; Find hands a pointer to the row back to Dispatch,
    // which calls the handler and returns its result unchanged.
    struct Row {
        uint16_t type;
        Handler handler;
    };

    // Serves both PLAYERINIT and PLAYERINITAGAIN, so each step must bear being repeated. The table
    // handler runs first, then the initial effects, the init mark, the family, the board and the
    // auto fight switch. The result is 0, so the pump goes on with the record after the UI has had
    // it.
    static int OwnPlayerInit(clMapUIMgr& m, uint16_t type, const unsigned char* record, size_t length) {
        // RunHandler writes its result through the pointer without testing it, so it needs a real
        // int even where the value isn't wanted.
        int ignored = 0;
        m.RunHandler(type, record, length, &ignored);
        // The effects work on the context, and are applied only when the models exist, the same
        // condition under which RunHandler calls a handler at all.
        if (m.m_pData)
            ApplyInitialEffects(m.m_Ctx, type, record, length);
        m.m_bPlayerInit = 1;
        if (m.m_pFamily)
            m.m_pFamily->OnPacket(type, record, length);
        if (m.m_pBoard && m.m_pBoard->IsLoaded())
            UIBoard::Show(m.m_pBoard, 1);
        if (m.m_AutoFightOff)
            m.m_AutoFightOff();
        return 0;
    }
    static int ProtectPassword(clMapUIMgr& m, uint16_t, const unsigned char*, size_t) {
        ShowEmptied(m.m_pWndMgr, m.m_pProtectPassword);
        return 1;
    }
    static int DeleteRoleProtect(clMapUIMgr& m, uint16_t, const unsigned char*, size_t) {
        ShowEmptied(m.m_pWndMgr, m.m_pDeleteRoleProtect);
        return 1;
    }
    // The bank's contents close the bag's other views, then go on to the
    // team and the bank.
    static int BankContents(clMapUIMgr& m, uint16_t type, const unsigned char* record, size_t length) {
        // The windows are hidden before the record goes on, so they are out of the way by the time
        // the bank takes it. The result is the chain's own: 1 when the team or the bank took the
        // record, otherwise 0.
        for (wsDialogBase* w : {static_cast<wsDialogBase*>(m.m_pEquipDlg), static_cast<wsDialogBase*>(m.m_pStore),
                                static_cast<wsDialogBase*>(m.m_pAccountItemBar)})
            if (w && m.m_pWndMgr && m.m_pWndMgr->IsWindow(w) && w->IsVisible())
                m.m_pWndMgr->ShowWindow(w, 0);
        return m.DefaultChain(type, record, length);
    }
    // Sends a type directly to the team and the bank. Having a row here means the handler tables
    // and the model ranges are never asked about it.
    static int Chain(clMapUIMgr& m, uint16_t type, const unsigned char* record, size_t length) {
        return m.DefaultChain(type, record, length);
    }
    // The type is an error at this point: it is logged and consumed, so neither the chain nor the
    // pump goes on with it.
    static int EnterNextPhase(clMapUIMgr&, uint16_t, const unsigned char*, size_t) {
        ekReport(kLevelError, "Bad packet:KELGP_G_TYPE_ENTERNEXTPHASE !");
        return 1;
    }
    static int BattleField(clMapUIMgr& m, uint16_t type, const unsigned char* record, size_t length) {
        if (m.m_pBattleField)
            m.m_pBattleField->OnPacket(type, record, length);
        return 1;
    }
    // Goes through OnFamilyRecord instead of directly to the dialog, because some family records
    // also change the property dialog and a pending pick.
    static int Family(clMapUIMgr& m, uint16_t type, const unsigned char* record, size_t length) {
        m.OnFamilyRecord(type, record, length);
        return 1;
    }
    // The relations live in the models, not in a dialog, so both the data set and its relations
    // object are tested. The record counts as consumed either way.
    static int Relations(clMapUIMgr& m, uint16_t type, const unsigned char* record, size_t length) {
        if (m.m_pData && m.m_pData->GetRelations())
            m.m_pData->GetRelations()->OnPacket(type, record, length);
        return 1;
    }
    // Like the other account rows below, this one gives 1 even without the dialog: the result says
    // whom the record belongs to, not whether something was shown.
    static int OpenQueryPoints(clMapUIMgr& m, uint16_t, const unsigned char* record, size_t length) {
        if (m.m_pAccountServer)
            m.m_pAccountServer->OnRefresh(record, length);
        return 1;
    }
    static int QueryPointsResult(clMapUIMgr& m, uint16_t, const unsigned char* record, size_t length) {
        if (m.m_pAccountServer)
            m.m_pAccountServer->OnQueryPointsResult(record, length);
        return 1;
    }
    static int GetMoneyResult(clMapUIMgr& m, uint16_t, const unsigned char* record, size_t length) {
        if (m.m_pAccountServer)
            m.m_pAccountServer->OnGetMoneyResult(record, length);
        return 1;
    }
    static int OpenSetPassword(clMapUIMgr& m, uint16_t, const unsigned char* record, size_t length) {
        if (m.m_pAccountServer)
            m.m_pAccountServer->OnAccountInfo(record, length);
        return 1;
    }
    static int SetPasswordResult(clMapUIMgr& m, uint16_t, const unsigned char* record, size_t length) {
        if (m.m_pAccountServer)
            m.m_pAccountServer->OnSetPasswordResult(record, length);
        return 1;
    }
    // Only the list clears the mall bars away; buy results and updates go to Market directly and
    // leave the other windows as they are.
    static int MarketList(clMapUIMgr& m, uint16_t type, const unsigned char* record, size_t length) {
        m.HideMallBars();
        return Market(m, type, record, length);
    }
    static int Market(clMapUIMgr& m, uint16_t type, const unsigned char* record, size_t length) {
        if (m.m_pMarket)
            m.m_pMarket->OnPacket(type, record, length);
        return 1;
    }
    // The record's contents aren't read, its arrival alone is the signal. The mall bars are closed
    // first, as for the market list.
    static int SpecialRepair(clMapUIMgr& m, uint16_t, const unsigned char*, size_t) {
        m.HideMallBars();
        if (m.m_pRepair)
            m.m_pRepair->ShowSpecialRepair();
        return 1;
    }
    static int RepairResult(clMapUIMgr& m, uint16_t, const unsigned char* record, size_t length) {
        if (m.m_pRepair)
            m.m_pRepair->OnRepairResult(record, length);
        return 1;
    }
    // Gold is read at offset 4 and silver at offset 8, so the record needs at least 12 bytes. With
    // 11 the second read fails, the shortage is reported and neither amount is changed.
    static int GoldSilver(clMapUIMgr& m, uint16_t type, const unsigned char* record, size_t length) {
        PacketReader r(record, length);
        int32_t gold = 0, silver = 0;
        if (!r.Seek(4) || !r.I32(&gold) || !r.I32(&silver)) {
            r.ReportShort("clMapUIMgr::Dispatch", type);
            return 1;
        }
        if (m.m_pData) {
            // Both amounts are stored before the first notification, so a view that reads gold and
            // silver together never sees one new and one old value.
            m.m_pData->m_Bag.SetGold(gold);
            m.m_pData->m_Bag.SetSilver(silver);
            m.m_pData->m_Bag.NotifyGoldChanged();
            m.m_pData->m_Bag.NotifySilverChanged();
        }
        return 1;
    }
    static int Statistics(clMapUIMgr& m, uint16_t, const unsigned char* record, size_t length) {
        if (m.m_pStatistics)
            m.m_pStatistics->OnPacket(record, length);
        return 1;
    }
    // The system broadcast opens the developer console to the keys and
    // turns the scrolling notice strip on.
    static int SystemBroadcast(clMapUIMgr& m, uint16_t type, const unsigned char* record, size_t length) {
        GetGameConsole().SetEnabled(true);
        int ignored = 0;
        // The flag is read after the handler has run, because the handler works on the same
        // context and may have set it. When no handler ran, for instance without the models, the
        // host isn't told anything.
        if (m.RunHandler(type, record, length, &ignored) && m.m_pHost)
            m.m_pHost->SetBulletinEnabled(m.m_Ctx.bulletinEnabled);
        return 1;
    }
    static int Question(clMapUIMgr& m, uint16_t, const unsigned char* record, size_t length) {
        if (m.m_pQuestion)
            m.m_pQuestion->OnQuestion(record, length);
        return 1;
    }
    // Unlike its neighbours this row has no fixed result: depending on the team switch, the
    // invitation is either refused and consumed or passed to the chain.
    static int TeamInvitation(clMapUIMgr& m, uint16_t, const unsigned char* record, size_t length) {
        return m.OnTeamInvitation(record, length);
    }
    // For types that are known but need no action: a row with this handler keeps them from the
    // team, the bank and the pump.
    static int Consumed(clMapUIMgr&, uint16_t, const unsigned char*, size_t) { return 1; }

    // A type listed here is not offered to the handler tables afterwards; OwnPlayerInit and
    // SystemBroadcast call RunHandler themselves for that reason. A new row goes at the place its
    // numeric value demands, which need not be next to its relatives: the battlefield rows stand
    // in several places.
    static constexpr Row kRows[] = {
        {PacketType::KELGP_G_TYPE_PLAYERINIT, OwnPlayerInit},
        {PacketType::KELGP_G_TYPE_PROTECTPASSWORD, ProtectPassword},
        {PacketType::KELGP_G_TYPE_BANKCONTENTS, BankContents},
        {PacketType::KELGP_G_TYPE_BATTLEFIELDMARK, BattleField},
        {PacketType::KELGP_G_TYPE_ENTERNEXTPHASE, EnterNextPhase},
        {PacketType::KELGP_G_TYPE_PETLEARNEXP, Chain},
        {PacketType::KELGP_G_TYPE_PLAYERINITAGAIN, OwnPlayerInit},
        {PacketType::KELGP_G_TYPE_FAMILYLIST, Family},
        {PacketType::KELGP_G_TYPE_FAMILYMEMBERONLINE, Family},
        {PacketType::KELGP_G_TYPE_FAMILYMEMBEROFFLINE, Family},
        {PacketType::KELGP_G_TYPE_FAMILYMEMBERADDED, Family},
        {PacketType::KELGP_G_TYPE_FAMILYMEMBERREMOVED, Family},
        {PacketType::KELGP_G_TYPE_FAMILYCREATION, Family},
        {PacketType::KELGP_G_TYPE_FAMILYINVITATION, Family},
        {PacketType::KELGP_G_TYPE_FAMILYICONADDED, Family},
        {PacketType::KELGP_G_TYPE_FAMILYBOARD, Family},
        {PacketType::KELGP_G_TYPE_FAMILYDISSOLVED, Family},
        {PacketType::KELGP_G_TYPE_FAMILYMEMBERRIGHTS, Family},
        {PacketType::KELGP_G_TYPE_FAMILYICONUPDATE, Family},
        {PacketType::KELGP_G_TYPE_FAMILYMASTERCHANGED, Family},
        {PacketType::KELGP_G_TYPE_OPENQUERYPOINTS, OpenQueryPoints},
        {PacketType::KELGP_G_TYPE_QUERYPOINTSRESULT, QueryPointsResult},
        {PacketType::KELGP_G_TYPE_GETMONEYRESULT, GetMoneyResult},
        {PacketType::KELGP_G_TYPE_MARKETLIST, MarketList},
        {PacketType::KELGP_G_TYPE_MARKETBUYRESULT, Market},
        {PacketType::KELGP_G_TYPE_MARKETUPDATE, Market},
        {PacketType::KELGP_G_TYPE_SPECIALREPAIR, SpecialRepair},
        {PacketType::KELGP_G_TYPE_REPAIRRESULT, RepairResult},
        {PacketType::KELGP_G_TYPE_OPENSETPASSWORD, OpenSetPassword},
        {PacketType::KELGP_G_TYPE_SETPASSWORDRESULT, SetPasswordResult},
        {PacketType::KELGP_G_TYPE_GOLDSILVER, GoldSilver},
        {PacketType::KELGP_G_TYPE_STUDENTLIST, Relations},
        {PacketType::KELGP_G_TYPE_RELATIONMADE, Relations},
        {PacketType::KELGP_G_TYPE_RELATIONREQUEST, Relations},
        {PacketType::KELGP_G_TYPE_RELATIONENDED, Relations},
        {PacketType::KELGP_G_TYPE_BUDDYLIST, Relations},
        {PacketType::KELGP_G_TYPE_BUDDYUPDATE, Relations},
        {PacketType::KELGP_G_TYPE_BUDDYADDED, Relations},
        {PacketType::KELGP_G_TYPE_BUDDYREMOVED, Relations},
        {PacketType::KELGP_G_TYPE_BUDDYREQUEST, Relations},
        {PacketType::KELGP_G_TYPE_MARRIAGEREQUEST, Relations},
        {PacketType::KELGP_G_TYPE_STATISTICS, Statistics},
        {PacketType::KELGP_G_TYPE_BATTLEFIELDROOMS, BattleField},
        {PacketType::KELGP_G_TYPE_BATTLEFIELDSIGNUP, BattleField},
        {PacketType::KELGP_G_TYPE_BATTLEFIELDSTATE, BattleField},
        {PacketType::KELGP_G_TYPE_BATTLEFIELDESCAPE, BattleField},
        {PacketType::KELGP_G_TYPE_BATTLEFIELDPROTECTION, BattleField},
        {PacketType::KELGP_G_TYPE_BATTLEFIELDLEFTQUEUE, BattleField},
        {PacketType::KELGP_G_TYPE_BATTLEFIELDRESOURCES, BattleField},
        {PacketType::KELGP_G_TYPE_BATTLEFIELDPLAYERS, BattleField},
        {PacketType::KELGP_G_TYPE_SYSTEMBROADCAST, SystemBroadcast},
        {PacketType::KELGP_G_TYPE_QUESTION, Question},
        {PacketType::KELGP_G_TYPE_TEAMINVITATION, TeamInvitation},
        {PacketType::KELGP_G_TYPE_BATTLEFIELDQUEUE, BattleField},
        {PacketType::KELGP_G_TYPE_IGNORED4807, Consumed},
        {PacketType::KELGP_G_TYPE_IGNORED4808, Consumed},
        {PacketType::KELGP_G_TYPE_DELETEROLEPROTECT, DeleteRoleProtect},
    };

    // Compares each row with the one before it, starting at the second. Using >= refuses equal
    // types as well as falling ones: 5, 7, 9 passes, while 5, 7, 7 fails at the last row.
    static constexpr bool InTypeOrder() {
        for (size_t i = 1; i < std::size(kRows); ++i)
            if (kRows[i - 1].type >= kRows[i].type)
                return false;
        return true;
    }

    // The check stands inside a function body because the struct is complete there; directly among
    // the members, InTypeOrder couldn't yet be evaluated at compile time.
    static const Row* Find(uint16_t type) {
        // The look-up halves the table: a row out of order would never be found.
        static_assert(InTypeOrder(), "the map UI's packet rows go in type order, each type once");
        const Row* end = std::end(kRows);
        // Gives the first row whose type isn't below the wanted one, which may be a different type
        // or the end. With rows 5, 7 and 9, asking for 6 lands on 7 and asking for 10 lands on the
        // end.
        const Row* row = std::lower_bound(std::begin(kRows), end, type,
                                          [](const Row& r, uint16_t t) { return r.type < t; });
        // The end has to be tested first, since it points past the last row and must not be read.
        return row != end && row->type == type ? row : nullptr;
    }
};

// The order of the stages matters: help, player data, manager rows, handler tables, model ranges,
// then team and bank. The returned int is the pump's answer, with 0 letting it go on with the
// record and 1 ending it there.
int clMapUIMgr::Dispatch(uint16_t type, const unsigned char* record, size_t length) {
    // A missing record gets length 0 whatever the caller said, so the readers that go by the
    // length find nothing to read.
    if (!record)
        length = 0;
    if (m_pGreenHand) {
        // The help sees the record before the player data takes it in.
        const GreenHandPlayer own = m_pPlayer ? GreenHandPlayer::Of(m_pPlayer->m_Info) : GreenHandPlayer();
        if (m_pGreenHand->OnPacket(type, record, length, m_pPlayer ? &own : nullptr))
            return 1;
    }
    // The decoder needs both the player and its state. It runs ahead of the rows and tables so
    // that handlers refreshing a dialog from the player data find the new values.
    if (IsPlayerDataRecord(type) && m_pPlayer && m_pPlayerState)
        CPlayerData::OnPacket(type, record, length, m_pPlayer, m_pPlayerState);
    // The row's result is final even when it is 0: that tells the pump to go on, not this function
    // to try the next stage.
    if (const PacketRows::Row* row = PacketRows::Find(type))
        return row->handler(*this, type, record, length);
    // Two answers are kept apart: RunHandler returns whether a handler ran, and handled receives
    // what that handler wants the pump to do. A handler that ran and gave 0 still ends the
    // dispatch.
    int handled = 0;
    if (RunHandler(type, record, length, &handled))
        return handled;
    // Keeps the pump's course the same when no handler could run. TRADESTART, for example, lies in
    // a kConsumed range and gives 1, while LEVELUP is kPassOn and gives 0; neither falls through
    // to the team and the bank.
    if (const Range* row = FindModelRow(type)) {
        ekReport(kLevelError, "clMapUIMgr::Dispatch: packet 0x%04X dropped, the map UI has no models", type);
        return row->result == kConsumed ? 1 : 0;
    }
    return DefaultChain(type, record, length);
}

// Returns 1 when a handler was found and called, whatever the handler itself answered, and 0
// otherwise. In the second case *result is left untouched, so the caller must have set it
// beforehand.
int clMapUIMgr::RunHandler(uint16_t type, const unsigned char* record, size_t length, int* result) {
    // The list is static and filled on the first call, so the table functions have to return
    // references to objects that outlive it. The tables are asked in this order, and the first
    // with a row for the type wins.
    static const MapUIHandlerTable* const kTables[] = {&OwnPlayerHandlers(),    &SkillTaskHandlers(),
                                                       &TradeNpcDuelHandlers(), &MallItemHandlers(),
                                                       &PetHandlers(),          &StatusRelationHandlers()};
    // No handler is called without the models, although the context itself exists. Dispatch then
    // falls back on the model ranges for its answer.
    if (!m_pData)
        return 0;
    for (const MapUIHandlerTable* table : kTables)
        if (const MapUIHandlerRow* row = table->Find(type)) {
            *result = row->handler(m_Ctx, type, record, length);
            return 1;
        }
    return 0;
}

// The team is asked first, and the bank sees only what the team didn't take. A result of 0 means
// neither wanted the record, and the pump goes on with it.
int clMapUIMgr::DefaultChain(uint16_t type, const unsigned char* record, size_t length) {
    if (m_pTeam && m_pTeam->OnPacket(type, record, length))
        return 1;
    if (!m_pBank || !m_pBank->OnPacket(type, record, length))
        return 0;
    // Reached only when the bank took the record, as that is when it may have marked the bag as
    // changed.
    RefreshSellViewsAfterBank();
    return 1;
}

// Brings the views that depend on the bag up to date after a bank record. m_bBagChanged is the
// gate, so bank records that leave the bag alone cost nothing here. Without the models the flag
// stays set, and the work is done at a later bank record once they exist.
void clMapUIMgr::RefreshSellViewsAfterBank() {
    if (!m_pBank || !m_pBank->m_bBagChanged || !m_pData)
        return;
    // The bag's own notifications go out before the sale's copy is made from it.
    m_pData->m_Bag.NotifyItemRefresh();
    m_pData->m_Bag.NotifyItemChanged();
    // The sale's copy of the bag is made again, with its price tips.
    NpcShopSellData& sell = m_pData->m_ShopSell;
    sell.CopyFromBag();
    // Runs over the bag's whole capacity, and has to follow the copy because the tips belong to
    // the copied places. The sale window is refreshed only after both steps, or it would show the
    // earlier contents.
    for (int i = 0; i < m_pData->m_Bag.GetCapacity(); ++i)
        sell.BuildPriceTip(i);
    if (m_pNPCTradeSale) {
        // The old cells are cleared before the list and the grid are filled again from the new
        // copy.
        m_pNPCTradeSale->ClearCells();
        m_pNPCTradeSale->RefreshSellList();
        m_pNPCTradeSale->RefreshSaleGrid();
    }
    if (m_pShortcutBar)
        m_pShortcutBar->RefreshSlots();
    // Taking the flag down makes this a single refresh per change; left up, each later bank record
    // would rebuild the copy and the tips again.
    m_pBank->m_bBagChanged = 0;
    // The recipe and market windows are renewed only while visible, whereas the sale window and
    // the shortcut bar above are renewed whenever they exist.
    if (m_pRecipeDlg && m_pRecipeDlg->IsVisible())
        m_pRecipeDlg->RefreshShownRecipe();
    if (m_pMarket && m_pMarket->IsVisible())
        m_pMarket->ShowBagUsage();
}

// The family dialog gets each record first. Only a new list, a removed member or a dissolved
// family go further, to the property dialog's family line.
void clMapUIMgr::OnFamilyRecord(uint16_t type, const unsigned char* record, size_t length) {
    if (m_pFamily)
        m_pFamily->OnPacket(type, record, length);
    if (type != PacketType::KELGP_G_TYPE_FAMILYLIST && type != PacketType::KELGP_G_TYPE_FAMILYMEMBERREMOVED &&
        type != PacketType::KELGP_G_TYPE_FAMILYDISSOLVED)
        return;
    if (m_pPropertyDlg)
        m_pPropertyDlg->RefreshFamilyLine();
    // A negative family id means the player has none. If another member was removed, the own id,
    // say 12, is still there and the function stops; with -1 the player has lost the family and
    // the clean-up below follows. A list never leads to the clean-up.
    if (type == PacketType::KELGP_G_TYPE_FAMILYLIST || !m_pPlayer || m_pPlayer->m_Family.m_nId >= 0)
        return;
    if (m_pPropertyDlg)
        m_pPropertyDlg->RefreshFamilyLine();
    // No family any more: a pending family invitation pick is dropped.
    if (m_pPick && m_pPick->m_nMode == kFamilyInvitePick) {
        // The pick and the cursor shape go back together; resetting only the pick would leave the
        // cursor showing a choice that no longer exists. Picks of other modes aren't disturbed.
        m_pPick->Reset();
        if (m_pCursor)
            m_pCursor->Select(kCursorShapeDefault);
    }
}

// Decides between asking the player and refusing at once. With no settings dialog, or with its
// team switch on, the invitation takes the normal way through the team and the bank. With the
// switch at 0 it is refused here and the team never sees it.
int clMapUIMgr::OnTeamInvitation(const unsigned char* record, size_t length) {
    if (!m_pSystemSet || UISystemSet::GetTeamSwitch(m_pSystemSet) != 0)
        return DefaultChain(PacketType::KELGP_G_TYPE_TEAMINVITATION, record, length);
    PacketReader r(record, length);
    uint32_t inviter = 0;
    // The inviter's id stands at offset 4, so 8 bytes are the least that can be answered. A
    // shorter record is reported and consumed, with no refusal sent and no chat line.
    if (!r.Seek(4) || !r.U32(&inviter)) {
        r.ReportShort("clMapUIMgr::OnTeamInvitation", PacketType::KELGP_G_TYPE_TEAMINVITATION);
        return 1;
    }
    if (m_pClient) {
        // The buffer holds exactly the two 32-bit values written below, 4 + 4 = 8 bytes; a further
        // field would need a larger one. Finish supplies the length that is sent.
        unsigned char answer[8];
        PacketWriter w(answer, sizeof answer);
        w.U32(inviter);
        w.U32(0);
        m_pClient->SendPacket(answer, PacketType::KELGP_C_TYPE_TEAMREFUSE, w.Finish());
    }
    // The name runs to its zero or to the end of the record, whichever
    // comes first; the text is cut between characters to fit.
    std::string name;
    // If the record ends before the name, the name stays empty. The refusal has already gone out
    // by then, and the chat line still appears, only without a name.
    if (r.Seek(kInviterNameOffset))
        r.Text(&name, r.Remaining());
    char text[kAutoRejectBytes];
    ekFormatTo(text, sizeof text, GAME_TEXT("STR_AUTO_REJECT_TRAM"), name.c_str());
    if (m_pChat)
        m_pChat->AddChannelMessage(text, kAutoRejectChannel);
    // Consumed even when there was no client to send through or no chat to write to.
    return 1;
}
