// The skill book "MagicSkill": the learned skills in four lists (attack,
// assistant, curse, passive) and the learned magic in three, on two tabs
// with sub-tabs, each list with its slider. Each scene makes its own
// (scene kind 1 map, 2 fight): on the map an entry is picked up for the
// shortcut bar, in a battle a right click issues it as the player's
// command. A sub-tab asks for the levels (61 skills, 60 magic) until they
// have come.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "base/ekRef.h"
#include "include/I3DAudio.h"
#include "ui/core/wsDialogBase.h"

class CKelGameClient;
class CPlayerDataState;
class CursorPickState;
class IFightCmdIssuer;
class ITaskMgr;
class ItemDescDlg;
class MagicList;
class SkillList;
struct SSkillEntry;
class ekCursor;
class wsButton;
class wsSkillGrid;
class wsSlider;
class wsTabCtrl;

// What the book needs of its scene; each part may be missing.
struct SkillBookLinks {
    CursorPickState* pick = nullptr;
    ekCursor* cursor = nullptr;
    IFightCmdIssuer* fight = nullptr;  // the battle's command manager
    // The player's own fighter position (0-19 valid).
    std::function<int()> ownPosition;
    std::function<void(int)> selectCursor;
    // A mouse move at the pointer, so that hover states follow a scroll.
    std::function<void()> postMouseMove;
};

class UIMagicSkill : public wsDialogBase {
public:
    enum { kPrimaryId = 150, kSkillTabId = 151, kMagicTabId = 152, kCancelId = 154 };
    enum { kFirstList = 155, kPassiveList = 158, kFirstMagicList = 159, kLists = 7, kFirstSlider = 162 };
    enum { kSkillLists = 4, kMagicLists = 3, kRows = 6 };
    enum { kPickSkill = 33, kPickMagic = 34, kModeSkill = 6, kModeMagic = 7, kPickOwner = 2 };
    enum { kAskMagic = 60, kAskSkills = 61, kNoticeMs = 1000 };

    ~UIMagicSkill() override;

    // 0 (and Reset) without the sound object "I3DAudio", a list or a
    // control that cannot be made.
    int Create(SkillList* skills, MagicList* magics, ItemDescDlg* desc = nullptr, CPlayerDataState* state = nullptr,
               CKelGameClient* client = nullptr);
    void SetLinks(const SkillBookLinks& links) { m_Links = links; }
    using wsDialogBase::Show;
    static void Show(UIMagicSkill* dialog, int show);
    // A shown book hides; a hidden one shows.
    void Toggle();
    void ClearSelections();
    void RefreshMagic();
    void RefreshSkills();
    // Nulls the control pointers and gives the sound object back; also the
    // way out of a failed build.
    void Reset();
    void ResetScroll();
    void UpdateFrameMode();

    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;

    wsSkillGrid* GetList(int id) const;
    wsSlider* GetSlider(int listId) const;

    int32_t m_nSceneKind = 0;  // set by the creator
    int32_t m_nPrimary = 1;    // 1 skills, 2 magic
    int32_t m_nSkillTab = 0;
    int32_t m_nMagicTab = 0;
    int32_t m_nHoverList = -1;
    int32_t m_nHoverEntry = -1;
    wsTabCtrl* m_pPrimary = nullptr;
    wsTabCtrl* m_pSkillTab = nullptr;
    wsTabCtrl* m_pMagicTab = nullptr;
    wsButton* m_pCancel = nullptr;
    wsSkillGrid* m_pLists[kLists] = {};
    wsSlider* m_pSliders[kLists] = {};

private:
    int Build();
    void OnList(int id, int code);
    void OnSlider(int listId, int code);
    void Pick(int id, wsSkillGrid* list);
    void RightRelease(int id, wsSkillGrid* list);
    void Hover(int id, wsSkillGrid* list);
    void HideDesc();
    // Lets go of what the mouse holds (cursor 4096); 1 when something was.
    int LetGo(bool selectCursor);
    void Scrolled(int index);
    void Play(const char* sound);
    void Notice(const char* text);
    int HeldMode() const;
    int HeldKind() const;
    // A list of the book (0 to kLists - 1) filled with the model's entries;
    // skipBare leaves out those without an icon.
    void FillList(int index, const std::vector<SSkillEntry>& entries, bool skipBare);

    SkillList* m_pSkills = nullptr;
    MagicList* m_pMagics = nullptr;
    ItemDescDlg* m_pDesc = nullptr;
    CPlayerDataState* m_pState = nullptr;
    CKelGameClient* m_pClient = nullptr;
    ekRef<I3DAudio> m_pSound;
    SkillBookLinks m_Links;
    wsControl* m_pUnderPointer = nullptr;
};
