// The pet head's own controls: bars drawn with a colour shift drawn anew
// at construction and every twenty minutes, and a picture button that
// brightens under the pointer instead of changing its picture.
#pragma once
#include <cstdint>

#include "ui/controls/wsButton.h"
#include "ui/controls/wsTintBar.h"

class PetTintBar : public wsTintBar {
public:
    PetTintBar() { Retint(); }
};

class PetHeadButton : public wsButton {
public:
    enum { kHoverBrightness = 40 };

    // Disabled: the disabled picture; pressed: the pressed picture moved
    // by the press offset; hovered: the normal picture brightened; else the
    // normal picture.
    void Draw(ekPixelBuffer* surface) override;
};
