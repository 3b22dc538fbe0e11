/*
 * Applies the server's NPC and pet records to the map scene. A handler reads its raw record with
 * PacketReader, then changes the NPC, player or pet lists reached through scene.GetWorld() and
 * asks the dialogs to keep their markers and views in step. NPCs enter through ReadNpcStates,
 * which passes each entry with a path to AddNpc, and that in turn to DressNpc; walk, leave and
 * model records then find the NPC by its id, so they rely on an earlier state record. Pet records
 * work on the pet list and on the companion actor beside a player.
 */
#include "client/mainscene/packets/NpcPackets.h"

#include <algorithm>

#include "base/ekReport.h"
#include "client/data/CGameDataSet.h"
#include "client/data/CIDParseTool.h"
#include "client/data/NpcTables.h"
#include "client/data/TableReaders.h"
#include "client/mainscene/ISceneDialogs.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/mainscene/packets/RecordText.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/text/GameString.h"
#include "client/world/GameNpc.h"
#include "client/world/GamePlayer.h"
#include "client/world/MapPixel.h"
#include "client/world/clGameMap.h"
#include "engine/actors/ekUnitObj.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

enum { kNpcSpeed = 100, kMaxPoints = 255 };

void ShowCreateFailed(const std::string& name) {
    wsMessageBoxDlg::ShowNotice(GAME_TEXT("STR_CREATENPC_ERR"), clMainGameRender::kCreateErrorMs,
                                clMainGameRender::kNoticeCreateNpc);
    ekReport(kLevelError, "clMainGameRender::NetEventNpcState():Create NPC %s failed!", name.c_str());
}

// The path becomes the points given (node count n).
void SetPath(clMapBar& bar, tPathList* path, const tWaypoint* points, int n) {
    if (!path)
        return;
    // The old nodes have to go back to the map bar before path->first is overwritten, as the list
    // would otherwise lose its only reference to them.
    bar.FreePathNodes(path);
    ekPointNode head = {0, 0, nullptr};
    path->count = uint8_t(bar.CopyWaypoints(&head, points, n));
    path->first = head.next;
}

// Only turns the actor, starts action 1 and refreshes its draw entry. The direction is taken from
// where the actor stands now, so its position must be set before this call; the path is filled
// separately.
void Walk(GameNpc* npcs, int index, ekUnitObj* actor, const tWaypoint& toward) {
    actor->SetDirection(actor->GetDirectionTo(float(toward.x), float(toward.y)));
    actor->ChangeAction(1);
    npcs->UpdateDrawEntry(index, 0);
}

// In a battle the title only shows or goes: no city owner is asked for.
void DressNpc(clMainGameRender& scene, int index, uint32_t id, uint32_t unit, bool inBattle) {
    SMainSceneWorld& world = scene.GetWorld();
    GameNpc* npcs = world.npcs;
    // Three units get extra state bits: 278 sets bits 24 and 25 of one argument, 279 bits 26 and
    // 27 of the same one, and 121 passes 6 in a later argument. The bits are or-ed in, so those
    // already set remain.
    if (unit == 278)
        npcs->OrStateBits(index, 0, 50331648u, 0, 0, 0, 0, 0, 0);
    else if (unit == 279)
        npcs->OrStateBits(index, 0, 201326592u, 0, 0, 0, 0, 0, 0);
    else if (unit == 121)
        npcs->OrStateBits(index, 0, 0, 0, 0, 0, 0, 6, 0);
    const SNpcDirection* row = world.tables ? world.tables->GetNpcDirection(int(id)) : nullptr;
    // A missing row or a colour of 0 or less falls back to kDefaultNpcNameColor, 26611. This runs
    // before the return below, so NPCs without a row get a colour too.
    npcs->SetNameColor(index, uint16_t(row && row->colour > 0 ? int(row->colour) : int(kDefaultNpcNameColor)));
    if (!row)
        return;
    const bool shown = row->textsShown != 0;
    // With nameFlag set, the table's name replaces the server's, or the name is hidden when
    // textsShown is 0. With nameFlag set but an empty table name, neither branch runs and the
    // server's name stays. Without nameFlag the name is blanked.
    if (row->nameFlag && !row->name.empty()) {
        if (shown)
            npcs->SetNameText(index, row->name.c_str());
        else
            npcs->SetShowName(index, 0);
    } else if (!row->nameFlag) {
        npcs->SetNameText(index, "");
    }
    if (row->textFlag) {
        npcs->SetTitleText(index, shown ? row->text.c_str() : "");
        if (inBattle)
            return;
        // On a cache miss this sends a query and returns a default owner at once, so the family
        // may not be known yet when the NPC is dressed. A negative familyId leaves the NPC's
        // family as it is.
        const clMainGameRender::CityOwner owner = scene.LookupCityOwner(scene.m_nCurrentMapId);
        if (owner.familyId >= 0)
            npcs->SetFamilyId(index, owner.familyId);
    } else {
        npcs->SetTitleText(index, "");
        if (!inBattle)
            npcs->SetFamilyId(index, -1);
    }
}

// A new NPC of a battle's copy always faces direction 4.
void AddNpc(clMainGameRender& scene, uint32_t id, uint32_t unit, const std::string& name, const tWaypoint* points,
            int n, bool inBattle) {
    SMainSceneWorld& world = scene.GetWorld();
    GameNpc* npcs = world.npcs;
    const int known = npcs->FindIndex(int64_t(id));
    // An NPC already listed is moved and given a new path instead of a second actor; the unit and
    // name in the entry are not applied to it. Reading points[0] needs at least one point, which
    // ReadNpcStates ensures.
    if (ekUnitObj* actor = npcs->GetActor(known)) {
        actor->SetPosition(float(points[0].x), float(points[0].y));
        if (world.map)
            SetPath(world.map->GetBar(), npcs->GetPathList(known), points, std::min(n, 2));
        Walk(npcs, known, actor, points[0]);
        return;
    }
    // Until the NPC list accepts the actor it belongs to this function, so both failure paths
    // delete it before showing the notice.
    auto* actor = new ekUnitObj();
    if (!actor->Initialize(world.units, int(unit))) {
        delete actor;
        ShowCreateFailed(name);
        return;
    }
    actor->SetPosition(float(points[0].x), float(points[0].y));
    // A battle or missing tables give -1, and any negative value, also one from the table, becomes
    // direction 4.
    const int direction = world.tables && !inBattle ? world.tables->GetNpcDirectionValue2(int(id)) : -1;
    actor->SetDirection(direction < 0 ? 4 : direction);
    actor->SetSpeed(kNpcSpeed);
    const SNpcDirection* row = world.tables ? world.tables->GetNpcDirection(int(id)) : nullptr;
    if (row && row->mapMarker == 1)
        if (ISceneDialogs* dialogs = scene.GetDialogs())
            dialogs->AddNpcMarker(row->function, id, name.c_str(), points[0].x, points[0].y);
    const int index = npcs->AddNpc(int64_t(id), name.c_str(), actor, GameNpc::kKindNpc);
    if (index < 0) {
        delete actor;
        ShowCreateFailed(name);
        return;
    }
    if (row && row->textsShown == 0)
        npcs->SetShowName(index, 0);
    if (world.map) {
        // x and y are copies, so what FollowWaypoints writes to them does not move the actor. An
        // NPC with a single point gets no Walk, since points[1] exists only from two points on.
        float x = actor->GetX(), y = actor->GetY();
        PlayerMove::FollowWaypoints(&world.map->GetBar(), &x, &y, points, n, npcs->GetPathList(index));
        if (n >= 2)
            Walk(npcs, index, actor, points[1]);
    }
    DressNpc(scene, index, id, unit, inBattle);
}

void ReadNpcStates(clMainGameRender& scene, const unsigned char* record, size_t length, bool inBattle) {
    PacketReader in(record, length);
    uint8_t count = 0;
    in.Skip(4);
    if (!in.U8(&count))
        return PacketReader::ReportShort("clMainGameRender::NetEventNpcState", PacketType::KELGP_G_TYPE_NPCSTATE,
                                         length);
    if (!scene.GetWorld().npcs)
        return;
    // Entries start at byte 8, after the count at byte 4, and vary in size: a 44-byte head (id,
    // unit, point count at byte 8, name from byte 9) plus 8 bytes for each point. An entry with
    // two points takes 44 + 16 = 60 bytes, so the next begins at 68.
    size_t at = 8;
    for (uint8_t k = 0; k < count; ++k) {
        // When the previous entry used up the record, the reader gets no bytes and its reads fail.
        // The Ok test below then stops the loop before length - at is compared, which matters
        // because that unsigned difference would wrap if at were past the end.
        PacketReader entry(length > at ? record + at : nullptr, length > at ? length - at : 0);
        uint32_t id = 0, unit = 0;
        uint8_t n = 0;
        entry.U32(&id);
        entry.U32(&unit);
        entry.U8(&n);
        const size_t size = kNpcEntryHead + size_t(n) * 8;
        // A bad entry ends the whole record, as the start of the next one depends on this one's
        // size. Entries before it have already been applied and stay.
        if (!entry.Ok() || size > length - at) {
            ekReport(kLevelError, "clMainGameRender::NetEventNpcState():Bad net packet received: Not engouh data in packet:%d",
                     PacketType::KELGP_G_TYPE_NPCSTATE);
            return;
        }
        const std::string name = RecordText(record, length, at + 9, 35);
        // The point count is a single byte, so 255 places hold any count the record can state.
        tWaypoint points[kMaxPoints];
        entry.Seek(kNpcEntryHead);
        for (int p = 0; p < n; ++p) {
            uint32_t x = 0, y = 0;
            entry.U32(&x);
            entry.U32(&y);
            points[p] = {MapPixel(int64_t(x)), MapPixel(int64_t(y))};
        }
        // The position advances before the test for points, so an entry without points is skipped
        // and the next is still read from its right start.
        at += size;
        if (n > 0)
            AddNpc(scene, id, unit, name, points, n, inBattle);
    }
}

}  // namespace

void NetEventNpcState(clMainGameRender& scene, const unsigned char* record, size_t length) {
    ReadNpcStates(scene, record, length, false);
}

void NetEventNpcStateInBattle(clMainGameRender& scene, const unsigned char* record, size_t length) {
    ReadNpcStates(scene, record, length, true);
}

void NetEventNpcWalk(clMainGameRender& scene, const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    uint32_t id = 0, v[4] = {};
    in.Skip(4);
    in.U32(&id);
    // The four bytes after the id are skipped. Two points of two u32 each follow from byte 12, so
    // the record needs at least 28 bytes.
    in.Seek(12);
    for (uint32_t& w : v) in.U32(&w);
    if (!in.Ok())
        return PacketReader::ReportShort("clMainGameRender::NetEventNpcWalk", PacketType::KELGP_G_TYPE_NPCWALK, length);
    SMainSceneWorld& world = scene.GetWorld();
    GameNpc* npcs = world.npcs;
    const int index = npcs ? npcs->FindIndex(int64_t(id)) : -1;
    ekUnitObj* actor = npcs ? npcs->GetActor(index) : nullptr;
    // A walk for an NPC that isn't listed is dropped without a log line, since only a state record
    // creates one.
    if (!actor || !world.map)
        return;
    const tWaypoint points[2] = {{MapPixel(int64_t(v[0])), MapPixel(int64_t(v[1]))},
                                 {MapPixel(int64_t(v[2])), MapPixel(int64_t(v[3]))}};
    SetPath(world.map->GetBar(), npcs->GetPathList(index), points, 2);
    Walk(npcs, index, actor, points[0]);
    if (ISceneDialogs* dialogs = scene.GetDialogs())
        dialogs->MoveNpcMarker(id, points[0].x, points[0].y);
}

void NetEventNpcsLeave(clMainGameRender& scene, const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    uint16_t count = 0;
    in.Skip(4);
    in.U16(&count);
    in.Seek(8);
    if (!in.Ok())
        return PacketReader::ReportShort("clMainGameRender::NetEventNpcsLeave", PacketType::KELGP_G_TYPE_NPCSLEAVE,
                                         length);
    GameNpc* npcs = scene.GetWorld().npcs;
    // Ids follow from byte 8, and those present are handled even if the count promises more: a
    // count of 5 in a 16-byte record removes two NPCs. The marker is removed by id, whether or not
    // the NPC was listed.
    for (uint16_t k = 0; k < count && npcs; ++k) {
        uint32_t id = 0;
        if (!in.U32(&id))
            break;  // the count stops at the record
        npcs->RemoveWithDrawEntry(npcs->FindIndex(int64_t(id)));
        if (ISceneDialogs* dialogs = scene.GetDialogs())
            dialogs->RemoveNpcMarker(id);
    }
}

void NetEventNpcChangeModel(clMainGameRender& scene, const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    uint32_t id = 0, unit = 0;
    in.Skip(4);
    in.U32(&id);
    in.U32(&unit);
    if (!in.Ok())
        return PacketReader::ReportShort("clMainGameRender::NetEventNpcChangeModel",
                                         PacketType::KELGP_G_TYPE_NPCCHANGEMODEL, length);
    SMainSceneWorld& world = scene.GetWorld();
    GameNpc* npcs = world.npcs;
    const int index = npcs ? npcs->FindIndex(int64_t(id)) : -1;
    ekUnitObj* actor = npcs ? npcs->GetActor(index) : nullptr;
    if (!actor)
        return;
    // The action is read before Initialize loads the new unit and is started again afterwards, so
    // the NPC goes on with what it was doing. If the unit can't be loaded, the name is left
    // unchanged as well.
    const int action = actor->GetAction();
    if (actor->Initialize(world.units, int(unit))) {
        actor->ChangeAction(action);
        npcs->SetNameText(index, RecordText(record, length, 12).c_str());
    }
}

void NetEventSkillTeachList(clMainGameRender& scene, const unsigned char* record, size_t length) {
    if (ISceneDialogs* dialogs = scene.GetDialogs())
        dialogs->RefreshSkillStudy(record, length);
    // The record went to the dialogs unread, so its layout is their concern. The talk mode changes
    // even when there are no dialogs, and a stall being browsed is closed.
    scene.GetTalkState().m_nMode = NpcTalkState::kSkillStudy;
    if (scene.GetUI()->GetBrowsedStallOwner() != 0)
        scene.GetUI()->CloseStall();
}

void NetEventPlayerPet(clMainGameRender& scene, const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    uint32_t id = 0;
    int32_t model = -1;
    // Unlike the NPC records, the pet records have no four skipped bytes in front: here the id is
    // at 0, the model at 4 and the name at 8.
    in.U32(&id);
    in.I32(&model);
    if (!in.Ok())
        return PacketReader::ReportShort("clMainGameRender::NetEventPlayerPet", PacketType::KELGP_G_TYPE_PLAYERPET,
                                         length);
    GamePlayer* players = scene.GetWorld().players;
    const int index = players ? players->FindIndex(id) : -1;
    if (index < 0)
        return;
    // The old companion goes first in every case, so a model of -1 means removal alone, and a
    // change of pet never leaves two beside the player.
    scene.RemoveCompanion(index);
    if (model != -1 && players->GetActor(index))
        scene.ShowPetActor(index, model, RecordText(record, length, 8, 17).c_str());
}

void NetEventShowPet(clMainGameRender& scene, const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    uint32_t id = 0;
    uint8_t shown = 255;
    in.U32(&id);
    in.U8(&shown);
    if (!in.Ok())
        return PacketReader::ReportShort("clMainGameRender::NetEventShowPet", PacketType::KELGP_G_TYPE_SHOWPET, length);
    SMainSceneWorld& world = scene.GetWorld();
    GamePlayer* players = world.players;
    if (!players)
        return;
    scene.RemoveCompanion(scene.GetOwnIndex());
    if (shown == 255 || !world.data)
        return;
    PetList& pets = world.data->m_Pets;
    // The index must be stored before GetShownPet is asked, because that call answers from it. An
    // actor appears only for an index below 3 with a pet record behind it.
    pets.SetShownPetIndex(shown);
    const int index = players->FindIndex(id);
    if (const CPetRecord* pet = pets.GetShownPet(); pet && players->GetActor(index) && shown < 3)
        scene.ShowPetActor(index, pet->m_nImageId, pet->m_szName);
}

namespace {

// A record {u32 player id, u8 pet index}: true with the index when it is
// the own player's and the world has its data; a short one is logged.
bool ReadOwnPetRecord(clMainGameRender& scene, const char* handler, uint16_t type, const unsigned char* record,
                      size_t length, uint8_t* pet) {
    PacketReader in(record, length);
    uint32_t id = 0;
    in.U32(&id);
    in.U8(pet);
    if (!in.Ok()) {
        PacketReader::ReportShort(handler, type, length);
        return false;
    }
    const SMainSceneWorld& world = scene.GetWorld();
    // Callers rely on this test: after true they use world.players and world.data without checking
    // them again.
    return world.players && id == world.players->GetOwnPlayerId() && world.data;
}

}  // namespace

void NetEventPetName(clMainGameRender& scene, const unsigned char* record, size_t length) {
    uint8_t pet = 0;
    if (!ReadOwnPetRecord(scene, "clMainGameRender::NetEventPetName", PacketType::KELGP_G_TYPE_PETNAME, record, length,
                          &pet))
        return;
    SMainSceneWorld& world = scene.GetWorld();
    GamePlayer* players = world.players;
    const std::string name = RecordText(record, length, 5, 17);
    PetList& pets = world.data->m_Pets;
    // The companion is itself an entry of the NPC list, reached through the own player's costar
    // index. Its label changes only when the renamed pet is the one shown; the stored record below
    // changes in either case.
    if (pet == pets.GetShownIndex() && world.npcs)
        world.npcs->SetNameText(players->GetCostarNpcIndex(scene.GetOwnIndex()), name.c_str());
    if (CPetRecord* r = pets.GetAt(pet))
        tables::CopyText(r->m_szName, sizeof r->m_szName, name);
    if (ISceneDialogs* dialogs = scene.GetDialogs())
        dialogs->RefreshPetViews();
}

void NetEventPetRemoved(clMainGameRender& scene, const unsigned char* record, size_t length) {
    uint8_t pet = 0;
    if (!ReadOwnPetRecord(scene, "clMainGameRender::NetEventPetRemoved", PacketType::KELGP_G_TYPE_PETREMOVED, record,
                          length, &pet))
        return;
    SMainSceneWorld& world = scene.GetWorld();
    PetList& pets = world.data->m_Pets;
    // Removal comes before the GetShownPet test below, so that the companion leaves only if the
    // list no longer has a shown pet. Removing another pet leaves it standing.
    pets.RemoveAt(pet);
    if (ISceneDialogs* dialogs = scene.GetDialogs())
        dialogs->RefreshPetViews();
    if (!pets.GetShownPet())
        scene.RemoveCompanion(scene.GetOwnIndex());
}

// Answers from m_CityOwners where it can. On a miss it asks the server and returns a default owner
// without waiting; nothing is stored here, so each further call for that map sends another query
// until an entry exists.
clMainGameRender::CityOwner clMainGameRender::LookupCityOwner(int32_t mapId) {
    const auto found = m_CityOwners.find(mapId);
    if (found != m_CityOwners.end())
        return found->second;
    if (mapId < 2147483647 && m_pClient) {
        // The map id is sent with its low byte first whatever the machine's own order: 258 becomes
        // 2, 1, 0, 0.
        unsigned char bytes[4] = {uint8_t(mapId), uint8_t(mapId >> 8), uint8_t(mapId >> 16), uint8_t(mapId >> 24)};
        m_pClient->SendPacket(bytes, PacketType::KELGP_C_TYPE_QUERYCITYOWNER, sizeof bytes);
    }
    return CityOwner();
}
