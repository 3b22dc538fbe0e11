/*
 * Keeps the chat's lines and decides which of them a tab shows. A line is formatted with its
 * channel's colour and name, stored with its channel number, and later tested against a tab's
 * filter. The history holds one list for all channels plus a count per channel, and both must
 * change together for the limits to hold.
 */
#include "client/dialogs/social/ChatLines.h"

#include <cstdio>
#include <cstring>

#include "base/ekDBCS.h"

bool ChatTabFilter::Passes(int lineChannel) const {
    if (lineChannel < 0 || size_t(lineChannel) >= flags.size())
        return false;
    const int flag = flags[size_t(lineChannel)];
    // A hidden flag wins even over the tab's own channel. A tab of channel 2 with its flags unset
    // passes line channel 2 and refuses 5.
    return flag != kHidden && (channel == lineChannel || flag != kUnset || channel == kAll);
}

void ChatHistory::AddLine(int channel, std::string text) {
    if (channel < 0)
        return;
    m_lines.push_back({channel, std::move(text)});
    if (m_counts.size() < size_t(channel) + 1)
        m_counts.resize(size_t(channel) + 1, 0);
    // One line came in, so one removal per limit is enough: the 101st line of a channel drops that
    // channel's oldest.
    if (++m_counts[size_t(channel)] > kChannelLimit)
        RemoveOldest(channel);
    if (m_lines.size() > kTotalLimit) {
        const int oldest = m_lines.front().channel;
        m_lines.pop_front();
        --m_counts[size_t(oldest)];
    }
}

void ChatHistory::RemoveOldest(int channel) {
    for (auto it = m_lines.begin(); it != m_lines.end(); ++it)
        if (it->channel == channel) {
            m_lines.erase(it);
            --m_counts[size_t(channel)];
            return;
        }
}

void ChatHistory::Clear() {
    m_lines.clear();
    m_counts.clear();
}

int ChatHistory::CountOf(int channel) const {
    return channel >= 0 && size_t(channel) < m_counts.size() ? m_counts[size_t(channel)] : 0;
}

size_t GbkFitLength(const char* text, size_t length, size_t room) {
    if (length <= room)
        return length;
    size_t at = 0;
    while (at < room) {
        // A lead byte at the very end counts as one byte, so the step never passes the text's
        // length.
        const size_t step = ekIsDBCSLead(static_cast<unsigned char>(text[at])) && at + 1 < length ? 2 : 1;
        if (at + step > room)
            break;
        at += step;
    }
    return at;
}

std::string FormatChannelLine(const ChatChannel& channel, const char* text, size_t bufferSize) {
    char head[64];
    if (channel.colour)
        std::snprintf(head, sizeof head, "#%06x#[", unsigned(channel.colour & 0xFFFFFF));
    else
        std::snprintf(head, sizeof head, "#FFFFFF#[");
    std::string line = head;
    line += channel.name;
    line += ']';
    if (text)
        line += text;
    // A bufferSize of 0 means no limit; otherwise one byte is kept for the end byte.
    if (bufferSize)
        line.resize(GbkFitLength(line.data(), line.size(), bufferSize - 1));
    return line;
}

void SetChannelName(ChatChannel* channel, const char* name) {
    std::memset(channel->name, 0, sizeof channel->name);
    if (!name)
        return;
    const size_t n = GbkFitLength(name, std::strlen(name), ChatChannel::kNameChars);
    std::memcpy(channel->name, name, n);
}
