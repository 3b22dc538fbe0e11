// A number, or a number and its maximum, drawn with ten digit images (hit
// points beside a bar, map coordinates, experience percentages). Three
// layouts: value / maximum around a separator (default), a label image
// pair before the value, and a value in hundredths with a decimal point and
// a percent sign. Positions count from the control's top-left plus the
// origin. It takes no input.
#pragma once
#include "ui/core/wsControl.h"

class wsValueBar : public wsControl {
public:
    // Numbers are drawn with at most five digits.
    enum { kDigits = 5, kMaxShown = 99999 };

    ~wsValueBar() override;

    void Draw(ekPixelBuffer* surface) override;
    void AddPictureKey(ekPictureKey& key) override;
    void Update(unsigned) override {}

    // Ignored for a null path or a digit outside 0-9.
    void SetDigitImage(int digit, const char* path);
    void SetSeparatorImage(const char* path);
    // Ignored when both are null; a null path leaves that image out.
    void SetLabelImages(const char* first, const char* second);
    void SetOrigin(int x, int y) {
        m_nOriginX = x;
        m_nOriginY = y;
    }
    // Negative values are stored as 0.
    void SetValue(int value);
    void SetMax(int max);
    int GetValue() const { return m_nValue; }
    int GetMax() const { return m_nMax; }
    void SetHidden(int flag) { m_bHidden = flag; }
    void SetNumberLayout(int flag) { m_bLabelLayout = flag; }
    void SetPercentMode(int flag) { m_bPercentLayout = flag; }
    // Every image released; value, maximum, hidden flag and origin 0.
    void FreeImages();

    int m_nDigitImages[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int m_nSeparator = -1;
    int m_nLabel1 = -1;  // a letter, or the decimal point
    int m_nLabel2 = -1;  // a colon, or the percent sign

private:
    void DrawDigit(int digit, int x, int y, ekPixelBuffer* surface);
    void DrawLabelLayout(int ox, int oy, ekPixelBuffer* surface);
    void DrawDefaultLayout(int ox, int oy, ekPixelBuffer* surface);
    void DrawPercentLayout(int ox, int oy, ekPixelBuffer* surface);

    int m_nOriginX = 0;
    int m_nOriginY = 0;
    int m_nValue = 0;
    int m_nMax = 0;
    int m_nValueDigits[kDigits] = {};  // ones first
    int m_nMaxDigits[kDigits] = {};
    int m_bHidden = 0;
    int m_bLabelLayout = 0;
    int m_bPercentLayout = 0;
};
