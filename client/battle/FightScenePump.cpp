// The battle's packet pump: the shared pump (shell/core/GamePacketPump.h)
// with the battle's turns. Each packet goes to the movement module, then to
// the fight UI manager (a packet it takes ends the frame's pump), then to
// the type's handler: the battle's own, the map scene's (the map world
// stays current), or a dialog's. Guarded types wait for the set-up of the
// battle they belong to; nothing is read while a result waits.
#include "base/ekReport.h"
#include "client/battle/clGameFightRender.h"
#include "client/battle/FightPacketTable.h"
#include "client/data/CGameDataSet.h"
#include "client/data/CTeamMemberList.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/shell/core/GamePacketPump.h"
#include "client/shell/core/SceneEvents.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/text/GameString.h"
#include "client/world/GameNpc.h"
#include "client/world/GamePlayer.h"
#include "engine/actors/ekPlayerObj.h"
#include "engine/map/ekObjectMgr.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

// The one refusal code with a text of its own; NetEventEnterRefused shows the busy text for other
// codes and for a record too short to hold one.
constexpr uint32_t kLoginRefusedCode = 20;

// The battle's results go past the fight UI manager.
bool SkipsFightUI(uint16_t type) {
    // If the UI manager took one of these, the frame's pump would end before the packet reached
    // its row in the packet table.
    return type == PacketType::KELGP_G_TYPE_BATTLERESULTA || type == PacketType::KELGP_G_TYPE_BATTLERESULTB ||
           type == PacketType::KELGP_G_TYPE_BATTLERESULTD;
}

// The 30 seconds in the report's text are fixed, while the notice runs for kConnectionLostMs; a
// change to the one calls for a change to the other.
void ShowConnectionLost() {
    wsMessageBoxDlg::ShowNotice(GAME_TEXT("STR_CONN_DISABLE"), clGameFightRender::kConnectionLostMs,
                                clGameFightRender::kNoticeQuit);
    ekReport(101, "连接已断开,系统将在30秒后自动退出！");
}

}  // namespace

// The battle's turn of each step of the shared pump.
class clGameFightRender::PumpScene final : public IPacketPumpScene {
public:
    explicit PumpScene(clGameFightRender& scene) : m_Scene(scene) {}
    // The flag is raised by NetEventBattleResult and NetEventWatchRefused, and ApplyBattleResult
    // lowers it. Until then packets stay in the client's queue.
    bool PumpHeld() override { return m_Scene.m_nResultReceived != 0; }
    void SeePacket(intptr_t packet) override {
        if (m_Scene.m_pMain)
            m_Scene.m_pMain->GetPlayerMove().OnPacket(1, packet);
    }
    bool UiTakes(intptr_t packet) override {
        // The type is tested first, so for a battle result the UI manager's OnPacket is not even
        // called.
        return !SkipsFightUI(CKelGameClient::PacketHeader(packet).wType) && m_Scene.m_pFightUI->OnPacket(packet);
    }
    bool Dispatch(uint16_t type, const unsigned char* record, size_t length, intptr_t packet) override {
        return m_Scene.DispatchPacket(type, record, length, packet) != 0;
    }
    // The same flag as in PumpHeld, asked again after a packet: a result that has just been
    // handled stops the pump at once, and the packets behind it are not applied to a battle that
    // is still playing its last round.
    bool EndsPump(uint16_t) override { return m_Scene.m_nResultReceived != 0; }
    void ConnectionLost() override { ShowConnectionLost(); }

private:
    clGameFightRender& m_Scene;
};

void clGameFightRender::ScenePacketPump() {
    PumpScene pump(*this);
    PumpGamePackets(m_pClient.get(), pump);
}

// Returns 0 only for a type without a row in the table. A known type gives 1 even if its row has
// no handler or the guard stops it, so 1 does not mean that something was done.
int clGameFightRender::DispatchPacket(uint16_t type, const unsigned char* record, size_t length, intptr_t) {
    const FightPacketRow* row = FindFightPacketRow(type);
    if (!row)
        return 0;
    // NetEventFollowingBattle raises the guard, and the watch snapshot and LeaveWatch lower it. A
    // guarded packet arriving in between counts as handled without its handler being run, and this
    // method keeps no copy of it.
    if (row->guarded && m_nSetupGuard == 1)
        return 1;
    if (row->handler)
        row->handler(*this, type, record, length);
    return 1;
}

void clGameFightRender::NetEventPlayerNameColor(const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    uint32_t id = 0;
    uint8_t level = 0;
    in.Skip(4);
    in.U32(&id);
    in.U8(&level);
    GamePlayer* players = m_pMain ? m_pMain->GetWorld().players : nullptr;
    // The reads are checked once, at the end: four skipped bytes, a u32 id and a u8 level make
    // nine bytes, and a shorter record changes nothing.
    if (in.Ok() && players) {
        const int index = players->FindIndex(id);
        if (index >= 0)
            players->SetNameColorLevel(level, index);
    }
}

void clGameFightRender::NetEventBattleResult(uint16_t type, const unsigned char* record, size_t length) {
    // Kept until the round has played; the pump holds the queue meanwhile.
    m_Results.OnPacket(type, record, length);
    // From here the pump stands still until ApplyBattleResult. The wait starts again from 0, so
    // time left over from an earlier result cannot cut this one short.
    m_nResultReceived = 1;
    m_nResultWait = 0;
}

void clGameFightRender::NetEventEnterRefused(const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    // The code stands at offset 0; unlike the other records read here, this one has no four bytes
    // to skip.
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
    // The figure is put straight on the spot and then set to action 0, in the map scene's player
    // list, not among the fighters. A player who is not in that list is ignored.
    if (ekPlayerObj* actor = players->FindActorById(id)) {
        actor->SetPosition(float(x), float(y));
        actor->ChangeAction(0);
    }
}

// Takes a player off the map together with what hangs on him. The index found here is used by each
// later step, so RemoveAt has to stay last: after it the index may stand for another player or
// none.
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
    // A negative index means that the player has no such companion. The two links are set to -1
    // below even when there is no NPC list.
    if (GameNpc* npcs = world.npcs) {
        for (int npc : {players->GetCostarNpcIndex(index), players->GetDartNpcIndex(index)})
            if (npc >= 0)
                npcs->RemoveWithDrawEntry(npc);
    }
    players->SetCostarNpcIndex(index, -1);
    players->SetDartNpcIndex(index, -1);
    // The draw object is found through the player's entry, so it must go while that entry still
    // exists.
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
        PacketReader::ReportShort("clGameFightRender::NetEventFollowingBattle", PacketType::KELGP_G_TYPE_BATTLESTART,
                                  length);
        return;
    }
    if (m_pMapScene)
        m_pMapScene->HideBattleHiddenDialog();
    m_Watch.SetBattle(-1);
    // Raised before the switch to the fight is posted, so guarded packets of the coming battle are
    // not handled against a scene that is not yet set up.
    m_nSetupGuard = 1;
    if (m_pMain) {
        SMainSceneWorld& world = m_pMain->GetWorld();
        if (GamePlayer* players = world.players) {
            const int own = players->GetOwnIndex();
            if (world.data)
                for (const STeamMember& member : world.data->m_Team.m_Members) {
                    // Team members who are not on this map give a negative index and are passed
                    // over. The own player is left out here and marked after the loop, so he gets
                    // his mark even without team data.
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
    // As in LeaveWatch, the client's hold flag goes on before the step switch is posted.
    if (m_pClient)
        m_pClient->m_bHoldPackets = 1;
    // The order matters: the step switch is posted ahead of the event that carries the battle's
    // number.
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
    // Reason 2 and those above 18 end here without notice or change to the requests. Reasons 0 and
    // 1 pass: they have no text, yet go on to confirm the sent request below.
    if (!in.Ok() || reason == 2 || reason > 18)
        return;
    if (const char* notice = text(reason))
        wsMessageBoxDlg::ShowNotice(notice, kCommandRefusedMs, kNoticeNothing);
    // Reasons up to 6 confirm the request and leave it at that, whatever the position. From 7 on
    // the request of the named fighter is cleared: reason 15 for the own pet's position shows the
    // MP text and clears request 1, while another fighter's position clears nothing.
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

