// The permission window "Potence": one member's name and four check boxes
// for the bits a member with the permission right may hand out. Its OK and
// Cancel go to the family controller through the listener.
#pragma once
#include <cstdint>

#include "ui/core/wsDialogBase.h"

class wsCheckBox;
class wsLabel;

// The permission bits of a family member.
enum FamilyRight : uint32_t {
    kRightPermissions = 1,
    kRightInvite = 2,
    kRightFire = 4,
    kRightTitle = 8,
    kRightBoard = 16,
    kRightEmblem = 32,
    kRightMaster = 64,
    kRightDissolve = 128,
};

class FamilyPotenceDlg : public wsDialogBase {
public:
    enum { kWidth = 186, kHeight = 177 };
    enum { kOkId = 1401, kCancelId = 1402, kAddId = 1403, kDelId = 1404, kSetId = 1405, kBoardId = 1406 };

    int OnCreate() override;
    void Fill(uint32_t bits, const char* name);
    // Only 2, 4, 8 and 16 are ever produced: the "Set" box reads back as
    // the title bit, whatever filled it.
    uint32_t Collect() const;

    wsLabel* m_pName = nullptr;
    wsCheckBox* m_pAdd = nullptr;
    wsCheckBox* m_pDel = nullptr;
    wsCheckBox* m_pSet = nullptr;
    wsCheckBox* m_pBoard = nullptr;
};
