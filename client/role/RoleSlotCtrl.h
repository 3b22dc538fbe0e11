// One of the four role slots of the select dialog: a two-state check box
// (1 = selected) showing a role's live model, name, level, profession and
// id, and, for a role marked for deletion, the time left until it goes.
// A slot is enabled exactly while it shows a role; a slot that counts down
// ignores the mouse.
#pragma once
#include <cstdint>

#include "engine/actors/ekPlayerObj.h"
#include "ui/controls/wsCheckBox.h"

class ekPlayerModel;
class IWinFont;

class RoleSlotCtrl : public wsCheckBox {
public:
    enum { kDisabledImage, kSelectedMask, kUnselectedMask, kDeletedMask, kImageCount };

    RoleSlotCtrl();
    ~RoleSlotCtrl() override;

    void Draw(ekPixelBuffer* surface) override;
    // Steps the preview one frame per 100 ms.
    void Update(unsigned ms) override;
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;

    // Dresses a fresh preview: parts 5, 2, 4 and 9, each when its piece is
    // 0 or more.
    void PutOnModel(ekPlayerModel* model, const int pieces[4]);
    void FreeModel();
    // Level kept to 1 .. 70; the id shown as one 64-bit value.
    void SetTexts(const char* name, const char* profession, uint32_t level, uint32_t id);
    // Replaces one of the four images (null: none).
    void SetImage(int which, const char* path);

    bool HasCountdown() const { return m_dwCountdown != 0; }

    IWinFont* m_pWinFont = nullptr;
    char m_szName[17] = {};
    char m_szLevel[8] = {};
    char m_szProfession[80] = {};
    char m_szId[80] = {};
    uint32_t m_dwCountdown = 0;  // ms; 0 none
    char m_szCountdown[40] = {};
    uint32_t m_dwCountdownStart = 0;
    int m_bDeleted = 0;
    int m_bExpired = 0;
    int m_nImages[kImageCount] = {-1, -1, -1, -1};
    ekPlayerObj m_Preview;
    int m_bPreviewReady = 0;
    float m_fPreviewX = 0;
    float m_fPreviewY = 0;
    int m_bSmall = 0;
    int m_bHover = 0;
    unsigned m_dwAnimMs = 0;
    int m_nFrame = 0;
    int m_nFrameCount = 0;
    int m_nFontSize = 12;

private:
    void DrawTexts(ekPixelBuffer* surface);
    void DrawCountdown(ekPixelBuffer* surface);
};
