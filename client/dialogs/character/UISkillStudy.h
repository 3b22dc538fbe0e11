// The skill study "StudyDlg": the skills or magic an NPC teaches, one tab
// per category, opened by the teach list (0x40CA). Entries the player
// cannot afford or is not high enough for are coloured; "Learn" asks for
// the selected entry (110) and the learn result (0x40CB) updates the
// player and the entry. Leaving tells the server (111).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "client/data/SkillLists.h"
#include "ui/core/wsDialogBase.h"
#include "ui/text/wsTextLayout.h"

class CGameDataSet;
class CKelGameClient;
class CPlayerData;
class CursorPickState;
class ItemDescDlg;
class wsButton;
class wsRangeScrollBar;
class wsSelectList;
class wsTabCtrl;

class UISkillStudy : public wsDialogBase {
public:
    enum { kMaxCategories = 5, kRows = 6, kRowHeight = 48, kLineStep = 6 };
    // The four text lines of a listed entry, in the order they are made.
    enum { kNameLine, kLevelLine, kMoneyLine, kPointsLine, kLines };
    static constexpr uint32_t kWhite = 0xFFFFFF;
    static constexpr uint32_t kBlocked = 0x966464;  // (150, 100, 100)
    static constexpr uint32_t kShort = 0xFF0000;

    ~UISkillStudy() override;

    // 0 when a button cannot be made. Requests go out through client.
    int Create(CGameDataSet* data = nullptr, CPlayerData* player = nullptr, ItemDescDlg* desc = nullptr,
               CKelGameClient* client = nullptr);
    // While the mouse holds something the list shows no descriptions.
    void SetPickState(const CursorPickState* pick) { m_pPick = pick; }
    // The model and every control of the last teach list.
    void FreeSkillList();
    void Hide();
    void OnLearnResult(const uint8_t* record, size_t length);
    // Takes the teach list (after the packet type) and shows the dialog.
    void Refresh(const uint8_t* record, size_t length);
    // Escape acts as "close".
    int CloseByKey() override;

    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;

    int GetCategoryCount() const { return m_nCategories; }
    wsSelectList* GetList(int category) const;
    wsRangeScrollBar* GetScrollBar(int category) const;
    wsTabCtrl* GetTab() const { return m_pTab; }
    wsButton* GetLearnButton() const { return m_pLearn; }
    int LeaveId() const { return m_nLeaveId; }
    int CloseId() const { return m_nCloseId; }
    int LearnId() const { return m_nLearnId; }
    const StudyItemBase* GetModel() const { return m_pModel.get(); }
    // The model's entry a list row stands for; null when none.
    SStudyEntry* EntryOfRow(int category, int index) const;

    int32_t m_bShown = 0;
    int32_t m_nCategory = -1;
    // category x 65536 + index within it, -1 none.
    int32_t m_nSelected = -1;
    int32_t m_nHoverList = -1;
    int32_t m_nHoverEntry = -1;
    // Where requests go; none: nothing is sent.
    CKelGameClient* m_pClient = nullptr;

private:
    void Build();
    void FillList(int category);
    // The entry's four lines, white, into its row.
    void WriteLines(int category, int index, const SStudyEntry& entry);
    bool Learnable(const SStudyEntry& entry) const;
    // Each listed entry of the current category: its flag and colours.
    void UpdateLearnable();
    void EnableLearn();
    void OnList(int category, int code);
    void OnScroll(int category, int code);
    void Hover(int category);
    void HideDesc();
    void Leave(int ctrlId);
    void Learn();
    int CategoryOfList(int ctrlId) const;
    int CategoryOfScroll(int ctrlId) const;
    void ScrollBy(int category, int delta);

    CGameDataSet* m_pData = nullptr;
    CPlayerData* m_pPlayer = nullptr;
    ItemDescDlg* m_pDesc = nullptr;
    const CursorPickState* m_pPick = nullptr;
    std::unique_ptr<StudyItemBase> m_pModel;
    wsButton* m_pLearn = nullptr;
    wsButton* m_pLeave = nullptr;
    wsButton* m_pClose = nullptr;
    wsTabCtrl* m_pTab = nullptr;
    wsSelectList* m_pLists[kMaxCategories] = {};
    wsRangeScrollBar* m_pScrolls[kMaxCategories] = {};
    int m_nCategories = 0;
    int m_nLearnId = -1;
    int m_nLeaveId = -1;
    int m_nCloseId = -1;
    int m_nTabId = -1;
    wsTextLayout m_TipLayout;
};
