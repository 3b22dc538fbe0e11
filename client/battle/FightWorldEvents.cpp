// While a battle runs the chat and the map world go on: chat lines (with
// bubbles over speaking fighters), map players and NPCs walking, leaving
// or removed, pets beside players, the team flag, and the move to another
// map. The map world is the map scene's; its dialogs are not touched.
#include <algorithm>
#include <cstring>

#include "base/ekFormat.h"
#include "base/ekReport.h"
#include "client/battle/clGameFightRender.h"
#include "client/data/CPlayerData.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/mainscene/packets/WorldEntryPackets.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/IChatChannels.h"
#include "client/shell/core/SceneEvents.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/text/CWordFilter.h"
#include "client/shell/text/GameString.h"
#include "client/world/GameNpc.h"
#include "client/world/GamePlayer.h"
#include "client/world/PlayerMove.h"
#include "client/world/clGameMap.h"
#include "engine/actors/ekPlayerObj.h"
#include "engine/actors/ekUnitObj.h"
#include "engine/map/ekObjectMgr.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

// Speaker ids in this range, both ends included, are shown as GM numbers when the map has no name
// for them.
constexpr uint32_t kGmFirst = 100000, kGmLast = 100100;
constexpr size_t kNoticeLimit = 1024, kNoticeExtra = 12;
constexpr int kMaxWaypoints = 255;

// The text from offset at up to its zero byte or the record's end.
std::string TextAt(const unsigned char* record, size_t length, size_t at) {
    // An offset at or past the end gives an empty string, which also keeps length - at from
    // wrapping round below.
    if (at >= length)
        return std::string();
    const char* text = reinterpret_cast<const char*>(record + at);
    const void* end = std::memchr(text, 0, length - at);
    // The result owns its bytes, so callers may cut it or edit it in place without touching the
    // record.
    return std::string(text, end ? static_cast<const char*>(end) - text : length - at);
}

void PostChat(const char* text, int channel) {
    if (g_pChatChannels)
        g_pChatChannels->AddChannelMessage(text, channel);
}

// Null while there is no map scene, so handlers test the result before they reach into the world.
SMainSceneWorld* MapWorld(clGameFightRender& scene) {
    clMainGameRender* main = scene.GetMainScene();
    return main ? &main->GetWorld() : nullptr;
}

// Deletes the draw entry and frees the record (the count drops by one).
void ReleasePlayer(SMainSceneWorld& world, int index) {
    // The draw index is read out of the player's record, so this must come before RemoveAt.
    if (world.objects)
        world.objects->DelObject(world.players->GetDrawIndex(index));
    world.players->RemoveAt(index);
}

// Takes away the NPCs that the player's record names as followers. It has to run before
// ReleasePlayer, because the indexes are lost with the record. Both fields go back to -1 even when
// there is no NPC table.
void RemoveFollowers(SMainSceneWorld& world, int index) {
    GamePlayer* players = world.players;
    if (GameNpc* npcs = world.npcs)
        for (int npc : {players->GetCostarNpcIndex(index), players->GetDartNpcIndex(index)})
            if (npc >= 0 && npcs->GetRecord(npc))
                npcs->RemoveWithDrawEntry(npc);
    players->SetCostarNpcIndex(index, -1);
    players->SetDartNpcIndex(index, -1);
}

// The ids of a leave record: a u16 count at offset countAt, the u32 ids
// from idsAt; the count stops where the record ends.
std::vector<uint32_t> LeaveIds(const unsigned char* record, size_t length, size_t countAt, size_t idsAt,
                               const char* handler) {
    PacketReader in(record, length);
    uint16_t count = 0;
    in.Skip(countAt);
    in.U16(&count);
    std::vector<uint32_t> ids;
    if (!in.Ok())
        return ids;
    // Ids need not follow the count directly: with countAt 4 and idsAt 8, two bytes lie between.
    // Holding the offset to the length lets a record that ends in that gap yield no ids.
    in.Seek(std::min(length, idsAt));
    // A count of 10 in a 20-byte record with idsAt 8 leaves 12 bytes, so 3 ids are read.
    const size_t fit = FittingCount(in, count, 4, "ids", handler);
    for (size_t i = 0; i < fit; ++i) {
        uint32_t id = 0;
        in.U32(&id);
        ids.push_back(id);
    }
    return ids;
}

}  // namespace

// The speaker's id stands at offset 4 and the text at 12. The speaker is looked up among the map
// players; the line goes to the chat channel and the bubble text to m_Yell under the same id.
void clGameFightRender::SpokenLine(const unsigned char* record, size_t length, int channel) {
    PacketReader in(record, length);
    uint32_t speaker = 0;
    in.Skip(4);
    in.U32(&speaker);
    if (!in.Ok())
        return;
    std::string text = TextAt(record, length, 12);
    const char* name = nullptr;
    if (m_pMain && m_pMain->GetWorld().players)
        name = m_pMain->GetWorld().players->FindName(speaker);
    if (name && *name) {
        // The tags are neutralized in place, so the chat line gets its own copy and the bubble
        // below keeps the text as it came. In the chat line only the name may form a URL tag.
        std::string neutral = text;
        NeutralizeUrlTags(&neutral[0]);
        ekFormatTo(m_szText, sizeof m_szText, "[URL]%s[/URL]:%s", name, neutral.c_str());
        ekFormatTo(m_szBubble, sizeof m_szBubble, "%s:%s", name, text.c_str());
    } else {
        // Id 100007 gives "GM07:" before the text; the width of two is a minimum, so 100100 gives
        // "GM100:".
        if (speaker >= kGmFirst && speaker <= kGmLast)
            ekFormatTo(m_szText, sizeof m_szText, "GM%02d:%s", int(speaker - kGmFirst), text.c_str());
        else
            ekFormatTo(m_szText, sizeof m_szText, GAME_TEXT("STR_NAME_UNKNOW"), text.c_str());
        ekFormatTo(m_szBubble, sizeof m_szBubble, "%s", m_szText);
    }
    m_szBubble[sizeof m_szBubble - 1] = 0;
    PostChat(m_szText, channel);
    m_Yell.Yell(speaker, 0, m_szBubble);
}

// Here the record carries the speaker's name itself: a u16 text size at 0, the text at 4, and the
// name right after the text. With a size of 5 the text takes bytes 4 to 8 and the name starts at
// 9.
void clGameFightRender::NamedLine(const unsigned char* record, size_t length, int channel) {
    PacketReader in(record, length);
    uint16_t size = 0;
    in.U16(&size);
    if (!in.Ok())
        return;
    std::string text = TextAt(record, length, 4);
    // Text without a zero byte of its own would run on into the name, so it is cut to the stated
    // size.
    if (text.size() > size)
        text.resize(size);
    const std::string name = TextAt(record, length, 4 + size_t(size));
    NeutralizeUrlTags(&text[0]);
    ekFormatTo(m_szText, sizeof m_szText, "[URL]%s[/URL]:%s", name.c_str(), text.c_str());
    PostChat(m_szText, channel);
}

// The speaker is named from the own player's family list, not from the map, so members far away
// are named too. A negative id, an own player without a family, or a speaker outside it is logged
// and the line dropped.
void clGameFightRender::NetEventFamilyChat(const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    int32_t speaker = 0;
    in.I32(&speaker);
    if (!in.Ok())
        return;
    if (speaker < 0) {
        ekReport(kLevelError, "家族说话出现无效的玩家ID: %d", speaker);
        return;
    }
    const SFamilyInfo* family = m_World.player ? &m_World.player->m_Family : nullptr;
    if (!family || family->m_nId < 0) {
        ekReport(kLevelError, "玩家未在家族中却收到家族聊天信息包");
        return;
    }
    const auto member = family->m_Members.find(speaker);
    if (member == family->m_Members.end()) {
        ekReport(kLevelError, "收到非本家族玩家的家族聊天信息包, 玩家ID: %d, 收包玩家家族ID: %d", speaker, family->m_nId);
        return;
    }
    std::string text = TextAt(record, length, 6);
    NeutralizeUrlTags(&text[0]);
    ekFormatTo(m_szText, sizeof m_szText, "[URL]%s[/URL]:%s", member->second.m_szName, text.c_str());
    PostChat(m_szText, 2);
}

void clGameFightRender::NetEventSystemNotice(const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    uint16_t size = 0;
    in.Skip(4);
    in.U16(&size);
    if (!in.Ok())
        return;
    std::string text = TextAt(record, length, 6);
    if (text.size() > size)
        text.resize(size);
    // The room is the size plus 18, at most 1036 bytes. The colour tag takes 8 and the closing
    // zero 1, so a size of 10 gives 28 bytes for at most 19 used. Longer notices are cut at the
    // buffer's end.
    const size_t room = (size_t(size) + 6 < kNoticeLimit ? size_t(size) + 6 : kNoticeLimit) + kNoticeExtra;
    std::vector<char> notice(room);
    ekFormatTo(notice.data(), notice.size(), "#FFF692#%s", text.c_str());
    notice.back() = 0;
    wsMessageBoxDlg::ShowNotice(notice.data(), kSystemNoticeMs, kNoticeNothing);
    PostChat(notice.data(), IChatChannels::kSystemChannel);
}

// The id stands at offset 4, the waypoint count at 11, and the waypoints follow from 12 as pairs
// of u32. The actor moves only if FollowWaypoints accepts the path.
void clGameFightRender::NetEventPlayerWalk(const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    uint32_t id = 0;
    uint8_t count = 0;
    in.Skip(4);
    in.U32(&id);
    in.Skip(3);
    in.U8(&count);
    SMainSceneWorld* world = MapWorld(*this);
    if (!in.Ok() || !world || !world->players || !world->map)
        return;
    const int index = world->players->FindIndex(id);
    ekPlayerObj* actor = world->players->GetActor(index);
    // An id that is not on this map ends here: the actor is tested rather than the index.
    if (!actor)
        return;
    std::vector<tWaypoint> points;
    for (int i = 0; i < count && i < kMaxWaypoints; ++i) {
        uint32_t x = 0, y = 0;
        in.U32(&x);
        in.U32(&y);
        // A record shorter than its count keeps the whole points read so far: a count of 3 with 20
        // bytes left gives 2 points.
        if (!in.Ok())
            break;
        points.push_back({int32_t(x), int32_t(y)});
    }
    // FollowWaypoints works on these copies, so the actor's own position stays as it was when the
    // path is refused.
    float x = actor->GetX(), y = actor->GetY();
    if (PlayerMove::FollowWaypoints(&world->map->GetBar(), &x, &y, points.data(), int(points.size()),
                                    world->players->GetPathList(index))) {
        actor->SetPosition(x, y);
        world->players->ChangeAction(index, 1);
    }
}

void clGameFightRender::NetEventPlayerRemove(const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    uint32_t id = 0;
    in.Skip(4);
    in.U32(&id);
    SMainSceneWorld* world = MapWorld(*this);
    if (!in.Ok() || !world || !world->players)
        return;
    const int index = world->players->FindIndex(id);
    if (!world->players->GetActor(index))
        return;
    // Followers first: ReleasePlayer frees the record that holds their indexes.
    RemoveFollowers(*world, index);
    ReleasePlayer(*world, index);
}

void clGameFightRender::NetEventPlayersLeave(const unsigned char* record, size_t length) {
    SMainSceneWorld* world = MapWorld(*this);
    if (!world || !world->players)
        return;
    for (uint32_t id : LeaveIds(record, length, 4, 8, "clGameFightRender::NetEventPlayersLeave")) {
        // Looked up afresh for each id, because a release changes the player table and an index
        // found earlier may no longer hold.
        const int index = world->players->FindIndex(id);
        if (index >= 0)
            ReleasePlayer(*world, index);
    }
}

// Works as NetEventPlayersLeave does, on the NPC table; ids not found there are passed over.
void clGameFightRender::NetEventNpcsLeave(const unsigned char* record, size_t length) {
    SMainSceneWorld* world = MapWorld(*this);
    if (!world || !world->npcs)
        return;
    for (uint32_t id : LeaveIds(record, length, 4, 8, "clGameFightRender::NetEventNpcsLeave")) {
        const int index = world->npcs->FindIndex(id);
        if (index >= 0)
            world->npcs->RemoveWithDrawEntry(index);
    }
}

void clGameFightRender::NetEventTeamNotice(uint16_t type, const unsigned char* record, size_t length) {
    SMainSceneWorld* world = MapWorld(*this);
    // The map world's player data comes first; the battle's own pointer serves only when the map
    // scene is missing or has none.
    CPlayerData* data = world && world->playerData ? world->playerData : m_World.player;
    if (data)
        CPlayerData::OnPacket(type, record, length, data, world ? world->playerState : nullptr);
}

// The battle only prepares the move: it sets the client's and the map scene's flags and posts the
// switch to the main step, then hands the record to the map scene's handler.
void clGameFightRender::NetEventChangeMap(const unsigned char* record, size_t length) {
    if (m_pClient)
        m_pClient->m_bHoldPackets = 1;
    if (m_pMain)
        m_pMain->m_bWorldEntryPending = 1;
    Post(kEventGameStep, kGameStepSwitch, kStepMain);
    // The leading :: picks the free function of the map scene; without it the name would mean this
    // member.
    if (m_pMain)
        ::NetEventChangeMap(*m_pMain, record, length);
}

// The id stands at offset 4 and the two points at 12 and 20, so a record under 28 bytes is
// dropped. The NPC's old path is replaced by these two points.
void NetEventNpcWalkInBattle(clGameFightRender& scene, const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    uint32_t id = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    in.Skip(4);
    in.U32(&id);
    in.Skip(4);
    in.U32(&x1);
    in.U32(&y1);
    in.U32(&x2);
    in.U32(&y2);
    SMainSceneWorld* world = MapWorld(scene);
    if (!in.Ok() || !world || !world->npcs || !world->map)
        return;
    GameNpc* npcs = world->npcs;
    const int index = npcs->FindIndex(id);
    ekUnitObj* actor = npcs->GetActor(index);
    tPathList* path = npcs->GetPathList(index);
    if (!actor || !path)
        return;
    clMapBar& bar = world->map->GetBar();
    // The old nodes are freed before path->first is overwritten, since the list could not be
    // reached afterwards.
    bar.FreePathNodes(path);
    const tWaypoint points[2] = {{int32_t(x1), int32_t(y1)}, {int32_t(x2), int32_t(y2)}};
    // A stack node that only gives CopyWaypoints something to link behind. The path keeps
    // head.next, never the address of head, which ends with this call.
    ekPointNode head = {0, 0, nullptr};
    path->count = uint8_t(bar.CopyWaypoints(&head, points, 2));
    path->first = head.next;
    actor->SetTarget(float(x1), float(y1));
    actor->ChangeAction(1);
    npcs->UpdateDrawEntry(index, 0);
}

int ShowCompanionInBattle(clGameFightRender& scene, int playerIndex, int petModel, const char* name) {
    clMainGameRender* main = scene.GetMainScene();
    return main ? main->ShowPetActor(playerIndex, petModel, name) : 0;
}

void NetEventPlayerPetInBattle(clGameFightRender& scene, const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    uint32_t id = 0;
    int32_t model = -1;
    in.U32(&id);
    in.I32(&model);
    SMainSceneWorld* world = MapWorld(scene);
    if (!in.Ok() || !world || !world->players)
        return;
    const int index = world->players->FindIndex(id);
    if (index < 0)
        return;
    // The old companion goes in either case, so a model of -1 means removal alone and any other
    // model a replacement. GetMainScene is not null here, because MapWorld found a world through
    // it.
    scene.GetMainScene()->RemoveCompanion(index);
    if (model != -1 && world->players->GetActor(index)) {
        const std::string name = TextAt(record, length, 8);
        ShowCompanionInBattle(scene, index, model, name.c_str());
    }
}

void NetEventTeamFlagInBattle(clGameFightRender& scene, const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    uint32_t id = 0;
    uint8_t op = 0;
    in.U32(&id);
    in.U8(&op);
    SMainSceneWorld* world = MapWorld(scene);
    // Op 1 sets the flag and op 2 clears it; other values leave it unchanged.
    if (!in.Ok() || !world || !world->players || (op != 1 && op != 2))
        return;
    const int index = world->players->FindIndex(id);
    if (index >= 0)
        world->players->SetTeamFlag(index, op == 1 ? 1 : 0);
}

// Its count stands at offset 0 and its ids start at 4. Unlike NetEventPlayersLeave, it also takes
// each player's followers away.
void NetEventPlayersLeaveInBattle(clGameFightRender& scene, const unsigned char* record, size_t length) {
    SMainSceneWorld* world = MapWorld(scene);
    if (!world || !world->players)
        return;
    for (uint32_t id : LeaveIds(record, length, 0, 4, "NetEventPlayersLeaveInBattle")) {
        const int index = world->players->FindIndex(id);
        if (index < 0)
            continue;
        RemoveFollowers(*world, index);
        ReleasePlayer(*world, index);
    }
}
