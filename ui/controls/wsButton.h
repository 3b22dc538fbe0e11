// The push button: four state images and an optional caption (the name),
// a toggle mode and double-click reports. It reports 1 for a click and 2
// for a double click. wsBlinkButton can make its highlight blink.
#pragma once
#include "ui/core/wsControl.h"

class wsButton : public wsControl {
public:
    enum { kNotifyClick = 1, kNotifyDoubleClick = 2 };
    // Image slots, in the order kept.
    enum { kImageNormal, kImageHover, kImageDisabled, kImagePressed, kImageCount };
    // GetState answers.
    enum { kStateNormal, kStateHover, kStatePressed, kStateDisabled };

    wsButton();
    ~wsButton() override;

    int CanFocus() override { return 1; }
    // Taking or losing the focus ends a press.
    int SetFocus(int flag) override;
    void Draw(ekPixelBuffer* surface) override;
    void AddPictureKey(ekPictureKey& key) override;
    void Update(unsigned ms) override;
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    virtual void SetNotifyDoubleClick(int flag) { m_bNotifyDblClk = flag; }
    // Null paths leave a state without an image.
    virtual void SetImages(const char* normal, const char* hover, const char* pressed, const char* disabled);
    virtual void SetPressOffset(int pixels) { m_nPressOffset = pixels; }
    virtual void Disable(int flag) { Enable(!flag); }
    virtual int IsHover() { return m_bMouseOver; }
    virtual int GetState();

    // Also turns the button off.
    void SetToggle(int flag);
    // Only for a toggle button.
    void SetChecked(int flag);
    int GetChecked() const { return m_bOn; }
    void SetShowCaption(int flag) { m_bShowCaption = flag; }

    int m_bNotifyDblClk = 0;
    int m_nPressState = 0;  // 2 while pressed
    int m_nPressOffset = 0;
    int m_bToggle = 0;
    int m_bOn = 0;
    int m_nImages[kImageCount] = {-1, -1, -1, -1};
    unsigned m_dwFrameTimer = 0;
    int m_bShowCaption = 0;
    uint16_t m_wDisabledColor = 0x8410;
    uint16_t m_wPressedColor = 0xFC10;
    uint16_t m_wHoverColor = 0xFC10;

protected:
    // What wsButton::Draw reads.
    void AddButtonKey(ekPictureKey& key);

    // A state's image, press offset and caption colour.
    struct Look {
        int image;
        int offset;
        uint16_t colour;
    };
    Look LookOf(int state) const;

private:
    void Click();
};

class wsBlinkButton : public wsButton {
public:
    void Update(unsigned ms) override;
    void AddPictureKey(ekPictureKey& key) override;
    // Lit while blinking counts as hover.
    int GetState() override;
    // flag 0 or period 0 stops the blinking.
    void SetBlink(int flag, unsigned periodMs);

    unsigned m_dwBlinkPeriod = 0;
    unsigned m_dwBlinkTimer = 0;
    int m_bLit = 0;
    int m_bBlinking = 0;
};
