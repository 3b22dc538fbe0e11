/*
 * Moves the own player into the world, from map to map, into a battle or back out when entry is
 * refused. OnEnterWorld and NetEventChangeMap store the map to load, start the loader and hold
 * further packets; the own player's record then builds the figure, the camera and the state around
 * it. Battles, watched battles and a record that says the player is already fighting all end in
 * BeginBattleTransition. The handlers read the fields they need before they change the scene, so a
 * short record leaves it as it was.
 */
#include "client/mainscene/packets/WorldEntryPackets.h"

#include <cstdlib>
#include <cstring>

#include "base/ekClock.h"
#include "base/ekReport.h"
#include "client/data/CGameDataSet.h"
#include "client/data/CPlayerData.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/shell/core/IGameResources.h"
#include "client/shell/core/IQQSystem.h"
#include "client/shell/core/MessengerAccess.h"
#include "client/shell/core/SceneEvents.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketReader.h"
#include "client/role/RoleRecords.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/text/GameString.h"
#include "client/world/GamePlayer.h"
#include "client/world/MapPixel.h"
#include "client/world/clGameMap.h"
#include "engine/actors/ekPlayerModel.h"
#include "engine/actors/ekPlayerObj.h"
#include "engine/core/ILogicTask.h"
#include "engine/image/ekScreenFx.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

// A position of a record, as the map takes it.
int32_t Pixel(uint32_t value) { return MapPixel(int64_t(value)); }

}  // namespace

// Reads into a local copy and assigns it at the end, so on failure the caller's struct keeps its
// old content.
bool ReadOwnPlayerRecord(const unsigned char* record, size_t length, SOwnPlayerRecord* out) {
    if (!out || length < kOwnPlayerRecordSize)
        return false;
    PacketReader in(record, length);
    SOwnPlayerRecord r;
    in.U32(&r.id);
    // The seeks jump over parts of the record the scene doesn't read. From 28 seven 32-bit fields
    // follow without a gap, up to byte 56; any field added between two seeks shifts the ones after
    // it.
    in.Seek(28);
    in.U32(&r.vehicleId);
    in.U32(&r.x);
    in.U32(&r.y);
    in.U32(&r.returnMap);
    in.U32(&r.returnX);
    in.U32(&r.returnY);
    in.U32(&r.returnWord);
    in.Seek(112);
    in.U32(&r.familyId);
    in.Seek(204);
    in.I32(&r.appearance);
    in.U16(&r.pk);
    in.Seek(248);
    in.U8(&r.sex);
    in.Skip(2);
    in.U8(&r.shownPet);
    in.U8(&r.vehicleFlag);
    in.U8(&r.inBattle);
    in.Seek(267);
    // This byte at 267 brings the reader to 268, kOwnPlayerNameOffset, so the name needs no seek
    // of its own.
    in.U8(&r.escortMode);
    in.Bytes(r.name, sizeof r.name - 1);
    if (!in.Ok())
        return false;
    // The name may fill all 16 bytes without a zero, so the 17th byte of the buffer closes it.
    r.name[sizeof r.name - 1] = '\0';
    *out = r;
    return true;
}

// Tested from the top, so the first limit passed decides: 6000 fails the first test and gives 3,
// 6001 gives 4, and 1000 gives 1. Negative values fall through to 0.
int PkLevel(int pk) {
    if (pk > 6000)
        return 4;
    if (pk > 3000)
        return 3;
    if (pk > 1000)
        return 2;
    if (pk >= 1)
        return 1;
    return 0;
}

// The common way into the battle scene. Callers fill m_Battle, or the part of it they know, before
// calling, because the battle event is posted from here. The fade state is given the same event
// and target as the posted one.
void clMainGameRender::BeginBattleTransition() {
    // Packets are held before the event is posted, so later ones wait rather than run in a scene
    // that is being left.
    if (m_pClient)
        m_pClient->m_bHoldPackets = 1;
    ekScreenFxState& fx = ekScreenFx::State();
    fx.fadeLevel = 0;
    fx.fadeType = kFadeToBlack;
    fx.notifyTaskMgr = m_pTaskMgr.get();
    fx.notifyClass = kEventMain;
    fx.notifyCode = kMainBattleStart;
    fx.notifyTarget = this;
    if (ILogicTask* logic = m_pTaskMgr ? m_pTaskMgr->GetLogicTask() : nullptr) {
        logic->PostEvent(kEventMain, kMainBattleStart, 0, 0, this);
        // GetLogicTask hands out a reference that the caller must give back, so each successful
        // call needs one Release.
        logic->Release();
    }
}

// The block's values are, in order, the map, the music, the game time, and two play time counters.
// No position is set here; the own player's record brings it later.
void OnEnterWorld(clMainGameRender& scene, const SWorldEntryBlock* block) {
    if (!block)
        return;
    const int32_t mapId = int32_t(block->values[0]);
    scene.m_nCurrentMapId = mapId;
    scene.m_MapToLoad.mapId = mapId;
    scene.m_MapToLoad.musicId = int32_t(block->values[1]);
    GameSystemTime::Set(&scene.m_GameTime, block->values[2]);
    scene.GetPlayerMove().SetTargetMarker(0, 0, 0);
    scene.m_bWorldEntryPending = 1;
    scene.GetLoader().RequestLoad(mapId);
    // Held together with the load request, so packets about the new map don't run before it is
    // there.
    if (CKelGameClient* client = scene.GetClient())
        client->m_bHoldPackets = 1;
    ekScreenFx::State().fadeType = kFadeToBlack;
    if (IQQSystem* messenger = GetMessengerInterface())
        messenger->SetInGame(1);
    if (CPlayerData* data = scene.GetWorld().playerData) {
        data->m_PlayTime.m_nPlayedMs = block->values[3];
        data->m_PlayTime.m_nSecondMs = block->values[4];
        data->m_PlayTime.m_btFlag = block->flag;
        // The clock is read in the same step as the counters are stored, so both describe the same
        // moment and time passed since can be measured from it.
        data->m_PlayTime.m_nEntryClock = ekGetTime();
    }
    scene.GetUI()->RefreshPKState();
}

void NetEventChangeMap(clMainGameRender& scene, const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    uint32_t map = 0, music = 0, x = 0, y = 0;
    in.U32(&map);
    in.U32(&music);
    in.U32(&x);
    in.U32(&y);
    // Nothing has been closed or changed yet, so a short record leaves the player on the old map
    // with its windows intact.
    if (!in.Ok()) {
        PacketReader::ReportShort("clMainGameRender::NetEventChangeMap", PacketType::KELGP_G_TYPE_CHANGEMAP, length);
        return;
    }
    IMapUIManager* ui = scene.GetUI();
    // The stall and the NPC dialog belong to the map being left, so they close before the map id
    // changes.
    if (ui->IsStallOpen())
        ui->ResetStall();
    if (ui->IsNpcDialogShown())
        ui->CloseNpcDialog();
    ui->OnBattleFieldMapChange();
    scene.m_nCurrentMapId = int32_t(map);
    scene.m_MapToLoad.mapId = int32_t(map);
    scene.m_MapToLoad.musicId = int32_t(music);
    scene.m_MapToLoad.x = Pixel(x);
    scene.m_MapToLoad.y = Pixel(y);
    scene.GetLoader().RequestLoad(int32_t(map));
    if (CKelGameClient* client = scene.GetClient())
        client->m_bHoldPackets = 1;
    ekScreenFxState& fx = ekScreenFx::State();
    fx.loadingShown = 1;
    fx.fadeType = kFadeToBlack;
    // Picks one of the preloaded pictures at random: with 4 of them a random 10 gives index 2. An
    // empty list gives -1, which also avoids a division by zero in the remainder.
    fx.loadingHandle = fx.preloaded.empty() ? -1 : fx.preloaded[size_t(std::rand()) % fx.preloaded.size()];
}

// Builds the own player on a loaded map. It makes the figure, puts it into the player list,
// publishes its index, centres the camera, and then applies battle, pet, vehicle and appearance.
// The index stays -1 when the figure could not be made or listed.
void NetEventInitPlayer2(clMainGameRender& scene, const unsigned char* record, size_t length) {
    SOwnPlayerRecord r;
    if (!ReadOwnPlayerRecord(record, length, &r)) {
        PacketReader::ReportShort("clMainGameRender::NetEventInitPlayer2", PacketType::KELGP_G_TYPE_PLAYERINIT, length);
        return;
    }
    // The value indexes world.models below, where only 0 and 1 are accepted.
    if (r.sex > 1) {
        ekReport(kLevelError, "Bad packet received in NetEventInitPlayer2:m_btSex = %d", int(r.sex));
        return;
    }
    SMainSceneWorld& world = scene.GetWorld();
    GamePlayer* players = world.players;
    IMapUIManager* ui = scene.GetUI();
    if (!players || !world.map)
        return;
    const int x = Pixel(r.x), y = Pixel(r.y);
    const int w = scene.ScreenWidth(), h = scene.ScreenHeight();
    auto failed = [&r]() {
        wsMessageBoxDlg::ShowNotice(GAME_TEXT("STR_CREATEPLAY_ERR"), clMainGameRender::kCreateErrorMs,
                                    clMainGameRender::kNoticeCreatePlayer);
        ekReport(kLevelError, "clMainGameRender::NetEventInitPlayer2():Create Player %s failed!", r.name);
    };

    int index = -1;
    auto* actor = new ekPlayerObj();
    // The models are tested first, because the second half takes the address of an element. Either
    // failure deletes the figure and shows the notice.
    if (!world.models || !actor->Initialize(r.sex, &world.models[r.sex])) {
        delete actor;
        actor = nullptr;
        failed();
    } else {
        actor->SetPosition(float(x), float(y));
        world.map->GetCamera().UpdateRegion(float(x), float(y));
        // Direction 4 exists only in a figure with at least five directions, counted from 0.
        if (actor->GetDirCount() > 4)
            actor->SetDirection(4);
        actor->SetSpeed(float(PlayerMove::kLeaderSpeed));
        scene.StoreOwnPlayerId(r.id);
        ui->SetReturnPoint(r.returnMap, r.returnX, r.returnY, r.returnWord, ekGetTime());
        ui->OnEnterMap(scene.m_nCurrentMapId, x, y);
        // One record for the own player: the one the map's entry made (or
        // an earlier record) takes the new figure.
        const int existing = players->FindIndex(r.id);
        // A player already listed gets only a new figure, which keeps the index. A refused
        // replacement leaves index at -1, just as a failed AddPlayer gives a negative one.
        if (existing >= 0) {
            if (players->ReplaceActor(existing, r.name, actor))
                index = existing;
        } else {
            index = players->AddPlayer(r.name, r.id, 0, actor);
        }
        // The list took no ownership of the figure in this case, so it is deleted here; after a
        // success it must not be.
        if (index < 0) {
            delete actor;
            actor = nullptr;
            failed();
        }
    }
    // Written on failure too, so that a -1 replaces an index left from an earlier record.
    if (world.ownIndex)
        *world.ownIndex = index;
    if (world.ownIndexCopy)
        *world.ownIndexCopy = index;
    if (index >= 0) {
        players->SetNameColorLevel(PkLevel(r.pk), index);
        clGameCamera& camera = world.map->GetCamera();
        // Puts the player in the middle of the screen: x 1000 on a width of 800 gives a left edge
        // of 600. This call halves in whole numbers while SetView keeps the half pixel of an odd
        // size.
        camera.SetPosition(float(x - w / 2), float(y - h / 2));
        camera.SetSpeedRange(clMainGameRender::kCameraSpeed, clMainGameRender::kCameraSpeed);
        camera.SetView(float(x) - float(w) * 0.5f, float(y) - float(h) * 0.5f, w, h);
        players->SetFamilyId(index, int(r.familyId));
        players->ApplyAppearance(index, players->GetAppearanceMode(index));
        players->RefreshStateEffects(index);
        ui->LoadEquipModel(r.sex);
        // The window's titles and the stored title are emptied together, so none from before stays
        // until a title packet arrives.
        ui->ClearTitles();
        if (world.playerData)
            world.playerData->m_Info.m_szTitle[0] = '\0';
    }
    scene.SetEscortMode(index, r.escortMode);
    scene.GetPlayerMove().ResetOwnPlayer();

    // The record carries only a flag, so the battle's id comes from the one saved at entry, and
    // the position is the player's own.
    if (r.inBattle == 1) {
        scene.m_Battle.battleId = scene.m_nEntryBattleId;
        scene.m_Battle.x = x;
        scene.m_Battle.y = y;
        if (world.data)
            for (const STeamMember& member : world.data->m_Team.m_Members) {
                const int m = players->FindIndex(member.m_nPlayerId);
                // Team members who aren't on this map or have no figure are passed over, and so is
                // the own player.
                if (m >= 0 && m != index && players->GetActor(m)) {
                    players->SetStateFlag(m, kStateBattleMark, 1);
                    players->RefreshMarks(m);
                }
            }
        scene.BeginBattleTransition();
    }
    // The old companion goes first, so a new pet never stands beside it.
    scene.RemoveCompanion(index);
    // 255 means no pet is shown. The index is stored before GetShownPet because that call looks
    // the pet up by it; a figure appears only for indexes 0 to 2.
    if (r.shownPet != 255 && world.data) {
        PetList& pets = world.data->m_Pets;
        pets.SetShownPetIndex(r.shownPet);
        if (const CPetRecord* pet = pets.GetShownPet(); pet && players->GetActor(index) && r.shownPet < 3)
            scene.ShowPetActor(index, pet->m_nImageId, pet->m_szName);
    }
    if (r.vehicleFlag)
        ui->SetVehicle(r.vehicleId);
    if (r.appearance != -1 && index >= 0) {
        PlayerLookUpdate look;
        look.m_nGroups = 0x10;
        look.m_nNpcLook = r.appearance;
        players->SetAppearanceFlags(index, look);
        // The appearance was applied once above, before this look was set, so it has to be applied
        // again to show.
        players->ApplyAppearance(index, players->GetAppearanceMode(index));
    }
}

void NetEventEnterRefused(clMainGameRender& scene, const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    uint32_t reason = 0;
    if (!in.U32(&reason)) {
        PacketReader::ReportShort("clMainGameRender::NetEventEnterRefused", PacketType::KELGP_G_TYPE_ENTERGAMEFAIL,
                                  length);
        return;
    }
    const char* text;
    // Codes without a case of their own, such as 3, share the default text, so text is set on
    // every path.
    switch (reason) {
    case 0: text = GAME_TEXT("STR_LOGIN_ERR2"); break;
    case 1: text = GAME_TEXT("STR_LOGIN_ERR3"); break;
    case 2: text = GAME_TEXT("STR_LOGIN_ERR9"); break;
    case 5: text = GAME_TEXT("STR_LOGIN_ERR16"); break;
    case 8: text = GAME_TEXT("STR_LOGIN_ERR11"); break;
    case 10: text = GAME_TEXT("STR_LOGIN_ERR12"); break;
    case 20: text = GAME_TEXT("STR_LOGIN_ERR13"); break;
    case 100: text = GAME_TEXT("STR_LOGIN_ERR14"); break;
    default: text = GAME_TEXT("STR_LOGIN_ERR15"); break;
    }
    wsMessageBoxDlg::ShowNotice(text, clMainGameRender::kRefusalMs, clMainGameRender::kNoticeToLogin);
    ekReport(101, "%s", text);
    ITaskMgr* taskMgr = scene.GetTaskMgr();
    ILogicTask* logic = taskMgr ? taskMgr->GetLogicTask() : nullptr;
    if (!logic)
        return;
    // Reason 8 returns to the role selection with a reconnect, and there the messenger is logged
    // out and the connection closed. Any other reason goes to the login step and leaves both
    // alone.
    if (reason == 8) {
        logic->PostEvent(kEventGameStep, kGameStepSwitch, kStepRoleSel, 0, nullptr);
        logic->PostEvent(kEventRoleSel, kRoleSelReconnect, 0, 0, nullptr);
        if (IQQSystem* messenger = GetMessengerInterface())
            messenger->Logout();
        if (CKelGameClient* client = scene.GetClient())
            client->Close();
    } else {
        logic->PostEvent(kEventGameStep, kGameStepSwitch, kStepLogin, 0, nullptr);
    }
    logic->Release();
}

void NetEventBattleStart(clMainGameRender& scene, const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    clMainGameRender::BattleRecord battle;
    in.I32(&battle.first);
    in.I32(&battle.battleId);
    in.I32(&battle.x);
    in.I32(&battle.y);
    if (!in.Ok()) {
        PacketReader::ReportShort("clMainGameRender::NetEventBattleStart", PacketType::KELGP_G_TYPE_BATTLESTART,
                                  length);
        return;
    }
    // The battle is taken over whole once all four numbers are read, never half filled.
    scene.m_Battle = battle;
    SMainSceneWorld& world = scene.GetWorld();
    if (GamePlayer* players = world.players) {
        const int own = scene.GetOwnIndex();
        if (world.data)
            for (const STeamMember& member : world.data->m_Team.m_Members) {
                const int m = players->FindIndex(member.m_nPlayerId);
                if (m >= 0 && m != own && players->GetActor(m)) {
                    players->SetStateFlag(m, kStateBattleMark, 1);
                    players->RefreshMarks(m);
                }
            }
        // Here the own player is marked as well, apart from the team loop, so a player without a
        // team still gets the mark.
        if (own >= 0) {
            players->SetStateFlag(own, kStateBattleMark, 1);
            players->RefreshMarks(own);
        }
    }
    scene.GetUI()->HideDuelPreparation();
    scene.BeginBattleTransition();
}

void NetEventWatchBattle(clMainGameRender& scene, const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    uint32_t battle = 0;
    in.Skip(4);
    in.U32(&battle);
    if (!in.Ok()) {
        PacketReader::ReportShort("clMainGameRender::NetEventWatchBattle", PacketType::KELGP_G_TYPE_WATCHBATTLE,
                                  length);
        return;
    }
    // A watched battle keeps its number in m_nWatchedBattle, while battleId holds the current map.
    // The record's first four bytes are skipped.
    scene.m_Battle.battleId = scene.m_nCurrentMapId;
    scene.m_nWatchedBattle = int32_t(battle);
    scene.BeginBattleTransition();
}
