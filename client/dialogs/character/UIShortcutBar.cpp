#include "client/dialogs/character/UIShortcutBar.h"

#include "client/data/CPlayerBag.h"

UIShortcutBar::~UIShortcutBar() { Reset(); }

int UIShortcutBar::Create(ShortcutSlots*, CPlayerBag* bag) {
    m_Calls.Note("Create");
    m_BagListener.Bind(bag ? &bag->ItemListeners() : nullptr);
    return 1;
}

void UIShortcutBar::Reset() {
    m_Calls.Note("Reset");
    m_BagListener.Unbind();
    m_Background.Release();
    m_SmallBackground.Release();
}

int UIShortcutBar::SetBackground(const char* path) {
    m_Calls.Note("SetBackground");
    m_Background.Load(m_pImageSource, path);
    m_SmallBackground.Load(m_pImageSource, path);
    return m_Background ? 1 : 0;
}

void UIShortcutBar::ApplyScreenWidth(int width, UIShortcutBar* bar, wsWndMgr*) {
    if (bar)
        bar->m_Calls.Note("ApplyScreenWidth", {width});
}

void UIShortcutBar::ClearSlot(int slot) { m_Calls.Note("ClearSlot", {slot}); }
void UIShortcutBar::RefreshSlots() { m_Calls.Note("RefreshSlots"); }

void UIShortcutBar::SetExpanded(int expanded) {
    m_Calls.Note("SetExpanded", {expanded});
    m_bExpanded = expanded ? 1 : 0;
}

void UIShortcutBar::SetPage(int page) { m_Calls.Note("SetPage", {page}); }
void UIShortcutBar::TriggerSlotByKey(int key) { m_Calls.Note("TriggerSlotByKey", {key}); }
void UIShortcutBar::UpdateSlotTip(int slot) { m_Calls.Note("UpdateSlotTip", {slot}); }
void UIShortcutBar::OnBagChanged() { m_Calls.Note("OnBagChanged"); }
