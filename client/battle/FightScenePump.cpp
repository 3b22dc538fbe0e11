// The battle's packet pump: once per frame it polls the messenger, then
// drains the game client. Each packet goes to the movement module, then to
// the fight UI manager (a packet it takes ends the frame's pump), then to
// the type's handler: the battle's own, the map scene's (the map world
// stays current), or a dialog's. Guarded types wait for the set-up of the
// battle they belong to; nothing is read while a result waits.
#include "base/ekReport.h"
#include "client/battle/clGameFightRender.h"
#include "client/data/CGameDataSet.h"
#include "client/data/CTeamMemberList.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/mainscene/packets/NpcPackets.h"
#include "client/mainscene/packets/ScenePacketPump.h"
#include "client/shell/core/IQQSystem.h"
#include "client/shell/core/MessengerAccess.h"
#include "client/shell/core/SceneEvents.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/text/GameString.h"
#include "client/world/GameNpc.h"
#include "client/world/GamePlayer.h"
#include "engine/actors/ekPlayerObj.h"
#include "engine/map/ekObjectMgr.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

constexpr uint32_t kLoginRefusedCode = 20;

bool SkipsFightUI(uint16_t type) { return type == 0x472A || type == 0x472B || type == 0x472E; }

bool IsDropped(uint16_t type) {
    switch (type) {
    case 0x4014: case 0x4015: case 0x4019: case 0x401B: case 0x4020: case 0x4021:
    case 0x4025: case 0x4026: case 0x40EA: case 0x4102: return true;
    default: return false;
    }
}

// Handled by the map scene's own handlers on the map world.
bool IsMapScenePacket(uint16_t type) {
    switch (type) {
    case 0x401E: case 0x4032: case 0x4033: case 0x4041: case 0x40E9: case 0x40EB: case 0x40EC:
    case 0x40EF: case 0x4211: case 0x4212: case 0x4213: case 0x4214: case 0x4353: case 0x4613:
    case 0x47A0: case 0x47A3: case 0x47A5: return true;
    default: return type >= 0x42E0 && type <= 0x42E5;
    }
}

// The map scene's dialogs that go on in a battle.
bool IsDialogPacket(uint16_t type) {
    switch (type) {
    case 0x4235: case 0x4236: case 0x47A6: case 0x4240: case 0x4241: case 0x4242: case 0x4243: case 0x4244:
    case 0x424A: case 0x4708: case 0x471A: case 0x471B: return true;
    default: return type >= 0x42A0 && type <= 0x42AD && type != 0x42A5 && type != 0x42AA;
    }
}

bool IsGuarded(uint16_t type) {
    return (type >= 0x4103 && type <= 0x4109) || type == 0x4110 || type == 0x4111 || (type >= 0x4343 && type <= 0x4345);
}

void ConnectionLost() {
    wsMessageBoxDlg::ShowNotice(GAME_TEXT("STR_CONN_DISABLE"), clGameFightRender::kConnectionLostMs,
                                clGameFightRender::kNoticeQuit);
    ekReport(101, "连接已断开,系统将在30秒后自动退出！");
}

}  // namespace

void clGameFightRender::ScenePacketPump() {
    if (IQQSystem* messenger = GetMessengerInterface())
        messenger->Poll();
    if (m_nResultReceived)
        return;
    CKelGameClient* client = m_pClient.get();
    if (!client)
        return;
    for (;;) {
        const intptr_t packet = client->GetPacket();
        if (packet == CKelGameClient::kNoPacket)
            return;
        if (packet == CKelGameClient::kClosedPacket) {
            ConnectionLost();
            return;
        }
        const SKelGPHeader header = CKelGameClient::PacketHeader(packet);
        const int32_t size = header.FrameSize() - SKelGPHeader::kSize;
        const size_t length = size > 0 ? size_t(size) : 0;
        const unsigned char* record = CKelGameClient::PacketRecord(packet);
        if (m_pMain)
            m_pMain->GetPlayerMove().OnPacket(1, packet);
        if (!SkipsFightUI(header.wType) && m_pFightUI->OnPacket(packet)) {
            client->FreePacket(packet);
            return;
        }
        if (!DispatchPacket(header.wType, record, length, packet))
            ekReport(1, "Unkonw Packet%d", int(header.wType));
        client->FreePacket(packet);
        if (m_nResultReceived)
            return;
    }
}

int clGameFightRender::DispatchPacket(uint16_t type, const unsigned char* record, size_t length, intptr_t) {
    if (IsDropped(type))
        return 1;
    if (IsGuarded(type) && m_nSetupGuard == 1)
        return 1;
    if (IsMapScenePacket(type)) {
        if (m_pMain)
            DispatchMainPacket(*m_pMain, type, record, length);
        return 1;
    }
    if (IsDialogPacket(type) || type == 0x4601) {
        m_pFightUI->OnDialogPacket(type, record, length);
        return 1;
    }
    switch (type) {
    case 0x4005: NetEventEnterRefused(record, length); break;
    case 0x4017: NetEventPlayersLeave(record, length); break;
    case 0x4018: NetEventPlayerPosition(record, length); break;
    case 0x401A: NetEventPlayerLeave(record, length); break;
    case 0x4030: NetEventChatChannel3(record, length); break;
    case 0x4031: NetEventChatChannel4(record, length); break;
    case 0x40A0:
        if (m_pMain)
            NetEventNpcStateInBattle(*m_pMain, record, length);
        break;
    case 0x40A1: NetEventNpcWalkInBattle(*this, record, length); break;
    case 0x40A2: NetEventNpcsLeave(record, length); break;
    case 0x40ED: {
        PacketReader in(record, length);
        uint32_t id = 0;
        uint8_t level = 0;
        in.Skip(4);
        in.U32(&id);
        in.U8(&level);
        GamePlayer* players = m_pMain ? m_pMain->GetWorld().players : nullptr;
        if (in.Ok() && players) {
            const int index = players->FindIndex(id);
            if (index >= 0)
                players->SetNameColorLevel(level, index);
        }
        break;
    }
    case kBattleStartPacket: NetEventFollowingBattle(record, length); break;
    case 0x4101: NetEventFightSetup(record, length); break;
    case 0x4103: NetEventOwnMapPosition(record, length); break;
    case 0x4104: NetEventBeginCumulate(record, length); break;
    case 0x4105: NetEventFinishCumulate(record, length); break;
    case 0x4106: NetEventBeginIntonate(record, length); break;
    case 0x4107: NetEventStopIntonate(record, length); break;
    case 0x4108: NetEventChangeState(record, length); break;
    case 0x4109: NetEventBeginAction(record, length); break;
    case 0x410F: NetEventFightRound(record, length); break;
    case 0x4110: NetEventCommandRefused(record, length); break;
    case FightResults::kResultA: case FightResults::kResultB: case FightResults::kResultC:
    case FightResults::kResultPk: case FightResults::kResultD:
        // Kept until the round has played; the pump holds the queue meanwhile.
        m_Results.OnPacket(type, record, length);
        m_nResultReceived = 1;
        m_nResultWait = 0;
        break;
    case 0x4111: NetEventPointCounter(record, length); break;
    case kWatchSnapshotRecordType: NetEventWatchSnapshot(record, length); break;
    case 0x4343: NetEventWatcherList(record, length); break;
    case 0x4344: NetEventWatcherJoined(record, length); break;
    case 0x4345: NetEventWatcherLeft(record, length); break;
    case 0x4732: NetEventWatchRefused(record, length); break;
    case 0x4202: NetEventChangeMap(record, length); break;
    case 0x4234: NetEventPlayerPetInBattle(*this, record, length); break;
    case 0x42AA: NetEventFamilyChat(record, length); break;
    case 0x43F1: NetEventTeamFlagInBattle(*this, record, length); break;
    case 0x4612: NetEventPlayersLeaveInBattle(*this, record, length); break;
    case 0x46FF: NetEventSystemNotice(record, length); break;
    case 0x4701: NetEventPlayerWalk(record, length); break;
    case 0x4702: NetEventSay(record, length); break;
    case 0x4703: NetEventPlayerRemove(record, length); break;
    case 0x4704: case 0x4706: NetEventTeamNotice(type, record, length); break;
    case 0x470A: NetEventTeamChat(record, length); break;
    case 0x470B: NetEventFightChat(record, length); break;
    default: return 0;
    }
    return 1;
}

void clGameFightRender::NetEventEnterRefused(const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    uint32_t code = 0;
    in.U32(&code);
    const char* text = in.Ok() && code == kLoginRefusedCode ? GAME_TEXT("STR_LOGIN_ERR13") : GAME_TEXT("STR_SERVER_BUSY");
    wsMessageBoxDlg::ShowNotice(text, kRefusalMs, kNoticeToLogin);
}

void clGameFightRender::NetEventPlayerPosition(const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    uint32_t id = 0, x = 0, y = 0;
    in.Skip(4);
    in.U32(&id);
    in.U32(&x);
    in.U32(&y);
    GamePlayer* players = m_pMain ? m_pMain->GetWorld().players : nullptr;
    if (!in.Ok() || !players)
        return;
    if (ekPlayerObj* actor = players->FindActorById(id)) {
        actor->SetPosition(float(x), float(y));
        actor->ChangeAction(0);
    }
}

void clGameFightRender::NetEventPlayerLeave(const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    uint32_t id = 0;
    in.Skip(4);
    in.U32(&id);
    if (!in.Ok() || !m_pMain)
        return;
    SMainSceneWorld& world = m_pMain->GetWorld();
    GamePlayer* players = world.players;
    const int index = players ? players->FindIndex(id) : -1;
    if (index < 0)
        return;
    if (GameNpc* npcs = world.npcs) {
        for (int npc : {players->GetCostarNpcIndex(index), players->GetDartNpcIndex(index)})
            if (npc >= 0)
                npcs->RemoveWithDrawEntry(npc);
    }
    players->SetCostarNpcIndex(index, -1);
    players->SetDartNpcIndex(index, -1);
    if (world.objects)
        world.objects->DelObject(players->GetDrawIndex(index));
    players->RemoveAt(index);
}

void clGameFightRender::NetEventFollowingBattle(const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    uint32_t battle = 0;
    in.Skip(4);
    in.U32(&battle);
    if (!in.Ok()) {
        PacketReader::ReportShort("clGameFightRender::NetEventFollowingBattle", kBattleStartPacket, length);
        return;
    }
    if (m_pMapScene)
        m_pMapScene->HideBattleHiddenDialog();
    m_nWatchedBattle = -1;
    m_nSetupGuard = 1;
    if (m_pMain) {
        SMainSceneWorld& world = m_pMain->GetWorld();
        if (GamePlayer* players = world.players) {
            const int own = players->GetOwnIndex();
            if (world.data)
                for (const STeamMember& member : world.data->m_Team.m_Members) {
                    const int m = players->FindIndex(member.m_nPlayerId);
                    if (m >= 0 && m != own) {
                        players->SetStateFlag(m, kStateBattleMark, 1);
                        players->RefreshMarks(m);
                    }
                }
            if (own >= 0) {
                players->SetStateFlag(own, kStateBattleMark, 1);
                players->RefreshMarks(own);
            }
        }
    }
    if (m_pClient)
        m_pClient->m_bHoldPackets = 1;
    Post(kEventGameStep, kGameStepSwitch, kStepFight);
    Post(kEventFight, kFightBegin, intptr_t(battle));
}

void clGameFightRender::NetEventCommandRefused(const unsigned char* record, size_t length) {
    // Reasons 3 to 18.
    const auto text = [](int reason) -> const char* {
        switch (reason) {
        case 3: return GAME_TEXT("STR_FIGHT_NO_CTRL");
        case 4: return GAME_TEXT("STR_FIGHT_NO_MAGIC");
        case 5: return GAME_TEXT("STR_FIGHT_NO_SKILL");
        case 6: return GAME_TEXT("STR_FIGHT_NO_ITEM");
        case 7: return GAME_TEXT("STR_FIGHT_NO_DEF");
        case 8: return GAME_TEXT("STR_FIGHT_NO_QUIT");
        case 9: return GAME_TEXT("STR_FIGHT_NO_NEAR");
        case 10: return GAME_TEXT("STR_FIGHT_NO_FAR");
        case 11: return GAME_TEXT("STR_FIGHT_NO_USE_MAGIC");
        case 12: return GAME_TEXT("STR_FIGHT_NO_USE_NEAR");
        case 13: return GAME_TEXT("STR_FIGHT_NO_USE_FAR");
        case 14: return GAME_TEXT("STR_FIGHT_NO_USE_ITEM");
        case 15: return GAME_TEXT("STR_FIGHT_NO_MP");
        case 16: return GAME_TEXT("STR_FIGHT_NO_ARM_MATCH");
        case 17: return GAME_TEXT("STR_FIGHT_NO_ITEM_COLL");
        case 18: return GAME_TEXT("STR_FIGHT_NO_ITEM_REQ");
        default: return nullptr;
        }
    };
    PacketReader in(record, length);
    uint8_t pos = 0, reason = 0;
    in.Skip(4);
    in.U8(&pos);
    in.U8(&reason);
    if (!in.Ok() || reason == 2 || reason > 18)
        return;
    if (const char* notice = text(reason))
        wsMessageBoxDlg::ShowNotice(notice, kCommandRefusedMs, kNoticeNothing);
    if (reason <= 6) {
        m_pFightUI->ConfirmSentRequest();
        return;
    }
    // The position is compared as the server sends it.
    if (pos == OwnFightPos)
        m_pFightUI->ClearCurrentRequest(0);
    else if (pos == OwnPetFightPos)
        m_pFightUI->ClearCurrentRequest(1);
}

