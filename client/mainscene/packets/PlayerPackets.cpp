/*
 * Applies the server's records about players, and about effects at map points, to the scene's
 * world. A typical handler reads its fields with a PacketReader, tests the reader once, turns the
 * id into a GamePlayer index and changes that record. Look changes share one path: a
 * PlayerLookUpdate whose m_nGroups names the valid fields goes to SetAppearanceFlags, and the new
 * look is then applied either at once or behind an effect. The world's pointers are tested before
 * use because parts of the world can be absent. Three handlers also pass the raw record to
 * CPlayerData.
 */
#include "client/mainscene/packets/PlayerPackets.h"

#include <cstdlib>
#include <memory>

#include "base/ekReport.h"
#include "client/data/CGameDataSet.h"
#include "client/data/CIDParseTool.h"
#include "client/data/CPlayerData.h"
#include "client/mainscene/ISceneDialogs.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/mainscene/packets/RecordText.h"
#include "client/mainscene/packets/WorldEntryPackets.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/IChatChannels.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/text/GameString.h"
#include "client/world/GameMagic.h"
#include "client/world/GameNpc.h"
#include "client/world/GamePlayer.h"
#include "client/world/MapPixel.h"
#include "client/world/clGameMap.h"
#include "engine/actors/ekPlayerObj.h"
#include "engine/magic/ekMagicObj.h"
#include "engine/map/ekObjectMgr.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

// The first two are tested in the effect word of a record. kDrawOption26 is not read from that
// word; it is the flag handed to SetLookFlag when an entry's option byte is set.
enum : uint32_t { kTransformBit = 1u << 28, kItemEffectBit = 1u << 30, kDrawOption26 = 1u << 26 };
enum : int { kCityFightPanelKind = 3, kOwnEffectMagic = 115, kCraftMagic = 49 };

struct Players {
    SMainSceneWorld& world;
    GamePlayer* set;
    explicit Players(clMainGameRender& scene) : world(scene.GetWorld()), set(scene.GetWorld().players) {}
};

// Camera, view and the map windows follow the own player to (x, y).
void CentreOn(clMainGameRender& scene, int x, int y) {
    clGameMap* map = scene.GetWorld().map;
    if (!map)
        return;
    const int w = scene.ScreenWidth(), h = scene.ScreenHeight();
    clGameCamera& camera = map->GetCamera();
    // Half a screen is taken off so that the player stands in the middle: for (2000, 1500) on a
    // 1024 by 768 screen the camera goes to (1488, 1116).
    camera.SetPosition(float(x - w / 2), float(y - h / 2));
    camera.SetSpeedRange(clMainGameRender::kCameraSpeed, clMainGameRender::kCameraSpeed);
    camera.SetView(float(x) - float(w) * 0.5f, float(y) - float(h) * 0.5f, w, h);
}

// The companion and cart of a player go before the player.
void RemoveFollowers(GamePlayer* players, GameNpc* npcs, int index) {
    // Only an index that still has a record is removed, together with its draw entry.
    if (npcs)
        for (int npc : {players->GetCostarNpcIndex(index), players->GetDartNpcIndex(index)})
            if (npcs->GetRecord(npc))
                npcs->RemoveWithDrawEntry(npc);
    // The links are reset even when there is no NPC manager, so the player does not keep pointing
    // at a companion or cart that is gone.
    players->SetCostarNpcIndex(index, -1);
    players->SetDartNpcIndex(index, -1);
}

// Shared end of the four leave and remove handlers. followers also takes the companion and cart
// away; stallCheck closes the stall window if it shows this player's stall. An id without a record
// changes nothing except, with stallCheck, that window.
void RemovePlayer(clMainGameRender& scene, uint32_t id, bool followers, bool stallCheck) {
    SMainSceneWorld& world = scene.GetWorld();
    GamePlayer* players = world.players;
    const int index = players ? players->FindIndex(id) : -1;
    // This comes before the index test, so a stall being browsed closes even when its owner has no
    // record here. An id of 0 never closes it.
    if (stallCheck && id == scene.GetUI()->GetBrowsedStallOwner() && id != 0) {
        if (g_pChatChannels)
            g_pChatChannels->AddChannelMessage(GAME_TEXT("STR_STALL_OVER"), IChatChannels::kSystemChannel);
        scene.GetUI()->CloseStall();
    }
    if (index < 0)
        return;
    // The followers and the draw entry are both looked up through the player's record, so they
    // must go before RemoveAt drops it.
    if (followers)
        RemoveFollowers(players, world.npcs, index);
    // A negative draw index means there is no draw entry to delete.
    if (world.objects && players->GetDrawIndex(index) >= 0)
        world.objects->DelObject(players->GetDrawIndex(index));
    players->RemoveAt(index);
}

// Used by both failure paths of AddCostar: the player sees a timed notice, while the name goes to
// the log only.
void ShowCreateFailed(const std::string& name) {
    wsMessageBoxDlg::ShowNotice(GAME_TEXT("STR_CREATECOSTAR_ERR"), clMainGameRender::kCreateErrorMs,
                                clMainGameRender::kNoticeCreateCostar);
    ekReport(kLevelError, "clMainGameRender::NetEventCostarState():Create Costar %s failed!", name.c_str());
}

// Builds one player from one entry of NetEventCostarState, which has already checked that
// world.players exists. All fields are read before anything is created, so a short entry leaves no
// half-made player behind.
void AddCostar(clMainGameRender& scene, const unsigned char* e, size_t size) {
    SMainSceneWorld& world = scene.GetWorld();
    GamePlayer* players = world.players;
    PacketReader in(e, size);
    uint32_t id = 0, family = 0, x = 0, y = 0, effect = 0;
    uint32_t equipment[6] = {};
    int32_t vehicle = -1, pet = -1, npcLook = -1;
    uint8_t look = 0, escort = 0, sex = 0, team = 0, colour = 0, option = 0;
    uint16_t flags = 0;
    in.U32(&id);
    in.U32(&family);
    for (uint32_t& w : equipment) in.U32(&w);
    in.I32(&vehicle);
    in.U32(&x);
    in.U32(&y);
    in.U32(&effect);
    in.U8(&look);
    // The look byte sits at 48, so the seek passes over bytes 49 to 51. The seeks to 64 and 67
    // likewise pass over bytes 63 and 66.
    in.Seek(52);
    in.I32(&pet);
    in.I32(&npcLook);
    in.U16(&flags);
    in.U8(&escort);
    in.Seek(64);
    in.U8(&sex);
    in.U8(&team);
    in.Seek(67);
    in.U8(&colour);
    in.U8(&option);
    if (!in.Ok())
        return;
    if (players->FindActorById(id))
        return;  // a player already shown keeps everything
    // The three texts fill the tail of the entry without gaps: 69 + 17 = 86, 86 + 25 = 111 and 111
    // + 19 = 130, which is kCostarEntrySize. A change to one width moves the texts after it.
    const std::string name = RecordText(e, size, 69, 17);
    const std::string title = RecordText(e, size, 86, 25);
    const std::string stall = RecordText(e, size, 111, 19);

    // This function owns the actor until AddPlayer returns a valid index, so both failure paths
    // before that point must delete it. After that it must not be deleted here.
    auto* actor = new ekPlayerObj();
    // The order of the tests matters: sex has to be 0 or 1, and models has to exist, before sex is
    // used as an index into models.
    if (sex > 1 || !world.models || !actor->Initialize(sex, &world.models[sex])) {
        delete actor;
        ShowCreateFailed(name);
        return;
    }
    actor->SetPosition(float(MapPixel(int64_t(x))), float(MapPixel(int64_t(y))));
    // A count of 0 becomes 1, as the remainder below would otherwise divide by zero. The facing is
    // random: with 8 directions, a rand() of 13 gives direction 5.
    const int dirs = actor->GetDirCount() > 0 ? actor->GetDirCount() : 1;
    actor->SetDirection(std::rand() % dirs);
    actor->SetSpeed(float(PlayerMove::kLeaderSpeed));
    const int index = players->AddPlayer(name.c_str(), id, 0, actor);
    if (index < 0) {
        delete actor;
        ShowCreateFailed(name);
        return;
    }
    players->SetNameColorLevel(colour, index);
    if (ISceneDialogs* dialogs = scene.GetDialogs())
        dialogs->BindTeamLeaderPath();
    players->SetFamilyId(index, int(family));
    // The flags word packs several states, unpacked here and below: 0x40 city fight, 0x1 battle
    // mark, 0x2 stall, 0x80 second mark. A value of 0x42, for example, sets city fight and stall
    // and clears the other two.
    players->SetStateFlag(index, kStateCityFight, (flags & 0x40) != 0);
    players->SetStateFlag(index, kStateBattleMark, (flags & 0x1) != 0);
    players->SetTeamFlag(index, team != 0);
    players->SetStateFlag(index, kStateStall, (flags & 0x2) != 0);
    players->SetStateFlag(index, kStateSecondMark, (flags & 0x80) != 0);
    PlayerLookUpdate lookUpdate;
    // A new player needs every part of the look, so this joins the masks that later handlers send
    // separately: 0x3 for the seven words, 0x4 for the transform, 0x8 for the action bits and 0x10
    // for the NPC look.
    lookUpdate.m_nGroups = 0x1F;
    for (int k = 0; k < 6; ++k) lookUpdate.m_nWords[k] = equipment[k];
    // The vehicle travels as the seventh word; -1 becomes 0xFFFFFFFF in the unsigned field.
    lookUpdate.m_nWords[6] = uint32_t(vehicle);
    // The low byte counts only when the transform bit is set: 0x10000005 gives 5, while 0x00000005
    // gives -1, no transform.
    lookUpdate.m_nTransform = effect & kTransformBit ? int32_t(effect & 0xFF) : -1;
    // Bit 0x10 becomes 8 and bit 0x20 becomes 4, the same two values NetEventPlayerActionState
    // uses for its states 1 and 2.
    lookUpdate.m_nActionBits = (flags & 0x10 ? 8u : 0u) | (flags & 0x20 ? 4u : 0u);
    lookUpdate.m_nNpcLook = npcLook;
    players->SetAppearanceFlags(index, lookUpdate);
    // The mode has to be read after SetAppearanceFlags, since new flags can change it. The look is
    // applied directly, without an effect.
    players->ApplyAppearance(index, players->GetAppearanceMode(index));
    players->SetLookFlag(index, kLookBusy, look & 1);
    // The item effect's number lies in bits 12 to 19 of the word: 0x40007000 gives 7.
    if (effect & kItemEffectBit)
        players->SetItemEffect(index, int((effect >> 12) & 0xFF), 1);
    players->RefreshStateEffects(index);
    // The stall bit also chooses the action, not just the state flag, so a player who enters the
    // view with a stall open takes action 6 from the start.
    if (flags & 0x2)
        players->ChangeAction(index, 6);
    if (pet != -1)
        scene.ShowPetActor(index, pet, stall.c_str());
    players->SetStallName(index, flags & 0x2 ? stall.c_str() : "");
    // The escort byte goes straight in as the mode; mark codes 9 to 12 change the same mode later.
    scene.SetEscortMode(index, escort);
    players->SetTitle(index, title.c_str());
    if (option)
        players->SetLookFlag(index, kDrawOption26, 1);
}

// The ids of 0x4017 (+4 u16, ids from +8) and 0x4612 (+0 u16, ids from +4).
void RemoveListed(clMainGameRender& scene, const unsigned char* record, size_t length, size_t countAt,
                  bool followers, const char* handler, uint16_t type) {
    PacketReader in(record, length);
    uint16_t count = 0;
    in.Seek(countAt);
    in.U16(&count);
    in.Seek(countAt + 4);
    if (!in.Ok()) {
        PacketReader::ReportShort(handler, type, length);
        return;
    }
    for (uint16_t k = 0; k < count; ++k) {
        uint32_t id = 0;
        if (!in.U32(&id))
            break;  // the count stops at the record
        // The stall check is on for listed ids, unlike in the two handlers that remove a single
        // player.
        RemovePlayer(scene, id, followers, true);
    }
}

// Returns false when the record ends before byte 8, and leaves the report to the caller, which
// knows its own name and type. NetEventClearMarks uses it too, for a code rather than an id.
bool ReadIdAt4(const unsigned char* record, size_t length, uint32_t* id) {
    PacketReader in(record, length);
    in.Skip(4);
    return in.U32(id);
}

// Plays magic on a player and re-applies the look when it ends.
void ReapplyAfter(clMainGameRender& scene, int index, int magic) {
    PlayEffectThenRefresh(scene.GetWorld().players, &scene.GetFollowUps(), index, magic);
}

// Common body of effect on and effect off. The transform bit and the item effect bit are handled
// independently, so one record can change both, one or neither.
void EffectOnOff(clMainGameRender& scene, const unsigned char* record, size_t length, bool on, const char* handler,
                 uint16_t type) {
    PacketReader in(record, length);
    uint32_t id = 0, effect = 0, fromItem = 0, item = 0;
    uint8_t look = 0;
    in.Skip(4);
    in.U32(&id);
    in.U32(&effect);
    in.U8(&look);
    // The look byte sits at 12; bytes 13 to 15 are passed over to reach the two item words at 16
    // and 20.
    in.Seek(16);
    in.U32(&fromItem);
    in.U32(&item);
    if (!in.Ok()) {
        PacketReader::ReportShort(handler, type, length);
        return;
    }
    SMainSceneWorld& world = scene.GetWorld();
    GamePlayer* players = world.players;
    const int index = players ? players->FindIndex(id) : -1;
    if (index < 0)
        return;
    if (effect & kTransformBit) {
        players->DetachEffect(index);
        // Read before the flags change, because the test below asks which mode the player was in
        // until now.
        const int mode = players->GetAppearanceMode(index);
        PlayerLookUpdate update;
        update.m_nGroups = 0x4;
        // Switching off stores -1 whatever number the record carries.
        update.m_nTransform = on ? int32_t(effect & 0xFF) : -1;
        players->SetAppearanceFlags(index, update);
        // In a mode above kLookModeTransformed the new transform is stored but no refresh is
        // started for it.
        if (mode <= kLookModeTransformed) {
            // The magic comes from the item's fightMagic, and only when switching on with fromItem
            // equal to 1. In the other cases, including an item without info, -1 is passed on and
            // the look is still re-applied.
            int magic = -1;
            if (on && fromItem == 1 && world.tables)
                if (const SItemInfo* info = world.tables->GetItemInfo(int(item)))
                    magic = info->fightMagic;
            ReapplyAfter(scene, index, magic);
        }
    }
    // Outside both bit tests, so each record for a known player updates this flag; switching off
    // clears it even if the look byte has the bit set.
    players->SetLookFlag(index, kLookBusy, on ? (look & 1) : 0);
    if (effect & kItemEffectBit) {
        // The number is passed when switching off as well, since it names the effect to be
        // changed.
        players->SetItemEffect(index, int((effect >> 12) & 0xFF), on);
        players->RefreshStateEffects(index);
    }
}

}  // namespace

// Adds the players listed in one record, up to 255 because the count is one byte. CPlayerData gets
// the raw record first, before the count is looked at.
void NetEventCostarState(clMainGameRender& scene, const unsigned char* record, size_t length) {
    SMainSceneWorld& world = scene.GetWorld();
    if (world.playerData)
        CPlayerData::OnPacket(PacketType::KELGP_G_TYPE_COSTARSTATE, record, length, world.playerData,
                              world.playerState);
    PacketReader in(record, length);
    uint8_t count = 0;
    if (!in.U8(&count) || !world.players) {
        PacketReader::ReportShort("clMainGameRender::NetEventCostarState", PacketType::KELGP_G_TYPE_COSTARSTATE,
                                  length);
        return;
    }
    for (size_t k = 0; k < count; ++k) {
        // Entries start at byte 4 and lie 130 bytes apart: 4, 134, 264. A record of 300 bytes
        // therefore yields two players even if its count says three, because a third would need
        // 394 bytes.
        const size_t at = 4 + k * kCostarEntrySize;
        if (at + kCostarEntrySize > length)
            break;  // the count stops at the record
        AddCostar(scene, record + at, kCostarEntrySize);
    }
}

// The companions and carts of the listed players are left alone here.
void NetEventPlayersLeave(clMainGameRender& scene, const unsigned char* record, size_t length) {
    RemoveListed(scene, record, length, 4, false, "clMainGameRender::NetEventPlayersLeave",
                 PacketType::KELGP_G_TYPE_PLAYERSLEAVE);
}

// Differs from NetEventPlayersLeave in where the count stands and in taking companions and carts
// along.
void NetEventPlayersLeaveWithFollowers(clMainGameRender& scene, const unsigned char* record, size_t length) {
    RemoveListed(scene, record, length, 0, true, "clMainGameRender::NetEventPlayersLeaveWithFollowers",
                 PacketType::KELGP_G_TYPE_PLAYERSLEAVEWITHFOLLOWERS);
}

// Removes the player with companion and cart but leaves an open stall window as it is.
void NetEventPlayerLeave(clMainGameRender& scene, const unsigned char* record, size_t length) {
    uint32_t id = 0;
    if (!ReadIdAt4(record, length, &id))
        return PacketReader::ReportShort("clMainGameRender::NetEventPlayerLeave", PacketType::KELGP_G_TYPE_PLAYERLEAVE,
                                         length);
    RemovePlayer(scene, id, true, false);
}

// Removes like NetEventPlayerLeave, but only when FindActorById finds the id; otherwise the record
// and its followers stay.
void NetEventPlayerRemove(clMainGameRender& scene, const unsigned char* record, size_t length) {
    uint32_t id = 0;
    if (!ReadIdAt4(record, length, &id))
        return PacketReader::ReportShort("clMainGameRender::NetEventPlayerRemove",
                                         PacketType::KELGP_G_TYPE_PLAYERREMOVE, length);
    GamePlayer* players = scene.GetWorld().players;
    if (players && players->FindActorById(id))
        RemovePlayer(scene, id, true, false);
}

// Puts a player at a new point at once, ending any walk. A long jump also starts an effect, whose
// follow-up is stored under the effect's slot.
void NetEventPlayerJump(clMainGameRender& scene, const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    uint32_t id = 0, ux = 0, uy = 0;
    in.Skip(4);
    in.U32(&id);
    in.U32(&ux);
    in.U32(&uy);
    if (!in.Ok())
        return PacketReader::ReportShort("clMainGameRender::NetEventPlayerJump", PacketType::KELGP_G_TYPE_PLAYERJUMP,
                                         length);
    SMainSceneWorld& world = scene.GetWorld();
    GamePlayer* players = world.players;
    const int index = players ? players->FindIndex(id) : -1;
    ekPlayerObj* actor = players ? players->GetActor(index) : nullptr;
    if (!actor)
        return;
    const int x = MapPixel(int64_t(ux)), y = MapPixel(int64_t(uy));
    const bool own = index == scene.GetOwnIndex();
    const double dx = double(actor->GetX()) - x, dy = double(actor->GetY()) - y;
    // Compares squares to spare the root: 90000 is 300 pixels squared. An offset of (180, 240) is
    // exactly 300 and still counts as near; (181, 240) is far.
    if (dx * dx + dy * dy > 90000.0) {
        players->DetachEffect(index);
        // Started while the actor still stands at the old point, as SetPosition follows below. If
        // no slot is free to play it, the jump goes ahead without the effect.
        const int slot = players->PlayEffectOn(index, kJumpMagic);
        if (slot >= 0) {
            PlayerJumpCallback::Target target{players, world.map, &scene.GetPlayerMove(), scene.ScreenWidth(),
                                              scene.ScreenHeight()};
            // The follow-up is given the id rather than the index, so it can still name the player
            // if the records change before it runs.
            scene.GetFollowUps().Store(slot, std::make_unique<PlayerJumpCallback>(target, id, x, y));
            if (own)
                scene.GetPlayerMove().SetFollowUpdate(0);
        }
    }
    actor->SetPosition(float(x), float(y));
    if (world.map)
        if (tPathList* path = players->GetPathList(index)) {
            // The nodes are handed back through the map's bar. Head and count must then be
            // cleared, or the player would go on walking along freed nodes.
            world.map->GetBar().FreePathNodes(path);
            path->first = nullptr;
            path->count = 0;
        }
    players->ChangeAction(index, 0);
    if (own) {
        // Camera, map marker and open talk concern the own player only; a jump of someone else
        // must not move the view.
        CentreOn(scene, x, y);
        scene.GetUI()->SetMapPlayerPos(x, y);
        if (ISceneActionChecks* checks = scene.GetActionChecks())
            checks->CloseTalkOnLeave();
    }
}

// Sends a player along the server's waypoints. The count is the byte at 11 and the points follow
// from byte 12, eight bytes each. Without an actor, a map or at least one whole point nothing
// changes, not even the action.
void NetEventPlayerWalk(clMainGameRender& scene, const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    uint32_t id = 0;
    uint8_t n = 0;
    in.Skip(4);
    in.U32(&id);
    in.Seek(11);
    in.U8(&n);
    if (!in.Ok())
        return PacketReader::ReportShort("clMainGameRender::NetEventPlayerWalk", PacketType::KELGP_G_TYPE_PLAYERWALK,
                                         length);
    // The count is a single byte, so 255 points are enough for its largest value.
    tWaypoint points[255];
    int count = 0;
    for (; count < n; ++count) {
        uint32_t x = 0, y = 0;
        in.U32(&x);
        if (!in.U32(&y))
            break;  // the count stops at the record
        // Stored only after both halves were read, so a point cut off after its x is not counted.
        points[count] = {MapPixel(int64_t(x)), MapPixel(int64_t(y))};
    }
    SMainSceneWorld& world = scene.GetWorld();
    GamePlayer* players = world.players;
    const int index = players ? players->FindIndex(id) : -1;
    ekPlayerObj* actor = players ? players->GetActor(index) : nullptr;
    if (!actor || !world.map || count == 0)
        return;
    float x = actor->GetX(), y = actor->GetY();
    // Remembered in whole map pixels, so that the camera is centred again only if the own player
    // really moved by a pixel.
    const int beforeX = MapPixel(double(x)), beforeY = MapPixel(double(y));
    // Takes x and y by address and may move them; the actor gets the result below, and the route
    // goes into the player's path list.
    PlayerMove::FollowWaypoints(&world.map->GetBar(), &x, &y, points, count, players->GetPathList(index));
    actor->SetPosition(x, y);
    if (index == scene.GetOwnIndex() && (MapPixel(double(x)) != beforeX || MapPixel(double(y)) != beforeY))
        CentreOn(scene, MapPixel(double(x)), MapPixel(double(y)));
    players->ChangeAction(index, 1);
}

// Updates the equipment words and vehicle of a player. Ids without a record are dropped before
// CPlayerData sees them, and for the own player the handler ends after CPlayerData: the look is
// not touched here.
void NetEventPlayerState(clMainGameRender& scene, const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    uint32_t id = 0;
    uint32_t words[6] = {};
    int32_t vehicle = -1;
    in.Skip(4);
    in.U32(&id);
    for (uint32_t& w : words) in.U32(&w);
    in.I32(&vehicle);
    if (!in.Ok())
        return PacketReader::ReportShort("clMainGameRender::NetEventPlayerState", PacketType::KELGP_G_TYPE_PLAYERSTATE,
                                         length);
    SMainSceneWorld& world = scene.GetWorld();
    GamePlayer* players = world.players;
    const int index = players ? players->FindIndex(id) : -1;
    if (index < 0)
        return;
    if (world.playerData)
        CPlayerData::OnPacket(PacketType::KELGP_G_TYPE_PLAYERSTATE, record, length, world.playerData,
                              world.playerState);
    if (index == scene.GetOwnIndex())
        return;
    players->DetachEffect(index);
    const int before = players->GetAppearanceMode(index);
    PlayerLookUpdate update;
    // Only the seven words are valid in this update, so transform, action bits and NPC look keep
    // their values.
    update.m_nGroups = 0x3;
    for (int k = 0; k < 6; ++k) update.m_nWords[k] = words[k];
    update.m_nWords[6] = uint32_t(vehicle);
    players->SetAppearanceFlags(index, update);
    // Comparing the mode before and after decides how the look is renewed. A changed mode gets the
    // look change magic. An unchanged equipment or vehicle mode is renewed without one, since
    // single pieces may differ. In other modes the new words are only stored.
    const int after = players->GetAppearanceMode(index);
    if (after != before)
        ReapplyAfter(scene, index, kLookChangeMagic);
    else if (after == kLookModeEquipment || after == kLookModeVehicle)
        ReapplyAfter(scene, index, -1);
    players->RefreshStateEffects(index);
}

void NetEventPlayerEffectOn(clMainGameRender& scene, const unsigned char* record, size_t length) {
    EffectOnOff(scene, record, length, true, "clMainGameRender::NetEventPlayerEffectOn",
                PacketType::KELGP_G_TYPE_PLAYEREFFECTON);
}

void NetEventPlayerEffectOff(clMainGameRender& scene, const unsigned char* record, size_t length) {
    EffectOnOff(scene, record, length, false, "clMainGameRender::NetEventPlayerEffectOff",
                PacketType::KELGP_G_TYPE_PLAYEREFFECTOFF);
}

// Sets the action bits from a state: 1 gives 8, 2 gives 4 and 3 clears both. Other states are
// ignored.
void NetEventPlayerActionState(clMainGameRender& scene, const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    uint32_t id = 0;
    uint16_t state = 0;
    in.Skip(4);
    in.U32(&id);
    in.U16(&state);
    if (!in.Ok())
        return PacketReader::ReportShort("clMainGameRender::NetEventPlayerActionState",
                                         PacketType::KELGP_G_TYPE_PLAYERACTIONSTATE, length);
    if (state < 1 || state > 3)
        return;
    GamePlayer* players = scene.GetWorld().players;
    const int index = players ? players->FindIndex(id) : -1;
    if (index < 0)
        return;
    players->DetachEffect(index);
    const int before = players->GetAppearanceMode(index);
    PlayerLookUpdate update;
    update.m_nGroups = 0x8;
    update.m_nActionBits = state == 1 ? 8u : state == 2 ? 4u : 0u;
    players->SetAppearanceFlags(index, update);
    // Tests the mode from before the change; above kLookModeActionSet the bits are stored but no
    // refresh follows.
    if (before <= kLookModeActionSet)
        ReapplyAfter(scene, index, kLookChangeMagic);
    // The own player's equipment view follows along: 1 for state 3, 2 for states 1 and 2.
    if (index == scene.GetOwnIndex())
        if (ISceneDialogs* dialogs = scene.GetDialogs())
            dialogs->SetEquipModelView(state == 3 ? 1 : 2);
}

// Applies a list of mark changes. Each entry is an id, a 16-bit code and two unused bytes, so
// entries start at 8, 16, 24 and so on. Unknown ids and codes are skipped without stopping the
// list.
void NetEventPlayerMarks(clMainGameRender& scene, const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    uint8_t count = 0;
    in.Skip(4);
    in.U8(&count);
    in.Seek(8);
    if (!in.Ok())
        return PacketReader::ReportShort("clMainGameRender::NetEventPlayerMarks", PacketType::KELGP_G_TYPE_PLAYERMARKS,
                                         length);
    GamePlayer* players = scene.GetWorld().players;
    if (!players)
        return;
    for (uint8_t k = 0; k < count; ++k) {
        uint32_t id = 0;
        uint16_t code = 0;
        in.U32(&id);
        if (!in.U16(&code))
            break;  // the count stops at the record
        // The last entry may end right after its code; skipping only what is there keeps such an
        // entry valid.
        if (in.Remaining() >= 2)
            in.Skip(2);
        const int index = players->FindIndex(id);
        if (index < 0)
            continue;
        const bool own = index == scene.GetOwnIndex();
        // A break leads on to RefreshMarks, while a continue goes straight to the next entry. A
        // new code that changes a state flag therefore has to end in break.
        switch (code) {
        case 3: players->SetStateFlag(index, kStateBattleMark, 1); break;
        case 4: players->SetStateFlag(index, kStateBattleMark, 0); break;
        case 5: players->SetStateFlag(index, kStateCityFight, 1); break;
        case 6: players->SetStateFlag(index, kStateCityFight, 0); break;
        case 7:
        case 8:
            // The own player's second mark is not changed by this record.
            if (own)
                continue;
            players->SetStateFlag(index, kStateSecondMark, code == 7);
            break;
        case 9: scene.SetEscortMode(index, 1); continue;
        case 10: scene.SetEscortMode(index, 2); continue;
        case 11: scene.SetEscortMode(index, 3); continue;
        case 12: scene.SetEscortMode(index, 0); continue;
        default: continue;
        }
        players->RefreshMarks(index);
        // Code 6 ends the city fight state, so for the own player the matching panel entry goes
        // too.
        if (code == 6 && own)
            if (ICityFightPanel* panel = scene.GetCityFightPanel())
                panel->RemoveEntry(-1, kCityFightPanelKind);
    }
}

// Here the word at 4 is a code, not an id. Code 6 has the meaning it has in NetEventPlayerMarks
// but clears the flag for all players at once; other codes do nothing.
void NetEventClearMarks(clMainGameRender& scene, const unsigned char* record, size_t length) {
    uint32_t code = 0;
    if (!ReadIdAt4(record, length, &code))
        return PacketReader::ReportShort("clMainGameRender::NetEventClearMarks", PacketType::KELGP_G_TYPE_CLEARMARKS,
                                         length);
    GamePlayer* players = scene.GetWorld().players;
    if (code != 6 || !players)
        return;
    players->ClearStateFlag(kStateCityFight);
    players->RefreshAllMarks();
    if (ICityFightPanel* panel = scene.GetCityFightPanel())
        panel->RemoveEntry(-1, kCityFightPanelKind);
}

// Changes the NPC look alone, through group 0x10, and applies it at once without an effect.
void NetEventPlayerAppearance(clMainGameRender& scene, const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    uint32_t id = 0;
    int32_t look = -1;
    in.Skip(4);
    in.U32(&id);
    in.I32(&look);
    if (!in.Ok())
        return PacketReader::ReportShort("clMainGameRender::NetEventPlayerAppearance",
                                         PacketType::KELGP_G_TYPE_PLAYERAPPEARANCE, length);
    GamePlayer* players = scene.GetWorld().players;
    const int index = players ? players->FindIndex(id) : -1;
    if (index < 0)
        return;
    PlayerLookUpdate update;
    update.m_nGroups = 0x10;
    update.m_nNpcLook = look;
    players->SetAppearanceFlags(index, update);
    players->ApplyAppearance(index, players->GetAppearanceMode(index));
}

// The fields start at byte 0, without the four leading bytes many other records have.
// SetFamilyIdById does its own search, so no index is needed.
void NetEventPlayerFamily(clMainGameRender& scene, const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    uint32_t id = 0, family = 0;
    in.U32(&id);
    in.U32(&family);
    if (!in.Ok())
        return PacketReader::ReportShort("clMainGameRender::NetEventPlayerFamily",
                                         PacketType::KELGP_G_TYPE_PLAYERFAMILY, length);
    if (GamePlayer* players = scene.GetWorld().players)
        players->SetFamilyIdById(int64_t(id), int(family));
}

// A change of 1 sets the flag and 2 clears it; other values leave it alone. The fields start at
// byte 0.
void NetEventTeamFlag(clMainGameRender& scene, const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    uint32_t id = 0;
    uint8_t change = 0;
    in.U32(&id);
    in.U8(&change);
    if (!in.Ok())
        return PacketReader::ReportShort("clMainGameRender::NetEventTeamFlag", PacketType::KELGP_G_TYPE_TEAMFLAG,
                                         length);
    GamePlayer* players = scene.GetWorld().players;
    const int index = players ? players->FindIndex(id) : -1;
    if (index >= 0 && (change == 1 || change == 2))
        players->SetTeamFlag(index, change == 1);
}

// Carries no id because it concerns the own player. CPlayerData gets the record even while there
// is no own index; the name colour has to wait for one.
void NetEventPkValue(clMainGameRender& scene, const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    uint16_t pk = 0;
    in.Skip(4);
    if (!in.U16(&pk))
        return PacketReader::ReportShort("clMainGameRender::NetEventPkValue", PacketType::KELGP_G_TYPE_PKVALUE, length);
    SMainSceneWorld& world = scene.GetWorld();
    if (world.playerData)
        CPlayerData::OnPacket(PacketType::KELGP_G_TYPE_PKVALUE, record, length, world.playerData, world.playerState);
    if (world.players && scene.GetOwnIndex() >= 0)
        world.players->SetNameColorLevel(PkLevel(pk), scene.GetOwnIndex());
}

// The level arrives ready to use, whereas NetEventPkValue derives it with PkLevel.
void NetEventPlayerNameColor(clMainGameRender& scene, const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    uint32_t id = 0;
    uint8_t level = 0;
    in.Skip(4);
    in.U32(&id);
    in.U8(&level);
    if (!in.Ok())
        return PacketReader::ReportShort("clMainGameRender::NetEventPlayerNameColor",
                                         PacketType::KELGP_G_TYPE_PLAYERNAMECOLOR, length);
    GamePlayer* players = scene.GetWorld().players;
    const int index = players ? players->FindIndex(id) : -1;
    if (index >= 0)
        players->SetNameColorLevel(level, index);
}

// Plays the item's fightMagic on the player. A value below 3, an unknown id or an item without
// info plays nothing.
void NetEventPlayerItemEffect(clMainGameRender& scene, const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    uint32_t id = 0, value = 0, item = 0;
    in.Skip(4);
    in.U32(&id);
    in.U32(&value);
    in.U32(&item);
    if (!in.Ok())
        return PacketReader::ReportShort("clMainGameRender::NetEventPlayerItemEffect",
                                         PacketType::KELGP_G_TYPE_ITEMDELETE, length);
    SMainSceneWorld& world = scene.GetWorld();
    const int index = world.players ? world.players->FindIndex(id) : -1;
    const SItemInfo* info = world.tables ? world.tables->GetItemInfo(int(item)) : nullptr;
    if (index >= 0 && value >= 3 && info)
        world.players->PlayEffectOn(index, info->fightMagic);
}

// The content of the record is not read; its arrival alone plays the effect.
void NetEventOwnPlayerEffect(clMainGameRender& scene, const unsigned char*, size_t) {
    if (GamePlayer* players = scene.GetWorld().players)
        players->PlayEffectOn(scene.GetOwnIndex(), kOwnEffectMagic);
}

// The magic is the same for both kinds; the kind byte at 8 only selects the message, 1 for the
// first text and anything else for the second.
void NetEventCraftLevelUp(clMainGameRender& scene, const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    uint8_t kind = 0;
    in.Seek(8);
    if (!in.U8(&kind))
        return PacketReader::ReportShort("clMainGameRender::NetEventCraftLevelUp",
                                         PacketType::KELGP_G_TYPE_CRAFTLEVELUP, length);
    if (GamePlayer* players = scene.GetWorld().players)
        players->PlayEffectOn(scene.GetOwnIndex(), kCraftMagic);
    if (g_pChatChannels)
        g_pChatChannels->AddChannelMessage(kind == 1 ? GAME_TEXT("STR_COLL_UPDATE") : GAME_TEXT("STR_COMP_UPDATE"),
                                           IChatChannels::kUnmaskedChannel);
}

void NetEventGroundEffect(clMainGameRender& scene, const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    uint8_t kind = 0;
    int32_t x = 0, y = 0;
    uint32_t item = 0;
    in.Skip(4);
    in.U8(&kind);
    in.Seek(8);
    in.I32(&x);
    in.I32(&y);
    in.U32(&item);
    if (!in.Ok())
        return PacketReader::ReportShort("clMainGameRender::NetEventGroundEffect",
                                         PacketType::KELGP_G_TYPE_GROUNDEFFECT, length);
    // Kind 2 plays 340 for item 30051, 394 for item 30052 and 47 for other items. Kind 3 plays 46,
    // except for those two items, which show nothing. Other kinds keep -1 and play nothing.
    int magic = -1;
    if (kind == 2)
        magic = item == 30051 ? 340 : item == 30052 ? 394 : 47;
    else if (kind == 3 && item != 30051 && item != 30052)
        magic = 46;
    if (magic >= 0)
        scene.PlayMapEffect(magic, x, y);
}

// The server names the magic itself here. As in NetEventGroundEffect, x and y are passed on as
// they come, without MapPixel.
void NetEventMapMagic(clMainGameRender& scene, const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    int32_t x = 0, y = 0;
    uint32_t magic = 0;
    in.Skip(4);
    in.I32(&x);
    in.I32(&y);
    in.U32(&magic);
    if (!in.Ok())
        return PacketReader::ReportShort("clMainGameRender::NetEventMapMagic", PacketType::KELGP_G_TYPE_MAPMAGIC,
                                         length);
    scene.PlayMapEffect(int(magic), x, y);
}

// Returns the slot of the started effect, or -1 if there is no magic manager or the effect did not
// start.
int clMainGameRender::PlayMapEffect(int magicId, int x, int y) {
    GameMagic* magic = m_World.magic;
    const int slot = magic ? magic->PlayEffect(magicId, 0, 0, GameMagic::kPlayState) : -1;
    if (slot < 0)
        return -1;
    if (ekMagicObj* instance = magic->GetEffect(slot)) {
        // The effect starts at (0, 0) and is moved here. Position and target are the same point,
        // so it has no distance to travel.
        instance->SetPosition(float(x), float(y));
        instance->SetTarget(float(x), float(y));
    }
    return slot;
}
