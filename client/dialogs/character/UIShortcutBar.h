// The map's shortcut bar "ShortcutBar": thirty shortcuts (bag items,
// skills, magic) on five pages of six cells. Items, skills, magic and
// other shortcuts dropped on a cell set it; a right click or F1 to F6 uses
// the cell's item; the bar folds to its fold button on wide screens and
// lies at the bottom left, never folded, on narrow ones. It hears of bag
// changes through its adapter and refreshes only once the player's bag,
// skill levels and magic levels have come.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "client/dialogs/common/ChangeAdapter.h"
#include "ui/core/wsDialogBase.h"
#include "ui/core/wsImageHandle.h"

class CPlayerBag;
class CPlayerDataState;
class CUIEquipDlg;
class CursorPickState;
class ItemDescDlg;
class MagicList;
class ShortcutPageDigits;
class ShortcutSlotList;
class ShortcutSlots;
class SkillList;
class UIMagicSkill;
class ekCursor;
class wsButton;
class wsPicture;

// What the bar needs of its scene; each part may be missing.
struct ShortcutBarLinks {
    CursorPickState* pick = nullptr;
    ekCursor* cursor = nullptr;
    std::function<int()> stallOpen;
    // The newbie help hears that the bar was used (a fold button).
    std::function<void()> barUsed;
    // The cursor's shape, when the scene wants to see it.
    std::function<void(int)> selectCursor;
};

class UIShortcutBar : public wsDialogBase {
public:
    void AddPictureKey(ekPictureKey& key) override { AddDialogKeyAs(this, key); }
    enum { kCloseId = 1000, kFlipId = 1001, kListId = 1002, kOpenId = 1003 };
    enum { kSlots = 30, kCells = 6, kPages = 5, kNoticeMs = 2000, kPickOwner = 3 };
    enum { kPickShortcut = 31, kPickSkill = 33, kPickMagic = 34, kModeShortcut = 12, kModeSkill = 6, kModeMagic = 7 };
    enum { kWideWidth = 800, kWideHeight = 59, kNarrowHeight = 48, kBarWidth = 266 };

    ~UIShortcutBar() override;

    // 0 (and Reset) when a reference is missing or a control cannot be made.
    int Create(CPlayerDataState* state, ShortcutSlots* slots, CUIEquipDlg* equip, UIMagicSkill* book,
               ItemDescDlg* desc, CPlayerBag* bag);
    void SetLinks(const ShortcutBarLinks& links) { m_Links = links; }
    // Unbinds the bag, nulls the controls and gives the backgrounds back;
    // also the way out of a failed build.
    void Reset();
    // The first picture is drawn when the bar is expanded, the second when
    // folded (none: nothing); 1 when the first loaded.
    int SetBackground(const char* first, const char* second = nullptr);
    void ApplyScreenWidth(int width, int height);
    void ClearSlot(int slot);
    void RefreshSlots();
    void SetExpanded(int expanded);
    // Pages 1 to 5.
    void SetPage(int page);
    void TriggerSlotByKey(int key);
    void UpdateSlotTip(int bagPosition);
    void OnBagChanged() { RefreshSlots(); }
    // The list's cells lose their states (a drag that ended).
    void ClearStates();

    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;

    // The two pictures SetBackground kept (-1 none); the dialog draws its
    // own copy of one of them.
    int BackgroundId() const { return m_Background.Id(); }
    int SmallBackgroundId() const { return m_SmallBackground.Id(); }
    const std::string& DrawnBackground() const { return m_strDrawn; }
    int GetPage() const { return m_nPage; }

    wsButton* m_pClose = nullptr;
    wsButton* m_pOpen = nullptr;
    wsPicture* m_pOpenBack = nullptr;
    ShortcutPageDigits* m_pFlip = nullptr;
    ShortcutSlotList* m_pList = nullptr;
    int32_t m_nFlags = 0;  // bit 0 "CloseButton" shown, bit 1 "CloseButtonMin" shown
    int32_t m_bExpanded = 1;
    int32_t m_nHoverControl = -1;
    int32_t m_nHoverSlot = -1;

private:
    int BuildDlg();
    void OnSlotEvent(int code);
    void OnDrop(int slot);
    void OnUse(int slot);
    void OnHover(int slot, int cell);
    void DrawBackground(const std::string& path);
    void UpdateFrameMode();
    void HideDesc();
    void EndHold();
    void Notice(const char* text);
    int Wide() const;
    int HeldMode() const;
    int HeldKind() const;

    CPlayerDataState* m_pState = nullptr;
    ShortcutSlots* m_pSlots = nullptr;
    CUIEquipDlg* m_pEquip = nullptr;
    UIMagicSkill* m_pBook = nullptr;
    ItemDescDlg* m_pDesc = nullptr;
    CPlayerBag* m_pBag = nullptr;
    ShortcutBarLinks m_Links;
    wsImageHandle m_Background;
    wsImageHandle m_SmallBackground;
    std::string m_strFirst;
    std::string m_strSecond;
    std::string m_strDrawn;
    int32_t m_nPage = 1;
    ChangeAdapter<UIShortcutBar> m_BagListener{this, &UIShortcutBar::OnBagChanged, nullptr, "UIShortcutBar adapter"};
};
