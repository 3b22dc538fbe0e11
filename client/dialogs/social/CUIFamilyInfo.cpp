/*
 * Lets the player pick an emblem from two grids and, when founding a family, type its name. One
 * index, m_nSelected, covers both grids, and Select is where a click turns into a matching
 * highlight, preview and index. The system emblems are read once in OnCreate, while the own ones
 * are loaded on each show and dropped on hide, so an index from 20 up lasts no longer than the
 * window is visible. The two Set...Mode methods prepare the dialog, and the answer is read through
 * GetSelectedEmblem and GetTypedName.
 */
#include "client/dialogs/social/CUIFamilyInfo.h"

#include <cstring>
#include <string>

#include "base/ekFile.h"
#include "base/ekFindFile.h"
#include "base/ekFormat.h"
#include "base/ekReport.h"
#include "client/dialogs/common/DialogLayout.h"
#include "ui/controls/CellListCtrl.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsMultiEdit.h"

namespace {

const char kCellHover[] = "UIGame\\UIFamily\\FamilyInfo\\公会界面-徽记(pass).mgff";
const char kCellDown[] = "UIGame\\UIFamily\\FamilyInfo\\公会界面-徽记(down).mgff";
const char kCellSelect[] = "UIGame\\UIFamily\\FamilyInfo\\公会界面-徽记(select).mgff";
enum { kCell = 16, kMaxPathChars = 260 };

// Takes over the cells and lays them out in the given number of columns. An empty vector with one
// column is how the callers blank a grid.
void LayoutGrid(FramedCellList* grid, std::vector<std::unique_ptr<wsCellItem>> cells, int columns, int gapY) {
    grid->m_matrix.SetGap(5, gapY);
    grid->m_matrix.SetCellSize(kCell, kCell);
    grid->ReloadCells(std::move(cells), columns);
}

}  // namespace

int CUIFamilyInfo::OnCreate() {
    wsDialogBase::OnCreate();
    SetBackImage("UIGame\\UIFamily\\FamilyInfo\\公会界面-申请(bg).mgff");
    SetCaption(3, 3, 235, 30, 0);
    wsButton* close = nullptr;
    const ControlRow rows[] = {
        ControlRowOf<wsMultiEdit>("Name", {67, 41, 166, 19}, -1, nullptr, 0, &m_pName),
        ControlRowOf<wsButton>("Ok", {27, 221, 61, 25}, kOkId, "UIGame\\UIFamily\\FamilyInfo\\公会界面-按钮提交",
                               kLayoutDisabledImage),
        ControlRowOf<wsButton>("Cancel", {187, 221, 61, 25}, kCancelId,
                               "UIGame\\UIFamily\\SetPotence\\公会界面-按钮取消", kLayoutDisabledImage),
        ControlRowOf<wsButton>("Close", {235, 10, 19, 19}, kCloseId, nullptr, 0, &close),
        ControlRowOf<FamilyEmblemView>("Icon", {66, 62, 16, 16}, -1, nullptr, 0, &m_pIcon),
        ControlRowOf<FramedCellList>("SysIcon", {33, 114, 210, 46}, kSysGridId, nullptr, 0, &m_pSysGrid),
        ControlRowOf<FramedCellList>("UserIcon", {33, 190, 210, 16}, kUserGridId, nullptr, 0, &m_pUserGrid),
    };
    // A control that is missing here fails the creation, which is why Select and the click
    // handlers use the grids and the preview without testing them.
    if (!BuildControls(this, rows) || !m_pName || !close || !m_pIcon || !m_pSysGrid || !m_pUserGrid) {
        ekReport(10, "创建控件失败");
        ekReport(kLevelError, "家族信息对话框初始化失败 CUIFamilyInfo::Init");
        return 0;
    }
    close->SetImages("UIGame\\UICommonRes\\closeNormal.mgff", "UIGame\\UICommonRes\\closeActive.mgff",
                     "UIGame\\UICommonRes\\closePressed.mgff", nullptr);
    m_pName->SetMaxLength(kNameBytes);
    m_pName->SetLineHeight(wsGetDefaultFontSize());
    for (FramedCellList* grid : {m_pSysGrid, m_pUserGrid})
        grid->SetFrameImages(kCellHover, kCellDown, kCellSelect);
    LayoutGrid(m_pUserGrid, {}, 1, 0);
    if (!LoadSystemEmblems()) {
        ekReport(kLevelError, "加载家族默认图标出错");
        ekReport(kLevelError, "家族信息对话框初始化失败 CUIFamilyInfo::Init");
        return 0;
    }
    return 1;
}

// Reads all 20 x 256 = 5120 bytes in one call and treats a failure as fatal for the dialog. Emblem
// i starts at i * 256, so emblem 3 takes bytes 768 to 1023.
int CUIFamilyInfo::LoadSystemEmblems() {
    ekFile file;
    if (!file.OpenRead(kSysFile) || !file.Read(m_SysData.data(), int(kSysFileSize)))
        return 0;
    m_SysCells.m_Refs.clear();
    for (int i = 0; i < kSystemEmblems; ++i) {
        m_SysIcons.Set(i, m_SysData.data() + size_t(i) * kEmblemBytes);
        m_SysCells.m_Refs.push_back({&m_SysIcons, nullptr, i});
    }
    // Ten columns make two rows: ten cells of 16 with nine gaps of 5 take 205 of the 210 pixels in
    // width, and two rows with a gap of 7 take 39 of the 46 in height.
    LayoutGrid(m_pSysGrid, m_SysCells.MakeCells(), kSystemEmblems / 2, 7);
    return 1;
}

// Starts from an empty set, so showing the window again neither doubles the emblems nor shifts
// their numbers.
void CUIFamilyInfo::LoadOwnEmblems() {
    DropOwnEmblems();
    ekFindFile find;
    const std::string pattern = ekFormat("%s\\*.bmp", kOwnFolder);
    // The limit counts loaded emblems, not files seen: a folder, an overlong name or an unreadable
    // bitmap is passed over without using up one of the ten places.
    for (int more = find.FindFirst(pattern.c_str()); more && m_OwnData.size() < kMaxOwnEmblems; more = find.FindNext()) {
        char name[kMaxPathChars + 1] = {};
        const int length = find.GetFileName(name, sizeof name);
        if (length <= 0 || length >= kMaxPathChars || find.IsDirectory())
            continue;
        const uint8_t* indices = ekLoadIcon16(ekFormat("%s\\%s", kOwnFolder, name).c_str());
        if (!indices)
            continue;
        // The same k numbers the pixels, the icon and the cell reference. Select and
        // GetSelectedEmblem look them up separately, so the three must grow in step.
        const int k = int(m_OwnData.size());
        m_OwnData.emplace_back();
        std::memcpy(m_OwnData.back().data(), indices, kEmblemBytes);
        m_OwnIcons.Set(k, m_OwnData.back().data());
        m_OwnCells.m_Refs.push_back({&m_OwnIcons, nullptr, k});
    }
    find.Close();
    // All own emblems stand in one row. With none loaded the column count is still 1, never 0.
    LayoutGrid(m_pUserGrid, m_OwnCells.MakeCells(), std::max(int(m_OwnData.size()), 1), 0);
}

// Lets go of the own emblems from the outside in: first the grid and the preview that show them,
// then the references, the pixels and the icons.
void CUIFamilyInfo::DropOwnEmblems() {
    if (m_pUserGrid) {
        LayoutGrid(m_pUserGrid, {}, 1, 0);
        m_pUserGrid->SetSelected(-1);
    }
    // Has to run before m_nSelected is reset, because the index is what tells that the preview
    // shows an own emblem. A system emblem stays chosen and visible.
    if (m_pIcon && m_nSelected >= kSystemEmblems)
        m_pIcon->Clear();
    if (m_nSelected >= kSystemEmblems)
        m_nSelected = -1;
    m_OwnCells.m_Refs.clear();
    m_OwnData.clear();
    m_OwnIcons.Clear();
}

// A system choice, or the current emblem put in the preview by SetEmblemMode, survives the reload
// on show, so a mode can be set before the window appears. Hiding blanks the preview in either
// case.
void CUIFamilyInfo::OnShow(int shown) {
    wsDialogBase::OnShow(shown);
    if (shown) {
        LoadOwnEmblems();
        return;
    }
    DropOwnEmblems();
    if (m_pIcon)
        m_pIcon->Clear();
}

// Leaves m_nSelected as it is; both callers store a new value afterwards.
void CUIFamilyInfo::ClearSelection() {
    m_pSysGrid->SetSelected(-1);
    m_pUserGrid->SetSelected(-1);
    m_pIcon->Clear();
}

// Indices 0 to 19 mean system cells and 20 + k the own cell k, so 23 is own cell 3 and needs at
// least four loaded. Anything else ends as -1 with nothing highlighted and an empty preview.
void CUIFamilyInfo::Select(int index) {
    ClearSelection();
    if (index >= 0 && index < kSystemEmblems) {
        m_pSysGrid->SetSelected(index);
        m_pIcon->m_Ref = m_SysCells.m_Refs[size_t(index)];
    } else if (index >= kSystemEmblems && index - kSystemEmblems < OwnEmblemCount()) {
        m_pUserGrid->SetSelected(index - kSystemEmblems);
        m_pIcon->m_Ref = m_OwnCells.m_Refs[size_t(index - kSystemEmblems)];
    } else {
        index = -1;
    }
    m_nSelected = index;
}

void CUIFamilyInfo::SetCreateMode() {
    m_pName->Enable(1);
    m_pName->Clear();
    // Emblem 0 is preselected, so GetSelectedEmblem has a result even if the player clicks no
    // cell.
    Select(0);
    m_nMode = kCreateMode;
}

void CUIFamilyInfo::SetEmblemMode(const char* familyName, const FamilyEmblemRef& current) {
    m_pName->Enable(0);
    m_pName->Clear();
    if (familyName && familyName[0])
        m_pName->AppendString(familyName);
    ClearSelection();
    // With -1 GetSelectedEmblem returns null until the player picks a cell: the current emblem is
    // only displayed, not selected.
    m_nSelected = -1;
    m_nMode = kEmblemMode;
    // Comes after ClearSelection, which would wipe the preview again.
    m_pIcon->m_Ref = current;
}

// The pointer leads into the dialog's own storage. For an own emblem it is void once
// DropOwnEmblems runs, which hiding the window does, so the bytes must be used or copied before.
const uint8_t* CUIFamilyInfo::GetSelectedEmblem() const {
    if (m_nSelected >= 0 && m_nSelected < kSystemEmblems)
        return m_SysData.data() + size_t(m_nSelected) * kEmblemBytes;
    const int k = m_nSelected - kSystemEmblems;
    if (m_nSelected >= kSystemEmblems && k < OwnEmblemCount())
        return m_OwnData[size_t(k)].data();
    return nullptr;
}

const char* CUIFamilyInfo::GetTypedName() const { return m_pName ? m_pName->GetText() : ""; }

void CUIFamilyInfo::OnSysClick() {
    const int cell = m_pSysGrid->m_nSelected;
    if (cell >= 0 && cell < kSystemEmblems) {
        Select(cell);
        return;
    }
    // Nothing chosen: the highlight goes back to the current system emblem.
    m_pSysGrid->SetSelected(m_nSelected >= 0 && m_nSelected < kSystemEmblems ? m_nSelected : -1);
}

void CUIFamilyInfo::OnUserClick() {
    const int cell = m_pUserGrid->m_nSelected;
    if (cell >= 0 && cell < OwnEmblemCount()) {
        // Own cell 2 becomes index 22.
        Select(kSystemEmblems + cell);
        return;
    }
    // A click that hit no cell must not lose the highlight, so it is rebuilt from m_nSelected; -1
    // when the choice lies in the other grid.
    m_pUserGrid->SetSelected(m_nSelected >= kSystemEmblems ? m_nSelected - kSystemEmblems : -1);
}

void CUIFamilyInfo::OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) {
    switch (ctrlId) {
    case kSysGridId:
        if (code == CellListCtrl::kNotifyClick)
            OnSysClick();
        break;
    case kUserGridId:
        if (code == CellListCtrl::kNotifyClick)
            OnUserClick();
        break;
    case kOkId:
        if (m_pOwner)
            m_pOwner->OnDlgCommand(this, code, kOkId, ctrl);
        break;
    case kCancelId:
    case kCloseId:
        // The close button is reported under the Cancel id, so the owner has one case for both.
        if (m_pOwner)
            m_pOwner->OnDlgCommand(this, code, kCancelId, ctrl);
        break;
    default: break;
    }
}
