// The typing side of the chat controller: a typed line's prefix, rules,
// quota and request, the local echo of team lines, the sent-line history
// and the text kept across scene changes.
#include <cstring>

#include "base/ekClock.h"
#include "base/ekFormat.h"
#include "client/data/CGameDataSet.h"
#include "client/data/CPlayerData.h"
#include "client/dialogs/social/CUIChat.h"
#include "client/dialogs/social/ChatBubbleSet.h"
#include "client/dialogs/social/ChatLines.h"
#include "client/shell/core/GameConsole.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/text/CWordFilter.h"
#include "client/shell/text/GameString.h"
#include "client/world/GamePlayer.h"
#include "engine/actors/ekPlayerObj.h"
#include "ui/core/wsImeContext.h"
#include "ui/text/wsRichText.h"

namespace {

enum { kTradeLevel = 10, kTradeMoney = 1500, kWorldLevel = 5 };
constexpr uint32_t kNoPlayer = 0xFFFFFFFFu;
// The index is the channel number. Each prefix must be exactly two characters, because SubmitInput
// compares and erases two.
const char* const kPrefixes[kChatTalkChannels] = {"~ ", "# ", "@ ", "% ", "! ", "^ ", "$ "};

}  // namespace

// Acts only if the focused control belongs to the input window, so focus held elsewhere is left
// alone.
void CUIChat::DropInputFocus() {
    if (m_Input.m_pWindow && g_pFocusCtrl && g_pFocusCtrl->m_pParent == m_Input.m_pWindow)
        m_Input.m_pWindow->SetFocusCtrl(nullptr);
}

void CUIChat::SubmitInput() {
    ChatInputEdit* edit = m_Input.m_pEdit;
    if (!edit)
        return;
    // With the console open the line is thrown away, neither sent nor remembered.
    if (GetGameConsole().IsOpen()) {
        edit->Clear();
        DropInputFocus();
        return;
    }
    const std::string typed = edit->GetText();
    if (typed.empty()) {
        DropInputFocus();
        return;
    }
    // Handled before the player check, so commands also run outside the world. The slash is
    // dropped: "/abc" runs "abc".
    if (typed[0] == '/') {
        GetGameConsole().ExecuteCommand(typed.c_str() + 1);
        edit->Clear();
        return;
    }
    // Not in the world yet: no own player, or an id below the players'.
    const uint32_t own = m_World.players ? m_World.players->GetOwnPlayerId() : kNoPlayer;
    if (own == kNoPlayer || own < uint32_t(kInWorldId))
        return;
    const int remembered = m_Input.m_nChannel;
    int channel = remembered;
    std::string text = typed;
    // "% hi" goes to channel 3 as "hi". A line without a prefix keeps the input bar's channel.
    for (int c = 0; c < kChatTalkChannels; ++c)
        if (text.compare(0, 2, kPrefixes[c]) == 0) {
            channel = c;
            text.erase(0, 2);
            break;
        }
    m_Input.m_nChannel = channel;
    // A refused line stays in the edit for the player to change.
    if (SendTyped(typed, text, channel)) {
        edit->Clear();
        m_nLastSend = ekGetTime();
    }
    // A prefix counts for one line only, so the chosen channel returns whether or not the line was
    // sent.
    m_Input.m_nChannel = remembered;
}

// Needs a non-null m_World.players, which SubmitInput has made sure of. Level and money are tested
// before the quota, family and team after it.
bool CUIChat::SendTyped(const std::string& typed, std::string text, int channel) {
    const int level = m_World.player ? int(m_World.player->m_Info.m_wLevel) : 0;
    if (channel == 6) {
        if (level < kTradeLevel) {
            AddChannelMessage(GAME_TEXT("STR_TRADE_LEVEL_REQ"), kSystemChannel);
            return false;
        }
        if (!m_World.data || m_World.data->m_Bag.GetMoney() < kTradeMoney) {
            AddChannelMessage(ekFormat(GAME_TEXT("FMT_TRADE_CHAT_D"), level * 10 - 50).c_str(), kSystemChannel);
            return false;
        }
    } else if (channel == 4 && level < kWorldLevel) {
        AddChannelMessage(GAME_TEXT("STR_WORLD_REQ"), kUnmaskedChannel);
        return false;
    }
    if (!CheckSendQuota(channel)) {
        const char* refusal = channel == 3   ? GAME_TEXT("STR_CHAT_SHOUT_TIME")
                              : channel == 4 ? GAME_TEXT("STR_CHAT_WORLD_TIME")
                              : channel == 6 ? GAME_TEXT("STR_CHAT_TRADE_TIME")
                                             : GAME_TEXT("STR_CHAT_REF");
        AddChannelMessage(refusal, kUnmaskedChannel);
        return false;
    }
    const int64_t ownId = int64_t(m_World.players->GetOwnPlayerId());
    const char* found = m_World.players->FindName(uint64_t(ownId));
    const std::string name = found ? found : "";
    // Stores the line as typed, prefix included, so a recalled line goes to the same channel
    // again. It precedes the family and team tests, so lines they refuse can be recalled too.
    AddSentHistory(typed.c_str());
    wsRichText::EncodeFaceNames(text);
    if (channel == 2 && (!m_World.player || m_World.player->m_Family.m_nId < 0)) {
        AddChannelMessage(GAME_TEXT("STR_FAMILY_REQ"), kUnmaskedChannel);
        return false;
    }
    if (channel == 1 && (!m_World.data || m_World.data->m_Team.IsEmpty())) {
        AddChannelMessage(GAME_TEXT("STR_TEAM_REQ"), kUnmaskedChannel);
        return false;
    }
    // Must come before the line is put together, so that only the pair of tags around the name
    // acts as a link.
    NeutralizeUrlTags(text.data());
    std::string line = "[URL]" + name + "[/URL]:" + text;
    // GBK characters can take two bytes, so the cut is measured by GbkFitLength and not made at a
    // fixed byte.
    line.resize(GbkFitLength(line.data(), line.size(), kChatSendBuffer - 1));
    SendChatPacket(text.c_str(), channel);
    if (channel == 1)
        Echo(line, text, name.c_str(), ownId);
    return true;
}

// Shows the player's own team line in the chat, then over the character: as a yell during battle,
// otherwise as a bubble.
void CUIChat::Echo(const std::string& line, const std::string& text, const char* name, int64_t ownId) {
    AddChannelMessage(line.c_str(), 1);
    std::string said = std::string(name) + ":" + text;
    said.resize(GbkFitLength(said.data(), said.size(), kChatSendBuffer - 1));
    GamePlayer* players = m_World.players;
    const int index = players->FindIndex(uint64_t(ownId));
    const uint32_t* flags = players->GetStateFlags(index);
    if (flags && (*flags & kInBattleFlag)) {
        if (m_World.battle)
            m_World.battle->Yell(ownId, said.c_str());
        return;
    }
    if (!m_World.bubbles || index < 0)
        return;
    int x = 0, y = 0, z = 0;
    players->GetPosition(index, &x, &y, &z);
    // The bubble starts kBubbleRise above the player: a y of 300 gives 220.
    m_World.bubbles->Add(said.c_str(), x, y - kBubbleRise, ownId);
}

void CUIChat::SendChatPacket(const char* text, int channel) {
    ChatRequest request;
    // The watched battle matters on channel 5 only; elsewhere the request is built with 0.
    const bool watching = channel == 5 && m_World.battle && m_World.battle->IsWatching();
    const int battle = watching ? m_World.battle->GetWatchedBattle() : 0;
    if (!m_Client || !BuildChatRequest(text, channel, watching, battle, &request))
        return;
    m_Client->SendPacket(request.bytes.data(), request.type, int(request.bytes.size()));
}

int CUIChat::CheckSendQuota(int channel) { return m_Quota.Check(channel, ekGetTime()); }

void CUIChat::AddSentHistory(const char* text) {
    if (!text || !*text)
        return;
    m_Sent.emplace_back(text);
    if (m_Sent.size() > kSentLines)
        m_Sent.erase(m_Sent.begin());
    // One past the newest line, so the first Up gives that line: with three lines stored, 3
    // becomes 2. An eleventh line pushes out the oldest.
    m_nRecall = m_Sent.size();
}

const char* CUIChat::RecallPrevSent() {
    if (m_Sent.empty())
        return nullptr;
    // Stops at the oldest line instead of wrapping round. The returned pointer holds only until
    // m_Sent changes.
    m_nRecall = m_nRecall > 0 ? m_nRecall - 1 : 0;
    return m_Sent[m_nRecall].c_str();
}

const char* CUIChat::RecallNextSent() {
    if (m_Sent.empty())
        return nullptr;
    // Stops at the newest line; right after a send, Down therefore gives that line as well.
    m_nRecall = m_nRecall + 1 < m_Sent.size() ? m_nRecall + 1 : m_Sent.size() - 1;
    return m_Sent[m_nRecall].c_str();
}

int CUIChat::HandleChatHistoryKey(uint32_t code) {
    if (code != kUpKey && code != kDownKey)
        return 0;
    ChatInputEdit* edit = m_Input.m_pEdit;
    // During IME composition the arrow keys belong to the input method, so the edit is left as it
    // is.
    if (!m_Input.m_pWindow || !edit || g_pFocusCtrl != edit || wsImeContext::IsComposing())
        return 0;
    edit->Clear();
    const char* line = code == kUpKey ? RecallPrevSent() : RecallNextSent();
    if (!line)
        return 0;
    edit->AppendString(line);
    return 1;
}

void CUIChat::SaveInputText() {
    const char* text = m_Input.m_pEdit ? m_Input.m_pEdit->GetText() : nullptr;
    if (!text || !*text) {
        // Drops text kept earlier, so that RestoreInputText doesn't bring back a line from an
        // older scene.
        m_strKeptInput.clear();
        return;
    }
    // Keeps at most 5119 bytes.
    m_strKeptInput.assign(text, GbkFitLength(text, std::strlen(text), kKeptInput - 1));
}

void CUIChat::RestoreInputText() {
    ChatInputEdit* edit = m_Input.m_pEdit;
    if (!edit)
        return;
    // Whatever the edit holds is replaced, even when nothing was kept.
    edit->Clear();
    if (!m_strKeptInput.empty())
        edit->AppendString(m_strKeptInput.c_str());
}
