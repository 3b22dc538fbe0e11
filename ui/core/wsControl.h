// The base of every control: an id, a hot key, hover and focus state, a
// tool-tip, and the operations through which its dialog draws it, runs its
// animation and hands it input.
#pragma once
#include <string>

#include "ui/core/wsObject.h"

class wsControl : public wsObject {
public:
    wsControl();
    ~wsControl() override;

    // Called once by the creation template; 0 makes the creation fail.
    virtual int OnCreate();
    // Whether Tab cycling and SetFocusCtrl may give it the focus.
    virtual int CanFocus();
    virtual int SetFocus(int flag);
    virtual void OnMouseEnter();
    virtual void OnMouseLeave();
    virtual void OnHotKey();
    // Only called while visible.
    virtual void Draw(ekPixelBuffer* surface) = 0;
    // The dialog calls it every 100 ms with 100.
    virtual void Update(unsigned ms) = 0;
    // Input codes of IInput; for the mouse, data = x | y << 16. Modifiers:
    // 1 Ctrl, 0x100 Shift, 0x10000 Alt. Non-zero: consumed.
    virtual int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers);
    // Raw window messages (characters, input method) for the focused control.
    virtual int OnWinMessage(wsHwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual int PtInCtrl(int x, int y);
    virtual void SetTipText(const char* text);
    // Empty string when there is none.
    virtual const char* GetTipText();
    // The top-left corner stays.
    virtual void SetSize(int w, int h);
    virtual void MoveBy(int dx, int dy);

    int m_nCtrlId;
    uint8_t m_byHotKey;  // scan code; 0 = none
    IWinFont* m_pFont;
    int m_bMouseOver;
    int m_bFocus;
    std::string m_strTip;

protected:
    // The object's fields with the font, hover and focus.
    void AddControlKey(ekPictureKey& key) const;
};

// The control with the keyboard focus, the control under the mouse, and
// one reserved for a pressed control. None ever points to a destroyed
// control: destroying one clears them first.
extern wsControl* g_pFocusCtrl;
extern wsControl* g_pMouseOverCtrl;
extern wsControl* g_pPressedCtrl;
