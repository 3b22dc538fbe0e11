/*
 * Speech bubbles of the map scene, from the chat text to the drawn frame. LoadFaces has to run
 * first, since it makes the image cache and takes the font that Add lays the text out with. Add
 * puts a bubble into m_Bubbles, Update expires it by time, and DrawAll places it over its
 * speaker's present position. A bubble's frames are raw pointers into the cache's record of the
 * frame image, so Reset clears the bubbles together with the images.
 */
#include "client/dialogs/social/ChatBubbleSet.h"

#include <algorithm>
#include <cstdio>

#include "base/ekFile.h"
#include "client/shell/text/CWordFilter.h"
#include "client/world/GamePlayer.h"
#include "engine/raster/ekSpriteDraw.h"
#include "include/IWinFont.h"
#include "ui/core/wsObject.h"

ChatBubbleSet::ChatBubbleSet() {
    std::snprintf(m_szFramePath, sizeof m_szFramePath, "%s", "UIGame\\AssembleDlgBK.mgff");
    // The array has no initializer in the class, and LoadFaces begins with a Reset that would
    // close whatever ids stood here.
    for (auto& f : m_nFaces) f = -1;
}

ChatBubbleSet::~ChatBubbleSet() {
    Reset();
    m_Images.Reset();
}

void ChatBubbleSet::Reset() {
    if (m_nFrameImage != -1)
        m_Images.Close(m_nFrameImage);
    m_nFrameImage = -1;
    for (auto& f : m_nFaces) {
        if (f != -1)
            m_Images.Close(f);
        f = -1;
    }
    if (m_pFont)
        m_pFont->Release();
    m_pFont = nullptr;
    m_Bubbles.clear();
}

int ChatBubbleSet::LoadFaces() {
    Reset();
    if (!m_Images.Init(kImageBytes, kImageHandles))
        return 0;
    m_nFrameImage = m_Images.Open(m_szFramePath);
    for (int i = 0; i < kFaceCount; ++i) {
        char path[260];
        std::snprintf(path, sizeof path, "%s\\%03d.mgff", "UIGame\\UIChat\\ChatFace", i);
        // A number with no file is skipped and keeps -1, but a file that will not open ends the
        // loop, so the faces after it keep -1 too.
        if (!ekFileExists(path))
            continue;
        m_nFaces[i] = m_Images.Open(path);
        if (m_nFaces[i] == -1)
            break;
    }
    m_pFont = wsQueryFont();
    if (!m_pFont)
        return 0;
    m_pFont->SetTextColor(0xFFFF);
    return 1;
}

ChatLayout ChatBubbleSet::TextLayout() const {
    ChatLayout p;
    p.font = m_pFont;
    p.maxWidth = kTextWidth;
    p.lineStartX = 16;
    p.rightMargin = -16;
    p.topMargin = 16;
    p.bottomMargin = 16;
    p.colour = 0xFFFF;
    p.fontSize = uint16_t(wsGetDefaultFontSize());
    return p;
}

void ChatBubbleSet::Add(const char* text, int x, int y, int64_t id) {
    if (!text)
        return;
    Bubble b;
    b.id = id;
    b.text = GetWordFilter().MaskWords(text);
    b.x = x;
    b.rich = std::make_unique<ChatRichText>();
    ChatRichText::Build(b.text, *b.rich, TextLayout());
    b.height = b.rich->GetHeight();
    // Rounded up to whole tiles, since DrawBubble counts the middle tiles as width / 16: a text
    // 100 wide gives 115 / 16 * 16 = 112, or 7 tiles.
    b.width = (b.rich->GetWidth() + kTile - 1) / kTile * kTile;
    b.y = y - b.height;
    const ekMGFFHandle* record = m_nFrameImage == -1 ? nullptr : m_Images.GetHandleRecord(m_nFrameImage);
    if (record && record->frames && record->frameCount >= kFrameCount)
        for (int i = 0; i < kFrameCount; ++i) b.frames[i] = &record->frames[i];
    b.state = kStatePlaced;
    if (!m_Bubbles.empty()) {
        if (m_Bubbles.size() >= size_t(std::max(m_nLimit, 1)))
            m_Bubbles.pop_back();
        for (auto it = m_Bubbles.begin(); it != m_Bubbles.end(); ++it)
            if (it->id == id) {
                m_Bubbles.erase(it);
                break;
            }
    }
    m_Bubbles.push_back(std::move(b));
}

void ChatBubbleSet::Update(int elapsedMs) {
    for (Bubble& b : m_Bubbles) {
        b.elapsed += elapsedMs;
        // At 3999 ms the bubble still shows and at 4000 it expires. It is only marked here and
        // erased after the loop, as erasing inside would invalidate the loop's iterators.
        if (b.elapsed < kShowMs && b.rich)
            ChatRichText::Update(elapsedMs, *b.rich);
        else
            b.state |= kStateExpired;
    }
    m_Bubbles.erase(std::remove_if(m_Bubbles.begin(), m_Bubbles.end(),
                                   [](const Bubble& b) { return (b.state & kStateExpired) != 0; }),
                    m_Bubbles.end());
}

void ChatBubbleSet::DrawAll(ekPixelBuffer* surface, int cameraX, int cameraY, const GamePlayer* players) {
    if (m_Bubbles.empty() || !m_bEnabled)
        return;
    for (auto it = m_Bubbles.begin(); it != m_Bubbles.end();)
        if (DrawBubble(*it, surface, cameraX, cameraY, players))
            ++it;
        else
            it = m_Bubbles.erase(it);
}

bool ChatBubbleSet::DrawBubble(const Bubble& b, ekPixelBuffer* surface, int cameraX, int cameraY,
                               const GamePlayer* players) {
    if (!b.rich || !players || b.id < 0)
        return false;
    const ekPlayerObj* actor = players->FindActorById(uint64_t(b.id));
    if (!actor)
        return false;
    // Two tiles more than the text for the left and right borders: width 112 gives (7 + 2) * 16 =
    // 144, and half of that, 72, is taken off to centre the frame over the speaker.
    const int frameWidth = (b.width / kTile + 2) * kTile;
    const int x0 = int(actor->GetX()) - frameWidth / 2 - cameraX;
    const int y0 = int(actor->GetY()) - b.height - cameraY - kAbove;
    if (b.frames[0] && surface) {
        auto tile = [&](int index, int x, int y) {
            const ekMGFFFrame* f = b.frames[index];
            if (f->sprite)
                ekDrawSprite(x + int(f->left), y + int(f->top), f->sprite, surface, 255);
        };
        const int w = b.width / kTile;
        // The height less the top and bottom borders, rounded up to tiles: 50 gives (18 + 15) / 16
        // = 2 rows, while 32 or less gives none.
        const int rows = std::max(0, (b.height - 32 + kTile - 1) / kTile);
        const int right = x0 + kTile * w + kTile;
        tile(1, x0, y0);
        for (int i = 1; i <= w; ++i) tile(2, x0 + kTile * i, y0);
        tile(3, right, y0);
        for (int j = 0; j < rows; ++j) {
            const int y = y0 + kTile + kTile * j;
            tile(4, x0, y);
            for (int k = 0; k < w; ++k) tile(0, x0 + kTile + kTile * k, y);
            tile(5, x0 + kTile + b.width, y);
        }
        const int bottom = y0 + kTile + kTile * rows;
        tile(6, x0, bottom);
        for (int i = 1; i <= w; ++i) tile(7, x0 + kTile * i, bottom);
        tile(8, right, bottom);
    }
    ChatRichText::Draw(*b.rich, x0, y0, surface);
    return true;
}
