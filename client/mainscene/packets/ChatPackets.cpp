#include "client/mainscene/packets/ChatPackets.h"

#include <memory>
#include <string>
#include <vector>

#include "base/ekFormat.h"
#include "base/ekReport.h"
#include "client/data/CGameDataSet.h"
#include "client/data/CPlayerData.h"
#include "client/dialogs/social/ChatBubbleSet.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/mainscene/packets/RecordText.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/IChatChannels.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/text/CWordFilter.h"
#include "client/shell/text/GameString.h"
#include "client/world/GamePlayer.h"
#include "engine/actors/ekPlayerObj.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

enum { kFirstGm = 100000, kLastGm = 100100 };
enum Channel { kNear = 0, kTeam = 1, kFamily = 2, kChannel3 = 3, kChannel4 = 4, kShout = 6 };

void Post(const std::string& line, int channel) {
    if (g_pChatChannels)
        g_pChatChannels->AddChannelMessage(line.c_str(), channel);
}

// Cut as the scene's 2048-byte buffers cut.
std::string Line(std::string text) {
    if (text.size() > kChatBuffer - 1)
        text.resize(kChatBuffer - 1);
    return text;
}

std::string Neutralized(std::string text) {
    NeutralizeUrlTags(text.data());
    return text;
}

bool IsGm(const GamePlayer* players, uint32_t id) {
    return id >= kFirstGm && id <= kLastGm && !(players && players->FindName(id));
}

// The chat line and the bubble text of a speaker; the text is neutralised
// in the chat line.
void SpeakerTexts(const GamePlayer* players, uint32_t id, const std::string& text, std::string* line,
                  std::string* bubble) {
    if (const char* name = players ? players->FindName(id) : nullptr) {
        *bubble = Line(ekFormat("%s:%s", name, text));
        *line = Line(ekFormat("[URL]%s[/URL]:%s", name, Neutralized(text)));
    } else if (IsGm(players, id)) {
        *line = *bubble = Line(ekFormat("GM%02d:%s", int(id - kFirstGm), text));
    } else {
        *line = *bubble = Line(ekFormat(GAME_TEXT("STR_NAME_UNKNOW"), text));
    }
}

bool ReadSpeaker(const unsigned char* record, size_t length, size_t idAt, uint32_t* id) {
    PacketReader in(record, length);
    in.Seek(idAt);
    return in.U32(id);
}

// 0x4030, 0x4031, 0x4033: {u16 L, text[L]}, the name after the text.
void ChannelLine(clMainGameRender& scene, const unsigned char* record, size_t length, int channel, bool bubble,
                 const char* handler, uint16_t type) {
    PacketReader in(record, length);
    uint16_t size = 0;
    if (!in.U16(&size) || 4 + size_t(size) > length)
        return PacketReader::ReportShort(handler, type, length);
    const std::string text = RecordText(record, length, 4, size);
    const std::string name = RecordText(record, length, 4 + size_t(size));
    Post(Line(ekFormat("[URL]%s[/URL]:%s", name, Neutralized(text))), channel);
    SMainSceneWorld& world = scene.GetWorld();
    if (!bubble || !world.bubbles || !world.players)
        return;
    if (const ekPlayerObj* actor = world.players->FindActorByName(name.c_str()))
        world.bubbles->Add(Line(ekFormat("%s:%s", name, text)).c_str(), int(actor->GetX()),
                           int(actor->GetY()) - kBubbleRise, world.players->FindIdByName(name.c_str()));
}

// The words of 0x46F2 and 0x46F3, up to the empty one or the record's end.
std::vector<std::string> Words(const unsigned char* record, size_t length) {
    std::vector<std::string> words;
    for (size_t at = 0; at < length;) {
        std::string word = RecordText(record, length, at);
        if (word.empty())
            break;
        at += word.size() + 1;
        words.push_back(std::move(word));
    }
    return words;
}

}  // namespace

void NetEventSay(clMainGameRender& scene, const unsigned char* record, size_t length) {
    uint32_t id = 0;
    if (!ReadSpeaker(record, length, 4, &id))
        return PacketReader::ReportShort("clMainGameRender::NetEventSay", PacketType::KELGP_G_TYPE_SAY, length);
    SMainSceneWorld& world = scene.GetWorld();
    std::string line, bubble;
    SpeakerTexts(world.players, id, RecordText(record, length, 12), &line, &bubble);
    Post(line, kNear);
    if (!world.bubbles)
        return;
    int x = 0, y = 0, z = 0;
    if (world.players && world.players->FindIndex(id) >= 0)
        world.players->GetPosition(world.players->FindIndex(id), &x, &y, &z);
    world.bubbles->Add(bubble.c_str(), x, y - kBubbleRise, int64_t(id));
}

void NetEventTeamChat(clMainGameRender& scene, const unsigned char* record, size_t length) {
    uint32_t id = 0;
    if (!ReadSpeaker(record, length, 4, &id))
        return PacketReader::ReportShort("clMainGameRender::NetEventTeamChat", PacketType::KELGP_G_TYPE_TEAMCHAT,
                                         length);
    SMainSceneWorld& world = scene.GetWorld();
    const std::string text = RecordText(record, length, 12);
    std::string line, bubble;
    SpeakerTexts(world.players, id, text, &line, &bubble);
    Post(line, kTeam);
    const char* name = world.players ? world.players->FindName(id) : nullptr;
    if (!name || !world.bubbles || !world.data || world.data->m_Team.FindMember(id) < 0)
        return;
    if (const ekPlayerObj* actor = world.players->FindActorByName(name))
        world.bubbles->Add(Line(ekFormat("%s:%s", name, text)).c_str(), int(actor->GetX()),
                           int(actor->GetY()) - kBubbleRise, int64_t(id));
}

void NetEventFamilyChat(clMainGameRender& scene, const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    int32_t id = 0;
    if (!in.I32(&id))
        return PacketReader::ReportShort("clMainGameRender::NetEventFamilyChat", PacketType::KELGP_G_TYPE_FAMILYCHAT,
                                         length);
    if (id < 0) {
        ekReport(kLevelError, "家族说话出现无效的玩家ID: %d", id);
        return;
    }
    const CPlayerData* player = scene.GetWorld().playerData;
    if (!player || player->m_Family.m_nId < 0) {
        ekReport(kLevelError, "玩家未在家族中却收到家族聊天信息包");
        return;
    }
    const auto member = player->m_Family.m_Members.find(id);
    if (member == player->m_Family.m_Members.end()) {
        ekReport(kLevelError, "收到非本家族玩家的家族聊天信息包, 玩家ID: %d, 收包玩家家族ID: %d", id,
                 player->m_Family.m_nId);
        return;
    }
    const std::string name = RecordText(reinterpret_cast<const unsigned char*>(member->second.m_szName),
                                        sizeof member->second.m_szName, 0);
    Post(Line(ekFormat("[URL]%s[/URL]:%s", name, Neutralized(RecordText(record, length, 6)))), kFamily);
}

void NetEventChatChannel3(clMainGameRender& scene, const unsigned char* record, size_t length) {
    ChannelLine(scene, record, length, kChannel3, true, "clMainGameRender::NetEventChatChannel3",
                PacketType::KELGP_G_TYPE_CHATCHANNEL3);
}

void NetEventChatChannel4(clMainGameRender& scene, const unsigned char* record, size_t length) {
    ChannelLine(scene, record, length, kChannel4, false, "clMainGameRender::NetEventChatChannel4",
                PacketType::KELGP_G_TYPE_CHATCHANNEL4);
}

void NetEventShoutMessage(clMainGameRender& scene, const unsigned char* record, size_t length) {
    ChannelLine(scene, record, length, kShout, false, "clMainGameRender::NetEventShoutMessage",
                PacketType::KELGP_G_TYPE_SHOUTMESSAGE);
}

void NetEventShoutResult(clMainGameRender& scene, const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    uint32_t money = 0;
    if (!in.U32(&money))
        return PacketReader::ReportShort("clMainGameRender::NetEventShoutResult", PacketType::KELGP_G_TYPE_SHOUTRESULT,
                                         length);
    SMainSceneWorld& world = scene.GetWorld();
    if (!world.data)
        return;
    if (const char* own = world.players ? world.players->FindName(world.players->GetOwnPlayerId()) : nullptr)
        Post(Line(ekFormat("[URL]%s[/URL]:%s", own, Neutralized(RecordText(record, length, 6)))), kShout);
    CPlayerBag& bag = world.data->m_Bag;
    Post(Line(ekFormat(GAME_TEXT("STR_MSG_SEND_OK"), int64_t(bag.GetMoney()) - int64_t(money))),
         IChatChannels::kSystemChannel);
    bag.SetMoney(int32_t(money));
    bag.NotifyMoneyChanged();
}

void NetEventInviteNotice(clMainGameRender& scene, const unsigned char* record, size_t length) {
    uint32_t id = 0;
    if (!ReadSpeaker(record, length, 4, &id))
        return PacketReader::ReportShort("clMainGameRender::NetEventInviteNotice",
                                         PacketType::KELGP_G_TYPE_TEAMINVITATION, length);
    const GamePlayer* players = scene.GetWorld().players;
    if (const char* name = players ? players->FindName(id) : nullptr)
        Post(Line(ekFormat(GAME_TEXT("STR_WHO_INVIST"), name)), IChatChannels::kUnmaskedChannel);
    else if (IsGm(players, id))
        Post(Line(ekFormat(GAME_TEXT("STR_GM_INVIST"), int(id - kFirstGm))), IChatChannels::kUnmaskedChannel);
    else
        Post(GAME_TEXT("STR_UNKONW_INVIST"), IChatChannels::kUnmaskedChannel);
}

void NetEventDenyJoinNotice(clMainGameRender& scene, const unsigned char* record, size_t length) {
    uint32_t id = 0;
    if (!ReadSpeaker(record, length, 4, &id))
        return PacketReader::ReportShort("clMainGameRender::NetEventDenyJoinNotice",
                                         PacketType::KELGP_G_TYPE_TEAMREFUSAL, length);
    const GamePlayer* players = scene.GetWorld().players;
    if (const char* name = players ? players->FindName(id) : nullptr)
        Post(Line(ekFormat(GAME_TEXT("STR_WHO_DENY_JOIN"), name)), IChatChannels::kUnmaskedChannel);
    else
        Post(Line(ekFormat(GAME_TEXT("STR_DENY_JOIN"), id)), IChatChannels::kUnmaskedChannel);
}

void NetEventSystemNotice(clMainGameRender&, const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    uint16_t size = 0;
    in.Skip(4);
    if (!in.U16(&size))
        return PacketReader::ReportShort("clMainGameRender::NetEventSystemNotice",
                                         PacketType::KELGP_G_TYPE_SYSTEMNOTICE, length);
    const size_t room = SystemNoticeSize(size);
    std::unique_ptr<char[]> notice(new char[room]);
    ekFormatTo(notice.get(), room, "#FFF692#%s", RecordText(record, length, 6, size));
    notice[room - 1] = '\0';
    wsMessageBoxDlg::ShowNotice(notice.get(), kSystemNoticeMs, kNoticeSystem);
    Post(notice.get(), IChatChannels::kSystemChannel);
}

void NetEventAddMaskWords(clMainGameRender&, const unsigned char* record, size_t length) {
    for (const std::string& word : Words(record, length)) GetWordFilter().AddWord(word);
}

void NetEventRemoveMaskWords(clMainGameRender&, const unsigned char* record, size_t length) {
    for (const std::string& word : Words(record, length)) GetWordFilter().RemoveWords(word);
}
