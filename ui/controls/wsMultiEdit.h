// The general text entry and viewer: the account field, the chat input
// bar, name and description boxes, help text. Its GBK text is laid out
// into lines of characters, wrapped at the control width (multi-line) or
// scrolled sideways (single-line); "#RRGGBB#" colours the characters from
// its "#" on, the code's own characters included. It has a caret, a
// selection made with Shift or the mouse, Ctrl+C and Ctrl+V through the
// clipboard, a read-only mode (which still moves and copies) and a length
// limit in bytes.
//
// A caret, a cut or a paste never splits a double-byte character.
//
// Reports: 1 text changed, 2 Enter, 0x1001 focus gained, 0x1002 lost.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "include/IGraphicx.h"
#include "ui/controls/wsEditCommon.h"
#include "ui/core/wsControl.h"

struct SEditItem {
    enum Kind : uint8_t { kChar = 3, kDoubleChar = 4, kLineFeed = 5, kReturn = 6 };
    uint8_t kind;
    uint8_t length;  // bytes of the text: 1 or 2
    uint16_t colour;
    char bytes[3];   // what is drawn ("?" for a lead byte that ends the text)
};

struct SEditLine {
    int reserved;
    int start;   // byte of the text
    int count;   // bytes
    int height;  // pixels
    std::vector<SEditItem> items;
};

class wsMultiEdit : public wsControl {
public:
    enum {
        kNotifyChange = kEditNotifyChange,
        kNotifyEnter = kEditNotifyEnter,
        kNotifyFocus = kEditNotifyFocus,
        kNotifyBlur = kEditNotifyBlur
    };
    enum { kDefaultMaxLength = 5120, kBlinkMs = 300 };
    static constexpr uint16_t kSelectionColour = 0x4B53;  // RGB (73, 104, 154)

    wsMultiEdit();
    ~wsMultiEdit() override;

    int OnCreate() override;
    int CanFocus() override { return 1; }
    int SetFocus(int flag) override;
    void Draw(ekPixelBuffer* surface) override;
    void AddPictureKey(ekPictureKey& key) override;
    void Update(unsigned ms) override;
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    int OnWinMessage(wsHwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) override;

    // Of the window and the font.
    uint16_t SetTextColor(uint16_t colour);
    void SetCaretColor(uint16_t colour) { m_wCaretColor = colour; }
    // Kept for the owning dialog.
    void SetUserFlag(int value) { m_nUserFlag = value; }
    void SetStyleFlag(int value) { m_nStyleFlag = value; }
    // h <= 0: the character height.
    void SetLineHeight(int h);
    // The character metrics follow the font's; nothing without a font.
    void SetFontSize(int size);
    // Input-method results on or off, and the composition drawn or not.
    void EnableIme(int flag);
    int GetPageLines() const { return m_nPageLines; }
    void SetFirstLine(int line) { m_nFirstLine = line; }
    // The text is not cut.
    void SetMaxLength(int n) { m_nMaxLength = n; }
    int GetLineCount() const { return int(m_lines.size()); }
    const char* GetText() const { return m_strText.c_str(); }
    void Clear();
    void SetMultiLine(int flag);
    // Appends while there is room; the caret moves on by n.
    void AppendText(const char* text, int n);
    void AppendString(const char* text);
    void SetReadOnly(int flag) { m_bReadOnly = flag; }

    void Relayout();
    int GetCaret() const { return m_nCaret; }
    int GetSelectionStart() const { return m_nSelStart; }
    int GetSelectionLength() const { return m_nSelLength; }
    int GetHorizontalStart() const { return m_nHStart; }
    const std::vector<SEditLine>& GetLines() const { return m_lines; }

    IGraphicx* m_pGraphicx = nullptr;
    std::vector<SEditLine> m_lines;
    std::string m_strText;
    int m_bReadOnly = 0;
    int m_bImeEnabled = 0;
    int m_nLineHeight = 0;
    int m_nCharHeight;
    int m_nCharWidth;
    unsigned m_dwBlinkTimer = 0;
    int m_bCaretLit = 1;
    uint16_t m_wCaretColor = 0xFFFF;
    int m_nCaret = 0;
    int m_nMaxLength = kDefaultMaxLength;
    int m_nStyleFlag = 1;
    int m_nUserFlag = 0;
    int m_nPageLines = 1;
    int m_nFirstLine = 0;
    int m_bMultiLine = 1;
    int m_nSelStart = 0;
    int m_nSelLength = 0;
    int m_nHStart = 0;

protected:
    // What wsMultiEdit::Draw reads.
    void AddMultiEditKey(ekPictureKey& key);

private:
    int Length() const { return int(m_strText.size()); }
    int ItemWidth(const SEditItem& item) const;
    int LineOfCaret(int p) const;
    int LineStart(int p) const;
    int LineEnd(int p) const;
    int PrevCharPos(int p) const;
    int NextCharPos(int p) const;
    void EnsureCaretVisible();
    void CaretFromPoint(int x, int y);
    void MoveLines(int n);
    bool HasSelection() const;
    // Deletes the selection; the caret keeps its place in the text.
    bool DeleteSelection();
    void Copy();
    void Paste();
    void DeleteAtCaret();
    int OnChar(unsigned char c);
    int OnCharacter(unsigned char c);
    void InsertAtCaret(char c);
    void DrawText(ekPixelBuffer* surface);
    void Changed();

    wsCharPairing m_pairing;
};
