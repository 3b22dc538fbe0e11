// The speech bubbles over the players of the map scene: the frame image
// and the chat faces in an image cache of the set's own, and the font the
// bubble texts are laid out with.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/world/ChatRichText.h"
#include "engine/image/ekMGFF.h"
#include "include/ekPixelBuffer.h"

class GamePlayer;
class IWinFont;
struct ekMGFFFrame;

class ChatBubbleSet {
public:
    enum { kFaceCount = 256, kImageHandles = 256, kMaxBubbles = 50 };
    enum { kShowMs = 4000, kTextWidth = 144, kTile = 16, kAbove = 90, kFrameCount = 9 };
    enum { kStateNew = 1, kStatePlaced = 2, kStateExpired = 4 };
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

    // A speech bubble over a speaker: the masked text laid out, its size,
    // the point it was made for (y less the height) and the time shown.
    struct Bubble {
        int64_t id = -1;
        std::string text;
        int x = 0, y = 0;
        int state = kStateNew;
        int width = kTextWidth;
        int height = 0;
        int elapsed = 0;
        const ekMGFFFrame* frames[kFrameCount] = {};  // all null: no frame drawn
        std::unique_ptr<ChatRichText> rich;
    };
    // A speaker's new bubble replaces his old one; at the limit the bubble
    // added last goes first.
    void Add(const char* text, int x, int y, int64_t id);
    // Ages every bubble; past four seconds a bubble goes.
    void Update(int elapsedMs);
    // Every bubble over its speaker; a bubble whose speaker is not among
    // the players goes.
    void DrawAll(ekPixelBuffer* surface, int cameraX, int cameraY, const GamePlayer* players);
    const std::vector<Bubble>& GetBubbles() const { return m_Bubbles; }
    // How a bubble's text is laid out.
    ChatLayout TextLayout() const;

    int32_t m_nLimit = kMaxBubbles;
    int32_t m_bEnabled = 1;

    ChatBubbleSet(const ChatBubbleSet&) = delete;
    ChatBubbleSet& operator=(const ChatBubbleSet&) = delete;

private:
    bool DrawBubble(const Bubble& b, ekPixelBuffer* surface, int cameraX, int cameraY, const GamePlayer* players);

    char m_szFramePath[260];
    int32_t m_nFrameImage = -1;
    int32_t m_nFaces[kFaceCount];
    IWinFont* m_pFont = nullptr;
    ekMGFF m_Images;
    std::vector<Bubble> m_Bubbles;
};
