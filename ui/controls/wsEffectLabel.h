// A label drawn with the font's outline style: every stroke gets a one-
// pixel outline on all four sides, so the text stays readable on any
// background (the server name over the login picture).
#pragma once
#include "ui/controls/wsLabel.h"

class wsEffectLabel : public wsLabel {
public:
    void Draw(ekPixelBuffer* surface) override;
    void AddPictureKey(ekPictureKey& key) override;

    // RGB565; black unless set.
    void SetOutlineColor(uint16_t colour) { m_wOutlineColor = colour; }

    uint16_t m_wOutlineColor = 0;
};
