// The speech bubbles over the players of the map scene: the frame image
// and the chat faces in an image cache of the set's own, and the font the
// bubble texts are laid out with.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/image/ekMGFF.h"

class IWinFont;

class ChatBubbleSet {
public:
    enum { kFaceCount = 256, kImageHandles = 256, kMaxBubbles = 50 };
    enum : uint32_t { kImageBytes = 10000000 };

    ChatBubbleSet();
    ~ChatBubbleSet();

    // The frame and every face found, then the font; 0 when the cache
    // cannot be made or there is no font.
    int LoadFaces();
    // Every image and the font given back, face ids -1.
    void Reset();

    int GetFrameImage() const { return m_nFrameImage; }
    int GetFaceImage(int face) const { return face >= 0 && face < kFaceCount ? m_nFaces[face] : -1; }
    IWinFont* GetFont() const { return m_pFont; }

    // A speech bubble over a speaker's map point.
    struct Bubble {
        int64_t id = -1;
        std::string text;
        int x = 0, y = 0;
    };
    // A speaker's new bubble replaces the old one; past the limit the
    // oldest goes. Nothing while disabled.
    void Add(const char* text, int x, int y, int64_t id);
    const std::vector<Bubble>& GetBubbles() const { return m_Bubbles; }

    int32_t m_nLimit = kMaxBubbles;
    int32_t m_bEnabled = 1;

    ChatBubbleSet(const ChatBubbleSet&) = delete;
    ChatBubbleSet& operator=(const ChatBubbleSet&) = delete;

private:
    char m_szFramePath[260];
    int32_t m_nFrameImage = -1;
    int32_t m_nFaces[kFaceCount];
    IWinFont* m_pFont = nullptr;
    ekMGFF m_Images;
    std::vector<Bubble> m_Bubbles;
};
