// A progress bar whose image is drawn recoloured by three tint values; the
// first two are drawn anew when the bar is set up and once every 1,200,001
// ms of updates.
#pragma once
#include "engine/raster/ekRecolor.h"
#include "ui/controls/wsProgressBar.h"

class wsTintBar : public wsProgressBar {
public:
    enum : unsigned { kRetintMs = 1200001 };
    enum { kHp = 0, kMp = 1 };

    void Update(unsigned ms) override;
    void AddPictureKey(ekPictureKey& key) override;
    void DrawBarPart(int x, int y, const ekRect& part, const ekSprite* sprite, ekPixelBuffer* surface,
                     uint8_t alpha) override;

    // Keeps the kind and draws the tint values.
    void SetTintKind(int kind);
    void Retint();

    int m_nTint[3] = {0, 0, 0};
    int m_nTintKind = kHp;
    unsigned m_dwTintTime = 0;

private:
    // The bar's colours under its tint, drawn again each frame.
    ekRecolorMemo m_Recolor;
};
