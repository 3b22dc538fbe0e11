// A button of the fight desktop's bars that a right click presses as a
// left one does: the right button's press and release become the left
// button's before the ordinary button handling.
#pragma once
#include <cstdint>

#include "ui/controls/wsButton.h"

class FightCmdButton : public wsButton {
public:
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    void AddPictureKey(ekPictureKey& key) override;
};
