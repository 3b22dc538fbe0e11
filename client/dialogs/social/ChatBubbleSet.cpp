#include "client/dialogs/social/ChatBubbleSet.h"

#include <cstdio>

#include "base/ekFile.h"
#include "include/IWinFont.h"
#include "ui/core/wsObject.h"

ChatBubbleSet::ChatBubbleSet() {
    std::snprintf(m_szFramePath, sizeof m_szFramePath, "%s", "UIGame\\AssembleDlgBK.mgff");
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
}

int ChatBubbleSet::LoadFaces() {
    Reset();
    if (!m_Images.Init(kImageBytes, kImageHandles))
        return 0;
    m_nFrameImage = m_Images.Open(m_szFramePath);
    for (int i = 0; i < kFaceCount; ++i) {
        char path[260];
        std::snprintf(path, sizeof path, "%s\\%03d.mgff", "UIGame\\UIChat\\ChatFace", i);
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

void ChatBubbleSet::Add(const char* text, int x, int y, int64_t id) {
    if (!m_bEnabled || !text)
        return;
    for (auto it = m_Bubbles.begin(); it != m_Bubbles.end(); ++it)
        if (it->id == id) {
            m_Bubbles.erase(it);
            break;
        }
    if (m_nLimit <= 0)
        return;
    while (m_Bubbles.size() >= size_t(m_nLimit)) m_Bubbles.erase(m_Bubbles.begin());
    m_Bubbles.push_back({id, text, x, y});
}
