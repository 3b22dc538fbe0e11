#include "ui/controls/wsRtfWnd.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/raster/ekPixelBufferOps.h"
#include "include/IWinFont.h"
#include "ui/controls/wsControlOps.h"
#include "ui/core/wsInput.h"
#include "ui/text/wsTextCodes.h"

namespace {

// Cell sizes are bytes: anything larger is kept at the largest.
uint8_t CellSize(int v) { return uint8_t(std::clamp(v, 0, 255)); }

SRtfLine NewLine(int8_t cellGap) {
    SRtfLine line;
    line.cellGap = cellGap;
    return line;
}

void AddCell(SRtfLine& line, SRtfCell&& cell) {
    line.height = std::max(line.height, cell.height);
    line.cells.push_back(std::move(cell));
}

SRtfCell TextCell(int flags, int width, int height, int colour, char first, char second) {
    SRtfCell cell;
    cell.flags = uint8_t(flags & ~SRtfCell::kImage);
    cell.width = CellSize(width);
    cell.height = CellSize(height);
    cell.colour = uint16_t(colour);
    cell.text[0] = first;
    cell.text[1] = second;
    return cell;
}

}  // namespace

wsRtfWnd::~wsRtfWnd() {
    for (SRtfRow& row : m_rows)
        ReleaseImages(row);
    ekFreePixelBuffer(&m_pBuffer);
    if (m_pFont)
        m_pFont->Release();
}

int wsRtfWnd::OnCreate() {
    if (!m_pBuffer)
        m_pBuffer = ekCreatePixelBuffer(Width(), 2 * Width(), Height());
    if (!m_pBuffer)
        return 0;
    ekClearPixelBuffer(m_pBuffer);
    if (!m_pFont)
        m_pFont = wsQueryFont();
    return 1;
}

void wsRtfWnd::OnMouseEnter() {
    m_bMouseOver = 1;
    wsNotifyParent(this, kNotifyEnter);
}

void wsRtfWnd::OnMouseLeave() {
    m_bMouseOver = 0;
    wsNotifyParent(this, kNotifyLeave);
}

void wsRtfWnd::Update(unsigned ms) {
    m_nPhase += int(ms);
    if (m_nPhase > 100)
        m_nPhase -= 100;
}

int wsRtfWnd::OnEvent(uint32_t code, uint32_t data, uint32_t) {
    if (!wsIsMouseEvent(code) || !wsInRect(m_tWndRect, wsEventX(data), wsEventY(data)))
        return 0;
    switch (code) {
    case kLButtonDown:
        wsNotifyParent(this, kNotifyLeftDown);
        wsFocusSelf(this);
        return 1;
    case kLButtonUp: wsNotifyParent(this, kNotifyLeftUp); return 1;
    case kRButtonDown: wsNotifyParent(this, kNotifyRightDown); return 1;
    case kRButtonUp: wsNotifyParent(this, kNotifyRightUp); return 1;
    case kInputWheelUp: wsNotifyParent(this, kNotifyWheelUp); return 0;
    case kInputWheelDown: wsNotifyParent(this, kNotifyWheelDown); return 0;
    case kMouseMoved: wsNotifyParent(this, kNotifyMove); return 0;
    default: return 0;
    }
}

int wsRtfWnd::InsertText(int row, const char* text, int length, int flags, int colour, int size) {
    return PlaceText(row, text, length, flags, colour, size, false);
}

int wsRtfWnd::AppendText(int row, const char* text, int length, int flags, int colour, int size) {
    return PlaceText(row, text, length, flags, colour, size, true);
}

int wsRtfWnd::PlaceText(int row, const char* text, int length, int flags, int colour, int size, bool cont) {
    if (!m_pBuffer || !text || row < 0 || row > GetRowCount())
        return 0;
    if (row == GetRowCount()) {
        m_rows.emplace_back();
        m_rows.back().lineGap = m_cLineGap;
    }
    SRtfRow& r = m_rows[size_t(row)];
    // The text ends at length or at its terminator, whichever comes first.
    const std::string bytes(text, length < 0 ? 0 : strnlen(text, size_t(length)));
    const int S = std::clamp(size == -1 ? wsGetDefaultFontSize() : size, 1, 255), half = S / 2;
    const int W = m_pBuffer->width;

    SRtfLine line;
    int u;
    if (cont && !r.lines.empty()) {
        line = std::move(r.lines.back());
        r.lines.pop_back();
        u = GetLineWidth(line) + 1;
    } else {
        line = NewLine(m_cCellGap);
        u = 1;
    }
    auto breakLine = [&] {
        r.lines.push_back(std::move(line));
        line = NewLine(m_cCellGap);
        u = 0;
    };
    wsWordLetterCounter words(bytes);
    // Whether the character before this one is a Latin letter. Kept by
    // character: the trail byte of a double-byte character may look like one.
    bool afterLetter = false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (uint8_t(c) >= 0x80) {
            if (i + 1 >= bytes.size())
                break;  // a lead byte without its second byte is not a character
            if (u + S >= W)
                breakLine();
            AddCell(line, TextCell(flags, S, S, colour, c, bytes[i + 1]));
            u += S + line.cellGap;
            ++i;
            afterLetter = false;
            continue;
        }
        if (u + half >= W)
            breakLine();
        if (c == '\n') {
            breakLine();
            afterLetter = false;
            continue;
        }
        // A word that does not fit moves to a new line whole. Only at its
        // first letter and only off an empty line: a word longer than a
        // line then fills lines letter by letter instead of taking one line
        // per letter.
        const int k = afterLetter ? 0 : words.At(i);
        afterLetter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (k > 0 && !line.cells.empty() && u + k * half >= W)
            breakLine();
        AddCell(line, TextCell(flags, half, S, colour, c, 0));
        u += half + line.cellGap;
    }
    r.lines.push_back(std::move(line));
    m_bDirty = 1;
    return 1;
}

int wsRtfWnd::GetLineWidth(const SRtfLine& line) const {
    int width = 0;
    for (const SRtfCell& cell : line.cells)
        width += cell.width;
    if (!line.cells.empty())
        width += line.cellGap * int(line.cells.size() - 1);
    return width;
}

int wsRtfWnd::InsertImage(int row, const char* path, int flags, SRtfCellData** data, int newLine) {
    if (!path || row < 0 || row > GetRowCount() || !m_pImageSource || !m_pBuffer)
        return 0;
    const int id = m_pImageSource->LoadImage(path, nullptr);
    if (id < 1)
        return 0;
    int w = 0, h = 0;
    m_pImageSource->GetFrameSize(id, &w, &h);
    if (row == GetRowCount()) {
        m_rows.emplace_back();
        m_rows.back().lineGap = m_cLineGap;
    }
    SRtfRow& r = m_rows[size_t(row)];
    SRtfCell cell;
    cell.flags = uint8_t(flags | SRtfCell::kImage);
    cell.width = CellSize(w);
    cell.height = CellSize(h);
    cell.image = id;
    if (data) {
        cell.data.reset(*data);
        *data = nullptr;
    }
    if (newLine)
        r.lines.push_back(NewLine(m_cCellGap));
    if (r.lines.empty() || m_pBuffer->width < GetLineWidth(r.lines.back()) + cell.width)
        r.lines.push_back(NewLine(m_cCellGap));
    AddCell(r.lines.back(), std::move(cell));
    m_bDirty = 1;
    return 1;
}

int wsRtfWnd::SetRowTextColor(int row, int colour) {
    if (!ValidRow(row))
        return 0;
    for (size_t l = 0; l < m_rows[size_t(row)].lines.size(); ++l)
        SetLineTextColor(row, int(l), colour);
    m_bDirty = 1;
    return 1;
}

int wsRtfWnd::SetLineTextColor(int row, int line, int colour) {
    if (!ValidRow(row) || line < 0 || line >= int(m_rows[size_t(row)].lines.size()))
        return 0;
    for (SRtfCell& cell : m_rows[size_t(row)].lines[size_t(line)].cells)
        if (!cell.IsImage())
            cell.colour = uint16_t(colour);
    m_bDirty = 1;
    return 1;
}

void wsRtfWnd::SetRowLineGap(int row, int8_t gap) {
    if (gap < 0 || !ValidRow(row))
        return;
    m_rows[size_t(row)].lineGap = gap;
    m_bDirty = 1;
}

int wsRtfWnd::InsertRow(int index, const SRtfRow* row) {
    if (!row || index < 0 || index > GetRowCount())
        return 0;
    SRtfRow copy;
    copy.lineGap = row->lineGap;
    copy.reserved = row->reserved;
    for (const SRtfLine& from : row->lines) {
        SRtfLine line = NewLine(from.cellGap);
        line.height = from.height;
        for (const SRtfCell& c : from.cells) {
            SRtfCell cell;
            cell.flags = c.flags;
            cell.width = c.width;
            cell.height = c.height;
            cell.reserved = c.reserved;
            cell.colour = c.colour;
            cell.text[0] = c.text[0];
            cell.text[1] = c.text[1];
            cell.image = c.image;
            if (c.data)
                cell.data.reset(NewCellData(c.data->bytes.get(), c.data->length));
            line.cells.push_back(std::move(cell));
        }
        copy.lines.push_back(std::move(line));
    }
    m_rows.insert(m_rows.begin() + index, std::move(copy));
    m_bDirty = 1;
    return 1;
}

void wsRtfWnd::ReleaseImages(SRtfRow& row) {
    for (SRtfLine& line : row.lines)
        for (SRtfCell& cell : line.cells)
            if (cell.IsImage() && m_pImageSource) {
                m_pImageSource->ReleaseImage(cell.image);
                cell.image = -1;
            }
}

void wsRtfWnd::DeleteRow(int row) {
    if (!ValidRow(row))
        return;
    ReleaseImages(m_rows[size_t(row)]);
    m_rows.erase(m_rows.begin() + row);
    // Keep the view on the same text: rows below the top move up with it.
    if (m_nTopRow > row)
        --m_nTopRow;
    else if (m_nTopRow == row)
        m_nTopLine = 0;
    m_bDirty = 1;
}

void wsRtfWnd::DeleteAllRows() {
    while (!m_rows.empty())
        DeleteRow(0);
    m_nTopRow = m_nTopLine = 0;
    m_bDirty = 1;
}

int wsRtfWnd::ScrollTo(int row, int line) {
    if (!ValidRow(row) || line < 0 || line >= int(m_rows[size_t(row)].lines.size()))
        return 0;
    m_nTopRow = row;
    m_nTopLine = line;
    m_bDirty = 1;
    return 1;
}

int wsRtfWnd::SetTopLine(int line) {
    const int row = RowOfLine(line);
    return row < 0 ? 0 : ScrollTo(row, line - FirstLineOfRow(row));
}

int wsRtfWnd::GetTopLine() const {
    int line = 0;
    for (int r = 0; r < std::min(m_nTopRow, GetRowCount()); ++r)
        line += int(m_rows[size_t(r)].lines.size());
    return line + m_nTopLine;
}

int wsRtfWnd::GetLineCount() const {
    int count = 0;
    for (const SRtfRow& row : m_rows)
        count += int(row.lines.size());
    return count;
}

int wsRtfWnd::RowOfLine(int line) const {
    if (line < 0)
        return -1;
    for (int r = 0; r < GetRowCount(); ++r) {
        const int n = int(m_rows[size_t(r)].lines.size());
        if (line < n)
            return r;
        line -= n;
    }
    return -1;
}

int wsRtfWnd::FirstLineOfRow(int row) const {
    if (!ValidRow(row))
        return -1;
    int line = 0;
    for (int r = 0; r < row; ++r)
        line += int(m_rows[size_t(r)].lines.size());
    return line;
}

// The lines from the top line on, each with its top y, as they are drawn:
// half the row gap above the first, each line's gap after it, the row gap
// after each row, until the buffer's bottom. visit answers true to stop.
template <class Visit>
static void WalkLines(const std::vector<SRtfRow>& rows, int topRow, int topLine, int rowGap, int height,
                      Visit visit) {
    if (topRow < 0)
        return;
    int y = rowGap / 2;
    for (size_t r = size_t(topRow); r < rows.size(); ++r) {
        const SRtfRow& row = rows[r];
        for (size_t l = r == size_t(topRow) ? size_t(std::max(topLine, 0)) : 0; l < row.lines.size(); ++l) {
            if (y >= height)
                return;
            const SRtfLine& line = row.lines[l];
            if (visit(line, y))
                return;
            y += line.height + row.lineGap;
        }
        y += rowGap;
    }
}

void wsRtfWnd::RenderBuffer() { RenderRows(false); }

void wsRtfWnd::RenderRows(bool wholeLinesOnly) {
    m_bDirty = 0;
    if (!m_pBuffer)
        return;
    ekClearPixelBuffer(m_pBuffer);
    if (!ValidRow(m_nTopRow))
        return;
    if (m_pFont) {
        m_pFont->SetTarget(m_pBuffer);
        m_pFont->SetTransparent(1);
    }
    WalkLines(m_rows, m_nTopRow, m_nTopLine, m_cRowGap, m_pBuffer->height, [&](const SRtfLine& line, int top) {
        const int bottom = top + line.height;
        if (wholeLinesOnly && bottom > m_pBuffer->height)
            return true;
        int x = 0;
        for (const SRtfCell& cell : line.cells) {
            if (cell.IsImage()) {
                if (m_pImageSource)
                    m_pImageSource->DrawImage(cell.image, x, bottom - cell.height, m_pBuffer);
            } else if (m_pFont) {
                const char text[3] = {cell.text[0], cell.text[1], 0};
                m_pFont->SetFontSize(cell.height);
                m_pFont->SetTextColor(cell.colour);
                m_pFont->DrawText(x, bottom - cell.height, text, 0);
            }
            x += cell.width + line.cellGap;
        }
        return false;
    });
    if (m_pFont)
        m_pFont->ReleaseTarget();
}

void wsRtfWnd::Draw(ekPixelBuffer* surface) {
    if (m_bDirty || (m_pImageSource && m_pImageSource->GetBlend()))
        RenderBuffer();
    if (!m_pBuffer)
        return;
    // Opaque is a copy: a blend at 255 would still keep 1/32 of what lies
    // below and dim the text.
    const int alpha = m_pImageSource ? m_pImageSource->GetAlpha() : -1;
    if (alpha >= 0 && alpha < 255)
        ekBltColorKeyAlpha(surface, m_tWndRect.left, m_tWndRect.top, m_pBuffer, nullptr, 0, uint8_t(alpha));
    else
        ekBltColorKey(surface, m_tWndRect.left, m_tWndRect.top, m_pBuffer, nullptr, 0);
}

const SRtfCell* wsRtfWnd::CellAt(int x, int y) const {
    if (!m_pBuffer)
        return nullptr;
    const SRtfCell* hit = nullptr;
    WalkLines(m_rows, m_nTopRow, m_nTopLine, m_cRowGap, m_pBuffer->height, [&](const SRtfLine& line, int top) {
        if (y < top || y >= top + line.height)
            return false;
        int cx = 0;
        for (const SRtfCell& cell : line.cells) {
            if (x >= cx && x < cx + cell.width) {
                hit = &cell;
                return true;
            }
            cx += cell.width + line.cellGap;
        }
        return false;
    });
    return hit;
}

int wsRtfWnd::GetCellFlagsAt(int x, int y) const {
    const SRtfCell* cell = CellAt(x - m_tWndRect.left, y - m_tWndRect.top);
    return cell ? cell->flags : 0;
}

SRtfCellData* wsRtfWnd::FindCellAt(int x, int y) const {
    const SRtfCell* cell = CellAt(x - m_tWndRect.left, y - m_tWndRect.top);
    return cell ? cell->data.get() : nullptr;
}

SRtfCellData* wsRtfWnd::NewCellData(const void* bytes, uint32_t length) {
    auto* data = new SRtfCellData;
    if (bytes && length) {
        data->length = length;
        data->bytes.reset(new uint8_t[length]);
        std::memcpy(data->bytes.get(), bytes, length);
    }
    return data;
}

void wsRtfWnd::FreeCellData(SRtfCellData** data) {
    if (!data)
        return;
    delete *data;
    *data = nullptr;
}
