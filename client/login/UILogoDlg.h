// The logo screen ("LogoScreen"): the picture for the desktop's width, a
// start button and a notice picture. Enter, a left press or the button
// reports "LogoGoOn" (code 1, id 101) to the listener, the login scene.
#pragma once
#include "ui/core/wsDialogBase.h"

class wsButton;

class UILogoDlg : public wsDialogBase {
public:
    enum { kBackgroundId = 100, kGoOnId = 101 };

    int OnCreate() override;
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;

    wsButton* m_pGoOn = nullptr;
};
