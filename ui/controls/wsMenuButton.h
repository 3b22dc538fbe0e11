// The item button of a menu: a push button that reports the mouse entering
// (1) and leaving (2) it and a click (3), and gives the focus back on
// release. It has no Space key or double-click handling.
#pragma once
#include "ui/controls/wsButton.h"

class wsMenuButton : public wsButton {
public:
    enum { kNotifyEnter = 1, kNotifyLeave = 2, kNotifyClick = 3 };

    void OnMouseEnter() override;
    void OnMouseLeave() override;
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    void AddPictureKey(ekPictureKey& key) override;
};
