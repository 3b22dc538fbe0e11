// The fight's messenger button window "QQSys": "System" opens and closes
// the system settings "System" (made once, destroyed with the window or
// its reset), "QQ" is the messenger button its listener answers. And the
// start-up bar "FightDesktopStartUp", the minimised fight desktop.
#pragma once
#include "ui/core/wsDialogBase.h"

class UISystemSet;
class wsButton;

class UIQQSys : public wsDialogBase {
public:
    void AddPictureKey(ekPictureKey& key) override { AddDialogKeyAs(this, key); }
    enum { kQQId = 1251, kSystemId = 1252 };
    // The settings' buttons the fight has no use for: newbie tips again,
    // restart.
    enum { kSettingsGuideId = 1108, kSettingsRestartId = 1112 };

    ~UIQQSys() override;

    // The settings (hidden, told to this window's listener) and both
    // buttons; what is already made is kept. 0 when one cannot be made.
    int Build();
    // Forgets the buttons and destroys the settings.
    void Reset();

    // Only "System" acts here: the settings shown or hidden, their screen
    // sizes locked. The listener hands every notice on after its own work.
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;
    // Shows the settings, made centred the first time; null when they
    // cannot be made.
    UISystemSet* OpenSystemSet();

    wsButton* m_pSystemButton = nullptr;
    wsButton* m_pQQButton = nullptr;
    UISystemSet* m_pSystemSet = nullptr;

private:
    // The settings window, made the first time; null when it cannot be.
    UISystemSet* SystemSet();
    void DestroySystemSet();
};

// The fight's small button that opens the fight desktop again.
class UIFightDesktopStartUp : public wsDialogBase {
public:
    enum { kOpenId = 558 };

    ~UIFightDesktopStartUp() override { m_pOpen = nullptr; }

    // The "Open" button (its notice goes to the listener); kept when made
    // already. 0 when it cannot be made.
    int Build();

    wsButton* m_pOpen = nullptr;
};
