// The special-status strip's icon grid: one cell per status, filling the
// rightmost column from the top, then the next to its left; and the
// remaining-time field "<hms>" its tips count down.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ui/core/wsControl.h"
#include "ui/dialogs/wsFrameDialog.h"

// Counts the seconds of the hovered status down while the tip shows it.
class RemainingTimeTag final : public IFieldProvider {
public:
    // The one the whole program shares.
    static RemainingTimeTag& Shared();
    void Set(int seconds);
    void Update(unsigned ms) override;
    int IsChanged(const wsFieldRun& run) override { return run.key == "hms" && m_bChanged; }
    void GetText(std::string& out, const wsFieldRun& run) override { out = Expand(run.key); }
    char GetOpenChar() override { return '<'; }
    char GetCloseChar() override { return '>'; }
    // The text of "hms" for the seconds left, at most 259 characters;
    // other keys give nothing.
    std::string Expand(const std::string& key) const;
    int Seconds() const { return m_nSeconds; }

private:
    int m_nSeconds = 0;
    unsigned m_nMs = 0;
    int m_bChanged = 0;
};

class StatusIconGrid : public wsControl {
public:
    enum { kCellSize = 20, kGap = 2 };
    enum { kNotifyLeftClick = 2048, kNotifyRightClick = 2049, kNotifyDoubleClick = 130, kNotifyHover = 129,
           kNotifyWheelUp = 4224, kNotifyWheelDown = 4225, kNotifyLeave = 2050 };

    ~StatusIconGrid() override;

    void Draw(ekPixelBuffer* surface) override;
    void AddPictureKey(ekPictureKey& key) override;
    void Update(unsigned) override {}
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;

    void SetHoverFrame(const char* path);
    // The status's cell, appended when it is new; its icon loaded.
    void SetIcon(int32_t id, const char* path);
    void Remove(int32_t id);
    void Clear();
    // The status whose cell lies under a point relative to the control,
    // -1 when none.
    int32_t StatusAt(int x, int y) const;
    // The cell rectangle of list position k, relative to the control;
    // false for a position past the grid.
    bool CellRect(int k, ekRect* out) const;
    int Columns() const { return Width() / (kCellSize + kGap); }
    int Rows() const { return Height() / (kCellSize + kGap); }
    int Count() const { return int(m_Cells.size()); }
    int32_t CellStatus(int k) const { return k >= 0 && k < Count() ? m_Cells[size_t(k)].id : -1; }
    // The tip the dialog sets for the hovered status, and its field.
    void SetTip(const std::string& text, IFieldProvider* field) {
        m_strTip = text;
        m_pField = field;
    }

    int32_t m_nHover = -1;
    int32_t m_nPressed = -1;
    int32_t m_nLeftClicked = -1;
    int32_t m_nRightClicked = -1;
    int m_bLeftDown = 0;
    int m_bRightDown = 0;

private:
    struct Cell {
        int32_t id;
        int image;
    };
    int Width() const { return m_tWndRect.right - m_tWndRect.left; }
    int Height() const { return m_tWndRect.bottom - m_tWndRect.top; }
    int IndexOf(int32_t id) const;
    void ShowTip(int x, int y);
    void HideTip();

    std::vector<Cell> m_Cells;
    int m_nHoverFrame = -1;
    std::string m_strTip;
    IFieldProvider* m_pField = nullptr;
};
