// The icons of the map's function bar: a group of up to three icons that
// unfolds from its own place while the mouse is over it or it has the keyboard
// focus, and a single button; both can show an animated alert in place of
// their normal look until it is cleared. Every image advances a frame each
// 100 ms.
#pragma once
#include "ui/controls/wsButton.h"
#include "ui/controls/wsButtonList.h"

class DesktopButtonGroup : public wsButtonList {
public:
    enum { kMaxIcons = 3 };

    ~DesktopButtonGroup() override;

    void OnMouseLeave() override;
    void Draw(ekPixelBuffer* surface) override;
    void AddPictureKey(ekPictureKey& key) override;
    void Update(unsigned ms) override;
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    // The unfolded icons while unfolded, else the group's own place.
    int PtInCtrl(int x, int y) override;
    // At most one tip per icon, split at "\n".
    void SetTipText(const char* text) override;
    const char* GetTipText() override;
    // 1 to 3; other counts and indexes outside 0 to 2 change nothing.
    void SetButtonCount(int n) override;
    void SetButtonText(int index, const char* text) override;
    void SetButtonImages(int index, const char* normal, const char* hover, const char* pressed,
                         const char* disabled) override;
    void SetButtonState(int index, int state) override;

    void SetAlertImage(int index, const char* path);
    void SetAlert(int index, int flag);
    int GetAlert(int index) const { return Valid(index) ? m_bAlert[index] : 0; }
    bool IsUnfolded() const;

    int m_nAlertImage[kMaxIcons] = {-1, -1, -1};
    int m_bAlert[kMaxIcons] = {};
    // Milliseconds towards the next frame; starts at -1.
    int m_nCounter[kMaxIcons] = {-1, -1, -1};

private:
    static bool Valid(int index) { return index >= 0 && index < kMaxIcons; }
    int IconAt(int x, int y) const;
    int OnMouse(uint32_t code, int x, int y);
    int OnKey(uint32_t code, uint32_t modifiers);
    void Notify(int index);
};

class DesktopButton : public wsButton {
public:
    ~DesktopButton() override;

    // The normal look gives way to the alert while the flag is set.
    void Draw(ekPixelBuffer* surface) override;
    void AddPictureKey(ekPictureKey& key) override;
    void Update(unsigned ms) override;

    void SetAlertImage(const char* path);
    void SetAlert(int flag) { m_bAlert = uint8_t(flag != 0); }

    int m_nAlertImage = -1;
    uint8_t m_bAlert = 0;
    int m_nCounter = 0;
};

// Draws the current frame of an alert image anchored at the control's
// bottom-left corner, at the image source's alpha.
void DrawAlertFrame(wsControl* ctrl, int image, ekPixelBuffer* surface);
