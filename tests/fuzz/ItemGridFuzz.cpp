// Random layouts, re-dimensionings, scroll positions, gaps, selections and
// mouse events fed to an item grid. Every hit is -1 or a cell, and after
// each draw the hovered, pressed, selected and right-selected indexes are
// each -1 or a cell.
//
// Input: a run of steps, each an operation byte and its argument bytes.
#include <cstddef>
#include <cstdint>

#include "client/dialogs/common/ItemGridCtrl.h"
#include "tests/support/Surface16.h"
#include "ui/core/wsDialogBase.h"
#include "ui/core/wsInput.h"

namespace {

class Steps {
public:
    Steps(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool More() const { return m_at < m_size; }
    uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    // A small signed value: mostly in range, sometimes past either end.
    int Small() { return int(int8_t(Byte())) % 40; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

const uint32_t kCodes[] = {kLButtonDown, kLButtonUp,    kLButtonDblClk,  kLButtonDrag,
                           kRButtonDown, kRButtonUp,    kInputWheelUp,   kInputWheelDown,
                           kMouseMoved,  ekMouseCode(kMouseDrag, 1), kLButtonClick, kRButtonDblClk};

void CheckIndex(const CellMatrix& m, int index) {
    if (index != -1 && !m.IsCell(index))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096)
        return 0;
    static ektest::Surface16 surface(320, 240);
    wsDialogBase dlg;
    dlg.m_tWndRect = ekRect{0, 0, 320, 240};
    dlg.Show(1);
    auto* grid = dlg.TCreateControl<ItemGridCtrl>("grid", 10, 10, 200, 160);
    if (!grid)
        return 0;
    grid->SetLayout(5, 4, 40, 40);

    Steps in(data, size);
    while (in.More()) {
        const uint8_t op = in.Byte();
        switch (op % 8) {
        case 0:
            grid->SetLayout(in.Small(), in.Small(), in.Small(), in.Small());
            break;
        case 1:
            grid->SetDimensions(op & 0x80, in.Small(), in.Small());
            break;
        case 2:
            grid->m_matrix.SetGap(in.Small(), in.Small());
            grid->m_matrix.SetCellSize(in.Small(), in.Small());
            break;
        case 3:
            grid->m_matrix.SetFirstVisible(in.Small(), in.Small());
            break;
        case 4:
            grid->SetSelected(in.Small());
            grid->SetRightSelected(in.Small());
            break;
        case 5: {
            const int x = int(int8_t(in.Byte())) * 2, y = int(int8_t(in.Byte())) * 2;
            CheckIndex(grid->m_matrix, grid->m_matrix.HitTest(x, y));
            grid->OnEvent(kCodes[in.Byte() % 12], wsPackPoint(uint16_t(x + 128), uint16_t(y + 128)), 0);
            break;
        }
        case 6:
            if (op & 0x10)
                grid->OnMouseLeave();
            else
                grid->OnMouseEnter();
            break;
        default:
            grid->m_bClip = op & 0x20 ? 1 : 0;
            grid->Draw(surface.get());
            for (int index : {grid->m_nHover, grid->m_nPressed, grid->m_nSelected, grid->m_nRightSelected})
                CheckIndex(grid->m_matrix, index);
            break;
        }
    }
    grid->Draw(surface.get());
    for (int index : {grid->m_nHover, grid->m_nPressed, grid->m_nSelected, grid->m_nRightSelected})
        CheckIndex(grid->m_matrix, index);
    return 0;
}
