// The durability warning figure "PlayerHeadDlg" under the head image: a
// part lights up for a worn piece that is damaged (durability 4 or 5) or
// broken (1 to 3); the window shows only while one does. And the battle's
// item cool-down box "cooldown": the seconds left until the player may use
// an item again, 30 seconds after the own fighter used one.
#pragma once
#include <cstdint>
#include <string>

#include "ui/core/wsDialogBase.h"

class CPlayerEquip;
class wsPicture;

class UIEndurance : public wsDialogBase {
public:
    enum { kSlots = 10, kPictures = 10 };

    ~UIEndurance() override;

    // Makes the missing pictures; 0 (everything forgotten) when one cannot
    // be made.
    int BuildIcons(CPlayerEquip* equipment);
    // When the window shows after it, the newbie help hears of the warning.
    void Refresh();
    void ResetControls();
    // Nothing while hidden; a mouse move over it tells the newbie help.
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    // The image a slot shows, empty for none.
    const std::string& SlotImage(int slot) const { return m_strImages[slot]; }

    // By equipment slot 0-8; the glove (kPictures - 1) has no slot.
    wsPicture* m_pIcons[kPictures] = {};

private:
    CPlayerEquip* m_pEquip = nullptr;
    std::string m_strImages[kSlots];
};

class UIItemCoolDown : public wsDialogBase {
public:
    enum : uint32_t { kCoolDownMs = 30000, kHideMs = 31000, kTipMs = 1000 };

    int Create();
    // The tip for the time left at the battle clock's now.
    void UpdateTip(uint32_t now);
    // At the last tip update (the start, right after one).
    void UpdateTip() { UpdateTip(m_nStartTicks[1]); }
    using wsDialogBase::Show;
    static void Show(UIItemCoolDown* dialog, int show);
    void Update(unsigned ms) override;
    // The whole seconds the box shows at now.
    static uint32_t SecondsLeft(uint32_t start, uint32_t now);
    uint32_t Now() const { return m_nStartTicks[0] + m_nRunMs; }
    const std::string& GetTip() const { return m_strTip; }

    // The start and the last tip update, battle clock.
    uint32_t m_nStartTicks[2] = {};
    uint32_t m_nRunMs = 0;
    int m_bRunning = 0;

private:
    std::string m_strTip;
};
