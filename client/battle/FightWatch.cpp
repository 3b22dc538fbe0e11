// Watching another battle: the spectator's snapshot lays the battle out
// as a round state does, with nobody of one's own in it and every command
// off; the other spectators come and go in the spectator lists; walking
// 300 pixels away on the map, or a stop button, ends the watch.

#include "base/ekClock.h"
#include "base/ekFormat.h"
#include "client/battle/FightResults.h"
#include "client/battle/FightWatch.h"
#include "client/battle/clGameFightRender.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/IChatChannels.h"
#include "client/shell/core/IQQSystem.h"
#include "client/shell/core/MessengerAccess.h"
#include "client/shell/core/SceneEvents.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/net/PacketWriter.h"
#include "client/shell/text/GameString.h"
#include "client/world/GamePlayer.h"
#include "engine/actors/ekPlayerObj.h"
#include "engine/image/ekScreenFx.h"

namespace {

void PostChat(const char* text, int channel) {
    if (g_pChatChannels)
        g_pChatChannels->AddChannelMessage(text, channel);
}

// The u32 spectator id at offset 4; false (logged) when the record is short.
bool ReadWatcherId(const unsigned char* record, size_t length, const char* handler, uint16_t type, uint32_t* id) {
    // The reader's state is checked after both steps, so a record needs at least eight bytes. On
    // false the caller must not use the id.
    PacketReader in(record, length);
    in.Skip(4);
    in.U32(id);
    if (!in.Ok())
        PacketReader::ReportShort(handler, type, length);
    return in.Ok();
}

}  // namespace

// The map scene's list comes first; the battle's own m_World.players serves only when the map
// scene or its list is missing.
GamePlayer* clGameFightRender::MapPlayers() const {
    if (m_pMain && m_pMain->GetWorld().players)
        return m_pMain->GetWorld().players;
    return m_World.players;
}

// Turns the scene into a spectator's view in a fixed order: the old battle's own positions and
// lists are cleared, then the fighters are created from the record, then the commands are switched
// off. A record that cannot be read leaves the scene as it was, with the guard still up.
void clGameFightRender::NetEventWatchSnapshot(const unsigned char* bytes, size_t length) {
    static const char kHandler[] = "NetEventWatchSnapshot";
    FightRoundRecord record;
    if (!ReadWatchSnapshot(bytes, length, &record))
        return;
    m_nSetupGuard = 0;
    const ekPlayerObj* own = nullptr;
    if (GamePlayer* players = MapPlayers())
        own = players->GetActor(players->GetOwnIndex());
    // Without a figure on the map the zeros are not a place: Begin ignores them and leaves the
    // spot to the first distance check.
    m_Watch.Begin(own != nullptr, own ? int32_t(own->GetX()) : 0, own ? int32_t(own->GetY()) : 0);
    if (WatcherLists* lists = Watchers()) {
        lists->ShowCurrent();
        lists->EnableCancelButtons(1);
    }

    // Set into the past, so time measured from it already includes kSetupBacklogMs.
    m_nSetupTime = ekGetTime() - kSetupBacklogMs;
    for (int pos = 0; pos < kFightPositionCount; ++pos)
        if (PlayerHpBar* bar = m_Slots.GetHpBar(pos))
            bar->m_bCatchSign = 0;
    // A spectator: no own fighter or pet, no side of his own.
    m_Mirror = FightMirror();
    // These fields, the two static positions and the UI's copies all have to say "nobody"
    // together. A stale one would let a later packet treat a stranger's fighter as one's own.
    m_nOwnPetPos = -1;
    m_nOwnPetIndex = -1;
    OwnFightPos = kNoFightPos;
    OwnPetFightPos = kNoFightPos;
    m_pFightUI->SetOwnFightPosition(kNoFightPos);
    m_pFightUI->SetOwnDisplayPosition(kNoFightPos);
    m_Lists.countA = m_Lists.countB = m_Lists.countC = 0;

    const std::vector<int> shown = ListRoundEntries(record, -1, kHandler);
    CreateRoundEntries(record, shown, 0);
    m_pFightUI->RefreshEffectLists();
    // Comes last, so the commands end up off whatever the creation of the fighters did to the UI.
    m_pFightUI->DisableAllCommands();
}

void clGameFightRender::NetEventWatchRefused(const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    uint32_t battle = 0;
    uint8_t reason = 0;
    in.Skip(4);
    in.U32(&battle);
    in.U8(&reason);
    if (!in.Ok()) {
        PacketReader::ReportShort("clGameFightRender::NetEventWatchRefused", PacketType::KELGP_G_TYPE_WATCHREFUSED,
                                  length);
        return;
    }
    // A late refusal for a battle other than the one being asked for must not end the current one.
    if (!m_Watch.IsBattle(battle))
        return;
    // Other reasons post no line, but the return to the map below still takes place.
    const char* text = reason == 1    ? GAME_TEXT("STR_CANNOT_FIND_BATTLE")
                       : reason == 2  ? GAME_TEXT("STR_WATCH_FULL")
                       : reason == 10 ? GAME_TEXT("STR_UNKNOWN_REASON_DENY_WATCH")
                                      : nullptr;
    if (text)
        PostChat(text, kWatchRefusedChannel);
    // Back to the map the way a battle's result goes.
    m_nResultReceived = 1;
    m_nResultWait = 0;
    m_Results.StoreWatchRefused();
}

void clGameFightRender::NetEventWatcherList(const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    uint8_t count = 0;
    in.Skip(4);
    in.U8(&count);
    in.Skip(3);
    if (!in.Ok()) {
        PacketReader::ReportShort("clGameFightRender::NetEventWatcherList", PacketType::KELGP_G_TYPE_WATCHERLIST,
                                  length);
        return;
    }
    // The count byte is not taken at its word. The ids start at offset 8 with four bytes each, so
    // a count of 5 in a 20-byte record has only 12 bytes behind it, room for 3 ids.
    const size_t held = FittingCount(in, count, 4, "spectators", "NetEventWatcherList");
    WatcherLists* lists = Watchers();
    for (size_t i = 0; i < held; ++i) {
        uint32_t id = 0;
        in.U32(&id);
        if (lists)
            lists->AddWatcher(id);
    }
}

void clGameFightRender::NetEventWatcherJoined(const unsigned char* record, size_t length) {
    uint32_t id = 0;
    if (!ReadWatcherId(record, length, "clGameFightRender::NetEventWatcherJoined",
                       PacketType::KELGP_G_TYPE_WATCHERJOINED, &id))
        return;
    if (WatcherLists* lists = Watchers()) {
        lists->AddWatcher(id);
        // A fighter sees who watches him but cannot stop watching.
        if (m_Mirror.ownPos != -1) {
            lists->EnableCancelButtons(0);
            lists->ShowCurrent();
        }
    }
    // Names come from the map's player list. A spectator unknown there has still been added above,
    // only without a chat line.
    if (const char* name = FindPlayerName(id)) {
        char line[256];
        ekFormatTo(line, sizeof line, "%s %s", name, GAME_TEXT("STR_ENTER_WATCH"));
        PostChat(line, kWatcherChannel);
    }
}

void clGameFightRender::NetEventWatcherLeft(const unsigned char* record, size_t length) {
    uint32_t id = 0;
    if (!ReadWatcherId(record, length, "clGameFightRender::NetEventWatcherLeft", PacketType::KELGP_G_TYPE_WATCHERLEFT,
                       &id))
        return;
    if (WatcherLists* lists = Watchers())
        lists->RemoveWatcher(id);
    if (const char* name = FindPlayerName(id)) {
        char line[256];
        ekFormatTo(line, sizeof line, "%s %s", name, GAME_TEXT("STR_EXIT_WATCH"));
        PostChat(line, kWatcherChannel);
    }
}

// Ends the watch from this side: the state is cleared and the server told, and the step switch is
// posted without waiting for an answer. With no client the scene still goes back to the map.
void clGameFightRender::LeaveWatch() {
    m_nSetupGuard = 0;
    m_Watch.Stop();
    if (m_pClient) {
        unsigned char request[4];
        PacketWriter out(request, sizeof request);
        // The request is a single zero u32, which fills the four-byte buffer exactly; it names no
        // battle.
        out.U32(0);
        m_pClient->SendPacket(request, PacketType::KELGP_C_TYPE_LEAVEWATCH, int(out.Finish()));
        m_pClient->m_bHoldPackets = 1;
    }
    Post(kEventGameStep, kGameStepSwitch, kStepMain);
    ekScreenFx::State().fadeType = kFadeIn;
}

// With no known place the old coordinates stay, which does no harm: in the kWatchingAnywhere state
// IsOutOfReach overwrites them before comparing.
void FightWatch::Begin(bool known, int32_t x, int32_t y) {
    m_nWatchSpot = known ? kWatchingFrom : kWatchingAnywhere;
    if (known) {
        m_nWatchX = x;
        m_nWatchY = y;
    }
}

// More than a question: the first call after a Begin without a place stores x and y as the
// watching spot and answers false, so it should be given only real places of the own figure.
bool FightWatch::IsOutOfReach(int x, int y) {
    if (m_nWatchSpot == kNotWatching)
        return false;
    if (m_nWatchSpot == kWatchingAnywhere) {
        // The map had no figure of him when the snapshot came: the first
        // place he is put is where he watches from.
        m_nWatchX = x;
        m_nWatchY = y;
        m_nWatchSpot = kWatchingFrom;
        return false;
    }
    // Squares are compared to spare the root, in 64 bits because the square of a large distance
    // would overflow 32. The limit itself counts as out: with a reach of 300, steps of 180 and 240
    // give 32400 + 57600 = 90000, and the watch ends.
    const int64_t dx = int64_t(x) - m_nWatchX, dy = int64_t(y) - m_nWatchY;
    return dx * dx + dy * dy >= kReachSquared;
}

void clGameFightRender::CheckWatcherDistance(int x, int y) {
    // A fighter is never sent away by distance, and while the set-up is pending there is no
    // settled spot to measure from.
    if (m_nSetupGuard == 1 || m_Mirror.ownPos != -1)
        return;
    if (m_Watch.IsOutOfReach(x, y))
        LeaveWatch();
}

const char* clGameFightRender::FindPlayerName(uint32_t id) {
    GamePlayer* players = MapPlayers();
    // Null when there is no player list; the handlers above then leave out their chat line.
    return players ? players->FindName(id) : nullptr;
}

void clGameFightRender::OpenChatWith(const char* name) {
    if (IQQSystem* messenger = GetMessengerInterface())
        messenger->OpenChatWith(name);
}
