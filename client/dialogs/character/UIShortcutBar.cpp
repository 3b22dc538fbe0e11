#include "client/dialogs/character/UIShortcutBar.h"

#include "client/data/CPlayerBag.h"

UIShortcutBar::~UIShortcutBar() { Reset(); }

int UIShortcutBar::Create(ShortcutSlots*, CPlayerBag* bag) {
    m_Calls.StandIn("Create");
    m_BagListener.Bind(bag ? &bag->ItemListeners() : nullptr);
    return 1;
}

void UIShortcutBar::Reset() {
    m_Calls.StandIn("Reset");
    m_BagListener.Unbind();
    m_Background.Release();
    m_SmallBackground.Release();
}

int UIShortcutBar::SetBackground(const char* path) {
    m_Calls.StandIn("SetBackground");
    m_Background.Load(m_pImageSource, path);
    m_SmallBackground.Load(m_pImageSource, path);
    return m_Background ? 1 : 0;
}

void UIShortcutBar::ApplyScreenWidth(int width, UIShortcutBar* bar, wsWndMgr*) {
    if (bar)
        bar->m_Calls.StandIn("ApplyScreenWidth", {width});
}

void UIShortcutBar::ClearSlot(int slot) { m_Calls.StandIn("ClearSlot", {slot}); }
void UIShortcutBar::RefreshSlots() { m_Calls.StandIn("RefreshSlots"); }

void UIShortcutBar::SetExpanded(int expanded) {
    m_Calls.StandIn("SetExpanded", {expanded});
    m_bExpanded = expanded ? 1 : 0;
}

void UIShortcutBar::SetPage(int page) { m_Calls.StandIn("SetPage", {page}); }
void UIShortcutBar::TriggerSlotByKey(int key) { m_Calls.StandIn("TriggerSlotByKey", {key}); }
void UIShortcutBar::UpdateSlotTip(int slot) { m_Calls.StandIn("UpdateSlotTip", {slot}); }
void UIShortcutBar::OnBagChanged() { m_Calls.StandIn("OnBagChanged"); }
