// The create dialog ("create"): a new role's sex, head image, the style
// piece of model part 2 and its name, with a preview of the model. Male
// roles use part-2 pieces 0 to 4, female ones 5 to 9. It reports 3
// (confirmed, the name copied into the role) or 4 (cancelled) to its
// owner, the role list. The owner is not the dialog's listener: the
// dialog's own controls report to the dialog.
#pragma once
#include <cstdint>

#include "client/role/SRoleEntry.h"
#include "engine/actors/ekPlayerObj.h"
#include "ui/core/wsDialogBase.h"

class ekPlayerModel;
class wsButton;
class wsCheckBox;
class wsMultiEdit;
class wsPicture;

class UICreateRoleDlg : public wsDialogBase {
public:
    enum {
        kMaleBoxId = 1,
        kFemaleBoxId = 2,
        kOkId = 3,
        kCancelId = 4,
        kHairLeftId = 5,
        kHairRightId = 6,
        kHeadLeftId = 7,
        kHeadRightId = 8,
        kHeadId = 9,
        kNameId = 10,
    };
    enum { kLastHead = 24 };

    ~UICreateRoleDlg() override;

    int OnCreate() override;
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;
    void Draw(ekPixelBuffer* surface) override;
    void Update(unsigned deltaMs) override;

    void SetOwner(IDlgListener* owner) { m_pOwner = owner; }
    // The player models by sex (index 0 female, 1 male); none: no preview.
    void SetPlayerModels(ekPlayerModel* models);
    // Takes a copy and shows it: sex boxes, head picture, name, preview.
    void SetRole(const SRoleEntry& entry);
    const SRoleEntry& GetRole() const { return m_Role; }

    // One line of at most 16 bytes, with the input method: the new-name
    // dialog's edit is set up the same way.
    static void SetUpNameEdit(wsMultiEdit* edit);

    // The name checks with their notices; 1 when the name may be used.
    int ValidateName();
    void Confirm();
    void Cancel();
    // 1 when the preview stands; 0 without models.
    int BuildPreview();

    wsPicture* m_pHead = nullptr;
    wsCheckBox* m_pMale = nullptr;
    wsCheckBox* m_pFemale = nullptr;
    wsMultiEdit* m_pName = nullptr;
    wsButton* m_pButtons[6] = {};  // HL, HR, the two CR, OK, cancel
    IDlgListener* m_pOwner = nullptr;
    ekPlayerModel* m_pModels = nullptr;
    SRoleEntry m_Role = SRoleEntry::NewRole();
    ekPlayerObj m_Preview;
    int m_bPreviewReady = 0;
    float m_fPreviewX = 0;
    float m_fPreviewY = 0;
    unsigned m_dwAnimMs = 0;
    int m_nFrameCounter = 0;
    int m_nFrameCount = 0;

private:
    void ShowSex();
    void ShowHead();
    void SwitchSex();
    void StepHair(int delta);
    void Report(int id);
};
