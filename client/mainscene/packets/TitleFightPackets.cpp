/*
 * Turns the packets for player titles and for families' city fights into changes of the scene. A
 * handler typically reads its fixed fields through PacketReader, reports a short record and stops,
 * and only then touches the player list, the fight panel or the notices; 0x42E1 goes to the panel
 * unread. Title handlers keep the player list and the own player's data in step. Fight handlers
 * compare a family in the record with the own one to choose what the panel gets, and build the
 * announcement from the record's text and the map table.
 */
#include "client/mainscene/packets/TitleFightPackets.h"

#include <string>
#include <vector>

#include "base/ekReport.h"
#include "client/data/CIDParseTool.h"
#include "client/data/CPlayerData.h"
#include "client/data/TableReaders.h"
#include "client/mainscene/ISceneDialogs.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/mainscene/packets/RecordText.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/IChatChannels.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/text/GameString.h"
#include "client/world/GameNpc.h"
#include "client/world/GamePlayer.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

constexpr const char* kGreen = "#00FF0C#";
constexpr const char* kCyan = "#29EDFF#";

// The own title lives in two places, the player list and the player data, and both are written
// here so they can't drift apart. Either may be missing. An empty title clears both.
void SetOwnTitle(clMainGameRender& scene, const std::string& title) {
    SMainSceneWorld& world = scene.GetWorld();
    if (world.players)
        world.players->SetTitle(scene.GetOwnIndex(), title.c_str());
    if (world.playerData)
        tables::CopyText(world.playerData->m_Info.m_szTitle, sizeof world.playerData->m_Info.m_szTitle, title);
}

// A map without a name, or a scene without tables, gives an empty string. The null must be caught
// here because building a std::string from a null pointer is undefined.
std::string MapName(clMainGameRender& scene, int mapId) {
    const CIDParseTool* tables = scene.GetWorld().tables;
    const char* name = tables ? tables->GetMapName(mapId) : nullptr;
    return name ? name : "";
}

// The notice appears even when there is no chat interface; only the chat line is skipped then.
void Announce(const std::string& text, int ms) {
    wsMessageBoxDlg::ShowNotice(text.c_str(), ms, 0);
    if (g_pChatChannels)
        g_pChatChannels->AddChannelMessage(text.c_str(), IChatChannels::kSystemChannel);
}

// Family -1 stands when there is no player list, so callers can compare the result without
// checking the world first.
int OwnFamily(clMainGameRender& scene) {
    int family = -1;
    if (GamePlayer* players = scene.GetWorld().players)
        players->GetFamilyId(scene.GetOwnIndex(), &family);
    return family;
}

}  // namespace

void NetEventInitPlayerTitle(clMainGameRender& scene, const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    uint8_t hasList = 0, shown = 255;
    // The two flag bytes sit at 6 and 7 and the title text starts at 8.
    in.Seek(6);
    in.U8(&hasList);
    in.U8(&shown);
    // One check covers the seek and both reads, so nothing in the scene has changed when a short
    // record is dropped.
    if (!in.Ok())
        return PacketReader::ReportShort("clMainGameRender::NetEventInitPlayerTitle",
                                         PacketType::KELGP_G_TYPE_OWNTITLES, length);
    std::vector<std::string> titles;
    std::string title;
    if (hasList) {
        const std::string text = RecordText(record, length, 8);
        // Splits at line breaks: "A\nB" gives "A" and "B". A text without a break gives one entry,
        // and a break at the very end adds an empty last one, since from may equal the text's
        // length.
        for (size_t from = 0;;) {
            const size_t end = text.find('\n', from);
            titles.push_back(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
            if (end == std::string::npos)
                break;
            from = end + 1;
        }
        // The closing entry goes after the split titles so that their indexes stay as sent: two
        // titles keep 0 and 1, and the closing entry is 2.
        titles.push_back(GAME_TEXT("STR_CLOSETITLE"));
        // An index past the list shows no title.
        if (shown != 255 && shown < titles.size())
            title = titles[shown];
    }
    // Without a list the title is still empty here, so the packet clears the own title and hands
    // the dialogs an empty list.
    SetOwnTitle(scene, title);
    if (ISceneDialogs* dialogs = scene.GetDialogs()) {
        dialogs->SetTitleList(titles);
        dialogs->RefreshTitle();
    }
}

void NetEventPlayerTitle(clMainGameRender& scene, const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    uint32_t id = 0;
    uint8_t size = 0;
    in.U32(&id);
    in.U8(&size);
    if (!in.Ok())
        return PacketReader::ReportShort("clMainGameRender::NetEventPlayerTitle", PacketType::KELGP_G_TYPE_PLAYERTITLE,
                                         length);
    // The size counts one byte more than the text: 5 gives 4 characters, 1 gives none, and 25 or
    // more gives 24. Zero is tested first because size - 1 would turn into a huge size_t.
    const size_t width = size == 0 ? 0 : size > kTitleChars ? size_t(kTitleChars) : size_t(size - 1);
    const std::string title = width ? RecordText(record, length, 5, width) : std::string();
    GamePlayer* players = scene.GetWorld().players;
    if (!players)
        return;
    // The own player goes through SetOwnTitle so that the player data follows too; other players
    // have only their entry in the list.
    if (id == players->GetOwnPlayerId()) {
        SetOwnTitle(scene, title);
        if (ISceneDialogs* dialogs = scene.GetDialogs())
            dialogs->RefreshTitle();
        return;
    }
    players->SetTitleById(id, title.c_str());
}

// The count is at byte 12 and the family ids follow from byte 16, four bytes each. The panel gets
// the whole record when the own family is among them.
void NetEventCityFightNotice0(clMainGameRender& scene, const unsigned char* record, size_t length) {
    ICityFightPanel* panel = scene.GetCityFightPanel();
    PacketReader in(record, length);
    uint8_t count = 0;
    in.Seek(12);
    in.U8(&count);
    in.Seek(16);
    // Checked before the panel, so a short record is reported even in a scene that has no panel.
    if (!in.Ok())
        return PacketReader::ReportShort("clMainGameRender::NetEventCityFightNotice0",
                                         PacketType::KELGP_G_TYPE_CITYFIGHTNOTICE0, length);
    if (!panel)
        return;
    const int own = OwnFamily(scene);
    for (uint8_t k = 0; k < count; ++k) {
        uint32_t family = 0;
        if (!in.U32(&family))
            break;  // the count stops at the record
        if (int(family) == own)
            panel->OnNotice42E0(record, length);
    }
}

void NetEventCityFightNotice1(clMainGameRender& scene, const unsigned char* record, size_t length) {
    if (ICityFightPanel* panel = scene.GetCityFightPanel())
        panel->OnNotice42E1(record, length);
}

void NetEventFightStartNotice(clMainGameRender& scene, const unsigned char* record, size_t length) {
    ICityFightPanel* panel = scene.GetCityFightPanel();
    PacketReader in(record, length);
    int32_t battle = 0;
    if (!in.I32(&battle))
        return PacketReader::ReportShort("clMainGameRender::NetEventFightStartNotice",
                                         PacketType::KELGP_G_TYPE_FIGHTSTARTNOTICE, length);
    if (!panel)
        return;
    // Asked before the panel sees this record, so the answer tells whether the battle was known
    // earlier. A battle already listed is not announced again.
    if (panel->FindEntry(battle) == -1)
        Announce(MapName(scene, scene.m_nCurrentMapId) + GAME_TEXT("STR_FIGHT_START"), kFightNoticeMs);
    panel->OnNotice42E2(record, length);
}

// Map at byte 0, time at 8, family at 12, the timed flag at 16, and the name text from 17. All
// players see the announcement, but only the own family's fight reaches the panel.
void NetEventFamilyFightStart(clMainGameRender& scene, const unsigned char* record, size_t length) {
    ICityFightPanel* panel = scene.GetCityFightPanel();
    PacketReader in(record, length);
    int32_t map = 0;
    uint32_t ms = 0, family = 0;
    uint8_t timed = 0;
    in.I32(&map);
    in.Seek(8);
    in.U32(&ms);
    in.U32(&family);
    in.U8(&timed);
    if (!in.Ok())
        return PacketReader::ReportShort("clMainGameRender::NetEventFamilyFightStart",
                                         PacketType::KELGP_G_TYPE_FAMILYFIGHTSTART, length);
    if (!panel)
        return;
    if (int(family) == OwnFamily(scene))
        panel->OnNotice42E3(record, length);
    std::string text = std::string(kGreen) + RecordText(record, length, 17) + GAME_TEXT("STR_FAMILY_FIGHT_START") +
                       MapName(scene, map) + GAME_TEXT("STR_FAMILY_FIGHT_TIP");
    // The time is split into whole minutes and the seconds left over: 754000 ms gives 12 and 34.
    // Fractions of a second are cut off.
    if (timed == 1)
        text += std::string(GAME_TEXT("STR_FAMILY_FIGHT_TIP2")) + kGreen + std::to_string(ms / 60000) +
                GAME_TEXT("STR_FAMILY_FIGHT_TIP3") + kGreen + std::to_string((ms / 1000) % 60) +
                GAME_TEXT("STR_FAMILY_FIGHT_TIP4");
    Announce(text, kFamilyFightNoticeMs);
}

void NetEventFightRepeal(clMainGameRender& scene, const unsigned char* record, size_t length) {
    ICityFightPanel* panel = scene.GetCityFightPanel();
    PacketReader in(record, length);
    int32_t battle = 0;
    uint32_t family = 0;
    in.I32(&battle);
    in.U32(&family);
    if (!in.Ok())
        return PacketReader::ReportShort("clMainGameRender::NetEventFightRepeal", PacketType::KELGP_G_TYPE_FIGHTREPEAL,
                                         length);
    if (!panel)
        return;
    // The record's first number serves twice: as the key of the panel entry here and as the map
    // whose name is announced below.
    if (int(family) == OwnFamily(scene))
        panel->RemoveEntry(battle, -1);
    Announce(std::string(kGreen) + RecordText(record, length, 8) + GAME_TEXT("STR_FIGHT_REPEAL_TIP") +
                 MapName(scene, battle) + GAME_TEXT("STR_FAMILY_FIGHT_TIP"),
             kFightNoticeMs);
}

void NetEventFightResult(clMainGameRender& scene, const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    int32_t map = 0, family = 0;
    uint8_t silent = 0;
    in.I32(&map);
    in.I32(&family);
    in.U8(&silent);
    if (!in.Ok())
        return PacketReader::ReportShort("clMainGameRender::NetEventFightResult", PacketType::KELGP_G_TYPE_FIGHTRESULT,
                                         length);
    const std::string name = RecordText(record, length, 9);
    // Stored before the silent test, so a silent result still updates the owner. A later result
    // for the same map replaces this one.
    scene.m_CityOwners[map] = {map, family, name};
    // Only the current map's NPCs are in the list, and only those with a title take the winner's
    // family; a slot without a record is skipped.
    if (map == scene.m_nCurrentMapId)
        if (GameNpc* npcs = scene.GetWorld().npcs)
            for (int k = 0; k < npcs->GetSlotCount(); ++k)
                if (const SGameNpcRecord* r = npcs->GetRecord(k); r && r->m_szTitle[0])
                    npcs->SetFamilyId(k, family);
    if (silent)
        return;
    // Family -1 means that no family took the map, so the text names the map alone.
    if (family == -1)
        Announce(std::string(kCyan) + MapName(scene, map) + GAME_TEXT("STR_FIGHT_FAILED"), kFightNoticeMs);
    else
        Announce(std::string(kGreen) + name + GAME_TEXT("STR_FIGHT_SUCESS") + MapName(scene, map), kFightNoticeMs);
}
