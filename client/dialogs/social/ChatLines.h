// What the chat keeps of its lines: the ten channels with their names and
// colours, the nine output tabs with their channel filters, and the
// history of the lines shown, which a tab change or a move of the chat
// replays. A line is formatted once, with its channel's colour and name,
// and kept exactly as it was shown.
#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

struct ChatChannel {
    enum { kNameSize = 32, kNameChars = 30 };
    char name[kNameSize] = {};
    uint32_t colour = 0;  // 0xRRGGBB; 0 prints white
};

struct ChatTabFilter {
    enum { kAll = -1, kUnset = -1, kHidden = 0, kShown = 1 };
    int channel = kAll;
    std::vector<int> flags;  // one per channel
    std::string tip;

    // A set flag adds or removes its channel; unset, a tab shows only its
    // own channel, the "all" tab every channel.
    bool Passes(int lineChannel) const;
};

class ChatHistory {
public:
    enum { kTotalLimit = 500, kChannelLimit = 100 };
    struct Line {
        int channel;
        std::string text;
    };

    // A negative channel is ignored.
    void AddLine(int channel, std::string text);
    void RemoveOldest(int channel);
    void Clear();
    const std::list<Line>& Lines() const { return m_lines; }
    int CountOf(int channel) const;

private:
    std::list<Line> m_lines;
    std::vector<int> m_counts;
};

enum { kChatChannels = 10, kChatTabs = 9, kChatSystemChannel = 7, kChatUnusedChannel = 8, kChatPromptChannel = 9 };

// The bytes of text that fit in room bytes without cutting a GBK
// character in two.
size_t GbkFitLength(const char* text, size_t length, size_t room);

// A line of a channel as the chat shows it: "#rrggbb#[name]text", or
// "#FFFFFF#[name]text" for colour 0, at most bufferSize - 1 bytes.
enum { kChatLineBuffer = 5152, kChatSendBuffer = 5136 };
std::string FormatChannelLine(const ChatChannel& channel, const char* text, size_t bufferSize = kChatLineBuffer);
// Copies a channel name, cut to its 30 characters.
void SetChannelName(ChatChannel* channel, const char* name);
