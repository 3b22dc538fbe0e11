// The skill book "MagicSkill": the learned skills and magic in seven image
// lists on two tabs. Each scene makes its own (scene kind 1 map, 2 fight),
// which picks how a skill is used. The operations note their calls and
// succeed until the book's own work comes.
#pragma once
#include <cstdint>

#include "client/dialogs/common/DialogCalls.h"
#include "ui/core/wsDialogBase.h"

class MagicList;
class SkillList;

class UIMagicSkill : public wsDialogBase {
public:
    ~UIMagicSkill() override;

    int Create(SkillList* skills, MagicList* magics);
    using wsDialogBase::Show;
    static void Show(UIMagicSkill* dialog, int show);
    void ClearSelections();
    void RefreshMagic();
    void RefreshSkills();
    // Nulls the control pointers and gives the sound object back; also the
    // way out of a failed build.
    void Reset();
    void ResetScroll();

    int32_t m_nSceneKind = 0;  // set by the creator
    int32_t m_nSelectedSkill = -1;
    int32_t m_nSelectedMagic = -1;
    DialogCalls m_Calls{"UIMagicSkill"};
};
