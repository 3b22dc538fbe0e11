// Up to 8 image buttons that pop out of one anchor button (the control's
// rectangle) in one of four directions while the mouse is over it; it
// reports the index of the clicked button as the code.
#pragma once
#include <string>

#include "ui/core/wsControl.h"

class wsButtonList : public wsControl {
public:
    enum { kMaxButtons = 8, kLabelSize = 128 };
    enum { kUp, kDown, kLeft, kRight };
    // Button states: 0 or 1 normal, 2 pressed, 3 disabled.
    enum { kStatePressed = 2, kStateDisabled = 3 };
    // Image slots of a button.
    enum { kImageNormal, kImageHover, kImageDisabled, kImagePressed, kImageCount };

    struct Button {
        char label[kLabelSize] = {};  // kept, not drawn
        int state = 0;
        int images[kImageCount] = {-1, -1, -1, -1};
        unsigned frameTimer = 0;
        int blink = 0;  // set by the owner
        unsigned blinkTimer = 0;
        int lit = 0;
    };

    ~wsButtonList() override;

    void OnMouseLeave() override;
    void Draw(ekPixelBuffer* surface) override;
    void AddPictureKey(ekPictureKey& key) override;
    void Update(unsigned ms) override;
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    // The whole pop-out while hovered or focused, else the anchor.
    int PtInCtrl(int x, int y) override;
    // One tip per button, separated by "\n".
    void SetTipText(const char* text) override;
    // The hovered button's tip, else "".
    const char* GetTipText() override;
    virtual void SetPressOffset(int pixels) { m_nPressOffset = pixels; }
    // 1 to 8; anything else keeps the count.
    virtual void SetButtonCount(int n);
    virtual void SetButtonText(int index, const char* text);
    virtual void SetDirection(int direction) { m_nDirection = direction; }
    virtual void SetButtonImages(int index, const char* normal, const char* hover, const char* pressed,
                                 const char* disabled);
    virtual void SetButtonState(int index, int state);

    // What wsButtonList::Draw reads while disabled or unfolded (true); for
    // the folded look (false) the caller adds the first button's image.
    bool AddButtonListKey(ekPictureKey& key, bool unfolded);
    // Button i: the anchor moved i steps in the direction.
    ekRect ButtonRect(int index) const;
    ekRect ExpandedRect() const;

    int m_nCurrent = -1;  // the keyboard or pressed button
    int m_nHover = -1;
    int m_nPressOffset = 1;
    int m_nCount = 1;
    int m_nDirection = kUp;
    Button m_buttons[kMaxButtons];
    std::string m_tips[kMaxButtons];

private:
    bool IsExpanded() const;
    int ButtonAt(int x, int y) const;
    int OnMouse(uint32_t code, int x, int y);
    int OnKey(uint32_t code, uint32_t modifiers);
    void ReleaseImages(Button& b);
};
