// Rows of coloured text and picture cells drawn once into a buffer of the
// control's size and copied to the screen each frame (pixels of value 0
// stay transparent). Dialogs fill it row by row, attach small data records
// to cells, scroll it by lines and ask which cell lies under the mouse; the
// help dialogs feed it the runs of their markup. It has no scroll bar.
//
// Reports to its dialog: 0 left down inside (it then takes the focus),
// 1 left up, 2 right down, 3 right up, 4 mouse entered, 5 moved inside,
// 6 left, 7 wheel up, 8 wheel down.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "ui/core/wsControl.h"

// Bytes a caller attaches to a cell; the cell owns them.
struct SRtfCellData {
    uint32_t length = 0;
    std::unique_ptr<uint8_t[]> bytes;
};

struct SRtfCell {
    enum : uint8_t { kImage = 1 };  // flag bit 0; the other bits are the caller's

    uint8_t flags = 0;
    uint8_t width = 0;
    uint8_t height = 0;
    uint8_t reserved = 0;
    uint16_t colour = 0;    // text cell: RGB565
    char text[2] = {0, 0};  // text cell: one double-byte character, or one byte and 0
    int32_t image = -1;     // image cell: an id of the image source, owned by the window
    std::unique_ptr<SRtfCellData> data;

    bool IsImage() const { return flags & kImage; }
};

struct SRtfLine {
    int8_t cellGap = 0;
    uint8_t height = 1;  // the tallest cell
    std::vector<SRtfCell> cells;
};

struct SRtfRow {
    int8_t lineGap = 1;  // added after each of its lines
    uint8_t reserved = 0;
    std::vector<SRtfLine> lines;
};

class wsRtfWnd : public wsControl {
public:
    enum {
        kNotifyLeftDown,
        kNotifyLeftUp,
        kNotifyRightDown,
        kNotifyRightUp,
        kNotifyEnter,
        kNotifyMove,
        kNotifyLeave,
        kNotifyWheelUp,
        kNotifyWheelDown,
    };

    ~wsRtfWnd() override;

    // Makes the buffer of the control's size and fetches the font; 0 when
    // the buffer cannot be made.
    int OnCreate() override;
    int CanFocus() override { return 1; }
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    // Renders first when changed or while the manager fades windows.
    void Draw(ekPixelBuffer* surface) override;
    void Update(unsigned ms) override;
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;

    virtual void RenderBuffer();
    // Appends the text as new lines of the row; row = row count makes a new
    // row. size -1 takes the default font size. 0 without a buffer or text,
    // or for a row outside 0 .. row count.
    virtual int InsertText(int row, const char* text, int length, int flags, int colour, int size);
    // As InsertText, but continues on the row's last line.
    virtual int AppendText(int row, const char* text, int length, int flags, int colour, int size);
    virtual int SetRowTextColor(int row, int colour);
    // One picture cell on the row's last line, or on a new line when it does
    // not fit there or newLine is set. The cell takes over *data (which
    // becomes null). 0 for a null path, a bad row, no image source, an
    // image that does not load or no buffer.
    virtual int InsertImage(int row, const char* path, int flags, SRtfCellData** data, int newLine);
    virtual void DeleteAllRows();

    int SetLineTextColor(int row, int line, int colour);
    void SetRowLineGap(int row, int8_t gap);
    // A copy of a prepared row (its data records copied) at index; index =
    // row count appends. The window takes over the image ids of its picture
    // cells and releases them with the row.
    int InsertRow(int index, const SRtfRow* row);
    // Frees the row's data records and pictures.
    void DeleteRow(int row);
    // Makes that line the top line; 0 when the row or the line is missing.
    int ScrollTo(int row, int line);
    // The same with a line counted over all rows.
    int SetTopLine(int line);
    int GetTopLine() const;
    int GetLineCount() const;
    // -1 outside.
    int RowOfLine(int line) const;
    int FirstLineOfRow(int row) const;
    // Screen points; 0 or null when no cell lies there.
    int GetCellFlagsAt(int x, int y) const;
    SRtfCellData* FindCellAt(int x, int y) const;
    // Cell widths plus the gaps between them.
    int GetLineWidth(const SRtfLine& line) const;

    // A record holding a copy of the bytes (none for null or 0 bytes).
    static SRtfCellData* NewCellData(const void* bytes, uint32_t length);
    static void FreeCellData(SRtfCellData** data);

    int GetRowCount() const { return int(m_rows.size()); }
    const SRtfRow* GetRow(int row) const { return ValidRow(row) ? &m_rows[size_t(row)] : nullptr; }
    int GetTopRow() const { return m_nTopRow; }
    const ekPixelBuffer* GetBuffer() const { return m_pBuffer; }

    int m_bDirty = 0;
    int m_nTopRow = 0;
    int m_nTopLine = 0;
    int8_t m_cRowGap = 2;
    int8_t m_cLineGap = 1;  // given to new rows
    int8_t m_cCellGap = 0;  // given to new lines
    int m_nPhase = 0;

protected:
    // What RenderBuffer draws; with wholeLinesOnly the first line that the
    // buffer's bottom would cut ends the drawing.
    void RenderRows(bool wholeLinesOnly);

private:
    bool ValidRow(int row) const { return row >= 0 && row < int(m_rows.size()); }
    // Lays the text out on lines of row; from its last line when cont is set.
    int PlaceText(int row, const char* text, int length, int flags, int colour, int size, bool cont);
    // The cell under a control-relative point, or null.
    const SRtfCell* CellAt(int x, int y) const;
    void ReleaseImages(SRtfRow& row);

    ekPixelBuffer* m_pBuffer = nullptr;
    std::vector<SRtfRow> m_rows;
};
