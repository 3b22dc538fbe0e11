// The family information window "Info": the application to found a family
// (a name and an emblem) and the change of the own family's emblem. It
// keeps the 20 system emblems of "SysIcon.dat" and, while shown, up to ten
// of the player's own 16 x 16 bitmaps from the "FICON" folder; OK and
// Cancel go to the family controller.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "client/dialogs/social/FamilyEmblem.h"
#include "engine/image/ekIconList.h"
#include "ui/core/wsDialogBase.h"

class FramedCellList;
class wsMultiEdit;

class CUIFamilyInfo : public wsDialogBase {
public:
    enum { kWidth = 261, kHeight = 258 };
    enum { kOkId = 1441, kCancelId = 1442, kSysGridId = 1443, kUserGridId = 1444, kCloseId = 1450 };
    enum { kSystemEmblems = 20, kMaxOwnEmblems = 10, kEmblemBytes = 256, kNameBytes = 16 };
    enum : size_t { kSysFileSize = size_t(kSystemEmblems) * kEmblemBytes };
    enum Mode { kEmblemMode = 0, kCreateMode = 1 };
    static constexpr const char* kSysFile = "UIGame\\UIFamily\\FamilyInfo\\SysIcon.dat";
    static constexpr const char* kOwnFolder = "FICON";

    int OnCreate() override;
    void OnShow(int shown) override;
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;

    void SetCreateMode();
    // A null or empty name leaves the edit empty.
    void SetEmblemMode(const char* familyName, const FamilyEmblemRef& current);
    // 256 bytes, or null for no selection or one out of range.
    const uint8_t* GetSelectedEmblem() const;
    // The family name typed in the creation mode.
    const char* GetTypedName() const;
    int OwnEmblemCount() const { return int(m_OwnData.size()); }

    IDlgListener* m_pOwner = nullptr;
    wsMultiEdit* m_pName = nullptr;
    FamilyEmblemView* m_pIcon = nullptr;
    FramedCellList* m_pSysGrid = nullptr;
    FramedCellList* m_pUserGrid = nullptr;
    int m_nSelected = -1;  // 0..19 system, 20 + k own emblem k
    int m_nMode = kEmblemMode;

private:
    int LoadSystemEmblems();
    void LoadOwnEmblems();
    void DropOwnEmblems();
    void ClearSelection();
    void Select(int index);
    void OnSysClick();
    void OnUserClick();

    std::array<uint8_t, kSysFileSize> m_SysData{};
    ekIconList m_SysIcons;
    FamilyEmblemCells m_SysCells;
    std::vector<std::array<uint8_t, kEmblemBytes>> m_OwnData;
    ekIconList m_OwnIcons;
    FamilyEmblemCells m_OwnCells;
};
