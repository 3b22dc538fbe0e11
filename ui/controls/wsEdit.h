// The one-line text entry: passwords, amounts, names. It keeps GBK bytes
// (a double-byte character is two), shows as much of them as fits and
// scrolls with the caret, takes characters from character messages (input-
// method results arrive the same way, byte by byte), edits with Backspace,
// Delete, Home, End, Left and Right, and draws the composition above itself
// in full screen. There is no selection and no clipboard; the mouse only
// takes the focus.
//
// A caret or a cut never lands inside a double-byte character.
//
// Reports: 1 text changed, 2 Enter, 0x1001 focus gained, 0x1002 lost.
#pragma once
#include <string>

#include "include/IGraphicx.h"
#include "ui/controls/wsEditCommon.h"
#include "ui/core/wsControl.h"

class wsEdit : public wsControl {
public:
    enum {
        kNotifyChange = kEditNotifyChange,
        kNotifyEnter = kEditNotifyEnter,
        kNotifyFocus = kEditNotifyFocus,
        kNotifyBlur = kEditNotifyBlur
    };
    enum { kDefaultMaxLength = 256, kBlinkMs = 500 };

    wsEdit();
    ~wsEdit() override;

    int OnCreate() override;
    int CanFocus() override { return 1; }
    int SetFocus(int flag) override;
    void Draw(ekPixelBuffer* surface) override;
    void AddPictureKey(ekPictureKey& key) override;
    void Update(unsigned ms) override;
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    int OnWinMessage(wsHwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) override;

    // Cut to the maximum length; the caret goes to the end. Reports 1.
    void SetText(const char* text);
    // Null when empty.
    const char* GetText() const { return m_strText.empty() ? nullptr : m_strText.c_str(); }
    // At most n - 1 bytes can be typed; a longer text is cut to n bytes.
    void SetMaxLength(int n);
    // The largest number a digits-only edit accepts; 0: no limit.
    void SetMaxValue(int value) { m_nMaxValue = value; }
    void SetCaretColor(uint16_t colour) { m_wCaretColor = colour; }
    void SetAllowDbcs(int flag) { m_bAllowDbcs = flag; }
    // Only "0"-"9" and ".".
    void SetDigitsOnly(int flag) { m_bDigitsOnly = flag; }
    // Shown as one "*" a byte; no input method, no double-byte characters.
    void SetPassword(int flag) { m_bPassword = flag; }
    // Where the text stands inside the control (only x and y are used).
    void SetTextRect(int x, int y, int w, int h);

    int GetLength() const { return m_nLength; }
    int GetMaxLength() const { return m_nMaxLength; }
    int GetCaret() const { return m_nScroll + m_nColumn; }
    int GetScroll() const { return m_nScroll; }
    int GetColumn() const { return m_nColumn; }
    int GetVisibleWidth() const { return m_nVisibleWidth; }

    std::string m_strText;
    int m_nLength = 0;
    int m_nMaxLength = kDefaultMaxLength;
    int m_nVisibleWidth = 2;
    uint16_t m_wCaretColor = 0xFFFF;
    ekRect m_tTextRect{0, 0, 0, 0};
    int m_nScroll = 0;
    int m_nColumn = 0;
    int m_bCaretLit = 1;
    unsigned m_dwBlinkTimer = 0;
    int m_bPassword = 0;
    int m_bAllowDbcs = 0;
    int m_bDigitsOnly = 0;
    int m_nMaxValue = 0;
    IGraphicx* m_pGraphicx = nullptr;
    int m_nImeCharWidth = 12;
    int m_nImeCharHeight = 12;

private:
    void UpdateVisibleWidth();
    void CaretToEnd();
    void FixRightEdge();
    // Puts caret and scroll back on character starts after an edit that
    // left them inside a double-byte character.
    void KeepWhole(bool forward);
    void Home();
    void Left();
    void Right();
    void Delete();
    void Backspace();
    int OnCharacter(unsigned char c);
    // Inserts one byte at the caret and moves it on.
    void Insert(unsigned char c);
    bool IsTrail(int pos) const;
    bool IsVisibleTrail(int column) const;
    int CutPoint(int n) const;
    void Changed();

    wsCharPairing m_pairing;
};
