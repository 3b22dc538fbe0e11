// The fight desktop's two icon bars and what the desktop does with them:
// the player's shortcut bar (the 30 shortcut slots as five pages of six,
// F1 to F6 over the cells, a page selector beside it) and the fighting
// pet's skill bar (its five skill slots, keys 1 to 5). A right click or a
// key uses a slot in the battle; bag items, skills and magic are put on
// the player's bar, and its shortcuts picked up, moved and dropped, by
// clicks with the cursor's pick state. The desktop builds the bars on
// itself in its OnInit and hands them its control notices and hot keys.
#pragma once
#include <cstdint>

class CGameDataSet;
class CellStripCtrl;
class CursorPickState;
class FightShortcutList;
class IFightDesktop;
class ShortcutPageSelector;
class ekCursor;
class ekDragImageSource;
class wsDialogBase;

class FightShortcutBars {
public:
    enum { kShortcutBarId = 555, kPageSelectorId = 556, kPetBarId = 557 };
    enum { kPages = 5, kPageCells = 6, kSlotCount = kPages * kPageCells, kPetCells = 5 };
    enum { kNoticeMs = 2000 };
    // Where held things come from: the bag grid, the skill and magic lists
    // of the skill book.
    enum { kBagGridId = 106, kFirstSkillListId = 155, kFirstMagicListId = 159 };
    // The fight hot keys the bars answer.
    enum { kKeyShortcutF1 = 45, kKeyPageF1 = 51, kKeyPetShortcut1 = 56, kKeyPetShortcut5 = 60 };

    struct Binding {
        CGameDataSet* data = nullptr;  // the shortcut slots, the bag, the learned lists, the pets
        CursorPickState* pick = nullptr;
        ekCursor* cursor = nullptr;
        ekDragImageSource* dragImages = nullptr;  // carries a held shortcut's icon; null: no icon
        const int32_t* digits = nullptr;          // ids of the digit images "0" to "9" for the counts
        IFightDesktop* desktop = nullptr;
    };

    // Makes the bars, their key strips, disabled masks and the page
    // selector on the desktop; 0 when one could not be made.
    int Build(wsDialogBase* desktop, const Binding& binding);

    // The cells anew from the shortcut slots, once the slots have their
    // bag and learned lists; counts from 2 on show.
    void RefreshShortcutBar();
    // The fight pet's skill icons, or nothing without a fight pet.
    void RefreshPetSkillBar();
    void ClearPetSkillBar();
    // Slots outside 0-29 are ignored.
    void ClearShortcutSlot(int slot);

    // Pages 0-4; the current one again changes nothing.
    void SetShortcutPage(int page);
    int GetShortcutPage() const { return m_nPage; }
    // Key 0-5 of the current page.
    void UseShortcutKey(int key);
    void UseShortcut(int slot);
    void UsePetSkill(int slot);
    // A left click (release) on a cell of the player's bar.
    void OnShortcutDrop(int cell);
    // A right click (release) on a cell of the player's bar.
    void OnShortcutRightClick(int cell);

    // The notices of the bars (555, 557) and of the page selector (556):
    // 1 when ctrlId was one of them.
    int OnCtrlNotify(int code, int ctrlId);
    // The fight hot keys 45-60: 1 when the command was one of them.
    int OnHotKey(int commandId);

    // Enabled or not, with the disabled mask shown while off.
    void EnablePlayerBar(int on);
    void EnablePetBar(int on);
    // The attach mask on the actor's current command cell; -1 removes it.
    void SetCurrentCell(int actor, int cell);

    FightShortcutList* GetShortcutList() const { return m_pShortcutList; }
    FightShortcutList* GetPetSkillList() const { return m_pPetSkillList; }
    ShortcutPageSelector* GetPageSelector() const { return m_pPageSelector; }
    CellStripCtrl* GetShortcutMask() const { return m_pShortcutMask; }
    CellStripCtrl* GetPetSkillMask() const { return m_pPetSkillMask; }

private:
    // The held item, skill or magic goes on a cell: true when it went.
    bool PutHeld(int cell);
    void EndHold();
    void Notice(const char* text);

    Binding m_Binding;
    FightShortcutList* m_pShortcutList = nullptr;
    FightShortcutList* m_pPetSkillList = nullptr;
    CellStripCtrl* m_pFKeyLabels = nullptr;
    CellStripCtrl* m_pShortcutMask = nullptr;
    CellStripCtrl* m_pPetKeyLabels = nullptr;
    CellStripCtrl* m_pPetSkillMask = nullptr;
    ShortcutPageSelector* m_pPageSelector = nullptr;
    int m_nPage = 0;
};
