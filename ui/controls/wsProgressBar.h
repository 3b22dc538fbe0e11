// A bar drawn as the part of one image that a value fills of its maximum:
// the hit-point, magic-point and experience bars, the pet and recipe bars.
// The kind says from which side the part grows; kinds 5 and 6 let a change
// show within half a second rather than at every frame.
#pragma once
#include <cstdint>

#include "ui/core/wsControl.h"

class wsProgressBar : public wsControl {
public:
    enum { kHorizontal = 1, kVertical = 2 };
    // How long kinds 5 and 6 keep the rectangle they drew.
    enum : uint32_t { kRefreshMs = 500 };

    ~wsProgressBar() override;

    void Draw(ekPixelBuffer* surface) override;
    void AddPictureKey(ekPictureKey& key) override;
    // Animates a bar image of more than one frame, one frame per 100 ms.
    void Update(unsigned ms) override;

    // Drops the image and every value first. 0 for a zero argument; a
    // horizontal bar takes the kinds 1, 2, 5 and 6, any other every kind
    // but 2.
    int SetKind(int orientation, int kind);
    // The maximum becomes the image's width (horizontal) or height
    // (vertical). 0 for a null path or an image that does not load.
    int SetImage(const char* path);
    // At least 1; the shown value is left as it is.
    void SetMax(int max);
    void SetValue(int v);
    // Adds at most the maximum, never below 0, and shows the sum.
    void AddValue(int v);
    void SetValueNow(int v);
    void FreeImages();

    int GetMax() const { return m_nMax; }
    // Draws the filled part of the bar image; a derived bar may recolour it.
    virtual void DrawBarPart(int x, int y, const ekRect& part, const ekSprite* sprite, ekPixelBuffer* surface,
                             uint8_t alpha);
    int GetValue() const { return m_nValue; }

    int m_nImage = -1;
    unsigned m_dwAnimTimer = 0;
    int m_nImageWidth = 0;
    int m_nImageHeight = 0;
    int m_nAnimated = 0;  // 2: more than one frame
    int m_nOrientation = 0;
    int m_nKind = 0;
    int m_nMax = 0;
    int m_nAccum = 0;
    int m_nValue = 0;
    int m_nPrevValue = 0;
    uint32_t m_dwRectTime = 0;
    ekRect m_tSrcRect{0, 0, 0, 0};

protected:
    // What wsProgressBar::Draw reads, DrawBarPart's own inputs aside.
    void AddBarKey(ekPictureKey& key);

private:
    // The rectangle of kinds 5 and 6 for the current value.
    ekRect CurrentRect() const;
    // Takes the current rectangle when the kept one is older than kRefreshMs.
    void Refresh();
};
