/*
 * Draws one role slot in layers and keeps its preview model, texts and deletion countdown.
 * PutOnModel and SetTexts fill the slot, Update steps the animation and Draw paints the result.
 * The countdown is checked only while it is being drawn: DrawCountdown sets m_bExpired, and the
 * owner of the role list removes the role later.
 */
#include "client/role/RoleSlotCtrl.h"

#include "base/ekClock.h"
#include "base/ekFormat.h"
#include "client/shell/text/GameString.h"
#include "include/IWinFont.h"
#include "ui/controls/wsControlOps.h"
#include "ui/text/wsTextCopy.h"

namespace {

constexpr uint16_t kTextColour = 0xFFFF;
constexpr int kCountdownFontSize = 16;
constexpr int kMaxLevel = 70;

}  // namespace

RoleSlotCtrl::RoleSlotCtrl() : m_pWinFont(wsQueryFont()), m_nFontSize(wsGetDefaultFontSize()) {}

RoleSlotCtrl::~RoleSlotCtrl() {
    for (int& id : m_nImages)
        wsReleaseImage(this, &id);
    if (m_pWinFont)
        m_pWinFont->Release();
    FreeModel();
}

void RoleSlotCtrl::SetImage(int which, const char* path) {
    if (which < 0 || which >= kImageCount)
        return;
    // The old image is released first, so setting the same index repeatedly does not pile up
    // images. An index outside the enum is ignored.
    wsReleaseImage(this, &m_nImages[which]);
    m_nImages[which] = wsLoadImage(this, path);
}

// Clearing the ready flag keeps Draw and Update away from the released model, and a frame count of
// 0 makes Update hold frame 0.
void RoleSlotCtrl::FreeModel() {
    m_Preview.Release();
    m_bPreviewReady = 0;
    m_nFrame = 0;
    m_nFrameCount = 0;
}

// The old preview goes first, so a null model or a failed Initialize leaves the slot without a
// preview, not with the previous role's.
void RoleSlotCtrl::PutOnModel(ekPlayerModel* model, const int pieces[4]) {
    FreeModel();
    if (!model || !m_Preview.Initialize(0, model))
        return;
    m_bPreviewReady = 1;
    // Gives the order of the caller's array: pieces {3, 0, -1, -1} put 3 on part 5 and 0 on part 2
    // and leave parts 4 and 9 alone.
    static const int kParts[4] = {5, 2, 4, 9};
    for (int i = 0; i < 4; ++i)
        if (pieces[i] >= 0)
            m_Preview.PutOn(kParts[i], pieces[i]);
    // Direction 4 exists only when the model has at least five directions.
    if (m_Preview.GetDirCount() > 4)
        m_Preview.SetDirection(4);
    m_nFrameCount = m_Preview.GetFramesPerDir();
}

void RoleSlotCtrl::SetTexts(const char* name, const char* profession, uint32_t level, uint32_t id) {
    wsCopyText(m_szName, sizeof m_szName, name);
    wsCopyText(m_szProfession, sizeof m_szProfession, profession);
    // Level 0 is shown as 1 and level 95 as 70.
    const uint32_t shown = level < 1 ? 1 : level > kMaxLevel ? kMaxLevel : level;
    ekFormatTo(m_szLevel, sizeof m_szLevel, GAME_TEXT("STR_FORMAT_LEVEL"), shown);
    // The format reads the id as one 64-bit value: the id, high word 0.
    ekFormatTo(m_szId, sizeof m_szId, GAME_TEXT("STR_FORMAT_ID"), uint64_t(id));
}

int RoleSlotCtrl::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    if (!m_bEnabled || m_dwCountdown != 0)
        return 0;
    return wsCheckBox::OnEvent(code, data, modifiers);
}

void RoleSlotCtrl::Update(unsigned ms) {
    m_dwAnimMs += ms;
    // Time below 100 ms is carried over: 250 ms step two frames and leave 50.
    while (m_dwAnimMs >= 100) {
        m_dwAnimMs -= 100;
        // With 8 frames, frame 7 is followed by 8 % 8 = 0. The test for a zero count avoids a
        // modulo by zero.
        m_nFrame = m_nFrameCount ? ((m_nFrame + 1) & 0x7F) % m_nFrameCount : 0;
    }
    if (m_bPreviewReady)
        m_Preview.SetFrame(m_nFrame);
}

void RoleSlotCtrl::Draw(ekPixelBuffer* surface) {
    // DrawCountdown uses the image source without a test of its own and relies on this one.
    if (!m_pImageSource)
        return;
    const int x = m_tWndRect.left, y = m_tWndRect.top;
    if (!m_bEnabled) {
        m_pImageSource->DrawImage(m_nImages[kDisabledImage], x, y, surface);
        return;
    }
    wsCheckBox::Draw(surface);
    if (m_bPreviewReady && m_Preview.GetActionRecord()) {
        m_fPreviewX = float(x + 60);
        m_fPreviewY = float(y + (m_bSmall ? 100 : 120));
        m_Preview.SetPosition(m_fPreviewX, m_fPreviewY);
        m_Preview.Draw(0, 0, 0, 0, surface);
    }
    DrawTexts(surface);
    // A slot that is hovered but not selected gets neither mask.
    if (m_nState == 1)
        m_pImageSource->DrawImage(m_nImages[kSelectedMask], x + 9, y + 9, surface);
    else if (!m_bHover)
        m_pImageSource->DrawImage(m_nImages[kUnselectedMask], x + 10, y + 10, surface);
    if (m_dwCountdown != 0)
        DrawCountdown(surface);
}

void RoleSlotCtrl::DrawTexts(ekPixelBuffer* surface) {
    if (!m_pWinFont)
        return;
    const int x = m_tWndRect.left + 100, y = m_tWndRect.top + (m_bSmall ? 12 : 40);
    m_pWinFont->SetTarget(surface);
    m_pWinFont->SetTransparent(1);
    m_pWinFont->SetFontSize(m_nFontSize);
    m_pWinFont->SetTextColor(kTextColour);
    m_pWinFont->DrawText(x, y, m_szName, 0);
    m_pWinFont->DrawText(x, y + 25, m_szLevel, 0);
    m_pWinFont->DrawText(x, y + 49, m_szProfession, 0);
    m_pWinFont->DrawText(x, y + 73, m_szId, 0);
    m_pWinFont->ReleaseTarget();
}

void RoleSlotCtrl::DrawCountdown(ekPixelBuffer* surface) {
    const int x = m_tWndRect.left, y = m_tWndRect.top;
    m_pImageSource->DrawImage(m_nImages[kDeletedMask], x + 10, y + 10, surface);
    // The unsigned difference stays right when the 32-bit clock wraps once since the start.
    const uint32_t elapsed = ekGetTime() - m_dwCountdownStart;
    // Set before the font is tested, so a role also expires when no text can be drawn.
    if (elapsed >= m_dwCountdown)
        m_bExpired = 1;
    // An expired role goes in the next update; until then it reads as due.
    const uint32_t s = m_bExpired ? 0 : (m_dwCountdown - elapsed) / 1000;
    // 90000 s show 1 day and 1 hour, 7199 s show 1 hour and 119 s show 1 minute; 60 s or less use
    // the last text, which takes no number.
    if (s >= 86400)
        ekFormatTo(m_szCountdown, sizeof m_szCountdown, GAME_TEXT("STR_ROLE_DELINFO1"), s / 86400,
                   (s % 86400) / 3600);
    else if (s >= 3600)
        ekFormatTo(m_szCountdown, sizeof m_szCountdown, GAME_TEXT("STR_ROLE_DELINFO2"), s / 3600);
    else if (s > 60)
        ekFormatTo(m_szCountdown, sizeof m_szCountdown, GAME_TEXT("STR_ROLE_DELINFO3"), s / 60);
    else
        ekFormatTo(m_szCountdown, sizeof m_szCountdown, GAME_TEXT("STR_ROLE_DELINFO4"));
    if (!m_pWinFont)
        return;
    m_pWinFont->SetTarget(surface);
    m_pWinFont->SetTransparent(1);
    m_pWinFont->SetFontSize(kCountdownFontSize);
    m_pWinFont->SetTextColor(kTextColour);
    m_pWinFont->DrawText(x + 56, y + 60, GAME_TEXT("STR_ROLE_DELINFO0"), 0);
    m_pWinFont->DrawText(x + 56, y + 74, m_szCountdown, 0);
    m_pWinFont->ReleaseTarget();
}
