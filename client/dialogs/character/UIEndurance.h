// The durability warning figure "PlayerHeadDlg" under the head image: a
// part lights up for a worn piece that is damaged (durability 4 or 5) or
// broken (1 to 3); the window shows only while one does. And the battle's
// item cool-down box "cooldown": the seconds left until the player may use
// an item again, 30 seconds after the own fighter used one, in digit
// images over its box and as the box's text in the item description.
#pragma once
#include <cstdint>
#include <string>

#include "client/dialogs/common/ItemGridCtrl.h"
#include "ui/core/wsDialogBase.h"
#include "ui/text/wsTextLayout.h"

class CPlayerEquip;
class ItemDescDlg;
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

// The cool-down's one box: its text shows in the shared item description
// while the mouse is over it, next to the box's top-right corner.
class CoolDownBox : public ItemBoxCtrl {
public:
    static constexpr const char* kImage = "UIGame\\UIItemCoolDownTime\\UseItem.mgff";
    enum { kDescDx = -5, kDescDy = -8 };

    void SetDesc(ItemDescDlg* desc) { m_pDesc = desc; }
    // While the description shows this box's text it follows at once.
    void SetText(const char* text);
    const std::string& GetText() const { return m_strText; }
    // Hides the description when it shows this box's text.
    void HideDesc();
    bool IsShowingDesc() const { return m_bShowing; }

    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    void OnMouseLeave() override;

private:
    void PlaceDesc();

    ItemDescDlg* m_pDesc = nullptr;
    bool m_bShowing = false;
    std::string m_strText;
    wsTextLayout m_Layout;
};

class UIItemCoolDown : public wsDialogBase {
public:
    enum : uint32_t { kCoolDownMs = 30000, kHideMs = 31000, kTipMs = 1000 };
    enum { kDigitTop = 6, kTensX = 4, kUnitsX = 12, kSingleX = 8 };

    // The box with its picture and desc as its description window; digits:
    // the image ids of "0" to "9" the seconds are drawn with (not held;
    // null draws none). 0 when the box cannot be made.
    int Create(ItemDescDlg* desc = nullptr, const int32_t* digits = nullptr);
    // The tip for the time left at the battle clock's now.
    void UpdateTip(uint32_t now);
    // At the last tip update (the start, right after one).
    void UpdateTip() { UpdateTip(m_nStartTicks[1]); }
    using wsDialogBase::Show;
    static void Show(UIItemCoolDown* dialog, int show);
    void Update(unsigned ms) override;
    // The box, then the seconds left in digit images.
    void Draw(ekPixelBuffer* surface) override;
    // The whole seconds the box shows at now.
    static uint32_t SecondsLeft(uint32_t start, uint32_t now);
    uint32_t Now() const { return m_nStartTicks[0] + m_nRunMs; }
    const std::string& GetTip() const { return m_strTip; }
    CoolDownBox* GetBox() const { return m_pBox; }

    // The start and the last tip update, battle clock.
    uint32_t m_nStartTicks[2] = {};
    uint32_t m_nRunMs = 0;
    int m_bRunning = 0;

private:
    CoolDownBox* m_pBox = nullptr;
    const int32_t* m_pDigits = nullptr;
    std::string m_strTip;
};
