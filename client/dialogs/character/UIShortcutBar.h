// The map's shortcut bar "ShortcutBar": thirty slots in pages of six,
// bound to the shortcut slot model; it hears of bag changes through its
// adapter. Its background is one picture shown in both its full and its
// small layout. The operations other than the background note their calls
// and succeed until the bar's own work comes.
#pragma once
#include <cstdint>

#include "client/dialogs/common/ChangeAdapter.h"
#include "client/dialogs/common/DialogCalls.h"
#include "ui/core/wsDialogBase.h"
#include "ui/core/wsImageHandle.h"

class CPlayerBag;
class ShortcutSlots;

class UIShortcutBar : public wsDialogBase {
public:
    ~UIShortcutBar() override;

    int Create(ShortcutSlots* slots, CPlayerBag* bag);
    // Unbinds the bag, nulls the controls and gives the background back;
    // also the way out of a failed build.
    void Reset();
    // Both background pictures become path's; 1 when it loaded.
    int SetBackground(const char* path);
    static void ApplyScreenWidth(int width, UIShortcutBar* bar, wsWndMgr* manager);
    void ClearSlot(int slot);
    void RefreshSlots();
    void SetExpanded(int expanded);
    // Pages 1 to 5.
    void SetPage(int page);
    void TriggerSlotByKey(int key);
    void UpdateSlotTip(int slot);
    void OnBagChanged();

    int BackgroundId() const { return m_Background.Id(); }
    int SmallBackgroundId() const { return m_SmallBackground.Id(); }

    int32_t m_nHoverSlot = -1;
    int32_t m_nPressedSlot = -1;
    int32_t m_bExpanded = 0;
    DialogCalls m_Calls{"UIShortcutBar"};

private:
    wsImageHandle m_Background;
    wsImageHandle m_SmallBackground;
    ChangeAdapter<UIShortcutBar> m_BagListener{this, &UIShortcutBar::OnBagChanged, nullptr, "UIShortcutBar adapter"};
};
