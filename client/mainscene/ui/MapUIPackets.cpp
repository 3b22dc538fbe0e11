// The map scene's UI pre-dispatcher: every record the scene's pump takes
// from the network client passes here first. The newbie help sees it
// first; then its type picks the UI handler (the own player, the skills
// and tasks, the trades, the mall, the pets, the status effects and
// notices each have a table of handlers, and every row below has its
// handler there); types without a handler go to the team and then the
// bank. A manager without its models still gives each row's result.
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
#include "client/dialogs/social/UIStatistics.h"
#include "client/dialogs/trade/MallDialogs.h"
#include "client/dialogs/trade/NpcShopDialogs.h"
#include "client/dialogs/trade/UIAccountServer.h"
#include "client/dialogs/trade/UIBank.h"
#include "client/dialogs/trade/UIRecipe.h"
#include "client/dialogs/trade/UIRepair.h"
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
#include "client/shell/net/PacketWriter.h"
#include "client/shell/text/GameString.h"
#include "client/shell/text/GameStringSlots.h"
#include "client/world/CursorPickState.h"
#include "engine/image/ekCursor.h"
#include "ui/controls/wsEdit.h"
#include "ui/core/wsWndMgr.h"

namespace {

enum Result { kPassOn = 0, kConsumed = 1, kChain = 2 };

struct Range {
    uint16_t first, last;
    Result result;
};

// The handled rows and the result the scene's pump gets for each when the
// manager has no models to hand the record to.
constexpr Range kNotedRows[] = {
    {0x4019, 0x4019, kConsumed}, {0x401D, 0x401D, kConsumed}, {0x401F, 0x401F, kConsumed},
    {0x4020, 0x4023, kConsumed}, {0x4025, 0x4029, kConsumed}, {0x4036, 0x4036, kConsumed},
    {0x404A, 0x404D, kConsumed}, {0x40C0, 0x40C1, kConsumed}, {0x40CB, 0x40CB, kConsumed},
    {0x40D0, 0x40D5, kConsumed}, {0x40E0, 0x40E7, kConsumed}, {0x40E8, 0x40E8, kPassOn},
    {0x40EE, 0x40EE, kConsumed}, {0x40EF, 0x40EF, kPassOn},   {0x40F1, 0x40F3, kConsumed},
    {0x40F5, 0x40F5, kConsumed}, {0x4210, 0x4210, kPassOn},   {0x4220, 0x4221, kConsumed},
    {0x4230, 0x4233, kConsumed}, {0x4235, 0x4236, kConsumed}, {0x4240, 0x4242, kConsumed},
    {0x4243, 0x4243, kPassOn},   {0x4244, 0x4244, kConsumed}, {0x424A, 0x424A, kConsumed},
    {0x42D0, 0x42D3, kConsumed}, {0x42D6, 0x42D8, kConsumed}, {0x42D9, 0x42D9, kConsumed},
    {0x4301, 0x4303, kConsumed}, {0x4305, 0x4306, kConsumed}, {0x4310, 0x4310, kConsumed},
    {0x4320, 0x4322, kConsumed}, {0x4330, 0x4335, kConsumed}, {0x433A, 0x433B, kConsumed},
    {0x4350, 0x4350, kConsumed}, {0x43F0, 0x43F0, kConsumed}, {0x4600, 0x4600, kConsumed},
    {0x4710, 0x4710, kConsumed}, {0x4716, 0x4716, kConsumed}, {0x471A, 0x471A, kPassOn},
    {0x4720, 0x4721, kConsumed}, {0x4722, 0x4722, kPassOn},   {0x4740, 0x4740, kConsumed},
    {0x4750, 0x4750, kConsumed}, {0x4755, 0x4757, kConsumed}, {0x4790, 0x4790, kConsumed},
    {0x47A4, 0x47A4, kConsumed}, {0x47A5, 0x47A5, kPassOn},   {0x47A6, 0x47A6, kConsumed},
    {0x47AA, 0x47AB, kConsumed}, {0x4890, 0x4890, kConsumed}, {0x48B3, 0x48B3, kConsumed},
    {0x4A30, 0x4A34, kConsumed}, {0x4A50, 0x4A50, kConsumed},
};

const Range* FindNoted(uint16_t type) {
    for (const Range& r : kNotedRows)
        if (type >= r.first && type <= r.last)
            return &r;
    return nullptr;
}

// The records of the own player's data among the rows: the player data
// decoder reads them before their handler.
bool IsPlayerDataRecord(uint16_t type) {
    switch (type) {
        case kPlayerInit: case kPlayerInitAgain: case kPlayerSP: case kPlayerVitals: case kPlayerWeaponSkills:
        case kPlayerMagicLevels: case kPlayerSkillLevels: case kPlayerExp: case kPlayerPetVitals:
        case kPlayerPetLearnExp: case kPlayerLevelUp: case kPlayerNewPet: case kPlayerPetUpdate:
        case kPlayerProfessionLearned: case kPlayerProduceBranch: case kPlayerProfessionExp:
        case kPlayerProfessionGrade: case kPlayerRecipeList: case kPlayerNewRecipe: case kPlayerAttributesReset:
        case kPlayerAttributesSet: case kPlayerPointsSpent: case kPlayerFightPet: case kPlayerShownPet:
            return true;
        default:
            return false;
    }
}

bool IsBattleFieldRow(uint16_t type) {
    return type == 0x40F0 || type == 0x4420 || type == 0x4421 || (type >= 0x4423 && type <= 0x4428) ||
           type == 0x47B5;
}

bool IsFamilyRow(uint16_t type) { return (type >= 0x42A0 && type <= 0x42A9) || (type >= 0x42AB && type <= 0x42AD); }

bool IsRelationRow(uint16_t type) { return (type >= 0x4336 && type <= 0x4339) || (type >= 0x4355 && type <= 0x435A); }

void ShowEmptied(wsWndMgr* manager, UIProtectDlg* box) {
    if (!manager || !box || !manager->IsWindow(box))
        return;
    if (box->m_pEdit)
        box->m_pEdit->SetText("");
    manager->ShowWindow(box, 1);
}

}  // namespace

int clMapUIMgr::OnPacket(intptr_t packet) {
    if (packet == CKelGameClient::kNoPacket || packet == CKelGameClient::kClosedPacket)
        return 0;
    const SKelGPHeader header = CKelGameClient::PacketHeader(packet);
    const int32_t size = header.FrameSize() - SKelGPHeader::kSize;
    return Dispatch(header.wType, CKelGameClient::PacketRecord(packet), size > 0 ? size_t(size) : 0);
}

void clMapUIMgr::HideMallBars() {
    for (wsDialogBase* w : {static_cast<wsDialogBase*>(m_pStore), static_cast<wsDialogBase*>(m_pAccountItemBar)})
        if (w && m_pWndMgr && m_pWndMgr->IsWindow(w) && w->IsVisible())
            m_pWndMgr->ShowWindow(w, 0);
}

int clMapUIMgr::Dispatch(uint16_t type, const unsigned char* record, size_t length) {
    if (!record)
        length = 0;
    if (m_pGreenHand && m_pGreenHand->OnPacket(type, record, length))
        return 1;
    if (IsPlayerDataRecord(type) && m_pPlayer && m_pPlayerState)
        CPlayerData::OnPacket(type, record, length, m_pPlayer, m_pPlayerState);

    if (type == kPlayerInit || type == kPlayerInitAgain) {
        int ignored = 0;
        RunHandler(type, record, length, &ignored);
        if (m_pData)
            ApplyInitialEffects(m_Ctx, type, record, length);
        m_bPlayerInit = 1;
        if (m_pFamily)
            m_pFamily->OnPacket(type, record, length);
        m_Calls.Note("OwnPlayerInit", {type});
        return 0;
    }
    if (IsBattleFieldRow(type)) {
        if (m_pBattleField)
            m_pBattleField->OnPacket(type, record, length);
        return 1;
    }
    if (IsFamilyRow(type)) {
        OnFamilyRecord(type, record, length);
        return 1;
    }
    if (IsRelationRow(type)) {
        if (m_pData && m_pData->GetRelations())
            m_pData->GetRelations()->OnPacket(type, record, length);
        return 1;
    }
    switch (type) {
        case 0x40C4:
            ShowEmptied(m_pWndMgr, m_pProtectPassword);
            return 1;
        case 0x4A59:
            ShowEmptied(m_pWndMgr, m_pDeleteRoleProtect);
            return 1;
        case 0x40C5:
            for (wsDialogBase* w : {static_cast<wsDialogBase*>(m_pEquipDlg), static_cast<wsDialogBase*>(m_pStore),
                                    static_cast<wsDialogBase*>(m_pAccountItemBar)})
                if (w && m_pWndMgr && m_pWndMgr->IsWindow(w) && w->IsVisible())
                    m_pWndMgr->ShowWindow(w, 0);
            return DefaultChain(type, record, length);
        case 0x40F4:
            ekReport(kLevelError, "Bad packet:KELGP_G_TYPE_ENTERNEXTPHASE !");
            return 1;
        case 0x40F7:
            return DefaultChain(type, record, length);
        case 0x42C0:
            if (m_pAccountServer)
                m_pAccountServer->OnRefresh(record, length);
            return 1;
        case 0x42C1:
            if (m_pAccountServer)
                m_pAccountServer->OnQueryPointsResult(record, length);
            return 1;
        case 0x42C2:
            if (m_pAccountServer)
                m_pAccountServer->OnGetMoneyResult(record, length);
            return 1;
        case 0x42DA:
            if (m_pAccountServer)
                m_pAccountServer->OnAccountInfo(record, length);
            return 1;
        case 0x42DB:
            if (m_pAccountServer)
                m_pAccountServer->OnSetPasswordResult(record, length);
            return 1;
        case 0x42C8:
            HideMallBars();
            if (m_pMarket)
                m_pMarket->OnPacket(type, record, length);
            return 1;
        case 0x42C9:
        case 0x42CA:
            if (m_pMarket)
                m_pMarket->OnPacket(type, record, length);
            return 1;
        case 0x42D4:
            HideMallBars();
            if (m_pRepair)
                m_pRepair->ShowSpecialRepair();
            return 1;
        case 0x42D5:
            if (m_pRepair)
                m_pRepair->OnRepairResult(record, length);
            return 1;
        case 0x4300: {
            PacketReader r(record, length);
            int32_t gold = 0, silver = 0;
            if (!r.Seek(4) || !r.I32(&gold) || !r.I32(&silver)) {
                r.ReportShort("clMapUIMgr::Dispatch", type);
                return 1;
            }
            if (m_pData) {
                m_pData->m_Bag.SetGold(gold);
                m_pData->m_Bag.SetSilver(silver);
                m_pData->m_Bag.NotifyGoldChanged();
                m_pData->m_Bag.NotifySilverChanged();
            }
            return 1;
        }
        case 0x4400:
            if (m_pStatistics)
                m_pStatistics->OnPacket(record, length);
            return 1;
        case 0x46F0: {
            // The system broadcast opens the developer console to the keys.
            GetGameConsole().SetEnabled(true);
            m_Calls.Note("Packet", {type});
            int ignored = 0;
            RunHandler(type, record, length, &ignored);
            return 1;
        }
        case 0x46F4:
            if (m_pQuestion)
                m_pQuestion->OnQuestion(record, length);
            return 1;
        case 0x4704:
            return OnTeamInvitation(record, length);
        case 0x4807:
        case 0x4808:
            return 1;
        default:
            break;
    }
    int handled = 0;
    if (RunHandler(type, record, length, &handled))
        return handled;
    if (const Range* row = FindNoted(type)) {
        m_Calls.Note("Packet", {type});
        return row->result == kConsumed ? 1 : 0;
    }
    return DefaultChain(type, record, length);
}

int clMapUIMgr::RunHandler(uint16_t type, const unsigned char* record, size_t length, int* result) {
    static const MapUIHandlerTable* const kTables[] = {&OwnPlayerHandlers(),    &SkillTaskHandlers(),
                                                       &TradeNpcDuelHandlers(), &MallItemHandlers(),
                                                       &PetHandlers(),          &StatusRelationHandlers()};
    if (!m_pData)
        return 0;
    for (const MapUIHandlerTable* table : kTables)
        if (const MapUIHandlerRow* row = table->Find(type)) {
            *result = row->handler(m_Ctx, type, record, length);
            return 1;
        }
    return 0;
}

int clMapUIMgr::DefaultChain(uint16_t type, const unsigned char* record, size_t length) {
    if (m_pTeam && m_pTeam->OnPacket(type, record, length))
        return 1;
    if (!m_pBank || !m_pBank->OnPacket(type, record, length))
        return 0;
    RefreshSellViewsAfterBank();
    return 1;
}

void clMapUIMgr::RefreshSellViewsAfterBank() {
    if (!m_pBank || !m_pBank->m_bBagChanged || !m_pData)
        return;
    m_pData->m_Bag.NotifyItemRefresh();
    m_pData->m_Bag.NotifyItemChanged();
    m_Calls.Note("RebuildSellList");
    if (m_pNPCTradeSale)
        m_pNPCTradeSale->RefreshSellList();
    if (m_pShortcutBar)
        m_pShortcutBar->RefreshSlots();
    m_pBank->m_bBagChanged = 0;
    if (m_pRecipeDlg && m_pRecipeDlg->IsVisible())
        m_pRecipeDlg->RefreshShownRecipe();
    if (m_pMarket && m_pMarket->IsVisible())
        m_pMarket->ShowBagUsage();
}

void clMapUIMgr::OnFamilyRecord(uint16_t type, const unsigned char* record, size_t length) {
    if (m_pFamily)
        m_pFamily->OnPacket(type, record, length);
    if (type != 0x42A0 && type != 0x42A4 && type != 0x42A9)
        return;
    if (m_pPropertyDlg)
        m_pPropertyDlg->RefreshFamilyLine();
    if (type == 0x42A0 || !m_pPlayer || m_pPlayer->m_Family.m_nId >= 0)
        return;
    if (m_pPropertyDlg)
        m_pPropertyDlg->RefreshFamilyLine();
    // No family any more: a pending family invitation pick is dropped.
    if (m_pPick && m_pPick->m_nMode == kFamilyInvitePick) {
        m_pPick->Reset();
        if (m_pCursor)
            m_pCursor->Select(kCursorShapeDefault);
    }
}

int clMapUIMgr::OnTeamInvitation(const unsigned char* record, size_t length) {
    if (!m_pSystemSet || UISystemSet::GetTeamSwitch(m_pSystemSet) != 0)
        return DefaultChain(0x4704, record, length);
    PacketReader r(record, length);
    uint32_t inviter = 0;
    if (!r.Seek(4) || !r.U32(&inviter)) {
        r.ReportShort("clMapUIMgr::OnTeamInvitation", 0x4704);
        return 1;
    }
    if (m_pClient) {
        unsigned char answer[8];
        PacketWriter w(answer, sizeof answer);
        w.U32(inviter);
        w.U32(0);
        m_pClient->SendPacket(answer, kTeamRefusalType, w.Finish());
    }
    // The name runs to its zero or to the end of the record, whichever
    // comes first; the text is cut between characters to fit.
    std::string name;
    if (r.Seek(kInviterNameOffset))
        r.Text(&name, r.Remaining());
    char text[kAutoRejectBytes];
    ekFormatTo(text, sizeof text, GAME_TEXT("STR_AUTO_REJECT_TRAM"), name.c_str());
    if (m_pChat)
        m_pChat->AddChannelMessage(text, kAutoRejectChannel);
    return 1;
}
